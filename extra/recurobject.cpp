/*
 * Turns the text lines of a sequence document into compiled formulas and computes their terms into
 * tables. Prepare runs the chain: it saves the display settings, collects the slider values, has
 * ParseLines sort and compile the lines, then StartTerms finds the first terms and ExtendTerms
 * goes on from there. The name table, SequenceTables and ThirdVariableValue are shared by the
 * whole program, so the terms that SequenceTerm returns belong to whichever document ran
 * StartTerms last. Parsing must come before StartTerms, and StartTerms before ExtendTerms, because
 * each step uses what the one before it left behind.
 */
#include "extra/recurobject.h"

#include <algorithm>
#include <cmath>

#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numbertext.h"
#include "formula/parser.h"

std::unique_ptr<trecurobject> CurrentSequenceDocument;

// --- display records -----------------------------------------------------------------

const textrafun* TDisplayMemory::Find(const QString& name) const
{
    // Names compare without regard to case, so "U" finds the settings of "u". The result points
    // into the vector and stays valid only until Put adds a record.
    for (const textrafun& r : records_)
        if (r.DisplayName.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

void TDisplayMemory::Put(const textrafun& record)
{
    // Replacing an equal name in place keeps at most one record per name, so Find has no
    // duplicates to choose between.
    for (textrafun& r : records_)
        if (r.DisplayName.compare(record.DisplayName, Qt::CaseInsensitive) == 0) {
            r = record;
            return;
        }
    records_.push_back(record);
}

// --- the document --------------------------------------------------------------------

// The interpreter's tables and the name table's sequence entries stay until the next
// parse or computation replaces them.
trecurobject::~trecurobject() = default;

std::unique_ptr<trecurobject> trecurobject::Create()
{
    std::unique_ptr<trecurobject> d(new trecurobject);
    d->SetCreateDefaults();
    d->Axes = t_assen::CreateFromBounds(QString(), QString(), QStringLiteral("-5"), QStringLiteral("25"));
    d->Axes->HorzName = QStringLiteral("n");
    d->Axes->VertName = QStringLiteral("y");
    return d;
}

// The recurrence together with the start value at index 1 gives the terms 4, 5.2, 5.56 and so on.
// Nothing is parsed or computed here; that waits for Prepare.
std::unique_ptr<trecurobject> trecurobject::CreateDefault()
{
    auto d = Create();
    d->Add(tfunctie::CreateFromText(QStringLiteral("u(n)=0.3*u(n-1)+4")));
    d->Add(tfunctie::CreateFromText(QStringLiteral("u(Nmin)=4")));
    d->IndexMinimum = 1;
    return d;
}

// The formulas and display records are copied deeply. Parsed lines, evaluation order and active
// parameters are not taken over here: a parsed line points to a display record of its own
// document, so the copy needs its own Prepare before it has terms.
std::unique_ptr<trecurobject> trecurobject::CreateCopy(const trecurobject& s)
{
    std::unique_ptr<trecurobject> d(new trecurobject);
    d->CopyGraphPartFrom(s);
    if (s.ExtraFunction)
        d->ExtraFunction = tfunctie::CreateCopy(*s.ExtraFunction);
    if (s.Curve)
        d->Curve = tkromme::CreateCopy(*s.Curve);
    d->Parameters = s.Parameters;
    for (const auto& r : s.DisplayRecords)
        d->DisplayRecords.push_back(std::make_unique<textrafun>(*r));
    d->SliderMode = s.SliderMode;
    d->GraphCount = s.GraphCount;
    d->ParametersAllowed = s.ParametersAllowed;
    d->IndexMinimum = s.IndexMinimum;
    d->IndexLetterIsT = s.IndexLetterIsT;
    d->PhaseConnectPoints = s.PhaseConnectPoints;
    return d;
}

// A missing line and a line of only spaces both give an empty text, which ParseLines treats as an
// empty line.
QString trecurobject::LineText(int i) const
{
    const tfunctie* f = Line(i);
    return f ? f->GetFormulaText().value_or(QString()).trimmed() : QString();
}

// Only a recurrence line carries a display record, so start lines with the same sequence number
// are passed over. The result is null when the sequence has none.
const textrafun* trecurobject::DisplayOfSequence(int s) const
{
    for (const auto& line : ParsedLines)
        if (line->Display && line->SequenceNumber == s)
            return line->Display;
    return nullptr;
}

// Display records follow the order of the recurrence lines, sequence numbers the order in which
// names first appear. With v(0)=1, u(n)=..., v(n)=... the sequence v has number 0 but display
// record 1, so the two must not be mixed. Gives -1 when there is no such record or line.
int trecurobject::SequenceOfDisplay(int d) const
{
    if (d < 0 || d >= SequenceCount())
        return -1;
    const int line = DisplayRecords[std::size_t(d)]->LineNumber;
    return line >= 0 && line < int(ParsedLines.size()) ? ParsedLines[std::size_t(line)]->SequenceNumber : -1;
}

// --- parameters and ranges -----------------------------------------------------------

void trecurobject::CollectActiveParameters()
{
    // The list is built in a fixed order: the document's own parameters, then those of f(x), then
    // those of the curve. A name already present is not added again, so formulas that use the same
    // name share one entry.
    ActiveParameters.Clear();
    HasActiveParameters = SliderMode && !Parameters.IsEmpty();
    if (HasActiveParameters)
        ActiveParameters = Parameters;
    if (ExtraFunction && ExtraFunction->SliderMode && ExtraFunction->ParameterCount() > 0) {
        ExtraFunction->CopyParametersTo(ActiveParameters);
        HasActiveParameters = true;
        const TParamList& own = *ExtraFunction->Parameters;
        for (int i = 0; i < own.Count(); ++i)
            if (ActiveParameters.IndexOf(own.Name(i)) < 0)
                ActiveParameters.Add(own.Name(i), own.Param(i));
    }
    if (Curve && Curve->SliderMode && Curve->ParameterCount() > 0) {
        // The curve first takes the values gathered so far, and only then adds the names that are
        // still missing.
        Curve->TakeParameterValues(ActiveParameters);
        HasActiveParameters = true;
        for (int i = 0; i < Curve->ParameterCount(); ++i) {
            const tparam* p = Curve->ParameterAt(i);
            const QString& name = Curve->Parameters[std::size_t(i)].Name;
            if (p && ActiveParameters.IndexOf(name) < 0)
                ActiveParameters.Add(name, *p);
        }
    }
}

void trecurobject::TakeParameterValues(const TParamList& source)
{
    if (!SliderMode)
        return;
    // Only the values of known parameters change: a name missing from source keeps its value, and
    // a name found only in source is not added.
    for (int i = 0; i < Parameters.Count(); ++i)
        if (const tparam* p = source.Find(Parameters.Name(i)))
            Parameters.Param(i) = *p;
}

void trecurobject::ComputeAutoYRange()
{
    // The range starts inverted, so the first finite value sets both ends. If no value turns up,
    // low stays above high, which the test after the loops recognises.
    AutoYLow = NoValue;
    AutoYHigh = -NoValue;
    const bool lowAuto = Axes->YMinText.isEmpty(), highAuto = Axes->YMaxText.isEmpty();
    if (!lowAuto && !highAuto)
        return;
    // These are references, so all the adjustments below also change AutoYLow and AutoYHigh.
    Extended& low = AutoYLow;
    Extended& high = AutoYHigh;
    if (ExtraFunction || Curve) {
        // A scratch document of copies: the program's graph document is not touched.
        auto scratch = tfunctielijst::Create();
        scratch->Axes = t_assen::CreateCopy(*Axes);
        if (ExtraFunction)
            scratch->Add(tfunctie::CreateCopy(*ExtraFunction));
        if (Curve)
            scratch->Add(tkromme::CreateCopy(*Curve));
        scratch->ComputeYRange(true, true, Axes->XMin, Axes->XMax, low, high);
    }
    for (const tsysteem& t : SequenceTables) {
        // Only terms that exist and lie within the horizontal axis count. The ends are rounded to
        // whole indexes: with terms enough, an axis from 2.4 to 7.6 takes the terms 2 to 8.
        const Extended from = std::max<Extended>(Axes->XMin, IndexMinimum);
        const Extended to = std::min<Extended>(Axes->XMax, t.High);
        if (!(from <= to))
            continue;
        const long first = std::lround(static_cast<double>(from));
        const long last = std::lround(static_cast<double>(to));
        for (long i = std::max(first, 0L); i <= last && i < long(t.Values.size()); ++i) {
            const Extended v = t.Values[std::size_t(i)];
            // Written as a negation so that NaN is skipped as well as the NoValue mark and
            // infinities.
            if (!(std::fabs(v) < NoValue))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    if (low <= high) {
        // The margin at the top is taken from the range already widened at the bottom: 0 to 10
        // becomes -1 to 11.1.
        low -= 0.1L * (high - low);
        high += 0.1L * (high - low);
    } else {
        // Without a single usable value the vertical range copies the horizontal one.
        low = Axes->XMin;
        high = Axes->XMax;
    }
    // Equal values get no margin from the step above and would leave an axis without height. A
    // constant sequence of 4 gets the range 3 to 5.
    if (std::fabs(high - low) < 1e-10L) {
        high = RoundHalfEven(high) + 1;
        low = high - 2;
    }
    // With one end fixed by the user, the automatic end may land on its wrong side. It is then put
    // one unit away, so YMin stays below YMax.
    if (lowAuto && !highAuto && Axes->YMax <= low)
        low = Axes->YMax - 1;
    if (highAuto && !lowAuto && high <= Axes->YMin)
        high = Axes->YMin + 1;
    if (lowAuto)
        Axes->YMin = low;
    if (highAuto)
        Axes->YMax = high;
}

// --- parsing -------------------------------------------------------------------------

namespace {

bool IsAsciiLetter(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsIntegerText(const QString& text)
{
    int i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i >= text.size())
        return false;
    // isDigit also accepts digits of other scripts, hence the extra limit to ASCII.
    for (; i < text.size(); ++i)
        if (!text[i].isDigit() || text[i].unicode() > 127)
            return false;
    return true;
}

QString WithoutBraceComments(QString text)
{
    for (;;) {
        const int open = text.indexOf('{');
        if (open < 0)
            return text;
        // A brace that is never closed removes the rest of the text.
        const int close = text.indexOf('}', open + 1);
        text.remove(open, close < 0 ? text.size() - open : close - open + 1);
    }
}

} // namespace

// Splits a left side such as u(n) or u(0) into a name and an index. When the index is the index
// letter itself the result is true but index is left untouched, so the caller must set it to
// GeneralIndex beforehand. On false, name may already have been changed.
bool ParseLeftSide(const QString& leftSide, const QString& indexLetter, QString& name, const QString& minimumName,
    int indexMinimum, int& index)
{
    const QString left = leftSide.trimmed();
    if (left.isEmpty() || !left.endsWith(')') || !left.contains('('))
        return false;
    int i = 0;
    while (i < left.size() && left[i] == ' ')
        ++i;
    name.clear();
    // The first character is taken whatever it is, the following ones only if they are ASCII
    // letters. So "ab(n)" gives ab, while "u1(n)" stops at the digit, finds no bracket there and
    // is refused.
    if (i < left.size())
        name += left[i++];
    while (i < left.size() && IsAsciiLetter(left[i]))
        name += left[i++];
    while (i < left.size() && left[i] == ' ')
        ++i;
    if (i >= left.size() || left[i] != '(' || name.isEmpty() || name == QStringLiteral("("))
        return false;
    const int close = left.indexOf(')', i + 1);
    const QString indexText = left.mid(i + 1, close - i - 1).trimmed();
    if (IsIntegerText(indexText)) {
        bool ok = false;
        const long long v = indexText.toLongLong(&ok);
        if (!ok || v < 0 || v > MaxTermIndex)
            return false;
        index = int(v);
        return true;
    }
    if (indexText.compare(minimumName, Qt::CaseInsensitive) == 0) {
        index = indexMinimum;
        return true;
    }
    if (indexText.compare(indexLetter, Qt::CaseInsensitive) == 0)
        return true;
    // Any other index must be an expression that yields a whole number. With the minimum name Nmin
    // and a minimum of 1, u(Nmin+1) gives index 2. Parameters are refused here, so moving a slider
    // cannot shift a start index.
    TCompileNames names;
    names.Horizontal = indexLetter;
    names.Third = minimumName;
    TCompileRules rules;
    rules.AllowEquation = false;
    rules.AllowParameters = false;
    const TCompileOutput out = CompileFormula(indexText, names, rules);
    if (!out.Ok)
        return false;
    auto f = tfunctie::CreateFromText(QString());
    f->Compiled = out.Code;
    // Evaluation reads the minimum index from this global, so it must be set first. The index
    // letter has no value at this point and is passed as NoValue.
    ThirdVariableValue = indexMinimum;
    bool defined = false;
    const Extended v = EvaluateFunction(*f, defined, NoValue);
    // With a minimum of 1, Nmin/2 gives 0.5 and is refused. The range test comes before the
    // conversion to int, which could otherwise overflow.
    if (!defined || v != std::floor(v) || v < 0 || v > MaxTermIndex)
        return false;
    index = int(v);
    return true;
}

void trecurobject::ParseLines(const TParamList& parameterMemory, const TDisplayMemory& displayMemory)
{
    bool lastLineNonEmpty = false;
    ParseLines(parameterMemory, displayMemory, lastLineNonEmpty);
}

// Rebuilds all parse results in three passes: left sides, then names and numbers, then right
// sides. The names must all be registered before the first right side is compiled, since a formula
// may use a sequence defined further down. Parameters and DisplayRecords are cleared at the start,
// so the two memories must be separate copies and not refer to them.
void trecurobject::ParseLines(const TParamList& parameterMemory, const TDisplayMemory& displayMemory,
    bool& lastLineNonEmpty)
{
    TNameTable& names = FunctionNameTable();
    // Holds for the whole parse and is reset at the very end. An early return added in between
    // would leave it on for other formulas.
    DirectPowerMode = true;
    // Entries of an earlier parse must go first. A leftover one would be found as a known sequence
    // and its number used as an index into recurrenceSeen, which has no place for it.
    names.RemoveIf([](const TFunDesc& e) { return e.IsSequence; });
    DisplayRecords.clear();
    ParsedLines.clear();
    order_.clear();
    Parameters.Clear();
    const QString letter = IndexLetter(), minimum = MinimumName();
    Axes->HorzName = letter;
    auto registerVariables = [&] {
        names.Toevoegendomein(minimum, ThirdCode);
        names.Toevoegendomein(letter, HorizontalCode);
    };

    // Left sides first: a name gets a number only when it has a recurrence line.
    for (int i = 0; i < LineCount(); ++i) {
        auto p = std::make_unique<trecurparam>();
        const QString text = LineText(i);
        if (text.isEmpty()) {
            p->IsEmptyLine = true;
            p->LeftIndex = 0;
            p->IsCorrect = false;
        } else if (text.startsWith(QStringLiteral("//"))) {
            p->IsComment = true;
            p->LeftIndex = 0;
            p->IsCorrect = false;
        } else {
            // Comments go before the search for "=", so an equals sign inside braces does not
            // split the line.
            const QString clean = WithoutBraceComments(text);
            const int eq = clean.indexOf('=');
            int index = GeneralIndex;
            QString name;
            if (eq < 0 || !ParseLeftSide(clean.left(eq), letter, name, minimum, IndexMinimum, index)) {
                p->IsCorrect = false;
            } else {
                p->RightSide = clean.mid(eq + 1).trimmed().left(255);
                p->SequenceName = name;
                p->LeftIndex = index;
            }
        }
        // Empty, comment and faulty lines get an entry too, so positions in ParsedLines equal the
        // line numbers of the document. LineNumber in the display records depends on that.
        ParsedLines.push_back(std::move(p));
    }
    auto sameName = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    // Looks through all lines, also later ones, so a start value may stand above its recurrence.
    auto hasRecurrence = [&](const QString& name) {
        return std::any_of(ParsedLines.begin(), ParsedLines.end(), [&](const auto& p) {
            return p->IsCorrect && p->LeftIndex == GeneralIndex && sameName(p->SequenceName, name);
        });
    };
    int registered = 0;
    std::vector<bool> recurrenceSeen; // by sequence number
    lastLineNonEmpty = LineCount() > 0 && !LineText(LineCount() - 1).isEmpty();
    for (int i = 0; i < int(ParsedLines.size()); ++i) {
        trecurparam& p = *ParsedLines[std::size_t(i)];
        if (!p.IsCorrect)
            continue;
        // While names are checked, the index letter and the minimum name are in the table as
        // variables, so a sequence called after one of them is refused as a taken name.
        registerVariables();
        const int at = names.IndexOfKey(p.SequenceName);
        TFunDesc* entry = at >= 0 ? names.Entry(at) : nullptr;
        if (entry && !entry->IsSequence) {
            p.IsCorrect = false; // a built-in function or a variable
        } else if (!entry && names.IndexOfKey('[' + p.SequenceName + ']') >= 0) {
            p.IsCorrect = false; // a defined function
        } else if (!entry) {
            if (!hasRecurrence(p.SequenceName) || registered >= MaxSequenceCount) {
                p.IsCorrect = false;
            } else {
                // Codes are handed out consecutively, so the code minus FirstSequenceCode is the
                // sequence number: the first name gets 0, the second 1. recurrenceSeen grows in
                // step and can be indexed by that number.
                entry = TFunDesc::Create(p.SequenceName, quint8(FirstSequenceCode + registered), 1, true);
                entry->IsSequence = true;
                names.Invoegen(entry);
                p.Opcode = entry->Code;
                recurrenceSeen.push_back(false);
                ++registered;
            }
        }
        if (!p.IsCorrect)
            continue;
        p.NameEntry = entry;
        p.SequenceNumber = entry->Code - FirstSequenceCode;
        if (p.LeftIndex == GeneralIndex) {
            // One recurrence line per sequence: a second one is faulty.
            if (recurrenceSeen[std::size_t(p.SequenceNumber)]) {
                p.IsCorrect = false;
                continue;
            }
            recurrenceSeen[std::size_t(p.SequenceNumber)] = true;
            auto record = std::make_unique<textrafun>();
            // Settings are found again by name, so a sequence keeps its colour and marker when
            // lines are moved or inserted.
            if (const textrafun* kept = displayMemory.Find(p.SequenceName)) {
                *record = *kept;
            } else {
                const int made = int(DisplayRecords.size());
                record->DisplayName = p.SequenceName;
                record->ConnectPoints = true;
                // Markers repeat after 7 sequences and colours after 15, entry 0 of the colours
                // being skipped. The eighth sequence gets marker 0 again, but colour 8.
                record->MarkerStyle = made % 7;
                record->DisplayColour = CurveColours[made % 15 + 1];
            }
            // Set for a remembered record as well, because its line number dates from the previous
            // parse. The parsed line keeps a plain pointer; DisplayRecords owns the record, whose
            // address does not change when the vector grows.
            record->LineNumber = i;
            p.Display = record.get();
            DisplayRecords.push_back(std::move(record));
        }
    }
    // The variables leave the table before compiling, since CompileFormula receives their names
    // separately for each line.
    names.verwijderdomein(HorizontalCode);
    names.verwijderdomein(ThirdCode);

    for (auto& line : ParsedLines) {
        trecurparam& p = *line;
        if (!p.IsCorrect)
            continue;
        TCompileNames compileNames;
        // Only a recurrence may use the index letter as its variable. A start line is compiled
        // without it.
        if (p.LeftIndex == GeneralIndex)
            compileNames.Horizontal = letter;
        compileNames.Third = minimum;
        TCompileRules rules;
        rules.AllowEquation = false;
        rules.AllowParameters = ParametersAllowed;
        const TCompileOutput out = CompileFormula(p.RightSide, compileNames, rules);
        ThirdVariableValue = IndexMinimum;
        if (!out.Ok) {
            // A line that fails here keeps its sequence number and display record, so the sequence
            // stays in the list although this line yields no terms.
            p.IsCorrect = false;
            continue;
        }
        p.Code = out.Code;
        p.ParameterNames = out.Parameters.value_or(QStringList());
        p.IsRecurrence = p.LeftIndex == GeneralIndex;
        // A parameter used in several lines is entered once and so has one value for all of them.
        // A name not in the memory gets the default values.
        for (const QString& name : p.ParameterNames)
            if (Parameters.IndexOf(name) < 0) {
                const tparam* kept = parameterMemory.Find(name);
                Parameters.Add(name, kept ? *kept : tparam());
            }
    }
    DirectPowerMode = false;
}

// --- terms ---------------------------------------------------------------------------

std::optional<Extended> SequenceTerm(int sequence, qint64 index)
{
    if (sequence < 0 || sequence >= int(SequenceTables.size()))
        return std::nullopt;
    const tsysteem& t = SequenceTables[std::size_t(sequence)];
    // Low and High bound the computed terms. Values is usually longer, and the places after High
    // hold only the NoValue filler.
    if (index < t.Low || index > t.High || index < 0 || index >= qint64(t.Values.size()))
        return std::nullopt;
    return t.Values[std::size_t(index)];
}

Extended trecurobject::parameterValue(const QString& name) const
{
    // Family mode has no active parameters: a parameter gives its "Waarde".
    if (!SliderMode) {
        const tparam* p = Parameters.Find(name);
        return p ? p->FamilyValue : tparam().FamilyValue;
    }
    // A parameter that first appeared in the latest parse may be missing from the active list, so
    // the document's own list and then the defaults serve as fallback.
    if (const tparam* p = ActiveParameters.Find(name))
        return p->SliderBegin;
    const tparam* p = Parameters.Find(name);
    return p ? p->SliderBegin : tparam().SliderBegin;
}

// Terms must be stored in rising order, because High becomes the given index. Storing the same
// index again is allowed, and ExtendTerms does so when it resumes.
void trecurobject::storeTerm(int sequence, int index, Extended value)
{
    tsysteem& t = SequenceTables[std::size_t(sequence)];
    // Doubling keeps the number of reallocations low: storing index 100 in a table of 100 places
    // makes it 200.
    if (index >= int(t.Values.size()))
        t.Values.resize(std::size_t(std::max<qint64>(index + 1, qint64(t.Values.size()) * 2)), NoValue);
    t.Capacity = int(t.Values.size());
    t.Values[std::size_t(index)] = value;
    t.High = index;
    t.MinValue = std::min(t.MinValue, value);
    t.MaxValue = std::max(t.MaxValue, value);
}

// False when the line has no compiled function or has no value at this index, for instance because
// a term it refers to is not there yet. The callers use that to try the line again later.
bool trecurobject::evaluateLine(trecurparam& line, int index, Extended& value) const
{
    if (!line.EvalFunction)
        return false;
    bool defined = false;
    value = EvaluateFunction(*line.EvalFunction, defined, index);
    return defined;
}

// Computes index by index from the minimum as long as start values are used, plus the first index
// that needs none. For u(n)=0.3*u(n-1)+4 with u(1)=4 it stores 4 at index 1 and 5.2 at index 2,
// then stops with ComputedUpTo at 2. The result is true when all sequences have a term at that
// last index.
bool trecurobject::StartTerms()
{
    const int tables = SequenceCount();
    const int first = std::clamp<int>(IndexMinimum, 0, MaxTermIndex);
    SequenceTables.assign(std::size_t(tables), tsysteem());
    for (tsysteem& t : SequenceTables) {
        // A term's place in Values is its index, so the places below the minimum exist but stay
        // NoValue. High one below Low marks the table as empty.
        t.Values.assign(std::size_t(std::max(100, first + 1)), NoValue);
        t.Capacity = int(t.Values.size());
        t.Low = first;
        t.High = first - 1;
    }
    order_.clear();
    for (auto& line : ParsedLines) {
        line->EvalFunction.reset();
        if (!line->IsCorrect)
            continue;
        auto f = tfunctie::CreateFromText(QString());
        f->Compiled = line->Code;
        f->DomainFrom = 0;
        f->DomainTo = NoValue;
        // Parameter constants are numbered from 1 in the order of ParameterNames. Their values are
        // fixed here, so a changed slider has no effect on the terms until StartTerms runs again.
        for (int k = 0; k < line->ParameterNames.size(); ++k)
            f->Compiled.SetConstant(k + 1, parameterValue(line->ParameterNames[k]));
        line->EvalFunction = std::move(f);
    }
    ThirdVariableValue = IndexMinimum;
    int k = first;
    int stored = 0;
    for (;;) {
        stored = 0;
        bool startUsed = false;
        // Repeats until a pass adds nothing, because a line may need a term that a later line
        // supplies. With u(n)=v(n)+1 above the lines of v, the first pass stores v and the second
        // one u.
        for (bool again = true; again;) {
            again = false;
            for (auto& line : ParsedLines) {
                if (!line->IsCorrect || line->SequenceNumber < 0 || line->SequenceNumber >= tables)
                    continue;
                // Lets through only sequences that lack just this term. Once a line has stored it,
                // the other lines for that sequence are skipped, so of two lines that can both
                // give the term the upper one wins.
                if (SequenceTables[std::size_t(line->SequenceNumber)].High != k - 1)
                    continue;
                if (line->LeftIndex != k && line->LeftIndex != GeneralIndex)
                    continue;
                Extended v;
                if (!evaluateLine(*line, k, v))
                    continue;
                storeTerm(line->SequenceNumber, k, v);
                ++stored;
                again = true;
                if (line->LeftIndex == k)
                    startUsed = true;
            }
        }
        // An index filled without any start value shows that the recurrences can go on alone. A
        // sequence that got no term ends the search as well.
        if (stored == tables && startUsed && k < MaxTermIndex)
            ++k;
        else
            break;
    }
    ComputedUpTo = k;
    ComputationComplete = stored == tables;
    return ComputationComplete;
}

// Finds the order in which the recurrence lines can be computed at one index, and stores their
// terms on the way so that lines depending on them succeed in the same or a next pass. The order
// is kept in order_ for evaluateInOrder; after a false result it is incomplete.
bool trecurobject::findEvaluationOrder(int index)
{
    const int tables = SequenceCount();
    order_.clear();
    std::vector<bool> placed(ParsedLines.size(), false);
    int found = 0;
    for (bool again = true; again && found < tables;) {
        again = false;
        for (std::size_t l = 0; l < ParsedLines.size() && found < tables; ++l) {
            trecurparam& line = *ParsedLines[l];
            if (placed[l] || !line.IsCorrect || !line.IsRecurrence || line.SequenceNumber < 0
                || line.SequenceNumber >= tables)
                continue;
            // The previous term must exist, otherwise a gap would arise. A table that already has
            // this term is let through and gets it stored again.
            if (SequenceTables[std::size_t(line.SequenceNumber)].High < index - 1)
                continue;
            Extended v;
            if (!evaluateLine(line, index, v))
                continue;
            storeTerm(line.SequenceNumber, index, v);
            order_.push_back(int(l));
            placed[l] = true;
            ++found;
            again = true;
        }
    }
    return found == tables;
}

bool trecurobject::evaluateInOrder(int index)
{
    // Without an order there is nothing to follow, and false makes ExtendTerms search for one. A
    // document without sequences simply succeeds.
    if (order_.empty() && SequenceCount() > 0)
        return false;
    for (int l : order_) {
        trecurparam& line = *ParsedLines[std::size_t(l)];
        Extended v;
        if (!evaluateLine(line, index, v))
            return false;
        storeTerm(line.SequenceNumber, index, v);
    }
    return true;
}

// Count is the number of places from index 0, so ExtendTerms(100) computes up to index 99 and
// leaves ComputedUpTo at 100. It does nothing when that many are already there.
void trecurobject::ExtendTerms(int count)
{
    const int limit = std::min(count, MaxTermIndex + 1);
    int i = ComputedUpTo;
    if (i >= limit || i < 0)
        return;
    ThirdVariableValue = IndexMinimum;
    for (tsysteem& t : SequenceTables)
        if (int(t.Values.size()) < limit) {
            t.Values.resize(std::size_t(limit), NoValue);
            t.Capacity = limit;
        }
    // The order is searched afresh at the index where computing stopped, since StartTerms clears
    // it and the terms may have been left incomplete there.
    if (!findEvaluationOrder(i)) {
        ComputedUpTo = i;
        return;
    }
    ++i;
    for (;;) {
        if (i >= limit) {
            ComputedUpTo = i;
            ComputationComplete = true;
            return;
        }
        // The order found at the resumed index can be wrong for the next one, because terms
        // already present there hide dependencies: u(n)=v(n)+1 may then come before v. It fails at
        // the new index, and a fresh search puts v first.
        if (evaluateInOrder(i) || findEvaluationOrder(i)) {
            ++i;
        } else {
            // Points back to the last index that all sequences reached, so a later call starts
            // again from there.
            ComputedUpTo = i - 1;
            ComputationComplete = false;
            return;
        }
    }
}

void trecurobject::Prepare()
{
    // Copies are made first because ParseLines clears DisplayRecords. The active parameters are
    // likewise collected before parsing, which empties Parameters.
    TDisplayMemory displays;
    for (const auto& r : DisplayRecords)
        displays.Put(*r);
    CollectActiveParameters();
    ParseLines(ActiveParameters, displays);
    HasActiveParameters = !ActiveParameters.IsEmpty();
    // Extending makes sense only when all sequences have a first term; otherwise the tables keep
    // what StartTerms could find.
    if (StartTerms())
        ExtendTerms(100);
}
