#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "plotting/stepsums.h"

namespace {

constexpr int Size = 128;

// The walk's abscissas one addition (or multiplication) at a time.
template <class Step>
int OneByOne(Extended x, Extended hi, int size, Extended* xs, double* ds, Step step)
{
    xs[0] = x;
    ds[0] = static_cast<double>(x);
    int n = 1;
    if (!(x < hi))
        return n;
    for (Extended a = x; n < size;) {
        Extended b = step(a);
        if (!(b > a))
            break;
        if (b > hi)
            b = hi;
        a = b;
        xs[n] = a;
        ds[n] = static_cast<double>(a);
        ++n;
        if (!(a < hi))
            break;
    }
    return n;
}

// Every abscissa bit for bit, and its double.
void ExpectSameSums(Extended x, Extended step, Extended hi, int size)
{
    Extended want[Size], got[Size];
    double wantD[Size], gotD[Size];
    const int n = OneByOne(x, hi, size, want, wantD, [step](Extended a) { return a + step; });
    ASSERT_EQ(StepSums(x, step, hi, size, got, gotD), n);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(std::memcmp(&want[i], &got[i], 10), 0) << i;
        ASSERT_EQ(std::memcmp(&wantD[i], &gotD[i], sizeof(double)), 0) << i;
    }
}

} // namespace

TEST(StepSums, SameAbscissasAsAddingOneStepAtATime)
{
    const struct {
        Extended x, step, hi;
        int size;
    } cases[] = {
        {-8, 0.243175L / 63.7L, 8, Size},       // a plot's walk: through zero and many exponents
        {-8, 0.243175L / 63.7L, -7.99L, Size},  // hi negative, of the same exponent
        {4.5L, 0.01L, 4.75L, Size},             // hi positive, of the same exponent
        {1, 3 * std::ldexp(1.0L, -64), 2, Size}, // the part below the last digit exactly a half
        {1, std::ldexp(1.0L, -64), 2, Size},    // exactly a half of the last digit: lost
        {1, 1.0000001L * std::ldexp(1.0L, -64), 2, Size},
        {1e10L, 1e-30L, 2e10L, Size},           // a step below the precision
        {0.001L, 5, 100, Size},                 // steps larger than the number
        {-1, 1.0L / 3, 1, Size},                // exactly to hi
        {1e-320L, 1e-322L, 1e-319L, Size},      // doubles below their normal range
        {1e400L, 1e397L, 2e400L, Size},         // beyond double
        {-std::ldexp(1.0L, 3) - 0.003L, 0.001L, 0, Size},
        // Down onto 1 from below -1, the step's part below the last digit between a
        // quarter and a half: the sum just under 1 rounds to the finer digits there.
        {-(1 + 5 * std::ldexp(1.0L, -10)), std::ldexp(1.0L, -10) + 3 * std::ldexp(1.0L, -66), 0, Size},
        {std::ldexp(1.0L, 64) - 40, 3, std::ldexp(1.0L, 65), Size}, // whole numbers over 2^64
        {2, 0.1L, 1, Size},                     // already at or beyond hi
        {0, 0.1L, 1, 1},
        {-5, 0.1L, 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.x) << " + " << static_cast<double>(c.step) << " to "
                                        << static_cast<double>(c.hi));
        ExpectSameSums(c.x, c.step, c.hi, c.size);
    }
    // And many drawn at random over the magnitudes a view may have.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int t = 0; t < 20000; ++t) {
        const Extended x = unit(random) * std::pow(10.0L, static_cast<int>(random() % 16) - 8);
        Extended step = std::fabs(static_cast<Extended>(unit(random))) * std::pow(10.0L, static_cast<int>(random() % 16) - 12);
        if (random() % 4 == 0) // steps of few digits, so that halves occur
            step = std::ldexp(1.0L + std::ldexp(1.0L, -static_cast<int>(random() % 64)), static_cast<int>(random() % 40) - 30);
        if (!(step > 0))
            continue;
        const Extended hi = random() % 5 == 0 ? -x / 2 : x + step * static_cast<Extended>(random() % 200);
        ExpectSameSums(x, step, hi, 1 + static_cast<int>(random() % Size));
        if (HasFailure())
            FAIL() << static_cast<double>(x) << " " << static_cast<double>(step) << " " << static_cast<double>(hi);
    }
}

TEST(StepSums, ProductsOnALogarithmicAxis)
{
    Extended want[Size], got[Size];
    double wantD[Size], gotD[Size];
    const Extended factor = std::exp(0.243175L / 60);
    const int n = OneByOne(0.1L, 100, Size, want, wantD, [factor](Extended a) { return a * factor; });
    ASSERT_EQ(StepProducts(0.1L, factor, 100, Size, got, gotD), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(want[i], got[i]) << i;
        EXPECT_EQ(wantD[i], gotD[i]) << i;
    }
}
