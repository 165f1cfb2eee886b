#include "formula/interpreter_private.h"

#include "formula/numerics.h"

using namespace interp;

namespace {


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


// x as the double runs take it: false when the value must run in Extended.
template <class XArg>
inline bool RunArgument(TArgument<XArg> xarg, TExtendedBits xbits, double& x)
{
    if constexpr (std::is_same_v<XArg, double>) {
        x = xarg;
        return true;
    } else {
        return ToDouble(xbits, x);
    }
}

// min or max of the count values from `below` on and the top, in the order the runs
// compare them (a NaN among them decides as it falls).
template <bool IsMin>
inline double Extreme(const double* below, long count, double top)
{
    double m = top;
    for (const double* q = below; q < below + count; ++q)
        m = IsMin ? (*q < m ? *q : m) : (*q > m ? *q : m);
    return m;
}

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
// The top replaced by expr of v, its old value; the two values on top replaced by the
// comparison expr of l (below the top) and r (the top). `next` dispatches on.
#define UNARY_THEN(expr, next) \
    do { \
        [[maybe_unused]] const double v = top; \
        top = (expr); \
        CHECK(top); \
        next; \
    } while (0)
#define COMPARE_THEN(expr, next) \
    do { \
        const double l = sp[-1], r = top; \
        top = (expr) ? 1.0 : 0.0; \
        --sp; \
        next; \
    } while (0)
#define RESULT(call) \
    do { \
        const TFast f_ = (call); \
        if (f_ == TFast::Undefined) \
            FAIL; \
        if (f_ == TFast::NeedExtended) \
            BAIL; \
    } while (0)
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
    if (!RunArgument<XArg>(xarg, xbits, x))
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
#define UNARY(expr) UNARY_THEN(expr, NEXT)
#define COMPARE(expr) \
    NEED(2); \
    COMPARE_THEN(expr, NEXT)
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
        case Op::Times: \
            RESULT(TimesD(top, (d), top)); \
            ++p; \
            NEXT; \
        case Op::Divide: \
        case Op::Divide2: \
        case Op::Fraction: \
            RESULT(DivideD(top, (d), top)); \
            ++p; \
            NEXT; \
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
    NEED(1);
    Extended v;
    if (!InDomain(domainFrom, domainTo, xbits, xarg) || !CallNested(CalledEntry(c, op), top, v))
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
Times:
    NEED(2);
    RESULT(TimesD(*--sp, top, top));
    NEXT;
Divide:
    NEED(2);
    RESULT(DivideD(*--sp, top, top));
    NEXT;
Power:
    NEED(2);
    RESULT(RealPowerD(*--sp, top, top));
    NEXT;
Min:
Max: {
    const long count = (p - 1 == separatorsEnd) ? separatorCount : 0;
    NEED(count + 1);
    top = op == Op::Min ? Extreme<true>(sp - count, count, top) : Extreme<false>(sp - count, count, top);
    sp -= count;
    NEXT;
}
Sqr:
    NEED(1);
    RESULT(TimesD(top, top, top));
    NEXT;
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
RationalPower:
    NEED(3);
    sp -= 2;
    RESULT(RationalPowerD(sp[0], sp[1], top, top));
    NEXT;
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


// The Extended run at *xe, or at x when xe is null. The double is handed over as it is:
// an Extended stored on every call for this rare road costs more than a short run.
[[gnu::cold]] [[gnu::noinline]] Extended ExtendedAt(const TCompiledCode& c, const Extended& domainFrom,
    const Extended& domainTo, unsigned flags, bool& defined, double x, const Extended* xe)
{
    return EvaluateExtended(c, domainFrom, domainTo, flags, defined, xe ? *xe : Extended(x));
}

// The whole evaluation at x (see above); code the decoder took runs from its decoded
// form, other code undecoded. x is the argument, or when xe is not null the Extended
// argument *xe rounded to double: the caller has then found *xe inside the domain (and
// whole where it must be), and the runs it hands over to take *xe.
//
// The domain is tested before the run: outside it every road gives undefined without
// calling anything, so the verdict may as well come first.
//
// The Leaf run takes the decoded programs that call nothing (LeafHandler): with no value
// kept across a call it saves fewer registers and keeps no argument on the stack, a good
// part of the fixed cost of a short program. What it does not take (other programs,
// whole numbers, code that changed) it hands to the full run from the start, before
// anything has run.
template <class Result, bool Leaf>
[[gnu::noinline]] Result RunDouble(const TCompiledCode& c, const Extended& domainFrom,
    const Extended& domainTo, unsigned flags, bool& defined, double x, const Extended* xe)
{
    if constexpr (Leaf)
        xe = nullptr; // the Leaf run takes arguments that are doubles only
    TDecodedCode& dc = c.Decoded;
    // Code, constants and count unchanged since a decoding that took the code, in one
    // test: ReadyCount (LeafReadyCount) is a count only then.
    if (((dc.CodeStamp ^ c.Code.Stamp()) | (dc.ConstantStamp ^ c.Constants.Stamp())
            | (static_cast<std::uint64_t>(Leaf ? dc.LeafReadyCount : dc.ReadyCount)
                ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(c.ConstantCount))))
        != 0) [[unlikely]] {
        if constexpr (Leaf)
            goto full;
        if (!Prepare(c))
            goto undecoded;
    }
    if (xe == nullptr) {
        // Zero or normal, on the bits: the magnitude less the smallest normal one lies
        // below the span of the normal ones.
        const std::uint64_t magnitude = std::bit_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63);
        if (magnitude != 0 && magnitude - (std::uint64_t{1} << 52) >= (std::uint64_t{0x7fe} << 52)) [[unlikely]]
            goto extended;
        const Extended xl = x;
        if (!(domainFrom <= xl && xl <= domainTo))
            goto undefined;
        if (flags & WholeNumbersFlag) [[unlikely]] {
            if constexpr (Leaf)
                goto full;
            if (std::floor(x) != x)
                goto undefined;
        }
    }
    {
    // The first push puts the empty top in stack[0], which nothing reads.
    double stack[EvalStackSize + 1];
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
// A handler the Leaf run never meets (its program is not leaf) hands over.
#define LEAF_REFUSES(handler) \
    if constexpr (Leaf && !LeafHandler(handler)) \
    goto full
#define DUNARY(expr) UNARY_THEN(expr, DNEXT)
#define DCOMPARE(expr) COMPARE_THEN(expr, DNEXT)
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
    D_Multiply##name: \
    RESULT(TimesD(top, (d), top)); \
    DNEXT; \
    D_DivideBy##name: \
    RESULT(DivideD(top, (d), top)); \
    DNEXT;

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
        LEAF_REFUSES(dCall);
        const TFunDesc* entry = c.SlotReferences[ip->count];
        const std::uint64_t codeStamp = c.Code.Stamp(), constantStamp = c.Constants.Stamp();
        Extended v;
        if (!CallNested(entry, top, v))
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
    D_Times:
        RESULT(TimesD(*--sp, top, top));
        DNEXT;
    D_Divide:
        RESULT(DivideD(*--sp, top, top));
        DNEXT;
    D_Power:
        LEAF_REFUSES(dPower);
        RESULT(RealPowerD(*--sp, top, top));
        DNEXT;
    D_Min:
        top = Extreme<true>(sp - ip->count, ip->count, top);
        sp -= ip->count;
        DNEXT;
    D_Max:
        top = Extreme<false>(sp - ip->count, ip->count, top);
        sp -= ip->count;
        DNEXT;
    D_Sqr:
        RESULT(TimesD(top, top, top));
        DNEXT;
#define DECODED_UNARY(name, pre, expr) \
    D_##name: { \
        LEAF_REFUSES(d##name); \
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
    D_RationalPower:
        sp -= 2;
        RESULT(RationalPowerD(sp[0], sp[1], top, top));
        DNEXT;
#undef DNEXT
#undef LEAF_REFUSES
#undef DPUSH
#undef DUNARY
#undef DCOMPARE
#undef DARITHMETIC
    
finished:
    // The decoder put the depth into the end: one value is the top, more leave the lowest.
    const double r = ip->count == 1 ? top : stack[1];
    if (std::fabs(r) > static_cast<double>(ValueLimit))
        FAIL;
    defined = true;
    return r;
#undef BAIL
#undef FAIL
#undef CHECK
#undef GUARD
#undef RESULT
#undef UNARY_THEN
#undef COMPARE_THEN
    }
undecoded:
    if constexpr (std::is_same_v<Result, double>)
        return RunUndecoded<double>(c, domainFrom, domainTo, flags, defined, x);
    else
        return RunUndecoded<Extended>(c, domainFrom, domainTo, flags, defined, xe ? *xe : Extended(x));
extended:
    return static_cast<Result>(ExtendedAt(c, domainFrom, domainTo, flags, defined, x, xe));
undefined:
    defined = false;
    return static_cast<Result>(NoValue);
full: __attribute__((unused));
    return RunDouble<Result, false>(c, domainFrom, domainTo, flags, defined, x, xe);
}

} // namespace

namespace interp {

Extended RunAt(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo, unsigned flags,
    bool& defined, double x)
{
    if (c.Decoded.Leaf)
        return RunDouble<Extended, true>(c, domainFrom, domainTo, flags, defined, x, nullptr);
    return RunDouble<Extended, false>(c, domainFrom, domainTo, flags, defined, x, nullptr);
}

double RunAtDouble(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo, unsigned flags,
    bool& defined, double x)
{
    if (c.Decoded.Leaf)
        return RunDouble<double, true>(c, domainFrom, domainTo, flags, defined, x, nullptr);
    return RunDouble<double, false>(c, domainFrom, domainTo, flags, defined, x, nullptr);
}

} // namespace interp

Extended EvaluateCodeIn(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, const Extended& x)
{
    const unsigned flags = DomainFlags(wholeNumbers, pointsOnly);
    const TExtendedBits b = BitsOf(x);
    double d;
    if (!ToDouble(b, d)) // beyond double's normal range: the Extended run tests the domain itself
        return EvaluateExtended(c, domainFrom, domainTo, flags, defined, x);
    if ((b.m & 0x7ffu) == 0) // exactly the double
        return RunAt(c, domainFrom, domainTo, flags, defined, d);
    if (!InDomain(domainFrom, domainTo, b, x) || (wholeNumbers && !IsWhole(x))) {
        defined = false;
        return NoValue;
    }
    return RunDouble<Extended, false>(c, domainFrom, domainTo, flags, defined, d, &x);
}

Extended EvaluateCode(const TCompiledCode& c, const TEvalDomain& domain, bool& defined, const Extended& x)
{
    return EvaluateCodeIn(c, domain.DomainFrom, domain.DomainTo, domain.WholeNumbers, domain.PointsOnly, defined, x);
}