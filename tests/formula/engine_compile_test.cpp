// The compiler: golden byte codes and constants, the exact messages, the rules on
// equations, parameters and domains, and the refusals of what the code cannot hold.
#include <gtest/gtest.h>

#include <vector>

#include "formula/funtab.h"
#include "formula/parser.h"
#include "formula/scanner.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The value the scanner reads for a number text.
Extended Scanned(const char* text)
{
    // Tests compare constants exactly, and the scanner's arithmetic on decimals may differ from
    // the compiler's literal in the last bits. Taking the expected value from the scanner avoids
    // that difference.
    TScanner s(text);
    return s.NextToken().Value;
}

QString Hex(const std::vector<std::uint8_t>& code)
{
    QStringList parts;
    for (std::uint8_t b : code)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(' ');
}

// In order: the horizontal variable, the vertical one, and the third and fourth, which are unused
// here.
const TCompileNames XY{QStringLiteral("x"), QStringLiteral("y"), QString(), QString()};

class Compile : public ::testing::Test {
protected:
    // The function table is global, and a compilation puts its variable names into it. A fresh
    // table before and after each test also removes the functions a test adds itself, such as f
    // and g further on.
    void SetUp() override { BuildFunctionNames(); }
    void TearDown() override { BuildFunctionNames(); }

    static void ExpectClean()
    {
        for (int i = 0; i < FunctionNames->Count(); ++i) {
            // Codes 100 to 103 are 64 to 67 in hex, the range in which the variables appear in the
            // byte codes: x is 64, a third and fourth variable are 66 and 67. An entry left behind
            // would make the name known to a later compilation.
            const int code = FunctionNames->Entry(i)->Code;
            EXPECT_FALSE(code >= 100 && code <= 103) << "variable left in the table";
        }
    }
};

// An empty code text stands for a formula that must be refused. The constants are listed from slot
// 1, as slot 0 is not used for them.
struct Golden {
    const char* text;
    const char* code;
    std::vector<Extended> constants; // slots 1..ConstantCount
};

// Operands come before their operator. In 3x^2-1 the code loads slot 1 (3) and x (64), then slots
// 2 and 3 (1 and 2) as the exponent's denominator and numerator. B7 raises to that power, 82
// multiplies, slot 4 (1) is loaded, 80 subtracts and 00 ends the code. The exponent is kept as a
// fraction, so x^(2/-3) stores 3 and -2, with the sign moved to the numerator.
TEST_F(Compile, GoldenCode)
{
    // In an if, AA and AB are followed by an offset counted from the offset byte itself. For
    // if(x<0; -x; x) the 05 at position 4 leads to position 9, the else branch, and the 02 at
    // position 8 leads to the closing 00. In grad and area the byte after B2 or B3 leads in the
    // same way to the closing B2 or B3 behind the inline function. Their other arguments are
    // compiled first and so take the lower slots.
    const Golden cases[] = {
        {"3x^2-1", "01 64 02 03 B7 82 04 80 00", {3, 1, 2, 1}},
        {"if(x<0; -x; x)", "64 01 A5 AA 05 64 9E AB 02 64 00", {0}},
        {"min(1;2;3)", "01 02 03 B5 B5 85 00", {1, 2, 3}},
        {"min(1;2)+max(4;5;6)", "01 02 B5 85 03 04 05 B5 B5 86 81 00", {1, 2, 4, 5, 6}},
        {"x^2 = y", "64 01 02 B7 00", {1, 2}},
        {"y = x^2", "64 01 02 B7 00", {1, 2}},
        {"sin 2x", "01 64 82 90 00", {2}},
        {"sin 2 x", "01 90 64 82 00", {2}},
        {"sin(x)cos(x)", "64 90 64 91 82 00", {}},
        {"-x^2", "64 01 02 B7 9E 00", {1, 2}},
        {"-2x", "01 64 82 00", {-2}},
        {"6/2x", "01 64 82 00", {3}},
        {"2x/3", "01 64 82 02 83 00", {2, 3}},
        {"x^(1/2)", "64 01 02 B7 00", {2, 1}},
        {"x^-2", "64 01 02 B7 00", {1, -2}},
        {"x^(2/-3)", "64 01 02 B7 00", {3, -2}},
        {"x^2^3", "64 01 02 B7 03 04 B7 00", {1, 2, 1, 3}},
        {"sin^2 x", "64 90 01 02 B7 00", {1, 2}},
        {"2^x", "64 01 95 82 94 00", {2}},
        {"x^0.5", "01 64 95 82 94 00", {0.5L}},
        {"e^x", "64 A3 95 82 94 00", {}},
        {"2pi", "01 B4 82 00", {2}},
        {"2\x1E", "01 B4 82 00", {2}},
        {"\x88", "A3 00", {}},
        {"\xFB x", "64 97 00", {}},
        {"|x-1|", "64 01 80 89 00", {1}},
        {"abs (x)", "64 89 00", {}},
        {"absoluut(x)", "64 CB 00", {}},
        {"1/0", "01 02 83 00", {1, 0}},
        {"grad(x^2;3;0.001)", "01 02 B5 B2 05 64 03 04 B7 B2 00", {3, Scanned("0.001"), 1, 2}},
        {"area(x;0;1;0.25)", "01 02 03 B5 B5 B3 02 64 B3 00", {0, 1, 0.25L}},
        {"^2log(8)", "01 95 02 95 83 00", {8, 2}},
        {"_nlog(2;8)", "01 02 B5 BE 00", {2, 8}},
        {"_nwortel(3;x)", "01 64 B5 C9 00", {3}},
        {"_breuk(x;2)", "64 01 B5 B6 00", {2}},
        {"if\xAF(0;1)", "01 02 B5 9F 00", {0, 1}},
        {"fac(3)+bin(4;2)", "01 BA 02 03 B5 BB 81 00", {3, 4, 2}},
        {"x<>1", "", {}}, // a relation is no formula outside if
        {"if(x>=1 and not (x=2); 1; 0)", "64 01 AD 64 02 A2 A8 A6 AA 04 03 AB 02 04 00", {1, 2, 1, 0}},
        {"+x", "64 A1 00", {}},
    };
    // Blanks matter in some cases: "sin 2x" is the sine of 2x, while "sin 2 x" is sin(2) times x.
    // Constants fold where they meet, so 6/2x starts with a single 3, but in -x^2 the minus is
    // applied after the power.
    for (const Golden& c : cases) {
        SCOPED_TRACE(c.text);
        const TCompileOutput out = CompileFormula(QString::fromLatin1(c.text), XY);
        if (!*c.code) {
            EXPECT_FALSE(out.Ok);
            continue;
        }
        ASSERT_TRUE(out.Ok) << out.Message.toStdString();
        EXPECT_EQ(Hex(out.Code.Code), QString::fromLatin1(c.code));
        // Asserted before the loop, so that a wrong count stops the test before slots are
        // compared.
        ASSERT_EQ(out.Code.ConstantCount, int(c.constants.size()));
        for (size_t i = 0; i < c.constants.size(); ++i)
            EXPECT_EQ(out.Code.Constants[i + 1], c.constants[i]) << "slot " << i + 1;
        // With no calls to defined functions, the first reference slot lies just past the
        // constants.
        EXPECT_EQ(out.Code.FirstReferenceSlot, out.Code.ConstantCount + 1);
        EXPECT_EQ(out.Code.Constants.size(), 300u);
    }
    ExpectClean();
}

// Exact fractions, mixed numbers and folding as reals.
TEST_F(Compile, ConstantFolding)
{
    // A number directly before _breuk is the whole part of a mixed number, so 2 _breuk(1;2) is 2.5
    // and the minus in -2 _breuk(3;4) covers both parts. Before an ordinary fraction or after
    // brackets it is a product: 2 3/4 is 1.5 and (1+1)_breuk(1;2) is 1. Sums past 2147483647 must
    // go on as reals instead of wrapping round. The expected 0.2 is written as 2 * 0.1 because the
    // comparison is exact.
    const struct { const char* text; Extended value; } cases[] = {
        {"1/3+1/6", 0.5L},
        {"2/3", 2.0L / 3},
        {"1-1/3", 2.0L / 3},
        {"0.1+0.2", (0.1L) + (2 * 0.1L)},
        {"100000*100000", 1e10L},
        {"2147483646+1", 2147483647.0L},
        {"2147483647+1", 2147483648.0L},
        {"2 _breuk(1;2)", 2.5L},
        {"2  _breuk(3 ; 4)", 2.75L},
        {"-2 _breuk(3;4)", -2.75L},
        {"_breuk(3;4)", 0.75L},
        {"2(3)", 6},
        {"2(1/2)", 1},
        {"2 3/4", 1.5L},
        {"2*_breuk(1;2)", 1},
        {"(1+1)_breuk(1;2)", 1},
        {"-(-3)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TCompileOutput out = CompileFormula(QString::fromLatin1(c.text), XY);
        ASSERT_TRUE(out.Ok) << out.Message.toStdString();
        // One constant load and the end: nothing is left to compute when the formula is evaluated.
        EXPECT_EQ(Hex(out.Code.Code), "01 00");
        EXPECT_EQ(out.Code.Constants[1], c.value);
    }
}

TEST_F(Compile, Parameters)
{
    TCompileOutput out = CompileFormula("c*x + b*a", XY);
    ASSERT_TRUE(out.Ok);
    ASSERT_TRUE(out.Parameters.has_value());
    EXPECT_EQ(*out.Parameters, (QStringList{"a", "b", "c"}));
    // Parameters take the first slots in sorted order, not in order of appearance: a, b and c get
    // 1, 2 and 3, so c*x starts with 03.
    EXPECT_EQ(Hex(out.Code.Code), "03 64 82 02 01 82 81 00");
    EXPECT_EQ(out.Code.ConstantCount, 3);

    out = CompileFormula("A*a+2", XY);
    ASSERT_TRUE(out.Ok);
    // Upper and lower case name the same parameter, so it has one slot, loaded twice, and the
    // constant 2 follows in slot 2.
    EXPECT_EQ(*out.Parameters, QStringList{"a"});
    EXPECT_EQ(Hex(out.Code.Code), "01 01 82 02 81 00");
    EXPECT_EQ(out.Code.ConstantCount, 2);

    out = CompileFormula("pi*E", XY); // the names e and pi are constants
    ASSERT_TRUE(out.Ok);
    EXPECT_TRUE(out.Parameters->isEmpty());
    EXPECT_EQ(Hex(out.Code.Code), "B4 A3 82 00");

    out = CompileFormula(QString::fromLatin1("b\xE9ta+beta+a+b"), XY); // accents sort beside their letter
    ASSERT_TRUE(out.Ok);
    EXPECT_EQ(*out.Parameters, (QStringList{"a", "b", "beta", QString::fromLatin1("b\xE9ta")}));

    TCompileRules noParameters;
    noParameters.AllowParameters = false;
    out = CompileFormula("a", XY, noParameters);
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.Message, "parameters niet toegestaan");
    // A refusal gives no parameter list at all, which differs from the empty list of a formula
    // without parameters.
    EXPECT_FALSE(out.Parameters.has_value());
    EXPECT_EQ(out.Code.ConstantCount, 0);
    EXPECT_TRUE(out.Code.Code.empty());

    // Compiled again with the default rules, to show that the refusal just before leaves nothing
    // behind.
    out = CompileFormula("a", XY);
    ASSERT_TRUE(out.Ok);
    EXPECT_EQ(*out.Parameters, QStringList{"a"});
    EXPECT_EQ(out.Code.ConstantCount, 1);
    EXPECT_EQ(Hex(out.Code.Code), "01 00");
}

TEST_F(Compile, Messages)
{
    // Read as UTF-8 because of the accents, whereas the formula texts in this test are read as
    // Latin-1, one character per byte.
    const QString vertical = QString::fromUtf8("de verticale variabele moet óf links óf rechts van =-teken");
    // The part after "ipv" is the text of the token found. At the end of the formula that is
    // empty, and for some tokens it is a control character instead of what was typed: x<2 within
    // brackets reports \x08.
    const struct { const char* text; QString message; } cases[] = {
        {"y = y", vertical},
        {"x = 2", vertical},
        {"x + y", vertical},
        {"2y = x", vertical},
        {"if(x<0; 1)", "foute formule"},
        {"if((x+1)^2<4; 1; 0)", "; verwacht ipv ^"},
        {"2)", "  verwacht ipv )"},
        {"(2", ") verwacht ipv "},
        {"2^3^2", "  verwacht ipv ^"},
        {"(2 x", ") verwacht ipv "},
        {"min(1;2", ") verwacht ipv "},
        {"(x q", ") verwacht ipv "},
        {"(x=2)", ") verwacht ipv ="},
        {"(x<2)", ") verwacht ipv \x08"},
        {"(x and 2)", ") verwacht ipv \x07"},
        {"x ; 2", "  verwacht ipv ;"},
        {"_breuk 1", "( verwacht ipv \x05"},
        {"rational x", "( verwacht ipv \x03"},
        {"bin(2)", "foute formule"},
        {"", "foute formule"},
        {"2+", "foute formule"},
        {")", "dit symbool wordt niet verwacht: )"},
        {"2*;", "dit symbool wordt niet verwacht: ;"},
        {"x+\t", "dit symbool wordt niet verwacht: \t"},
        {"and", "dit symbool wordt niet verwacht: and"},
        {"<3", "dit symbool wordt niet verwacht: <"},
        {"\x03", "dit symbool wordt niet verwacht: \x03"},
        {"[g](x)", "[ wordt niet gevolgd door een geldige gebruikersfunctie"},
        {"^2 sin(x)", "logaritme verwacht"},
        {"|x", "fout absoluut teken"},
        {"x|", "fout absoluut teken"},
        {"|x+|y||", "fout absoluut teken"},
        // A comma inside if(...) is no decimal point and no separator.
        {"if(x<0; 1,5; 2)", "foute formule"},
        {"if(x<,5; 1; 2)", "foute formule"},
        {"if(x<0 , 1; 2)", "foute formule"},
        {"if(x<0;1;2),5", "foute formule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TCompileOutput out = CompileFormula(QString::fromLatin1(c.text), XY);
        EXPECT_FALSE(out.Ok);
        EXPECT_EQ(out.Message, c.message);
        // A refused formula must not leave half a code or a constant count that a caller could
        // take for a result.
        EXPECT_TRUE(out.Code.Code.empty());
        EXPECT_EQ(out.Code.ConstantCount, 0);
    }
    ExpectClean();
    // Only the first error survives, and a long token is cut to the message length.
    const TCompileOutput out = CompileFormula(")" + QString(240, 'q'), XY);
    EXPECT_EQ(out.Message, "dit symbool wordt niet verwacht: )");
    // Together 249 characters, so the text is parsed and not refused for its length. The message
    // quotes one bracket, not the whole row: 33 characters of text and the bracket make 34.
    EXPECT_EQ(CompileFormula("2*" + QString(249 - 2, ')'), XY).Message.size(), 34);
}

TEST_F(Compile, CommaIsDecimalOutsideIf)
{
    // The expected 2.5 is written as 2 + 0.1 * 5, following the way the scanner adds up decimals,
    // so that an exact comparison holds.
    const struct { const char* text; const char* code; std::vector<Extended> constants; } cases[] = {
        {"2,5x", "01 64 82 00", {2 + 0.1L * 5}},
        {"if(x<0; 1.5; 2)", "64 01 A5 AA 04 02 AB 02 03 00", {0, 1 + 0.1L * 5, 2}},
        // Inside if, another function's brackets turn the comma back into a point.
        {"if(x<min(1;2); 1,5; 2)", "64 01 02 B5 85 A5 AA 04 03 AB 02 04 00", {1, 2, 1 + 0.1L * 5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TCompileOutput out = CompileFormula(QString::fromLatin1(c.text), XY);
        ASSERT_TRUE(out.Ok) << out.Message.toStdString();
        EXPECT_EQ(Hex(out.Code.Code), QString::fromLatin1(c.code));
        // Looks only at the listed slots; their number is already fixed by the slot bytes in the
        // code.
        for (size_t i = 0; i < c.constants.size(); ++i)
            EXPECT_EQ(out.Code.Constants[i + 1], c.constants[i]);
    }
}

TEST_F(Compile, EquationRules)
{
    TCompileRules noEquation;
    noEquation.AllowEquation = false;
    TCompileOutput out = CompileFormula("x^2 = y", XY, noEquation);
    EXPECT_FALSE(out.Ok);
    EXPECT_TRUE(out.Message.isEmpty()); // refused without a message: Ok tells it

    TCompileRules needEquation;
    needEquation.RequireEquation = true;
    out = CompileFormula("x^2", XY, needEquation);
    EXPECT_FALSE(out.Ok);
    EXPECT_TRUE(out.Message.isEmpty());
    out = CompileFormula("y = 2x", XY, needEquation);
    EXPECT_TRUE(out.Ok);
    // The same code as for 2x alone: the vertical variable and the equals sign are checked and
    // then dropped.
    EXPECT_EQ(Hex(out.Code.Code), "01 64 82 00");

    // Without a vertical variable an equation has no side to keep.
    out = CompileFormula("y = 2x", TCompileNames{"x", "", "", ""});
    EXPECT_FALSE(out.Ok);

    // Third and fourth variables.
    out = CompileFormula("t+u*v", TCompileNames{"t", "", "u", "v"});
    ASSERT_TRUE(out.Ok);
    EXPECT_EQ(Hex(out.Code.Code), "64 66 67 82 81 00");
    ExpectClean();
}

TEST_F(Compile, DomainTest)
{
    TCompileRules domain;
    domain.DomainFrom = 0;
    domain.DomainTo = 1;
    TCompileOutput out = CompileFormula("x", XY, domain);
    ASSERT_TRUE(out.Ok);
    // The domain becomes a factor in front of the formula: slots 1 and 2 hold the bounds, 9F tests
    // x against them, and 82 multiplies the outcome by the formula's value.
    EXPECT_EQ(Hex(out.Code.Code), "01 02 9F 64 82 00");
    EXPECT_EQ(out.Code.Constants[1], 0);
    EXPECT_EQ(out.Code.Constants[2], 1);

    // The missing lower bound is still stored, as -NoValue, so the code has the same shape with
    // one bound as with two.
    domain.DomainFrom = -NoValue; // one bound is enough
    domain.DomainTo = 2.5L;
    out = CompileFormula("a", XY, domain);
    ASSERT_TRUE(out.Ok);
    // The parameter a has slot 1, so the bounds move up to slots 2 and 3.
    EXPECT_EQ(Hex(out.Code.Code), "02 03 9F 01 82 00");
    EXPECT_EQ(out.Code.Constants[2], -NoValue);
    EXPECT_EQ(out.Code.Constants[3], 2.5L);
}

TEST_F(Compile, LengthLimit)
{
    const QString sum250 = QStringLiteral("1") + QStringLiteral("+x").repeated(124) + QStringLiteral("+");
    // One digit, 124 times "+x" and a last "+" make 250 characters, the longest text that is still
    // parsed. The message below proves the parsing, because a text that is too long is refused
    // without one.
    ASSERT_EQ(sum250.size(), 250);
    TCompileOutput out = CompileFormula(sum250 + "", XY);
    EXPECT_FALSE(out.Ok); // parsed: ends in "+"
    EXPECT_EQ(out.Message, "foute formule");

    // Trailing blanks count towards the length, so one more blank makes this otherwise valid
    // formula too long.
    const QString exact = QStringLiteral("x") + QString(249, ' ');
    EXPECT_TRUE(CompileFormula(exact, XY).Ok);
    out = CompileFormula(exact + " ", XY);
    EXPECT_FALSE(out.Ok);
    EXPECT_TRUE(out.Message.isEmpty());
    EXPECT_TRUE(out.Code.Code.empty());
    EXPECT_EQ(out.Code.ConstantCount, 0);
    ExpectClean();
}

TEST_F(Compile, RefusesWhatTheCodeCannotHold)
{
    // 31 slots fit, 32 do not (x first, so that nothing folds).
    const QString ones31 = QStringLiteral("x") + QStringLiteral("+1").repeated(31);
    // Equal constants are not shared, so these 31 ones fill slots 1 to 31. A load is the slot
    // number itself as a byte, and a call to a defined function is 20 hex plus its slot, so a slot
    // 32 would run into the codes for calls.
    EXPECT_TRUE(CompileFormula(ones31, XY).Ok);
    TCompileOutput out = CompileFormula(ones31 + "+1", XY);
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.Message, "formule te ingewikkeld");
    EXPECT_TRUE(out.Code.Code.empty());

    // A branch longer than its offset byte can span.
    out = CompileFormula("if(x<0;" + QString(200, 'x') + ";1)", XY);
    // A product of 200 factors takes 200 loads and 199 multiplications, 399 bytes, while an offset
    // byte reaches no further than 255.
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.Message, "formule te ingewikkeld");
    // With 100 factors the branch is 199 bytes. With the jump behind it and the offset byte itself
    // the distance is 202, which fits.
    EXPECT_TRUE(CompileFormula("if(x<0;" + QString(100, 'x') + ";1)", XY).Ok);

    // An inline function longer than its length byte.
    out = CompileFormula("grad(" + QString(200, 'x') + ";1;1)", XY);
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.Message, "formule te ingewikkeld");

    // A stacked fraction with denominator 0 fails without a message.
    out = CompileFormula("_breuk(1;0)", XY);
    // Unlike 1/0 with a slash, which compiles to a division and is left to the evaluation.
    EXPECT_FALSE(out.Ok);
    EXPECT_TRUE(out.Message.isEmpty());

    // Deep nesting within the length limit compiles.
    EXPECT_TRUE(CompileFormula(QString(124, '(') + "x" + QString(124, ')'), XY).Ok);
    // With 249 signs and x this is exactly 250 characters, so it combines the deepest nesting of
    // signs with the length limit.
    EXPECT_TRUE(CompileFormula(QString(249, '-') + "x", XY).Ok);
}

Extended Constant7(bool& defined, tfunctie*, Extended)
{
    // The tests only compile calls to this function, so its value does not matter to them. It
    // serves to make a valid table entry.
    defined = true;
    return 7;
}

TEST_F(Compile, DefinedFunctionCalls)
{
    // Added to the global table; TearDown rebuilds that table, so f and g do not reach other
    // tests.
    FunctionNames->Invoegen(TFunDesc::CreateCallback("f", nullptr, &Constant7, 1, DefinedFunctionCode));
    FunctionNames->Invoegen(TFunDesc::CreateCallback("g", nullptr, &Constant7, 1, DefinedFunctionCode));
    TFunDesc* f = nullptr;
    TFunDesc* g = nullptr;
    // Fetches the entries as the table holds them, because the references in the compiled code are
    // compared by pointer.
    ASSERT_TRUE(FunctionNames->FindFunctie("f", f));
    ASSERT_TRUE(FunctionNames->FindFunctie("g", g));

    TCompileOutput out = CompileFormula("[f](x)+[ f ](2)+[g](x)", XY);
    ASSERT_TRUE(out.Ok) << out.Message.toStdString();
    // The constant 2 has slot 1 and the functions come after the constants: f in slot 2 and g in
    // slot 3, called by the bytes 22 and 23. Both calls of f share one slot. ConstantCount
    // includes these reference slots, so it is 3.
    EXPECT_EQ(Hex(out.Code.Code), "64 22 01 22 81 64 23 81 00");
    EXPECT_EQ(out.Code.ConstantCount, 3);
    EXPECT_EQ(out.Code.FirstReferenceSlot, 2);
    EXPECT_EQ(out.Code.Reference(2), f);
    EXPECT_EQ(out.Code.Reference(3), g);
    EXPECT_EQ(out.Code.Constants[2], 0); // the slot carries no address
    EXPECT_EQ(out.Code.Constants[3], 0);
    // This list has an entry per call, so f is in it twice although it has one slot. The first
    // position is 1 because the name follows the bracket at position 0.
    ASSERT_EQ(out.References.size(), 3u);
    EXPECT_EQ(out.References[0].Position, 1);
    EXPECT_EQ(out.References[0].Entry, f);
    EXPECT_EQ(out.References[1].Entry, f);
    EXPECT_EQ(out.References[2].Entry, g);

    out = CompileFormula("[f]", XY); // the argument is the horizontal variable
    ASSERT_TRUE(out.Ok);
    // No constants precede it here, so the reference takes slot 1 and the call byte is 21.
    EXPECT_EQ(Hex(out.Code.Code), "64 21 00");

    // A refused compilation keeps no references.
    out = CompileFormula("[f](x)+y", XY);
    EXPECT_FALSE(out.Ok);
    EXPECT_TRUE(out.References.empty());
}

TEST_F(Compile, ConstantsKeepWhatTheyHeld)
{
    TCompileOutput out;
    // Slots 0 to 4 hold a recognisable 9. Compiling enlarges the array to 300 and fills just the
    // new part with 0, so slot 4 keeps its 9 and slot 5 is 0.
    out.Code.Constants.assign(5, 9);
    ASSERT_TRUE(CompileFormula("a*x+1", XY, TCompileRules{}, out));
    ASSERT_EQ(out.Code.Constants.size(), 300u);
    EXPECT_EQ(out.Code.Constants[1], 9); // the parameter slot: the caller's value
    // A constant from the formula does overwrite its slot, in contrast to the parameter before it.
    EXPECT_EQ(out.Code.Constants[2], 1);
    EXPECT_EQ(out.Code.Constants[4], 9);
    EXPECT_EQ(out.Code.Constants[5], 0);
}

TEST_F(Compile, ConstantExpressions)
{
    // This evaluator accepts less than the compiler: 2^3, abs(2) and the name e are refused,
    // though the character \x88 gives that constant. An equation yields a truth value, so 2=2 is
    // 1. Failures give NoValue as well as a false flag, also for 1/0 and the root of -1.
    const struct { const char* text; bool ok; Extended value; } cases[] = {
        {"2/3", true, 2.0L / 3},
        {"2\x1E", true, 2 * 3.141592653589793238462643383279502884L},
        {"-\x1E/2", true, -3.141592653589793238462643383279502884L / 2},
        {"\x88", true, 2.718281828459045235360287471352662498L},
        {"2+3*4", true, 14},
        {"2,5", true, 2 + 0.1L * 5},
        {"sin(0)+cos(0)", true, 1},
        {"sqrt(16)", true, 4},
        {"2=2", true, 1},
        {"1/0", false, NoValue},
        {"sqrt(-1)", false, NoValue},
        {"2^3", false, NoValue},
        {"x", false, NoValue},
        {"e", false, NoValue},
        {"abs(2)", false, NoValue},
        {"", false, NoValue},
        {"2)", false, NoValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Must be true on entry, since the function takes the flag's old value into account and
        // does not set it afresh.
        bool ok = true;
        const Extended v = EvaluateConstantExpression(QString::fromLatin1(c.text), ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(v, c.value);
    }
    bool ok = false; // the caller's flag is where folding starts
    EXPECT_EQ(EvaluateConstantExpression("2", ok), NoValue);
    ok = true;
    // The limit here is 255 characters, not the compiler's 250: 255 blanks and a digit are
    // refused, 254 and a digit are read.
    EXPECT_EQ(EvaluateConstantExpression(QString(255, ' ') + "2", ok), NoValue);
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(EvaluateConstantExpression(QString(254, ' ') + "2", ok), 2);
    EXPECT_TRUE(ok);
    // Variable names a compilation registered are gone afterwards.
    CompileFormula("x", XY);
    ok = true;
    EXPECT_EQ(EvaluateConstantExpression("x", ok), NoValue);
    EXPECT_FALSE(ok);
}

} // namespace
