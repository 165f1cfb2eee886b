// One full redraw of the sequences picture over a view of index 0 to 100 000 with two
// sequences whose terms are computed up to the cap: axes, markers (single pixels at this
// span) and joining lines on a 1000 x 700 picture.
//
// Usage: recur_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "extra/recurobject.h"
#include "extra/recurpicture.h"
#include "formula/functie.h"
#include "formula/globals.h"

namespace {

void FullRedraw(benchmark::State& state)
{
    auto doc = trecurobject::Create();
    for (const char* line : {"u(n)=0.999*u(n-1)+1", "u(Nmin)=4", "v(n)=sin(n/1000)*u(n-1)", "v(Nmin)=0"})
        doc->Add(tfunctie::CreateFromText(QString::fromLatin1(line)));
    doc->IndexMinimum = 1;
    doc->ParseLines(TParamList(), TDisplayMemory());
    doc->CollectActiveParameters();
    if (doc->StartTerms())
        doc->ExtendTerms(100);
    const TViewBounds view{0, 100000, -1200, 1200};
    ExtendTermsForView(*doc, view.XMax);
    QImage image(1000, 700, QImage::Format_RGB32);
    const QFont font;
    int markers = 0;
    for (auto _ : state) {
        const TSequenceDrawing d = DrawSequencePicture(image, font, *doc, view);
        markers = d.MarkersDrawn;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["terms"] = double(doc->ComputedUpTo);
    state.counters["markers"] = double(markers);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitProgramGlobals();
    benchmark::RegisterBenchmark("sequences picture 0..100000, two sequences", FullRedraw)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
