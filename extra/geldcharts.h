#pragma once
// The bar charts of the annuity and bond tabs, drawn from the schedules of
// geldmodel.h on a picture of any size; h is the window's text line height.
#include <memory>
#include <vector>

#include "extra/geldmodel.h"
#include "plotting/axes.h"

class QPainter;

struct TAnnuityChartOptions {
    bool Split = false;        // "Rente / Aflossing": interest and repayment
    bool PresentValue = false; // "Contante waarde"
    bool Numbers = false;      // "Getallen erbij"
};

// Where the payment chart placed its number line and how many decimals its numbers
// have; the debt chart below it takes both.
struct TAnnuityChartLayout {
    int LineX = 0;
    int Decimals = 2;
};

// Annuity colours.
inline constexpr TColor AnnuityPresentValueColour = clGreen;
inline constexpr TColor AnnuityPaymentColour = clNavy;
inline constexpr TColor AnnuityRepaymentColour = clLime;
inline constexpr TColor AnnuityInterestColour = clBlue;
inline constexpr TColor AnnuityDebtColour = clRed;

// The pixel column of year e with the number line at lineX on a picture `width` wide
// (columns of (width - 2h - lineX) / (years + 1) pixels).
int YearColumn(int lineX, int width, int h, int years, Extended e);

TAnnuityChartLayout DrawAnnuityChart(QPainter& p, int width, int height, int h, const TAnnuity& a,
    const TAnnuityChartOptions& options);
void DrawDebtChart(QPainter& p, int width, int height, int h, Extended capital, const TAnnuity& a,
    const TAnnuityChartOptions& options, const TAnnuityChartLayout& layout);

struct TBondChartOptions {
    bool Numbers = false;      // "Getallen erbij"
    bool PresentValue = false; // "Contante waarde"
    bool Duration = false;     // "Duration": the line at the mean payment year
};
inline constexpr TColor BondPaymentColour = clBlue;
inline constexpr TColor BondPresentValueColour = clGreen;

// Returns the number line's x.
int DrawBondChart(QPainter& p, int width, int height, int h, Extended face, Extended nominalPercent,
    const TBond& b, const TBondChartOptions& options);

// The "Termijnen" graph: a frame, the axes and, with a capital above 0 and a percentage
// of at least 0, the staircase of every shown term (the last term first) with a dot at
// its end. Returns the axes' mapping and placement in `mapping` and `placement`.
void DrawTermsGraph(QPainter& p, int width, int height, t_assen& axes,
    const std::vector<std::unique_ptr<ttermijn>>& terms, Extended capital, Extended percent, int years,
    TAxesMapping& mapping, TAxesPlacement& placement);
