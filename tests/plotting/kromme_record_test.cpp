/*
 * Checks how a curve made of two formulas is written to and read from a byte stream in several
 * file versions, and how it gathers, updates and copies parameters. Old layouts are put together
 * field by field with WriteFunctionRecord, because SaveToStream takes no version; current ones
 * come from Saved. Both go through Read, where the version decides which fields are expected, so
 * it must fit the bytes. A count of zero bytes left shows that a layout was consumed in full. The
 * parameter tests fill the formulas' lists first and then call CollectParameters, which builds the
 * curve's sorted index from them.
 */
#include <gtest/gtest.h>

#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/kromme.h"

namespace {

// A defined-function record as a file of `version` holds it: formula `text`, no
// code or parameters, value `value`, visibility `visible`.
void WriteFunctionRecord(TStreamWriter& w, int version, const QString& text, Extended value, bool visible = true,
    TColor colour = 0)
{
    w.writeInt32(colour);
    w.writeByte(5); // tree: root list holding one text node
    w.writeInt32(1);
    w.writeByte(0);
    w.writeInt32(0);
    WriteShortString(w, text);
    w.writeInt32(0); // constants
    w.writeInt32(0); // code
    w.writeBool(true);
    w.writeInt32(0); // parameters
    w.writeInt32(1);
    w.writeExtended(-NoValue);
    if (version >= 8)
        WriteShortString(w, "");
    w.writeExtended(NoValue);
    if (version >= 8)
        WriteShortString(w, "");
    w.writeBool(false);
    // For a version 7 range record the curve takes its bound from this field and the bound's text
    // from the formula text.
    w.writeExtended(value);
    WriteShortString(w, "");
    w.writeByte(0);
    w.writeByte(1);
    w.writeBool(true);
    if (version >= 5)
        w.writeBool(false);
    // Below version 9 the argument `visible` leaves no trace in the bytes, so a curve read from
    // them is visible even when false was passed.
    if (version >= 9)
        w.writeBool(visible);
    if (version >= 10)
        w.writeBool(true);
    if (version >= 24)
        w.writeBool(false);
    if (version >= 27)
        w.writeInt32(-1);
}

// `left` is set only after a successful read. Callers start it at -1, so an untouched value can't
// pass for a fully consumed stream.
std::unique_ptr<tkromme> Read(const QByteArray& bytes, int version, qint64* left = nullptr)
{
    TStreamReader r(bytes);
    auto k = tkromme::CreateFromStream(r, version);
    if (left)
        *left = r.remaining();
    return k;
}

QByteArray Saved(tkromme& k)
{
    QByteArray b;
    TStreamWriter w(&b);
    k.SaveToStream(w);
    return b;
}

// The bound texts and values are set separately; nothing here derives 6.283... from "2pi". The
// parameter lists are left to the tests that need them.
std::unique_ptr<tkromme> Circle(const QString& x = "a*cos(t)", const QString& y = "a*sin(t)")
{
    auto k = tkromme::Create();
    k->XFormula = tfunctie::CreateFromText(x);
    k->YFormula = tfunctie::CreateFromText(y);
    k->TMinText = "0";
    k->TMin = 0;
    k->TMaxText = "2pi";
    k->TMax = 6.283185307179586477L;
    return k;
}

TEST(CurveRecord, DefaultsOfCreate)
{
    const auto k = tkromme::Create();
    EXPECT_EQ(k->XFormula, nullptr);
    EXPECT_EQ(k->TMin, -NoValue);
    EXPECT_EQ(k->TMax, NoValue);
    EXPECT_TRUE(k->Visible);
    EXPECT_TRUE(k->SliderMode);
    EXPECT_TRUE(k->OneColour);
    EXPECT_EQ(k->GraphCount, 1);
    EXPECT_EQ(k->LineWidth, -1);
    EXPECT_EQ(k->OwnColour, 0);
}

// The flags, counts, width and own colour are set to values other than those of Create, so a field
// that is skipped on saving or reading shows up as its default.
TEST(CurveRecord, CurrentLayoutRoundTripsByteForByte)
{
    auto k = Circle();
    k->Visible = false;
    k->OwnColour = 0x123456;
    k->DrawColour = 0x0000FF;
    k->SliderMode = false;
    k->GraphCount = 7;
    k->OneColour = false;
    k->LineWidth = 4;
    const QByteArray first = Saved(*k);

    qint64 left = -1;
    auto back = Read(first, FileVersion, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(back->XFormula->GetFormulaText(), "a*cos(t)");
    EXPECT_EQ(back->YFormula->GetFormulaText(), "a*sin(t)");
    EXPECT_EQ(back->TMinText, "0");
    EXPECT_EQ(back->TMaxText, "2pi");
    EXPECT_EQ(back->TMax, k->TMax);
    EXPECT_FALSE(back->Visible);
    EXPECT_EQ(back->OwnColour, 0x123456);
    EXPECT_EQ(back->DrawColour, 0); // not part of the function record
    EXPECT_FALSE(back->SliderMode);
    EXPECT_EQ(back->GraphCount, 7);
    EXPECT_FALSE(back->OneColour);
    EXPECT_EQ(back->LineWidth, 4);
    // The read left DrawColour at 0, so it is set by hand to give both curves the same state
    // before their bytes are compared.
    back->DrawColour = k->DrawColour;
    EXPECT_EQ(Saved(*back), first);
}

TEST(CurveRecord, VersionGates)
{
    auto k = Circle();
    k->OwnColour = 0x00AA00;
    k->SliderMode = false;
    k->GraphCount = 3;
    k->LineWidth = 5;

    // Version 29 has the same layout, but the colours in the function record do not
    // belong to the curve yet.
    auto v29 = Read(Saved(*k), 29);
    EXPECT_EQ(v29->OwnColour, 0);
    // The graph count comes after both function records, so getting 3 back shows that the reader
    // still stepped over the colours it didn't use.
    EXPECT_EQ(v29->GraphCount, 3);

    // Versions 23..26 stop before the line width; 8..22 before the family fields.
    struct Case {
        int version;
        bool familyFields, lineWidth;
    } cases[] = {{26, true, false}, {23, true, false}, {22, false, false}, {8, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        QByteArray b;
        TStreamWriter w(&b);
        // The x formula is hidden and the y formula visible, so the result tells which of the two
        // the curve follows. In version 8 neither record holds the flag and the curve is visible.
        WriteFunctionRecord(w, c.version, "cos(t)", 0, false);
        WriteFunctionRecord(w, c.version, "sin(t)", 0);
        WriteShortString(w, "-1");
        w.writeExtended(-1);
        WriteShortString(w, "1");
        w.writeExtended(1);
        if (c.familyFields) {
            // These three values are the opposite of, or differ from, what a record without them
            // gives: version 26 reads false, 4 and true, version 22 ends up with true, 1 and
            // false. OneColour is thus false for old records although Create sets it to true.
            w.writeBool(false);
            w.writeInt32(4);
            w.writeBool(true);
        }
        if (c.lineWidth)
            w.writeInt32(2);
        qint64 left = -1;
        const auto r = Read(b, c.version, &left);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(r->Visible, c.version < 9); // from the x formula, which holds it from version 9
        EXPECT_EQ(r->TMinText, "-1");
        EXPECT_EQ(r->TMax, 1);
        EXPECT_EQ(r->SliderMode, !c.familyFields);
        EXPECT_EQ(r->GraphCount, c.familyFields ? 4 : 1);
        EXPECT_EQ(r->OneColour, c.familyFields);
        EXPECT_EQ(r->LineWidth, -1);
    }
}

// In version 7 each bound of the range is a whole function record instead of a text and a number,
// so four such records make up the curve.
TEST(CurveRecord, Version7KeepsTheTextsAndValuesOfItsRangeRecords)
{
    QByteArray b;
    TStreamWriter w(&b);
    WriteFunctionRecord(w, 7, "cos(t)", 0);
    WriteFunctionRecord(w, 7, "sin(t)", 0);
    WriteFunctionRecord(w, 7, "-3", -3);
    // 6.25 is not the value of 2pi, so the check on TMax fails if the bound is computed from its
    // text instead of taken from the record. It is exact in binary, which allows comparing with
    // EXPECT_EQ.
    WriteFunctionRecord(w, 7, "2pi", 6.25L);
    qint64 left = -1;
    const auto k = Read(b, 7, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(k->TMinText, "-3");
    EXPECT_EQ(k->TMin, -3);
    EXPECT_EQ(k->TMaxText, "2pi");
    EXPECT_EQ(k->TMax, 6.25L);
    EXPECT_TRUE(k->SliderMode);
    EXPECT_EQ(k->GraphCount, 1);
    EXPECT_FALSE(k->OneColour);
    EXPECT_EQ(k->LineWidth, -1);
}

TEST(CurveRecord, DamagedRecordsThrowAndAbsurdCountsAreBounded)
{
    const QByteArray good = Saved(*Circle());
    // The cuts give an empty stream, one that ends inside the four-byte colour at the start, one
    // broken off halfway, and one lacking just the last byte of the line width.
    for (qsizetype cut : {qsizetype(0), qsizetype(3), good.size() / 2, good.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(Read(good.left(cut), FileVersion), StreamError);
    }
    // The graph count is followed by the one-colour byte and the line width.
    QByteArray big = good;
    // Counted from the end: four bytes of line width, one of OneColour and four of the count
    // itself, so `at` is size - 9. A field added at the end of the record shifts this.
    const qsizetype at = big.size() - 4 - 1 - 4;
    // Lowest byte first this is 0x7FFFFFFF, or 2147483647, the largest 32-bit count. It is cut
    // down to MaxGraphCount rather than refused.
    big[at] = '\xFF';
    big[at + 1] = '\xFF';
    big[at + 2] = '\xFF';
    big[at + 3] = '\x7F';
    EXPECT_EQ(Read(big, FileVersion)->GraphCount, tfunctie::MaxGraphCount);
}

// A missing formula doesn't survive as null: it comes back as a formula with empty text.
TEST(CurveRecord, SaveWithoutFormulasWritesAReadableRecord)
{
    auto k = tkromme::Create();
    const auto back = Read(Saved(*k), FileVersion);
    ASSERT_NE(back->XFormula, nullptr);
    EXPECT_EQ(back->XFormula->GetFormulaText(), "");
}

TEST(CurveParameters, CollectedFromBothFormulasSortedWithDuplicates)
{
    auto k = Circle();
    k->XFormula->Parameters = std::make_unique<TParamList>();
    k->XFormula->Parameters->Add("b");
    k->XFormula->Parameters->Add("a");
    k->YFormula->Parameters = std::make_unique<TParamList>();
    k->YFormula->Parameters->Add("A");
    k->CollectParameters();
    // Names are ordered without regard to case and equal ones are both kept, x before y: b and a
    // from x with A from y give a, A, b.
    ASSERT_EQ(k->ParameterCount(), 3);
    EXPECT_EQ(k->Parameters[0].Name, "a");
    EXPECT_FALSE(k->Parameters[0].InYFormula);
    EXPECT_EQ(k->Parameters[1].Name, "A");
    EXPECT_TRUE(k->Parameters[1].InYFormula);
    EXPECT_EQ(k->Parameters[2].Name, "b");
    // An entry leads to the parameter inside the formula, not to a copy, so changes made through
    // it reach the formula.
    EXPECT_EQ(k->ParameterAt(1), &k->YFormula->Parameters->Param(0));
    EXPECT_EQ(k->IndexOfParameter("B"), 2);

    // A slider value given for a reaches both formulas.
    TParamList sliders;
    tparam given;
    given.SliderBegin = 3;
    given.SliderFrom = -9;
    given.SliderTo = 9;
    given.FamilyValue = 42;
    sliders.Add("a", given);
    k->TakeParameterValues(sliders);
    // The one given entry "a" also sets y's parameter, which was added as "A", since lookup
    // ignores case. b has no entry in `sliders` and keeps its 1.
    EXPECT_EQ(k->XFormula->Parameters->Find("a")->SliderBegin, 3);
    EXPECT_EQ(k->YFormula->Parameters->Find("a")->SliderBegin, 3);
    EXPECT_EQ(k->YFormula->Parameters->Find("a")->SliderTo, 9);
    EXPECT_EQ(k->YFormula->Parameters->Find("a")->FamilyValue, 1); // sliders only
    EXPECT_EQ(k->XFormula->Parameters->Find("b")->SliderBegin, 1);

    // A family curve ignores slider values.
    k->SliderMode = false;
    sliders.Param(0).SliderBegin = -2;
    k->TakeParameterValues(sliders);
    EXPECT_EQ(k->XFormula->Parameters->Find("a")->SliderBegin, 3);

    // Entries never point into a parameter list that was replaced.
    k->YFormula->Parameters.reset();
    // The index still has its second entry because CollectParameters was not called again, but the
    // lookup goes through the formula's present list and gives null. Callers must allow for that.
    EXPECT_EQ(k->ParameterAt(1), nullptr);
}

TEST(CurveParameters, CopyIsDeepAndRecollects)
{
    auto k = Circle();
    k->XFormula->Parameters = std::make_unique<TParamList>();
    k->XFormula->Parameters->Add("a").SliderBegin = 2;
    k->OwnColour = 0x112233;
    k->DrawColour = 0x445566;
    k->LineWidth = 3;
    k->GraphCount = 5;
    k->CollectParameters();
    const auto copy = tkromme::CreateCopy(*k);
    // The copy has its index without a call to CollectParameters here; the differing addresses
    // below show that it refers to the copy's own formula.
    ASSERT_EQ(copy->ParameterCount(), 1);
    EXPECT_NE(copy->ParameterAt(0), k->ParameterAt(0));
    EXPECT_EQ(copy->ParameterAt(0)->SliderBegin, 2);
    EXPECT_EQ(copy->OwnColour, 0x112233);
    // Unlike reading from a stream, copying keeps DrawColour.
    EXPECT_EQ(copy->DrawColour, 0x445566);
    EXPECT_EQ(copy->LineWidth, 3);
    EXPECT_EQ(copy->GraphCount, 5);
    EXPECT_EQ(copy->TMaxText, "2pi");
    EXPECT_EQ(Saved(*copy), Saved(*k));
}

} // namespace
