// One increase picture of 50,000 steps on 1200 by 800 pixels (and its steps alone, beside
// the same steps evaluated one end at a time), and whole area runs of
// 10,000 strips in the areas window (drawing included): all six rules side by side,
// and Simpson's strips one by one; and the six sums alone, beside one evaluation per
// abscissa.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "formula/functie.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "topics/areamodel.h"
#include "topics/increasemodel.h"
#include "topics/opp.h"

namespace {

std::unique_ptr<tfunctie> Compiled(const QString& text)
{
    auto f = tfunctie::CreateFromText(text);
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    CompileFunction(*f, *axes, false);
    return f;
}

const TViewBounds IncreaseView{-25, 25, -30, 30};

TAxesMapping IncreaseMapping()
{
    TAxesMapping m;
    m.XScale = 1200 / 50.0L;
    m.XOffset = 600;
    m.XUnitsPerPixel = 1 / m.XScale;
    m.XAtLeftEdge = -25;
    m.YScale = -800 / 60.0L;
    m.YOffset = 400;
    return m;
}

TIncreaseModel IncreaseSteps()
{
    TIncreaseModel model;
    model.Begin = -25;
    model.Dx = 0.001L;
    return model;
}

void BM_IncreasePicture50000(benchmark::State& state)
{
    auto f = Compiled("sin(x)*x");
    TIncreaseModel model = IncreaseSteps();
    const TViewBounds view = IncreaseView;
    const TAxesMapping m = IncreaseMapping();
    QImage img(1200, 800, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        Extended largest = 0;
        const auto bars = model.Steps(*f, view, m, largest);
        QPainter p(&img);
        DrawIncreaseDiagram(p, bars, TIncreaseStyle::Bars, false, model.Dx, m.XScale, 2);
        benchmark::DoNotOptimize(bars.size());
    }
}
BENCHMARK(BM_IncreasePicture50000)->Unit(benchmark::kMillisecond);

// The steps of the picture alone: as the model computes them, and as they were computed
// before, one evaluation per end (the reference for the ratio).
void BM_IncreaseSteps50000(benchmark::State& state)
{
    auto f = Compiled("sin(x)*x");
    const TIncreaseModel model = IncreaseSteps();
    const TAxesMapping m = IncreaseMapping();
    for (auto _ : state) {
        Extended largest = 0;
        benchmark::DoNotOptimize(model.Steps(*f, IncreaseView, m, largest).size());
    }
}
BENCHMARK(BM_IncreaseSteps50000)->Unit(benchmark::kMillisecond);

void BM_IncreaseStepsOneByOne50000(benchmark::State& state)
{
    auto f = Compiled("sin(x)*x");
    const TIncreaseModel model = IncreaseSteps();
    const TAxesMapping m = IncreaseMapping();
    for (auto _ : state) {
        std::vector<TIncreaseBar> bars;
        const Extended x0 = model.FirstX(IncreaseView.XMin);
        for (long i = 0;; ++i) {
            const Extended x = x0 + i * model.Dx;
            if (!(x < IncreaseView.XMax + model.Dx))
                break;
            bool d1 = false, d2 = false;
            const Extended y1 = EvaluateFunction(*f, d1, x);
            if (!d1)
                continue;
            const Extended y2 = EvaluateFunction(*f, d2, x + model.Dx);
            if (!d2)
                continue;
            TIncreaseBar b;
            b.X = x;
            b.Y1 = y1;
            b.Y2 = y2;
            b.Inc = y2 - y1;
            b.Px = RoundToPixel(m.XScale * x + m.XOffset);
            b.Px2 = RoundToPixel(m.XScale * (x + model.Dx) + m.XOffset);
            b.Py = RoundToPixel(m.YScale * y1 + m.YOffset);
            b.Pe = RoundToPixel(m.YScale * b.Inc + m.YOffset);
            bars.push_back(b);
        }
        benchmark::DoNotOptimize(bars.size());
    }
}
BENCHMARK(BM_IncreaseStepsOneByOne50000)->Unit(benchmark::kMillisecond);

void AreaRun(benchmark::State& state, bool allRules)
{
    TWorkingDocument work;
    work.List = tfunctielijst::Create();
    auto& axes = *work.List->Axes;
    axes.HorzName = "x";
    axes.VertName = "y";
    axes.XMinText = "0";
    axes.XMaxText = "10";
    axes.YMinText = "-2";
    axes.YMaxText = "12";
    axes.XMin = 0;
    axes.XMax = 10;
    axes.YMin = -2;
    axes.YMax = 12;
    auto f = tfunctie::CreateFromText("sin(x)+x");
    f->SetName("f");
    work.Function = work.List->Add(std::move(f));
    work.List->RegisterFunctionNames();
    Toppervlakteform w(work);
    w.resize(1200, 800);
    w.prepform();
    w.FormActivate();
    w.PageControl1->setCurrentIndex(allRules ? 1 : 0);
    for (QCheckBox* c : w.Checks)
        c->setChecked(allRules);
    w.Rules[5]->setChecked(true);
    w.lmdSpinEdit1->setValue(9999);
    w.lmdSpinEdit1->setValue(10000);
    for (auto _ : state) {
        w.startenoplossen();
        int strips = 0;
        while (w.volgendestap())
            ++strips;
        w.afsluitenoplossen();
        benchmark::DoNotOptimize(strips);
    }
}

void BM_AreaRunSixRules10000(benchmark::State& state)
{
    AreaRun(state, true);
}
BENCHMARK(BM_AreaRunSixRules10000)->Unit(benchmark::kMillisecond);

void BM_AreaRunSimpson10000(benchmark::State& state)
{
    AreaRun(state, false);
}
BENCHMARK(BM_AreaRunSimpson10000)->Unit(benchmark::kMillisecond);

// The sums of the six rules over 10,000 strips without the window: as the model takes
// them (a strip's abscissas together) and one evaluation per abscissa (the reference).
void AreaSums(benchmark::State& state, bool oneByOne)
{
    auto f = Compiled(state.range(0) ? "sin(x)*x^2+3x-1/(x+2)" : "sin(x)+x");
    for (auto _ : state) {
        TAreaRandom random(1);
        TAreaRun run;
        run.Start(0, 10, 0.001L);
        TAreaFunctions all;
        all.Reset({true, true, true, true, true, true});
        for (;;) {
            const TAreaStrip s = run.Next(random);
            // Without the run the model evaluates each strip's values one by one.
            all.Add(*f, s, random, oneByOne ? nullptr : &run);
            if (run.Advance(s))
                break;
        }
        benchmark::DoNotOptimize(all.Sums[5]);
    }
}

void BM_AreaSumsSixRules10000(benchmark::State& state)
{
    AreaSums(state, false);
}
BENCHMARK(BM_AreaSumsSixRules10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AreaSumsSixRulesOneByOne10000(benchmark::State& state)
{
    AreaSums(state, true);
}
BENCHMARK(BM_AreaSumsSixRulesOneByOne10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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
