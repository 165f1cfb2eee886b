#pragma once
// Zooming and panning of the topic windows that draw on a plot view: a rectangle the
// pupil pulls with the mouse (it counts once both sides exceed 10 pixels), the zoom
// buttons working on it or on the middle half of the picture, zooming in to it or out
// of it, the refusals, "Origineel" and dragging the view.
#include <functional>
#include <optional>

#include <QPoint>
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoommessage.h"


// The rectangle pulled in the picture: first corner at the press, second where the
// mouse is now.
struct TZoomRectangle {
    QPoint First, Second;
    bool Active = false;

    void Cancel() { Active = false; }
    // The second corner follows the mouse; the rectangle counts once both sides are
    // longer than 10 pixels.
    void MoveTo(const QPoint& p);
    // Strictly inside (the corners in any order).
    bool Contains(const QPoint& p) const;
    // Sides of more than 10 pixels both ways.
    bool LargeEnough() const;
};

// The world rectangle of the middle half of the part of a width x height picture
// that `view` fills through `mapping`. Axes moved to the border keep a margin for their
// labels beside the view; leaving it out, and not rounding the quarters to whole
// pixels, makes zooming out of the middle undo zooming in to it, also when the origin
// leaves or enters the view on the way and the margin comes or goes. The whole
// picture's middle half when the view does not lie in the picture.
TViewBounds MiddleHalfOfView(const TViewBounds& view, const TAxesMapping& mapping, int width, int height);

// The world rectangle of a pixel rectangle through the mapping of the last drawing.
TViewBounds WorldRectangle(const TZoomRectangle& rect, const TAxesMapping& mapping);

// The view that, shrunk onto `rect`, would be the present one: zooming out of it.
TViewBounds ZoomedOutView(const TViewBounds& view, const TViewBounds& rect);

// Why a new view is refused: narrower than 1e-10 either way, or its absolute bounds
// adding up to more than `largeLimit` either way; none when it may be taken.
std::optional<QString> ZoomRefusal(const TViewBounds& next, Extended largeLimit = 1e10L);

// A zoom button (or a press inside the rectangle): the rectangle, or the middle half
// of the view in the picture (MiddleHalfOfView) when none of more than 10 pixels is
// shown, zoomed in to or out of.
// The rectangle is cancelled. The new view or the message of its refusal.
struct TZoomOutcome {
    std::optional<TViewBounds> View;
    QString Refusal;
};
TZoomOutcome ZoomByRectangle(TZoomRectangle& rect, const TViewBounds& view, const TAxesMapping& mapping,
    int width, int height, bool zoomOut, Extended largeLimit = 1e10L);

// ZoomByRectangle taken into `view`; a refusal shows its warning and the view stays.
// True when the view changed.
bool ApplyZoom(TZoomRectangle& rect, TViewBounds& view, const TAxesMapping& mapping, int width, int height,
    bool zoomOut, Extended largeLimit = 1e10L);

// "Origineel": the axes' bounds; a y range of no height opens to the x range's width
// around its value.
TViewBounds OriginalTopicView(const t_assen& axes);

// Dragging: the view moves with the mouse by (dx, dy) pixels.
void PanView(TViewBounds& view, int dx, int dy, const TAxesMapping& mapping);

// The mouse on a picture that zooms with a pulled rectangle and drags while "Slepen
// grafiek" is down. A press with dragging on starts a drag; a press strictly inside a
// rectangle that counts zooms in (out with the right button or Ctrl); a press outside
// it drops it; any other press starts a new one. The window hears what to do through
// the three functions.
class TBandMouse {
public:
    TZoomRectangle Band;
    std::function<void(bool out)> Zoom;
    std::function<void()> BandChanged;      // show or hide the rectangle
    std::function<void(QPoint shift)> Pan;  // pixels the mouse moved since the last step

    void Press(QPoint pos, bool dragMode, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // With a button down a drag pans; a rectangle's corner follows the mouse unless
    // `frozen` (a slider change is being drawn).
    void Move(QPoint pos, bool buttonDown, bool frozen = false);
    // Ends a selection; a drag pans once more by what the mouse moved since.
    void Release(QPoint pos);
    void Cancel() { Band.Cancel(); }

private:
    bool selecting_ = false;
    bool dragging_ = false;
    QPoint last_;
};

class TPlotView;
// The rectangle as the view's not-xor overlay while it counts (none otherwise); repaints.
void ShowZoomBand(TPlotView& view, const TZoomRectangle& band);
