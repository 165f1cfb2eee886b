// The zip command: its test and question first, the list of files, the archive and
// its count, and the steps that stop it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "formula/dialogs.h"
#include "launcher/checkresults.h"
#include "launcher/zipform.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/pictures.h"

namespace {

// Plan1.brv in Les with a.grf, docs/b.rvf and an absolute other/x.grf, saved on OK.
struct TZipFixture {
    TGuideScope guide;
    QTemporaryDir dir;
    // Members initialise in the order they are declared, so dir has to stand above les, which is
    // built from it.
    QString les = dir.filePath(QStringLiteral("Les"));
    std::unique_ptr<tstartplanning> plan;
    TPlanToolsHost host;
    int saves = 0;

    // Builds the plan tree: Grafiek holds the two files inside Les, and its child Ander names a
    // file by absolute path in the sibling folder other, so that one lies outside the plan folder.
    // The file sizes of 1, 2 and 3 bytes differ so that a size column can be told apart row by
    // row.
    TZipFixture()
    {
        WriteFile(les + QStringLiteral("/a.grf"), "a");
        WriteFile(les + QStringLiteral("/docs/b.rvf"), "bb");
        WriteFile(dir.filePath(QStringLiteral("other/x.grf")), "xxx");
        plan = NewPlan(les, QStringLiteral("Plan1.brv"));
        tstarter* g = AddItem(*plan->Root, QStringLiteral("Grafiek"), pkGraphing);
        g->GraphingFile = QStringLiteral("a.grf");
        g->GraphingOnTopFile1 = QStringLiteral("docs\\b.rvf");
        AddItem(*g, QStringLiteral("Ander"), pkGraphing)->GraphingFile = dir.filePath(QStringLiteral("other/x.grf"));
        Guide.GraphingProgramPath = guide.folder.filePath(QStringLiteral("plotmiraplus"));
        WriteFile(Guide.GraphingProgramPath, "#!");
        // The hook captures this, so a fixture must stay where it was built. It counts each call
        // before saving, and passes on whether the real save succeeded.
        host.savePlan = [this] {
            ++saves;
            return plan->SaveToFile();
        };
    }
    // The plan is Plan1.brv but the archive name is in lower case, which matters on a file system
    // that distinguishes case.
    QString archive() const { return les + QStringLiteral("/plan1.zip"); }
    // Entry names in the order the archive holds them; an archive that cannot be opened gives an
    // empty list.
    QStringList packed() const
    {
        QStringList names;
        if (auto package = TZipPackage::Open(ReadFile(archive())))
            for (const TZipEntryInfo& e : package->Entries())
                names << e.name;
        return names;
    }
};

QStringList Column(const QTreeWidget* list, int column)
{
    QStringList texts;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        texts << list->topLevelItem(r)->text(column);
    return texts;
}

// Runs the command twice, once with the list accepted as offered and once with the outside file
// ticked as well.
TEST(ZipCommand, PacksTheCheckedFilesBesideThePlan)
{
    for (const bool checkOutside : {false, true}) {
        TZipFixture f;
        QStringList names, folders, sizes;
        QList<Qt::CheckState> states;
        QString heading;
        // Runs in place of showing the list window, while RunZipCommand is still busy. Everything
        // needed later is copied out of the form here, because the expectations are checked after
        // the command has returned.
        TToolDialogs list([&](QDialog* d) {
            auto* form = static_cast<Tmaakzipform*>(d);
            names = Column(form->ListView1, 0);
            folders = Column(form->ListView1, 1);
            sizes = Column(form->ListView1, 3);
            for (int r = 0; r < form->ListView1->topLevelItemCount(); ++r)
                states << form->ListView1->topLevelItem(r)->checkState(0);
            heading = form->Label1->text();
            // Row 3 is x.grf. It is ticked only after the states were read, so both rounds expect
            // the same initial states.
            if (checkOutside)
                form->ListView1->topLevelItem(3)->setCheckState(0, Qt::Checked);
            if (!checkOutside)
                KeepPicture(form->grab(), QStringLiteral("zipform.png"));
            return int(QDialog::Accepted);
        });
        TDialogScript dialogs;
        RunZipCommand(*f.plan, f.host);

        // The list runs alphabetically whatever the case, with the plan between its documents; the
        // archive checked below starts with the plan instead.
        EXPECT_EQ(names, (QStringList{QStringLiteral("a.grf"), QStringLiteral("b.rvf"), QStringLiteral("Plan1.brv"),
                             QStringLiteral("x.grf")}));
        EXPECT_EQ(folders.mid(0, 3), (QStringList{QString(), QStringLiteral("docs/"), QString()}));
        EXPECT_TRUE(folders[3].startsWith(QLatin1String("../"))) << folders[3].toStdString();
        // The plan's own size is left out, since it depends on how the plan is written.
        EXPECT_EQ(sizes.mid(0, 2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::Checked, Qt::Checked, Qt::Checked, Qt::Unchecked}));
        EXPECT_EQ(heading, QStringLiteral("Het Zip bestand %1 zal worden aangemaakt.").arg(f.archive()));
        EXPECT_EQ(f.saves, 1);
        EXPECT_FALSE(f.plan->Modified);
        // An outside file goes in under its bare name: other/x.grf becomes x.grf, without a folder
        // and without "..".
        QStringList expected{QStringLiteral("Plan1.brv"), QStringLiteral("a.grf"), QStringLiteral("docs/b.rvf")};
        if (checkOutside)
            expected << QStringLiteral("x.grf");
        EXPECT_EQ(f.packed(), expected);
        // The question comes first and the count last: 3 files by default, 4 with the outside one
        // ticked. No answer is scripted, and the command goes on.
        EXPECT_EQ(dialogs.messages(),
            (QStringList{QStringLiteral("De paden van de bestanden worden relatief gemaakt\r"
                                        "en kavendo wordt op schijf bewaard. Doorgaan?"),
                QStringLiteral("Aantal gezipte bestanden %1").arg(expected.size())}));
    }
}

// Each block has its own fixture, so one stopped run leaves nothing behind for the next.
TEST(ZipCommand, StopsAtAProblemAQuestionDeclinedOrAFailedSave)
{
    {
        TZipFixture f; // a missing file: the result window, no question, no archive
        // No file weg.grf was written, so the check before packing has a problem to find.
        f.plan->Root->Children[0]->GraphingFile = QStringLiteral("weg.grf");
        int windows = 0;
        TToolDialogs shown([&](QDialog* d) {
            // Counts the result window only; the cast gives null for another kind of dialog.
            windows += dynamic_cast<TForm5*>(d) != nullptr;
            return int(QDialog::Accepted);
        });
        TDialogScript dialogs;
        RunZipCommand(*f.plan, f.host);
        EXPECT_EQ(windows, 1);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(f.host.TestFoundProblems);
        EXPECT_EQ(f.saves, 0);
        EXPECT_FALSE(QFileInfo::exists(f.archive()));
    }
    {
        TZipFixture f; // cancel the question: neither saved nor packed
        TToolDialogs shown;
        TDialogScript dialogs;
        // The answer has to be queued before the command runs, because the question is asked
        // inside it.
        dialogs.answer(mrCancel);
        RunZipCommand(*f.plan, f.host);
        EXPECT_EQ(f.saves, 0);
        EXPECT_EQ(shown.count, 0);
        EXPECT_FALSE(QFileInfo::exists(f.archive()));
    }
    {
        TZipFixture f; // a save that fails: no list, no archive
        // This replaces the counting hook, so saves says nothing here and only the list and the
        // archive are checked.
        f.host.savePlan = [] { return false; };
        TToolDialogs shown;
        TDialogScript dialogs;
        RunZipCommand(*f.plan, f.host);
        EXPECT_EQ(shown.count, 0);
        EXPECT_FALSE(QFileInfo::exists(f.archive()));
    }
}

TEST(ZipCommand, AnArchiveThatCannotBeWrittenIsReported)
{
    TZipFixture f;
    QDir().mkpath(f.archive()); // a folder in the archive's place
    TToolDialogs list([](QDialog*) { return int(QDialog::Accepted); });
    TDialogScript dialogs;
    RunZipCommand(*f.plan, f.host);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Het zip bestand %1 kan niet worden gemaakt.").arg(f.archive()));
    // The failed write must also leave the folder standing, not remove it to make room.
    EXPECT_TRUE(QFileInfo(f.archive()).isDir());
}

TEST(ZipNames, ArchiveNamesAndEntryNames)
{
    // The extension is recognised in upper case too, and only the file name is lowered: the folder
    // keeps its capital in Les.
    EXPECT_EQ(ZipArchiveName(QStringLiteral("/home/Les/Plan1.BRV")), QStringLiteral("/home/Les/plan1.zip"));
    const struct {
        QString folder;
        QString entry;
        bool inside;
    } cases[] = {
        {QString(), QStringLiteral("x.grf"), true},
        {QStringLiteral("docs/sub/"), QStringLiteral("docs/sub/x.grf"), true},
        {QStringLiteral("docs\\"), QStringLiteral("docs/x.grf"), true},
        {QStringLiteral("../other/"), QStringLiteral("x.grf"), false},
        {QStringLiteral("D:\\"), QStringLiteral("x.grf"), false},
        {QStringLiteral("\\\\server\\share\\"), QStringLiteral("x.grf"), false},
        {QStringLiteral("http://www.x.nl//"), QStringLiteral("x.grf"), false},
    };
    // A relative folder below the plan is kept in the entry name, with backslashes turned into
    // slashes. A parent folder, drive, network share or web address counts as outside, and then
    // only the short name remains.
    for (const auto& c : cases) {
        tbestand e;
        e.ShortName = QStringLiteral("x.grf");
        e.RelativeFolder = c.folder;
        EXPECT_EQ(LiesInPlanFolder(e), c.inside) << c.folder.toStdString();
        EXPECT_EQ(ZipEntryName(e), c.entry) << c.folder.toStdString();
    }
}

} // namespace
