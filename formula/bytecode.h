#pragma once
// The byte code of a compiled formula: one-byte opcodes ending with a NUL, plus a
// table of Extended constants. The code and the constants are stored in documents
// with their function, so the opcode numbers below are a file format.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "formula/extended.h"

struct TFunDesc; // an entry of the function-name table (formula/funtab.h)

namespace Op {
// Values taken -> values left; l is the second value, r the top.
inline constexpr std::uint8_t End = 0;              // end of code
inline constexpr std::uint8_t FirstConstant = 1;    // 1..31: push constant slot k
inline constexpr std::uint8_t LastConstant = 31;
inline constexpr std::uint8_t FirstCall = 32;       // 32..63: call the defined function of slot op-32
inline constexpr std::uint8_t LastCall = 63;
inline constexpr std::uint8_t FirstSequence = 64;   // 64..99: value of sequence op-64 at index top
inline constexpr std::uint8_t LastSequence = 99;
inline constexpr std::uint8_t X = 100;              // push the argument
inline constexpr std::uint8_t Vertical = 101;       // vertical variable; never emitted
inline constexpr std::uint8_t Third = 102;          // push ThirdVariableValue
inline constexpr std::uint8_t Fourth = 103;         // push FourthVariableValue
inline constexpr std::uint8_t Minus = 128;          // 2 -> 1  l - r
inline constexpr std::uint8_t Plus = 129;           // 2 -> 1  l + r
inline constexpr std::uint8_t Times = 130;          // 2 -> 1  l * r
inline constexpr std::uint8_t Divide = 131;         // 2 -> 1  l / r
inline constexpr std::uint8_t Power = 132;          // 2 -> 1  l ^ r
inline constexpr std::uint8_t Min = 133;            // many -> 1
inline constexpr std::uint8_t Max = 134;            // many -> 1
inline constexpr std::uint8_t Arctan = 135;
inline constexpr std::uint8_t Arccot = 136;
inline constexpr std::uint8_t Abs = 137;
inline constexpr std::uint8_t Sinh = 138;
inline constexpr std::uint8_t Cosh = 139;
inline constexpr std::uint8_t Tanh = 140;
inline constexpr std::uint8_t Coth = 141;
inline constexpr std::uint8_t Cosec = 142;
inline constexpr std::uint8_t Sec = 143;
inline constexpr std::uint8_t Sin = 144;
inline constexpr std::uint8_t Cos = 145;
inline constexpr std::uint8_t Tan = 146;
inline constexpr std::uint8_t Cot = 147;
inline constexpr std::uint8_t Exp = 148;
inline constexpr std::uint8_t Ln = 149;
inline constexpr std::uint8_t Log10 = 150;
inline constexpr std::uint8_t Sqrt = 151;
inline constexpr std::uint8_t Sqr = 152;
inline constexpr std::uint8_t Blancmange = 153;     // "bl"
inline constexpr std::uint8_t Sign = 154;
inline constexpr std::uint8_t Int = 155;            // largest whole number not above
inline constexpr std::uint8_t Arcsin = 156;
inline constexpr std::uint8_t Arccos = 157;
inline constexpr std::uint8_t Negate = 158;
inline constexpr std::uint8_t DomainTest = 159;     // 2 -> 1: l <= X <= r, else undefined
inline constexpr std::uint8_t ComplexUnit = 160;    // "i"; no operation here
inline constexpr std::uint8_t UnaryPlus = 161;      // no operation
inline constexpr std::uint8_t Equal = 162;
inline constexpr std::uint8_t E = 163;              // push e
inline constexpr std::uint8_t Greater = 164;
inline constexpr std::uint8_t Less = 165;
inline constexpr std::uint8_t And = 166;
inline constexpr std::uint8_t Or = 167;
inline constexpr std::uint8_t Not = 168;
inline constexpr std::uint8_t If = 169;             // graph node only; never emitted
inline constexpr std::uint8_t JumpIfZero = 170;     // + offset d: pop; 0 -> skip to op+d+1
inline constexpr std::uint8_t Jump = 171;           // + offset d: continue at op+d+1
inline constexpr std::uint8_t LessEqual = 172;
inline constexpr std::uint8_t GreaterEqual = 173;
inline constexpr std::uint8_t NotEqual = 174;
inline constexpr std::uint8_t UserCall = 175;       // graph node of a defined-function call; never emitted
inline constexpr std::uint8_t Rational = 176;       // 3 -> 1
inline constexpr std::uint8_t Rat = 177;            // 1 -> 1
inline constexpr std::uint8_t Grad = 178;           // 2 -> 1, + length byte L, L-1 inline bytes, 178
inline constexpr std::uint8_t Area = 179;           // 3 -> 1, + length byte L, L-1 inline bytes, 179
inline constexpr std::uint8_t Pi = 180;             // push pi
inline constexpr std::uint8_t Separator = 181;      // argument separator, counted by Min/Max
inline constexpr std::uint8_t Fraction = 182;       // 2 -> 1  l / r
inline constexpr std::uint8_t RationalPower = 183;  // 3 -> 1  base, denominator, numerator on top
inline constexpr std::uint8_t DirectPower = 184;    // 2 -> 1  l ^ r (DirectPowerMode)
inline constexpr std::uint8_t Fac = 186;
inline constexpr std::uint8_t Bin = 187;
inline constexpr std::uint8_t Norm = 188;           // 3 -> 1
inline constexpr std::uint8_t Cnorm = 189;
inline constexpr std::uint8_t LogBase = 190;        // 2 -> 1  log of r to base l
inline constexpr std::uint8_t Divide2 = 200;        // as Divide; never emitted
inline constexpr std::uint8_t Root = 201;           // 2 -> 1  l-th root of r
inline constexpr std::uint8_t Absoluut = 203;       // 1 -> 1  absolute value
inline constexpr std::uint8_t Table = 204;          // result from the point table; ends
} // namespace Op

// Slots 1..31 are the only ones the code can address (parameters, literals and
// references together); offsets and inline lengths are one byte.
inline constexpr int MaxCodeSlot = 31;
inline constexpr int MaxCodeOffset = 255;
// Size of the constant table the compiler fills before trimming it to ConstantCount + 1.
inline constexpr int CompilerConstantTableSize = 300;

// The constant table: element 0 is never used; for a table function it holds the
// points x1, y1, x2, y2, ... ending with an x of NoValue.
using tgetalarray = std::vector<Extended>;

// A new number from one program-wide counter, never 0.
std::uint64_t NextCodeStamp();

// A vector that is read like std::vector but changed only through its own members,
// each of which gives it a new stamp. Equal stamps mean equal contents, also across
// copies, so the interpreter can keep a decoded form of code and constants and see
// at once when either has changed. There is deliberately no writable element access.
template <class T>
class TStampedVector {
public:
    using value_type = T;
    using size_type = std::size_t;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    TStampedVector() = default;
    TStampedVector(std::vector<T> values) : v_(std::move(values)), stamp_(NextCodeStamp()) {}
    TStampedVector(std::initializer_list<T> values) : v_(values), stamp_(NextCodeStamp()) {}
    TStampedVector(const TStampedVector&) = default;
    TStampedVector& operator=(const TStampedVector&) = default;
    TStampedVector(TStampedVector&& other) noexcept : v_(std::move(other.v_)), stamp_(other.stamp_)
    {
        other.v_.clear();
        other.stamp_ = NextCodeStamp();
    }
    TStampedVector& operator=(TStampedVector&& other) noexcept
    {
        if (this != &other) {
            v_ = std::move(other.v_);
            stamp_ = other.stamp_;
            other.v_.clear();
            other.stamp_ = NextCodeStamp();
        }
        return *this;
    }
    TStampedVector& operator=(std::vector<T> values)
    {
        v_ = std::move(values);
        Touch();
        return *this;
    }
    TStampedVector& operator=(std::initializer_list<T> values)
    {
        v_ = values;
        Touch();
        return *this;
    }

    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    const T* data() const { return v_.data(); }
    const T& operator[](std::size_t i) const { return v_[i]; }
    const T& back() const { return v_.back(); }
    const T& front() const { return v_.front(); }
    const_iterator begin() const { return v_.begin(); }
    const_iterator end() const { return v_.end(); }
    operator const std::vector<T>&() const { return v_; }
    const std::vector<T>& Values() const { return v_; }

    void Set(std::size_t i, T value)
    {
        v_[i] = value;
        Touch();
    }
    void push_back(T value)
    {
        v_.push_back(value);
        Touch();
    }
    void resize(std::size_t n, T value = T())
    {
        v_.resize(n, value);
        Touch();
    }
    void assign(std::size_t n, T value)
    {
        v_.assign(n, value);
        Touch();
    }
    template <class It>
    void assign(It first, It last)
    {
        v_.assign(first, last);
        Touch();
    }
    void clear()
    {
        v_.clear();
        Touch();
    }

    std::uint64_t Stamp() const { return stamp_; }

    friend bool operator==(const TStampedVector& a, const TStampedVector& b) { return a.v_ == b.v_; }
    friend bool operator==(const TStampedVector& a, const std::vector<T>& b) { return a.v_ == b; }

private:
    void Touch() { stamp_ = NextCodeStamp(); }

    std::vector<T> v_;
    std::uint64_t stamp_ = 0; // all default tables are empty, so they may share 0
};

using TCodeBytes = TStampedVector<std::uint8_t>;
using TConstantTable = TStampedVector<Extended>;

// The interpreter's decoded form of a code and its constants (see formula/interpreter_decode.cpp):
// one instruction per opcode, constants already in double, every stack depth, slot,
// jump and operand count checked once. It is built on the first evaluation and rebuilt
// whenever the stamps of Code or Constants, or ConstantCount, differ from the ones it
// was built from; it holds code of any length.
struct TDecodedInstruction {
    double value;         // the constant or operand of the instruction
    std::uint16_t handler;
    std::uint16_t count;  // operands of min and max, the slot of a call
    std::uint32_t target; // instruction index of a jump's target
};

struct TDecodedCode {
    std::uint64_t CodeStamp = 0;
    std::uint64_t ConstantStamp = 0;
    std::int32_t ConstantCount = -1;
    std::int32_t State = 0; // 0 not built, 1 decoded, 2 run undecoded
    // ConstantCount when decoded, else a number no count is: the run tests it with the
    // stamps in one go.
    static constexpr std::int64_t NotReady = std::int64_t{1} << 40;
    std::int64_t ReadyCount = NotReady;
    // The same for a decoded program that calls nothing (Leaf), which a leaner run takes.
    std::int64_t LeafReadyCount = NotReady;
    bool Leaf = false;
    std::vector<TDecodedInstruction> Instructions;
    // What the block run keeps of the program's shape, built at its first run after a
    // decoding (BlockState 0): the stack depth before each instruction (-1 where none
    // runs), where the values standing at an instruction can differ from those at the
    // one before, the last instruction that can run, whether it jumps, and BlockState
    // 1 when it runs in blocks, 2 when not.
    std::vector<std::int16_t> BlockDepths;
    std::vector<std::uint8_t> BlockRegionStarts;
    std::int32_t BlockLast = -1;
    std::int32_t BlockState = 0;
    bool BlockJumps = false;
};

// A compiled formula. Reference slots (a call of another defined function) hold 0 in
// Constants, so the bytes written to a file carry no address; the name-table entry
// they stand for is kept in SlotReferences beside them. Nothing here is trusted by the
// interpreter: code read from a file may be damaged.
struct TCompiledCode {
    TCodeBytes Code;                // opcodes including the terminating NUL; empty = no code
    TConstantTable Constants;       // at least ConstantCount + 1 elements when ConstantCount > 0
    std::int32_t ConstantCount = 0; // used slots
    std::int32_t FirstReferenceSlot = 0;
    std::array<const TFunDesc*, MaxCodeSlot + 1> SlotReferences{}; // slot -> called entry
    mutable TDecodedCode Decoded;   // kept by the interpreter; copies stay valid

    bool HasCode() const { return !Code.empty(); }
    void Clear();
    // A constant slot 1..ConstantCount; other slots read as 0 and writes to them are
    // ignored. Writing grows Constants to ConstantCount + 1 elements when it is shorter.
    Extended Constant(int slot) const;
    void SetConstant(int slot, Extended value);
    // The name-table entry of a reference slot 1..MaxCodeSlot (null when none).
    const TFunDesc* Reference(int slot) const;
    void SetReference(int slot, const TFunDesc* entry);

    // The fixed code of a table function: 100, 204, NUL.
    static std::vector<std::uint8_t> TableFunctionCode() { return {Op::X, Op::Table, Op::End}; }
};

// The domain and flags of the function whose code runs.
struct TEvalDomain {
    Extended DomainFrom = -NoValue;
    Extended DomainTo = NoValue;
    bool WholeNumbers = false;
    bool PointsOnly = false;
};

// Runs `code` at x. Returns the value and sets `defined`; an undefined value is always
// NoValue with `defined` false. Shows nothing, and allocates only to decode a new or
// changed code.
Extended EvaluateCode(const TCompiledCode& code, const TEvalDomain& domain, bool& defined, const Extended& x);

// Evaluates the defined function of a name-table entry (its Callback) at x; defined in
// the name table's unit. The interpreter calls it for the opcodes 32..63.
Extended CallFunDesc(const TFunDesc* entry, bool& defined, Extended x);
