// The formula scanner: tokens of numbers, relations, names and the pairing of bars.
#include <gtest/gtest.h>

#include <vector>

#include "formula/funtab.h"
#include "formula/scanner.h"

namespace {

// Runs byte strings through TScanner and compares the tokens with expected lists. Scan collects
// tokens up to and including End, and Expect checks them against a list that leaves End out. Names
// are recognised through the global function table, so the same text can split differently once a
// variable or function is registered; the fixture rebuilds the table around its tests. In an
// expected token an opcode of 0 means "not checked", and the value counts only for numbers. Bar
// pairing is tested on the scanner directly, because it rewrites the scanner's own text.
struct Tok {
    int kind;
    const char* text;
    Extended value = 0;
    int opcode = 0;
};

std::vector<TToken> Scan(const QByteArray& text, bool commaIsDecimal = true)
{
    TScanner s(text);
    s.CommaIsDecimal = commaIsDecimal;
    std::vector<TToken> out;
    // The limit ends the loop if the scanner never reports End; the caller's checks then fail
    // instead of the test hanging.
    for (int guard = 0; guard < 100; ++guard) {
        TToken t = s.NextToken();
        // The kind is read before the token is moved into the list.
        const bool end = t.Kind == TokenKind::End;
        out.push_back(std::move(t));
        if (end)
            break;
    }
    return out;
}

class Scanner : public ::testing::Test {
protected:
    void SetUp() override { BuildFunctionNames(); }
    void TearDown() override { BuildFunctionNames(); }

    void Expect(const QByteArray& text, const std::vector<Tok>& want, bool commaIsDecimal = true)
    {
        SCOPED_TRACE(text.constData());
        const auto got = Scan(text, commaIsDecimal);
        // One more than the list, for End. It is fatal because the loop indexes both vectors by
        // the same i.
        ASSERT_EQ(got.size(), want.size() + 1);
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].Kind, want[i].kind);
            EXPECT_EQ(got[i].Text, QByteArray(want[i].text));
            if (want[i].kind == TokenKind::Number) {
                EXPECT_EQ(got[i].Value, want[i].value);
            }
            if (want[i].opcode) {
                EXPECT_EQ(got[i].OpCode, want[i].opcode);
            }
        }
        EXPECT_EQ(got.back().Kind, TokenKind::End);
    }
};

TEST_F(Scanner, Numbers)
{
    using namespace TokenKind;
    // The comparison is exact, so the expected value repeats the scanner's own arithmetic; the
    // literal 2.5L could differ in the last bit.
    Expect("2.5", {{Number, "2.5", 2 + 0.1L * 5}});
    Expect("2,5", {{Number, "2,5", 2 + 0.1L * 5}});
    // A point after digits belongs to the number even when no digit follows.
    Expect("3.", {{Number, "3.", 3}});
    Expect(".5", {{Number, ".5", 0.1L * 5}});
    Expect("120", {{Number, "120", 120}});
    Expect("2 . 3", {{Number, "2", 2}, {Times, "."}, {Number, "3", 3}});
    Expect("ab.c", {{Identifier, "ab"}, {Times, "."}, {Identifier, "c"}});
    // A point right after a name multiplies, so a 5 follows. With a blank before it, as in the
    // next case, ".5" is a number of its own.
    Expect("a.5", {{Identifier, "a"}, {Times, "."}, {Number, "5", 5}});
    Expect("a .5", {{Identifier, "a"}, {Number, ".5", 0.1L * 5}});
    Expect("1e5", {{Number, "1", 1}, {Identifier, "e"}, {Number, "5", 5}}); // no exponent notation
    // The fraction digits are scaled by repeated tenths, in extended precision.
    Expect("0.125", {{Number, "0.125", 0.1L * 1 + 0.1L * 0.1L * 2 + 0.1L * 0.1L * 0.1L * 5}});
    // Inside the brackets of "if" a comma is no decimal point.
    Expect("2,5", {{Number, "2", 2}, {Comma, ","}, {Number, "5", 5}}, false);
}

TEST_F(Scanner, RelationsAndSymbols)
{
    using namespace TokenKind;
    Expect("<=", {{Relation, "<=", 0, 172}});
    Expect("=<", {{Relation, "=<", 0, 172}});
    Expect(">=", {{Relation, ">=", 0, 173}});
    Expect("=>", {{Relation, "=>", 0, 173}});
    Expect("<>", {{Relation, "<>", 0, 174}});
    // A blank inside "<>" breaks it into two separate relations.
    Expect("< >", {{Relation, "<", 0, 165}, {Relation, ">", 0, 164}});
    // The equals sign has its own kind and is not a Relation.
    Expect("=", {{Equals, "="}});
    Expect("(+-*/;^)", {{'(', "("}, {'+', "+"}, {'-', "-"}, {Times, "*"}, {'/', "/"}, {';', ";"},
                        {'^', "^"}, {')', ")"}});
    // A character without a special role becomes a token whose kind is its own byte value, here 9.
    Expect("\t", {{9, "\t"}});
    Expect("\x05", {{Control, "\x05"}}); // never taken for a number token
    // No function q is registered, so the brackets are separate tokens.
    Expect("[q]", {{'[', "["}, {Identifier, "q"}, {']', "]"}});
}

TEST_F(Scanner, NamesAndIdentifiers)
{
    using namespace TokenKind;
    // Text keeps the spelling of the source, although both words lead to the same entry.
    Expect("SIN sin", {{TableName, "SIN", 0, 144}, {TableName, "sin", 0, 144}});
    Expect("and Or NOT", {{Logical, "and"}, {Logical, "Or"}, {Logical, "NOT"}});
    Expect("ax", {{Identifier, "ax"}});
    Expect("f''", {{Identifier, "f''"}});
    // An underscore does not join a name: it stands alone, and the digit after it starts a number.
    Expect("a_1", {{Identifier, "a"}, {Identifier, "_"}, {Number, "1", 1}});
    Expect("\xE9t\xE9", {{Identifier, "\xE9t\xE9"}});
    Expect("2\x1E", {{Number, "2", 2}, {TableName, "\x1E", 0, 180}});
    // An identifier ends where a table name begins, so a name can be cut in the middle.
    Expect("asin", {{Identifier, "a"}, {TableName, "sin", 0, 144}});

    // Once x is registered, "ax", a single identifier above, becomes a times x.
    FunctionNames->Toevoegendomein("x", HorizontalCode);
    Expect("ax", {{Identifier, "a"}, {TableName, "x", 0, 100}});
    Expect("2.5x", {{Number, "2.5", 2 + 0.1L * 5}, {TableName, "x", 0, 100}});

    const auto t = Scan("  sin")[0];
    EXPECT_TRUE(t.BlankBefore);
    // The position is an offset from 0 that skips the leading blanks.
    EXPECT_EQ(t.Position, 2);
    EXPECT_EQ(t.ArgCount, 1);
    ASSERT_NE(t.Entry, nullptr);
    EXPECT_EQ(t.Entry->Name, QByteArray("sin"));
    EXPECT_FALSE(Scan("sin")[0].BlankBefore);
}

TEST(ScannerIdentifierSet, EndsOfEachRange)
{
    // Every range of the identifier set, checked at its ends and just outside them.
    struct Case {
        // Held as int so that bytes above 127 stay positive in the table and in failure messages;
        // the cast to char may make them negative.
        int byte;
        bool identifier;
    } cases[] = {
        {'A', true}, {'Z', true}, {'a', true}, {'z', true}, {'@', false}, {'[', false}, {'`', false},
        {'{', false}, {'\'', true}, {'0', false}, {'_', false}, {135, false}, {136, true}, {137, false},
        {191, false}, {192, true}, {214, true}, {215, false}, {216, false}, {217, true}, {221, true},
        {222, false}, {223, true}, {246, true}, {247, false}, {248, false}, {249, true}, {254, true},
        {255, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIdentifierChar(static_cast<char>(c.byte)), c.identifier) << c.byte;
}

TEST_F(Scanner, DefinedFunctionNameWithBlanks)
{
    // A null callback is enough here, since scanning needs the name and not a call.
    FunctionNames->Invoegen(TFunDesc::CreateCallback("f", nullptr, nullptr, 1, DefinedFunctionCode));
    // With f registered, name and brackets form one token, and its text keeps the blanks.
    Expect("[ f ](x)", {{TokenKind::TableName, "[ f ]", 0, 175}, {'(', "("},
                        {TokenKind::Identifier, "x"}, {')', ")"}});
}

TEST_F(Scanner, BarPairing)
{
    FunctionNames->Toevoegendomein("x", HorizontalCode);
    FunctionNames->Toevoegendomein("y", VerticalCode);
    // Braces show which bars open and which close. After an operand a bar closes, so "|x||y|" is
    // two pairs; at the start or after a function name it opens, so "||x|+1|" and "|sin|x||" nest.
    // A pair may not cross a parenthesis, which rules out "|(x|)". When pairing fails, the text
    // must stay as it was.
    const struct { const char* text; const char* paired; } cases[] = {
        {"|x|+|y|", "{x}+{y}"},
        {"||x|+1|", "{{x}+1}"},
        {"|x||y|", "{x}{y}"},
        {"|sin|x||", "{sin{x}}"},
        {"2|x-1|", "2{x-1}"},
        {"(|x|)", "({x})"},
        {"|x", nullptr},
        {"x|", nullptr},
        {"|(x|)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TScanner s(c.text);
        TToken bar = s.NextToken();
        // The first bar need not be the first token, as in "2|x-1|"; the End test stops the search
        // if there is none.
        while (bar.Kind != '|' && bar.Kind != TokenKind::End)
            bar = s.NextToken();
        ASSERT_EQ(bar.Kind, '|');
        // MatchBars looks ahead through the text, so it must put the reading position back for
        // normal scanning to continue.
        const int current = s.Current;
        // One call from the first bar pairs the whole text, including a later group such as "|y|"
        // in the first case.
        const bool ok = s.MatchBars(bar);
        EXPECT_EQ(s.Current, current);
        EXPECT_EQ(ok, c.paired != nullptr);
        EXPECT_EQ(s.Text(), QByteArray(c.paired ? c.paired : c.text));
    }
}

TEST_F(Scanner, EndIsSticky)
{
    TScanner s("2+3");
    s.NextToken();
    // The "+3" still waiting is dropped, and further calls keep returning End.
    s.MoveToEnd();
    EXPECT_EQ(s.NextToken().Kind, TokenKind::End);
    EXPECT_EQ(s.NextToken().Kind, TokenKind::End);
    // The explicit length keeps the NUL and the digit behind it. The literal is split because
    // "\02" would be read as a single octal escape. The NUL ends the scan, so the 2 is not
    // delivered.
    TScanner withNul(QByteArray("1\0" "2", 3));
    EXPECT_EQ(withNul.NextToken().Kind, TokenKind::Number);
    EXPECT_EQ(withNul.NextToken().Kind, TokenKind::End);
}

} // namespace
