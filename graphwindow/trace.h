#pragma once
// Reading values off the graphs: the abscissa of a trace column, picking the graph
// nearest to a click, the read-out label of one traced formula, the stacked labels
// of every graph at one column, the red point markers, and the values and
// derivatives of a parametric curve at one t. All of it works on the mapping of the
// last drawing and on the graph document, so the graph window only asks and paints.
#include <functional>
#include <optional>
#include <vector>

#include <QRect>
#include <QString>
#include <QStringList>

#include "formula/extended.h"
#include "formula/painting.h"
#include "plotting/axes.h"

class QFont;
class QPainter;
class tfunctie;
class tfunctielijst;
class tkromme;

// What a trace knows of the last drawing and of the menu choices.
struct TTraceView {
    TAxesMapping Mapping;
    int Width = 0, Height = 0; // the paint box
    int LeftMargin = 0, BottomMargin = 0;
    bool LogX = false, LogY = false; // the checks of the two log items
    Extended TraceStep = 0;          // a tenth of the x tick distance; 0 without two ticks
    int TraceDecimals = 2;           // DecimalsBelowOne of the x range
    bool Steps = false;              // "&Stapjes" checked, else "&Continue"
    bool ManyDecimals = false;       // "Veel decimalen"
    bool LeftToRight = true;         // the profile's reading direction
};

// Sizes of labels, dots and markers, all from the height of "H" in the paint box's font.
struct TTraceMetrics {
    int LineHeight = 14; // text height plus external leading
    int LabelHeight = 26;
    int LabelOffset = 4;
    int DotRadius = 3;
    int MarkerRadius = 3;
    static TTraceMetrics FromFont(const QFont& font);
};

// Measures a text in the paint box's font, in pixels.
using TTextWidth = std::function<int(const QString&)>;
TTextWidth TextWidthOf(const QFont& font);

// The x a column stands for, the column the trace then sits at, and the decimals of
// the read-out. In steps x moves by TraceStep and the column jumps to the step's
// pixel; without a usable step (fewer than two ticks) the trace stays continuous.
struct TTraceAbscissa {
    Extended X = 0;
    int Column = 0;
    int Decimals = 2;
};
TTraceAbscissa TraceAbscissa(const TTraceView& view, int column);

// "- 2.5" for "-2.5": a blank after the first minus sign.
QString SpacedMinus(const QString& text);

// The value parameter i of f takes for a graph: the slider value in slider mode,
// else that of family member `member`.
Extended TraceParameterValue(const tfunctie& f, int i, int member);
// Writes the values of graph `member` into f's parameter slots.
void SetTraceParameters(tfunctie& f, int member);
// The label's parameter lines: " a = - 2".
QStringList TraceParameterLines(const tfunctie& f, int member);

// The graph nearest to a paint-box point.
struct TTracePick {
    tfunctie* Function = nullptr;
    int ItemIndex = -1;
    int Member = 0;
};
// Every member of every visible formula item is evaluated at the click's x; the
// smallest vertical distance wins (the earliest on a tie). None when no graph has a
// value there. The parameter values of the family are left as they are: the member
// picked is the answer, not a change to the document.
std::optional<TTracePick> PickNearestGraph(tfunctielijst& document, const TTraceView& view, int x, int y);

// The label of the one-function trace.
struct TTraceLabel {
    int Column = 0; // where the dot sits (snapped in steps)
    Extended X = 0, Value = 0;
    int Decimals = 2;
    QString Text;           // name with x and y
    QStringList Parameters; // one line per parameter
    int Width = 0, Height = 0;
    int Left = 0, Top = 0;
    int PointY = 0;
    bool LeftOfPoint = false;
    QRect SaveRect() const { return QRect(Left, Top, Width + 1, Height + 1); }
};
// The read-out text "f:(- 1.50; 2.25)" (right to left: "f:)- 1.50; 2.25(").
QString TraceReadout(const QString& name, Extended x, Extended value, int decimals, bool leftToRight);
// None where f has no value at the column's x (or no positive one on a logarithmic
// vertical axis).
std::optional<TTraceLabel> OneFunctionLabel(tfunctie& f, int member, const TTraceView& view, int column,
    const TTraceMetrics& metrics, const TTextWidth& textWidth);
// Paints the dot, the yellow label, its line to the dot and its texts.
void PaintOneFunctionLabel(QPainter& canvas, const TTraceLabel& label, const TTraceMetrics& metrics);

// One entry of the all-graphs trace.
struct TTracePosition {
    int ItemIndex = 0;
    int Member = 0;
    int Width = 0, Height = 0;
    Extended Value = 0; // placing value: ln of the value on a logarithmic axis
    bool Defined = false;
    QString Text;
    QStringList Parameters;
    int Top = 0;
    int PointY = 0;
    int LowestTop = 0, HighestTop = 0;
    int DotColumn = 0;
    tfunctie* Function = nullptr;
};
struct TTraceLabels {
    int Column = 0;
    int Left = 0;
    int Width = 0; // shared by every label
    bool LeftOfPoint = false;
    std::vector<TTracePosition> Entries; // the defined ones, highest value first
};
// The labels of every graph at the column: graph numbers 0 .. the document's last
// counted graph total; a graph that no longer exists is skipped, an undefined value
// gets no label.
TTraceLabels AllFunctionsLabels(tfunctielijst& document, const TTraceView& view, int column,
    const TTraceMetrics& metrics, const TTextWidth& textWidth);
// Stacks the labels (sorted, highest value first) between the top and the bottom
// margin: a downward and an upward pass, then up to three passes that share out
// overlaps between neighbours.
void StackTraceLabels(std::vector<TTracePosition>& entries, int bottom);
void PaintAllFunctionsLabels(QPainter& canvas, const TTraceLabels& labels, const TTraceMetrics& metrics);

// The red markers. A point in axis coordinates (logarithms on a logarithmic axis);
// none when a value is missing or not positive on a logarithmic axis.
struct TAxisPoint {
    Extended X = 0, Y = 0;
};
std::optional<TAxisPoint> MarkedPoint(Extended x, Extended y, bool logX, bool logY);
// The box a marker is drawn in: 2 * radius + 1 pixels square around the point.
QRect MarkerBox(Extended x, Extended y, const TAxesMapping& mapping, int radius);
void PaintMarker(QPainter& canvas, const QRect& box, TColor colour);

// Values of a parametric curve at t, with central differences of step 1e-5.
struct TCurveValues {
    Extended T = NoValue, X = NoValue, Y = NoValue;
    Extended DxDt = NoValue, DyDt = NoValue, DyDx = NoValue;
};
// Writes graph `member`'s parameter values into both of the curve's formulas.
void SetCurveParameters(tkromme& curve, int member);
TCurveValues ComputeCurveValues(tkromme& curve, Extended t);
// The point the curve slider marks: x(t) and y(t), both NoValue when either is missing.
void CurvePointAt(tkromme& curve, Extended t, Extended& x, Extended& y);
