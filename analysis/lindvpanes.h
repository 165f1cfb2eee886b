#pragma once
// The four panes of the system window: the phase plane (x, y), x against t, y against
// t and an oblique view of (t, x, y) with its shadow on the floor y = 0. Their
// backgrounds, axes and markers; the window draws the curve pieces into them.
#include <array>

#include <QColor>
#include <QPoint>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/numberline.h"
#include "plotting/viewgeometry.h"

class QImage;
class QPainter;
class tlindvobject;

// The oblique projection: t to the right, y up, x receding at 30 degrees, half scale.
struct TProjected {
    Extended X, Y;
};
TProjected ProjectPoint(Extended t, Extended x, Extended y);

// The mapping that makes the box x in [xMin, xMax], t in [tFrom, tTo], y in [yMin,
// yMax] fill a picture of width x height, Y growing upwards.
TAxesMapping ObliqueMapping(const tlindvobject& doc, int width, int height);

// Pane colours.
inline constexpr QRgb PaleYellow = 0xFFFCFDC8; // (252, 253, 200)
inline constexpr QRgb ShadowMaroon = 0xFF800000;

// The four markers at the current point; the slopes need f0 and g0 (undefined ones hide
// their markers) and the signed step.
struct TSystemMarkers {
    ttriangle Phase, XT, YT, Oblique;
};

// Where and how the markers stand at (t0, x0, y0): f0 and g0 with their defined flags,
// the document's step and direction.
void PlaceSystemMarkers(TSystemMarkers& m, const tlindvobject& doc, bool fDefined, Extended f0, bool gDefined,
    Extended g0);

// Backgrounds and axes. The phase and time panes draw on their axes and return the
// mapping and margins; the title stands at the top right in twice the font's size.
void DrawAxesPane(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view, const QString& title,
    TAxesMapping& mapping, TAxesPlacement& placement);
// The x-t pane: the quadrant t >= 0, x >= 0 pale yellow with a silver grid (when the t
// range ends above 0 and the phase plane's x range too), the axes on top.
void DrawTimePane(QPainter& p, int width, int height, t_assen& axes, const TViewBounds& view, const QString& title,
    bool quadrant, TAxesMapping& mapping, TAxesPlacement& placement);
// The oblique pane: border, the t, x and y axes and the pale-yellow floor.
void DrawObliquePane(QPainter& p, int width, int height, const tlindvobject& doc, const TAxesMapping& mapping);

// Pixel of the projection of (t, x, y) through the oblique mapping.
QPoint ObliquePixel(const TAxesMapping& mapping, Extended t, Extended x, Extended y);
