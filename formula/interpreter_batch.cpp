// The batch entry: the decoded program run one instruction at a time over a block of
// x values, each with its own flags. It gives exactly what EvaluateCodeDouble gives for
// each value: a value whose scalar run would leave the double road (a value out of
// double's normal range, an opcode that needs Extended) is evaluated again by the
// scalar entry, and so is every value whose run in the block saw anything the scalar
// run would not have let pass.
//
// Range checks: a value that is not finite stays so through + - and x (inf - inf is a
// NaN), so those three check nothing and the block checks its values where they could
// be absorbed (every other instruction checks its operands, the end checks every value
// on the stack). A scalar run meets no such value: it would have left the double road
// the moment one arose, so meeting one sends the value to the scalar entry.
//
// Jumps: every jump of a decoded program goes forward and the stack depth at each
// instruction is the same on every path, so the block walks the instructions once, in
// order; each value carries the index of the next instruction it runs, and runs those
// where it stands (both branches of an if run, each value keeping its own).
#include "formula/interpreter_private.h"

#include <vector>

namespace interp {
namespace {

constexpr int Block = 128;

// Per-value flags as wide as the values, so that the loops over a block vectorize.
using TFlag = std::int64_t;

// What a block run needs of the program: the depth of the stack before each decoded
// instruction (-1 where none runs), the last instruction that can run, and whether the
// program jumps.
struct TShape {
    const std::int16_t* depth = nullptr;
    // Where the values standing at an instruction can differ from those at the one
    // before: the first, jump targets and what follows a jump or an end. In between,
    // the masked run keeps its mask.
    const std::uint8_t* regionStart = nullptr;
    int last = -1;
    bool jumps = false;
};

int PushesOf(std::uint16_t h)
{
    switch (h) {
    case dPush: case dPushX: case dThird: case dFourth:
        return 1;
    case dMinus: case dPlus: case dTimes: case dDivide: case dPower: case dEqual: case dGreater: case dLess:
    case dAnd: case dOr: case dLessEqual: case dGreaterEqual: case dNotEqual: case dJumpIfZero:
        return -1;
    case dRationalPower:
        return -2;
    default:
        return 0;
    }
}

// Fills what dc keeps of its shape for the block runs (BlockState 1) or refuses the
// program (BlockState 2: it calls other functions, or its stack leaves its bounds).
void KeepShape(TDecodedCode& dc)
{
    const std::vector<TDecodedInstruction>& ins = dc.Instructions;
    const int n = static_cast<int>(ins.size());
    std::vector<std::int16_t>& depth = dc.BlockDepths;
    depth.assign(ins.size(), -1);
    std::vector<std::uint8_t>& regionStart = dc.BlockRegionStarts;
    regionStart.assign(ins.size() + 1, 0);
    regionStart[0] = 1;
    std::vector<std::int16_t> entry(ins.size() + 1, -1);
    dc.BlockLast = -1;
    dc.BlockJumps = false;
    dc.BlockState = 2;
    int d = 0;
    bool reached = true;
    int furthest = 0; // the furthest jump target so far
    for (int i = 0; i < n; ++i) {
        if (entry[static_cast<std::size_t>(i)] >= 0) {
            d = entry[static_cast<std::size_t>(i)];
            reached = true;
        }
        if (!reached) {
            if (i >= furthest)
                break;
            continue;
        }
        depth[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(d);
        dc.BlockLast = i;
        const TDecodedInstruction& in = ins[static_cast<std::size_t>(i)];
        switch (in.handler) {
        case dEnd:
        case dFail:
        case dBail:
            reached = false;
            regionStart[static_cast<std::size_t>(i) + 1] = 1;
            break;
        case dCall:
            return;
        case dMin:
        case dMax:
            d -= static_cast<int>(in.count);
            break;
        case dRationalPowerOf:
            ++i; // its second instruction holds the numerator
            break;
        case dJumpIfZero:
        case dJump:
            d += PushesOf(in.handler);
            dc.BlockJumps = true;
            if (static_cast<long long>(in.target) <= i || static_cast<long long>(in.target) >= n)
                return; // the decoder never makes these
            entry[in.target] = static_cast<std::int16_t>(d);
            regionStart[in.target] = 1;
            regionStart[static_cast<std::size_t>(i) + 1] = 1;
            furthest = std::max(furthest, static_cast<int>(in.target) + 1);
            if (in.handler == dJump)
                reached = false;
            break;
        default:
            d += PushesOf(in.handler);
            break;
        }
        if (d < 0 || d > EvalStackSize)
            return;
    }
    dc.BlockState = 1;
}

inline bool Finite(double v)
{
    return std::fabs(v) <= DBL_MAX;
}

// The one-operand opcodes that are exact and cheap, over the whole block without the
// exits of the per-value loop (which keep it from vectorizing): the same values, hand-
// overs and failures. False for the others.
template <bool Masked, std::uint16_t H>
[[gnu::always_inline]] inline bool VectorUnary(double* __restrict T, const TFlag* __restrict a,
    TFlag* __restrict bail, TFlag* __restrict fail, int m)
{
    if constexpr (H == dSqrt || H == dAbs || H == dNegate || H == dInt || H == dSign || H == dNot) {
        for (int l = 0; l < m; ++l) {
            const double t = T[l];
            const TFlag active = !Masked || a[l];
            const TFlag finite = Finite(t);
            bail[l] |= active & !finite;
            double r;
            if constexpr (H == dSqrt) {
                fail[l] |= active & finite & !(t >= 0);
                r = t >= 0 ? __builtin_sqrt(t) : t;
            } else if constexpr (H == dAbs) {
                r = std::fabs(t);
            } else if constexpr (H == dNegate) {
                r = -t;
            } else if constexpr (H == dInt) {
                r = std::floor(t);
            } else if constexpr (H == dSign) {
                r = t > 0 ? 1.0 : (t < 0 ? -1.0 : 0.0);
            } else {
                r = t == 0 ? 1.0 : 0.0;
            }
            T[l] = active ? r : t;
        }
        return true;
    }
    return false;
}

// One block of m values. Masked: the program jumps, so an instruction runs only for
// the values that stand at it; otherwise every value runs every instruction (a value
// already undefined or handed over computes on unseen).
template <bool Masked>
[[gnu::always_inline]] inline bool RunBlockOf(const TCompiledCode& c, const TShape& shape,
    const double* __restrict x, double* __restrict y, bool* __restrict defined, TFlag* __restrict bail, int m,
    double lowest, double highest)
{
    TFlag fail[Block], done[Block];
    for (int l = 0; l < m; ++l) {
        // Zero or normal, as the scalar run takes it.
        const double a = std::fabs(x[l]);
        bail[l] = !((a == 0) | ((a >= DBL_MIN) & (a <= DBL_MAX)));
        fail[l] = 0;
        done[l] = 0;
    }
    double S[EvalStackSize + 1][Block];
    TFlag pc[Block];
    TFlag a[Block];
    TFlag any = 0; // whether any value stands at the instruction
    for (int l = 0; l < m; ++l)
        pc[l] = 0;
    const TDecodedInstruction* const ins = c.Decoded.Instructions.data();
    for (int i = 0; i <= shape.last; ++i) {
        const int d = shape.depth[static_cast<std::size_t>(i)];
        if (d < 0)
            continue;
        if constexpr (Masked) {
            if (shape.regionStart[static_cast<std::size_t>(i)]) {
                any = 0;
                for (int l = 0; l < m; ++l) {
                    a[l] = pc[l] == i;
                    any |= a[l];
                }
            }
            if (!any)
                continue;
        }
        const TDecodedInstruction& in = ins[i];
        double* const T = d >= 1 ? S[d - 1] : nullptr; // the top
        double* const L = d >= 2 ? S[d - 2] : nullptr; // the value below it
        double* const P = S[d];                        // where a push goes
        int advance = 1;
#define ACTIVE(l) (!Masked || a[l])
#define PUT(dst, l, r) \
    do { \
        if constexpr (Masked) \
            (dst)[l] = a[l] ? (r) : (dst)[l]; \
        else \
            (dst)[l] = (r); \
    } while (0)
#define EACH for (int l = 0; l < m; ++l)
#define EACH_ACTIVE \
    for (int l = 0; l < m; ++l) \
        if (ACTIVE(l))
// In the per-value loops: hand the value to the scalar entry, or make it undefined.
#define BAIL \
    { \
        bail[l] = 1; \
        continue; \
    }
#define FAIL \
    { \
        fail[l] = 1; \
        continue; \
    }
#define GUARD(cond) \
    if (!(cond)) \
    FAIL
#define RESULT(call) \
    const TFast f_ = (call); \
    if (f_ == TFast::Undefined) \
        FAIL; \
    if (f_ == TFast::NeedExtended) \
        BAIL
        switch (in.handler) {
        case dEnd: {
            // Every value on the stack must be finite (the block checked none of + - x),
            // the result within the limit and x in the domain.
            TFlag finite[Block];
            EACH finite[l] = 1;
            for (int k = 0; k < d; ++k) {
                const double* const R = S[k];
                EACH finite[l] &= Finite(R[l]);
            }
            const double* const R = S[0];
            const double limit = static_cast<double>(ValueLimit);
            if (d == 0) {
                EACH_ACTIVE {
                    done[l] = 1;
                    fail[l] = 1;
                    if constexpr (Masked)
                        pc[l] = 0xffff;
                }
                continue;
            }
            EACH {
                const double r = R[l];
                const TFlag active = ACTIVE(l);
                done[l] |= active;
                bail[l] |= active & !finite[l];
                fail[l] |= active & !((std::fabs(r) <= limit) & (lowest <= x[l]) & (x[l] <= highest));
                PUT(y, l, r);
            }
            if constexpr (Masked)
                EACH_ACTIVE pc[l] = 0xffff;
            continue;
        }
        case dFail:
            EACH_ACTIVE
            {
                done[l] = 1;
                fail[l] = 1;
                if constexpr (Masked)
                    pc[l] = 0xffff;
            }
            continue;
        case dBail:
            EACH_ACTIVE
            {
                done[l] = 1;
                bail[l] = 1;
                if constexpr (Masked)
                    pc[l] = 0xffff;
            }
            continue;
        case dPush: {
            const double v = in.value;
            EACH PUT(P, l, v);
            break;
        }
        case dPushX:
            EACH PUT(P, l, x[l]);
            break;
        case dThird:
        case dFourth: {
            double v;
            if (!ToDouble(in.handler == dThird ? ThirdVariableValue : FourthVariableValue, v)) {
                EACH_ACTIVE bail[l] = 1;
                v = 0;
            }
            EACH PUT(P, l, v);
            break;
        }
        // The right operand a constant or x: no checks but the underflow of a product
        // and the operands of a quotient.
        case dSubtract: {
            const double v = in.value;
            EACH PUT(T, l, T[l] - v);
            break;
        }
        case dAdd: {
            const double v = in.value;
            EACH PUT(T, l, T[l] + v);
            break;
        }
        case dMultiply: {
            const double v = in.value;
            EACH {
                const double r = T[l] * v;
                bail[l] |= ACTIVE(l) & (std::fabs(r) < DBL_MIN) & (T[l] != 0) & (v != 0);
                PUT(T, l, r);
            }
            break;
        }
        case dSubtractX:
            EACH PUT(T, l, T[l] - x[l]);
            break;
        case dAddX:
            EACH PUT(T, l, T[l] + x[l]);
            break;
        case dMultiplyX:
            EACH {
                const double r = T[l] * x[l];
                bail[l] |= ACTIVE(l) & (std::fabs(r) < DBL_MIN) & (T[l] != 0) & (x[l] != 0);
                PUT(T, l, r);
            }
            break;
        case dDivideBy:
        case dDivideByX:
            EACH_ACTIVE {
                const double top = T[l], v = in.handler == dDivideBy ? in.value : x[l];
                if (!Finite(top))
                    BAIL;
                GUARD(v != 0);
                const double r = top / v;
                if (!Finite(r) || (std::fabs(r) < DBL_MIN && top != 0))
                    BAIL;
                T[l] = r;
            }
            break;
        case dMinus:
            EACH PUT(L, l, L[l] - T[l]);
            break;
        case dPlus:
            EACH PUT(L, l, L[l] + T[l]);
            break;
        case dTimes:
            EACH {
                const double r = L[l] * T[l];
                bail[l] |= ACTIVE(l) & (std::fabs(r) < DBL_MIN) & (L[l] != 0) & (T[l] != 0);
                PUT(L, l, r);
            }
            break;
        case dSqr:
            EACH {
                const double r = T[l] * T[l];
                bail[l] |= ACTIVE(l) & (r < DBL_MIN) & (T[l] != 0);
                PUT(T, l, r);
            }
            break;
        case dDivide:
            EACH_ACTIVE {
                const double l_ = L[l], top = T[l];
                if (!Finite(l_) || !Finite(top))
                    BAIL;
                GUARD(top != 0);
                const double r = l_ / top;
                if (!Finite(r) || (std::fabs(r) < DBL_MIN && l_ != 0))
                    BAIL;
                L[l] = r;
            }
            break;
        case dPower:
            EACH_ACTIVE {
                if (!Finite(L[l]) || !Finite(T[l]))
                    BAIL;
                double v;
                RESULT(RealPowerD(L[l], T[l], v));
                L[l] = v;
            }
            break;
        case dIntPower: {
            const long long n = static_cast<long long>(in.value);
            if (n > 0 && n <= static_cast<long long>(MaxDoubleGain)) {
                // IntPowerD's loop, over the block: the same products in the same order.
                // A value that is not finite stays so; an underflow is handed over.
                double r[Block], power[Block];
                EACH {
                    r[l] = 1;
                    power[l] = T[l];
                }
                for (unsigned long long e = static_cast<unsigned long long>(n); e != 0;) {
                    if (e & 1)
                        EACH r[l] *= power[l];
                    e >>= 1;
                    if (e != 0)
                        EACH power[l] *= power[l];
                }
                EACH {
                    bail[l] |= ACTIVE(l) & (std::fabs(r[l]) < DBL_MIN) & (T[l] != 0);
                    PUT(T, l, r[l]);
                }
                break;
            }
            EACH_ACTIVE {
                if (!Finite(T[l]))
                    BAIL;
                double v;
                RESULT(IntPowerD(T[l], n, v));
                T[l] = v;
            }
            break;
        }
        case dRationalPowerOf:
            EACH_ACTIVE {
                if (!Finite(T[l]))
                    BAIL;
                double v;
                RESULT(RationalPowerD(T[l], in.value, ins[i + 1].value, v));
                T[l] = v;
            }
            advance = 2;
            break;
        case dRationalPower:
            EACH_ACTIVE {
                const double b = S[d - 3][l];
                if (!Finite(b) || !Finite(L[l]) || !Finite(T[l]))
                    BAIL;
                double v;
                RESULT(RationalPowerD(b, L[l], T[l], v));
                S[d - 3][l] = v;
            }
            break;
        case dMin:
        case dMax: {
            const int count = static_cast<int>(in.count);
            double* const R = S[d - 1 - count];
            const bool isMin = in.handler == dMin;
            // Without exits, so that it vectorizes: a value handed over computes on unseen.
            double mm[Block];
            TFlag finite[Block];
            EACH {
                mm[l] = T[l];
                finite[l] = Finite(T[l]);
            }
            for (int k = d - 1 - count; k < d - 1; ++k) {
                const double* const Q = S[k];
                if (isMin)
                    EACH {
                        finite[l] &= Finite(Q[l]);
                        mm[l] = Q[l] < mm[l] ? Q[l] : mm[l];
                    }
                else
                    EACH {
                        finite[l] &= Finite(Q[l]);
                        mm[l] = Q[l] > mm[l] ? Q[l] : mm[l];
                    }
            }
            EACH {
                bail[l] |= ACTIVE(l) & !finite[l];
                PUT(R, l, mm[l]);
            }
            break;
        }
#define BATCH_UNARY(name, pre, expr) \
    case d##name: \
        if (VectorUnary<Masked, d##name>(T, a, bail, fail, m)) \
            break; \
        EACH_ACTIVE { \
            const double top = T[l]; \
            if (!Finite(top)) \
                BAIL; \
            pre { \
                [[maybe_unused]] const double v = top; \
                const double r_ = (expr); \
                if (!Finite(r_)) \
                    BAIL; \
                T[l] = r_; \
            } \
        } \
        break;
            DOUBLE_UNARY_OPS(BATCH_UNARY)
#undef BATCH_UNARY
// The comparisons name their operands l and r, as in the scalar runs.
#define BATCH_COMPARE(name, expr) \
    case d##name: \
        for (int lane = 0; lane < m; ++lane) { \
            const double l = L[lane], r = T[lane]; \
            bail[lane] |= ACTIVE(lane) & !(Finite(l) & Finite(r)); \
            PUT(L, lane, (expr) ? 1.0 : 0.0); \
        } \
        break;
            DOUBLE_COMPARE_OPS(BATCH_COMPARE)
#undef BATCH_COMPARE
        case dJumpIfZero: {
            // A condition that is not finite hands the value over; it runs on unseen.
            const TFlag target = in.target, after = i + 1;
            EACH {
                const double top = T[l];
                const TFlag active = ACTIVE(l);
                bail[l] |= active & !Finite(top);
                pc[l] = active ? (top == 0 ? target : after) : pc[l];
            }
            continue;
        }
        case dJump: {
            const TFlag target = in.target;
            EACH pc[l] = ACTIVE(l) ? target : pc[l];
            continue;
        }
        default: // not batched: KeepShape refuses them
            EACH_ACTIVE
            {
                bail[l] = 1;
                done[l] = 1;
                if constexpr (Masked)
                    pc[l] = 0xffff;
            }
            continue;
        }
        if constexpr (Masked) {
            // Values fall through to the next instruction; where that starts a region
            // their place must be known.
            const TFlag next = i + advance;
            if (shape.regionStart[static_cast<std::size_t>(next)])
                for (int l = 0; l < m; ++l)
                    pc[l] = a[l] ? next : pc[l];
            i += advance - 1;
        } else {
            i += advance - 1;
        }
#undef ACTIVE
#undef PUT
#undef EACH
#undef EACH_ACTIVE
#undef BAIL
#undef FAIL
#undef GUARD
#undef RESULT
    }
    TFlag handOver = 0;
    for (int l = 0; l < m; ++l) {
        bail[l] |= !done[l];
        y[l] = fail[l] ? static_cast<double>(NoValue) : y[l];
        defined[l] = !fail[l];
        handOver |= bail[l];
    }
    return handOver != 0;
}

#if defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_CLONES
#endif

VECTOR_CLONES bool RunBlockPlain(const TCompiledCode& c, const TShape& shape, const double* x, double* y,
    bool* defined, TFlag* bail, int m, double lowest, double highest)
{
    return RunBlockOf<false>(c, shape, x, y, defined, bail, m, lowest, highest);
}

VECTOR_CLONES bool RunBlockMasked(const TCompiledCode& c, const TShape& shape, const double* x, double* y,
    bool* defined, TFlag* bail, int m, double lowest, double highest)
{
    return RunBlockOf<true>(c, shape, x, y, defined, bail, m, lowest, highest);
}

} // namespace
} // namespace interp

using namespace interp;

namespace {

// Decodes c when its code or constants changed; false when the batch cannot run it.
bool Batchable(const TCompiledCode& c, bool wholeNumbers, TShape* shape)
{
    if (wholeNumbers || !Prepare(c))
        return false;
    TDecodedCode& dc = c.Decoded;
    if (dc.BlockState == 0)
        KeepShape(dc);
    if (shape)
        *shape = TShape{dc.BlockDepths.data(), dc.BlockRegionStarts.data(), dc.BlockLast, dc.BlockJumps};
    return dc.BlockState == 1;
}

// The doubles inside [from, to], as the scalar run's comparison of the Extended values
// finds them: from the first at or above `from` to the last at or below `to` (none when
// a bound is not a number).
void DoublesInside(const Extended& from, const Extended& to, double& lowest, double& highest)
{
    double lo = static_cast<double>(from), hi = static_cast<double>(to);
    if (static_cast<Extended>(lo) < from)
        lo = std::nextafter(lo, HUGE_VAL);
    if (static_cast<Extended>(hi) > to)
        hi = std::nextafter(hi, -HUGE_VAL);
    lowest = std::isnan(from) ? std::nan("") : lo;
    highest = std::isnan(to) ? std::nan("") : hi;
}

} // namespace

bool CodeRunsInBlocks(const TCompiledCode& c, bool wholeNumbers)
{
    return Batchable(c, wholeNumbers, nullptr);
}

void EvaluateCodeBatch(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, const double* x, double* y, bool* defined, int n)
{
    const auto scalar = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            bool d = false;
            y[i] = EvaluateCodeDouble(c, domainFrom, domainTo, wholeNumbers, pointsOnly, d, x[i]);
            defined[i] = d;
        }
    };
    if (n <= 0)
        return;
    TShape shape;
    if (!Batchable(c, wholeNumbers, &shape)) {
        scalar(0, n);
        return;
    }
    double lowest, highest;
    DoublesInside(domainFrom, domainTo, lowest, highest);
    for (int from = 0; from < n; from += Block) {
        const int m = std::min(Block, n - from);
        TFlag bail[Block];
        const bool handOver = shape.jumps
            ? RunBlockMasked(c, shape, x + from, y + from, defined + from, bail, m, lowest, highest)
            : RunBlockPlain(c, shape, x + from, y + from, defined + from, bail, m, lowest, highest);
        // What the block could not settle, the scalar entry gives.
        if (handOver)
            for (int l = 0; l < m; ++l)
                if (bail[l])
                    scalar(from + l, from + l + 1);
    }
}

void EvaluateCodeBatch(const TCompiledCode& c, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, const Extended* x, Extended* y, bool* defined, int n)
{
    const auto scalar = [&](int i) {
        bool d = false;
        y[i] = EvaluateCodeIn(c, domainFrom, domainTo, wholeNumbers, pointsOnly, d, x[i]);
        defined[i] = d;
    };
    if (n <= 0)
        return;
    TShape shape;
    if (!Batchable(c, wholeNumbers, &shape)) {
        for (int i = 0; i < n; ++i)
            scalar(i);
        return;
    }
    for (int from = 0; from < n; from += Block) {
        const int m = std::min(Block, n - from);
        // The double road runs an Extended argument rounded to double; one that double
        // cannot hold in its normal range goes to the scalar entry.
        double xd[Block], yd[Block];
        bool dd[Block];
        TFlag outside[Block];
        for (int l = 0; l < m; ++l)
            outside[l] = !ToDouble(x[from + l], xd[l]);
        for (int l = 0; l < m; ++l)
            if (outside[l])
                xd[l] = 0;
        // The domain is tested on the Extended argument itself, below; the block takes
        // every double.
        TFlag bail[Block];
        const bool handOver = shape.jumps
            ? RunBlockMasked(c, shape, xd, yd, dd, bail, m, -HUGE_VAL, HUGE_VAL)
            : RunBlockPlain(c, shape, xd, yd, dd, bail, m, -HUGE_VAL, HUGE_VAL);
        for (int l = 0; l < m; ++l) {
            const int i = from + l;
            if (outside[l] || (handOver && bail[l])) {
                scalar(i);
            } else if (dd[l] && domainFrom <= x[i] && x[i] <= domainTo) {
                y[i] = yd[l];
                defined[i] = true;
            } else {
                y[i] = NoValue;
                defined[i] = false;
            }
        }
    }
}
