#pragma once
// The part of the plane the graph window shows: back to the document's axes, zooming
// in and out by a factor of 2 around the centre, zooming to a rectangle drawn with
// the mouse, scrolling by two bars around a base view, and dragging the view with
// the mouse. The arithmetic works on any view with XMin, XMax, YMin and YMax; the
// document's axes keep their own bounds. What a press on the paint box starts is
// decided here too, so the window only follows the answer.
#include <cmath>

#include <QRect>
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/zoommessage.h"


// Shows one of the messages above as a warning.
void ShowZoomRefusal(const QString& message);

// The view of the axes' bounds; equal vertical bounds take the horizontal ones.
template <typename View>
void OriginalView(View& view, const t_assen& axes)
{
    view.XMin = axes.XMin;
    view.XMax = axes.XMax;
    view.YMin = axes.YMin;
    view.YMax = axes.YMax;
    if (view.YMin == view.YMax) {
        view.YMin = view.XMin;
        view.YMax = view.XMax;
    }
}

// Half the width and height around the same centre; false (view unchanged) when a
// range is narrower than 1e-10.
template <typename View>
bool ZoomIn(View& view)
{
    if (std::fabs(view.XMin - view.XMax) < 1e-10L || std::fabs(view.YMin - view.YMax) < 1e-10L)
        return false;
    const auto half = [](Extended& min, Extended& max) {
        const Extended c = (min + max) / 2;
        const Extended q = (max - min) / 4;
        min = c - q;
        max = c + q;
    };
    half(view.XMin, view.XMax);
    half(view.YMin, view.YMax);
    return true;
}

// Twice the width and height around the same centre; false (view unchanged) when a
// view reaches beyond 1e10 already.
template <typename View>
bool ZoomOut(View& view)
{
    if (std::fabs(view.XMin) + std::fabs(view.XMax) > 1e10L || std::fabs(view.YMin) + std::fabs(view.YMax) > 1e10L)
        return false;
    const auto twice = [](Extended& min, Extended& max) {
        const Extended c = (min + max) / 2;
        const Extended d = max - min;
        min = c - d;
        max = c + d;
    };
    twice(view.XMin, view.XMax);
    twice(view.YMin, view.YMax);
    return true;
}

// A rubber band counts once it is more than 15 pixels wide and high.
inline bool ZoomRectangleLargeEnough(const QPoint& from, const QPoint& to)
{
    return std::abs(to.x() - from.x()) > 15 && std::abs(to.y() - from.y()) > 15;
}

// The view inside the rectangle from `from` to `to` (paint-box pixels, any order)
// through the mapping of the last drawing. False (view unchanged) when a side is
// narrower than 1e-10 in world values.
template <typename View>
bool ZoomToRectangle(View& view, const QPoint& from, const QPoint& to, const TAxesMapping& m, bool logX, bool logY)
{
    Extended xMin = std::min(from.x(), to.x()) * m.XUnitsPerPixel + m.XAtLeftEdge;
    Extended xMax = std::max(from.x(), to.x()) * m.XUnitsPerPixel + m.XAtLeftEdge;
    Extended yMin = std::max(from.y(), to.y()) * m.YUnitsPerPixel + m.YAtTopEdge;
    Extended yMax = std::min(from.y(), to.y()) * m.YUnitsPerPixel + m.YAtTopEdge;
    if (std::fabs(xMax - xMin) < 1e-10L || std::fabs(yMax - yMin) < 1e-10L)
        return false;
    if (logX) {
        xMin = std::exp(xMin);
        xMax = std::exp(xMax);
    }
    if (logY) {
        yMin = std::exp(yMin);
        yMax = std::exp(yMax);
    }
    view.XMin = xMin;
    view.XMax = xMax;
    view.YMin = yMin;
    view.YMax = yMax;
    return true;
}

// The scroll bars run from -100 to 100 and stand at 0 at the base view; the whole
// bar moves the view by one and a half widths (heights) either way. Moving the
// vertical bar down shows lower values.
template <typename View>
void ScrollHorizontally(View& view, const View& base, int position)
{
    const Extended shift = 3 * position * (base.XMax - base.XMin) / 200;
    view.XMin = base.XMin + shift;
    view.XMax = base.XMax + shift;
}
template <typename View>
void ScrollVertically(View& view, const View& base, int position)
{
    const Extended shift = 3 * position * (base.YMax - base.YMin) / 200;
    view.YMin = base.YMin - shift;
    view.YMax = base.YMax - shift;
}

// Moves one axis against the mouse by `pixels`; on a logarithmic axis in logarithms.
// A logarithmic axis whose bounds are not positive stays where it is.
inline void DragAxis(Extended& min, Extended& max, int pixels, Extended unitsPerPixel, bool logarithmic)
{
    const Extended shift = pixels * unitsPerPixel;
    if (logarithmic) {
        if (!(min > 0) || !(max > 0))
            return;
        min = std::exp(std::log(min) - shift);
        max = std::exp(std::log(max) - shift);
        return;
    }
    min -= shift;
    max -= shift;
}
template <typename View>
void DragView(View& view, int dx, int dy, const TAxesMapping& m, bool logX, bool logY)
{
    DragAxis(view.XMin, view.XMax, dx, m.XUnitsPerPixel, logX);
    DragAxis(view.YMin, view.YMax, dy, m.YUnitsPerPixel, logY);
}

// What a press on the paint box starts.
enum class TPressAction {
    ZoomToRectangle, // inside the rectangle shown: zoom to it
    DragGraph,       // "Slepen grafiek" is down
    DragTextBox,     // the left button on a text box
    TextBoxMenu,     // the right button on a text box
    NewTextBox,      // the right button on an empty spot
    RubberBand,      // any other press: a rubber band starts and the nearest graph is traced
};
struct TPressState {
    bool RightButton = false;  // Ctrl with another button counts as the right one
    bool MiddleButton = false;
    bool Ctrl = false;
    bool ZoomRectShown = false;
    bool InsideZoomRect = false;
    bool DragButtonDown = false;
    bool OnTextBox = false;
};
// A press outside a zoom rectangle that is shown also drops the rectangle (the caller
// clears it for every answer but ZoomToRectangle).
TPressAction PressActionFor(const TPressState& press);
