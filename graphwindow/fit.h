#pragma once
// Trend lines through the points of a table, by least squares: a straight line
// y = a x + b, a parabola y = c2 x² + c1 x + c0, an exponential function y = A G^x
// (least squares of ln y over the points with y > 0, as school calculators fit it)
// and a hyperbola y = c / x; and the formula item each fit becomes.
#include <array>
#include <memory>

#include <QString>

#include "formula/extended.h"
#include "graphwindow/convert.h"

class t_assen;
class tfunctie;
class tfunctielijst;

// The buttons' tags.
enum class TFitKind { Line = 1, Parabola = 2, Exponential = 3, Hyperbola = 4 };

namespace FitMessage {
inline const QString NotEnough = QStringLiteral("Niet genoeg waarnemingen\nFit niet mogelijk");
inline const QString Inaccurate = QStringLiteral("Benadering is niet nauwkeurig");
} // namespace FitMessage

struct TFitResult {
    bool Ok = false;
    TFitKind Kind = TFitKind::Line;
    // Line: a, b. Parabola: c0, c1, c2. Exponential: A, G. Hyperbola: c.
    std::array<Extended, 3> C{0, 0, 0};
    int Points = 0;          // the points the fit used
    bool Inaccurate = false; // parabola: the normal equations are not met within 0.1
};

// The fit of the rows with both values (for the exponential fit only those with
// y > 0; for the hyperbola only those with x != 0). Refused (Ok false) when fewer
// points than the curve needs remain, or when the points do not spread in x (the
// parabola needs three different x values).
TFitResult FitRows(const TTableRows& rows, TFitKind kind);

// The formula of a fit as the formula editor shows it, in the axes' names: a root
// list holding text, power and fraction nodes; nameless and not compiled.
std::unique_ptr<tfunctie> FitFormula(const TFitResult& fit, const QString& horzName, const QString& vertName);

// The whole command on a table item: the fit, its warnings ("Benadering is niet
// nauwkeurig" for an inaccurate parabola, which is still given; "Niet genoeg
// waarnemingen" / "Fit niet mogelijk" when there is no fit, then null), and the
// formula named with the next free name of `document` and compiled against its axes.
std::unique_ptr<tfunctie> FitTable(const tfunctie& table, TFitKind kind, const tfunctielijst& document,
    bool equationRequired);
