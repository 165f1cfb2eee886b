/*
 * Checks the stream layouts of a curve from the saved bytes themselves: a current record is read
 * as version 30 and 29, and older ones are made by trimming function records and appending the
 * fields that version had. The helper `read` also demands that the whole stream is used up, so a
 * wrong layout fails even where the fields look right. A last test covers the merged parameter
 * index.
 */
#include <gtest/gtest.h>

#include "formula/stream.h"
#include "plotting/kromme.h"

namespace {

QByteArray record(const tfunctie& f)
{
    QByteArray b;
    TStreamWriter w(&b);
    f.SaveToStream(w);
    return b;
}

std::unique_ptr<tkromme> read(const QByteArray& bytes, int version)
{
    TStreamReader r(bytes);
    auto c = tkromme::CreateFromStream(r, version);
    EXPECT_TRUE(r.atEnd());
    return c;
}

std::unique_ptr<tkromme> sample()
{
    auto c = std::make_unique<tkromme>();
    c->XFormula = tfunctie::CreateFromText("a*cos(t)");
    c->YFormula = tfunctie::CreateFromText("sin(t)");
    c->TMin = -1;
    c->TMinText = "-1";
    // The value 3 differs from the text "pi" on purpose of the checks: TMax must come from the
    // stored number, not from the text.
    c->TMax = 3;
    c->TMaxText = "pi";
    c->OwnColour = clGreen;
    c->Visible = false;
    c->SliderMode = false;
    c->GraphCount = 4;
    c->OneColour = false;
    c->LineWidth = 2;
    return c;
}

TEST(CurveRecord, RoundTripAndColourGate)
{
    auto c = sample();
    QByteArray bytes;
    TStreamWriter w(&bytes);
    c->SaveToStream(w);

    const auto back = read(bytes, 30);
    EXPECT_EQ(back->XFormula->GetFormulaText().value_or("").trimmed(), "a*cos(t)");
    EXPECT_EQ(back->TMaxText, "pi");
    EXPECT_EQ(back->TMax, 3);
    EXPECT_EQ(back->OwnColour, clGreen);
    EXPECT_FALSE(back->Visible);
    EXPECT_FALSE(back->SliderMode);
    EXPECT_EQ(back->GraphCount, 4);
    EXPECT_FALSE(back->OneColour);
    EXPECT_EQ(back->LineWidth, 2);

    // Before version 30 the colour is not taken from the record; visibility is.
    const auto v29 = read(bytes, 29);
    EXPECT_EQ(v29->OwnColour, 0);
    EXPECT_FALSE(v29->Visible);

    // Saving a copy of the curve that was read covers reading, copying and writing at once; a
    // field lost in any of them changes the bytes.
    const auto copy = tkromme::CreateCopy(*back);
    QByteArray again;
    TStreamWriter w2(&again);
    copy->SaveToStream(w2);
    EXPECT_EQ(again, bytes);
}

TEST(CurveRecord, OlderLayouts)
{
    auto c = sample();
    // Function records of version 23 end before WholeNumbers and LineWidth.
    const QByteArray x23 = record(*c->XFormula).chopped(5);
    const QByteArray y23 = record(*c->YFormula).chopped(5);
    QByteArray bounds;
    TStreamWriter bw(&bounds);
    WriteShortString(bw, "0");
    bw.writeExtended(0);
    WriteShortString(bw, "2");
    bw.writeExtended(2);
    QByteArray v23 = x23 + y23 + bounds;
    // The writer appends to the bytes already in v23. `bounds` stays apart, so the version 22
    // record below can reuse it without the family fields.
    TStreamWriter tw(&v23);
    // In order: SliderMode false, GraphCount 3, OneColour true.
    tw.writeByte(0);
    tw.writeInt32(3);
    tw.writeByte(1);
    const auto a = read(v23, 23);
    EXPECT_FALSE(a->SliderMode);
    EXPECT_EQ(a->GraphCount, 3);
    EXPECT_TRUE(a->OneColour);
    EXPECT_EQ(a->LineWidth, -1);
    EXPECT_EQ(a->TMaxText, "2");

    const auto b = read(x23 + y23 + bounds, 22);
    EXPECT_TRUE(b->SliderMode);
    EXPECT_EQ(b->GraphCount, 1);
    EXPECT_FALSE(b->OneColour);

    // Dropping two bytes removes OneColour and the last byte of the graph count, so the stream
    // ends in the middle of a number.
    TStreamReader cut(v23.left(v23.size() - 2));
    EXPECT_THROW(tkromme::CreateFromStream(cut, 23), StreamError);
}

// Sorted without regard to case, b from x with B and a from y give a, b, B; of the two equal names
// the one from x comes first.
TEST(CurveRecord, ParametersOfBothFormulas)
{
    auto c = std::make_unique<tkromme>();
    c->XFormula = tfunctie::CreateFromText("b*cos(t)");
    c->YFormula = tfunctie::CreateFromText("a*sin(t)");
    c->XFormula->Parameters = std::make_unique<TParamList>();
    c->XFormula->Parameters->Add("b");
    c->YFormula->Parameters = std::make_unique<TParamList>();
    c->YFormula->Parameters->Add("B");
    c->YFormula->Parameters->Add("a");
    c->CollectParameters();
    ASSERT_EQ(c->Parameters.size(), 3u);
    EXPECT_EQ(c->Parameters[0].Name, "a");
    EXPECT_EQ(c->ParameterAt(1), c->XFormula->Parameters->Find("b")); // the formulas' own
    EXPECT_EQ(c->ParameterAt(2), c->YFormula->Parameters->Find("B"));
}

} // namespace
