/*
 * Turns mouse actions on a plotted picture into new view bounds. TBandMouse keeps a drag or a
 * pulled rectangle going between Press and Release and reports through its callbacks. ApplyZoom
 * lets ZoomByRectangle pick the world rectangle, from the band or from the middle of the view,
 * extend it when zooming out and test it with ZoomRefusal, and overwrites the view when nothing is
 * refused. Pixels become world units through the mapping passed in, so that mapping must belong to
 * the drawing on which the pixels were taken.
 */
#include "plotting/zoomrect.h"

#include <QPainter>

#include "formula/dialogs.h"
#include "plotting/plotview.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

void TZoomRectangle::MoveTo(const QPoint& p)
{
    Second = p;
    // Worked out again on each move, so a rectangle pulled back to 10 pixels or less stops
    // counting.
    Active = LargeEnough();
}

bool TZoomRectangle::LargeEnough() const
{
    return std::abs(First.x() - Second.x()) > 10 && std::abs(First.y() - Second.y()) > 10;
}

bool TZoomRectangle::Contains(const QPoint& p) const
{
    // The product is negative when p lies between the two corners, whichever is larger. With
    // corners at 20 and 60, x = 30 gives 10 * -30 = -300, inside; x = 20 gives 0, so the edge is
    // outside.
    return (p.x() - First.x()) * (p.x() - Second.x()) < 0 && (p.y() - First.y()) * (p.y() - Second.y()) < 0;
}

TViewBounds MiddleHalfOfView(const TViewBounds& view, const TAxesMapping& m, int width, int height)
{
    // The view's edges lie on whole pixels; kept within the picture. A NaN (a mapping of
    // no scale) counts as the first pixel.
    const auto pixel = [](Extended v, Extended atEdge, Extended unitsPerPixel, int size) {
        const Extended p = (v - atEdge) / unitsPerPixel;
        // The size is tested before rounding, so a huge or infinite value never reaches the
        // conversion to int.
        return !(p > 0) ? 0 : p >= size ? size : int(std::lround(static_cast<double>(p)));
    };
    int left = pixel(view.XMin, m.XAtLeftEdge, m.XUnitsPerPixel, width);
    int right = pixel(view.XMax, m.XAtLeftEdge, m.XUnitsPerPixel, width);
    int top = pixel(view.YMax, m.YAtTopEdge, m.YUnitsPerPixel, height);
    int bottom = pixel(view.YMin, m.YAtTopEdge, m.YUnitsPerPixel, height);
    // A view wholly beside the picture has both edges clamped to the same pixel and ends up here
    // too.
    if (!(left < right && top < bottom)) {
        left = top = 0;
        right = width;
        bottom = height;
    }
    // Extended keeps the quarters unrounded. Edges at 40 and 440 give w = 400 and the columns 140
    // and 340; a width of 401 gives a quarter of 100.25.
    const Extended w = right - left, h = bottom - top;
    return TViewBounds{(left + w / 4) * m.XUnitsPerPixel + m.XAtLeftEdge,
        (left + 3 * w / 4) * m.XUnitsPerPixel + m.XAtLeftEdge, (top + 3 * h / 4) * m.YUnitsPerPixel + m.YAtTopEdge,
        (top + h / 4) * m.YUnitsPerPixel + m.YAtTopEdge};
}

TViewBounds WorldRectangle(const TZoomRectangle& rect, const TAxesMapping& m)
{
    const int left = std::min(rect.First.x(), rect.Second.x());
    const int right = std::max(rect.First.x(), rect.Second.x());
    const int top = std::min(rect.First.y(), rect.Second.y());
    const int bottom = std::max(rect.First.y(), rect.Second.y());
    // Pixel rows grow downwards: the lower edge is the larger row.
    return TViewBounds{left * m.XUnitsPerPixel + m.XAtLeftEdge, right * m.XUnitsPerPixel + m.XAtLeftEdge,
        bottom * m.YUnitsPerPixel + m.YAtTopEdge, top * m.YUnitsPerPixel + m.YAtTopEdge};
}

TViewBounds ZoomedOutView(const TViewBounds& v, const TViewBounds& r)
{
    // Both factors divide by the rectangle's size, so it must not be zero. For a view 0..10 and a
    // rectangle 2.5..7.5 the factor is 2 and the new range -5..15, whose middle half is 0..10
    // again.
    const Extended e = (v.YMax - v.YMin) / (r.YMax - r.YMin);
    const Extended f = (v.XMax - v.XMin) / (r.XMax - r.XMin);
    TViewBounds out;
    out.XMin = v.XMin + f * (v.XMin - r.XMin);
    out.XMax = v.XMin + f * (v.XMax - r.XMin);
    out.YMin = v.YMin + e * (v.YMin - r.YMin);
    out.YMax = v.YMin + e * (v.YMax - r.YMin);
    return out;
}

std::optional<QString> ZoomRefusal(const TViewBounds& n, Extended largeLimit)
{
    // A NaN from a degenerate rectangle counts as too small.
    if (!(std::fabs(n.XMax - n.XMin) >= 1e-10L) || !(std::fabs(n.YMax - n.YMin) >= 1e-10L))
        return ZoomMessage::TooSmall;
    // The bounds' distances from zero count, not the width: 6e9..6.1e9 adds up to 1.21e10 and is
    // refused at a limit of 1e10.
    if (std::fabs(n.XMin) + std::fabs(n.XMax) > largeLimit || std::fabs(n.YMin) + std::fabs(n.YMax) > largeLimit)
        return ZoomMessage::TooLarge;
    return std::nullopt;
}

TZoomOutcome ZoomByRectangle(TZoomRectangle& rect, const TViewBounds& view, const TAxesMapping& mapping,
    int width, int height, bool zoomOut, Extended largeLimit)
{
    // The rectangle is read before Cancel clears Active below; it is cancelled even when the zoom
    // is then refused.
    const TViewBounds inner = rect.Active && rect.LargeEnough() ? WorldRectangle(rect, mapping)
                                                                : MiddleHalfOfView(view, mapping, width, height);
    rect.Cancel();
    TZoomOutcome out;
    // Refuse a rectangle of no size before dividing by it, then test the view taken.
    if (auto why = ZoomRefusal(inner, NoValue)) {
        out.Refusal = *why;
        return out;
    }
    const TViewBounds next = zoomOut ? ZoomedOutView(view, inner) : inner;
    if (auto why = ZoomRefusal(next, largeLimit)) {
        out.Refusal = *why;
        return out;
    }
    out.View = next;
    return out;
}

bool ApplyZoom(TZoomRectangle& rect, TViewBounds& view, const TAxesMapping& mapping, int width, int height,
    bool zoomOut, Extended largeLimit)
{
    const TZoomOutcome o = ZoomByRectangle(rect, view, mapping, width, height, zoomOut, largeLimit);
    if (!o.View) {
        ShowMessageDialog(o.Refusal, QString(), mtWarning, {mbOK});
        return false;
    }
    view = *o.View;
    return true;
}

TViewBounds OriginalTopicView(const t_assen& axes)
{
    TViewBounds v{axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    // A constant range would have no height to draw in. With x from -4 to 4 and both y bounds at
    // 2, half is 4 and y becomes -2..6.
    if (v.YMin == v.YMax) {
        const Extended half = (v.XMax - v.XMin) / 2;
        v.YMin -= half;
        v.YMax += half;
    }
    return v;
}

void PanView(TViewBounds& view, int dx, int dy, const TAxesMapping& m)
{
    // The bounds move against the mouse, so the picture follows it: 10 pixels to the right at 0.02
    // units per pixel lowers both x bounds by 0.2. The signed y scale makes the same formula work
    // for rows that grow downwards.
    view.XMin -= dx * m.XUnitsPerPixel;
    view.XMax -= dx * m.XUnitsPerPixel;
    view.YMin -= dy * m.YUnitsPerPixel;
    view.YMax -= dy * m.YUnitsPerPixel;
}

void TBandMouse::Press(QPoint pos, bool dragMode, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (dragMode) {
        dragging_ = true;
        last_ = pos;
        return;
    }
    if (Band.Active) {
        if (Band.Contains(pos)) {
            if (Zoom)
                Zoom(button == Qt::RightButton || (modifiers & Qt::ControlModifier));
            return;
        }
        // This press only drops the rectangle; selecting_ stays false, so pulling a new one takes
        // another press.
        Band.Cancel();
        if (BandChanged)
            BandChanged();
        return;
    }
    // Both corners start at the press and the rectangle does not count yet, so a click without
    // movement selects nothing.
    selecting_ = true;
    Band.First = Band.Second = pos;
    Band.Active = false;
}

void TBandMouse::Move(QPoint pos, bool buttonDown, bool frozen)
{
    if (dragging_ && buttonDown) {
        const QPoint shift = pos - last_;
        // Moving the reference point makes each shift a step and not a total: x going 100, 103,
        // 107 pans by 3 and then 4.
        last_ = pos;
        if (Pan)
            Pan(shift);
        return;
    }
    if (!selecting_ || frozen)
        return;
    Band.MoveTo(pos);
    if (BandChanged)
        BandChanged();
}

void TBandMouse::Release(QPoint pos)
{
    // Band.Active is left alone, so a finished rectangle waits for a press inside it or a zoom
    // button.
    selecting_ = false;
    if (!dragging_)
        return;
    dragging_ = false;
    if (Pan)
        Pan(pos - last_);
}

void ShowZoomBand(TPlotView& view, const TZoomRectangle& band)
{
    if (band.Active) {
        // Normalised because the corners may lie in any order, and captured by value because the
        // overlay may be drawn after this function has returned.
        const QRect r = QRect(band.First, band.Second).normalized();
        view.SetOverlay([r](QPainter& q) {
            q.setPen(Qt::black);
            q.setBrush(Qt::NoBrush);
            q.drawRect(r);
        });
    } else {
        view.ClearOverlay();
    }
    view.update();
}
