#pragma once
// A parametric curve (x(t), y(t)) of a graph document: two defined functions of the
// curve parameter, the interval of t, display settings and the parameters its two
// formulas share; its stream record and its drawing.
#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "formula/functie.h"
#include "formula/painting.h"

class QPainter;
class TStreamReader;
class TStreamWriter;
struct TAxesMapping;

// One entry of a curve's parameter list: a parameter of one of its two formulas. The
// tparam itself stays in that formula's list; the entry finds it through the curve, so
// it never points into a list that was replaced.
struct TCurveParameter {
    QString Name;
    bool InYFormula = false; // else in XFormula
    int Index = 0;           // position in that formula's parameter list
};

class tkromme {
public:
    tkromme() = default;
    virtual ~tkromme();
    tkromme(const tkromme&) = delete;
    tkromme& operator=(const tkromme&) = delete;

    static std::unique_ptr<tkromme> Create() { return std::make_unique<tkromme>(); }
    // Reads one record of document version `version`; throws StreamError on a short
    // or damaged record. Collects the parameters.
    static std::unique_ptr<tkromme> CreateFromStream(TStreamReader& stream, int version);
    // Copies of both formulas, the t range with its texts and the display settings.
    static std::unique_ptr<tkromme> CreateCopy(const tkromme& source);
    // The record in the current layout. OwnColour, DrawColour and Visible travel in
    // XFormula's fields of the same names, so they are put there first.
    void SaveToStream(TStreamWriter& stream);

    // Rebuilds Parameters: XFormula's parameters, then YFormula's, sorted by name
    // without regard to case (a name in both formulas appears twice, X's first).
    void CollectParameters();
    // Slider mode only: every parameter named in `params` takes its slider range and
    // value, in both formulas.
    void TakeParameterValues(const TParamList& params);

    int ParameterCount() const { return static_cast<int>(Parameters.size()); }
    // The tparam of entry i, or null when the formulas changed since CollectParameters.
    tparam* ParameterAt(int i) const;
    // The first entry of that name (case-insensitive); -1 when none.
    int IndexOfParameter(const QString& name) const;

    std::unique_ptr<tfunctie> XFormula;
    std::unique_ptr<tfunctie> YFormula;
    Extended TMin = -NoValue;
    Extended TMax = NoValue;
    QString TMinText, TMaxText;
    bool Visible = true;
    TColor OwnColour = 0;
    TColor DrawColour = 0;
    std::vector<TCurveParameter> Parameters;
    bool SliderMode = true;
    std::int32_t GraphCount = 1;
    bool OneColour = true;
    std::int32_t LineWidth = -1; // -1: the document's
};
// Draws the curve for t from tMin to tMax (callers pass the curve's own TMin and
// TMax) on axes just drawn with `mapping`. The caller writes the family member's
// parameter values into both formulas and sets the pen width. An empty or absurd
// horizontal view shows "Kan grafiek niet tekenen" and draws nothing. The pen colour
// and clipping are restored before return.
void PlotCurve(const tkromme& curve, int width, int height, int leftMargin, int bottomMargin, QPainter& canvas,
    Extended xMin, Extended xMax, Extended yMin, Extended yMax, const TAxesMapping& mapping, bool logX, bool logY,
    TColor colour, Extended tMin, Extended tMax);
