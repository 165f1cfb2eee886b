/*
 * Turns the coefficients of a Taylor series into what the window shows: derivatives, sampled
 * curves and cell texts that fit their column.
 */
#include "analysis/taylormodel.h"

#include <algorithm>

#include "formula/globals.h"
#include "formula/numbertext.h"

Extended TaylorDerivative(const taylorpolynoom& series, int k)
{
    // The last test protects the factorial table, which ends at SeriesLength.
    if (k < 0 || k >= int(series.size()) || k >= SeriesLength)
        return NoValue;
    return series[std::size_t(k)] * Factorials[std::size_t(k)];
}

std::vector<std::vector<Extended>> TaylorPolynomialValues(const taylorpolynoom& series, int degree,
    Extended xMin, Extended xMax, Extended x0)
{
    const int last = std::min(degree, int(series.size()) - 1);
    std::vector<std::vector<Extended>> out;
    if (last < 0)
        return out;
    std::vector<Extended> sum(TaylorSamples + 1, 0), term(TaylorSamples + 1, 1), h(TaylorSamples + 1);
    for (int i = 0; i <= TaylorSamples; ++i)
        h[std::size_t(i)] = xMin + i * (xMax - xMin) / TaylorSamples - x0;
    for (int k = 0; k <= last; ++k) {
        const Extended d = TaylorDerivative(series, k);
        // At this point term holds h^k / k!, so multiplying by the derivative adds the term of
        // degree k. For h = 2 the successive terms are 1, 2, 2 and 4/3. Updating term afterwards
        // avoids computing powers and factorials anew.
        for (std::size_t i = 0; i < sum.size(); ++i) {
            sum[i] += term[i] * d;
            term[i] = term[i] * h[i] / (k + 1);
        }
        // Stores a copy, as sum goes on growing for the next degree.
        out.push_back(sum);
    }
    return out;
}

QString TaylorDerivativeText(const taylorpolynoom& series, int row, int room,
    const std::function<int(const QString&)>& textWidth)
{
    const int k = row - 1;
    if (k < 0 || k >= int(series.size()))
        return QString();
    const Extended d = TaylorDerivative(series, k);
    const QString text = FormatValue(-1, d);
    if (!textWidth || textWidth(text) <= room)
        return text;
    QString fixed = QString::asprintf("%7.2Lf", d);
    fixed.replace(QLatin1Char('.'), DecimalSeparator());
    return FitValueText(d, fixed, room, textWidth);
}
