#include <gtest/gtest.h>

#include <algorithm>

#include "extra/lpfile.h"
#include "extra/lpmodel.h"
#include "extra/lpsolve.h"
#include "formula/dialogs.h"

namespace {

// The entries of sorted row r as (column, coefficient); the solver's columns of the
// last entries are still 0 here.
QList<std::pair<qint32, double>> entries(const TLpModel& m, qint32 r)
{
    QList<std::pair<qint32, double>> list;
    for (qint32 k = m.LpMatrix.RowStart[r]; k <= m.LpMatrix.RowEnd[r]; ++k)
        list.append({m.LpMatrix.Columns[k], double(m.LpMatrix.Coefficients[k])});
    return list;
}

using Entries = QList<std::pair<qint32, double>>;

// A model of `rows` lines of `variables` variables each: "v1 + v2 + ... <= 1" (or
// ">= 1"), all rows over the same variables.
QStringList wideLines(int rows, int variables, const char* relation)
{
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList terms;
        for (int v = 1; v <= variables; ++v)
            terms << QStringLiteral("v%1").arg(v);
        lines << terms.join('+') + QLatin1String(relation) + QStringLiteral("1");
    }
    return lines;
}

} // namespace

TEST(LpModel, DefaultDietModel)
{
    TDialogScript dialogs;
    const auto doc = t_lp::CreateDefault();
    TLpModel m;
    ASSERT_TRUE(m.vertaalmodel(doc->Objective, doc->Constraints, doc->Minimise));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(m.Sense, 1);
    EXPECT_EQ(m.ObjectiveName, "Totale kosten ");
    ASSERT_EQ(m.VariableNames.size(), 2);
    EXPECT_EQ(m.VariableNames[0].Name, "rijst");
    EXPECT_EQ(m.VariableNames[0].Column, 1);
    EXPECT_EQ(m.VariableNames[1].Name, "soja");
    EXPECT_EQ(m.VariableNames[1].Column, 2);
    EXPECT_NEAR(double(m.ObjectiveCoefficient(1)), 0.7, 1e-15);
    EXPECT_NEAR(double(m.ObjectiveCoefficient(2)), 0.5, 1e-15);
    EXPECT_EQ(m.ObjectiveConstant, 0);
    ASSERT_EQ(m.LpMatrix.RowCount, 3);
    // All three rows are "at least", and the quicksort of equal keys reverses them.
    const double rhs[] = {0, 6720, 90, 0.9};
    const Entries rowEntries[] = {{}, {{1, 3360}, {2, 1120}, {0, -1}, {0, 1}}, {{1, 15}, {2, 20}, {0, -1}, {0, 1}},
        {{1, 0.1}, {2, 0.3}, {0, -1}, {0, 1}}};
    for (qint32 r = 1; r <= 3; ++r) {
        const qint32 constraint = m.RowOrder[r];
        EXPECT_EQ(constraint, 4 - r);
        EXPECT_EQ(m.RowRelation[r], lpAtLeast);
        EXPECT_NEAR(double(m.LpMatrix.Rhs[r]), rhs[constraint], 1e-15);
        const Entries got = entries(m, r);
        ASSERT_EQ(got.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i].first, rowEntries[constraint][i].first);
            EXPECT_NEAR(got[i].second, rowEntries[constraint][i].second, 1e-13);
        }
    }
}

TEST(LpModel, RowsAreNormalised)
{
    TDialogScript dialogs;
    TLpModel m;
    ASSERT_TRUE(m.vertaalmodel("x + y", {"x + 2 >= 3y - 4"}, true));
    EXPECT_EQ(m.RowRelation[1], lpAtMost);
    EXPECT_EQ(m.LpMatrix.Rhs[1], 6);
    EXPECT_EQ(entries(m, 1), (Entries{{1, -1}, {2, 3}, {0, 1}}));

    ASSERT_TRUE(m.vertaalmodel("x", {"x = 5 {vijf}"}, true));
    EXPECT_EQ(m.LpMatrix.RowCount, 1);
    EXPECT_EQ(m.RowRelation[1], lpEqual);
    EXPECT_EQ(m.LpMatrix.Rhs[1], 5);
    EXPECT_EQ(entries(m, 1), (Entries{{1, 1}, {0, 1}}));

    // Maximum: the negated objective; X and x are one variable; a constant is kept apart.
    ASSERT_TRUE(m.vertaalmodel("winst = 3x+2y + X + 10", {}, false));
    EXPECT_EQ(m.Sense, -1);
    EXPECT_EQ(m.ObjectiveName, "winst ");
    EXPECT_EQ(m.ObjectiveConstant, 10);
    EXPECT_EQ(m.ObjectiveCoefficient(1), -4);
    EXPECT_EQ(m.ObjectiveCoefficient(2), -2);
    EXPECT_EQ(m.VariableCount(), 2);

    // A variable that only a constraint names lies beyond the cost vector: cost 0.
    ASSERT_TRUE(m.vertaalmodel("x", {"x + z <= 4 // z is nieuw", "", "  4 >= 2  "}, true));
    EXPECT_EQ(m.LpMatrix.RowCount, 1);
    EXPECT_EQ(m.VariableNames[1].Name, "z");
    EXPECT_EQ(m.ObjectiveCoefficient(2), 0);
    EXPECT_EQ(m.ObjectiveCoefficient(500), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Larger relations first; the quicksort is not stable and its order is the solver's
// tie order, so it is checked as the quicksort leaves it.
TEST(LpModel, RowsSortedByRelation)
{
    TDialogScript dialogs;
    TLpModel m;
    ASSERT_TRUE(m.vertaalmodel("x+y", {"x <= 1", "x >= 2", "x = 3", "y <= 4", "y >= 5"}, true));
    const qint32 order[] = {0, 2, 5, 3, 1, 4};
    const qint32 relation[] = {0, 1, 1, 0, -1, -1};
    for (qint32 r = 1; r <= 5; ++r) {
        EXPECT_EQ(m.RowOrder[r], order[r]) << r;
        EXPECT_EQ(m.RowRelation[r], relation[r]) << r;
        EXPECT_EQ(m.LpMatrix.Rhs[r], order[r]) << r;
        EXPECT_EQ(entries(m, r).first().first, order[r] == 4 || order[r] == 5 ? 2 : 1) << r;
    }
}

TEST(LpModel, MessagesNameTheFirstProblem)
{
    const QString huge = QStringLiteral("1") + QString(5000, '0');
    const struct {
        QString objective;
        QStringList lines;
        QString message;
    } cases[] = {
        {"", {"x >= 1"}, "Geen doelfunctie opgegeven"},
        {"   ", {}, "Geen doelfunctie opgegeven"},
        {"kosten = ", {}, "De doelfunctie is niet goed geformuleerd"},
        {"x + (y", {}, "De doelfunctie is niet goed geformuleerd"},
        {"x/0", {}, "De doelfunctie is niet goed geformuleerd"},
        {"x^2", {}, "De doelfunctie is niet goed geformuleerd"},
        {huge + "x", {}, "De doelfunctie is niet goed geformuleerd"},
        {"x*y", {}, "De doelfunctie is geen lineaire functie"},
        {"x", {"x + y"}, "Vergelijking 1 is niet goed\rx + y"},
        {"x", {"x >= // leeg"}, "Vergelijking 1 is niet goed\rx >= "},
        {"x", {"x =< 3"}, "Vergelijking 1 is niet goed\rx =< 3"},
        {"x", {"2^3 <= x"}, "Vergelijking 1 is niet goed\r2^3 <= x"},
        {"x", {"x <= " + huge}, "Vergelijking 1 is niet goed\rx <= " + huge},
        {"x", {"x y <= 3"}, "Vergelijking 1 vergelijking is geen lineaire vergelijking\rx y <= 3"},
        {"x", {"4 >= 2", "x >= 1 {een}", "x/0 <= 1"}, "Vergelijking 2 is niet goed\rx/0 <= 1"},
        {"x", {"x >= 1", "x^2 <= 4 // kwadraat"},
            "Vergelijking 2 vergelijking is geen lineaire vergelijking\rx^2 <= 4 "},
    };
    for (const auto& c : cases) {
        TDialogScript dialogs;
        TLpModel m;
        EXPECT_FALSE(m.vertaalmodel(c.objective, c.lines, true)) << c.objective.toStdString();
        ASSERT_EQ(dialogs.shown().size(), 1) << c.objective.toStdString();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().type, mtWarning);
        EXPECT_EQ(dialogs.last().title, "Waarschuwing");
    }
}

// 50 rows of 99 variables and their slack fill the matrix exactly; one more entry is
// refused before anything is written beyond it.
TEST(LpModel, EntryBound)
{
    TDialogScript dialogs;
    TLpModel m;
    ASSERT_TRUE(m.vertaalmodel("v1", wideLines(50, 99, "<="), false));
    EXPECT_EQ(*std::max_element(m.LpMatrix.RowEnd.begin(), m.LpMatrix.RowEnd.end()), LpMaxEntries);
    vecr c = m.ObjectiveCoefficients;
    TLpSolution s;
    SolveLp(m.VariableCount(), m.LpMatrix.RowCount, m.RowRelation, m.LpMatrix, c, s);
    EXPECT_TRUE(s.Optimal);
    EXPECT_NEAR(double(s.OptimalValue), -1, 1e-12);

    // 49 such rows and an "at least" row of 99 variables: 4900 + 101 entries.
    QStringList lines = wideLines(49, 99, "<=");
    lines += wideLines(1, 99, ">=");
    EXPECT_FALSE(m.vertaalmodel("v1", lines, false));
    EXPECT_EQ(dialogs.messages(), QStringList{"Het model is te groot"});
}
