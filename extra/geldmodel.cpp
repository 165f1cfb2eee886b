/*
 * Turns loan, savings and bond inputs into three kinds of result: formula trees that can be shown
 * and evaluated, schedules of numbers per period, and pixel positions for charts. The formula
 * builders start a tree from text and hang fraction, bracket and power nodes under its root, so
 * the order of creation is the reading order. The schedule functions depend only on their
 * arguments and return plain vectors, in which index 0 of an annuity or bond is the start. The
 * drawing helpers work in a chain: LabelPointY and LabelTop give rows, PlaceLabelBox makes a box
 * from them, and DrawLabelBox paints it.
 */
#include "extra/geldmodel.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/numerics.h"
#include "plotting/compilefun.h"

namespace {
// Applied to number texts and exponents; names and fixed symbols are put in the tree unreversed.
QString Directed(const QString& text, bool leftToRight)
{
    if (leftToRight)
        return text;
    QString s;
    ReverseText(text, s);
    return s;
}

// Folds RealPower's separate flag into the result, so the schedules can use a power inside an
// expression; an undefined power comes back as NoValue.
Extended Power(Extended base, Extended exponent)
{
    bool defined = true;
    const Extended v = RealPower(base, exponent, defined);
    return defined ? v : NoValue;
}
} // namespace

// ---- interest tab ---------------------------------------------------------------------

QString CapitalTextWithPi(const QString& text)
{
    // QString::replace changes the string in place, so it works on a copy of the const argument.
    QString s = text;
    return s.replace(QLatin1Char('p'), PiChar);
}

QString GrowthFactorText(Extended percent)
{
    // A rate of 5 gives 5 / 100 + 1 = 1.05, and a negative rate gives a factor below 1.
    return GeneralText(percent / 100 + 1);
}

std::unique_ptr<tfunctie> CapitalFormula(const QString& vertName, const QString& horzName, const QString& capitalText,
    const QString& factorText, bool leftToRight)
{
    auto f = tfunctie::CreateFromText(vertName + QStringLiteral(" = ") + Directed(capitalText, leftToRight)
        + QStringLiteral(" * (") + Directed(factorText, leftToRight) + QStringLiteral(")"));
    // The text ends at the closing bracket; the exponent follows as a node of its own under the
    // root. With factor 1.05 and horizontal name t the tree reads "... * (1.05)" raised to t.
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), f->Tree.get(), true);
    teditnode::CreateNode(enText, horzName, power, true);
    return f;
}

std::unique_ptr<tfunctie> PresentValueFormula(const QString& horzName, const QString& capitalText,
    const QString& factorText, bool leftToRight)
{
    auto f = tfunctie::CreateFromText(QStringLiteral("CW = ") + Directed(capitalText, leftToRight)
        + QStringLiteral(" * "));
    // The first child of the fraction is the numerator and the second the denominator, so the "1"
    // must be created before the list.
    teditnode* fraction = teditnode::CreateNode(enFraction, QStringLiteral("breuk"), f->Tree.get(), true);
    teditnode::CreateNode(enText, QStringLiteral("1"), fraction, true);
    // The list holds the factor and its power together as one denominator; hung directly under the
    // fraction they would be two separate children.
    teditnode* below = teditnode::CreateNode(enList, QStringLiteral("lijst"), fraction, true);
    teditnode::CreateNode(enText, Directed(factorText, leftToRight), below, true);
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), below, true);
    teditnode::CreateNode(enText, horzName, power, true);
    return f;
}

std::vector<TYearStep> YearSteps(const tfunctie& f, Extended xMin, Extended xMax, Extended yMax, bool positiveOnly)
{
    std::vector<TYearStep> steps;
    // The loop makes one step per year, so an endless range or one wider than a million years
    // gives no steps at all.
    if (!std::isfinite(double(xMin)) || !std::isfinite(double(xMax)) || xMax - xMin > 1e6L)
        return steps;
    // Starts on a whole year, so a step partly in view is included: from xMin = 2.7 to xMax = 4.2
    // the steps begin at t = 2, 3 and 4.
    for (Extended t = positiveOnly ? 0 : std::trunc(xMin); t < xMax; t += 1) {
        bool da = false, db = false;
        const Extended a = EvaluateFunction(f, da, t);
        const Extended b = EvaluateFunction(f, db, t + 1);
        // Both ends must be defined. A step that crosses yMax still has one end below it and is
        // kept, so the curve runs on to the top edge.
        if (da && db && (a < yMax || b < yMax))
            steps.push_back({t, a, b});
    }
    return steps;
}

// ---- compounding terms ------------------------------------------------------------------

ttermijn::ttermijn(int periods, const QString& name, bool shown)
    : TermName(name), PeriodsPerYear(periods), Shown(shown)
{
}

ttermijn::~ttermijn() = default;

// Replaces any earlier Formula, builds the new tree and evaluates it at once, so ResultText
// belongs to the same inputs. With capital 1000, interest 6, one period and 2 years it evaluates
// 1000 * 1.06^2 = 1123.6.
void ttermijn::BuildFormula(const QString& interestText, const QString& capitalText, int years, TColor colour,
    bool leftToRight)
{
    Formula = tfunctie::CreateFromText(capitalText);
    Colour = colour;
    const int m = PeriodsPerYear;
    teditnode* root = Formula->Tree.get();
    teditnode* brackets = teditnode::CreateNode(enBrackets, QStringLiteral("haakjes"), root, true);
    // Brackets and power are siblings under the root and must be created in this order; their
    // contents can be filled in afterwards.
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), root, true);
    teditnode::CreateNode(enText, QStringLiteral("1 +"), brackets, true);
    // With one period a year the factor 1/m would be 1, so the fraction and its product dot are
    // left out.
    if (m != 1) {
        teditnode* periods = teditnode::CreateNode(enFraction, QStringLiteral("breuk"), brackets, true);
        teditnode::CreateNode(enText, QStringLiteral("1"), periods, true);
        teditnode::CreateNode(enText, Directed(QString::number(m), leftToRight), periods, true);
        // The formula editor's reader takes a lone dot for a product.
        teditnode::CreateNode(enText, QStringLiteral(" ."), brackets, true);
    }
    teditnode* rate = teditnode::CreateNode(enFraction, QStringLiteral("breuk2"), brackets, true);
    teditnode::CreateNode(enText, Directed(interestText, leftToRight), rate, true);
    teditnode::CreateNode(enText, QStringLiteral("100"), rate, true);
    // The exponent stays a written product: 12 periods and 10 years show "12 * 10", not 120.
    const QString exponent = m == 1 ? QString::number(years)
                                    : QString::number(m) + QStringLiteral(" * ") + QString::number(years);
    teditnode::CreateNode(enText, Directed(exponent, leftToRight), power, true);
    Extended value = 0;
    // A stale number beside new inputs would mislead: no value shows as "...".
    ResultText = EvaluateConstantFormula(*Formula, value) ? DecimalsText(value, 3) : QStringLiteral("...");
}

std::vector<std::unique_ptr<ttermijn>> MakeTermList(int customPeriods)
{
    std::vector<std::unique_ptr<ttermijn>> list;
    list.push_back(std::make_unique<ttermijn>(1, QStringLiteral("Jaar"), true));
    list.push_back(std::make_unique<ttermijn>(4, QStringLiteral("Kwartaal"), true));
    list.push_back(std::make_unique<ttermijn>(12, QStringLiteral("Maand"), false));
    list.push_back(std::make_unique<ttermijn>(52, QStringLiteral("Week"), false));
    list.push_back(std::make_unique<ttermijn>(365, QStringLiteral("Dag"), false));
    list.push_back(std::make_unique<ttermijn>(customPeriods, QStringLiteral("Kies"), false));
    // The colour follows the position in the list, so reordering the terms also changes their
    // colours.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Colour = TermColour(int(i));
    return list;
}

TColor TermColour(int index)
{
    // Entry 0 of CurveColours is skipped; indices below 0 or above 14 use the nearest end, so
    // entries 1 to 15 can be read.
    return CurveColours[1 + std::clamp(index, 0, 14)];
}

void TermsXRange(int years, Extended& xMin, Extended& xMax)
{
    xMax = years + 0.5L;
    // The room left of zero grows with the term: 10 years gives -0.9 to 10.5, 20 years gives -1.9
    // to 20.5.
    xMin = years <= 7 ? -0.5L : years <= 15 ? -0.9L : years <= 25 ? -1.9L : -2.9L;
}

void TermsYRange(Extended capital, Extended percent, Extended xMax, Extended& yMin, Extended& yMax)
{
    // A negative capital counts as 0, and so does NaN, for which the comparison fails.
    const Extended k = capital > 0 ? capital : 0;
    // Growth with e is the limit for ever more periods a year, so no staircase rises above it
    // within xMax. For 1000 at 5 % and xMax 10.5 this is 1000 * e^0.525, about 1690; the margin of
    // 69 makes the range about 931 to 1759. Below 0.1 % a fixed rise of 5 % plus 0.02 keeps the
    // range from collapsing.
    Extended top = percent >= 0.1L ? k * std::exp(xMax * percent / 100) : 1.05L * k + 0.02L;
    // Gives a capital of 0 a range with height: top 1 and margin 0.1, so -0.1 to 1.1.
    top = std::max<Extended>(top, 1);
    const Extended margin = (top - k) * 0.1L;
    yMin = k - margin;
    yMax = top + margin;
}

std::vector<TTermStep> TermSteps(Extended capital, Extended percent, int periods, int years, Extended xMin,
    Extended xMax)
{
    std::vector<TTermStep> steps;
    // The negated comparisons also turn away NaN, which a plain "capital <= 0" would let through.
    if (!(capital > 0) || !(percent >= 0) || periods <= 0 || years <= 0)
        return steps;
    years = std::min(years, MaxFinanceYears);
    const Extended factor = percent / periods / 100 + 1;
    Extended value = capital;
    // Widened before multiplying, because years times a large custom number of periods can exceed
    // an int.
    const long long count = (long long)years * periods;
    // Runs from the first period even when the view starts later, since each value is built from
    // the previous one. For 1000 at 6 % in 4 periods the factor is 1.015, giving 1015 and then
    // 1030.225.
    for (long long k = 0; k < count; ++k) {
        const Extended before = value;
        value *= factor;
        // Times are divided from the counter instead of added up, so rounding errors do not pile
        // up over many periods.
        const Extended t1 = Extended(k) / periods, t2 = Extended(k + 1) / periods;
        if (t1 < xMax && t2 > xMin)
            steps.push_back({t1, t2, before, value});
    }
    return steps;
}

// ---- annuity ------------------------------------------------------------------------------

TAnnuity ComputeAnnuity(Extended capital, int years, Extended percent)
{
    TAnnuity a;
    const int n = std::clamp(years, 1, MaxFinanceYears);
    const Extended i = percent / 100;
    // The debt after year k as K((1+i)^n - (1+i)^k)/((1+i)^n - 1) and year k's repayment
    // as the difference of two debts, K i (1+i)^(k-1)/((1+i)^n - 1): the recurrence
    // balance -= annuity - balance * i loses a small repayment against the interest of a
    // long loan, which is then never paid off.
    const bool linear = i == 0 || Power(1 + i, n) == 1;
    // The linear case also covers a rate so small that (1 + i)^n rounds to 1; total - 1 would then
    // be a zero divisor below.
    const Extended total = linear ? 0 : Power(1 + i, n);
    // For 1000 over 2 years at 10 %, total is 1.21 and the annuity 100 / (1 - 1/1.21) = 576.19.
    // Year 1 has 100 interest and 476.19 repayment, leaving 523.81, which is the repayment of year
    // 2.
    a.Annuity = linear ? capital / n : capital * i / (1 - 1 / total);
    const auto debtAfter = [&](int k) -> Extended {
        // The final debt is set to exactly 0, without a rounding remainder.
        if (k >= n)
            return 0;
        return linear ? capital * (n - k) / n : capital * (total - Power(1 + i, k)) / (total - 1);
    };
    const auto repayment = [&](int k) -> Extended {
        return linear ? capital / n : capital * i * Power(1 + i, k - 1) / (total - 1);
    };
    Extended balance = capital, sumJ = 0, sumC = 0;
    a.Years.resize(std::size_t(n) + 1);
    a.Years[0].Balance = capital;
    a.Years[0].BalancePresentValue = capital;
    for (int e = 1; e <= n; ++e) {
        TAnnuityYear& y = a.Years[std::size_t(e)];
        const Extended discount = Power(1 + i, e);
        const Extended next = debtAfter(e);
        // Interest is due on the debt before this year's payment, so it must be taken before
        // balance moves to the new debt.
        y.Interest = balance * i;
        y.Repayment = repayment(e);
        balance = next;
        y.PresentValue = a.Annuity / discount;
        sumJ += y.Repayment;
        sumC += y.PresentValue;
        y.SumRepayments = sumJ;
        y.SumPresentValues = sumC;
        y.Balance = balance;
        y.BalancePresentValue = balance / discount;
    }
    return a;
}

// ---- bond ---------------------------------------------------------------------------------

TBond ComputeBond(Extended face, int years, Extended nominalPercent, Extended effectivePercent)
{
    TBond b;
    const int n = std::clamp(years, 1, MaxFinanceYears);
    const Extended rr = effectivePercent / 100, cc = nominalPercent / 100;
    const Extended discount = Power(1 + rr, n);
    // The closed form divides by the effective rate, so rate 0 uses the plain sum of coupons and
    // face. For face 1000, 2 years, 5 % nominal and 4 % effective the price is 924.56 + 94.30 =
    // 1018.86, the same as the sum of the yearly present values below.
    b.Price = rr == 0 ? (cc * n + 1) * face : face / discount + (1 - 1 / discount) * cc * face / rr;
    b.Years.resize(std::size_t(n) + 1);
    Extended s = 0, w = 0;
    for (int k = 1; k <= n; ++k) {
        TBondYear& y = b.Years[std::size_t(k)];
        // The last year pays the face back on top of its coupon.
        y.Payment = cc * face + (k == n ? face : 0);
        y.PresentValue = y.Payment / Power(1 + rr, k);
        s += y.PresentValue;
        // Weights each present value by its year, so w / s is the average time to payment; in the
        // example above about 1.95 years.
        w += k * y.PresentValue;
        y.SumPresentValues = s;
    }
    if (s != 0 && std::isfinite(double(s))) {
        b.Duration = w / s;
        b.Volatility = *b.Duration / (1 + rr);
    }
    return b;
}

// ---- chart layout ---------------------------------------------------------------------------

QString IntegerPartText(const QString& text)
{
    const int at = text.indexOf(DecimalSeparator());
    return at < 0 ? text : text.left(at);
}

QString DecimalsText(Extended value, int decimals)
{
    return FixedText(value, decimals);
}

int FittingDecimals(const QFontMetrics& fm, Extended value, double limit)
{
    if (fm.horizontalAdvance(DecimalsText(value, 2)) <= limit)
        return 2;
    // Falls back to 0 even when that text is still wider than the limit.
    return fm.horizontalAdvance(DecimalsText(value, 1)) <= limit ? 1 : 0;
}

Extended ChartTop(Extended value)
{
    const Extended top = NiceRange(3, value);
    // The test also fails for NaN, and a top too large for a double is replaced as well.
    return top > 0 && std::isfinite(double(top)) ? top : 1;
}

void DrawLegend(QPainter& p, int width, int h, const std::vector<TLegendEntry>& entries)
{
    const QFontMetrics fm = p.fontMetrics();
    int b = width;
    for (const TLegendEntry& e : entries) {
        // Each entry takes its text width plus 2h, so the first entry ends up rightmost. With h =
        // 10, width 300 and a text of 30 pixels, b is 250, the square starts at 255 and the text
        // at 266.
        b -= fm.horizontalAdvance(e.Text) + 2 * h;
        p.setPen(Qt::black);
        p.drawText(b + 3 * h / 2 + 1, fm.ascent(), e.Text);
        p.fillRect(QRect(QPoint(b + h / 2, 0), QPoint(b + 3 * h / 2, h)), ColorFromTColor(e.Colour));
    }
}

void DrawRowTitles(QPainter& p, int x, int base, int h, const QStringList& titles)
{
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(Qt::black);
    for (int k = 0; k < titles.size(); ++k)
        p.drawText(x - fm.horizontalAdvance(titles[k]), base + (k + 1) * h + 5 + fm.ascent(), titles[k]);
}

void DrawRowNumber(QPainter& p, int x, int base, int h, int row, const QString& text)
{
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(Qt::black);
    // Only the integer part is measured, so numbers with different decimals line up on their
    // separator. The ascent is added because drawText takes the baseline.
    p.drawText(x - fm.horizontalAdvance(IntegerPartText(text)), base + row * h + 5 + fm.ascent(), text);
}

int LabelPointY(Extended pixelY, int limit)
{
    // The inner clamp bounds the value before rounding; max(0, limit) keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow.
    return std::clamp(RoundToIntClamped(std::clamp<Extended>(pixelY, -16000, 16000)), 0, std::max(0, limit));
}

int LabelTop(Extended pixelY, int h, int limit)
{
    // With h = 12 a point at row 100 gets its top at 100 - 24 + 4 = 80. At row 210 with limit 200
    // the foot would reach 210, so the top moves from 190 to 180.
    int top = RoundToIntClamped(std::clamp<Extended>(pixelY - 2 * h + h / 3, -16000, 16000));
    if (top < 0)
        top = 0;
    if (top + 2 * h - h / 3 > limit)
        top = limit + h / 3 - 2 * h;
    return top;
}

TLabelBox PlaceLabelBox(int x, int pointY, int top, int w, int h, int pictureWidth)
{
    TLabelBox b;
    b.Point = QPoint(x, pointY);
    b.Left = x + w > pictureWidth;
    // Both sides leave the same gap of about two thirds of h. With h = 12, w = 84 and x = 100 the
    // box spans 108 to 180 on the right, or 20 to 92 on the left.
    const int bx = b.Left ? x + h / 3 - w : x - h / 3;
    const int leaderY = top + 2 * h / 4 + 2;
    if (b.Left) {
        b.Box = QRect(QPoint(bx, top), QPoint(bx + w - h, top + 2 * h - 4));
        b.LeaderEnd = QPoint(bx + w - h, leaderY);
        b.TextAt = QPoint(bx + 2, top + 2);
    } else {
        b.Box = QRect(QPoint(bx + h, top), QPoint(bx + w, top + 2 * h - 4));
        b.LeaderEnd = QPoint(bx + h, leaderY);
        b.TextAt = QPoint(bx + h + 2, top + 2);
    }
    return b;
}

void DrawLabelBox(QPainter& p, const TLabelBox& box, const QString& text, int dotRadius)
{
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box.Point, dotRadius, dotRadius);
    // The dot is drawn before this with no brush, so the curve stays visible through it; only the
    // box is filled.
    p.setBrush(QColor(Qt::yellow));
    p.drawRect(box.Box);
    p.drawLine(box.Point, box.LeaderEnd);
    p.drawText(box.TextAt.x(), box.TextAt.y() + p.fontMetrics().ascent(), text);
    p.setBrush(Qt::NoBrush);
}
