#pragma once
// Small view arithmetic the topic windows share: where a line leaves the view, the
// grid point under the pointer, and a y range with equal units on both axes.
#include <QPoint>

#include "formula/extended.h"
#include "plotting/axes.h"

// The visible world rectangle of a view.
struct TViewBounds {
    Extended XMin = -5, XMax = 5, YMin = -5, YMax = 5;
};

// The ends of the line y = slope * x + intercept across a view of `width` pixels.
// The left end is tested at XMin: above the top (pixel row < 0) it is where the line
// meets YMax, at row 0; below `testRow` it is where the line meets YMin, at `endRow`;
// otherwise at the left margin. The right end likewise at XMax, at column `width` in
// the middle case. A horizontal line wholly above or below the view has no ends:
// the answer is false and nothing should be drawn.
bool SecantEnds(Extended slope, Extended intercept, const TAxesMapping& mapping, const TViewBounds& view,
    int leftMargin, int width, int testRow, int endRow, QPoint& left, QPoint& right);

// The grid point (whole numbers) under pixel (x, y) of the last drawing: each world
// coordinate is rounded, but never closer than one unit to the view's edge (a value
// below min + 0.5 gives round(min + 1), above max - 0.5 gives round(max - 1)). The
// result is held within +-1e9.
QPoint SnapToGridPoint(int x, int y, const TAxesMapping& mapping, const TViewBounds& view);

// Logical pixels per inch of the primary screen, horizontal over vertical (1 without
// a screen).
Extended ScreenAspectRatio();

// The y range that makes one unit as long on both axes for a picture of width x
// height pixels, with ratio = horizontal over vertical pixels per inch. The range is
// centred on the old middle; with keepZeroMin a view whose YMin is exactly 0 keeps it
// and only YMax moves.
void EqualUnitYRange(TViewBounds& view, int width, int height, Extended ratio, bool keepZeroMin);
