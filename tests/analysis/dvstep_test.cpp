// The step unit of the first-order equation window: the three methods in x and in y,
// runs in one and two directions, their records and their replay.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/dvstep.h"
#include "formula/functie.h"
#include "formula/interpreter.h"
#include "plotting/compilefun.h"
#include "plotting/topicdocs.h"

namespace {

const TSlopeFunction kGrowth = [](Extended, Extended y, Extended& k) {
    k = y;
    return true;
};

// √(1 − t): defined only up to t = 1.
const TSlopeFunction kRoot = [](Extended t, Extended, Extended& k) {
    if (t > 1)
        return false;
    k = std::sqrt(1 - t);
    return true;
};

TEST(DiffEqStep, FirstStepOfGrowthByEveryMethodInXAndInY)
{
    struct Case {
        int method;
        bool xOnly;
        long double x, y;
    } cases[] = {
        {0, true, 0.1L, 1.1L},
        {1, true, 0.1L, 1.105L},
        {2, true, 0.1L, 1.10517083333333333L},
        {0, false, 0.1L, 1.1L},
        {1, false, 0.0954545454545454545L, 1.1L},
        {2, false, 0.0953102453102453102L, 1.1L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " xOnly " << c.xOnly);
        Extended nx = -7, ny = -7;
        bool yUp = true, xUp = true;
        ASSERT_TRUE(berekenvolgendepunt(kGrowth, {c.method, 0.1L, c.xOnly}, 0, 1, nx, ny, yUp, xUp));
        EXPECT_NEAR(static_cast<double>(nx), static_cast<double>(c.x), 1e-15);
        EXPECT_NEAR(static_cast<double>(ny), static_cast<double>(c.y), 1e-15);
        EXPECT_TRUE(xUp && yUp);
    }
}

TEST(DiffEqStep, StepInYFollowsTheMotionAndFailsWithoutChangingThePoint)
{
    // y' = 1/(x - 1) left of x = 1 going down in y: steep, so it steps in y, and the
    // directions follow where the curve went.
    const TSlopeFunction pole = [](Extended x, Extended, Extended& k) {
        if (x == 1)
            return false;
        k = 1 / (x - 1);
        return true;
    };
    Extended nx = 0, ny = 0;
    bool yUp = true, xUp = false;
    ASSERT_TRUE(berekenvolgendepunt(pole, {0, 0.1L, false}, 0.9L, 0, nx, ny, yUp, xUp));
    EXPECT_NEAR(static_cast<double>(ny), 0.1, 1e-15);
    EXPECT_NEAR(static_cast<double>(nx), 0.9 + 0.1 / -10.0, 1e-15);
    EXPECT_TRUE(yUp);
    EXPECT_FALSE(xUp);

    // A vanishing intermediate slope of a step in y fails; the point stays as it was.
    const TSlopeFunction vanishing = [](Extended x, Extended, Extended& k) {
        k = x == 0 ? 2 : 0;
        return true;
    };
    nx = ny = 42;
    EXPECT_FALSE(berekenvolgendepunt(vanishing, {1, 0.1L, false}, 0, 0, nx, ny, yUp, xUp));
    EXPECT_EQ(nx, 42);
    EXPECT_EQ(ny, 42);

    // "&Beste X" never turns the directions round, even on a steep curve.
    yUp = false;
    xUp = true;
    ASSERT_TRUE(berekenvolgendepunt(kGrowth, {0, 0.1L, true}, 0, 5, nx, ny, yUp, xUp));
    EXPECT_FALSE(yUp);
    EXPECT_TRUE(xUp);
    EXPECT_NEAR(static_cast<double>(nx), 0.1, 1e-15);
}

TEST(DiffEqRun, UndefinedStartIsRefusedAndIdleFinishLeavesNothing)
{
    const TSlopeFunction inverse = [](Extended, Extended y, Extended& k) {
        if (y == 0)
            return false;
        k = 1 / y;
        return true;
    };
    TSolutionRun run;
    EXPECT_FALSE(run.Start(inverse, {}, 0, 0, false, false));
    EXPECT_FALSE(run.Busy());
    EXPECT_FALSE(run.Step().forward);
    EXPECT_EQ(run.Count(), 0);
    EXPECT_FALSE(run.Finish());

    // A run ended before its first step leaves no record.
    ASSERT_TRUE(run.Start(kGrowth, {}, 0, 1, false, false));
    EXPECT_FALSE(run.Finish());
    EXPECT_FALSE(run.Busy());
}

TEST(DiffEqRun, FormulaRunEndsWhereTheDerivativeStopsExisting)
{
    // Through the real formula: √(1 − t) from (0.95, 0), Euler, one direction.
    auto doc = tdvobject::Create();
    doc->Formula = tfunctie::CreateFromText(QStringLiteral("sqrt(1-t)"));
    CompileFunction(*doc->Formula, *doc->Axes, false);
    ASSERT_TRUE(doc->Formula->Compiled.HasCode());
    TSolutionRun run;
    ASSERT_TRUE(run.Start(FormulaSlope(*doc->Formula), {0, 0.1L, false}, 0.95L, 0, false, false));
    auto first = run.Step();
    ASSERT_TRUE(first.forward);
    EXPECT_FALSE(first.ended);
    EXPECT_NEAR(static_cast<double>(first.forward->x1), 1.05, 1e-15);
    EXPECT_NEAR(static_cast<double>(first.forward->y1), 0.1 * std::sqrt(0.05), 1e-15);
    auto second = run.Step();
    EXPECT_FALSE(second.forward);
    EXPECT_TRUE(second.ended);
    auto record = run.Finish();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->count, 2);
    EXPECT_EQ(record->method, 0);
}

TEST(DiffEqRun, TwoBranchesRunApartAndEndOnlyWhenBothStop)
{
    // Start at t = 0.85, step 0.1 in x: the forward branch dies at its third step
    // (t = 1.05), the backward one runs on.
    TSolutionRun run;
    ASSERT_TRUE(run.Start(kRoot, {0, 0.1L, true}, 0.85L, 0, false, true));
    for (int i = 0; i < 2; ++i) {
        auto out = run.Step();
        ASSERT_TRUE(out.forward && out.backward);
        EXPECT_GT(out.forward->x1, out.forward->x0);
        EXPECT_LT(out.backward->x1, out.backward->x0);
    }
    auto third = run.Step();
    EXPECT_FALSE(third.forward);
    EXPECT_TRUE(third.backward);
    EXPECT_FALSE(third.ended);
    EXPECT_TRUE(run.Busy());

    // A reversed start in segment mode: the first branch goes left and the second
    // right; the run ends when the right one, alone left, fails.
    ASSERT_TRUE(run.Start(kRoot, {0, 0.1L, true}, 0.95L, 0, true, true));
    EXPECT_FALSE(run.Forward().xUp);
    EXPECT_TRUE(run.Backward().xUp);
}

TEST(DiffEqRun, ReplayRedrawsExactlyTheRunsCurveInBothDirections)
{
    for (bool two : {false, true}) {
        for (int method : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "two " << two << " method " << method);
            TSolutionRun run;
            ASSERT_TRUE(run.Start(kGrowth, {method, -0.2L, false}, 0.5L, 1, true, two));
            std::vector<TCurvePiece> drawn;
            for (int i = 0; i < 5; ++i) {
                auto out = run.Step();
                if (out.forward)
                    drawn.push_back(*out.forward);
                if (out.backward)
                    drawn.push_back(*out.backward);
            }
            auto record = run.Finish();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->count, 5);
            EXPECT_EQ(record->twoDirections, two);
            std::vector<TCurvePiece> replayed;
            ReplaySolution(*record, kGrowth, [&](const TCurvePiece& p) { replayed.push_back(p); });
            ASSERT_EQ(replayed.size(), drawn.size());
            // The replay draws branch by branch, the run interleaved them.
            std::vector<TCurvePiece> ordered;
            for (std::size_t i = 0; i < drawn.size(); i += two ? 2 : 1)
                ordered.push_back(drawn[i]);
            if (two)
                for (std::size_t i = 1; i < drawn.size(); i += 2)
                    ordered.push_back(drawn[i]);
            for (std::size_t i = 0; i < ordered.size(); ++i) {
                EXPECT_EQ(replayed[i].x0, ordered[i].x0);
                EXPECT_EQ(replayed[i].y1, ordered[i].y1);
                EXPECT_EQ(replayed[i].x1, ordered[i].x1);
            }
        }
    }
}

// A grid of slopes, row by row: each slope and its flag bit for bit what one
// evaluation at (t, y) gives, at abscissas and heights that are no doubles, at the
// undefined places, and where the values leave the double range on the way.
TEST(DiffEqField, GridSlopesEqualOneEvaluationEach)
{
    std::vector<Extended> ts, ys;
    for (int i = 0; i <= 300; ++i)
        ts.push_back(-3 + i * 0.02L); // 0 among them
    for (int j = 0; j <= 12; ++j)
        ys.push_back(-2 + j / 3.0L);
    ys.push_back(0);
    ys.push_back(1e400L);
    ys.push_back(-1e-400L);
    auto doc = tdvobject::Create();
    for (const char* text : {"y/t", "sqrt(y-t)", "t*y^2-sin(y)", "ln(t*y)", "e^(800y)/e^(800y-1)+t", "y-y+t",
             "if(y<t;y;t^2)"}) {
        SCOPED_TRACE(text);
        auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
        CompileFunction(*f, *doc->Axes, false);
        ASSERT_TRUE(f->Compiled.HasCode());
        std::vector<Extended> slopes;
        std::vector<bool> defined;
        FieldSlopes(*f, ts, ys, slopes, defined);
        ASSERT_EQ(slopes.size(), ts.size() * ys.size());
        const TSlopeFunction one = FormulaSlope(*f);
        int mismatches = 0, definedCount = 0;
        for (size_t j = 0; j < ys.size(); ++j)
            for (size_t i = 0; i < ts.size(); ++i) {
                Extended k = 0;
                const bool d = one(ts[i], ys[j], k);
                const size_t at = j * ts.size() + i;
                definedCount += d;
                if (d != defined[at] || (d && std::memcmp(&k, &slopes[at], 10) != 0))
                    ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(definedCount, 0);
        EXPECT_EQ(ThirdVariableValue, ys.back()); // as the last single evaluation leaves it
    }
}

} // namespace

// ---------------------------------------------------------------------------------
// Second order and systems, through compiled formulas as the windows use them.

TEST(SecondOrderStep, FirstStepOfMinusYByEveryMethod)
{
    auto doc = tsecdvobject::Create();
    doc->Formula = tfunctie::CreateFromText(QStringLiteral("-y"));
    CompileFunction(*doc->Formula, *doc->Axes, false);
    const TSecondOrderFunction f = SecondOrderFormula(*doc->Formula);
    struct Case {
        int method;
        bool xOnly;
        long double x, y, p;
    } cases[] = {
        {2, true, 0.1L, 0.0998333333333333333L, 0.995004166666666667L},
        {2, false, 0.100167500000000000L, 0.1L, 0.994987437500000000L},
        {0, true, 0.1L, 0.1L, 1.0L},
        {1, true, 0.1L, 0.1L, 0.995L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " xOnly " << c.xOnly);
        TSecondOrderPoint s{0, 0, 1};
        ASSERT_TRUE(SecondOrderStep(f, c.method, 0.1L, c.xOnly, s));
        EXPECT_NEAR(double(s.x), double(c.x), 1e-6);
        EXPECT_NEAR(double(s.y), double(c.y), 1e-6);
        EXPECT_NEAR(double(s.p), double(c.p), 1e-6);
    }
    // The step in y, to more digits.
    TSecondOrderPoint s{0, 0, 1};
    ASSERT_TRUE(SecondOrderStep(f, 2, 0.1L, false, s));
    EXPECT_NEAR(double(s.x), 0.1001675, 1e-7);
    EXPECT_NEAR(double(s.p), 0.9949874, 1e-7);
}

TEST(SecondOrderStep, FailureLeavesThePointAndEndsTheReplay)
{
    // y'' = 1/(x - 0.25): undefined once a step reaches x = 0.25.
    const TSecondOrderFunction f = [](Extended x, Extended, Extended, Extended& v) {
        if (x >= 0.25L - 1e-12L)
            return false;
        v = 1 / (x - 0.25L);
        return true;
    };
    TSecondOrderPoint s{0.2L, 1, 0.1L};
    EXPECT_FALSE(SecondOrderStep(f, 1, 0.1L, true, s));
    EXPECT_EQ(s.x, 0.2L);
    EXPECT_EQ(s.y, 1);

    tsecsolve r;
    r.x = 0;
    r.y = 0;
    r.p = 0.5L;
    r.method = 0;
    r.xOnly = true;
    r.steps = 10;
    r.step = 0.1L;
    int drawn = 0;
    EXPECT_EQ(ReplaySecondOrder(r, f, [&](const TCurvePiece&) { ++drawn; }), 3);
    EXPECT_EQ(drawn, 3);
}

TEST(SystemStep, FirstStepsFromTheDefaultDocumentAndHeunAtTheNewT)
{
    auto doc = tlindvobject::Create();
    for (auto* f : {doc->FormulaX.get(), doc->FormulaY.get()}) {
        t_assen names;
        names.HorzName = QStringLiteral("t");
        names.ThirdName = QStringLiteral("x");
        names.FourthName = QStringLiteral("y");
        CompileFunction(*f, names, false);
    }
    const TSystemFunction fg = SystemFormulas(*doc->FormulaX, *doc->FormulaY);
    TSystemPoint rk{doc->TStart, doc->XStart, doc->YStart};
    ASSERT_TRUE(SystemStep(fg, 2, 0.1L, rk));
    EXPECT_NEAR(double(rk.t), 0.1, 1e-15);
    EXPECT_NEAR(double(rk.x), 0.995004166666666, 1e-12);
    EXPECT_NEAR(double(rk.y), -0.0998333333333333, 1e-12);
    TSystemPoint euler{0, 1, 0};
    ASSERT_TRUE(SystemStep(fg, 0, 0.1L, euler));
    EXPECT_NEAR(double(euler.x), 1.0, 1e-15);
    EXPECT_NEAR(double(euler.y), -0.1, 1e-15);

    // x' = t, y' = 0: the predicted slope is taken at t + h.
    const TSystemFunction ramp = [](Extended t, Extended, Extended, Extended& dx, Extended& dy) {
        dx = t;
        dy = 0;
        return true;
    };
    TSystemPoint heun{0, 0, 0};
    ASSERT_TRUE(SystemStep(ramp, 1, 0.1L, heun));
    EXPECT_NEAR(double(heun.x), 0.005, 1e-15);

    const TSystemFunction pole = [](Extended, Extended x, Extended, Extended& dx, Extended& dy) {
        if (x == 0)
            return false;
        dx = 1 / x;
        dy = 0;
        return true;
    };
    TSystemPoint stuck{0, 0, 0};
    EXPECT_FALSE(SystemStep(pole, 2, 0.1L, stuck));
    EXPECT_EQ(stuck.t, 0);
}
