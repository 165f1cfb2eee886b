/*
 * Checks the two built-in life tables and the values derived from them, from commutation columns
 * up to whole contracts and survival curves. SelectLifeTable fills the global LifeTable, and
 * ComputeCommutationValues turns it into the D and N columns for an interest rate in percent. The
 * order matters: choosing a table alone leaves the derived columns as they were. The present value
 * functions take no table or column, so their results depend on the last calls to these two. Sex
 * is 1 for men and 2 for women throughout.
 */
#include <gtest/gtest.h>

#include "extra/lifetable.h"
#include "formula/numbertext.h"

namespace {

// The model is program-wide state: every test starts from the 76-80 table at 4 %.
class LifeTables : public ::testing::Test {
protected:
    // The table has to be selected first, because the commutation values are computed from it.
    // TearDown repeats both calls so that a test that changed the table or the rate leaves nothing
    // behind for tests outside this fixture.
    void SetUp() override
    {
        SelectLifeTable(0);
        ComputeCommutationValues(4);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(LifeTables, PublishedRowsAreExactAndColumnsAreWhole)
{
    EXPECT_EQ(BuiltInLifeTable(0, 1)[65], 7673360);
    EXPECT_EQ(BuiltInLifeTable(1, 2)[113], 1);
    EXPECT_EQ(BuiltInLifeTable(0, 1)[108], 0);
    struct TCase {
        int index, sex, age;
        double survivors;
    };
    const TCase rows[] = {
        {0, 1, 1, 9997901}, {0, 2, 5, 9991406}, {1, 1, 20, 9946704}, {1, 2, 40, 9863108}, {0, 1, 60, 8496374},
        {0, 2, 80, 5689663}, {1, 1, 90, 795376}, {1, 2, 100, 137612}, {0, 1, 107, 48}, {0, 2, 109, 3},
        {1, 1, 107, 2}, {1, 2, 113, 1},
    };
    for (const TCase& r : rows) {
        EXPECT_EQ(double(BuiltInLifeTable(r.index, r.sex)[std::size_t(r.age)]), r.survivors)
            << r.index << " " << r.sex << " " << r.age;
        EXPECT_TRUE(IsPublishedAge(r.index, r.sex, r.age));
    }
    EXPECT_FALSE(IsPublishedAge(0, 1, 30));
    // The last age with survivors, by table and then by sex - 1: in table 0 men reach 107 and
    // women 109.
    const int lastAges[2][2] = {{107, 109}, {107, 113}};
    for (int index = 0; index < 2; ++index)
        for (int sex = 1; sex <= 2; ++sex) {
            const TLifeColumn& l = BuiltInLifeTable(index, sex);
            EXPECT_EQ(l[0], 10000000);
            // Stops one age short because each step also reads x + 1. Equal neighbours are
            // allowed, since 0 follows 0 once nobody is left.
            for (int x = 0; x < LifeTableLastAge; ++x) {
                EXPECT_EQ(l[std::size_t(x)], std::round(l[std::size_t(x)])) << x;
                EXPECT_LE(l[std::size_t(x) + 1], l[std::size_t(x)]) << index << " " << sex << " " << x;
            }
            const int last = lastAges[index][sex - 1];
            EXPECT_GT(l[std::size_t(last)], 0);
            for (int x = last + 1; x <= LifeTableLastAge; ++x)
                EXPECT_EQ(l[std::size_t(x)], 0) << x;
        }
}

TEST_F(LifeTables, CommutationValuesAtNoInterest)
{
    ComputeCommutationValues(0);
    for (int sex = 1; sex <= 2; ++sex)
        for (int x = 0; x <= LifeTableLastAge; ++x) {
            // At a rate of 0 the discount factor is 1 at every age, so D is simply the survivors
            // and N their summed years.
            EXPECT_EQ(CommutationD[std::size_t(sex)][std::size_t(x)], LifeTable[std::size_t(sex)][std::size_t(x)]);
            EXPECT_EQ(CommutationN[std::size_t(sex)][std::size_t(x)], SurvivorYears[std::size_t(sex)][std::size_t(x)]);
        }
    // A range of one age, at the contract age itself, is a single payment made at once and so
    // worth 1.
    for (int c : {0, 40, 65, 100, 107})
        EXPECT_NEAR(double(LifeAnnuityValue(1, c, c, c)), 1, 1e-15) << c;
    EXPECT_EQ(DeathsPerYear[1][LifeTableLastAge], 0);
}

TEST_F(LifeTables, PresentValuesAtTheEdges)
{
    EXPECT_EQ(PureEndowmentValue(1, 40, 117), 0);
    EXPECT_GT(PureEndowmentValue(1, 40, 116 - 10), 0);
    EXPECT_EQ(TermInsuranceValue(1, 40, 115, 4, 117), 0);
    // Beyond 116 the annuity sums no further; below 0 it starts at 0.
    EXPECT_EQ(LifeAnnuityValue(2, 40, 50, 117), LifeAnnuityValue(2, 40, 50, 116));
    EXPECT_EQ(LifeAnnuityValue(2, 0, -5, 10), LifeAnnuityValue(2, 0, 0, 10));
    // A range that ends before it starts sums nothing and gives 0, which differs from the NoValue
    // below.
    EXPECT_EQ(LifeAnnuityValue(1, 40, 60, 50), 0);
    // No one alive at the contract age: no value instead of a division by zero.
    EXPECT_EQ(LifeAnnuityValue(1, 109, 109, 110), NoValue);
    EXPECT_EQ(PureEndowmentValue(1, 109, 110), NoValue);
    EXPECT_EQ(TermInsuranceValue(1, 109, 109, 4, 110), NoValue);
    // Every death is paid once over a whole life at no interest.
    ComputeCommutationValues(0);
    EXPECT_NEAR(double(TermInsuranceValue(2, 0, 0, 0, 116)), 1, 1e-15);
}

TEST_F(LifeTables, SelectingATableLeavesTheDerivedValues)
{
    const Extended d40 = CommutationD[1][40];
    SelectLifeTable(1);
    EXPECT_EQ(LifeTable[1][65], 8190015);
    EXPECT_EQ(CommutationD[1][40], d40);
    SelectLifeTable(7); // no such table: nothing changes
    EXPECT_EQ(LifeTable[1][65], 8190015);
    ComputeCommutationValues(4);
    EXPECT_NE(CommutationD[1][40], d40);
}

TEST_F(LifeTables, ContractValuation)
{
    TLifeContract c;
    c.SinglePremium = 1000;
    auto v = ValueLifeContract(c);
    ASSERT_TRUE(v);
    EXPECT_EQ(FixedText(v->SinglePremium, 2).toStdString(), "1000.00");
    // Ten years at 4 % multiply a single premium by 1.04^10 = 1.480244, so 1000 becomes 1480.24;
    // survival plays no part.
    c.ValuationAge = c.ContractAge + 10;
    v = ValueLifeContract(c);
    EXPECT_EQ(FixedText(v->SinglePremium, 2).toStdString(), "1480.24");
    // A premium only at the contract age, and a payment then, are worth their amount.
    c = TLifeContract();
    c.Premium = 250;
    c.PremiumFrom = c.PremiumTo = c.ContractAge;
    c.Payment = 300;
    c.PaymentAge = c.ContractAge;
    v = ValueLifeContract(c);
    // Premiums count as positive and the payment as negative: 250 - 300 = -50, the same for both
    // sexes.
    for (int s = 1; s <= 2; ++s) {
        EXPECT_NEAR(double(*v->Premiums[s]), 250, 1e-9);
        EXPECT_NEAR(double(*v->Payment[s]), 300, 1e-9);
        EXPECT_NEAR(double(*v->Total[s]), -50, 1e-9);
    }
    // A contract where no man is alive: his values have none, hers do.
    c = TLifeContract();
    c.ContractAge = 109;
    v = ValueLifeContract(c);
    EXPECT_FALSE(v->Premiums[1]);
    EXPECT_FALSE(v->Total[1]);
    // Table 0 still has 3 women alive at 109, while its last man is 107.
    EXPECT_TRUE(v->Total[2]);
}

TEST_F(LifeTables, SurvivalCurves)
{
    // Survivors are a percentage of the 10000000 at birth, so 7673360 gives 76.73. The last
    // argument is the age where the marginal curve starts: 65 itself is 100 % and 64 has no value.
    EXPECT_EQ(FixedText(*SurvivalValue(scSurvivors, 1, 65, 65), 2).toStdString(), "76.73");
    EXPECT_NEAR(double(*SurvivalValue(scMarginal, 1, 65, 65)), 100, 1e-12);
    EXPECT_FALSE(SurvivalValue(scMarginal, 1, 64, 65));
    EXPECT_FALSE(SurvivalValue(scDeathRate, 1, 110, 65));
    EXPECT_FALSE(SurvivalValue(scSurvivors, 1, 118, 65));
    EXPECT_EQ(ClampMarginalAge(200), 116);
    EXPECT_EQ(ClampMarginalAge(0), 1);
    EXPECT_FALSE(SurvivalValue(scMarginal, 1, 112, 112)); // no man alive at 112
    EXPECT_FALSE(MarginalLifeExpectancy(1, 200));
    ASSERT_TRUE(MarginalLifeExpectancy(2, 65));
    EXPECT_GT(*MarginalLifeExpectancy(2, 65), *MarginalLifeExpectancy(1, 65));
}

} // namespace
