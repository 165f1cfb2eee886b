// The system step (Runge-Kutta) over t 0..7 at step 0.001, 7,000 steps, for x' = y,
// y' = -x and for x' = sin(y) + t, y' = -x·cos(t); and a full redraw of the system
// window replaying ten such curves into four panes of 600 x 400 (what a resize makes
// the pupil wait for).
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "analysis/deflindv.h"
#include "analysis/dvstep.h"
#include "analysis/lindvform.h"
#include "formula/functie.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"

namespace {

std::unique_ptr<tfunctie> Compiled(const char* text)
{
    auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
    CompileSystemFormula(*f);
    return f;
}

void RunSystem(benchmark::State& state, const char* f, const char* g)
{
    const auto x = Compiled(f), y = Compiled(g);
    const TSystemFunction fg = SystemFormulas(*x, *y);
    for (auto _ : state) {
        TSystemPoint s{0, 1, 0};
        int steps = 0;
        while (s.t < 7 && SystemStep(fg, 2, 0.001L, s))
            ++steps;
        benchmark::DoNotOptimize(s.x);
        state.counters["steps"] = steps;
    }
}

void BM_SystemStepCircle(benchmark::State& state) { RunSystem(state, "y", "-x"); }
void BM_SystemStepForced(benchmark::State& state) { RunSystem(state, "sin(y)+t", "-xcos(t)"); }
BENCHMARK(BM_SystemStepCircle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SystemStepForced)->Unit(benchmark::kMillisecond);

void BM_SystemRedrawTenCurves(benchmark::State& state)
{
    CurrentDiffEqSystemDocument = tlindvobject::Create();
    tlindvobject& d = *CurrentDiffEqSystemDocument;
    d.FormulaX = tfunctie::CreateFromText(QStringLiteral("sin(y)+t"));
    d.FormulaY = tfunctie::CreateFromText(QStringLiteral("-xcos(t)"));
    d.Complete = true;
    auto w = std::make_unique<Tlindvform>();
    for (TPlotView* v : {w->PaintBox1, w->PaintBox2, w->PaintBox3, w->PaintBox4})
        v->setFixedSize(600, 400);
    w->show();
    QApplication::processEvents();
    w->prepareform();
    for (int i = 0; i < 10; ++i)
        w->Solutions.push_back(tlinsolve{-1 + 0.2L * i, 0, 0, 0.001L, 2, 7000, true});
    for (auto _ : state)
        w->rebuildscherm();
    state.counters["replayed"] = w->ReplayedSteps;
    state.counters["width"] = w->PaintBox1->Base.width();
    state.counters["height"] = w->PaintBox1->Base.height();
    w.reset();
    CurrentDiffEqSystemDocument.reset();
}
BENCHMARK(BM_SystemRedrawTenCurves)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
