/*
 * Computes what the growth window shows: percentage text, box state, formula tree and the steps
 * along the graph. The functions share no state; the window passes in the field texts and values,
 * and GrowthSteps takes the compiled formula.
 */
#include "topics/growthmodel.h"

#include <cmath>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "topics/samplebatch.h"

QString GrowthPercentText(const QString& factorText, bool plainNumber, Extended factor)
{
    int decimals = 0;
    if (plainNumber) {
        const QString text = factorText.trimmed();
        const int at = text.indexOf(DecimalSeparator());
        if (at >= 0)
            decimals = std::max(0, int(text.size()) - at - 1 - 2);
    }
    // Either way the percentage is not negative for a factor of 0 or more: 0.85 gives 15 and 0
    // gives 100. Whether it is a rise or a fall is told by GrowthBoxState.
    const Extended percent = factor > 1 ? (factor - 1) * 100 : (1 - factor) * 100;
    return QStringLiteral(" ") + FixedText(percent, decimals) + QStringLiteral(" %");
}

TGrowthBox GrowthBoxState(Extended factor)
{
    if (factor > 1)
        return {clLime, QStringLiteral("Toename in %")};
    if (factor < 1)
        return {clRed, QStringLiteral("Afname in %")};
    return {clWhite, QStringLiteral("Constant")};
}

std::unique_ptr<tfunctie> GrowthFormula(const QString& vertName, const QString& horzName,
    const QString& startText, const QString& factorText)
{
    const auto withPi = [](QString s) { return s.replace(QLatin1Char('p'), PiChar); };
    // The brackets keep an expression such as 1+p together as the base. The exponent is then hung
    // into the tree as nodes instead of being parsed with the text.
    auto f = tfunctie::CreateFromText(vertName + QStringLiteral(" = ") + withPi(startText) + QStringLiteral("*(")
        + withPi(factorText) + QStringLiteral(")"));
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), f->Tree.get(), true);
    teditnode::CreateNode(enText, horzName, power, true);
    return f;
}

std::vector<TGrowthStep> GrowthSteps(const tfunctie& f, Extended xMin, Extended xMax, Extended yMax,
    bool positiveOnly)
{
    std::vector<TGrowthStep> steps;
    // With an infinite bound, adding 1 would never bring x to the end.
    if (!std::isfinite(double(xMin)) || !std::isfinite(double(xMax)))
        return steps;
    // Truncation goes toward 0, so a left edge at -2.5 starts at -2.
    Extended x = positiveOnly ? 0 : std::trunc(xMin);
    int n = 0;
    TSampleBatch b; // both ends of a lot of steps at a time
    while (x < xMax && n < MaxGrowthSteps) {
        b.Clear();
        // Each step adds its two ends together, so even indexes hold the start and odd ones the
        // end. n also counts steps that are dropped later, which bounds the work and not just the
        // result.
        for (; x < xMax && n < MaxGrowthSteps && !b.Full(); ++n, x += 1) {
            b.Add(x);
            b.Add(x + 1);
        }
        b.Evaluate(f);
        for (int k = 0; k < b.Size(); k += 2) {
            const Extended y0 = b.Y(k), y1 = b.Y(k + 1);
            if (b.Defined(k) && b.Defined(k + 1) && (y0 < yMax || y1 < yMax))
                steps.push_back({b.X(k), y0, y1});
        }
    }
    return steps;
}
