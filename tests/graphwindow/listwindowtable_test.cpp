/*
 * Checks the state behind the table of values: where it starts, its step, and how both change by
 * zooming, paging and going back. Formulas and curves each have their own record, and InUse holds
 * the values of the active kind. Zooming changes InUse, after which RoundAndKeep rounds it and
 * stores it in the record of that kind. Other tests cover the points shown in the rows, the
 * question asked before deleting an item and the reading of a line width.
 */
#include <gtest/gtest.h>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "graphwindow/listwindowtable.h"
#include "plotting/ticks.h"
#include "trace_support.h"

namespace {

struct ListTable : ::testing::Test {
    TScopedProfile profile;
    std::unique_ptr<tfunctielijst> doc = XYDocument();
    TListTableState state;
    // The confirmed start and step are globals, so without this a value set by one test would
    // reach the next.
    void TearDown() override { ClearValueTableStarts(); }
};

TEST_F(ListTable, DefaultStartFromTheTicksOfTheActiveKind)
{
    doc->Add(Formula("x^2", "f"));
    doc->Add(CompiledCurve("cos(t)", "sin(t)", 0, 6.28L));
    doc->RegisterFunctionNames();

    state.bepaalstartwaarden(*doc, 1);
    TTickList ticks;
    FillAutoTicks(ticks, 0, 6.28L);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_TRUE(state.CurveActive);
    EXPECT_EQ(state.InUse.Start, ticks[0].Value);
    EXPECT_EQ(state.CurveRecord.Start, ticks[0].Value);
    EXPECT_EQ(state.InUse.Step, 1);
    EXPECT_EQ(state.FormulaRecord.Start, NoValue); // the other kind keeps its own

    // A formula over a wide x range steps by the tick distance itself.
    doc->Axes->XMin = 0;
    doc->Axes->XMax = 100;
    state.bepaalstartwaarden(*doc, 0);
    EXPECT_FALSE(state.CurveActive);
    FillAutoTicks(ticks, 0, 100);
    // The curve over 0 to 6.28 got step 1, but over 0 to 100 the tick distance itself is used.
    EXPECT_EQ(state.InUse.Step, ticks[1].Value - ticks[0].Value);
    EXPECT_GT(state.InUse.Step, 5);
    // Back to the curve: its record is kept.
    state.TakeKind(true);
    EXPECT_EQ(state.InUse.Step, 1);
}

TEST_F(ListTable, ZoomingAtTheXColumnKeepsTheClickedRow)
{
    state.InUse = TValueTableStart{0, 1};
    SetValueTableDecimals(state.InUse);
    // Rows count from 1 here, so row 3 holds x = 0 + 2 * 1 = 2. With step 0.1 the start becomes 2
    // - 2 * 0.1 = 1.8, and zooming out again gives 2 - 2 * 1 = 0.
    ASSERT_TRUE(state.ZoomAt(3, true));
    state.RoundAndKeep();
    EXPECT_EQ(state.InUse.Start, 1.8L);
    EXPECT_EQ(state.InUse.Step, 0.1L);
    EXPECT_EQ(FixedText(state.InUse.Start + 2 * state.InUse.Step, 1), QStringLiteral("2.0"));
    ASSERT_TRUE(state.ZoomAt(3, false));
    state.RoundAndKeep();
    EXPECT_EQ(state.InUse.Step, 1);
    EXPECT_EQ(state.InUse.Start, 0);
    EXPECT_EQ(state.FormulaRecord.Start, 0); // the kind's record follows

    state.Step(-5); // Page Up
    EXPECT_EQ(state.InUse.Start, -5);
    state.InUse.Step = 1e-10L;
    // A step this small is not divided further; the false result tells the caller that zooming was
    // refused.
    EXPECT_FALSE(state.ZoomAt(2, true));
}

TEST_F(ListTable, OriginalReturnsToTheConfirmedStartThenToTheDefault)
{
    TableStartValue = 2;
    TableStepValue = 0.5L;
    state.InUse = TValueTableStart{7, 1};
    state.Original();
    EXPECT_EQ(state.InUse.Start, 2);
    EXPECT_EQ(state.InUse.Step, 0.5L);
    // InUse already equals the confirmed start, so this second call clears it and both records to
    // NoValue.
    state.Original();
    EXPECT_EQ(state.InUse.Start, NoValue);
    EXPECT_EQ(state.FormulaRecord.Start, NoValue);
    EXPECT_EQ(state.CurveRecord.Start, NoValue);
}

TEST_F(ListTable, TablePointsOfFamiliesAndCurves)
{
    tfunctie* f = doc->Add(Formula("a*x", "f", {{"a", 1, 1}}, false, 3));
    doc->Add(CompiledCurve("2t", "t^2", 0, 2));
    doc->RegisterFunctionNames();
    const TValueTableStart t{-1, 0.5L};
    // Rows count from 0 here, unlike in ZoomAt: row 4 is x = -1 + 4 * 0.5 = 1. Member 2 has a = 1
    // + 2 * 1 = 3.
    TTablePoint p = TablePointAt(*doc, 0, t, 4, 2); // x = 1, third member a = 3
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Y, 3);
    p = TablePointAt(*doc, 0, t, 2, -1); // x = 0 (not -1e-16), member 0
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, 0);
    f->Visible = false;
    EXPECT_EQ(TablePointAt(*doc, 0, t, 4, 0).Y, NoValue);

    p = TablePointAt(*doc, 1, t, 4, 0); // t = 1
    EXPECT_EQ(p.X, 2);
    EXPECT_EQ(p.Y, 1);
    p = TablePointAt(*doc, 1, t, 8, 0); // t = 3, beyond the range
    EXPECT_EQ(p.X, NoValue);
    EXPECT_EQ(p.Y, NoValue);
    EXPECT_EQ(TablePointAt(*doc, 5, t, 0, 0).X, NoValue); // no such item
}

TEST_F(ListTable, WhatDeletingTheActiveItemAsks)
{
    doc->Add(Formula("x^2", "f"));
    doc->Add(Formula("x + 1", "g"));
    doc->Add(Table("T", {{0, 1}, {1, 2}}));
    doc->Add(CompiledCurve("t", "t", 0, 1));
    doc->RegisterFunctionNames();
    doc->Function(0)->Referenced = true; // another formula calls f
    // Being referenced goes before the kind of item: f is a formula just like g, yet gives another
    // answer.
    EXPECT_EQ(DeleteKindFor(*doc, 0), TDeleteKind::InUse);
    EXPECT_EQ(DeleteKindFor(*doc, 1), TDeleteKind::Formula);
    EXPECT_EQ(DeleteKindFor(*doc, 2), TDeleteKind::Table);
    EXPECT_EQ(DeleteKindFor(*doc, 3), TDeleteKind::Curve);
    EXPECT_EQ(DeleteKindFor(*doc, -1), TDeleteKind::Nothing);
    EXPECT_EQ(DeleteQuestion(TDeleteKind::Table), QStringLiteral("Deze tabel echt verwijderen?"));
    EXPECT_EQ(DeleteQuestion(TDeleteKind::Curve), QStringLiteral("Deze kromme echt verwijderen?"));
}

TEST(ListLineWidth, OnlyWholeNumbersFromOneToNine)
{
    // Blanks around the digit are ignored; other text gives an empty result instead of a width
    // forced into the range.
    EXPECT_EQ(LineWidthFromText(" 3 "), 3);
    EXPECT_EQ(LineWidthFromText("9"), 9);
    EXPECT_FALSE(LineWidthFromText("10"));
    EXPECT_FALSE(LineWidthFromText("0"));
    EXPECT_FALSE(LineWidthFromText("2.5"));
    EXPECT_FALSE(LineWidthFromText(""));
}

} // namespace
