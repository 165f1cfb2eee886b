/*
 * Keeps the ordered table of names that formula text may contain and finds the one a text begins
 * with. Names are single-byte text compared without regard to case; the first entry that fits
 * wins, so every insertion must respect the order. Defined functions are stored as "[name]", and
 * adding, finding and removing them build that same key. The table owns its entries: Delete and
 * Clear free them, Take hands one back. A single shared table is filled from the built-in rows at
 * start-up or on first use.
 */
#include "formula/funtab.h"

#include <memory>

#include "formula/bytecode.h"
#include "formula/globals.h"
#include "formula/textcodec.h"

// The order is the matching priority: a name that begins with a shorter one stands
// before it, unless the shorter one needs a bracket (which keeps it off the longer).
const TMyfundesc BuiltInFunctionRows[BuiltInRowCount] = {
    {"bgsin", 156, 1, 0, "arcsin(  )", "bgsin( )"},
    {"bgcos", 157, 1, 0, "arccos(  )", "bgcos( )"},
    {"bgtan", 135, 1, 0, "arctan(  )", "bgtan( )"},
    {"bgcot", 136, 1, 0, "arccot(  )", "bgcot( )"},
    {"sinh", 138, 1, 0, "sinh( )", "sinh( )"},
    {"cosh", 139, 1, 0, "cosh(  )", "cosh(  )"},
    {"tanh", 140, 1, 0, "tanh(  )", "tanh(  )"},
    {"coth", 141, 1, 0, "coth(  )", "coth(  )"},
    {"arcsin", 156, 1, 0, "arcsin(  )", "arcsin(  )"},
    {"\x1E", 180, 0, 0, "", ""},
    {"min", 133, -1, 1, "min(f1;f2;..)", "min(  ;  ;  )"},
    {"max", 134, -1, 1, "max(f1;f2;..)", "max(  ;  ;  )"},
    {"arccos", 157, 1, 0, "arccos(  )", "arccos(  )"},
    {"arctan", 135, 1, 0, "arctan(  )", "arctan(  )"},
    {"arccot", 136, 1, 0, "arccot(  )", "arccot(  )"},
    {"sin", 144, 1, 0, "", ""},
    {"cosec", 142, 1, 0, "cosec(  )", "cosec(  )"},
    {"cos", 145, 1, 0, "", ""},
    {"tan", 146, 1, 0, "", ""},
    {"cot", 147, 1, 0, "", ""},
    {"abs", 137, 1, 1, "abs(  )", "abs(  )"},
    {"_abs", 137, 1, 1, "abs(  )", ""},
    {"sec", 143, 1, 0, "sec(  )", "sec(  )"},
    {"exp", 148, 1, 0, "exp(  )", "exp(  )"},
    {"ln", 149, 1, 0, "", ""},
    {"log", 150, 1, 0, "log(  )", "log(  )"},
    {"sqrt", 151, 1, 0, "", ""},
    {"sqr", 152, 1, 0, "", ""},
    {"bl", 153, 1, 0, "bl(  )", "bl(  )"},
    {"sgn", 154, 1, 0, "sgn(  )", "sgn(  )"},
    {"int", 155, 1, 0, "int(  )", "int(  )"},
    {"\x88", 163, 0, 0, "", ""},
    {"\xFB", 151, 1, 0, "", ""},
    {"if", 169, 3, 1, "if(   ;    ;   )", "if(   ;   ;   )"},
    {"if\xAF", 159, 2, 0, "", ""},
    {"_breuk", 182, 2, 0, "", ""},
    {"_wortel", 151, 1, 0, "", ""},
    {"_nwortel", 201, 2, 0, "", ""},
    {"_nlog", 190, 2, 0, "", ""},
    {"absoluut", 203, 1, 0, "", ""},
    {"rational", 176, 3, 0, "", ""},
    {"rat", 177, 1, 0, "rat(   )", "rat(  )"},
    {"grad", 178, 3, 0, "grad(f;x;stap)", "grad(   ;   ;  )"},
    {"area", 179, 4, 0, "area(f;l;r;stap)", "area(  ;  ;  ;  )"},
    {"fac", 186, 1, 1, "fac(n)", "fac(  )"},
    {"bin", 187, 2, 1, "bin(n;k)", "bin(  ;  )"},
    {"norm", 188, 3, 1, "norm(x;m;s)", "norm(  ;  ;   )"},
    {"cnorm", 189, 1, 1, "", ""},
};

std::unique_ptr<TNameTable> FunctionNames;

namespace {

// Start-up builds the table through the hook of InitProgramGlobals.
[[maybe_unused]] const bool g_hookRegistered = [] {
    // Static initialisation only registers the builder and leaves the table unbuilt, so nothing
    // here depends on the order in which other globals are constructed. The constant exists to
    // make the lambda run.
    SetNameTableInitHook(&BuildFunctionNames);
    return true;
}();

QByteArray TrimmedBlanks(const QByteArray& s)
{
    // Only outer blanks go: "  f 1 " becomes "f 1". A text of nothing but blanks gives an empty
    // result, as both indexes meet at the end.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.mid(b, e - b);
}

} // namespace

QByteArray FormulaBytes(const QString& text)
{
    // Each QChar yields exactly one byte, so a position in the bytes is also the position in the
    // text. Codes below 256 pass unchanged, which keeps special characters such as 0x88 in the
    // built-in names; a character without a Windows-1252 code becomes '?'.
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch.unicode() < 0x100) {
            out.append(static_cast<char>(ch.unicode()));
        } else {
            const QByteArray b = ToWin1252(QString(ch));
            out.append(b.isEmpty() ? '?' : b[0]);
        }
    }
    return out;
}

char FoldCase(char c)
{
    // char may be signed, and then letters from 0xE0 up would be negative and miss the range
    // tests. 0xF7 is left out of the second range because it is the division sign, not a letter.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z')
        return static_cast<char>(u - 32);
    // Windows-1252 letters with an upper-case partner.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char>(u - 32);
    // These four have their capitals at other distances than 32. Subtracting 32 from 0xFF, for
    // example, would give 0xDF, the sharp s.
    switch (u) {
    case 0x9A: return '\x8A';
    case 0x9C: return '\x8C';
    case 0x9E: return '\x8E';
    case 0xFF: return '\x9F';
    default: return c;
    }
}

bool SameTextPrefix(const char* text, const QByteArray& name)
{
    // The NUL test stops the loop when the text is shorter than the name, before it reads past the
    // end. An empty name fits any text, which is why Find skips such entries.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (text[i] == '\0' || FoldCase(text[i]) != FoldCase(name[i]))
            return false;
    }
    return true;
}

TFunDesc::TFunDesc(const QByteArray& name, std::uint8_t code, std::int32_t argCount,
                   bool needsBracket, const QString& templ, const QString& templ2)
    : Name(name), Code(code), ArgCount(argCount), NeedsBracket(needsBracket), Template(templ),
      Template2(templ2)
{
}

TFunDesc* TFunDesc::Create(const QString& name, std::uint8_t code, std::int32_t argCount,
                           bool needsBracket, const QString& templ, const QString& templ2)
{
    // The caller owns the new entry until Invoegen or Insert takes it into a table.
    return new TFunDesc(FormulaBytes(name), code, argCount, needsBracket, templ, templ2);
}

TFunDesc* TFunDesc::CreateCallback(const QString& name, tfunctie* data, TFunCallback callback,
                                   std::int32_t argCount, std::uint8_t code)
{
    // CallFunDesc later passes `data` back to the callback, so it must stay valid as long as the
    // entry can be called.
    auto* e = new TFunDesc(FormulaBytes(name), code, argCount, false);
    e->Callback = callback;
    e->CallbackData = data;
    return e;
}

QString TFunDesc::NameText() const
{
    return FromWin1252(Name);
}

TNameTable::~TNameTable()
{
    Clear();
}

TNameTable* TNameTable::CreateFromRows(const TMyfundesc* rows, int highIndex)
{
    auto* table = new TNameTable;
    // highIndex is the last index, not the count, so -1 gives an empty table. Rows are appended in
    // order because that order is the matching priority.
    for (int i = 0; i <= highIndex; ++i) {
        const TMyfundesc& r = rows[i];
        table->m_entries.append(new TFunDesc(QByteArray(r.Name), r.Code, r.ArgCount,
                                             r.NeedsBracket != 0, QString::fromLatin1(r.Template),
                                             QString::fromLatin1(r.Template2)));
    }
    return table;
}

int TNameTable::Compare(const QByteArray& a, const QByteArray& b) const
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(FoldCase(a[i]));
        const auto cb = static_cast<unsigned char>(FoldCase(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one name begins with the other, the longer sorts first: "sinh" against "sin" gives 3 -
    // 4 = -1. That is the order Find needs.
    return int(b.size() - a.size());
}

QByteArray TNameTable::KeyOf(const TFunDesc* entry) const
{
    return entry ? entry->Name : QByteArray();
}

bool TNameTable::Find(const char* text, TFunDesc*& entry, int* advance) const
{
    // Both results are reset before the first return, so a failed search never leaves an earlier
    // match behind.
    entry = nullptr;
    if (advance)
        *advance = 0;
    if (!text)
        return false;

    // A text that begins with "[" is compared as "[name]": the blanks after "[" and
    // those before the first "]" do not count.
    QByteArray normalised;
    const char* subject = text;
    int leadingBlanks = 0;      // blanks removed after "["
    int originalSegment = -1;   // length of "[ ... ]" in the text, through the "]"
    int normalSegment = -1;     // length of "[...]" after normalising
    if (text[0] == '[') {
        while (text[1 + leadingBlanks] == ' ')
            ++leadingBlanks;
        const char* close = nullptr;
        for (const char* p = text + 1 + leadingBlanks; *p; ++p)
            if (*p == ']') {
                close = p;
                break;
            }
        if (close) {
            const char* inner = text + 1 + leadingBlanks;
            const char* last = close;
            // For "[   ]" the leading blanks already reach the bracket; the test against inner
            // stops this loop from running back past it.
            while (last > inner && last[-1] == ' ')
                --last;
            normalised.append('[');
            normalised.append(inner, last - inner);
            normalised.append(']');
            // Both lengths are kept to turn a match in the normalised copy into a length in the
            // text. "[ f ](x)" becomes "[f](x)", with 3 for the normal and 5 for the original
            // segment.
            normalSegment = int(normalised.size());
            originalSegment = int(close - text) + 1;
            normalised.append(close + 1);
        } else {
            // Without a closing bracket only the blanks after "[" are removed; both segment
            // lengths stay -1.
            normalised.append('[');
            normalised.append(text + 1 + leadingBlanks);
        }
        if (leadingBlanks > 0 || normalSegment != originalSegment)
            subject = normalised.constData();
    }

    // The first fit ends the search: "sinh(x)" finds "sinh" because it stands before "sin".
    for (TFunDesc* e : m_entries) {
        if (e->Name.isEmpty() || !SameTextPrefix(subject, e->Name))
            continue;
        // The caller advances in its own text, so removed blanks are added back. A name through
        // the "]" gains the difference of the segments: "[f]" on "[ f ](x)" gives 3 + 5 - 3 = 5. A
        // name ending inside the brackets gains just the leading blanks, and "[" alone gains none.
        int length = int(e->Name.size());
        if (subject != text) {
            if (normalSegment >= 0 && length >= normalSegment)
                length += originalSegment - normalSegment;
            else if (length > 1)
                length += leadingBlanks;
        }
        // A name that needs a bracket but has none is passed over, and the search goes on, so
        // "maxi" is not taken for "max". The blanks and the "(" are not part of the advance.
        if (e->NeedsBracket) {
            const char* p = text + length;
            while (*p == ' ')
                ++p;
            if (*p != '(')
                continue;
        }
        entry = e;
        if (advance)
            *advance = length;
        return true;
    }
    return false;
}

void TNameTable::Invoegen(TFunDesc* entry)
{
    if (!entry)
        return;
    // Expects the bare name. Passing the same entry twice would bracket it twice, and FindFunctie
    // would no longer find it.
    if (entry->Code == DefinedFunctionCode)
        entry->Name = '[' + TrimmedBlanks(entry->Name) + ']';
    m_entries.append(entry);
}

bool TNameTable::Find(const QString& text, TFunDesc*& entry) const
{
    // This is still a prefix search: a text that merely starts with a known name finds it.
    // IndexOfKey compares whole names.
    const QByteArray bytes = FormulaBytes(text);
    return Find(bytes.constData(), entry);
}

bool TNameTable::FindFunctie(const QString& name, TFunDesc*& entry) const
{
    // The closing bracket keeps "[f]" from fitting the key of a function called f2.
    const QByteArray key = '[' + TrimmedBlanks(FormulaBytes(name)) + ']';
    return Find(key.constData(), entry);
}

void TNameTable::VerwijderFunctie(const QString& name)
{
    TFunDesc* e = nullptr;
    if (!FindFunctie(name, e))
        return;
    // Delete frees the entry, so pointers to it kept from an earlier Find become invalid.
    const int i = IndexOf(e);
    if (i >= 0)
        Delete(i);
}

void TNameTable::Toevoegendomein(const QString& name, std::uint8_t code)
{
    if (name.isEmpty())
        return;
    // The former name for this code goes first, so renaming does not leave two. An empty name
    // returns earlier and keeps the old entry.
    verwijderdomein(code);
    const QByteArray bytes = FormulaBytes(name);
    auto* e = new TFunDesc(bytes, code, 0, false);
    // The new name goes behind the last entry that begins with it. A domain called "t" lands after
    // "tan"; before it, "tan(x)" would be read as t. With no such entry it goes to the front, so a
    // shorter name cannot catch it first.
    for (int i = Count() - 1; i >= 0; --i) {
        if (SameTextPrefix(m_entries[i]->Name.constData(), bytes)) {
            m_entries.insert(i + 1, e);
            return;
        }
    }
    m_entries.prepend(e);
}

void TNameTable::verwijderdomein(std::uint8_t code)
{
    for (int i = 0; i < Count(); ++i)
        if (m_entries[i]->Code == code) {
            Delete(i);
            return;
        }
}

QString TNameTable::GetDomein() const
{
    // The first entry with the horizontal code supplies the name; "Domein" stands in while there
    // is none.
    for (const TFunDesc* e : m_entries)
        if (e->Code == HorizontalCode)
            return e->NameText();
    return QStringLiteral("Domein");
}

int TNameTable::IndexOfKey(const QString& key) const
{
    // The key is compared as given: for a defined function it must include the brackets, without
    // extra blanks.
    const QByteArray bytes = FormulaBytes(key);
    for (int i = 0; i < Count(); ++i)
        if (SameText(m_entries[i]->Name, bytes))
            return i;
    return -1;
}

void TNameTable::Insert(int index, TFunDesc* entry)
{
    if (!entry)
        return;
    // Indexes out of range are moved to the nearest end. Unlike Invoegen this leaves the name as
    // it is, so a defined function must come already bracketed.
    m_entries.insert(qBound(0, index, Count()), entry);
}

void TNameTable::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    delete m_entries.takeAt(index);
}

TFunDesc* TNameTable::Take(int index)
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Ownership passes to the caller, who must delete the entry or put it into a table again.
    return m_entries.takeAt(index);
}

int TNameTable::RemoveIf(const std::function<bool(const TFunDesc&)>& pred)
{
    int removed = 0;
    // Runs from the end, so a removal shifts only entries that were already tested.
    for (int i = Count() - 1; i >= 0; --i)
        if (pred(*m_entries[i])) {
            Delete(i);
            ++removed;
        }
    return removed;
}

void TNameTable::Clear()
{
    qDeleteAll(m_entries);
    m_entries.clear();
}

void BuildFunctionNames()
{
    // Replacing the table destroys the old one with all names added since; entry pointers and
    // references to the old table become invalid.
    FunctionNames.reset(TNameTable::CreateFromRows(BuiltInFunctionRows, BuiltInRowCount - 1));
}

TNameTable& FunctionNameTable()
{
    // Covers a use before the start-up hook has run.
    if (!FunctionNames)
        BuildFunctionNames();
    return *FunctionNames;
}

Extended CallFunDesc(const TFunDesc* entry, bool& defined, Extended x)
{
    // An entry without a callback gives an undefined result instead of a call through a null
    // pointer. Otherwise `defined` is left to the callback.
    if (!entry || !entry->Callback) {
        defined = false;
        return NoValue;
    }
    return entry->Callback(defined, entry->CallbackData, x);
}

bool SameText(const QByteArray& a, const QByteArray& b)
{
    // Equal lengths are required first, which makes this a whole-name comparison and lets one
    // index serve both arrays.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    return true;
}
