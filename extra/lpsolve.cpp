/*
 * Minimises a linear cost over non-negative variables under sorted constraint rows. The TSimplex
 * constructor numbers the extra columns and sets up a starting basis; Solve then calls phase first
 * to drive the artificial variables to zero, where there are any, and again for the real cost.
 * Both calls work on the same basis, inverse and basic values, so the second continues where the
 * first stopped. Rows and columns count from 1, and index 0 of the vectors is a filler.
 */
#include "extra/lpsolve.h"

#include <cmath>

namespace {

// One threshold serves the entering test, the pivot size, ties between rows and the check that
// phase 1 reached zero.
constexpr Extended Tolerance = 1e-10L;
constexpr Extended SearchStart = 1e20L;

enum class TPhaseEnd { Optimal, Unbounded, StepLimit };

class TSimplex {
public:
    TSimplex(qint32 n, qint32 m, const vecint& relation, TLpMatrix& matrix, const vecr& c)
        : m_m(m), m_matrix(matrix)
    {
        qint32 g = 0, e = 0;
        for (qint32 i = 1; i <= m; ++i) {
            g += relation[i] == lpAtLeast;
            e += relation[i] == lpEqual;
        }
        const qint32 l = m - g - e;
        // With n = 2 and one row of each relation, g = e = l = 1: column 3 is the surplus, 4 the
        // slack, 5 and 6 the artificials, so m_nonArtificial is 4 and m_t is 6.
        m_nonArtificial = n + g + l;
        m_t = m_nonArtificial + g + e;
        m_artificialRows = g + e;

        // The last one or two entries of each row get their column.
        for (qint32 i = 1; i <= m; ++i) {
            const qint32 last = matrix.RowEnd[i];
            // The row's kind is judged by its position, not by relation[i], so unsorted rows would
            // get wrong columns. Only column numbers are written; the coefficients of these
            // entries stay as they are.
            if (i <= g) {
                matrix.Columns[last - 1] = n + i;
                matrix.Columns[last] = m_nonArtificial + i;
            } else if (i <= g + e) {
                matrix.Columns[last] = m_nonArtificial + i;
            } else {
                matrix.Columns[last] = n + g + (i - g - e);
            }
        }

        Basis.assign(m + 1, 0);
        NonBasic.assign(m_t + 1, true);
        // Rows that need an artificial start with it, the others with their slack. The identity
        // inverse and the copied right-hand sides fit this basis only if these columns have
        // coefficient 1 and no right-hand side is negative.
        for (qint32 i = 1; i <= m; ++i) {
            Basis[i] = i <= m_artificialRows ? m_nonArtificial + i : n + g + (i - g - e);
            NonBasic[Basis[i]] = false;
        }
        // Both objective values are kept negated: artificial rows with right-hand sides 4 and 6
        // start at -10, and phase 1 works up to 0.
        ArtificialValue = 0;
        for (qint32 i = 1; i <= m_artificialRows; ++i)
            ArtificialValue -= matrix.Rhs[i];
        ObjectiveValue = 0;
        ArtificialMultiplier.assign(m + 1, 0);
        // Multiplier -1 cancels the phase 1 cost of 1, giving each basic artificial a reduced cost
        // of 0.
        for (qint32 i = 1; i <= m_artificialRows; ++i)
            ArtificialMultiplier[i] = -1;
        ObjectiveMultiplier.assign(m + 1, 0);
        Inverse.assign(static_cast<std::size_t>(m) * m, 0);
        for (qint32 i = 1; i <= m; ++i)
            inv(i, i) = 1;
        BasicValue.assign(matrix.Rhs.begin(), matrix.Rhs.begin() + m + 1);
        Phase1Cost.assign(m_t + 1, 0);
        Phase2Cost.assign(m_t + 1, 0);
        for (qint32 j = 1; j <= m_t; ++j) {
            Phase1Cost[j] = j > m_nonArtificial ? 1 : 0;
            // Columns beyond the end of c, such as slacks and surpluses, cost nothing.
            Phase2Cost[j] = j < static_cast<qint32>(c.size()) ? c[j] : 0;
        }
        ReducedCost.assign(m_t + 1, 0);
        Alpha.assign(m + 1, 0);
        m_column.assign(m + 1, 0);
    }

    void Solve(vecr& c, TLpSolution& result)
    {
        result = TLpSolution();
        if (m_artificialRows > 0) {
            const TPhaseEnd end = phase(m_t, Phase1Cost, ArtificialMultiplier, ArtificialValue, true, result.Phase1Pivots);
            // A remaining artificial sum means that no feasible point was found. The result then
            // has Optimal and Unbounded false and empty vectors, and c is left unchanged.
            if (end != TPhaseEnd::Optimal || std::fabs(ArtificialValue) > Tolerance) {
                result.StepLimitReached = end == TPhaseEnd::StepLimit;
                return;
            }
        }
        // Offering only the first m_nonArtificial columns keeps artificials from entering again.
        const TPhaseEnd end =
            phase(m_nonArtificial, Phase2Cost, ObjectiveMultiplier, ObjectiveValue, false, result.Phase2Pivots);
        result.Optimal = end == TPhaseEnd::Optimal;
        result.Unbounded = end == TPhaseEnd::Unbounded;
        result.StepLimitReached = end == TPhaseEnd::StepLimit;
        result.OptimalValue = -ObjectiveValue;
        result.Solution.assign(m_t + 1, 0);
        for (qint32 i = 1; i <= m_m; ++i)
            result.Solution[Basis[i]] = BasicValue[i];
        // This also runs after an unbounded or stopped phase 2, so the flags must be read before
        // the numbers.
        c = ReducedCost;
        result.DualPrices.assign(m_m + 1, 0);
        for (qint32 i = 1; i <= m_m; ++i)
            result.DualPrices[i] = -ObjectiveMultiplier[i];
    }

private:
    // Maps indices from 1 to the flat vector: with m_m = 3, inv(2, 3) is element 5.
    Extended& inv(qint32 i, qint32 k) { return Inverse[static_cast<std::size_t>(i - 1) * m_m + (k - 1)]; }

    // Multipliers carry the opposite sign of dual prices, so the reduced cost is a sum. Solve
    // turns the sign round for DualPrices.
    Extended price(const vecr& cost, const vecr& mult, qint32 j) const
    {
        Extended sum = cost[j];
        for (qint32 i = 1; i <= m_m; ++i)
            sum += m_matrix.RowCoefficient(i, j) * mult[i];
        return sum;
    }

    // Is row i's sequence (BasicValue, Inverse row) / Alpha smaller than best's by more
    // than the tolerance at the first element where the two differ?
    bool lexicographicallySmaller(qint32 i, qint32 best)
    {
        // Element 0 is the usual ratio test: values 6 and 4 with Alpha 3 and 1 give 2 against 4,
        // so the first row wins. The inverse's elements decide only ties. Both Alphas must be
        // non-zero, which the caller's tolerance test ensures.
        for (qint32 k = 0; k <= m_m; ++k) {
            const Extended a = (k == 0 ? BasicValue[i] : inv(i, k)) / Alpha[i];
            const Extended b = (k == 0 ? BasicValue[best] : inv(best, k)) / Alpha[best];
            if (std::fabs(a - b) <= Tolerance)
                continue;
            return a < b;
        }
        return false;
    }

    // mult and value refer to the pair of the objective being minimised. Each round prices the
    // columns, picks the entering and leaving ones and updates the shared state in place; a return
    // for any reason leaves the last completed pivot intact.
    TPhaseEnd phase(qint32 candidates, const vecr& cost, vecr& mult, Extended& value, bool first, qint32& pivots)
    {
        const qint64 limit = LpPivotLimit(m_m, m_t);
        for (;;) {
            qint32 enter = 0;
            Extended lowest = SearchStart;
            for (qint32 j = 1; j <= candidates; ++j) {
                ReducedCost[j] = price(cost, mult, j);
                if (NonBasic[j] && ReducedCost[j] < lowest) {
                    lowest = ReducedCost[j];
                    enter = j;
                }
            }
            if (enter == 0 || ReducedCost[enter] > -Tolerance)
                return TPhaseEnd::Optimal;
            // In phase 1 the objective row follows the pivots.
            const Extended e = first ? price(Phase2Cost, ObjectiveMultiplier, enter) : 0;

            for (qint32 k = 1; k <= m_m; ++k)
                m_column[k] = m_matrix.RowCoefficient(k, enter);
            for (qint32 i = 1; i <= m_m; ++i) {
                Extended sum = 0;
                for (qint32 k = 1; k <= m_m; ++k)
                    sum += inv(i, k) * m_column[k];
                Alpha[i] = sum;
            }
            // The first row above the tolerance is always taken; a later one only when
            // smaller by more than the tolerance.
            qint32 leave = 0;
            for (qint32 i = 1; i <= m_m; ++i) {
                if (Alpha[i] > Tolerance && (leave == 0 || lexicographicallySmaller(i, leave)))
                    leave = i;
            }
            // No row limits the growth of the entering variable, so the cost can fall without end.
            if (leave == 0)
                return TPhaseEnd::Unbounded;
            // Tested after the other two endings, so an optimum reached with exactly the permitted
            // number of pivots still counts.
            if (pivots >= limit)
                return TPhaseEnd::StepLimit;

            // The leaving column must be marked before Basis[leave] is overwritten.
            NonBasic[Basis[leave]] = true;
            NonBasic[enter] = false;
            Basis[leave] = enter;

            const Extended p = Alpha[leave];
            const Extended d = ReducedCost[enter];
            // The pivot row is scaled first because the other rows subtract multiples of it: 6
            // with pivot 3 becomes 2, and a row with value 5 and Alpha 2 then becomes 1.
            BasicValue[leave] /= p;
            for (qint32 k = 1; k <= m_m; ++k)
                inv(leave, k) /= p;
            for (qint32 i = 1; i <= m_m; ++i) {
                if (i == leave || Alpha[i] == 0)
                    continue;
                BasicValue[i] -= Alpha[i] * BasicValue[leave];
                for (qint32 k = 1; k <= m_m; ++k)
                    inv(i, k) -= Alpha[i] * inv(leave, k);
            }
            for (qint32 i = 1; i <= m_m; ++i)
                mult[i] -= d * inv(leave, i);
            // With d = -5 and an entering value of 2, value rises by 10, so the cost itself falls
            // by 10.
            value -= d * BasicValue[leave];
            // Phase 2 can start directly from these updated values. In phase 2 mult and value
            // already are this pair, so updating them here too would count the pivot twice.
            if (first) {
                for (qint32 i = 1; i <= m_m; ++i)
                    ObjectiveMultiplier[i] -= e * inv(leave, i);
                ObjectiveValue -= e * BasicValue[leave];
            }
            ++pivots;
        }
    }

    qint32 m_m;
    qint32 m_t = 0;
    qint32 m_nonArtificial = 0;
    qint32 m_artificialRows = 0;
    TLpMatrix& m_matrix;
    vecr m_column; // the entering column of the matrix

    // Basis[i] is the column that is basic in row i; NonBasic is false for exactly those columns,
    // so the two must change together.
    vecint Basis;
    vecr BasicValue;
    vecr Inverse; // m x m, row-major
    std::vector<bool> NonBasic;
    vecr Phase1Cost, Phase2Cost;
    vecr ArtificialMultiplier, ObjectiveMultiplier;
    Extended ArtificialValue = 0, ObjectiveValue = 0;
    vecr ReducedCost;
    vecr Alpha;
};

} // namespace

qint64 LpPivotLimit(qint32 rows, qint32 columns)
{
    // For 3 rows and 6 columns this gives 50 * 9 + 1000 = 1450 pivots.
    return 50LL * (rows + columns) + 1000;
}

void SolveLp(qint32 n, qint32 m, const vecint& rowRelation, TLpMatrix& matrix, vecr& c, TLpSolution& result)
{
    TSimplex simplex(n, m, rowRelation, matrix, c);
    // The constructor has copied the costs out of c, so Solve may overwrite it.
    simplex.Solve(c, result);
}
