// One full redraw of the complex topic's planes at the largest sample multiplier
// (k = 11) with a rectangular grid, a polar grid and a rectangle, for
// f(z) = sin(z)/(z^2+1) on the default bounds. The goal is under 100 ms.
//
// Usage: complex_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "extra/complexpicture.h"
#include "formula/functie.h"
#include "formula/globals.h"

namespace {

void FullRedraw(benchmark::State& state)
{
    TComplexUnitName unit;
    auto doc = tcomplexobject::CreateDefault();
    doc->Formula = tfunctie::CreateFromText(QStringLiteral("sin(z)/(z^2+1)"));
    doc->CompileFormula();
    TComplexPicture picture;
    picture.Document = doc.get();
    picture.TakeViews();
    picture.Multiplier = 11;
    const QSize size(600, 600);
    picture.Redraw(size, size);
    picture.AddGrid();
    picture.AddPolarGrid();
    picture.AddRectangle(-1, -1, 1.5, 2, clRed);
    const std::uint64_t before = ComplexEvaluationCount;
    for (auto _ : state)
        picture.Redraw(size, size);
    state.counters["evaluations"] = double(ComplexEvaluationCount - before) / double(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitProgramGlobals();
    benchmark::RegisterBenchmark("redraw k=11 grid+polar+rectangle sin(z)/(z^2+1)", FullRedraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
