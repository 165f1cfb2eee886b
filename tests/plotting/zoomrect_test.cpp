// Zooming and panning of the topic windows: the rectangle rule, zooming in to and out
// of a rectangle or the middle half, the refusals, "Origineel" and dragging.
#include <gtest/gtest.h>

#include <memory>

#include "plotting/zoomrect.h"

namespace {

// A 400 x 300 picture of x -2..2, y -2..2.
TAxesMapping Mapping(Extended xMin = -2, Extended xMax = 2, Extended yMin = -2, Extended yMax = 2)
{
    TAxesMapping m;
    m.XUnitsPerPixel = (xMax - xMin) / 400;
    m.XAtLeftEdge = xMin;
    m.YUnitsPerPixel = -(yMax - yMin) / 300;
    m.YAtTopEdge = yMax;
    return m;
}

void ExpectView(const TViewBounds& v, double xMin, double xMax, double yMin, double yMax)
{
    EXPECT_NEAR(static_cast<double>(v.XMin), xMin, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.XMax), xMax, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.YMin), yMin, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.YMax), yMax, 1e-12);
}

TEST(ZoomRectangle, CountsOnlyBeyondTenPixelsBothWaysAndContainsStrictly)
{
    struct Case {
        QPoint to;
        bool active;
    } cases[] = {{{111, 111}, true}, {{110, 200}, false}, {{200, 110}, false}, {{89, 89}, true}, {{100, 100}, false}};
    for (const Case& c : cases) {
        TZoomRectangle r;
        r.First = QPoint(100, 100);
        r.MoveTo(c.to);
        EXPECT_EQ(r.Active, c.active) << c.to.x() << "," << c.to.y();
    }
    TZoomRectangle r;
    r.First = QPoint(50, 80);
    r.MoveTo(QPoint(10, 20));
    EXPECT_TRUE(r.Contains(QPoint(30, 50)));
    EXPECT_FALSE(r.Contains(QPoint(10, 50))); // on an edge
    EXPECT_FALSE(r.Contains(QPoint(60, 50)));
}

TEST(ZoomRectangle, ButtonsUseTheMiddleHalfWithoutARectangleOfSize)
{
    const TViewBounds view{-2, 2, -2, 2};
    // No rectangle, and one of only 8 pixels: both zoom to the middle half.
    for (int side : {0, 8}) {
        TZoomRectangle r;
        r.First = QPoint(5, 5);
        r.Second = QPoint(5 + side, 5 + side);
        r.Active = side > 0; // even when marked, a small one does not count
        auto in = ZoomByRectangle(r, view, Mapping(), 400, 300, false);
        ASSERT_TRUE(in.View) << side;
        ExpectView(*in.View, -1, 1, -1, 1);
        EXPECT_FALSE(r.Active);
    }
    TZoomRectangle none;
    auto out = ZoomByRectangle(none, view, Mapping(), 400, 300, true);
    ASSERT_TRUE(out.View);
    ExpectView(*out.View, -4, 4, -4, 4);

    // A pulled rectangle, corners in any order: in to its world bounds, and out so
    // that the present view would shrink onto it.
    TZoomRectangle r;
    r.First = QPoint(300, 150);
    r.MoveTo(QPoint(200, 0));
    auto to = ZoomByRectangle(r, view, Mapping(), 400, 300, false);
    ASSERT_TRUE(to.View);
    ExpectView(*to.View, 0, 1, 0, 2);
    r.First = QPoint(300, 150);
    r.MoveTo(QPoint(200, 0));
    auto from = ZoomByRectangle(r, view, Mapping(), 400, 300, true);
    ASSERT_TRUE(from.View);
    ExpectView(*from.View, -2 + 4 * -2.0, -2 + 4 * 2.0, -2 + 2 * -2.0, -2 + 2 * 2.0);
}

// Axes at the border take a margin for their labels: 60 pixels left and 40 below in a
// 401 x 301 picture of x 0..4, y 1..3 (a plot area of 341 x 261, no whole quarters).
// The buttons zoom on the middle half of the view itself; a view the mapping does not
// place in the picture falls back to the picture's middle half, (100.25, 75.25)..(300.75, 225.75).
TEST(ZoomRectangle, ButtonsUseTheMiddleHalfOfTheViewBesideTheLabelMargins)
{
    TAxesMapping m;
    m.XUnitsPerPixel = 4.0L / 341;
    m.XAtLeftEdge = -60 * m.XUnitsPerPixel;
    m.YUnitsPerPixel = -2.0L / 261;
    m.YAtTopEdge = 3;
    const TViewBounds view{0, 4, 1, 3};
    const struct {
        TViewBounds view;
        double xMin, xMax, yMin, yMax;
    } cases[] = {{view, 1, 3, 1.5, 2.5},
        {{-1e6L, 1e6L, -1e6L, 1e6L}, 161.0 / 341, 963.0 / 341, 3 - 451.5 / 261, 3 - 150.5 / 261}, // wider
        {{8, 9, 5, 6}, 161.0 / 341, 963.0 / 341, 3 - 451.5 / 261, 3 - 150.5 / 261}};             // beside
    for (const auto& c : cases) {
        SCOPED_TRACE(double(c.view.XMin));
        ExpectView(MiddleHalfOfView(c.view, m, 401, 301), c.xMin, c.xMax, c.yMin, c.yMax);
    }
    TAxesMapping none = m;
    none.XUnitsPerPixel = 0;
    EXPECT_FALSE(ZoomByRectangle(*std::make_unique<TZoomRectangle>(), view, none, 401, 301, false).View);

    TZoomRectangle noBand;
    auto in = ZoomByRectangle(noBand, view, m, 401, 301, false);
    ASSERT_TRUE(in.View);
    ExpectView(*in.View, 1, 3, 1.5, 2.5);
    auto out = ZoomByRectangle(noBand, view, m, 401, 301, true);
    ASSERT_TRUE(out.View);
    ExpectView(*out.View, -2, 6, 0, 4);
}

TEST(ZoomRectangle, RefusesTooSmallAndTooLargeNewViews)
{
    // Units of 1e-13 per pixel: the middle half is far narrower than 1e-10.
    TZoomRectangle r;
    auto small = ZoomByRectangle(r, {0, 4e-11L, 0, 3e-11L}, Mapping(0, 4e-11L, 0, 3e-11L), 400, 300, false);
    EXPECT_FALSE(small.View);
    EXPECT_EQ(small.Refusal, QStringLiteral("Gebied te klein. Kan niet zoomen"));

    // Zooming out of +-3e9 lands at +-6e9, adding up to more than 1e10: the new view
    // is tested, not the present one.
    const Extended b = 3e9L;
    auto large = ZoomByRectangle(r, {-b, b, -b, b}, Mapping(-b, b, -b, b), 400, 300, true);
    EXPECT_FALSE(large.View);
    EXPECT_EQ(large.Refusal, QStringLiteral("Gebied te groot. Kan niet zoomen"));
    // The limit is the caller's.
    auto wide = ZoomByRectangle(r, {-b, b, -b, b}, Mapping(-b, b, -b, b), 400, 300, true, 1e20L);
    ASSERT_TRUE(wide.View);
    EXPECT_TRUE(wide.Refusal.isEmpty());
}

TEST(ZoomRectangle, OriginalOpensAFlatRangeAndDraggingFollowsTheMouse)
{
    t_assen axes;
    axes.XMin = -5;
    axes.XMax = 5;
    axes.YMin = 0;
    axes.YMax = 0;
    ExpectView(OriginalTopicView(axes), -5, 5, -5, 5);
    axes.YMin = -1;
    axes.YMax = 3;
    ExpectView(OriginalTopicView(axes), -5, 5, -1, 3);

    // Ten pixels right and thirty down: the picture moves with the mouse.
    TViewBounds v{-2, 2, -2, 2};
    PanView(v, 10, 30, Mapping());
    ExpectView(v, -2.1, 1.9, -1.6, 2.4);
}

} // namespace
