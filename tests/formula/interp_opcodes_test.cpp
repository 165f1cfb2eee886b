// The interpreter on hand-assembled code, one table per group of opcodes, with the
// points where each group is undefined. Every case also runs entirely in Extended: both
// roads must agree (to double's precision) and be undefined at the same points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/formula/interp_asm.h"

namespace {

// The sentinel has to equal itself, because Check picks the undefined branch with ==; a NaN here
// would never match and every undefined row would be tested as an ordinary value.
constexpr Extended U = NoValue; // expected: undefined
// The L suffix matters: without it the literal would first be rounded to double, and the rows with
// tolerances near 1e-18 would compare against a value that is wrong from about the 17th digit.
constexpr Extended PiL = 3.14159265358979323846264338327950288L;
constexpr Extended EL = 2.71828182845904523536028747135266250L;

// Rows fill this by position, so the field order is part of every table below. A row that leaves
// out the last member gets the default tolerance.
struct Case {
    std::string name;
    TCompiledCode code;
    Extended x;
    Extended expected; // U for undefined
    // Relative when the expected value exceeds 1 in magnitude, absolute otherwise. Zero demands an
    // exact result.
    Extended tolerance = 1e-15L;
};

// Runs each case on both roads, first compares the roads with each other, then compares the
// RunCode result with the expected value. All checks are EXPECT, so one failing row does not hide
// the rows after it.
void Check(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const TResult r = RunCode(c.code, c.x);
        const TResult e = RunExtended(c.code, c.x);
        EXPECT_EQ(r.defined, e.defined) << c.name << ": the double and the Extended road disagree";
        // When either road is undefined there is no number to compare, and the flag check above
        // has already reported any disagreement.
        if (r.defined && e.defined) {
            // Relative above 1, absolute below, so results near zero are not held to an impossible
            // relative error. For 13! = 6227020800 the roads may differ by about 6e-4; for 0.5 by
            // 1e-13.
            const Extended scale = std::fabs(e.value) > 1 ? std::fabs(e.value) : 1;
            EXPECT_LE(std::fabs(r.value - e.value), 1e-13L * scale)
                << c.name << ": " << static_cast<double>(r.value) << " against " << static_cast<double>(e.value);
        }
        // An undefined result must also carry NoValue, so callers that look at the value alone are
        // covered as well as those that read the flag.
        if (c.expected == U) {
            EXPECT_FALSE(r.defined) << c.name << " at " << static_cast<double>(c.x);
            EXPECT_EQ(r.value, NoValue) << c.name;
        } else {
            EXPECT_TRUE(r.defined) << c.name << " at " << static_cast<double>(c.x);
            // Scaled like the comparison of the roads, but by the expected value: expecting 9 with
            // tolerance 1e-18 allows 9e-18, far less than the spacing of doubles near 9, so a
            // result rounded to double must hit 9 exactly.
            const Extended tol = c.tolerance * (std::fabs(c.expected) > 1 ? std::fabs(c.expected) : 1);
            EXPECT_LE(std::fabs(r.value - c.expected), tol)
                << c.name << " at " << static_cast<double>(c.x) << ": " << static_cast<double>(r.value);
        }
    }
}

TCompiledCode Unary(std::uint8_t op) { return Assemble({Op::X, op}); }
// The constant is pushed first and is therefore the left operand, with x on the right: Binary(7,
// Op::Minus) at x = 2 gives 7 - 2 = 5, and Binary(5, Op::Bin) at 2 gives 5 over 2.
TCompiledCode Binary(Extended l, std::uint8_t op) { return Assemble({K{l}, Op::X, op}); }

TEST(InterpreterArithmetic, OperatorsAndTheirFaults)
{
    // RationalPower pops numerator, denominator and base, so the constants 1 and 2 after x mean
    // x^(2/1); at -1.5 the first formula gives 3 * 2.25 - 1 = 5.75. A final result may be as large
    // as 1e10 inclusive: 1 / 1e-10 is still defined, while 1 / 1e-11 and 1.5e10 are not.
    Check({
        {"3x^2-1", Assemble({K{3}, Op::X, K{1}, K{2}, Op::RationalPower, Op::Times, K{1}, Op::Minus}), 2, 11},
        {"3x^2-1", Assemble({K{3}, Op::X, K{1}, K{2}, Op::RationalPower, Op::Times, K{1}, Op::Minus}), -1.5L, 5.75L},
        {"7-x", Binary(7, Op::Minus), 2, 5},
        {"7+x", Binary(7, Op::Plus), 2, 9},
        {"7*x", Binary(7, Op::Times), 2, 14},
        {"7/x", Binary(7, Op::Divide), 2, 3.5L},
        {"1/x at 0", Binary(1, Op::Divide), 0, U},
        {"1/x above the limit", Binary(1, Op::Divide), 1e-11L, U},
        {"1/x at the limit", Binary(1, Op::Divide), 1e-10L, 1e10L},
        {"200 as divide", Binary(1, Op::Divide2), 4, 0.25L},
        {"200 by 0", Binary(1, Op::Divide2), 0, U},
        {"fraction", Binary(3, Op::Fraction), 4, 0.75L},
        {"fraction by 0", Binary(3, Op::Fraction), 0, U},
        {"sqr", Unary(Op::Sqr), -3, 9},
        {"negate", Unary(Op::Negate), 2, -2},
        {"unary plus and unused numbers are no-ops",
            Assemble({Op::X, Op::UnaryPlus, Raw{104}, Raw{127}, Raw{160}, Raw{169}, Raw{175}, Raw{185},
                Raw{191}, Raw{199}, Raw{202}, Raw{205}, Raw{255}, Op::Vertical}),
            4, 4},
        {"e and pi", Assemble({Op::E, Op::Pi, Op::Plus}), 0, EL + PiL},
        {"result magnitude above 1e10", Binary(1e10L, Op::Times), 1.5L, U},
    });
}

TEST(InterpreterArithmetic, ExtendedRangeOfIntermediates)
{
    // Intermediates may leave the range of double as long as the final result is acceptable.
    // exp(1000) is about 2e434 and exp(-1380) about 5e-600, both impossible in a double, yet the
    // quotient is e and the product about 4.7. exp(12000) is about 1e5211, beyond even the
    // extended range, so it is undefined.
    Check({
        {"exp(x)/exp(x-1)", Assemble({Op::X, Op::Exp, Op::X, K{1}, Op::Minus, Op::Exp, Op::Divide}), 1000, EL, 1e-15L},
        {"e^-x * e^x", Assemble({Op::E, Op::X, Op::Negate, Op::Power, Op::E, Op::X, Op::Power, Op::Times}), 800, 1, 1e-15L},
        {"exp(-x)*1e300*1e300", Assemble({Op::X, Op::Negate, Op::Exp, K{1e300L}, Op::Times, K{1e300L}, Op::Times}), 1380,
            std::exp(-1380.0L) * 1e600L, 1e-14L},
        {"ln(exp(x))", Assemble({Op::X, Op::Exp, Op::Ln}), 2000, 2000, 1e-18L},
        {"exp overflowing the extended range", Unary(Op::Exp), 12000, U},
    });
}

TEST(InterpreterFunctions, Elementary)
{
    // Zeros of sin and cos get 2e-16 because pi rounded to double leaves sin(pi) near 1.2e-16. For
    // the same reason tan(pi/2) is not infinite but huge, and falls to the limit on results. Int
    // rounds down, so -2.5 gives -3; rows that end in Int prove that a root is not a hair below
    // the whole number, since 3.999... would give 3. The exp(-1000) row accepts 0 too, as its
    // tolerance is absolute.
    Check({
        {"sin", Unary(Op::Sin), 0.5L, std::sin(0.5L)},
        {"sin(pi)", Assemble({Op::Pi, Op::Sin}), 0, 0, 2e-16L},
        {"sin large", Unary(Op::Sin), 1e6L + 0.25L, std::sin(1e6L + 0.25L), 1e-15L},
        {"sin beyond reduction", Unary(Op::Sin), 1e12L, std::sin(1e12L)},
        {"cos", Unary(Op::Cos), 2.5L, std::cos(2.5L)},
        {"cos(pi/2)", Assemble({Op::Pi, K{2}, Op::Divide, Op::Cos}), 0, 0, 2e-16L},
        {"tan", Unary(Op::Tan), 1, std::tan(1.0L)},
        {"tan(pi/2) is too large", Assemble({Op::Pi, K{2}, Op::Divide, Op::Tan}), 0, U},
        {"cot", Unary(Op::Cot), 1, 1 / std::tan(1.0L)},
        {"cot(0)", Unary(Op::Cot), 0, U},
        {"cosec", Unary(Op::Cosec), 1, 1 / std::sin(1.0L)},
        {"cosec(0)", Unary(Op::Cosec), 0, U},
        {"sec", Unary(Op::Sec), 1, 1 / std::cos(1.0L)},
        {"exp", Unary(Op::Exp), 1.5L, std::exp(1.5L)},
        {"exp(-1000) is 0-ish but defined", Unary(Op::Exp), -1000, std::exp(-1000.0L), 1e-30L},
        {"ln", Unary(Op::Ln), 10, std::log(10.0L)},
        {"ln(-1)", Unary(Op::Ln), -1, U},
        {"ln(0)", Unary(Op::Ln), 0, U},
        {"ln of a tiny extended", Unary(Op::Ln), 1e-4000L, std::log(1e-4000L)},
        {"log", Unary(Op::Log10), 1000, 3, 0},
        {"log(0.001)", Unary(Op::Log10), 0.001L, -3},
        {"log(-2)", Unary(Op::Log10), -2, U},
        {"sqrt(0)", Unary(Op::Sqrt), 0, 0},
        {"sqrt(-1e-20)", Unary(Op::Sqrt), -1e-20L, U},
        {"sqrt(2)", Unary(Op::Sqrt), 2, std::sqrt(2.0L)},
        {"sqrt(16) is whole", Assemble({Op::X, Op::Sqrt, Op::Int}), 16, 4, 0},
        {"arctan", Unary(Op::Arctan), 1, PiL / 4},
        {"arctan(huge)", Assemble({K{1e400L}, Op::Arctan}), 0, PiL / 2},
        {"arccot", Unary(Op::Arccot), 1, PiL / 4},
        {"arcsin(1)", Unary(Op::Arcsin), 1, PiL / 2},
        {"arcsin(-1)", Unary(Op::Arcsin), -1, -PiL / 2},
        {"arcsin(0.5)", Unary(Op::Arcsin), 0.5L, PiL / 6},
        {"arcsin(1.0000001)", Unary(Op::Arcsin), 1.0000001L, U},
        {"arccos(-1)", Unary(Op::Arccos), -1, PiL},
        {"arccos(0)", Unary(Op::Arccos), 0, PiL / 2},
        {"arccos(1)", Unary(Op::Arccos), 1, 0},
        {"arccos(-0.5)", Unary(Op::Arccos), -0.5L, 2 * PiL / 3},
        {"arccos(-1.5)", Unary(Op::Arccos), -1.5L, U},
        {"abs", Unary(Op::Abs), -2.5L, 2.5L},
        {"absoluut computes the absolute value", Unary(Op::Absoluut), -2.5L, 2.5L},
        {"sgn(0)", Unary(Op::Sign), 0, 0},
        {"sgn(-3)", Unary(Op::Sign), -3, -1},
        {"sgn(1e-30)", Unary(Op::Sign), 1e-30L, 1},
        {"int(-2.5)", Unary(Op::Int), -2.5L, -3},
        {"int(2.5)", Unary(Op::Int), 2.5L, 2},
        {"int(-3)", Unary(Op::Int), -3, -3},
        {"int just below 3", Unary(Op::Int), 3 - 1e-12L, 2},
    });
}

TEST(InterpreterFunctions, ExtendedRoadKeepsEveryDigit)
{
    // These rows go through RunExtended alone, with differences that a double would lose. 3 -
    // 1e-18 rounds to 3 as a double, so Int would give 3 instead of 2, and 0.1 + 1e-19 would
    // collapse onto its neighbour. The expected sin(pi) is std::sin(PiL), not 0, because PiL is
    // itself rounded and its sine is about -5e-20.
    struct {
        const char* name;
        TCompiledCode code;
        Extended x, expected, tolerance;
    } cases[] = {
        {"sin(pi)", Assemble({Op::Pi, Op::Sin}), 0, std::sin(PiL), 1e-30L},
        {"cos(pi/2)", Assemble({Op::Pi, K{2}, Op::Divide, Op::Cos}), 0, std::cos(PiL / 2), 1e-30L},
        {"sqrt(2)", Unary(Op::Sqrt), 2, std::sqrt(2.0L), 1e-19L},
        {"arcsin(1)", Unary(Op::Arcsin), 1, PiL / 2, 1e-19L},
        {"arccos(-1)", Unary(Op::Arccos), -1, PiL, 1e-19L},
        {"int just below 3", Unary(Op::Int), 3 - 1e-18L, 2, 0},
        {"x - 0.1 for x just above 0.1", Assemble({Op::X, K{0.1L}, Op::Minus}), 0.1L + 1e-19L, 1e-19L, 2e-20L},
    };
    for (const auto& c : cases) {
        const TResult r = RunExtended(c.code, c.x);
        // Fatal, unlike in Check: the subtraction below would be meaningless on NoValue.
        ASSERT_TRUE(r.defined) << c.name;
        // The tolerance is absolute here, without the scaling Check applies, so each row states
        // the full permitted error.
        EXPECT_LE(std::fabs(r.value - c.expected), c.tolerance) << c.name << ": " << static_cast<double>(r.value);
    }
}

TEST(InterpreterFunctions, Hyperbolic)
{
    // The tiny sinh guards against computing (e^x - e^-x) / 2 directly: near 1e-12 the two terms
    // agree in almost all digits and the difference keeps only a few. For tanh and coth at large
    // arguments both exponentials overflow even in Extended, so the limits 1 and -1 have to come
    // out exactly without forming the quotient. At 720 sinh and cosh exceed the range of double
    // but their ratio is 1.
    Check({
        {"sinh", Unary(Op::Sinh), 1.5L, std::sinh(1.5L)},
        {"sinh tiny", Unary(Op::Sinh), 1e-12L, 1e-12L, 1e-24L},
        {"cosh", Unary(Op::Cosh), -1.5L, std::cosh(1.5L)},
        {"tanh", Unary(Op::Tanh), 0.5L, std::tanh(0.5L)},
        {"tanh of a large argument", Unary(Op::Tanh), 1e5L, 1, 0},
        {"tanh of a large negative argument", Unary(Op::Tanh), -20000, -1, 0},
        {"coth", Unary(Op::Coth), 2, 1 / std::tanh(2.0L)},
        {"coth(0)", Unary(Op::Coth), 0, U},
        {"coth of a large argument", Unary(Op::Coth), 50000, 1, 0},
        {"sinh(x)/cosh(x) at 720", Assemble({Op::X, Op::Sinh, Op::X, Op::Cosh, Op::Divide}), 720, 1, 1e-15L},
        {"sinh beyond the extended range", Unary(Op::Sinh), 12000, U},
    });
}

TEST(InterpreterLogic, ComparisonsConnectivesAndIf)
{
    // if(x<0; -x; x): the golden code of the generator.
    const TCompiledCode absIf = Assemble({Op::X, K{0}, Op::Less, Op::JumpIfZero, 5, Op::X, Op::Negate, Op::Jump, 2, Op::X});
    // Jump distances count from the operand byte itself. The 5 stands at index 4 and leads to
    // index 9, the x of the else branch; the 2 at index 8 leads to index 10, the closing 0. Adding
    // or removing a byte in a branch therefore changes the distance before it.
    ASSERT_EQ(absIf.Code, (std::vector<std::uint8_t>{100, 1, 165, 170, 5, 100, 158, 171, 2, 100, 0}));
    // Truth is 1 or 0 on output, and any nonzero operand counts as true, including 0.5 and -1.
    // DomainTest reads x itself, takes only the two bounds from the stack, includes both, and
    // leaves 1 when x is inside; that is why multiplying by it returns the other factor unchanged.
    Check({
        {"if at -2", absIf, -2, 2},
        {"if at 3", absIf, 3, 3},
        {"if at 0", absIf, 0, 0},
        {"=", Binary(2, Op::Equal), 2, 1},
        {"= false", Binary(2, Op::Equal), 3, 0},
        {">", Binary(2, Op::Greater), 1, 1},
        {"<", Binary(2, Op::Less), 1, 0},
        {"<=", Binary(2, Op::LessEqual), 2, 1},
        {">=", Binary(2, Op::GreaterEqual), 3, 0},
        {"<>", Binary(2, Op::NotEqual), 3, 1},
        {"and", Binary(2, Op::And), 0.5L, 1},
        {"and with 0", Binary(2, Op::And), 0, 0},
        {"or", Binary(0, Op::Or), 0, 0},
        {"or with -1", Binary(0, Op::Or), -1, 1},
        {"not", Unary(Op::Not), 0, 1},
        {"not 3", Unary(Op::Not), 3, 0},
        {"domain test inside", Assemble({K{-1}, K{2}, Op::DomainTest, Op::X, Op::Times}), 1.5L, 1.5L},
        {"domain test at the end", Assemble({K{-1}, K{2}, Op::DomainTest}), 2, 1},
        {"domain test above", Assemble({K{-1}, K{2}, Op::DomainTest}), 2.01L, U},
        {"domain test below", Assemble({K{-1}, K{2}, Op::DomainTest}), -1.01L, U},
    });
}

TEST(InterpreterLists, MinMaxTakeExactlyTheirOwnArguments)
{
    // The number of arguments is the number of separators directly before Min or Max plus one, so
    // no separator means one argument. In the last row the first separator is forgotten when 1 is
    // pushed: Max takes 1 and 2, and 9 + 2 = 11. Were it still counted, Max would also swallow the
    // 9 and leave Plus short of an operand.
    Check({
        {"min(3;1;2)", Assemble({K{3}, K{1}, K{2}, Op::Separator, Op::Separator, Op::Min}), 0, 1},
        {"max(x;2)", Assemble({Op::X, K{2}, Op::Separator, Op::Max}), 5, 5},
        {"min(x) alone", Assemble({Op::X, Op::Min}), 5, 5},
        {"min(1;2)+max(4;5;6)",
            Assemble({K{1}, K{2}, Op::Separator, Op::Min, K{4}, K{5}, K{6}, Op::Separator, Op::Separator, Op::Max, Op::Plus}),
            0, 7},
        {"3+min(x;2;3): the 3 below is not an argument",
            Assemble({K{3}, Op::X, K{2}, K{3}, Op::Separator, Op::Separator, Op::Min, Op::Plus}), 1, 4},
        {"separators reset by another opcode",
            Assemble({K{9}, Op::Separator, K{1}, K{2}, Op::Separator, Op::Max, Op::Plus}), 0, 11},
    });
}

TEST(InterpreterPowers, RealRationalDirectRootAndLog)
{
    // Power gets its exponent as a number and must recognise 1/3 or 2/3 in it to allow a negative
    // base. RationalPower gets denominator, then numerator, and does not reduce them: 2/6 has an
    // even denominator and is undefined at -8, although 1/3 gives -2. The two also differ at zero:
    // 0^0 is undefined for Power, but x^(0/1) is 1. Root and LogBase take the index or base below
    // the argument on the stack.
    Check({
        {"(-27)^(1/3) real", Assemble({K{-27}, K{1.0L / 3}, Op::Power}), 0, -3},
        {"(-27)^(2/3) real", Assemble({K{-27}, K{2.0L / 3}, Op::Power}), 0, 9},
        {"(-4)^(1/2) real", Assemble({K{-4}, K{0.5L}, Op::Power}), 0, U},
        {"0^0 real", Assemble({K{0}, K{0}, Op::Power}), 0, U},
        {"0^2 real", Assemble({K{0}, K{2}, Op::Power}), 0, 0},
        {"0^-1 real", Assemble({K{0}, K{-1}, Op::Power}), 0, U},
        {"2^10", Assemble({K{2}, K{10}, Op::Power}), 0, 1024, 0},
        {"2^-2", Assemble({K{2}, K{-2}, Op::Power}), 0, 0.25L, 0},
        {"(-2)^3", Assemble({K{-2}, K{3}, Op::Power}), 0, -8, 0},
        {"2^0.5", Assemble({K{2}, K{0.5L}, Op::Power}), 0, std::sqrt(2.0L)},
        {"x^x", Assemble({Op::X, Op::X, Op::Power}), 1.5L, std::pow(1.5L, 1.5L)},
        {"(-2)^pi", Assemble({K{-2}, Op::Pi, Op::Power}), 0, U},
        {"direct power", Assemble({Op::X, K{3}, Op::DirectPower}), -2, -8, 0},
        {"x^(2/3) rational at -27", Assemble({Op::X, K{3}, K{2}, Op::RationalPower}), -27, 9, 1e-18L},
        {"x^(1/3) rational at -8", Assemble({Op::X, K{3}, K{1}, Op::RationalPower}), -8, -2, 1e-18L},
        {"x^(2/6) stays undefined for negative x", Assemble({Op::X, K{6}, K{2}, Op::RationalPower}), -8, U},
        {"x^(1/2) rational at -1", Assemble({Op::X, K{2}, K{1}, Op::RationalPower}), -1, U},
        {"x^(0/1) at 0", Assemble({Op::X, K{1}, K{0}, Op::RationalPower}), 0, 1},
        {"x^(-1/1) at 0", Assemble({Op::X, K{1}, K{-1}, Op::RationalPower}), 0, U},
        {"x^(-1/3) at 0", Assemble({Op::X, K{3}, K{-1}, Op::RationalPower}), 0, U},
        {"x^(1/3) at 0", Assemble({Op::X, K{3}, K{1}, Op::RationalPower}), 0, 0},
        {"x^(1/4) at 16 is whole", Assemble({Op::X, K{4}, K{1}, Op::RationalPower, Op::Int}), 16, 2, 0},
        {"x^(-2/1)", Assemble({Op::X, K{1}, K{-2}, Op::RationalPower}), 4, 0.0625L, 0},
        {"x^(3/2)", Assemble({Op::X, K{2}, K{3}, Op::RationalPower}), 4, 8, 0},
        {"3rd root of 27 is whole", Assemble({K{3}, Op::X, Op::Root, Op::Int}), 27, 3, 0},
        {"3rd root of -8", Assemble({K{3}, Op::X, Op::Root}), -8, -2, 1e-18L},
        {"2nd root of -8", Assemble({K{2}, Op::X, Op::Root}), -8, U},
        {"0th root", Assemble({K{0}, Op::X, Op::Root}), 8, U},
        {"log base 2 of 8 is whole", Assemble({K{2}, Op::X, Op::LogBase, Op::Int}), 8, 3, 0},
        {"log base 10 of 1000", Assemble({K{10}, Op::X, Op::LogBase}), 1000, 3, 1e-18L},
        {"log base 1", Assemble({K{1}, Op::X, Op::LogBase}), 8, U},
        {"log base 0", Assemble({K{0}, Op::X, Op::LogBase}), 8, U},
        {"log of 0", Assemble({K{2}, Op::X, Op::LogBase}), 0, U},
        {"log base -2", Assemble({K{-2}, Op::X, Op::LogBase}), 4, U},
    });
}

TEST(InterpreterSpecial, FactorialBinomialNormalRationalBlancmange)
{
    // The limit on results is applied at the end, so 60 over 30 is undefined alone but usable once
    // divided by 1e10. Fac extends to fractions (0.5! is about 0.886) and Bin to a fractional
    // upper number: 4.5 * 3.5 / 2 = 7.875. In Rational the last argument bounds the denominator:
    // 355/113 meets 1e-6 for pi, so 200 succeeds and 100 fails. With tolerance 0 that bound is
    // what ends the search. Blancmange at 0.25 sums 0.25 + 0.5 / 2 = 0.5.
    Check({
        {"fac(5) is exact", Unary(Op::Fac), 5, 120, 0},
        {"int(fac(5)) is 120", Assemble({Op::X, Op::Fac, Op::Int}), 5, 120, 0},
        {"fac(0)", Unary(Op::Fac), 0, 1, 0},
        {"fac(13)", Unary(Op::Fac), 13, 6227020800.0L, 0},
        {"fac(-1)", Unary(Op::Fac), -1, U},
        {"fac(0.5)", Unary(Op::Fac), 0.5L, 0.886226925452758L, 1e-9L},
        {"fac(20)/fac(18)", Assemble({Op::X, Op::Fac, Op::X, K{2}, Op::Minus, Op::Fac, Op::Divide}), 20, 380, 0},
        {"bin(5;2) is exact", Binary(5, Op::Bin), 2, 10, 0},
        {"bin(2;3)", Binary(2, Op::Bin), 3, U},
        {"bin(5;-1)", Binary(5, Op::Bin), -1, U},
        {"bin(60;30) exact", Binary(60, Op::Bin), 30, U}, // 1.18e17 is above the value limit
        {"bin(60;30)/1e10", Assemble({K{60}, K{30}, Op::Bin, K{1e10L}, Op::Divide}), 0, 11826458.1564861424L, 1e-18L},
        {"bin(4.5;2)", Binary(4.5L, Op::Bin), 2, 7.875L, 1e-9L},
        {"norm(0;0;1)", Assemble({Op::X, K{0}, K{1}, Op::Norm}), 0, 0.398942280401432678L, 1e-18L},
        {"norm with s = 0", Assemble({Op::X, K{0}, K{0}, Op::Norm}), 1, U},
        {"cnorm(0)", Unary(Op::Cnorm), 0, 0.5L, 0},
        {"cnorm(1.96)", Unary(Op::Cnorm), 1.96L, 0.975002104851780L, 1e-10L},
        {"cnorm(-1)", Unary(Op::Cnorm), -1, 0.158655253931457L, 1e-10L},
        {"cnorm(5)", Unary(Op::Cnorm), 5, 0.999999713348428L, 1e-10L},
        {"cnorm(-5)", Unary(Op::Cnorm), -5, 2.866515718791939e-7L, 1e-16L},
        {"cnorm(20)", Unary(Op::Cnorm), 20, 1, 0},
        {"cnorm(-20)", Unary(Op::Cnorm), -20, 0, 0},
        {"rat(0.75)", Unary(Op::Rat), 0.75L, 1},
        {"rat(1/3)", Assemble({K{1}, K{3}, Op::Divide, Op::Rat}), 0, 1},
        {"rat(pi)", Assemble({Op::Pi, Op::Rat}), 0, 0},
        {"rational(pi;1e-6;200)", Assemble({Op::Pi, K{1e-6L}, K{200}, Op::Rational}), 0, 1},
        {"rational(pi;1e-6;100)", Assemble({Op::Pi, K{1e-6L}, K{100}, Op::Rational}), 0, 0},
        {"rational with tolerance 0 ends", Assemble({Op::Pi, K{0}, K{100000}, Op::Rational}), 0, 0},
        {"bl(0.25)", Unary(Op::Blancmange), 0.25L, 0.5L},
        {"bl(0.5)", Unary(Op::Blancmange), 0.5L, 0.5L},
        {"bl(3)", Unary(Op::Blancmange), 3, 0},
        {"bl(1/3)", Assemble({K{1}, K{3}, Op::Divide, Op::Blancmange}), 0, 2.0L / 3, 1e-18L},
    });
}

TEST(InterpreterInline, GradAndArea)
{
    // grad(x^2; x; 0.001) and area(x; l; r; step) as the generator lays them out.
    auto grad = [](Extended step) {
        // The quotient is one-sided, which the expected value relies on: (3.001^2 - 3^2) / 0.001 =
        // 6.001, where a symmetric difference would give 6.
        return Assemble({Op::X, K{step}, Op::Separator,
            Inline(Op::Grad, {Op::X, K{1}, K{2}, Op::RationalPower})});
    };
    auto area = [](Extended l, Extended r, Extended step) {
        // Each constant after the first is followed by its own separator, and the sub-formula is
        // laid out inline after the step, so it can be evaluated again for every sample.
        return Assemble({K{l}, K{r}, Op::Separator, K{step}, Op::Separator, Inline(Op::Area, {Op::X})});
    };
    // Area sums left-hand samples: 0.25 * (0 + 0.25 + 0.5 + 0.75) = 0.375. Swapped limits negate
    // that same sum rather than sampling from the other end, which would give -0.625. With step
    // 0.3 the last piece starts at 0.9 and is only 0.1 wide. Near 1e20 neighbouring Extended
    // values are 8 apart, so adding 1e-3 would never advance. One undefined sample, such as ln(0),
    // makes the whole area undefined.
    Check({
        {"grad(x^2;3;0.001)", grad(0.001L), 3, 6.001L, 1e-12L},
        {"grad step 0", grad(0), 3, U},
        {"area(x;0;1;0.25)", area(0, 1, 0.25L), 0, 0.375L, 1e-18L},
        {"area(x;1;0;0.25)", area(1, 0, 0.25L), 0, -0.375L, 1e-18L},
        {"area with a negative step walks the same way", area(0, 1, -0.25L), 0, 0.375L, 1e-18L},
        {"area(x;0;1;0.3): the last piece is shorter", area(0, 1, 0.3L), 0, 0.3L * (0 + 0.3L + 0.6L) + 0.1L * 0.9L, 1e-18L},
        {"area(x;2;2;1)", area(2, 2, 1), 0, 0},
        {"area step 0", area(0, 1, 0), 0, U},
        {"area: too many pieces", area(0, 1, 1e-7L), 0, U},
        {"area: step too small to move x", area(1e20L, 1e20L + 1e6L, 1e-3L), 0, U},
        {"area of ln over 0", Assemble({K{0}, K{1}, Op::Separator, K{0.5L}, Op::Separator, Inline(Op::Area, {Op::X, Op::Ln})}),
            0, U},
        {"code after the closing opcode runs",
            Assemble({K{0}, K{1}, Op::Separator, K{0.25L}, Op::Separator, Inline(Op::Area, {Op::X}), K{2}, Op::Times}),
            0, 0.75L, 1e-18L},
        {"grad inside area", Assemble({K{0}, K{1}, Op::Separator, K{0.5L}, Op::Separator,
                                  Inline(Op::Area, {Op::X, K{0.001L}, Op::Separator,
                                                       Inline(Op::Grad, {Op::X, Op::Sqr})})}),
            0, 0.5L * 0.001L + 0.5L * 1.001L, 1e-12L},
    });
}

TEST(InterpreterInline, SubFormulaSeesTheFunctionDomain)
{
    // With step 1 the samples lie at 0 and 1; the upper limit 2 is not sampled.
    const TCompiledCode area = Assemble({K{0}, K{2}, Op::Separator, K{1}, Op::Separator, Inline(Op::Area, {Op::X})});
    TEvalDomain domain;
    domain.DomainFrom = -5;
    domain.DomainTo = 5;
    EXPECT_TRUE(RunCode(area, 0, domain).defined);
    domain.DomainTo = 0.5L; // the sample at 1 lies outside
    domain.DomainFrom = -1;
    // The outer x = 0 is inside this domain as well, so only the sample at 1 can make the result
    // undefined. This shows the bounds are applied to the inner x too.
    EXPECT_FALSE(RunCode(area, 0, domain).defined);
}

TEST(InterpreterInline, NestedAreasAreBoundedInWork)
{
    // area(area(x;0;1;1e-4);0;1;1e-4): 1e8 samples; stops at the budget.
    const TCompiledCode nested = Assemble({K{0}, K{1}, Op::Separator, K{1e-4L}, Op::Separator,
        Inline(Op::Area, {K{0}, K{1}, Op::Separator, K{1e-4L}, Op::Separator, Inline(Op::Area, {Op::X})})});
    // The work has to be bounded across both levels together, since each area by itself has only
    // 1e4 pieces.
    EXPECT_FALSE(RunCode(nested, 0).defined);
    // Small enough, it runs.
    const TCompiledCode small = Assemble({K{0}, K{1}, Op::Separator, K{0.5L}, Op::Separator,
        Inline(Op::Area, {K{0}, K{1}, Op::Separator, K{0.5L}, Op::Separator, Inline(Op::Area, {Op::X})})});
    // The inner area is 0.5 * (0 + 0.5) = 0.25 for each outer sample, and the outer one is 0.5 *
    // (0.25 + 0.25) = 0.25.
    const TResult r = RunCode(small, 0);
    EXPECT_TRUE(r.defined);
    EXPECT_NEAR(static_cast<double>(r.value), 0.25, 1e-15);
}

TEST(InterpreterVariables, ThirdAndFourth)
{
    // These are globals that the code reads while running, so they must be set before RunCode.
    // Here 2 * 3 + 4 = 10.
    ThirdVariableValue = 3;
    FourthVariableValue = 4;
    const TCompiledCode code = Assemble({Op::X, Op::Third, Op::Times, Op::Fourth, Op::Plus});
    EXPECT_EQ(RunCode(code, 2).value, 10);
    // Put back to zero so that later tests in the same process do not inherit the values; the
    // EXPECT above does not return early, so this is reached even on failure.
    ThirdVariableValue = 0;
    FourthVariableValue = 0;
}

TEST(InterpreterSequences, ValuesBetweenLowAndHigh)
{
    // The tables are global as well, so the test starts from an empty list and clears it again at
    // the end.
    SequenceTables.clear();
    SequenceTables.resize(2);
    // A reference into the list: resizing or clearing SequenceTables while t is in use would leave
    // it dangling.
    tsysteem& t = SequenceTables[1];
    EXPECT_EQ(t.Capacity, 100);
    EXPECT_EQ(t.Values.size(), 100u);
    // High below zero marks a table without terms, which is why index 0 of the untouched table 0
    // is undefined further down even though storage for it exists.
    EXPECT_EQ(t.High, -1);
    EXPECT_EQ(t.MinValue, NoValue);
    EXPECT_EQ(t.MaxValue, -NoValue);
    t.Low = 1;
    t.High = 3;
    // Values is indexed by the term number itself, not by its distance from Low.
    t.Values[1] = 4;
    t.Values[2] = 5.2L;
    t.Values[3] = 5.56L;
    const TCompiledCode u1 = Assemble({Op::X, Op::FirstSequence + 1});
    // Only whole indices from Low to High have a value; 2.5 is not interpolated. The index is
    // whatever the preceding code leaves on the stack, so u(n-1)+1 at 3 reads term 2 and gives 5.2
    // + 1 = 6.2. The list holds two tables, so FirstSequence + 2 names one that does not exist.
    Check({
        {"u(2)", u1, 2, 5.2L},
        {"u(3)", u1, 3, 5.56L},
        {"u(2.5)", u1, 2.5L, U},
        {"u above High", u1, 4, U},
        {"u below Low", u1, 0, U},
        {"u(n-1)+1", Assemble({Op::X, K{1}, Op::Minus, Op::FirstSequence + 1, K{1}, Op::Plus}), 3, 6.2L},
        {"missing table", Assemble({Op::X, Op::FirstSequence + 2}), 2, U},
        {"empty table 0", Assemble({Op::X, Op::FirstSequence}), 0, U},
    });
    // High beyond the stored values (a damaged table) is undefined, not a read past the end.
    t.High = 500;
    // 150 passes the test against Low and High, so the number of stored values, 100, has to be
    // checked separately.
    EXPECT_FALSE(RunCode(u1, 150).defined);
    SequenceTables.clear();
}

TEST(InterpreterDomain, DomainAndWholeNumbers)
{
    const TCompiledCode code = Assemble({Op::X, K{2}, Op::Times});
    TEvalDomain domain;
    domain.DomainFrom = -1;
    domain.DomainTo = 3;
    // Both bounds belong to the domain, as this line and the next show.
    EXPECT_EQ(RunCode(code, 3, domain).value, 6);
    EXPECT_EQ(RunCode(code, -1, domain).value, -2);
    EXPECT_FALSE(RunCode(code, 3.0001L, domain).defined);
    EXPECT_FALSE(RunCode(code, -1.5L, domain).defined);
    // Resets the bounds too; with -1 to 3 still in force, the evaluation at -4 below would be
    // undefined for the wrong reason.
    domain = {};
    domain.WholeNumbers = true;
    EXPECT_FALSE(RunCode(code, 2.5L, domain).defined);
    EXPECT_EQ(RunCode(code, 3, domain).value, 6);
    EXPECT_EQ(RunCode(code, -4, domain).value, -8);
    EXPECT_FALSE(RunCode(TCompiledCode{}, 1).defined) << "no code is undefined everywhere";
}

// Bounds that no double equals: an argument that is a double is inside exactly when the
// Extended comparison says so, through either entry, and one with more digits too.
TEST(InterpreterDomain, BoundsBetweenDoubles)
{
    const TCompiledCode code = Assemble({Op::X, K{2}, Op::Times});
    const Extended tenth = 0.1L;
    // The double 0.1 is slightly above 0.1L, and the next double down is slightly below it, so the
    // bound falls strictly between two neighbouring doubles.
    const double above = 0.1, below = std::nextafter(0.1, 0.0); // around 0.1L
    // The rows mean nothing unless Extended is really finer than double, so the test stops here if
    // the ordering does not hold.
    ASSERT_TRUE(below < tenth && above > tenth);
    const struct {
        Extended from, to, x;
    } cases[] = {
        {tenth, 1, above}, {tenth, 1, below}, {tenth, 1, tenth}, {tenth, 1, std::nextafter(tenth, 0.0L)},
        {-1, tenth, above}, {-1, tenth, below}, {-1, tenth, tenth}, {-1, tenth, std::nextafter(tenth, 1.0L)},
        {tenth, tenth, tenth}, {tenth, tenth, above},
    };
    for (const auto& c : cases) {
        TEvalDomain domain;
        domain.DomainFrom = c.from;
        domain.DomainTo = c.to;
        // The expected answer comes from the plain comparison in Extended. Rounding a bound or x
        // to double first would go wrong: with upper bound 0.1L, rounding the bound up would let
        // the double 0.1 in, and rounding only x up would shut 0.1L itself out.
        const bool inside = c.from <= c.x && c.x <= c.to;
        const TResult r = RunCode(code, c.x, domain);
        EXPECT_EQ(r.defined, inside) << static_cast<double>(c.x);
        // The domain is judged on all digits of x, but the double road then calculates with x
        // rounded to double, so 0.1L gives twice the double 0.1.
        if (inside)
            EXPECT_EQ(r.value, static_cast<Extended>(2 * static_cast<double>(c.x)));
        const double xd = static_cast<double>(c.x);
        // The double entry can only be given an x that is exactly a double; for 0.1L and its
        // Extended neighbours the conversion would test a different point.
        if (static_cast<Extended>(xd) == c.x) {
            bool defined = false;
            EvaluateCodeDouble(code, c.from, c.to, false, false, defined, xd);
            EXPECT_EQ(defined, inside) << xd;
        }
    }
}

TEST(InterpreterTables, PointTable)
{
    // Points (1, 2) and (3, 6) with the terminating x of NoValue.
    TCompiledCode table;
    table.Code = TCompiledCode::TableFunctionCode();
    // Counted from 1: slot 0 is filler, then x and y alternate, and the closing NoValue stands
    // where the next x would be. ConstantCount includes that terminator but not slot 0, hence 5
    // for six entries.
    table.Constants = {0, 1, 2, 3, 6, NoValue};
    table.ConstantCount = 5;
    ASSERT_EQ(table.Code, (std::vector<std::uint8_t>{100, 204, 0}));
    TEvalDomain joined;
    TEvalDomain points;
    points.PointsOnly = true;
    // Between points the value is interpolated linearly: at 2.5 it is 2 + 4 * 1.5 / 2 = 5. With
    // PointsOnly just the listed x values are defined. Outside the first and last point there is
    // no extrapolation.
    struct {
        Extended x;
        const TEvalDomain* domain;
        Extended expected;
    } cases[] = {
        {2, &joined, 4}, {1, &joined, 2}, {3, &joined, 6}, {2.5L, &joined, 5},
        {2, &points, U}, {3, &points, 6}, {1, &points, 2},
        {0.5L, &joined, U}, {4, &joined, U},
    };
    for (const auto& c : cases) {
        const TResult r = RunCode(table, c.x, *c.domain);
        if (c.expected == U) {
            EXPECT_FALSE(r.defined) << static_cast<double>(c.x);
        } else {
            EXPECT_TRUE(r.defined) << static_cast<double>(c.x);
            // Exact equality is intended: these small whole and half values are represented
            // exactly in binary.
            EXPECT_EQ(r.value, c.expected) << static_cast<double>(c.x);
        }
    }
    // The value limit does not apply to tables; a missing y is a gap.
    table.Constants = {0, 1, 5e20L, 2, NoValue, 3, 7, NoValue};
    table.ConstantCount = 7;
    // 5e20 is far above the 1e10 that ends ordinary formulas.
    EXPECT_EQ(RunCode(table, 1).value, 5e20L);
    EXPECT_FALSE(RunCode(table, 2).defined);
    // Both segments that touch the missing y are gaps, so 1.5 and 2.5 are undefined although each
    // has one good neighbour.
    EXPECT_FALSE(RunCode(table, 2.5L).defined);
    EXPECT_FALSE(RunCode(table, 1.5L).defined);
    // A missing y must not be taken for the end of the table; only NoValue in an x position ends
    // it, so the point at 3 is still found.
    EXPECT_EQ(RunCode(table, 3).value, 7);
}

} // namespace
