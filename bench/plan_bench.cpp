// A lesson plan of 5,000 items, each with a 2 KiB page: written to bytes, read from
// bytes, and saved to and opened from a file. And the launcher's player showing an item
// whose page is about 300 KB in the stored form, with tables: the page read, laid out
// and the comment panel sized, as a pupil's click on the item does it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextTable>

#include "formula/dialogs.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/starterform.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"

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
QByteArray BigPage()
{
    TRichDocument doc;
    QTextCursor c(&doc);
    int n = 0;
    QByteArray bytes;
    // Paragraphs and 4 by 5 tables until the stored page passes 300 KB.
    while (bytes.size() < 300 * 1024) {
        for (int p = 0; p < 20; ++p, ++n)
            c.insertText(QStringLiteral("Opgave %1: teken de grafiek van y = %1x^2 - 3x + 2 en lees de top af.\n").arg(n));
        QTextTable* t = c.insertTable(4, 5);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 5; ++k)
                t->cellAt(r, k).firstCursorPosition().insertText(QStringLiteral("x=%1").arg(r * 5 + k));
        c.movePosition(QTextCursor::End);
        bytes = SaveRichDocument(doc);
    }
    return bytes;
}

void ShowBigPage(benchmark::State& state)
{
    QTemporaryDir dir;
    SetLauncherFolder(dir.path());
    tstartplanning plan;
    tstarter* item = plan.Root->Children[0];
    auto* other = new tstarter(&plan);
    other->Name = QStringLiteral("Leeg");
    plan.Root->Children.append(other);
    item->HasPage = 1;
    item->Page = std::make_unique<tRVF>(tRVF{BigPage()});
    plan.FullPath = dir.filePath("groot.brv");
    plan.SaveToFile();
    state.counters["page KB"] = double(item->Page->Bytes.size()) / 1024;

    TstarterForm form({plan.FullPath});
    form.resize(1024, 768);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.SelectItem(CurrentPlan->Root->Children[1]);
        form.SelectItem(CurrentPlan->Root->Children[0]); // reads, lays out and sizes the page
    }
}
} // namespace

BENCHMARK(SaveToBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFromBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveAndOpenFile)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowBigPage)->Unit(benchmark::kMillisecond)->Iterations(10);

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
