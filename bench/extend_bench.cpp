// Term computation of the sequences topic: ExtendTerms from the start terms up to
// the cap (index 100 000) for the default recurrence and for two sequences that call
// each other (whose evaluation order is found again whenever the kept one fails).
//
// Usage: extend_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>

#include "extra/recurobject.h"
#include "formula/globals.h"

namespace {

std::unique_ptr<trecurobject> Parsed(const QStringList& lines, int indexMinimum)
{
    auto doc = trecurobject::Create();
    for (const QString& line : lines)
        doc->Add(tfunctie::CreateFromText(line));
    doc->IndexMinimum = indexMinimum;
    doc->ParseLines(TParamList(), TDisplayMemory());
    doc->CollectActiveParameters();
    return doc;
}

void ExtendToCap(benchmark::State& state, const QStringList& lines, int indexMinimum)
{
    auto doc = Parsed(lines, indexMinimum);
    for (auto _ : state) {
        doc->StartTerms();
        doc->ExtendTerms(MaxTermIndex + 1);
        benchmark::DoNotOptimize(doc->ComputedUpTo);
    }
    if (doc->ComputedUpTo != MaxTermIndex + 1)
        state.SkipWithError("the terms did not reach the cap");
    state.counters["ns/term"] = benchmark::Counter(double(state.iterations()) * (MaxTermIndex + 1) * doc->SequenceCount(),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InitProgramGlobals();
    benchmark::RegisterBenchmark("default u(n)=0.3*u(n-1)+4", ExtendToCap,
        QStringList{"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}, 1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("coupled u(n)=v(n)+1, v(n)=u(n-1)", ExtendToCap,
        QStringList{"u(n)=v(n)+1", "v(n)=u(n-1)", "u(Nmin)=0", "v(Nmin)=0"}, 1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
