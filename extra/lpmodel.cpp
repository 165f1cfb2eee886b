/*
 * Turns the typed objective and constraint lines into numbers for the solver: a sparse matrix with
 * rows and entries counted from 1. vertaalmodel parses each expression into a graph, VULVARLIST
 * numbers its variables, EVALUATE finds the constant part and LinearCoefficient the factor of one
 * column. Variables then move to the left and constants to the right, and the finished rows are
 * sorted by relation. VULVARLIST has to visit a graph before LinearCoefficient, which compares the
 * column numbers stored in the nodes. After a false result the model may be half filled and must
 * not be solved.
 */
#include "extra/lpmodel.h"

#include <algorithm>
#include <cmath>

#include "formula/dialogs.h"
#include "formula/textcodec.h"

Extended TLpMatrix::RowCoefficient(qint32 row, qint32 column) const
{
    // Relies on the order vertaalmodel stores: variable columns ascending, then the entries with
    // column 0. The first column at or past the one sought settles the answer, so ask for columns
    // from 1 up.
    for (qint32 k = RowStart[row]; k <= RowEnd[row]; ++k) {
        if (Columns[k] >= column)
            return Columns[k] == column ? Coefficients[k] : 0;
    }
    return 0;
}

bool SplitConstraint(const QString& line, QString& left, QString& right, bool& isEmpty, qint32& relation)
{
    const QString t = TrimControls(line);
    // The equals sign is sought first because it is also part of "<=" and ">="; finding ">" first
    // would leave "=" at the start of the right side.
    qsizetype at = t.indexOf(QLatin1Char('='));
    qsizetype length = 1;
    if (at >= 0) {
        relation = lpEqual;
        const QChar before = at > 0 ? t[at - 1] : QChar();
        if (before == QLatin1Char('<') || before == QLatin1Char('>')) {
            relation = before == QLatin1Char('<') ? lpAtMost : lpAtLeast;
            // Steps back to take both characters. In "x >= 2" the "=" is at 3, so at becomes 2
            // with length 2: the left side is cut before position 2 and the right side starts at
            // 4.
            --at;
            length = 2;
        }
    } else if ((at = t.indexOf(QLatin1Char('>'))) >= 0) {
        relation = lpAtLeast;
    } else if ((at = t.indexOf(QLatin1Char('<'))) >= 0) {
        relation = lpAtMost;
    } else {
        // Without a sign, relation and both sides keep the caller's values.
        isEmpty = t.isEmpty();
        return false;
    }
    left = TrimControls(t.left(at));
    right = TrimControls(t.mid(at + length));
    isEmpty = false;
    return !left.isEmpty() && !right.isEmpty();
}

void TLpModel::VULVARLIST(TLpNode* node, QList<qint32>& list)
{
    // A stack of its own replaces recursion, so a deeply nested expression cannot exhaust the call
    // stack. Right is pushed before Left, so names are met, and numbered, from left to right.
    std::vector<TLpNode*> todo;
    if (node)
        todo.push_back(node);
    while (!todo.empty()) {
        TLpNode* n = todo.back();
        todo.pop_back();
        if (n->Kind == lnVariable) {
            // Case does not count: "Rijst" and "rijst" share a column, and the spelling met first
            // is the one kept.
            const QString key = n->Text.toCaseFolded();
            auto it = m_columnOfName.constFind(key);
            if (it == m_columnOfName.constEnd()) {
                const qint32 column = VariableCount() + 1;
                VariableNames.append({n->Text, column});
                it = m_columnOfName.insert(key, column);
            }
            n->Column = *it;
            // Added at each occurrence, so x + x lists its column twice; distinctColumns removes
            // the repeats.
            list.append(n->Column);
        }
        if (n->Right)
            todo.push_back(n->Right);
        if (n->Left)
            todo.push_back(n->Left);
    }
}

namespace {
// The coefficient of one column in a linear expression, with its constant part kept
// apart: a difference of whole values would lose the coefficient against a large
// constant (1 + 2^65 - 2^65 is 0 in Extended).
Extended LinearCoefficient(TLpNode* node, qint32 column, bool& ok)
{
    struct Part {
        Extended constant, slope;
        bool ok;
    };
    // Each node becomes constant + slope * x, where x is the wanted column and the other variables
    // count as 0. For 3 * (2x + 1) the parts are 3 + 0x and 1 + 2x, giving constant 3 and slope 6.
    const Part r = FoldLpGraph(node, Part{0, 0, true}, [column](TLpNode* n, Part a, Part b) -> Part {
        Part p{0, 0, true};
        if (n->Kind == lnVariable) {
            p.slope = n->Column == column ? 1 : 0;
        } else if (n->Kind == lnNumber) {
            p.constant = n->Value;
        } else if (!a.ok || !b.ok) {
            p.ok = false;
        } else {
            switch (n->Opcode) {
            case loMinus:
                p = {a.constant - b.constant, a.slope - b.slope, true};
                break;
            case loPlus:
                p = {a.constant + b.constant, a.slope + b.slope, true};
                break;
            case loTimes:
                // The product of the two slopes would belong to x squared and is dropped;
                // vertaalmodel applies the linearity test before it asks for coefficients.
                p = {a.constant * b.constant, a.constant * b.slope + a.slope * b.constant, true};
                break;
            case loDivide:
                if (b.constant != 0 && b.slope == 0)
                    p = {a.constant / b.constant, a.slope / b.constant, true};
                else
                    p.ok = false;
                break;
            case loNegate:
                p = {-a.constant, -a.slope, true};
                break;
            case loUnaryPlus:
                p = a;
                break;
            default: // the power and the equation have no value here
                p.ok = false;
            }
        }
        if (!std::isfinite(p.constant) || !std::isfinite(p.slope))
            p.ok = false;
        return p;
    });
    ok = r.ok;
    return r.slope;
}
} // namespace

Extended TLpModel::EVALUATE(TLpNode* node, qint32 column, bool& ok)
{
    struct Result {
        Extended value;
        bool ok;
    };
    // The wanted column counts as 1 and the other variables as 0. With column -1, which no
    // variable has, they are all 0 and the result is the constant part: 2x + 5 gives 5.
    const Result r = FoldLpGraph(node, Result{0, true}, [column](TLpNode* n, Result a, Result b) -> Result {
        Extended v = 0;
        bool good = true;
        if (n->Kind == lnVariable) {
            v = n->Column == column ? 1 : 0;
        } else if (n->Kind == lnNumber) {
            v = n->Value;
        } else if (!a.ok || !b.ok) {
            good = false;
        } else {
            switch (n->Opcode) {
            case loMinus:
                v = a.value - b.value;
                break;
            case loPlus:
                v = a.value + b.value;
                break;
            case loTimes:
                v = a.value * b.value;
                break;
            case loDivide:
                good = b.value != 0;
                v = good ? a.value / b.value : 0;
                break;
            case loNegate:
                v = -a.value;
                break;
            case loUnaryPlus:
                v = a.value;
                break;
            default: // the power and the equation have no value here
                good = false;
            }
        }
        // A number too large for the arithmetic would reach the solver as inf or nan.
        if (!std::isfinite(v))
            good = false;
        // The result is left in the node too. A number node gets its own value back, so
        // LinearCoefficient can still use the graph afterwards.
        n->Value = v;
        return {v, good};
    });
    ok = r.ok;
    return r.value;
}

void TLpModel::SortRowsByRelation(qint32 first, qint32 last)
{
    TLpMatrix& a = LpMatrix;
    // A copy, since the swaps below may move the row it came from. Rows are sorted by falling
    // relation value, and those with equal values may change places.
    const qint32 pivot = RowRelation[(first + last) / 2];
    qint32 i = first, j = last;
    do {
        while (RowRelation[i] > pivot)
            ++i;
        while (RowRelation[j] < pivot)
            --j;
        if (i <= j) {
            std::swap(RowOrder[i], RowOrder[j]);
            std::swap(RowRelation[i], RowRelation[j]);
            // Only the bounds move; the entries in Columns and Coefficients stay where they are.
            // RowOrder moves along and so keeps each row's number from before the sort.
            std::swap(a.RowStart[i], a.RowStart[j]);
            std::swap(a.RowEnd[i], a.RowEnd[j]);
            std::swap(a.Rhs[i], a.Rhs[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (first < j)
        SortRowsByRelation(first, j);
    if (i < last)
        SortRowsByRelation(i, last);
}

Extended TLpModel::ObjectiveCoefficient(qint32 column) const
{
    // The array is sized from the objective before the constraints are read, so a variable that
    // first occurs in a constraint can lie past its end; its cost is 0.
    return column >= 1 && column < static_cast<qint32>(ObjectiveCoefficients.size()) ? ObjectiveCoefficients[column] : 0;
}

namespace {

bool refuse(const QString& message)
{
    ShowMessageDialog(message, QString(), mtWarning, {mbOK}, 0);
    return false;
}

// The distinct columns of a list, ascending.
QList<qint32> distinctColumns(QList<qint32> list)
{
    // std::unique removes neighbours only, so the sort must come first. It also gives the
    // ascending order RowCoefficient depends on.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

// A line without its "//" comment and its "{...}" comments.
QString withoutComments(const QString& line)
{
    QString t = TrimControls(line);
    const qsizetype slashes = t.indexOf(QStringLiteral("//"));
    if (slashes >= 0)
        t.truncate(slashes);
    // A brace that is never closed takes the rest of the line with it. Each pass removes an
    // opening brace, so the loop ends.
    for (qsizetype open; (open = t.indexOf(QLatin1Char('{'))) >= 0;) {
        const qsizetype close = t.indexOf(QLatin1Char('}'), open);
        t.remove(open, close < 0 ? t.size() - open : close - open + 1);
        t = TrimControls(t);
    }
    return t;
}

} // namespace

bool TLpModel::vertaalmodel(const QString& objective, const QStringList& constraints, bool minimum)
{
    TLpMatrix& a = LpMatrix;
    // One extra place, because rows count from 1. Skipped lines leave places unused at the end.
    const std::size_t rows = static_cast<std::size_t>(constraints.size()) + 1;
    a.RowStart.assign(rows, 0);
    a.RowEnd.assign(rows, 0);
    a.Rhs.assign(rows, 0);
    a.RowCount = 0;
    RowRelation.assign(rows, 0);
    RowOrder.assign(rows, 0);
    ObjectiveCoefficients.clear();
    VariableNames.clear();
    m_columnOfName.clear();
    ObjectiveDag.reset();
    ObjectiveName.clear();
    ObjectiveConstant = 0;
    // The last entry filled in Columns and Coefficients, running on over the rows.
    qint32 k = 0;

    QString s = TrimControls(objective);
    if (s.isEmpty())
        return refuse(QStringLiteral("Geen doelfunctie opgegeven"));
    // The solver is given a minimisation: for Maximum the coefficients change sign, so 3x + 2y is
    // stored as -3 and -2. ObjectiveConstant keeps its own sign.
    Sense = minimum ? 1 : -1;
    const qsizetype equals = s.indexOf(QLatin1Char('='));
    if (equals >= 0) {
        ObjectiveName = s.left(equals);
        s = s.mid(equals + 1);
    }
    const QString badObjective = QStringLiteral("De doelfunctie is niet goed geformuleerd");
    bool ok = false;
    ParseLpExpression(s, ObjectiveDag, ok);
    // Root is read before ok is tested, so ParseLpExpression must deliver a graph even when it
    // fails.
    TLpNode* root = ObjectiveDag->Root;
    if (!ok || !root)
        return refuse(badObjective);
    QList<qint32> list;
    VULVARLIST(root, list);
    // With the variables at 0 a product such as x * y still has a value, so this does not replace
    // the linearity test below.
    ObjectiveConstant = EVALUATE(root, -1, ok);
    if (!ok)
        return refuse(badObjective);
    if (ClassifyLinearity(root) == llNotLinear)
        return refuse(QStringLiteral("De doelfunctie is geen lineaire functie"));
    // The list counts repeats, so it is at least as long as the highest column; x + x leaves one
    // unused zero.
    ObjectiveCoefficients.assign(static_cast<std::size_t>(list.size()) + 1, 0);
    for (qint32 v : distinctColumns(list)) {
        const Extended slope = LinearCoefficient(root, v, ok);
        if (!ok)
            return refuse(badObjective);
        ObjectiveCoefficients[v] = slope * Sense;
    }

    for (const QString& line : constraints) {
        const QString t = withoutComments(line);
        if (t.isEmpty())
            continue;
        // Counts the rows kept so far, so empty lines, comment lines and lines with constants
        // alone do not raise the number in a message.
        const QString number = QString::number(a.RowCount + 1);
        const QString notGood = QStringLiteral("Vergelijking ") + number + QStringLiteral(" is niet goed\r") + t;
        QString leftText, rightText;
        bool isEmpty = false;
        qint32 relation = lpEqual;
        if (!SplitConstraint(t, leftText, rightText, isEmpty, relation))
            return refuse(notGood);
        std::unique_ptr<TLpDag> leftDag, rightDag;
        bool leftOk = false, rightOk = false;
        ParseLpExpression(leftText, leftDag, leftOk);
        ParseLpExpression(rightText, rightDag, rightOk);
        TLpNode* left = leftDag->Root;
        TLpNode* right = rightDag->Root;
        if (!leftOk || !rightOk || !left || !right)
            return refuse(notGood);
        if (ClassifyLinearity(left) == llNotLinear || ClassifyLinearity(right) == llNotLinear)
            return refuse(QStringLiteral("Vergelijking ") + number
                + QStringLiteral(" vergelijking is geen lineaire vergelijking\r") + t);
        list.clear();
        VULVARLIST(left, list);
        VULVARLIST(right, list);
        if (list.isEmpty()) // constants only, such as 4 >= 2
            continue;

        const qint32 r = ++a.RowCount;
        a.RowStart[r] = k + 1;
        const Extended lc = EVALUATE(left, -1, leftOk);
        const Extended rc = EVALUATE(right, -1, rightOk);
        if (!leftOk || !rightOk)
            return refuse(notGood);
        // The constants move to the right: 2x + 1 >= x + 4 gives 4 - 1 = 3 here and the
        // coefficient 2 - 1 = 1 below, so x >= 3.
        const Extended d = rc - lc;
        const bool negated = d < 0;
        a.Rhs[r] = std::fabs(d);
        // Keeps the right side from being negative by multiplying the row by -1. For x >= -2 that
        // gives -x <= 2: Rhs 2, the relation turned round, coefficient -1. It needs relation codes
        // in which a minus sign swaps at least and at most.
        RowRelation[r] = negated ? -relation : relation;
        const auto add = [&](qint32 column, Extended coefficient) {
            if (k >= LpMaxEntries)
                return false;
            ++k;
            a.Columns[k] = column;
            a.Coefficients[k] = coefficient;
            return true;
        };
        for (qint32 v : distinctColumns(list)) {
            const Extended aL = LinearCoefficient(left, v, leftOk);
            const Extended aR = LinearCoefficient(right, v, rightOk);
            if (!leftOk || !rightOk)
                return refuse(notGood);
            if (!add(v, negated ? aR - aL : aL - aR))
                return refuse(QString::fromLatin1(LpModelTooLargeMessage));
        }
        // Column 0 marks entries that belong to no typed variable. Each row ends with a 1, and an
        // at-least row has a -1 before it; they count towards LpMaxEntries. The turned relation
        // decides, not the typed one.
        if ((RowRelation[r] == lpAtLeast && !add(0, -1)) || !add(0, 1))
            return refuse(QString::fromLatin1(LpModelTooLargeMessage));
        a.RowEnd[r] = k;
    }

    // Numbered before the sort, so that a sorted row can be traced back to its constraint.
    for (qint32 r = 1; r <= a.RowCount; ++r)
        RowOrder[r] = r;
    if (a.RowCount > 1)
        SortRowsByRelation(1, a.RowCount);
    return true;
}
