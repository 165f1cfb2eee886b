/*
 * Checks how an interval is cut into strips, what six summing rules make of them, and the helpers
 * that draw parabolas and shifted primitives. Start sets the interval, Next gives a strip, a
 * summer's Add takes it, and Advance moves on and answers true after the last one. TSingleRuleSum
 * follows one rule and ends as NoValue on a failure, while TAreaFunctions keeps six sums side by
 * side and drops a failing rule without stopping the others.
 */
#include <gtest/gtest.h>

#include "formula/bytecode.h"
#include "compiledformula.h"
#include "samplecases.h"
#include "formula/functie.h"
#include "topics/areamodel.h"

namespace {

// Runs rule `rule` (page "Oppervlakte") over [a0, a1] with step h; answers the sum and
// the strip widths.
Extended RunSingle(const tfunctie& f, TAreaRule rule, Extended a0, Extended a1, Extended h,
    std::vector<Extended>* widths = nullptr)
{
    TAreaRandom random(1);
    TAreaRun run;
    run.Start(a0, a1, h);
    TSingleRuleSum sum;
    sum.Rule = rule;
    // The guard keeps a run that never ends from hanging the test.
    for (int guard = 0; guard < 100000; ++guard) {
        const TAreaStrip s = run.Next(random);
        sum.Add(f, s, run.Forward, random);
        if (widths)
            widths->push_back(s.W);
        if (run.Advance(s))
            break;
    }
    return sum.Sum;
}

TEST(AreaModel, SixRulesOnAStraightLine)
{
    auto f = CompiledFormula("x");
    // Ten strips on y = x: Links gives (0 + 0.1 + ... + 0.9) * 0.1 = 0.45 and Rechts 0.55; the
    // other three are exact on a line.
    const struct {
        TAreaRule rule;
        double sum;
    } cases[] = {{TAreaRule::Links, 0.45}, {TAreaRule::Midden, 0.5}, {TAreaRule::Rechts, 0.55},
        {TAreaRule::Trapezium, 0.5}, {TAreaRule::Simpson, 0.5}};
    for (const auto& c : cases)
        EXPECT_NEAR(static_cast<double>(RunSingle(*f, c.rule, 0, 1, 0.1L)), c.sum, 1e-15)
            << static_cast<int>(c.rule);
    // Random lies between Links and Rechts.
    const Extended r = RunSingle(*f, TAreaRule::Random, 0, 1, 0.1L);
    EXPECT_GE(r, 0.45L);
    EXPECT_LE(r, 0.55L);

    // Page "Opp. functie" gives the same sums side by side.
    TAreaFunctions all;
    // Flags and Sums follow the order of TAreaRule. Random, number 3, is off, so its sum stays 0.
    all.Reset({true, true, true, false, true, true});
    TAreaRandom random(1);
    TAreaRun run;
    run.Start(0, 1, 0.1L);
    for (;;) {
        const TAreaStrip s = run.Next(random);
        all.Add(*f, s, random);
        if (run.Advance(s))
            break;
    }
    const double expect[] = {0.45, 0.5, 0.55, 0, 0.5, 0.5};
    for (int i = 0; i < AreaRuleCount; ++i)
        EXPECT_NEAR(static_cast<double>(all.Sums[i]), expect[i], 1e-15) << i;

    auto square = CompiledFormula("x^2");
    // Doubles near 1/3 lie about 5.6e-17 apart, so this tolerance demands the very double 1.0 / 3.
    EXPECT_NEAR(static_cast<double>(RunSingle(*square, TAreaRule::Simpson, 0, 1, 0.5L)), 1.0 / 3, 1e-18);
}

TEST(AreaModel, StripWidthsAndBackwardRuns)
{
    auto one = CompiledFormula("1");
    std::vector<Extended> w;
    RunSingle(*one, TAreaRule::Links, 0, 1, 0.3L, &w);
    // Three strips of 0.3 leave 0.1, and the last strip is cut to that rest.
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], 0.3L);
    EXPECT_EQ(w[2], 0.3L);
    EXPECT_NEAR(static_cast<double>(w[3]), 0.1, 1e-15);

    w.clear();
    // The step stays positive; a1 below a0 makes the widths, and so the area, negative.
    EXPECT_NEAR(static_cast<double>(RunSingle(*one, TAreaRule::Links, 1, 0, 0.1L, &w)), -1, 1e-15);
    EXPECT_EQ(w.size(), 10u);
    for (Extended x : w)
        EXPECT_LT(x, 0);

    // A random step stays inside the interval and still ends at a1.
    TAreaRandom random(7);
    TAreaRun run;
    run.RandomStep = true;
    run.Start(0, 1, 0.25L);
    int strips = 0;
    // The break skips the increment, so strips ends one below the number taken. Four full strips
    // would give 3; more than 3 shows that widths were shortened.
    for (;; ++strips) {
        const TAreaStrip s = run.Next(random);
        EXPECT_LE(s.W, 0.25L);
        if (run.Advance(s))
            break;
    }
    EXPECT_EQ(run.A, 1);
    EXPECT_GT(strips, 3);
}

TEST(AreaModel, FixedRandomSource)
{
    auto f = CompiledFormula("x");
    TAreaRandom random;
    // The sample lies at 0 + 0.5 * 1, so the sum is f(0.5) * 1 = 0.5.
    random.Override = [] { return 0.5L; };
    TSingleRuleSum sum;
    sum.Rule = TAreaRule::Random;
    sum.Add(*f, {0, 1}, true, random);
    EXPECT_EQ(sum.Sum, 0.5L);
}

TEST(AreaModel, UndefinedValues)
{
    auto root = CompiledFormula("sqrt(x)");
    // sqrt(-1) fails in the first strip, and that makes the whole sum NoValue, although later
    // strips have values.
    EXPECT_EQ(RunSingle(*root, TAreaRule::Links, -1, 1, 0.1L), NoValue);
    TAreaFunctions all;
    all.Reset({true, true, true, true, true, true});
    TAreaRandom random(3);
    TAreaRun run;
    run.Start(-1, 1, 0.1L);
    for (;;) {
        const TAreaStrip s = run.Next(random);
        all.Add(*root, s, random);
        if (run.Advance(s))
            break;
    }
    // The strip from -1 to -0.9 lies wholly left of 0, so each rule fails there wherever it
    // samples, and is switched off.
    for (int i = 0; i < AreaRuleCount; ++i) {
        EXPECT_TRUE(all.Failed[i]) << i;
        EXPECT_FALSE(all.On[i]) << i;
    }
}

// The strips' values are evaluated together; every sum, every strip's values and every
// stop are bit for bit what one evaluation per abscissa gives, random draws included.
TEST(AreaModel, SumsEqualOneEvaluationPerAbscissa)
{
    // Forward with a half strip at the end (1.95 / 0.1 = 19.5), backward, and with random widths.
    const struct {
        Extended a0, a1, h;
        bool randomStep;
    } runs[] = {{0.05L, 2, 0.1L, false}, {2, -1, 0.3L, false}, {-0.5L, 1.5L, 0.2L, true}};
    const auto one = [](const tfunctie& f, Extended x, bool& d) { return EvaluateFunction(f, d, x); };
    for (const TSampleCase& c : SampleCases()) {
        auto f = SampleFormula(c);
        for (const auto& run : runs) {
            SCOPED_TRACE(QStringLiteral("%1 from %2").arg(c.text).arg(double(run.a0)).toStdString());
            // Every rule on one page, and all of them side by side on the other.
            std::array<Extended, AreaRuleCount> single{};
            for (int rule = 0; rule < AreaRuleCount; ++rule) {
                TAreaRandom random(11);
                TAreaRun strips;
                strips.RandomStep = run.randomStep;
                strips.Start(run.a0, run.a1, run.h);
                TSingleRuleSum sum;
                sum.Rule = static_cast<TAreaRule>(rule);
                Extended expect = 0;
                bool valid = true;
                for (;;) {
                    const TAreaStrip s = strips.Next(random);
                    TAreaRandom again = random; // the draw the strip's sample takes
                    const TSingleStrip r = sum.Add(*f, s, strips.Forward, random, &strips);
                    const Extended a = s.A, b = s.A + s.W, m = (2 * a + s.W) / 2;
                    bool da = false, dm = false, db = false;
                    const Extended fa = one(*f, a, da), fm = one(*f, m, dm), fb = one(*f, b, db);
                    Extended e = 0;
                    bool d = false;
                    switch (sum.Rule) {
                    // Links means the lower abscissa, not the start of the strip: backward from 2
                    // with width -0.3, a is 2 and b is 1.7, so Links takes fb and Rechts fa.
                    case TAreaRule::Links: e = strips.Forward ? fa : fb; d = strips.Forward ? da : db; break;
                    case TAreaRule::Midden: e = fm; d = dm; break;
                    case TAreaRule::Rechts: e = strips.Forward ? fb : fa; d = strips.Forward ? db : da; break;
                    case TAreaRule::Random: e = one(*f, a + again.Next() * s.W, d); break;
                    // Trapezium needs both ends defined, Simpson the middle too.
                    case TAreaRule::Trapezium: e = (fa + fb) / 2; d = da && db; break;
                    case TAreaRule::Simpson: e = (fa + 4 * fm + fb) / 6; d = da && dm && db; break;
                    }
                    EXPECT_EQ(r.Defined, d);
                    // Simpson hands back three ordinates, the other rules one height E.
                    if (d && sum.Rule == TAreaRule::Simpson) {
                        EXPECT_TRUE(SameBits(r.Fa, fa) && SameBits(r.Fm, fm) && SameBits(r.Fb, fb));
                    } else if (d) {
                        EXPECT_TRUE(SameBits(r.E, e));
                    }
                    // One failed strip spoils the sum for good, but later strips are still checked
                    // one by one.
                    if (d && valid) {
                        // W is multiplied in before the division by 6; e * W would divide first
                        // and could differ in the last bits.
                        expect += sum.Rule == TAreaRule::Simpson ? (fa + 4 * fm + fb) * s.W / 6 : e * s.W;
                        // Extended may reach past a double's limit of about 1.8e308, so a sum that
                        // no longer fits a double counts as failed.
                        valid = std::isfinite(static_cast<double>(expect));
                    } else {
                        valid = false;
                    }
                    if (strips.Advance(s))
                        break;
                }
                EXPECT_TRUE(valid ? SameBits(sum.Sum, expect) : sum.Sum == NoValue) << rule;
                single[rule] = sum.Sum;
            }

            TAreaRandom random(5);
            TAreaRun strips;
            strips.RandomStep = run.randomStep;
            strips.Start(run.a0, run.a1, run.h);
            TAreaFunctions all;
            all.Reset({true, true, true, true, true, true});
            std::array<Extended, AreaRuleCount> expect{};
            std::array<bool, AreaRuleCount> on;
            on.fill(true);
            for (;;) {
                const TAreaStrip s = strips.Next(random);
                // Copied anew for each strip, after Next and before Add, so that again yields the
                // number Add draws for the Random sample.
                TAreaRandom again = random;
                const auto took = all.Add(*f, s, random, &strips);
                const Extended a = s.A, b = s.A + s.W, m = (2 * a + s.W) / 2;
                bool da = false, dm = false, db = false, dr = false;
                const Extended fa = one(*f, a, da), fm = one(*f, m, dm), fb = one(*f, b, db);
                const Extended fr = on[3] ? one(*f, a + again.Next() * s.W, dr) : 0;
                // Links is taken at a and Rechts at b in either direction, where the single page
                // swaps them on a backward run. The closing comparison of the two pages therefore
                // leaves both out, and Random too, whose draws come from separate generators.
                const Extended area[AreaRuleCount] = {
                    fa * s.W, fm * s.W, fb * s.W, fr * s.W, (fa + fb) / 2 * s.W, (fa + 4 * fm + fb) * s.W / 6};
                const bool def[AreaRuleCount] = {da, dm, db, dr, da && db, da && dm && db};
                for (int i = 0; i < AreaRuleCount; ++i) {
                    // A rule takes a strip while it is on, defined there and its new sum fits a
                    // double. A refused area is not added, so the sum keeps its value from before
                    // the failing strip.
                    const bool takes = on[i] && def[i] && std::isfinite(static_cast<double>(expect[i] + area[i]));
                    EXPECT_EQ(took[i], takes) << i;
                    if (takes)
                        expect[i] += area[i];
                    else
                        on[i] = false;
                }
                if (strips.Advance(s))
                    break;
            }
            for (int i = 0; i < AreaRuleCount; ++i) {
                EXPECT_EQ(all.On[i], on[i]) << i;
                EXPECT_TRUE(SameBits(all.Sums[i], expect[i])) << i;
            }
            // The same strips give the same sum, bit for bit, on both pages.
            if (!run.randomStep)
                for (const TAreaRule rule : {TAreaRule::Midden, TAreaRule::Trapezium, TAreaRule::Simpson})
                    if (on[int(rule)])
                        EXPECT_TRUE(SameBits(single[int(rule)], all.Sums[int(rule)])) << int(rule);
        }
    }
}

// Values fetched ahead for one run are not taken into the next, even where its first
// strip is one fetched before: a formula changed in between (here its domain) counts.
TEST(AreaModel, NextRunDoesNotTakeTheValuesFetchedForTheLastOne)
{
    auto f = CompiledFormula("x+1");
    TAreaRandom random(1);
    TAreaRun run;
    TAreaFunctions all;
    TSingleRuleSum single;
    single.Rule = TAreaRule::Rechts;
    // The first run stops after the strip from 0, and the second starts at 0.25, where the first
    // would have gone on. With DomainTo at 0.1 its samples at 0.25, 0.375 and 0.5 are undefined;
    // values kept from before, 1.25, 1.375 and 1.5, would hide that.
    for (const Extended a0 : {0.0L, 0.25L}) {
        all.Reset({true, true, true, false, true, true});
        single.Reset();
        run.Start(a0, 1, 0.25L);
        const TAreaStrip s = run.Next(random);
        all.Add(*f, s, random, &run);
        single.Add(*f, s, run.Forward, random, &run);
        f->DomainTo = 0.1L;
    }
    for (int rule : {0, 1, 2, 4, 5})
        EXPECT_TRUE(all.Failed[rule]) << rule;
    EXPECT_FALSE(single.Valid());
}

TEST(AreaModel, CountFromStep)
{
    const struct {
        Extended a0, a1, h;
        // white is the expected answer: true where a whole number of steps fits, as 2 / 0.5 = 4,
        // and false for a step of zero or less.
        bool white;
        int count;
    } cases[] = {
        {0, 1, 0.1L, true, 10},
        {0, 2, 0.5L, true, 4},
        {0, 1, 0.3L, false, 0},   // 1/0,3 is not whole
        {0, 0.4L, 0.1L, false, 0}, // the rounded length is 0
        {0, 1, 0, false, 0},
        {0, 1, -0.1L, false, 0},
    };
    for (const auto& c : cases) {
        int count = 0;
        EXPECT_EQ(CountFromStep(c.a0, c.a1, c.h, count), c.white) << static_cast<double>(c.h);
        EXPECT_EQ(count, c.count);
    }
}

TEST(AreaModel, TrapeziumSplitAndSimpsonColumns)
{
    // The line from (0, -1) to (1, 3) crosses zero at 1 / (1 + 3); the second strip runs backward
    // from x = 2 to 1.
    EXPECT_EQ(TrapeziumZero(0, 1, -1, 3), 0.25L);
    EXPECT_EQ(TrapeziumZero(2, -1, 1, -1), 1.5L);

    const TParabola p = SimpsonParabola(0, 2, 0, 1, 4); // y = x^2
    EXPECT_NEAR(static_cast<double>(p.A), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.B), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.C), 0, 1e-15);
    // Column 10x + 10 and row 50 - 10y: columns 10 to 30 are x = 0 to 2, both ends included, so 21
    // rows.
    TAxesMapping m;
    m.XScale = 10;
    m.XUnitsPerPixel = 0.1L;
    m.XAtLeftEdge = -1;
    m.XOffset = 10;
    m.YScale = -10;
    m.YOffset = 50;
    auto rows = SimpsonColumns(p, m, 10, 30); // x from 0 to 2
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front(), 50);
    EXPECT_EQ(rows[10], 40); // x = 1
    EXPECT_EQ(rows.back(), 10);
    EXPECT_TRUE(SimpsonColumns(p, m, 30, 10).empty());
}

TEST(AreaModel, ShiftedPrimitivePassesThroughZero)
{
    auto F = CompiledFormula("x^2/2");
    const int before = F->Compiled.ConstantCount;
    auto s = ShiftPrimitive(*F, 2, true);
    // F(2) = 2 is taken off inside the copy's own code, so Shift stays 0 and the drawing has
    // nothing left to correct.
    EXPECT_EQ(s.C, 2);
    EXPECT_EQ(s.Shift, 0);
    const auto& code = s.F->Compiled.Code;
    ASSERT_GE(code.size(), 3u);
    const std::vector<std::uint8_t> tail(code.end() - 3, code.end());
    // before + 1 is the slot just past the constants F already had, so the new constant replaces
    // none of them.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(before + 1), 128, 0}));
    bool d = false;
    EXPECT_EQ(EvaluateFunction(*s.F, d, 2), 0);
    EXPECT_TRUE(d);
    EXPECT_EQ(EvaluateFunction(*s.F, d, 4), 6);
    // The original is untouched.
    EXPECT_EQ(EvaluateFunction(*F, d, 2), 2);

    // Without adjusting, or where F is undefined, nothing is taken off.
    EXPECT_EQ(ShiftPrimitive(*F, 2, false).C, 0);
    auto root = CompiledFormula("sqrt(x)");
    auto r = ShiftPrimitive(*root, -1, true);
    EXPECT_EQ(r.C, 0);
    EXPECT_EQ(r.F->Compiled.Code.size(), root->Compiled.Code.size());
}

TEST(AreaModel, FullConstantTableShiftsInTheDrawing)
{
    // The terms 1.1, 2.2, 3.3 and so on differ, so each takes a slot of its own and the table is
    // exactly full.
    QString text = "x";
    for (int i = 1; i <= MaxCodeSlot; ++i)
        text += "+" + QString::number(i) + "." + QString::number(i);
    auto F = CompiledFormula(text);
    ASSERT_EQ(F->Compiled.ConstantCount, MaxCodeSlot);
    bool d = false;
    const Extended f2 = EvaluateFunction(*F, d, 2);
    auto s = ShiftPrimitive(*F, 2, true);
    // With no slot left for another constant the code keeps its length, and F(2) comes back in
    // Shift for the mapping to apply.
    EXPECT_EQ(s.Shift, f2);
    EXPECT_EQ(s.F->Compiled.Code.size(), F->Compiled.Code.size());
    TAxesMapping m;
    m.YScale = -10;
    m.YOffset = 100;
    const TAxesMapping sm = ShiftedMapping(m, s.Shift);
    // F(2) must land on row 100, where the unshifted mapping puts y = 0.
    EXPECT_NEAR(static_cast<double>(sm.YScale * f2 + sm.YOffset), 100, 1e-9);
}

} // namespace

// Sums worked by hand where a rule is exact or its terms are: Simpson on a cubic, the
// trapezium and the midpoint on a line, and every rule on x^2 with two strips, where
// each rule gives a sum of its own.
TEST(AreaModel, SumsWorkedByHand)
{
    // On x^2 with h = 0.5, Links is (0 + 1/4) / 2, Rechts (1/4 + 1) / 2 and Trapezium their mean.
    const struct {
        const char* formula;
        TAreaRule rule;
        Extended a0, a1, h;
        double sum;
    } cases[] = {
        {"x^3", TAreaRule::Simpson, 0, 2, 1, 4},      // 1/4 + 15/4
        {"x^3", TAreaRule::Simpson, 0, 2, 0.5L, 4},
        {"x^3", TAreaRule::Simpson, 2, 0, 0.5L, -4},  // backwards
        {"3*x+1", TAreaRule::Trapezium, 0, 2, 0.5L, 8},
        {"3*x+1", TAreaRule::Midden, 0, 2, 0.5L, 8},
        {"3*x+1", TAreaRule::Links, 0, 2, 0.5L, 6.5},  // (1 + 2.5 + 4 + 5.5) / 2
        {"3*x+1", TAreaRule::Rechts, 0, 2, 0.5L, 9.5}, // (2.5 + 4 + 5.5 + 7) / 2
        {"x^2", TAreaRule::Links, 0, 1, 0.5L, 0.125},
        {"x^2", TAreaRule::Midden, 0, 1, 0.5L, 0.3125}, // (1/16 + 9/16) / 2
        {"x^2", TAreaRule::Rechts, 0, 1, 0.5L, 0.625},
        {"x^2", TAreaRule::Trapezium, 0, 1, 0.5L, 0.375},
        {"x^2", TAreaRule::Simpson, 0, 1, 0.5L, 1.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.formula << " rule " << int(c.rule) << " from " << double(c.a0));
        auto f = CompiledFormula(c.formula);
        EXPECT_NEAR(double(RunSingle(*f, c.rule, c.a0, c.a1, c.h)), c.sum, 1e-15);
    }

    // The same on the page with every rule side by side.
    auto square = CompiledFormula("x^2");
    TAreaFunctions all;
    // Random is off because its sum depends on the draws.
    all.Reset({true, true, true, false, true, true});
    TAreaRandom random(1);
    TAreaRun run;
    run.Start(0, 1, 0.5L);
    for (;;) {
        const TAreaStrip s = run.Next(random);
        all.Add(*square, s, random);
        if (run.Advance(s))
            break;
    }
    const double expect[] = {0.125, 0.3125, 0.625, 0, 0.375, 1.0 / 3};
    for (int i = 0; i < AreaRuleCount; ++i)
        EXPECT_NEAR(double(all.Sums[i]), expect[i], 1e-15) << i;
}
