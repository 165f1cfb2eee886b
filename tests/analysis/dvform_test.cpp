// The first-order equation window offscreen: its first state, the step dialog, runs
// started, stepped and stopped, replay on zoom and resize, the fields and the
// definition dialog's checks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "analysis/defdv.h"
#include "analysis/dvform.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/loadmessages.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "tests/support/pictures.h"
#include "tests/support/topicprint.h"
#include "tests/support/runkeys.h"

namespace {

// A document with formula `text` over t and y, complete.
void UseFormula(const QString& text)
{
    CurrentDiffEqDocument = tdvobject::Create();
    CurrentDiffEqDocument->Formula = tfunctie::CreateFromText(text);
    // Compiling comes after the text is parsed and needs the document's axes, which name the
    // horizontal variable.
    CompileFunction(*CurrentDiffEqDocument->Formula, *CurrentDiffEqDocument->Axes, false);
    // Set by hand here; in the program the definition dialog sets it when OK accepts the fields.
    CurrentDiffEqDocument->Complete = true;
}

// Each test gets a shown window on the equation y' = y with a paint box of 500 by 400 pixels, so
// that pixel positions and step counts can be predicted. Tests that need another equation call
// UseFormula and then prepareform again.
class DiffEqWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The comma is set before the window is built, so that its first captions, such as "0,1",
        // are already written with it.
        SetDecimalSeparator(QLatin1Char(','));
        UseFormula(QStringLiteral("y"));
        window = std::make_unique<Tdvform>();
        window->resize(800, 600);
        window->prepform();
        window->prepareform();
        window->show();
        // Resized after show, because showing a window activates its layout, which could give the
        // paint box another size. The redraw that follows then works with 500 by 400.
        window->PaintBox1->resize(500, 400);
        window->rebuildscherm();
    }
    void TearDown() override
    {
        window.reset();
        // The separator is global; tests without this fixture expect the point.
        SetDecimalSeparator(QLatin1Char('.'));
    }
    std::unique_ptr<Tdvform> window;
};

TEST_F(DiffEqWindow, FreshDocumentShowsItsCaptionsAndRefusesAZeroStep)
{
    EXPECT_EQ(window->Label7->text(), QStringLiteral("Rekenstap  0,1"));
    EXPECT_EQ(window->XLabel->text(), QStringLiteral("t :"));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("..."));
    EXPECT_FALSE(window->Stopbutton->isEnabled());

    TDialogScript script;
    // The first AskStep uses up two answers, the "0" and the OK on its refusal, and leaves the
    // step alone. The second AskStep takes "-0,2".
    script.answerText(QStringLiteral("0")).answer(mrOk).answerText(QStringLiteral("-0,2"));
    window->AskStep();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Kies getal ongelijk 0"));
    // An exact comparison is possible because the refused input may not touch the old value at
    // all.
    EXPECT_EQ(window->Step, 0.1L);
    window->AskStep();
    // A negative step is accepted, only zero is not. The value has gone through text, hence the
    // small tolerance.
    EXPECT_NEAR(static_cast<double>(window->Step), -0.2, 1e-15);
    EXPECT_EQ(window->Label7->text(), QStringLiteral("Rekenstap  -0,2"));
}

TEST_F(DiffEqWindow, UndefinedStartIsRefusedWithARedDot)
{
    // At the origin 1/y divides by zero, so the start point has no slope. UseFormula makes a new
    // document object, and prepareform has to run again for the window to take it up.
    UseFormula(QStringLiteral("1/y"));
    window->prepareform();
    window->CurX = 0;
    window->CurY = 0;
    window->ElementVisible = true;
    TDialogScript script;
    script.answer(mrOk);
    window->StartClick();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Neem een ander begin punt")});
    // A refused start may leave neither a running calculation nor an empty record behind.
    EXPECT_FALSE(window->Run.Busy());
    EXPECT_TRUE(window->Solutions.empty());
    window->updatescherm();
    // This is the window's own conversion, pixel = scale * value + offset, written out for the
    // point (0, 0).
    const QPoint px(RoundToPixel(window->Mapping.XScale * 0 + window->Mapping.XOffset),
        RoundToPixel(window->Mapping.YScale * 0 + window->Mapping.YOffset));
    EXPECT_EQ(window->PaintBox1->Screen.pixelColor(px), QColor(Qt::red));
    // The dot's radius is a third of the element size. The checks lie one pixel inside it and two
    // outside, so rounding at the rim cannot decide the test.
    const int r = window->ElementSize / 3;
    EXPECT_EQ(window->PaintBox1->Screen.pixelColor(px + QPoint(r - 1, 0)), QColor(Qt::red));
    EXPECT_NE(window->PaintBox1->Screen.pixelColor(px + QPoint(r + 2, 0)), QColor(Qt::red));
}

TEST_F(DiffEqWindow, StartStepsStopLeaveARecordAndTheNextStartRunsBack)
{
    window->SpeedButton0->click(); // "Stap": one step per "Doorgaan"
    window->CurX = 0;
    window->CurY = 1;
    window->StartClick();
    ASSERT_TRUE(window->Run.Busy());
    EXPECT_TRUE(window->Stopbutton->isEnabled());
    EXPECT_FALSE(window->Startbutton->isEnabled());
    for (int i = 0; i < 3; ++i)
        window->doorgaanbutton->click();
    // Read before Stop, to compare with the record made there. The check asks for at least three
    // steps because Start itself may already have taken some.
    const int steps = window->Run.Count();
    EXPECT_GE(steps, 3);
    window->Stopbutton->click();
    EXPECT_FALSE(window->Run.Busy());
    ASSERT_EQ(window->Solutions.size(), 1u);
    EXPECT_EQ(window->Solutions[0].count, steps);
    // Stopping puts the current point back at the start (0, 1), so that the next run leaves from
    // the same place in the other direction.
    EXPECT_EQ(window->CurX, 0);
    EXPECT_EQ(window->CurY, 1);
    EXPECT_TRUE(window->Reverse);
    EXPECT_TRUE(window->Startbutton->isEnabled());

    // Stop when idle changes nothing.
    window->sluitenoplossen();
    // The stop method is called directly, without the button. A call that did not notice the idle
    // state would add a second record or turn Reverse back to false.
    EXPECT_EQ(window->Solutions.size(), 1u);
    EXPECT_TRUE(window->Reverse);

    // The next Start runs the other way.
    window->StartClick();
    window->doorgaanbutton->click();
    // With the start at x = 0 and a positive step, a negative x can only come from running
    // backwards.
    EXPECT_LT(window->Run.Forward().x, 0);
    window->Stopbutton->click();
    EXPECT_EQ(window->Solutions.size(), 2u);
}

TEST_F(DiffEqWindow, ZoomReplaysCurvesInAquaAndAResizeKeepsARun)
{
    // The method is fixed before the run because the colour of a replayed curve depends on it, and
    // aqua is looked for below.
    window->SetMethod(0);
    window->SpeedButton0->click();
    window->CurX = 0;
    window->CurY = 0.5L;
    window->StartClick();
    for (int i = 0; i < 4; ++i)
        window->doorgaanbutton->click();
    const int steps = window->Run.Count();
    window->Stopbutton->click();
    window->Zoom(true);
    // Replay draws one segment for each recorded step, so both counts must agree.
    EXPECT_EQ(window->ReplaySegmentsDrawn, steps);
    bool aqua = false;
    const QImage& base = window->PaintBox1->Base;
    // Both loop conditions test the flag, so the search ends at the first aqua pixel.
    for (int y = 0; y < base.height() && !aqua; ++y)
        for (int x = 0; x < base.width() && !aqua; ++x)
            aqua = base.pixelColor(x, y) == QColor(0, 255, 255);
    EXPECT_TRUE(aqua);

    // A resize in the middle of a run redraws and keeps it going.
    window->StartClick();
    window->doorgaanbutton->click();
    window->doorgaanbutton->click();
    window->PaintBox1->resize(400, 300);
    // The calculation and its controller each keep a state of their own; a resize that stopped
    // just one of them would leave the window inconsistent.
    EXPECT_TRUE(window->Run.Busy());
    EXPECT_TRUE(window->RunControl->Running());
    window->doorgaanbutton->click();
    // Two steps before the resize and one after it make at least three; a run started afresh by
    // the resize would have lost the first two.
    EXPECT_GE(window->Run.Count(), 3);
}

TEST_F(DiffEqWindow, ZoomRefusalsAndOriginal)
{
    TDialogScript script;
    script.answer(mrOk).answer(mrOk);
    // Units of 1e-13 per pixel: the middle half is narrower than 1e-10.
    window->Mapping.XUnitsPerPixel = 1e-13L;
    // The box is 500 pixels wide and so covers 500 * 1e-13 = 5e-11; its middle half is 2.5e-11.
    // The y scale is negative because pixel rows count downwards while y counts upwards.
    window->Mapping.YUnitsPerPixel = -1e-13L;
    const TViewBounds before = window->View;
    window->Zoom(false);
    EXPECT_EQ(window->View.XMax, before.XMax);
    window->View = TViewBounds{-4e9L, 4e9L, -4e9L, 4e9L};
    // The redraw brings Mapping in line with the new view, in place of the tiny scales set by hand
    // above.
    window->rebuildscherm();
    window->Zoom(true);
    EXPECT_EQ(window->View.XMax, 4e9L); // zooming out would reach +-8e9
    EXPECT_EQ(script.messages(),
        (QStringList{QStringLiteral("Gebied te klein. Kan niet zoomen"), QStringLiteral("Gebied te groot. Kan niet zoomen")}));

    CurrentDiffEqDocument->Axes->YMin = 0;
    CurrentDiffEqDocument->Axes->YMax = 0;
    CurrentDiffEqDocument->Axes->XMin = -5;
    CurrentDiffEqDocument->Axes->XMax = 5;
    // Equal y bounds give no height to draw in. The view must then get -5 to 5 for y, the same as
    // for x.
    window->origineel();
    EXPECT_EQ(window->View.YMin, -5);
    EXPECT_EQ(window->View.YMax, 5);
}

TEST_F(DiffEqWindow, RandomFieldDraws2601ElementsFromTheInjectedSource)
{
    int calls = 0;
    // Half the bound is a valid and repeatable result, and the counter shows how often the window
    // asks for a number.
    window->RandomSource = [&calls](int bound) {
        ++calls;
        return bound / 2;
    };
    // Set before the box is checked, because checking it draws the field at once, with no separate
    // redraw call.
    CurrentDiffEqDocument->RandomField = true;
    window->CheckBox1->setChecked(true);
    // Each element takes two random numbers, so twice the element count is asked for, with no
    // retries.
    EXPECT_EQ(calls, 2 * Tdvform::RandomElementCount);
    EXPECT_EQ(window->FieldElementsDrawn, Tdvform::RandomElementCount);
}

TEST_F(DiffEqWindow, ManyDecimalsShowEightDigits)
{
    // One third has no finite decimal form, so four and eight digits are sure to give different
    // texts.
    window->CurX = 1.0L / 3;
    window->CurY = 1;
    window->ElementVisible = true;
    window->updatescherm();
    EXPECT_EQ(window->numberedit2->text(), FormatValue(4, window->CurX));
    window->DecimalsAction->setChecked(true);
    window->updatescherm();
    EXPECT_EQ(window->numberedit2->text(), FormatValue(8, window->CurX));
    // Guards the two checks above: if both formats gave the same text, they would pass without
    // proving anything.
    EXPECT_GT(window->numberedit2->text().size(), FormatValue(4, window->CurX).size());
}

TEST_F(DiffEqWindow, FailedOpenKeepsDocumentAndNameAndFailedSaveSaysSo)
{
    // The process number in the name keeps test programs that run side by side out of each other's
    // folder.
    const QString dir = QDir::tempPath() + QStringLiteral("/dvform_test_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    const QString good = dir + QStringLiteral("/goed.dvg");
    // With a name already set, Save writes to it without asking for one.
    FirstOrderFileName = good;
    TDialogScript script;
    // One OK for each message to come: the successful save, the failed open and the failed save.
    script.answer(mrOk).answer(mrOk).answer(mrOk);
    window->SaveClick();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Het bestand goed.dvg is op schijf bewaard"));

    QFile broken(dir + QStringLiteral("/kapot.dvg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("xy");
    broken.close();
    // Kept only to compare addresses: a failed open may not put another object in the document's
    // place.
    tdvobject* before = CurrentDiffEqDocument.get();
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest& r) {
        // The filter lists both spellings, which matters where file names are case-sensitive.
        EXPECT_TRUE(r.Filter.contains(QStringLiteral("*.dvg")) && r.Filter.contains(QStringLiteral("*.DVG")));
        return TFileDialogReply{true, broken.fileName()};
    });
    window->OpenClick();
    SetFileDialogAnswerer(previous);
    EXPECT_EQ(script.messages().last(), QStringLiteral("Het bestand kapot.dvg kan niet worden gelezen."));
    EXPECT_EQ(CurrentDiffEqDocument.get(), before);
    // Had the name changed to the broken file, the next Save would overwrite that one in place of
    // the user's own.
    EXPECT_EQ(FirstOrderFileName, good);

    // A save into a folder that does not exist reports the failure, never success.
    FirstOrderFileName = dir + QStringLiteral("/geen/map/x.dvg");
    window->SaveClick();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Het bestand kan niet worden opgeslagen: x.dvg"));
    // The name is global, and the folder it points into is about to be removed.
    FirstOrderFileName.clear();
    QDir(dir).removeRecursively();
}

// One exact yellow pixel is enough. This works only while nothing else in the picture is that
// yellow, which the caller checks first on a window without a start point.
bool ShowsALineElement(const QImage& screen)
{
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixelColor(x, y) == QColor(Qt::yellow))
                return true;
    return false;
}

TEST_F(DiffEqWindow, ASavedStartPointComesBackWhenTheFileIsOpened)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/dvform_start_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    FirstOrderFileName = dir + QStringLiteral("/start.dvg");
    EXPECT_FALSE(ShowsALineElement(window->PaintBox1->Screen));
    // Typed as key presses rather than set as text, so that the window receives the point the way
    // it does from a user.
    QTest::keyClicks(window->numberedit2, "0");
    QTest::keyClicks(window->numberedit3, "2");
    TDialogScript script;
    script.answer(mrOk);
    window->SaveClick();

    // Reopened in a new window, as from the command line, and through "Openen".
    for (const bool throughOpen : {false, true}) {
        SCOPED_TRACE(throughOpen ? "Openen" : "command line");
        auto reopened = std::make_unique<Tdvform>();
        if (throughOpen) {
            // A different equation is put in place first, so that the values found later must come
            // from the file: with y - 1 the slope at y = 2 would be 1, not 2.
            UseFormula(QStringLiteral("y - 1"));
            reopened->resize(800, 600);
            reopened->prepform();
            reopened->prepareform();
            reopened->show();
            const TFileDialogAnswerer previous = SetFileDialogAnswerer(
                [&](const TFileDialogRequest&) { return TFileDialogReply{true, FirstOrderFileName}; });
            reopened->OpenClick();
            SetFileDialogAnswerer(previous);
        } else {
            // On this route the document is loaded before the window is prepared; with "Openen"
            // the window is already standing and has to take over the new one itself.
            CurrentDiffEqDocument = tdvobject::CreateFromFile(FirstOrderFileName);
            ASSERT_NE(CurrentDiffEqDocument, nullptr);
            reopened->resize(800, 600);
            reopened->prepform();
            reopened->prepareform();
            reopened->show();
        }
        reopened->PaintBox1->resize(500, 400);
        reopened->rebuildscherm();
        EXPECT_EQ(reopened->numberedit2->text(), "0");
        EXPECT_EQ(reopened->numberedit3->text(), "2");
        EXPECT_EQ(reopened->numberedit4->text(), "2"); // dy/dt = y at y = 2
        EXPECT_TRUE(ShowsALineElement(reopened->PaintBox1->Screen));
    }
    FirstOrderFileName.clear();
    QDir(dir).removeRecursively();
}

// Closing the active window while a run goes on: the run controller is torn down after
// the window's own fields and must not call back into them.
TEST_F(DiffEqWindow, ClosingTheActiveWindowInTheMiddleOfARunIsSafe)
{
    window->activateWindow();
    // Activation is asynchronous, so the test waits for it. Otherwise the window might be
    // destroyed while inactive, and the case in question would not occur.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->CurX = 0;
    window->CurY = 0.5L;
    window->StartClick();
    window->doorgaanbutton->click();
    // Without a run still going on, the test would pass without testing anything.
    ASSERT_TRUE(window->RunControl->Running());
    window.reset();
}

TEST_F(DiffEqWindow, DefinitionDialogCancelRestoresTheDocumentAndOkClearsCurves)
{
    // An empty record is enough to see whether the curves are kept or cleared.
    window->Solutions.push_back(tsolve{});
    const QByteArray before = CurrentDiffEqDocument->ToBytes();
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            auto& dv = static_cast<Tdefdvform&>(d);
            // Preset writes into the document at once, before OK, so Cancel has to put back what
            // it changed and not merely close the dialog.
            dv.Preset(3);
            dv.ChooseVariable(QStringLiteral("x"));
            d.ClickCancel();
        });
        window->definedv();
    }
    // Comparing the serialised bytes covers every saved property at once, not just the ones this
    // dialog touched.
    EXPECT_EQ(CurrentDiffEqDocument->ToBytes(), before);
    EXPECT_EQ(window->Solutions.size(), 1u);
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            static_cast<Tdefdvform&>(d).Preset(3);
            d.ClickOk();
        });
        window->definedv();
    }
    // The curves belong to the equation that was there before OK, so they may not stay in the
    // picture of the new one.
    EXPECT_TRUE(window->Solutions.empty());
    EXPECT_EQ(window->View.XMax, 10);
}

// This test runs without the window fixture, so the decimal separator is the point and the texts
// below read "-0.5" and "1.5".
TEST(DiffEqDialog, ValidationTableFocusAndCompleteFlag)
{
    UseFormula(QStringLiteral("y"));
    CurrentDiffEqDocument->Complete = false;
    struct Case {
        const char *start, *end, *bottom, *top;
        QString message;
    } cases[] = {
        {"", "5", "-4", "4", QStringLiteral("Begin horizontale as niet correct")},
        {"1", "1", "-4", "4", QStringLiteral("Kies groter domein of bereik")},
        {"2", "1", "-4", "4", QStringLiteral("Kies linkerkant domein < rechterkant")},
        {"-5", "5", "3", "3", QStringLiteral("Kies onderkant bereik<bovenkant")},
    };
    for (const Case& c : cases) {
        // A new dialog for each row, so that no text or focus is carried over from the row before.
        Tdefdvform dialog;
        dialog.preparerenform();
        dialog.show();
        dialog.numberedit2->setText(QLatin1String(c.start));
        dialog.numberedit3->setText(QLatin1String(c.end));
        dialog.numberedit4->setText(QLatin1String(c.bottom));
        dialog.numberedit5->setText(QLatin1String(c.top));
        TDialogScript script;
        script.answer(mrOk);
        EXPECT_FALSE(dialog.ClickOk()) << c.start;
        EXPECT_EQ(script.messages(), QStringList{c.message});
        EXPECT_FALSE(CurrentDiffEqDocument->Complete);
        // Only the row with the empty start names a single wrong field, so only there is the focus
        // checked.
        if (QString(QLatin1String(c.start)).isEmpty())
            EXPECT_EQ(dialog.focusWidget(), dialog.numberedit2);
    }
    Tdefdvform dialog;
    dialog.preparerenform();
    dialog.show();
    dialog.Preset(4);
    EXPECT_EQ(dialog.numberedit2->text(), QStringLiteral("-0.5"));
    EXPECT_EQ(dialog.numberedit5->text(), QStringLiteral("1.5"));
    // The variable is chosen before the formula is put in, so that OK compiles "xy" with x as the
    // horizontal variable.
    dialog.ChooseVariable(QStringLiteral("x"));
    dialog.formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("xy")));
    EXPECT_TRUE(dialog.ClickOk());
    EXPECT_TRUE(CurrentDiffEqDocument->Complete);
    EXPECT_EQ(CurrentDiffEqDocument->Axes->HorzName, QStringLiteral("x"));
    EXPECT_TRUE(CurrentDiffEqDocument->Formula->Compiled.HasCode());
    // -0.5 has an exact binary form, so the value read from the text can be compared without
    // tolerance.
    EXPECT_EQ(CurrentDiffEqDocument->Axes->XMin, -0.5L);
}

} // namespace

// y' = sqrt(0.25 - t) has no slope past t = 0.25: a run of one branch ends there with
// the Part's warning, once, and the window is idle again.
TEST_F(DiffEqWindow, ARunThatReachesAnUndefinedSlopeEndsWithOneWarning)
{
    // At t = 0 the slope is sqrt(0.25) = 0.5. With the step of 0.1 the run can reach 0.1 and 0.2,
    // but 0.3 lies past the edge.
    UseFormula(QStringLiteral("sqrt(0.25-t)"));
    window->prepareform();
    window->ArrowMode = true;
    window->SpeedButton0->click(); // "Stap": one step per "Doorgaan"
    window->CurX = 0;
    window->CurY = 0;
    TDialogScript script;
    script.answer(mrOk);
    window->StartClick();
    ASSERT_TRUE(window->Run.Busy());
    // The bound of 20 keeps the test from hanging if the run never ends; the edge is only a few
    // steps away.
    for (int i = 0; i < 20 && window->Run.Busy(); ++i)
        window->doorgaanbutton->click();
    EXPECT_FALSE(window->Run.Busy());
    EXPECT_EQ(script.messages(), QStringList{"Afgeleide bestaat niet"});
    // The last point kept must still lie where the slope exists.
    EXPECT_LE(window->Run.Forward().x, 0.25L);
    EXPECT_TRUE(window->Startbutton->isEnabled());
}

// "Printer" prints the paint box as shown (no menu, toolbar or side panel), placed as the
// preview says, the direction field's red unchanged.
TEST_F(DiffEqWindow, PrinterPrintsThePictureAlone)
{
    // A repeatable scatter: the lambda counts its own calls, and a bound of 500 would give 0, then
    // 7919 % 500 = 419. It has to be mutable because it changes the captured counter.
    window->RandomSource = [n = 0](int bound) mutable { return (n++ * 7919) % bound; };
    CurrentDiffEqDocument->RandomField = true;
    window->CheckBox1->setChecked(true); // the direction field
    const TPrintout out = PrintTopicWindow(*window);
    // A picture of exactly the paint box's size leaves no room for anything around it.
    EXPECT_EQ(out.picture.size(), window->PaintBox1->size());
    ExpectPrintedAsPlaced(out);
    EXPECT_GT(PixelsOf(out.page, QColor(255, 0, 0)), 0) << "the direction field's red";
    KeepPicture(out.page, QStringLiteral("dv_print_page.png"));
}

TEST_F(DiffEqWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    // The start is passed as a function so that the shared check can begin a run when it needs
    // one, from a known point.
    CheckRunKeys(*window, *window->RunControl, [&] {
        window->CurX = 0;
        window->CurY = 1;
        window->StartClick();
    });
}
