/*
 * Checks the calculations behind the slopes topic without opening a window: the chord table, the
 * start point, the step spinner, the zoomed view with its labels, and the points and rows of the
 * slope graph. F and TicksOf supply compiled formulas and axis ticks as input. The chord run and
 * the graph builder work alike: they are started once and then stepped until the step call returns
 * false. A value that does not exist is NoValue as a number and "****" in a graph row. Most
 * expected values are worked out by hand; the last test recomputes them place by place and
 * compares bits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "samplecases.h"
#include "topics/slopemodel.h"

namespace {

// The axis names are set before compiling, so that x in the text can be recognised as the
// variable. A formula that yields no code is reported with its text.
std::unique_ptr<tfunctie> F(const char* text)
{
    auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
    auto axes = t_assen::CreateFromBounds("-5", "5", "-5", "5");
    axes->HorzName = "x";
    axes->VertName = "y";
    CompileFunction(*f, *axes, false);
    EXPECT_TRUE(f->Compiled.HasCode()) << text;
    return f;
}

// Both axes get the same bounds and the horizontal ticks are returned. The picture size of 800 x
// 600 is part of the input that decides how the ticks are spaced.
TTickList TicksOf(const QString& lo, const QString& hi)
{
    auto axes = t_assen::CreateFromBounds(lo, hi, lo, hi);
    bool lx = false, ly = false;
    axes->ComputeTicks(800, 600, axes->XMin, axes->XMax, axes->YMin, axes->YMax, false, false, lx, ly);
    return axes->HorzTicks;
}

TEST(ChordRun, RowsRunFromTheWholeStepToATenth)
{
    auto f = F("x^2");
    TChordRun run;
    // The arguments are x and y of P and the whole step. For x^2 at P(1, 1) the slope of a chord
    // is 2 + dx, so the first row has 4 - 1 = 3 and the last 1.21 - 1 = 0.21 over 0.1, a slope of
    // 2.1.
    run.Begin(1, 1, 1);
    while (run.Next(f.get())) {
    }
    EXPECT_TRUE(run.Done());
    EXPECT_EQ(run.RowCount(), 10);
    EXPECT_NEAR(double(run.Row(1).Dx), 1, 1e-15);
    EXPECT_NEAR(double(run.Row(1).Dy), 3, 1e-15);
    EXPECT_NEAR(double(run.Row(1).Slope), 3, 1e-15);
    EXPECT_NEAR(double(run.Row(10).Dx), 0.1, 1e-15);
    EXPECT_NEAR(double(run.Row(10).Dy), 0.21, 1e-15);
    EXPECT_NEAR(double(run.Row(10).Slope), 2.1, 1e-14);
    // row r is the chord with k = 11 - r
    for (int r = 1; r <= 10; ++r)
        EXPECT_NEAR(double(run.Row(r).Slope), 2 + (11 - r) / 10.0, 1e-13) << r;
}

TEST(ChordRun, NegativeStepPutsQLeftOfPAndUndefinedEndsGiveNoValue)
{
    auto root = F("sqrt(x)");
    TChordRun run;
    run.Begin(0.5L, std::sqrt(0.5L), -1); // Q at 0.5 - k/10: undefined for k >= 6
    // The first call takes the whole step, k = 10, with Q at -0.5, where the root is undefined.
    run.Next(root.get());
    EXPECT_LT(run.LastQx, run.X0);
    EXPECT_FALSE(run.LastDefined);
    EXPECT_EQ(run.Row(1).Dy, NoValue);
    EXPECT_EQ(run.Row(1).Slope, NoValue);
    while (run.Next(root.get())) {
    }
    EXPECT_EQ(run.Row(5).Slope, NoValue); // k = 6: x = -0.1
    // Here Q has to land on 0 itself; a rounding error that put it slightly below would make the
    // root undefined.
    EXPECT_NE(run.Row(6).Slope, NoValue); // k = 5: x = 0
    EXPECT_NEAR(double(run.Row(10).Dx), -0.1, 1e-15);
    EXPECT_NEAR(double(run.Row(10).Slope), (std::sqrt(0.4) - std::sqrt(0.5)) / -0.1, 1e-12);
}

// The limit lies between 1e-31 and 1e-29 and applies to the size of the step, whatever its sign.
// NaN must be refused as well, although it compares false with every number.
TEST(ChordRun, TheSmallestUsableStep)
{
    struct Case { Extended dx; bool usable; };
    for (const Case c : {Case{0, false}, {1e-31L, false}, {-1e-31L, false}, {1e-29L, true}, {-1e-29L, true},
             {1, true}, {NAN, false}})
        EXPECT_EQ(SlopeStepUsable(c.dx), c.usable) << double(c.dx);
}

TEST(StartPoint, MiddleTickOrItsNeighbourForTheOrigin)
{
    Extended x0 = 0, dx = 0;
    ASSERT_TRUE(StartPointFromTicks(TicksOf("-5", "5"), x0, dx));
    // The middle tick of -5 to 5 is 0, so its neighbour 1 is taken, and the tick distance becomes
    // the step.
    EXPECT_EQ(x0, 1); // the origin carries no label
    EXPECT_EQ(dx, 1);
    ASSERT_TRUE(StartPointFromTicks(TicksOf("2", "12"), x0, dx));
    TTickList ticks = TicksOf("2", "12");
    EXPECT_EQ(x0, ticks[ticks.size() / 2].Value);
    EXPECT_GT(dx, 0);
    // With a single tick the middle index is 1 / 2 = 0, so that tick itself is the start point. An
    // empty list gives no start point at all.
    TTickList last(1);
    last[0].Value = 3;
    last[0].LabelText = "3";
    ASSERT_TRUE(StartPointFromTicks(last, x0, dx));
    EXPECT_EQ(x0, 3);
    EXPECT_FALSE(StartPointFromTicks({}, x0, dx));
}

TEST(StepSpin, RulesAndBounds)
{
    struct Case { Extended from; bool down; bool ok; Extended to; };
    // Down divides by ten and up multiplies by ten, keeping the sign. The bounds are tested on the
    // old value: 1e-9 may not go down, but 2e-9 may and ends at 2e-10; likewise 9e10 may still go
    // up to 9e11. A refused step leaves the value as it was.
    const Case cases[] = {
        {0, true, true, 0.1L},   // 0 -> 1 -> 0.1
        {0, false, true, 0.1L},  // 0 -> 0.01 -> 0.1
        {2, true, true, 0.2L},
        {-2, false, true, -20},
        {1e-9L, true, false, 1e-9L},
        {2e-9L, true, true, 2e-10L},
        {1e11L, false, false, 1e11L},
        {9e10L, false, true, 9e11L},
    };
    for (const Case& c : cases) {
        Extended dx = c.from;
        EXPECT_EQ(c.down ? SpinStepDown(dx) : SpinStepUp(dx), c.ok) << double(c.from);
        // The values run from 1e-10 to 1e12 in size, so the ratio is compared; an absolute
        // tolerance would accept any tiny result.
        EXPECT_NEAR(double(dx / c.to), 1, 1e-15) << double(c.from);
    }
}

TEST(ZoomView, ChordWithMarginsAndEqualShape)
{
    auto f = F("x/10");
    // 400 x 400 pixels, same shape of units as a square slopes view
    TZoomView z = FitZoomView(f.get(), 1, 0.1L, 1, 1, 400, 400);
    EXPECT_NEAR(double(z.View.XMin), 0.9, 1e-15);
    EXPECT_NEAR(double(z.View.XMax), 2.1, 1e-15);
    EXPECT_NEAR(double(z.View.YMax - z.View.YMin), 1.2, 1e-15);
    // the chord is centred vertically
    EXPECT_NEAR(double((z.View.YMin + z.View.YMax) / 2), (0.1 + 0.2) / 2, 1e-15);
    // With a negative step Q lies at x = 0, and the same margins give -0.1 to 1.1.
    z = FitZoomView(f.get(), 1, 0.1L, -1, 1, 400, 400);
    EXPECT_NEAR(double(z.View.XMin), -0.1, 1e-15);
    EXPECT_NEAR(double(z.View.XMax), 1.1, 1e-15);
    // a wide picture gets a lower view for the same x range
    z = FitZoomView(f.get(), 1, 0.1L, 1, 2, 800, 400);
    // The two changes cancel: 400 / 800 pixels halves the height of 1.2, and the fifth argument,
    // now 2, doubles it again.
    EXPECT_NEAR(double(z.View.YMax - z.View.YMin), 1.2, 1e-15);
}

TEST(ZoomView, SteepChordWidensOnQsSideAtMostThreeTimes)
{
    auto steep = F("10x");
    // The factor 10 / 1.2 is cut off at 3. P's side keeps its margin of 0.1 and Q's side grows
    // from 1.1 to 3.3, so the width is 3.4 and so is the height. The chord still does not fit, so
    // P is placed a tenth of the height from the edge that Q lies away from.
    TZoomView z = FitZoomView(steep.get(), 1, 10, 1, 1, 400, 400); // d = 10 against 1.2
    EXPECT_NEAR(double(z.View.XMin), 0.9, 1e-15);
    EXPECT_NEAR(double(z.View.XMax), 1 + 1.1 * 3, 1e-14);
    const Extended hY = z.View.YMax - z.View.YMin;
    EXPECT_NEAR(double(hY), 3.4, 1e-14);
    EXPECT_NEAR(double(z.View.YMin), 10 - 0.1 * 3.4, 1e-13); // rising: P near the bottom
    // The mirror image: the view now widens to the left, and P stands at nine tenths of the height
    // because Q lies below it.
    z = FitZoomView(steep.get(), 1, 10, -1, 1, 400, 400);
    EXPECT_NEAR(double(z.View.XMin), 1 - 1.1 * 3, 1e-14);
    EXPECT_NEAR(double(z.View.XMax), 1.1, 1e-15);
    EXPECT_NEAR(double(z.View.YMin), 10 - 0.9 * 3.4, 1e-13); // Q below P: P near the top
    // a little steeper than the view: the ratio itself
    auto mild = F("1.5x");
    z = FitZoomView(mild.get(), 0, 0, 1, 1, 400, 400); // d = 1.5, hY = 1.2, s = 1.25
    EXPECT_NEAR(double(z.View.XMax), 1.1 * 1.25, 1e-14);
}

TEST(ZoomView, UndefinedChordEndsShortenTheStep)
{
    auto root = F("sqrt(x)");
    // The whole step would put Q at -0.5, so k counts down from 10 until Q is defined, which first
    // happens at x = 0.
    TZoomView z = FitZoomView(root.get(), 0.5L, std::sqrt(0.5L), -1, 1, 400, 400);
    EXPECT_NEAR(double(z.Dx), -0.5, 1e-15); // k = 5 is the first defined end
    EXPECT_NEAR(double(z.Y), 0, 1e-15);
    auto none = F("sqrt(x)");
    // With no defined end the full step is kept and Y falls back to the y of P that was passed in.
    z = FitZoomView(none.get(), -5, 2, 1, 1, 400, 400); // nothing defined: around P with y0
    EXPECT_EQ(z.Dx, 1);
    EXPECT_EQ(z.Y, 2);
    EXPECT_NEAR(double(z.View.XMin), -5.1, 1e-15);
}

TEST(ZoomView, DeltaYLabelStandsOnTheSideAwayFromP)
{
    const QPoint p(100, 200), q(300, 150);
    // The vertical leg stands at x = 300. The first label starts one pixel to its right, and the
    // name follows after that label's width: 301 + 8 = 309.
    TChordLabels l = PlaceChordLabels(p, q, true, 8, 6, 7, 14);
    EXPECT_EQ(l.DeltaY.x(), 301);
    EXPECT_EQ(l.NameY.x(), 309);
    EXPECT_EQ(l.DeltaX.y(), 201); // Q above P: the Delta-x label below the leg
    // With Q on the left the order is counted back from the leg at x = 100: the name is 7 wide and
    // ends at 99, so it starts at 92, and the other label ends one pixel before it. Q is below P
    // here, so the horizontal label goes above its leg by its height of 14 and one pixel.
    l = PlaceChordLabels(QPoint(300, 200), QPoint(100, 250), false, 8, 6, 7, 14);
    EXPECT_EQ(l.NameY.x() + 7, 99);  // ends 1 pixel left of the leg
    EXPECT_EQ(l.DeltaY.x() + 8, l.NameY.x() - 1);
    EXPECT_EQ(l.DeltaX.y(), 200 - 14 - 1);
}

TEST(ZoomView, KeptBelowTheSlopesPlot)
{
    // The second argument is the highest allowed top and the third the bottom limit. A window that
    // starts too high is moved down at its own size, or made lower if it would pass the bottom:
    // from 700 to 1000 leaves 300.
    EXPECT_EQ(KeepBelow(QRect(0, 50, 300, 400), 100, 1000), QRect(0, 100, 300, 400));
    EXPECT_EQ(KeepBelow(QRect(0, 50, 300, 400), 700, 1000), QRect(0, 700, 300, 300));
    EXPECT_EQ(KeepBelow(QRect(10, 600, 300, 600), 100, 1000), QRect(10, 600, 300, 600)); // below: left alone
}

TEST(SlopeGraph, PointsFollowTheDifferenceQuotient)
{
    auto f = F("x^2");
    const TViewBounds view{-5, 5, -5, 5};
    for (const Extended h : {0.1L, -0.1L}) {
        TSlopeGraphBuilder b;
        ASSERT_TRUE(b.Start(f.get(), h, view, TicksOf("-5", "5")));
        // The view's width of 10 is divided into 1500 steps.
        EXPECT_NEAR(double(b.XStep), 10.0 / 1500, 1e-15);
        int steps = 0;
        while (b.Step())
            ++steps;
        EXPECT_FALSE(b.Running);
        // x is built up by repeated adding, so rounding may bring one place more or fewer before
        // the right edge.
        EXPECT_GE(b.Points.size(), 1499u);
        EXPECT_LE(b.Points.size(), 1501u);
        for (const tpointobject& p : b.Points)
            ASSERT_NEAR(double(p.slope), double(2 * p.x + h), 1e-9) << double(p.x);
        const TTickList ticks = TicksOf("-5", "5");
        size_t passed = 0; // the run ends before a tick at xmax
        for (const tstreep& t : ticks)
            passed += t.Value < 5;
        ASSERT_EQ(b.Rows.size(), passed);
        // Rows come in the order of the ticks. The tick at the origin has no label on the axis,
        // but its row in the table reads "0".
        for (size_t i = 0; i < passed; ++i)
            EXPECT_EQ(b.Rows[i].xtext, ticks[i].LabelText.isEmpty() ? QStringLiteral("0") : ticks[i].LabelText);
    }
}

TEST(SlopeGraph, ZeroStepRefusedAndUndefinedPlacesSkipped)
{
    auto root = F("sqrt(x)");
    TSlopeGraphBuilder b;
    EXPECT_FALSE(b.Start(root.get(), 0, {-2, 2, -2, 2}, {}));
    EXPECT_FALSE(b.Start(root.get(), 1e-31L, {-2, 2, -2, 2}, {}));
    EXPECT_FALSE(b.Running);
    // A view so narrow for its place that a step does not move x: refused, not run forever.
    EXPECT_FALSE(b.Start(root.get(), 0.1L, {1e20L, 1e20L + 64, -2, 2}, {}));

    const TTickList ticks = TicksOf("-2", "2");
    // The builder is the one that was refused three times above; a refused start must not hinder a
    // later one.
    ASSERT_TRUE(b.Start(root.get(), 0.1L, {-2, 2, -2, 2}, ticks));
    TSlopeStep s;
    // A single step passes over all undefined places from -2 on, so the first reported x is not
    // negative.
    b.Step(&s);
    EXPECT_GE(s.X, 0); // skipped ahead to where f is defined
    EXPECT_TRUE(s.Lines);
    while (b.Step()) {
    }
    for (const tpointobject& p : b.Points)
        EXPECT_GE(p.x, 0);
    // the negative ticks' rows come one per step, each without values
    ASSERT_GE(b.Rows.size(), 3u);
    int negative = 0;
    for (const tstreep& t : ticks)
        negative += t.Value < 0;
    for (int i = 0; i < negative; ++i) {
        EXPECT_EQ(b.Rows[i].ytext, QStringLiteral("****"));
        EXPECT_EQ(b.Rows[i].slopetext, QStringLiteral("****"));
    }
    // The rows of the negative ticks come first, so this index is the tick at 0, the first one
    // where the root has a value.
    EXPECT_EQ(b.Rows[negative].xtext, QStringLiteral("0"));
    EXPECT_NE(b.Rows[negative].ytext, QStringLiteral("****"));
}

TEST(SlopeGraph, NonFiniteArithmeticGivesNoValue)
{
    auto huge = F("10^(4000x)"); // overflows to infinity at small x steps
    TSlopeGraphBuilder b;
    ASSERT_TRUE(b.Start(huge.get(), 1e-3L, {0.9L, 1, -1, 1}, {}));
    while (b.Step()) {
    }
    // Without any points the loop below would pass without checking anything.
    ASSERT_FALSE(b.Points.empty());
    for (const tpointobject& p : b.Points)
        EXPECT_TRUE(p.slope == NoValue || std::isfinite(p.slope));
}

// The graph's places and values are fetched ahead a lot at a time; every point, the zoom
// view's chord and the steps skipped over undefined places are bit for bit what one
// evaluation per place gives.
TEST(SlopeGraph, PointsEqualOneEvaluationPerPlace)
{
    // The second view is about 1e-7 wide, which makes a step of some 7e-11: neighbouring places
    // differ in their last digits.
    const TViewBounds views[] = {{-3, 3, -5, 5}, {0.1L, 0.1000001L, -1, 1}};
    for (const TSampleCase& c : SampleCases()) {
        auto f = SampleFormula(c);
        for (const TViewBounds& view : views) {
            for (const Extended h : {0.1L, -1e-3L}) {
                SCOPED_TRACE(QStringLiteral("%1 h %2").arg(c.text).arg(double(h)).toStdString());
                TSlopeGraphBuilder b;
                ASSERT_TRUE(b.Start(f.get(), h, view, {}));
                while (b.Step()) {
                }
                const Extended step = (view.XMax - view.XMin) / TSlopeGraphBuilder::StepCount;
                // The reference adds the step again and again, as opposed to computing XMin + k *
                // step, because the two round differently and the bits have to agree.
                Extended x = view.XMin;
                size_t k = 0;
                int mismatches = 0;
                // The place is handled before the right edge is tested. If the rest of the view is
                // undefined, the inner loop runs on to the edge and one last point without a slope
                // is still expected.
                for (bool running = true; running; ++k) {
                    Extended y = 0, y2 = 0;
                    bool defined = SlopeValue(f.get(), x, y);
                    while (!defined && x < view.XMax) {
                        x += step;
                        defined = SlopeValue(f.get(), x, y);
                    }
                    Extended slope = NoValue;
                    if (defined && SlopeValue(f.get(), x + h, y2) && std::isfinite((y2 - y) / h))
                        slope = (y2 - y) / h;
                    ASSERT_LT(k, b.Points.size());
                    // Differences are counted, so a failure gives one message per case and not one
                    // for each point.
                    mismatches += !SameBits(b.Points[k].x, x) || !SameBits(b.Points[k].slope, slope);
                    x += step;
                    running = x < view.XMax;
                }
                EXPECT_EQ(k, b.Points.size());
                EXPECT_EQ(mismatches, 0);

                const Extended x0 = view.XMin, dx = 30 * h;
                const TZoomView z = FitZoomView(f.get(), x0, 0, dx, 1, 400, 300);
                Extended expectDx = dx, expectY = 0;
                // Searches for the longest defined chord as the zoom view should, from the whole
                // step down to a tenth. The expression kk * dx / 10 must keep this order of
                // operations to give the same bits. If nothing is defined, the full step and the
                // passed y of 0 remain.
                for (int kk = 10; kk >= 1; --kk) {
                    Extended y = 0;
                    if (SlopeValue(f.get(), x0 + kk * dx / 10, y)) {
                        expectDx = kk * dx / 10;
                        expectY = y;
                        break;
                    }
                }
                EXPECT_TRUE(SameBits(z.Dx, expectDx) && SameBits(z.Y, expectY));
            }
        }
    }
}

} // namespace
