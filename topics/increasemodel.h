#pragma once
// The increase diagram without a window: the steps Dx across the view with their
// increases, colours and pixel rows, the step field's rule, the style choices, and
// the rows of the table beside the picture.
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"

class QPainter;
class tfunctie;

enum class TIncreaseStyle { Bars = 1, Arrows = 2, Staircase = 3 };

// One step of the diagram, from x to x + Dx, with its pixel positions.
struct TIncreaseBar {
    Extended X = 0, Y1 = 0, Y2 = 0, Inc = 0;
    int Px = 0, Py = 0, Px2 = 0, Pe = 0, Axis = 0;
    TColor Colour = clLime;
};

// A view wider than this many steps gets no diagram.
inline constexpr int MaxIncreaseSteps = 100000;
// Steps that are refused in the step field (a beep, the old step stays).
inline constexpr Extended MinIncreaseStep = 1e-4L;

class TIncreaseModel {
public:
    Extended Begin = 0;
    Extended Dx = 1;
    bool Average = false; // "Gemiddelde Toename": the increase divided by Dx
    TIncreaseStyle Style = TIncreaseStyle::Bars;

    // The step field: a value <= 1e-4 is refused (false).
    bool SetStep(Extended value);
    // The increase against the average increase; the staircase is not offered with the
    // average increase (arrows take its place).
    void SetAverage(bool average);
    bool StaircaseEnabled() const { return !Average; }

    // The first x = Begin + k Dx (k whole) not below xmin - Dx, so a Begin far to the
    // left of the view costs nothing.
    Extended FirstX(Extended xmin) const;
    // Every step whose ends are both defined, from FirstX to the right edge; empty when
    // the view is MaxIncreaseSteps steps wide or more. `largest` gets the largest |inc|.
    std::vector<TIncreaseBar> Steps(const tfunctie& f, const TViewBounds& view, const TAxesMapping& mapping,
        Extended& largest) const;
    // The radius of the dots on the graph for a text height.
    int DotRadius(int textHeight, const TViewBounds& view) const;

    // The digits of the table's numbers.
    static int TableDecimals(Extended step, Extended largest, bool manyDecimals);
    // The x of table row r >= 1 when the table starts at `start`: a whole multiple of
    // Dx, counted from the start truncated toward zero.
    Extended RowX(Extended start, int row) const;
    // The table start for a click at pixel column x.
    Extended StartAtPixel(int x, const TAxesMapping& mapping) const;
    // The texts of table row >= 1 (columns 0, 1, 2) and the sign of the increase
    // (-1, 0, 1; 0 also when undefined).
    QString CellText(const tfunctie& f, Extended start, int row, int column, int decimals, int* sign = nullptr) const;
    // How many rows fit a grid of that height.
    static int TableRows(int gridHeight) { return (gridHeight - 4) / 21; }
};

// The diagram of the steps in the style (dots, bars, arrows or staircase). xScale is
// pixels per unit, r the dot radius.
void DrawIncreaseDiagram(QPainter& painter, const std::vector<TIncreaseBar>& bars, TIncreaseStyle style,
    bool average, Extended dx, Extended xScale, int r);
