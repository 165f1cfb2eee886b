/*
 * Computes and draws the increase of a function over steps of width Dx, and fills the matching
 * table. Steps samples the function at both ends of each step and turns the results into bars with
 * ready pixel positions, which DrawIncreaseDiagram paints without needing the function. The
 * largest increase that Steps reports is meant as input for TableDecimals, and CellText evaluates
 * its cells separately. Dx has to be above 0 for the divisions, which SetStep guards.
 */
#include "topics/increasemodel.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "topics/samplebatch.h"

bool TIncreaseModel::SetStep(Extended value)
{
    // Written as a negation so that a value that is not a number is refused too; Dx then keeps its
    // old value.
    if (!(value > MinIncreaseStep))
        return false;
    Dx = value;
    return true;
}

void TIncreaseModel::SetAverage(bool average)
{
    Average = average;
    // The staircase climbs to the function value itself, where an average per unit has no place.
    // Switching the average off does not bring the staircase back.
    if (average && Style == TIncreaseStyle::Staircase)
        Style = TIncreaseStyle::Arrows;
}

Extended TIncreaseModel::FirstX(Extended xmin) const
{
    // Starts one step before the left edge, so a step that begins outside the view and ends inside
    // it is included. With Begin 0, Dx 2 and xmin 5.5 the limit is 3.5, and the first point
    // becomes 4.
    const Extended from = xmin - Dx;
    if (Begin >= from || !(Dx > 0))
        return Begin;
    return Begin + std::ceil((from - Begin) / Dx) * Dx;
}

std::vector<TIncreaseBar> TIncreaseModel::Steps(const tfunctie& f, const TViewBounds& view,
    const TAxesMapping& m, Extended& largest) const
{
    std::vector<TIncreaseBar> bars;
    largest = 0;
    if (!(Dx > 0))
        return bars;
    const Extended n = std::round((view.XMax - view.XMin) / Dx);
    // Too many steps give an empty diagram instead of a long wait; the negation also catches a
    // count that is not a number.
    if (!(n < MaxIncreaseSteps))
        return bars;
    const Extended x0 = FirstX(view.XMin);
    const Extended end = view.XMax + Dx;
    const int axis = RoundToPixel(m.YOffset);
    bars.reserve(static_cast<size_t>(std::max<Extended>(n, 0)) + 3);
    TSampleBatch samples;
    // Counted from x0 rather than summed, so the columns do not drift over many steps;
    // both ends of a lot of steps are evaluated together.
    for (long i = 0;;) {
        samples.Clear();
        // Full is tested once per pair, so a batch is expected to hold whole pairs. The loop ends
        // on a full batch or at the right end.
        for (; !samples.Full(); ++i) {
            const Extended x = x0 + i * Dx;
            if (!(x < end))
                break;
            samples.Add(x);
            samples.Add(x + Dx);
        }
        // Happens when the previous batch was filled by exactly the last steps.
        if (samples.Size() == 0)
            break;
        samples.Evaluate(f);
        for (int k = 0; k < samples.Size(); k += 2) {
            // A step with an undefined end leaves a gap.
            if (!samples.Defined(k) || !samples.Defined(k + 1))
                continue;
            const Extended x = samples.X(k), y1 = samples.Y(k), y2 = samples.Y(k + 1);
            TIncreaseBar b;
            b.X = x;
            b.Y1 = y1;
            b.Y2 = y2;
            b.Inc = y2 - y1;
            b.Px = RoundToPixel(m.XScale * x + m.XOffset);
            b.Px2 = RoundToPixel(m.XScale * (x + Dx) + m.XOffset);
            b.Py = RoundToPixel(m.YScale * y1 + m.YOffset);
            // The staircase ends at the function value, the other styles at the increase measured
            // from the axis. From 4 to 9 with Dx 0.5 the staircase goes to 9, the increase is 5
            // and the average 10.
            const Extended top = Style == TIncreaseStyle::Staircase ? y2 : Average ? b.Inc / Dx : b.Inc;
            b.Pe = RoundToPixel(m.YScale * top + m.YOffset);
            b.Axis = axis;
            b.Colour = b.Inc >= 0 ? clLime : clRed;
            // Taken from the plain increase, also when averages are drawn.
            if (std::fabs(b.Inc) > largest)
                largest = std::fabs(b.Inc);
            bars.push_back(b);
        }
        // A batch that is not full means the right end was reached.
        if (!samples.Full())
            break;
    }
    return bars;
}

int TIncreaseModel::DotRadius(int textHeight, const TViewBounds& view) const
{
    // More steps in view give smaller dots, with 2 pixels as the minimum. For a text height of 16,
    // 10 steps give 4, 35 steps give 2, and 50 steps give 1, which is raised to 2.
    const Extended steps = std::fabs(view.XMax - view.XMin) / Dx;
    int r = textHeight / 4;
    if (steps > 40)
        r = textHeight / 10;
    else if (steps > 30)
        r = textHeight / 8;
    else if (steps > 20)
        r = textHeight / 6;
    return r < 2 ? 2 : r;
}

int TIncreaseModel::TableDecimals(Extended step, Extended largest, bool manyDecimals)
{
    // The step and the largest increase each ask for a number of decimals, and the larger one
    // wins. If they yield 1 and -2, the second counts as 0 and the result is 2; with manyDecimals
    // it becomes 3 and is then raised to 4.
    const int d1 = DecimalExponent(step);
    int d2 = DecimalExponent(largest);
    if (d2 < 0)
        d2 = 0;
    if (manyDecimals)
        d2 += 3;
    else if (d2 < 2)
        d2 = 2;
    int d = d1 > d2 ? d1 : d2;
    if (manyDecimals && d < 4)
        d = 4;
    return d;
}

// Row 1 holds the start, cut toward 0 to a multiple of Dx, and later rows follow a step apart:
// start 7.3 with Dx 0.5 gives 7 in row 1 and 8 in row 3.
Extended TIncreaseModel::RowX(Extended start, int row) const
{
    // Extended truncation: a start far from 0 never passes through a 32-bit integer.
    return (std::trunc(start / Dx) + (row - 1)) * Dx;
}

Extended TIncreaseModel::StartAtPixel(int x, const TAxesMapping& m) const
{
    // Rounds to the nearest multiple of Dx, so a click at 0.2 with Dx 0.5 starts the table at 0.
    return std::round((x * m.XUnitsPerPixel + m.XAtLeftEdge) / Dx) * Dx;
}

QString TIncreaseModel::CellText(const tfunctie& f, Extended start, int row, int column, int decimals,
    int* sign) const
{
    // Cleared first, so the x and y columns and undefined cells report 0; the increase column
    // alone sets a sign.
    if (sign)
        *sign = 0;
    const Extended x = RowX(start, row);
    QString s;
    if (column == 0) {
        s = FormatValue(decimals, x);
    } else {
        bool d1 = false, d2 = false;
        const Extended y1 = EvaluateFunction(f, d1, x);
        if (column == 1) {
            s = d1 ? FormatValue(decimals, y1) : QStringLiteral("****");
        } else {
            // The second end is evaluated only if the first is defined, since otherwise the cell
            // shows asterisks anyway.
            const Extended y2 = d1 ? EvaluateFunction(f, d2, x + Dx) : 0;
            if (!d1 || !d2)
                return QStringLiteral("****");
            Extended inc = y2 - y1;
            if (Average)
                inc /= Dx;
            if (sign)
                *sign = inc < 0 ? -1 : inc > 0 ? 1 : 0;
            s = FormatValue(decimals, inc);
        }
    }
    if (s.startsWith(QLatin1Char('-')))
        s.insert(1, QLatin1Char(' '));
    return s;
}

namespace {

// The filled head of an arrow from `limit` toward row pe at column px.
void ArrowHead(QPainter& p, const TIncreaseBar& b, int limit)
{
    // The head is 10 pixels long but stops at the limit, so a small increase gets a small head. An
    // upward tip at row 150 with limit 200 has its base at 160 and half width 5; a tip at 196 has
    // its base at 200 and half width 2.
    int base;
    if (b.Inc >= 0) {
        base = b.Pe + 10;
        if (base > limit)
            base = limit;
    } else {
        base = b.Pe - 10;
        if (base < limit)
            base = limit;
    }
    const int w = std::abs(b.Pe - base) / 2;
    const QColor c = ColorFromTColor(b.Colour);
    p.setPen(c);
    p.setBrush(c);
    const QPoint pts[3] = {{b.Px2 - w, base}, {b.Px2, b.Pe}, {b.Px2 + w, base}};
    p.drawPolygon(pts, 3);
}

} // namespace

void DrawIncreaseDiagram(QPainter& p, const std::vector<TIncreaseBar>& bars, TIncreaseStyle style, bool,
    Extended dx, Extended xScale, int r)
{
    p.save();
    // Without smoothing a repeat covers exactly the same pixels, which is what makes skipping it
    // harmless.
    p.setRenderHint(QPainter::Antialiasing, false);
    // A step drawn with the very pixels, colours and shape of the one before it adds no
    // pixel (each step sets its own pens and brushes, and the second drawing covers what
    // the first did): with thousands of steps a pixel column, most are such repeats.
    const auto sameDrawing = [](const TIncreaseBar& a, const TIncreaseBar& b) {
        // The two tests on Inc belong here because a zero increase draws an extra line in the bar
        // style and the sign decides which way the arrow head points.
        return a.Px == b.Px && a.Py == b.Py && a.Px2 == b.Px2 && a.Pe == b.Pe && a.Axis == b.Axis
            && a.Colour == b.Colour && (a.Inc == 0) == (b.Inc == 0) && (a.Inc >= 0) == (b.Inc >= 0);
    };
    const TIncreaseBar* previous = nullptr;
    for (const TIncreaseBar& b : bars) {
        if (previous && sameDrawing(*previous, b))
            continue;
        previous = &b;
        const QColor c = ColorFromTColor(b.Colour);
        if (style != TIncreaseStyle::Staircase) {
            p.setPen(Qt::black);
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(b.Px, b.Py), r, r);
        }
        switch (style) {
        case TIncreaseStyle::Arrows:
            // Steps of 2 pixels or less lose their shafts, which would otherwise run together; the
            // heads remain.
            if (xScale * dx > 2) {
                p.setPen(Qt::blue);
                p.drawLine(b.Px2, b.Axis, b.Px2, b.Pe);
            }
            ArrowHead(p, b, b.Axis);
            break;
        case TIncreaseStyle::Bars:
            p.setBrush(c);
            // A narrow bar is outlined in its own colour, as black outlines would hide most of the
            // fill.
            p.setPen(b.Px2 - b.Px < 5 ? c : QColor(Qt::black));
            // QRect includes its corner points and the outline reaches one pixel further, so with
            // the minus 1 the edges fall exactly on Px2 and the axis. The min and max calls serve
            // bars on either side of the axis.
            if (b.Px != b.Px2)
                p.drawRect(QRect(QPoint(std::min(b.Px, b.Px2), std::min(b.Axis, b.Pe)),
                    QPoint(std::max(b.Px, b.Px2) - 1, std::max(b.Axis, b.Pe) - 1)));
            else
                p.drawLine(b.Px2, b.Axis, b.Px2, b.Pe);
            // A bar without height would vanish on the axis, so a line beside the curve's own
            // level marks the step.
            if (b.Inc == 0)
                p.drawLine(b.Px2, b.Py - 1, b.Px, b.Py - 1);
            break;
        case TIncreaseStyle::Staircase:
            p.setPen(Qt::gray);
            // The level line runs past the step by five dot radii, so the height from which the
            // rise is measured stays visible.
            p.drawLine(b.Px, b.Py, b.Px2 + 5 * r, b.Py);
            p.setPen(Qt::blue);
            p.drawLine(b.Px2, b.Py, b.Px2, b.Pe);
            // The arrow starts from the level line and not from the axis, so that row is the limit
            // for its head.
            ArrowHead(p, b, b.Py);
            break;
        }
    }
    p.restore();
}
