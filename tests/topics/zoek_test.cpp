/*
 * Plays the find-the-formula window as a pupil would: start an exercise, try formulas, skip, use
 * the hint table, and answer the questions that appear. The Window helper loads the built-in list
 * into the global ExerciseList and prepares the form. After that startzoeken puts the exercise in
 * Working, Try plots an attempt, and Game records the outcome in Scores and Banner. Dialogs are
 * answered by script objects or replacement functions installed before the action that opens them,
 * since a real dialog would wait for a user. Panel7 being visible is the sign that an exercise
 * still has to be chosen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/windowsize.h"
#include "../support/topicprint.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "plotting/filechooser.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/tablestart.h"
#include "shell/documents.h"
#include "shell/programstate.h"
#include "formula/editnode.h"
#include "topics/def4.h"
#include "topics/zoek.h"

namespace {

// The window on the built-in list, as the opener prepares it.
struct Window {
    // The members exist before this body runs, so the profile values are set after the form is
    // constructed but before prepareform. The globals are cleared first so that a list from an
    // earlier test cannot remain.
    explicit Window(int attempts = 30, int yis = 0)
    {
        scope.profile.aantalpogingen = attempts;
        scope.profile.yis = yis;
        ExerciseList.reset();
        ExerciseListFileName.clear();
        ExerciseList = tzoeklijst::CreateDefault(w.Formule1);
        w.FillCategories(*ExerciseList, true);
        w.prepareform();
        w.show();
    }
    // The list was created with w.Formule1, so it is released here, while the form still exists; w
    // and then scope are destroyed after this body.
    ~Window()
    {
        w.SingleGraph = true; // closing asks nothing
        ExerciseList.reset();
    }
    // Calls the plot handler directly, so an attempt is made even while the plot button is
    // disabled.
    void Try(const QString& text)
    {
        w.Formule1->SetFunction(tfunctie::CreateFromText(text, w.Formule1));
        w.plotbuttonClick();
    }
    void ShowSidePanel()
    {
        // The button is a toggle: clicking it when it is already checked would hide the panel
        // again.
        if (!w.SpeedButton10->isChecked())
            w.SpeedButton10->click();
    }
    // An exercise started at 800 by 600 with the hint table's page shown.
    void ShowHintTable()
    {
        // The panel and the size come before startzoeken, and the events are processed last so
        // that the table is laid out before a test measures or clicks its cells.
        ShowSidePanel();
        ShowAt800x600(w);
        w.startzoeken();
        w.PageControl1->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }
    // The text of the formula being sought, so trying it gives a correct attempt. It needs a
    // started exercise, because Working is dereferenced; a formula without text gives an empty
    // string.
    QString Hidden() const { return w.Working->Formula->GetFormulaText().value_or(QString()); }
    TProfileScope scope;
    TZoekform w;
};

} // namespace

TEST(FindFormulaWindow, OpensOnTheBuiltInList)
{
    Window win;
    ASSERT_EQ(win.w.ComboBox1->count(), 2);
    EXPECT_EQ(win.w.ComboBox1->itemText(0), " Rechte");
    EXPECT_EQ(win.w.ComboBox1->itemText(1), " Parabool");
    EXPECT_EQ(win.w.Label6->text(), "van  12");
    EXPECT_TRUE(win.w.BitBtn5->isEnabled());
    // Nothing started: the axes of x -5..5, y -3..3.
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.View.XMin), -5);
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.View.YMax), 3);
    EXPECT_FALSE(win.w.plotbutton->isEnabled());
    EXPECT_FALSE(win.w.volgendebutton->isEnabled());
    // No formula to type yet; the banner has its own small size at 800 by 600 too.
    ShowAt800x600(win.w);
    EXPECT_FALSE(win.w.Formule1->isVisible());
    EXPECT_FALSE(win.w.Formule1->isEnabled());
    EXPECT_EQ(win.w.PaintBox2->size(), QSize(134, 30));
    win.w.startzoeken();
    EXPECT_TRUE(win.w.Formule1->isVisible());
    EXPECT_TRUE(win.w.Formule1->isEnabled());
    EXPECT_EQ(win.w.PaintBox2->size(), QSize(134, 30));

    // A list without exercises leaves nothing to start.
    tzoeklijst empty;
    // The category exists but holds no exercise. zetmax has to run after the refill to bring the
    // start button and the number field in line with that.
    empty.AddCategory("Leeg");
    win.w.FillCategories(empty, false);
    win.w.zetmax();
    EXPECT_FALSE(win.w.BitBtn5->isEnabled());
    EXPECT_FALSE(win.w.SpinEdit1->isEnabled());
}

// Goes through three exercises in one window: skipped without an attempt, skipped after a wrong
// attempt, and solved. Scores keeps growing across exercises, while Attempts holds those of the
// current exercise.
TEST(FindFormulaWindow, CorrectWrongAndSkipped)
{
    Window win;
    win.w.startzoeken();
    ASSERT_TRUE(win.w.Working);
    EXPECT_FALSE(win.w.Panel7->isVisible());
    {
        // A script without answers records what is shown. The braces end it before the next script
        // is installed.
        TDialogScript none; // "Volgende" before any attempt asks nothing
        win.w.volgendebuttonClick();
        EXPECT_TRUE(none.shown().isEmpty());
    }
    // Skipping an untouched exercise leaves no score line, yet the number still moves on from 1 to
    // 2.
    EXPECT_TRUE(win.w.Game.Scores.empty());
    EXPECT_EQ(win.w.SpinEdit1->value(), 2);

    win.w.startzoeken();
    win.Try("y = 1000");
    EXPECT_EQ(win.w.Game.Banner, bsWrong);
    TDialogScript script;
    script.answer(mrYes);
    win.w.volgendebuttonClick();
    EXPECT_EQ(script.messages(), QStringList{"Oplossing niet gevonden. Wil je een nieuwe opgave?"});
    // One line for the wrong attempt and one for the skip.
    ASSERT_EQ(win.w.Game.Scores.size(), 2u);
    EXPECT_EQ(win.w.Game.Scores[1].Kind, tscore::KindSkipped);
    EXPECT_FALSE(win.w.Game.Scores[1].Found);

    win.w.startzoeken();
    win.Try(win.Hidden());
    EXPECT_EQ(win.w.Game.Banner, bsCorrect);
    EXPECT_TRUE(win.w.Game.Scores.back().Found);
    EXPECT_TRUE(win.w.Listed->Done);
    EXPECT_FALSE(win.w.nieuwepoging->isEnabled());
    // The wrong attempt at the previous exercise is gone from this list; the one entry is the
    // correct attempt.
    EXPECT_EQ(win.w.Attempts.size(), 1u);
}

// The plot button follows the formula check that runs during painting, so a grab is needed after a
// change before the button's state can be tested.
TEST(FindFormulaWindow, PlotWaitsForTheNextEdit)
{
    Window win;
    win.w.startzoeken();
    win.Try("y = 1000");
    win.w.Formule1->grab(); // the control checks its formula when it paints
    EXPECT_FALSE(win.w.plotbutton->isEnabled()); // the same attempt is not plotted twice
    win.w.Formule1->InsertText("1");
    win.w.Formule1->grab();
    EXPECT_TRUE(win.w.plotbutton->isEnabled());

    win.Try(win.Hidden());
    win.w.Formule1->grab();
    EXPECT_FALSE(win.w.plotbutton->isEnabled()); // found: nothing more to plot
    // One wrong and one correct attempt; plotting the formula again after the edit was not needed
    // to count them.
    EXPECT_EQ(win.w.Game.Scores.size(), 2u);
}

TEST(FindFormulaWindow, AttemptLimitMarksTheExerciseDone)
{
    Window win(30);
    win.w.startzoeken();
    // nieuwepogingClick reopens the exercise after a wrong attempt. The thirtieth attempt reaches
    // the limit given to Window.
    for (int i = 0; i < 30; ++i) {
        win.Try("y = 1000");
        win.w.nieuwepogingClick();
    }
    EXPECT_TRUE(win.w.Game.Finished);
    {
        // An exercise that ran out of attempts counts as finished, so moving on asks no
        // confirmation.
        TDialogScript none;
        win.w.volgendebuttonClick();
        EXPECT_TRUE(none.shown().isEmpty());
    }
    // Going back to the finished exercise shows the notice in the label; starting it anyway asks
    // first. Answering no leaves the window at choosing, with Panel7 visible.
    win.w.SpinEdit1->setValue(1);
    win.w.checkfunctie();
    EXPECT_EQ(win.w.Label1->text(), "Dit voorschrift is al gedaan");
    TDialogScript no;
    no.answer(mrNo);
    win.w.startzoeken();
    EXPECT_EQ(no.messages(), QStringList{"Dit voorschrift is al gedaan\nToch doorgaan"});
    EXPECT_TRUE(win.w.Panel7->isVisible());
}

TEST(FindFormulaWindow, ScrollBarsMoveTheSampledView)
{
    Window win;
    win.w.startzoeken();
    // The scrolled view is computed from StartView, not from the current view. One unit moves it
    // 1.5% of the width: 10 units of a width of 8 give 1.2, so -4..4 becomes -2.8..5.2.
    win.w.StartView = TZoekView{-4, 4, -3, 3};
    win.w.ScrollBar3->setValue(10);
    EXPECT_NEAR(static_cast<double>(win.w.View.XMin), -2.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(win.w.View.XMax), 5.2, 1e-12);
}

TEST(FindFormulaWindow, FreshFormulaPrefixes)
{
    // With yis at 1 the name stands behind the equals sign and the pupil types in front of it, so
    // the cursor has to be at the front both at the start and after wiping.
    Window win(30, 1);
    win.w.startzoeken();
    // Three blanks when an exercise starts, two after "Formule wissen".
    EXPECT_EQ(ExerciseStartText("y", 3), "   = y");
    EXPECT_EQ(ExerciseStartText("y", 2), "  = y");
    // FormulaText leaves out the leading blanks that the start text contains.
    EXPECT_EQ(win.w.Formule1->FormulaText().value_or("?"), "= y");
    EXPECT_TRUE(win.w.Formule1->GetRoot()->CursorAtFront);
    win.w.speedbutton1Click();
    EXPECT_TRUE(win.w.Formule1->GetRoot()->CursorAtFront);
}

TEST(FindFormulaWindow, DamagedFileKeepsTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kapot.SRC");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data contains zero bytes; without it the write would stop at
    // the first one.
    f.write("\x05\x00\x00\x00\x01\x07", 6);
    f.close();

    Window win;
    const tzoeklijst* before = ExerciseList.get();
    // Answers the file dialog with the damaged file. The function refers to the local path, so the
    // previous one must be put back before this test ends.
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest&) {
        return TFileDialogReply{true, path, 1};
    });
    TDialogScript script;
    script.answer(mrOk);
    win.w.SpeedButton15Click();
    SetFileDialogAnswerer(previous);
    EXPECT_EQ(script.messages(), QStringList{"Het bestand " + path + " kan niet worden gelezen."});
    // Comparing the pointers shows that the same list object is still in place, not a rebuilt one
    // with equal content.
    EXPECT_EQ(ExerciseList.get(), before);
    EXPECT_EQ(win.w.ComboBox1->count(), 2);
    win.w.startzoeken();
    EXPECT_TRUE(win.w.Working);
}

TEST(FindFormulaWindow, HintTableClicksAndKeys)
{
    Window win;
    win.ShowHintTable();
    QCoreApplication::processEvents();
    TDrawGrid& grid = *win.w.DrawGrid2;
    // Sets a known table start, so that a step in the test does not depend on the one before.
    auto at = [&](Extended start, Extended step) {
        win.w.HintStart.Start = start;
        win.w.HintStart.Step = step;
    };
    // Clicks the x column in row 3. Row 0 is the header, so with start 0 and step 1 this row shows
    // x = 2.
    auto click = [&](Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid.viewport(), button, keys, grid.CellRect(0, 3).center());
    };
    auto expect = [&](double start, double step, const char* what) {
        EXPECT_NEAR(static_cast<double>(win.w.HintStart.Start), start, 1e-12) << what;
        EXPECT_NEAR(static_cast<double>(win.w.HintStart.Step), step, 1e-12) << what;
    };

    at(0, 1);
    // Zooming keeps the clicked x in its row: 2 - 2 * 0.1 gives the start 1.8. The right click
    // reverses it: 2 - 2 * 1 = 0.
    click(Qt::LeftButton);
    expect(1.8, 0.1, "left click on row 3 zooms in");
    click(Qt::RightButton);
    expect(0, 1, "right click on row 3 zooms out");
    // Here 2 - 2 * 10 would give -18; the start expected is -20, a multiple of the new step.
    click(Qt::LeftButton, Qt::ControlModifier);
    expect(-20, 10, "Ctrl with the left button zooms out");
    at(0, 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 3).center());
    expect(0, 1, "the value column does not zoom");

    grid.setFocus();
    grid.SetRow(1);
    // A page is five steps, so start 0 becomes 5 and Page Up brings it back.
    QTest::keyClick(&grid, Qt::Key_PageDown);
    expect(5, 1, "Page Down");
    QTest::keyClick(&grid, Qt::Key_PageUp);
    expect(0, 1, "Page Up");
    // The row's point is marked in blue on the graph, not in the picture behind it.
    QPoint pixel;
    // The index counts data rows from 0, so grid row 1 is index 0. The pixel is the centre of the
    // mark; five pixels to the right still lies on it.
    ASSERT_TRUE(HintMarkPixel(*win.w.Working->Formula, win.w.HintStart, 0, win.w.Mapping, pixel));
    EXPECT_EQ(win.w.PaintBox1->Screen.pixelColor(pixel + QPoint(5, 0)), QColor(Qt::blue));
    EXPECT_NE(win.w.PaintBox1->Base.pixelColor(pixel + QPoint(5, 0)), QColor(Qt::blue));
    // At the edge of the table an arrow key shifts the start by one step instead of moving the
    // row: Up gives -1, and Down on the last row returns to 0.
    QTest::keyClick(&grid, Qt::Key_Up);
    expect(-1, 1, "Up on the first row");
    grid.SetRow(grid.RowCount() - 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    expect(0, 1, "Down on the last row");
}

TEST(FindFormulaWindow, HintTableColumnsKeepTheirWidthWhateverThePupilDoes)
{
    Window win;
    win.ShowHintTable();
    TDrawGrid& grid = *win.w.DrawGrid2;
    grid.setFocus();
    grid.SetRow(1);
    // Once over both pages: the columns may grow to the widest value there.
    QTest::keyClick(&grid, Qt::Key_PageDown);
    QTest::keyClick(&grid, Qt::Key_PageUp);
    // Measured after both pages have been seen, because growth up to this point is allowed and any
    // later change is not.
    const int widths[2] = {grid.ColWidth(0), grid.ColWidth(1)};
    for (int i = 0; i < 6; ++i) {
        // Even rounds go down and odd rounds go up, so the six presses stay on the two pages
        // already seen. Preparing the table again in between must not change the widths either.
        QTest::keyClick(&grid, i % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
        win.w.preparetabel();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(grid.ColWidth(0), widths[0]);
    EXPECT_EQ(grid.ColWidth(1), widths[1]);
}

TEST(FindFormulaWindow, HintTableStartValuesDialog)
{
    Window win;
    win.w.startzoeken();
    win.w.HintStart.Start = 0;
    win.w.HintStart.Step = 1;
    // Replaces running the dialog. The function receives the dialog filled with the current start
    // and step; returning true stands for OK and false for Cancel.
    const TStartDialogRunner previous = SetStartDialogRunner([](Twaardenform& d) {
        EXPECT_DOUBLE_EQ(static_cast<double>(d.StartRecord.Step), 1);
        d.StartRecord.Start = 2;
        d.StartRecord.Step = 0.5;
        return true;
    });
    win.w.SpeedButton6Click();
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.HintStart.Start), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.HintStart.Step), 0.5);
    SetStartDialogRunner([](Twaardenform& d) {
        // Start is changed before cancelling, so the test shows that an edited value is dropped,
        // not merely that nothing was entered.
        d.StartRecord.Start = 7;
        return false;
    });
    win.w.SpeedButton6Click();
    SetStartDialogRunner(previous);
    EXPECT_DOUBLE_EQ(static_cast<double>(win.w.HintStart.Start), 2); // cancelled: kept

    // "Origineel" goes back to the ticks on the next painting.
    win.w.SpeedButton7Click();
    EXPECT_EQ(win.w.HintStart.Step, NoValue);
}

TEST(FindFormulaWindow, ScoresShowOnlyOnTheirPage)
{
    Window win;
    // isVisible is false as long as a parent is hidden, so without the side panel the check on
    // page 2 could not succeed.
    win.ShowSidePanel();
    win.w.PageControl1->setCurrentIndex(1);
    win.w.startzoeken();
    win.Try("y = 1000");
    EXPECT_FALSE(win.w.DrawGrid1->isVisible());
    win.w.PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(win.w.DrawGrid1->isVisible());
    // The header and the line of the single attempt.
    EXPECT_EQ(win.w.DrawGrid1->RowCount(), 2);
}

// Cancel stays with the current exercise, Yes returns to choosing, and No closes the window. While
// choosing there is nothing to ask and the window closes immediately.
TEST(FindFormulaWindow, MainMenuAsksForANewExercise)
{
    Window win;
    {
        TDialogScript none; // choosing: closes at once
        win.w.BitBtnMenu->click();
        EXPECT_TRUE(none.shown().isEmpty());
        EXPECT_FALSE(win.w.isVisible());
    }
    // The click above closed the window, so it has to be shown again before the question can be
    // tested.
    win.w.show();
    win.w.startzoeken();
    const QStringList question{"Wil je een nieuwe opgave?"};
    {
        TDialogScript cancel;
        cancel.answer(mrCancel);
        win.w.BitBtnMenu->click();
        EXPECT_EQ(cancel.messages(), question);
        EXPECT_TRUE(win.w.isVisible());
        EXPECT_FALSE(win.w.Panel7->isVisible());
    }
    {
        TDialogScript yes;
        yes.answer(mrYes);
        win.w.BitBtnMenu->click();
        EXPECT_EQ(yes.messages(), question);
        EXPECT_TRUE(win.w.isVisible());
        EXPECT_TRUE(win.w.Panel7->isVisible()); // a new exercise to choose
    }
    win.w.startzoeken();
    TDialogScript no;
    no.answer(mrNo);
    win.w.BitBtnMenu->click();
    EXPECT_EQ(no.messages(), question);
    EXPECT_FALSE(win.w.isVisible());
}

TEST(FindFormulaWindow, PupilsSetFormulasForEachOther)
{
    // A limit of one attempt, so that the wrong attempt further on would finish the exercise if
    // the limit applied here.
    Window win(1);
    {
        // The script must exist before the click, because the dialog runs and is answered inside
        // that click.
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& def = static_cast<Tdefform4&>(d);
            EXPECT_EQ(def.windowTitle(), "Voorschrift opgeven die een ander moet zoeken");
            // isVisibleTo asks whether the button would show together with the dialog, whatever
            // the state of the dialog itself.
            EXPECT_FALSE(def.BitBtn3->isVisibleTo(&def));
            EXPECT_FALSE(def.HelpBtn->isVisibleTo(&def));
            def.Formule1->InsertText("x+1");
            EXPECT_TRUE(def.ClickOk());
        });
        win.w.SpeedButton5->click();
        EXPECT_EQ(dialogs.captions().size(), 1);
    }
    // Confirming the dialog starts the exercise without startzoeken. Listed is null because the
    // formula does not come from the list.
    ASSERT_TRUE(win.w.Working);
    EXPECT_EQ(win.w.SetCount, 1);
    EXPECT_EQ(win.w.Listed, nullptr);
    EXPECT_FALSE(win.w.Panel7->isVisible());

    // No attempt limit here: a wrong attempt with "aantalpogingen" 1 leaves it open.
    win.Try("y = x");
    EXPECT_FALSE(win.w.Game.Finished);
    EXPECT_TRUE(win.w.nieuwepoging->isEnabled());
    win.w.nieuwepogingClick();
    win.Try("y = x + 1");
    EXPECT_EQ(win.w.Game.Banner, bsCorrect);
    // The wrong and the correct attempt belong to the same formula, so both lines carry number 1.
    ASSERT_EQ(win.w.Game.Scores.size(), 2u);
    for (const tscore& s : win.w.Game.Scores) {
        EXPECT_EQ(s.Kind, tscore::KindSetByPupil);
        EXPECT_EQ(s.Number, 1);
    }
    EXPECT_FALSE(ExerciseList->Exercises(0)[0]->Done); // the list's exercise is untouched

    // Found: "Volgende" asks nothing and lets the next pupil set one; Cancel ends the mode.
    TDialogScript none;
    TDefinitionDialogScript cancel;
    cancel.cancel();
    win.w.volgendebuttonClick();
    EXPECT_TRUE(none.shown().isEmpty());
    EXPECT_EQ(cancel.captions().size(), 1);
    EXPECT_FALSE(win.w.SpeedButton5->isChecked());
    EXPECT_TRUE(win.w.Panel7->isVisible());
}

TEST(FindFormulaWindow, PreviewOfTheExerciseDialog)
{
    TProfileScope scope;
    Tdefform4 dlg;
    // The dialog does not come from an exercise list here, so it is given an exercise of its own
    // to edit.
    dlg.Exercise = tzoekfunctie::Create();
    dlg.show();
    dlg.SetNames("x", "y");
    dlg.SpeedButton1Click();
    dlg.Formule1->InsertText("x^2");
    bool seen = false;
    // Queued before BitBtn3Click, because that call opens the preview and runs its event loop. The
    // function runs inside that loop, checks the preview and closes it, which lets the call
    // return.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<TZoekform*>(top);
            if (!w || !w->isVisible())
                continue;
            seen = true;
            EXPECT_TRUE(w->SingleGraph);
            EXPECT_EQ(w->windowTitle(), "Toon de grafiek van de functie");
            EXPECT_EQ(w->plotbutton->text(), "Toon grafiek");
            EXPECT_FALSE(w->Panel7->isVisible());
            EXPECT_EQ(w->Formule1->FormulaText().value_or("?"), "y = x^2");
            // The buttons have different types; the casts give the list one element type.
            for (QWidget* hidden : {(QWidget*)w->SpeedButton15, (QWidget*)w->SpeedButton5,
                     (QWidget*)w->SpeedButton10, (QWidget*)w->BitBtnHelp, (QWidget*)w->BitBtnClipboard})
                EXPECT_FALSE(hidden->isVisible()) << hidden->property("text").toString().toStdString();
            EXPECT_TRUE(w->BitBtnMenu->isVisible());
            // Changes made here stay here.
            w->Formule1->InsertText("+1");
            w->plotbuttonClick();
            w->close();
        }
    });
    dlg.BitBtn3Click();
    // Without this check the test would also pass if no preview had appeared, since the
    // expectations inside the timer function would not have run.
    EXPECT_TRUE(seen);
    // The preview added "+1" to its own formula and plotted it; the exercise must still hold the
    // text typed in the dialog.
    EXPECT_EQ(dlg.Exercise->Formula->GetFormulaText().value_or("?"), "y = x^2");
}

// Pictures to look at (PLOTMIRA_PICTURES): choosing, and the table after an attempt.
TEST(FindFormulaWindow, Pictures)
{
    if (PictureFolder().isEmpty())
        GTEST_SKIP() << "PLOTMIRA_PICTURES is not set";
    Window win;
    win.scope.profile.left_to_right = true;
    win.ShowSidePanel();
    ShowAt800x600(win.w);
    KeepPicture(win.w.grab(), "zoek-choosing.png");
    win.w.startzoeken();
    win.Try("y = x");
    win.w.PageControl1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    win.w.grab(); // the cells start the table; the grid takes its size afterwards
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    KeepPicture(win.w.grab(), "zoek-tabel.png");
    win.w.PageControl1->setCurrentIndex(2);
    KeepPicture(win.w.grab(), "zoek-scores.png");
    // A wrong attempt followed by the right one, so the attempts page has one of both to show.
    win.w.nieuwepogingClick();
    win.Try(win.Hidden());
    win.w.PageControl1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    KeepPicture(win.w.grab(), "zoek-attempts.png");

    TZoekform preview;
    // The preview gets its own copy, so the exercise in the first window stays as it is. Working
    // and SingleGraph are set before prepareform, which prepares the form from them.
    preview.Working = tzoekfunctie::CreateCopy(*win.w.Working);
    preview.SingleGraph = true;
    preview.prepareform();
    preview.maakunvisible();
    ShowAt800x600(preview);
    KeepPicture(preview.grab(), "zoek-preview.png");
}

// "Printer" prints the window below its toolbar, framed in black.
TEST(FindFormulaWindow, PrinterPrintsTheWindowBelowTheToolbar)
{
    Window win;
    const TPrintout out = PrintTopicWindow(win.w);
    // The central widget excludes the toolbar, so equal sizes show that the toolbar was left out.
    // Two opposite corners being black touch all four sides of the frame.
    EXPECT_EQ(out.picture.size(), win.w.centralWidget()->size());
    EXPECT_EQ(out.picture.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(out.picture.pixelColor(out.picture.width() - 1, out.picture.height() - 1), QColor(Qt::black));
    ExpectPrintedAsPlaced(out);
}
