// Compile and evaluate: formula text and x in, the value or undefined out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"

namespace {

// Compiles formula text with CompileFormula, runs the result through EvaluateCode and compares the
// value with a known one. Names are looked up in the global function table, so the fixture
// rebuilds it before and after each test. Inputs reach the code by different routes: x as an
// argument, parameters through the constants of the compiled code, the third and fourth variables
// through globals, and defined functions through registered callbacks. An undefined result is the
// value NoValue together with a cleared flag.
constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr Extended E = 2.718281828459045235360287471352662498L;
constexpr Extended Undefined = NoValue;

// The position decides the meaning: the first name takes the x passed to EvaluateCode, the third
// and fourth read ThirdVariableValue and FourthVariableValue. An empty string leaves a position
// unused.
const TCompileNames XY{QStringLiteral("x"), QStringLiteral("y"), QString(), QString()};

class Evaluate : public ::testing::Test {
protected:
    void SetUp() override { BuildFunctionNames(); }
    void TearDown() override { BuildFunctionNames(); }

    // The value of `text` at x; NoValue when undefined.
    static Extended At(const char* text, Extended x, const TCompileRules& rules = {})
    {
        const TCompileOutput out = CompileFormula(QString::fromLatin1(text), XY, rules);
        EXPECT_TRUE(out.Ok) << text << ": " << out.Message.toStdString();
        bool defined = false;
        const Extended v = EvaluateCode(out.Code, TEvalDomain{}, defined, x);
        // The flag and the sentinel must agree. The comparison relies on NoValue being equal to
        // itself, which a NaN would not be.
        EXPECT_EQ(defined, v != NoValue) << text;
        return v;
    }

    static void ExpectNear(const char* text, Extended x, Extended want)
    {
        SCOPED_TRACE(testing::Message() << text << " at " << double(x));
        const Extended got = At(text, x);
        if (want == Undefined) {
            EXPECT_EQ(got, Undefined);
        } else {
            // A fatal failure leaves only this helper, so the remaining rows of a table still run.
            ASSERT_NE(got, Undefined);
            // The tolerance is relative for large values and absolute below 1: 1024 allows
            // 1.024e-9, while 0.5 allows 1e-12.
            EXPECT_NEAR(double(got), double(want), 1e-12 * std::max(1.0, std::fabs(double(want))));
        }
    }
};

// The way an exponent is written matters. x^0.5 goes through exp(0.5 * ln x) and is undefined at
// 0, while x^(1/2) gives 0 there. x^(1/3) accepts -8, but 2/6 is not treated as 1/3 and stays
// undefined. A blank can end a function's argument: "sin 2x" is sin(2x), "sin 2 x" is sin(2) times
// x.
TEST_F(Evaluate, Table)
{
    // The numeric rows expect the step error too, not the ideal answer. grad is a forward
    // difference: (3.001^2 - 9) / 0.001 = 6.001. area sums left-hand values: 0.25 * (0 + 0.25 +
    // 0.5 + 0.75) = 0.375, and swapped limits give the same sum negated. A number before _breuk
    // forms a mixed number, so -2 with 3/4 is -2.75, whereas 2(1/2) is a product.
    const struct { const char* text; Extended x; Extended value; } cases[] = {
        {"3x^2-1", 2, 11},
        {"2x^2+3x-1", -1, -2},
        {"1/x", 2, 0.5L},
        {"1/x", 0, Undefined},
        {"1/x", 1e-11L, Undefined},
        {"ln(x)", -1, Undefined},
        {"ln(x)", 1, 0},
        {"sqrt(x)", -1e-20L, Undefined},
        {"sqrt(x)", 0, 0},
        {"\xFB x", 9, 3},
        {"x^0.5", 0, Undefined},
        {"x^(1/2)", 0, 0},
        {"x^(1/3)", -8, -2},
        {"x^(2/6)", -8, Undefined},
        {"x^(2/3)", -27, 9},
        {"x^-2", 2, 0.25L},
        {"-x^2", 3, -9},
        {"-x^2", -3, -9},
        {"sin 2x", 2, std::sin(4.0L)},
        {"sin 2 x", 2, std::sin(2.0L) * 2},
        {"sin(x)cos(x)", 1, std::sin(1.0L) * std::cos(1.0L)},
        {"sin^2 x + cos^2 x", 0.7L, 1},
        {"arcsin(x)", 1, Pi / 2},
        {"arccos(x)", -1, Pi},
        {"arccos(x)", 0, Pi / 2},
        {"arcsin(x)", 1.0000001L, Undefined},
        {"int(x)", -2.5L, -3},
        {"int(x)", 2.5L, 2},
        {"sgn(x)", 0, 0},
        {"min(3; 1; 2)", 0, 1},
        {"min(1; 2) + max(4; 5; 6)", 0, 7},
        {"max(x;2;3)", 5, 5},
        {"if(x<0; -x; x)", -2, 2},
        {"if(x<0; -x; x)", 3, 3},
        {"if(x<0 or x>1; 1; 0)", 0.5L, 0},
        {"if(not (x=2); 1; 0)", 2, 0},
        {"|x-3|", 1, 2},
        {"||x|-3|", -1, 2},
        {"abs(x)", -4, 4},
        {"absoluut(x)", -2, 2},
        {"e^x", 1, E},
        {"2^x", 10, 1024},
        {"\x88^x", 0, 1},
        {"2pi", 0, 2 * Pi},
        {"^2log(x)", 8, 3},
        {"_nlog(2;x)", 8, 3},
        {"log(x)", 1000, 3},
        {"_nwortel(3;x)", 8, 2},
        {"2 _breuk(1;2)", 0, 2.5L},
        {"-2 _breuk(3;4)", 0, -2.75L},
        {"2(1/2)", 0, 1},
        {"_breuk(x;2)", 3, 1.5L},
        {"_breuk(1;x)", 0, Undefined},
        {"grad(x^2;3;0.001)", 0, 6.001L},
        {"area(x;0;1;0.25)", 0, 0.375L},
        {"area(x;1;0;0.25)", 0, -0.375L},
        {"fac(5)", 0, 120},
        {"bin(5;2)", 0, 10},
        {"cnorm(0)", 0, 0.5L},
        {"rat(0.75)", 0, 1},
        {"rat(pi)", 0, 0},
        // Intermediates beyond the range of double keep the range of Extended.
        {"exp(x)/exp(x-1)", 1000, E},
        {"tanh(x)", 1000, 1},
        {"x^2 = y", 3, 9},
    };
    for (const auto& c : cases)
        ExpectNear(c.text, c.x, c.value);
}

TEST_F(Evaluate, DomainAndVariables)
{
    // At evaluates with a default TEvalDomain, so these limits take effect through the compile
    // step. Both ends belong to the domain: x = 1 is still defined.
    TCompileRules domain;
    domain.DomainFrom = 0;
    domain.DomainTo = 1;
    EXPECT_EQ(At("x", 0.5L, domain), 0.5L);
    EXPECT_EQ(At("x", 1, domain), 1);
    EXPECT_EQ(At("x", 2, domain), Undefined);
    EXPECT_EQ(At("x", -0.1L, domain), Undefined);

    const TCompileOutput out = CompileFormula("x+u*v", TCompileNames{"x", "", "u", "v"});
    ASSERT_TRUE(out.Ok);
    // The globals are set after compiling, so the code must read them while it runs: 1 + 3*4 = 13.
    ThirdVariableValue = 3;
    FourthVariableValue = 4;
    bool defined = false;
    EXPECT_EQ(EvaluateCode(out.Code, TEvalDomain{}, defined, 1), 13);
    EXPECT_TRUE(defined);
    // The fixture restores the name table but not these globals.
    ThirdVariableValue = FourthVariableValue = 0;
}

TEST_F(Evaluate, Parameters)
{
    TCompileOutput out = CompileFormula("b*x+a", XY);
    ASSERT_TRUE(out.Ok);
    // Slots count from 1 in alphabetical order, so a is 1 although b comes first in the text. The
    // values can be set without recompiling: 2*3 + 10 = 16.
    out.Code.Constants.Set(1, 10); // a
    out.Code.Constants.Set(2, 2);  // b
    bool defined = false;
    EXPECT_EQ(EvaluateCode(out.Code, TEvalDomain{}, defined, 3), 16);
}

// Bridges a table entry to a function object. It dereferences f, so an entry using it needs a real
// object that outlives the calls. Compiled is read at call time and may be filled in after
// registration.
Extended CallFunction(bool& defined, tfunctie* f, Extended x)
{
    return EvaluateFunction(*f, defined, x);
}

TEST_F(Evaluate, DefinedFunctions)
{
    auto f = tfunctie::CreateFromText("2x");
    auto g = tfunctie::CreateFromText("[f](x)+1");
    FunctionNames->Invoegen(TFunDesc::CreateCallback("f", f.get(), &CallFunction, 1, DefinedFunctionCode));
    FunctionNames->Invoegen(TFunDesc::CreateCallback("g", g.get(), &CallFunction, 1, DefinedFunctionCode));
    // g first: names are registered before any function is compiled.
    TCompileOutput out = CompileFormula("[f](x)+1", XY);
    ASSERT_TRUE(out.Ok);
    g->Compiled = out.Code;
    out = CompileFormula("2x", XY);
    ASSERT_TRUE(out.Ok);
    f->Compiled = out.Code;

    bool defined = false;
    // g(1) calls f(1) = 2 and adds 1.
    EXPECT_EQ(EvaluateFunction(*g, defined, 1), 3);
    EXPECT_TRUE(defined);

    out = CompileFormula("ln(x)+[f](x)", XY);
    ASSERT_TRUE(out.Ok);
    // ln(-1) fails first and [f](-1) then succeeds; the later success must not hide the earlier
    // failure.
    EXPECT_EQ(EvaluateCode(out.Code, TEvalDomain{}, defined, -1), Undefined);
    EXPECT_FALSE(defined);

    // A function that calls itself is undefined, not a crash.
    auto h = tfunctie::CreateFromText("[h](x)+1");
    FunctionNames->Invoegen(TFunDesc::CreateCallback("h", h.get(), &CallFunction, 1, DefinedFunctionCode));
    out = CompileFormula("[h](x)+1", XY);
    ASSERT_TRUE(out.Ok);
    h->Compiled = out.Code;
    // The formula compiles because its name is already registered; the endless recursion has to be
    // stopped during evaluation.
    EXPECT_EQ(EvaluateFunction(*h, defined, 1), Undefined);
    EXPECT_FALSE(defined);
}

} // namespace
