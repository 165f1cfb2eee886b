// The system step (Runge-Kutta) over t 0..7 at step 0.001, 7,000 steps, for x' = y,
// y' = -x and for x' = sin(y) + t, y' = -x·cos(t); and a full redraw of the system
// window replaying ten such curves into four panes of 600 x 400 (what a resize makes
// the pupil wait for); and the slopes of a direction field, a row at a time against one
// evaluation per element.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "analysis/deflindv.h"
#include "analysis/dvstep.h"
#include "analysis/lindvform.h"
#include "formula/functie.h"
#include "plotting/compilefun.h"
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

// The slopes of a direction field of 40 x 40 elements, a row at a time as the window
// takes them, against one evaluation per element (the reference for the ratio).
struct TFieldGrid {
    std::vector<Extended> ts, ys;
    std::unique_ptr<tfunctie> f;
    TFieldGrid()
    {
        for (int i = 0; i < 40; ++i) {
            ts.push_back(-5 + i * 0.25L);
            ys.push_back(-4 + i * 0.2L);
        }
        auto doc = tdvobject::Create();
        f = tfunctie::CreateFromText(QStringLiteral("sin(t*y)+t"));
        CompileFunction(*f, *doc->Axes, false);
    }
};

void BM_FieldSlopes40x40(benchmark::State& state)
{
    const TFieldGrid g;
    std::vector<Extended> slopes;
    std::vector<bool> defined;
    for (auto _ : state) {
        FieldSlopes(*g.f, g.ts, g.ys, slopes, defined);
        benchmark::DoNotOptimize(slopes.data());
    }
}
BENCHMARK(BM_FieldSlopes40x40)->Unit(benchmark::kMicrosecond);

void BM_FieldSlopesOneByOne40x40(benchmark::State& state)
{
    const TFieldGrid g;
    const TSlopeFunction slope = FormulaSlope(*g.f);
    std::vector<Extended> slopes(g.ts.size() * g.ys.size());
    for (auto _ : state) {
        for (size_t i = 0; i < g.ts.size(); ++i)
            for (size_t j = 0; j < g.ys.size(); ++j)
                slope(g.ts[i], g.ys[j], slopes[j * g.ts.size() + i]);
        benchmark::DoNotOptimize(slopes.data());
    }
}
BENCHMARK(BM_FieldSlopesOneByOne40x40)->Unit(benchmark::kMicrosecond);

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
