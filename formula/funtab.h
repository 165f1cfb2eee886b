#pragma once
// The function-name table: the one dictionary through which the scanner recognises
// every name of a formula (built-in functions and constants, the variables of the
// compilation in progress, the user's defined functions and the sequences).
//
// Names are held in the program's 8-bit character set (Windows-1252), the set the
// formula text is scanned in; the QString overloads convert with ToWin1252.
#include <memory>
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

#include "formula/extended.h"

class tfunctie;

// The special characters of formula texts, as bytes of the 8-bit character set. A
// QString formula text may hold them as the Latin-1 code points (QChar(30), QChar(136),
// ...) or as their Windows-1252 characters; the compiler accepts both.
inline constexpr char PiByte = '\x1E';        // the pi sign of the formula editor
inline constexpr char EulerByte = '\x88';     // Euler's number e
inline constexpr char IfDomainByte = '\xAF';  // "if" followed by it: the domain test
inline constexpr char RootSignByte = '\xFB';  // a square-root sign

// Evaluator of a defined function: sets `defined`, returns the value at x.
using TFunCallback = Extended (*)(bool& defined, tfunctie* data, Extended x);

// One built-in row.
struct TMyfundesc {
    const char* Name;
    std::uint8_t Code;
    std::int32_t ArgCount;
    std::uint8_t NeedsBracket;
    const char* Template;
    const char* Template2;
};

inline constexpr int BuiltInRowCount = 48;
extern const TMyfundesc BuiltInFunctionRows[BuiltInRowCount];

// Codes with a fixed meaning in the table.
inline constexpr std::uint8_t HorizontalCode = 100, VerticalCode = 101, ThirdCode = 102,
                              FourthCode = 103, ComplexUnitCode = 160, DefinedFunctionCode = 175,
                              FirstSequenceCode = 64;

// One entry, owned by the table that holds it.
struct TFunDesc {
    QByteArray Name;               // matched text; a defined function's is "[name]"
    std::uint8_t Code = 0;         // opcode a match produces
    std::int32_t ArgCount = 0;     // 0, 1..4, or -1 for any number
    bool NeedsBracket = false;     // matches only when "(" follows (blanks allowed)
    TFunCallback Callback = nullptr;
    tfunctie* CallbackData = nullptr;
    QString Template;              // editor template with named placeholders
    QString Template2;             // template with blanks for the define dialog's list
    bool IsSequence = false;       // set by the sequences topic on its entries

    TFunDesc() = default;
    TFunDesc(const QByteArray& name, std::uint8_t code, std::int32_t argCount, bool needsBracket,
             const QString& templ = QString(), const QString& templ2 = QString());

    static TFunDesc* Create(const QString& name, std::uint8_t code, std::int32_t argCount,
                            bool needsBracket, const QString& templ = QString(),
                            const QString& templ2 = QString());
    // A defined-function entry: no templates, no bracket rule. Callers use ArgCount 1
    // and Code 175; Invoegen then puts the name in square brackets.
    static TFunDesc* CreateCallback(const QString& name, tfunctie* data, TFunCallback callback,
                                    std::int32_t argCount, std::uint8_t code);

    QString NameText() const; // the name as a QString
};

// The ordered list of entries; every lookup takes the first match in list order.
class TNameTable {
public:
    TNameTable() = default;
    TNameTable(const TNameTable&) = delete;
    TNameTable& operator=(const TNameTable&) = delete;
    virtual ~TNameTable();

    // One entry per row 0..highIndex, in row order.
    static TNameTable* CreateFromRows(const TMyfundesc* rows, int highIndex);

    // Case-insensitive over the shorter length; equal there: length(b) - length(a).
    virtual int Compare(const QByteArray& a, const QByteArray& b) const;
    virtual QByteArray KeyOf(const TFunDesc* entry) const;
    // `text` is the rest of a formula (NUL-terminated). The first entry whose name equals
    // the first characters of text (case-insensitive) and whose bracket rule holds.
    // `advance` (when given) receives the number of characters the match covers.
    virtual bool Find(const char* text, TFunDesc*& entry, int* advance = nullptr) const;
    // Appends; a defined function (code 175) gets its trimmed name in square brackets.
    virtual void Invoegen(TFunDesc* entry);

    bool Find(const QString& text, TFunDesc*& entry) const;
    bool FindFunctie(const QString& name, TFunDesc*& entry) const;
    void VerwijderFunctie(const QString& name);
    // Registers a variable under `code` (100..103, 160), placed so that longer table
    // names that begin with it are still found first. An empty name does nothing.
    void Toevoegendomein(const QString& name, std::uint8_t code);
    void verwijderdomein(std::uint8_t code);
    QString GetDomein() const;

    // List access (the sequences topic and the document registration use these).
    int Count() const { return int(m_entries.size()); }
    TFunDesc* Entry(int index) const { return m_entries.at(index); }
    int IndexOf(const TFunDesc* entry) const { return int(m_entries.indexOf(entry)); }
    int IndexOfKey(const QString& key) const; // exact key, case-insensitive; -1 when absent
    void Insert(int index, TFunDesc* entry);  // takes ownership
    void Delete(int index);                   // removes and frees
    TFunDesc* Take(int index);                // removes without freeing; the caller owns it
    int RemoveIf(const std::function<bool(const TFunDesc&)>& pred); // frees; returns count
    void Clear();

private:
    QList<TFunDesc*> m_entries;
};

// The program's table, built from the 48 rows at start-up (through the name-table hook
// of InitProgramGlobals) and freed at program end.
extern std::unique_ptr<TNameTable> FunctionNames;
// (Re)builds FunctionNames from the built-in rows, freeing any previous table.
void BuildFunctionNames();
// FunctionNames, built first when start-up has not built it yet.
TNameTable& FunctionNameTable();

// A formula text or name in the 8-bit character set: code points below 256 are taken
// as they are (so QChar(136) is byte 136), others by their Windows-1252 byte; a
// character without one becomes "?".
QByteArray FormulaBytes(const QString& text);

// Case folding of the 8-bit character set, as the table compares names.
char FoldCase(char c);
bool SameTextPrefix(const char* text, const QByteArray& name);
// Equal names whatever their case.
bool SameText(const QByteArray& a, const QByteArray& b);

// Evaluates the defined function of an entry through its callback (the interpreter's
// road to user functions); an entry without callback is undefined.
Extended CallFunDesc(const TFunDesc* entry, bool& defined, Extended x);
