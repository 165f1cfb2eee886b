/*
 * Checks the colours given to graph items and their families, the correction of a view for
 * logarithmic axes, and the diagram of increases. The diagram tests build a document with one
 * compiled formula, paint it on a small white picture with a fixed scale and look at single
 * pixels. With 10 pixels a unit and the origin at (100, 100), a pixel is traced back to a point by
 * hand. The formula has to be registered in its document before it is drawn.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <QPainter>

#include "graphwindow/graphglobals.h"
#include "graphwindow/graphpicture.h"
#include "tests/graphwindow/window_support.h"

namespace {

QColor C(TColor c)
{
    return ColorFromTColor(c);
}

// A 200 x 200 picture on which x = 0 and y = 0 meet in the middle, 10 pixels a unit.
TAxesMapping TenPixelsAUnit()
{
    TAxesMapping m;
    m.XScale = 10;
    m.XOffset = 100;
    // Negative because pixel rows count downwards: the point (-3, -3) lands at 100 - 30 = 70
    // across and 100 + 30 = 130 down.
    m.YScale = -10;
    m.YOffset = 100;
    return m;
}

// A compiled formula of a document on the x and y axes.
struct TCompiled {
    // The test profile is in force only while the formula is built and registered; drawing happens
    // after it has gone. The pointer f is owned by doc and lives as long as it.
    explicit TCompiled(const QString& text)
    {
        TTestProfile p;
        doc = SquareDocument();
        f = doc->Add(Formula(text, QStringLiteral("F")));
        doc->RegisterFunctionNames();
    }
    std::unique_ptr<tfunctielijst> doc;
    tfunctie* f = nullptr;
};

// The picture reaches from -10 to 10 but the default view only from -5 to 5. The white fill lets a
// test recognise places where nothing was drawn.
QImage Diagram(tfunctie& f, bool lampposts, TViewBounds view = {-5, 5, -5, 5}, int maxColumns = 402)
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    DrawIncreaseDiagram(p, f, view, TenPixelsAUnit(), lampposts, 3, maxColumns);
    return image;
}

} // namespace

TEST(FamilyPalette, ItemsTakeTheColoursOfTheirPlaces)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    for (int i = 0; i < 14; ++i)
        doc->Add(Formula(QStringLiteral("y = x + %1").arg(i), QStringLiteral("F%1").arg(i)));
    TFamilyPalette palette;
    // One call does two things: it sets the DrawColour of the items and fills the palette from
    // which family members take theirs.
    vulkleuren(*doc, palette);
    // No automatic family: the palette is what is left of the colours, P[14] alone.
    ASSERT_EQ(palette.Count, 1);
    EXPECT_EQ(palette.Colours[0], clRed);
    EXPECT_EQ(doc->Function(0)->DrawColour, clBlue);
    EXPECT_EQ(doc->Function(13)->DrawColour, clYellow);
}

TEST(FamilyPalette, FamiliesAndOwnColours)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x"), QStringLiteral("A")))->OwnColour = clPurple;
    doc->Add(Family(QStringLiteral("y = a*x"), QStringLiteral("B"), QStringLiteral("a"), 1, 1, 3));
    TFamilyPalette palette;
    vulkleuren(*doc, palette);
    EXPECT_EQ(doc->Function(0)->DrawColour, clPurple);
    // The family's place colour first, then P[2] .. P[14].
    ASSERT_EQ(palette.Count, 14);
    EXPECT_EQ(palette.Colours[0], FamilyColours[1]);
    EXPECT_EQ(palette.Colours[1], FamilyColours[2]);
    // With 14 entries, index 15 comes back to 15 - 14 = 1.
    EXPECT_EQ(palette.At(15), palette.Colours[1]); // members cycle through the palette
}

TEST(FamilyPalette, SixteenEntriesAtMost)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    for (int i = 0; i < 20; ++i)
        doc->Add(Family(QStringLiteral("y = a*x"), QStringLiteral("F%1").arg(i), QStringLiteral("a"), 1, 1, 2));
    TFamilyPalette palette;
    vulkleuren(*doc, palette);
    EXPECT_EQ(palette.Count, 16);
    EXPECT_EQ(palette.Colours[15], FamilyColours[0]); // item 15 wraps to P[0]
}

// A lower bound that is not positive is raised to a fiftieth of the upper one: 5 gives 0.1 and 10
// gives 0.2. If the upper bound is not positive either, that axis loses its logarithmic scale and
// keeps its range. The axes are judged separately.
TEST(GraphPicture, LogarithmicViewNeedsAPositiveRange)
{
    struct Case {
        TViewBounds view;
        bool logX, logY;
        TViewBounds expected;
        bool expectLogX, expectLogY;
    };
    const Case cases[] = {
        {{-5, 5, -5, 5}, true, false, {0.1L, 5, -5, 5}, true, false},
        {{-5, -1, 1, 100}, true, true, {-5, -1, 1, 100}, false, true},
        {{-5, 5, 0, 10}, false, true, {-5, 5, 0.2L, 10}, false, true},
        {{1, 5, -8, 0}, true, true, {1, 5, -8, 0}, true, false},
    };
    for (const Case& c : cases) {
        TViewBounds view = c.view;
        bool logX = c.logX, logY = c.logY;
        CorrectLogarithmicView(view, logX, logY);
        EXPECT_EQ(view, c.expected);
        EXPECT_EQ(logX, c.expectLogX);
        EXPECT_EQ(logY, c.expectLogY);
    }
}

TEST(IncreaseDiagram, BarsDotsAndColours)
{
    {
        TCompiled rising(QStringLiteral("y = x"));
        const QImage image = Diagram(*rising.f, false);
        EXPECT_EQ(image.pixelColor(69, 130), C(clBlack)) << "dot at (-3, f(-3))";
        EXPECT_EQ(image.pixelColor(105, 95), C(clLime)) << "bar from 0 to 1 of height 1";
        EXPECT_EQ(image.pixelColor(105, 90), C(clGreen)) << "its outline";
        EXPECT_EQ(image.pixelColor(105, 85), C(clWhite));
    }
    {
        TCompiled falling(QStringLiteral("y = -2x"));
        // f(1) - f(0) = -2, so the bar hangs from row 100 down to row 120: red inside, purple at
        // its edge.
        const QImage image = Diagram(*falling.f, false);
        EXPECT_EQ(image.pixelColor(105, 110), C(clRed));
        EXPECT_EQ(image.pixelColor(105, 120), C(clPurple));
    }
    {
        // No change at all is drawn as a decrease: a flat purple bar on the axis.
        TCompiled level(QStringLiteral("y = 3"));
        const QImage image = Diagram(*level.f, false);
        EXPECT_EQ(image.pixelColor(105, 100), C(clPurple));
        EXPECT_EQ(image.pixelColor(100, 70), C(clBlack));
    }
}

TEST(IncreaseDiagram, LamppostsStandAtTheNextWholeNumber)
{
    TCompiled rising(QStringLiteral("y = x + 2"));
    const QImage image = Diagram(*rising.f, true);
    // The height is the increase 1 and not the value f(1) = 3, so the post ends at row 90.
    EXPECT_EQ(image.pixelColor(110, 95), C(clGreen)) << "post at x + 1";
    EXPECT_EQ(image.pixelColor(110, 90), C(clLime)) << "dot on its top";
    EXPECT_EQ(image.pixelColor(105, 95), C(clWhite)) << "no bar";
}

TEST(IncreaseDiagram, UndefinedValuesLeaveGaps)
{
    TCompiled root(QStringLiteral("y = sqrt(x)"));
    const QImage image = Diagram(*root.f, false);
    // A bar from -1 to 0 would need a value at both ends, so it is left out although f(0) exists.
    EXPECT_EQ(image.pixelColor(90, 100), C(clWhite)) << "nothing left of 0";
    EXPECT_EQ(image.pixelColor(98, 100), C(clBlack));
}

TEST(IncreaseDiagram, LoopIsBoundedByTheView)
{
    TCompiled rising(QStringLiteral("y = x"));
    const auto start = std::chrono::steady_clock::now();
    // Stepping through such views one by one would take far too long, and at 1e300 adding 1 does
    // not even change x. Beyond maxColumns nothing is drawn at all, hence the white origin.
    for (const TViewBounds view : {TViewBounds{-1e12L, 1e12L, -5, 5}, TViewBounds{-1e300L, 1e300L, -5, 5},
             TViewBounds{-NoValue, NoValue, -5, 5}}) {
        const QImage image = Diagram(*rising.f, false, view);
        EXPECT_EQ(image.pixelColor(100, 100), C(clWhite));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Within the bound every whole number gets its bar.
    const QImage image = Diagram(*rising.f, false, {-5, 5, -5, 5}, 11);
    // From -5 to 5 there are 11 whole numbers, exactly the limit passed, so the limit itself is
    // still allowed.
    EXPECT_EQ(image.pixelColor(55, 95), C(clLime)) << "the bar from -5 to -4";
}
