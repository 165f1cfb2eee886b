#pragma once
// The numbers and layouts of the finance window without a window: the interest
// formulas, the compounding terms, the annuity and bond schedules, and the plain
// layout pieces its charts share (legend from the right, row titles, the integer
// part of a number under its tick, the number of decimals that fit a column and the
// yellow trace-label box).
#include <memory>
#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>

#include "formula/extended.h"
#include "formula/painting.h"

class QFontMetrics;
class QPainter;
class tfunctie;

// Years above this would make the staircases and schedules run for ages (years
// times periods); the year fields stop here.
inline constexpr int MaxFinanceYears = 1000;

// ---- interest tab ---------------------------------------------------------------------
// "p" in a capital text stands for pi.
QString CapitalTextWithPi(const QString& text);
// The growth factor p/100 + 1 as a number text with the system's separator.
QString GrowthFactorText(Extended percent);
// K = Kt * (Ft)^t; the number texts reversed for right-to-left display.
std::unique_ptr<tfunctie> CapitalFormula(const QString& vertName, const QString& horzName, const QString& capitalText,
    const QString& factorText, bool leftToRight);
// CW = Kt * 1/(Ft^t).
std::unique_ptr<tfunctie> PresentValueFormula(const QString& horzName, const QString& capitalText,
    const QString& factorText, bool leftToRight);

// One step of yearly growth: from (T, A) across to T + 1, then to B.
struct TYearStep {
    Extended T, A, B;
};
// The steps from 0 (positiveOnly) or Trunc(xMin) while t < xMax, kept when A or B lies
// below yMax; f is compiled.
std::vector<TYearStep> YearSteps(const tfunctie& f, Extended xMin, Extended xMax, Extended yMax, bool positiveOnly);

// ---- compounding terms ------------------------------------------------------------------
class ttermijn {
public:
    ttermijn(int periods, const QString& name, bool shown);
    ~ttermijn();

    QString TermName;
    QString ResultText; // the compounded capital with three decimals, "..." when it has no value
    qint32 PeriodsPerYear;
    bool Shown;
    std::unique_ptr<tfunctie> Formula;
    TColor Colour = clBlack;

    // Formula := capital * (1 + 1/m . interest/100)^(m * years), from the fields' texts.
    void BuildFormula(const QString& interestText, const QString& capitalText, int years, TColor colour,
        bool leftToRight);
};

// The six terms "Jaar", "Kwartaal", "Maand", "Week", "Dag" and "Kies" (custom periods).
std::vector<std::unique_ptr<ttermijn>> MakeTermList(int customPeriods);
// Term i's colour: blue, teal, green, black, grey, fuchsia.
TColor TermColour(int index);

// The x range of the terms graph for a number of years.
void TermsXRange(int years, Extended& xMin, Extended& xMax);
// The y range for capital K, interest p and the view's right end xMax.
void TermsYRange(Extended capital, Extended percent, Extended xMax, Extended& yMin, Extended& yMax);

// One step of a staircase: the value goes from Before to After at T2.
struct TTermStep {
    Extended T1, T2, Before, After;
};
// The steps of compounding K at p % m times a year for n years that lie within (xMin, xMax).
std::vector<TTermStep> TermSteps(Extended capital, Extended percent, int periods, int years, Extended xMin,
    Extended xMax);

// ---- annuity ------------------------------------------------------------------------------
struct TAnnuityYear {
    Extended Interest = 0, Repayment = 0, PresentValue = 0; // of the payment; 0 in year 0
    Extended SumRepayments = 0, SumPresentValues = 0;      // up to this year
    Extended Balance = 0, BalancePresentValue = 0;          // debt after this year's payment
};
struct TAnnuity {
    Extended Annuity = 0;
    std::vector<TAnnuityYear> Years; // year 0 .. n
};
TAnnuity ComputeAnnuity(Extended capital, int years, Extended percent);

// ---- bond ---------------------------------------------------------------------------------
struct TBondYear {
    Extended Payment = 0, PresentValue = 0, SumPresentValues = 0; // 0 in year 0
};
struct TBond {
    Extended Price = 0;
    std::optional<Extended> Duration, Volatility; // none when nothing is paid
    std::vector<TBondYear> Years;                 // year 0 .. n
};
TBond ComputeBond(Extended face, int years, Extended nominalPercent, Extended effectivePercent);

// ---- chart layout ---------------------------------------------------------------------------
// The part of a number text before the first decimal separator.
QString IntegerPartText(const QString& text);
// Format("%.*f") with the system's separator.
QString DecimalsText(Extended value, int decimals);
// 2 decimals when "%.2f" of value fits `limit` pixels, else 1 when "%.1f" does, else 0.
int FittingDecimals(const QFontMetrics& fm, Extended value, double limit);
// The top of a number line: a range of no height (a capital of 0) becomes 0 .. 1.
Extended ChartTop(Extended value);

struct TLegendEntry {
    QString Text;
    TColor Colour;
};
// Legend along the top edge, laid from the right edge of a picture `width` wide.
void DrawLegend(QPainter& p, int width, int h, const std::vector<TLegendEntry>& entries);
// Row titles right-aligned at x, row k (from 1) at base + k*h + 5.
void DrawRowTitles(QPainter& p, int x, int base, int h, const QStringList& titles);
// A number whose integer part ends at x, in row k.
void DrawRowNumber(QPainter& p, int x, int base, int h, int row, const QString& text);

// The yellow label box of a trace beside a point.
struct TLabelBox {
    QPoint Point;      // the traced point
    QRect Box;         // the yellow box
    QPoint LeaderEnd;  // the leader line runs from Point to here
    QPoint TextAt;     // top-left of the text
    bool Left = false; // the box stands left of the point
};
// The point's row, clamped to 0 .. limit.
int LabelPointY(Extended pixelY, int limit);
// The box top for a point at pixelY: never above 0, its foot within limit.
int LabelTop(Extended pixelY, int h, int limit);
// The box of width w (text width + 2h) beside x at `top`, left of it when it would
// pass the picture's width.
TLabelBox PlaceLabelBox(int x, int pointY, int top, int w, int h, int pictureWidth);
void DrawLabelBox(QPainter& p, const TLabelBox& box, const QString& text, int dotRadius);
