/*
 * Builds defined functions from typed text, from another function or from a document record,
 * writes them back, and hands their code to the interpreter. A tfunctie owns its edit tree and its
 * parameter list, and a copy gets its own of both. Parameter values reach the code through the
 * constants, so SetParameterConstants must run before evaluation and again when a slider or the
 * family member changes. CreateFromStream and SaveToStream go through the fields in the same
 * order; the reader supplies defaults for those an older version lacks.
 */
#include "formula/functie.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numbertext.h"
#include "formula/stream.h"

// ---------------------------------------------------------------------------------
// tparam

tparam tparam::CreateFromStream(TStreamReader& stream, int version)
{
    // The reads follow the record order. Before version 6 the fifth value is not in the record,
    // and reading it would eat the ten bytes that follow, so it is taken from FamilyValue.
    tparam p;
    p.FamilyValue = stream.readExtended();
    p.FamilyStep = stream.readExtended();
    p.SliderFrom = stream.readExtended();
    p.SliderTo = stream.readExtended();
    p.SliderBegin = version >= 6 ? stream.readExtended() : p.FamilyValue;
    return p;
}

void tparam::SaveToStream(TStreamWriter& stream) const
{
    // Writes all five values, so the result can only be read back with a version of 6 or higher.
    stream.writeExtended(FamilyValue);
    stream.writeExtended(FamilyStep);
    stream.writeExtended(SliderFrom);
    stream.writeExtended(SliderTo);
    stream.writeExtended(SliderBegin);
}

// ---------------------------------------------------------------------------------
// TParamList

TParamList::TParamList(const TParamList& other)
{
    *this = other;
}

TParamList& TParamList::operator=(const TParamList& other)
{
    if (this == &other)
        return *this;
    // The copies are made aside and moved in at the end, so a failed allocation leaves this list
    // as it was. The old tparam objects are destroyed by the move: pointers to them taken before
    // an assignment are invalid after it.
    std::vector<Entry> copy;
    copy.reserve(other.entries_.size());
    for (const Entry& e : other.entries_)
        copy.push_back(Entry{e.name, std::make_unique<tparam>(*e.param)});
    entries_ = std::move(copy);
    return *this;
}

int TParamList::IndexOf(const QString& name) const
{
    // The first match wins. Add does not look for duplicates, so of two names that differ only in
    // case the later one cannot be reached by name.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

tparam* TParamList::Find(const QString& name)
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].param.get();
}

const tparam* TParamList::Find(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].param.get();
}

tparam& TParamList::Add(const QString& name, const tparam& value)
{
    // The returned reference outlives later additions: when the vector grows it moves the
    // unique_ptr, not the tparam behind it.
    entries_.push_back(Entry{name, std::make_unique<tparam>(value)});
    return *entries_.back().param;
}

// ---------------------------------------------------------------------------------
// Helpers

namespace {

// Old files wrote the open domain ends as +-1e37.
bool NearOldOpenEnd(Extended v, Extended end)
{
    // Floating values near 1e37 lie much further apart than 1, so this accepts the stored end
    // itself and no ordinary domain value.
    return std::fabs(v - end) <= 1;
}

// Byte code is a PChar record holding raw bytes, not text: int32 n (length + 1, 0
// for none), the opcodes and a NUL. Compiled code may be longer than a text record.
constexpr qint32 MaxCodeRecord = 1 << 16;

std::vector<std::uint8_t> ReadCode(TStreamReader& stream)
{
    // The length is checked before anything is allocated: negative or above 65536 throws, and so
    // does a length the stream cannot supply.
    const qint32 n = stream.readInt32();
    if (n == 0)
        return {};
    if (n < 0 || n > MaxCodeRecord)
        throw StreamError("function: bad code length");
    stream.requireAvailable(n);
    const QByteArray bytes = stream.readBytes(n);
    std::vector<std::uint8_t> code;
    code.reserve(static_cast<std::size_t>(n));
    // Reading stops at the first NUL and an End is added, so code that was stored ends in End even
    // if the record lacked its terminator. Bytes 5, 7, 0 with n = 3 give 5, 7, End.
    for (char c : bytes) {
        if (c == '\0')
            break;
        code.push_back(static_cast<std::uint8_t>(c));
    }
    code.push_back(Op::End);
    return code;
}

void WriteCode(TStreamWriter& stream, const std::vector<std::uint8_t>& code)
{
    // No code is stored as 0, while code holding just End is stored as length 1; the two stay
    // distinct after reading.
    if (code.empty()) {
        stream.writeInt32(0);
        return;
    }
    // What follows the first End is dropped. For 5, 7, End the loop stops at length 2, the record
    // says 3, and three bytes follow.
    std::size_t length = 0;
    while (length < code.size() && code[length] != Op::End)
        ++length;
    stream.writeInt32(static_cast<qint32>(length + 1));
    stream.writeBytes(reinterpret_cast<const char*>(code.data()), static_cast<qint64>(length));
    stream.writeByte(Op::End);
}

// Reads a count of items of at least `itemSize` bytes each; a count the rest of the
// stream cannot hold is a damaged record. Counts of 0 or below mean none.
qint32 ReadCount(TStreamReader& stream, qint64 itemSize)
{
    // Callers size arrays and loops by this count, so it is held against the bytes left before
    // they do.
    const qint32 n = stream.readInt32();
    if (n <= 0)
        return 0;
    stream.requireAvailable(n, itemSize);
    return n;
}

// The text of an old domain end: empty when open, else the number.
QString OldDomainText(Extended v, Extended open)
{
    return v == open ? QString() : ExactFloatText(v);
}

} // namespace

QString ExactFloatText(Extended x)
{
    // The short form is kept if it reads back as the same value. Otherwise 21 significant digits
    // are written, enough to identify any value with a 64-bit mantissa. Infinities and NaN keep
    // the short form, since reading back proves nothing for them.
    QString text = GeneralText(x);
    Extended back = 0;
    QString message;
    if (!std::isfinite(x) || (TextToValue(text, back, message) && back == x))
        return text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.21Lg", x);
    text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('.'), DecimalSeparator());
    return text;
}

// ---------------------------------------------------------------------------------
// tfunctie

tfunctie::tfunctie() = default;
// Defaulted here, not in the header, because destroying the unique_ptr to teditnode needs the
// complete type, which the header only declares.
tfunctie::~tfunctie() = default;

std::unique_ptr<tfunctie> tfunctie::CreateFromText(const QString& text, Tformule* owner)
{
    // The constructor is protected, so std::make_unique cannot reach it; hence the plain new.
    std::unique_ptr<tfunctie> f(new tfunctie);
    f->Tree = MakeTextTree(text);
    SetTreeOwner(f->Tree.get(), owner);
    f->Empty = text.isEmpty();
    if (!f->Empty) {
        // The text read as a plain number with a decimal point; 0 when it is none.
        QByteArray digits = text.toLatin1();
        // Blanks go first, so "2 500" counts as 2500.
        digits.replace(' ', QByteArray());
        long double v = 0;
        const char* end = digits.constData() + digits.size();
        // Without this test from_chars would also accept "inf" and "nan" as numbers.
        const bool plain = std::all_of(digits.cbegin(), digits.cend(),
            [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'; });
        // The number must use up the whole text: "1e3" gives 1000, but "3-1" stops after the 3 and
        // gives 0. Overflow sets ec and gives 0 as well.
        const auto [ptr, ec] = std::from_chars(digits.constData(), end, v);
        f->Value = (plain && ec == std::errc() && ptr == end) ? v : 0;
    }
    return f;
}

std::unique_ptr<tfunctie> tfunctie::CreateEmpty()
{
    // Empty is set to false although the only node holds no text; CheckEmpty would decide it from
    // the text. Fields not set here keep the defaults of the class.
    std::unique_ptr<tfunctie> f(new tfunctie);
    f->Tree = std::make_unique<teditnode>(enText, QString());
    f->SliderMode = false;
    f->PointDensity = 0;
    f->OneColour = false;
    f->Empty = false;
    f->Value = 0;
    return f;
}

std::unique_ptr<tfunctie> tfunctie::CreateCopy(const tfunctie& source)
{
    std::unique_ptr<tfunctie> f(new tfunctie);
    f->OwnColour = source.OwnColour;
    f->DrawColour = source.DrawColour;
    if (source.Tree) {
        // The copied tree gets a cursor at its last child, wherever the cursor of the source
        // stood.
        f->Tree = teditnode::CreateCopy(*source.Tree);
        if (teditnode* last = f->Tree->Last()) {
            f->Tree->CursorChild = last;
            last->CursorAtFront = false;
        }
    }
    f->Compiled = source.Compiled;
    // Keeps the array in agreement with the count: no constants means an empty array, not leftover
    // slots.
    if (f->Compiled.ConstantCount <= 0)
        f->Compiled.Constants.clear();
    // A deep copy, so moving a slider of the copy leaves the source alone. A null list stays null.
    if (source.Parameters)
        f->Parameters = std::make_unique<TParamList>(*source.Parameters);
    f->GraphCount = source.GraphCount;
    f->Correct = false;
    f->DomainFrom = source.DomainFrom;
    f->DomainTo = source.DomainTo;
    f->DomainFromText = source.DomainFromText;
    f->DomainToText = source.DomainToText;
    f->PointDensity = source.PointDensity;
    f->Empty = source.Empty;
    f->Value = source.Value;
    f->Visible = source.Visible;
    f->PlotStyle = source.PlotStyle;
    f->OneColour = source.OneColour;
    f->SliderMode = source.SliderMode;
    f->Referenced = false;
    f->PointsOnly = source.PointsOnly;
    f->PointsShown = source.PointsShown;
    f->WholeNumbers = source.WholeNumbers;
    f->LineWidth = source.LineWidth;
    f->Name = source.Name;
    f->References = source.References;
    return f;
}

std::unique_ptr<tfunctie> tfunctie::CreateFromStream(TStreamReader& stream, int version)
{
    std::unique_ptr<tfunctie> f(new tfunctie);
    // The colour is read for every version to keep the stream in step; before version 26 its value
    // is then discarded.
    f->OwnColour = stream.readInt32();
    if (version < 26)
        f->OwnColour = AutomaticColour;
    f->Tree = teditnode::CreateFromStream(stream, version);

    TCompiledCode& c = f->Compiled;
    c.ConstantCount = ReadCount(stream, 10);
    if (c.ConstantCount > 0) {
        // Constants are numbered from 1 and slot 0 is unused: a count of 3 gives four slots,
        // filled from 1 to 3.
        tgetalarray constants(static_cast<std::size_t>(c.ConstantCount) + 1, 0);
        for (qint32 i = 1; i <= c.ConstantCount; ++i)
            constants[static_cast<std::size_t>(i)] = stream.readExtended();
        // Before version 4 the closing constant could be the old open end 1e37; it becomes
        // NoValue, which ends the points of a table.
        Extended& last = constants.back();
        if (version < 4 && NearOldOpenEnd(last, 1e37L))
            last = NoValue;
        c.Constants = std::move(constants);
    }
    c.Code = ReadCode(stream);
    f->SliderMode = stream.readBool();

    // The smallest parameter is a four-byte name length plus its values: 54 bytes from version 6,
    // 44 before.
    const qint32 parameterCount = ReadCount(stream, 4 + (version >= 6 ? 50 : 40));
    // A loaded function has a list even when it holds no parameters, so ask ParameterCount rather
    // than testing the pointer.
    f->Parameters = std::make_unique<TParamList>();
    for (qint32 i = 0; i < parameterCount; ++i) {
        const QString name = ReadShortString(stream);
        f->Parameters->Add(name, tparam::CreateFromStream(stream, version));
    }
    // The define dialog offers 0 to 300 graphs; a damaged count must not make a
    // window draw billions of them.
    f->GraphCount = std::clamp<qint32>(stream.readInt32(), 0, MaxGraphCount);

    // The old open end must be replaced before the text is made: OldDomainText compares exactly
    // with the open value. An old -1e37 thus gives an empty text, and 3 gives "3".
    f->DomainFrom = stream.readExtended();
    if (NearOldOpenEnd(f->DomainFrom, -1e37L))
        f->DomainFrom = -NoValue;
    f->DomainFromText = version >= 8 ? ReadShortString(stream) : OldDomainText(f->DomainFrom, -NoValue);
    f->DomainTo = stream.readExtended();
    if (NearOldOpenEnd(f->DomainTo, 1e37L))
        f->DomainTo = NoValue;
    f->DomainToText = version >= 8 ? ReadShortString(stream) : OldDomainText(f->DomainTo, NoValue);

    f->Empty = stream.readBool();
    f->Value = stream.readExtended();
    f->SetName(ReadShortString(stream));
    f->PlotStyle = stream.readByte();
    f->PointDensity = stream.readByte();
    f->OneColour = stream.readBool();
    // Fields added by later versions are read only where the record has them. The other values
    // keep old graphs as they were: Visible and PointsShown must fall back to true, or those
    // graphs would lose their curves or points.
    f->PointsOnly = version >= 5 ? stream.readBool() : false;
    f->Visible = version >= 9 ? stream.readBool() : true;
    f->PointsShown = version >= 10 ? stream.readBool() : true;
    f->WholeNumbers = version >= 24 ? stream.readBool() : false;
    f->LineWidth = version >= 27 ? stream.readInt32() : -1;

    // Stored code is not trusted. A table function's code is fixed, so it is made
    // anew; other functions are compiled again from their text before they are drawn.
    if (IsTableFunction(*f))
        c.Code = TCompiledCode::TableFunctionCode();
    return f;
}

void tfunctie::SaveToStream(TStreamWriter& stream) const
{
    // The order of these writes is the file format. LineWidth at the end is read from version 27
    // on, so a document holding this record must carry at least that version.
    stream.writeInt32(OwnColour);
    // The reader expects a tree in each record, so a missing one is written as an empty text node.
    if (Tree)
        WriteEditTree(*Tree, stream);
    else
        WriteEditTree(teditnode(enText, QString()), stream);
    const qint32 count = std::max<qint32>(Compiled.ConstantCount, 0);
    stream.writeInt32(count);
    // Exactly `count` values must follow the count. Slots the array lacks are written as 0: with a
    // count of 3 and an array of two, slot 1 is real and slots 2 and 3 are 0.
    for (qint32 i = 1; i <= count; ++i)
        stream.writeExtended(static_cast<std::size_t>(i) < Compiled.Constants.size()
                ? Compiled.Constants[static_cast<std::size_t>(i)] : 0);
    WriteCode(stream, Compiled.Code);
    stream.writeBool(SliderMode);
    const int parameters = ParameterCount();
    stream.writeInt32(parameters);
    for (int i = 0; i < parameters; ++i) {
        WriteShortString(stream, Parameters->Name(i));
        Parameters->Param(i).SaveToStream(stream);
    }
    stream.writeInt32(GraphCount);
    stream.writeExtended(DomainFrom);
    WriteShortString(stream, DomainFromText);
    stream.writeExtended(DomainTo);
    WriteShortString(stream, DomainToText);
    stream.writeBool(Empty);
    stream.writeExtended(Value);
    // Name is public and can be set without SetName, so the limit is applied again here.
    WriteShortString(stream, Name.left(MaxNameLength));
    stream.writeByte(PlotStyle);
    stream.writeByte(PointDensity);
    stream.writeBool(OneColour);
    stream.writeBool(PointsOnly);
    stream.writeBool(Visible);
    stream.writeBool(PointsShown);
    stream.writeBool(WholeNumbers);
    stream.writeInt32(LineWidth);
}

std::optional<QString> tfunctie::GetFormulaText() const
{
    if (!Tree)
        return std::nullopt;
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    return ::GetFormulaText(Tree.get());
}

bool tfunctie::CheckEmpty()
{
    const std::optional<QString> text = GetFormulaText();
    // Starting from true makes a missing text count as empty. Only the space is a blank here: a
    // tab makes the function non-empty.
    Empty = true;
    if (text)
        for (QChar c : *text)
            if (c != QLatin1Char(' ')) {
                Empty = false;
                break;
            }
    return Empty;
}

int tfunctie::GetCurveCount() const
{
    // In slider mode the parameters have one value each, so there is one curve. A family may have
    // GraphCount 0 and then has no curves.
    if (SliderMode || ParameterCount() == 0)
        return 1;
    return GraphCount;
}

bool tfunctie::HasSliderParameters() const
{
    return ParameterCount() > 0 && SliderMode;
}

void tfunctie::AdoptParameter(const tparam& source, const QString& name)
{
    if (!SliderMode || !Parameters)
        return;
    // Only the slider range and value are taken; FamilyValue and FamilyStep stay. An unknown name
    // changes nothing.
    if (tparam* p = Parameters->Find(name))
        p->TakeSlider(source);
}

void tfunctie::AdoptParameters(const TParamList& list)
{
    if (!HasSliderParameters())
        return;
    for (int i = 0; i < Parameters->Count(); ++i)
        if (const tparam* source = list.Find(Parameters->Name(i)))
            Parameters->Param(i).TakeSlider(*source);
}

void tfunctie::CopyParametersTo(TParamList& list) const
{
    if (!HasSliderParameters())
        return;
    // Unlike AdoptParameters this overwrites the whole tparam, family values included. Names the
    // list does not have are not added to it.
    for (int i = 0; i < Parameters->Count(); ++i)
        if (tparam* target = list.Find(Parameters->Name(i)))
            *target = Parameters->Param(i);
}

void tfunctie::SetParameterConstants(int member)
{
    // With FamilyValue 1 and FamilyStep 2, member 3 gets 1 + 3 * 2 = 7; in slider mode `member`
    // has no effect. All members share one constants array, so each must be evaluated before the
    // next is set.
    for (int i = 0; i < ParameterCount(); ++i)
        Compiled.SetConstant(i + 1, Parameters->Param(i).ValueFor(SliderMode, member));
}

// ---------------------------------------------------------------------------------

bool IsTableFunction(const tfunctie& f)
{
    // The tree decides, not the code, so CreateFromStream can ask this before it replaces the
    // stored code.
    return IsTableTree(f.Tree.get());
}

bool IsComplexFunction(const tfunctie& f)
{
    if (!f.Compiled.HasCode())
        return false;
    // One opcode outside the list before End rejects the function. For instance 149, the code of
    // ln in the function table, passes, while 137, that of abs, does not. A new opcode is rejected
    // until it is added here.
    for (std::uint8_t op : f.Compiled.Code) {
        if (op == Op::End)
            break;
        const bool allowed = (op >= 1 && op <= 136) || (op >= 138 && op <= 152) || (op >= 156 && op <= 158)
            || op == 160 || op == 161 || op == 163 || (op >= 180 && op <= 183) || op == 186 || op == 187
            || op == 200 || op == 202;
        if (!allowed)
            return false;
    }
    return true;
}

Extended EvaluateFunctionBeyondDouble(const tfunctie& f, bool& defined, Extended x)
{
    // EvaluateFunction comes here when converting x to double changes it, and also for NaN, which
    // is unequal to itself.
    return EvaluateCodeIn(f.Compiled, f.DomainFrom, f.DomainTo, f.WholeNumbers, f.PointsOnly, defined, x);
}

void EvaluateFunctionBatch(const tfunctie& f, const double* x, double* y, bool* defined, int n)
{
    // The constants hold for the whole batch, so one call serves one family member. Each of the
    // three arrays needs room for n elements.
    EvaluateCodeBatch(f.Compiled, f.DomainFrom, f.DomainTo, f.WholeNumbers, f.PointsOnly, x, y, defined, n);
}

void EvaluateFunctionBatch(const tfunctie& f, const Extended* x, Extended* y, bool* defined, int n)
{
    EvaluateCodeBatch(f.Compiled, f.DomainFrom, f.DomainTo, f.WholeNumbers, f.PointsOnly, x, y, defined, n);
}
