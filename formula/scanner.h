#pragma once
// Cuts a linear formula text into tokens for the parser, and pairs the absolute-value
// bars (a "|" both opens and closes; the pairing rewrites an opening bar to "{" and its
// partner to "}"). The scanner works on its own copy of the text, in the 8-bit
// character set of the name table.
#include <QByteArray>

#include <cstdint>

#include "formula/extended.h"

struct TFunDesc;
class TNameTable;

namespace TokenKind {
inline constexpr std::uint8_t End = 0;
inline constexpr std::uint8_t Control = 1;     // a control character whose code is a kind below
inline constexpr std::uint8_t Identifier = 2;  // a name not in the table (a parameter)
inline constexpr std::uint8_t TableName = 3;   // an entry of the name table
inline constexpr std::uint8_t Number = 5;
inline constexpr std::uint8_t Logical = 7;     // AND, OR, NOT in any case
inline constexpr std::uint8_t Relation = 8;    // OpCode: the relation's opcode
inline constexpr std::uint8_t Times = 42;      // "*", also a point used as multiplication dot
inline constexpr std::uint8_t Comma = 44;      // a comma while commas are no decimal point
inline constexpr std::uint8_t Equals = 61;     // "=" standing alone
// Any other kind is the single character with that code.
} // namespace TokenKind

struct TToken {
    int Position = 0;            // offset of the first character (blanks before excluded)
    std::uint8_t Kind = TokenKind::End;
    Extended Value = 0;          // a number token's value
    std::uint8_t OpCode = 0;     // a table token's entry code; a relation's opcode
    QByteArray Text;             // the characters of the token
    std::int32_t ArgCount = 0;   // a table token's entry ArgCount
    bool BlankBefore = false;    // at least one blank preceded the token
    TFunDesc* Entry = nullptr;   // the matched entry of a table token
};

class TScanner {
public:
    // Scans `text` up to its first NUL. `names` is the table to look names up in
    // (FunctionNames when null).
    explicit TScanner(const QByteArray& text, const TNameTable* names = nullptr);
    virtual ~TScanner() = default;

    virtual TToken NextToken();

    // Pairs the bar `bar` (met where an operand is expected) with a closing partner and
    // rewrites the text on success. Current is the same before and after.
    bool MatchBars(const TToken& bar);

    // After this every token is the end token.
    void MoveToEnd() { Current = int(m_text.size()); }
    const QByteArray& Text() const { return m_text; }

    int Current = 0;                 // next character to read (offset from the start)
    std::uint8_t PreviousKind = 1;   // kind of the last token delivered
    bool CommaIsDecimal = true;      // a comma reads as a decimal point

private:
    bool PairBar(char mark, int depth, int barPosition);
    char At(int i) const { return i < m_text.size() ? m_text[i] : '\0'; }
    void ReadNumber(TToken& t);

    QByteArray m_text;
    const TNameTable* m_names;
};

// The characters that continue an identifier.
bool IsIdentifierChar(char c);
