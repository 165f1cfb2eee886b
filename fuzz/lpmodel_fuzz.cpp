// A linear programme typed from arbitrary bytes (first line the objective, the rest
// constraints, a first byte choosing Minimum or Maximum): translated and, when the
// translation accepts it, solved. Nothing may crash or write beyond the matrix, and
// an optimum must satisfy its rows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "extra/lpmodel.h"
#include "extra/lpsolve.h"
#include "formula/textcodec.h"
#include "fuzz/fuzz_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsWithDialogsOnce("lpmodel_fuzz");
    if (size == 0)
        return 0;
    const bool minimum = data[0] & 1;
    const QString text = FromWin1252(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString objective = lines.takeFirst();
    TLpModel model;
    if (!model.vertaalmodel(objective, lines, minimum))
        return 0;
    const TLpMatrix& a = model.LpMatrix;
    vecr c = model.ObjectiveCoefficients;
    TLpSolution s;
    SolveLp(model.VariableCount(), a.RowCount, model.RowRelation, model.LpMatrix, c, s);
    if (!s.Optimal)
        return 0;
    // Every row with its slack, surplus and artificial columns holds at the optimum,
    // as far as the arithmetic lets it.
    for (qint32 r = 1; r <= a.RowCount; ++r) {
        long double lhs = 0, scale = std::fabs(a.Rhs[r]);
        for (qint32 k = a.RowStart[r]; k <= a.RowEnd[r]; ++k) {
            lhs += a.Coefficients[k] * s.Solution[a.Columns[k]];
            scale += std::fabs(a.Coefficients[k] * s.Solution[a.Columns[k]]);
        }
        if (std::isfinite(scale) && std::fabs(lhs - a.Rhs[r]) > 1e-6L * (1 + scale))
            std::abort();
    }
    return 0;
}
