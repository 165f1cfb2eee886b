/*
 * Draws the level curves of f over a rectangular view by cutting the view into grid cells and
 * following each level through them. DrawLevels brings the sampled grid up to date, lets the axes
 * fill in the pixel mapping, then takes the levels from LevelSteps one by one. TraceLevel picks
 * the cells a level can pass through and hands each to TraceCell, which chooses the pieces TCell
 * computes. Segments stay in units of the view until DrawLevels scales them, so tracing knows
 * nothing of pixels. The grid outlives a drawing and is resampled only after Invalidate or a
 * change of size.
 */
#include "analysis/xylevels.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QLine>
#include <QPainter>

#include "formula/functie.h"
#include "formula/interpreter.h"
#include "formula/numbertext.h"
#include "plotting/topicdocs.h"

// The test for reuse compares only the grid size, not f or the view. Whoever changes either must
// call Invalidate first, or the old samples are drawn in the new view. The size is clamped before
// the comparison, so a request for 80 points matches a kept grid of 50, and N - 1 below is at
// least 1.
void TLevelGrid::Update(const tfunctie& f, const TViewBounds& view, int n)
{
    n = std::clamp(n, MinSize, MaxSize);
    if (valid_ && n == N)
        return;
    N = n;
    Values.assign(size_t(N) * size_t(N), Undefined);
    Smallest = Undefined;
    Largest = -Undefined;
    const double x0 = double(view.XMin), dx = double(view.XMax - view.XMin) / (N - 1);
    const double y0 = double(view.YMin), dy = double(view.YMax - view.YMin) / (N - 1);
    std::vector<double> xs(static_cast<size_t>(N)), row(static_cast<size_t>(N));
    for (int i = 0; i < N; ++i)
        xs[size_t(i)] = x0 + i * dx;
    std::unique_ptr<bool[]> defined(new bool[size_t(N)]);
    const Extended keptThird = ThirdVariableValue;
    for (int j = 0; j < N; ++j) {
        // The batch evaluation varies x along a row; y reaches f through this shared variable,
        // which therefore has to be set before each call and put back after the last one.
        ThirdVariableValue = y0 + j * dy;
        EvaluateFunctionBatch(f, xs.data(), row.data(), defined.get(), N);
        for (int i = 0; i < N; ++i) {
            if (!defined[size_t(i)])
                continue;
            const double v = row[size_t(i)];
            Values[size_t(j) * size_t(N) + size_t(i)] = v;
            Smallest = std::min(Smallest, v);
            Largest = std::max(Largest, v);
        }
    }
    ThirdVariableValue = keptThird;
    // Poles would otherwise stretch the automatic levels. If no point was defined, the limits
    // leave the starting values 1e100 and -1e100 as they are, since each is already beyond the
    // side being held.
    Largest = std::min(Largest, 1e10);
    Smallest = std::max(Smallest, -1e10);
    valid_ = true;
    ++Computations;
}

namespace {
// One cell of the grid for one level: the corners A (lower left), B (lower right),
// C (upper left), D (upper right), and where its pieces go.
struct TCell {
    double A, B, C, D, c;
    double u0, v0, h;
    std::vector<TLevelSegment>& out;

    // Coefficient of s * t in the interpolation F(s, t) = A + (B - A)s + (C - A)t + E s t. When it
    // is zero the level is a straight line within the cell.
    double E() const { return A - B - C + D; }

    // 8 segments: one fraction steps from `from` to `to`, the other is solved from
    // F(s, t) = c. The piece stops where the solved fraction's denominator vanishes.
    void Piece(bool sAdvances, double from, double to) const
    {
        const double e = E();
        const double scale = std::fabs(B - A) + std::fabs(C - A) + std::fabs(e);
        double pu = 0, pv = 0;
        for (int k = 0; k <= 8; ++k) {
            const double a = from + (to - from) * k / 8;
            double s, t;
            if (sAdvances) {
                const double den = (C - A) + e * a;
                // The bound is relative to the differences within the cell, so it works for tiny
                // and for large function values. Written as a negated "greater", it also stops on
                // NaN and on a flat cell, where both sides are 0.
                if (!(std::fabs(den) > 1e-12 * scale))
                    return;
                s = a;
                t = (c - A - (B - A) * a) / den;
            } else {
                const double den = (B - A) + e * a;
                if (!(std::fabs(den) > 1e-12 * scale))
                    return;
                t = a;
                s = (c - A - (C - A) * a) / den;
            }
            const double u = u0 + s * h, v = v0 + t * h;
            if (k > 0)
                out.push_back(TLevelSegment{pu, pv, u, v});
            pu = u;
            pv = v;
        }
    }
    void Line(double s0, double t0, double s1, double t1) const
    {
        out.push_back(TLevelSegment{u0 + s0 * h, v0 + t0 * h, u0 + s1 * h, v0 + t1 * h});
    }

    // The piece that cuts off one corner, from the crossing on one of its edges to the
    // crossing on the other; the fraction whose edge changes most advances.
    void CornerA() const
    {
        // With A = 0, B = 1, C = 4 and c = 0.5 the left edge changes most, so t runs from 0 to
        // 0.125, starting at the bottom crossing s = 0.5 and ending on the left edge. The chosen
        // edge also supplies the divisor for the end value.
        if (std::fabs(C - A) > std::fabs(B - A))
            Piece(false, 0, (c - A) / (C - A));
        else
            Piece(true, 0, (c - A) / (B - A));
    }
    void CornerB() const
    {
        if (std::fabs(D - B) > std::fabs(A - B))
            Piece(false, 0, (c - B) / (D - B));
        else
            Piece(true, 1, (c - A) / (B - A));
    }
    void CornerC() const
    {
        if (std::fabs(A - C) > std::fabs(D - C))
            Piece(false, 1, (c - A) / (C - A));
        else
            Piece(true, 0, (c - C) / (D - C));
    }
    void CornerD() const
    {
        if (std::fabs(B - D) > std::fabs(C - D))
            Piece(false, 1, (c - B) / (D - B));
        else
            Piece(true, 1, (c - C) / (D - C));
    }
};

// Strict on both sides: a corner exactly on the level is no crossing of its edges. TraceCell
// handles such corners separately.
bool Between(double c, double a, double b)
{
    return (a < c && c < b) || (b < c && c < a);
}

void TraceCell(const TCell& k)
{
    const double A = k.A, B = k.B, C = k.C, D = k.D, c = k.c;
    const bool bottom = Between(c, A, B), top = Between(c, C, D);
    const bool left = Between(c, A, C), right = Between(c, B, D);
    const int crossed = int(bottom) + int(top) + int(left) + int(right);
    if (crossed == 4) {
        // Four crossings mean a saddle, where two opposite corners are cut off; v estimates the
        // saddle's height to decide which two. With A = D = 0 and B = C = 4, E is -8; for c = 1
        // both averages are 0.5 and v = 2. As 1 lies between v and A, corners A and D are cut off;
        // c = 3 would cut off B and C. At c = 2 the curve is the two crossing lines themselves.
        const double s = ((c - A) / (B - A) + (c - C) / (D - C)) / 2;
        const double t = ((c - A) / (C - A) + (c - B) / (D - B)) / 2;
        const double v = A - s * t * k.E();
        if (std::fabs(v - c) < 1e-9 * (std::fabs(c) + 1)) {
            k.Line(0, t, 1, t);
            k.Line(s, 0, s, 1);
        } else {
            if (Between(c, v, A)) {
                k.CornerA();
                k.CornerD();
            }
            if (Between(c, v, C)) {
                k.CornerB();
                k.CornerC();
            }
        }
    } else if (crossed == 2) {
        if (bottom && top) {
            if (std::fabs(A - B) > std::fabs(C - D))
                k.Piece(false, 0, 1);
            else
                k.Piece(false, 1, 0);
        } else if (left && right) {
            // The piece starts at the edge with the larger difference, which is the larger
            // denominator of the two ends.
            if (std::fabs(A - C) > std::fabs(B - D))
                k.Piece(true, 0, 1);
            else
                k.Piece(true, 1, 0);
        } else if (bottom && left) {
            k.CornerA();
        } else if (bottom && right) {
            k.CornerB();
        } else if (top && left) {
            k.CornerC();
        } else {
            k.CornerD();
        }
    } else if (crossed % 2 == 1) {
        // A corner lies on the level: from every crossed edge across to the opposite one.
        if (bottom)
            k.Piece(false, 0, 1);
        // For A = 1, B = 0, C = 2, D = 0 and c = 1 only the top edge is crossed, at s = 0.5.
        // Stepping t from 1 down to 0 brings s to 0, which is corner A, the corner on the level.
        if (top)
            k.Piece(false, 1, 0);
        if (left)
            k.Piece(true, 0, 1);
        if (right)
            k.Piece(true, 1, 0);
    }
    // Corners on the level.
    if (A == c && B == c)
        k.Line(0, 0, 1, 0);
    // A cell lying flat on the level meets all four edge tests and gets its outline.
    if (C == c && D == c)
        k.Line(0, 1, 1, 1);
    if (A == c && C == c)
        k.Line(0, 0, 0, 1);
    if (B == c && D == c)
        k.Line(1, 0, 1, 1);
    // Here no edge counts as crossed, because each one touches A or D. If B and C lie on the same
    // side, the level only touches the two corners and nothing is drawn.
    if (A == c && D == c && Between(c, B, C))
        k.Piece(false, 1, 0); // from D across to A
    if (B == c && C == c && Between(c, A, D))
        k.Piece(false, 0, 1); // from B across to C
}
} // namespace

std::vector<TLevelSegment> TraceLevel(const TLevelGrid& grid, double c)
{
    std::vector<TLevelSegment> out;
    if (grid.N < 2)
        return out;
    const double h = 1.0 / (grid.N - 1);
    // Undefined points hold 1e100: above every level.
    const auto above = [c](double v) { return v > c; };
    const auto below = [c](double v) { return v < c; };
    for (int j = 0; j + 1 < grid.N; ++j) {
        for (int i = 0; i + 1 < grid.N; ++i) {
            const double A = grid.At(i, j), B = grid.At(i + 1, j);
            const double C = grid.At(i, j + 1), D = grid.At(i + 1, j + 1);
            if ((above(A) && above(B) && above(C) && above(D)) || (below(A) && below(B) && below(C) && below(D)))
                continue;
            // Catches cells that mix defined and undefined corners: three corners at 0 and one at
            // 1e100 pass the test above for c = 1, but interpolating towards 1e100 would give a
            // false curve. Very steep cells near a pole drop out the same way.
            if (std::fabs(A) + std::fabs(B) + std::fabs(C) + std::fabs(D) > 1e9)
                continue;
            TraceCell(TCell{A, B, C, D, c, i * h, j * h, h, out});
        }
    }
    return out;
}

// k counts from 0. For l = 10, levels 0 to 3 are blue, 4 to 6 green and 7 to 9 lime; the
// multiplied comparison avoids rounding of l / 3.
QColor LevelColour(int k, int l)
{
    if (3 * k < l)
        return QColor(0, 0, 255);
    if (3 * k < 2 * l)
        return QColor(0, 128, 0);
    return QColor(0, 255, 0);
}

// Needs l above 0, which DrawLevels ensures by clamping. With values from 0 to 10 and l = 5 the
// levels are 0, 2, 4, 6 and 8: the largest value itself is not a level, as its curve would be
// little more than a point.
TLevelSteps LevelSteps(const txyobject& d, const TLevelGrid& grid, int l)
{
    const double first = d.FirstLevelText.isEmpty() ? grid.Smallest : double(d.FirstLevel);
    const double step = d.LevelStepText.isEmpty() ? (grid.Largest - first) / l : double(d.LevelStep);
    return TLevelSteps{first, step};
}

QString LevelReadout(Extended x, Extended y, Extended f, int decimals)
{
    const auto number = [decimals](Extended v) {
        QString s = FixedText(v, decimals);
        if (s.startsWith(QLatin1Char('-')))
            s.insert(1, QLatin1Char(' '));
        return s;
    };
    return QStringLiteral("(") + number(x) + QStringLiteral("; ") + number(y) + QStringLiteral("; ") + number(f)
        + QStringLiteral(")");
}

TLevelStats DrawLevels(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view,
    const txyobject& d, TLevelGrid& grid, TAxesMapping& mapping)
{
    TLevelStats stats;
    if (d.Formula)
        grid.Update(*d.Formula, view, d.GridSize);
    p.save();
    p.setPen(QPen(Qt::black, 1));
    bool logX = false, logY = false;
    TAxesPlacement placement;
    axes.ComputeTicks(width, height, view.XMin, view.XMax, view.YMin, view.YMax, false, false, logX, logY);
    // Has to come before the tracing, since it fills in the mapping from which the scale factors
    // below are made.
    axes.Draw(width, height, p, view.XMin, view.XMax, view.YMin, view.YMax, false, false, mapping, placement);
    stats.BottomMargin = placement.BottomMargin;
    if (d.Formula && grid.Valid()) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const int l = std::clamp(int(d.LevelCount), int(txyobject::MinLevels), int(txyobject::MaxLevels));
        const TLevelSteps steps = LevelSteps(d, grid, l);
        // Grid units to pixels through the mapping of this drawing.
        const double xw = double(view.XMax - view.XMin), yw = double(view.YMax - view.YMin);
        // Joins two steps, unit to world and world to pixel. For x from -2 to 2 with scale 100 and
        // offset 200, ax is 400 and bx is 0, so u = 0.5 lands on pixel 200.
        const double ax = double(mapping.XScale) * xw, bx = double(mapping.XScale * view.XMin + mapping.XOffset);
        const double ay = double(mapping.YScale) * yw, by = double(mapping.YScale * view.YMin + mapping.YOffset);
        std::vector<QLine> lines;
        for (int k = 0; k < l; ++k) {
            const double c = steps.First + k * steps.Step;
            // Skips NaN and infinite levels as well as the 1e100 left as first level by a grid
            // without defined points. Skipped levels are not counted in the statistics.
            if (!(std::fabs(c) < 1e100))
                continue;
            lines.clear();
            for (const TLevelSegment& s : TraceLevel(grid, c))
                lines.emplace_back(RoundToPixelDouble(ax * s.u0 + bx), RoundToPixelDouble(ay * s.v0 + by),
                    RoundToPixelDouble(ax * s.u1 + bx), RoundToPixelDouble(ay * s.v1 + by));
            p.setPen(QPen(LevelColour(k, l), 1));
            p.drawLines(lines.data(), int(lines.size()));
            stats.Segments += int(lines.size());
            ++stats.Levels;
        }
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width - 1, height - 1);
    p.restore();
    return stats;
}
