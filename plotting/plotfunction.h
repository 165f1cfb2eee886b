#pragma once
// Plotting the graph of one formula (or one member of a formula family) on axes that
// have just been drawn: the formula's compiled code is sampled along the view, with
// refinement where the graph turns, jumps, runs off to infinity or stops being
// defined. Tables of points get their points marked and connected.
#include <vector>

#include <QPolygon>

#include "formula/extended.h"
#include "formula/painting.h"

class QPainter;
class tfunctie;
struct TAxesMapping;

// Draws f on `canvas`, a picture of width x height pixels whose axes drawing reserved
// leftMargin and bottomMargin for labels (0 when the axes cross the picture), over
// the view xMin..xMax, yMin..yMax (numbers, not logarithms) with the mapping of that
// drawing, limited further to fromX..toX (callers drawing the whole view pass xMin
// and xMax). The caller has written the member's parameter values into f's constants
// (tfunctie::SetParameterConstants) and set the pen width; f's PlotStyle and
// PointDensity choose how it is sampled. The painter's state is restored on return.
// Nothing is allocated per sample.
void PlotFunction(const tfunctie& f, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    TColor colour, Extended fromX, Extended toX);

// Draws every graph of f over the whole view: in slider mode one graph with every
// parameter at its slider value, else the GraphCount members of the family. Member m
// is drawn in memberColour(m); f's parameter constants hold the last member's
// values afterwards.
template <typename ColourOfMember>
void PlotFunctionGraphs(tfunctie& f, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    ColourOfMember memberColour);

// The polylines a plot draws are also appended here while a recorder is set (the
// benchmark draws them again without evaluating anything). Null: none.
void SetPolylineRecorder(std::vector<QPolygon>* recorder);

// Whether f's code holds an operation near which it may run off to infinity (a
// division, sinh, sec, tan or a fraction).
bool MayHaveAsymptote(const tfunctie& f);

// ---------------------------------------------------------------------------------

#include "formula/functie.h"

template <typename ColourOfMember>
void PlotFunctionGraphs(tfunctie& f, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    ColourOfMember memberColour)
{
    const bool family = !f.SliderMode && f.ParameterCount() > 0;
    const int members = family ? f.GraphCount : 1;
    for (int m = 0; m < members; ++m) {
        f.SetParameterConstants(m);
        PlotFunction(f, width, height, leftMargin, bottomMargin, canvas, xMin, xMax, yMin, yMax, mapping, logX,
            logY, memberColour(m), xMin, xMax);
    }
}
