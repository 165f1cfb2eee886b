// The complex topic's two planes.
#include "extra/complexpicture.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QPainter>

#include "extra/complexobject.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/linebatch.h"

namespace {
// Draws the z-plane and the w-plane into two images and keeps a list of figures in world
// coordinates. Each Add method appends a figure and draws it at once; Redraw rebuilds both images
// and replays the list, so figures survive a zoom or resize. Every figure is broken down into
// segments and ellipses, which are drawn in the z-plane and sampled point by point through Image
// for the w-plane. The mappings set by Redraw serve all pixel and world conversions, so a changed
// view takes effect only after a redraw.
constexpr Extended TwoPi = 6.283185307179586476925286766559L;

// The axes into an image; answers the mapping.
TAxesMapping DrawPlane(QImage& image, QSize size, t_assen& axes, const TViewBounds& v, const QString& name,
    bool nameRight)
{
    // An empty widget size is raised to 1 by 1, since a painter cannot open on a null image.
    image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    TAxesMapping mapping;
    TAxesPlacement placement;
    bool lx = false, ly = false;
    // The ticks are computed for the visible bounds, which may differ from the axes' own, and
    // before Draw uses the axes.
    axes.ComputeTicks(image.width(), image.height(), v.XMin, v.XMax, v.YMin, v.YMax, false, false, lx, ly);
    QPainter p(&image);
    axes.Draw(image.width(), image.height(), p, v.XMin, v.XMax, v.YMin, v.YMax, false, false, mapping, placement);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    // Measured after the bold font is set, so the right-hand name ends 5 pixels from the edge: 400
    // wide with a 50-pixel text starts at 345.
    const int w = p.fontMetrics().horizontalAdvance(name);
    p.setPen(Qt::black);
    p.drawText(QPoint(nameRight ? image.width() - w - 5 : 5, p.fontMetrics().ascent()), name);
    return mapping;
}
} // namespace

// SegmentCount is a public field, so it is limited here again and not just on loading. The result
// is at least 1, which the divisions further on rely on.
int TComplexPicture::segments() const
{
    return Document ? std::clamp(Document->SegmentCount, 1, MaxComplexSegmentCount) : 50;
}

// Copies the bounds so that the views can change without altering the document's axes. It does not
// redraw.
void TComplexPicture::TakeViews()
{
    if (!Document)
        return;
    const t_assen& z = *Document->ZAxes;
    const t_assen& w = *Document->WAxes;
    ZView = {z.XMin, z.XMax, z.YMin, z.YMax};
    WView = {w.XMin, w.XMax, w.YMin, w.YMax};
}

// The order matters: DrawPlane replaces the images and supplies the mappings, and only then can
// the figures be placed. Restarting the colour counter leaves replayed figures alone, as each one
// stores its own colour.
void TComplexPicture::Redraw(QSize zSize, QSize wSize)
{
    ColourCounter = 0;
    if (!Document)
        return;
    ZMapping = DrawPlane(ZImage, zSize, *Document->ZAxes, ZView, QStringLiteral("Domein"), false);
    WMapping = DrawPlane(WImage, wSize, *Document->WAxes, WView, QStringLiteral("Bereik"), true);
    for (const tactie& f : Figures)
        drawFigure(f);
}

// The list is emptied first, otherwise Redraw would bring the figures back.
void TComplexPicture::Clear(QSize zSize, QSize wSize)
{
    Figures.clear();
    Redraw(zSize, wSize);
}

// Cycles through entries 1 to 15 and skips entry 0: counter 0 gives 1, 14 gives 15 and 15 gives 1
// again. The counter itself is not advanced.
TColor TComplexPicture::NextColour() const { return CurveColours[1 + ColourCounter % 15]; }

void TComplexPicture::AddGrid()
{
    // The zeros are placeholders: a grid stores no coordinates but is worked out from the current
    // view and counts at every redraw, so it follows a zoom.
    Figures.push_back({tactie::Grid, 0, 0, 0, 0, clPurple});
    drawFigure(Figures.back());
}

void TComplexPicture::AddPolarGrid()
{
    Figures.push_back({tactie::PolarGrid, 0, 0, 0, 0, clPurple});
    drawFigure(Figures.back());
}

void TComplexPicture::AddSegment(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour)
{
    Figures.push_back({tactie::Segment, x0, y0, x1, y1, colour});
    drawFigure(Figures.back());
}

void TComplexPicture::AddRectangle(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour)
{
    Figures.push_back({tactie::Rectangle, x0, y0, x1, y1, colour});
    drawFigure(Figures.back());
}

void TComplexPicture::AddEllipse(Extended x0, Extended y0, Extended x1, Extended y1, TColor colour)
{
    Figures.push_back({tactie::Ellipse, x0, y0, x1, y1, colour});
    drawFigure(Figures.back());
}

void TComplexPicture::drawFigure(const tactie& f)
{
    // Mouse figures take SegmentCount·k pieces before the primitives' own k.
    const int n = segments() * std::max(1, Multiplier);
    switch (f.Kind) {
    case tactie::Grid:
        grid();
        break;
    case tactie::PolarGrid:
        polarGrid();
        break;
    case tactie::Segment:
        segment(f.X0, f.Y0, f.X1, f.Y1, n, f.Colour);
        break;
    case tactie::Ellipse: {
        const Extended cx = (f.X0 + f.X1) / 2, cy = (f.Y0 + f.Y1) / 2;
        // The corners may come in any order, hence the absolute values: (4, 0) and (0, 2) give
        // centre (2, 1) and radii 2 and 1.
        ellipse(cx, cy, std::fabs(f.X0 - cx), std::fabs(f.Y1 - cy), n, f.Colour);
        break;
    }
    case tactie::Rectangle:
        // The four sides are sampled separately, going round from corner to corner, because the
        // image of a straight side may be curved.
        segment(f.X0, f.Y1, f.X1, f.Y1, n, f.Colour);
        segment(f.X1, f.Y1, f.X1, f.Y0, n, f.Colour);
        segment(f.X1, f.Y0, f.X0, f.Y0, n, f.Colour);
        segment(f.X0, f.Y0, f.X0, f.Y1, n, f.Colour);
        break;
    default:
        break;
    }
}

void TComplexPicture::grid()
{
    const tcomplexobject& d = *Document;
    const TViewBounds& v = ZView;
    const int nx = std::clamp(d.ConstantXLineCount, 0, MaxComplexGridCount);
    const int ny = std::clamp(d.ConstantYLineCount, 0, MaxComplexGridCount);
    for (int i = 1; i <= nx; ++i) {
        // Dividing by nx + 1 keeps the lines off the borders: 9 lines on -4..4 lie 0.8 apart, from
        // -3.2 to 3.2.
        const Extended x = v.XMin + i * (v.XMax - v.XMin) / (nx + 1);
        segment(x, v.YMin, x, v.YMax, segments(), clPurple);
    }
    for (int j = 1; j <= ny; ++j) {
        const Extended y = v.YMin + j * (v.YMax - v.YMin) / (ny + 1);
        segment(v.XMin, y, v.XMax, y, segments(), clBlue);
    }
}

// Centred on the middle of the view, not on the origin, with half the view's width as the largest
// radius. A count of 0 skips its loop and with it the division by that count.
void TComplexPicture::polarGrid()
{
    const tcomplexobject& d = *Document;
    const TViewBounds& v = ZView;
    const Extended r = (v.XMax - v.XMin) / 2, cx = (v.XMin + v.XMax) / 2, cy = (v.YMin + v.YMax) / 2;
    const int circles = std::clamp(d.PolarCircleCount, 0, MaxComplexGridCount);
    const int rays = std::clamp(d.PolarRayCount, 0, MaxComplexGridCount);
    for (int i = circles; i >= 1; --i)
        ellipse(cx, cy, i * r / circles, i * r / circles, segments(), clPurple);
    for (int i = 1; i <= rays; ++i) {
        // Six rays lie 60 degrees apart; the last, at a full turn, points along the positive x
        // direction.
        const Extended t = TwoPi * i / rays;
        segment(cx, cy, cx + r * std::cos(t), cy + r * std::sin(t), segments(), clBlue);
    }
}

// In the z-plane the two end points suffice, but in the w-plane m + 1 samples are joined into a
// polyline.
void TComplexPicture::segment(Extended x0, Extended y0, Extended x1, Extended y1, int n, TColor colour)
{
    {
        QPainter p(&ZImage);
        p.setPen(ColorFromTColor(colour));
        p.drawLine(ZPixel(x0, y0), ZPixel(x1, y1));
    }
    const int m = n * std::max(1, Multiplier);
    const QColor c = ColorFromTColor(colour);
    QPainter p(&WImage);
    p.setPen(c);
    const QPen pen(c);
    // Declared after the painter, so it is destroyed while the painter is still alive.
    TLineBatch lines(p); // one colour: one call
    bool previous = false;
    QPoint last;
    for (int i = 0; i <= m; ++i) {
        TComplex w;
        if (!Image(x0 + i * (x1 - x0) / m, y0 + i * (y1 - y0) / m, w)) {
            // An undefined sample breaks the polyline, so no line crosses the gap: with m = 4 and
            // sample 2 undefined, only 0-1 and 3-4 are joined.
            previous = false;
            continue;
        }
        const QPoint q = WPixel(w.Re, w.Im);
        if (PointsOnly) {
            if (WImage.rect().contains(q))
                WImage.setPixelColor(q, c);
        } else if (previous) {
            lines.Add(QLine(last, q), pen);
        }
        last = q;
        previous = true;
    }
}

void TComplexPicture::ellipse(Extended cx, Extended cy, Extended a, Extended b, int n, TColor colour)
{
    const int m = n * std::max(1, Multiplier);
    const QColor c = ColorFromTColor(colour);
    QPainter pz(&ZImage);
    pz.setPen(c);
    QPainter p(&WImage);
    p.setPen(c);
    const QPen pen(c);
    TLineBatch zLines(pz), lines(p); // one colour each: one call each
    bool previous = false;
    QPoint last, lastZ;
    for (int i = 0; i <= m; ++i) {
        // The sample i = m comes back to the starting angle and closes the curve.
        const Extended t = TwoPi * i / m;
        const Extended x = cx + a * std::cos(t), y = cy + b * std::sin(t);
        const QPoint zq = ZPixel(x, y);
        // The z-plane outline is drawn even where the function is undefined; gaps and PointsOnly
        // concern only the w-plane.
        if (i > 0)
            zLines.Add(QLine(lastZ, zq), pen);
        lastZ = zq;
        TComplex w;
        if (!Image(x, y, w)) {
            previous = false;
            continue;
        }
        const QPoint q = WPixel(w.Re, w.Im);
        if (PointsOnly) {
            if (WImage.rect().contains(q))
                WImage.setPixelColor(q, c);
        } else if (previous) {
            lines.Add(QLine(last, q), pen);
        }
        last = q;
        previous = true;
    }
}

// When this answers false, w must not be used; the callers treat it as a gap.
bool TComplexPicture::Image(Extended x, Extended y, TComplex& w) const
{
    if (!Document)
        return false;
    bool defined = false;
    ComplexEvaluate(*Document->Formula, {x, y}, *Document, w, defined);
    return defined;
}

// The reverse of ZPixel, up to the rounding to whole pixels, using the mapping of the last redraw.
QPointF TComplexPicture::ZWorld(QPoint q) const
{
    return {double(q.x() * ZMapping.XUnitsPerPixel + ZMapping.XAtLeftEdge),
        double(q.y() * ZMapping.YUnitsPerPixel + ZMapping.YAtTopEdge)};
}

QPointF TComplexPicture::WWorld(QPoint q) const
{
    return {double(q.x() * WMapping.XUnitsPerPixel + WMapping.XAtLeftEdge),
        double(q.y() * WMapping.YUnitsPerPixel + WMapping.YAtTopEdge)};
}

QPoint TComplexPicture::ZPixel(Extended x, Extended y) const
{
    return {RoundToPixel(ZMapping.XScale * x + ZMapping.XOffset), RoundToPixel(ZMapping.YScale * y + ZMapping.YOffset)};
}

QPoint TComplexPicture::WPixel(Extended u, Extended v) const
{
    return {RoundToPixel(WMapping.XScale * u + WMapping.XOffset), RoundToPixel(WMapping.YScale * v + WMapping.YOffset)};
}

// Adjusts the views only, not the document's axes, and needs the full redraw because both mappings
// depend on the views.
void TComplexPicture::MakeSquare(Extended ratio, QSize zSize, QSize wSize)
{
    EqualUnitYRange(ZView, zSize.width(), zSize.height(), ratio, true);
    EqualUnitYRange(WView, wSize.width(), wSize.height(), ratio, true);
    Redraw(zSize, wSize);
}
