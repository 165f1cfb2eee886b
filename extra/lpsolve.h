#pragma once
// Two-phase revised simplex with an explicit inverse of the basis: Dantzig's rule
// for the entering column (lowest column on a tie), the lexicographic rule for the
// leaving row (the row order decides ties), tolerance 1e-10, all in long double.
//
// Columns: 1..n the variables; n+1..n+G the surpluses of the G "at least" rows;
// n+G+1..n+G+L the slacks of the L "at most" rows; then the artificials of the
// "at least" and "equal" rows. T is the last column.
#include "extra/lpmodel.h"

inline constexpr const char* LpStepLimitMessage = "De berekening is gestopt: te veel stappen.";

struct TLpSolution {
    bool Optimal = false;
    bool Unbounded = false;
    // The pivot limit of a phase was reached (rounding can make ties cycle): neither
    // optimal nor unbounded.
    bool StepLimitReached = false;
    Extended OptimalValue = 0; // the minimum of c.x
    vecr Solution; // 1..T, the value of every column
    vecr DualPrices; // 1..m
    qint32 Phase1Pivots = 0, Phase2Pivots = 0;
};

// The pivots one phase may take.
qint64 LpPivotLimit(qint32 rows, qint32 columns);

// Minimises c.x over x >= 0 subject to the rows of matrix, which must be sorted as
// TLpModel::SortRowsByRelation leaves them ("at least", then "equal", then "at most").
// Writes the slack, surplus and artificial columns into the matrix. When phase 2 runs,
// c is replaced by the final reduced costs (1..T).
void SolveLp(qint32 n, qint32 m, const vecint& rowRelation, TLpMatrix& matrix, vecr& c, TLpSolution& result);
