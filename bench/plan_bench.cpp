// A lesson plan of 5,000 items, each with a 2 KiB page: written to bytes, read from
// bytes, and saved to and opened from a file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "launcher/plan.h"

namespace {
std::unique_ptr<tstartplanning> BigPlan()
{
    auto plan = std::make_unique<tstartplanning>();
    qDeleteAll(plan->Root->Children);
    plan->Root->Children.clear();
    const QByteArray page(2048, 'p');
    for (int i = 0; i < 5000; ++i) {
        auto* item = new tstarter(plan.get());
        item->Name = QStringLiteral("Opdracht %1").arg(i);
        item->Kind = pkGraphing;
        item->GraphingPart = 1001;
        item->GraphingFile = QStringLiteral("les\\opdracht%1.grf").arg(i);
        item->Page = std::make_unique<tRVF>(tRVF{page});
        item->HasPage = 1;
        // Ten top items, the rest below them.
        if (i < 10)
            plan->Root->Children.append(item);
        else
            plan->Root->Children[i % 10]->Children.append(item);
    }
    return plan;
}

void SaveToBytes(benchmark::State& state)
{
    auto plan = BigPlan();
    for (auto _ : state)
        benchmark::DoNotOptimize(plan->SaveToBytes());
}

void LoadFromBytes(benchmark::State& state)
{
    const QByteArray bytes = BigPlan()->SaveToBytes();
    for (auto _ : state) {
        auto plan = tstartplanning::FromBytes(bytes);
        benchmark::DoNotOptimize(plan.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void SaveAndOpenFile(benchmark::State& state)
{
    QTemporaryDir dir;
    auto plan = BigPlan();
    plan->FullPath = dir.filePath("groot.brv");
    for (auto _ : state) {
        if (!plan->SaveToFile())
            state.SkipWithError("save failed");
        auto read = tstartplanning::CreateFromFile(plan->FullPath);
        benchmark::DoNotOptimize(read.get());
    }
}
} // namespace

BENCHMARK(SaveToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndOpenFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetDialogAnswerer([](const TDialogRequest&) { return TDialogReply{mrOk, {}, {}}; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
