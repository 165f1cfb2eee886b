/*
 * Checks the computations behind tracing without opening a window: readout text and label
 * placement for one graph or for several at once, the pick of the graph nearest to a pixel, marker
 * boxes, and the values and derivatives of curves. A test adds formulas to a document, turns
 * mathematical coordinates into pixels and passes these with a view, fixed metrics and a fixed
 * character width. The expected positions can therefore be worked out by hand, whatever fonts are
 * installed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QPainter>

#include "formula/numbertext.h"
#include "graphwindow/trace.h"
#include "trace_support.h"

namespace {

// A document with a view of -5..5 on both axes in 400 x 400 pixels, 40 pixels to the unit:
// Column(1) = 240 and Row(1) = 160, since rows count downwards. scopedProfile is declared first,
// so it is constructed before the document and destroyed after it.
struct TraceDocument : ::testing::Test {
    TScopedProfile scopedProfile;
    std::unique_ptr<tfunctielijst> doc = XYDocument();
    TTraceView view = SquareView();
    TTraceMetrics metrics = FixedMetrics();

    tfunctie* Add(std::unique_ptr<tfunctie> f)
    {
        // The raw pointer stays usable after the move because the document now owns the function.
        // Names and graph count are brought up to date after each addition.
        tfunctie* p = doc->Add(std::move(f));
        doc->RegisterFunctionNames();
        doc->CountGraphs();
        return p;
    }
    static int Column(Extended x) { return RoundToPixel(40 * x + 200); }
    static int Row(Extended y) { return RoundToPixel(-40 * y + 200); }
};

TEST_F(TraceDocument, ReadoutOfOneFunctionAsTheLabelWritesIt)
{
    tfunctie* f = Add(Formula("x^2", "f"));
    struct Case {
        const char* what;
        int column;
        bool steps, many, leftToRight;
        Extended step;
        const char* text;
        int dotColumn;
    } cases[] = {
        {"continuous, two decimals", Column(-1.5L), false, false, true, 0.1L, "f:(- 1.50; 2.25)", Column(-1.5L)},
        {"many decimals add three", Column(-1.5L), false, true, true, 0.1L, "f:(- 1.50000; 2.25000)",
            Column(-1.5L)},
        {"right to left", Column(-1.5L), false, false, false, 0.1L, "f:)- 1.50; 2.25(", Column(-1.5L)},
        // One pixel right of -1.5 is -1.475: in steps of 0.1 the dot jumps back to -1.5.
        {"steps snap x and the column", Column(-1.5L) + 1, true, false, true, 0.1L, "f:(- 1.50; 2.25)",
            Column(-1.5L)},
        {"steps of 1 from ticks 10 apart", Column(2.4L), true, false, true, 1, "f:(2.00; 4.00)", Column(2)},
        // Fewer than two ticks leave no step: the trace stays continuous.
        {"no step measured", Column(-1.4L) + 2, true, false, true, 0, "f:(- 1.35; 1.82)", Column(-1.4L) + 2},
    };
    // Each case sets all four view fields, so nothing carries over from the one before. In the
    // last case column 144 + 2 = 146 means x = (146 - 200) / 40 = -1.35, whose square 1.8225 is
    // written as 1.82.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.Steps = c.steps;
        view.ManyDecimals = c.many;
        view.LeftToRight = c.leftToRight;
        view.TraceStep = c.step;
        const auto label = OneFunctionLabel(*f, 0, view, c.column, metrics, SixPixels);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text.toStdString(), c.text);
        EXPECT_EQ(label->Column, c.dotColumn);
        EXPECT_TRUE(label->Parameters.isEmpty());
    }
}

TEST_F(TraceDocument, ParameterLinesShowTheValuesOfTheTracedGraph)
{
    tfunctie* slider = Add(Formula("a*x + b", "g", {{"a", 1, 1, -2}, {"b", 1, 1, 0.25L}}, true));
    auto label = OneFunctionLabel(*slider, 0, view, Column(1), metrics, SixPixels);
    ASSERT_TRUE(label);
    // The slider values count here, not the first values of 1: -2 * 1 + 0.25 = -1.75.
    EXPECT_EQ(label->Text, QStringLiteral("g:(1.00; - 1.75)"));
    EXPECT_EQ(label->Parameters, QStringList({" a = - 2", " b = 0.25"}));
    // Two parameter lines make the label two lines higher.
    EXPECT_EQ(label->Height, 2 * metrics.LineHeight + metrics.LabelHeight);

    // A family traced at its third member: first value 1, step 0.5.
    tfunctie* family = Add(Formula("c*x", "h", {{"c", 1, 0.5L, 9}}, false, 3));
    label = OneFunctionLabel(*family, 2, view, Column(2), metrics, SixPixels);
    ASSERT_TRUE(label);
    // Members count from 0, so member 2 has c = 1 + 2 * 0.5 = 2, and at x = 2 the value is 4.
    EXPECT_EQ(label->Text, QStringLiteral("h:(2.00; 4.00)"));
    EXPECT_EQ(label->Parameters, QStringList({" c = 2"}));
    // The trace leaves the document's slider value alone.
    EXPECT_EQ(family->Parameters->Param(0).SliderBegin, 9);
}

TEST_F(TraceDocument, LabelPlacementAtTheEdges)
{
    tfunctie* f = Add(Formula("x^2", "f"));
    // Near x = 1 the label fits on the right of the point.
    auto label = OneFunctionLabel(*f, 0, view, Column(1), metrics, SixPixels);
    ASSERT_TRUE(label);
    const int w = SixPixels(label->Text) + 4 + metrics.LineHeight + metrics.LabelOffset;
    // "f:(1.00; 1.00)" has 14 characters, so the width is 84 + 4 + 14 + 4 = 106. From column 240
    // it ends at 346, inside the 400 pixels of the view.
    EXPECT_EQ(label->Width, w);
    EXPECT_FALSE(label->LeftOfPoint);
    EXPECT_EQ(label->Left, Column(1) - metrics.LabelOffset);
    EXPECT_EQ(label->PointY, Row(1));
    EXPECT_EQ(label->Top, Row(1) - metrics.LabelHeight + metrics.LabelOffset);

    // Near the right edge it goes to the left of the point.
    label = OneFunctionLabel(*f, 0, view, Column(3), metrics, SixPixels);
    ASSERT_TRUE(label);
    // This guards the example itself: 320 + 106 = 426 lies past the right edge, which is what
    // makes the label change sides.
    ASSERT_GT(Column(3) + label->Width, view.Width);
    EXPECT_TRUE(label->LeftOfPoint);
    EXPECT_EQ(label->Left, Column(3) - label->Width + metrics.LabelOffset);

    // Far above the window: the label at the top, the dot on the upper edge.
    label = OneFunctionLabel(*f, 0, view, Column(-4), metrics, SixPixels);
    ASSERT_TRUE(label);
    // At x = -4 the value 16 lies on row -440, so both label and dot are held at row 0.
    EXPECT_EQ(label->Top, 0);
    EXPECT_EQ(label->PointY, 0);

    // Far below with a bottom margin: the label ends on the margin, the dot on it.
    tfunctie* low = Add(Formula("-10", "m"));
    view.BottomMargin = 20;
    label = OneFunctionLabel(*low, 0, view, Column(0), metrics, SixPixels);
    ASSERT_TRUE(label);
    // The value -10 lies on row 600, below the usable height of 400 - 20 = 380. The label's top
    // becomes 380 - 26 + 4 = 358.
    EXPECT_EQ(label->Top, 380 - label->Height + metrics.LabelOffset);
    EXPECT_EQ(label->PointY, 380);
}

TEST_F(TraceDocument, NoLabelWithoutAValue)
{
    tfunctie* root = Add(Formula("sqrt(x)", "r"));
    EXPECT_FALSE(OneFunctionLabel(*root, 0, view, Column(-1), metrics, SixPixels));
    tfunctie* line = Add(Formula("x", "l"));
    view.LogY = true; // no label for a value at or below 0 on a logarithmic axis
    EXPECT_FALSE(OneFunctionLabel(*line, 0, view, Column(-1), metrics, SixPixels));
    EXPECT_TRUE(OneFunctionLabel(*line, 0, view, Column(1), metrics, SixPixels));
}

TEST_F(TraceDocument, PickingTheNearestGraph)
{
    tfunctie* up = Add(Formula("x", "f"));
    tfunctie* family = Add(Formula("a*x", "g", {{"a", 2, 1}}, false, 3)); // 2x, 3x, 4x
    tfunctie* hidden = Add(Formula("x + 0.1", "h"));
    // At x = 1 this graph has the value 1.1, closer to the click at 1.5 than the tied values 1 and
    // 2. The tie case below therefore also proves that hidden graphs are skipped.
    hidden->Visible = false;
    Add(Formula("sqrt(-x - 10)", "u")); // never defined here

    struct Case {
        const char* what;
        Extended x, y;
        tfunctie* function;
        int member;
    } cases[] = {
        {"on the line", 1, 1.05L, up, 0},
        {"on the third member", 1, 3.9L, family, 2},
        {"between two members, nearer the first", 1, 2.4L, family, 0},
        {"a tie goes to the earlier item", 1, 1.5L, up, 0},
    };
    // At x = 1 the candidates are 1 for f and 2, 3 and 4 for the family. A click at 3.9 is nearest
    // to 4, member 2; a click at 2.4 is 0.4 from 2 and 0.6 from 3, so member 0 wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pick = PickNearestGraph(*doc, view, Column(c.x), Row(c.y));
        ASSERT_TRUE(pick);
        EXPECT_EQ(pick->Function, c.function);
        EXPECT_EQ(pick->Member, c.member);
        EXPECT_EQ(pick->ItemIndex, doc->IndexOf(c.function));
    }
}

TEST_F(TraceDocument, PickingFindsNothingWhereNoGraphHasAValue)
{
    Add(Formula("sqrt(x)", "r"));
    EXPECT_FALSE(PickNearestGraph(*doc, view, Column(-2), Row(0)));
    EXPECT_TRUE(PickNearestGraph(*doc, view, Column(2), Row(0)));
    // On a logarithmic vertical axis the distance is taken between logarithms.
    auto logDoc = XYDocument();
    tfunctie* big = logDoc->Add(Formula("100", "b"));
    tfunctie* small = logDoc->Add(Formula("2", "s"));
    logDoc->RegisterFunctionNames();
    view.LogY = true;
    // The pixel row of ln 50: nearer 100 than 2 in logarithms, nearer 2 in values.
    const auto pick = PickNearestGraph(*logDoc, view, Column(0), Row(std::log(50.0L)));
    // The distances are ln 100 - ln 50 = 0.69 and ln 50 - ln 2 = 3.22. Between plain values they
    // would be 50 and 48, and the other function would win.
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->Function, big);
    EXPECT_NE(pick->Function, small);
}

TEST_F(TraceDocument, AllGraphsAtOnceStackTheirLabelsHighestOnTop)
{
    Add(Formula("x + 0.02", "a"));
    Add(Formula("x", "b"));
    Add(Formula("x + 0.01", "c"));
    const TTraceLabels labels = AllFunctionsLabels(*doc, view, Column(0), metrics, SixPixels);
    // The three values lie within 0.02 * 40 = 0.8 pixel of each other, so without stacking the
    // labels would cover one another. Their order follows the values, not the order of adding.
    ASSERT_EQ(labels.Entries.size(), 3u);
    EXPECT_EQ(labels.Entries[0].Text, QStringLiteral(" a:(0.00; 0.02)"));
    EXPECT_EQ(labels.Entries[1].Text, QStringLiteral(" c:(0.00; 0.01)"));
    EXPECT_EQ(labels.Entries[2].Text, QStringLiteral(" b:(0.00; 0.00)"));
    for (std::size_t i = 0; i + 1 < labels.Entries.size(); ++i) {
        const TTracePosition& above = labels.Entries[i];
        const TTracePosition& below = labels.Entries[i + 1];
        EXPECT_LT(above.Top, below.Top);
        // Borders may touch; the text lines never overlap.
        EXPECT_GE(below.Top - above.Top, above.Height - 2);
    }
    // Every label shares the left edge and the width of the widest.
    EXPECT_EQ(labels.Left, Column(0) - metrics.LabelOffset);
}

TEST_F(TraceDocument, AllGraphsSkipMissingGraphsAndUndefinedValues)
{
    tfunctie* whole = Add(Formula("x^2", "w"));
    whole->WholeNumbers = true;
    Add(Formula("sqrt(x)", "r"));
    Add(Formula("a*x", "f", {{"a", 1, 1}}, false, 2));
    // The stored count is older than the document: two more graphs than there are.
    doc->GraphTotal = doc->CountGraphs() + 2;
    const TTraceLabels labels = AllFunctionsLabels(*doc, view, Column(-1.4L), metrics, SixPixels);
    QStringList texts;
    for (const TTracePosition& e : labels.Entries)
        texts << e.Text;
    // Highest first; whole numbers at round(x) with the dot on that column; sqrt has none.
    EXPECT_EQ(texts, QStringList({" w:(- 1; 1.00)", " f:(- 1.40; - 1.40)", " f:(- 1.40; - 2.80)"}));
    // In whole numbers x = -1.4 becomes -1, so this dot moves from column 144 to 160, while the
    // dots of the family stay at 144.
    EXPECT_EQ(labels.Entries[0].DotColumn, Column(-1));
    EXPECT_EQ(labels.Entries[1].DotColumn, Column(-1.4L));
    EXPECT_EQ(labels.Entries[1].Parameters, QStringList({" a = 1"}));
    EXPECT_EQ(labels.Entries[2].Parameters, QStringList({" a = 2"}));

    // The stored total also limits the work: at 0 no label is made, although the document still
    // holds its functions.
    doc->GraphTotal = 0;
    EXPECT_TRUE(AllFunctionsLabels(*doc, view, Column(1), metrics, SixPixels).Entries.empty());
}

TEST(TraceStacking, LabelsThatDoNotFitKeepTheUpwardPass)
{
    std::vector<TTracePosition> entries(3);
    for (TTracePosition& e : entries) {
        e.Height = 50;
        e.Top = 10;
    }
    // The lowest label is put against the bottom, 120 - 50 = 70, and each one above it ends where
    // the next begins: 20, then -30. The first may stick out above the drawing, as the labels are
    // not pushed down again.
    StackTraceLabels(entries, 120); // 150 pixels of labels in 120
    EXPECT_EQ(entries[2].Top, 70);
    EXPECT_EQ(entries[1].Top, 20);
    EXPECT_EQ(entries[0].Top, -30);
}

TEST(TraceMarkers, PointsOnLogarithmicAxesAndTheirBoxes)
{
    EXPECT_FALSE(MarkedPoint(NoValue, 1, false, false));
    EXPECT_FALSE(MarkedPoint(1, NoValue, false, false));
    EXPECT_FALSE(MarkedPoint(-1, 1, true, false));
    EXPECT_FALSE(MarkedPoint(1, 0, false, true));
    const auto p = MarkedPoint(std::exp(1.0L), -2, true, false);
    ASSERT_TRUE(p);
    EXPECT_NEAR(static_cast<double>(p->X), 1.0, 1e-15);
    EXPECT_EQ(p->Y, -2);

    const QRect box = MarkerBox(1, 1, SquareMapping(), 3);
    // The point (1, 1) is pixel (240, 160); a radius of 3 on both sides of the centre pixel gives
    // 7 x 7 pixels starting at (237, 157).
    EXPECT_EQ(box, QRect(237, 157, 7, 7));
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintMarker(painter, box, clRed);
    // Painting has to be finished before the image is read back.
    painter.end();
    EXPECT_EQ(image.pixelColor(240, 160), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(250, 160), QColor(Qt::white));
}

TEST(TraceCurve, ValuesAndDerivativesAtT)
{
    TScopedProfile scopedProfile;
    auto circle = CompiledCurve("2cos(t)", "2sin(t)", 0, 6.28L);
    TCurveValues v = ComputeCurveValues(*circle, 0);
    EXPECT_EQ(v.X, 2);
    EXPECT_EQ(v.Y, 0);
    EXPECT_NEAR(static_cast<double>(v.DyDt), 2, 1e-8);
    // A vertical tangent: dx/dt vanishes, dy/dx has no value.
    EXPECT_LE(std::fabs(v.DxDt), 1e-10L);
    EXPECT_EQ(v.DyDx, NoValue);

    v = ComputeCurveValues(*circle, std::acos(-1.0L) / 4);
    // At a quarter of pi dx/dt and dy/dt are equal but opposite, so their quotient is -1.
    EXPECT_NEAR(static_cast<double>(v.DyDx), -1, 1e-8);

    // x(t) undefined while y(t) is defined.
    auto half = CompiledCurve("sqrt(t)", "t^2", -1, 1);
    v = ComputeCurveValues(*half, -0.5L);
    EXPECT_EQ(v.X, NoValue);
    EXPECT_EQ(v.DxDt, NoValue);
    EXPECT_EQ(v.DyDx, NoValue);
    EXPECT_EQ(v.Y, 0.25L);
    EXPECT_NEAR(static_cast<double>(v.DyDt), -1, 1e-8);
    Extended x = 0, y = 0;
    // In contrast to ComputeCurveValues, which keeps y when x is missing, CurvePointAt gives up
    // both coordinates, as half a point cannot be drawn.
    CurvePointAt(*half, -0.5L, x, y);
    EXPECT_EQ(x, NoValue);
    EXPECT_EQ(y, NoValue);
    CurvePointAt(*half, 0.25L, x, y);
    EXPECT_EQ(x, 0.5L);
    EXPECT_EQ(y, 0.0625L);
}

TEST(TraceCurve, SliderParametersReachBothFormulas)
{
    TScopedProfile scopedProfile;
    // Curve is used here instead of CompiledCurve because the parameters must be in place before
    // CompileIn sets their constants.
    auto c = Curve("a*t", "a + t", 0, 1);
    c->XFormula->Parameters = std::make_unique<TParamList>();
    c->XFormula->Parameters->Add("a").SliderBegin = 3;
    c->YFormula->Parameters = std::make_unique<TParamList>();
    c->YFormula->Parameters->Add("a").SliderBegin = 3;
    CompileIn(*c->XFormula, "t");
    CompileIn(*c->YFormula, "t");
    c->CollectParameters();
    Extended x = 0, y = 0;
    CurvePointAt(*c, 2, x, y);
    // With a = 3 and t = 2 the point is (3 * 2, 3 + 2).
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 5);
}

} // namespace
