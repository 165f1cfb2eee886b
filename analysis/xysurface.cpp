/*
 * Draws z = f(x, y) as a surface in parallel projection, hiding what lies behind by painting over
 * it. TSurfaceGrid keeps the samples and TSurfaceProjection the angles and scales, so turning the
 * picture needs a new projection but no new function values. DrawSurface walks the grid in the
 * order given by PaintOrder, projects each row, and joins it to the row before into cells of two
 * triangles with their grid lines. Axes and frame follow last, on top of the surface. The grid
 * must be updated before drawing, as DrawSurface samples nothing itself.
 */
#include "analysis/xysurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <QPainter>
#include <QPolygon>

#include "formula/functie.h"
#include "formula/interpreter.h"
#include "plotting/axes.h"
#include "plotting/topicdocs.h"

namespace {
constexpr double Radians = std::numbers::pi / 180.0;
// A point whose pixel lies left of or above this counts as missing.
constexpr int MissingPixel = -1000;

// Twice the signed area of triangle o, a, b; the sign tells on which side of the line o-b point a
// lies. The products are formed in double because pixels far off the picture could overflow an
// int.
double Cross(const QPoint& o, const QPoint& a, const QPoint& b)
{
    return double(a.x() - o.x()) * double(b.y() - o.y()) - double(a.y() - o.y()) * double(b.x() - o.x());
}

bool Present(const QPoint& p)
{
    return p.x() > MissingPixel && p.y() > MissingPixel;
}
} // namespace

TSurfaceBox TSurfaceBox::Of(const txyobject& d)
{
    return TSurfaceBox{double(d.XFrom), double(d.XTo), double(d.YFrom), double(d.YTo), double(d.ZFrom),
        double(d.ZTo)};
}

// The projection is linear, so the eight corners of the box give its extreme positions. Width and
// height are scaled separately: the box fills the picture at every angle and proportions are not
// kept. The sines and cosines come first, since W and H receive only coordinates.
TSurfaceProjection::TSurfaceProjection(const TSurfaceBox& box, double phiDegrees, double thetaDegrees, int width,
    int height)
{
    SinPhi = std::sin(phiDegrees * Radians);
    CosPhi = std::cos(phiDegrees * Radians);
    SinTheta = std::sin(thetaDegrees * Radians);
    CosTheta = std::cos(thetaDegrees * Radians);
    WMin = HMin = 1e100;
    WMax = HMax = -1e100;
    for (double x : {box.XFrom, box.XTo})
        for (double y : {box.YFrom, box.YTo})
            for (double z : {box.ZFrom, box.ZTo}) {
                const double w = W(x, y), h = H(x, y, z);
                WMin = std::min(WMin, w);
                WMax = std::max(WMax, w);
                HMin = std::min(HMin, h);
                HMax = std::max(HMax, h);
            }
    // A box seen without width or height (a flat range on edge) gets no scale rather
    // than an infinite one.
    Sx = WMax > WMin ? width / (WMax - WMin) : 0;
    Sy = HMax > HMin ? height / (HMax - HMin) : 0;
}

// Pixel rows count downwards, so HMax maps to row 0. With WMin = -2, WMax = 2 and a width of 400,
// Sx is 100 and a point at w = 0 falls on column 200.
QPoint TSurfaceProjection::Pixel(double x, double y, double z) const
{
    return QPoint(RoundToPixelDouble((W(x, y) - WMin) * Sx), RoundToPixelDouble((HMax - H(x, y, z)) * Sy));
}

// Undoes Pixel for a point with z = 0, up to rounding: the result solves w = -x sin(phi) + y
// cos(phi) and h = -(x cos(phi) + y sin(phi)) cos(theta). Near theta = 90 the ground is seen edge
// on and a pixel no longer fixes one point, so there is no answer; nor is there one when a scale
// is 0.
std::optional<QPointF> TSurfaceProjection::PointOnGround(int X, int Y) const
{
    if (std::fabs(CosTheta) < 1e-9 || Sx == 0 || Sy == 0)
        return std::nullopt;
    const double w = X / Sx + WMin;
    const double h = HMax - Y / Sy;
    const double y = w * CosPhi - h * SinPhi / CosTheta;
    const double x = -w * SinPhi - h * CosPhi / CosTheta;
    return QPointF(x, y);
}

// Reuses the samples if the steps and the x and y ranges are the same. The formula is compared by
// address, so one altered in place is not noticed here and the grid has to be made invalid first.
void TSurfaceGrid::Update(const tfunctie& f, const TSurfaceBox& box, int nx, int ny)
{
    nx = std::clamp(nx, MinSteps, MaxSteps);
    ny = std::clamp(ny, MinSteps, MaxSteps);
    if (valid_ && formula_ == &f && nx == Nx && ny == Ny && box.XFrom == Box.XFrom && box.XTo == Box.XTo
        && box.YFrom == Box.YFrom && box.YTo == Box.YTo) {
        // Still has to be stored, because DrawSurface takes the ends of the z axis from this box.
        Box = box; // the z range only scales the picture
        return;
    }
    Nx = nx;
    Ny = ny;
    Box = box;
    // Nx steps need Nx + 1 points, both borders included. Nx, Ny and Box are set before this, as
    // X(i) and Y(j) get nothing but the index.
    const int n = Nx + 1;
    Z.assign(size_t(n) * size_t(Ny + 1), 0.0);
    Defined.assign(Z.size(), 0);
    std::vector<double> xs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        xs[size_t(i)] = X(i);
    // A plain array, because std::vector<bool> packs its elements and cannot supply a bool
    // pointer.
    std::unique_ptr<bool[]> defined(new bool[size_t(n)]);
    const Extended keptThird = ThirdVariableValue;
    for (int j = 0; j <= Ny; ++j) {
        // y travels through the shared third variable, one row at a time; its former value returns
        // after the loop.
        ThirdVariableValue = Y(j);
        double* row = Z.data() + Index(0, j);
        EvaluateFunctionBatch(f, xs.data(), row, defined.get(), n);
        for (int i = 0; i < n; ++i)
            Defined[size_t(Index(i, j))] = defined[size_t(i)] ? 1 : 0;
    }
    ThirdVariableValue = keptThird;
    formula_ = &f;
    valid_ = true;
    ++Computations;
}

// Later cells cover earlier ones, so these directions decide which parts stay visible. For ny = 2,
// phi = 30 gives the rows 0, 1, 2 and phi = -30 gives 2, 1, 0, while the columns run upwards in
// both cases. The arguments are steps, so each list has one entry more.
TPaintOrder PaintOrder(double phiDegrees, int nx, int ny)
{
    TPaintOrder o;
    const bool rowsUp = std::sin(phiDegrees * Radians) > 0;
    const bool columnsUp = std::cos(phiDegrees * Radians) >= 0;
    for (int k = 0; k <= ny; ++k)
        o.Rows.push_back(rowsUp ? k : ny - k);
    for (int k = 0; k <= nx; ++k)
        o.Columns.push_back(columnsUp ? k : nx - k);
    return o;
}

TCellSplit SplitCell(const QPoint p[4])
{
    const double s1 = Cross(p[0], p[1], p[2]);
    const double s2 = Cross(p[0], p[3], p[2]);
    if (s1 * s2 >= 0)
        return TCellSplit{{0, 1, 2}, {3, 2, 0}};
    return TCellSplit{{0, 1, 3}, {2, 3, 1}};
}

// Blue when the viewer sees the upper side, green for the underside or an edge-on or vertical
// triangle. For the flat triangle (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1): a viewer
// direction (0,0,1) gives blue, (0,0,-1) green. Reversing the corner order flips the signs of both
// seen and nz, so the product and the colour do not depend on it.
QColor TriangleColour(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& c, const TWorldPoint& d)
{
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double seen = nx * d.x + ny * d.y + nz * d.z;
    return seen * nz > 0 ? QColor(0, 0, 255) : QColor(0, 128, 0);
}

TSurfaceStats DrawSurface(QPainter& p, int width, int height, const TSurfaceGrid& grid,
    const TSurfaceProjection& view, const TSurfaceOptions& options)
{
    TSurfaceStats stats;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const TWorldPoint viewer = view.Viewer();
    // The projection holds no angle here, only sine and cosine, so phi is recovered from these.
    const TPaintOrder order = PaintOrder(std::atan2(view.SinPhi, view.CosPhi) / Radians, grid.Nx, grid.Ny);
    const int n = grid.Nx + 1;
    // World points and pixels of the row before and of this row, in drawing order.
    std::vector<TWorldPoint> prevWorld(static_cast<size_t>(n)), world(static_cast<size_t>(n));
    std::vector<QPoint> prevPixel(static_cast<size_t>(n)), pixel(static_cast<size_t>(n));
    const QPen black(Qt::black, 1);
    // Pens and brushes are set only when the colour changes: a redraw has some 20,000
    // triangles.
    QColor penColour = Qt::black;
    p.setPen(black);
    for (size_t r = 0; r < order.Rows.size(); ++r) {
        const int j = order.Rows[r];
        stats.RowOrder.push_back(j);
        for (int k = 0; k < n; ++k) {
            const int i = order.Columns[size_t(k)];
            const size_t at = size_t(grid.Index(i, j));
            if (grid.Defined[at]) {
                world[size_t(k)] = TWorldPoint{grid.X(i), grid.Y(j), grid.Z[at]};
                pixel[size_t(k)] = view.Pixel(world[size_t(k)]);
            } else {
                // The height 0 is a filler; the missing pixel keeps the cells around this point
                // from being filled.
                world[size_t(k)] = TWorldPoint{grid.X(i), grid.Y(j), 0};
                pixel[size_t(k)] = QPoint(MissingPixel, MissingPixel);
            }
        }
        if (r > 0) {
            for (int k = 1; k < n; ++k) {
                // The corners go round the cell: 0 and 1 on the row before, 2 and 3 on this row.
                // Edges 0-1 and 3-2 therefore have constant y, 0-3 and 1-2 constant x.
                const QPoint c[4] = {prevPixel[size_t(k - 1)], prevPixel[size_t(k)], pixel[size_t(k)],
                    pixel[size_t(k - 1)]};
                const TWorldPoint w[4] = {prevWorld[size_t(k - 1)], prevWorld[size_t(k)], world[size_t(k)],
                    world[size_t(k - 1)]};
                const bool all = Present(c[0]) && Present(c[1]) && Present(c[2]) && Present(c[3]);
                // Values far outside the z range give pixels far off the picture: such a
                // cell is not filled (checked on both axes, so a wide picture fills to its
                // right edge).
                const bool near = std::all_of(c, c + 4,
                    [&](const QPoint& q) { return q.y() < 2 * height && q.x() < 2 * width; });
                if (options.Filled && all && near) {
                    const TCellSplit split = SplitCell(c);
                    for (const int* t : {split.First, split.Second}) {
                        const QColor colour = TriangleColour(w[t[0]], w[t[1]], w[t[2]], viewer);
                        // Pen and brush change together here, but the grid lines reset only the
                        // pen. That works because no triangle is black: after black lines the next
                        // fill differs from penColour and sets both again.
                        if (colour != penColour) {
                            penColour = colour;
                            p.setPen(QPen(colour, 1));
                            p.setBrush(colour);
                        }
                        const QPoint tri[3] = {c[t[0]], c[t[1]], c[t[2]]};
                        p.drawConvexPolygon(tri, 3);
                        ++stats.Triangles;
                        ++(colour == QColor(0, 0, 255) ? stats.BlueTriangles : stats.GreenTriangles);
                    }
                }
                if (penColour != Qt::black && (options.XConstant || options.YConstant)) {
                    penColour = Qt::black;
                    p.setPen(black);
                }
                // An edge shared with the next cell of the row (1-2) or of the next row
                // (4-3) is drawn again, the same way, by that cell after its fill, and
                // only black lines and fills come between: its first drawing leaves no
                // pixel and is left out. The lines of a cell go out in one call.
                QLine cellLines[4];
                int count = 0;
                const auto line = [&](int a, int b, bool drawnAgain) {
                    if (Present(c[a]) && Present(c[b])) {
                        if (!drawnAgain)
                            cellLines[count++] = QLine(c[a], c[b]);
                        // Counts the edge even when its drawing is left to the neighbour, so inner
                        // edges count twice.
                        ++stats.Lines;
                    }
                };
                if (options.YConstant) {
                    line(0, 1, false);
                    line(3, 2, r + 1 < order.Rows.size());
                }
                if (options.XConstant) {
                    line(0, 3, false);
                    line(1, 2, k + 1 < n);
                }
                if (count > 0)
                    p.drawLines(cellLines, count);
            }
        }
        // This row becomes the row before. The vectors swapped in hold old points, all of which
        // the next pass overwrites.
        std::swap(prevWorld, world);
        std::swap(prevPixel, pixel);
    }
    // Drawn after the surface, the axes show through it. Each runs from the origin, thick to the
    // end of its range and thin to the start, also when the range does not contain 0.
    if (options.Axes) {
        const TSurfaceBox& b = grid.Box;
        const QPoint o = view.Pixel(0, 0, 0);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(o, view.Pixel(b.XTo, 0, 0));
        p.drawLine(o, view.Pixel(0, b.YTo, 0));
        p.drawLine(o, view.Pixel(0, 0, b.ZTo));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(o, view.Pixel(b.XFrom, 0, 0));
        p.drawLine(o, view.Pixel(0, b.YFrom, 0));
        p.drawLine(o, view.Pixel(0, 0, b.ZFrom));
        // The viewing direction falls on the origin's own pixel: a red dot.
        p.setPen(QPen(Qt::red, 3));
        p.drawLine(o, view.Pixel(4 * viewer.x, 4 * viewer.y, 4 * viewer.z));
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width - 1, height - 1);
    p.restore();
    return stats;
}
