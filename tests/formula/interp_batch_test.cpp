// The batch entries give, value for value and bit for bit, what the double entry (or for
// Extended abscissas the Extended entry) gives:
// for compiled formulas, for random formulas and for random programs (damaged code
// included), over sweeps that cross every road (undefined points, values beyond
// double's range, arguments that double holds only as subnormals or not at all).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"
#include "tests/formula/interp_asm.h"

namespace {

bool Compile(const std::string& text, TCompiledCode& code)
{
    TCompileNames names;
    names.Horizontal = QStringLiteral("x");
    const TCompileOutput out = CompileFormula(QString::fromStdString(text), names);
    if (out.Ok)
        code = out.Code;
    return out.Ok;
}

std::vector<double> Sweep()
{
    std::vector<double> xs = {0, -0.0, 1, -1, 0.5, 2, 3, -2, 1e-310, -1e-320, 1e300, -1e300, 1e10, 709.5, -745,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::nextafter(1.0, 2.0)};
    for (int i = -300; i <= 300; ++i)
        xs.push_back(i / 37.0);
    return xs;
}

// Answers whether every value agreed (the failures name the first few).
bool ExpectBatchLikeScalar(const TCompiledCode& code, const std::vector<double>& xs, const std::string& what,
    Extended from = -NoValue, Extended to = NoValue)
{
    std::vector<double> ys(xs.size(), 12345);
    std::unique_ptr<bool[]> defined(new bool[xs.size()]);
    EvaluateCodeBatch(code, from, to, false, false, xs.data(), ys.data(), defined.get(), static_cast<int>(xs.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < xs.size() && wrong < 3; ++i) {
        bool d = false;
        const double v = EvaluateCodeDouble(code, from, to, false, false, d, xs[i]);
        if (d != defined[i] || std::memcmp(&v, &ys[i], sizeof v) != 0) {
            ++wrong;
            ADD_FAILURE() << what << " at " << xs[i] << ": batch " << ys[i] << (defined[i] ? "" : " (undefined)")
                          << ", scalar " << v << (d ? "" : " (undefined)");
        }
    }
    return wrong == 0;
}

// The Extended batch against EvaluateCodeIn, on the doubles of xs and on Extended values
// next to them that double does not hold (they run rounded, or in Extended).
bool ExpectExtendedBatchLikeScalar(const TCompiledCode& code, const std::vector<double>& xs, const std::string& what,
    Extended from = -NoValue, Extended to = NoValue)
{
    std::vector<Extended> xe;
    for (double x : xs) {
        xe.push_back(x);
        xe.push_back(x + std::ldexp(static_cast<Extended>(x), -60));
    }
    xe.insert(xe.end(), {1e400L, -1e400L, 1e-4000L, std::numeric_limits<Extended>::infinity()});
    std::vector<Extended> ys(xe.size(), 12345);
    std::unique_ptr<bool[]> defined(new bool[xe.size()]);
    EvaluateCodeBatch(code, from, to, false, false, xe.data(), ys.data(), defined.get(), static_cast<int>(xe.size()));
    int wrong = 0;
    for (std::size_t i = 0; i < xe.size() && wrong < 3; ++i) {
        bool d = false;
        const Extended v = EvaluateCodeIn(code, from, to, false, false, d, xe[i]);
        if (d != defined[i] || std::memcmp(&v, &ys[i], 10) != 0) {
            ++wrong;
            ADD_FAILURE() << what << " at Extended " << static_cast<double>(xe[i]) << ": batch "
                          << static_cast<double>(ys[i]) << (defined[i] ? "" : " (undefined)") << ", scalar "
                          << static_cast<double>(v) << (d ? "" : " (undefined)");
        }
    }
    return wrong == 0;
}

TEST(InterpreterBatch, CompiledFormulasAgreeWithTheDoubleEntry)
{
    BuildFunctionNames();
    const char* formulas[] = {"sin(x)*x^2+3x-1/(x+2)", "sqrt(x^2+1)", "if(x<0;-x;x)", "ln(x)+e^x", "2x^3-3x^2+x-5",
        "min(x;2;3)", "max(x;-x;1/x)", "tan(x)", "1/(x^2-1)", "x^(1/3)", "x^(2/3)", "x^(3/2)", "sqrt(4-x^2)",
        "arcsin(x/2)", "arccos(x/3)", "log(x)", "2^x", "x^x", "int(x)+sgn(x)", "|x-1|", "e^(-x^2)",
        "if(x>=1 and x<=2;x;0)", "cosh(x)-sinh(x)", "tanh(x)", "cot(x)", "sec(x)+cosec(x)", "arctan(x)+arccot(x)",
        "x/(x-1)", "(x+1)^2", "sqr(x)-x*x", "exp(x)/exp(x-1)", "sin^2 x + cos^2 x", "x", "x/0", "e^(x*400)",
        "if(x>1;1/(x-1);if(x<-1;x;pi))", "x^0.7", "10^x", "0*x", "x*1e-300*1e-300", "x*1e300*1e300-x*1e300*1e300",
        "int(x)+fac(3)", "x^25-x^20", "if(x*1e300*1e300>1;1;2)", "min(x*1e300*1e300;1)", "1/(x*1e300*1e300)",
        "arctan(x*1e300*1e300)", "tanh(x*1e308*10)", "x^-3", "(x-1)^-2", "if(x<1 or x=2;x;-x)"};
    const std::vector<double> xs = Sweep();
    for (const char* text : formulas) {
        TCompiledCode code;
        ASSERT_TRUE(Compile(text, code)) << text;
        EXPECT_TRUE(ExpectBatchLikeScalar(code, xs, text));
        EXPECT_TRUE(ExpectBatchLikeScalar(code, xs, std::string(text) + " on [-2, 3]", -2, 3));
        EXPECT_TRUE(ExpectExtendedBatchLikeScalar(code, xs, text));
        // Domain bounds between two doubles, as a typed bound can be.
        EXPECT_TRUE(ExpectExtendedBatchLikeScalar(code, xs, std::string(text) + " on a narrow domain",
            -2 + std::ldexp(1.0L, -62), 3 - std::ldexp(1.0L, -62)));
        // Blocks of every size, and none.
            for (int n : {0, 1, 127, 129})
            EXPECT_TRUE(ExpectBatchLikeScalar(code, std::vector<double>(xs.begin(), xs.begin() + n), text));
    }
}

// Values that leave double's range inside the block (an overflow, an underflow, inf - inf)
// where the Extended road brings them back: the batch must not settle them itself.
// A formula that did not compile has no code: undefined everywhere, as one call gives.
TEST(InterpreterBatch, NoCodeIsUndefinedEverywhere)
{
    const TCompiledCode none;
    EXPECT_TRUE(ExpectBatchLikeScalar(none, {0, 1, -2.5}, "no code"));
    EXPECT_TRUE(ExpectExtendedBatchLikeScalar(none, {0, 1, -2.5}, "no code"));
    bool defined = true;
    EXPECT_EQ(EvaluateCodeIn(none, -NoValue, NoValue, false, false, defined, 1), NoValue);
    EXPECT_FALSE(defined);
}

TEST(InterpreterBatch, ValuesBeyondDoubleComeFromTheScalarRoad)
{
    using namespace Op;
    const struct {
        const char* what;
        std::vector<std::uint8_t> code;
    } cases[] = {
        {"huge - huge", {1, 1, Times, 1, 1, Times, Minus, End}},
        {"huge - huge compared", {1, 1, Times, 1, 1, Times, Minus, X, Less, End}},
        {"x tiny tiny huge huge", {X, 2, Times, 2, Times, 1, Times, 1, Times, End}},
        {"(x tiny)(x tiny) huge huge", {X, 2, Times, X, 2, Times, Times, 1, Times, 1, Times, End}},
        {"square of x tiny, huge huge", {X, 2, Times, Sqr, 1, Times, 1, Times, End}},
        {"huge huge / huge", {X, 1, Times, 1, Times, X, 1, Times, Divide, End}},
        {"sin of huge huge - huge huge", {X, 1, Times, 1, Times, X, 1, Times, 1, Times, Minus, Sin, End}},
        {"if on huge - huge", {1, 1, Times, 1, 1, Times, Minus, JumpIfZero, 3, X, Jump, 1, 1, End}},
        {"min of huge - huge", {1, 1, Times, 1, 1, Times, Minus, Separator, X, Min, End}},
    };
    std::vector<double> xs;
    for (int i = -20; i <= 20; ++i)
        xs.push_back(i / 3.0);
    for (const auto& c : cases) {
        TCompiledCode code;
        code.Code = c.code;
        code.Constants = tgetalarray{0, 1e300L, 1e-300L};
        code.ConstantCount = 2;
        EXPECT_TRUE(ExpectBatchLikeScalar(code, xs, c.what));
    }
}

// Formulas made up from the grammar's pieces, a few thousand of them.
TEST(InterpreterBatch, RandomFormulasAgreeWithTheDoubleEntry)
{
    BuildFunctionNames();
    std::mt19937 random(2417);
    const char* leaves[] = {"x", "x", "2", "0.5", "pi", "e", "1e200", "3", "0"};
    const char* functions[] = {"sin", "cos", "tan", "ln", "log", "sqrt", "abs", "exp", "arctan", "arcsin", "tanh",
        "sinh", "int", "sgn", "cot", "sec"};
    const char* operators[] = {"+", "-", "*", "/", "^", "<", ">=", "=", " and ", " or "};
    std::function<std::string(int)> make = [&](int depth) -> std::string {
        const unsigned pick = depth <= 0 ? 0 : random() % 6;
        switch (pick) {
        case 0:
            return leaves[random() % std::size(leaves)];
        case 1:
            return std::string(functions[random() % std::size(functions)]) + "(" + make(depth - 1) + ")";
        case 2:
            return "if(" + make(depth - 1) + ";" + make(depth - 1) + ";" + make(depth - 1) + ")";
        case 3:
            return (random() % 2 ? "min(" : "max(") + make(depth - 1) + ";" + make(depth - 1) + ";" + make(depth - 1)
                + ")";
        default:
            return "(" + make(depth - 1) + operators[random() % std::size(operators)] + make(depth - 1) + ")";
        }
    };
    std::vector<double> xs;
    for (int i = -40; i <= 40; ++i)
        xs.push_back(i / 7.0);
    xs.insert(xs.end(), {1e-310, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN()});
    int compiled = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string text = make(1 + static_cast<int>(random() % 4));
        TCompiledCode code;
        if (!Compile(text, code))
            continue;
        ++compiled;
        if (!ExpectBatchLikeScalar(code, xs, text) || !ExpectExtendedBatchLikeScalar(code, xs, text))
            break;
    }
    EXPECT_GT(compiled, 2000);
}

// Random programs, damaged code among them.
TEST(InterpreterBatch, RandomProgramsAgreeWithTheDoubleEntry)
{
    std::mt19937 random(911);
    std::vector<double> xs = {0, 1, -1, 0.25, 3, 1e-200, 1e250, -7.5, 1e-310};
    for (int i = 0; i < 40; ++i)
        xs.push_back(-4 + i * 0.2);
    ThirdVariableValue = 1.5L;
    std::string bytes;
    for (int round = 0; round < 4000; ++round) {
        const TCompiledCode c = RandomProgram(random, bytes);
        if (!ExpectBatchLikeScalar(c, xs, "random program") || !ExpectExtendedBatchLikeScalar(c, xs, "random program")) {
            ADD_FAILURE() << "code " << bytes;
            break;
        }
    }
    ThirdVariableValue = 0;
}

} // namespace

// A whole power multiplies the rounding of its base by the exponent: the double entry
// and the batch hand such powers to the Extended run, and both give its digits. Expected
// values from 60-digit decimal arithmetic.
TEST(InterpreterBatch, LongPowersCarryTheDigitsOfTheExtendedRun)
{
    const struct {
        const char* formula;
        double x;
        double exact;
    } cases[] = {
        {"1000*(1+0.1/365)^(365*x)", 30, 20077.2857955194378213766641490198991874662},
        {"1000*(1+0.1/365)^(365*x)", 50, 148311.559608756198457296462426153202068470},
        {"1000*(1+0.1/365)^(365*x)", 100, 21996318.7135816430588141756953947234031434},
        {"(1+x/100)^200", 2, 52.4848973787086346833916944165031812293950},
        {"(1+x/100)^200", 5, 17292.5808151599859948476232811067730715845},
        {"(1+x/100)^200", 8, 4838949.58490018981717397254757251385019817},
    };
    for (const auto& c : cases) {
        TCompiledCode code;
        ASSERT_TRUE(Compile(c.formula, code)) << c.formula;
        bool d = false;
        const double single = EvaluateCodeDouble(code, -NoValue, NoValue, false, false, d, c.x);
        ASSERT_TRUE(d) << c.formula;
        double batch = 0;
        bool bd = false;
        EvaluateCodeBatch(code, -NoValue, NoValue, false, false, &c.x, &batch, &bd, 1);
        ASSERT_TRUE(bd) << c.formula;
        EXPECT_EQ(std::memcmp(&single, &batch, sizeof batch), 0) << c.formula << " at " << c.x;
        EXPECT_NEAR(single / c.exact, 1, 2e-15) << c.formula << " at " << c.x; // double alone: 1e-12
    }
}
