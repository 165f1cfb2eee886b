// The two-variable topic's redraws: the filled surface of x^2 + y^2 at 100 x 100
// steps with both line sets on a 1200 x 900 picture (every slider move redraws it
// from the kept values), and the level view at a 50 x 50 grid with 200 levels, once
// with a new grid and once with the kept one.
//
// Usage: xy_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "analysis/xylevels.h"
#include "analysis/xysurface.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/compilefun.h"
#include "plotting/topicdocs.h"

namespace {

std::unique_ptr<txyobject> Document()
{
    auto d = txyobject::Create();
    d->Formula = tfunctie::CreateFromText(QStringLiteral("x^2+y^2"));
    CompileFunction(*d->Formula, *d->Axes, false);
    d->Complete = true;
    d->XSteps = d->YSteps = 100;
    d->LevelCount = 200;
    return d;
}

void SurfaceRedraw(benchmark::State& state)
{
    const auto d = Document();
    QImage image(1200, 900, QImage::Format_RGB32);
    TSurfaceGrid grid;
    int phi = 30;
    for (auto _ : state) {
        // A slider move: new angle, same values.
        phi = phi == 30 ? 31 : 30;
        image.fill(Qt::white);
        const TSurfaceBox box = TSurfaceBox::Of(*d);
        grid.Update(*d->Formula, box, d->XSteps, d->YSteps);
        const TSurfaceProjection view(box, phi, 60, image.width(), image.height());
        QPainter p(&image);
        benchmark::DoNotOptimize(DrawSurface(p, image.width(), image.height(), grid, view, {true, true, false, true}));
    }
    state.counters["grids"] = grid.Computations;
}

void LevelRedraw(benchmark::State& state)
{
    const bool newGrid = state.range(0) != 0;
    const auto d = Document();
    QImage image(1200, 900, QImage::Format_RGB32);
    auto axes = t_assen::Create();
    axes->HorzName = QStringLiteral("x");
    axes->VertName = QStringLiteral("y");
    const TViewBounds view{d->XFrom, d->XTo, d->YFrom, d->YTo};
    TLevelGrid grid;
    TAxesMapping mapping;
    int segments = 0;
    for (auto _ : state) {
        if (newGrid)
            grid.Invalidate();
        image.fill(Qt::white);
        QPainter p(&image);
        segments = DrawLevels(p, image.width(), image.height(), *axes, view, *d, grid, mapping).Segments;
    }
    state.counters["segments"] = segments;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitProgramGlobals();
    benchmark::RegisterBenchmark("surface 100x100 filled, both line sets, 1200x900", SurfaceRedraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("levels N=50, 200 levels, 1200x900", LevelRedraw)
        ->Arg(1)
        ->ArgName("newgrid")
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
