/*
 * Checks which ticks and labels the plot axes get for a range, from a whole pair of axes down to
 * the text of one label. Tests either go through ticks(), which runs ComputeTicks on fresh axes
 * and hands back the axes with the returned flags, or call a single building step directly. The
 * lists are then flattened by valuesOf and labelsOf for comparison. CurrentProfile and the decimal
 * separator are global, so a test that changes one puts it back before it compares results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "formula/globals.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/ticks.h"

namespace {

// Narrows Extended to double so that a list can be compared with literals. Exact comparison of the
// result is kept to whole numbers; fractions such as 0.2 are compared with a tolerance.
std::vector<double> valuesOf(const TTickList& ticks)
{
    std::vector<double> v;
    for (const tstreep& t : ticks)
        v.push_back(static_cast<double>(t.Value));
    return v;
}

QStringList labelsOf(const TTickList& ticks)
{
    QStringList l;
    for (const tstreep& t : ticks)
        l << t.LabelText;
    return l;
}

// Owns the axes, so the tick lists stay readable for as long as the result is kept. A temporary
// would take its lists with it.
struct Ticked {
    std::unique_ptr<t_assen> axes = t_assen::Create();
    bool logXUsed = false, logYUsed = false, ok = false;
};

// logX and logY are requests; logXUsed and logYUsed report what ComputeTicks decided. The two can
// differ, as for 1 to 10 in the log test below.
Ticked ticks(int w, int h, Extended x0, Extended x1, Extended y0, Extended y1, bool logX = false, bool logY = false)
{
    Ticked t;
    t.ok = t.axes->ComputeTicks(w, h, x0, x1, y0, y1, logX, logY, t.logXUsed, t.logYUsed);
    return t;
}

TEST(AutomaticTicks, TypicalRanges)
{
    const struct {
        Extended min, max;
        std::vector<double> values;
    } cases[] = {
        {0, 5, {1, 2, 3, 4}},                           // whole-number steps, no tick at either end
        {-5, 5, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}},   // a negative whole minimum is itself a tick
        {-1, 100, {0, 20, 40, 60, 80}},                 // step from the share [0, 100]
        {0, 1, {0, 0.2, 0.4, 0.6, 0.8}},
        {100, 200, {120, 140, 160, 180}},
        {-0.2L, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.min));
        const Ticked t = ticks(500, 400, c.min, c.max, -1, 1);
        EXPECT_TRUE(t.ok);
        const std::vector<double> got = valuesOf(t.axes->HorzTicks);
        // Stops here on a length mismatch, because the loop would otherwise read past the end of
        // the expected values.
        ASSERT_EQ(got.size(), c.values.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.values[i], 1e-12);
    }
}

TEST(AutomaticTicks, ZeroHasNoLabelAndTheMinusFollowsTheDirectionSwitch)
{
    tinstelobject profile;
    const struct {
        tinstelobject* profile;
        bool leftToRight;
        const char* minusFive;
    } cases[] = {{nullptr, true, "- 5"}, {&profile, false, "5 -"}, {&profile, true, "- 5"}};
    // A null profile must give the same text as a profile with the switch on: both expect "- 5".
    for (const auto& c : cases) {
        profile.left_to_right = c.leftToRight;
        CurrentProfile = c.profile;
        const Ticked t = ticks(500, 400, -5, 5, -1, 1);
        // Reset before the checks, since the pointer refers to a local profile that is gone after
        // this test.
        CurrentProfile = nullptr;
        const QStringList labels = labelsOf(t.axes->HorzTicks);
        EXPECT_EQ(labels.at(0), c.minusFive);
        // The ticks run from -5 to 4, so index 5 is the value 0 and index 6 is the value 1.
        EXPECT_EQ(labels.at(5), "");
        EXPECT_EQ(labels.at(6), "1");
    }
}

TEST(AutomaticTicks, VerticalCountFollowsTheAspectRatio)
{
    // Ten horizontal ticks in 500 x 400 ask for Round(1.25 * 7.5 + 1) = 10 vertical
    // ticks: on [0, 100] that is a step of 10. A taller area asks for 5: a step of 30.
    const Ticked wide = ticks(500, 400, -5, 5, 0, 100);
    ASSERT_EQ(wide.axes->HorzTicks.size(), 10u);
    EXPECT_EQ(valuesOf(wide.axes->VertTicks), (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // 500 / 1000 gives Round(0.5 * 7.5 + 1) = Round(4.75) = 5.
    const Ticked tall = ticks(500, 1000, -5, 5, 0, 100);
    EXPECT_EQ(valuesOf(tall.axes->VertTicks), (std::vector<double>{0, 30, 60, 90}));
}

TEST(AutomaticTicks, VerticalLabelsStartWithABlankExceptOnALogAxis)
{
    const Ticked t = ticks(500, 400, -5, 5, -3, 3);
    for (const tstreep& tick : t.axes->VertTicks)
        if (!tick.LabelText.isEmpty())
            EXPECT_TRUE(tick.LabelText.startsWith(' ')) << tick.LabelText.toStdString();
    const Ticked log = ticks(500, 400, -5, 5, 1, 1000, false, true);
    EXPECT_TRUE(log.logYUsed);
    // contains() compares whole entries, so a label " 10" with a leading blank would fail.
    EXPECT_TRUE(labelsOf(log.axes->VertTicks).contains("10"));
}

TEST(LogTicks, MoreThanAboutOneDecadeGetsLogarithmicTicks)
{
    const Ticked t = ticks(500, 400, 1, 100, -1, 1, true);
    EXPECT_TRUE(t.logXUsed);
    EXPECT_EQ(valuesOf(t.axes->HorzTicks),
        (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // Of the 17 ticks, the ones at 5, 10 and 50 carry text; the others keep an empty label, which
    // leaves the rows of separators.
    EXPECT_EQ(labelsOf(t.axes->HorzTicks).join('|'), "|||5|||||10||||50||||");

    const Ticked one = ticks(500, 400, 1, 10, -1, 1, true);
    // One decade is too little for a log axis. The values 2 to 9 would look the same either way,
    // so the flag is what tells the two cases apart.
    EXPECT_FALSE(one.logXUsed);
    EXPECT_EQ(valuesOf(one.axes->HorzTicks), (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(LogTicks, DecadesOutsideThePowerTableGetNone)
{
    TTickList list;
    MakeLogTicks(list, 1e-60L, 1e-38L);
    ASSERT_FALSE(list.empty());
    EXPECT_GE(list.front().Value, 1e-40L);
    // The list still holds the ticks of the previous call, so an empty result also shows that old
    // contents are cleared.
    MakeLogTicks(list, 1e50L, 1e60L);
    EXPECT_TRUE(list.empty());
    MakeLogTicks(list, 0, 100); // not positive: nothing
    EXPECT_TRUE(list.empty());
}

TEST(UserTicks, IntervalOriginAndTheirFallback)
{
    const struct {
        Extended origin, interval, min, max;
        std::vector<double> values; // empty: the automatic ticks
    } cases[] = {
        {NoValue, 0.5L, 0, 5, {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5}}, // from the automatic first tick
        {0.25L, 1, 0, 5, {0.25, 1.25, 2.25, 3.25, 4.25}},
        {0, 1, -5, 5, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}}, // the minimum itself is a tick
        {1e12L, 1, 0, 3.5L, {0, 1, 2, 3}},                 // a far origin is not walked
        {NoValue, 0.5L, 0, 20, {}},                         // more than 20 ticks
        {0, 10, 0, 5, {}},                                  // fewer than 3
        {0, -1, 0, 5, {}},                                  // a step that is not positive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.interval));
        auto a = t_assen::Create();
        // Without this switch the origin and interval would not be what is tested. When they are
        // unusable, the automatic ticks must appear instead.
        a->UserTicks = true;
        a->HorzTickOrigin = c.origin;
        a->HorzTickInterval = c.interval;
        bool lx, ly;
        a->ComputeTicks(500, 400, c.min, c.max, -1, 1, false, false, lx, ly);
        std::vector<double> expected = c.values;
        // For example, 0 to 20 in steps of 0.5 needs about 40 ticks, so the automatic list is
        // expected. It is computed here for the same range and has to equal what ComputeTicks
        // chooses for a width of 500.
        if (expected.empty()) {
            TTickList automatic;
            Extended first, step;
            int count;
            MakeAutomaticTicks(7, 17, 62, false, c.min, c.max, automatic, first, step, count);
            expected = valuesOf(automatic);
        }
        const std::vector<double> got = valuesOf(a->HorzTicks);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-9);
    }
}

TEST(UserTicks, ATinyIntervalStopsAt501Ticks)
{
    TTickList list;
    // A step of 1e-6 on [0, 1] would mean about a million ticks. The direct call shows that
    // MakeUserTicks caps the list itself and does not switch to automatic ticks.
    MakeUserTicks(0, 1e-6L, list, 0, 1);
    EXPECT_EQ(list.size(), 501u);
    EXPECT_EQ(list.front().LabelText, "");
}

TEST(DegenerateRanges, AreRefusedOrBoundedAndAlwaysReturn)
{
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    // Usable means a finite, positive width that is large enough: 1e-11 is refused, 5e-10 is
    // accepted. With a 64-bit mantissa 1e18 + 1 still differs from 1e18, while 1e20 + 1 rounds
    // back to 1e20 and leaves no width.
    const struct {
        Extended min, max;
        bool usable;
    } cases[] = {
        {3, 3, false}, {0, 1e-11L, false}, {5, 0, false}, {nan, 1, false}, {0, inf, false},
        {std::numeric_limits<Extended>::lowest(), std::numeric_limits<Extended>::max(), false}, // the width overflows
        {0, 5e-10L, true}, {-1e4000L, 1e4000L, true}, {1e30L, 1e30L + 2e12L, true}, {-1e-300L, 1e-300L, false},
        {1e18L, 1e18L + 1, true}, {1e20L, 1e20L + 1, false}, {-7e-10L, 2e-10L, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.min));
        const auto start = std::chrono::steady_clock::now();
        // The verdict must depend on the range alone, so a narrow area and one of zero width give
        // the same answer as a normal one.
        for (int w : {500, 8, 0}) {
            const Ticked t = ticks(w, 400, c.min, c.max, c.min, c.max);
            EXPECT_EQ(t.ok, c.usable);
            if (!c.usable) {
                EXPECT_TRUE(t.axes->HorzTicks.empty() && t.axes->VertTicks.empty());
            }
            EXPECT_LE(t.axes->HorzTicks.size(), 1000u);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
    // A range with zero gets zero as a tick, however wide.
    const Ticked huge = ticks(500, 400, -1e4000L, 1e4000L, -1, 1);
    // Looks at the Extended values themselves, because 1e4000 does not fit in the double that
    // valuesOf returns.
    bool hasZero = false;
    for (const tstreep& t : huge.axes->HorzTicks)
        hasZero = hasZero || t.Value == 0;
    EXPECT_TRUE(hasZero);
}

TEST(AutomaticTicks, RetriesEndWhenNothingChangesAnyMore)
{
    TTickList list;
    Extended first, step;
    int count;
    // Whole-number steps stay crowded while the unit-step limit allows them; the
    // first nice step after them (from the row of counts below 1) fits.
    EXPECT_TRUE(MakeAutomaticTicks(7, 33, 125, false, -98, -80, list, first, step, count));
    // The ticks are -96, -94 and so on to -82, which makes 8; both ends, -98 and -80, stay free.
    EXPECT_EQ(first, -96);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(count, 8);
    // Here that nice step is crowded too, and every further round would be the same:
    // the last list is kept.
    EXPECT_FALSE(MakeAutomaticTicks(7, 16, 55, false, -98.5L, -90, list, first, step, count));
    // Step 1 gives -98 to -91, again 8 ticks. Count and list must still agree although the call
    // reports failure.
    EXPECT_EQ(step, 1);
    EXPECT_EQ(count, 8);
    EXPECT_EQ(static_cast<int>(list.size()), count);
}

TEST(NiceStepTable, RowsByDesiredCount)
{
    const struct {
        int desired;
        Extended scaled;
        int step;
    } cases[] = {
        {1, 12.5L, 10}, {1, 23, 20}, {1, 120, 70}, {2, 60, 25}, {2, 96.9L, 40}, {3, 80, 25}, {4, 80, 25},
        {4, 49.99L, 10}, {5, 14, 2}, {5, 15, 5}, {6, 17, 5}, {6, 70, 20}, {7, 41, 10}, {7, 18.9L, 2},
        {0, 110, 20}, {9, 23, 2}, {-1, 60, 10}, {8, 109.5L, 10},
    };
    for (const auto& c : cases) {
        // Starts at a value that is not in the table, so a call that writes nothing is noticed.
        int step = -1;
        NiceStepFromTable(c.desired, step, c.scaled);
        EXPECT_EQ(step, c.step) << c.desired << " " << static_cast<double>(c.scaled);
    }
    int untouched = 77;
    // A scaled value below the first entry of the row leaves the step as the caller set it.
    NiceStepFromTable(1, untouched, 5);
    EXPECT_EQ(untouched, 77);
}

TEST(NiceTicks, FirstTickLiesJustInsideTheRange)
{
    Extended first, step;
    MakeNiceTicks(7, 0.03L, 0.95L, first, step);
    EXPECT_NEAR(static_cast<double>(step), 0.2, 1e-15);
    EXPECT_NEAR(static_cast<double>(first), 0.2, 1e-15);
    MakeNiceTicks(5, -1234, -1000, first, step);
    EXPECT_EQ(step, 50);
    // The multiples of 50 around -1234 are -1250 and -1200; the first one inside the range is
    // taken.
    EXPECT_EQ(first, -1200);
}

TEST(TickLabels, GeneralTextCutAndEmptyForZero)
{
    const struct {
        Extended value;
        const char* label;
    } cases[] = {
        {0, ""}, {2.5L, "2.5"}, {1e-5L, "1E-5"}, {-2.5L, "- 2.5"}, {1.0L / 3, "0.3333333333333"},
        {-1.23456789012345L, "- 1.23456789012"}, {1e20L, "1E20"},
    };
    for (const auto& c : cases) {
        tstreep t;
        t.Value = c.value;
        // A zero value leaves length alone, so -1 must survive. Otherwise length is one more than
        // the text: "2.5" gives 4.
        int length = -1;
        FormatTickLabel(t, length);
        EXPECT_EQ(t.LabelText, c.label);
        // The limit of 15 includes the minus and its blank, so "- 1.23456789012" keeps fewer
        // digits than a positive number would.
        EXPECT_LE(t.LabelText.size(), 15);
        if (c.value != 0)
            EXPECT_EQ(length, t.LabelText.size() + 1);
        else
            EXPECT_EQ(length, -1);
    }
    SetDecimalSeparator(',');
    tstreep t;
    t.Value = 0.5L;
    int length;
    FormatTickLabel(t, length);
    SetDecimalSeparator('.');
    EXPECT_EQ(t.LabelText, "0,5");
}

TEST(PiFractions, Reduced)
{
    const struct {
        int k, d, num, den;
    } cases[] = {
        {6, 8, 3, 4}, {4, 6, 2, 3}, {3, 6, 1, 2}, {-2, 4, -1, 2}, {8, 4, 2, 1}, {2, 8, 1, 4}, {5, 5, 1, 1},
        {-3, 2, -3, 2}, {-5, 4, -5, 4}, {5, 6, 5, 6}, {-9, 6, -3, 2}, {12, 8, 3, 2},
    };
    for (const auto& c : cases) {
        int num, den;
        // The sign stays in the numerator and the denominator stays positive: -9/6 becomes -3/2.
        // Whole multiples keep denominator 1, as 8/4 becomes 2/1.
        ReducePiFraction(c.k, c.d, num, den);
        EXPECT_EQ(num, c.num) << c.k << "/" << c.d;
        EXPECT_EQ(den, c.den) << c.k << "/" << c.d;
    }
}

TEST(FillAutoTicks, GivesStartAndStepForTheListWindow)
{
    TTickList list;
    FillAutoTicks(list, -3, 3);
    ASSERT_GE(list.size(), 2u);
    // The start is read from the first tick and the step from the difference of the first two, so
    // at least two ticks are needed.
    EXPECT_EQ(list[1].Value - list[0].Value, 1);
    EXPECT_EQ(list[0].Value, -3);
}

} // namespace
