/*
 * Runs the slider panel of the graph window on a bare widget and checks what typing, choosing and
 * automatic steps do to a document. Formulas go into the document first, then vulschuiven fills
 * the frames from it. A number accepted in a frame is written to the parameters of that name,
 * after which the host is asked to redraw. The curve slider takes another path: it reports t and
 * the point through a callback and asks for no redraw. The fixture counts the redraws and stores
 * the reported points, so the tests can also see when nothing happened.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "formula/numbertext.h"
#include "graphwindow/sliders.h"
#include "plotting/sliderframe.h"
#include "trace_support.h"

namespace {

// An undefined result becomes NoValue, so it can't pass for an ordinary number in a comparison.
Extended At(tfunctie& f, Extended x)
{
    bool defined = false;
    const Extended v = EvaluateFunction(f, defined, x);
    return defined ? v : NoValue;
}

// The sliders are declared last and so destroyed first, while the widget, the document and the
// counters their callbacks use still exist. The layout belongs to the host widget and must not be
// deleted here.
struct Sliders : ::testing::Test {
    TScopedProfile scopedProfile;
    std::unique_ptr<tfunctielijst> doc = XYDocument();
    QWidget host;
    QVBoxLayout* layout = new QVBoxLayout(&host);
    int redraws = 0;
    std::vector<std::tuple<Extended, Extended, Extended>> curveMoves;
    tkromme* curveToTrace = nullptr;
    std::unique_ptr<TGraphSliders> sliders;

    void SetUp() override
    {
        TSliderHost h;
        // The callbacks read the members at the moment of the call, so a test can set curveToTrace
        // or add formulas after SetUp.
        h.Document = [this] { return doc.get(); };
        h.Redraw = [this] { ++redraws; };
        h.CurveToTrace = [this] { return curveToTrace; };
        h.CurveSliderMoved = [this](Extended t, Extended x, Extended y) { curveMoves.emplace_back(t, x, y); };
        sliders = std::make_unique<TGraphSliders>(&host, layout, h);
        host.resize(800, 200);
    }
    // The document owns the function; the returned pointer is only borrowed. Names are registered
    // again after each addition.
    tfunctie* Add(std::unique_ptr<tfunctie> f)
    {
        tfunctie* p = doc->Add(std::move(f));
        doc->RegisterFunctionNames();
        return p;
    }
    // The text is replaced in one go, so the frame sees a single change, unlike key clicks, which
    // deliver each intermediate text.
    static void Type(TFrame1* frame, const QString& text) { frame->Edit1->setText(text); }
};

TEST_F(Sliders, FramesShowTheSharedNamesAndMovingOneChangesEveryFormula)
{
    tfunctie* f = Add(Formula("a*x", "f", {{"a", 1, 1, 1}}));
    tfunctie* g = Add(Formula("a + x", "g", {{"a", 1, 1, 1}}));
    tfunctie* h = Add(Formula("a*x + b", "h", {{"a", 1, 1, 1}, {"b", 1, 1, 2}}));
    tfunctie* family = Add(Formula("c*x", "k", {{"c", 1, 1, 1}}, false, 3)); // not a slider

    // Three formulas share "a" but it is listed once, and "c" is left out because its formula is a
    // family. That leaves a and b.
    const auto names = CollectSliderParameters(*doc);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].Name, QStringLiteral("a"));
    EXPECT_EQ(names[0].Param, &f->Parameters->Param(0)); // the first item's
    EXPECT_EQ(family->GraphCount, 3);

    sliders->vulschuiven();
    EXPECT_FALSE(sliders->Frame4->isHidden());
    // With two names the last one stands in Frame4 and the first in Frame2.
    EXPECT_EQ(sliders->Frame4->Label1->text(), QStringLiteral("b"));
    EXPECT_EQ(sliders->Frame2->Label1->text(), QStringLiteral("a"));
    EXPECT_TRUE(sliders->Frame3->isHidden());
    EXPECT_EQ(redraws, 0); // filling draws nothing and writes nothing

    Type(sliders->Frame2, QStringLiteral("3"));
    EXPECT_EQ(redraws, 1);
    // With a = 3 at x = 2: 3 * 2 = 6, 3 + 2 = 5 and 3 * 2 + 2 = 8. One typed value reaches all
    // three formulas with one redraw, and b keeps its 2.
    EXPECT_EQ(At(*f, 2), 6);
    EXPECT_EQ(At(*g, 2), 5);
    EXPECT_EQ(At(*h, 2), 8);
    EXPECT_EQ(h->Parameters->Param(0).SliderBegin, 3);
    EXPECT_EQ(h->Parameters->Param(1).SliderBegin, 2);

    // Outside the range (-5..5) or no number: ignored.
    Type(sliders->Frame2, QStringLiteral("7"));
    Type(sliders->Frame2, QStringLiteral("a"));
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(f->Parameters->Param(0).SliderBegin, 3);
    EXPECT_EQ(sliders->Frame2->Model().Value, 3);
}

// Typed as a pupil types: the first keystroke in range applies, the rest that takes
// the value out of range is ignored, and Enter or leaving the box shows the value in
// use again instead of the ignored text.
TEST_F(Sliders, IgnoredTextGivesWayToTheValueInUseOnEnterOrLeaving)
{
    tfunctie* f = Add(Formula("a*sin(x)", "f", {{"a", 1, 1, 2}}));
    // A second box is needed to take the focus away later. Focus changes also need a shown, active
    // window, hence the wait.
    auto* other = new QLineEdit(&host);
    layout->addWidget(other);
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    sliders->vulschuiven();
    TFrame1* frame = sliders->Frame4;
    ASSERT_FALSE(frame->isHidden());
    QLineEdit* edit = frame->Edit1;

    edit->setFocus();
    edit->selectAll();
    // The parameter started at 2, so the 1 found afterwards can only come from the first key. From
    // the second key on the text reads 10, 100 and so on, all out of range.
    QTest::keyClicks(edit, QStringLiteral("1000000"));
    EXPECT_EQ(f->Parameters->Param(0).SliderBegin, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1000000"));
    const int redrawsBefore = redraws;
    QTest::keyClick(edit, Qt::Key_Return);
    // The expected text uses the frame's own number of decimals, so the test doesn't depend on how
    // many the frame picks.
    EXPECT_EQ(edit->text(), FixedText(1, frame->Model().Decimals));
    EXPECT_EQ(frame->Model().Value, 1);
    EXPECT_NEAR(At(*f, 0.5L), std::sin(0.5L), 1e-12L);
    EXPECT_EQ(redraws, redrawsBefore); // only the text was put right

    // No number, then the focus goes elsewhere.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("a"));
    // Enter isn't pressed here: losing the focus must restore the text by itself.
    other->setFocus();
    EXPECT_EQ(edit->text(), FixedText(1, frame->Model().Decimals));

    // A value in range stays as typed and is in use.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("-2.5"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter doesn't reformat an accepted text; only ignored text is replaced.
    EXPECT_EQ(edit->text(), QStringLiteral("-2.5"));
    EXPECT_EQ(f->Parameters->Param(0).SliderBegin, -2.5L);
}

TEST_F(Sliders, FrameLayoutByNameCount)
{
    // The numbers are positions in the list of names, and -1 means that the frame is unused. Up to
    // three names fill the frames from the right order backwards: with three, Frame3 has name 0,
    // Frame2 name 1 and Frame4 name 2. From four names on, Frame4 alone serves them all through
    // its choice box.
    struct Case {
        int n;
        TSliderFrameLayout layout;
    } cases[] = {
        {0, {-1, -1, -1, false}},
        {1, {0, -1, -1, false}},
        {2, {1, 0, -1, false}},
        {3, {2, 1, 0, false}},
        {4, {0, -1, -1, true}},
        {9, {0, -1, -1, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const TSliderFrameLayout l = SliderFrameLayoutFor(c.n);
        EXPECT_EQ(l.Frame4, c.layout.Frame4);
        EXPECT_EQ(l.Frame2, c.layout.Frame2);
        EXPECT_EQ(l.Frame3, c.layout.Frame3);
        EXPECT_EQ(l.ChoiceBox, c.layout.ChoiceBox);
    }
}

TEST_F(Sliders, FiveNamesShareOneFrameThatKeepsItsChoice)
{
    tfunctie* f = Add(Formula("a + b + c + d + E*x", "f", {{"a"}, {"b"}, {"c"}, {"d"}, {"E", 1, 1, 2}}));
    sliders->vulschuiven();
    EXPECT_FALSE(sliders->Frame4->ComboBox1->isHidden());
    EXPECT_TRUE(sliders->Frame4->Label1->isHidden());
    EXPECT_TRUE(sliders->Frame2->isHidden());
    EXPECT_EQ(sliders->Frame4->ComboBox1->count(), 5);
    EXPECT_EQ(sliders->Frame4->Label1->text(), QStringLiteral("a"));

    sliders->Frame4->ComboBox1->setCurrentIndex(4);
    // Setting the index from code doesn't emit Qt's activated signal, so the handler is called
    // explicitly to make the choice take effect.
    sliders->frame1ComboBox1Change();
    EXPECT_EQ(sliders->Frame4->Label1->text(), QStringLiteral("E"));
    EXPECT_EQ(sliders->Frame4->Model().Value, 2);
    // Refilling must not fall back to the first name, or a pupil's choice would be lost at each
    // redraw.
    sliders->vulschuiven(); // a redraw
    EXPECT_EQ(sliders->Frame4->ComboBox1->currentText(), QStringLiteral("E"));
    Type(sliders->Frame4, QStringLiteral("-1"));
    // The typed value goes to the chosen name only: E becomes -1 and a keeps its 1.
    EXPECT_EQ(f->Parameters->Param(4).SliderBegin, -1);
    EXPECT_EQ(f->Parameters->Param(0).SliderBegin, 1);
}

TEST_F(Sliders, AHiddenFrameWritesNothingIntoACurve)
{
    Add(Formula("a*x + b", "f", {{"a"}, {"b"}}));
    auto c = CompiledCurve("t", "a*t", 0, 1);
    // The parameter is in the list before the formula is compiled again, and the curve collects
    // its parameters last, so ParameterAt(0) refers to the list made here.
    c->YFormula->Parameters = std::make_unique<TParamList>();
    c->YFormula->Parameters->Add("a").SliderBegin = 4;
    CompileIn(*c->YFormula, "t");
    c->CollectParameters();
    tkromme* curve = doc->Add(std::move(c));
    sliders->vulschuiven();
    ASSERT_EQ(sliders->Frame2->Label1->text(), QStringLiteral("a"));
    Type(sliders->Frame2, QStringLiteral("2"));
    EXPECT_EQ(curve->ParameterAt(0)->SliderBegin, 2);

    // Two more names: one frame with a choice box; Frame2 is hidden and keeps "a" = 2.
    Add(Formula("c*x + d", "g", {{"c"}, {"d"}}));
    sliders->vulschuiven();
    ASSERT_TRUE(sliders->Frame2->isHidden());
    EXPECT_EQ(sliders->Frame2->Label1->text(), QStringLiteral("a"));
    sliders->Frame4->ComboBox1->setCurrentIndex(0); // "a"
    sliders->frame1ComboBox1Change();
    Type(sliders->Frame4, QStringLiteral("-3"));
    EXPECT_EQ(curve->ParameterAt(0)->SliderBegin, -3);
    sliders->Frame4->ComboBox1->setCurrentIndex(1); // "b"
    sliders->frame1ComboBox1Change();
    Type(sliders->Frame4, QStringLiteral("1.5"));
    // The hidden frame's old "a" = 2 does not come back into the curve.
    EXPECT_EQ(curve->ParameterAt(0)->SliderBegin, -3);
    EXPECT_EQ(doc->Function(0)->Parameters->Param(1).SliderBegin, 1.5L);
}

TEST_F(Sliders, CurveSliderFollowsTheCurveToTrace)
{
    // The slider needs both the request and a curve; either one missing gives false.
    EXPECT_FALSE(sliders->ShowCurveSlider(true)); // no curve to trace: no slider
    EXPECT_TRUE(sliders->Framekromme->isHidden());

    auto c = CompiledCurve("2t", "t^2", 0, 4);
    curveToTrace = doc->Add(std::move(c));
    EXPECT_FALSE(sliders->ShowCurveSlider(false));
    ASSERT_TRUE(sliders->ShowCurveSlider(true));
    EXPECT_EQ(sliders->Framekromme->Label1->text(), QStringLiteral("t"));
    EXPECT_EQ(sliders->Framekromme->Model().Min, 0);
    EXPECT_EQ(sliders->Framekromme->Model().Max, 4);
    ASSERT_FALSE(curveMoves.empty());
    // Showing the slider reports a point at once, with t halfway between 0 and 4: t = 2 gives x =
    // 2 * 2 = 4 and y = 2^2 = 4.
    EXPECT_EQ(curveMoves.back(), std::make_tuple(Extended(2), Extended(4), Extended(4)));

    Type(sliders->Framekromme, QStringLiteral("3"));
    EXPECT_EQ(curveMoves.back(), std::make_tuple(Extended(3), Extended(6), Extended(9)));
    EXPECT_EQ(redraws, 0); // t is no parameter: nothing is redrawn

    sliders->ShowCurveSlider(false);
    // Hiding the slider sends one more report, with NoValue for x, so the host learns that there
    // is no traced point any more.
    EXPECT_EQ(std::get<1>(curveMoves.back()), NoValue);
}

TEST_F(Sliders, AutomaticRunStepsApplyAndStopRunsStopsThem)
{
    tfunctie* f = Add(Formula("a*x", "f", {{"a", 1, 1, 0}}));
    sliders->vulschuiven();
    sliders->Frame4->SpeedButton1->click(); // "Automaat"
    ASSERT_TRUE(sliders->Frame4->Timer1->isActive());
    // The timer's handler is called directly, so one step is tested without waiting for real time.
    // The size of the step is left open: the value only has to leave its start of 0.
    sliders->Frame4->Timer1Timer();
    EXPECT_EQ(redraws, 1);
    EXPECT_NE(f->Parameters->Param(0).SliderBegin, 0);
    sliders->StopRuns();
    // Stopping must end the timer and release the button too, or the button would show a run that
    // is no longer going on.
    EXPECT_FALSE(sliders->Frame4->Timer1->isActive());
    EXPECT_FALSE(sliders->Frame4->SpeedButton1->isChecked());
}

} // namespace
