#pragma once
// The numbers of the web-graph window beside its widgets: the iteration
// u(n+1) = f(u(n)) with its recompute, the zoom on the working axes and the range of
// the time plot.
#include <optional>
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "plotting/viewgeometry.h"

class tfunctie;

// One step of the iteration: X = u(n), Y = u(n+1); NoValue where none could be formed.
struct TIterationPoint {
    Extended X = NoValue;
    Extended Y = NoValue;
    bool Complete() const { return X < NoValue && Y < NoValue; }
};

class TWebIteration {
public:
    std::vector<TIterationPoint> Points;

    // The first point (u0, f(u0)); false, and no points, when f is undefined at u0.
    bool Start(const tfunctie& f, Extended u0);
    // Appends (last u(n+1), f of it), also when f is undefined there; false then.
    bool Step(const tfunctie& f);
    // The same number of points again from u0 (after a new start value or parameter):
    // once f is undefined the point has no Y and the ones after it nothing.
    void Recompute(const tfunctie& f, Extended u0);
    void Clear() { Points.clear(); }
    // The warning of a run that ended at the last point.
    QString FailureMessage() const;
};

// The value texts of the table and the messages: FormatValue, "***" for none.
QString IterationValueText(Extended v);

// Zooming the web picture: in to `rectangle` (world bounds of the pulled rectangle) or,
// without one, to the middle half of the working axes' box; out by mapping the box
// onto those bounds the other way round. The view, or the message of its refusal.
struct TWebZoom {
    std::optional<TViewBounds> View;
    QString Refusal;
};
TWebZoom WebZoom(const TViewBounds& axesBox, const std::optional<TViewBounds>& rectangle, bool zoomOut);

// The time axis runs to 10 for at most 10 points, else to the next multiple of 5
// beyond count div 5 fives.
int TimePlotMaximum(int count);
