/*
 * Reads the text from left to right: NextToken skips blanks, picks the kind of token from the next
 * byte, moves Current past it and leaves the kind in PreviousKind, which ReadNumber needs for a
 * point after a name. MatchBars looks ahead with that same NextToken through the recursive
 * PairBar, then puts Current and PreviousKind back. What remains of a successful pairing is the
 * changed text, from which later calls deliver "{" and "}" as ordinary one-character kinds.
 */
#include "formula/scanner.h"

#include "formula/funtab.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Folds the text only, so word has to be given in capitals. The final length test refuses a longer
// text: "ANDY" is not "AND".
bool UpperEquals(const QByteArray& text, const char* word)
{
    qsizetype i = 0;
    for (; word[i]; ++i)
        if (i >= text.size() || FoldCase(text[i]) != word[i])
            return false;
    return i == text.size();
}

} // namespace

// Digits are not among them: where the table has no match, "a2" gives the identifier a and then
// the number 2.
bool IsIdentifierChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return IsLetter(c) || c == '\'' || u == 136 || (u >= 192 && u <= 214) || (u >= 217 && u <= 221)
        || (u >= 223 && u <= 246) || (u >= 249 && u <= 254);
}

TScanner::TScanner(const QByteArray& text, const TNameTable* names)
    : m_text(text), m_names(names ? names : &FunctionNameTable())
{
    // At answers NUL beyond the end, and NextToken takes NUL for the end, so none may remain
    // inside the text.
    const qsizetype nul = m_text.indexOf('\0');
    if (nul >= 0)
        m_text.truncate(nul);
}

void TScanner::ReadNumber(TToken& t)
{
    auto isPoint = [this](char c) { return c == '.' || (CommaIsDecimal && c == ','); };
    const char first = At(Current);
    t.Kind = TokenKind::Number;
    Extended value = 0;

    if (first == ',' && !CommaIsDecimal) {
        // Inside the brackets of "if" a comma is no decimal point; the parser refuses it.
        t.Kind = TokenKind::Comma;
        ++Current;
        return;
    }
    if (isPoint(first)) {
        ++Current;
        // PreviousKind still describes the token before this one, as NextToken updates it last. So
        // "a.5" gives a, Times, 5, while "a .5" gives a and 0.5.
        if (PreviousKind == TokenKind::Identifier && !t.BlankBefore) {
            t.Kind = TokenKind::Times; // a.b is a product
            return;
        }
        if (!IsDigit(At(Current))) {
            t.Kind = TokenKind::Times; // a point alone
            return;
        }
    } else {
        value = first - '0';
        ++Current;
        while (IsDigit(At(Current))) {
            value = value * 10 + (At(Current) - '0');
            ++Current;
        }
        if (!isPoint(At(Current))) {
            t.Value = value;
            return;
        }
        ++Current; // "3." is the number 3
    }
    // Each digit weighs a tenth of the one before: 3.25 grows from 3 to 3.2 to 3.25. With no digit
    // after the point the whole part stands.
    Extended scale = 0.1L;
    while (IsDigit(At(Current))) {
        value = value + scale * (At(Current) - '0');
        scale = scale * 0.1L;
        ++Current;
    }
    t.Value = value;
}

TToken TScanner::NextToken()
{
    TToken t;
    t.BlankBefore = At(Current) == ' ';
    while (At(Current) == ' ')
        ++Current;
    t.Position = Current;
    const int start = Current;
    const char c = At(Current);
    const auto u = static_cast<unsigned char>(c);

    auto tableToken = [&](TFunDesc* e, int advance) {
        // Moves at least one byte, even if the match reports no length; otherwise the same token
        // would come back forever.
        t.Kind = TokenKind::TableName;
        t.OpCode = e->Code;
        t.ArgCount = e->ArgCount;
        t.Entry = e;
        Current += advance > 0 ? advance : 1;
    };

    if (c == '\0') {
        t.Kind = TokenKind::End;
    } else if (IsDigit(c) || c == '.' || c == ',') {
        ReadNumber(t);
    } else if (c == '<') {
        t.Kind = TokenKind::Relation;
        ++Current;
        if (At(Current) == '=') {
            t.OpCode = 172;
            ++Current;
        } else if (At(Current) == '>') {
            t.OpCode = 174;
            ++Current;
        } else {
            t.OpCode = 165;
        }
    } else if (c == '=') {
        // Both orders of the two signs are accepted: "=<" gets the opcode of "<=" and "=>" that of
        // ">=".
        ++Current;
        if (At(Current) == '>') {
            t.Kind = TokenKind::Relation;
            t.OpCode = 173;
            ++Current;
        } else if (At(Current) == '<') {
            t.Kind = TokenKind::Relation;
            t.OpCode = 172;
            ++Current;
        } else {
            t.Kind = TokenKind::Equals;
        }
    } else if (c == '>') {
        t.Kind = TokenKind::Relation;
        ++Current;
        if (At(Current) == '=') {
            t.OpCode = 173;
            ++Current;
        } else {
            t.OpCode = 164;
        }
    } else if (c == '[') {
        TFunDesc* e = nullptr;
        int advance = 0;
        if (m_names->Find(m_text.constData() + Current, e, &advance)) {
            tableToken(e, advance);
        } else {
            t.Kind = '[';
            ++Current;
        }
    } else if (IsLetter(c) || c == '_' || c == PiByte || u >= 128) {
        TFunDesc* e = nullptr;
        int advance = 0;
        if (m_names->Find(m_text.constData() + Current, e, &advance)) {
            tableToken(e, advance);
        } else {
            t.Kind = TokenKind::Identifier;
            ++Current;
            // Stops where a table name starts, so that the next call can deliver it. If the table
            // has sin but nothing matching at the a, "asin" splits into a and sin.
            while (IsIdentifierChar(At(Current))
                   && !m_names->Find(m_text.constData() + Current, e, &advance))
                ++Current;
        }
    } else {
        // A control character whose code is one of the token kinds above would pass
        // for that kind; it gets a kind of its own, which the parser refuses.
        switch (u) {
        case 2: case 3: case 5: case 7: case 8:
            t.Kind = TokenKind::Control;
            break;
        // The byte is its own kind, which is how "*" becomes Times and "(" stays "(".
        default:
            t.Kind = u;
        }
        ++Current;
    }

    t.Text = m_text.mid(start, Current - start);
    if (t.Kind == TokenKind::Identifier
        && (UpperEquals(t.Text, "AND") || UpperEquals(t.Text, "OR") || UpperEquals(t.Text, "NOT")))
        t.Kind = TokenKind::Logical;
    PreviousKind = t.Kind;
    return t;
}

// Expects Current just behind the bar. Positions stay valid after a success, since one byte
// replaces one byte.
bool TScanner::MatchBars(const TToken& bar)
{
    const int saved = Current;
    const std::uint8_t savedKind = PreviousKind;
    const bool ok = PairBar('{', 1, bar.Position);
    Current = saved;
    PreviousKind = savedKind;
    return ok;
}

// Takes the bar at barPosition as mark, with depth bars open after it, and reads on to the next
// bar, where it calls itself. In "|a|" the first call has depth 1, the second "}" with depth 0;
// the end then confirms both and the text becomes "{a}".
bool TScanner::PairBar(char mark, int depth, int barPosition)
{
    // Refused before anything is read, so the caller can still try the bar as an opening one from
    // the same place.
    if (depth < 0)
        return false;
    bool operandExpected = mark == '{';
    int nesting = 0;
    bool ok = false;
    for (;;) {
        const TToken t = NextToken();
        // A ")" without a "(" of its own ends the search, as it closes one from before the bar.
        // The end token repeats, so unclosed parentheses are counted off one by one.
        if (t.Kind == TokenKind::End || t.Kind == ')') {
            if (nesting > 0) {
                --nesting;
                continue;
            }
            ok = depth == 0 && mark == '}';
            break;
        }
        if (t.Kind == '(') {
            ++nesting;
        } else if (t.Kind == TokenKind::Times || t.Kind == '+' || t.Kind == '-' || t.Kind == '/'
                   || t.Kind == TokenKind::Equals || t.Kind == TokenKind::TableName) {
            operandExpected = t.ArgCount > 0;
        } else if (t.Kind == '|') {
            if (nesting > 0)
                continue; // paired when the parser reaches it
            // Closing is tried first. In "|a|b|c|" the third bar cannot close, as depth would
            // become -1, so it opens, giving "{a}b{c}".
            ok = (!operandExpected && PairBar('}', depth - 1, t.Position))
                || PairBar('{', depth + 1, t.Position);
            break;
        } else {
            operandExpected = false;
        }
    }
    // Marks are written only while successful calls return, so a failed pairing leaves the text as
    // it was.
    if (ok && barPosition >= 0 && barPosition < m_text.size())
        m_text[barPosition] = mark;
    return ok;
}
