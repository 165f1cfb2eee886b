// The stored records every document is built of (defined function, axes, curve, text
// box), written here field by field from their layout at every version from 1 to 30, so
// each version at which a field comes in is read together with the one before it. Every
// field holds a value of its own, once as given and once with the flags inverted, so a
// field read one version early or late, or in a neighbour's place, fails; each record
// must also end exactly where its layout ends.
#include <gtest/gtest.h>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/textbox.h"
#include "tests/plotting/graphdoc_support.h"

namespace {

// The bytes one call of the stream writer gives.
template <class Write> QByteArray Written(Write write)
{
    // A new array and writer for each call, so the result holds just that field and records can be
    // joined with +.
    QByteArray b;
    TStreamWriter w(&b);
    write(w);
    return b;
}

// Numbers go through the real stream writer, so their size and byte order follow it; the tests are
// about which fields come, and in what order.
QByteArray I32(qint32 v) { return Written([v](TStreamWriter& w) { w.writeInt32(v); }); }
QByteArray I16(qint16 v) { return Written([v](TStreamWriter& w) { w.writeInt16(v); }); }
QByteArray Ext(Extended v) { return Written([v](TStreamWriter& w) { w.writeExtended(v); }); }
QByteArray Byte(int v) { return QByteArray(1, char(v)); }


// int32 (length + 1, 0 for empty), the length byte and the characters.
QByteArray SStr(const char* s)
{
    // "a" becomes the int32 2, the byte 1 and the character. The length must fit in one byte.
    const QByteArray text(s);
    return text.isEmpty() ? I32(0) : I32(int(text.size()) + 1) + Byte(int(text.size())) + text;
}

// Both arguments are evaluated whatever the version; `present` decides only whether the bytes are
// kept.
QByteArray When(bool present, const QByteArray& bytes) { return present ? bytes : QByteArray(); }

// A typed formula: a list node holding one text node.
QByteArray TextTree(const char* text) { return Byte(5) + I32(1) + Byte(0) + I32(0) + SStr(text); }

// A defined function of version v: formula `text`, value `value`; `flip` inverts every flag.
QByteArray FunctionRecord(int v, bool flip, const char* text = "x+1", Extended value = 6.25L)
{
    // OneColour, PointsOnly, Visible and PointsShown take turns being flip and !flip, so two
    // neighbours read in each other's place give a wrong value. ExpectFunction names the fields in
    // nearly this order; keep the two in step when a field is added.
    return I32(0x0A0B0C) + TextTree(text) + I32(2) + Ext(3) + Ext(1e37L) + I32(0) + Byte(flip ? 1 : 0)
        + I32(1) + SStr("a") + Ext(2) + Ext(0.5L) + Ext(-3) + Ext(7) + When(v >= 6, Ext(4)) + I32(5)
        + Ext(-1e37L) + When(v >= 8, SStr("min")) + Ext(2.5L) + When(v >= 8, SStr("5/2")) + Byte(flip ? 0 : 1)
        + Ext(value) + SStr("fn") + Byte(3) + Byte(2) + Byte(flip ? 1 : 0) + When(v >= 5, Byte(flip ? 0 : 1))
        + When(v >= 9, Byte(flip ? 1 : 0)) + When(v >= 10, Byte(flip ? 0 : 1)) + When(v >= 24, Byte(flip ? 0 : 1))
        + When(v >= 27, I32(7));
}

std::array<qint32, 4> PiModes(bool flip)
{
    // The two sets differ at each position, and within a set no two neighbours are equal, so a
    // swap or a shift by one shows.
    return flip ? std::array<qint32, 4>{1, 2, 0, 2} : std::array<qint32, 4>{0, 1, 2, 0};
}

// Axes of version v: bounds -7, 8, -9, 10 (up to version 6 each a function whose text
// and value are the bound), names p and q, units cm and kg.
QByteArray AxesRecord(int v, bool flip)
{
    // The order is x minimum, x maximum, y minimum, y maximum.
    const char* texts[] = {"-7", "8", "-9", "10"};
    const Extended values[] = {-7, 8, -9, 10};
    QByteArray b = Byte(flip ? 0 : 1) + Byte(flip ? 1 : 0);
    // The bound functions of old versions always get flip = false, as the axes are expected to
    // take just text and value from them.
    for (int i = 0; i < 4; ++i)
        b += v >= 7 ? SStr(texts[i]) + Ext(values[i]) : FunctionRecord(v, false, texts[i], values[i]);
    b += SStr("p") + SStr("q") + Ext(11) + Ext(12) + SStr("cm") + SStr("kg");
    b += When(v >= 3, Byte(flip ? 0 : 1) + Byte(flip ? 1 : 0));
    // Versions 11 and 12 hold one int32 at this place, which the reader has to step over; without
    // that, the fields after it would be read four bytes early.
    if (v >= 13)
        b += Byte(1) + Ext(0.5L) + Ext(0.25L) + Ext(1.5L) + Ext(2.5L);
    else if (v >= 11)
        b += I32(77); // skipped
    // Pen width and letter size are 16-bit here, unlike the 32-bit grid style after them.
    b += When(v >= 17, I16(3) + I16(2)) + When(v >= 20, I32(flip ? 0 : 1));
    if (v >= 24)
        for (qint32 x : PiModes(flip))
            b += I32(x);
    return b;
}

// A curve of version v: cos(t), sin(t) for t from -1 to 6.25 (up to version 7 each end
// a function whose text and value are the end).
QByteArray CurveRecord(int v, bool flip)
{
    QByteArray b = FunctionRecord(v, flip, "cos(t)") + FunctionRecord(v, flip, "sin(t)");
    // The ends of a curve change their form at version 8, one later than the bounds of the axes,
    // so version 7 mixes the two forms.
    if (v >= 8)
        b += SStr("-1") + Ext(-1) + SStr("2pi") + Ext(6.25L);
    else
        b += FunctionRecord(v, false, "-1", -1) + FunctionRecord(v, false, "2pi", 6.25L);
    // The curve's own 9 and 4 differ from the 5 and 7 in its formulas, so a graph count or line
    // width taken from the wrong object fails.
    return b + When(v >= 23, Byte(flip ? 1 : 0) + I32(9) + Byte(flip ? 0 : 1)) + When(v >= 27, I32(4));
}

template <class Record> std::unique_ptr<Record> Read(const QByteArray& bytes, int v)
{
    TStreamReader r(bytes);
    auto record = Record::CreateFromStream(r, v);
    // Catches a reader that stops too soon even when all values are right. It is an EXPECT because
    // an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(r.atEnd()) << "the record ends " << bytes.size() - r.position() << " bytes early";
    return record;
}

void ExpectFunction(const tfunctie& f, int v, bool flip, const char* text = "x+1", Extended value = 6.25L)
{
    // The colour is in the record at every version, but before 26 it is read past and the field
    // keeps this fixed value.
    EXPECT_EQ(f.OwnColour, v >= 26 ? 0x0A0B0C : 2147483647);
    // A formula without text shows up as "?" and fails the comparison, instead of an empty
    // optional being opened.
    EXPECT_EQ(f.GetFormulaText().value_or("?"), text);
    ASSERT_EQ(f.Compiled.ConstantCount, 2);
    EXPECT_EQ(f.Compiled.Constants[1], 3);
    // Before version 4 a stored constant of 1e37 is turned into NoValue; from 4 on it stays the
    // number. Constants are counted from 1 here.
    EXPECT_EQ(f.Compiled.Constants[2], v >= 4 ? 1e37L : NoValue);
    EXPECT_EQ(f.SliderMode, flip);
    ASSERT_EQ(f.Parameters->Count(), 1);
    EXPECT_EQ(f.Parameters->Name(0), "a");
    const tparam& p = f.Parameters->Param(0);
    EXPECT_EQ(p.FamilyValue, 2);
    EXPECT_EQ(p.FamilyStep, 0.5L);
    EXPECT_EQ(p.SliderFrom, -3);
    EXPECT_EQ(p.SliderTo, 7);
    // Records up to version 5 hold no begin value; the expected 2 equals this parameter's
    // FamilyValue.
    EXPECT_EQ(p.SliderBegin, v >= 6 ? 4 : 2);
    EXPECT_EQ(f.GraphCount, 5);
    EXPECT_EQ(f.DomainFrom, -NoValue);
    EXPECT_EQ(f.DomainFromText, v >= 8 ? "min" : "");
    EXPECT_EQ(f.DomainTo, 2.5L);
    // Without a stored text the finite bound is written out from its number, "2.5", while the
    // -NoValue bound above gets an empty text.
    EXPECT_EQ(f.DomainToText, v >= 8 ? "5/2" : "2.5");
    EXPECT_EQ(f.Empty, !flip);
    EXPECT_EQ(f.Value, value);
    EXPECT_EQ(f.Name, "fn");
    EXPECT_EQ(f.PlotStyle, 3);
    EXPECT_EQ(f.PointDensity, 2);
    EXPECT_EQ(f.OneColour, flip);
    EXPECT_EQ(f.PointsOnly, v >= 5 && !flip);
    // The fields missing from old records don't share one default: Visible and PointsShown become
    // true, PointsOnly and WholeNumbers false.
    EXPECT_EQ(f.Visible, v >= 9 ? flip : true);
    EXPECT_EQ(f.PointsShown, v >= 10 ? !flip : true);
    EXPECT_EQ(f.WholeNumbers, v >= 24 && !flip);
    EXPECT_EQ(f.LineWidth, v >= 27 ? 7 : -1);
}

} // namespace

TEST(StoredRecords, DefinedFunctionAtEveryVersion)
{
    // The loop runs to FileVersion, so raising that constant brings the new version under test at
    // once, and a field it adds must then be added to the record builders too.
    for (int v = 1; v <= FileVersion; ++v)
        for (bool flip : {false, true}) {
            // The same checks run for each version and flag set, so the trace is what tells which
            // pass failed.
            SCOPED_TRACE(testing::Message() << "version " << v << (flip ? ", flags inverted" : ""));
            const auto f = Read<tfunctie>(FunctionRecord(v, flip), v);
            ExpectFunction(*f, v, flip);
        }
}

TEST(StoredRecords, AxesAtEveryVersion)
{
    // Supplies the expected values for the two view flags that versions 1 and 2 don't store, so
    // the test follows the class defaults.
    const t_assen fresh;
    for (int v = 1; v <= FileVersion; ++v)
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << v << (flip ? ", flags inverted" : ""));
            const auto a = Read<t_assen>(AxesRecord(v, flip), v);
            EXPECT_EQ(a->LogX, !flip);
            EXPECT_EQ(a->LogY, flip);
            EXPECT_EQ(QStringList({a->XMinText, a->XMaxText, a->YMinText, a->YMaxText}),
                QStringList({"-7", "8", "-9", "10"}));
            EXPECT_EQ(a->XMin, -7);
            EXPECT_EQ(a->XMax, 8);
            EXPECT_EQ(a->YMin, -9);
            EXPECT_EQ(a->YMax, 10);
            EXPECT_EQ(a->HorzName, "p");
            EXPECT_EQ(a->VertName, "q");
            EXPECT_EQ(a->Reserved1, 11);
            EXPECT_EQ(a->Reserved2, 12);
            EXPECT_EQ(a->HorzUnit, "cm");
            EXPECT_EQ(a->VertUnit, "kg");
            EXPECT_EQ(a->ShowScrollBars, v >= 3 ? !flip : fresh.ShowScrollBars);
            EXPECT_EQ(a->SquareView, v >= 3 ? flip : fresh.SquareView);
            EXPECT_EQ(a->UserTicks, v >= 13);
            // Up to version 12 the tick values are those of a zero-filled object.
            EXPECT_EQ(a->HorzTickInterval, v >= 13 ? 0.5L : 0);
            EXPECT_EQ(a->VertTickInterval, v >= 13 ? 0.25L : 0);
            EXPECT_EQ(a->HorzTickOrigin, v >= 13 ? 1.5L : 0);
            EXPECT_EQ(a->VertTickOrigin, v >= 13 ? 2.5L : 0);
            EXPECT_EQ(a->PenWidth, v >= 17 ? 3 : 1);
            EXPECT_EQ(a->LetterSize, v >= 17 ? 2 : 0);
            // The stored 0 means gsNone and 1 gsDots. Older records get gsLines, which neither
            // variant stores.
            EXPECT_EQ(a->GridStyle, v >= 20 ? (flip ? gsNone : gsDots) : gsLines);
            const std::array<qint32, 4> read = {a->HorzPiMode, a->VertPiMode, a->HorzPiOverlap, a->VertPiOverlap};
            // The parentheses keep the preprocessor from splitting the braced list at its commas.
            EXPECT_EQ(read, v >= 24 ? PiModes(flip) : (std::array<qint32, 4>{0, 0, 0, 0}));
        }
}

TEST(StoredRecords, CurveAtEveryVersion)
{
    for (int v = 1; v <= FileVersion; ++v)
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << v << (flip ? ", flags inverted" : ""));
            const auto c = Read<tkromme>(CurveRecord(v, flip), v);
            ExpectFunction(*c->XFormula, v, flip, "cos(t)");
            ExpectFunction(*c->YFormula, v, flip, "sin(t)");
            // The ends are the same at every version: up to 7 they come from the text and value of
            // a function, later from the plain fields.
            EXPECT_EQ(c->TMinText, "-1");
            EXPECT_EQ(c->TMin, -1);
            EXPECT_EQ(c->TMaxText, "2pi");
            EXPECT_EQ(c->TMax, 6.25L);
            EXPECT_EQ(c->SliderMode, v >= 23 ? flip : true);
            EXPECT_EQ(c->GraphCount, v >= 23 ? 9 : 1);
            EXPECT_EQ(c->OneColour, v >= 23 && !flip);
            EXPECT_EQ(c->LineWidth, v >= 27 ? 4 : -1);
            // The curve record has no visible flag of its own; the expected value is the flag both
            // formulas carry from version 9.
            EXPECT_EQ(c->Visible, v >= 9 ? flip : true);
            // From version 30 the curve's colour is its x formula's.
            EXPECT_EQ(c->OwnColour, v >= 30 ? 0x0A0B0C : tkromme().OwnColour);
        }
}

TEST(StoredRecords, TextBoxAtEveryVersion)
{
    for (int v = 1; v <= FileVersion; ++v)
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << v << (flip ? ", flags inverted" : ""));
            // From version 22 a line count comes first; before that the box is a single string.
            QByteArray b = v >= 22 ? I32(2) + SStr("Eerste") + SStr("Tweede") : SStr("Eerste");
            // None of the font fields is compared below. They still matter, because a wrong size
            // here would shift all that follows.
            b += SStr("Courier New") + I32(1) + I32(-16) + I32(2) + I32(0x0000FF); // font
            b += I32(-5000) + I32(-2500) + Byte(flip ? 1 : 0) + I32(0xFFEEDD) + Ext(1.5L) + Ext(-2)
                + Byte(flip ? 0 : 1) + I32(2) + I32(3) + I32(0x808080);
            const auto t = Read<ttextbox>(b, v);
            EXPECT_EQ(t->Lines, v >= 22 ? QStringList({"Eerste", "Tweede"}) : QStringList({"Eerste"}));
            EXPECT_EQ(t->RelX, -5000);
            EXPECT_EQ(t->RelY, -2500);
            EXPECT_EQ(t->Transparent, flip);
            EXPECT_EQ(t->BackColour, 0xFFEEDD);
            EXPECT_EQ(t->WorldX, 1.5L);
            EXPECT_EQ(t->WorldY, -2);
            EXPECT_EQ(t->Relative, !flip);
            EXPECT_EQ(t->Alignment, 2);
            EXPECT_EQ(t->BorderWidth, 3);
            EXPECT_EQ(t->BorderColour, 0x808080);
        }
}

// The graph document's own fields after the axes and the items, at every version.
TEST(StoredRecords, GraphDocumentAtEveryVersion)
{
    TScopedProfile profile;
    for (int v = 1; v <= FileVersion; ++v)
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << v << (flip ? ", flags inverted" : ""));
            // Version 1 knows no item kinds, so its list holds just the function without a kind
            // byte. From version 2 a byte precedes each item, 1 for a function and 0 for a curve.
            QByteArray b = I32(v) + Byte(0) + AxesRecord(v, flip) + I32(v >= 2 ? 2 : 1);
            b += When(v >= 2, Byte(1)) + FunctionRecord(v, flip);
            b += When(v >= 2, Byte(0) + CurveRecord(v, flip));
            b += When(v >= 2, Byte(3) + Byte(2) + I32(77)) + When(v >= 11, I32(flip ? 0 : 1));
            b += When(v >= 12, Byte(flip ? 0 : 1) + Byte(flip ? 1 : 0) + I32(4));
            // One box, whose lines change form at version 22 just as in a single text box record.
            if (v >= 15)
                b += I32(1) + (v >= 22 ? I32(1) + SStr("Doos") : SStr("Doos")) + SStr("Arial") + I32(0) + I32(-11)
                    + I32(0) + I32(0) + I32(-5000) + I32(-2500) + Byte(0) + I32(0xFFFFFF) + Ext(0) + Ext(0) + Byte(1)
                    + I32(1) + I32(1) + I32(0);
            b += When(v >= 16, Byte(flip ? 1 : 0) + Byte(flip ? 0 : 1) + I32(7) + I32(8) + I32(200) + I32(300));
            b += When(v >= 17, I32(5)) + When(v >= 19, I32(6));
            b += Byte(flip ? 0 : 1) + Ext(-0.5L) + Ext(0.25L) + I32(1); // the value-table fields, at any version
            TDialogScript dialogs;
            // Starts at a failing value, so a load that never sets the result can't pass.
            TLoadResult result = TLoadResult::Damaged;
            const auto doc = tfunctielijst::CreateFromBytes(b, QString(), &result);
            ASSERT_EQ(result, TLoadResult::Loaded);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(doc->Axes->HorzName, "p");
            ASSERT_EQ(doc->Count(), v >= 2 ? 2 : 1);
            EXPECT_EQ(doc->PlotStyle, v >= 2 ? 3 : 0);
            EXPECT_EQ(doc->PointDensity, v >= 2 ? 2 : 1);
            EXPECT_EQ(doc->ReservedInt, v >= 2 ? 77 : -1);
            // Without the field the value is 2, which neither variant stores, so a default can't
            // pass for a value that was read.
            EXPECT_EQ(doc->TraceContinuous, v >= 11 ? (flip ? 0 : 1) : 2);
            EXPECT_EQ(doc->TraceTogether, v >= 12 && !flip);
            EXPECT_EQ(doc->AnimateOneFunction, v >= 12 && flip);
            EXPECT_EQ(doc->AnimationSpeed, v >= 12 ? 4 : 2);
            // Before version 15 the pointer stays null, so the box may be opened only behind the
            // check that follows.
            ASSERT_EQ(bool(doc->TextBoxes), v >= 15);
            if (v >= 15) {
                EXPECT_EQ(doc->TextBoxes->at(0)->Lines, QStringList{"Doos"});
            }
            EXPECT_EQ(doc->ListDocked, v >= 16 ? flip : true);
            EXPECT_EQ(doc->ListShown, v >= 16 ? !flip : true);
            EXPECT_EQ(doc->ListBounds, v >= 16 ? (TListBounds{7, 8, 200, 300}) : TListBounds{});
            EXPECT_EQ(doc->LineWidth, v >= 17 ? 5 : 1);
            EXPECT_EQ(doc->LetterSize, v >= 19 ? 6 : 0);
            EXPECT_EQ(doc->TablePanelShown, !flip);
            EXPECT_EQ(doc->TableStart, -0.5L);
            EXPECT_EQ(doc->TableStep, 0.25L);
            EXPECT_EQ(doc->ActiveItem, 1);
        }
    // This global outlives the document, so it is set to 0 for the tests that run after this one.
    LetterSizeOffset = 0;
}

// A table point holds its two texts from version 15 on; older points, and an empty text,
// show the number.
TEST(StoredRecords, TablePointTextsFromVersion15)
{
    for (int v : {14, 15}) {
        SCOPED_TRACE(v);
        // Each node begins with its kind byte and an int32 child count: a list (5) with one table
        // (8), which holds two points (9) without children.
        QByteArray b = Byte(5) + I32(1) + Byte(8) + I32(2);
        b += Byte(9) + I32(0) + Ext(0.5L) + Ext(3) + When(v >= 15, SStr("1/2") + SStr("drie"));
        b += Byte(9) + I32(0) + Ext(2) + Ext(-1.5L) + When(v >= 15, SStr("") + SStr("-3/2"));
        const auto tree = Read<teditnode>(b, v);
        ASSERT_EQ(tree->Count(), 1);
        const teditnode* table = tree->Child(0);
        ASSERT_EQ(table->Count(), 2);
        const teditnode* p = table->Child(0);
        const teditnode* q = table->Child(1);
        EXPECT_EQ(p->XValue, 0.5L);
        EXPECT_EQ(p->YValue, 3);
        // At version 15 the first x shows "1/2" although its value is 0.5, and the second, stored
        // with an empty text, shows "2". At 14 all four are made from the numbers.
        EXPECT_EQ(QStringList({p->XText, p->YText, q->XText, q->YText}),
            v >= 15 ? QStringList({"1/2", "drie", "2", "-3/2"}) : QStringList({"0.5", "3", "2", "-1.5"}));
    }
}
