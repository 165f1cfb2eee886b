// SolveLp on the diet problem and on a dense feasible model at the matrix bound
// (60 rows of 80 variables: 20 "at least", 20 "equal", 20 "at most" rows, 4880
// entries). Only the solve is timed; the model is translated once.
#include <algorithm>

#include <benchmark/benchmark.h>

#include "extra/lpfile.h"
#include "extra/lpmodel.h"
#include "extra/lpsolve.h"

namespace {

// Rows around the point x = (1, ..., 1), so the model is feasible; positive costs keep
// it bounded.
void denseModel(QString& objective, QStringList& lines)
{
    unsigned state = 12345;
    const auto next = [&state](unsigned range) {
        state = state * 1103515245u + 12345u;
        return 1 + (state >> 16) % range;
    };
    QStringList costs;
    for (int v = 1; v <= 80; ++v)
        costs << QStringLiteral("%1 x%2").arg(next(9)).arg(v);
    objective = costs.join(QStringLiteral(" + "));
    for (int r = 0; r < 60; ++r) {
        QStringList terms;
        unsigned sum = 0;
        for (int v = 1; v <= 80; ++v) {
            const unsigned a = next(9);
            sum += a;
            terms << QStringLiteral("%1 x%2").arg(a).arg(v);
        }
        const char* relation = r % 3 == 0 ? " >= " : (r % 3 == 1 ? " = " : " <= ");
        const unsigned rhs = r % 3 == 0 ? sum - 40 : (r % 3 == 1 ? sum : sum + 40);
        lines << terms.join(QStringLiteral(" + ")) + QLatin1String(relation) + QString::number(rhs);
    }
}

void solveBench(benchmark::State& state, const QString& objective, const QStringList& lines, bool minimum)
{
    TLpModel model;
    if (!model.vertaalmodel(objective, lines, minimum)) {
        state.SkipWithError("model not translated");
        return;
    }
    TLpSolution s;
    for (auto _ : state) {
        vecr c = model.ObjectiveCoefficients;
        SolveLp(model.VariableCount(), model.LpMatrix.RowCount, model.RowRelation, model.LpMatrix, c, s);
        benchmark::DoNotOptimize(s.OptimalValue);
    }
    if (!s.Optimal)
        state.SkipWithError("not optimal");
    state.counters["pivots"] = s.Phase1Pivots + s.Phase2Pivots;
    state.counters["entries"] = *std::max_element(model.LpMatrix.RowEnd.begin(), model.LpMatrix.RowEnd.end());
}

void BM_SolveLpDiet(benchmark::State& state)
{
    const auto doc = t_lp::CreateDefault();
    solveBench(state, doc->Objective, doc->Constraints, true);
}

void BM_SolveLpDense(benchmark::State& state)
{
    QString objective;
    QStringList lines;
    denseModel(objective, lines);
    solveBench(state, objective, lines, true);
}

} // namespace

BENCHMARK(BM_SolveLpDiet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveLpDense)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
