#pragma once
// The stack machine that runs compiled formulas (see formula/bytecode.h for the code),
// and the program-wide values the code can read.
#include <cstdint>
#include <vector>

#include "formula/bytecode.h"

// Values of the third and fourth variable of a compilation (opcodes 102 and 103); the
// windows that solve equations set them before each evaluation.
extern Extended ThirdVariableValue;
extern Extended FourthVariableValue;

// One sequence's computed values: Values[n] is the value at index n for Low <= n <= High.
class tsysteem {
public:
    tsysteem();

    std::vector<Extended> Values;
    std::int32_t Capacity = 100;
    std::int32_t Low = 0;
    std::int32_t High = -1;
    Extended MinValue = NoValue;
    Extended MaxValue = -NoValue;
};

// The tables of the sequences topic; opcode 64 + i reads table i.
extern std::vector<tsysteem> SequenceTables;

// EvaluateCode runs the code in double where every value fits double's normal range and
// the opcode has a double form (15 to 16 significant digits, more than any number the
// programs show), and hands over to a run in Extended otherwise. This one runs in
// Extended from the start: every intermediate keeps the 64-bit significand (the
// transcendental functions are still computed in double where argument and result
// fit); several times slower.
// EvaluateCode with the domain given as the caller holds it: the bounds are read where
// they are, not copied per call.
Extended EvaluateCodeIn(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, const Extended& x);

namespace interp {
inline constexpr unsigned WholeNumbersFlag = 1, PointsOnlyFlag = 2;

inline unsigned DomainFlags(bool wholeNumbers, bool pointsOnly)
{
    return (wholeNumbers ? WholeNumbersFlag : 0) | (pointsOnly ? PointsOnlyFlag : 0);
}

// The single evaluation behind the entries below, at x.
Extended RunAt(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo, unsigned flags,
    bool& defined, double x);
double RunAtDouble(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo, unsigned flags,
    bool& defined, double x);
} // namespace interp

// EvaluateCodeIn at Extended(x), for the many arguments that are doubles: nothing but
// the result is an Extended on the way.
inline Extended EvaluateCodeAt(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, double x)
{
    return interp::RunAt(code, domainFrom, domainTo, interp::DomainFlags(wholeNumbers, pointsOnly), defined, x);
}

// Exactly static_cast<double>(EvaluateCodeIn(..., Extended(x))), for callers that work in
// double: where the double run settles the value, no Extended is loaded or stored.
inline double EvaluateCodeDouble(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, bool& defined, double x)
{
    return interp::RunAtDouble(code, domainFrom, domainTo, interp::DomainFlags(wholeNumbers, pointsOnly), defined, x);
}

// EvaluateCodeDouble at each of x[0..n): y[i] and defined[i] are exactly what one call
// at x[i] gives. The values run together, a block at a time; give it all the values of
// a picture or a table at once.
void EvaluateCodeBatch(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, const double* x, double* y, bool* defined, int n);

// EvaluateCodeIn at each of x[0..n): y[i] and defined[i] are exactly what one call at
// x[i] gives, for callers whose abscissas are Extended (sums, random or halving samples).
void EvaluateCodeBatch(const TCompiledCode& code, const Extended& domainFrom, const Extended& domainTo,
    bool wholeNumbers, bool pointsOnly, const Extended* x, Extended* y, bool* defined, int n);

// Whether EvaluateCodeBatch runs this code a block at a time; when not (calls of other
// functions, opcodes that need Extended, whole numbers only) it evaluates value by value.
bool CodeRunsInBlocks(const TCompiledCode& code, bool wholeNumbers);

// Whether codes decoded from now on run from their decoded form (the default) or
// undecoded; for tests and measurements that compare the two. Codes keep the form they
// were decoded to until their code or constants change.
void SetCodeDecoding(bool on);

Extended EvaluateCodeExtended(const TCompiledCode& code, const TEvalDomain& domain, bool& defined, Extended x);

// User functions calling each other (or inline sub-formulas nesting) deeper than this
// give undefined rather than exhausting the stack.
inline constexpr int MaxCallDepth = 64;
// Evaluations of user functions and of inline sub-formulas (grad, area samples) allowed
// within one outermost evaluation: nested areas or a function that calls itself twice
// per level give undefined beyond it rather than running for hours.
inline constexpr long MaxNestedEvaluations = 4000000;
// Values computed by a formula above this magnitude count as undefined (tables excepted).
inline constexpr Extended ValueLimit = 1e10L;
// Number of values the stack holds.
inline constexpr int EvalStackSize = 125;
