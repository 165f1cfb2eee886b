#pragma once
// Two small drawing objects placed on other pictures: a free-standing number line
// with its own divisions, and the lime arrowhead that marks a point and the slope
// there.
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"

class QPainter;

class t_as {
public:
    bool EqualParts = true; // divide [Min, Max] into Divisions equal parts from Min
    Extended Min = 0, Max = 0;
    qint32 Divisions = 0; // the line carries Divisions + 1 ticks
    qint32 TextHeight = 0; // height of "h", measured by Draw
    bool Horizontal = false;
    // End points; a horizontal line lies on row Y1, a vertical one on column X1 from Y1 (top).
    qint32 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Extended First = 0;
    Extended Step = 0;

    // Chooses First, Step and Divisions; with Retry, fewer ticks are tried until the
    // labels fit.
    void AutoDivide(QPainter& Canvas, bool Retry);
    // The widest tick label plus the width of "hh".
    int LabelWidth(QPainter& Canvas);
    void Draw(QPainter& Canvas, bool DrawLine, bool WithLabels, const QString& Caption);

    // The label of a tick value.
    static QString TickLabel(Extended value);

private:
    void applyEqualParts();
    int tickCount() const; // Divisions + 1, bounded
};

// The position marker of the differential-equation windows.
class ttriangle {
public:
    Extended X = 0, Y = 0; // world point
    Extended Slope = 0;    // dy/dx there
    TAxesMapping Mapping;  // copy of the window's mapping of its last axes drawing
    bool Forward = false;  // points along increasing x
    bool Visible = false;
    qint32 PixelX = 0, PixelY = 0;
    qint32 Size = 0; // reference size in pixels (the line height of the window's font)

    void UpdatePosition();
    // Draws the marker on the picture Canvas paints (a window paints it as an overlay).
    void Draw(QPainter& Canvas);
};
