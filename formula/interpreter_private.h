#pragma once
// What the runs of the interpreter share (formula/interpreter_*.cpp): the Extended
// run of a range of code, the bits of Extended values, the double forms of the powers,
// the handler tables of the double run and the decoded program.
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "formula/interpreter.h"

namespace interp {

constexpr Extended Pi = 3.14159265358979323846264338327950288L;
constexpr Extended HalfPi = 1.57079632679489661923132169163975144L;
constexpr Extended EulerE = 2.71828182845904523536028747135266250L;
constexpr Extended Ln10 = 2.30258509299404568401799145468436421L;

// Nesting of user-function calls and inline sub-formulas, and what is left of the
// nested-evaluation budget of the outermost evaluation. Formulas are evaluated on the
// window thread only (a thread_local would cost a library call per evaluation here).
extern int CallDepth;
extern long WorkBudget;

// A stretch of code of one function: the whole code, or an inline sub-formula.
struct TRange {
    const TCompiledCode* code;
    const TEvalDomain* domain;
    std::size_t begin;
    std::size_t end;
};

Extended EvaluateRange(const TRange& range, bool& defined, const Extended& x);

inline bool IsWhole(Extended v)
{
    return std::floor(v) == v;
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

// The double run keeps its 15-16 digits only where an operand's rounding is not
// multiplied: b^n carries n times the relative rounding of b, b^e about e times it and
// e^x x times the rounding of x, and ln v near 1 about 1/(v - 1) times the rounding of v
// (the compiler writes b^(365x) as exp(365x ln b)), so (1 + 0.1/365)^10950 in double is
// wrong in the 11th digit. Beyond this gain the Extended run, whose roundings are 2048 times finer, decides:
// a shown number then equals the Extended computation to the digits shown.
constexpr double MaxDoubleGain = 16;

// b^n for whole n. NeedExtended on overflow or underflow and beyond MaxDoubleGain,
// Undefined for 0^-n.
inline TFast IntPowerD(double b, long long n, double& result)
{
    if (n > static_cast<long long>(MaxDoubleGain) || n < -static_cast<long long>(MaxDoubleGain))
        return TFast::NeedExtended;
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
    if (b < 0 || !(std::fabs(e) <= MaxDoubleGain))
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

// l * r and l / r in double as both double runs do them: NeedExtended when the value
// leaves the normal range (a product or quotient of non-zero values that underflows
// included), Undefined for a division by 0.
inline TFast TimesD(double l, double r, double& v)
{
    v = l * r;
    if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0 && r != 0))
        return TFast::NeedExtended;
    return TFast::Value;
}

inline TFast DivideD(double l, double r, double& v)
{
    if (r == 0)
        return TFast::Undefined;
    v = l / r;
    if (!(std::fabs(v) <= DBL_MAX) || (std::fabs(v) < DBL_MIN && l != 0))
        return TFast::NeedExtended;
    return TFast::Value;
}

// The entry a call opcode of c names; null when its slot is not one of c's.
inline const TFunDesc* CalledEntry(const TCompiledCode& c, std::uint8_t op)
{
    const int slot = op - Op::FirstCall;
    if (slot < 1 || slot > c.ConstantCount)
        return nullptr;
    return c.SlotReferences[static_cast<std::size_t>(slot)];
}

// A call of another defined function within the nesting limits of the outermost
// evaluation; false when the limits refuse it or its value is undefined.
inline bool CallNested(const TFunDesc* entry, Extended arg, Extended& v)
{
    if (CallDepth == 0)
        WorkBudget = MaxNestedEvaluations;
    if (entry == nullptr || CallDepth >= MaxCallDepth || --WorkBudget < 0)
        return false;
    bool defined = true;
    ++CallDepth;
    v = CallFunDesc(entry, defined, arg);
    --CallDepth;
    return defined;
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

inline constexpr std::array<std::uint8_t, 256> DoubleHandlers = MakeDoubleHandlers();

// ---- the decoded program ------------------------------------------------------------------
//
// The double run of a code that passes the checks below runs from its decoded form (see
// TDecodedCode in formula/bytecode.h): constants already in double, stack depths, slots,
// jumps and operand counts checked once, so the run does only the checks that depend on
// values. A decoded instruction does exactly what its opcode does in the undecoded run;
// where the value of a push feeds the next arithmetic opcode the two are one instruction,
// as the undecoded run does it too. Code that the decoder does not take (a jump into an
// operand byte, a stack depth that depends on the path, min or max whose operand count
// depends on the path) is run undecoded.

enum TDecodedHandler : std::uint16_t {
    dEnd, dFail, dBail, dPush, dSubtract, dAdd, dMultiply, dDivideBy, dRationalPowerOf, dPushX, dSubtractX, dAddX,
    dMultiplyX, dDivideByX, dThird, dFourth, dCall, dMinus, dPlus, dTimes, dDivide, dPower, dMin, dMax, dArctan,
    dArccot, dAbs, dSinh, dCosh, dTanh, dCoth, dCosec, dSec, dSin, dCos, dTan, dCot, dExp, dLn, dLog10, dSqrt, dSqr,
    dSign, dInt, dArcsin, dArccos, dNegate, dEqual, dGreater, dLess, dAnd, dOr, dNot, dJumpIfZero, dJump,
    dLessEqual, dGreaterEqual, dNotEqual, dRationalPower, dIntPower, dHandlerCount
};

// Whether a decoded instruction calls nothing (no library function, no other defined
// function) in the double run.
constexpr bool LeafHandler(std::uint16_t h)
{
    switch (h) {
    case dCall: case dPower: case dArctan: case dArccot: case dSinh: case dCosh: case dTanh: case dCoth:
    case dCosec: case dSec: case dSin: case dCos: case dTan: case dCot: case dExp: case dLn: case dLog10:
    case dArcsin: case dArccos:
        return false;
    default:
        return true;
    }
}

// Decodes c into c.Decoded: State 1 when decoded, 2 when the code is to run undecoded.
// The caller has checked that the code is not empty and ends with its NUL.
void Decode(const TCompiledCode& c);
// Decodes c when its code or constants changed since the last decoding; false when the
// code is to run undecoded.
[[gnu::noinline]] bool Prepare(const TCompiledCode& c);
extern bool DecodingOn;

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

// The Extended run of the whole code, where the double run cannot decide.
[[gnu::noinline]] Extended EvaluateExtended(const TCompiledCode& c, const Extended& domainFrom,
    const Extended& domainTo, unsigned flags, bool& defined, Extended x);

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
    X(Exp, if (!(std::fabs(top) <= MaxDoubleGain)) BAIL;, std::exp(v)) \
    X(Ln, GUARD(top > 0); if (!(std::fabs(top - 1) >= 1 / MaxDoubleGain)) BAIL;, std::log(v)) \
    X(Log10, GUARD(top > 0); if (!(std::fabs(top - 1) >= 1 / MaxDoubleGain)) BAIL;, std::log10(v)) \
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

} // namespace interp
