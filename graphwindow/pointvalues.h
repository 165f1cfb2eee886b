#pragma once
// The values at a typed point: a formula's value and its slope by a forward
// difference, or a curve's x(t) and y(t); as the texts the values dialog shows.
#include <QString>

#include "formula/extended.h"

class tfunctie;
class tkromme;

// The step of the forward difference.
inline constexpr Extended SlopeStep = 1e-5L;

// "%.*f" of x with a blank after a leading minus.
QString FixedWithBlank(int decimals, Extended x);

struct TFormulaValueTexts {
    QString Value; // "...." when x is no number or f is undefined there
    QString Slope; // "%.4f" of the forward difference, "...." when it cannot be taken
};
// f at x (xValid false: the typed x is no number), with `decimals` decimals. The
// parameters are used as f's constants hold them now.
TFormulaValueTexts FormulaValuesAt(const tfunctie& f, bool xValid, Extended x, int decimals);

struct TCurveValueTexts {
    QString X, Y; // "%.*f", "****" when undefined, "..." for a t that is no number
};
TCurveValueTexts CurveValuesAt(const tkromme& curve, bool tValid, Extended t, int decimals);

// "a = 2  b = -1  ": each parameter with the value its evaluation uses (the slider
// value in slider mode, else what the constant table holds); empty without any.
QString ParameterLine(const tfunctie& f);

// The hint of the slope's read-out.
QString SlopeHint(const QString& xName);
