/*
 * Holds two life tables for men and women and values insurance contracts and survival curves with
 * them. Columns are interpolated once from a few fixed rows, and the selected table is copied into
 * the shared LifeTable. ComputeCommutationValues derives the other shared arrays from it for one
 * interest rate, so it must run after every change of table or rate and before the valuation
 * functions. Those functions return values discounted to age 0 per person alive at the contract
 * age, which ValueLifeContract moves to the valuation age.
 */
#include "extra/lifetable.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/numerics.h"

namespace {

// The published rows of the two tables: survivors at the given age for 76-80 men,
// 76-80 women, 90-94 men and 90-94 women. Only these rows are real data; the ages
// between them are filled in below, so that the full published tables can replace
// this block later.
struct TPublishedRow {
    int Age;
    long long Survivors[4];
};
constexpr TPublishedRow PublishedRows[] = {
    {0, {10000000, 10000000, 10000000, 10000000}},
    {1, {9997901, 9998281, 9998187, 9998779}},
    {5, {9989510, 9991406, 9990940, 9993896}},
    {20, {9925471, 9955505, 9946704, 9967997}},
    {40, {9728299, 9838176, 9762527, 9863108}},
    {60, {8496374, 9260724, 8852127, 9303855}},
    {65, {7673360, 8861301, 8190015, 8932990}},
    {80, {3384880, 5689663, 3930374, 6177870}},
    {90, {680916, 1795482, 795376, 2281106}},
    {100, {13919, 46383, 7406, 137612}},
};
// The last age with survivors of each column and its survivors.
struct TLastRow {
    int Age;
    long long Survivors;
};
constexpr TLastRow LastRows[4] = {{107, 48}, {109, 3}, {107, 2}, {113, 1}};

// Men and women of one table are neighbours: index 1 with sex 2 gives column 3.
int ColumnOf(int index, int sex) { return index * 2 + (sex - 1); }

// A column from its published rows: constant mortality between two of them,
// round(l(a) (l(b)/l(a))^((x - a)/(b - a))), and 0 after the last age.
TLifeColumn BuildColumn(int column)
{
    struct TPoint {
        int Age;
        Extended L;
    };
    std::vector<TPoint> points;
    for (const TPublishedRow& r : PublishedRows)
        points.push_back({r.Age, Extended(r.Survivors[column])});
    // The last row closes the final stretch, so the ages above 100 are interpolated too.
    points.push_back({LastRows[column].Age, Extended(LastRows[column].Survivors)});
    TLifeColumn l{};
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const TPoint a = points[k], b = points[k + 1];
        // Stops before b, which is the start of the next stretch; the very last point has no next
        // stretch and is stored after the loop.
        for (int x = a.Age; x < b.Age; ++x) {
            bool defined = true;
            const Extended share = RealPower(b.L / a.L, Extended(x - a.Age) / (b.Age - a.Age), defined);
            // In column 0, age 3 lies halfway between ages 1 and 5: 9997901 times the root of
            // 9989510 / 9997901, rounded to 9993705.
            l[std::size_t(x)] = std::round(a.L * share);
        }
    }
    l[std::size_t(points.back().Age)] = points.back().L;
    return l;
}

const std::array<TLifeColumn, 4>& Columns()
{
    // Built at the first call, so it is ready even while the global LifeTable is being
    // initialised. The references handed out stay valid until the program ends.
    static const std::array<TLifeColumn, 4> columns{BuildColumn(0), BuildColumn(1), BuildColumn(2), BuildColumn(3)};
    return columns;
}

bool ValidSex(int sex) { return sex == 1 || sex == 2; }

Extended Survivors(int sex, int age)
{
    // Ages outside the table have no survivors; sex is not checked here, so callers must do that
    // first.
    return age >= 0 && age <= LifeTableLastAge ? LifeTable[std::size_t(sex)][std::size_t(age)] : 0;
}

TLifeArrays StartTable()
{
    // Row 0 stays zero because the arrays are indexed by sex itself, 1 or 2.
    TLifeArrays t{};
    t[1] = BuiltInLifeTable(0, 1);
    t[2] = BuiltInLifeTable(0, 2);
    return t;
}

} // namespace

const QString LifeTableApproximationNote =
    QStringLiteral("Tafel benaderd: exact op 0, 1, 5, 20, 40, 60, 65, 80, 90 en 100 jaar");

TLifeArrays LifeTable = StartTable();
TLifeArrays CommutationD{};
TLifeArrays CommutationN{};
TLifeArrays SurvivorYears{};
TLifeArrays DeathsPerYear{};

QString LifeTableName(int index)
{
    return index == 1 ? QStringLiteral("Nederland 90-94") : QStringLiteral("Nederland 76-80");
}

bool IsPublishedAge(int index, int sex, int age)
{
    if (index < 0 || index >= LifeTableCount || !ValidSex(sex))
        return false;
    // The last age differs per column: 107 counts for the men of table 0 but not for the women,
    // whose last age is 109.
    if (LastRows[ColumnOf(index, sex)].Age == age)
        return true;
    return std::any_of(std::begin(PublishedRows), std::end(PublishedRows),
        [age](const TPublishedRow& r) { return r.Age == age; });
}

const TLifeColumn& BuiltInLifeTable(int index, int sex)
{
    // Bad arguments still give a column: the index goes to the nearest table and an unknown sex
    // reads as men.
    return Columns()[std::size_t(ColumnOf(std::clamp(index, 0, 1), ValidSex(sex) ? sex : 1))];
}

void SelectLifeTable(int index)
{
    if (index < 0 || index >= LifeTableCount)
        return;
    // Copies the columns only; the derived arrays keep the old table until
    // ComputeCommutationValues runs.
    for (int s = 1; s <= 2; ++s)
        LifeTable[std::size_t(s)] = BuiltInLifeTable(index, s);
}

void ComputeCommutationValues(Extended interestPercent)
{
    for (std::size_t s = 1; s <= 2; ++s) {
        Extended a = 1;
        for (std::size_t x = 0; x <= LifeTableLastAge; ++x) {
            // Here a is the discount factor from age x to age 0; at 4 % it is 1 / 1.0816 for age
            // 2.
            CommutationD[s][x] = a * LifeTable[s][x];
            a = a / (interestPercent / 100 + 1);
        }
        // Runs downwards because both sums add to the entry one age higher. It starts one below
        // the last age, as that entry and its successor are both read.
        for (int x = LifeTableLastAge - 1; x >= 0; --x) {
            const std::size_t i = std::size_t(x);
            SurvivorYears[s][i] = SurvivorYears[s][i + 1] + LifeTable[s][i];
            DeathsPerYear[s][i] = LifeTable[s][i] - LifeTable[s][i + 1];
            CommutationN[s][i] = CommutationN[s][i + 1] + CommutationD[s][i];
        }
    }
}

Extended LifeAnnuityValue(int sex, int contractAge, int fromAge, int toAge)
{
    if (!ValidSex(sex) || contractAge > 116 || contractAge < 0)
        return 0;
    // Distinguishes a value that cannot exist, as nobody reaches the contract age, from the plain
    // 0 for invalid arguments or an empty period.
    if (Survivors(sex, contractAge) == 0)
        return NoValue;
    // The sum reads index toAge + 1, so toAge must stay one below the highest index used.
    toAge = std::min(toAge, 116);
    fromAge = std::max(fromAge, 0);
    if (toAge < fromAge)
        return 0;
    const TLifeColumn& n = CommutationN[std::size_t(sex)];
    // The difference of two tail sums is the sum of CommutationD from fromAge up to and including
    // toAge.
    return (n[std::size_t(fromAge)] - n[std::size_t(toAge) + 1]) / Survivors(sex, contractAge);
}

Extended PureEndowmentValue(int sex, int contractAge, int age)
{
    if (!ValidSex(sex) || contractAge < 0 || contractAge > 116 || age < 0 || age > 116)
        return 0;
    if (Survivors(sex, contractAge) == 0)
        return NoValue;
    // At 0 % this is just the chance of survival: for men of table 0 from 40 to 65, 7673360 /
    // 9728299, about 0.789.
    return CommutationD[std::size_t(sex)][std::size_t(age)] / Survivors(sex, contractAge);
}

Extended TermInsuranceValue(int sex, int contractAge, int fromAge, Extended interestPercent, int toAge)
{
    if (!ValidSex(sex) || contractAge < 0 || contractAge > LifeTableLastAge)
        return 0;
    if (Survivors(sex, contractAge) == 0)
        return NoValue;
    toAge = std::min(toAge, 116);
    fromAge = std::max(fromAge, 0);
    if (fromAge > toAge)
        return 0;
    bool defined = true;
    // Starts at the full discount back to age 0, matching the scale of CommutationD, and then
    // grows by one year per step.
    Extended e = RealPower(1 + interestPercent / 100, fromAge, defined);
    if (!defined)
        return NoValue;
    Extended sum = 0;
    // The death in the year from age k to k + 1 is discounted from age k.
    for (int k = fromAge; k <= toAge; ++k) {
        sum += DeathsPerYear[std::size_t(sex)][std::size_t(k)] / e;
        e *= 1 + interestPercent / 100;
    }
    return sum / Survivors(sex, contractAge);
}

std::optional<TLifeValues> ValueLifeContract(const TLifeContract& c)
{
    // A value that does not exist (a commutation value without a value, a NaN of a
    // discount factor 1/0 at -100 %) is none, never a NAN on the screen.
    const auto existing = [](Extended value) -> std::optional<Extended> {
        if (!std::isfinite(value) || std::fabs(value) >= NoValue)
            return std::nullopt;
        return value;
    };
    const Extended f = 1 + c.Interest / 100;
    bool defined = true;
    // The values below are discounted to age 0, and g brings them forward: a payment at 65 valued
    // at 40 is left with 25 years of discount.
    const Extended g = RealPower(f, c.ValuationAge, defined);
    if (!defined)
        return std::nullopt;
    bool premiumDefined = true;
    TLifeValues v;
    // The single premium is paid for certain at the contract age, so only interest applies and no
    // chance of survival.
    v.SinglePremium = RealPower(f, c.ValuationAge - c.ContractAge, premiumDefined) * c.SinglePremium;
    if (!premiumDefined || !existing(v.SinglePremium))
        return std::nullopt;
    const auto scaled = [g, existing](Extended amount, Extended value) -> std::optional<Extended> {
        // Tested before multiplying, because NoValue times a small amount could pass for an
        // ordinary number.
        if (!existing(value))
            return std::nullopt;
        return existing(amount * g * value);
    };
    for (int s = 1; s <= 2; ++s) {
        v.Premiums[s] = scaled(c.Premium, LifeAnnuityValue(s, c.ContractAge, c.PremiumFrom, c.PremiumTo));
        v.Payment[s] = scaled(c.Payment, PureEndowmentValue(s, c.ContractAge, c.PaymentAge));
        v.Annuity[s] = scaled(c.Annuity, LifeAnnuityValue(s, c.ContractAge, c.AnnuityFrom, c.AnnuityTo));
        v.DeathPayment[s] =
            scaled(c.DeathPayment, TermInsuranceValue(s, c.ContractAge, c.DeathFrom, c.Interest, c.DeathTo));
        // One missing part leaves the total empty, while the parts that do exist are still
        // returned. Premiums count as income and the benefits are subtracted.
        if (v.Premiums[s] && v.Payment[s] && v.Annuity[s] && v.DeathPayment[s])
            v.Total[s] =
                existing(v.SinglePremium + *v.Premiums[s] - *v.Payment[s] - *v.Annuity[s] - *v.DeathPayment[s]);
    }
    return v;
}

int ClampMarginalAge(int age)
{
    return std::clamp(age, 1, 116);
}

std::optional<Extended> SurvivalValue(int kind, int sex, int age, int marginalAge)
{
    if (!ValidSex(sex) || age < 0 || age > LifeTableLastAge)
        return std::nullopt;
    const std::size_t s = std::size_t(sex), a = std::size_t(age);
    const Extended l0 = LifeTable[s][0];
    switch (kind) {
    case scSurvivors:
        return l0 > 0 ? std::optional<Extended>(100 * LifeTable[s][a] / l0) : std::nullopt;
    case scDeaths:
        // Deaths here are a share of those alive at age 0; the death rate below divides the same
        // deaths by those still alive at that age.
        return l0 > 0 ? std::optional<Extended>(100 * DeathsPerYear[s][a] / l0) : std::nullopt;
    case scDeathRate:
        if (LifeTable[s][a] == 0)
            return std::nullopt;
        return 100 * DeathsPerYear[s][a] / LifeTable[s][a];
    case scMarginal: {
        const int m = ClampMarginalAge(marginalAge);
        const Extended lm = LifeTable[s][std::size_t(m)];
        // The marginal curve starts at 100 % at age m and has no value before it.
        if (age < m || lm == 0)
            return std::nullopt;
        return 100 * LifeTable[s][a] / lm;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Extended> MarginalLifeExpectancy(int sex, int marginalAge)
{
    if (!ValidSex(sex))
        return std::nullopt;
    const std::size_t m = std::size_t(ClampMarginalAge(marginalAge));
    const Extended l = LifeTable[std::size_t(sex)][m];
    if (l == 0)
        return std::nullopt;
    // Adds up the survivors from age m onwards, so each year counts in full for everyone alive at
    // its start.
    return SurvivorYears[std::size_t(sex)][m] / l;
}
