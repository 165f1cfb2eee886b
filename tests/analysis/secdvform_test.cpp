// The second-order window offscreen: its start point and step, runs started, stopped
// and started back, replay on a resize in the middle of a run, the refusals, the
// overlays in green, the dialog's Cancel, saving the pupil's method.
#include <gtest/gtest.h>

#include <QTest>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "analysis/defdv.h"
#include "analysis/dvform.h"
#include "analysis/dvoverlay.h"
#include "analysis/secdvform.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"
#include "plotting/filechooser.h"
#include "plotting/kromme.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "tests/support/pictures.h"
#include "tests/support/topicprint.h"
#include "tests/support/runkeys.h"

namespace {

// Checks the second-order window against the document it works on, the global
// CurrentSecondOrderDocument. UseFormula puts a fresh document there and the fixture opens a
// window on it; a test that calls UseFormula again follows it with prepareform, so that the window
// takes the new document. In the step mode StartClick takes the first step at once and each click
// on doorgaanbutton one more. X0, Y0 and DY0 in the document move along with the run, and a stop
// puts the start values back.
void UseFormula(const QString& text)
{
    CurrentSecondOrderDocument = tsecdvobject::Create();
    tsecdvobject& d = *CurrentSecondOrderDocument;
    d.Formula = tfunctie::CreateFromText(text);
    // The vertical name is blank only while CompileFunction reads the axes, and is y again before
    // the window sees them.
    d.Axes->VertName.clear();
    CompileFunction(*d.Formula, *d.Axes, false);
    d.Axes->VertName = QStringLiteral("y");
    d.Complete = true;
}

class SecondOrderWindow : public testing::Test {
protected:
    void SetUp() override
    {
        SetDecimalSeparator(QLatin1Char(','));
        // The document has to be there before open, since the window and the tests reach it
        // through the global.
        UseFormula(QStringLiteral("-y"));
        open();
    }
    void open()
    {
        window = std::make_unique<Tsecdvform>();
        window->resize(800, 600);
        window->show();
        // Sized after show and before prepareform, so the form is prepared for a box of 500 by
        // 400.
        window->PaintBox1->resize(500, 400);
        window->prepareform();
    }
    void TearDown() override
    {
        window.reset();
        SetDecimalSeparator(QLatin1Char('.'));
        // This name is global too: one test sets it, and a later one must not save to that file.
        SecondOrderFileName.clear();
    }
    // Looks the document up at each call; a reference kept from before UseFormula would not be to
    // the current document.
    tsecdvobject& doc() { return *CurrentSecondOrderDocument; }
    std::unique_ptr<Tsecdvform> window;
};

TEST_F(SecondOrderWindow, StartsAtTheMiddleTicksAndTakesAStepOtherThanZero)
{
    const TTickList& ht = doc().Axes->HorzTicks;
    const TTickList& vt = doc().Axes->VertTicks;
    ASSERT_GE(vt.size(), 3u);
    // The tick at size / 2 is the third of five, and also the third of four.
    EXPECT_EQ(doc().X0, ht[ht.size() / 2].Value);
    EXPECT_EQ(doc().Y0, vt[vt.size() / 2].Value);
    EXPECT_EQ(doc().DY0, 1);
    EXPECT_EQ(window->Label8->text(), QStringLiteral("Rekenstap  0.1"));
    EXPECT_EQ(window->numberedit1->text(), FormatValueBrief(-1, 1));

    TDialogScript script;
    // The answers are used in this order: 0 for the first AskStep, OK for its refusal, 0,05 for
    // the second.
    script.answerText(QStringLiteral("0")).answer(mrOk).answerText(QStringLiteral("0,05"));
    window->AskStep();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Kies getal ongelijk 0"));
    EXPECT_EQ(doc().Step, 0.1L);
    window->AskStep();
    EXPECT_NEAR(double(doc().Step), 0.05, 1e-15);
    EXPECT_EQ(window->Label8->text(), QStringLiteral("Rekenstap  0,05"));
}

// Closing the active window while a run goes on: the run controller is torn down after
// the window's own fields and must not call back into them.
TEST_F(SecondOrderWindow, ClosingTheActiveWindowInTheMiddleOfARunIsSafe)
{
    window->activateWindow();
    // Activation arrives through the event loop, so the test waits for it; otherwise it could be
    // an inactive window that is closed here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->SpeedButton0->click(); // "Stap"
    window->StartClick();
    window->doorgaanbutton->click();
    ASSERT_TRUE(window->RunControl->Running());
    // No check follows: the test passes when the destruction ends without a crash.
    window.reset();
}

TEST_F(SecondOrderWindow, StopRestoresTheStartAndTheNextStartRunsBack)
{
    window->SpeedButton0->click(); // "Stap"
    doc().X0 = 0;
    doc().Y0 = 0;
    doc().DY0 = 1;
    window->StartClick();
    ASSERT_TRUE(window->RunControl->Running());
    EXPECT_GT(doc().X0, 0); // the first step at once
    window->doorgaanbutton->click();
    window->doorgaanbutton->click();
    // One step came from StartClick and two from the clicks.
    EXPECT_EQ(window->Solutions.back().steps, 3);
    EXPECT_FALSE(window->Startbutton->isEnabled());
    window->Stopbutton->click();
    EXPECT_EQ(doc().X0, 0);
    EXPECT_EQ(doc().DY0, 1);
    // Stop also turns the direction round, so the next run goes to smaller x, and the stop after
    // that turns it back.
    EXPECT_FALSE(doc().Forward);
    EXPECT_TRUE(window->Startbutton->isEnabled());

    window->StartClick();
    EXPECT_LT(doc().X0, 0);
    for (int i = 0; i < 30; ++i)
        window->doorgaanbutton->click();
    window->Stopbutton->click();
    EXPECT_EQ(window->Solutions.size(), 2u);
    EXPECT_TRUE(doc().Forward);
    KeepPicture(window->grab(), QStringLiteral("secdvform_runs.png"));
}

TEST_F(SecondOrderWindow, AResizeMidRunReplaysItAndKeepsThePupilsStartAndMethod)
{
    window->SpeedButton0->click();
    doc().X0 = 0;
    doc().Y0 = 0;
    doc().DY0 = 0.5L;
    window->SetMethod(2);
    window->StartClick();
    window->doorgaanbutton->click();
    window->Stopbutton->click(); // a Runge-Kutta curve of 2 steps
    window->SetMethod(0);
    doc().X0 = 1;
    doc().Y0 = 0.5L;
    window->StartClick(); // an Euler curve
    window->doorgaanbutton->click();
    window->doorgaanbutton->click();
    // This is the moving point after three steps, not the start at x = 1.
    const Extended x = doc().X0;

    window->PaintBox1->resize(400, 300);
    EXPECT_TRUE(window->RunControl->Running());
    // Both curves are drawn again, two segments of the first and three of the running one. The
    // first was made with method 2, yet the document must still say 0 afterwards.
    EXPECT_EQ(window->ReplaySegmentsDrawn, 2 + 3);
    EXPECT_EQ(doc().X0, x); // the redraw leaves the moving point alone
    EXPECT_EQ(doc().Method, 0);
    window->doorgaanbutton->click();
    EXPECT_EQ(window->Solutions.back().steps, 4);
    window->Stopbutton->click();
    EXPECT_EQ(doc().X0, 1);
    EXPECT_EQ(doc().Y0, 0.5L);

    // The process number in the name keeps apart test processes that run at the same time.
    const QString dir = QDir::tempPath() + QStringLiteral("/secdv_test_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    SecondOrderFileName = dir + QStringLiteral("/methode.2de");
    TDialogScript script;
    window->SaveClick();
    bool ok = false;
    // The file must hold the method chosen last, 0, and not the 2 of the first curve.
    EXPECT_EQ(tsecdvobject::CreateFromFile(SecondOrderFileName, &ok)->Method, 0);
    EXPECT_TRUE(ok);
    QDir(dir).removeRecursively();
}

TEST_F(SecondOrderWindow, RefusedStartsLeaveNoRecord)
{
    UseFormula(QStringLiteral("1/x"));
    window->prepareform();
    // Set after prepareform, so that nothing in the preparation can replace it: 1/x has no value
    // at 0.
    doc().X0 = 0;
    TDialogScript script;
    window->StartClick();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Neem een ander begin punt")});
    EXPECT_TRUE(window->Solutions.empty());
    EXPECT_TRUE(window->Startbutton->isEnabled());

    doc().X0 = 1;
    doc().Step = 0; // as a file may hold it
    window->StartClick();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Kies getal ongelijk 0"));
    EXPECT_TRUE(window->Solutions.empty());
}

TEST_F(SecondOrderWindow, OverlaysAreGreenAndACurveOfCountZeroDrawsNothing)
{
    auto f = tfunctie::CreateFromText(QStringLiteral("ax"));
    ParseFormula(*f, QStringLiteral("x"), QString(), QString(), QString(), true, false, false, false);
    f->SliderMode = false;
    f->GraphCount = 2;
    f->OneColour = false;
    doc().ExtraFunction = std::move(f);
    auto k = tkromme::Create();
    k->XFormula = tfunctie::CreateFromText(QStringLiteral("t"));
    k->YFormula = tfunctie::CreateFromText(QStringLiteral("t"));
    k->TMin = 0;
    k->TMax = 1;
    k->GraphCount = 0;
    doc().ExtraCurve = std::move(k);
    window->rebuildscherm();
    // GraphCount 2 gives three graphs of the function, all green although OneColour is false. For
    // the curve, 0 gives none and 1 gives one.
    EXPECT_EQ(window->Overlays->FunctionColoursDrawn, std::vector<TColor>(3, clGreen));
    EXPECT_TRUE(window->Overlays->CurveColoursDrawn.empty());
    doc().ExtraCurve->GraphCount = 1;
    window->rebuildscherm();
    EXPECT_EQ(window->Overlays->CurveColoursDrawn, std::vector<TColor>{clGreen});
}

TEST_F(SecondOrderWindow, ASharedSliderMovesBothAndRemovingTheFunctionMovesTheCurveUp)
{
    const auto parsed = [](const char* text, const char* variable) {
        auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
        ParseFormula(*f, QString::fromLatin1(variable), QString(), QString(), QString(), true, false, false, false);
        return f;
    };
    doc().ExtraFunction = parsed("ax", "x");
    auto k = tkromme::Create();
    k->XFormula = parsed("at", "t");
    k->YFormula = parsed("t", "t");
    k->TMin = 0;
    k->TMax = 1;
    // Gathers the parameter a from the curve's formulas; function and curve then share one entry
    // in the combo box.
    k->CollectParameters();
    doc().ExtraCurve = std::move(k);
    window->prepareform();
    TFrame1* frame = window->TFrame11;
    ASSERT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->ComboBox1->count(), 1);
    frame->Edit1->setText(QStringLiteral(" 3"));
    EXPECT_EQ(doc().ExtraFunction->Parameters->Param(0).SliderBegin, 3);
    EXPECT_EQ(doc().ExtraCurve->XFormula->Parameters->Param(0).SliderBegin, 3);

    TDiffEqOverlays& o = *window->Overlays;
    // Without the function the two formulas of the curve take the upper places, and the last one
    // is hidden.
    o.RemoveFunction();
    EXPECT_TRUE(o.formule2->FormulaText()->startsWith(QStringLiteral("x(t)=")));
    EXPECT_TRUE(o.formule3->FormulaText()->startsWith(QStringLiteral("y(t)=")));
    EXPECT_TRUE(o.formule4->isHidden());
}

TEST_F(SecondOrderWindow, CancelledDefinitionRestoresTheDocument)
{
    // An empty record stands for earlier runs: Cancel must keep it and OK must wipe it.
    window->Solutions.push_back(tsecsolve{});
    const QByteArray before = doc().ToBytes();
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            // This cast is not checked at run time, so it relies on definedv opening this kind of
            // dialog and no other.
            static_cast<Tdefsecdvform&>(d).Preset(3);
            d.ClickCancel();
        });
        window->definedv();
    }
    EXPECT_EQ(doc().ToBytes(), before);
    EXPECT_EQ(window->Solutions.size(), 1u);
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            static_cast<Tdefsecdvform&>(d).Preset(3);
            d.ClickOk();
        });
        window->definedv();
    }
    EXPECT_TRUE(window->Solutions.empty());
    EXPECT_EQ(window->View.XMax, 10);
}

} // namespace

// y'' = sqrt(0.25 - x) is undefined past x = 0.25: the run ends there with the Part's
// warning, once.
TEST_F(SecondOrderWindow, ARunThatReachesAnUndefinedValueEndsWithOneWarning)
{
    UseFormula(QStringLiteral("sqrt(0.25-x)"));
    window->prepareform();
    window->SpeedButton0->click(); // "Stap"
    doc().X0 = 0;
    doc().Y0 = 0;
    doc().DY0 = 1;
    TDialogScript script;
    script.answer(mrOk);
    window->StartClick();
    // With a step of 0.1 from x = 0, the points 0.1 and 0.2 lie before 0.25 and 0.3 past it, so 20
    // clicks are ample.
    for (int i = 0; i < 20 && window->RunControl->Running(); ++i)
        window->doorgaanbutton->click();
    EXPECT_FALSE(window->RunControl->Running());
    // The whole list is compared, so a second warning would fail the test too.
    EXPECT_EQ(script.messages(), QStringList{"Afgeleide bestaat niet"});
    EXPECT_LE(doc().X0, 0.25L);
}

// "Printer" prints the paint box as shown (no menu, toolbar or side panel), placed as the
// preview says.
TEST_F(SecondOrderWindow, PrinterPrintsThePictureAlone)
{
    const TPrintout out = PrintTopicWindow(*window);
    // A picture exactly as large as the paint box leaves no room for the window around it.
    EXPECT_EQ(out.picture.size(), window->PaintBox1->size());
    ExpectPrintedAsPlaced(out);
}

TEST_F(SecondOrderWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    // -y has a value for every y, so no undefined point ends this run.
    CheckRunKeys(*window, *window->RunControl, [&] { window->StartClick(); });
}
