#include <gtest/gtest.h>

#include "extra/lpfile.h"
#include "extra/lpmodel.h"
#include "extra/lpsolve.h"
#include "formula/dialogs.h"

namespace {

struct Solved {
    TLpModel model;
    vecr reducedCosts;
    TLpSolution s;
    // The value of a variable by name.
    double value(const QString& name) const
    {
        for (const TLpVariable& v : model.VariableNames)
            if (v.Name == name)
                return double(s.Solution[v.Column]);
        ADD_FAILURE() << "no variable " << name.toStdString();
        return 0;
    }
};

std::unique_ptr<Solved> solve(const QString& objective, const QStringList& lines, bool minimum)
{
    TDialogScript dialogs;
    auto r = std::make_unique<Solved>();
    EXPECT_TRUE(r->model.vertaalmodel(objective, lines, minimum));
    r->reducedCosts = r->model.ObjectiveCoefficients;
    SolveLp(r->model.VariableCount(), r->model.LpMatrix.RowCount, r->model.RowRelation, r->model.LpMatrix,
        r->reducedCosts, r->s);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    return r;
}

} // namespace

TEST(LpSolve, DefaultDietModel)
{
    const auto doc = t_lp::CreateDefault();
    const auto r = solve(doc->Objective, doc->Constraints, doc->Minimise);
    ASSERT_TRUE(r->s.Optimal);
    EXPECT_FALSE(r->s.Unbounded);
    EXPECT_NEAR(r->value("rijst"), 2.0 / 3, 1e-9);
    EXPECT_NEAR(r->value("soja"), 4, 1e-9);
    EXPECT_NEAR(double(r->s.OptimalValue), 37.0 / 15, 1e-9);
    // The vitamin row (constraint 3) is not binding: its surplus column is basic and positive.
    const TLpModel& m = r->model;
    for (qint32 row = 1; row <= 3; ++row) {
        const double surplus = double(r->s.Solution[m.VariableCount() + row]);
        if (m.RowOrder[row] == 3)
            EXPECT_GT(surplus, 0.1);
        else
            EXPECT_NEAR(surplus, 0, 1e-9);
    }
    // Binding rows have positive prices (per unit of energy and of protein), the slack one none.
    EXPECT_NEAR(double(r->s.DualPrices[1]), 0, 1e-12);
    EXPECT_GT(double(r->s.DualPrices[2]), 0);
    EXPECT_GT(double(r->s.DualPrices[3]), 0);
    // The variables are basic: reduced cost 0.
    EXPECT_NEAR(double(r->reducedCosts[1]), 0, 1e-12);
    EXPECT_NEAR(double(r->reducedCosts[2]), 0, 1e-12);
}

TEST(LpSolve, Outcomes)
{
    const struct {
        const char* objective;
        QStringList lines;
        bool minimum;
        bool optimal, unbounded;
        double value;
    } cases[] = {
        {"x + y", {"x - y <= 1"}, false, false, true, 0},
        {"x + y", {"x + y >= 4", "x + y <= 2"}, true, false, false, 0},
        {"x", {"x = 3", "x = 4"}, true, false, false, 0},
        {"x", {}, true, true, false, 0},
        {"x", {}, false, false, true, 0},
        {"x + y", {"x + y >= 2", "x = 2 y"}, true, true, false, 2},
        {"2x + 3y", {"x + y = 10", "x <= 4", "y >= 1"}, false, true, false, -30},
    };
    for (const auto& c : cases) {
        const auto r = solve(QString::fromLatin1(c.objective), c.lines, c.minimum);
        EXPECT_EQ(r->s.Optimal, c.optimal) << c.objective;
        EXPECT_EQ(r->s.Unbounded, c.unbounded) << c.objective;
        EXPECT_FALSE(r->s.StepLimitReached);
        if (c.optimal) {
            EXPECT_NEAR(double(r->s.OptimalValue), c.value, 1e-9) << c.objective;
        }
    }
}

TEST(LpSolve, AtMostRowsRunNoPhaseOne)
{
    const auto r = solve("3x + 2y", {"x + y <= 4", "x + 3y <= 6", "x <= 3"}, false);
    ASSERT_TRUE(r->s.Optimal);
    EXPECT_EQ(r->s.Phase1Pivots, 0);
    EXPECT_GT(r->s.Phase2Pivots, 0);
    EXPECT_NEAR(r->value("x"), 3, 1e-12);
    EXPECT_NEAR(r->value("y"), 1, 1e-12);
    EXPECT_NEAR(double(r->s.OptimalValue), -11, 1e-12);

    const auto mixed = solve("x", {"x >= 1"}, true);
    EXPECT_GT(mixed->s.Phase1Pivots, 0);
}

// Degenerate vertices: three lines through the optimum, a degenerate phase 1, and the
// textbook degenerate examples of Beale and of Chvatal (ratio ties at 0 in every step).
TEST(LpSolve, DegenerateModelsEndWithoutCycling)
{
    const struct {
        const char* objective;
        QStringList lines;
        bool minimum;
        double value;
    } cases[] = {
        {"x + y", {"x <= 1", "y <= 1", "x + y <= 2"}, false, -2},
        {"x + y", {"x + y >= 2", "x - y = 0", "x <= 1", "2x + y >= 3"}, true, 2},
        {"-0,75 a + 20 b - 0,5 c + 6 d",
            {"0,25 a - 8 b - c + 9 d <= 0", "0,5 a - 12 b - 0,5 c + 3 d <= 0", "c <= 1"}, true, -1.25},
        {"10 a - 57 b - 9 c - 24 d", {"0,5 a - 5,5 b - 2,5 c + 9 d <= 0", "0,5 a - 1,5 b - 0,5 c + d <= 0", "a <= 1"}, false, -1},
    };
    for (const auto& c : cases) {
        const auto r = solve(QString::fromLatin1(c.objective), c.lines, c.minimum);
        ASSERT_TRUE(r->s.Optimal) << c.objective;
        EXPECT_NEAR(double(r->s.OptimalValue), c.value, 1e-12) << c.objective;
        for (std::size_t j = 1; j < r->s.Solution.size(); ++j)
            EXPECT_GE(r->s.Solution[j], 0) << c.objective << " column " << j;
    }
}

// Ties: in pricing the lowest column wins; in the ratio test the sequences (value,
// inverse row) / alpha decide, and ratios within 1e-10 of each other count as equal. At
// the first pivot the inverse is the identity, so of two rows with equal ratios the
// later one (after sorting) leaves, and only that row gets a price. Both orders of the
// lines are given, so in one of them the earlier row has the ratio 1e-11 smaller.
TEST(LpSolve, TiesInPricingAndInTheRatioTest)
{
    const auto pricing = solve("x + y", {"x + y <= 4"}, false);
    ASSERT_TRUE(pricing->s.Optimal);
    EXPECT_NEAR(pricing->value("x"), 4, 1e-12);
    EXPECT_NEAR(pricing->value("y"), 0, 1e-12);

    const QStringList cases[] = {{"x <= 2", "x + y <= 2"}, {"x + y <= 2", "x <= 2"},
        {"x + y <= 2", "x <= 1.99999999999"}, {"x <= 1.99999999999", "x + y <= 2"}};
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join(", ").toStdString());
        const auto r = solve("x", lines, false);
        ASSERT_TRUE(r->s.Optimal);
        EXPECT_NEAR(r->value("x"), 2, 1e-9);
        EXPECT_NEAR(r->value("y"), 0, 1e-12);
        EXPECT_NEAR(double(r->s.DualPrices[1]), 0, 1e-12);
        EXPECT_NEAR(std::abs(double(r->s.DualPrices[2])), 1, 1e-12);
    }
}
