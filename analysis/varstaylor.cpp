/*
 * Computes the Taylor series of a compiled formula by running its code on a stack whose values are
 * truncated power series instead of numbers. Element k of a series is the coefficient of (x -
 * x0)^k. EvaluateSeries hands the code to EvaluateSeriesCode, which calls a series operation for
 * each operator. A series may be shorter than SeriesLength when its later coefficients are
 * unknown, and operations on two series go no further than the shorter one. An empty series means
 * that there is no result, and the operations pass it on as empty.
 */
#include "analysis/varstaylor.h"

#include <algorithm>
#include <cmath>

#include "formula/bytecode.h"
#include "formula/functie.h"
#include "formula/numerics.h"

namespace {

constexpr Extended Overflow = 1e100L; // a coefficient this large counts as overflow
constexpr Extended Tiny = 1e-30L;     // a leading coefficient below this counts as zero
constexpr Extended PiL = 3.141592653589793238462643383279502884L;
constexpr Extended EL = 2.718281828459045235360287471352662498L;

std::array<Extended, SeriesLength> MakeFactorials()
{
    std::array<Extended, SeriesLength> f{};
    f[0] = 1;
    for (int k = 1; k < SeriesLength; ++k)
        f[k] = k * f[k - 1];
    return f;
}

// Starts from a newly made table instead of the global Factorials, so the order in which the
// globals are initialised does not matter.
std::array<Extended, SeriesLength> MakeInverseFactorials()
{
    std::array<Extended, SeriesLength> f = MakeFactorials();
    for (Extended& v : f)
        v = 1 / v;
    return f;
}

int MinLength(const taylorpolynoom& a, const taylorpolynoom& b)
{
    return static_cast<int>(std::min(a.size(), b.size()));
}

// A caller whose operand is short passes that length, so the result does not claim more known
// coefficients than the operand has.
taylorpolynoom Constant(Extended c, int length = SeriesLength)
{
    taylorpolynoom r(std::size_t(length), 0);
    if (length > 0)
        r[0] = c;
    return r;
}

// The coefficients after the first must be exactly 0, without a tolerance. An empty series is not
// constant.
bool IsConstant(const taylorpolynoom& a)
{
    return !a.empty() && std::all_of(a.begin() + 1, a.end(), [](Extended v) { return v == 0; });
}

// The outer series of a power p around a0 > 0, starting from t = a0^p; it stops where
// a derivative would overflow.
taylorpolynoom PowerOuterSeries(Extended a0, Extended t, Extended p, int n)
{
    taylorpolynoom F;
    F.reserve(std::size_t(n));
    Extended c = p;
    // Here t is the k-th derivative of x^p at a0, and c the factor that the next differentiation
    // brings down. For a0 = 4 and p = 0.5, t runs 2, 0.25, -0.03125, which gives the coefficients
    // 2, 0.25 and -0.015625.
    for (int k = 0; k < n && std::fabs(t) < Overflow; ++k) {
        F.push_back(t * InverseFactorials[std::size_t(k)]);
        t = t * (1 / a0) * c;
        c = c - 1;
    }
    return F;
}

// Outer series whose k-th derivative at a0 repeats with period four.
taylorpolynoom PeriodicOuterSeries(const std::array<Extended, 4>& d, int n)
{
    taylorpolynoom F(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        F[std::size_t(k)] = d[std::size_t(k % 4)] * InverseFactorials[std::size_t(k)];
    return F;
}

} // namespace

const std::array<Extended, SeriesLength> Factorials = MakeFactorials();
const std::array<Extended, SeriesLength> InverseFactorials = MakeInverseFactorials();

// A negative length gives an empty series.
taylorpolynoom SeriesZero(int length)
{
    return taylorpolynoom(std::size_t(std::max(0, length)), 0);
}

taylorpolynoom SeriesCopy(const taylorpolynoom& a)
{
    return a;
}

taylorpolynoom SeriesNegate(const taylorpolynoom& a)
{
    taylorpolynoom c(a.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        c[k] = -a[k];
    return c;
}

taylorpolynoom SeriesSum(const taylorpolynoom& a, const taylorpolynoom& b)
{
    taylorpolynoom c(std::size_t(MinLength(a, b)));
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = a[k] + b[k];
    return c;
}

// Coefficient i is the sum of a_j b_(i-j) for j from 0 to i: (1 + h)(1 + h) gives 1, 2, 1.
taylorpolynoom SeriesProduct(const taylorpolynoom& a, const taylorpolynoom& b)
{
    const int m = MinLength(a, b);
    taylorpolynoom c(std::size_t(m), 0);
    for (int i = 0; i < m; ++i) {
        Extended s = 0;
        for (int j = 0; j <= i; ++j)
            s += a[std::size_t(j)] * b[std::size_t(i - j)];
        // Written as a negated comparison so that NaN fails too. One overflow makes the whole
        // product empty, where SeriesReciprocal keeps the coefficients it has.
        if (!(std::fabs(s) < Overflow))
            return {};
        c[std::size_t(i)] = s;
    }
    return c;
}

// Solves a c = 1 coefficient by coefficient: c_0 = 1 / a_0, and each later one follows from those
// before it. For 2 + h this gives 0.5, then -(1 * 0.5) * 0.5 = -0.25. A leading coefficient near 0
// has no reciprocal series. On overflow the coefficients found so far are returned as a shorter
// series.
taylorpolynoom SeriesReciprocal(const taylorpolynoom& a)
{
    if (a.empty() || !(std::fabs(a[0]) >= Tiny))
        return {};
    const int n = static_cast<int>(a.size());
    taylorpolynoom c(std::size_t(n), 0);
    c[0] = 1 / a[0];
    for (int i = 1; i < n; ++i) {
        Extended s = 0;
        for (int j = 1; j <= i; ++j)
            s += a[std::size_t(j)] * c[std::size_t(i - j)];
        s = -s;
        if (!(std::fabs(s) <= Overflow)) {
            c.resize(std::size_t(i));
            break;
        }
        c[std::size_t(i)] = s * c[0];
    }
    return c;
}

// Leading coefficients that are zero in both operands are cancelled first, so sin(x) / x has a
// series at 0: 0, 1, 0, -1/6 over 0, 1, 0, 0 becomes 1, 0, -1/6 over 1, 0, 0. The result is
// shorter by the number cancelled. If the divisor is still zero at the first remaining place,
// there is a pole and the result is empty.
taylorpolynoom SeriesQuotient(const taylorpolynoom& a, const taylorpolynoom& b)
{
    const int m = MinLength(a, b);
    int k = 0;
    while (k < m && std::fabs(a[std::size_t(k)]) < Tiny && std::fabs(b[std::size_t(k)]) < Tiny)
        ++k;
    if (k >= m || !(std::fabs(b[std::size_t(k)]) >= Tiny))
        return {};
    const taylorpolynoom A(a.begin() + k, a.begin() + m);
    const taylorpolynoom B(b.begin() + k, b.begin() + m);
    return SeriesProduct(A, SeriesReciprocal(B));
}

// Puts the series g into F, where F must be the expansion around g[0]. That is why the constant
// term of g is dropped: what remains is the distance to g[0], and the result is the sum of F_i
// times its i-th power.
taylorpolynoom SeriesCompose(const taylorpolynoom& F, const taylorpolynoom& g)
{
    // Past the shorter series the coefficients are unknown, not zero.
    const int n = MinLength(F, g);
    if (n == 0)
        return {};
    taylorpolynoom r = SeriesZero(n);
    r[0] = F[0];
    taylorpolynoom g0(g.begin(), g.begin() + n);
    g0[0] = 0;
    // P = g0 to the power i, whose coefficients below i are 0; the next power skips
    // those zeros, so a composition costs a third of the plain products.
    taylorpolynoom P = g0, next(std::size_t(n), 0);
    for (int i = 1; i < n; ++i) {
        const Extended Fi = F[std::size_t(i)];
        for (int j = i; j < n; ++j) {
            r[std::size_t(j)] += Fi * P[std::size_t(j)];
            if (!(std::fabs(r[std::size_t(j)]) < Overflow)) {
                // Higher powers do not reach the coefficients below i, so those are final and can
                // be returned as a shorter series.
                r.resize(std::size_t(i));
                return r;
            }
        }
        if (i + 1 < n) {
            for (int m = i + 1; m < n; ++m) {
                Extended s = 0;
                // P has zeros below index i, so m - j need not go below i, and j stops at m - i.
                for (int j = 1; j <= m - i; ++j)
                    s += g0[std::size_t(j)] * P[std::size_t(m - j)];
                if (!(std::fabs(s) < Overflow))
                    return {};
                next[std::size_t(m)] = s;
            }
            // After the swap this buffer held an earlier power; its low places are cleared to keep
            // the rule that power i + 1 starts at index i + 1.
            std::fill(next.begin(), next.begin() + (i + 1), Extended(0));
            std::swap(P, next);
        }
    }
    return r;
}

// Whole powers need no positive base, unlike SeriesRealPower. Negative exponents are refused here;
// ConstantPower handles them with a reciprocal.
taylorpolynoom SeriesPower(const taylorpolynoom& a, std::int64_t m)
{
    if (a.empty() || m < 0)
        return {};
    if (m == 0)
        return Constant(1, static_cast<int>(a.size()));
    if (m <= 64) {
        taylorpolynoom r = a;
        for (std::int64_t i = 1; i < m && !r.empty(); ++i)
            r = SeriesProduct(a, r);
        return r;
    }
    // Large exponents by squaring, so that the work stays bounded.
    taylorpolynoom result, base = a;
    bool first = true;
    // The bits of m choose which squares are multiplied in: for m = 100 these are the powers 4, 32
    // and 64. The flag first lets the first of them be taken as it is.
    while (m > 0) {
        if (m & 1) {
            result = first ? base : SeriesProduct(result, base);
            first = false;
            if (result.empty())
                return {};
        }
        m >>= 1;
        // No square is made after the last bit, because it would not be used and its overflow
        // would throw away a good result.
        if (m > 0) {
            base = SeriesProduct(base, base);
            if (base.empty())
                return {};
        }
    }
    return result;
}

// A real power needs a base above zero at the point: negative bases have no real value in general,
// and at 0 the derivatives can be unbounded. The negated test refuses NaN as well.
taylorpolynoom SeriesRealPower(const taylorpolynoom& a, Extended p)
{
    if (a.empty() || !(a[0] >= Tiny) || !std::isfinite(p))
        return {};
    const Extended t = std::pow(a[0], p);
    if (!std::isfinite(t))
        return {};
    return SeriesCompose(PowerOuterSeries(a[0], t, p, static_cast<int>(a.size())), a);
}

taylorpolynoom SeriesSqrt(const taylorpolynoom& a)
{
    if (a.empty() || !(a[0] >= Tiny))
        return {};
    return SeriesCompose(PowerOuterSeries(a[0], std::sqrt(a[0]), 0.5L, static_cast<int>(a.size())), a);
}

taylorpolynoom SeriesSin(const taylorpolynoom& a)
{
    if (a.empty())
        return {};
    const Extended s = std::sin(a[0]), c = std::cos(a[0]);
    // The derivatives of sine at a[0] run sin, cos, -sin, -cos and then repeat. SeriesCos uses the
    // same cycle one place further.
    return SeriesCompose(PeriodicOuterSeries({s, c, -s, -c}, static_cast<int>(a.size())), a);
}

taylorpolynoom SeriesCos(const taylorpolynoom& a)
{
    if (a.empty())
        return {};
    const Extended s = std::sin(a[0]), c = std::cos(a[0]);
    return SeriesCompose(PeriodicOuterSeries({c, -s, -c, s}, static_cast<int>(a.size())), a);
}

// The exponent at the point must be at most 20, otherwise there is no result. Below -20 the
// exponential is taken as 0, with all its derivatives. In between, each derivative equals e^a[0],
// so the outer coefficients are that value over k!.
taylorpolynoom SeriesExp(const taylorpolynoom& a)
{
    if (a.empty() || !(a[0] <= 20))
        return {};
    const int n = static_cast<int>(a.size());
    if (a[0] < -20)
        return SeriesCompose(SeriesZero(n), a);
    const Extended e = std::exp(a[0]);
    taylorpolynoom F(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        F[std::size_t(k)] = e * InverseFactorials[std::size_t(k)];
    return SeriesCompose(F, a);
}

// Integrates a' / a and then fills in the constant term, which integration leaves at 0. For 2 + h
// the quotient starts 0.5, -0.25, so the result starts ln 2, 0.5, -0.125. Differentiating costs
// one coefficient, so the result is one shorter than a.
taylorpolynoom SeriesLn(const taylorpolynoom& a)
{
    if (a.empty() || !(a[0] >= Tiny))
        return {};
    taylorpolynoom r = SeriesAntiderivative(SeriesProduct(SeriesReciprocal(a), SeriesDerivative(a)));
    if (r.empty())
        return {};
    r[0] = std::log(a[0]);
    return r;
}

// Writes the derivative of the function as a small piece of code, expands that around a0, composes
// it with a, multiplies by a' and integrates. The call back into EvaluateSeriesCode cannot go on
// without end, as these codes hold no inverse trigonometric operator.
taylorpolynoom SeriesArcTrig(std::uint8_t opcode, const taylorpolynoom& a)
{
    if (a.empty())
        return {};
    const Extended a0 = a[0];
    Extended v = 0;
    TCompiledCode derivative;
    // Opcode 1 stands for Constants[1], so the value 1 sits at index 1 and index 0 is a filler.
    derivative.Constants = {0, 1};
    derivative.ConstantCount = 1;
    switch (opcode) {
    case Op::Arctan:
        v = std::atan(a0);
        derivative.Code = {1, 1, Op::X, Op::X, Op::Times, Op::Plus, Op::Divide, Op::End};
        break;
    case Op::Arcsin:
        if (!(std::fabs(a0) < 0.999L))
            return {};
        // The arcsine by way of the arctangent: a0 = 0.6 gives atan(0.6 / 0.8).
        v = std::atan(a0 / std::sqrt(1 - a0 * a0));
        derivative.Code = {1, 1, Op::X, Op::X, Op::Times, Op::Minus, Op::Sqrt, Op::Divide, Op::End};
        break;
    case Op::Arccos:
        if (!(std::fabs(a0) <= 1))
            return {};
        // Near 0 the quotient below would divide by almost nothing, so the value is taken as pi /
        // 2 directly.
        if (std::fabs(a0) < 1e-7L) {
            v = PiL / 2;
        } else {
            v = std::atan(std::sqrt(1 - a0 * a0) / a0);
            // For negative a0 the arctangent is negative, while the arccosine lies between 0 and
            // pi. At a0 = -0.5 it gives about -1.047, and adding pi gives 2.094.
            if (v < 0)
                v += PiL;
        }
        derivative.Code = {1, 1, Op::X, Op::X, Op::Times, Op::Minus, Op::Sqrt, Op::Divide, Op::Negate, Op::End};
        break;
    default:
        return {};
    }
    const taylorpolynoom S = EvaluateSeriesCode(derivative, a0);
    // The arccosine ends here at a0 = 1 or -1: the root in its derivative then has operand 0, for
    // which SeriesSqrt gives no series.
    if (S.empty())
        return {};
    taylorpolynoom r = SeriesAntiderivative(SeriesProduct(SeriesCompose(S, a), SeriesDerivative(a)));
    if (r.empty())
        return {};
    r[0] = v;
    return r;
}

// The result is one coefficient shorter, and a series with a single coefficient gives an empty
// one, as nothing is known of its slope.
taylorpolynoom SeriesDerivative(const taylorpolynoom& a)
{
    if (a.size() < 2)
        return {};
    taylorpolynoom c(a.size() - 1);
    for (std::size_t k = 1; k < a.size(); ++k)
        c[k - 1] = Extended(k) * a[k];
    return c;
}

// The constant term is left at 0 for the caller to fill in. The length stays that of a, so the
// last coefficient of a is not used.
taylorpolynoom SeriesAntiderivative(const taylorpolynoom& a)
{
    if (a.empty())
        return {};
    taylorpolynoom c(a.size(), 0);
    for (std::size_t k = 1; k < a.size(); ++k)
        c[k] = a[k - 1] / Extended(k);
    return c;
}

taylorpolynoom SeriesHalfDifference(const taylorpolynoom& a, const taylorpolynoom& b)
{
    taylorpolynoom c(std::size_t(MinLength(a, b)));
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = (a[k] - b[k]) / 2;
    return c;
}

taylorpolynoom SeriesHalfSum(const taylorpolynoom& a, const taylorpolynoom& b)
{
    taylorpolynoom c(std::size_t(MinLength(a, b)));
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = (a[k] + b[k]) / 2;
    return c;
}

// The halves cancel in the quotient; with e^b and e^-b as operands this is tanh b.
taylorpolynoom SeriesDifferenceOverSum(const taylorpolynoom& a, const taylorpolynoom& b)
{
    return SeriesQuotient(SeriesHalfDifference(a, b), SeriesHalfSum(a, b));
}

namespace {

// a to a constant exponent p: whole powers by multiplication (negative ones as the
// reciprocal), other powers through the outer series of x^p.
taylorpolynoom ConstantPower(const taylorpolynoom& a, Extended p)
{
    if (!std::isfinite(p))
        return {};
    // A whole exponent goes by multiplication, so that a negative or zero base is possible. An
    // exponent such as 0.5 needs a positive one.
    if (p != std::floor(p))
        return SeriesRealPower(a, p);
    const Extended m = std::fabs(p);
    // The limit also keeps m within the range of the 64-bit integer it is cast to.
    if (m > 1e18L) // far beyond any series that does not overflow
        return {};
    taylorpolynoom r = SeriesPower(a, static_cast<std::int64_t>(m));
    return p < 0 ? SeriesReciprocal(r) : r;
}

// Both e^b and e^-b are needed, and SeriesExp refuses values above 20, so b at the point must lie
// between -20 and 20.
taylorpolynoom Hyperbolic(std::uint8_t op, const taylorpolynoom& b)
{
    const taylorpolynoom C = SeriesExp(b);
    const taylorpolynoom D = SeriesExp(SeriesNegate(b));
    if (C.empty() || D.empty())
        return {};
    switch (op) {
    case Op::Sinh:
        return SeriesHalfDifference(C, D);
    case Op::Cosh:
        return SeriesHalfSum(C, D);
    case Op::Tanh:
        return SeriesDifferenceOverSum(C, D);
    default:
        return SeriesQuotient(SeriesHalfSum(C, D), SeriesHalfDifference(C, D));
    }
}

bool AllFinite(const taylorpolynoom& a)
{
    return std::all_of(a.begin(), a.end(), [](Extended v) { return std::isfinite(v); });
}

// A one-operand opcode on B; empty when it fails or has no series meaning.
taylorpolynoom Unary(std::uint8_t op, const taylorpolynoom& B)
{
    // B must not be empty, since several cases read B[0]; EvaluateSeriesCode keeps empty series
    // off its stack.
    switch (op) {
    case Op::Arctan:
    case Op::Arcsin:
    case Op::Arccos:
        return SeriesArcTrig(op, B);
    case Op::Arccot: {
        // The arccotangent is pi / 2 minus the arctangent, so apart from the constant term its
        // coefficients are those of the arctangent with the sign turned.
        taylorpolynoom r = SeriesNegate(SeriesArcTrig(Op::Arctan, B));
        if (!r.empty())
            r[0] = PiL / 2 - std::atan(B[0]);
        return r;
    }
    case Op::Abs:
    case Op::Absoluut:
        // Away from 0 the absolute value is B or -B. Around 0 it has a kink and no series.
        if (B[0] > Tiny)
            return B;
        if (B[0] <= -Tiny)
            return SeriesNegate(B);
        return {};
    case Op::Sinh:
    case Op::Cosh:
    case Op::Tanh:
    case Op::Coth:
        return Hyperbolic(op, B);
    case Op::Cosec:
        return SeriesReciprocal(SeriesSin(B));
    case Op::Sec:
        return SeriesReciprocal(SeriesCos(B));
    case Op::Sin:
        return SeriesSin(B);
    case Op::Cos:
        return SeriesCos(B);
    case Op::Tan:
        return SeriesQuotient(SeriesSin(B), SeriesCos(B));
    case Op::Cot:
        return SeriesQuotient(SeriesCos(B), SeriesSin(B));
    case Op::Exp:
        return SeriesExp(B);
    case Op::Ln:
        return SeriesLn(B);
    case Op::Log10: {
        taylorpolynoom r = SeriesLn(B);
        const Extended f = 1 / std::log(10.0L);
        for (Extended& v : r)
            v *= f;
        return r;
    }
    case Op::Sqrt:
        return SeriesSqrt(B);
    case Op::Sqr:
        return SeriesPower(B, 2);
    case Op::Sign:
        // The sign is constant on either side of 0 and jumps at 0 itself, where there is no
        // series.
        if (B[0] > 0)
            return Constant(1);
        if (B[0] < 0)
            return Constant(-1);
        return {};
    case Op::Int:
        // The function jumps at whole numbers and is flat between them. It rounds down, so -2.5
        // gives -3.
        if (B[0] == std::floor(B[0]))
            return {};
        return Constant(std::floor(B[0]));
    case Op::Negate:
        return SeriesNegate(B);
    case Op::UnaryPlus:
        return B;
    case Op::Fac: {
        bool defined = true; // only an undefined value clears it
        const Extended v = Factorial(B[0], defined);
        if (!defined)
            return {};
        return Constant(v);
    }
    default:
        return {};
    }
}

// Must list the same opcodes as Unary: one that is missing here is refused before Unary is called.
bool IsUnary(std::uint8_t op)
{
    switch (op) {
    case Op::Arctan: case Op::Arccot: case Op::Abs: case Op::Sinh: case Op::Cosh: case Op::Tanh:
    case Op::Coth: case Op::Cosec: case Op::Sec: case Op::Sin: case Op::Cos: case Op::Tan: case Op::Cot:
    case Op::Exp: case Op::Ln: case Op::Log10: case Op::Sqrt: case Op::Sqr: case Op::Sign: case Op::Int:
    case Op::Arcsin: case Op::Arccos: case Op::Negate: case Op::UnaryPlus: case Op::Fac: case Op::Absoluut:
        return true;
    default:
        return false;
    }
}

} // namespace

// Runs postfix code: operands are pushed, operators replace them by their result. The first
// operation without a valid result ends the evaluation with an empty series.
taylorpolynoom EvaluateSeriesCode(const TCompiledCode& code, Extended x0)
{
    if (!std::isfinite(x0))
        return {};
    constexpr int Slots = 26; // slot 0 is never filled
    std::array<taylorpolynoom, Slots> stack;
    // The index of the top of the stack; 0 means empty, as values begin at slot 1.
    int t = 0;
    int separators = 0;
    const auto& bytes = code.Code;
    // Constants are numbered from 1, so the last usable index is one less than the size of the
    // table. An empty table gives -1, and each constant opcode is then refused.
    const int constantSlots = std::min<int>(code.ConstantCount, static_cast<int>(code.Constants.size()) - 1);

    auto push = [&](taylorpolynoom v) {
        if (t + 1 >= Slots)
            return false;
        stack[std::size_t(++t)] = std::move(v);
        return true;
    };

    for (std::size_t pc = 0; pc < bytes.size(); ++pc) {
        const std::uint8_t op = bytes[pc];
        // Well-formed code leaves exactly one value; leftover operands or an empty stack give no
        // result.
        if (op == Op::End)
            return t == 1 ? stack[1] : taylorpolynoom{};

        taylorpolynoom result;
        if (op >= Op::FirstConstant && op <= Op::LastConstant) {
            if (op > constantSlots || !std::isfinite(code.Constants[op]) || !push(Constant(code.Constants[op])))
                return {};
            continue;
        }
        switch (op) {
        case Op::X: {
            // The variable itself is x0 + 1 * (x - x0), so its coefficients are x0, 1 and then
            // zeros.
            taylorpolynoom v = Constant(x0);
            v[1] = 1;
            if (!push(std::move(v)))
                return {};
            continue;
        }
        case Op::E:
            if (!push(Constant(EL)))
                return {};
            continue;
        case Op::Pi:
            if (!push(Constant(PiL)))
                return {};
            continue;
        case Op::Separator:
            // Counts the operands after the first one for the Min or Max that follows: three
            // operands have two separators.
            ++separators;
            continue;
        case Op::Min:
        case Op::Max: {
            // The first operand must lie in slot 1 or higher, otherwise there are fewer values
            // than the separators promise.
            if (t - separators < 1)
                return {};
            t -= separators;
            // The operands are compared by their value at x0, and the whole series of the winner
            // moves to the first slot. The minimum of x and 2 at x0 = 3 is thus the constant
            // series 2. At equal values the one already held stays.
            for (int i = separators; i >= 1; --i) {
                const Extended other = stack[std::size_t(t + i)][0], first = stack[std::size_t(t)][0];
                if (op == Op::Min ? other < first : other > first)
                    stack[std::size_t(t)] = stack[std::size_t(t + i)];
            }
            separators = 0;
            continue;
        }
        case Op::RationalPower: {
            if (t < 3)
                return {};
            const taylorpolynoom& base = stack[std::size_t(t - 2)];
            const taylorpolynoom& q = stack[std::size_t(t - 1)];
            const taylorpolynoom& p = stack[std::size_t(t)];
            // The exponent is p / q with q below p on the stack: base, 3, 2 means the power 2/3.
            // Both must be constant.
            if (!IsConstant(q) || !IsConstant(p))
                return {};
            // With a denominator of 1 the numerator is rounded to a whole number, so that
            // ConstantPower takes the way by multiplication, which also accepts negative bases.
            if (std::nearbyint(q[0]) == 1) {
                const Extended m = std::nearbyint(std::fabs(p[0]));
                result = ConstantPower(base, p[0] < 0 ? -m : m);
            } else if (q[0] == 0) {
                return {};
            } else {
                result = ConstantPower(base, p[0] / q[0]);
            }
            // Base, q and p make place for one value, stored in the slot of the base below the
            // switch.
            t -= 2;
            break;
        }
        case Op::Minus:
        case Op::Plus:
        case Op::Times:
        case Op::Divide:
        case Op::Divide2:
        case Op::Fraction:
        case Op::Power:
        case Op::DirectPower: {
            if (t < 2)
                return {};
            const taylorpolynoom& A = stack[std::size_t(t - 1)];
            const taylorpolynoom& B = stack[std::size_t(t)];
            switch (op) {
            case Op::Minus:
                result = SeriesSum(A, SeriesNegate(B));
                break;
            case Op::Plus:
                result = SeriesSum(A, B);
                break;
            case Op::Times:
                result = SeriesProduct(A, B);
                break;
            case Op::Power:
            case Op::DirectPower:
                // An exponent that varies with x, as in x^x, has no series here.
                if (!IsConstant(B))
                    return {};
                result = ConstantPower(A, B[0]);
                break;
            default:
                result = SeriesQuotient(A, B);
                break;
            }
            --t;
            break;
        }
        default:
            // Calls, sequences, other variables, conditions, inline sub-formulas and
            // unknown codes have no series here: better none than a wrong one.
            if (!IsUnary(op) || t < 1)
                return {};
            result = Unary(op, stack[std::size_t(t)]);
            break;
        }
        // This check keeps the rule that a value on the stack is finite and not empty, on which
        // Unary and the reading of element 0 rely.
        if (result.empty() || !AllFinite(result))
            return {};
        // By now t has been lowered past the used operands, so the result overwrites the lowest of
        // them. It is built apart first, because the operands are references into the stack.
        stack[std::size_t(t)] = std::move(result);
    }
    return {}; // no end byte
}

// Without a formula, or with a point that is not finite, the result is the empty series.
taylorpolynoom EvaluateSeries(const tfunctie* F, Extended x0)
{
    if (!F || !std::isfinite(x0))
        return {};
    return EvaluateSeriesCode(F->Compiled, x0);
}
