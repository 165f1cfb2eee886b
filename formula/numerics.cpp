#include "formula/numerics.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr Extended EulerE = 2.71828182845904523536028747135266250L;
constexpr Extended SqrtTwoPi = 2.50662827463100050241576528481104525L;
constexpr double TwoOverPi = 0.63661977236758134308;

// pi/2 in three pieces: the first two have few enough bits that k * piece is exact for
// |k| < 2^31, so the remainder of a large argument keeps its digits near the zeros.
constexpr Extended HalfPi1 = 0x6487ed51p-30L;
constexpr Extended HalfPi2 = 0x85a308dp-61L;
constexpr Extended HalfPi3 = 0xc4c6628b80dc1cd1p-127L;

// Arguments up to this size are reduced here; beyond it the long double library does it.
constexpr Extended ReductionLimit = 1e9L;

inline bool Finite(Extended v) { return std::isfinite(v); }

inline Extended Undefined(bool& defined)
{
    defined = false;
    return NoValue;
}

// v = k * pi/2 + r with |r| <= about pi/4; returns k mod 4 and r as a double.
inline int Reduce(Extended v, double& r)
{
    const double y = static_cast<double>(v) * TwoOverPi;
    // Round to the nearest whole number without a conversion through the x87 unit.
    const double k = (y + 6755399441055744.0) - 6755399441055744.0;
    const Extended kl = k;
    r = static_cast<double>(((v - kl * HalfPi1) - kl * HalfPi2) - kl * HalfPi3);
    return static_cast<int>(static_cast<long long>(k) & 3);
}

// Whole number test and conversion for |v| < 2^62.
inline bool WholeInt(Extended v, long long& n)
{
    if (!(std::fabs(v) < 4.6e18L))
        return false;
    n = static_cast<long long>(v);
    return static_cast<Extended>(n) == v;
}

// Repeated squaring over |n|; a negative n gives the reciprocal. Non-finite on overflow
// or on the reciprocal of 0.
inline Extended IntPower(Extended base, long long n)
{
    if (n == 2)
        return base * base;
    unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    Extended result = 1;
    Extended power = base;
    while (m != 0) {
        if (m & 1)
            result *= power;
        m >>= 1;
        if (m != 0)
            power *= power;
    }
    if (n < 0)
        return 1 / result;
    return result;
}

// One Newton step on y^q = a takes a root computed in double to long double precision,
// so that roots of exact powers come out whole.
inline Extended RefineRoot(Extended y, Extended a, long long q)
{
    if (y == 0 || q < 2 || q > 64)
        return y;
    const Extended power = IntPower(y, q - 1);
    const Extended next = y - (power * y - a) / (static_cast<Extended>(q) * power);
    return std::isfinite(next) ? next : y;
}

// a^(p/q) for a > 0.
inline Extended PositiveRationalPower(Extended a, std::int32_t p, std::int32_t q)
{
    if (q == 2)
        return IntPower(std::sqrt(a), p);
    if (q <= 64)
        return IntPower(RefineRoot(ExpX(LnX(a) / q), a, q), p);
    return ExpX(LnX(a) * p / q);
}

} // namespace

// ---- elementary functions -------------------------------------------------------------

Extended ExpX(Extended v)
{
    if (v > -708 && v < 709) {
        // exp(d + rem) = exp(d) * (1 + rem) for the tiny part that double cannot hold.
        const double d = static_cast<double>(v);
        const Extended rem = v - d;
        return std::exp(d) * (1 + rem);
    }
    return std::exp(v);
}

Extended LnX(Extended v)
{
    if (v >= DBL_MIN && v <= DBL_MAX) {
        const double d = static_cast<double>(v);
        const Extended rem = v - d;
        return std::log(d) + rem / d;
    }
    return std::log(v);
}

Extended SinX(Extended v)
{
    if (!(std::fabs(v) < ReductionLimit))
        return std::sin(v);
    double r;
    switch (Reduce(v, r)) {
    case 0: return std::sin(r);
    case 1: return std::cos(r);
    case 2: return -std::sin(r);
    default: return -std::cos(r);
    }
}

Extended CosX(Extended v)
{
    if (!(std::fabs(v) < ReductionLimit))
        return std::cos(v);
    double r;
    switch (Reduce(v, r)) {
    case 0: return std::cos(r);
    case 1: return -std::sin(r);
    case 2: return -std::cos(r);
    default: return std::sin(r);
    }
}

Extended TanX(Extended v)
{
    if (!(std::fabs(v) < ReductionLimit))
        return std::sin(v) / std::cos(v);
    double r;
    const int q = Reduce(v, r);
    const Extended s = std::sin(r), c = std::cos(r);
    return (q & 1) ? -c / s : s / c;
}

Extended CotX(Extended v)
{
    if (!(std::fabs(v) < ReductionLimit))
        return std::cos(v) / std::sin(v);
    double r;
    const int q = Reduce(v, r);
    const Extended s = std::sin(r), c = std::cos(r);
    return (q & 1) ? -s / c : c / s;
}

Extended ArctanX(Extended v)
{
    if (std::fabs(v) <= DBL_MAX)
        return std::atan(static_cast<double>(v));
    return std::atan(v);
}

Extended SinhX(Extended v)
{
    if (std::fabs(v) < 700)
        return std::sinh(static_cast<double>(v));
    const Extended half = std::exp(std::fabs(v)) / 2;
    return v < 0 ? -half : half;
}

Extended CoshX(Extended v)
{
    if (std::fabs(v) < 700)
        return std::cosh(static_cast<double>(v));
    return std::exp(std::fabs(v)) / 2;
}

Extended TanhX(Extended v)
{
    if (std::fabs(v) > 40)
        return v < 0 ? -1 : 1;
    return std::tanh(static_cast<double>(v));
}

Extended CothX(Extended v)
{
    if (std::fabs(v) > 40)
        return v < 0 ? -1 : 1;
    return 1 / static_cast<Extended>(std::tanh(static_cast<double>(v)));
}

// ---- powers ------------------------------------------------------------------------------

Extended RealPower(Extended base, Extended exponent, bool& defined)
{
    if (base == 0) {
        if (exponent > 0)
            return 0;
        return Undefined(defined);
    }
    long long n;
    if (WholeInt(exponent, n)) {
        const Extended result = IntPower(base, n);
        if (Finite(result))
            return result;
        // Overflow on the way: fall back to the logarithm, which may still fit.
    } else if (base < 0 && std::fabs(exponent) < 4.6e18L) {
        std::int32_t p, q;
        if (!ContinuedFractionOf(exponent, p, q) || q % 2 == 0)
            return Undefined(defined);
        const Extended r = ExpX(std::fabs(exponent) * LnX(-base));
        const Extended value = exponent < 0 ? 1 / r : r;
        if (!Finite(value))
            return Undefined(defined);
        return (p % 2 != 0) ? -value : value;
    }
    if (base < 0)
        return Undefined(defined);
    // For a positive base the accepted and the unaccepted fraction give the same value.
    Extended value;
    if (base == EulerE)
        value = ExpX(exponent);
    else if (exponent == 0.5L)
        value = std::sqrt(base);
    else
        value = ExpX(exponent * LnX(base));
    if (!Finite(value))
        return Undefined(defined);
    return value;
}

Extended RationalPower(std::int32_t p, std::int32_t q, Extended x, bool& defined)
{
    if (p == 0)
        return 1;
    if (q <= 0) // never generated: the code generator makes the denominator positive
        return Undefined(defined);
    Extended value;
    if (q == 1) {
        value = IntPower(x, p);
    } else if (x > 0) {
        value = PositiveRationalPower(x, p, q);
    } else if (x < 0) {
        if (q % 2 == 0)
            return Undefined(defined);
        value = PositiveRationalPower(-x, p, q);
        if (p % 2 != 0)
            value = -value;
    } else {
        if (p < 0)
            return Undefined(defined);
        return 0;
    }
    if (!Finite(value))
        return Undefined(defined);
    return value;
}

Extended RootOf(Extended n, Extended r, bool& defined)
{
    if (n == 0)
        return Undefined(defined);
    bool d = true;
    Extended y = RealPower(r, 1 / n, d);
    if (!d)
        return Undefined(defined);
    long long whole;
    if (WholeInt(n, whole))
        y = RefineRoot(y, r, whole);
    return y;
}

// ---- fractions -------------------------------------------------------------------------

namespace {

// Walks the convergents p/q of |x| until one lies within tol. Returns false when no
// convergent does (the expansion ended, the bound was reached or a value overflowed).
bool Convergent(Extended x, Extended tol, Extended& p, Extended& q)
{
    const Extended a = std::fabs(x);
    Extended p2 = 0, p1 = 1, q2 = 1, q1 = 0;
    Extended rem = a;
    for (int i = 0; i < 100; ++i) {
        const Extended whole = std::floor(rem);
        p = whole * p1 + p2;
        q = whole * q1 + q2;
        if (!Finite(p) || !Finite(q) || q == 0)
            return false;
        if (std::fabs(p / q - a) < tol)
            return true;
        const Extended frac = rem - whole;
        if (frac == 0)
            return false;
        rem = 1 / frac;
        if (!Finite(rem))
            return false;
        p2 = p1;
        p1 = p;
        q2 = q1;
        q1 = q;
    }
    return false;
}

} // namespace

bool ContinuedFractionOf(Extended x, std::int32_t& p, std::int32_t& q)
{
    Extended pp, qq;
    p = 0;
    q = 1;
    if (!Convergent(x, 1e-9L, pp, qq))
        return false;
    if (!(pp < 2147483647.0L && qq < 2147483647.0L))
        return false;
    p = static_cast<std::int32_t>(pp);
    q = static_cast<std::int32_t>(qq);
    if (x < 0)
        p = -p;
    return q < 10000;
}

Extended IsNearFraction(Extended x, Extended tol, Extended maxDen)
{
    Extended p, q;
    if (!Finite(x))
        return 1; // a fault counts as near
    if (!Convergent(x, tol, p, q))
        return 0;
    return q < maxDen ? 1 : 0;
}

// ---- gamma and friends -------------------------------------------------------------------

Extended LnGamma(Extended x, bool& defined)
{
    static constexpr Extended Coefficients[6] = {76.18009173L, -86.50532033L, 24.01409822L,
        -1.231739516L, 0.120858003e-2L, -0.536382e-5L};
    if (x > 0 && x < 1) {
        bool d = true;
        const Extended g = LnGamma(x + 1, d);
        if (!d)
            return Undefined(defined);
        return g - LnX(x);
    }
    const Extended y = x - 1;
    const Extended t = y + 5.5L;
    if (!(t > 0))
        return Undefined(defined);
    Extended s = 1;
    for (int j = 0; j < 6; ++j) {
        const Extended divisor = y + (j + 1);
        if (divisor == 0)
            return Undefined(defined);
        s += Coefficients[j] / divisor;
    }
    const Extended v = 2.50662827465L * s;
    if (!(v > 0))
        return Undefined(defined);
    const Extended result = (y + 0.5L) * LnX(t) - t + LnX(v);
    if (!Finite(result))
        return Undefined(defined);
    return result;
}

Extended Factorial(Extended v, bool& defined)
{
    long long n;
    if (WholeInt(v, n)) {
        if (n < 0)
            return Undefined(defined);
        if (n > 1754) // 1755! is beyond the Extended range
            return Undefined(defined);
        Extended product = 1;
        for (long long i = 2; i <= n; ++i)
            product *= static_cast<Extended>(i);
        return product;
    }
    bool d = true;
    const Extended g = LnGamma(v + 1, d);
    if (!d)
        return Undefined(defined);
    const Extended value = ExpX(g);
    if (!Finite(value))
        return Undefined(defined);
    return value;
}

Extended Binomial(Extended n, Extended k, bool& defined)
{
    long long nn, kk;
    if (WholeInt(n, nn) && WholeInt(k, kk)) {
        if (nn < 0 || kk < 0 || kk > nn)
            return Undefined(defined);
        const long long m = kk < nn - kk ? kk : nn - kk;
        // C(n-m+i, i) is whole at every step, so each product divides exactly while it
        // fits in 64 bits; the loop ends at the latest when the value overflows.
        Extended c = 1;
        for (long long i = 1; i <= m; ++i) {
            c = c * static_cast<Extended>(nn - m + i) / static_cast<Extended>(i);
            if (!Finite(c))
                return Undefined(defined);
        }
        return c;
    }
    bool d = true;
    const Extended a = LnGamma(n + 1, d);
    const Extended b = LnGamma(k + 1, d);
    const Extended c = LnGamma(n - k + 1, d);
    if (!d)
        return Undefined(defined);
    const Extended value = ExpX(a - b - c);
    if (!Finite(value))
        return Undefined(defined);
    return value;
}

namespace {

// Two successive convergents agree: relatively when of one sign, else absolutely.
bool DiffersRelatively(Extended a, Extended b)
{
    if ((a > 0 && b > 0) || (a < 0 && b < 0)) {
        const Extended big = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
        const Extended small = std::fabs(a) > std::fabs(b) ? std::fabs(b) : std::fabs(a);
        return big / small > 1 + 1e-10L;
    }
    return std::fabs(a - b) > 1e-10L;
}

// Value of the continued fraction a1/(b1 + a2/(b2 + ...)) by the forward recurrence.
template <typename Terms>
Extended ContinuedFraction(Terms terms)
{
    Extended a2 = 1, a1 = 0; // A(-1), A(0) = b0 = 0
    Extended b2 = 0, b1 = 1; // B(-1), B(0)
    Extended previous = 0;
    bool havePrevious = false;
    for (int k = 1; k <= 5000; ++k) {
        Extended pa, pb; // partial numerator and denominator of step k
        terms(k, pa, pb);
        const Extended a = pb * a1 + pa * a2;
        const Extended b = pb * b1 + pa * b2;
        a2 = a1;
        a1 = a;
        b2 = b1;
        b1 = b;
        if (b != 0) {
            const Extended value = a / b;
            if (havePrevious && !DiffersRelatively(value, previous))
                return value;
            previous = value;
            havePrevious = true;
        }
        // Keep the recurrence in range; the quotient does not change.
        const Extended scale = std::fabs(b) > std::fabs(a) ? std::fabs(b) : std::fabs(a);
        if (scale > 1e300L) {
            a1 /= scale;
            a2 /= scale;
            b1 /= scale;
            b2 /= scale;
        }
    }
    return previous;
}

inline Extended Phi(Extended b) { return ExpX(-b * b / 2) / SqrtTwoPi; }

} // namespace

Extended NormalTail(Extended x)
{
    const Extended b = std::fabs(x);
    if (b > 13)
        return x >= 0 ? 0 : 1;
    if (b > 3) {
        const Extended c = ContinuedFraction([b](int k, Extended& pa, Extended& pb) {
            pa = k == 1 ? 1 : k - 1;
            pb = b;
        });
        const Extended tail = c * Phi(b);
        return x > 0 ? tail : 1 - tail;
    }
    if (b == 0)
        return 0.5L;
    const Extended b2 = b * b;
    const Extended c = ContinuedFraction([b, b2](int k, Extended& pa, Extended& pb) {
        pb = 2 * k - 1;
        if (k == 1)
            pa = b;
        else
            pa = ((k - 1) % 2 == 1 ? -1 : 1) * (k - 1) * b2;
    });
    const Extended half = c * Phi(b);
    return x > 0 ? 0.5L - half : 0.5L + half;
}

Extended NormalDensity(Extended x, Extended m, Extended s)
{
    const Extended d = x - m;
    return ExpX(-(d * d) / (2 * s * s)) / (s * SqrtTwoPi);
}

// ---- blancmange --------------------------------------------------------------------------

Extended Blancmange(Extended x, bool& defined)
{
    Extended d = std::fabs(x - std::floor(x));
    if (d > 0.5L)
        d = 1 - d;
    Extended sum = d;
    Extended h = 0.5L, s = 0.25L, t = d;
    for (int terms = 0; terms < 200; ++terms) {
        if (t > s)
            t = h - t;
        h = s;
        s /= 2;
        sum += t;
        if (t < 1e-30L)
            return sum;
    }
    return Undefined(defined);
}

// ---- slope and area -----------------------------------------------------------------------

Extended DifferenceQuotient(TInlineFunction f, void* context, Extended x, Extended step, bool& defined)
{
    if (step == 0)
        return Undefined(defined);
    bool d = true;
    const Extended right = f(context, d, x + step);
    if (!d)
        return Undefined(defined);
    const Extended left = f(context, d, x);
    if (!d)
        return Undefined(defined);
    const Extended value = (right - left) / step;
    if (!Finite(value))
        return Undefined(defined);
    return value;
}

Extended AreaSum(TInlineFunction f, void* context, Extended l, Extended r, Extended step, bool& defined)
{
    if (step == 0)
        return Undefined(defined);
    if (l == r)
        return 0;
    if (!(std::fabs(r - l) / std::fabs(step) <= MaxAreaPieces)) // also catches an infinite span
        return Undefined(defined);
    const Extended h = r > l ? std::fabs(step) : -std::fabs(step);
    Extended sum = 0;
    Extended x = l;
    for (long pieces = 0; std::fabs(x - r) > 1e-15L; ++pieces) {
        if (pieces >= MaxAreaPieces)
            return Undefined(defined);
        Extended next = x + h;
        if ((h > 0 && next > r) || (h < 0 && next < r))
            next = r;
        if (next == x) // the step no longer moves x
            return Undefined(defined);
        bool d = true;
        const Extended y = f(context, d, next < x ? next : x);
        if (!d)
            return Undefined(defined);
        sum += (next - x) * y;
        x = next;
    }
    if (!Finite(sum))
        return Undefined(defined);
    return sum;
}
