/*
 * Evaluates a compiled formula at one x in long double, as a stack machine over bytecode.
 * EvaluateCodeExtended and EvaluateExtended wrap the code in a range and pass it to EvaluateRange,
 * which checks x against the domain, lets Run execute the opcodes and then limits the size of the
 * result. Grad and area opcodes re-enter this path: their numeric routines sample an inline
 * stretch of the same code through InlineSample. CallDepth and WorkBudget bound that nesting
 * together with calls to other functions. A fault anywhere makes the whole evaluation undefined
 * and yields NoValue.
 */
#include "formula/interpreter_private.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "formula/numerics.h"

// Both variables are shared by the whole program and read each time their opcode runs, so they
// must hold their values before an evaluation starts. Nested calls and inline samples see the same
// ones.
Extended ThirdVariableValue = 0;
Extended FourthVariableValue = 0;
// Indexed by the sequence opcode's distance from Op::FirstSequence. An opcode without a table here
// makes the formula undefined.
std::vector<tsysteem> SequenceTables;

tsysteem::tsysteem() : Values(100, 0) {}

namespace {
// Declared ahead because the two functions are mutually recursive: EvaluateRange calls Run, and
// Run gets back to EvaluateRange through InlineSample.
Extended Run(const interp::TRange& range, bool& defined, const Extended& x, bool& table);
} // namespace

namespace interp {

int CallDepth = 0;
long WorkBudget = MaxNestedEvaluations;

// Sets `defined` on every way out, so the caller need not initialise it. Run only ever clears its
// flag, which is why the local d starts as true.
Extended EvaluateRange(const TRange& range, bool& defined, const Extended& x)
{
    const TEvalDomain& domain = *range.domain;
    // The comparison is negated as a whole so that a NaN argument, for which both tests are false,
    // is refused too.
    if (!(domain.DomainFrom <= x && x <= domain.DomainTo) || (domain.WholeNumbers && !IsWhole(x))) {
        defined = false;
        return NoValue;
    }
    bool d = true;
    bool table = false;
    const Extended v = Run(range, d, x, table);
    // Values read from a point table are exempt from ValueLimit; computed ones are not.
    if (!d || (!table && std::fabs(v) > ValueLimit)) {
        defined = false;
        return NoValue;
    }
    defined = true;
    return v;
}


// The Extended run of the whole code, where the double run cannot decide.
[[gnu::noinline]] Extended EvaluateExtended(const TCompiledCode& c, const Extended& domainFrom,
    const Extended& domainTo, unsigned flags, bool& defined, Extended x)
{
    const TEvalDomain domain{domainFrom, domainTo, (flags & WholeNumbersFlag) != 0, (flags & PointsOnlyFlag) != 0};
    const TRange range{&c, &domain, 0, c.Code.size()};
    return EvaluateRange(range, defined, x);
}

} // namespace interp

using namespace interp;

namespace {

// Callback for DifferenceQuotient and AreaSum; context is the TRange of the inline code. The
// sample goes through the full EvaluateRange, so a point outside the function's domain is
// undefined here as well.
Extended InlineSample(void* context, bool& defined, Extended x)
{
    // Each sample costs one unit of the budget shared with nested calls. With 1 left, the next
    // sample still runs and the one after it is refused.
    if (--WorkBudget < 0) {
        defined = false;
        return NoValue;
    }
    return EvaluateRange(*static_cast<const TRange*>(context), defined, x);
}

// A stack value as an int32 after rounding (halves to even); false when out of range.
bool RoundToInt32(Extended v, std::int32_t& n)
{
    // Also refuses NaN. The largest value let through still rounds to at most 2147483647, so the
    // casts below cannot overflow.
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
    // Inside this range d is a normal, non-zero double. Its logarithm is corrected to first order
    // for the part lost in the conversion: log10(d + rem) is about log10(d) + rem / (d ln 10).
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
    // Slot 0 holds no point, hence the size less one. An empty vector gives -1, and the test of
    // count must come before k[1] is read.
    const long count = c.ConstantCount < size ? c.ConstantCount : size;
    const Extended* k = c.Constants.data();
    if (count < 1 || x < k[1])
        return false;
    for (long xi = 1; xi <= count; xi += 2) {
        if (!(x <= k[xi]))
            continue;
        // The closing NoValue is no real point, so an x beyond the last point ends here, as does
        // an x slot without a y slot.
        if (k[xi] >= NoValue || xi + 1 > count)
            return false;
        const Extended y = k[xi + 1];
        if (x == k[xi]) {
            value = y;
            return y != NoValue && std::isfinite(y);
        }
        // Between points a value exists only by interpolation, which needs a left neighbour and a
        // domain that allows it.
        if (xi == 1 || domain.PointsOnly)
            return false;
        const Extended xp = k[xi - 2], yp = k[xi - 1];
        if (y == NoValue || yp == NoValue)
            return false;
        // Linear interpolation: with points (1, 10) and (3, 20), x = 2 stops at xi = 3 and gives
        // 10 + (2 - 1) / (3 - 1) * (20 - 10) = 15.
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
    // A constant opcode is its own slot number, so it is checked against both the declared count
    // and the slots really present.
    const long usedSlots = c.ConstantCount < size ? c.ConstantCount : size;

    Extended stack[EvalStackSize + 1]; // slot 0 unused; the result is slot 1
    Extended* sp = stack;               // points at the top value; stack when empty
    Extended* const spMax = stack + EvalStackSize;
    int separators = 0;

// The macros share this single exit. A fault abandons the stack, so it does not matter what a
// failing opcode has already written there.
#define FAIL goto undefined
// sp - stack is the number of values held. It must be checked before an opcode reads sp[0] or
// anything lower.
#define NEED(n) \
    if (sp - stack < (n)) \
    FAIL
// Evaluates its argument once, and tests for a full stack before sp moves. Infinities and NaN are
// never pushed.
#define PUSH(v) \
    do { \
        const Extended v_ = (v); \
        if (sp == spMax || !std::isfinite(v_)) \
            FAIL; \
        *++sp = v_; \
    } while (0)
// The expression sees the top value as v. An overflow or a pole shows up as a non-finite result
// and is refused here, so most cases need no test of their own.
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
// l is the value pushed first: for 7 - 2 the stack holds 7, 2, so l = 7 and r = 2, and 5 replaces
// both.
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
        // The count survives only from one separator to the next opcode; anything in between
        // resets it. Min and max therefore read how many separators came directly before them.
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
            NEED(1);
            Extended v;
            if (!CallNested(CalledEntry(c, op), *sp, v) || !std::isfinite(v))
                FAIL;
            *sp = v;
            break;
        }
        case Op::FirstSequence ... Op::LastSequence: {
            const std::size_t i = op - Op::FirstSequence;
            NEED(1);
            // Whole and in range must be established before the cast to long, which is undefined
            // for values that do not fit.
            if (i >= SequenceTables.size() || !IsWhole(*sp) || !(std::fabs(*sp) < 2147483647.0L))
                FAIL;
            const tsysteem& t = SequenceTables[i];
            const long n = static_cast<long>(*sp);
            // Low and High are the declared limits, but the vector may be shorter, so its size is
            // checked as well.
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
            // With n separators there are n + 1 operands. For 4, 1, 3 and two separators, m starts
            // at 3, q visits 4 and 1, and min leaves 1 with sp two lower.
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
            // A sine of exactly 0 gives an infinity, which UNARY turns into undefined.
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
            // At 1 and -1 the square root is 0 and the quotient has no finite value, so both ends
            // are given directly.
            UNARY_WHERE(!(std::fabs(v) > 1),
                v == 1 ? HalfPi : (v == -1 ? -HalfPi : ArctanX(v / std::sqrt(1 - v * v))));
            break;
        case Op::Arccos:
            // 0 would divide by zero, and -1 would give an arctangent of zero instead of Pi.
            // Negative v lands in the wrong branch and is shifted: -0.5 gives arctan(-1.732) =
            // -1.047, plus Pi is 2.094.
            UNARY_WHERE(!(std::fabs(v) > 1), v == 0 ? HalfPi : (v == -1 ? Pi : [v] {
                const Extended a = ArctanX(std::sqrt(1 - v * v) / v);
                return a < 0 ? a + Pi : a;
            }()));
            break;
        case Op::Negate:
            UNARY(-v);
            break;
        case Op::DomainTest:
            // Tests the argument x, not a stack value, against a lower bound below the top and an
            // upper bound on top. Outside them the whole formula is undefined, not 0: with bounds
            // 0 and 5, x = 5 leaves 1 and x = 7 fails.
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
            // Any non-zero value counts as true. Both operands have been computed already, so a
            // fault in either one is not masked.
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
            // A jump may land exactly on end, which finishes the run. The distance is an unsigned
            // byte, so jumps never go back and the loop must end.
            if (p >= end || *p > end - p)
                FAIL;
            const Extended v = *sp--;
            // When the value is not zero, only the distance byte is skipped: a distance of 4 moves
            // p by 4 for zero, by 1 otherwise.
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
            // After the move sp[0] to sp[2] are the three operands in the order they were pushed;
            // the upper two are still intact in the array.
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
            // The length is compared with the bytes left before p[length] is read. The repeated
            // opcode confirms that the length byte fits the code.
            if (length < 1 || length >= end - p || p[length] != op)
                FAIL;
            if (CallDepth >= MaxCallDepth)
                FAIL;
            // Only the outermost evaluation refills the budget, as CallNested does too; nested
            // grads and areas draw on what is left.
            if (CallDepth == 0)
                WorkBudget = MaxNestedEvaluations;
            // With p at offset 10 and length 5, the inline code is bytes 11 to 14, the closing
            // opcode is byte 15 and the run goes on at 16. Constants and domain stay those of the
            // enclosing function.
            TRange inner{range.code, range.domain, static_cast<std::size_t>(p + 1 - code),
                static_cast<std::size_t>(p + length - code)};
            bool d = true;
            // A faulty sample reports through d and does not jump out, so the depth is always
            // brought back before any FAIL.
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
            // Undoes the reset at the top of the loop, so consecutive separators add up.
            separators = seen + 1;
            break;
        case Op::RationalPower: {
            NEED(3);
            std::int32_t num, den;
            // The stack holds base, denominator, numerator: 8, 3, 2 is passed on as num 2, den 3,
            // base 8. Rounding lets a computed 2.9999999 count as 3.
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
            // A base of 1 has logarithm 0 and would divide by zero.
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
            // Tells EvaluateRange to skip the size limit. The table's value is returned at once,
            // whatever the stack holds.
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
    // Reached by the end opcode or by running off the range. Code that pushed nothing has no
    // value; anything left above slot 1 is ignored.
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

} // namespace

// For callers that already hold a TEvalDomain; EvaluateExtended builds one from separate bounds
// and flag bits. Both run the whole code from offset 0.
Extended EvaluateCodeExtended(const TCompiledCode& code, const TEvalDomain& domain, bool& defined, Extended x)
{
    if (code.Code.empty()) {
        defined = false;
        return NoValue;
    }
    const TRange range{&code, &domain, 0, code.Code.size()};
    return EvaluateRange(range, defined, x);
}
