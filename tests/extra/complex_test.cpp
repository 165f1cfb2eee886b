// The complex evaluator on formulas as a pupil types them, its guards, the cut of the
// logarithm and the square root, and damaged code.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "formula/bytecode.h"
#include "formula/functie.h"

namespace {

constexpr double Pi = std::numbers::pi;

// Arguments of complex numbers are taken from cut up to, but not including, cut + 2π. wRe and wIm
// count only when defined is true.
struct TCase {
    const char* formula;
    double cut;
    double zRe, zIm;
    bool defined;
    double wRe, wIm;
};

TComplex Eval(const char* formula, double cut, TComplex z, bool& defined)
{
    TComplexUnitName unit;
    auto doc = tcomplexobject::Create();
    // Create gives a document without code, so the text must be compiled before it is evaluated;
    // SetCutAngle then moves both ends of the cut.
    doc->Formula = tfunctie::CreateFromText(QString::fromLatin1(formula));
    doc->CompileFormula();
    doc->SetCutAngle(cut);
    // EXPECT and not ASSERT, because a fatal check returns without a value and this function has
    // to return one.
    EXPECT_TRUE(doc->Formula->Compiled.HasCode()) << formula;
    TComplex w;
    ComplexEvaluate(*doc->Formula, z, *doc, w, defined);
    return w;
}

} // namespace

TEST(ComplexEvaluate, FormulasAsTyped)
{
    const double u = 0; // unused value of an undefined case
    // The cut decides which branch comes out. At -i, ln gives 3π/2 with the cut at 0, but -π/2
    // with the cut at -π. With the cut at 2π, the number 4 has argument 2π; the square root halves
    // that to π, so the answer is -2. Results that grow too large are undefined, such as 100^100 =
    // 1e200 or e^21, while e^-21 is brought to 0. The power binds before the minus sign: -(1 + i)²
    // = -2i.
    const TCase cases[] = {
        {"z^2", 0, 1, 2, true, -3, 4},
        {"z^2", 0, 0, 1, true, -1, 0},
        {"1/z", 0, 0, 0, false, u, u},
        {"1/z", 0, 0, 2, true, 0, -0.5},
        {"z^(-1)", 0, 0, 2, true, 0, -0.5},
        {"-z", 0, 1, 1, true, -1, -1},
        {"cos(z)", 0, 1, 1, true, 0.8337300251, -0.9888977058},
        {"sin(z)", 0, 1, 1, true, 1.2984575814, 0.6349639148},
        {"e^z", 0, 21, 0, false, u, u},
        {"e^z", 0, -21, 0, true, 0, 0},
        {"e^z", 0, 0, Pi, true, -1, 0},
        {"exp(z)", 0, 0, Pi, true, -1, 0},
        {"ln(z)", 0, -1, 0, true, 0, Pi},
        {"ln(z)", 0, 0, -1, true, 0, 3 * Pi / 2},
        {"ln(z)", -Pi, 0, -1, true, 0, -Pi / 2},
        {"ln(z)", 0, 0, 0, false, u, u},
        {"sqrt(z)", 0, -4, 0, true, 0, 2},
        {"sqrt(z)", 2 * Pi, 4, 0, true, -2, 0},
        {"z^100", 0, 100, 0, false, u, u},
        {"-z^2", 0, 1, 1, true, 0, -2},
        {"z*i+1", 0, 2, 0, true, 1, 2},
        // e^0.5 is the exponential, not a power through the cut [π, 3π).
        {"e^0.5", Pi, 0, 0, true, 1.6487212707, 0},
        {"e^(1/2)", Pi, 0, 0, true, 1.6487212707, 0},
        {"tan(z)", 0, 1, 1, true, 0.2717525853, 1.0839233273},
        {"log(100)", 0, 0, 0, true, 2, 0},
        {"z^(1/2)", 0, -4, 0, true, 0, 2},
        {"z^0.5", 0, -4, 0, true, 0, 2},
        {"arctan(z)", Pi, 1, 0, true, Pi / 4, 0},
        {"arctan(z)", 0, 0, 1, false, u, u},
        {"tanh(z)", 0, 1, 0, true, std::tanh(1.0), 0},
        {"sinh(z)", 0, 21, 0, false, u, u},
        {"cosh(z)", 0, 0, 1, true, std::cos(1.0), 0},
        {"z^3", 0, 0, 1, true, 0, -1},
        {"z^(2/3)", 0, 8, 0, true, 4, 0},
    };
    for (const TCase& c : cases) {
        // Starts as the opposite of what is expected, so the evaluator must write it in both
        // cases.
        bool defined = !c.defined;
        const TComplex w = Eval(c.formula, c.cut, {c.zRe, c.zIm}, defined);
        EXPECT_EQ(defined, c.defined) << c.formula << " at " << c.zRe << "+" << c.zIm << "i";
        if (c.defined) {
            EXPECT_NEAR(double(w.Re), c.wRe, 1e-8) << c.formula;
            EXPECT_NEAR(double(w.Im), c.wIm, 1e-8) << c.formula;
        } else {
            // An undefined result must carry NoValue in both parts, not a half-computed number.
            EXPECT_EQ(w.Re, NoValue);
            EXPECT_EQ(w.Im, NoValue);
        }
    }
}

// A negative whole power fails only on a zero divisor and when the result itself is no
// value: small bases give large values, large ones small values, down to 0 by underflow.
TEST(ComplexEvaluate, NegativePowersOfSmallAndLargeBases)
{
    // long double throughout, since 1e-450 lies far below the range of double. By hand: 1/(1e-30
    // (1 + i)) = 1e30 (1 - i)/2 = 5e29 - 5e29i, and (2i)^-3 = 1/(-8i) = 0.125i. (1e90)^-60 =
    // 1e-5400 is too small even for an 80-bit long double and becomes 0.
    const struct {
        const char* formula;
        long double zRe, zIm;
        bool defined;
        long double wRe, wIm;
    } cases[] = {
        {"z^(-1)", 1e-20L, 0, true, 1e20L, 0},
        {"z^(-1)", 1e-30L, 1e-30L, true, 5e29L, -5e29L},
        {"z^(-2)", 1e60L, 0, true, 1e-120L, 0},
        {"z^(-5)", 1e90L, 0, true, 1e-450L, 0},
        {"z^(-60)", 1e90L, 0, true, 0, 0},
        {"z^(-3)", 0, 2, true, 0, 0.125L},
        {"z^(-3)", 1e-40L, 0, false, 0, 0}, // 1e120: beyond the limit of a value
        {"z^(-1)", 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        bool defined = !c.defined;
        const TComplex w = Eval(c.formula, 0, {c.zRe, c.zIm}, defined);
        EXPECT_EQ(defined, c.defined) << c.formula << " at " << double(c.zRe) << "+" << double(c.zIm) << "i";
        if (!c.defined || !defined)
            continue;
        // The error is measured relative to the expected value, because an absolute bound cannot
        // serve both 1e20 and 1e-450. An expected 0 would mean dividing by zero, so there an
        // absolute bound is used.
        const auto near = [](long double got, long double want) {
            return want == 0 ? std::fabs(got) < 1e-300L : std::fabs(got / want - 1) < 1e-15L;
        };
        EXPECT_TRUE(near(w.Re, c.wRe)) << c.formula << ": " << double(w.Re);
        EXPECT_TRUE(near(w.Im, c.wIm)) << c.formula << ": " << double(w.Im);
    }
}

TEST(ComplexEvaluate, DamagedCodeIsUndefined)
{
    struct TCodeCase {
        std::vector<std::uint8_t> code;
        int constantCount;
    };
    // Each X pushes a value, so 30 of them without an operator need 30 slots, five more than there
    // are.
    std::vector<std::uint8_t> deep(30, Op::X);
    deep.push_back(Op::End);
    const TCodeCase cases[] = {
        {{Op::Plus, Op::End}, 0},               // nothing to add
        {{Op::X, Op::Times, Op::End}, 0},       // one operand
        {{Op::X, Op::X, Op::End}, 0},           // a value left over
        {{Op::RationalPower, Op::End}, 0},
        {{Op::Sin, Op::End}, 0},
        {{5, Op::End}, 1},                      // slot beyond the count
        {{2, Op::End}, 3},                      // count beyond the table
        {{Op::X, Op::X, Op::Max, Op::End}, 0},  // not computed here
        {{Op::X, Op::JumpIfZero, 0, Op::End}, 0},
        {{Op::X, Op::FirstCall, Op::End}, 0},
        {deep, 0},                              // beyond the 25 slots
        {{}, 0},
    };
    for (const TCodeCase& c : cases) {
        TCompiledCode code;
        code.Code = c.code;
        code.ConstantCount = c.constantCount;
        // The table holds two constants in every case, so a ConstantCount of 3 claims more than is
        // there: the count alone is not enough to accept a slot.
        code.Constants = std::vector<Extended>{0, 7};
        TComplex w{1, 1};
        bool defined = true;
        ComplexEvaluateCode(code, {1, 1}, 0, 2 * Pi, w, defined);
        EXPECT_FALSE(defined);
        EXPECT_EQ(w.Re, NoValue);
    }
    // A non-finite or huge cut from a file neither hangs nor gives a value outside.
    TCompiledCode sqrtCode;
    sqrtCode.Code = std::vector<std::uint8_t>{Op::X, Op::Sqrt, Op::End};
    TComplex w;
    bool defined = true;
    ComplexEvaluateCode(sqrtCode, {-4, 0}, INFINITY, INFINITY, w, defined);
    EXPECT_FALSE(defined);
    // Near 1e30 neighbouring 80-bit long doubles lie much farther apart than 2π, so adding 2π
    // changes nothing and the angle has no meaning left. Only the size of the root can be checked:
    // |w|² = |-4| = 4.
    ComplexEvaluateCode(sqrtCode, {-4, 0}, 1e30L, 1e30L + 2 * Pi, w, defined);
    ASSERT_TRUE(defined);
    EXPECT_NEAR(double(w.Re * w.Re + w.Im * w.Im), 4, 1e-9);
}

TEST(ComplexEvaluate, PolarArgumentLiesInTheCut)
{
    // The cuts lie on, between and far beyond whole turns; 1000 is about 159 turns away, so the
    // argument must be shifted by many turns to land in the range.
    const double cuts[] = {0, -Pi, 1, 2 * Pi, -7.5, 1000};
    const TComplex points[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {-3, -4}, {0, 0}};
    for (double cut : cuts)
        for (const TComplex& p : points) {
            Extended r, phi;
            ASSERT_TRUE(ComplexToPolar(p, cut, cut + 2 * Pi, r, phi));
            EXPECT_GE(phi, Extended(cut));
            EXPECT_LT(phi, Extended(cut) + 2 * Pi);
            // The origin has no direction, so turning back to coordinates is checked for other
            // points only; its angle must still lie in the cut.
            if (r > 0) {
                EXPECT_NEAR(double(r * std::cos(phi)), double(p.Re), 1e-9);
                EXPECT_NEAR(double(r * std::sin(phi)), double(p.Im), 1e-9);
            }
        }
}

TEST(ComplexEvaluate, EvaluatorHandlesOnlyWhatItComputes)
{
    TComplexUnitName unit;
    const std::pair<const char*, bool> cases[] = {
        {"tan(z)+sin(z)*i", true}, {"arcsin(z)", true}, {"z^(1/3)", true},
        {"min(z;1)", false}, {"max(z;2)", false}, {"z!", false},
    };
    for (const auto& [text, handled] : cases) {
        auto doc = tcomplexobject::Create();
        doc->Formula = tfunctie::CreateFromText(QString::fromLatin1(text));
        doc->CompileFormula();
        if (!doc->Formula->Compiled.HasCode())
            continue; // not a formula of this language at all
        // The answer is read from the compiled code without evaluating it, so a formula can
        // compile and still be one that this evaluator does not compute, as with min and max.
        EXPECT_EQ(ComplexEvaluatorHandles(doc->Formula->Compiled), handled) << text;
    }
}
