// The web-graph window offscreen: the run of u(n+1) = f(u(n)) with its table and its
// warnings, the index, the time plot, zooming on the working axes and a slider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "analysis/numeriek.h"
#include "analysis/numeriekmodel.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "tests/support/runkeys.h"

namespace {

// Drives a real web-graph window on a document built in memory and checks computed points, table
// texts, views and single pixels. Open fills Work with axes and one function and hands it to a new
// window, StartFrom types a start value and begins the run, and each click on doorgaanbutton then
// adds a point. Work is shared: the window is built on it, and the tests look in it for what the
// window changed. The reference from Open is good until the next Open or TearDown.
class WebGraphWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        // The expected texts are written with a comma, such as 1,5. The separator is global, hence
        // the saved value that TearDown puts back.
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
    }
    void TearDown() override
    {
        // The window goes first, while Work and the comma it was built with are still there.
        window.reset();
        SetDecimalSeparator(saved_);
    }
    // Builds things in the order they depend on each other: axes, function in the list, window,
    // working copy. Both axes get the same bounds, lo to hi. A second call in one test replaces
    // the list as well as the window.
    Tnumeriekform& Open(const QString& formula, Extended lo = -5, Extended hi = 5)
    {
        Work.List = tfunctielijst::Create();
        auto& axes = *Work.List->Axes;
        axes.HorzName = "x";
        axes.VertName = "y";
        axes.XMinText = FormatValueBrief(-1, lo);
        axes.XMaxText = FormatValueBrief(-1, hi);
        axes.YMinText = FormatValueBrief(-1, lo);
        axes.YMaxText = FormatValueBrief(-1, hi);
        axes.XMin = axes.YMin = lo;
        axes.XMax = axes.YMax = hi;
        auto f = tfunctie::CreateFromText(formula);
        f->SetName("f");
        ParseFormula(*f, "x", "", "", "y", true, false, true, false);
        Work.Function = Work.List->Add(std::move(f));
        Work.List->RegisterFunctionNames();
        window = std::make_unique<Tnumeriekform>(Work);
        window->resize(800, 600);
        window->prepform();
        window->prepareform();
        // The window works on a copy, not on the list's own function; prepareform runs again
        // because its first call came before this formula was set.
        window->SetWorkingFormula(tfunctie::CreateCopy(*Work.Function));
        window->prepareform();
        window->vulschuiven();
        window->show();
        QApplication::processEvents();
        return *window;
    }
    // Sets the start value as if typed and calls the click handler, which computes the first point
    // at once. A start where f is undefined ends the run here already.
    static void StartFrom(Tnumeriekform& w, const QString& start)
    {
        w.numberedit3->setText(start);
        w.StartbuttonClick();
    }
    static std::vector<QString> Row(const Tnumeriekform& w, int row)
    {
        return {w.CellText(0, row), w.CellText(1, row), w.CellText(2, row)};
    }
    TProfileScope scope;
    // The document the opener would hand the window.
    TWorkingDocument Work;
    std::unique_ptr<Tnumeriekform> window;
    QChar saved_;
};

TEST_F(WebGraphWindow, TheTableShowsItsWidestValuesWhole)
{
    auto& w = Open("10x");
    TDialogScript dialogs; // whatever the run has to say
    StartFrom(w, "1");
    // The start gives row 1, so ten clicks reach row 11; the 13 only keeps the loop finite.
    for (int i = 0; i < 13 && w.Run.Running(); ++i)
        w.doorgaanbutton->click();
    ASSERT_GE(w.Iteration.Points.size(), 11u); // row 11 starts at 10000000000
    const QFontMetrics fm(w.DrawGrid1->font());
    for (int row = 1; row <= int(w.Iteration.Points.size()); ++row)
        for (int col = 1; col <= 2; ++col) {
            const QString text = w.CellText(col, row);
            EXPECT_LE(fm.horizontalAdvance(text), w.DrawGrid1->ColWidth(col) - 5) << row << " " << text.toStdString();
            if (text == "***")
                continue;
            Extended back = 0;
            QString message;
            ASSERT_TRUE(TextToValue(text, back, message)) << text.toStdString();
            const Extended exact = col == 1 ? w.Iteration.Points[row - 1].X : w.Iteration.Points[row - 1].Y;
            // The shown text may be rounded, so the two are compared by ratio, which is as strict
            // at 1 as at 10000000000.
            EXPECT_NEAR(double(back / exact), 1.0, 1e-5) << row << " " << text.toStdString();
        }
}

TEST_F(WebGraphWindow, StepsTowardsTheFixedPoint)
{
    // The fixed point is 2, since 2/2 + 1 = 2. Each x is the y of the row before: 0 gives 1, 1
    // gives 1.5, 1.5 gives 1.75.
    auto& w = Open("x/2 + 1");
    ASSERT_TRUE(w.SpeedButton0->isChecked());
    StartFrom(w, "0");
    ASSERT_TRUE(w.Run.Running());
    ASSERT_EQ(w.Iteration.Points.size(), 1u);
    EXPECT_EQ(Row(w, 1), (std::vector<QString>{"1", "0", "1"}));
    EXPECT_FALSE(w.formulebutton->isEnabled());
    EXPECT_EQ(w.doorgaanbutton->toolTip(), "volgende");
    const std::vector<std::vector<QString>> next = {{"2", "1", "1,5"}, {"3", "1,5", "1,75"}, {"4", "1,75", "1,875"}};
    for (std::size_t i = 0; i < next.size(); ++i) {
        w.doorgaanbutton->click();
        EXPECT_EQ(Row(w, int(i) + 2), next[i]);
    }
    EXPECT_EQ(w.DrawGrid1->RowCount(), 5);
    KeepPicture(w.grab(), "web-graphs-window.png");

    // With "t" the rows count from 0.
    w.RadioButton2->click();
    EXPECT_EQ(w.CellText(0, 1), "0");
    EXPECT_EQ(w.CellText(0, 4), "3");

    // A new start value recomputes as many points, also during the run.
    w.numberedit3->setText("4");
    // Same count, new values: x is now 4, 3, 2.5 and 2.25, and the next click goes on from 2.125.
    ASSERT_EQ(w.Iteration.Points.size(), 4u);
    EXPECT_EQ(Row(w, 1), (std::vector<QString>{"0", "4", "3"}));
    EXPECT_EQ(Row(w, 4), (std::vector<QString>{"3", "2,25", "2,125"}));
    w.doorgaanbutton->click();
    EXPECT_EQ(Row(w, 5), (std::vector<QString>{"4", "2,125", "2,0625"}));
    // A text that is no number keeps the start value and the points.
    w.numberedit3->setText("4a");
    EXPECT_EQ(w.StartValue(), 4);
    EXPECT_EQ(Row(w, 1), (std::vector<QString>{"0", "4", "3"}));

    // "Schoon" wipes the cobweb and the table.
    w.Run.Stop();
    w.VeegbuttonClick();
    EXPECT_TRUE(w.Iteration.Points.empty());
    EXPECT_EQ(w.DrawGrid1->RowCount(), 2);
}

TEST_F(WebGraphWindow, UndefinedValuesAreWarnedOf)
{
    struct Case {
        const char* formula;
        const char* start;
        const char* message;
    };
    // The first case fails on the start point itself, so its run ends within StartFrom. The second
    // goes well for ten points and stops at the eleventh, whose y is undefined.
    const Case cases[] = {
        {"sqrt(x)", "-1", "Kies een ander beginpunt"},
        {"10x", "1", "De berekeningen kunnen niet meer worden uitgevoerd in het punt (10000000000 ; ***)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        auto& w = Open(c.formula);
        // A new script for each case, made after Open, so the count of one dialog covers this run
        // alone.
        TDialogScript dialogs;
        StartFrom(w, c.start);
        for (int guard = 0; guard < 100 && w.Run.Running(); ++guard)
            w.doorgaanbutton->click();
        EXPECT_FALSE(w.Run.Running());
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_TRUE(w.Startbutton->isEnabled());
        EXPECT_TRUE(w.formulebutton->isEnabled());
    }
}

TEST_F(WebGraphWindow, TimePlotRunsToTheNextFive)
{
    auto& w = Open("x/2 + 1");
    w.extravensterbutton->click();
    ASSERT_TRUE(w.Panel2->isVisible());
    StartFrom(w, "0");
    for (int i = 1; i < 10; ++i)
        w.doorgaanbutton->click();
    ASSERT_EQ(w.Iteration.Points.size(), 10u);
    EXPECT_EQ(w.TimeAxes->XMax, 10);
    w.doorgaanbutton->click();
    w.doorgaanbutton->click();
    EXPECT_EQ(w.TimeAxes->XMax, 15);
    EXPECT_EQ(w.TimeAxes->HorzName, "n");
    // The squares stand at n = 1, 2, ...: one at (1, 0).
    const int x = RoundToPixel(w.TimeMapping.XScale * 1 + w.TimeMapping.XOffset);
    // World to pixel is scale times value plus offset; the first point has n = 1 and u = 0.
    const int y = RoundToPixel(w.TimeMapping.YScale * 0 + w.TimeMapping.YOffset);
    EXPECT_EQ(w.PaintBox3->Screen.pixelColor(x - 4, y), QColor(Qt::black));
    KeepPicture(w.grab(), "web-graphs-time-plot.png");
    EXPECT_EQ(TimePlotMaximum(0), 10);
    // A value that is already a multiple of five moves up too: 15 gives 20.
    EXPECT_EQ(TimePlotMaximum(15), 20);
}

TEST_F(WebGraphWindow, ZoomWorksOnTheWorkingAxes)
{
    auto& w = Open("x*x");
    TDialogScript dialogs;
    // The second pass has to give the same view: the button halves the working axes, -5 to 5, and
    // not the view of the moment, which would become -1.25 to 1.25.
    for (int i = 0; i < 2; ++i) {
        w.inzoomButton->click();
        EXPECT_EQ(w.View.XMin, -2.5L);
        EXPECT_EQ(w.View.XMax, 2.5L);
        EXPECT_EQ(w.View.YMin, -2.5L);
        EXPECT_EQ(w.View.YMax, 2.5L);
    }
    w.uitzoombutton->click();
    EXPECT_EQ(w.View.XMin, -10);
    EXPECT_EQ(w.View.XMax, 10);
    EXPECT_EQ(Work.List->Axes->XMin, -5);

    // A rectangle pulled with the mouse, then a click inside it.
    QTest::mousePress(w.PaintBox1, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(w.PaintBox1, QPoint(200, 180));
    QTest::mouseRelease(w.PaintBox1, Qt::LeftButton, {}, QPoint(200, 180));
    ASSERT_TRUE(w.RectangleWaiting);
    // Worked out before the click, because the click changes the view that the mapping belongs to.
    const TViewBounds expected = WorldRectangle(w.ZoomRect, w.Mapping);
    // (150, 150) lies inside the rectangle from (100, 100) to (200, 180); such a click carries out
    // the zoom.
    QTest::mousePress(w.PaintBox1, Qt::LeftButton, {}, QPoint(150, 150));
    QTest::mouseRelease(w.PaintBox1, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(w.View.XMin, expected.XMin);
    EXPECT_EQ(w.View.YMax, expected.YMax);
    EXPECT_TRUE(dialogs.shown().empty());

    w.origineelbuttonClick();
    EXPECT_EQ(w.View.XMin, -5);
    EXPECT_EQ(w.View.XMax, 5);

    // Square scales go into the working axes as well.
    w.Vierkantbutton->click();
    const t_assen& axes = *Work.List->Axes;
    EXPECT_EQ(axes.YMin, w.View.YMin);
    EXPECT_EQ(axes.YMax, w.View.YMax);
    // Equal units on both axes mean that the spans relate as height to width: in a box 500 wide
    // and 400 high, an x span of 10 goes with a y span of 8.
    EXPECT_NEAR(double((w.View.YMax - w.View.YMin) / (w.View.XMax - w.View.XMin)),
        double(w.PaintBox1->height()) / w.PaintBox1->width(), 0.01);

    // Too far out is refused and leaves the view.
    const TWebZoom far = WebZoom({-4e9L, 4e9L, -1, 1}, std::nullopt, true);
    EXPECT_FALSE(far.View);
    EXPECT_EQ(far.Refusal, "Gebied te groot. Kan niet zoomen");
    const TWebZoom tiny = WebZoom({0, 1, 0, 1}, TViewBounds{0, 1e-12L, 0, 1}, false);
    EXPECT_EQ(tiny.Refusal, "Gebied te klein. Kan niet zoomen");
}

TEST_F(WebGraphWindow, SliderKeepsTheNumberOfPoints)
{
    auto& w = Open("a*x*(1 - x)", 0, 1);
    ASSERT_FALSE(w.TFrame11->isHidden());
    w.TFrame11->Edit1->setText("2");
    StartFrom(w, "0,5");
    for (int i = 0; i < 5; ++i)
        w.doorgaanbutton->click();
    w.Run.Stop();
    ASSERT_EQ(w.Iteration.Points.size(), 6u);
    EXPECT_EQ(w.Iteration.Points[0].Y, 0.5L);
    w.TFrame11->Edit1->setText("3");
    EXPECT_EQ(w.Iteration.Points.size(), 6u);
    // With a = 2 each point was (0.5, 0.5). Now 3 * 0.5 * 0.5 = 0.75: the start value stays, the
    // six points are worked out again and 0.75 passes into the second.
    EXPECT_EQ(w.Iteration.Points[0].Y, 0.75L);
    EXPECT_EQ(w.Iteration.Points[1].X, 0.75L);
}

TEST_F(WebGraphWindow, NewFormulaWithASliderAndNoneDuringARun)
{
    auto& w = Open("x/2 + 1");
    StartFrom(w, "0");
    {
        // During a run the formula stays: no dialog opens.
        TDefinitionDialogScript dialogs;
        // The button is disabled during a run and a click on it would do nothing, so the handler
        // is called directly to test its own refusal.
        w.formulebuttonClick();
        EXPECT_TRUE(dialogs.captions().isEmpty());
    }
    w.Run.Stop();
    // Starts as true, so the check below fails if the dialog step never runs.
    bool familyOffered = true;
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([&](TDefinitionDialog& d) {
            auto& def = dynamic_cast<Tdefform3&>(d);
            familyOffered = def.RadioButton1->isEnabled();
            def.Formule1->SetFunction(tfunctie::CreateFromText("y = a*x"));
            def.ClickOk();
        });
        w.formulebutton->click();
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_FALSE(familyOffered);
    ASSERT_TRUE(Work.Function);
    EXPECT_EQ(Work.Function->ParameterCount(), 1);
    EXPECT_FALSE(w.TFrame11->isHidden());
    EXPECT_TRUE(w.Iteration.Points.empty());
    EXPECT_TRUE(w.Startbutton->isEnabled());
    EXPECT_EQ(w.StartValue(), 0);
}

TEST_F(WebGraphWindow, NewAxesBecomeTheViewAndTheOriginal)
{
    auto& w = Open("x/2 + 1");
    // Leaves the view at half the axes, so the checks below can tell new bounds from a view that
    // was not updated.
    w.inzoomButton->click();
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& bounds = dynamic_cast<TasgetalForm&>(d);
            bounds.numberedit2->SetExpressionText("-10");
            bounds.numberedit3->SetExpressionText("10");
            bounds.ClickOk();
        });
        w.SpeedButton8->click();
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_EQ(w.View.XMin, -10);
    EXPECT_EQ(w.View.XMax, 10);
    EXPECT_EQ(w.OriginalView.XMax, 10);
    EXPECT_EQ(Work.Function, Work.List->Function(0));
    EXPECT_TRUE(w.Startbutton->isEnabled());
    w.inzoomButton->click();
    EXPECT_EQ(w.View.XMin, -5);
    EXPECT_EQ(w.View.XMax, 5);
}

TEST(WebIteration, RecomputeAfterAnUndefinedValue)
{
    auto f = tfunctie::CreateFromText("sqrt(x) - 1");
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    CompileFunction(*f, *axes, false);
    TWebIteration it;
    ASSERT_TRUE(it.Start(*f, 4));
    EXPECT_TRUE(it.Step(*f));  // (1, 0)
    EXPECT_TRUE(it.Step(*f));  // (0, -1)
    EXPECT_FALSE(it.Step(*f)); // (-1, none)
    EXPECT_EQ(it.FailureMessage(), "De berekeningen kunnen niet meer worden uitgevoerd in het punt (- 1 ; ***)");
    // Recompute keeps the count of four, also past the point where f ends: from 1 the points are
    // (1, 0), (0, -1), (-1, none) and (none, none).
    it.Recompute(*f, 1);
    ASSERT_EQ(it.Points.size(), 4u);
    EXPECT_EQ(it.Points[2].X, -1);
    EXPECT_FALSE(it.Points[2].Complete());
    // An undefined value is NoValue or above, so this says that the last point has no x either.
    EXPECT_FALSE(it.Points[3].X < NoValue);
}

} // namespace

TEST_F(WebGraphWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    auto& w = Open("x/2 + 1");
    // From 0 the values rise towards 2 and stay defined, so no undefined point ends this run.
    CheckRunKeys(w, w.Run, [&] { StartFrom(w, QStringLiteral("0")); });
}
