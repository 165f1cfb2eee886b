// The author's tools: the plan test with its messages, relative paths, the path
// adaption dialog and the read-only commands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "formula/dialogs.h"
#include "formula/inifile.h"
#include "launcher/checkresults.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/pictures.h"

namespace {

// Runs the author's tools on small plans in a temporary folder without anyone at the screen.
// TDialogScript records the message boxes, while TToolDialogs takes the place of running a window:
// its handler fills in the form and returns the result the tool will see. The tests then compare
// the plan, the messages and the launcher settings with what is expected. Those settings live in
// the global Guide, so a test that changes them first holds a TGuideScope, directly or through
// TRelativeFixture, which puts the old ones back.
TEST(PlanTest, ReportsToTheCommandButNotToTheZipCommand)
{
    TGuideScope guide;
    QTemporaryDir dir;
    auto plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    AddItem(*plan->Root, QStringLiteral("Start"), pkNone);
    TPlanToolsHost host;
    // Starts as true, so the final check proves that a run without problems clears it.
    host.TestFoundProblems = true;
    TDialogScript dialogs;
    TToolDialogs windows;

    EXPECT_FALSE(RunPlanTest(*plan, TPlanTestCaller::Command, host));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Geen fouten gevonden")});
    EXPECT_EQ(dialogs.last().type, mtInformation);
    // The same outcome for the zip command adds no message: the list still holds only the one from
    // the first call.
    EXPECT_FALSE(RunPlanTest(*plan, TPlanTestCaller::Zip, host));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_FALSE(host.TestFoundProblems);
    EXPECT_EQ(windows.count, 0);
}

TEST(PlanTest, ListsEachProblemUnderTheHeadingInTheResultWindow)
{
    TGuideScope guide;
    QTemporaryDir dir;
    auto plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    tstarter* item = AddItem(*plan->Root, QStringLiteral("Map"), pkMap);
    item->MapFile = QStringLiteral("weg.map");
    // The two programs fail in different ways. An empty path gives the "ontbreekt" line; a path to
    // a file that does not exist gives "onbekend", and that line quotes the text of the setting,
    // not the path in use.
    Guide.MapProgramPath.clear();
    Guide.GraphingProgramPath = dir.filePath(QStringLiteral("geen-programma"));
    Guide.GraphingProgramSetting = QStringLiteral("bin\\plotmiraplus.exe");
    // Has no file name, which is not reported as a problem; the item is here because it makes the
    // graphing program needed.
    AddItem(*plan->Root, QStringLiteral("Grafiek"), pkGraphing);

    QString shown;
    // Takes the text at the moment the window would be shown; the cast holds because the window
    // handed to the host is a TForm5.
    TToolDialogs windows([&](QDialog* d) {
        shown = static_cast<TForm5*>(d)->Memo1->toPlainText();
        return int(QDialog::Accepted);
    });
    TForm5 results;
    // Text left from an earlier run has to be replaced, since the comparison below is with the
    // whole memo.
    results.Memo1->setPlainText(QStringLiteral("van de vorige keer"));
    TPlanToolsHost host;
    host.results = &results;
    TDialogScript dialogs;
    EXPECT_TRUE(RunPlanTest(*plan, TPlanTestCaller::Zip, host));
    EXPECT_TRUE(host.TestFoundProblems);
    // The heading counts files and programs together: one missing file and two programs make 3.
    // Here the file is listed with its full path in the plan folder.
    EXPECT_EQ(shown, QStringLiteral("De volgende 3 fouten zijn geconstateerd\n"
                                    "les.brv  Map     %1\n"
                                    "Programma bin\\plotmiraplus.exe onbekend\n"
                                    "Pad naar TORMISH ontbreekt")
                         .arg(dir.filePath(QStringLiteral("weg.map"))));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // One missing file alone; and the map program of the plan before is not asked about.
    auto other = NewPlan(dir.path(), QStringLiteral("b.brv"));
    // The map path in Guide is still empty, but this plan has no map item, so only the file is
    // reported. For this kind of item the name appears as it is stored.
    AddItem(*other->Root, QStringLiteral("Boek"), pkPictureSound)->MediaFile = QStringLiteral("weg.png");
    EXPECT_EQ(PlanTestReport(*other), (QStringList{QStringLiteral("De volgende 1 fouten zijn geconstateerd"),
                                          QStringLiteral("b.brv  Boek     weg.png")}));
}

TEST(PlanTest, NamesEachMissingProgramInItsOwnWords)
{
    TGuideScope guide;
    TProgramUse all;
    // Six programs are in use and all six paths are empty, yet five lines are expected: a missing
    // lessons player gets no line.
    all.Statistics = all.Survey = all.Graphing = all.MindMap = all.MapProgram = all.LessonsPlayer = true;
    for (QString* p : {&Guide.StatisticsProgramPath, &Guide.SurveyProgramPath, &Guide.GraphingProgramPath,
             &Guide.MindMapProgramPath, &Guide.MapProgramPath, &Guide.LessonsPlayerPath})
        p->clear();
    EXPECT_EQ(MissingProgramLines(all),
        (QStringList{QStringLiteral("Pad  naar ladrix is onbekend"), QStringLiteral("Pad  naar FENNOW is onbekend"),
            QStringLiteral("Pad naar Plotmira ontbreekt"), QStringLiteral("Pad naar Mindmap ontbreekt"),
            QStringLiteral("Pad naar TORMISH ontbreekt")}));
    // The file is never made executable; that it exists is enough for its line to disappear and
    // the next one to move up to first place.
    const QString present = guide.folder.filePath(QStringLiteral("ladrix"));
    WriteFile(present, "#!");
    Guide.StatisticsProgramPath = present;
    EXPECT_EQ(MissingProgramLines(all).first(), QStringLiteral("Pad  naar FENNOW is onbekend"));
    // Most paths are still empty here, but a program that is not used is not reported.
    EXPECT_TRUE(MissingProgramLines(TProgramUse{}).isEmpty());
}

// A plan on disk with one item whose documents, ini file and program are absolute.
struct TRelativeFixture {
    // The order of these members matters. Each initializer uses the ones above it, and destruction
    // runs backwards, so the plan goes before its folder and the launcher settings are restored
    // last. The item and child pointers only point into the plan's tree and must not outlive it.
    TGuideScope guide;
    QTemporaryDir dir;
    std::unique_ptr<tstartplanning> plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    tstarter* item = AddItem(*plan->Root, QStringLiteral("Grafiek"), pkGraphing);
    tstarter* child = AddItem(*item, QStringLiteral("Extra"), pkExtraProgram);
    TRelativeFixture()
    {
        item->GraphingFile = dir.filePath(QStringLiteral("docs/a.grf"));
        item->GraphingIniFile = dir.filePath(QStringLiteral("a.ini"));
        child->ExtraProgram = dir.filePath(QStringLiteral("bin/prog"));
        child->ExtraProgramFile = dir.filePath(QStringLiteral("b.txt"));
    }
};

TEST(RelativePaths, APlanWithoutAFileIsRefused)
{
    TRelativeFixture f;
    // FullPath stays filled in, so the refusal depends on FileName alone. It comes before the
    // dialog, which is why no window is counted.
    f.plan->FileName.clear();
    TDialogScript dialogs;
    TToolDialogs windows;
    TForm6 dialog;
    TPlanToolsHost host;
    RunRelativePaths(*f.plan, dialog, host);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Bewaar het bestand eerst op schijf")});
    EXPECT_EQ(dialogs.last().type, mtWarning);
    EXPECT_EQ(windows.count, 0);
    EXPECT_FALSE(f.plan->Modified);
}

TEST(RelativePaths, OkTakesTheChosenGroupsAndCancelNothing)
{
    TRelativeFixture f;
    TForm6 dialog;
    int stored = 0, shown = 0;
    TPlanToolsHost host;
    // The two callbacks differ on cancel: storing happens in both runs below and ends at 2, while
    // showing happens only after OK and ends at 1.
    host.storeEditedItem = [&] { ++stored; };
    host.showSelectedItem = [&] { ++shown; };
    const QString absoluteIni = f.item->GraphingIniFile;
    {
        // The block ends this handler's life before the next one is installed. It ticks a group
        // first, so that a cancelled dialog which still applied its choices would show up in the
        // paths.
        TToolDialogs cancel([](QDialog* d) {
            static_cast<TForm6*>(d)->CheckBox1->setChecked(true);
            return int(QDialog::Rejected);
        });
        RunRelativePaths(*f.plan, dialog, host);
    }
    EXPECT_FALSE(f.plan->Modified);
    EXPECT_EQ(f.item->GraphingFile, f.dir.filePath(QStringLiteral("docs/a.grf")));
    EXPECT_EQ(shown, 0);

    // Only "Nieuwe Bestanden relatief bewaren": no path changes, yet the plan is modified.
    f.plan->RelativePaths = 1;
    TToolDialogs only([](QDialog* d) {
        auto* form = static_cast<TForm6*>(d);
        EXPECT_TRUE(form->CheckBox5->isChecked()); // from the plan every time
        // Set explicitly, because the same form object was ticked in the cancelled run.
        form->CheckBox1->setChecked(false);
        form->CheckBox5->setChecked(true);
        KeepPicture(form->grab(), QStringLiteral("relativepaths.png"));
        return int(QDialog::Accepted);
    });
    RunRelativePaths(*f.plan, dialog, host);
    EXPECT_TRUE(f.plan->Modified);
    // The choice for new files is kept in the launcher settings as well as in the plan.
    EXPECT_TRUE(Guide.SavePathsRelative);
    EXPECT_EQ(f.item->GraphingIniFile, absoluteIni);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(shown, 1);

    // The values are the groups in order. The second is the ini files, left out here, so that path
    // stays absolute; the fifth is the choice for new files, and false clears it in both the plan
    // and Guide.
    ApplyRelativePaths(*f.plan, {true, false, true, false, false});
    EXPECT_EQ(f.item->GraphingFile, QStringLiteral("docs/a.grf"));
    EXPECT_EQ(f.item->GraphingIniFile, absoluteIni);
    EXPECT_EQ(f.child->ExtraProgram, QStringLiteral("bin/prog")); // an item below the top
    EXPECT_EQ(f.child->ExtraProgramFile, QStringLiteral("b.txt"));
    EXPECT_FALSE(f.plan->RelativePaths);
    EXPECT_FALSE(Guide.SavePathsRelative);
}

TEST(RelativePaths, BaseSoftwareRewritesTheSettingsFileButNotThePathsInUse)
{
    TRelativeFixture f;
    const QString launcher = f.guide.folder.path();
    // These names are made relative to the launcher's folder, not the plan's: the launcher folder
    // plus /progs/plotmiraplus leaves progs/plotmiraplus.
    Guide.GraphingProgramSetting = launcher + QStringLiteral("/progs/plotmiraplus");
    Guide.SurveyProgramSetting = launcher + QStringLiteral("/progs/fennow");
    // A bare name has no folder to take off and must stay as it is.
    Guide.MapProgramSetting = QStringLiteral("TORMISH");
    Guide.GraphingProgramPath = Guide.GraphingProgramSetting;
    ApplyRelativePaths(*f.plan, {false, false, false, true, false});
    EXPECT_EQ(Guide.GraphingProgramSetting, QStringLiteral("progs/plotmiraplus"));
    EXPECT_EQ(Guide.SurveyProgramSetting, launcher + QStringLiteral("/progs/fennow")); // never the survey program
    EXPECT_EQ(Guide.MapProgramSetting, QStringLiteral("TORMISH"));
    EXPECT_EQ(Guide.GraphingProgramPath, launcher + QStringLiteral("/progs/plotmiraplus"));
    const QByteArray ini = ReadFile(GetGuideIniPath());
    // The relative text is also the tail of the absolute one, so this check would pass for either;
    // the next one rules out the absolute form. The test saves nothing itself, so the file must
    // have been written by ApplyRelativePaths.
    EXPECT_TRUE(ini.contains("progs/plotmiraplus")) << ini.constData();
    EXPECT_FALSE(ini.contains((launcher + QStringLiteral("/progs/plotmiraplus")).toUtf8()));
}

TEST(AdaptPaths, EachButtonRunsItsOperationOverEveryItem)
{
    QTemporaryDir dir;
    auto plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    tstarter* a = AddItem(*plan->Root, QStringLiteral("A"), pkGraphing);
    tstarter* b = AddItem(*a, QStringLiteral("B"), pkMap);
    a->GraphingFile = QStringLiteral("Les\\A.grf");
    a->GraphingIniFile = QStringLiteral("Les\\a.ini");
    b->MapFile = QStringLiteral("Les\\kaart.map");
    b->ExtraProgram = QStringLiteral("Les\\prog.exe"); // never rewritten in bulk

    // The rows share one plan and must run in this order, each starting from the names the row
    // before left. The expected 3 stands for the graphing file, its ini file and the map file of
    // the child item.
    const struct {
        QPushButton* TadaptForm::*button;
        QString text;
        int count;
        QString graphingFile;
    } cases[] = {
        {&TadaptForm::Button1, QStringLiteral("X\\"), 3, QStringLiteral("X\\Les\\A.grf")},
        {&TadaptForm::Button2, QStringLiteral("x\\"), 0, QStringLiteral("X\\Les\\A.grf")}, // case counts
        {&TadaptForm::Button2, QStringLiteral("X\\"), 3, QStringLiteral("Les\\A.grf")},
        {&TadaptForm::Button4, QString(), 3, QStringLiteral("les\\a.grf")},
        {&TadaptForm::Button5, QString(), 3, QStringLiteral("les/a.grf")},
        {&TadaptForm::Button6, QString(), 3, QStringLiteral("les\\a.grf")},
        {&TadaptForm::Button3, QString(), 3, QStringLiteral("a.grf")},
        {&TadaptForm::Button1, QString(), 3, QStringLiteral("a.grf")}, // empty text: counted, nothing changes
    };
    TPlanToolsHost host;
    int shown = 0;
    host.showSelectedItem = [&] { ++shown; };
    for (const auto& c : cases) {
        // Cleared for every row, so the flag checked below comes from this operation alone.
        plan->Modified = 0;
        TDialogScript dialogs;
        TToolDialogs press([&](QDialog* d) {
            auto* form = static_cast<TadaptForm*>(d);
            form->Edit1->setText(c.text);
            KeepPicture(form->grab(), QStringLiteral("adaptpaths.png"));
            (form->*c.button)->click();
            // The form is never executed: click() runs the button's action at once, and the result
            // code it leaves is returned as if the window had closed.
            return form->result();
        });
        RunAdaptPaths(*plan, host);
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("%1 bestandsnamen zijn aangepast").arg(c.count)})
            << c.text.toStdString();
        EXPECT_EQ(a->GraphingFile, c.graphingFile);
        // The flag does not simply follow the count. An empty prefix reports 3 names but leaves
        // the plan unmodified, as does a run that counts 0.
        EXPECT_EQ(bool(plan->Modified), c.count > 0 && !(c.button == &TadaptForm::Button1 && c.text.isEmpty()));
    }
    EXPECT_EQ(b->ExtraProgram, QStringLiteral("Les\\prog.exe"));
    // The selected item is shown again after every row, including the one that changed nothing.
    EXPECT_EQ(shown, int(std::size(cases)));

    // "Annuleren" and the close box change nothing and say nothing.
    for (const bool viaButton : {true, false}) {
        TDialogScript dialogs;
        // The text is filled in so that an operation run by mistake would alter the names. The
        // close box is imitated by returning Rejected without a click.
        TToolDialogs cancel([&](QDialog* d) {
            auto* form = static_cast<TadaptForm*>(d);
            form->Edit1->setText(QStringLiteral("Y\\"));
            if (viaButton)
                form->CancelBtn->click();
            return viaButton ? form->result() : int(QDialog::Rejected);
        });
        RunAdaptPaths(*plan, host);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(a->GraphingFile, QStringLiteral("a.grf"));
    }
}

TEST(ReadOnly, BothCommandsWalkThePlanAndSayDone)
{
    QTemporaryDir dir;
    auto plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    WriteFile(dir.filePath(QStringLiteral("docs/a.grf")), "a");
    // The file hangs on B, a child of A, so both commands must go down the tree, and its relative
    // name must be resolved against the plan's folder.
    AddItem(*AddItem(*plan->Root, QStringLiteral("A"), pkNone), QStringLiteral("B"), pkGraphing)->GraphingFile =
        QStringLiteral("docs/a.grf");
    const QString path = dir.filePath(QStringLiteral("docs/a.grf"));
    TDialogScript dialogs;
    RunSetReadOnly(*plan, true);
    // A new QFileInfo is made for each check because the class caches what it has read; one kept
    // from before would still give the old permissions.
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    RunSetReadOnly(*plan, false);
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("Klaar"), QStringLiteral("Klaar")}));
}

} // namespace
