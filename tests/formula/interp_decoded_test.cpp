// The interpreter keeps a decoded form of each code: it must give exactly what running
// the code undecoded gives, and it must never run with constants or code that have
// since changed, whichever way they were changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"
#include "tests/formula/interp_asm.h"

namespace {

TCompiledCode Compiled(const char* text)
{
    TCompileNames names;
    names.Horizontal = QStringLiteral("x");
    const TCompileOutput result = CompileFormula(QString::fromLatin1(text), names);
    EXPECT_TRUE(result.Ok) << text << ": " << result.Message.toStdString();
    return result.Code;
}

// A copy with fresh stamps, so that it is decoded again under the current setting.
TCompiledCode Fresh(const TCompiledCode& c)
{
    TCompiledCode copy = c;
    copy.Code = c.Code.Values();
    copy.Constants = c.Constants.Values();
    return copy;
}

bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

// Answers whether the code was taken by the decoder.
bool ExpectSameRuns(const TCompiledCode& code, const std::vector<Extended>& xs, const char* what)
{
    // Codes are decoded at their first evaluation.
    bool d0 = false;
    SetCodeDecoding(true);
    const TCompiledCode decoded = Fresh(code);
    EvaluateCodeIn(decoded, -NoValue, NoValue, false, false, d0, 0);
    SetCodeDecoding(false);
    const TCompiledCode undecoded = Fresh(code);
    EvaluateCodeIn(undecoded, -NoValue, NoValue, false, false, d0, 0);
    SetCodeDecoding(true);
    EXPECT_NE(undecoded.Decoded.State, 1);
    for (const Extended x : xs) {
        bool d1 = false, d2 = false;
        const Extended v1 = EvaluateCodeIn(decoded, -NoValue, NoValue, false, false, d1, x);
        const Extended v2 = EvaluateCodeIn(undecoded, -NoValue, NoValue, false, false, d2, x);
        EXPECT_EQ(d1, d2) << what << " at " << static_cast<double>(x);
        EXPECT_TRUE(SameBits(v1, v2)) << what << " at " << static_cast<double>(x);
        const double xd = static_cast<double>(x);
        const double w1 = EvaluateCodeDouble(decoded, -2, 3, false, false, d1, xd);
        const double w2 = EvaluateCodeDouble(undecoded, -2, 3, false, false, d2, xd);
        EXPECT_EQ(d1, d2) << what << " (double) at " << xd;
        EXPECT_EQ(std::memcmp(&w1, &w2, sizeof w1), 0) << what << " (double) at " << xd;
    }
    return decoded.Decoded.State == 1;
}

TEST(InterpreterDecoded, CompiledFormulasGiveWhatTheUndecodedRunGives)
{
    BuildFunctionNames();
    const char* formulas[] = {"sin(x)*x^2+3x-1/(x+2)", "sqrt(x^2+1)", "if(x<0;-x;x)", "ln(x)+e^x",
        "2x^3-3x^2+x-5", "min(x;2;3)", "max(x;-1)", "x^(1/2)+x^(3/2)", "1/x", "x/0", "e^(x*400)", "tan(x)",
        "if(x>1;1/(x-1);if(x<-1;x;pi))", "x^0.7", "(x^2+1)/(x-1)", "abs(x)-sign(x)", "10^x", "0*x",
        "x*1e-300*1e-300", "arcsin(x/4)+arccos(x/4)", "cosh(x)+sinh(x)+tanh(x)", "int(x)+fac(3)",
        // One-operand opcodes on constants, done once by the decoder where the run settles them.
        "sqrt(-1)+x", "ln(0)*x", "exp(800)-x", "sin(pi)+cos(0)*x", "-(-2)*x", "arcsin(2)+x", "cot(0)+x",
        "sinh(1000)*x", "ln(ln(ln(e)))+x", "sqrt(sqrt(16))/x"};
    std::vector<Extended> xs = {0, -0.0L, 1, -1, 0.5L, 2.75L, -3.125L, 1e-310L, 1e300L, 1e-4000L, 1e4000L,
        std::numeric_limits<Extended>::quiet_NaN(), 2.0000000000000000001L};
    for (int i = 0; i < 200; ++i)
        xs.push_back(-5 + i * 0.05L);
    for (const char* text : formulas)
        EXPECT_TRUE(ExpectSameRuns(Compiled(text), xs, text)) << text << " is run decoded";
}

// Random programs over the opcodes the double run knows, with jumps, separators and
// constants that double cannot hold.
TEST(InterpreterDecoded, RandomProgramsGiveWhatTheUndecodedRunGives)
{
    std::mt19937 random(4711);
    const std::vector<Extended> xs = {0, 1, -1, 0.25L, 3, 1e-200L, 1e250L};
    int decoded = 0;
    std::string bytes;
    for (int round = 0; round < 4000; ++round) {
        const TCompiledCode c = RandomProgram(random, bytes);
        decoded += ExpectSameRuns(c, xs, "random program");
        if (HasFailure())
            FAIL() << "code " << bytes;
    }
    // Most programs must reach the decoded run for this to test it.
    EXPECT_GT(decoded, 1000);
}

// Code far longer than a typed formula gives (a document may hold it): the coefficients
// 1, 2 and 3 in slots 1 to 3.
TCompiledCode LongCode(std::vector<std::uint8_t> bytes)
{
    TCompiledCode c;
    bytes.push_back(Op::End);
    c.Code = bytes;
    c.Constants = tgetalarray{0, 1, 2, 3};
    c.ConstantCount = 3;
    return c;
}

// A polynomial of the given degree in Horner's form.
std::vector<std::uint8_t> Horner(int degree)
{
    std::vector<std::uint8_t> code = {Op::X};
    for (int k = 1; k < degree; ++k)
        code.insert(code.end(), {static_cast<std::uint8_t>(1 + k % 3), k % 2 ? Op::Plus : Op::Minus, Op::X, Op::Times});
    code.insert(code.end(), {1, Op::Plus});
    return code;
}

// x followed by `count` times -/+ if(x<k; min(x;2;x*x;3-x); max(x-3; sin(x)/(x-k); sqrt(x-1))).
std::vector<std::uint8_t> Branches(int count)
{
    using namespace Op;
    std::vector<std::uint8_t> code = {X};
    for (int k = 0; k < count; ++k) {
        const std::vector<std::uint8_t> then = {X, 2, X, X, Times, 3, X, Minus, Separator, Separator, Separator, Min};
        const std::vector<std::uint8_t> otherwise = {X, 3, Minus, X, Sin, X, static_cast<std::uint8_t>(1 + k % 2),
            Minus, Divide, X, 1, Minus, Sqrt, Separator, Separator, Max};
        code.insert(code.end(), {X, static_cast<std::uint8_t>(1 + k % 3), Less, JumpIfZero,
                                    static_cast<std::uint8_t>(then.size() + 3)});
        code.insert(code.end(), then.begin(), then.end());
        code.insert(code.end(), {Jump, static_cast<std::uint8_t>(otherwise.size() + 1)});
        code.insert(code.end(), otherwise.begin(), otherwise.end());
        code.push_back(k % 2 ? Minus : Plus);
    }
    return code;
}

// The decoded form takes code of any length: long codes give what the undecoded run
// gives, through the scalar entries and through both batch entries.
TEST(InterpreterDecoded, LongCodesAreDecoded)
{
    BuildFunctionNames();
    const struct {
        const char* what;
        TCompiledCode code;
    } cases[] = {
        {"degree 25", LongCode(Horner(25))},
        {"degree 40", LongCode(Horner(40))},
        {"degree 90", LongCode(Horner(90))},
        {"branches", LongCode(Branches(20))},
    };
    std::vector<Extended> xs;
    for (int i = 0; i < 80; ++i)
        xs.push_back(-2 + i * 0.05L);
    xs.insert(xs.end(), {1, 2, 0, 1e-310L, 1e300L, 1e4000L, -0.7L + std::ldexp(1.0L, -62)});
    std::vector<double> xd;
    for (Extended x : xs)
        xd.push_back(static_cast<double>(x));
    for (const auto& c : cases) {
        EXPECT_TRUE(ExpectSameRuns(c.code, xs, c.what)) << c.what << " is run decoded";
        SetCodeDecoding(false);
        const TCompiledCode undecoded = Fresh(c.code);
        SetCodeDecoding(true);
        const TCompiledCode decoded = Fresh(c.code);
        EXPECT_TRUE(CodeRunsInBlocks(decoded, false)) << c.what;
        std::vector<double> yd(xd.size());
        std::vector<Extended> ye(xs.size());
        std::unique_ptr<bool[]> dd(new bool[xs.size()]), de(new bool[xs.size()]);
        EvaluateCodeBatch(decoded, -NoValue, NoValue, false, false, xd.data(), yd.data(), dd.get(),
            static_cast<int>(xd.size()));
        EvaluateCodeBatch(decoded, -NoValue, NoValue, false, false, xs.data(), ye.data(), de.get(),
            static_cast<int>(xs.size()));
        int defined = 0;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            bool d1 = false, d2 = false;
            const double w = EvaluateCodeDouble(undecoded, -NoValue, NoValue, false, false, d1, xd[i]);
            const Extended v = EvaluateCodeIn(undecoded, -NoValue, NoValue, false, false, d2, xs[i]);
            defined += d2;
            EXPECT_EQ(dd[i], d1) << c.what << " (double batch) at " << xd[i];
            EXPECT_EQ(std::memcmp(&w, &yd[i], sizeof w), 0) << c.what << " (double batch) at " << xd[i];
            EXPECT_EQ(de[i], d2) << c.what << " (Extended batch) at " << xd[i];
            EXPECT_TRUE(SameBits(v, ye[i])) << c.what << " (Extended batch) at " << xd[i];
        }
        // Defined and undefined values both, or the comparison says little.
        EXPECT_GT(defined, 10) << c.what;
        EXPECT_LT(defined, static_cast<int>(xs.size())) << c.what;
    }
    EXPECT_GT(cases[2].code.Code.size(), 320u);
    EXPECT_GT(cases[3].code.Code.size(), 320u);
}

// Every way of changing a code's constants or code is seen by the next evaluation.
TEST(InterpreterDecoded, ChangesAreSeenByTheNextEvaluation)
{
    BuildFunctionNames();
    TCompileNames names;
    names.Horizontal = QStringLiteral("x");
    const TCompileOutput out = CompileFormula(QStringLiteral("a*x+1"), names);
    ASSERT_TRUE(out.Ok);
    ASSERT_EQ(out.Parameters, QStringList{QStringLiteral("a")});
    TCompiledCode c = out.Code;
    bool defined = false;
    const auto at3 = [&] { return EvaluateCodeDouble(c, -NoValue, NoValue, false, false, defined, 3); };
    c.SetConstant(1, 2);
    EXPECT_EQ(at3(), 7);
    c.SetConstant(1, 5);
    EXPECT_EQ(at3(), 16) << "SetConstant";
    c.Constants.Set(1, -1);
    EXPECT_EQ(at3(), -2) << "Set";
    tgetalarray table = c.Constants.Values();
    table[1] = 10;
    c.Constants = table;
    EXPECT_EQ(at3(), 31) << "a whole new table";
    c.SetConstant(1, 1e4000L);
    EXPECT_FALSE((at3(), defined)) << "beyond the value limit through the Extended run";
    c.SetConstant(1, 3);
    EXPECT_EQ(at3(), 10) << "back from the Extended run";
    const TCompiledCode other = Compiled("x-4");
    c = other;
    EXPECT_EQ(at3(), -1) << "assigning another code";
    c.Code = std::vector<std::uint8_t>{Op::X, Op::Sqr, Op::End};
    EXPECT_EQ(at3(), 9) << "new code bytes";
    c.Code.Set(1, Op::Negate);
    EXPECT_EQ(at3(), -3) << "one byte changed";
    // Programs that call nothing take a leaner run: a change to one that calls a library
    // function, and back, is seen by both entries.
    c.Code.Set(1, Op::Sin);
    EXPECT_EQ(at3(), std::sin(3.0)) << "now calling the sine";
    EXPECT_EQ(EvaluateCodeIn(c, -NoValue, NoValue, false, false, defined, 3), std::sin(3.0));
    c.Code.Set(1, Op::Negate);
    EXPECT_EQ(EvaluateCodeIn(c, -NoValue, NoValue, false, false, defined, 3), -3) << "calling nothing again";
    EXPECT_EQ(at3(), -3);
    c.ConstantCount = 0;
    c.Code = std::vector<std::uint8_t>{1, Op::End};
    EXPECT_FALSE((at3(), defined)) << "a slot beyond the count";
    c.ConstantCount = 1;
    EXPECT_EQ(at3(), 4) << "the count raised: the slot of x-4";

    c.Code = std::vector<std::uint8_t>{Op::X, Op::End};

    // The domain of the last call is kept too; a new one is seen at once.
    EXPECT_FALSE((EvaluateCodeDouble(c, 4, 5, false, false, defined, 3), defined));
    EXPECT_EQ(EvaluateCodeDouble(c, 3, 3, false, false, defined, 3), 3);
    EXPECT_TRUE(defined);
    EXPECT_FALSE((EvaluateCodeDouble(c, 3.0000000000000000005L, 5, false, false, defined, 3), defined));
    EXPECT_FALSE((EvaluateCodeIn(c, 3.0000000000000000005L, 5, false, false, defined, 3), defined));
    EXPECT_TRUE((EvaluateCodeIn(c, 3.0000000000000000005L, 5, false, false, defined, 3.000000000000000001L),
        defined));
    EXPECT_FALSE((EvaluateCodeDouble(c, std::numeric_limits<Extended>::quiet_NaN(), 5, false, false, defined, 3),
        defined));

    // A defined function's parameters, as families and sliders write them.
    std::unique_ptr<tfunctie> f = tfunctie::CreateFromText(QStringLiteral("a*x+1"));
    f->Compiled = out.Code;
    f->Parameters = std::make_unique<TParamList>();
    f->Parameters->Add(QStringLiteral("a"));
    f->Parameters->Param(0).FamilyValue = 1;
    f->Parameters->Param(0).FamilyStep = 2;
    f->SliderMode = false;
    for (int member = 0; member < 3; ++member) {
        f->SetParameterConstants(member);
        EXPECT_EQ(EvaluateFunctionDouble(*f, defined, 3), 3 * (1 + 2 * member) + 1) << "member " << member;
        EXPECT_EQ(EvaluateFunction(*f, defined, 3), 3 * (1 + 2 * member) + 1) << "member " << member;
    }
}

// A function's domain and whole-number flag are plain fields, changed anywhere: each
// change is seen by the next call of every entry, and the verdict on an argument between
// two doubles, or a bound between two doubles, is that of the Extended comparison.
TEST(InterpreterDecoded, DomainChangesAreSeenByTheNextCall)
{
    BuildFunctionNames();
    std::unique_ptr<tfunctie> f = tfunctie::CreateFromText(QStringLiteral("x"));
    f->Compiled = Compiled("x");
    const Extended tiny = std::ldexp(1.0L, -62);
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const struct {
        Extended from, to;
        bool whole;
        Extended x;
        bool inside;
    } steps[] = {
        {-NoValue, NoValue, false, 3, true},
        {4, 5, false, 3, false},
        {4, 5, false, 3, false}, // the same bounds written again
        {3, 3, false, 3, true},
        {3 + tiny, 5, false, 3, false},
        {3 + tiny, 5, false, 3 + tiny, true},
        {3 + tiny, 5, false, 3 + 2 * tiny, true},
        {-5, 3 - tiny, false, 3, false},
        {-5, 3 - tiny, false, 3 - tiny, true},
        {-5, 3 - tiny, false, 3 - 2 * tiny, true},
        {-5, 5, true, 3, true},
        {-5, 5, true, 2.5L, false},
        {-5, 5, true, 3 + tiny, false},
        {-5, 5, false, 2.5L, true},
        {nan, 5, false, 3, false},
        {-5, nan, false, 3, false},
        {-0.0L, 0, false, 0, true},
        {-0.0L, 0, false, -0.0L, true},
        {0, 0, false, std::ldexp(1.0L, -1070), false},
    };
    for (const auto& s : steps) {
        f->DomainFrom = s.from;
        f->DomainTo = s.to;
        f->WholeNumbers = s.whole;
        const std::string what = "x = " + std::to_string(static_cast<double>(s.x)) + " in ["
            + std::to_string(static_cast<double>(s.from)) + ", " + std::to_string(static_cast<double>(s.to))
            + (s.whole ? "], whole" : "]");
        bool defined = !s.inside;
        const Extended v = EvaluateFunction(*f, defined, s.x);
        EXPECT_EQ(defined, s.inside) << what;
        // The double road runs an argument between two doubles rounded.
        EXPECT_TRUE(s.inside ? SameBits(v, static_cast<double>(s.x)) : v == NoValue) << what;
        defined = !s.inside;
        EvaluateCodeIn(f->Compiled, f->DomainFrom, f->DomainTo, f->WholeNumbers, false, defined, s.x);
        EXPECT_EQ(defined, s.inside) << what << " (EvaluateCodeIn)";
        if (static_cast<double>(s.x) == s.x) {
            defined = !s.inside;
            EvaluateFunctionDouble(*f, defined, static_cast<double>(s.x));
            EXPECT_EQ(defined, s.inside) << what << " (double entry)";
        }
        Extended y = 0;
        defined = !s.inside;
        EvaluateFunctionBatch(*f, &s.x, &y, &defined, 1);
        EXPECT_EQ(defined, s.inside) << what << " (batch)";
    }
}

} // namespace
