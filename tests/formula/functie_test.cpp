/*
 * Checks how a function is stored, copied, given its parameters and evaluated. Records are written
 * field by field by hand and read through Read; Saved writes them out again, so that comparing
 * bytes shows whether anything was lost. The later tests set parameters, constants and code on
 * functions made from text, where SetParameterConstants has to run before EvaluateFunction so that
 * the code sees the values of the chosen graph. The decimal separator is global state, which
 * SeparatorScope changes for one test and puts back.
 */
#include <gtest/gtest.h>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/parser.h"
#include "formula/stream.h"

namespace {

// Sets the global decimal separator for the life of the object. The destructor also runs when an
// ASSERT leaves the test early, so the setting cannot leak into other tests.
struct SeparatorScope {
    explicit SeparatorScope(QChar c) : old(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(old); }
    QChar old;
};

// A function record written field by field as a file of `version` holds it: the
// formula a*x+b with family parameters a and b, a domain up to 3 typed as "6/2",
// and every flag away from its default so that each version gate shows.
struct OldRecord {
    // First member, so OldRecord{7} sets the version alone and leaves the other fields at their
    // defaults.
    int version = FileVersion;
    Extended domainFrom = -NoValue, domainTo = 3;
    Extended lastConstant = 7;
    QString name = "f";
    // These only change the counts written to the stream. The data behind them stays that of three
    // constants, two parameters and six code bytes, which is how the damage tests get a count that
    // does not match its contents.
    qint32 constantCount = 3, parameterCount = 2, codeLength = 6, graphCount = 4;

    QByteArray bytes() const
    {
        QByteArray b;
        TStreamWriter w(&b);
        // Written for every version, but records below version 26 are expected to ignore it and
        // come back with the automatic colour.
        w.writeInt32(0x00FF00); // own colour
        w.writeByte(5);         // tree: root list holding one text node
        w.writeInt32(1);
        w.writeByte(0);
        w.writeInt32(0);
        WriteShortString(w, "a*x+b");
        w.writeInt32(constantCount);
        w.writeExtended(0);
        w.writeExtended(0);
        w.writeExtended(lastConstant);
        w.writeInt32(codeLength);
        // The explicit length of 6 keeps the closing zero byte; measured as a C string, the code
        // would end in front of it.
        w.writeBytes(QByteArray("\x01\x64\x82\x02\x81\x00", 6));
        w.writeBool(false); // family parameters
        w.writeInt32(parameterCount);
        const char* names[] = {"a", "b"};
        for (int i = 0; i < 2; ++i) {
            WriteShortString(w, names[i]);
            // Parameter a gets 2 and b gets 3, so a mix-up of the two shows.
            w.writeExtended(2 + i); // value
            w.writeExtended(0.5L);  // step
            w.writeExtended(-3);    // slider from
            w.writeExtended(3);     // slider to
            if (version >= 6)
                w.writeExtended(1.5L); // slider begin
        }
        w.writeInt32(graphCount);
        w.writeExtended(domainFrom);
        if (version >= 8)
            WriteShortString(w, "");
        w.writeExtended(domainTo);
        if (version >= 8)
            WriteShortString(w, "6/2");
        w.writeBool(false); // empty
        w.writeExtended(0); // value
        WriteShortString(w, name);
        w.writeByte(1); // point plot
        w.writeByte(2); // many points
        w.writeBool(false);
        if (version >= 5)
            w.writeBool(true); // points only
        // The stored value is that of Visible itself, so false is what makes the function come
        // back hidden. The next flag works the same way for PointsShown.
        if (version >= 9)
            w.writeBool(false); // hidden
        if (version >= 10)
            w.writeBool(false); // points not shown
        if (version >= 24)
            w.writeBool(true); // whole numbers
        if (version >= 27)
            w.writeInt32(3); // line width
        return b;
    }
};

// Reads one record in the layout of the given version. The optional left receives the number of
// bytes not consumed; 0 tells that reader and fixture agree on which fields that version has.
std::unique_ptr<tfunctie> Read(const QByteArray& bytes, int version, qint64* left = nullptr)
{
    TStreamReader r(bytes);
    auto f = tfunctie::CreateFromStream(r, version);
    if (left)
        *left = r.remaining();
    return f;
}

// Takes no version: whatever layout a function was read from, it is written in the current one.
QByteArray Saved(const tfunctie& f)
{
    QByteArray b;
    TStreamWriter w(&b);
    f.SaveToStream(w);
    return b;
}

TEST(FunctionRecord, CurrentVersionLayoutAndRoundTrip)
{
    const QByteArray fixture = OldRecord{}.bytes();
    qint64 left = -1;
    const auto f = Read(fixture, 30, &left);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(Saved(*f), fixture); // the writer produces exactly the stored layout

    EXPECT_EQ(f->OwnColour, 0x00FF00);
    EXPECT_EQ(f->GetFormulaText(), QString("a*x+b"));
    EXPECT_EQ(f->Compiled.ConstantCount, 3);
    // Three constants are stored but four are held: slot 0 is extra, and the stored ones take
    // slots 1 to 3. The last one, 7, is therefore at index 3.
    ASSERT_EQ(f->Compiled.Constants.size(), 4u);
    EXPECT_EQ(f->Compiled.Constants[3], 7);
    EXPECT_EQ(f->Compiled.Code, (std::vector<std::uint8_t>{1, 100, 130, 2, 129, 0}));
    ASSERT_EQ(f->ParameterCount(), 2);
    EXPECT_EQ(f->Parameters->Name(1), "b");
    // The order in memory is family value, slider begin, step, from, to, whereas the stream has
    // the slider begin last.
    EXPECT_EQ(f->Parameters->Param(1), (tparam{3, 1.5L, 0.5L, -3, 3}));
    EXPECT_EQ(f->GraphCount, 4);
    EXPECT_EQ(f->DomainFrom, -NoValue);
    EXPECT_EQ(f->DomainToText, "6/2");
    EXPECT_EQ(f->PlotStyle, 1);
    EXPECT_EQ(f->PointDensity, 2);
    EXPECT_FALSE(f->OneColour);
    EXPECT_TRUE(f->PointsOnly);
    EXPECT_FALSE(f->Visible);
    EXPECT_FALSE(f->PointsShown);
    EXPECT_TRUE(f->WholeNumbers);
    EXPECT_EQ(f->LineWidth, 3);
    // Correct and Referenced are not part of the record and start out false after reading.
    EXPECT_FALSE(f->Correct);
    EXPECT_FALSE(f->Referenced);

    // Saving a function read back gives the same bytes again.
    EXPECT_EQ(Saved(*Read(Saved(*f), 30)), fixture);
}

// Neighbouring rows differ only in the fields that the newer version added, so a gate that is off
// by one fails in its own row. Versions 25 and 26, for example, differ in the colour alone. Below
// version 8 there is no stored domain text and the end is written out from its number, giving "3"
// and not "6/2".
TEST(FunctionRecord, OlderVersionsTakeTheGatedDefaults)
{
    struct Case {
        int version;
        TColor colour;
        bool pointsOnly, visible, pointsShown, wholeNumbers;
        int lineWidth;
        Extended sliderBegin;
        const char* domainToText;
    } cases[] = {
        {3, tfunctie::AutomaticColour, false, true, true, false, -1, 2, "3"},
        {5, tfunctie::AutomaticColour, true, true, true, false, -1, 2, "3"},
        {6, tfunctie::AutomaticColour, true, true, true, false, -1, 1.5L, "3"},
        {7, tfunctie::AutomaticColour, true, true, true, false, -1, 1.5L, "3"},
        {8, tfunctie::AutomaticColour, true, true, true, false, -1, 1.5L, "6/2"},
        {9, tfunctie::AutomaticColour, true, false, true, false, -1, 1.5L, "6/2"},
        {10, tfunctie::AutomaticColour, true, false, false, false, -1, 1.5L, "6/2"},
        {24, tfunctie::AutomaticColour, true, false, false, true, -1, 1.5L, "6/2"},
        {25, tfunctie::AutomaticColour, true, false, false, true, -1, 1.5L, "6/2"},
        {26, 0x00FF00, true, false, false, true, -1, 1.5L, "6/2"},
        {27, 0x00FF00, true, false, false, true, 3, 1.5L, "6/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        qint64 left = -1;
        const auto f = Read(OldRecord{c.version}.bytes(), c.version, &left);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(f->OwnColour, c.colour);
        EXPECT_EQ(f->PointsOnly, c.pointsOnly);
        EXPECT_EQ(f->Visible, c.visible);
        EXPECT_EQ(f->PointsShown, c.pointsShown);
        EXPECT_EQ(f->WholeNumbers, c.wholeNumbers);
        EXPECT_EQ(f->LineWidth, c.lineWidth);
        // Without a stored slider begin, below version 6, the parameter's own value is used, which
        // is 2 for a.
        EXPECT_EQ(f->Parameters->Param(0).SliderBegin, c.version < 6 ? 2 : c.sliderBegin);
        EXPECT_EQ(f->DomainFromText, "");
        EXPECT_EQ(f->DomainToText, c.domainToText);
        EXPECT_EQ(f->GraphCount, 4);
        // Whatever was read, the current layout is written.
        EXPECT_EQ(Saved(*Read(Saved(*f), 30)), Saved(*f));
    }
}

TEST(FunctionRecord, OldOpenEndsAndOldDomainTexts)
{
    // A domain text made from a number uses the current separator, so 2.5 has to come out as "2,5"
    // below.
    SeparatorScope comma(',');
    OldRecord old{7};
    old.domainFrom = -1e37L;
    old.domainTo = 2.5L;
    // The same large number is an open domain end in both old versions tested here, but as a
    // constant it is only converted in version 3. At version 7 it stays an ordinary value.
    old.lastConstant = 1e37L;
    auto f = Read(old.bytes(), 7);
    EXPECT_EQ(f->DomainFrom, -NoValue);
    EXPECT_EQ(f->DomainFromText, "");
    EXPECT_EQ(f->DomainToText, "2,5");
    EXPECT_EQ(f->Compiled.Constants[3], 1e37L); // only files below version 4

    old.version = 3;
    old.domainTo = 1e37L;
    f = Read(old.bytes(), 3);
    EXPECT_EQ(f->DomainTo, NoValue);
    EXPECT_EQ(f->DomainToText, "");
    EXPECT_EQ(f->Compiled.Constants[3], NoValue);

    // An end typed as 0.1 keeps enough digits to read back as the same number.
    old.version = 7;
    old.domainTo = 0.1L;
    f = Read(old.bytes(), 7);
    Extended back = 0;
    QString message;
    // The separator is still the comma, so the text is read back under the same setting it was
    // written with.
    ASSERT_TRUE(TextToValue(f->DomainToText, back, message));
    EXPECT_EQ(back, 0.1L);
}

TEST(FunctionRecord, NamesAreCutToTwentyCharacters)
{
    OldRecord old;
    old.name = "abcdefghijklmnopqrstuvwxyz";
    const auto f = Read(old.bytes(), 30);
    EXPECT_EQ(f->Name, "abcdefghijklmnopqrst");
    auto g = tfunctie::CreateFromText("x");
    g->Name = "abcdefghijklmnopqrstuvwxyz"; // assigned past SetName
    // The over-long name goes through a save and a read, so the limit has to hold even when
    // SetName was bypassed.
    EXPECT_EQ(Read(Saved(*g), 30)->Name, "abcdefghijklmnopqrst");
    g->SetName("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(g->Name.size(), 20);
}

TEST(FunctionRecord, DamagedRecordsFailWithoutAllocating)
{
    const QByteArray whole = OldRecord{}.bytes();
    // Cuts the record at each possible length, from no bytes to one short of the whole. As every
    // field is needed, each cut has to raise StreamError and none may yield a half-filled
    // function.
    for (int n = 0; n < whole.size(); ++n)
        EXPECT_THROW(Read(whole.left(n), 30), StreamError) << n;

    // Counts that the rest of the stream cannot hold.
    for (qint32 huge : {0x7FFFFFFF, 100000}) {
        // One count is changed per record, so each throw belongs to that count. 100000 is an
        // ordinary number that is merely too large for the remaining bytes; 0x7FFFFFFF is the
        // largest 32-bit count, which could also overflow when multiplied by an element size.
        OldRecord constants;
        constants.constantCount = huge;
        EXPECT_THROW(Read(constants.bytes(), 30), StreamError);
        OldRecord parameters;
        parameters.parameterCount = huge;
        EXPECT_THROW(Read(parameters.bytes(), 30), StreamError);
        OldRecord code;
        code.codeLength = huge;
        EXPECT_THROW(Read(code.bytes(), 30), StreamError);
    }
    OldRecord negative;
    // A negative code length is refused, unlike a negative number of constants or parameters,
    // which CountsOfZeroOrBelowMeanNone reads as none.
    negative.codeLength = -2;
    EXPECT_THROW(Read(negative.bytes(), 30), StreamError);

    // A family of more graphs than the define dialog offers is cut to its 300.
    for (auto [stored, read] : {std::pair{0, 0}, {300, 300}, {301, 300}, {0x7FFFFFFF, 300}, {-5, 0}}) {
        // No data follows this count in proportion to its size, so a value out of range is brought
        // into 0 to 300 and the record still loads.
        OldRecord family;
        family.graphCount = stored;
        EXPECT_EQ(Read(family.bytes(), 30)->GraphCount, read) << stored;
    }
}

TEST(FunctionRecord, CountsOfZeroOrBelowMeanNone)
{
    // A record with no constants, no code and a negative parameter count.
    QByteArray b;
    TStreamWriter w(&b);
    w.writeInt32(5);
    w.writeByte(0); // tree: a bare text node
    w.writeInt32(0);
    WriteShortString(w, "");
    // A count below zero is followed by no constants, so the next field is the code length right
    // away.
    w.writeInt32(-4); // constants
    w.writeInt32(0);  // no code
    w.writeBool(true);
    w.writeInt32(-1); // parameters
    w.writeInt32(1);
    for (Extended end : {-NoValue, NoValue}) {
        w.writeExtended(end);
        WriteShortString(w, "");
    }
    w.writeBool(true);
    w.writeExtended(0);
    WriteShortString(w, "");
    // Seven one-byte fields, all zero: point plot, many points, one colour, points only, visible,
    // points shown and whole numbers.
    for (int i = 0; i < 7; ++i)
        w.writeByte(0);
    w.writeInt32(-1);
    const auto f = Read(b, 30);
    EXPECT_EQ(f->Compiled.ConstantCount, 0);
    EXPECT_FALSE(f->Compiled.HasCode());
    ASSERT_NE(f->Parameters, nullptr); // the reader always makes a list
    EXPECT_EQ(f->ParameterCount(), 0);
    // Starts as true so that the check below proves EvaluateFunction clears it when there is no
    // code.
    bool defined = true;
    EXPECT_EQ(EvaluateFunction(*f, defined, 1), NoValue);
    EXPECT_FALSE(defined);
}

// A table function whose stored code is damaged: its code is made anew.
TEST(FunctionRecord, TableFunctionCodeIsRegenerated)
{
    QByteArray b;
    TStreamWriter w(&b);
    w.writeInt32(0);
    w.writeByte(5); // "tabellijst"
    w.writeInt32(1);
    w.writeByte(8); // "tabeltype"
    w.writeInt32(2);
    // Writes the points (1, 2) and (3, 6), each as a tree node with no children, two numbers and
    // two empty texts.
    for (Extended x : {1, 3}) {
        w.writeByte(9);
        w.writeInt32(0);
        w.writeExtended(x);
        w.writeExtended(2 * x);
        WriteShortString(w, "");
        WriteShortString(w, "");
    }
    // The same points once more as constants: the x and y of each in turn, closed by NoValue.
    w.writeInt32(5);
    for (Extended v : {1.0L, 2.0L, 3.0L, 6.0L, NoValue})
        w.writeExtended(v);
    w.writeInt32(4);
    w.writeBytes(QByteArray("\x03\x20\xB2\x00", 4)); // a call through an empty slot
    w.writeBool(false);
    w.writeInt32(0);
    w.writeInt32(1);
    for (Extended end : {-NoValue, NoValue}) {
        w.writeExtended(end);
        WriteShortString(w, "");
    }
    w.writeBool(true);
    w.writeExtended(0);
    WriteShortString(w, "T");
    // The two ones are the flags for Visible and PointsShown; the other five are off.
    for (int i : {0, 0, 0, 0, 1, 1, 0})
        w.writeByte(static_cast<quint8>(i));
    w.writeInt32(-1);

    auto f = Read(b, 30);
    EXPECT_TRUE(IsTableFunction(*f));
    EXPECT_EQ(f->Compiled.Code, TCompiledCode::TableFunctionCode());
    EXPECT_TRUE(f->CheckEmpty());
    bool defined = false;
    // 2 is not a stored x, so the value is interpolated between (1, 2) and (3, 6): 2 + (2 - 1) *
    // (6 - 2) / (3 - 1) = 4.
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), 4);
    EXPECT_TRUE(defined);
    // With points only there is nothing between the points, so the same x is now undefined.
    f->PointsOnly = true;
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), NoValue);
    EXPECT_FALSE(defined);
}

TEST(DefinedFunction, CreateFromText)
{
    // Value is filled only when the text is a plain number with a point; blanks inside it are
    // dropped, so " 2 .  5" gives 2.5. A comma, an overflow, inf and nan leave Value at 0 and
    // still count as non-empty text.
    struct Case {
        const char* text;
        bool empty;
        Extended value;
    } cases[] = {{"", true, 0}, {" 2 .  5", false, 2.5L}, {"-0.25", false, -0.25L}, {"x^2", false, 0},
        {"2,5", false, 0}, {"1e5000", false, 0}, {"inf", false, 0}, {"nan", false, 0}};
    for (const Case& c : cases) {
        const auto f = tfunctie::CreateFromText(c.text);
        EXPECT_EQ(f->Empty, c.empty) << c.text;
        EXPECT_EQ(f->Value, c.value) << c.text;
        EXPECT_EQ(f->OwnColour, tfunctie::AutomaticColour);
        EXPECT_EQ(f->Parameters, nullptr);
        EXPECT_EQ(f->DomainFrom, -NoValue);
        EXPECT_EQ(f->DomainTo, NoValue);
        EXPECT_TRUE(f->SliderMode);
    }
    auto blank = tfunctie::CreateFromText("   ");
    // Creation marks only a text of length zero as empty. Blanks are recognised by CheckEmpty,
    // which also updates the flag.
    EXPECT_FALSE(blank->Empty);
    EXPECT_TRUE(blank->CheckEmpty());
    EXPECT_TRUE(blank->Empty);
    EXPECT_EQ(tfunctie::CreateFromText("x^2")->GetFormulaText(), QString("x^2"));
    EXPECT_FALSE(tfunctie::CreateFromText("x^2")->CheckEmpty());
}

TEST(DefinedFunction, CopyIsDeepAndComplete)
{
    auto source = Read(OldRecord{}.bytes(), 30);
    // These fields are not in the record, so the byte comparison below cannot see them and they
    // are checked one by one. The copy takes over the colour and the references but starts with
    // Correct and Referenced false.
    source->Correct = true;
    source->Referenced = true;
    source->DrawColour = clRed;
    source->References.push_back(TRef{4, nullptr});
    const auto copy = tfunctie::CreateCopy(*source);
    EXPECT_EQ(Saved(*copy), Saved(*source));
    EXPECT_FALSE(copy->Correct);
    EXPECT_FALSE(copy->Referenced);
    EXPECT_EQ(copy->DrawColour, clRed);
    ASSERT_EQ(copy->References.size(), 1u);
    EXPECT_EQ(copy->References[0].Position, 4);
    // The copy's cursor is placed behind its last node, whatever the source's was.
    EXPECT_EQ(copy->Tree->CursorChild, copy->Tree->Last());
    EXPECT_FALSE(copy->Tree->Last()->CursorAtFront);

    // Changes the copy and then looks at the source; a shared parameter list or tree would show 99
    // or "changed" there.
    copy->Parameters->Param(0).FamilyValue = 99;
    copy->Tree->Last()->Text = "changed";
    EXPECT_EQ(source->Parameters->Param(0).FamilyValue, 2);
    EXPECT_EQ(source->GetFormulaText(), QString("a*x+b"));

    const auto bare = tfunctie::CreateFromText("x");
    EXPECT_EQ(tfunctie::CreateCopy(*bare)->Parameters, nullptr);
    // No parameter list is written as a count of 0 and read back as an empty list.
    const auto back = Read(Saved(*bare), 30);
    ASSERT_NE(back->Parameters, nullptr);
    EXPECT_EQ(back->ParameterCount(), 0);
}

// GraphCount counts only in family mode and with at least one parameter, otherwise there is one
// curve. Adopting a parameter works the other way round and happens only in slider mode.
TEST(DefinedFunction, CurveCountAndParameterSharing)
{
    auto f = tfunctie::CreateFromText("a*x+b");
    f->GraphCount = 5;
    f->SliderMode = false;
    EXPECT_EQ(f->GetCurveCount(), 1); // no parameter list
    f->Parameters = std::make_unique<TParamList>();
    EXPECT_EQ(f->GetCurveCount(), 1); // an empty one
    f->Parameters->Add("a");
    f->Parameters->Add("b", tparam{2, 2, 1, -1, 4});
    EXPECT_EQ(f->GetCurveCount(), 5);
    EXPECT_FALSE(f->HasSliderParameters());

    const tparam slider{7, 8, 9, -10, 10};
    f->AdoptParameter(slider, "A"); // family mode: nothing moves
    EXPECT_EQ(f->Parameters->Param(0), tparam());
    f->SliderMode = true;
    EXPECT_EQ(f->GetCurveCount(), 1);
    f->AdoptParameter(slider, "A"); // names match whatever their case
    // Only the slider's begin and its two ends are taken over, 8, -10 and 10; the family value and
    // the step stay at 1, not 7 and 9.
    EXPECT_EQ(f->Parameters->Param(0), (tparam{1, 8, 1, -10, 10}));

    TParamList list;
    list.Add("b", tparam{0, 3, 0, -3, 3});
    // The function has no parameter c, so this entry has nothing to match and is passed over.
    list.Add("c", slider);
    f->AdoptParameters(list);
    EXPECT_EQ(f->Parameters->Param(1), (tparam{2, 3, 1, -3, 3}));

    TParamList target;
    target.Add("B");
    target.Add("z");
    f->CopyParametersTo(target);
    // Unlike adopting, this copies the whole parameter, family value and step included, to the
    // entry of the same name, here B for b. The unmatched z keeps its defaults.
    EXPECT_EQ(target.Param(0), f->Parameters->Param(1));
    EXPECT_EQ(target.Param(1), tparam());
}

TEST(DefinedFunction, ParameterConstantsForEveryGraph)
{
    auto f = tfunctie::CreateFromText("a*x+b");
    f->Compiled.ConstantCount = 3;
    // Slot 0 is the extra one, slots 1 and 2 belong to a and b, and slot 3 holds a constant of the
    // formula that setting the parameters must not touch.
    f->Compiled.Constants = {0, 0, 0, 5};
    f->Parameters = std::make_unique<TParamList>();
    f->Parameters->Add("a", tparam{2, 7, 0.5L, -5, 5});
    f->Parameters->Add("b", tparam{-1, 8, 2, -5, 5});
    f->SliderMode = false;
    // In family mode a parameter is its value plus graph number times step: a = 2 + 3 * 0.5 = 3.5
    // and b = -1 + 3 * 2 = 5.
    f->SetParameterConstants(3);
    EXPECT_EQ(f->Compiled.Constants, (tgetalarray{0, 3.5L, 5, 5}));
    f->SliderMode = true;
    // In slider mode the graph number has no effect and the slider begins, 7 and 8, are used.
    f->SetParameterConstants(3);
    EXPECT_EQ(f->Compiled.Constants, (tgetalarray{0, 7, 8, 5}));
}

TEST(DefinedFunction, ComplexFunctionsUseOnlyTheirOpcodes)
{
    struct Case {
        std::vector<std::uint8_t> code;
        bool complex;
    } cases[] = {
        {{}, false},
        {{100, 100, 130, 0}, true},
        {{100, 137, 0}, false}, // abs
        {{100, 153, 0}, false},
        {{1, 160, 130, 202, 0, 137}, true}, // only the bytes before the NUL count
    };
    auto f = tfunctie::CreateFromText("z");
    for (const Case& c : cases) {
        // Only the code is replaced; the text stays "z", so the answer has to come from the
        // opcodes. Empty code does not count as complex.
        f->Compiled.Code = c.code;
        EXPECT_EQ(IsComplexFunction(*f), c.complex);
    }
}

} // namespace

namespace {

// A formula compiled from its text draws each family member with its own values.
TEST(DefinedFunction, EvaluatesCompiledFormulaPerGraph)
{
    auto f = tfunctie::CreateFromText("a*x^2+b");
    const TCompileOutput out = CompileFormula(*f->GetFormulaText(), TCompileNames{"x", "y", "", ""});
    ASSERT_TRUE(out.Ok) << out.Message.toStdString();
    ASSERT_TRUE(out.Parameters);
    f->Compiled = out.Code;
    f->Parameters = std::make_unique<TParamList>();
    // Added in the order the compiler lists them, since SetParameterConstants fills the constants
    // by position and not by name.
    for (const QString& name : *out.Parameters)
        f->Parameters->Add(name);
    f->Parameters->Param(0) = tparam{1, 3, 2, -5, 5};  // a
    f->Parameters->Param(1) = tparam{10, -4, 1, -5, 5}; // b
    f->SliderMode = false;

    struct Case {
        int member;
        Extended x, value;
    } cases[] = {{0, 2, 14}, {1, 2, 23}, {2, -1, 17}};
    for (const Case& c : cases) {
        // The constants have to be set again for each member, as the code is shared. For member 1
        // at x = 2, a = 1 + 2 = 3 and b = 10 + 1 = 11, so 3 * 4 + 11 = 23.
        f->SetParameterConstants(c.member);
        bool defined = false;
        EXPECT_EQ(EvaluateFunction(*f, defined, c.x), c.value) << c.member;
        EXPECT_TRUE(defined);
    }
    f->SliderMode = true;
    f->SetParameterConstants();
    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), 8); // 3 * 4 - 4
    // x = 2 now lies beyond the end of the domain, so the same code and constants give no value.
    f->DomainTo = 1;
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), NoValue);
    EXPECT_FALSE(defined);

    // The compiled function survives its record.
    const auto back = Read(Saved(*f), 30);
    // The record was saved with the domain ending at 1, so the end is opened again before
    // evaluating at 2.
    back->DomainTo = NoValue;
    back->SetParameterConstants();
    EXPECT_EQ(EvaluateFunction(*back, defined, 2), 8);
}

} // namespace
