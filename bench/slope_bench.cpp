// A whole slope graph (1500 steps) on a slopes window of 1200 x 800, stepped without
// the timer: once with the steps alone and once with the plot painted after every
// eleventh step, as the 5 ms "Snel" tick paints it. Time per step = time / 1500. And
// the steps of the graph without the window, beside one evaluation per place.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

#include "formula/functie.h"
#include "formula/numberedit.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "topics/koorden.h"
#include "topics/slopemodel.h"

namespace {

std::unique_ptr<Tkoordeform> OpenWindow(TWorkingDocument& work)
{
    work.List = tfunctielijst::Create();
    auto& axes = *work.List->Axes;
    axes.HorzName = "x";
    axes.VertName = "y";
    axes.XMinText = axes.YMinText = "-5";
    axes.XMaxText = axes.YMaxText = "5";
    axes.XMin = axes.YMin = -5;
    axes.XMax = axes.YMax = 5;
    auto f = tfunctie::CreateFromText("x^3/10-x");
    f->SetName("f");
    work.Function = work.List->Add(std::move(f));
    work.List->RegisterFunctionNames();
    auto w = std::make_unique<Tkoordeform>(work);
    w->setWindowState(Qt::WindowNoState);
    w->PaintBox1->setFixedSize(1200, 800);
    w->show();
    w->adjustSize();
    QApplication::processEvents();
    w->prepform();
    w->prepareform();
    w->PageControl1->setCurrentIndex(1);
    w->SpeedButton0->click(); // "Stap": every step is taken by hand
    QApplication::processEvents();
    return w;
}

void RunSlopeGraph(benchmark::State& state, bool paint)
{
    TWorkingDocument work;
    auto w = OpenWindow(work);
    for (auto _ : state) {
        w->Startbutton->click();
        int steps = 1;
        while (w->Run.Running()) {
            w->Run.Resume();
            if (paint && ++steps % 11 == 0)
                w->PaintBox1->repaint();
        }
        benchmark::DoNotOptimize(w->SlopeGraph.Points.size());
    }
    state.counters["steps"] = double(w->SlopeGraph.Points.size());
    state.counters["width"] = w->PaintBox1->width();
    state.counters["height"] = w->PaintBox1->height();
}

void BM_SlopeGraphSteps(benchmark::State& state) { RunSlopeGraph(state, false); }
void BM_SlopeGraphStepsPainted(benchmark::State& state) { RunSlopeGraph(state, true); }
BENCHMARK(BM_SlopeGraphSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlopeGraphStepsPainted)->Unit(benchmark::kMillisecond);

// The graph's 1500 steps without the window: as the builder takes them (the places
// fetched ahead a lot at a time) and one evaluation per place (the reference).
void SlopeSteps(benchmark::State& state, bool oneByOne)
{
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    auto f = tfunctie::CreateFromText("x^3/10-x");
    CompileFunction(*f, *axes, false);
    const TViewBounds view{-5, 5, -5, 5};
    const Extended h = 0.1L;
    for (auto _ : state) {
        std::vector<tpointobject> points;
        if (oneByOne) {
            const Extended step = (view.XMax - view.XMin) / TSlopeGraphBuilder::StepCount;
            for (Extended x = view.XMin; x < view.XMax; x += step) {
                Extended y = 0, y2 = 0;
                tpointobject p{x, NoValue};
                if (SlopeValue(f.get(), x, y) && SlopeValue(f.get(), x + h, y2))
                    p.slope = (y2 - y) / h;
                points.push_back(p);
            }
        } else {
            TSlopeGraphBuilder b;
            b.Start(f.get(), h, view, {});
            while (b.Step()) {
            }
            points = std::move(b.Points);
        }
        benchmark::DoNotOptimize(points.data());
    }
}

void BM_SlopeGraphModel(benchmark::State& state) { SlopeSteps(state, false); }
void BM_SlopeGraphModelOneByOne(benchmark::State& state) { SlopeSteps(state, true); }
BENCHMARK(BM_SlopeGraphModel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlopeGraphModelOneByOne)->Unit(benchmark::kMicrosecond);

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
