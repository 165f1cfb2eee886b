// The first-order window's overlays (families, colours, the slider shared by function
// and curve, the displays), hand-laid segments, and the definition dialogs' presets,
// variable, templates and file menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "analysis/defdv.h"
#include "analysis/dvform.h"
#include "analysis/dvoverlay.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/filechooser.h"
#include "plotting/functielijst.h"
#include "plotting/keypad.h"
#include "plotting/kromme.h"
#include "plotting/loadmessages.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "tests/plotting/defdialogs_support.h"
#include "tests/support/pictures.h"
#include "tests/support/profilescope.h"

namespace {

// Each call replaces the global document by a complete one for the given equation. The variable is
// a parameter here because the overlays depend on it: curves are only drawn when x runs across.
void UseFormula(const QString& text, const QString& variable = QStringLiteral("t"))
{
    CurrentDiffEqDocument = tdvobject::Create();
    // The name has to be set before CompileFunction, which gets it through the axes; otherwise an
    // x in the formula would not be recognised as the variable.
    CurrentDiffEqDocument->Axes->HorzName = variable;
    CurrentDiffEqDocument->Formula = tfunctie::CreateFromText(text);
    CompileFunction(*CurrentDiffEqDocument->Formula, *CurrentDiffEqDocument->Axes, false);
    CurrentDiffEqDocument->Complete = true;
}

// A bare expression in `variable` with its parameters parsed, in slider or family mode.
std::unique_ptr<tfunctie> Overlay(const QString& text, const QString& variable, bool slider, int count = 1)
{
    auto f = tfunctie::CreateFromText(text);
    // Parsing with the variable's name separates it from the parameters: in "ax" with variable x,
    // the remaining a becomes a parameter.
    ParseFormula(*f, variable, QString(), QString(), QString(), true, false, false, false);
    // In slider mode a parameter takes the one value set on the slider; otherwise the count
    // decides how many members of the family are drawn.
    f->SliderMode = slider;
    f->GraphCount = count;
    return f;
}

std::unique_ptr<tkromme> Curve(const QString& x, const QString& y, bool slider, int count)
{
    auto k = tkromme::Create();
    // Both coordinates use t as their variable, whatever the document has on its horizontal axis.
    k->XFormula = Overlay(x, QStringLiteral("t"), slider);
    k->YFormula = Overlay(y, QStringLiteral("t"), slider);
    k->TMin = 0;
    k->TMax = 6;
    // The limits exist as number and as text, and both are set so that they agree.
    k->TMinText = QStringLiteral("0");
    k->TMaxText = QStringLiteral("6");
    k->SliderMode = slider;
    k->GraphCount = count;
    // This must come last, because it gathers the parameters of both formulas and so needs them in
    // place.
    k->CollectParameters();
    return k;
}

class Overlays : public testing::Test {
protected:
    // Called by each test rather than by SetUp, because the variable has to be known before the
    // window is prepared.
    void open(const QString& variable)
    {
        UseFormula(QStringLiteral("y"), variable);
        window = std::make_unique<Tdvform>();
        window->resize(800, 600);
        window->prepform();
        window->prepareform();
        window->show();
        window->PaintBox1->resize(500, 400);
    }
    // For changes to the document behind the window's back: prepareform brings the controls up to
    // date, rebuildscherm then draws and fills the lists of colours drawn.
    void refresh()
    {
        window->prepareform();
        window->rebuildscherm();
    }
    std::unique_ptr<Tdvform> window;
};

TEST_F(Overlays, FamilyMembersTakeTheFamilyColoursOrAllGreen)
{
    open(QStringLiteral("x"));
    CurrentDiffEqDocument->ExtraFunction = Overlay(QStringLiteral("ax"), QStringLiteral("x"), false, 3);
    CurrentDiffEqDocument->ExtraFunction->OneColour = false;
    refresh();
    // A function with count 3 draws the members 0 to 3, so four colours are expected.
    EXPECT_EQ(window->Overlays->FunctionColoursDrawn, (std::vector<TColor>{clBlue, clTeal, clGreen, clBlack}));

    CurrentDiffEqDocument->ExtraFunction->OneColour = true;
    // Only the colour choice changed and the function is the same object, so a redraw is enough
    // and the controls need no update.
    window->rebuildscherm();
    EXPECT_EQ(window->Overlays->FunctionColoursDrawn, std::vector<TColor>(4, clGreen));
    // This green is the dark one, not the full (0, 255, 0); pixel checks for green must look for
    // this value.
    EXPECT_EQ(ColorFromTColor(clGreen), QColor(0, 128, 0));
}

TEST_F(Overlays, CurvesFollowTheirCountAndNeedTheVariableX)
{
    open(QStringLiteral("x"));
    CurrentDiffEqDocument->ExtraCurve = Curve(QStringLiteral("cos(t)"), QStringLiteral("sin(t)"), false, 0);
    refresh();
    // A curve draws exactly as many members as its count: none for 0 and two for 2. A function
    // draws one more than its count.
    EXPECT_TRUE(window->Overlays->CurveColoursDrawn.empty());
    CurrentDiffEqDocument->ExtraCurve->GraphCount = 2;
    CurrentDiffEqDocument->ExtraCurve->OneColour = false;
    window->rebuildscherm();
    EXPECT_EQ(window->Overlays->CurveColoursDrawn, (std::vector<TColor>{clBlue, clTeal}));

    // With "t" across, the curve stays in the document but is neither drawn nor added.
    CurrentDiffEqDocument->Axes->HorzName = QStringLiteral("t");
    refresh();
    EXPECT_TRUE(window->Overlays->CurveColoursDrawn.empty());
    EXPECT_FALSE(window->BitBtn10->isEnabled());
    EXPECT_FALSE(window->CurveAction->isEnabled());
    EXPECT_EQ(window->BitBtn9->text(), QStringLiteral("f(t)"));
}

TEST_F(Overlays, ASharedSliderNameShowsOnceAndMovesBoth)
{
    open(QStringLiteral("x"));
    TFrame1* frame = window->TFrame11;
    refresh();
    // isHidden looks at the widget's own state, so the result does not depend on whether its
    // parents are visible.
    EXPECT_TRUE(frame->isHidden()); // no slider parameters

    // Both formulas contain the parameter a, each in its own parameter list.
    CurrentDiffEqDocument->ExtraFunction = Overlay(QStringLiteral("ax"), QStringLiteral("x"), true);
    CurrentDiffEqDocument->ExtraCurve = Curve(QStringLiteral("at"), QStringLiteral("t"), true, 1);
    refresh();
    ASSERT_FALSE(frame->isHidden());
    // With a single name there is nothing to choose, so the combo box stays hidden and the label
    // shows the name instead.
    EXPECT_EQ(frame->ComboBox1->count(), 1);
    EXPECT_TRUE(frame->ComboBox1->isHidden());
    EXPECT_EQ(frame->Label1->text(), QStringLiteral("a"));

    // The comma is replaced by the separator in use, so the number is understood whichever one is
    // set.
    frame->Edit1->setText(QStringLiteral("2,5").replace(QLatin1Char(','), DecimalSeparator()));
    const tfunctie& f = *CurrentDiffEqDocument->ExtraFunction;
    const tfunctie& x = *CurrentDiffEqDocument->ExtraCurve->XFormula;
    // Function and curve keep separate copies of the value, so one edit has to reach both lists;
    // otherwise the two graphs would drift apart.
    EXPECT_EQ(f.Parameters->Param(0).SliderBegin, 2.5L);
    EXPECT_EQ(x.Parameters->Param(0).SliderBegin, 2.5L);
    bool ok = false;
    // With a = 2.5 and x = 2 the function gives exactly 5, which shows that evaluation uses the
    // slider's value.
    EXPECT_EQ(EvaluateFunction(f, ok, 2), 5.0L);

    // A second name shows the combo box.
    CurrentDiffEqDocument->ExtraCurve = Curve(QStringLiteral("at"), QStringLiteral("bt"), true, 1);
    refresh();
    EXPECT_EQ(frame->ComboBox1->count(), 2);
    EXPECT_FALSE(frame->ComboBox1->isHidden());
}

TEST_F(Overlays, RemovingTheFunctionMovesTheCurveUp)
{
    open(QStringLiteral("x"));
    CurrentDiffEqDocument->ExtraFunction = Overlay(QStringLiteral("x^2"), QStringLiteral("x"), true);
    CurrentDiffEqDocument->ExtraCurve = Curve(QStringLiteral("cos(t)"), QStringLiteral("sin(t)"), true, 1);
    refresh();
    TDiffEqOverlays& o = *window->Overlays;
    // With both overlays there are three lines to show: f(x) in formule2, then the curve's x(t)
    // and y(t), so formule4 is in use.
    EXPECT_FALSE(o.formule4->isHidden());
    EXPECT_TRUE(o.RemoveFunctionAction->isEnabled());
    EXPECT_TRUE(o.formule2->FormulaText()->startsWith(QStringLiteral("f(x)=")));
    // Remembered to show that the curve's first line takes over the function's place without
    // leaving a gap.
    const int top2 = o.formule2->y();

    o.RemoveFunctionAction->trigger();
    EXPECT_EQ(CurrentDiffEqDocument->ExtraFunction, nullptr);
    EXPECT_FALSE(o.RemoveFunctionAction->isEnabled());
    // Each line moves up one display: x(t) from formule3 to formule2, y(t) from formule4 to
    // formule3, and formule4 falls free.
    EXPECT_TRUE(o.formule2->FormulaText()->startsWith(QStringLiteral("x(t)=")));
    EXPECT_TRUE(o.formule3->FormulaText()->startsWith(QStringLiteral("y(t)=")));
    EXPECT_TRUE(o.formule4->isHidden());
    EXPECT_EQ(o.formule2->y(), top2);
    // The second line has to start below the bottom of the first, whose height depends on its
    // formula.
    EXPECT_GT(o.formule3->y(), o.formule2->y() + o.formule2->GetFormulaHeight());

    // Hiding the curve's formulas hides its displays; the curve stays.
    o.ShowCurveAction->trigger();
    EXPECT_TRUE(o.formule2->isHidden());
    EXPECT_NE(CurrentDiffEqDocument->ExtraCurve, nullptr);
}

TEST_F(Overlays, TheDialogsMakeChangeAndRemoveTheOverlays)
{
    open(QStringLiteral("x"));
    const auto typeFunction = [](const QString& text) {
        // The text is captured by value because the returned function runs later, when the dialog
        // opens and the parameter no longer exists.
        return [text](TDefinitionDialog& d) { EnterFormula(d, text); };
    };
    {
        // Each block has its own script, created before the click, because the click opens the
        // dialog and does not return until it is closed.
        TDefinitionDialogScript run;
        run.then(typeFunction(QStringLiteral("x^2")));
        window->BitBtn9->click();
    }
    ASSERT_NE(CurrentDiffEqDocument->ExtraFunction, nullptr);
    EXPECT_EQ(CurrentDiffEqDocument->ExtraFunction->GetFormulaText().value_or(QString()), QStringLiteral("x^2"));
    EXPECT_FALSE(window->Overlays->formule2->isHidden());
    EXPECT_EQ(window->Overlays->FunctionColoursDrawn.size(), 2u); // count 1: members 0 and 1
    {
        TDefinitionDialogScript run;
        // Cancelling must leave the existing function alone, although the dialog was opened on it.
        run.cancel();
        window->BitBtn9->click();
    }
    EXPECT_NE(CurrentDiffEqDocument->ExtraFunction, nullptr);
    {
        TDefinitionDialogScript run;
        // An empty formula is accepted here and means that the function is to be removed; it is
        // not refused as incorrect.
        run.then(typeFunction(QString()));
        window->BitBtn9->click();
    }
    EXPECT_EQ(CurrentDiffEqDocument->ExtraFunction, nullptr);
    EXPECT_TRUE(window->Overlays->formule2->isHidden());

    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            // The button for the curve opens a dialog with two formulas, the first for x(t) and
            // the second for y(t); the two number fields are the limits of t.
            auto& c = static_cast<TtweefunForm&>(d);
            c.formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("cos(t)")));
            c.formule2->SetFunction(tfunctie::CreateFromText(QStringLiteral("sin(t)")));
            c.numberedit1->setText(QStringLiteral("0"));
            c.numberedit2->setText(QStringLiteral("6"));
            d.ClickOk();
        });
        window->BitBtn10->click();
    }
    ASSERT_NE(CurrentDiffEqDocument->ExtraCurve, nullptr);
    // A new curve starts with one member, where a new function shows two.
    EXPECT_EQ(window->Overlays->CurveColoursDrawn.size(), 1u);
    EXPECT_TRUE(window->Overlays->RemoveCurveAction->isEnabled());
}

TEST_F(Overlays, ChangingTheVariableDropsBothOverlays)
{
    open(QStringLiteral("x"));
    // Both overlays are set up for a window with x across. After the change to t they no longer
    // fit the axes, so the document must let them go.
    CurrentDiffEqDocument->ExtraFunction = Overlay(QStringLiteral("x"), QStringLiteral("x"), true);
    CurrentDiffEqDocument->ExtraCurve = Curve(QStringLiteral("t"), QStringLiteral("t"), true, 1);
    TDefinitionDialogScript run;
    run.then([](TDefinitionDialog& d) {
        static_cast<Tdefdvform&>(d).ChooseVariable(QStringLiteral("t"));
        d.ClickOk();
    });
    // This call runs the scripted dialog and takes over its result before it returns, so the
    // checks can follow at once.
    window->definedv();
    EXPECT_EQ(CurrentDiffEqDocument->ExtraFunction, nullptr);
    EXPECT_EQ(CurrentDiffEqDocument->ExtraCurve, nullptr);
}

TEST_F(Overlays, HandWorkLaysGreenSegmentsOnALeftPressOnly)
{
    open(QStringLiteral("t"));
    window->rebuildscherm();
    window->HandAction->setChecked(true);
    window->RadioButton2->setChecked(true); // segments both ways
    // The middle of the 500 by 400 paint box, well away from the edges, so that the whole segment
    // fits.
    const QPoint at(250, 200);
    window->PressAt(at, Qt::RightButton);
    EXPECT_TRUE(window->HandSegments.empty());
    window->PressAt(at, Qt::LeftButton);
    ASSERT_EQ(window->HandSegments.size(), 1u);
    const tmypoint& m = window->HandSegments[0];
    // The ends are stored in axis units, so they are scaled to pixels before the length is
    // measured; x and y may have different scales.
    const Extended pxLength = std::hypot(double((m.x2 - m.x1) * window->Mapping.XScale),
        double((m.y2 - m.y1) * window->Mapping.YScale));
    // Drawn both ways, the segment has twice the length of one side. The margin of 1.5 pixels
    // allows for rounding at the ends.
    EXPECT_NEAR(double(pxLength), 2.0 * (window->ElementSize - 1), 1.5);
    // Laid segments are painted into Base, and this one passes through the point that was pressed.
    EXPECT_EQ(window->PaintBox1->Base.pixelColor(at), QColor(0, 128, 0));

    // Without a button the element follows the mouse.
    window->MoveTo(QPoint(100, 120), Qt::NoButton);
    // Pixel column 100 corresponds to 100 times the units per pixel, counted from the value at the
    // left edge.
    EXPECT_NEAR(double(window->CurX), double(window->Mapping.XUnitsPerPixel * 100 + window->Mapping.XAtLeftEdge), 1e-12);

    window->rebuildscherm(); // segments survive a redraw
    EXPECT_EQ(window->PaintBox1->Base.pixelColor(at), QColor(0, 128, 0));
    // Clearing has to empty the list and repaint as well, or the old segment would remain visible
    // in Base.
    window->schoon('h');
    EXPECT_TRUE(window->HandSegments.empty());
    EXPECT_NE(window->PaintBox1->Base.pixelColor(at), QColor(0, 128, 0));
}

TEST_F(Overlays, RungeKuttaCurvesOverTheGridFieldAndAFamily)
{
    open(QStringLiteral("x"));
    CurrentDiffEqDocument->Formula = tfunctie::CreateFromText(QStringLiteral("x-y"));
    // The new formula has no code yet; without compiling it again there would be nothing to
    // calculate slopes with.
    CompileFunction(*CurrentDiffEqDocument->Formula, *CurrentDiffEqDocument->Axes, false);
    CurrentDiffEqDocument->DirectionField = true;
    // For each a this is an exact solution of y' = x - y: both sides are 1 - ae^(-x). The
    // calculated curves can therefore be judged against the family in the kept picture.
    CurrentDiffEqDocument->ExtraFunction = Overlay(QStringLiteral("x-1+ae^(-x)"), QStringLiteral("x"), false, 2);
    CurrentDiffEqDocument->ExtraFunction->OneColour = false;
    refresh();
    window->SetMethod(2);
    window->SpeedButton0->click();
    window->RadioButton2->setChecked(true); // both ways
    // One start above the family's line x - 1 and one below it, so that curves come in from both
    // sides.
    for (const auto& [x, y] : {std::pair{-1.0L, 2.0L}, std::pair{0.0L, -3.0L}}) {
        window->CurX = x;
        window->CurY = y;
        window->StartClick();
        // A fixed number of steps, so the picture comes out the same each time; Stop then turns
        // the run into a record.
        for (int i = 0; i < 40; ++i)
            window->doorgaanbutton->click();
        window->Stopbutton->click();
    }
    ASSERT_EQ(window->Solutions.size(), 2u);
    EXPECT_GT(window->FieldElementsDrawn, 50);
    // Count 2 gives the members 0, 1 and 2.
    EXPECT_EQ(window->Overlays->FunctionColoursDrawn.size(), 3u);
    // The last run's curve stands in the picture in its replay colour (red for Runge-Kutta).
    int red = 0;
    const QImage& base = window->PaintBox1->Base;
    for (int y = 0; y < base.height(); ++y)
        for (int x = 0; x < base.width(); ++x)
            red += base.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(red, 100);
    KeepPicture(window->grab(), QStringLiteral("dvform_rungekutta.png"));
}

// ---------------------------------------------------------------------------------

class DefinitionDialogs : public testing::Test, public TProfileScope {
protected:
    void SetUp() override
    {
        // The reading direction decides which controls a dialog offers, so it is fixed before a
        // dialog is made. The right-to-left test changes it before creating its own.
        profile.left_to_right = true;
        UseFormula(QStringLiteral("y"));
        // Dialogs of both orders are used, and each order has its own global document.
        CurrentSecondOrderDocument = tsecdvobject::Create();
    }
    void TearDown() override
    {
        // Separator and file names are global and some tests change them, so they are put back
        // whatever the test did.
        SetDecimalSeparator(QLatin1Char('.'));
        FirstOrderFileName.clear();
        SecondOrderFileName.clear();
    }
};

TEST_F(DefinitionDialogs, PresetsOfBothOrders)
{
    SetDecimalSeparator(QLatin1Char(','));
    struct Case {
        int tag;
        bool second;
        QStringList texts; // start, end, bottom, top
    } cases[] = {
        {0, false, {"-1.5", "5", "-0.5", "5"}},
        {4, false, {"-0.5", "7", "-1.5", "1.5"}},
        {0, true, {"-0.5", "5", "-0.5", "5"}},
        {4, true, {"-0.5", "7", "-1.5", "1,5"}},
    };
    for (const Case& c : cases) {
        // The second-order dialog derives from the first-order one, so a single pointer type and
        // the same calls serve both.
        std::unique_ptr<Tdefdvform> d = c.second ? std::make_unique<Tdefsecdvform>() : std::make_unique<Tdefdvform>();
        d->preparerenform();
        d->Preset(c.tag);
        EXPECT_EQ((QStringList{d->numberedit2->text(), d->numberedit3->text(), d->numberedit4->text(),
                      d->numberedit5->text()}),
            c.texts)
            << c.tag << c.second;
    }
    // The last row was a second-order preset, and its top value is in the document without OK
    // having been clicked. It is the number 1.5, however the field writes it.
    EXPECT_EQ(CurrentSecondOrderDocument->Axes->YMax, 1.5L);
}

// The label shows a picture of a fraction: no text, two lines high.
bool ShowsAFraction(const QLabel& label)
{
    const QPixmap p = label.pixmap();
    // The 4 pixels allow for tight spacing: with a font height of 15, the picture must be at least
    // 26 high.
    return label.text().isEmpty() && !p.isNull() && p.height() >= 2 * label.fontMetrics().height() - 4;
}

TEST_F(DefinitionDialogs, VariableXChangesKeyLabelAndCompiledVariable)
{
    Tdefdvform d;
    d.preparerenform();
    d.show();
    // Clicked like a user would, so that the key, the label and the formula's variable all have to
    // follow from this one choice.
    d.RadioButton2->click();
    EXPECT_EQ(d.VariableKey->text(), QStringLiteral("x"));
    EXPECT_EQ(d.PaintBox2->accessibleName(), QStringLiteral("dy/dx ="));
    EXPECT_TRUE(ShowsAFraction(*d.PaintBox2));
    EXPECT_EQ(d.ComboBox1->placeholderText(), QStringLiteral("Kies functie"));
    // The dialog opens with the document's formula y, which has to go first. The two keys after it
    // then give the product xy.
    d.Panel10->Press(*d.Panel10->Key(QStringLiteral("KeyClear")));
    d.Panel10->Press(*d.VariableKey);
    d.Panel10->Press(*d.Panel10->Key(QStringLiteral("KeyY")));
    EXPECT_TRUE(d.ClickOk());
    const tfunctie& f = *CurrentDiffEqDocument->Formula;
    // x is passed as an argument, but y is read from this global, so it must be set before
    // evaluating: 2 * 3 = 6.
    ThirdVariableValue = 3;
    // Starting at false proves that the evaluation itself reported success.
    bool ok = false;
    EXPECT_EQ(EvaluateFunction(f, ok, 2), 6.0L);
    EXPECT_TRUE(ok);
}

TEST_F(DefinitionDialogs, RightToLeftHidesTemplatesAndPutsEqualsFirst)
{
    // Changed before the dialog is created, because its layout follows the direction.
    profile.left_to_right = false;
    Tdefdvform d;
    d.preparerenform();
    EXPECT_TRUE(d.ComboBox1->isHidden());
    EXPECT_TRUE(d.Button1->isHidden());
    // The fraction is a picture, so the order of the parts is read from the accessible name.
    EXPECT_TRUE(d.PaintBox2->accessibleName().startsWith(QLatin1Char('=')));
    EXPECT_TRUE(ShowsAFraction(*d.PaintBox2));
    Tdefsecdvform s; // the second-order dialog always offers them
    s.preparerenform();
    EXPECT_FALSE(s.ComboBox1->isHidden());
}

TEST_F(DefinitionDialogs, SecondOrderCompilesInXYAndDerivative)
{
    Tdefsecdvform d;
    d.preparerenform();
    d.show();
    EXPECT_EQ(d.DerivativeKey->text(), QStringLiteral("y'"));
    EXPECT_EQ(d.PaintBox2->accessibleName(), QString::fromUtf8("d\u00B2y/dx\u00B2 ="));
    EXPECT_TRUE(ShowsAFraction(*d.PaintBox2));
    // The formula uses all three quantities, so a variable that is left out or mixed up changes
    // the result.
    d.formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("x+y-y'")));
    EXPECT_TRUE(d.ClickOk());
    EXPECT_TRUE(CurrentSecondOrderDocument->Complete);
    // y and y' are read from these globals: 1 + 10 - 100 = -89. Exchanging the two would give 1 +
    // 100 - 10 = 91.
    ThirdVariableValue = 10;
    FourthVariableValue = 100;
    bool ok = false;
    EXPECT_EQ(EvaluateFunction(*CurrentSecondOrderDocument->Formula, ok, 1), -89.0L);
}

TEST_F(DefinitionDialogs, FileMenuOpensSavesAndKeepsWhatCannotBeRead)
{
    const QString dir = QDir::tempPath() + QStringLiteral("/defdv_test_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(dir);
    QStringList asked;
    QString answer;
    // Both variables are captured by reference: each step below sets the next answer without a new
    // answerer, and an empty answer stands for a cancelled dialog.
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest& r) {
        asked << r.Filter;
        return TFileDialogReply{!answer.isEmpty(), answer};
    });
    // Declared outside the blocks, so that it collects the messages of both dialogs.
    TDialogScript script;
    {
        Tdefdvform d;
        d.preparerenform();
        // "&Opslaan" without a name asks for one; a cancelled dialog saves nothing.
        d.FileMenu.SaveClick();
        EXPECT_EQ(asked.size(), 1);
        // A cancelled choice may not leave a name behind, or the next save would skip the
        // question.
        EXPECT_TRUE(FirstOrderFileName.isEmpty());
        answer = dir + QStringLiteral("/een.dvg");
        // The same call as before, but now the question gets an answer: the file is written and
        // its path becomes the document's name.
        d.FileMenu.SaveClick();
        EXPECT_TRUE(QFile::exists(answer));
        EXPECT_EQ(FirstOrderFileName, answer);

        QFile broken(dir + QStringLiteral("/kapot.dvg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("x");
        broken.close();
        tdvobject* before = CurrentDiffEqDocument.get();
        answer = broken.fileName();
        d.FileMenu.OpenClick();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Het bestand kapot.dvg kan niet worden gelezen."));
        EXPECT_EQ(CurrentDiffEqDocument.get(), before);
        // The name still belongs to the document on screen, so a save after the failed open goes
        // to the right file.
        EXPECT_EQ(FirstOrderFileName, dir + QStringLiteral("/een.dvg"));

        d.FileMenu.NewClick();
        EXPECT_NE(CurrentDiffEqDocument.get(), before);
        answer = dir + QStringLiteral("/een.dvg");
        d.FileMenu.OpenClick();
        // Opening after "Nieuw" has to bring the saved document back; it knows itself by the bare
        // file name, without the folder.
        EXPECT_EQ(CurrentDiffEqDocument->FileName, QStringLiteral("een.dvg"));
    }
    {
        Tdefsecdvform d;
        d.preparerenform();
        answer = dir + QStringLiteral("/twee.2de");
        d.FileMenu.SaveAsClick();
        EXPECT_TRUE(QFile::exists(answer));
        // Saving under a name updates the caption at once, with only the last part of the path.
        EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("| twee.2de")));
        EXPECT_TRUE(asked.last().contains(QStringLiteral("*.2de")) && asked.last().contains(QStringLiteral("*.2DE")));
        // A save that cannot be written says so.
        SecondOrderFileName = dir + QStringLiteral("/geen/map/drie.2de");
        d.FileMenu.SaveClick();
        EXPECT_EQ(script.messages().last(), QStringLiteral("Het bestand kan niet worden opgeslagen: drie.2de"));
    }
    // The answerer refers to variables of this test, so it must be replaced before they go out of
    // scope.
    SetFileDialogAnswerer(previous);
    QDir(dir).removeRecursively();
}

} // namespace
