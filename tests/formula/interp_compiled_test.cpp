// Compiled formulas through the interpreter: the double road and the Extended road give
// the same values and the same gaps over a sweep of points, and the values that need
// Extended or exact whole numbers come out as they should.
#include <gtest/gtest.h>

#include <cmath>

#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"

namespace {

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
        for (int i = -400; i <= 400; ++i) {
            const Extended x = i / 37.0L;
            bool fastDefined = true, exactDefined = true;
            const Extended fast = EvaluateCode(code, domain, fastDefined, x);
            const Extended exact = EvaluateCodeExtended(code, domain, exactDefined, x);
            ASSERT_EQ(fastDefined, exactDefined) << text << " at " << static_cast<double>(x);
            if (!fastDefined) {
                EXPECT_EQ(fast, NoValue);
                continue;
            }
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

} // namespace
