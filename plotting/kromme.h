#pragma once
// A parametric curve (x(t), y(t)): two defined functions of the curve parameter,
// the interval of t, display settings, and the parameters its formulas share; and
// the record in which documents store it.
#include <memory>
#include <utility>
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "formula/functie.h"

class TStreamReader;
class TStreamWriter;

class tkromme {
public:
    tkromme() = default; // Create: no formulas, t open on both sides
    virtual ~tkromme();
    tkromme(const tkromme&) = delete;
    tkromme& operator=(const tkromme&) = delete;

    // The record of a document of version Version; throws StreamError on a short or
    // damaged record.
    static std::unique_ptr<tkromme> CreateFromStream(TStreamReader& stream, int version);
    static std::unique_ptr<tkromme> CreateCopy(const tkromme& source);
    // Writes the record in the current layout. The curve's colours and visibility
    // travel in the fields of the same names of XFormula, which are set first.
    void SaveToStream(TStreamWriter& stream);
    // Parameters := every parameter of XFormula, then of YFormula, sorted by name.
    void CollectParameters();

    std::unique_ptr<tfunctie> XFormula;
    std::unique_ptr<tfunctie> YFormula;
    Extended TMin = -NoValue;
    Extended TMax = NoValue;
    QString TMinText, TMaxText;
    bool Visible = true;
    TColor OwnColour = 0;
    TColor DrawColour = 0;
    // The formulas' own parameters (not owned); a name used in both formulas is
    // here twice, once with each formula's parameter.
    std::vector<std::pair<QString, tparam*>> Parameters;
    bool SliderMode = true;
    std::int32_t GraphCount = 1;
    bool OneColour = true;
    std::int32_t LineWidth = -1; // -1: the document's
};
