#pragma once
// The numbers of the growth window without a window: the percentage text, the state
// of the increase box, the formula V = b*(g)^H and the growth-factor steps.
#include <memory>
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "formula/painting.h"

class tfunctie;

// " 20 %" for 1,2, " 15 %" for 0,85, " 25,5 %" for 1,255: as many decimals as the
// factor's text has beyond two (none for an expression).
QString GrowthPercentText(const QString& factorText, bool plainNumber, Extended factor);

struct TGrowthBox {
    TColor Colour;
    QString Caption; // "Toename in %", "Afname in %" or "Constant"
};
TGrowthBox GrowthBoxState(Extended factor);

// V = b*(g) with H as the exponent; "p" in the texts becomes the pi sign.
std::unique_ptr<tfunctie> GrowthFormula(const QString& vertName, const QString& horzName,
    const QString& startText, const QString& factorText);

// One step of the growth factor: from (X, Y0) across to X + 1, then up or down to Y1.
struct TGrowthStep {
    Extended X, Y0, Y1;
};
// A wide view must not hang the window: no more steps than this.
inline constexpr int MaxGrowthSteps = 100000;
// The steps at whole numbers from 0 (positiveOnly) or Trunc(xMin) while x < xMax,
// kept when Y0 or Y1 lies below yMax and both are defined.
std::vector<TGrowthStep> GrowthSteps(const tfunctie& f, Extended xMin, Extended xMax, Extended yMax,
    bool positiveOnly);
