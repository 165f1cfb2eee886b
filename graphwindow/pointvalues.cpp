/*
 * Evaluates a formula or a curve at one typed point and returns display texts, with dots or
 * asterisks where there is no number. FormulaValuesAt and CurveValuesAt format their results
 * through FixedWithBlank. Nothing here sets parameters, so the constants must already hold the
 * wanted values.
 */
#include "graphwindow/pointvalues.h"

#include <cmath>

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "plotting/kromme.h"

namespace {

const QString NoNumber = QStringLiteral("....");

} // namespace

// With 2 decimals, -2.5 becomes "- 2.50" and 2.5 becomes "2.50".
QString FixedWithBlank(int decimals, Extended x)
{
    QString s = FixedText(x, decimals);
    if (s.startsWith(QLatin1Char('-')))
        s.insert(1, QLatin1Char(' '));
    return s;
}

TFormulaValueTexts FormulaValuesAt(const tfunctie& f, bool xValid, Extended x, int decimals)
{
    TFormulaValueTexts texts{NoNumber, NoNumber};
    if (!xValid || !f.Compiled.HasCode())
        return texts;
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    if (!defined)
        return texts;
    texts.Value = FixedWithBlank(decimals, y);
    bool defined2 = false;
    const Extended y2 = EvaluateFunction(f, defined2, x + SlopeStep);
    if (defined2) {
        // For x squared at 3 this is (9.0000600001 - 9) / 0.00001 = 6.00001, shown as "6.0000". If
        // f is undefined just right of x, the value is still shown and only the slope keeps its
        // dots.
        const Extended slope = (y2 - y) / SlopeStep;
        if (std::isfinite(slope))
            texts.Slope = FixedWithBlank(4, slope);
    }
    return texts;
}

TCurveValueTexts CurveValuesAt(const tkromme& curve, bool tValid, Extended t, int decimals)
{
    if (!tValid)
        return {QStringLiteral("..."), QStringLiteral("...")};
    const auto value = [&](const tfunctie* f) {
        if (!f || !f->Compiled.HasCode())
            return QStringLiteral("****");
        bool defined = false;
        const Extended v = EvaluateFunction(*f, defined, t);
        return defined ? FixedWithBlank(decimals, v) : QStringLiteral("****");
    };
    return {value(curve.XFormula.get()), value(curve.YFormula.get())};
}

QString ParameterLine(const tfunctie& f)
{
    QString line;
    for (int i = 0; i < f.ParameterCount(); ++i) {
        const tparam& p = f.Parameters->Param(i);
        Extended v = p.SliderBegin;
        if (!f.SliderMode) {
            const auto slot = static_cast<std::size_t>(i + 1);
            // Uses the same i + 1 offset as WriteParameters. If the constant table is too short to
            // hold the slot, the family value is shown instead.
            v = slot < f.Compiled.Constants.size() ? f.Compiled.Constants[slot] : p.FamilyValue;
        }
        line += f.Parameters->Name(i) + QStringLiteral(" = ") + FormatValue(-1, v) + QStringLiteral("  ");
    }
    return line;
}

QString SlopeHint(const QString& xName)
{
    return QStringLiteral("(f( ") + xName + QStringLiteral("+h )-f( ") + xName + QStringLiteral(" )/h ")
        + QStringLiteral("met") + QStringLiteral(" h= 1E-5");
}
