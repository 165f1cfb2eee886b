#pragma once
// Building blocks of the tests of tracing, tables, lists, zooming and sliders: a
// document on x and y axes, a curve compiled in t, and the mapping a 400 x 400
// drawing of -5..5 by -5..5 gives.
#include <memory>

#include "../plotting/graphdoc_support.h"
#include "formula/parser.h"
#include "graphwindow/trace.h"
#include "plotting/functielijst.h"

inline std::unique_ptr<tfunctielijst> XYDocument()
{
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = QStringLiteral("x");
    doc->Axes->VertName = QStringLiteral("y");
    doc->Axes->XMin = -5;
    doc->Axes->XMax = 5;
    doc->Axes->YMin = -5;
    doc->Axes->YMax = 5;
    doc->Axes->XMinText = QStringLiteral("-5");
    doc->Axes->XMaxText = QStringLiteral("5");
    doc->Axes->YMinText = QStringLiteral("-5");
    doc->Axes->YMaxText = QStringLiteral("5");
    return doc;
}

// Compiles f with `variable` as its horizontal variable; the parameter slots take
// the slider values.
inline void CompileIn(tfunctie& f, const QString& variable)
{
    TCompileOutput out;
    CompileFormula(f.GetFormulaText().value_or(QString()).trimmed(), TCompileNames{variable, {}, {}, {}}, {}, out);
    ASSERT_TRUE(out.Ok) << out.Message.toStdString();
    f.Compiled = out.Code;
    f.SetParameterConstants(0);
}

inline std::unique_ptr<tkromme> CompiledCurve(const QString& x, const QString& y, Extended tMin, Extended tMax)
{
    auto c = Curve(x, y, tMin, tMax);
    CompileIn(*c->XFormula, QStringLiteral("t"));
    CompileIn(*c->YFormula, QStringLiteral("t"));
    return c;
}

// -5..5 on both axes in 400 x 400 pixels, no margins.
inline TAxesMapping SquareMapping()
{
    TAxesMapping m;
    m.XScale = 40;
    m.XOffset = 200;
    m.XUnitsPerPixel = 1.0L / 40;
    m.XAtLeftEdge = -5;
    m.YScale = -40;
    m.YOffset = 200;
    m.YUnitsPerPixel = -1.0L / 40;
    m.YAtTopEdge = 5;
    return m;
}

inline TTraceView SquareView()
{
    TTraceView v;
    v.Mapping = SquareMapping();
    v.Width = 400;
    v.Height = 400;
    v.TraceStep = 0.1L;
    v.TraceDecimals = 2;
    return v;
}

// Fixed sizes, so that placements do not depend on the fonts of the machine.
inline TTraceMetrics FixedMetrics()
{
    TTraceMetrics m;
    m.LineHeight = 14;
    m.LabelHeight = 26;
    m.LabelOffset = 4;
    m.DotRadius = 3;
    m.MarkerRadius = 3;
    return m;
}

// Every character 6 pixels wide.
inline int SixPixels(const QString& s) { return 6 * static_cast<int>(s.size()); }
