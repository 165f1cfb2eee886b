// The numeric routines behind the interpreter, driven directly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "formula/numerics.h"

namespace {

// More digits than Extended holds, so the constant is rounded only once, by the compiler.
constexpr Extended PiL = 3.14159265358979323846264338327950288L;

// For wanted values up to 1e-300, zero included, the scale is 1 and the result is an absolute
// error, which avoids a division by zero.
Extended RelErr(Extended got, Extended want)
{
    const Extended scale = std::fabs(want) > 1e-300L ? std::fabs(want) : 1;
    return std::fabs(got - want) / scale;
}

// The fast forms against the long double library, across and beyond the double range.
TEST(NumericsElementary, AgreeWithTheLongDoubleLibrary)
{
    const Extended args[] = {-1e5L, -700.5L, -50, -3.3L, -1, -0.1L, -1e-9L, 1e-300L, 1e-9L, 0.3L, 1, 2.5L, 10, 100,
        700.5L, 1e5L, 7e8L};
    for (Extended v : args) {
        // Where the sine is at most 0.001, multiplying by it turns the relative error back into an
        // absolute one. Near its zeros, a relative bound of 1e-15 would be too strict.
        EXPECT_LT(RelErr(SinX(v), std::sin(v)) * (std::fabs(std::sin(v)) > 1e-3L ? 1 : std::fabs(std::sin(v))), 1e-15L)
            << "sin " << static_cast<double>(v);
        EXPECT_LT(std::fabs(CosX(v) - std::cos(v)), 1e-15L) << "cos " << static_cast<double>(v);
        EXPECT_LT(std::fabs(ArctanX(v) - std::atan(v)), 1e-15L) << "atan " << static_cast<double>(v);
        // e^11000 is about 10^4777 and still fits long double; the argument 1e5 would overflow in
        // both functions. Tanh stays within 1 and is compared for every argument.
        if (std::fabs(v) < 11000) {
            EXPECT_LT(RelErr(ExpX(v), std::exp(v)), 1e-15L) << "exp " << static_cast<double>(v);
            EXPECT_LT(RelErr(SinhX(v), std::sinh(v)), 1e-15L) << "sinh " << static_cast<double>(v);
            EXPECT_LT(RelErr(CoshX(v), std::cosh(v)), 1e-15L) << "cosh " << static_cast<double>(v);
        }
        EXPECT_LT(std::fabs(TanhX(v) - std::tanh(v)), 1e-15L) << "tanh " << static_cast<double>(v);
        if (v > 0) {
            // ln(1) is 0, so the relative part of the bound vanishes there and the small absolute
            // part has to remain.
            EXPECT_LT(std::fabs(LnX(v) - std::log(v)), 1e-15L * std::fabs(std::log(v)) + 1e-18L)
                << "ln " << static_cast<double>(v);
        }
    }
    // Beyond double: the long double range is kept.
    EXPECT_LT(RelErr(ExpX(11000), std::exp(11000.0L)), 1e-17L);
    EXPECT_LT(RelErr(ExpX(-11000), std::exp(-11000.0L)), 1e-17L);
    // Within an ulp: an optimising build folds the library call at compile time.
    EXPECT_LT(RelErr(LnX(1e-4900L), std::log(1e-4900L)), 1e-18L);
    EXPECT_LT(RelErr(LnX(1e4900L), std::log(1e4900L)), 1e-18L);
    // e^12000 is about 10^5211, above the long double maximum of about 10^4932.
    EXPECT_FALSE(std::isfinite(ExpX(12000)));
    // Near the zeros of sine the reduction keeps the relative digits.
    for (int k = 1; k < 2000; k += 37) {
        // k * PiL is rounded, so its sine is tiny but not zero. Both functions get the same
        // rounded v, which makes the relative comparison meaningful.
        const Extended v = k * PiL;
        EXPECT_LT(RelErr(SinX(v), std::sin(v)), 1e-12L) << k;
    }
    // The tiny part of the argument that double drops is not lost.
    const Extended v = 1 + 1e-18L;
    // As a double v is exactly 1 and the left difference would be 0. In Extended the two
    // exponentials differ by about twelve units in the last place, so the bound of 1e-3 allows not
    // even one unit of error.
    EXPECT_LT(RelErr(ExpX(v) - ExpX(1), std::exp(v) - std::exp(1.0L)), 1e-3L);
    // Far out the ratio of exponentials would be infinity over infinity; the limit must come out
    // exactly instead.
    EXPECT_EQ(TanhX(1e300L), 1);
    EXPECT_EQ(CothX(-1e300L), -1);
    EXPECT_FALSE(std::isfinite(CothX(0)));
}

TEST(NumericsPowers, RealAndRationalPower)
{
    // 1.0L / 3 is only close to a third, so a cube root of -27 requires the exponent to be
    // recognised as a fraction with an odd denominator. Overflow and underflow differ: 1.5^1e30 is
    // undefined, while 0.5^1e30 is a defined 0.
    struct Case {
        Extended base, exponent, expected; // expected NoValue: undefined
        Extended tol;
    } real[] = {
        {-27, 1.0L / 3, -3, 1e-15L}, {-27, 2.0L / 3, 9, 1e-15L}, {-4, 0.5L, NoValue, 0}, {0, 0, NoValue, 0},
        {0, 3, 0, 0}, {0, -2, NoValue, 0}, {2, 10, 1024, 0}, {2, -2, 0.25L, 0}, {-2, 3, -8, 0},
        {-8, -1.0L / 3, -0.5L, 1e-15L}, {1.5L, 1e30L, NoValue, 0}, {0.5L, 1e30L, 0, 0},
        {10, 4000, 1e4000L, 1e-15L}, {-2, 1e30L, NoValue, 0}, {2, 0.5L, 1.41421356237309504880L, 1e-19L},
    };
    for (const Case& c : real) {
        bool defined = true;
        const Extended v = RealPower(c.base, c.exponent, defined);
        if (c.expected == NoValue) {
            EXPECT_FALSE(defined) << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
        } else {
            ASSERT_TRUE(defined) << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
            EXPECT_LE(RelErr(v, c.expected), c.tol) << static_cast<double>(c.base) << "^" << static_cast<double>(c.exponent);
        }
    }

    // The fraction is used as given, not reduced: 1/3 of -27 works but 2/6 of -8 is undefined
    // because 6 is even. Exponent 0 gives 1 even for base 0, unlike RealPower above. A denominator
    // of zero or less is undefined.
    struct RCase {
        int p, q;
        Extended x, expected;
    } rational[] = {
        {2, 3, -27, 9}, {1, 3, -27, -3}, {0, 1, 0, 1}, {0, 5, -3, 1}, {1, 2, -4, NoValue}, {2, 6, -8, NoValue},
        {1, 3, 0, 0}, {-1, 3, 0, NoValue}, {-2, 1, 0, NoValue}, {-2, 1, 2, 0.25L}, {5, 1, -2, -32},
        {1, 5, 32, 2}, {3, 2, 9, 27}, {7, 4, 16, 128}, {1, 0, 2, NoValue}, {1, -3, 8, NoValue},
    };
    for (const RCase& c : rational) {
        bool defined = true;
        const Extended v = RationalPower(c.p, c.q, c.x, defined);
        if (c.expected == NoValue) {
            EXPECT_FALSE(defined) << c.x << "^(" << c.p << "/" << c.q << ")";
        } else {
            ASSERT_TRUE(defined) << c.x << "^(" << c.p << "/" << c.q << ")";
            EXPECT_LE(RelErr(v, c.expected), 1e-18L) << c.x << "^(" << c.p << "/" << c.q << ")";
        }
    }
}

TEST(NumericsFractions, ContinuedFractionsAndNearFractions)
{
    // Denominators are accepted up to 9999 and the sign goes into p. 355/113 is accepted but pi,
    // only about 2.7e-7 away from it, is not. 1e30 is whole but too large for a 32-bit p.
    struct Case {
        Extended x;
        bool accepted;
        int p, q;
    } cases[] = {
        {0.75L, true, 3, 4}, {-0.5L, true, -1, 2}, {1.0L / 3, true, 1, 3}, {2.0L / 3, true, 2, 3}, {4, true, 4, 1},
        {355.0L / 113, true, 355, 113}, {PiL, false, 0, 0}, {1e30L, false, 0, 0}, {1.0L / 9999, true, 1, 9999},
        {1.0L / 10000, false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int32_t p = 0, q = 0;
        EXPECT_EQ(ContinuedFractionOf(c.x, p, q), c.accepted) << static_cast<double>(c.x);
        // After a rejection p and q are not looked at, so callers should not rely on them either.
        if (c.accepted) {
            EXPECT_EQ(p, c.p) << static_cast<double>(c.x);
            EXPECT_EQ(q, c.q) << static_cast<double>(c.x);
        }
    }
    EXPECT_EQ(IsNearFraction(0.75L, 1e-9L, 10000), 1);
    EXPECT_EQ(IsNearFraction(PiL, 1e-9L, 10000), 0);
    EXPECT_EQ(IsNearFraction(PiL, 1e-9L, 40000), 1); // 103993/33102
    // 99/70 differs from the root by about 7.2e-5, inside both the tolerance and the denominator
    // limit.
    EXPECT_EQ(IsNearFraction(std::sqrt(2.0L), 1e-4L, 100), 1);
    EXPECT_EQ(IsNearFraction(std::sqrt(2.0L), 0, 1e30L), 0); // the tolerance is never met
    // 0.5 is exactly 1/2, yet a negative tolerance cannot be met.
    EXPECT_EQ(IsNearFraction(0.5L, -1, 100), 0);
}

TEST(NumericsGamma, LnGammaFactorialBinomial)
{
    bool defined = true;
    EXPECT_NEAR(static_cast<double>(LnGamma(5, defined)), std::log(24.0), 1e-9);
    EXPECT_NEAR(static_cast<double>(LnGamma(0.5L, defined)), std::log(std::sqrt(3.14159265358979)), 1e-9);
    EXPECT_TRUE(defined);
    for (Extended bad : {0.0L, -1.0L, -2.0L, -5.0L, -7.0L}) {
        // The flag is set again for each value; otherwise the first failure would make the later
        // checks pass by themselves.
        defined = true;
        LnGamma(bad, defined);
        EXPECT_FALSE(defined) << static_cast<double>(bad);
    }

    defined = true;
    EXPECT_EQ(Factorial(20, defined), 2432902008176640000.0L);
    // 25! is above 2^64, but it contains 22 factors of two, so Extended still holds it exactly.
    EXPECT_EQ(Factorial(25, defined), 15511210043330985984000000.0L);
    EXPECT_EQ(Factorial(1, defined), 1);
    EXPECT_LT(RelErr(Factorial(0.5L, defined), 0.886226925452758L), 1e-9L);
    EXPECT_LT(RelErr(Factorial(-0.5L, defined), 1.772453850905516L), 1e-9L);
    EXPECT_TRUE(defined);
    // The negative whole numbers are poles, and 1755! is the first factorial beyond the long
    // double range.
    for (Extended bad : {-1.0L, -2.0L, 1755.0L}) {
        defined = true;
        Factorial(bad, defined);
        EXPECT_FALSE(defined) << static_cast<double>(bad);
    }

    defined = true;
    EXPECT_EQ(Binomial(50, 25, defined), 126410606437752.0L);
    EXPECT_EQ(Binomial(5, 2, defined), 10);
    EXPECT_EQ(Binomial(7, 0, defined), 1);
    EXPECT_EQ(Binomial(7, 7, defined), 1);
    // With k = 1 the answer is n itself; it must not take a number of steps that grows with n.
    EXPECT_EQ(Binomial(1e15L, 1, defined), 1e15L);
    // For a fractional n: 4.5 * 3.5 / 2 = 7.875.
    EXPECT_LT(RelErr(Binomial(4.5L, 2, defined), 7.875L), 1e-9L);
    EXPECT_TRUE(defined);
    struct {
        Extended n, k;
    } bad[] = {{2, 3}, {5, -1}, {-3, 1}, {1e6L, 5e5L}};
    // In turn: k above n, negative k, negative n, and a result far beyond the Extended range.
    for (const auto& b : bad) {
        defined = true;
        Binomial(b.n, b.k, defined);
        EXPECT_FALSE(defined) << static_cast<double>(b.n) << " " << static_cast<double>(b.k);
    }
}

TEST(NumericsNormal, TailInEveryBranch)
{
    // Against the complementary error function: tail(x) = erfc(x / sqrt 2) / 2.
    for (Extended x : {-12.5L, -8.0L, -3.5L, -3.0L, -2.0L, -0.3L, 0.0L, 0.7L, 1.96L, 2.99L, 3.01L, 6.0L, 12.9L}) {
        const Extended want = std::erfc(x / std::sqrt(2.0L)) / 2;
        // The error is relative, so a tail as small as the one at 12.9 must still have its digits
        // right. The points 2.99 and 3.01 lie on either side of 3.
        EXPECT_LT(RelErr(NormalTail(x), want), 1e-9L) << static_cast<double>(x);
    }
    // The true tail at 13.5 is tiny but not zero; that far out the routine is expected to give
    // exactly 0, and exactly 1 on the other side.
    EXPECT_EQ(NormalTail(13.5L), 0);
    EXPECT_EQ(NormalTail(-13.5L), 1);
    EXPECT_EQ(NormalTail(0), 0.5L);
}

TEST(NumericsBlancmange, KnownValues)
{
    // The value is the sum of the distances of 2^n x to the nearest whole number, each divided by
    // 2^n. At 0.125 this is 0.125 + 0.25/2 + 0.5/4 = 0.375; at 1/3 every distance is 1/3 and the
    // sum is 2/3. The cases -0.25 and 7.5 check symmetry and the period of 1.
    struct {
        Extended x, value;
    } cases[] = {{0, 0}, {0.25L, 0.5L}, {0.5L, 0.5L}, {0.75L, 0.5L}, {1.0L / 3, 2.0L / 3}, {-0.25L, 0.5L}, {7.5L, 0.5L},
        {0.125L, 0.375L}};
    for (const auto& c : cases) {
        bool defined = true;
        EXPECT_LT(std::fabs(Blancmange(c.x, defined) - c.value), 1e-18L) << static_cast<double>(c.x);
        EXPECT_TRUE(defined);
    }
}

// Records the arguments in call order, so the tests can check where a routine samples and not only
// its result. NoValue as undefinedAt means no gap.
struct Sampler {
    std::vector<Extended> at;
    Extended undefinedAt = NoValue;
};

Extended Square(void* context, bool& defined, Extended x)
{
    auto* s = static_cast<Sampler*>(context);
    // The point is recorded before the gap is tested, so an undefined sample is listed too.
    s->at.push_back(x);
    if (x == s->undefinedAt) {
        defined = false;
        return NoValue;
    }
    return x * x;
}

TEST(NumericsInline, DifferenceQuotientAndAreaSum)
{
    Sampler s;
    bool defined = true;
    // (3.001^2 - 9) / 0.001 = 6.001.
    EXPECT_NEAR(static_cast<double>(DifferenceQuotient(Square, &s, 3, 0.001L, defined)), 6.001, 1e-12);
    EXPECT_TRUE(defined);
    ASSERT_EQ(s.at.size(), 2u);
    EXPECT_EQ(s.at[0], 3.001L) << "first at x + step";
    EXPECT_EQ(s.at[1], 3);
    DifferenceQuotient(Square, &s, 3, 0, defined);
    EXPECT_FALSE(defined);
    s.undefinedAt = 3;
    // The zero step has just cleared the flag. Now the first sample, at 3.5, is defined and the
    // second, at 3, is not, so a gap in the later sample must count as well.
    defined = true;
    DifferenceQuotient(Square, &s, 3, 0.5L, defined);
    EXPECT_FALSE(defined);

    // Downwards the pieces take f at their lower ends.
    Sampler down;
    defined = true;
    const Extended a = AreaSum(Square, &down, 1, 0, 0.25L, defined);
    EXPECT_TRUE(defined);
    EXPECT_EQ(down.at, (std::vector<Extended>{0.75L, 0.5L, 0.25L, 0}));
    // The sum of squares 0.875 times the step, negative because the range runs downwards:
    // -0.21875. All these numbers are exact in binary, so equality can be demanded.
    EXPECT_EQ(a, -0.25L * (0.5625L + 0.25L + 0.0625L));
    Sampler none;
    // Equal bounds give 0 without calling the function at all.
    EXPECT_EQ(AreaSum(Square, &none, 2, 2, 0.1L, defined), 0);
    EXPECT_TRUE(none.at.empty());
    AreaSum(Square, &none, 0, 1, 0, defined);
    EXPECT_FALSE(defined);
    Sampler gap;
    // The gap is at an inner point, so one undefined sample must spoil the whole sum instead of
    // being skipped.
    gap.undefinedAt = 0.5L;
    defined = true;
    AreaSum(Square, &gap, 0, 1, 0.25L, defined);
    EXPECT_FALSE(defined);
}

} // namespace
