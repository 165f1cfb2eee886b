/*
 * Runs the area window on simple formulas whose sums can be worked out by hand, and checks labels,
 * colours, step handling and run control. Open builds the document first, then the window, and
 * goes through its preparation calls in a set order before a test touches it. Tests then set an
 * interval, step or count, choose a rule or area functions, and let RunToEnd carry the run
 * through. The decimal separator is a comma throughout, so typed and expected texts are written
 * with commas.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/topicprint.h"
#include "compiledformula.h"
#include "formula/dialogs.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "topics/opp.h"
#include "tests/support/runkeys.h"

namespace {

// The window is declared after the document and the profile scope, so it would also be destroyed
// before them if TearDown did not do so already.
class AreasWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
        AdjustConstant = true;
    }
    void TearDown() override
    {
        // The window goes first, while the comma is still the separator it was built with.
        window.reset();
        SetDecimalSeparator(saved_);
    }
    // Builds a document with one function "f" and shows the window on it. The reference stays
    // valid until TearDown or the next call of Open. The y range is fixed at -2 to 3, so points to
    // be looked up in the picture must lie within it.
    Toppervlakteform& Open(const QString& formula, Extended lo, Extended hi)
    {
        Work.List = tfunctielijst::Create();
        auto& axes = *Work.List->Axes;
        axes.HorzName = "x";
        axes.VertName = "y";
        // The axes keep each bound both as text and as a number; the two are set together and have
        // to agree.
        axes.XMinText = FormatValueBrief(-1, lo);
        axes.XMaxText = FormatValueBrief(-1, hi);
        axes.YMinText = "-2";
        axes.YMaxText = "3";
        axes.XMin = lo;
        axes.XMax = hi;
        axes.YMin = -2;
        axes.YMax = 3;
        auto f = tfunctie::CreateFromText(formula);
        f->SetName("f");
        // The list takes over ownership and Work.Function keeps a plain pointer, so the list must
        // outlive its use.
        Work.Function = Work.List->Add(std::move(f));
        Work.List->RegisterFunctionNames();
        window = std::make_unique<Toppervlakteform>(Work);
        window->resize(800, 600);
        window->prepform();
        // The window gets a copy to work on, separate from the function in the list.
        window->SetWorkingFormula(tfunctie::CreateCopy(*Work.Function));
        window->show();
        // Lets the pending show and resize events be handled before the activation code runs.
        QApplication::processEvents();
        window->FormActivate();
        window->prepareform();
        QApplication::processEvents();
        return *window;
    }
    // Sets the interval and the count as a pupil types them.
    static void Interval(Toppervlakteform& w, const QString& a0, const QString& a1)
    {
        // The text is evaluated before the change handler is called, so that the handler finds the
        // new value.
        w.numberedit2->SetExpressionText(a0);
        w.numberedit2->Evaluate();
        w.Edit2Change();
        w.numberedit3->SetExpressionText(a1);
        w.numberedit3->Evaluate();
        w.Edit3Change();
    }
    static void TypeStep(Toppervlakteform& w, const QString& h)
    {
        w.numberedit1->setText(h);
        w.Edit1Change();
    }
    // At Step speed a Resume adds one strip, so the run finishes inside this loop without waiting
    // for a timer. The guard ends the loop if a run would never stop.
    static void RunToEnd(Toppervlakteform& w)
    {
        w.Run.SetSpeed(TRunSpeed::Step);
        w.StartbuttonClick();
        for (int guard = 0; guard < 100000 && w.Run.Running(); ++guard)
            w.Run.Resume();
    }
    TProfileScope scope;
    // The document the opener would hand the window.
    TWorkingDocument Work;
    std::unique_ptr<Toppervlakteform> window;
    QChar saved_;
};

TEST_F(AreasWindow, RulesOnThePageOfOneRule)
{
    auto& w = Open("x", 0, 1);
    // A spin box sends no change signal when it is set to the value it already has; going through
    // 11 makes sure that 10 is handled as a change.
    w.lmdSpinEdit1->setValue(11);
    w.lmdSpinEdit1->setValue(10);
    EXPECT_EQ(w.CountMark(), Toppervlakteform::TCountMark::White);
    // With ten strips of width 0.1 under y = x, the left-hand heights give 0.1 * (0 + 0.1 + ... +
    // 0.9) = 0.45 and the right-hand ones 0.1 * (0.1 + ... + 1) = 0.55. The other listed rules
    // give the exact area 0.5.
    const struct {
        int rule;
        const char* sum;
    } cases[] = {{0, "0,45"}, {1, "0,5"}, {2, "0,55"}, {4, "0,5"}, {5, "0,5"}};
    for (const auto& c : cases) {
        w.Rules[c.rule]->setChecked(true);
        RunToEnd(w);
        EXPECT_EQ(w.Label17->text(), c.sum) << c.rule;
    }
}

TEST_F(AreasWindow, StepAndCountField)
{
    auto& w = Open("x", 0, 1);
    // 0.3 does not go into the width 1 a whole number of times, so the count is greyed while the
    // step is still used. 0.25 fits four times and fills in the count.
    TypeStep(w, "0,3");
    EXPECT_EQ(w.CountMark(), Toppervlakteform::TCountMark::Silver);
    EXPECT_EQ(w.H, 0.3L);
    TypeStep(w, "0,25");
    EXPECT_EQ(w.CountMark(), Toppervlakteform::TCountMark::White);
    EXPECT_EQ(w.lmdSpinEdit1->value(), 4);
    TypeStep(w, "abc");
    EXPECT_EQ(w.CountMark(), Toppervlakteform::TCountMark::Silver);
    // Unreadable text leaves the last good step in force.
    EXPECT_EQ(w.H, 0.25L);
    Interval(w, "0", "0,4");
    TypeStep(w, "0,1");
    EXPECT_EQ(w.CountMark(), Toppervlakteform::TCountMark::Silver);

    // With no width the run is refused.
    TDialogScript dialogs;
    TypeStep(w, "0");
    w.StartbuttonClick();
    EXPECT_FALSE(w.Run.Running());
    // The script is in place before the zero is typed, so one message in total means that typing
    // it gave none and starting did.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Kies getal ongelijk 0");
}

TEST_F(AreasWindow, ANewIntervalTakesItsStepFromTheCountAtOnce)
{
    auto& w = Open("x", -5, 5);
    ASSERT_NE(w.CountMark(), Toppervlakteform::TCountMark::Silver);
    // Real key presses go through the signal connections, unlike the helper that calls the
    // handlers itself. The interval goes from width 10 to width 1, so the step must drop from 1 to
    // 0.1; a step left at 1 would give a single strip.
    for (auto [field, text] : {std::pair{w.numberedit2, "0"}, std::pair{w.numberedit3, "1"}}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    EXPECT_EQ(w.numberedit1->text(), "0,1");
    w.Rules[0]->setChecked(true);
    RunToEnd(w);
    EXPECT_EQ(w.Label17->text(), "0,45"); // ten strips, not one
}

TEST_F(AreasWindow, BackwardRunIsRedAndNegative)
{
    auto& w = Open("1", 0, 1);
    Interval(w, "1", "0");
    w.lmdSpinEdit1->setValue(9);
    w.lmdSpinEdit1->setValue(10);
    RunToEnd(w);
    // Ten strips of width -0.1 and height 1 add up to -1; the label has a space after the minus
    // sign.
    EXPECT_EQ(w.Label17->text(), "- 1");
    // The strip between x = 0,45 and 0,55 under y = 1/2.
    const QImage& img = w.PaintBox1->Screen;
    // 0.52 keeps the sampled pixel clear of the strip edge at 0.5.
    const int x = RoundToPixel(w.Mapping.XScale * 0.52L + w.Mapping.XOffset);
    const int y = RoundToPixel(w.Mapping.YScale * 0.5L + w.Mapping.YOffset);
    EXPECT_EQ(img.pixelColor(x, y), QColor(Qt::red));
}

TEST_F(AreasWindow, AreaFunctionsBesideTheShiftedPrimitive)
{
    auto& w = Open("x", 2, 4);
    // The primitive is put in the document after the window was opened, so it has to be there
    // before tekenf draws. The area from 2 is x^2/2 - 2, which gives 0 at 2, 2.5 at 3 and 6 at 4.
    Work.Primitive = CompiledFormula("x^2/2");
    w.PageControl1->setCurrentIndex(1);
    w.Checks[4]->setChecked(true);
    w.Checks[5]->setChecked(true);
    w.tekenf();
    const QImage& base = w.PaintBox1->Base;
    auto px = [&](Extended x) { return RoundToPixel(w.Mapping.XScale * x + w.Mapping.XOffset); };
    auto py = [&](Extended y) { return RoundToPixel(w.Mapping.YScale * y + w.Mapping.YOffset); };
    // The red graph passes through (2, 0) and (3, 2,5).
    auto redNear = [&](int x, int y) {
        // Allows two pixels up or down for the rounding of the drawn line.
        for (int dy = -2; dy <= 2; ++dy)
            if (base.pixelColor(x, y + dy) == QColor(Qt::red))
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(px(2) + 1, py(0)));
    EXPECT_TRUE(redNear(px(3), py(2.5L)));
    w.lmdSpinEdit1->setValue(9);
    w.lmdSpinEdit1->setValue(10);
    RunToEnd(w);
    EXPECT_EQ(w.Values[4]->text(), "6");
    EXPECT_EQ(w.Values[5]->text(), "6");
    KeepPicture(w.grab(), "areas-functions.png");
}

TEST_F(AreasWindow, UndefinedValuesOnBothPages)
{
    // The root is undefined on the left half of the interval, so no sum can be given on either
    // page.
    auto& w = Open("sqrt(x)", -1, 1);
    w.lmdSpinEdit1->setValue(9);
    w.lmdSpinEdit1->setValue(10);
    RunToEnd(w);
    EXPECT_EQ(w.Label17->text(), "...");
    w.PageControl1->setCurrentIndex(1);
    for (QCheckBox* c : w.Checks)
        c->setChecked(true);
    RunToEnd(w);
    for (QLabel* l : w.Values)
        EXPECT_EQ(l->text(), "  ....  ");
}

TEST_F(AreasWindow, StepModeAddsOneStripAtATime)
{
    auto& w = Open("x", 0, 1);
    w.lmdSpinEdit1->setValue(9);
    w.lmdSpinEdit1->setValue(10);
    w.Run.SetSpeed(TRunSpeed::Step);
    w.StartbuttonClick();
    EXPECT_TRUE(w.Run.Running());
    // Starting already adds the first strip. This end is compared exactly; the later ones have a
    // tolerance because repeated adding of 0.1 rounds.
    EXPECT_EQ(w.Strips.A, 0.1L);
    w.Run.Resume();
    EXPECT_NEAR(static_cast<double>(w.Strips.A), 0.2, 1e-15);
    // Choosing Step during a run also moves on by one strip, here from 0.2 to 0.3.
    w.Run.ChooseSpeed(TRunSpeed::Step);
    EXPECT_NEAR(static_cast<double>(w.Strips.A), 0.3, 1e-15);
    KeepPicture(w.grab(), "areas-strips.png");
    w.Run.Stop();
    EXPECT_TRUE(w.Startbutton->isEnabled());
}

} // namespace

// "Printer" prints the picture alone (no toolbar or side panel), placed and coloured as
// the preview says.
TEST_F(AreasWindow, PrinterPrintsThePictureAlone)
{
    auto& w = Open("x^2", -2, 2);
    const TPrintout out = PrintTopicWindow(w);
    // A picture of exactly the paint box's size leaves no room for the toolbar or side panel.
    EXPECT_EQ(out.picture.size(), w.PaintBox1->size());
    ExpectPrintedAsPlaced(out);
}

TEST_F(AreasWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    auto& w = Open("x", 0, 1);
    for (int page : {0, 1}) {
        SCOPED_TRACE(page == 0 ? "one rule" : "area function");
        w.PageControl1->setCurrentIndex(page);
        CheckRunKeys(w, w.Run, [&] { w.StartbuttonClick(); });
    }
}
