// The item editor: loading an item into the controls, every control writing its field
// back, the kind choice, the parameter file and the actions of the file fields.
#include "tests/launcher/authoring_fixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest/QTest>

#include "launcher/fileedit.h"
#include "launcher/itemeditor.h"
#include "richtext/richeditor.h"
#include "launcher/webexercisetrees.h"
#include "shell/startargs.h"
#include "tests/support/pictures.h"

namespace {

// Builds on the authoring fixture, which supplies the form, the plan helpers, the scripted dialogs
// and the fake desktop. The tests open a plan first, select an item, work the controls and then
// compare the item's fields.
class ItemEditor : public Authoring {
protected:
    // Dereferences the form, so call it after Open has built one.
    TItemEditor& ed() { return *form->ItemEditor; }

    // An empty file standing in for a program or a document.
    QString Touch(const QString& name)
    {
        // Returns the full path, which can be stored as a program setting and compared later with
        // what was started.
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }

    // The click goes to the inner line edit, since that is the widget that receives the mouse.
    // Events are processed afterwards, so queued work is done before the test looks at the result.
    void DoubleClick(FileEdit* edit)
    {
        QTest::mouseDClick(edit->edit(), Qt::LeftButton);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(ItemEditor, LoadingShowsTheItemAndNeverModifies)
{
    // One kind of item with what the form must show for it: the text of the kind box, the page
    // index and whether the on-top group is there.
    struct Case {
        qint32 kind;
        const char* row; // shown by the kind box; empty: no row
        int page;
        bool onTopGroup;
    };
    // The position in this table is also the item's position in the plan. The checks after the
    // loop count on it: Top(6) is the map item and Top(8) the end item.
    const Case cases[] = {
        {pkNone, "Geen", 0, false},
        {pkStatistics, "LADRIX", 1, true},
        {pkGraphing, "Plotmira", 2, true},
        {pkPlan, "Brivanto", 6, false},
        {pkMindMap, "HALBRUN", 7, true},
        {pkLessons, "Lessen", 8, false},
        {pkMap, "", 9, true},
        {pkAlgebrakit, "Algebrakit", 11, false},
        {pkEnd, "Einde", 13, false},
    };
    Open([&](tstartplanning& p) {
        int n = 0;
        for (const Case& c : cases) {
            // The counter goes up inside this call, so the values below start at 1: "item 0" gets
            // a1.grf, b1.map, OnTopLeft 11 and ShowOnTopText 1. Values that differ per item reveal
            // a control still showing the previous one.
            tstarter* i = Add(p, QStringLiteral("item %1").arg(n++), nullptr, c.kind);
            i->GraphingFile = QStringLiteral("a%1.grf").arg(n);
            i->MapFile = QStringLiteral("b%1.map").arg(n);
            i->OnTopLeft = 10 + n;
            i->ShowOnTopText = n % 2;
            i->AlgebrakitNode = n;
            i->AlgebrakitMode = 2;
            i->MapShowMode = 5;
        }
    });
    // Walk the items twice, so each is loaded after every kind of item.
    for (int round = 0; round < 2; ++round)
        for (int n = 0; n < int(std::size(cases)); ++n) {
            const Case& c = cases[n];
            SCOPED_TRACE(c.kind);
            form->SelectItem(Top(n));
            // Filling the controls makes them send change signals; if these were taken for edits,
            // just looking at an item would mark the plan as changed.
            EXPECT_FALSE(CurrentPlan->Modified);
            EXPECT_EQ(form->ComboBox4->currentText(), QString::fromUtf8(c.row));
            EXPECT_EQ(form->Notebook2->currentIndex(), c.page);
            // isVisibleTo asks whether the group would show if the form did, so the answer does
            // not depend on the form being on screen.
            EXPECT_EQ(form->OnTopGroup->isVisibleTo(form.get()), c.onTopGroup);
            // The file fields are filled for every kind in the table, also when their page is not
            // the current one.
            EXPECT_EQ(ed().GraphingFileEdit->fileName(), Top(n)->GraphingFile);
            EXPECT_EQ(ed().MapFileEdit->fileName(), Top(n)->MapFile);
            if (c.onTopGroup) {
                EXPECT_EQ(ed().LMDSpinEdit1->value(), Top(n)->OnTopLeft);
                EXPECT_EQ(ed().LMDCheckBox1->isChecked(), Top(n)->ShowOnTopText != 0);
            }
            // The item stores a row number, and NodeOfRow turns it into the tree's node.
            EXPECT_EQ(ed().TreeView3->currentItem(), ed().TreeView3->NodeOfRow(Top(n)->AlgebrakitNode));
            // The stored mode 2 serves directly as button id, and the show mode 5 below directly
            // as box index.
            EXPECT_EQ(form->RadioGroup1Buttons->checkedId(), 2);
            EXPECT_EQ(ed().ShowModeBox->currentIndex(), 5);
        }
    // A map item has no row of its own, and leaving it keeps its kind.
    EXPECT_EQ(Top(6)->Kind, pkMap);
    EXPECT_EQ(Top(8)->Kind, pkEnd);
    EXPECT_FALSE(CurrentPlan->Modified);
}

TEST_F(ItemEditor, PartBoxesShowTheStoredPart)
{
    Open([](tstartplanning& p) {
        // Items 0 to 3 hold these parts in this order, which makes the graphing item below Top(4).
        for (qint32 part : {5025, 424242, -1, 3000})
            Add(p, QString::number(part), nullptr, pkStatistics)->StatisticsPart = part;
        Add(p, "plot", nullptr, pkGraphing)->GraphingPart = 1001;
    });
    form->SelectItem(Top(0));
    EXPECT_EQ(form->ComboBox2->currentText().trimmed(), "Ballenbak"); // the first of the two 5025 rows
    const int ballenbak = form->ComboBox2->currentIndex();
    // The box keeps showing the row of 5025 although this item holds 424242, so what it shows need
    // not be the item's part.
    form->SelectItem(Top(1)); // not in the list: the previous row stays
    EXPECT_EQ(form->ComboBox2->currentIndex(), ballenbak);
    form->SelectItem(Top(2));
    // Part -1 clears the choice, unlike an unknown part, which leaves the row alone.
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    form->SelectItem(Top(4));
    EXPECT_EQ(form->ComboBox1->currentData().toInt(), 1001);
    EXPECT_FALSE(CurrentPlan->Modified);
    // Loading stored nothing back either.
    EXPECT_EQ(Top(1)->StatisticsPart, 424242);
    EXPECT_EQ(Top(2)->StatisticsPart, -1);
}

TEST_F(ItemEditor, EveryControlWritesItsFieldAndMarksThePlan)
{
    Open([](tstartplanning& p) { Add(p, "a", nullptr, pkGraphing); });
    form->SelectItem(Top(0));
    // The lambdas below read the fields through this reference, so they see the values at the
    // moment they are called.
    tstarter& item = *Top(0);
    // Sends real key presses, because a line edit reports textEdited for a user's typing and not
    // for text set by the program.
    auto type = [](FileEdit* e, const char* text) {
        e->edit()->clear();
        QTest::keyClicks(e->edit(), QString::fromUtf8(text));
    };
    // An edit made through a control, paired with a check that the item's field received it.
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::function<bool()> written;
    };
    // A value here must differ from what the control already shows, or Qt sends no change signal
    // and nothing is written. The Toon case clicks once and expects 0, so the box has to start
    // checked. The part cases compare with the row's data, since the item stores the part number
    // and not the row index.
    const Case cases[] = {
        {"graphing file", [&] { type(ed().GraphingFileEdit, "les\\b.grf"); }, [&] { return item.GraphingFile == "les\\b.grf"; }},
        {"second on-top", [&] { type(ed().GraphingOnTop2Edit, "x y.rvf"); }, [&] { return item.GraphingOnTopFile2 == "x y.rvf"; }},
        {"statistics lessons", [&] { type(ed().StatisticsLessonsEdit, "v.les"); }, [&] { return item.StatisticsLessonsFile == "v.les"; }},
        {"extra program", [&] { type(ed().ExtraProgramEdit, "p"); }, [&] { return item.ExtraProgram == "p"; }},
        {"map on-top", [&] { type(ed().MapOnTopEdit, "k.rvf"); }, [&] { return item.MapOnTopFile == "k.rvf"; }},
        {"left", [&] { ed().LMDSpinEdit1->setValue(-1); }, [&] { return item.OnTopLeft == -1; }},
        {"top", [&] { ed().LMDSpinEdit3->setValue(7); }, [&] { return item.OnTopTop == 7; }},
        {"width", [&] { ed().LMDSpinEdit2->setValue(8); }, [&] { return item.OnTopWidth == 8; }},
        {"height", [&] { ed().LMDSpinEdit4->setValue(9); }, [&] { return item.OnTopHeight == 9; }},
        {"Toon", [&] { ed().LMDCheckBox1->click(); }, [&] { return item.ShowOnTopText == 0; }},
        {"graphing part", [&] { form->ComboBox1->setCurrentIndex(3); },
            [&] { return item.GraphingPart == form->ComboBox1->itemData(3).toInt(); }},
        {"statistics part", [&] { form->ComboBox2->setCurrentIndex(5); },
            [&] { return item.StatisticsPart == form->ComboBox2->itemData(5).toInt(); }},
        {"show mode", [&] { ed().ShowModeBox->setCurrentIndex(1); }, [&] { return item.MapShowMode == 1; }},
        {"Math4All node", [&] { ed().TreeView4->setCurrentItem(ed().TreeView4->NodeOfRow(4)); },
            [&] { return item.Math4AllNode == 4; }},
        {"Mathunited node", [&] { ed().TreeView5->setCurrentItem(ed().TreeView5->NodeOfRow(2)); },
            [&] { return item.MathunitedNode == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before an edit, so the flag must come from this control and not from an earlier
        // case.
        CurrentPlan->Modified = 0;
        c.edit();
        EXPECT_TRUE(c.written());
        EXPECT_TRUE(CurrentPlan->Modified);
    }
    // The edits survive leaving the item and coming back.
    form->toonstarter();
    // This text was typed in the first case, so it has also outlasted the fourteen edits after it.
    EXPECT_EQ(ed().GraphingFileEdit->fileName(), "les\\b.grf");
}

TEST_F(ItemEditor, KindChoiceChangesTheItemAndItsPage)
{
    Open([](tstartplanning& p) {
        Add(p, "a");
        Add(p, "kaart", nullptr, pkMap);
    });
    form->SelectItem(Top(0));
    // The row is found by its text, so the test does not depend on the order of the list.
    form->ComboBox4->setCurrentIndex(form->ComboBox4->findText("Plotmira"));
    EXPECT_EQ(Top(0)->Kind, pkGraphing);
    EXPECT_EQ(form->Notebook2->currentIndex(), 2);
    EXPECT_TRUE(form->OnTopGroup->isVisibleTo(form.get()));
    EXPECT_TRUE(CurrentPlan->Modified);
    // The end kind is expected in the last row of the box.
    form->ComboBox4->setCurrentIndex(form->ComboBox4->count() - 1);
    EXPECT_EQ(Top(0)->Kind, pkEnd);
    EXPECT_EQ(form->Notebook2->currentIndex(), 13);
    // A map item chosen into another kind takes it.
    form->SelectItem(Top(1));
    // The box had no row for the map, so this choice is a change and takes effect.
    form->ComboBox4->setCurrentIndex(form->ComboBox4->findText("Lessen"));
    EXPECT_EQ(Top(1)->Kind, pkLessons);
    // The new kind went to the selected item; the one edited before keeps its own.
    EXPECT_EQ(Top(0)->Kind, pkEnd);
}

TEST_F(ItemEditor, ParameterFileForTheGraphingProgram)
{
    Open([](tstartplanning& p) {
        tstarter* i = Add(p, "plot", nullptr, pkGraphing);
        i->GraphingPart = 1001;
        i->GraphingFile = "a.grf";
    });
    form->SelectItem(Top(0));
    // The name has a space, a letter outside ASCII and no suffix, so it tests the path handling as
    // well.
    const QString file = path("oefening é");
    // A value the editor would not pass by itself, so an empty proposal can be told from a chooser
    // that was not called.
    QString proposed = "unset";
    // Takes the place of the file dialog: it notes the proposed start and returns the chosen name.
    ed().chooseParameterFile = [&](const QString& start) {
        proposed = start;
        return file;
    };
    ed().Button6->click();
    EXPECT_EQ(proposed, "");
    // The chosen name had no suffix, so .tqgrf is added before the name is stored and the file
    // written.
    EXPECT_EQ(Top(0)->GraphingParameterFile, file + ".tqgrf");
    EXPECT_TRUE(CurrentPlan->Modified);
    QFile written(file + ".tqgrf");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The part comes first, then the graphing file, then four numbers behind their letters. The
    // last line ends in CR LF too. The test does not set the four numbers itself.
    EXPECT_EQ(bytes, "1001\r\na.grf\r\nL23\r\nW40\r\nT15\r\nH35\r\n");
    // Reading gives six lines without line ends and without an empty seventh after the last CR LF.
    EXPECT_EQ(ParameterFileLines(bytes), (QStringList{"1001", "a.grf", "L23", "W40", "T15", "H35"}));

    // Windows-1252 as the graphing program reads it, and it reads it back the same.
    Top(0)->GraphingFile = "één.grf";
    // The name was changed on the item and not typed in the field, so the button must take its
    // text from the item.
    ed().Button6->click();
    // With a parameter file already stored, that name is the one proposed.
    EXPECT_EQ(proposed, file + ".tqgrf");
    // An open QFile cannot be opened again, so the handle of the first reading is closed before
    // the new contents are read.
    written.close();
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray latin = written.readAll();
    // One byte E9 for é, where UTF-8 would have written the two bytes C3 A9.
    EXPECT_TRUE(latin.contains("\xE9\xE9n.grf\r\n"));
    EXPECT_EQ(ParameterFileLines(latin).value(1), "één.grf");

    // A file that cannot be written is reported; cancelling writes nothing.
    const QString blocked = path("geen map/p.tqgrf");
    // The folder in this path does not exist, so opening the file for writing fails.
    ed().chooseParameterFile = [&](const QString&) { return blocked; };
    // The answer must be queued before the click, because the message appears during it.
    dialogs.answer(mrOk);
    ed().Button6->click();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Het bestand %1 kan niet worden bewaard.").arg(blocked)});
    ed().chooseParameterFile = [](const QString&) { return QString(); };
    // Cleared here, since the earlier clicks marked the plan and the check below concerns
    // cancelling alone.
    CurrentPlan->Modified = 0;
    ed().Button6->click();
    // The blocked name was stored although writing failed, and cancelling does not take it away.
    EXPECT_EQ(Top(0)->GraphingParameterFile, blocked);
    EXPECT_FALSE(CurrentPlan->Modified);
}

TEST_F(ItemEditor, DoubleClickOpensTheFileOrItsProgram)
{
    Guide.EditorProgramPath = Touch("Dremlow");
    // path builds the name without making a file, which is what sends the lessons field to its
    // fallback below.
    Guide.QuestionsMakerPath = path("Tiskora"); // missing
    Touch("a.grf");
    Open([](tstartplanning& p) { Add(p, "a", nullptr, pkGraphing)->GraphingFile = "a.grf"; });
    form->SelectItem(Top(0));

    DoubleClick(ed().GraphingOnTop1Edit); // empty first on-top: the editor program
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.started[0].program, Guide.EditorProgramPath);
    EXPECT_TRUE(desktop.started[0].arguments.isEmpty());
    DoubleClick(ed().GraphingOnTop2Edit); // empty second on-top: nothing
    // The count stays at one, so the two on-top fields differ when empty: the first starts the
    // editor program and the second does nothing.
    EXPECT_EQ(desktop.started.size(), 1);
    DoubleClick(ed().GraphingFileEdit); // an existing document: the desktop opens it
    ASSERT_EQ(desktop.opened.size(), 1);
    // The item holds the bare name a.grf; it is completed with the plan's folder before the
    // desktop gets it.
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(path("a.grf")));
    int browsed = 0;
    // Counts the times the field browses and returns an empty name, as a cancelled dialog would,
    // so the item stays unchanged.
    ed().GraphingIniEdit->setChooser([&](const QString&, const QString&) {
        ++browsed;
        return QString();
    });
    DoubleClick(ed().GraphingIniEdit); // no action of its own: the field browses
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_FALSE(CurrentPlan->Modified);

    // Lessons without a question maker: the old editor, when it lies beside the launcher.
    DoubleClick(ed().GraphingLessonsEdit);
    // Neither Tiskora nor Morvek exists at this point, so nothing is started.
    EXPECT_EQ(desktop.started.size(), 1);
    // The file appears after the form was opened, so its presence has to be looked up at the
    // double click itself.
    const QString morvek = Touch("Morvek");
    DoubleClick(ed().GraphingLessonsEdit);
    ASSERT_EQ(desktop.started.size(), 2);
    EXPECT_EQ(desktop.started[1].program, morvek);
}

TEST_F(ItemEditor, StatisticsButtonsStartThePrograms)
{
    // This test makes no program files; the fake desktop just records what would be started.
    Guide.StatisticsProgramPath = path("LADRIX");
    Guide.EditorProgramPath = path("Dremlow");
    Guide.QuestionsMakerPath = path("Tiskora");
    Open([](tstartplanning& p) {
        tstarter* i = Add(p, "stat", nullptr, pkStatistics);
        i->StatisticsPart = 5025;
        i->StatisticsFile = "d.dat";
        i->StatisticsOnTopFile2 = "twee.rvf";
        i->StatisticsLessonsFile = "v w.les";
    });
    form->SelectItem(Top(0));
    ed().StatisticsFileButton->click();
    ed().StatisticsIniButton->click();
    ed().StatisticsOnTop2Button->click();
    ed().StatisticsLessonsButton->click();
    ASSERT_EQ(desktop.started.size(), 4);
    EXPECT_EQ(desktop.started[0].program, Guide.StatisticsProgramPath);
    EXPECT_EQ(desktop.started[0].arguments.value(0), "5025");
    EXPECT_EQ(desktop.started[1].arguments.value(0), "0"); // the main menu
    // Apart from the first argument, both starts pass the same list: the button for the settings
    // swaps 5025 for 0 and changes nothing else.
    EXPECT_EQ(desktop.started[1].arguments.mid(1), desktop.started[0].arguments.mid(1));
    // The 0 is for that one start and must not end up in the item.
    EXPECT_EQ(Top(0)->StatisticsPart, 5025);
    EXPECT_EQ(desktop.started[2].program, Guide.EditorProgramPath);
    EXPECT_EQ(desktop.started[2].arguments, QStringList{path("twee.rvf")});
    EXPECT_EQ(desktop.started[3].program, Guide.QuestionsMakerPath);
    // The name contains a space and still arrives as one argument, completed with the folder and
    // without quotes.
    EXPECT_EQ(desktop.started[3].arguments, QStringList{path("v w.les")});
    // Compared as QDir, so a slash at the end or another spelling of the same folder makes no
    // difference.
    for (const auto& s : desktop.started)
        EXPECT_EQ(QDir(s.workingFolder), QDir(dir.path()));
    EXPECT_FALSE(CurrentPlan->Modified);
}

TEST_F(ItemEditor, GraphingItemFitsTheAuthoringPage)
{
    Open([](tstartplanning& p) {
        tstarter* i = Add(p, "Grafieken", nullptr, pkGraphing);
        i->GraphingPart = 1001;
        i->GraphingFile = "a.grf";
        i->GraphingOnTopFile1 = "uitleg.rvf";
        Add(p, "Statistiek", nullptr, pkStatistics)->StatisticsPart = 5025;
        Add(p, "Kaart", nullptr, pkMap);
        Add(p, "Algebrakit", nullptr, pkAlgebrakit)->AlgebrakitNode = 3;
    });
    // These three items are drawn for a person to look at, without a check of their own.
    for (int n : {1, 2, 3}) {
        form->SelectItem(Top(n));
        KeepPicture(form->grab(), QStringLiteral("item-editor-kind-%1.png").arg(Top(n)->Kind));
    }
    form->SelectItem(Top(0));
    for (QSize size : {QSize(1000, 700), QSize(800, 700)}) {
        SCOPED_TRACE(size.width());
        // Qt does not make a window smaller than its layout's minimum, so a page that is too wide
        // shows up as a form wider than asked.
        form->resize(size);
        QApplication::processEvents();
        EXPECT_EQ(form->width(), size.width()); // the editor is no wider than a small screen
        // Every field of the page and the parameter-file button can be reached.
        for (QWidget* w : std::initializer_list<QWidget*>{ed().GraphingFileEdit, ed().GraphingLessonsEdit, ed().Button6,
                 form->ComboBox1, ed().LMDCheckBox1, ed().LMDSpinEdit4})
            EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->metaObject()->className();
        KeepPicture(form->grab(), QStringLiteral("item-editor-graphing-%1.png").arg(size.width()));
    }
    // A maximised window on an 800 by 600 screen, below a title bar: everything fits
    // and the buttons, the item editor and the page editor can all be reached.
    form->resize(800, 560);
    QApplication::processEvents();
    // If the minimum were above 560, the resize would stop there and the height check below would
    // fail as well; this line names the cause.
    EXPECT_LE(form->minimumSizeHint().height(), 560);
    EXPECT_EQ(form->height(), 560);
    // visibleRegion is empty for a widget that is hidden or clipped away completely; one that is
    // partly in view passes.
    for (QWidget* w : std::initializer_list<QWidget*>{form->NewItemButton, form->ComboBox4, static_cast<QWidget*>(form->editor)})
        EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->metaObject()->className();
    KeepPicture(form->grab(), QStringLiteral("authoring-800x560.png"));
}
