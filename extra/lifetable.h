#pragma once
// The actuarial model of the finance topic: two built-in Dutch life tables (survivors
// of 10,000,000 births for men and women), the table in use, the values derived from
// it at an interest rate and the present values of the life-insurance tab. Module
// state that lives as long as the program and is never saved.
//
// Indexing: sex 1 men, sex 2 women (index 0 unused); ages 0 .. 117.
#include <array>
#include <optional>

#include <QString>

#include "formula/extended.h"

inline constexpr int LifeTableLastAge = 117;
inline constexpr int LifeTableAges = LifeTableLastAge + 1;
inline constexpr int LifeTableCount = 2;

using TLifeColumn = std::array<Extended, LifeTableAges>;
using TLifeArrays = std::array<TLifeColumn, 3>; // [sex 1..2][age]

// "Nederland 76-80" and "Nederland 90-94".
QString LifeTableName(int index);
// The note both life tabs show: only the published rows are exact.
extern const QString LifeTableApproximationNote;

// The ages at which the built-in tables hold published values; the survivors at other
// ages are interpolated with constant mortality between two of them.
bool IsPublishedAge(int index, int sex, int age);
// Survivors of a built-in table (index 0 or 1).
const TLifeColumn& BuiltInLifeTable(int index, int sex);

// Working arrays.
extern TLifeArrays LifeTable;     // l(x) of the table in use; 76-80 at start
extern TLifeArrays CommutationD;  // D(x) = l(x) v^x
extern TLifeArrays CommutationN;  // N(x) = D(x) + ... + D(116)
extern TLifeArrays SurvivorYears; // T(x) = l(x) + ... + l(116)
extern TLifeArrays DeathsPerYear; // d(x) = l(x) - l(x+1)

// Copies a built-in table into LifeTable (0: 76-80, 1: 90-94; others change nothing);
// the derived arrays keep their values until ComputeCommutationValues.
void SelectLifeTable(int index);
void ComputeCommutationValues(Extended interestPercent);

// Present values at age 0 per person alive at the contract age; NoValue when no one
// is alive at the contract age (the division by l(c) has no value).
Extended LifeAnnuityValue(int sex, int contractAge, int fromAge, int toAge);
Extended PureEndowmentValue(int sex, int contractAge, int age);
Extended TermInsuranceValue(int sex, int contractAge, int fromAge, Extended interestPercent, int toAge);

// ---- the life-insurance tab's valuation -----------------------------------------------
struct TLifeContract {
    int ValuationAge = 40, ContractAge = 40;
    Extended Interest = 4;
    Extended SinglePremium = 0;
    Extended Premium = 0;
    int PremiumFrom = 40, PremiumTo = 60;
    Extended Payment = 0;
    int PaymentAge = 70;
    Extended Annuity = 0;
    int AnnuityFrom = 61, AnnuityTo = 110;
    Extended DeathPayment = 0;
    int DeathFrom = 40, DeathTo = 65;
};
// Values at the valuation age; an absent value has none (no survivors at the contract age).
struct TLifeValues {
    Extended SinglePremium = 0; // the same for both sexes
    std::optional<Extended> Premiums[3], Payment[3], Annuity[3], DeathPayment[3], Total[3];
};
// None when the interest factor has no power at the valuation age. Uses the
// commutation values of the last computation.
std::optional<TLifeValues> ValueLifeContract(const TLifeContract& c);

// ---- the survival graphs ---------------------------------------------------------------
enum TSurvivalCurve { scSurvivors, scDeaths, scDeathRate, scMarginal };
// The value in percent of a curve for a sex at an age; none where it has no value
// (outside 0 .. 117, the death rate where no one is alive, the marginal curve left of
// M or where no one is alive at M).
std::optional<Extended> SurvivalValue(int kind, int sex, int age, int marginalAge);
// The marginal age the graphs use: 1 .. 116.
int ClampMarginalAge(int age);
// T(M)/l(M), none where l(M) is 0.
std::optional<Extended> MarginalLifeExpectancy(int sex, int marginalAge);
