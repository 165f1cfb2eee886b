/*
 * Checks the arithmetic behind zooming, scrolling and dragging on a plain struct of four bounds,
 * so no window has to exist. A test sets up a view, hands it by reference to the function under
 * test and compares the bounds afterwards. Where pixels come in, SquareMapping supplies the scale,
 * which works out at 40 pixels to a unit with the origin at pixel (200, 200). The last test is
 * separate: it looks up which action a mouse press starts.
 */
#include <gtest/gtest.h>

#include "graphwindow/zoom.h"
#include "trace_support.h"

namespace {

// Brace forms fill the bounds in the order XMin, XMax, YMin, YMax. The default square of -5 to 5
// is where most expected numbers below start from.
struct View {
    Extended XMin = -5, XMax = 5, YMin = -5, YMax = 5;
};

TEST(Zoom, InAndOutAroundTheCentre)
{
    View v;
    ASSERT_TRUE(ZoomIn(v));
    EXPECT_EQ(v.XMin, -2.5L);
    EXPECT_EQ(v.XMax, 2.5L);
    EXPECT_EQ(v.YMin, -2.5L);
    v = View();
    ASSERT_TRUE(ZoomOut(v));
    EXPECT_EQ(v.XMin, -10);
    EXPECT_EQ(v.YMax, 10);
    // The axes have different centres and widths, so a shared centre or scale would show: x is 2
    // wide around 2 and becomes 1.5 to 2.5, y is 10 high around 15 and becomes 12.5 to 17.5.
    v = View{1, 3, 10, 20};
    ASSERT_TRUE(ZoomIn(v));
    EXPECT_EQ(v.XMin, 1.5L);
    EXPECT_EQ(v.XMax, 2.5L);
    EXPECT_EQ(v.YMin, 12.5L);
    EXPECT_EQ(v.YMax, 17.5L);
}

TEST(Zoom, RefusalsLeaveTheViewAsItWas)
{
    // In these rows one axis is out of range while the other is an ordinary -5 to 5. A refusal
    // therefore has to come before either axis is written, or the ordinary one would already have
    // changed.
    struct Case {
        const char* what;
        View view;
        bool in;
    } cases[] = {
        {"too narrow in x", {1, 1 + 1e-11L, -5, 5}, true},
        {"too narrow in y", {-5, 5, 2, 2}, true},
        {"too wide in x", {-6e9L, 5e9L, -5, 5}, false},
        {"too wide in y", {-5, 5, -6e9L, 5e9L}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View v = c.view;
        EXPECT_FALSE(c.in ? ZoomIn(v) : ZoomOut(v));
        EXPECT_EQ(v.XMin, c.view.XMin);
        EXPECT_EQ(v.XMax, c.view.XMax);
        EXPECT_EQ(v.YMin, c.view.YMin);
        EXPECT_EQ(v.YMax, c.view.YMax);
    }
}

TEST(Zoom, OriginalViewIsTheAxes)
{
    auto doc = XYDocument();
    doc->Axes->XMin = -2;
    doc->Axes->XMax = 8;
    doc->Axes->YMin = 1;
    doc->Axes->YMax = 3;
    // Starts from bounds that match none of the axes, so a bound that is not copied shows.
    View v{0, 1, 0, 1};
    OriginalView(v, *doc->Axes);
    EXPECT_EQ(v.XMin, -2);
    EXPECT_EQ(v.XMax, 8);
    EXPECT_EQ(v.YMin, 1);
    EXPECT_EQ(v.YMax, 3);
    doc->Axes->YMin = doc->Axes->YMax = 0; // not yet chosen: the x bounds stand in
    OriginalView(v, *doc->Axes);
    EXPECT_EQ(v.YMin, -2);
    EXPECT_EQ(v.YMax, 8);
}

TEST(Zoom, RubberBandRectangle)
{
    // Both sides count, in either direction: 15 pixels in x or in y is too small, while 16 by 16
    // passes, also when dragged up and to the left.
    EXPECT_FALSE(ZoomRectangleLargeEnough({100, 100}, {115, 140}));
    EXPECT_FALSE(ZoomRectangleLargeEnough({100, 100}, {140, 85}));
    EXPECT_TRUE(ZoomRectangleLargeEnough({100, 100}, {116, 116}));
    EXPECT_TRUE(ZoomRectangleLargeEnough({100, 100}, {84, 84}));

    // Corners in either order give the same view: pixel 40..240 is x -4..1, rows 120..280 y 2..-2.
    for (const auto& [from, to] : {std::pair{QPoint(40, 280), QPoint(240, 120)}, {QPoint(240, 120), QPoint(40, 280)}}) {
        View v;
        ASSERT_TRUE(ZoomToRectangle(v, from, to, SquareMapping(), false, false));
        EXPECT_EQ(v.XMin, -4);
        EXPECT_EQ(v.XMax, 1);
        EXPECT_EQ(v.YMin, -2);
        EXPECT_EQ(v.YMax, 2);
    }
    // On logarithmic axes the mapping gives logarithms.
    View v;
    // Pixels 200 and 240 map to 0 and 1, which are raised back to exp(0) = 1 and exp(1) = 2.718...
    ASSERT_TRUE(ZoomToRectangle(v, {200, 200}, {240, 160}, SquareMapping(), true, true));
    EXPECT_NEAR(static_cast<double>(v.XMin), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(v.XMax), 2.718281828459045, 1e-14);
    EXPECT_NEAR(static_cast<double>(v.YMax), 2.718281828459045, 1e-14);

    TAxesMapping tiny = SquareMapping();
    // 50 pixels now span just 5e-12 units in x, too narrow to zoom to, so the view has to stay as
    // it was.
    tiny.XUnitsPerPixel = 1e-13L;
    View kept;
    EXPECT_FALSE(ZoomToRectangle(kept, {0, 0}, {50, 50}, tiny, false, false));
    EXPECT_EQ(kept.XMin, -5);
}

TEST(Zoom, ScrollingAroundTheBase)
{
    // The shift is taken from base and not from the current view: 100 moves it by 15, one and a
    // half widths. Counted from the 10 to 20 of the first call, -100 would give -5 instead of -20.
    const View base;
    View v;
    ScrollHorizontally(v, base, 100);
    EXPECT_EQ(v.XMin, 10);
    EXPECT_EQ(v.XMax, 20);
    ScrollHorizontally(v, base, -100);
    EXPECT_EQ(v.XMin, -20);
    EXPECT_EQ(v.XMax, -10);
    ScrollVertically(v, base, 100); // down shows lower values
    EXPECT_EQ(v.YMin, -20);
    EXPECT_EQ(v.YMax, -10);
    ScrollVertically(v, base, 0);
    EXPECT_EQ(v.YMin, -5);
}

TEST(Zoom, DraggingMovesTheViewAgainstTheMouse)
{
    View v;
    DragView(v, 40, -80, SquareMapping(), false, false); // right 1 unit, up 2 units
    EXPECT_EQ(v.XMin, -6);
    EXPECT_EQ(v.XMax, 4);
    EXPECT_EQ(v.YMin, -7);
    EXPECT_EQ(v.YMax, 3);
    View logView{1, 100, 1, 10};
    // Moving one unit of ln divides both bounds by e, so 1 to 100 becomes about 0.37 to 36.8.
    DragView(logView, 40, 0, SquareMapping(), true, false); // one unit of ln
    EXPECT_NEAR(static_cast<double>(logView.XMin), 0.36787944117144233, 1e-15);
    EXPECT_NEAR(static_cast<double>(logView.XMax), 36.787944117144233, 1e-12);
    // A bound of -1 has no logarithm, so the drag leaves the view alone.
    View bad{-1, 10, 1, 10};
    DragView(bad, 40, 0, SquareMapping(), true, false);
    EXPECT_EQ(bad.XMin, -1);
}

TEST(Zoom, WhatAPressStarts)
{
    // Flags not named in a row keep their defaults. Rows with several flags fix the precedence: a
    // press inside the zoom rectangle wins over the drag button, and the drag button wins over a
    // text box.
    struct Case {
        const char* what;
        TPressState press;
        TPressAction action;
    } cases[] = {
        {"left on an empty spot", {}, TPressAction::RubberBand},
        {"right on an empty spot", {.RightButton = true}, TPressAction::NewTextBox},
        {"Ctrl with left is a right press", {.Ctrl = true}, TPressAction::NewTextBox},
        {"inside the zoom rectangle", {.ZoomRectShown = true, .InsideZoomRect = true, .DragButtonDown = true},
            TPressAction::ZoomToRectangle},
        {"outside it goes on", {.ZoomRectShown = true}, TPressAction::RubberBand},
        {"the drag button never traces", {.DragButtonDown = true, .OnTextBox = true}, TPressAction::DragGraph},
        {"left on a text box", {.OnTextBox = true}, TPressAction::DragTextBox},
        {"right on a text box", {.RightButton = true, .OnTextBox = true}, TPressAction::TextBoxMenu},
        {"middle on a text box goes on", {.MiddleButton = true, .OnTextBox = true}, TPressAction::RubberBand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PressActionFor(c.press), c.action);
    }
}

} // namespace
