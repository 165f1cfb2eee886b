#include "formula/interpreter.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "formula/numerics.h"

Extended ThirdVariableValue = 0;
Extended FourthVariableValue = 0;
std::vector<tsysteem> SequenceTables;

tsysteem::tsysteem() : Values(100, 0) {}

namespace {

constexpr Extended Pi = 3.14159265358979323846264338327950288L;
constexpr Extended HalfPi = 1.57079632679489661923132169163975144L;
constexpr Extended EulerE = 2.71828182845904523536028747135266250L;
constexpr Extended Ln10 = 2.30258509299404568401799145468436421L;

// Nesting of user-function calls and inline sub-formulas, and what is left of the
// nested-evaluation budget of the outermost evaluation. Formulas are evaluated on the
// window thread only (a thread_local would cost a library call per evaluation here).
int CallDepth = 0;
long WorkBudget = MaxNestedEvaluations;

// A stretch of code of one function: the whole code, or an inline sub-formula.
struct TRange {
    const TCompiledCode* code;
    const TEvalDomain* domain;
    std::size_t begin;
    std::size_t end;
};

Extended EvaluateRange(const TRange& range, bool& defined, const Extended& x);

Extended InlineSample(void* context, bool& defined, Extended x)
{
    if (--WorkBudget < 0) {
        defined = false;
        return NoValue;
    }
    return EvaluateRange(*static_cast<const TRange*>(context), defined, x);
}

bool IsWhole(Extended v)
{
    return std::floor(v) == v;
}

// A stack value as an int32 after rounding (halves to even); false when out of range.
bool RoundToInt32(Extended v, std::int32_t& n)
{
    if (!(std::fabs(v) < 2147483647.0L))
        return false;
    const double d = static_cast<double>(v);
    if (d == v && static_cast<double>(static_cast<std::int32_t>(d)) == d) {
        n = static_cast<std::int32_t>(d);
        return true;
    }
    n = static_cast<std::int32_t>(std::nearbyint(v));
    return true;
}

// Log of r to base l with the long double library: exact powers come out whole.
Extended LogBase(Extended l, Extended r)
{
    return std::log(r) / std::log(l);
}

Extended Log10X(Extended v)
{
    if (v >= 2.3e-308L && v <= 1.7e308L) {
        const double d = static_cast<double>(v);
        const Extended rem = v - d;
        return std::log10(d) + rem / (d * Ln10);
    }
    return std::log10(v);
}

// The value of a table function at x: points x1, y1, x2, y2, ... from slot 1, the last x
// NoValue. The scan never leaves the used slots, whatever the file held.
bool TableValue(const TCompiledCode& c, const TEvalDomain& domain, const Extended& x, Extended& value)
{
    const long size = static_cast<long>(c.Constants.size()) - 1;
    const long count = c.ConstantCount < size ? c.ConstantCount : size;
    const Extended* k = c.Constants.data();
    if (count < 1 || x < k[1])
        return false;
    for (long xi = 1; xi <= count; xi += 2) {
        if (!(x <= k[xi]))
            continue;
        if (k[xi] >= NoValue || xi + 1 > count)
            return false;
        const Extended y = k[xi + 1];
        if (x == k[xi]) {
            value = y;
            return y != NoValue && std::isfinite(y);
        }
        if (xi == 1 || domain.PointsOnly)
            return false;
        const Extended xp = k[xi - 2], yp = k[xi - 1];
        if (y == NoValue || yp == NoValue)
            return false;
        value = yp + (x - xp) / (k[xi] - xp) * (y - yp);
        return std::isfinite(value);
    }
    return false;
}

// Runs [begin, end) of the code. Returns the value in slot 1; clears `defined` on any
// fault. `table` is set when the code ended through the point table.
Extended Run(const TRange& range, bool& defined, const Extended& x, bool& table)
{
    const TCompiledCode& c = *range.code;
    const std::uint8_t* const code = c.Code.data();
    const std::uint8_t* p = code + range.begin;
    const std::uint8_t* const end = code + range.end;
    const Extended* const k = c.Constants.data();
    const long size = static_cast<long>(c.Constants.size()) - 1;
    const long usedSlots = c.ConstantCount < size ? c.ConstantCount : size;

    Extended stack[EvalStackSize + 1]; // slot 0 unused; the result is slot 1
    Extended* sp = stack;               // points at the top value; stack when empty
    Extended* const spMax = stack + EvalStackSize;
    int separators = 0;

#define FAIL goto undefined
#define NEED(n) \
    if (sp - stack < (n)) \
    FAIL
#define PUSH(v) \
    do { \
        const Extended v_ = (v); \
        if (sp == spMax || !std::isfinite(v_)) \
            FAIL; \
        *++sp = v_; \
    } while (0)
#define UNARY(expr) \
    do { \
        NEED(1); \
        const Extended v = *sp; \
        const Extended r_ = (expr); \
        if (!std::isfinite(r_)) \
            FAIL; \
        *sp = r_; \
    } while (0)
// A function defined only where `cond` holds for the top value v.
#define UNARY_WHERE(cond, expr) \
    do { \
        NEED(1); \
        if (const Extended v = *sp; !(cond)) \
            FAIL; \
        UNARY(expr); \
    } while (0)
#define BINARY(expr) \
    do { \
        NEED(2); \
        const Extended l = sp[-1], r = sp[0]; \
        const Extended r_ = (expr); \
        if (!std::isfinite(r_)) \
            FAIL; \
        *--sp = r_; \
    } while (0)

    while (p < end) {
        const std::uint8_t op = *p++;
        const int seen = separators;
        separators = 0;
        switch (op) {
        case Op::End:
            goto finished;
        case Op::FirstConstant ... Op::LastConstant:
            if (op > usedSlots)
                FAIL;
            PUSH(k[op]);
            break;
        case Op::FirstCall ... Op::LastCall: {
            const int slot = op - Op::FirstCall;
            if (slot < 1 || slot > c.ConstantCount)
                FAIL;
            const TFunDesc* entry = c.SlotReferences[static_cast<std::size_t>(slot)];
            NEED(1);
            if (CallDepth == 0)
                WorkBudget = MaxNestedEvaluations;
            if (entry == nullptr || CallDepth >= MaxCallDepth || --WorkBudget < 0)
                FAIL;
            bool d = true;
            ++CallDepth;
            const Extended v = CallFunDesc(entry, d, *sp);
            --CallDepth;
            if (!d || !std::isfinite(v))
                FAIL;
            *sp = v;
            break;
        }
        case Op::FirstSequence ... Op::LastSequence: {
            const std::size_t i = op - Op::FirstSequence;
            NEED(1);
            if (i >= SequenceTables.size() || !IsWhole(*sp) || !(std::fabs(*sp) < 2147483647.0L))
                FAIL;
            const tsysteem& t = SequenceTables[i];
            const long n = static_cast<long>(*sp);
            if (n < t.Low || n > t.High || n < 0 || n >= static_cast<long>(t.Values.size()))
                FAIL;
            const Extended v = t.Values[static_cast<std::size_t>(n)];
            if (!std::isfinite(v))
                FAIL;
            *sp = v;
            break;
        }
        case Op::X:
            PUSH(x);
            break;
        case Op::Third:
            PUSH(ThirdVariableValue);
            break;
        case Op::Fourth:
            PUSH(FourthVariableValue);
            break;
        case Op::Minus:
            BINARY(l - r);
            break;
        case Op::Plus:
            BINARY(l + r);
            break;
        case Op::Times:
            BINARY(l * r);
            break;
        case Op::Divide:
        case Op::Divide2:
        case Op::Fraction:
            NEED(2);
            if (sp[0] == 0)
                FAIL;
            BINARY(l / r);
            break;
        case Op::Power:
        case Op::DirectPower: {
            bool d = true;
            BINARY(RealPower(l, r, d));
            if (!d)
                FAIL;
            break;
        }
        case Op::Min:
        case Op::Max: {
            NEED(seen + 1);
            Extended m = *sp;
            for (Extended* q = sp - seen; q < sp; ++q)
                if (op == Op::Min ? *q < m : *q > m)
                    m = *q;
            sp -= seen;
            *sp = m;
            break;
        }
        case Op::Arctan:
            UNARY(ArctanX(v));
            break;
        case Op::Arccot:
            UNARY(HalfPi - ArctanX(v));
            break;
        case Op::Abs:
        case Op::Absoluut:
            UNARY(std::fabs(v));
            break;
        case Op::Sinh:
            UNARY(SinhX(v));
            break;
        case Op::Cosh:
            UNARY(CoshX(v));
            break;
        case Op::Tanh:
            UNARY(TanhX(v));
            break;
        case Op::Coth:
            UNARY(CothX(v));
            break;
        case Op::Cosec:
            UNARY(1 / SinX(v));
            break;
        case Op::Sec:
            UNARY(1 / CosX(v));
            break;
        case Op::Sin:
            UNARY(SinX(v));
            break;
        case Op::Cos:
            UNARY(CosX(v));
            break;
        case Op::Tan:
            UNARY(TanX(v));
            break;
        case Op::Cot:
            UNARY(CotX(v));
            break;
        case Op::Exp:
            UNARY(ExpX(v));
            break;
        case Op::Ln:
            UNARY_WHERE(v > 0, LnX(v));
            break;
        case Op::Log10:
            UNARY_WHERE(v > 0, Log10X(v));
            break;
        case Op::Sqrt:
            UNARY_WHERE(v >= 0, std::sqrt(v));
            break;
        case Op::Sqr:
            UNARY(v * v);
            break;
        case Op::Blancmange: {
            bool d = true;
            UNARY(Blancmange(v, d));
            if (!d)
                FAIL;
            break;
        }
        case Op::Sign:
            UNARY(v > 0 ? 1 : (v < 0 ? -1 : 0));
            break;
        case Op::Int:
            UNARY(std::floor(v));
            break;
        case Op::Arcsin:
            UNARY_WHERE(!(std::fabs(v) > 1),
                v == 1 ? HalfPi : (v == -1 ? -HalfPi : ArctanX(v / std::sqrt(1 - v * v))));
            break;
        case Op::Arccos:
            UNARY_WHERE(!(std::fabs(v) > 1), v == 0 ? HalfPi : (v == -1 ? Pi : [v] {
                const Extended a = ArctanX(std::sqrt(1 - v * v) / v);
                return a < 0 ? a + Pi : a;
            }()));
            break;
        case Op::Negate:
            UNARY(-v);
            break;
        case Op::DomainTest:
            NEED(2);
            if (x > sp[0] || x < sp[-1])
                FAIL;
            *--sp = 1;
            break;
        case Op::Equal:
            BINARY(l == r ? 1 : 0);
            break;
        case Op::E:
            PUSH(EulerE);
            break;
        case Op::Greater:
            BINARY(l > r ? 1 : 0);
            break;
        case Op::Less:
            BINARY(l < r ? 1 : 0);
            break;
        case Op::And:
            BINARY(l != 0 && r != 0 ? 1 : 0);
            break;
        case Op::Or:
            BINARY(l != 0 || r != 0 ? 1 : 0);
            break;
        case Op::Not:
            UNARY(v == 0 ? 1 : 0);
            break;
        case Op::JumpIfZero: {
            // The target lies d + 1 bytes after the opcode, that is d bytes after p.
            NEED(1);
            if (p >= end || *p > end - p)
                FAIL;
            const Extended v = *sp--;
            p = (v == 0) ? p + *p : p + 1;
            break;
        }
        case Op::Jump:
            if (p >= end || *p > end - p)
                FAIL;
            p += *p;
            break;
        case Op::LessEqual:
            BINARY(l <= r ? 1 : 0);
            break;
        case Op::GreaterEqual:
            BINARY(l >= r ? 1 : 0);
            break;
        case Op::NotEqual:
            BINARY(l != r ? 1 : 0);
            break;
        case Op::Rational:
            NEED(3);
            sp -= 2;
            *sp = IsNearFraction(sp[0], sp[1], sp[2]);
            break;
        case Op::Rat:
            UNARY(IsNearFraction(v, 1e-9L, 10000));
            break;
        case Op::Grad:
        case Op::Area: {
            // Length byte L, L - 1 bytes of inline code, the opcode again.
            const int operands = op == Op::Grad ? 2 : 3;
            NEED(operands);
            if (p >= end)
                FAIL;
            const int length = *p;
            if (length < 1 || length >= end - p || p[length] != op)
                FAIL;
            if (CallDepth >= MaxCallDepth)
                FAIL;
            if (CallDepth == 0)
                WorkBudget = MaxNestedEvaluations;
            TRange inner{range.code, range.domain, static_cast<std::size_t>(p + 1 - code),
                static_cast<std::size_t>(p + length - code)};
            bool d = true;
            ++CallDepth;
            const Extended v = op == Op::Grad
                ? DifferenceQuotient(InlineSample, &inner, sp[-1], sp[0], d)
                : AreaSum(InlineSample, &inner, sp[-2], sp[-1], sp[0], d);
            --CallDepth;
            if (!d || !std::isfinite(v))
                FAIL;
            sp -= operands - 1;
            *sp = v;
            p += length + 1;
            break;
        }
        case Op::Pi:
            PUSH(Pi);
            break;
        case Op::Separator:
            separators = seen + 1;
            break;
        case Op::RationalPower: {
            NEED(3);
            std::int32_t num, den;
            if (!RoundToInt32(sp[0], num) || !RoundToInt32(sp[-1], den))
                FAIL;
            bool d = true;
            const Extended v = RationalPower(num, den, sp[-2], d);
            if (!d)
                FAIL;
            sp -= 2;
            *sp = v;
            break;
        }
        case Op::Fac: {
            bool d = true;
            UNARY(Factorial(v, d));
            if (!d)
                FAIL;
            break;
        }
        case Op::Bin: {
            bool d = true;
            BINARY(Binomial(l, r, d));
            if (!d)
                FAIL;
            break;
        }
        case Op::Norm: {
            NEED(3);
            const Extended v = NormalDensity(sp[-2], sp[-1], sp[0]);
            if (!std::isfinite(v))
                FAIL;
            sp -= 2;
            *sp = v;
            break;
        }
        case Op::Cnorm:
            UNARY(1 - NormalTail(v));
            break;
        case Op::LogBase:
            NEED(2);
            if (!(sp[0] > 0 && sp[-1] > 0 && sp[-1] != 1))
                FAIL;
            BINARY(LogBase(l, r));
            break;
        case Op::Root: {
            bool d = true;
            BINARY(RootOf(l, r, d));
            if (!d)
                FAIL;
            break;
        }
        case Op::Table:
            table = true;
            {
                Extended v;
                if (!TableValue(c, *range.domain, x, v))
                    FAIL;
                return v;
            }
        default: // the unused numbers, unary plus, the complex unit: no operation
            break;
        }
    }
finished:
    if (sp == stack)
        FAIL;
    return stack[1];

undefined:
    defined = false;
    return NoValue;

#undef FAIL
#undef NEED
#undef PUSH
#undef UNARY
#undef UNARY_WHERE
#undef BINARY
}

// ---- the double-precision run ------------------------------------------------------------
//
// Long double arithmetic on this platform goes through the x87 unit, whose 80-bit values
// make every trip through the value stack several times slower than a double. Most
// formulas at most points need neither the range nor the last three digits of Extended,
// so the code is first run in double. The run hands over to the Extended one (from the
// start) the moment a value leaves the normal double range, a value would underflow, or
// an opcode needs Extended (table, sequences, grad, area, fac, bin, exact roots and
// logarithms, the domain test); its own faults (a division by 0, ln of a negative
// number) are final, as they would be in Extended.

enum class TFast { Value, Undefined, NeedExtended };

// The bits of an Extended: the significand with its explicit integer bit, and sign and
// exponent. Values are read this way on the fast road: an x87 load right after the
// caller's x87 store, or an SSE load after an x87 store, stalls for many cycles on
// current processors.
struct TExtendedBits {
    std::uint64_t m;
    std::uint16_t se;
};

static_assert(LDBL_MANT_DIG == 64 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
    "Extended is expected in the x87 80-bit form");

inline TExtendedBits BitsOf(const Extended& v)
{
    TExtendedBits b;
    std::memcpy(&b.m, &v, 8);
    std::memcpy(&b.se, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
    return b;
}

// An integer that orders like the value, for finite values in canonical encoding; false
// for NaN, infinities and the encodings the processor does not produce.
inline bool OrderKey(TExtendedBits b, __int128& key)
{
    const unsigned e = b.se & 0x7fffu;
    if (e == 0x7fffu || (e != 0) != static_cast<bool>(b.m >> 63))
        return false;
    const __int128 u = (static_cast<__int128>(e) << 64) | b.m;
    key = (b.se & 0x8000u) ? -u : u;
    return true;
}

// from <= x <= to, on the bits where that is exact. XArg is the argument as the caller
// passed it (Extended or double); xbits are its bits as an Extended.
template <class XArg>
inline bool InDomain(const Extended& from, const Extended& to, TExtendedBits xbits, const XArg& x)
{
    __int128 kx, kFrom, kTo;
    if (OrderKey(xbits, kx) && OrderKey(BitsOf(from), kFrom) && OrderKey(BitsOf(to), kTo))
        return kFrom <= kx && kx <= kTo;
    const Extended xe = x;
    return from <= xe && xe <= to;
}

// A value entering the double run: false when double cannot hold it in its normal range.
inline bool ToDouble(TExtendedBits b, double& d)
{
    const unsigned e = b.se & 0x7fffu;
    const std::uint64_t sign = static_cast<std::uint64_t>(b.se >> 15) << 63;
    if (e == 0 && b.m == 0) {
        d = std::bit_cast<double>(sign);
        return true;
    }
    // Double's normal exponents are -1022..1023; the integer bit must be set.
    if (e < 16383u - 1022u || e > 16383u + 1023u || !(b.m >> 63))
        return false;
    std::uint64_t m53 = b.m >> 11;
    const unsigned rest = static_cast<unsigned>(b.m & 0x7ffu);
    if (rest > 0x400u || (rest == 0x400u && (m53 & 1)))
        ++m53; // to nearest, ties to even; a carry moves into the exponent
    const std::uint64_t bits = sign | ((static_cast<std::uint64_t>(e - 15360u - 1u) << 52) + m53);
    if (((bits >> 52) & 0x7ffu) == 0x7ffu)
        return false;
    d = std::bit_cast<double>(bits);
    return true;
}

inline bool ToDouble(const Extended& v, double& d) { return ToDouble(BitsOf(v), d); }

// b^n for whole n. NeedExtended on overflow or underflow, Undefined for 0^-n.
inline TFast IntPowerD(double b, long long n, double& result)
{
    if (n == 2) {
        result = b * b;
    } else {
        unsigned long long m = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        double r = 1, power = b;
        while (m != 0) {
            if (m & 1)
                r *= power;
            m >>= 1;
            if (m != 0)
                power *= power;
        }
        if (n < 0) {
            if (r == 0)
                return b == 0 ? TFast::Undefined : TFast::NeedExtended;
            r = 1 / r;
        }
        result = r;
    }
    if (!(std::fabs(result) <= DBL_MAX) || (std::fabs(result) < DBL_MIN && b != 0))
        return TFast::NeedExtended;
    return TFast::Value;
}

// RealPower in double for the cases double settles; the rest goes to Extended.
inline TFast RealPowerD(double b, double e, double& result)
{
    if (b == 0) {
        if (e > 0) {
            result = 0;
            return TFast::Value;
        }
        return TFast::Undefined;
    }
    if (std::fabs(e) < 2147483647.0) {
        const long long n = static_cast<long long>(e);
        if (static_cast<double>(n) == e)
            return IntPowerD(b, n, result);
    }
    if (b < 0 || !(std::fabs(e) < 2147483647.0))
        return TFast::NeedExtended;
    double t;
    if (b == static_cast<double>(EulerE))
        t = e;
    else if (e == 0.5) {
        result = std::sqrt(b);
        return TFast::Value;
    } else
        t = e * std::log(b);
    if (!(t > -708 && t < 709))
        return TFast::NeedExtended;
    result = std::exp(t);
    return TFast::Value;
}

// RationalPower in double for the whole and half denominators; the rest goes to Extended.
inline TFast RationalPowerD(double b, double den, double num, double& v)
{
    if (num == 0) {
        v = 1;
        return TFast::Value;
    }
    if (!(std::fabs(num) < 2147483647.0) || static_cast<double>(static_cast<long long>(num)) != num)
        return TFast::NeedExtended;
    if (den == 1)
        return IntPowerD(b, static_cast<long long>(num), v);
    if (den == 2) {
        if (b < 0)
            return TFast::Undefined;
        return IntPowerD(std::sqrt(b), static_cast<long long>(num), v);
    }
    return TFast::NeedExtended;
}

// Handlers of the double run, one per group of opcodes; the rest goes to Extended.
enum TDoubleHandler : std::uint8_t {
    hNoOp, hEnd, hConstant, hCall, hX, hThird, hFourth, hMinus, hPlus, hTimes, hDivide, hPower, hMin, hMax,
    hArctan, hArccot, hAbs, hSinh, hCosh, hTanh, hCoth, hCosec, hSec, hSin, hCos, hTan, hCot, hExp, hLn, hLog10,
    hSqrt, hSqr, hSign, hInt, hArcsin, hArccos, hNegate, hEqual, hE, hGreater, hLess, hAnd, hOr, hNot,
    hJumpIfZero, hJump, hLessEqual, hGreaterEqual, hNotEqual, hPi, hSeparator, hRationalPower, hExtended,
    hHandlerCount
};

constexpr std::array<std::uint8_t, 256> MakeDoubleHandlers()
{
    std::array<std::uint8_t, 256> h{}; // hNoOp: the unused numbers, unary plus, the complex unit
    h[Op::End] = hEnd;
    for (int i = Op::FirstConstant; i <= Op::LastConstant; ++i)
        h[i] = hConstant;
    for (int i = Op::FirstCall; i <= Op::LastCall; ++i)
        h[i] = hCall;
    for (int i = Op::FirstSequence; i <= Op::LastSequence; ++i)
        h[i] = hExtended;
    h[Op::X] = hX;
    h[Op::Third] = hThird;
    h[Op::Fourth] = hFourth;
    h[Op::Minus] = hMinus;
    h[Op::Plus] = hPlus;
    h[Op::Times] = hTimes;
    h[Op::Divide] = h[Op::Divide2] = h[Op::Fraction] = hDivide;
    h[Op::Power] = h[Op::DirectPower] = hPower;
    h[Op::Min] = hMin;
    h[Op::Max] = hMax;
    h[Op::Arctan] = hArctan;
    h[Op::Arccot] = hArccot;
    h[Op::Abs] = h[Op::Absoluut] = hAbs;
    h[Op::Sinh] = hSinh;
    h[Op::Cosh] = hCosh;
    h[Op::Tanh] = hTanh;
    h[Op::Coth] = hCoth;
    h[Op::Cosec] = hCosec;
    h[Op::Sec] = hSec;
    h[Op::Sin] = hSin;
    h[Op::Cos] = hCos;
    h[Op::Tan] = hTan;
    h[Op::Cot] = hCot;
    h[Op::Exp] = hExp;
    h[Op::Ln] = hLn;
    h[Op::Log10] = hLog10;
    h[Op::Sqrt] = hSqrt;
    h[Op::Sqr] = hSqr;
    h[Op::Sign] = hSign;
    h[Op::Int] = hInt;
    h[Op::Arcsin] = hArcsin;
    h[Op::Arccos] = hArccos;
    h[Op::Negate] = hNegate;
    h[Op::Equal] = hEqual;
    h[Op::E] = hE;
    h[Op::Greater] = hGreater;
    h[Op::Less] = hLess;
    h[Op::And] = hAnd;
    h[Op::Or] = hOr;
    h[Op::Not] = hNot;
    h[Op::JumpIfZero] = hJumpIfZero;
    h[Op::Jump] = hJump;
    h[Op::LessEqual] = hLessEqual;
    h[Op::GreaterEqual] = hGreaterEqual;
    h[Op::NotEqual] = hNotEqual;
    h[Op::Pi] = hPi;
    h[Op::Separator] = hSeparator;
    h[Op::RationalPower] = hRationalPower;
    for (std::uint8_t op : {Op::Blancmange, Op::DomainTest, Op::Rational, Op::Rat, Op::Grad, Op::Area, Op::Fac, Op::Bin,
             Op::Norm, Op::Cnorm, Op::LogBase, Op::Root, Op::Table})
        h[op] = hExtended;
    return h;
}

constexpr std::array<std::uint8_t, 256> DoubleHandlers = MakeDoubleHandlers();

// ---- the decoded program ------------------------------------------------------------------
//
// The double run of a code that passes the checks below runs from its decoded form (see
// TDecodedCode in formula/bytecode.h): constants already in double, stack depths, slots,
// jumps and operand counts checked once, so the run does only the checks that depend on
// values. A decoded instruction does exactly what its opcode does in the undecoded run;
// where the value of a push feeds the next arithmetic opcode the two are one instruction,
// as the undecoded run does it too. Code that the decoder does not take (a jump into an
// operand byte, a stack depth that depends on the path, min or max whose operand count
// depends on the path, code beyond the capacity) is run undecoded.

enum TDecodedHandler : std::uint16_t {
    dEnd, dFail, dBail, dPush, dSubtract, dAdd, dMultiply, dDivideBy, dRationalPowerOf, dPushX, dSubtractX, dAddX,
    dMultiplyX, dDivideByX, dThird, dFourth, dCall, dMinus, dPlus, dTimes, dDivide, dPower, dMin, dMax, dArctan,
    dArccot, dAbs, dSinh, dCosh, dTanh, dCoth, dCosec, dSec, dSin, dCos, dTan, dCot, dExp, dLn, dLog10, dSqrt, dSqr,
    dSign, dInt, dArcsin, dArccos, dNegate, dEqual, dGreater, dLess, dAnd, dOr, dNot, dJumpIfZero, dJump,
    dLessEqual, dGreaterEqual, dNotEqual, dRationalPower, dIntPower, dHandlerCount
};

// The decoded instruction of the opcodes that take or give values in a fixed way.
constexpr std::array<std::uint16_t, hHandlerCount> MakeDecodedHandlers()
{
    std::array<std::uint16_t, hHandlerCount> d{};
    d.fill(dHandlerCount);
    d[hThird] = dThird;
    d[hFourth] = dFourth;
    d[hMinus] = dMinus;
    d[hPlus] = dPlus;
    d[hTimes] = dTimes;
    d[hDivide] = dDivide;
    d[hPower] = dPower;
    d[hArctan] = dArctan;
    d[hArccot] = dArccot;
    d[hAbs] = dAbs;
    d[hSinh] = dSinh;
    d[hCosh] = dCosh;
    d[hTanh] = dTanh;
    d[hCoth] = dCoth;
    d[hCosec] = dCosec;
    d[hSec] = dSec;
    d[hSin] = dSin;
    d[hCos] = dCos;
    d[hTan] = dTan;
    d[hCot] = dCot;
    d[hExp] = dExp;
    d[hLn] = dLn;
    d[hLog10] = dLog10;
    d[hSqrt] = dSqrt;
    d[hSqr] = dSqr;
    d[hSign] = dSign;
    d[hInt] = dInt;
    d[hArcsin] = dArcsin;
    d[hArccos] = dArccos;
    d[hNegate] = dNegate;
    d[hEqual] = dEqual;
    d[hGreater] = dGreater;
    d[hLess] = dLess;
    d[hAnd] = dAnd;
    d[hOr] = dOr;
    d[hNot] = dNot;
    d[hLessEqual] = dLessEqual;
    d[hGreaterEqual] = dGreaterEqual;
    d[hNotEqual] = dNotEqual;
    d[hRationalPower] = dRationalPower;
    return d;
}

constexpr std::array<std::uint16_t, hHandlerCount> DecodedHandlers = MakeDecodedHandlers();

// Values an opcode takes from the stack before it leaves one (pushes take none).
int OperandsOf(std::uint8_t handler)
{
    switch (handler) {
    case hMinus: case hPlus: case hTimes: case hDivide: case hPower: case hEqual: case hGreater: case hLess:
    case hAnd: case hOr: case hLessEqual: case hGreaterEqual: case hNotEqual:
        return 2;
    case hRationalPower:
        return 3;
    default:
        return 1;
    }
}

bool IsArithmetic(std::uint8_t op)
{
    return op == Op::Minus || op == Op::Plus || op == Op::Times || op == Op::Divide || op == Op::Divide2
        || op == Op::Fraction;
}

// Decodes c into c.Decoded: State 1 when decoded, 2 when the code is to run undecoded.
// The caller has checked that the code is not empty and ends with its NUL.
bool DecodingOn = true;

void Decode(const TCompiledCode& c)
{
    TDecodedCode& out = c.Decoded;
    out.CodeStamp = c.Code.Stamp();
    out.ConstantStamp = c.Constants.Stamp();
    out.ConstantCount = c.ConstantCount;
    out.State = 2;
    const int n = static_cast<int>(c.Code.size());
    if (n > TDecodedCode::Capacity - 1 || !DecodingOn)
        return;
    const std::uint8_t* const code = c.Code.data();
    const long size = static_cast<long>(c.Constants.size()) - 1;
    const long usedSlots = c.ConstantCount < size ? c.ConstantCount : size;
    const auto constant = [&](std::uint8_t op, double& d) {
        return op >= Op::FirstConstant && op <= Op::LastConstant && op <= usedSlots
            && ToDouble(c.Constants[op], d);
    };

    // Pass 1: instruction starts, the stack depth at each reachable one (-1: not
    // reached), and which are entered by a jump.
    std::array<int, TDecodedCode::Capacity + 1> depth, jumpDepth;
    std::array<bool, TDecodedCode::Capacity + 1> start{};
    depth.fill(-1);
    jumpDepth.fill(-1);
    int reached = 0; // depth falling through into pos; -1 when none does
    for (int pos = 0; pos < n;) {
        const std::uint8_t op = code[pos];
        start[static_cast<std::size_t>(pos)] = true;
        int d = reached;
        const int j = jumpDepth[static_cast<std::size_t>(pos)];
        if (j >= 0) {
            if (d >= 0 && d != j)
                return; // the depth depends on the path
            d = j;
        }
        depth[static_cast<std::size_t>(pos)] = d;
        const std::uint8_t h = DoubleHandlers[op];
        int length = 1;
        if (h == hJumpIfZero || h == hJump)
            length = 2;
        if (d < 0) { // not reached: nothing of it runs
            reached = -1;
            pos += length;
            continue;
        }
        int next = d; // -1: nothing falls through
        switch (h) {
        case hNoOp:
        case hSeparator:
            break;
        case hEnd:
        case hExtended:
            next = -1;
            break;
        case hConstant: {
            double v;
            next = (constant(op, v) && d < EvalStackSize) ? d + 1 : -1;
            break;
        }
        case hX:
        case hThird:
        case hFourth:
        case hE:
        case hPi:
            next = d < EvalStackSize ? d + 1 : -1;
            break;
        case hCall:
            next = (op - Op::FirstCall >= 1 && op - Op::FirstCall <= c.ConstantCount && d >= 1) ? d : -1;
            break;
        case hMin:
        case hMax: {
            int count = 0;
            for (int q = pos - 1; q >= 0 && start[static_cast<std::size_t>(q)] && code[q] == Op::Separator; --q) {
                // A jump into the separators before min or max changes how many it takes.
                if (jumpDepth[static_cast<std::size_t>(q + 1)] >= 0)
                    return;
                ++count;
            }
            next = d >= count + 1 ? d - count : -1;
            break;
        }
        case hJumpIfZero:
        case hJump: {
            const int offset = code[pos + 1];
            if (offset > n - pos - 1) {
                next = -1; // beyond the end: undefined
                break;
            }
            const int target = pos + 1 + offset;
            const int after = h == hJumpIfZero ? d - 1 : d;
            if (h == hJumpIfZero && d < 1) {
                next = -1;
                break;
            }
            if (offset == 0 || (target < n && target <= pos + 1))
                return; // into its own operand byte
            if (target < n) {
                int& t = jumpDepth[static_cast<std::size_t>(target)];
                if (t >= 0 && t != after)
                    return;
                t = after;
            } else if (jumpDepth[static_cast<std::size_t>(n)] >= 0 && jumpDepth[static_cast<std::size_t>(n)] != after) {
                return;
            } else {
                jumpDepth[static_cast<std::size_t>(n)] = after;
            }
            next = h == hJumpIfZero ? after : -1;
            break;
        }
        default: {
            const int operands = OperandsOf(h);
            next = d >= operands ? d - operands + 1 : -1;
            break;
        }
        }
        reached = next;
        pos += length;
    }
    // Every jump lands on the start of an opcode.
    for (int pos = 0; pos < n; ++pos)
        if (jumpDepth[static_cast<std::size_t>(pos)] >= 0 && !start[static_cast<std::size_t>(pos)])
            return;

    // Pass 2: the instructions. index[pos] is the instruction that runs when pos is
    // entered (the next one for separators and no-operations).
    std::array<int, TDecodedCode::Capacity + 1> index;
    std::array<TDecodedInstruction, TDecodedCode::Capacity>& ins = out.Instructions;
    int count = 0;
    std::array<int, TDecodedCode::Capacity> jumpAt; // instruction -> code position of the jump
    const auto emit = [&](std::uint16_t handler, double value = 0, std::uint32_t operands = 0) {
        ins[static_cast<std::size_t>(count)] = TDecodedInstruction{value, handler, 0, operands};
        return count++;
    };
    const auto entered = [&](int pos) { return pos < n && jumpDepth[static_cast<std::size_t>(pos)] >= 0; };
    for (int pos = 0; pos < n;) {
        const std::uint8_t op = code[pos];
        const std::uint8_t h = DoubleHandlers[op];
        const int d = depth[static_cast<std::size_t>(pos)];
        index[static_cast<std::size_t>(pos)] = count;
        int length = (h == hJumpIfZero || h == hJump) ? 2 : 1;
        if (d < 0) {
            pos += length;
            continue;
        }
        // A push whose value is the right operand of the next arithmetic opcode.
        const auto push = [&](double v, std::uint16_t plain, std::uint16_t fusedFirst) {
            if (d >= EvalStackSize) {
                emit(dFail);
                return;
            }
            if (d >= 1 && pos + 1 < n && !entered(pos + 1) && IsArithmetic(code[pos + 1])) {
                const std::uint8_t next = code[pos + 1];
                const std::uint16_t fused = static_cast<std::uint16_t>(fusedFirst
                    + (next == Op::Minus ? 0 : next == Op::Plus ? 1 : next == Op::Times ? 2 : 3));
                if (fused == dDivideBy && plain == dPush && v == 0)
                    emit(dFail);
                else
                    emit(fused, v);
                index[static_cast<std::size_t>(pos + 1)] = count; // never entered
                length = 2;
                return;
            }
            emit(plain, v);
        };
        switch (h) {
        case hNoOp:
        case hSeparator:
            break;
        case hEnd:
            emit(dEnd);
            break;
        case hExtended:
            emit(dBail);
            break;
        case hConstant: {
            double v, num;
            if (!(op <= usedSlots)) {
                emit(dFail);
            } else if (!ToDouble(c.Constants[op], v)) {
                emit(dBail);
            } else if (d >= 1 && d + 2 <= EvalStackSize && pos + 2 < n && !entered(pos + 1) && !entered(pos + 2)
                && code[pos + 2] == Op::RationalPower && constant(code[pos + 1], num)) {
                // Denominator and numerator of a power of the value below. A whole power
                // goes straight to the power loop (or the square), as RationalPowerD would.
                if (v == 1 && num != 0 && std::fabs(num) < 2147483647.0
                    && static_cast<double>(static_cast<long long>(num)) == num) {
                    emit(num == 2 ? dSqr : dIntPower, num);
                } else {
                    emit(dRationalPowerOf, v);
                    emit(dEnd, num); // the numerator; never run
                }
                index[static_cast<std::size_t>(pos + 1)] = index[static_cast<std::size_t>(pos + 2)] = count;
                length = 3;
            } else {
                push(v, dPush, dSubtract);
            }
            break;
        }
        case hE:
            push(static_cast<double>(EulerE), dPush, dSubtract);
            break;
        case hPi:
            push(static_cast<double>(Pi), dPush, dSubtract);
            break;
        case hX:
            push(0, dPushX, dSubtractX);
            break;
        case hThird:
        case hFourth:
            emit(d < EvalStackSize ? DecodedHandlers[h] : std::uint16_t{dFail});
            break;
        case hCall: {
            const int slot = op - Op::FirstCall;
            emit((slot >= 1 && slot <= c.ConstantCount && d >= 1) ? dCall : dFail, 0, static_cast<std::uint32_t>(slot));
            break;
        }
        case hMin:
        case hMax: {
            std::uint32_t operands = 0;
            for (int q = pos - 1; q >= 0 && start[static_cast<std::size_t>(q)] && code[q] == Op::Separator; --q)
                ++operands;
            emit(d >= static_cast<int>(operands) + 1 ? (h == hMin ? dMin : dMax) : dFail, 0, operands);
            break;
        }
        case hJumpIfZero:
        case hJump: {
            const int offset = code[pos + 1];
            if (offset > n - pos - 1 || (h == hJumpIfZero && d < 1)) {
                emit(dFail);
                break;
            }
            jumpAt[static_cast<std::size_t>(emit(h == hJumpIfZero ? dJumpIfZero : dJump))] = pos + 1 + offset;
            break;
        }
        default:
            emit(d >= OperandsOf(h) ? DecodedHandlers[h] : std::uint16_t{dFail});
            break;
        }
        pos += length;
    }
    index[static_cast<std::size_t>(n)] = count;
    emit(dEnd); // the end of the code, where jumps to it land
    for (int i = 0; i < count; ++i)
        if (ins[static_cast<std::size_t>(i)].handler == dJumpIfZero || ins[static_cast<std::size_t>(i)].handler == dJump)
            ins[static_cast<std::size_t>(i)].target
                = static_cast<std::uint16_t>(index[static_cast<std::size_t>(jumpAt[static_cast<std::size_t>(i)])]);
    out.State = 1;
}


Extended EvaluateRange(const TRange& range, bool& defined, const Extended& x)
{
    const TEvalDomain& domain = *range.domain;
    if (!(domain.DomainFrom <= x && x <= domain.DomainTo) || (domain.WholeNumbers && !IsWhole(x))) {
        defined = false;
        return NoValue;
    }
    bool d = true;
    bool table = false;
    const Extended v = Run(range, d, x, table);
    if (!d || (!table && std::fabs(v) > ValueLimit)) {
        defined = false;
        return NoValue;
    }
    defined = true;
    return v;
}


// An Extended with the bits of a double in its normal range or zero (the double road's
// argument; other doubles take the Extended road).
inline TExtendedBits BitsOfDouble(double x)
{
    const std::uint64_t b = std::bit_cast<std::uint64_t>(x);
    const unsigned sign = static_cast<unsigned>(b >> 63) << 15;
    const unsigned e = static_cast<unsigned>(b >> 52) & 0x7ffu;
    if (e == 0)
        return TExtendedBits{0, static_cast<std::uint16_t>(sign)}; // zero: the caller excludes subnormals
    return TExtendedBits{(std::uint64_t{1} << 63) | (b << 11), static_cast<std::uint16_t>(sign | (e + 15360u))};
}

constexpr unsigned WholeNumbersFlag = 1, PointsOnlyFlag = 2;

inline unsigned DomainFlags(bool wholeNumbers, bool pointsOnly)
{
    return (wholeNumbers ? WholeNumbersFlag : 0) | (pointsOnly ? PointsOnlyFlag : 0);
}

// The Extended run of the whole code, where the double run cannot decide.
[[gnu::noinline]] Extended EvaluateExtended(const TCompiledCode& c, const Extended& domainFrom,
    const Extended& domainTo, unsigned flags, bool& defined, Extended x)
{
    const TEvalDomain domain{domainFrom, domainTo, (flags & WholeNumbersFlag) != 0, (flags & PointsOnlyFlag) != 0};
    const TRange range{&c, &domain, 0, c.Code.size()};
    return EvaluateRange(range, defined, x);
}

// The whole evaluation at x; XArg is the type the caller passes x in and gets the value
// back in (the double run never touches an Extended argument but through its bits). Where
// the double run cannot decide, the Extended run gives the value, rounded to XArg.
//
// The code is run in double first (see above) when it ends with its NUL: every opcode
// then lies before the end, and jumps that reach the end finish the run. The top of the
// stack is kept in a register, the values below it in `stack`; dispatch is threaded
// (each handler jumps to the next one directly). The domain comes as references to the
// caller's bounds: copying two Extended values costs more than a short run.
template <class XArg>
using TArgument = std::conditional_t<std::is_same_v<XArg, double>, double, const Extended&>;


// Leaving the double runs: BAIL hands the evaluation to the Extended run, FAIL makes
// it undefined. Both runs below have the two labels.
#define BAIL goto extended
#define FAIL goto undefined
#define CHECK(v) \
    if (!(std::fabs(v) <= DBL_MAX)) \
    BAIL
#define GUARD(cond) \
    if (!(cond)) \
    FAIL
#define RESULT(call) \
    do { \
        const TFast f_ = (call); \
        if (f_ == TFast::Undefined) \
            FAIL; \
        if (f_ == TFast::NeedExtended) \
            BAIL; \
    } while (0)
// The value of each one-operand opcode in double, the same in the checked run and the
// decoded run: `pre` may refuse the argument (BAIL to the Extended run, GUARD to
// undefined) before `expr` of v, the top of the stack, replaces it.
#define DOUBLE_UNARY_OPS(X) \
    X(Arctan, , std::atan(v)) \
    X(Arccot, , static_cast<double>(HalfPi) - std::atan(v)) \
    X(Abs, , std::fabs(v)) \
    X(Sinh, if (!(std::fabs(top) < 700)) BAIL;, std::sinh(v)) \
    X(Cosh, if (!(std::fabs(top) < 700)) BAIL;, std::cosh(v)) \
    X(Tanh, , std::tanh(v)) \
    X(Coth, const double t = std::tanh(top); GUARD(t != 0);, 1 / t) \
    X(Cosec, const double s = std::sin(top); GUARD(s != 0);, 1 / s) \
    X(Sec, const double s = std::cos(top); GUARD(s != 0);, 1 / s) \
    X(Sin, , std::sin(v)) \
    X(Cos, , std::cos(v)) \
    X(Tan, const double s = std::sin(top); const double co = std::cos(top); GUARD(co != 0);, s / co) \
    X(Cot, const double s = std::sin(top); const double co = std::cos(top); GUARD(s != 0);, co / s) \
    X(Exp, if (!(top > -708 && top < 709)) BAIL;, std::exp(v)) \
    X(Ln, GUARD(top > 0);, std::log(v)) \
    X(Log10, GUARD(top > 0);, std::log10(v)) \
    X(Sqrt, GUARD(top >= 0);, std::sqrt(v)) \
    X(Sign, , v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0)) \
    X(Int, , std::floor(v)) \
    X(Arcsin, GUARD(std::fabs(top) <= 1);, std::asin(v)) \
    X(Arccos, GUARD(std::fabs(top) <= 1);, std::acos(v)) \
    X(Negate, , -v) \
    X(Not, , v == 0 ? 1.0 : 0.0)
// The comparisons and logical operators, of l (below the top) and r (the top).
#define DOUBLE_COMPARE_OPS(X) \
    X(Equal, l == r) \
    X(Greater, l > r) \
    X(Less, l < r) \
    X(And, l != 0 && r != 0) \
    X(Or, l != 0 || r != 0) \
    X(LessEqual, l <= r) \
    X(GreaterEqual, l >= r) \
    X(NotEqual, l != r)

// The double run of code the decoder did not take.
template <class XArg>
[[gnu::noinline]] XArg RunUndecoded(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    unsigned flags, bool& defined, TArgument<XArg> xarg)
{
    const bool wholeNumbers = flags & WholeNumbersFlag;
    if (c.Code.empty())
        goto undefined;
    TExtendedBits xbits;
    if constexpr (std::is_same_v<XArg, double>) {
        // Doubles outside the normal range (and not zero) take the Extended road, which
        // tests domain and whole numbers itself.
        if (!(xarg == 0 || (std::fabs(xarg) >= DBL_MIN && std::fabs(xarg) <= DBL_MAX)))
            goto extended;
        xbits = BitsOfDouble(xarg);
    } else {
        xbits = BitsOf(xarg);
    }
    // The domain test comes at the end of the double run (or before a call): the caller
    // has usually just stored the bounds, and their loads then wait a while; the run
    // does not depend on them and goes on meanwhile.
    if (wholeNumbers) {
        const Extended xe = xarg;
        if (!InDomain(domainFrom, domainTo, xbits, xarg) || !IsWhole(xe))
            goto undefined;
    }
    if (c.Code.back() != Op::End)
        goto extended;
    {
    const std::uint8_t* const code = c.Code.data();
    const std::uint8_t* const end = code + c.Code.size();
    const std::uint8_t* p = code;
    const Extended* const k = c.Constants.data();
    const long size = static_cast<long>(c.Constants.size()) - 1;
    const long usedSlots = c.ConstantCount < size ? c.ConstantCount : size;

    double x;
    if constexpr (std::is_same_v<XArg, double>)
        x = xarg;
    else if (!ToDouble(xbits, x))
        goto extended;
    double stack[EvalStackSize + 1];
    stack[0] = 0;
    double* sp = stack; // sp - stack values on the stack; the top one is `top`
    double* const spMax = stack + EvalStackSize;
    double top = 0;
    const std::uint8_t* separatorsEnd = nullptr; // just after the last separator run
    long separatorCount = 0;
    std::uint8_t op;

    static const void* const labels[] = {&&NoOp, &&End, &&Constant, &&Call, &&X, &&Third, &&Fourth, &&Minus, &&Plus,
        &&Times, &&Divide, &&Power, &&Min, &&Max, &&Arctan, &&Arccot, &&Abs, &&Sinh, &&Cosh, &&Tanh, &&Coth, &&Cosec,
        &&Sec, &&Sin, &&Cos, &&Tan, &&Cot, &&Exp, &&Ln, &&Log10, &&Sqrt, &&Sqr, &&Sign, &&Int, &&Arcsin, &&Arccos,
        &&Negate, &&Equal, &&E, &&Greater, &&Less, &&And, &&Or, &&Not, &&JumpIfZero, &&Jump, &&LessEqual,
        &&GreaterEqual, &&NotEqual, &&Pi, &&Separator, &&RationalPower, &&Extended_};
    static_assert(sizeof(labels) / sizeof(labels[0]) == hHandlerCount);
    // Opcode to handler in one load: the dispatch of every opcode waits on it.
    static const std::array<const void*, 256> dispatch = [] {
        std::array<const void*, 256> d{};
        for (std::size_t i = 0; i < d.size(); ++i)
            d[i] = labels[DoubleHandlers[i]];
        return d;
    }();

#define NEXT \
    do { \
        op = *p++; \
        goto* dispatch[op]; \
    } while (0)
#define NEED(n) \
    if (sp - stack < (n)) \
    FAIL
#define PUSH(v) \
    do { \
        if (sp == spMax) \
            FAIL; \
        *sp++ = top; \
        top = (v); \
    } while (0)
#define UNARY(expr) \
    do { \
        [[maybe_unused]] const double v = top; \
        top = (expr); \
        CHECK(top); \
        NEXT; \
    } while (0)
#define COMPARE(expr) \
    do { \
        NEED(2); \
        const double l = sp[-1], r = top; \
        top = (expr) ? 1.0 : 0.0; \
        --sp; \
        NEXT; \
    } while (0)
// The value d and the arithmetic opcode after it in one step, as push and opcode would
// do it (only where the push could not overflow and the opcode has its left operand).
#define FUSE_OPERAND(d) \
    if (sp != stack && sp != spMax) { \
        switch (*p) { \
        case Op::Minus: \
            top = top - (d); \
            CHECK(top); \
            ++p; \
            NEXT; \
        case Op::Plus: \
            top = top + (d); \
            CHECK(top); \
            ++p; \
            NEXT; \
        case Op::Times: { \
            const double v_ = top * (d); \
            if (!(std::fabs(v_) <= DBL_MAX) || (std::fabs(v_) < DBL_MIN && top != 0 && (d) != 0)) \
                BAIL; \
            top = v_; \
            ++p; \
            NEXT; \
        } \
        case Op::Divide: \
        case Op::Divide2: \
        case Op::Fraction: { \
            if ((d) == 0) \
                FAIL; \
            const double v_ = top / (d); \
            if (!(std::fabs(v_) <= DBL_MAX) || (std::fabs(v_) < DBL_MIN && top != 0)) \
                BAIL; \
            top = v_; \
            ++p; \
            NEXT; \
        } \
        default: \
            break; \
        } \
    }

    NEXT;

NoOp:
    NEXT;
End:
    goto finished;
Constant: {
    if (op > usedSlots)
        FAIL;
    double d;
    if (!ToDouble(k[op], d))
        BAIL;
    // A constant is mostly the right operand of the next opcode, or the denominator of a
    // power whose numerator follows: both are done here without the stack. p is inside
    // the code, since this opcode is not its final NUL.
    FUSE_OPERAND(d);
    if (*p >= Op::FirstConstant && *p <= usedSlots && end - p > 1 && p[1] == Op::RationalPower && sp != stack
        && spMax - sp >= 2) {
        double num, v;
        if (ToDouble(k[*p], num)) {
            RESULT(RationalPowerD(top, d, num, v));
            top = v;
            p += 2;
            NEXT;
        }
    }
    PUSH(d);
    NEXT;
}
Call: {
    const int slot = op - Op::FirstCall;
    if (slot < 1 || slot > c.ConstantCount)
        FAIL;
    const TFunDesc* entry = c.SlotReferences[static_cast<std::size_t>(slot)];
    NEED(1);
    if (!InDomain(domainFrom, domainTo, xbits, xarg))
        FAIL;
    if (CallDepth == 0)
        WorkBudget = MaxNestedEvaluations;
    if (entry == nullptr || CallDepth >= MaxCallDepth || --WorkBudget < 0)
        FAIL;
    bool d = true;
    ++CallDepth;
    const Extended v = CallFunDesc(entry, d, top);
    --CallDepth;
    if (!d)
        FAIL;
    if (!ToDouble(v, top))
        BAIL;
    NEXT;
}
X:
    FUSE_OPERAND(x);
    PUSH(x);
    NEXT;
Third: {
    double d;
    if (!ToDouble(ThirdVariableValue, d))
        BAIL;
    PUSH(d);
    NEXT;
}
Fourth: {
    double d;
    if (!ToDouble(FourthVariableValue, d))
        BAIL;
    PUSH(d);
    NEXT;
}
Minus:
    NEED(2);
    top = *--sp - top;
    CHECK(top);
    NEXT;
Plus:
    NEED(2);
    top = *--sp + top;
    CHECK(top);
    NEXT;
Times: {
    NEED(2);
    const double l = *--sp, v = l * top;
    if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0 && top != 0))
        BAIL;
    top = v;
    NEXT;
}
Divide: {
    NEED(2);
    if (top == 0)
        FAIL;
    const double l = *--sp, v = l / top;
    if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0))
        BAIL;
    top = v;
    NEXT;
}
Power: {
    NEED(2);
    double v;
    RESULT(RealPowerD(sp[-1], top, v));
    --sp;
    top = v;
    NEXT;
}
Min:
Max: {
    const long count = (p - 1 == separatorsEnd) ? separatorCount : 0;
    NEED(count + 1);
    double m = top;
    if (op == Op::Min) {
        for (const double* q = sp - count; q < sp; ++q)
            m = *q < m ? *q : m;
    } else {
        for (const double* q = sp - count; q < sp; ++q)
            m = *q > m ? *q : m;
    }
    sp -= count;
    top = m;
    NEXT;
}
Sqr: {
    NEED(1);
    const double v = top * top;
    if (!(v <= DBL_MAX) || (v < DBL_MIN && top != 0))
        BAIL;
    top = v;
    NEXT;
}
#define CHECKED_UNARY(name, pre, expr) \
    name: { \
        NEED(1); \
        pre UNARY(expr); \
    }
    DOUBLE_UNARY_OPS(CHECKED_UNARY)
#undef CHECKED_UNARY
#define CHECKED_COMPARE(name, expr) \
    name: \
    COMPARE(expr);
    DOUBLE_COMPARE_OPS(CHECKED_COMPARE)
#undef CHECKED_COMPARE
E:
    PUSH(static_cast<double>(EulerE));
    NEXT;
JumpIfZero: {
    // The target lies d + 1 bytes after the opcode, that is d bytes after p.
    NEED(1);
    const long d = *p;
    if (d > end - p)
        FAIL;
    const std::uint8_t* target = (top == 0) ? p + d : p + 1;
    top = *--sp;
    if (target == end)
        goto finished;
    p = target;
    NEXT;
}
Jump: {
    const long d = *p;
    if (d > end - p)
        FAIL;
    if (p + d == end)
        goto finished;
    p += d;
    NEXT;
}
Pi:
    PUSH(static_cast<double>(Pi));
    NEXT;
Separator:
    separatorCount = (p - 1 == separatorsEnd) ? separatorCount + 1 : 1;
    separatorsEnd = p;
    NEXT;
RationalPower: {
    NEED(3);
    double v;
    RESULT(RationalPowerD(sp[-2], sp[-1], top, v));
    sp -= 2;
    top = v;
    NEXT;
}
Extended_:
    BAIL;

finished:
    if (sp == stack)
        FAIL;
    const double r = sp == stack + 1 ? top : stack[1];
    if (std::fabs(r) > static_cast<double>(ValueLimit) || !InDomain(domainFrom, domainTo, xbits, xarg))
        FAIL;
    defined = true;
    return r;
    }

extended:
    return static_cast<XArg>(
        EvaluateExtended(c, domainFrom, domainTo, flags, defined, static_cast<Extended>(xarg)));
undefined:
    defined = false;
    return static_cast<XArg>(NoValue);

#undef NEXT
#undef NEED
#undef PUSH
#undef UNARY
#undef COMPARE
#undef FUSE_OPERAND
}


// from <= x <= to as InDomain decides it, through what the decoded code keeps of the
// bounds of the last call (they rarely change between calls).
template <class XArg>
inline bool InDomainKept(TDecodedCode& dc, const Extended& from, const Extended& to, TExtendedBits xbits,
    const XArg& x)
{
    const TExtendedBits fb = BitsOf(from), tb = BitsOf(to);
    if (!dc.DomainKnown || fb.m != dc.FromSignificand || fb.se != dc.FromExponent || tb.m != dc.ToSignificand
        || tb.se != dc.ToExponent) {
        dc.DomainKnown = true;
        dc.FromSignificand = fb.m;
        dc.FromExponent = fb.se;
        dc.ToSignificand = tb.m;
        dc.ToExponent = tb.se;
        // The doubles inside are those from the first at or above `from` to the last at
        // or below `to` (none when a bound is not a number).
        double lo = static_cast<double>(from), hi = static_cast<double>(to);
        if (static_cast<Extended>(lo) < from)
            lo = std::nextafter(lo, HUGE_VAL);
        if (static_cast<Extended>(hi) > to)
            hi = std::nextafter(hi, -HUGE_VAL);
        dc.LowestDouble = std::isnan(from) ? std::nan("") : lo;
        dc.HighestDouble = std::isnan(to) ? std::nan("") : hi;
        dc.KeysValid = OrderKey(fb, dc.FromKey) && OrderKey(tb, dc.ToKey);
    }
    if constexpr (std::is_same_v<XArg, double>) {
        return dc.LowestDouble <= x && x <= dc.HighestDouble;
    } else {
        __int128 kx;
        if (dc.KeysValid && OrderKey(xbits, kx))
            return dc.FromKey <= kx && kx <= dc.ToKey;
        return InDomain(from, to, xbits, x);
    }
}

// The whole evaluation at x (see above); code the decoder took runs from its decoded
// form, other code undecoded.
template <class XArg>
XArg RunDouble(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo, unsigned flags,
    bool& defined, TArgument<XArg> xarg)
{
    TDecodedCode& dc = c.Decoded;
    if (dc.CodeStamp != c.Code.Stamp() || dc.ConstantStamp != c.Constants.Stamp()
        || dc.ConstantCount != c.ConstantCount) {
        if (c.Code.empty() || c.Code.back() != Op::End)
            return RunUndecoded<XArg>(c, domainFrom, domainTo, flags, defined, xarg);
        Decode(c);
    }
    if (dc.State != 1)
        return RunUndecoded<XArg>(c, domainFrom, domainTo, flags, defined, xarg);
    {
    TExtendedBits xbits;
    if constexpr (std::is_same_v<XArg, double>) {
        // Zero or normal, on the bits: the magnitude less the smallest normal one lies
        // below the span of the normal ones.
        const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(xarg) & ~(std::uint64_t{1} << 63);
        if (magnitude != 0 && magnitude - (std::uint64_t{1} << 52) >= (std::uint64_t{0x7fe} << 52))
            goto extended;
        xbits = BitsOfDouble(xarg);
    } else {
        xbits = BitsOf(xarg);
    }
    if (flags & WholeNumbersFlag) {
        const Extended xe = xarg;
        if (!InDomainKept(dc, domainFrom, domainTo, xbits, xarg) || !IsWhole(xe))
            goto undefined;
    }
    double x;
    if constexpr (std::is_same_v<XArg, double>)
        x = xarg;
    else if (!ToDouble(xbits, x))
        goto extended;
    double stack[EvalStackSize + 1];
    stack[0] = 0;
    double* sp = stack; // sp - stack values on the stack; the top one is `top`
    double top = 0;
        static const void* const dlabels[] = {&&D_End, &&D_Fail, &&D_Bail, &&D_Push, &&D_Subtract, &&D_Add,
            &&D_Multiply, &&D_DivideBy, &&D_RationalPowerOf, &&D_PushX, &&D_SubtractX, &&D_AddX, &&D_MultiplyX,
            &&D_DivideByX, &&D_Third, &&D_Fourth, &&D_Call, &&D_Minus, &&D_Plus, &&D_Times, &&D_Divide, &&D_Power,
            &&D_Min, &&D_Max, &&D_Arctan, &&D_Arccot, &&D_Abs, &&D_Sinh, &&D_Cosh, &&D_Tanh, &&D_Coth, &&D_Cosec,
            &&D_Sec, &&D_Sin, &&D_Cos, &&D_Tan, &&D_Cot, &&D_Exp, &&D_Ln, &&D_Log10, &&D_Sqrt, &&D_Sqr, &&D_Sign,
            &&D_Int, &&D_Arcsin, &&D_Arccos, &&D_Negate, &&D_Equal, &&D_Greater, &&D_Less, &&D_And, &&D_Or, &&D_Not,
            &&D_JumpIfZero, &&D_Jump, &&D_LessEqual, &&D_GreaterEqual, &&D_NotEqual, &&D_RationalPower,
            &&D_IntPower};
        static_assert(sizeof(dlabels) / sizeof(dlabels[0]) == dHandlerCount);
        const TDecodedInstruction* const base = c.Decoded.Instructions.data();
        const TDecodedInstruction* ip = base;

// The decoder has checked every stack depth: no handler below tests for one.
#define DNEXT \
    do { \
        ++ip; \
        goto* dlabels[ip->handler]; \
    } while (0)
#define DPUSH(v) \
    do { \
        *sp++ = top; \
        top = (v); \
        DNEXT; \
    } while (0)
#define DUNARY(expr) \
    do { \
        [[maybe_unused]] const double v = top; \
        top = (expr); \
        CHECK(top); \
        DNEXT; \
    } while (0)
#define DCOMPARE(expr) \
    do { \
        const double l = sp[-1], r = top; \
        top = (expr) ? 1.0 : 0.0; \
        --sp; \
        DNEXT; \
    } while (0)
// The value d as the right operand of -, +, * or / (d is not 0 for /).
#define DARITHMETIC(name, d) \
    D_Subtract##name: \
    top = top - (d); \
    CHECK(top); \
    DNEXT; \
    D_Add##name: \
    top = top + (d); \
    CHECK(top); \
    DNEXT; \
    D_Multiply##name: { \
        const double d_ = (d), v_ = top * d_; \
        if (!(std::fabs(v_) <= DBL_MAX) || (std::fabs(v_) < DBL_MIN && top != 0 && d_ != 0)) \
            BAIL; \
        top = v_; \
        DNEXT; \
    } \
    D_DivideBy##name: { \
        const double d_ = (d); \
        if (d_ == 0) \
            FAIL; \
        const double v_ = top / d_; \
        if (!(std::fabs(v_) <= DBL_MAX) || (std::fabs(v_) < DBL_MIN && top != 0)) \
            BAIL; \
        top = v_; \
        DNEXT; \
    }

        goto* dlabels[ip->handler];

    D_End:
        goto finished;
    D_Fail:
        FAIL;
    D_Bail:
        BAIL;
    D_Push:
        DPUSH(ip->value);
    DARITHMETIC(, ip->value)
    D_RationalPowerOf: {
        double v;
        RESULT(RationalPowerD(top, ip->value, ip[1].value, v));
        top = v;
        ++ip;
        DNEXT;
    }
    D_IntPower: {
        double v;
        RESULT(IntPowerD(top, static_cast<long long>(ip->value), v));
        top = v;
        DNEXT;
    }
    D_PushX:
        DPUSH(x);
    DARITHMETIC(X, x)
    D_Third: {
        double d;
        if (!ToDouble(ThirdVariableValue, d))
            BAIL;
        DPUSH(d);
    }
    D_Fourth: {
        double d;
        if (!ToDouble(FourthVariableValue, d))
            BAIL;
        DPUSH(d);
    }
    D_Call: {
        const TFunDesc* entry = c.SlotReferences[ip->count];
        if (!InDomainKept(dc, domainFrom, domainTo, xbits, xarg))
            FAIL;
        if (CallDepth == 0)
            WorkBudget = MaxNestedEvaluations;
        if (entry == nullptr || CallDepth >= MaxCallDepth || --WorkBudget < 0)
            FAIL;
        const std::uint64_t codeStamp = c.Code.Stamp(), constantStamp = c.Constants.Stamp();
        bool d = true;
        ++CallDepth;
        const Extended v = CallFunDesc(entry, d, top);
        --CallDepth;
        if (!d)
            FAIL;
        // A call that changed this very code leaves nothing of this run valid.
        if (c.Code.Stamp() != codeStamp || c.Constants.Stamp() != constantStamp)
            BAIL;
        if (!ToDouble(v, top))
            BAIL;
        DNEXT;
    }
    D_Minus:
        top = *--sp - top;
        CHECK(top);
        DNEXT;
    D_Plus:
        top = *--sp + top;
        CHECK(top);
        DNEXT;
    D_Times: {
        const double l = *--sp, v = l * top;
        if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0 && top != 0))
            BAIL;
        top = v;
        DNEXT;
    }
    D_Divide: {
        if (top == 0)
            FAIL;
        const double l = *--sp, v = l / top;
        if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0))
            BAIL;
        top = v;
        DNEXT;
    }
    D_Power: {
        double v;
        RESULT(RealPowerD(sp[-1], top, v));
        --sp;
        top = v;
        DNEXT;
    }
    D_Min: {
        const long count = ip->count;
        double m = top;
        for (const double* q = sp - count; q < sp; ++q)
            m = *q < m ? *q : m;
        sp -= count;
        top = m;
        DNEXT;
    }
    D_Max: {
        const long count = ip->count;
        double m = top;
        for (const double* q = sp - count; q < sp; ++q)
            m = *q > m ? *q : m;
        sp -= count;
        top = m;
        DNEXT;
    }
    D_Sqr: {
        const double v = top * top;
        if (!(v <= DBL_MAX) || (v < DBL_MIN && top != 0))
            BAIL;
        top = v;
        DNEXT;
    }
#define DECODED_UNARY(name, pre, expr) \
    D_##name: { \
        pre DUNARY(expr); \
    }
        DOUBLE_UNARY_OPS(DECODED_UNARY)
#undef DECODED_UNARY
#define DECODED_COMPARE(name, expr) \
    D_##name: \
    DCOMPARE(expr);
        DOUBLE_COMPARE_OPS(DECODED_COMPARE)
#undef DECODED_COMPARE
    D_JumpIfZero: {
        const bool zero = top == 0;
        top = *--sp;
        ip = zero ? base + ip->target : ip + 1;
        goto* dlabels[ip->handler];
    }
    D_Jump:
        ip = base + ip->target;
        goto* dlabels[ip->handler];
    D_RationalPower: {
        double v;
        RESULT(RationalPowerD(sp[-2], sp[-1], top, v));
        sp -= 2;
        top = v;
        DNEXT;
    }
#undef DNEXT
#undef DPUSH
#undef DUNARY
#undef DCOMPARE
#undef DARITHMETIC
#undef DOUBLE_UNARY_OPS
#undef DOUBLE_COMPARE_OPS
    
finished:
    if (sp == stack)
        FAIL;
    const double r = sp == stack + 1 ? top : stack[1];
    if (std::fabs(r) > static_cast<double>(ValueLimit) || !InDomainKept(dc, domainFrom, domainTo, xbits, xarg))
        FAIL;
    defined = true;
    return r;
#undef BAIL
#undef FAIL
#undef CHECK
#undef GUARD
#undef RESULT
    }
extended:
    return static_cast<XArg>(
        EvaluateExtended(c, domainFrom, domainTo, flags, defined, static_cast<Extended>(xarg)));
undefined:
    defined = false;
    return static_cast<XArg>(NoValue);
}

} // namespace

void SetCodeDecoding(bool on)
{
    DecodingOn = on;
}

Extended EvaluateCodeIn(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, const Extended& x)
{
    return RunDouble<Extended>(c, domainFrom, domainTo, DomainFlags(wholeNumbers, pointsOnly), defined, x);
}

double EvaluateCodeDouble(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, double x)
{
    return RunDouble<double>(c, domainFrom, domainTo, DomainFlags(wholeNumbers, pointsOnly), defined, x);
}

Extended EvaluateCode(const TCompiledCode& c, const TEvalDomain& domain, bool& defined, const Extended& x)
{
    return EvaluateCodeIn(c, domain.DomainFrom, domain.DomainTo, domain.WholeNumbers, domain.PointsOnly, defined, x);
}

Extended EvaluateCodeExtended(const TCompiledCode& code, const TEvalDomain& domain, bool& defined, Extended x)
{
    if (code.Code.empty()) {
        defined = false;
        return NoValue;
    }
    const TRange range{&code, &domain, 0, code.Code.size()};
    return EvaluateRange(range, defined, x);
}
