#include "extra/geldcharts.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include "formula/numbertext.h"
#include "plotting/columnlines.h"
#include "plotting/numberline.h"

namespace {

// The value axis of a chart: 0 at the base line, `top` at row y1.
struct TValueAxis {
    int Base = 0, Y1 = 0;
    Extended Max = 1;
    int Y(Extended v) const
    {
        const Extended y = Base + v * (Y1 - Base) / Max;
        return RoundToIntClamped(std::clamp<Extended>(y, -16000, 16000));
    }
};

// A vertical number line from 0 to `top` between y1 and base at column x.
t_as ValueLine(QPainter& p, Extended top, int y1, int base)
{
    t_as line;
    line.EqualParts = false;
    line.Min = 0;
    line.Max = top;
    line.Horizontal = false;
    line.Y1 = y1;
    line.Y2 = base;
    line.AutoDivide(p, true);
    return line;
}

void DrawYearTick(QPainter& p, int x, int base, int year)
{
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(Qt::black);
    p.drawLine(x, base, x, base + 2);
    const QString s = QString::number(year);
    p.drawText(x - fm.horizontalAdvance(s) / 2, base + 3 + fm.ascent(), s);
}

void DrawBar(QPainter& p, int x1, int x2, int yFrom, int yTo, TColor colour)
{
    const QRect r = QRect(QPoint(x1, yFrom), QPoint(x2, yTo)).normalized();
    p.fillRect(r, ColorFromTColor(colour));
}

// A year's column: the payment bar and, beside it on the right, the present-value bar.
struct TColumnSpans {
    int PayFrom, PayTo, ValueFrom, ValueTo;
};
TColumnSpans ColumnSpans(int x, int h, bool withValue)
{
    if (withValue)
        return {x - h, x, x, x + h};
    return {x - h / 2, x + h / 2, x, x};
}

// A year's tick and label and, with present values, the value bar right of the
// column's middle; returns the spans of the column's bars.
TColumnSpans DrawYearColumn(QPainter& p, int x, int base, int h, int year, bool withValue, int valueY,
    TColor valueColour)
{
    DrawYearTick(p, x, base, year);
    const TColumnSpans c = ColumnSpans(x, h, withValue);
    if (withValue)
        DrawBar(p, c.ValueFrom, c.ValueTo, base, valueY, valueColour);
    return c;
}

int WidestOf(const QFontMetrics& fm, int start, const QStringList& texts)
{
    int w = start;
    for (const QString& s : texts)
        w = std::max(w, fm.horizontalAdvance(s));
    return w;
}

} // namespace

int YearColumn(int lineX, int width, int h, int years, Extended e)
{
    const Extended cw = Extended(width - 2 * h - lineX) / (years + 1);
    return RoundToIntClamped(lineX + cw / 2 + e * cw);
}

TAnnuityChartLayout DrawAnnuityChart(QPainter& p, int width, int height, int h, const TAnnuity& a,
    const TAnnuityChartOptions& o)
{
    const int n = int(a.Years.size()) - 1;
    const QFontMetrics fm = p.fontMetrics();
    TAnnuityChartLayout layout;
    t_as line = ValueLine(p, ChartTop(a.Annuity), h, height - 7 * h);
    const int s = WidestOf(fm, line.LabelWidth(p),
        {QStringLiteral("Contante Waarde"), QStringLiteral("Aflossing"), QStringLiteral("Rente"),
            QStringLiteral("Som aflossingen"), QStringLiteral("Annuïteit"), QStringLiteral("Som CW")});
    line.X1 = line.X2 = s;
    p.setPen(Qt::black);
    line.Draw(p, true, true, QStringLiteral("Annuïteit"));
    layout.LineX = s;
    const TValueAxis axis{line.Y2, line.Y1, line.Max};
    const int base = axis.Base, right = width - 2 * h;
    p.drawLine(s, base, right, base);
    const double cw = double(right - s) / (n + 1);
    layout.Decimals = FittingDecimals(fm, n * a.Annuity, cw * 5 / 6);

    std::vector<TLegendEntry> legend;
    if (o.PresentValue)
        legend.push_back({QStringLiteral("Contante Waarde"), AnnuityPresentValueColour});
    if (o.Split) {
        legend.push_back({QStringLiteral("Aflossing"), AnnuityRepaymentColour});
        legend.push_back({QStringLiteral("Rente"), AnnuityInterestColour});
    } else {
        legend.push_back({QStringLiteral("Annuïteit"), AnnuityPaymentColour});
    }
    DrawLegend(p, width, h, legend);

    if (o.Numbers) {
        QStringList titles = o.Split ? QStringList{QStringLiteral("Rente"), QStringLiteral("Aflossing"),
                                                   QStringLiteral("Som aflossingen")}
                                     : QStringList{QStringLiteral("Annuïteit")};
        if (o.PresentValue)
            titles << QStringLiteral("Contante Waarde") << QStringLiteral("Som CW");
        DrawRowTitles(p, s, base, h, titles);
    }
    for (int e = 0; e <= n; ++e) {
        const TAnnuityYear& y = a.Years[std::size_t(e)];
        const int x = YearColumn(s, width, h, n, e);
        const TColumnSpans c = DrawYearColumn(p, x, base, h, e, o.PresentValue, axis.Y(y.PresentValue),
            AnnuityPresentValueColour);
        if (e == 0)
            continue; // year 0 pays nothing
        if (o.Split) {
            DrawBar(p, c.PayFrom, c.PayTo, base, axis.Y(y.Repayment), AnnuityRepaymentColour);
            DrawBar(p, c.PayFrom, c.PayTo, axis.Y(y.Repayment), axis.Y(a.Annuity), AnnuityInterestColour);
        } else {
            DrawBar(p, c.PayFrom, c.PayTo, base, axis.Y(a.Annuity), AnnuityPaymentColour);
        }
        if (o.Numbers) {
            const int d = layout.Decimals;
            int row = 1;
            if (o.Split) {
                DrawRowNumber(p, x, base, h, row++, DecimalsText(y.Interest, d));
                DrawRowNumber(p, x, base, h, row++, DecimalsText(y.Repayment, d));
                DrawRowNumber(p, x, base, h, row++, DecimalsText(y.SumRepayments, d));
            } else {
                DrawRowNumber(p, x, base, h, row++, DecimalsText(a.Annuity, d));
            }
            if (o.PresentValue) {
                DrawRowNumber(p, x, base, h, row++, DecimalsText(y.PresentValue, d));
                DrawRowNumber(p, x, base, h, row++, DecimalsText(y.SumPresentValues, d));
            }
        }
    }
    return layout;
}

void DrawDebtChart(QPainter& p, int width, int height, int h, Extended capital, const TAnnuity& a,
    const TAnnuityChartOptions& o, const TAnnuityChartLayout& layout)
{
    const int n = int(a.Years.size()) - 1;
    const int s = layout.LineX;
    t_as line = ValueLine(p, ChartTop(capital), h, height - 4 * h);
    line.X1 = line.X2 = s;
    p.setPen(Qt::black);
    line.Draw(p, true, true, QStringLiteral("Schuldrest"));
    const TValueAxis axis{line.Y2, line.Y1, line.Max};
    const int base = axis.Base;
    p.drawLine(s, base, width - 2 * h, base);
    std::vector<TLegendEntry> legend;
    if (o.PresentValue)
        legend.push_back({QStringLiteral("Contante Waarde"), AnnuityPresentValueColour});
    legend.push_back({QStringLiteral("Schuldrest"), AnnuityDebtColour});
    DrawLegend(p, width, h, legend);
    if (o.Numbers) {
        QStringList titles{QStringLiteral("Schuldrest")};
        if (o.PresentValue)
            titles << QStringLiteral("Contante Waarde");
        DrawRowTitles(p, s, base, h, titles);
    }
    for (int e = 0; e <= n; ++e) {
        const TAnnuityYear& y = a.Years[std::size_t(e)];
        const int x = YearColumn(s, width, h, n, e);
        const TColumnSpans c = DrawYearColumn(p, x, base, h, e, o.PresentValue, axis.Y(y.BalancePresentValue),
            AnnuityPresentValueColour);
        DrawBar(p, c.PayFrom, c.PayTo, base, axis.Y(y.Balance), AnnuityDebtColour);
        if (o.Numbers) {
            DrawRowNumber(p, x, base, h, 1, DecimalsText(y.Balance, layout.Decimals));
            if (o.PresentValue)
                DrawRowNumber(p, x, base, h, 2, DecimalsText(y.BalancePresentValue, layout.Decimals));
        }
    }
}

int DrawBondChart(QPainter& p, int width, int height, int h, Extended face, Extended nominalPercent,
    const TBond& b, const TBondChartOptions& o)
{
    const int n = int(b.Years.size()) - 1;
    const QFontMetrics fm = p.fontMetrics();
    t_as line = ValueLine(p, ChartTop((nominalPercent / 100 + 1) * face), 2 * h, height - 5 * h);
    const int g = WidestOf(fm, line.LabelWidth(p),
                      {QStringLiteral("Opbrengst obligatie"), QStringLiteral("Contante Waarde"),
                          QStringLiteral("Som CW")})
        + 5;
    line.X1 = line.X2 = g;
    p.setPen(Qt::black);
    line.Draw(p, true, true, QStringLiteral("Opbrengst obligatie"));
    const TValueAxis axis{line.Y2, line.Y1, line.Max};
    const int base = axis.Base, right = width - 2 * h;
    p.drawLine(g, base, right, base);
    const double cw = double(right - g) / (n + 1);
    std::vector<TLegendEntry> legend;
    if (o.PresentValue)
        legend.push_back({QStringLiteral("Contante Waarde"), BondPresentValueColour});
    legend.push_back({QStringLiteral("Opbrengst obligatie"), BondPaymentColour});
    DrawLegend(p, width, h, legend);
    const int d = FittingDecimals(fm, b.Price, cw * 4 / 5);
    if (o.Numbers) {
        QStringList titles{QStringLiteral("Opbrengst obligatie")};
        if (o.PresentValue)
            titles << QStringLiteral("Contante Waarde") << QStringLiteral("Som CW");
        DrawRowTitles(p, g, base, h, titles);
    }
    for (int k = 0; k <= n; ++k) {
        const TBondYear& y = b.Years[std::size_t(k)];
        const int x = YearColumn(g, width, h, n, k);
        const TColumnSpans c = DrawYearColumn(p, x, base, h, k, o.PresentValue, axis.Y(y.PresentValue),
            BondPresentValueColour);
        if (k == 0)
            continue;
        DrawBar(p, c.PayFrom, c.PayTo, base, axis.Y(y.Payment), BondPaymentColour);
        if (o.Numbers) {
            DrawRowNumber(p, x, base, h, 1, DecimalsText(y.Payment, d));
            if (o.PresentValue) {
                DrawRowNumber(p, x, base, h, 2, DecimalsText(y.PresentValue, d));
                DrawRowNumber(p, x, base, h, 3, DecimalsText(y.SumPresentValues, d));
            }
        }
    }
    if (o.Duration && b.Duration) {
        const int x = YearColumn(g, width, h, n, *b.Duration);
        p.setPen(QPen(Qt::black, 3));
        p.drawLine(x, axis.Y1, x, base);
        p.setPen(QPen(Qt::black, 1));
    }
    return g;
}

namespace {
// The first k in [from, to) for which `holds` is true, or `to`; `holds` is false up to
// some k and true from there on. Doubling strides find a k that holds, halving ones the
// first.
template <typename Holds>
long long FirstHolding(long long from, long long to, const Holds& holds)
{
    long long lo = from, hi = to, stride = 1; // false below lo, true at hi (or hi == to)
    while (lo < to) {
        const long long at = lo + stride - 1;
        if (at >= to)
            break;
        if (holds(at)) {
            hi = at;
            break;
        }
        lo = at + 1;
        stride *= 2;
    }
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return hi;
}

// One term's staircase: per step k a level segment from (t1, before) to (t2, before)
// and an upright one at t2 up to the value after it, t1 = k / periods, t2 = (k + 1) /
// periods. The value never falls (a percentage of at least 0), so the rows of the steps
// within one pixel column join into one run from the value the column starts with to
// the value it ends with: columns and rows are worked out only where a step enters a
// new column (found by search), and the segments become a line or two a column. The
// value itself is multiplied step by step, as the terms' formulas do.
// Returns false when no step lies in the view; else `end` is the last step's corner.
bool DrawTermStaircase(QPainter& p, const TAxesMapping& m, Extended capital, Extended percent, int periods,
    int years, Extended xMin, Extended xMax, QPoint& end)
{
    if (!(capital > 0) || !(percent >= 0) || periods <= 0 || years <= 0 || !(m.XScale > 0))
        return false;
    const auto px = [&](Extended x) { return RoundToPixel(m.XScale * x + m.XOffset); };
    const auto py = [&](Extended y) { return RoundToPixel(m.YScale * y + m.YOffset); };
    const auto t = [&](long long k) { return Extended(k) / periods; };
    const Extended factor = percent / periods / 100 + 1;
    const long long count = (long long)std::min(years, MaxFinanceYears) * periods;
    // Steps in view: t1 < xMax and t2 > xMin.
    const long long first = FirstHolding(0, count, [&](long long k) { return t(k + 1) > xMin; });
    const long long last = FirstHolding(first, count, [&](long long k) { return !(t(k) < xMax); });
    if (first >= last)
        return false;
    Extended value = capital; // after k steps
    long long k = 0;
    const auto advance = [&](long long to) {
        for (; k < to; ++k)
            value *= factor;
    };
    advance(first);
    TColumnLines lines;
    int row = py(value);
    int column = px(t(first + 1));
    lines.Level(px(t(first)), column, row);
    int runFrom = row;
    for (long long step = first; step < last;) {
        // The first later step whose corner t2 lies in another column.
        const long long next = FirstHolding(step + 1, last, [&](long long j) { return px(t(j + 1)) != column; });
        advance(next);
        row = py(value);
        lines.Upright(column, runFrom, row);
        if (next == last)
            break;
        const int to = px(t(next + 1));
        lines.Level(column, to, row);
        column = to;
        runFrom = row;
        step = next;
    }
    end = QPoint(column, row);
    lines.Draw(p);
    return true;
}
} // namespace

void DrawTermsGraph(QPainter& p, int w, int hgt, t_assen& axes, const std::vector<std::unique_ptr<ttermijn>>& terms,
    Extended k, Extended pc, int years, TAxesMapping& mapping, TAxesPlacement& placement)
{
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, hgt - 1);
    bool logX = false, logY = false;
    axes.ComputeTicks(w, hgt, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, logX, logY);
    axes.Draw(w, hgt, p, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, mapping, placement);
    if (!(k > 0 && pc >= 0))
        return;
    for (int i = int(terms.size()) - 1; i >= 0; --i) {
        const ttermijn& t = *terms[std::size_t(i)];
        if (!t.Shown)
            continue;
        const QColor c = ColorFromTColor(t.Colour);
        p.setPen(c);
        QPoint end;
        if (DrawTermStaircase(p, mapping, k, pc, t.PeriodsPerYear, years, axes.XMin, axes.XMax, end)) {
            p.setBrush(c);
            p.drawEllipse(end, 2, 2);
            p.setBrush(Qt::NoBrush);
        }
    }
}
