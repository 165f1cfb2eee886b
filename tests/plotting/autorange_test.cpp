// Automatic bounds, default names, graph counting and shared slider parameters of a
// graph document.
#include <gtest/gtest.h>

#include <cmath>

#include "plotting/compilefun.h"
#include "tests/plotting/graphdoc_support.h"

namespace {

// A document on x/y axes with the given bound texts (empty = automatic).
std::unique_ptr<tfunctielijst> Document(const QString& xMin, const QString& xMax, const QString& yMin = QString(),
    const QString& yMax = QString())
{
    auto doc = tfunctielijst::Create();
    t_assen& a = *doc->Axes;
    a.HorzName = "x";
    a.VertName = "y";
    a.XMinText = xMin;
    a.XMaxText = xMax;
    a.YMinText = yMin;
    a.YMaxText = yMax;
    a.XMin = xMin.toDouble();
    a.XMax = xMax.toDouble();
    a.YMin = yMin.toDouble();
    a.YMax = yMax.toDouble();
    return doc;
}

void ExpectBounds(const tfunctielijst& doc, double xMin, double xMax, double yMin, double yMax)
{
    EXPECT_NEAR(static_cast<double>(doc.Axes->XMin), xMin, 1e-12);
    EXPECT_NEAR(static_cast<double>(doc.Axes->XMax), xMax, 1e-12);
    EXPECT_NEAR(static_cast<double>(doc.Axes->YMin), yMin, 1e-12);
    EXPECT_NEAR(static_cast<double>(doc.Axes->YMax), yMax, 1e-12);
}

} // namespace

TEST(AutoRange, BoundsOfTheExamples)
{
    struct Case {
        const char* what;
        QString xMin, xMax, yMin, yMax;
        QString formula;
        double x0, x1, y0, y1;
    };
    const Case cases[] = {
        // Nothing counts: the vertical range is the horizontal one, without margins.
        {"empty document", "", "", "", "", "", 0, 5, 0, 5},
        {"only the right end given", "", "3", "", "", "", -2, 3, -2, 3},
        {"only the left end given", "1", "", "", "", "", 1, 6, 1, 6},
        // A span of 0: one below and one above the nearest whole number.
        {"constant graph", "0", "5", "", "", "2", 0, 5, 1, 3},
        {"rising line", "0", "5", "", "", "x", 0, 5, -0.5, 5.55},
        // Graphs below the user's YMin: YMax one above it.
        {"user YMin above the graphs", "0", "5", "10", "", "x", 0, 5, 10, 11},
        {"user YMax below the graphs", "0", "5", "", "-1", "x+3", 0, 5, -2, -1},
        {"user YMin below the graphs", "0", "5", "-10", "", "x", 0, 5, -10, 5.55},
        {"both given", "0", "5", "-1", "1", "x", 0, 5, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = Document(c.xMin, c.xMax, c.yMin, c.yMax);
        if (!c.formula.isEmpty())
            doc->Add(Formula(c.formula, "f"));
        doc->RegisterFunctionNames();
        doc->ComputeAutoRange();
        ExpectBounds(*doc, c.x0, c.x1, c.y0, c.y1);
    }
}

TEST(AutoRange, IncreaseModeCoversTheIncreases)
{
    auto doc = Document("0", "5");
    tfunctie* f = doc->Add(Formula("x^2", "F"));
    doc->RegisterFunctionNames();
    // y over [0, 5] is -2.5 .. 27.75; a reaches -0.1 * 27.75; the increases 1, 3, 5, 7
    // (x = 0 .. 3; 4 + 1 is not below 5) change nothing.
    doc->ComputeAutoRange(true, f, 1);
    ExpectBounds(*doc, 0, 5, -2.775, 27.75);

    // Increases beyond the graph's own range widen it; NoValue as step means 1.
    auto wavy = Document("0", "5");
    tfunctie* g = wavy->Add(Formula("10*sin(2x)", "G"));
    wavy->RegisterFunctionNames();
    wavy->ComputeAutoRange(true, g, NoValue);
    EXPECT_NEAR(static_cast<double>(wavy->Axes->YMin), 10 * (std::sin(4.0) - std::sin(2.0)), 1e-12);
    EXPECT_NEAR(static_cast<double>(wavy->Axes->YMax), 10 * (std::sin(8.0) - std::sin(6.0)), 1e-12);

    // A step that cannot make progress ends the walk instead of running for ever.
    auto stuck = Document("0", "5");
    tfunctie* h = stuck->Add(Formula("x", "H"));
    stuck->RegisterFunctionNames();
    for (Extended step : {Extended(0), Extended(-1), Extended(1e-4000L)}) {
        stuck->ComputeAutoRange(true, h, step);
        EXPECT_LT(stuck->Axes->YMin, stuck->Axes->YMax);
    }
}

TEST(AutoRange, FamiliesTablesAndCurvesCount)
{
    auto doc = Document("0", "2");
    // a*x for a = 1, 2, 3: up to 6 at x = 2.
    doc->Add(Formula("a*x", "f", {{"a", 1, 1, 1}}, false, 3));
    // Only points inside [0, 2] count; (5, -50) lies outside.
    doc->Add(Table("T", {{1, -4}, {3, -4}, {5, -50}}));
    doc->RegisterFunctionNames();
    doc->ComputeAutoRange();
    // low -4 - 1 = -5, high 6 + 0.1 * 11 = 7.1.
    ExpectBounds(*doc, 0, 2, -5, 7.1);
    // Ranging leaves the parameter slots as they were.
    EXPECT_EQ(doc->Function(0)->Compiled.Constant(1), 1);

    // A curve counts its y(t) only, over its own t range.
    auto curves = Document("0", "1");
    auto c = Curve("100*t", "t*b", 0, 4);
    c->YFormula->Parameters = std::make_unique<TParamList>();
    tparam b;
    b.SliderBegin = 2;
    c->YFormula->Parameters->Add("b", b);
    t_assen tAxes;
    tAxes.HorzName = "t";
    CompileFunction(*c->XFormula, tAxes, false);
    CompileFunction(*c->YFormula, tAxes, false);
    c->CollectParameters();
    curves->Add(std::move(c));
    curves->ComputeAutoRange();
    // y = 2t over [0, 4]: 0 .. 8, margins -0.8 and 0.88.
    ExpectBounds(*curves, 0, 1, -0.8, 8.88);
}

TEST(DefaultNames, NextFunctionName)
{
    struct Case {
        const char* what;
        QStringList names;
        QString expected;
    };
    QStringList aToZ;
    for (char c = 'A'; c <= 'Z'; ++c)
        aToZ << QString(QChar(c));
    const Case cases[] = {
        {"empty document", {}, "A"},
        {"after the highest first letter", {"A", "f"}, "G"},
        {"lower case counts upper-cased", {"b", "a"}, "C"},
        {"only the first letter counts", {"Kosten"}, "L"},
        {"past Z: two letters", {"Z"}, "AB"},
        {"two letters skip used ones", aToZ + QStringList{"AB"}, "AC"},
        {"unnamed items are left out", {"", "B"}, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto doc = tfunctielijst::Create();
        for (const QString& name : c.names)
            doc->Add(Formula("x", name));
        doc->Add(Curve("t", "t", 0, 1)); // curves have no names of their own
        EXPECT_EQ(doc->NextFunctionName(), c.expected);
    }
}

TEST(GraphCounts, CountsAndGraphAt)
{
    auto doc = tfunctielijst::Create();
    doc->Add(Formula("a*x", "f", {{"a"}}, false, 3)); // a family of 3
    doc->Add(Formula("x", "g"));
    tfunctie* hidden = doc->Add(Formula("b*x", "h", {{"b"}}, false, 5));
    hidden->Visible = false;
    doc->Add(Formula("c*x", "k", {{"c"}, {"d"}}, true, 7)); // slider: one graph
    EXPECT_EQ(doc->CountGraphs(), 5);
    EXPECT_EQ(doc->GraphTotal, 5);
    EXPECT_EQ(doc->MaxParameterCount(), 2);

    struct Case {
        int graph, item, member;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 1, 0}, Case{4, 3, 0}}) {
        SCOPED_TRACE(c.graph);
        int item = -7, member = -7;
        ASSERT_EQ(doc->GraphAt(c.graph, item, member), doc->Function(c.item));
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(member, c.member);
    }
    int item = -7, member = -7;
    EXPECT_EQ(doc->GraphAt(5, item, member), nullptr);
    EXPECT_EQ(doc->GraphAt(-1, item, member), nullptr);
    EXPECT_EQ(item, -7);
    EXPECT_EQ(member, -7);

    auto curve = Curve("t", "t", 0, 1);
    curve->SliderMode = false;
    curve->GraphCount = 4;
    doc->Add(std::move(curve));
    doc->Add(Curve("t", "t", 0, 1));
    EXPECT_EQ(doc->CurveGraphCount(), 5);
    EXPECT_EQ(doc->CountGraphs(), 5); // curves are not formula graphs
}

TEST(SharedParameters, EarlierSliderItemsWin)
{
    auto doc = tfunctielijst::Create();
    for (Extended begin : {1, 2, 3})
        doc->Add(Formula("a*x", "f", {{"a", 1, 1, begin}}));
    doc->SyncAllParameters();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc->Function(i)->Parameters->Param(0).SliderBegin, 1) << i;

    // Family formulas keep their own; curves in slider mode take the slider in both
    // of their formulas.
    auto mixed = tfunctielijst::Create();
    auto first = Formula("a*x", "f", {{"a", 1, 1, 4}});
    first->Parameters->Param(0).SliderFrom = -8;
    mixed->Add(std::move(first));
    mixed->Add(Formula("a*x", "g", {{"a", 1, 1, 7}}, false));
    auto c = Curve("a*cos(t)", "a*sin(t)", 0, 6);
    for (tfunctie* f : {c->XFormula.get(), c->YFormula.get()}) {
        f->Parameters = std::make_unique<TParamList>();
        f->Parameters->Add("a");
    }
    c->CollectParameters();
    tkromme* curve = mixed->Add(std::move(c));
    mixed->SyncAllParameters();
    EXPECT_EQ(mixed->Function(1)->Parameters->Param(0).SliderBegin, 7);
    for (tfunctie* f : {curve->XFormula.get(), curve->YFormula.get()}) {
        EXPECT_EQ(f->Parameters->Param(0).SliderBegin, 4);
        EXPECT_EQ(f->Parameters->Param(0).SliderFrom, -8);
    }

    // One item changed: its sliders go to all others, also to earlier ones.
    curve->YFormula->Parameters->Param(0).SliderBegin = -2;
    mixed->SyncParameters(*curve);
    EXPECT_EQ(mixed->Function(0)->Parameters->Param(0).SliderBegin, -2);
    EXPECT_EQ(mixed->Function(1)->Parameters->Param(0).SliderBegin, 7);
}

TEST(SharedParameters, FindParameter)
{
    auto doc = tfunctielijst::Create();
    auto curveWith = [](Extended begin) {
        auto c = Curve("t", "p*t", 0, 1);
        c->YFormula->Parameters = std::make_unique<TParamList>();
        tparam p;
        p.SliderBegin = begin;
        c->YFormula->Parameters->Add("p", p);
        c->CollectParameters();
        return c;
    };
    EXPECT_EQ(doc->FindParameter("p"), nullptr);
    doc->Add(curveWith(1));
    doc->Add(curveWith(2));
    // No formula has it: the last curve's.
    ASSERT_TRUE(doc->FindParameter("p"));
    EXPECT_EQ(doc->FindParameter("p")->SliderBegin, 2);
    // A formula's wins over every curve's, wherever it stands.
    doc->Add(Formula("p*x", "f", {{"p", 1, 1, 5}}));
    doc->Add(Formula("p*x", "g", {{"p", 1, 1, 6}}));
    const auto found = doc->FindParameter("P"); // names match whatever their case
    ASSERT_TRUE(found);
    EXPECT_EQ(found->SliderBegin, 5);
    found->SliderBegin = 0; // a copy
    EXPECT_EQ(doc->Function(2)->Parameters->Param(0).SliderBegin, 5);
}
