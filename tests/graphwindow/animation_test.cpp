// The animation without the window: its states, the number of steps per speed, the
// growing graphs in the back buffer, the turtles and their arrowheads, one-item mode
// and the bound on the turtle list.
#include <gtest/gtest.h>

#include <QPainter>

#include "formula/functie.h"
#include "formula/globals.h"
#include "graphwindow/animation.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/graphpicture.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"

namespace {

constexpr int W = 500, H = 400;

std::unique_ptr<tfunctielijst> Document()
{
    auto doc = tfunctielijst::Create();
    t_assen& a = *doc->Axes;
    a.HorzName = QStringLiteral("x");
    a.VertName = QStringLiteral("y");
    a.XMin = a.YMin = -5;
    a.XMax = a.YMax = 5;
    // Grid lines could cross the pixels that the tests probe for a graph's colour.
    a.GridStyle = gsNone;
    return doc;
}

// The document takes ownership; the returned pointer is borrowed and must not outlive it.
tfunctie* AddFormula(tfunctielijst& doc, const char* text, const char* name, TColor colour = clRed)
{
    auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
    f->SetName(QString::fromLatin1(name));
    f->OwnColour = colour;
    return doc.Add(std::move(f));
}

// Member number m gets a = FamilyValue + m * FamilyStep, so three members have a = 0, 1 and 2.
tfunctie* AddFamily(tfunctielijst& doc, const char* text, const char* name, int members)
{
    auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
    f->SetName(QString::fromLatin1(name));
    f->SliderMode = false;
    f->OneColour = false;
    f->GraphCount = members;
    f->Parameters = std::make_unique<TParamList>();
    tparam p;
    p.FamilyValue = 0;
    p.FamilyStep = 1;
    f->Parameters->Add(QStringLiteral("a"), p);
    return doc.Add(std::move(f));
}

tkromme* AddCurve(tfunctielijst& doc, const char* x, const char* y, Extended tMin, Extended tMax)
{
    auto c = tkromme::Create();
    c->XFormula = tfunctie::CreateFromText(QString::fromLatin1(x));
    c->YFormula = tfunctie::CreateFromText(QString::fromLatin1(y));
    c->TMin = tMin;
    c->TMax = tMax;
    c->OwnColour = clBlue;
    return doc.Add(std::move(c));
}

// Starts an animation on construction and keeps the buffer it draws in. The document and the
// active items are passed as plain pointers and stay with the caller, so they must outlive the
// run. Names are registered and the palette is filled before Start, which receives both through
// the document and the picture.
struct AnimationRun {
    explicit AnimationRun(tfunctielijst& doc, tfunctie* active = nullptr, tkromme* activeCurve = nullptr)
    {
        doc.RegisterFunctionNames();
        TGraphAnimation::Picture picture;
        picture.Document = &doc;
        picture.View = {-5, 5, -5, 5};
        vulkleuren(doc, picture.Palette);
        picture.ActiveFunction = active;
        picture.ActiveCurve = activeCurve;
        // QImage leaves its pixels uninitialised, so a check right after Start that a colour is
        // absent relies on Start painting the background.
        buffer = QImage(W, H, QImage::Format_RGB32);
        started = animation.Start(buffer, picture);
    }
    // Uses the animation's own mapping, so it makes sense only after a successful Start.
    QPoint Pixel(Extended x, Extended y) const
    {
        const TAxesMapping& m = animation.Mapping();
        return {RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset)};
    }
    // Looks at the 3 by 3 pixels around the point, since a drawn line may lie one pixel off the
    // rounded position. The colour must match exactly; a blended one does not count.
    bool Coloured(Extended x, Extended y, TColor colour) const
    {
        const QPoint p = Pixel(x, y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (buffer.pixelColor(p + QPoint(dx, dy)) == ColorFromTColor(colour))
                    return true;
        return false;
    }
    // Step returns true on the step that ends the animation. The loop counts the steps before it
    // and the + 1 adds that last one. Counting begins at the current position, and the limit stops
    // a run that would never end.
    int StepsToEnd()
    {
        int n = 0;
        while (!animation.Step(buffer) && n < 100000)
            ++n;
        return n + 1;
    }

    TGraphAnimation animation;
    QImage buffer;
    bool started = false;
};

} // namespace

TEST(Animation, StatesAndSteps)
{
    for (const auto& [speed, steps] : {std::pair{AnimationNormal, 200}, {AnimationSlow, 500}, {AnimationVerySlow, 3000}}) {
        SCOPED_TRACE(speed);
        auto doc = Document();
        // The slower runs count their steps without drawing a graph each time.
        AddFormula(*doc, "y = x/2", "f")->Visible = speed == AnimationNormal;
        doc->AnimationSpeed = speed;
        AnimationRun run(*doc);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.animation.CurrentState(), TGraphAnimation::State::Running);
        EXPECT_EQ(run.animation.Progress(), 0);
        // Pausing and resuming must not count as a step: StepCount is compared below with the
        // steps that StepsToEnd made itself.
        run.animation.TogglePause();
        EXPECT_EQ(run.animation.CurrentState(), TGraphAnimation::State::Paused);
        run.animation.TogglePause();
        EXPECT_EQ(run.animation.CurrentState(), TGraphAnimation::State::Running);
        const int n = run.StepsToEnd();
        EXPECT_GE(n, steps);
        EXPECT_LE(n, steps + 1); // the running sum may fall a hair short of 1
        EXPECT_EQ(run.animation.StepCount(), n);
        EXPECT_EQ(run.animation.Progress(), 1);
        EXPECT_EQ(run.animation.CurrentState(), TGraphAnimation::State::Finished);
        if (speed == AnimationNormal) {
            EXPECT_TRUE(run.Coloured(4.9L, 2.45L, clRed)); // the last step drew the whole range
        }
        run.animation.TogglePause();
        EXPECT_EQ(run.animation.CurrentState(), TGraphAnimation::State::Finished);
        // A finished animation answers false, just like one that still has steps to go. StepsToEnd
        // called now would therefore run to its limit.
        EXPECT_FALSE(run.animation.Step(run.buffer));
    }
    TGraphAnimation idle;
    QImage buffer(W, H, QImage::Format_RGB32);
    // Nothing was set in this picture, not even a document, so Start refuses it and the state
    // stays Idle.
    EXPECT_FALSE(idle.Start(buffer, TGraphAnimation::Picture{}));
    EXPECT_EQ(idle.CurrentState(), TGraphAnimation::State::Idle);
}

TEST(Animation, GraphsGrowWithTheirTurtles)
{
    auto doc = Document();
    AddFormula(*doc, "y = x/2", "f");
    AddFormula(*doc, "y = sqrt(x)", "g", clGreen);
    AddCurve(*doc, "-t", "t/4", -4, 4); // from x = 4 to x = -4: to the left
    doc->AnimationSpeed = AnimationNormal;
    AnimationRun run(*doc);
    // The turtles follow the order of f, g and the curve, and the indices below depend on it.
    ASSERT_EQ(run.animation.Turtles().size(), 3u);
    EXPECT_FALSE(run.Coloured(-4, -2, clRed)); // nothing grown yet

    for (int i = 0; i < 50; ++i) // progress 0.25: x up to -2.5, t up to -2
        run.animation.Step(run.buffer);
    // Progress is a running sum of 50 steps of 1/200, which need not be exactly 0.25.
    EXPECT_NEAR(static_cast<double>(run.animation.Progress()), 0.25, 1e-12);
    EXPECT_TRUE(run.Coloured(-4, -2, clRed));
    // The origin lies on y = x/2 but to the right of -2.5, where the graph ends for now.
    EXPECT_FALSE(run.Coloured(0, 0, clRed));
    // This reference and the one to the curve's turtle are used only until the next Step; after
    // that the list is asked for again.
    const TTurtle& f = run.animation.Turtles()[0];
    ASSERT_TRUE(f.Visible);
    EXPECT_EQ(QPoint(f.X, f.Y), run.Pixel(-2.5L, -1.25L));
    // The slope is in graph units, the 1/2 of the formula. TurtlePolygon is given the mapping
    // because the scales of the axes may differ.
    EXPECT_NEAR(static_cast<double>(f.Slope), 0.5, 1e-9);
    EXPECT_FALSE(f.MovingLeft);
    EXPECT_FALSE(run.animation.Turtles()[1].Visible); // sqrt is not defined left of 0
    const TTurtle& c = run.animation.Turtles()[2];
    ASSERT_TRUE(c.Visible);
    EXPECT_TRUE(c.MovingLeft);
    // At t = -2 the curve is at x = -t = 2 and y = t/4 = -0.5.
    EXPECT_EQ(QPoint(c.X, c.Y), run.Pixel(2, -0.5L));
    // The arrowhead of the curve points left: its tip lies left of the growing end.
    const QPolygon head = TurtlePolygon(c, 12, run.animation.Mapping());
    // The corners are the growing end, one side, the tip at index 2 and the other side.
    ASSERT_EQ(head.size(), 4);
    EXPECT_LT(head[2].x(), c.X - 10);
    EXPECT_GT(TurtlePolygon(f, 12, run.animation.Mapping())[2].x(), f.X + 10);

    for (int i = 0; i < 100; ++i) // 0.75: x up to 2.5
        run.animation.Step(run.buffer);
    EXPECT_TRUE(run.Coloured(1, 1, clGreen));
    EXPECT_TRUE(run.animation.Turtles()[1].Visible);
    // With x up to 2.5 the point (1, 1) of the square root has been reached and (4, 2) has not.
    EXPECT_FALSE(run.Coloured(4, 2, clGreen));
    run.StepsToEnd();
    EXPECT_TRUE(run.Coloured(4.9L, 2.45L, clRed));
    EXPECT_TRUE(run.Coloured(4, 2, clGreen));
    // This is the curve at t = 3.9, just before its end: x = -3.9 and y = 3.9/4 = 0.975.
    EXPECT_TRUE(run.Coloured(-3.9L, 0.975L, clBlue));
}

TEST(Animation, OneItemMode)
{
    auto doc = Document();
    AddFormula(*doc, "y = 3", "f");
    tfunctie* family = AddFamily(*doc, "y = x + a", "g", 3);
    doc->AnimateOneFunction = true;
    {
        AnimationRun run(*doc, family);
        ASSERT_EQ(run.animation.Turtles().size(), 3u); // only the family's three members grow
        EXPECT_TRUE(run.Coloured(4, 3, clRed));         // the other graph stands complete at once
        run.animation.Step(run.buffer);
        for (int m = 0; m < 3; ++m) {
            const TTurtle& t = run.animation.Turtles()[static_cast<std::size_t>(m)];
            EXPECT_TRUE(t.Visible);
            // The document keeps its default speed, 200 steps over a view 10 wide, so one step
            // covers 0.05 and x goes from -5 to -4.95. Member m lies m higher.
            EXPECT_EQ(QPoint(t.X, t.Y), run.Pixel(-4.95L, -4.95L + m));
        }
    }
    {
        AnimationRun run(*doc); // no active item: nothing grows, the steps still end it
        EXPECT_TRUE(run.animation.Turtles().empty());
        EXPECT_TRUE(run.Coloured(4, 3, clRed));
        // Without turtles the number of steps is still that of the speed; the margin of 1 is for
        // rounding in the running sum.
        EXPECT_NEAR(run.StepsToEnd(), 200, 1);
        EXPECT_FALSE(run.Coloured(-2, -2, FamilyColours[0]));
    }
}

// The two families ask for 600 turtles together, and the list must stop at MaxTurtles.
TEST(Animation, TurtleListIsBounded)
{
    auto doc = Document();
    AddFamily(*doc, "y = x + a/100", "f", 300);
    AddFamily(*doc, "y = x - a/100", "g", 300);
    doc->AnimationSpeed = AnimationNormal;
    AnimationRun run(*doc);
    EXPECT_EQ(run.animation.Turtles().size(), static_cast<std::size_t>(MaxTurtles));
    run.animation.Step(run.buffer);
    // The last turtle admitted must still take part in a step like the others.
    EXPECT_TRUE(run.animation.Turtles().back().Visible);
}

TEST(Animation, ArrowheadsByDirection)
{
    // A mapping made by hand lets TurtlePolygon be tested without a document or a running
    // animation. The negative YScale matters: pixels count downward, so a rising slope must give a
    // tip with a smaller y.
    TAxesMapping m; // one pixel a unit, y up
    m.XScale = 1;
    m.YScale = -1;
    // A turtle is given as its pixel position, slope, moving left, visible and going up. A slope
    // of NoValue means a vertical tangent, and there the last flag picks the direction instead of
    // moving left. For example, with size 12 the upward tip goes from y = 50 to 38 and the
    // downward one to 62.
    struct Case {
        const char* what;
        TTurtle turtle;
        QPolygon expected;
    } cases[] = {
        {"level, to the right", {100, 50, 0, false, true, false},
            QPolygon({{100, 50}, {100, 46}, {116, 50}, {100, 54}})},
        {"level, to the left", {100, 50, 0, true, true, false},
            QPolygon({{100, 50}, {100, 54}, {84, 50}, {100, 46}})},
        {"vertical, upward", {100, 50, NoValue, false, true, true},
            QPolygon({{100, 50}, {97, 50}, {100, 38}, {103, 50}})},
        {"vertical, downward", {100, 50, NoValue, false, true, false},
            QPolygon({{100, 50}, {103, 50}, {100, 62}, {97, 50}})},
        {"rising at 45 degrees", {100, 50, 1, false, true, false},
            QPolygon({{100, 50}, {98, 48}, {110, 40}, {102, 52}})},
        {"invisible", {100, 50, 0, false, false, false}, QPolygon()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Corners are compared in order, so turning the head round also swaps its sides: (100, 46)
        // comes first to the right, (100, 54) to the left. An invisible turtle gives an empty
        // polygon.
        EXPECT_EQ(TurtlePolygon(c.turtle, 12, m), c.expected);
    }
}
