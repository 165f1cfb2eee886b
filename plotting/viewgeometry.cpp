/*
 * Converts between world coordinates and pixels for a plotted view: it finds where a secant meets
 * the view's borders, snaps a pixel to a whole-numbered point, and fits the vertical range so that
 * units look equally long on both axes. The functions keep no state; the caller passes in the
 * mapping and the bounds, which must describe the same view.
 */
#include "plotting/viewgeometry.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "formula/numbertext.h"

namespace {
// One end of the secant at world x `x`; false when the line, being horizontal, leaves
// the view at the top or bottom and so meets neither YMax nor YMin.
bool SecantEnd(Extended slope, Extended intercept, Extended x, int middleColumn, const TAxesMapping& m,
    const TViewBounds& view, int testRow, int endRow, QPoint& end)
{
    const Extended row = (intercept + slope * x) * m.YScale + m.YOffset;
    // Outside the rows, the line equation is solved for x at the edge it crosses. With slope 2,
    // intercept 0 and YMax 10, an end at x = 10 would lie at y = 20, so it moves to x = 5 on row
    // 0. testRow only decides whether the end is outside; endRow is where it is put.
    if (row < 0 || row > testRow) {
        if (slope == 0 || !std::isfinite(double(slope)))
            return false;
        const bool top = row < 0;
        const Extended y = top ? view.YMax : view.YMin;
        end = QPoint(RoundToPixel((y - intercept) * m.XScale / slope + m.XOffset), top ? 0 : endRow);
        return true;
    }
    end = QPoint(middleColumn, RoundToPixel(row));
    return true;
}
} // namespace

bool SecantEnds(Extended slope, Extended intercept, const TAxesMapping& mapping, const TViewBounds& view,
    int leftMargin, int width, int testRow, int endRow, QPoint& left, QPoint& right)
{
    return SecantEnd(slope, intercept, view.XMin, leftMargin, mapping, view, testRow, endRow, left)
        && SecantEnd(slope, intercept, view.XMax, width, mapping, view, testRow, endRow, right);
}

QPoint SnapToGridPoint(int x, int y, const TAxesMapping& m, const TViewBounds& view)
{
    const auto snap = [](Extended w, Extended lo, Extended hi) {
        Extended g;
        // Near a border the point goes one unit inside: with bounds -5 and 5, 4.6 gives 4 and -4.8
        // gives -4.
        if (w < lo + 0.5L)
            g = RoundHalfEven(lo + 1);
        else if (w > hi - 0.5L)
            g = RoundHalfEven(hi - 1);
        else
            g = RoundHalfEven(w);
        // Limited before the cast, as converting a value beyond int's range is undefined.
        return int(std::clamp<Extended>(g, -1e9L, 1e9L));
    };
    const Extended wx = x * m.XUnitsPerPixel + m.XAtLeftEdge;
    const Extended wy = y * m.YUnitsPerPixel + m.YAtTopEdge;
    return QPoint(snap(wx, view.XMin, view.XMax), snap(wy, view.YMin, view.YMax));
}

Extended ScreenAspectRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchY() <= 0)
        return 1;
    return Extended(screen->logicalDotsPerInchX()) / Extended(screen->logicalDotsPerInchY());
}

void EqualUnitYRange(TViewBounds& view, int width, int height, Extended ratio, bool keepZeroMin)
{
    // On an unusable size or range the view stays unchanged, which also avoids dividing by zero.
    if (width <= 0 || height <= 0 || view.XMax <= view.XMin)
        return;
    const Extended k = width / (view.XMax - view.XMin); // pixels per horizontal unit
    if (keepZeroMin && view.YMin == 0) {
        view.YMax = ratio * height / k;
        return;
    }
    // Width 400 over -10 to 10 gives k = 20; height 300 with ratio 1 gives half = 7.5 around the
    // old middle. With a kept zero minimum the range would be 0 to 15.
    const Extended half = ratio / 2 * height / k;
    const Extended mid = (view.YMin + view.YMax) / 2;
    view.YMin = mid - half;
    view.YMax = mid + half;
}
