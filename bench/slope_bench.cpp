// A whole slope graph (1500 steps) on a slopes window of 1200 x 800, stepped without
// the timer: once with the steps alone and once with the plot painted after every
// eleventh step, as the 5 ms "Snel" tick paints it. Time per step = time / 1500.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>

#include "formula/functie.h"
#include "formula/numberedit.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "topics/koorden.h"

namespace {

std::unique_ptr<Tkoordeform> OpenWindow()
{
    WorkingFunctionList = tfunctielijst::Create();
    auto& axes = *WorkingFunctionList->Axes;
    axes.HorzName = "x";
    axes.VertName = "y";
    axes.XMinText = axes.YMinText = "-5";
    axes.XMaxText = axes.YMaxText = "5";
    axes.XMin = axes.YMin = -5;
    axes.XMax = axes.YMax = 5;
    auto f = tfunctie::CreateFromText("x^3/10-x");
    f->SetName("f");
    WorkingFunction = WorkingFunctionList->Add(std::move(f));
    WorkingFunctionList->RegisterFunctionNames();
    auto w = std::make_unique<Tkoordeform>();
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
    auto w = OpenWindow();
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
    w.reset();
    WorkingFunction = nullptr;
    WorkingFunctionList.reset();
}

void BM_SlopeGraphSteps(benchmark::State& state) { RunSlopeGraph(state, false); }
void BM_SlopeGraphStepsPainted(benchmark::State& state) { RunSlopeGraph(state, true); }
BENCHMARK(BM_SlopeGraphSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SlopeGraphStepsPainted)->Unit(benchmark::kMillisecond);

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
