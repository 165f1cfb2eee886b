/*
 * Projects points (t, x, y) onto a flat oblique picture and paints the backgrounds, axes and
 * direction markers over which curves are drawn. ProjectPoint is the one place where the
 * projection is defined: the mapping, the pixel conversion and the oblique marker all go through
 * it, so they agree with each other. The phase and time panes get their mapping from the axes
 * object while it draws, so a caller can plot there only after the background call. Nothing is
 * kept here between calls.
 */
#include "analysis/lindvpanes.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "plotting/topicdocs.h"

TProjected ProjectPoint(Extended t, Extended x, Extended y)
{
    // The factors are half of cos 30 and half of sin 30 degrees: x = 2 shifts a point 0.866 to the
    // right and 0.5 up.
    return TProjected{t + 0.433L * x, y + 0.25L * x};
}

TAxesMapping ObliqueMapping(const tlindvobject& d, int width, int height)
{
    Extended minX = 1e100L, maxX = -1e100L, minY = 1e100L, maxY = -1e100L;
    // The projection is linear, so its extremes lie at corners of the box and eight points are
    // enough. With t in 0..10, x in -2..2 and y in -1..1 the picture runs from -0.866 to 10.866
    // across and from -1.5 to 1.5 upwards.
    for (Extended x : {d.Axes->XMin, d.Axes->XMax})
        for (Extended t : {d.TFrom, d.TTo})
            for (Extended y : {d.Axes->YMin, d.Axes->YMax}) {
                const TProjected q = ProjectPoint(t, x, y);
                minX = std::min(minX, q.X);
                maxX = std::max(maxX, q.X);
                minY = std::min(minY, q.Y);
                maxY = std::max(maxY, q.Y);
            }
    TAxesMapping m;
    // An empty box would divide by zero: it keeps one unit.
    const Extended w = maxX - minX > 0 ? maxX - minX : 1, h = maxY - minY > 0 ? maxY - minY : 1;
    m.XScale = width / w;
    // Pixel rows count downwards, hence the minus sign: maxY lands on row 0. A height of 300 with
    // Y in -1.5..1.5 gives scale -100 and offset 150.
    m.YScale = -height / h;
    m.XOffset = -m.XScale * minX;
    m.YOffset = -m.YScale * maxY;
    m.XUnitsPerPixel = 1 / m.XScale;
    m.YUnitsPerPixel = 1 / m.YScale;
    m.XAtLeftEdge = minX;
    m.YAtTopEdge = maxY;
    return m;
}

QPoint ObliquePixel(const TAxesMapping& m, Extended t, Extended x, Extended y)
{
    const TProjected q = ProjectPoint(t, x, y);
    return QPoint(RoundToPixel(m.XScale * q.X + m.XOffset), RoundToPixel(m.YScale * q.Y + m.YOffset));
}

void PlaceSystemMarkers(TSystemMarkers& m, const tlindvobject& d, bool fDefined, Extended f0, bool gDefined,
    Extended g0)
{
    Extended s = d.Step;
    // From here on f0 and g0 give the direction of travel, which for a backward run is opposite to
    // the derivatives.
    if (!d.Forward) {
        f0 = -f0;
        g0 = -g0;
        s = -s;
    }
    m.Oblique.Visible = m.Phase.Visible = fDefined && gDefined;
    m.XT.Visible = fDefined;
    m.YT.Visible = gDefined;
    m.Phase.X = d.XStart;
    m.Phase.Y = d.YStart;
    if (m.Phase.Visible) {
        if (std::fabs(f0) >= 1e-20L) {
            m.Phase.Slope = g0 / f0;
            m.Phase.Forward = f0 > 0;
        } else {
            // Straight up or down; the direction stays as it was.
            m.Phase.Slope = g0 > 0 ? 10000 : -10000;
        }
        const TProjected p = ProjectPoint(d.TStart, d.XStart, d.YStart);
        const Extended a = std::fabs(d.Step);
        // f0 and g0 already carry the direction, so they are multiplied by the size of the step;
        // only t takes the signed s. Backward with step 0.1 and f = 2 this moves t by -0.1 and x
        // by -0.2.
        const TProjected q = ProjectPoint(d.TStart + s, d.XStart + f0 * a, d.YStart + g0 * a);
        m.Oblique.X = p.X;
        m.Oblique.Y = p.Y;
        m.Oblique.Slope = q.X != p.X ? (q.Y - p.Y) / (q.X - p.X) : (q.Y > p.Y ? 10000 : -10000);
        m.Oblique.Forward = p.X <= q.X;
    }
    m.XT.X = d.TStart;
    m.XT.Y = d.XStart;
    // Against t the slope is the derivative itself, whichever way the run goes, so the sign change
    // above is undone.
    m.XT.Slope = fDefined ? (d.Forward ? f0 : -f0) : 0;
    m.XT.Forward = d.Forward;
    m.YT.X = d.TStart;
    m.YT.Y = d.YStart;
    m.YT.Slope = gDefined ? (d.Forward ? g0 : -g0) : 0;
    m.YT.Forward = d.Forward;
    for (ttriangle* t : {&m.Phase, &m.XT, &m.YT, &m.Oblique})
        t->UpdatePosition();
}

namespace {
void Frame(QPainter& p, int width, int height)
{
    p.fillRect(0, 0, width, height, Qt::white);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one column and row beyond the size given; without the -1 the
    // right and bottom edges would fall outside the picture.
    p.drawRect(0, 0, width - 1, height - 1);
}

void Title(QPainter& p, int width, const QString& title)
{
    QFont f = p.font();
    const QFont normal = f;
    // A font is sized either in points or in pixels and reports -1 for the other, so the doubling
    // must use the one that is set.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 2);
    else
        f.setPixelSize(std::max(1, f.pixelSize() * 2));
    p.setFont(f);
    const QFontMetrics fm(f);
    p.setPen(Qt::black);
    p.drawText(width - 5 - fm.horizontalAdvance(title), 5 + fm.ascent(), title);
    p.setFont(normal);
}

void Axes(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& v, TAxesMapping& mapping,
    TAxesPlacement& placement)
{
    bool logX = false, logY = false;
    axes.ComputeTicks(width, height, v.XMin, v.XMax, v.YMin, v.YMax, false, false, logX, logY);
    axes.Draw(width, height, p, v.XMin, v.XMax, v.YMin, v.YMax, false, false, mapping, placement);
}
} // namespace

void DrawAxesPane(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view, const QString& title,
    TAxesMapping& mapping, TAxesPlacement& placement)
{
    Frame(p, width, height);
    Axes(p, width, height, axes, view, mapping, placement);
    Title(p, width, title);
}

void DrawTimePane(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view, const QString& title,
    bool quadrant, TAxesMapping& mapping, TAxesPlacement& placement)
{
    Frame(p, width, height);
    Axes(p, width, height, axes, view, mapping, placement);
    if (quadrant) {
        // The offsets are the pixels of value 0, so (left, bottom) is the origin of the axes.
        const int left = int(std::lround(double(mapping.XOffset)));
        const int bottom = int(std::lround(double(mapping.YOffset)));
        p.fillRect(QRect(QPoint(left, 0), QPoint(width, bottom)), QColor(PaleYellow));
        p.setPen(QColor(192, 192, 192));
        for (const auto& tick : axes.HorzTicks)
            if (mapping.XScale * tick.Value + mapping.XOffset > 0)
                p.drawLine(tick.Pixel, placement.BottomMargin, tick.Pixel, height);
        for (const auto& tick : axes.VertTicks)
            if (mapping.YScale * tick.Value + mapping.YOffset > 0)
                p.drawLine(placement.LeftMargin, tick.Pixel, width, tick.Pixel);
        // The fill has covered the axes drawn above. That first pass could not be skipped, since
        // it supplies the mapping, the margins and the ticks used for the quadrant.
        Axes(p, width, height, axes, view, mapping, placement);
    }
    Title(p, width, title);
}

void DrawObliquePane(QPainter& p, int width, int height, const tlindvobject& d, const TAxesMapping& m)
{
    Frame(p, width, height);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics fm(bold);
    p.setPen(Qt::black);
    const Extended t0 = d.TFrom, t1 = d.TTo;
    const Extended xMin = d.Axes->XMin, xMax = d.Axes->XMax, yMin = d.Axes->YMin, yMax = d.Axes->YMax;
    const QPoint tEnd = ObliquePixel(m, t1, 0, 0);
    p.drawLine(ObliquePixel(m, t0, 0, 0), tEnd);
    // When the end of the t axis is too low to leave room for a line of text, the letter goes to
    // the bottom right corner instead.
    if (tEnd.y() > height - fm.height())
        p.drawText(width - 5 - fm.horizontalAdvance(QStringLiteral("t")), height - 3, QStringLiteral("t"));
    else
        p.drawText(tEnd.x(), tEnd.y() + 1 + fm.ascent(), QStringLiteral("t"));
    const QPoint xLow = ObliquePixel(m, 0, xMin, 0), xHigh = ObliquePixel(m, 0, xMax, 0);
    p.drawText(xLow.x() + 2, xLow.y(), QStringLiteral("x"));
    if (t1 > 0 && xMax > 0) {
        const QPoint o = ObliquePixel(m, 0, 0, 0), t = tEnd, x = xHigh;
        // The floor is a parallelogram whose far corner is the x end plus the t end minus the
        // origin. It is moved one pixel off the t axis, which is already drawn, and comes before
        // the x and y axes so that these stay on top.
        const QPoint floor[4] = {o + QPoint(1, -1), t + QPoint(1, -1), QPoint(x.x() + t.x() - o.x() + 1, x.y()),
            QPoint(x.x() + 1, x.y())};
        p.setBrush(QColor(PaleYellow));
        p.drawPolygon(floor, 4);
        p.setBrush(Qt::white);
    }
    p.drawLine(xLow, xHigh);
    const QPoint yTop = ObliquePixel(m, 0, 0, yMax);
    p.drawLine(ObliquePixel(m, 0, 0, yMin), yTop);
    p.drawText(yTop.x() + 2, yTop.y() + fm.ascent(), QStringLiteral("y"));
    bold.setBold(false);
    p.setFont(bold);
    p.setBrush(Qt::NoBrush);
}
