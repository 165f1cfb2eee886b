// Compiled formulas through the interpreter: the double road and the Extended road give
// the same values and the same gaps over a sweep of points, and the values that need
// Extended or exact whole numbers come out as they should.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include <QByteArray>

#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"

namespace {

// A failed compilation is reported with EXPECT because ASSERT needs a function that returns void.
// The caller therefore still gets the code and goes on.
TCompiledCode Compiled(const char* text)
{
    TCompileNames names;
    names.Horizontal = QStringLiteral("x");
    const TCompileOutput out = CompileFormula(QString::fromLatin1(text), names);
    EXPECT_TRUE(out.Ok) << text << ": " << out.Message.toStdString();
    return out.Code;
}

TEST(InterpreterCompiled, BothRoadsAgreeOverASweep)
{
    BuildFunctionNames();
    const char* formulas[] = {"sin(x)*x^2+3x-1/(x+2)", "sqrt(x^2+1)", "if(x<0;-x;x)", "ln(x)+e^x", "2x^3-3x^2+x-5",
        "min(x;2;3)", "max(x;-x;1/x)", "tan(x)", "1/(x^2-1)", "x^(1/3)", "x^(2/3)", "x^(3/2)", "sqrt(4-x^2)",
        "arcsin(x/2)", "arccos(x/3)", "log(x)", "2^x", "x^x", "int(x)+sgn(x)", "|x-1|", "e^(-x^2)",
        "if(x>=1 and x<=2;x;0)", "cosh(x)-sinh(x)", "tanh(x)", "cot(x)", "sec(x)+cosec(x)", "arctan(x)+arccot(x)",
        "x/(x-1)", "(x+1)^2", "sqr(x)-x*x", "exp(x)/exp(x-1)", "sin^2 x + cos^2 x"};
    TEvalDomain domain;
    for (const char* text : formulas) {
        const TCompiledCode code = Compiled(text);
        // The points run from about -10.8 to 10.8 in steps of 1/37. Multiples of 37 give whole
        // numbers, so gaps such as x = -2 in 1/(x+2) are hit exactly (i = -74), while most other
        // points are not exact doubles.
        for (int i = -400; i <= 400; ++i) {
            const Extended x = i / 37.0L;
            bool fastDefined = true, exactDefined = true;
            const Extended fast = EvaluateCode(code, domain, fastDefined, x);
            const Extended exact = EvaluateCodeExtended(code, domain, exactDefined, x);
            // The flags are compared before the values, because a gap on one road only would make
            // the comparison of values meaningless.
            ASSERT_EQ(fastDefined, exactDefined) << text << " at " << static_cast<double>(x);
            if (!fastDefined) {
                EXPECT_EQ(fast, NoValue);
                continue;
            }
            // The tolerance is relative for results above 1 and absolute below, so that a result
            // near zero, as in sqr(x)-x*x, is not held to relative digits lost by cancellation.
            const Extended scale = std::fabs(exact) > 1 ? std::fabs(exact) : 1;
            EXPECT_LE(std::fabs(fast - exact), 1e-12L * scale)
                << text << " at " << static_cast<double>(x) << ": " << static_cast<double>(fast) << " against "
                << static_cast<double>(exact);
        }
    }
}

TEST(InterpreterCompiled, WholeNumbersAndTheExtendedRange)
{
    BuildFunctionNames();
    // The tolerance is relative to the expected value, and 0 demands equality. The cases with int
    // would show a result just below a whole number: 119.999 would become 119. In the cases with
    // large powers the intermediate values leave the double range although the answer is small:
    // e^800 is about 10^347, and (2*10^300)^2 is 4*10^600.
    struct {
        const char* text;
        Extended x, expected, tolerance;
    } cases[] = {
        {"int(fac(x))", 5, 120, 0},
        {"fac(x)/fac(x-2)", 20, 380, 0},
        {"bin(x;2)", 5, 10, 0},
        {"int(bin(30;x)/1000)", 15, 155117, 0},
        {"e^(-x)*e^x", 800, 1, 1e-15L},
        {"exp(x)/exp(x-1)", 1000, 2.71828182845904523536L, 1e-15L},
        {"sinh(x)/cosh(x)", 720, 1, 1e-15L},
        {"tanh(x)", 100000, 1, 0},
        {"10^x/10^(x-1)", 400, 10, 1e-15L},
        {"(x*10^300)*(x*10^300)/10^600", 2, 4, 1e-15L},
    };
    for (const auto& c : cases) {
        const TCompiledCode code = Compiled(c.text);
        bool defined = true;
        const Extended v = EvaluateCode(code, TEvalDomain{}, defined, c.x);
        ASSERT_TRUE(defined) << c.text;
        EXPECT_LE(std::fabs(v - c.expected), c.tolerance * std::fabs(c.expected)) << c.text << ": " << static_cast<double>(v);
    }
}

// The three entry points must give the same answer: EvaluateCodeIn exactly as
// EvaluateCode, EvaluateCodeDouble exactly as EvaluateCode rounded to double, on
// bounded and whole-number domains, on arguments double holds only as subnormals or not
// at all, and after the constants of the code were written between evaluations.
TEST(InterpreterCompiled, EntryPointsAgree)
{
    BuildFunctionNames();
    const char* formulas[] = {"sin(x)*x^2+3x-1/(x+2)", "sqrt(x^2+1)", "if(x<0;-x;x)", "ln(x)+e^x", "2x^3-3x^2+x-5",
        "min(x;2;3)", "x", "1/x", "x^(2/3)", "e^(x*700)", "fac(x)", "a*x^2+b*x-a/b", "max(a;x;b)"};
    // In order: the default domain, fractional bounds, whole numbers from -6 to 6, and the single
    // bound 0 with the points-only flag set.
    const TEvalDomain domains[] = {{}, {-2.5L, 3.25L, false, false}, {-6, 6, true, false}, {0, 0, false, true}};
    // The small values lie on both sides of the smallest normal double, and the infinities and NaN
    // check that all entries reject or accept them alike.
    const double specials[] = {0.0, -0.0, 1e-310, -5e-324, 2.2250738585072014e-308, 1e300, -1e308,
        HUGE_VAL, -HUGE_VAL, NAN, 4.0, 0.5};
    // 1e4000 and 1e-4000 fit Extended but become infinity and zero as doubles, so a run that
    // narrows them without noticing gives another answer.
    const Extended constants[][2] = {{2, 3}, {0.1L, -7}, {1e-300L, 1e300L}, {1e4000L, 1}, {-1, 1e-4000L}, {0, 0}};
    int compared = 0;
    for (const char* text : formulas) {
        TCompiledCode code = Compiled(text);
        for (const auto& k : constants) {
            // The constants are overwritten in place, in a code that the previous round has
            // already evaluated, so anything kept from the old constants would show. The letter
            // alone is not enough as a test, since fac(x) contains an a too.
            if (code.ConstantCount >= 2 && QByteArray(text).contains('a')) {
                code.SetConstant(1, k[0]);
                code.SetConstant(2, k[1]);
            }
            for (const TEvalDomain& domain : domains) {
                std::vector<double> xs(std::begin(specials), std::end(specials));
                // About -8.1 to 8.1, so each bounded domain gets points inside it and on both
                // sides.
                for (int i = -300; i <= 300; ++i)
                    xs.push_back(i / 37.0);
                for (const double x : xs) {
                    const Extended xe = x;
                    // The flags start with different values, so an entry that leaves its flag
                    // untouched is caught by the comparison.
                    bool d0 = false, d1 = true, d2 = false;
                    const Extended v0 = EvaluateCode(code, domain, d0, xe);
                    const Extended v1 = EvaluateCodeIn(code, domain.DomainFrom, domain.DomainTo,
                        domain.WholeNumbers, domain.PointsOnly, d1, xe);
                    const double v2 = EvaluateCodeDouble(code, domain.DomainFrom, domain.DomainTo,
                        domain.WholeNumbers, domain.PointsOnly, d2, x);
                    ASSERT_EQ(d1, d0) << text << " at " << x;
                    ASSERT_EQ(d2, d0) << text << " at " << x;
                    // Exact equality, without a tolerance: the entries may differ in how they take
                    // their arguments, not in the result. An undefined result is compared in the
                    // same way, as NoValue.
                    ASSERT_TRUE(v1 == v0) << text << " at " << x;
                    ASSERT_TRUE(v2 == static_cast<double>(v0)) << text << " at " << x << ": " << v2;
                    bool de = false;
                    const Extended exact = EvaluateCodeExtended(code, domain, de, xe);
                    ASSERT_EQ(de, d0) << text << " at " << x;
                    const Extended scale = std::fabs(exact) > 1 ? std::fabs(exact) : 1;
                    EXPECT_LE(std::fabs(v0 - exact), 1e-12L * scale) << text << " at " << x;
                    // Adds 1 for a defined result and 0 for a gap. Without this count the test
                    // could pass with every point undefined.
                    compared += d0;
                }
            }
        }
    }
    EXPECT_GT(compared, 0);
}

} // namespace
