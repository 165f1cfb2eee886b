// Taylor coefficients from the byte code: one table of formulas and points with the
// coefficients they must give (or none), and code that a damaged file could hold.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "analysis/varstaylor.h"
#include "formula/bytecode.h"
#include "formula/functie.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"

namespace {

// Compiles a formula text of x alone into byte code. The axes get their names before
// CompileFunction sees them, and they live only until the return, so the tests use nothing but the
// function and its code.
std::unique_ptr<tfunctie> Compiled(const QString& text)
{
    auto f = tfunctie::CreateFromText(text);
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    CompileFunction(*f, *axes, false);
    return f;
}

// The bytes of the compiled code as decimal numbers with spaces between, so that a failing case
// shows which operations were evaluated and not just the formula.
QString CodeText(const tfunctie& f)
{
    QStringList ops;
    for (std::uint8_t b : f.Compiled.Code)
        ops << QString::number(b);
    return ops.join(' ');
}

constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// Each formula is compiled, developed around x0 and compared with its row. Coefficient k belongs
// to (x - x0)^k: x*x at 2 is (2 + h)^2 = 4 + 4h + h^2, hence {4, 4, 1, 0, 0}.
TEST(PowerSeries, FormulasAtAPoint)
{
    struct Case {
        const char* formula;
        Extended x0;
        int length; // 0: no series
        // Only the leading coefficients, so it may be shorter than length but must not be longer,
        // because the loop below indexes the series by it. It stays empty where no series is
        // expected.
        std::vector<Extended> start;
    };
    // A length of 33 means the orders 0 to 32. At 0, sin(x)/x has 32, as numerator and denominator
    // share a zero there. For x^2.5 at 1 the values follow from 2.5, 2.5 * 1.5 / 2 = 1.875 and
    // 1.875 * 0.5 / 3 = 0.3125. Note the asymmetry of exp: at 21 there is no series, at -21 there
    // is one of zeros only. int rounds down, so -2.5 gives -3, and at a jump such as 3 it has no
    // series.
    const Case cases[] = {
        {"x", 2, 33, {2, 1, 0, 0}},
        {"x*x", 2, 33, {4, 4, 1, 0, 0}},
        {"1/x", 0, 0, {}},
        {"1/x", 1, 33, {1, -1, 1, -1, 1}},
        {"sin(x)/x", 0, 32, {1, 0, -1.0L / 6, 0, 1.0L / 120}},
        {"sqrt(x)", 0, 0, {}},
        {"ln(x)", 0, 0, {}},
        {"ln(x)", 1, 32, {0, 1, -0.5L, 1.0L / 3, -0.25L}},
        {"exp(x)", 21, 0, {}},
        {"exp(x)", -21, 33, std::vector<Extended>(33, 0)},
        {"exp(x)", 0, 33, {1, 1, 0.5L, 1.0L / 6}},
        {"arcsin(x)", 0.9995L, 0, {}},
        {"arcsin(x)", 0, 32, {0, 1, 0, 1.0L / 6}},
        {"arccos(x)", 1.5L, 0, {}},
        {"arccos(x)", 0, 32, {Pi / 2, -1, 0, -1.0L / 6}},
        {"arctan(x)", 0, 32, {0, 1, 0, -1.0L / 3, 0, 0.2L}},
        {"arccot(x)", 0, 32, {Pi / 2, -1, 0, 1.0L / 3}},
        {"sinh(x)", 1, 33, {1.1752011936438014569L, 1.5430806348152437785L, 1.1752011936438014569L / 2}},
        {"cosh(x)", 0, 33, {1, 0, 0.5L, 0}},
        {"coth(x)", 0, 0, {}},
        {"tanh(x)", 25, 0, {}},
        {"tanh(x)", 0, 33, {0, 1, 0, -1.0L / 3}},
        {"cosec(x)", 0, 0, {}},
        {"sec(x)", 0, 33, {1, 0, 0.5L, 0, 5.0L / 24}},
        {"tan(x)", 1, 33, {1.5574077246549022305L, 3.4255188208147678846L}},
        {"cot(x)", 0, 0, {}},
        {"log(x)", 1, 32, {0, 1 / std::log(10.0L), -0.5L / std::log(10.0L)}},
        {"abs(x)", 0, 0, {}},
        {"abs(x)", -2, 33, {2, -1, 0}},
        {"absoluut(x)", -2, 33, {2, -1, 0}},
        {"sgn(x)", 0, 0, {}},
        {"sgn(x)", -3, 33, {-1, 0, 0}},
        {"int(x)", -2.5L, 33, {-3, 0, 0}},
        {"int(x)", 3, 0, {}},
        {"fac(x)", 3, 33, {6, 0, 0}},
        {"x^3", 1, 33, {1, 3, 3, 1, 0, 0}},
        {"x^-1", 1, 33, {1, -1, 1, -1}},
        {"x^0", 5, 33, {1, 0, 0}},
        {"x^2.5", 1, 32, {1, 2.5L, 1.875L, 0.3125L}},
        {"x^(1/2)", 4, 33, {2, 0.25L, -0.015625L}},
        {"x^2.5", -1, 0, {}},
        {"sqr(x)", 3, 33, {9, 6, 1, 0}},
        {"min(x;1)", 0, 33, {0, 1, 0}},
        {"max(x;1)", 0, 33, {1, 0, 0}},
        {"max(x;2;x*x)", 3, 33, {9, 6, 1, 0}},
        {"cos(sin(x)/x)", 0, 32, {std::cos(1.0L), 0, std::sin(1.0L) / 6}},
        {"pi*x", 1, 33, {Pi, Pi, 0}},
        {"if(x>1;x;1)", 2, 0, {}},
        {"x>1", 2, 0, {}},
        {"x^x", 2, 32, {4, 4 * (std::log(2.0L) + 1)}},
        {"bl(x)", 0.3L, 0, {}},
    };
    for (const Case& c : cases) {
        const auto f = Compiled(QString::fromLatin1(c.formula));
        const taylorpolynoom s = EvaluateSeries(f.get(), c.x0);
        SCOPED_TRACE(std::string(c.formula) + " at " + std::to_string(double(c.x0)) + ", code "
            + CodeText(*f).toStdString());
        // The length is asserted before any coefficient is read, since s[k] on a shorter series
        // would read past its end. A wrong length therefore also ends the test for the rows that
        // follow.
        ASSERT_EQ(int(s.size()), c.length);
        // The tolerance is absolute up to 1 and relative above it: a coefficient of 9 may be off
        // by 9e-12, one of 0.5 by 1e-12.
        for (std::size_t k = 0; k < c.start.size(); ++k)
            EXPECT_NEAR(double(s[k]), double(c.start[k]), 1e-12 * std::max(1.0, std::fabs(double(c.start[k]))))
                << "coefficient " << k;
    }
}

// At 0.9995 the table above wants no series for arcsin, while arccos must have one. The slope is
// steep there: 1 - x^2 = 0.00099975, so the first coefficient is about -31.6, and it gets a wider
// tolerance than the value itself.
TEST(PowerSeries, ArccosNearOneIsFormedWhereArcsinIsNot)
{
    const auto f = Compiled("arccos(x)");
    const taylorpolynoom s = EvaluateSeries(f.get(), 0.9995L);
    ASSERT_FALSE(s.empty());
    EXPECT_NEAR(double(s[0]), std::acos(0.9995), 1e-13);
    EXPECT_NEAR(double(s[1]), -1 / std::sqrt(1 - 0.9995 * 0.9995), 1e-9);
}

TEST(PowerSeries, OperationsOnSeries)
{
    // A composition keeps only what both series know.
    EXPECT_EQ(SeriesCompose(taylorpolynoom(33, 1), taylorpolynoom{5, 1, 0, 0, 0}).size(), 5u);
    // A quotient with common zeros loses one coefficient per zero.
    EXPECT_EQ(SeriesQuotient(taylorpolynoom{0, 0, 1, 2}, taylorpolynoom{0, 0, 2, 0}),
        (taylorpolynoom{0.5L, 1}));
    // A reciprocal whose coefficients would overflow keeps the ones before.
    EXPECT_EQ(SeriesReciprocal(taylorpolynoom{1e-29L, 1, 0, 0, 0}).size(), 4u);
    // A product that overflows is no series at all.
    EXPECT_TRUE(SeriesProduct(taylorpolynoom{1e60L, 0}, taylorpolynoom{1e60L, 0}).empty());
    // Large whole powers are formed without a multiplication each.
    EXPECT_EQ(SeriesPower(taylorpolynoom{1, 0, 0}, 1000000000000LL), (taylorpolynoom{1, 0, 0}));
    // The constant term becomes 0 and the length stays 3, so the last term drops out: 1 + 2h +
    // 3h^2 gives h + h^2 and then h^3, which is cut off.
    EXPECT_EQ(SeriesAntiderivative(taylorpolynoom{1, 2, 3}), (taylorpolynoom{0, 1, 1}));
    // The derivative of 1 + 2h + 3h^2 is 2 + 6h, one coefficient shorter than what went in.
    EXPECT_EQ(SeriesDerivative(taylorpolynoom{1, 2, 3}), (taylorpolynoom{2, 6}));
    // Order 32 is the highest in a series of 33 coefficients.
    EXPECT_DOUBLE_EQ(double(Factorials[32]), 2.631308369336935301672e35);

    // A constant exponent that is not whole (a parameter, say) takes the outer series
    // of the power; one that is not constant has no series.
    TCompiledCode code;
    // A code byte of 1 means Constants[1], here 2.5. Slot 0 is a filler that ConstantCount does
    // not count.
    code.Constants = {0, 2.5L};
    code.ConstantCount = 1;
    // Operands come before their operator: x, then 2.5, then the power of the two.
    code.Code = {Op::X, 1, Op::Power, Op::End};
    const taylorpolynoom s = EvaluateSeriesCode(code, 1);
    // The series has all 33 coefficients here, whereas x^2.5 compiled from text has 32 in the
    // table above.
    ASSERT_EQ(s.size(), 33u);
    EXPECT_NEAR(double(s[2]), 1.875, 1e-15);
    EXPECT_NEAR(double(s[3]), 0.3125, 1e-15);
    // At 0 the third derivative of x^2.5 is unbounded, so there is nothing to develop.
    EXPECT_TRUE(EvaluateSeriesCode(code, 0).empty());
    code.Code = {Op::X, Op::X, Op::DirectPower, Op::End};
    EXPECT_TRUE(EvaluateSeriesCode(code, 2).empty());
}

// Code as a damaged document could hold it: no series, and nothing read beyond it.
TEST(PowerSeries, CodeThatCannotBeTrusted)
{
    // constantCount is set apart from the table of constants, so that a row can claim more
    // constants than there are.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> code;
        int constantCount;
    };
    // 26 values and 25 additions leave exactly one value, so the depth of the stack is the only
    // thing wrong with this code.
    std::vector<std::uint8_t> deep(26, Op::X);
    deep.insert(deep.end(), 25, Op::Plus);
    deep.push_back(Op::End);
    // The same with 25 values, the greatest depth that still has to work.
    std::vector<std::uint8_t> deepest(25, Op::X);
    deepest.insert(deepest.end(), 24, Op::Plus);
    deepest.push_back(Op::End);
    // The constants are {0, 1, 2} for every row. Index 2 with a count of 1 lies in the table but
    // beyond the count; index 5 with a count of 5 passes the count but lies beyond the table. Both
    // limits have to be checked.
    const Case failing[] = {
        {"no end", {Op::X}, 1},
        {"constant beyond the count", {2, Op::End}, 1},
        {"constant beyond the table", {5, Op::End}, 5},
        {"operator on an empty stack", {Op::Plus, Op::End}, 1},
        {"operator with one operand", {Op::X, Op::Times, Op::End}, 1},
        {"two values left", {Op::X, Op::X, Op::End}, 1},
        {"nothing left", {Op::End}, 1},
        {"min with too many separators", {Op::X, Op::Separator, Op::Separator, Op::Min, Op::End}, 1},
        {"rational power short of operands", {Op::X, 1, Op::RationalPower, Op::End}, 1},
        {"jump carrying an offset", {Op::X, Op::JumpIfZero, 0, Op::End}, 1},
        {"inline sub-formula", {Op::X, 1, Op::Grad, 3, Op::X, Op::End}, 1},
        {"call", {32, Op::End}, 1},
        {"sequence", {Op::X, 64, Op::End}, 1},
        {"other variable", {Op::Third, Op::End}, 1},
        {"n-th root", {1, Op::X, Op::Root, Op::End}, 1},
        {"log with a base", {1, Op::X, Op::LogBase, Op::End}, 1},
        {"table", {Op::X, Op::Table, Op::End}, 1},
        {"unknown code", {Op::X, 250, Op::End}, 1},
        {"stack deeper than 25", deep, 1},
    };
    for (const Case& c : failing) {
        TCompiledCode code;
        code.Constants = {0, 1, 2};
        code.ConstantCount = c.constantCount;
        code.Code = c.code;
        EXPECT_TRUE(EvaluateSeriesCode(code, 0.5L).empty()) << c.what;
    }
    TCompiledCode code;
    // The sum of 25 times x is 25 + 25h at 1, so the first two coefficients are both 25.
    code.Code = deepest;
    const taylorpolynoom s = EvaluateSeriesCode(code, 1);
    ASSERT_EQ(s.size(), 33u);
    EXPECT_EQ(s[0], 25);
    EXPECT_EQ(s[1], 25);

    // A constant that is no number gives no series.
    code.Constants = {0, std::numeric_limits<Extended>::quiet_NaN()};
    code.ConstantCount = 1;
    code.Code = {1, Op::X, Op::Plus, Op::End};
    EXPECT_TRUE(EvaluateSeriesCode(code, 1).empty());
    // A missing function gives an empty series as well.
    EXPECT_TRUE(EvaluateSeries(nullptr, 1).empty());
}

} // namespace
