#include "formula/interpreter_private.h"

#include <algorithm>
#include <vector>

namespace interp {

namespace {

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

// The value a one-operand opcode gives on a constant in the double run, where that run
// settles it: false when the opcode is not one of them, or the run would hand over or
// find it undefined. The run computes the very same value each time, so the decoded
// program computes it once (e^x, spelt exp(x ln e), then takes no logarithm per value).
bool FoldUnary(std::uint8_t handler, double top, double& result)
{
#define BAIL return false
#define GUARD(cond) \
    if (!(cond)) \
    return false
#define FOLD_UNARY(name, pre, expr) \
    case h##name: { \
        pre [[maybe_unused]] const double v = top; \
        result = (expr); \
        return std::fabs(result) <= DBL_MAX; \
    }
    switch (handler) {
        DOUBLE_UNARY_OPS(FOLD_UNARY)
    default:
        return false;
    }
#undef FOLD_UNARY
#undef GUARD
#undef BAIL
}

} // namespace

bool DecodingOn = true;

bool Prepare(const TCompiledCode& c)
{
    if (c.Code.empty() || c.Code.back() != Op::End)
        return false;
    const TDecodedCode& dc = c.Decoded;
    if (dc.CodeStamp != c.Code.Stamp() || dc.ConstantStamp != c.Constants.Stamp()
        || dc.ConstantCount != c.ConstantCount)
        Decode(c);
    return dc.State == 1;
}

void Decode(const TCompiledCode& c)
{
    TDecodedCode& out = c.Decoded;
    out.CodeStamp = c.Code.Stamp();
    out.ConstantStamp = c.Constants.Stamp();
    out.ConstantCount = c.ConstantCount;
    out.State = 2;
    out.ReadyCount = out.LeafReadyCount = TDecodedCode::NotReady;
    out.Leaf = false;
    const int n = static_cast<int>(c.Code.size());
    if (!DecodingOn)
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
    const std::size_t positions = static_cast<std::size_t>(n) + 1;
    std::vector<int> depth(positions, -1), jumpDepth(positions, -1);
    std::vector<bool> start(positions, false);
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
    // Every opcode gives at most one instruction (a power of a constant two for its
    // three bytes), and the end one more.
    std::vector<int> index(positions);
    std::vector<TDecodedInstruction>& ins = out.Instructions;
    ins.assign(positions, TDecodedInstruction{});
    int count = 0;
    std::vector<int> jumpAt(positions); // instruction -> code position of the jump
    const auto emit = [&](std::uint16_t handler, double value = 0, std::uint16_t operands = 0) {
        ins[static_cast<std::size_t>(count)] = TDecodedInstruction{value, handler, operands, 0};
        return count++;
    };
    // An end knows the depth it is reached at: the value is the one on top of one value,
    // else the lowest; an empty stack gives undefined.
    const auto endAt = [&](int depthThere) {
        if (depthThere == 0)
            emit(dFail);
        else
            emit(dEnd, 0, static_cast<std::uint16_t>(depthThere < 0 ? 1 : depthThere));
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
        // A push whose value is the right operand of the next arithmetic opcode. The
        // one-operand opcodes right after a constant are done on it here.
        const auto push = [&](double v, std::uint16_t plain, std::uint16_t fusedFirst) {
            if (d >= EvalStackSize) {
                emit(dFail);
                return;
            }
            if (plain == dPush)
                for (double r; pos + length < n && !entered(pos + length)
                     && FoldUnary(DoubleHandlers[code[pos + length]], v, r);) {
                    index[static_cast<std::size_t>(pos + length)] = count; // never entered
                    v = r;
                    ++length;
                }
            const int at = pos + length; // the opcode after the push
            if (d >= 1 && at < n && !entered(at) && IsArithmetic(code[at])) {
                const std::uint8_t next = code[at];
                const std::uint16_t fused = static_cast<std::uint16_t>(fusedFirst
                    + (next == Op::Minus ? 0 : next == Op::Plus ? 1 : next == Op::Times ? 2 : 3));
                if (fused == dDivideBy && plain == dPush && v == 0)
                    emit(dFail);
                else
                    emit(fused, v);
                index[static_cast<std::size_t>(at)] = count; // never entered
                length = at - pos + 1;
                return;
            }
            emit(plain, v);
        };
        switch (h) {
        case hNoOp:
        case hSeparator:
            break;
        case hEnd:
            endAt(d);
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
            emit((slot >= 1 && slot <= c.ConstantCount && d >= 1) ? dCall : dFail, 0, static_cast<std::uint16_t>(slot));
            break;
        }
        case hMin:
        case hMax: {
            int operands = 0;
            for (int q = pos - 1; q >= 0 && start[static_cast<std::size_t>(q)] && code[q] == Op::Separator; --q)
                ++operands;
            if (d >= operands + 1)
                emit(h == hMin ? dMin : dMax, 0, static_cast<std::uint16_t>(operands));
            else
                emit(dFail);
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
    endAt(jumpDepth[static_cast<std::size_t>(n)]); // the end of the code, where jumps to it land
    for (int i = 0; i < count; ++i)
        if (ins[static_cast<std::size_t>(i)].handler == dJumpIfZero || ins[static_cast<std::size_t>(i)].handler == dJump)
            ins[static_cast<std::size_t>(i)].target
                = static_cast<std::uint32_t>(index[static_cast<std::size_t>(jumpAt[static_cast<std::size_t>(i)])]);
    ins.resize(static_cast<std::size_t>(count));
    out.BlockState = 0;
    out.State = 1;
    out.ReadyCount = out.ConstantCount;
    out.Leaf = std::all_of(ins.begin(), ins.end(), [](const TDecodedInstruction& i) { return LeafHandler(i.handler); });
    if (out.Leaf)
        out.LeafReadyCount = out.ConstantCount;
}

} // namespace interp

void SetCodeDecoding(bool on)
{
    interp::DecodingOn = on;
}
