// Sum and difference graphs: ticking, the first item, captions, the names and the
// values of the new formula.
#include <gtest/gtest.h>

#include "formula/functie.h"
#include "graphwindow/sumgraph.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"

namespace {

// The names are registered once, after the last formula is in, so that a sum's text can refer to
// them as [f] and [g].
std::unique_ptr<tfunctielijst> Document(std::initializer_list<std::pair<const char*, const char*>> formulas)
{
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = QStringLiteral("x");
    doc->Axes->VertName = QStringLiteral("y");
    for (const auto& [name, text] : formulas) {
        auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
        f->SetName(QString::fromLatin1(name));
        doc->Add(std::move(f));
    }
    doc->RegisterFunctionNames();
    return doc;
}

Extended At(const tfunctie& f, Extended x)
{
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    return defined ? y : NoValue;
}

} // namespace

TEST(SumGraph, SumAndDifferenceValues)
{
    auto doc = Document({{"f", "y = x^2"}, {"g", "y = 2x + 1"}, {"Som", "y = 1"}});
    // Ticking changes the Visible flags of the items, so the selection works on a copy and the
    // document keeps its own. The new graph is then made against the document itself.
    auto copy = tfunctielijst::CreateCopy(*doc);
    TSumSelection sum(*copy, false);
    EXPECT_FALSE(sum.OkEnabled());
    sum.Toggle(0);
    sum.Toggle(1);
    ASSERT_TRUE(sum.OkEnabled());
    EXPECT_EQ(sum.FormulaText(QStringLiteral("y")), QStringLiteral("y = [f] + [g]"));
    auto s = MakeSumGraph(sum, *doc, false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Name, QStringLiteral("SomA")); // "Som" is taken
    // At 3 the sum is 9 + 7 = 16, and at -1 it is 1 + (-1) = 0.
    EXPECT_EQ(At(*s, 3), 16);
    EXPECT_EQ(At(*s, -1), 0);

    TSumSelection difference(*copy, true);
    // The order of ticking decides the order of subtraction: g is ticked first, so at 3 the result
    // is 7 - 9 = -2.
    difference.Toggle(1);
    difference.Toggle(0);
    auto d = MakeSumGraph(difference, *doc, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Name, QStringLiteral("Verschil"));
    EXPECT_EQ(At(*d, 3), -2); // (2x + 1) - x^2
    // Making a graph doesn't add it to the document. Its name becomes taken only here, and the
    // next proposal moves on to a suffix.
    doc->Add(std::move(d));
    EXPECT_EQ(SumGraphName(*doc, true), QStringLiteral("VerschilA"));
}

TEST(SumGraph, TicksFirstItemAndCaptions)
{
    auto doc = Document({{"f", "y = x"}, {"g", "y = 2x"}, {"h", "y = 3x"}});
    auto copy = tfunctielijst::CreateCopy(*doc);
    // The flags are set first, so that the false found after construction shows that the selection
    // cleared them.
    for (int i = 0; i < copy->Count(); ++i)
        copy->Function(i)->Visible = true;
    TSumSelection sel(*copy, true);
    EXPECT_FALSE(copy->Function(0)->Visible); // every item starts unticked
    EXPECT_EQ(sel.Caption(), QStringLiteral("Verschilgrafiek. Kies de eerste"));
    sel.Toggle(1); // g
    EXPECT_EQ(sel.Caption(), QStringLiteral("Verschilgrafiek. Kies de tweede"));
    EXPECT_EQ(sel.FirstItem(), 1);
    sel.Toggle(0); // f
    EXPECT_EQ(sel.Caption(), QStringLiteral("Verschilgrafiek"));
    // Unticking the first item promotes the one that was ticked after it, so f, item 0, now comes
    // first.
    sel.Toggle(1); // g off
    EXPECT_EQ(sel.FirstItem(), 0);
    sel.Toggle(2); // h
    EXPECT_TRUE(sel.OkEnabled());
    EXPECT_TRUE(copy->Function(2)->Visible);
    EXPECT_FALSE(copy->Function(1)->Visible);
    EXPECT_EQ(sel.FormulaText(QStringLiteral("y")), QStringLiteral("y = [f] - [h]"));
    // With f first and h second, the value at 2 is 2 - 6 = -4.
    EXPECT_EQ(At(*MakeSumGraph(sel, *doc, false), 2), -4);

    // Three ticked, then the first one unticked: the earliest still ticked comes first,
    // never an item that is no longer chosen.
    sel.Toggle(1);
    EXPECT_EQ(sel.Caption(), QStringLiteral("Verschilgrafiek. Te veel gekozen"));
    EXPECT_FALSE(sel.OkEnabled());
    EXPECT_EQ(sel.FormulaText(QStringLiteral("y")), QString());
    EXPECT_FALSE(MakeSumGraph(sel, *doc, false));
    // The ticks stood in the order f, h, g. Without f, h comes before g although g is earlier in
    // the document.
    sel.Toggle(0);
    EXPECT_EQ(sel.FormulaText(QStringLiteral("y")), QStringLiteral("y = [h] - [g]"));

    // Positions outside the three items are ignored, so the count stays at 2.
    sel.Toggle(-1);
    sel.Toggle(7);
    EXPECT_EQ(sel.TickedCount(), 2);
    // A new selection on the same copy starts from nothing, so after one tick it still asks for
    // two items.
    TSumSelection sum(*copy, false);
    sum.Toggle(0);
    EXPECT_EQ(sum.Caption(), QStringLiteral("Somgrafiek. Kies twee voorschriften of tabellen"));
}

TEST(SumGraph, NamesCountOnPastZ)
{
    auto doc = Document({});
    EXPECT_EQ(SumGraphName(*doc, false), QStringLiteral("Som"));
    QString name = QStringLiteral("Som");
    // The 28 passes use up "som", then the 26 names SomA to SomZ, then SomAA: 1 + 26 + 1. Each
    // pass adds the name proposed by the pass before it.
    for (int i = 0; i < 28; ++i) {
        auto f = tfunctie::CreateFromText(QStringLiteral("y = 1"));
        // The first name is entered in lower case and must still block "Som", so names are
        // compared without regard to case.
        f->SetName(i == 0 ? QStringLiteral("som") : name);
        doc->Add(std::move(f));
        name = SumGraphName(*doc, false);
    }
    // Som (as "som"), SomA .. SomZ, SomAA taken by then.
    EXPECT_EQ(name, QStringLiteral("SomAB"));
}
