#pragma once
// Translation of a typed linear programme into numbers: the objective becomes a cost
// vector in minimisation form plus a constant, every constraint line one row of the
// sparse matrix with a non-negative right-hand side and a relation. The first
// problem met is named in a Dutch message and the translation stops.
//
// Rows and columns count from 1 (element 0 of every vector is unused). The variables
// are the identifiers of the model in order of first appearance, compared without
// regard to case, all of them non-negative.
#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "extra/lpreader.h"
#include "formula/extended.h"

using vecint = std::vector<qint32>;
using vecr = std::vector<Extended>;

// Row relations after the sign of the row has been made non-negative.
enum TLpRelation : qint32 { lpAtMost = -1, lpEqual = 0, lpAtLeast = 1 };

inline constexpr qint32 LpMaxEntries = 5000;
inline constexpr const char* LpModelTooLargeMessage = "Het model is te groot";

// The constraint matrix. A row's entries, one after the other: one per variable of
// the constraint in ascending column order; for an "at least" row a -1 (its surplus);
// and for every row a last +1 (its slack or artificial variable). The columns of
// those last entries are filled in by the solver.
struct TLpMatrix {
    vecr Coefficients = vecr(LpMaxEntries + 1); // entries 1..LpMaxEntries
    vecint Columns = vecint(LpMaxEntries + 1);
    vecint RowStart, RowEnd; // first and last entry of each row
    vecr Rhs; // never negative
    qint32 RowCount = 0;

    // The entry at (row, column), 0 when the row has none.
    Extended RowCoefficient(qint32 row, qint32 column) const;
};

struct TLpVariable {
    QString Name; // as first written
    qint32 Column; // 1-based; kept when the list is sorted for a report
};

// What the linear-programming window keeps of a translation; the window owns one.
class TLpModel {
public:
    // True when the objective and every line were translated; on false a message has
    // been shown and nothing must be solved.
    bool vertaalmodel(const QString& objective, const QStringList& constraints, bool minimum);

    // Appends the columns of the variable leaves under node, in pre-order, once per
    // occurrence; new names join VariableNames, and each leaf gets its column.
    void VULVARLIST(TLpNode* node, QList<qint32>& list);
    // The value of the graph with the variable of column at 1 and every other at 0
    // (column -1: all at 0). Fails on a division by zero, a power, an equation or a
    // value out of range.
    static Extended EVALUATE(TLpNode* node, qint32 column, bool& ok);
    // Quicksort of rows first..last, larger relation first; the order within a group
    // decides the solver's ties, so it is kept exactly.
    void SortRowsByRelation(qint32 first, qint32 last);

    // c[column], 0 beyond the end (for columns that first appear in constraints).
    Extended ObjectiveCoefficient(qint32 column) const;
    qint32 VariableCount() const { return static_cast<qint32>(VariableNames.size()); }

    qint32 Sense = 1; // 1 for Minimum, -1 for Maximum
    QString ObjectiveName; // the objective text before its first "=", untrimmed
    std::unique_ptr<TLpDag> ObjectiveDag;
    Extended ObjectiveConstant = 0;
    vecr ObjectiveCoefficients; // Sense times the objective's coefficient of each column
    vecint RowRelation;
    vecint RowOrder; // per sorted row, the number of the constraint it came from
    QList<TLpVariable> VariableNames;
    TLpMatrix LpMatrix;

private:
    QHash<QString, qint32> m_columnOfName; // case-folded name to column
};

// Splits a constraint at its relation: a first "=" ("<=" -1, ">=" 1, else 0), else a
// ">" (1), else a "<" (-1). False without a relation (IsEmpty tells an empty line)
// or with an empty side.
bool SplitConstraint(const QString& line, QString& left, QString& right, bool& isEmpty, qint32& relation);
