/*
 * Advances numerical solutions of first-order equations, second-order equations and systems of
 * two, one step at a time, by Euler (method 0), Heun (1) or classical Runge-Kutta (any other
 * number). Formulas are wrapped as functions that report whether a value exists, and a step that
 * meets an undefined value fails. The first two kinds can switch to fixed steps in y where the
 * curve is steep, with direction flags carrying the sense of travel from step to step. A
 * TSolutionRun is started, stepped and finished, and yields a record holding only the start,
 * settings and step count; ReplaySolution recomputes the same points from it. The formula wrappers
 * pass extra variables through shared globals, so evaluations must not overlap.
 */
#include "analysis/dvstep.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formula/functie.h"
#include "formula/interpreter.h"

namespace {
// A step in y divides by the slopes: below this they count as vanishing.
constexpr Extended TinySlope = 1e-20L;
} // namespace

TSlopeFunction FormulaSlope(const tfunctie& formula)
{
    // The formula is captured by reference and must outlive the returned function. Only h travels
    // as an argument; y goes through the global, which is set at every call because another
    // evaluation may have changed it.
    return [&formula](Extended h, Extended y, Extended& slope) {
        ThirdVariableValue = y;
        bool defined = false;
        slope = EvaluateFunction(formula, defined, h);
        return defined;
    };
}

void FieldSlopes(const tfunctie& formula, const std::vector<Extended>& xs, const std::vector<Extended>& ys,
    std::vector<Extended>& slopes, std::vector<bool>& defined)
{
    const size_t n = xs.size();
    // The grid is stored row by row, one row per y: with 3 values in xs, the slope at xs[2], ys[1]
    // is at index 1 * 3 + 2 = 5.
    slopes.assign(n * ys.size(), NoValue);
    defined.assign(slopes.size(), false);
    if (n == 0)
        return;
    // The batch call needs a real array of bool; std::vector<bool> packs its values and cannot
    // supply a pointer to them.
    std::unique_ptr<bool[]> rowDefined(new bool[n]);
    for (size_t j = 0; j < ys.size(); ++j) {
        ThirdVariableValue = ys[j];
        Extended* row = slopes.data() + j * n;
        EvaluateFunctionBatch(formula, xs.data(), row, rowDefined.get(), static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            defined[j * n + i] = rowDefined[i];
    }
}

// Computes one step from (x, y). On false the new point and both direction flags are left as they
// were, so the caller still holds its last valid point.
bool berekenvolgendepunt(const TSlopeFunction& f, const TStepSettings& s, Extended x, Extended y,
    Extended& newX, Extended& newY, bool& yUp, bool& xUp)
{
    Extended k1, k2, k3, k4;
    if (!f(x, y, k1))
        return false;
    Extended nx, ny;
    // A slope of 1 or more in size switches to steps in y. With slope 4 and step 0.1, y moves 0.1
    // and x only 0.025, where a step in x would make y jump by 0.4. XOnly turns this off.
    if (!s.XOnly && std::fabs(k1) >= 1) {
        // The same method on dx/dy = 1/f: steep parts move in fixed steps of y.
        const auto usable = [&f](Extended at, Extended value, Extended& k) {
            // Each further slope is divided by, so an almost vanishing one fails the step just
            // like an undefined one. k1 needs no such test, being at least 1 in size here.
            return f(at, value, k) && std::fabs(k) >= TinySlope;
        };
        const Extended h = yUp ? s.Step : -s.Step;
        ny = y + h;
        switch (s.Method) {
        case 0:
            nx = x + h / k1;
            break;
        case 1:
            if (!usable(x + h / k1, y + h, k2))
                return false;
            nx = x + (h * 0.5L) * (1 / k1 + 1 / k2);
            break;
        default:
            if (!usable(x + (0.5L / k1) * h, y + 0.5L * h, k2))
                return false;
            if (!usable(x + (0.5L / k2) * h, y + 0.5L * h, k3))
                return false;
            if (!usable(x + h / k3, y + h, k4))
                return false;
            // The usual weights 1, 2, 2, 1 over 6, applied to the reciprocal slopes because x is
            // now the unknown.
            nx = x + (1 / k1 + 2 / k2 + 2 / k3 + 1 / k4) * h / 6;
            break;
        }
    } else {
        const Extended h = xUp ? s.Step : -s.Step;
        nx = x + h;
        switch (s.Method) {
        case 0:
            ny = y + h * k1;
            break;
        case 1:
            // Heun evaluates the slope again at the Euler point. For y' = y from y = 0.5 with h =
            // 0.1: k1 = 0.5, k2 = 0.55, so y becomes 0.5 + 0.05 * 1.05 = 0.5525, against 0.55 for
            // Euler.
            if (!f(x + h, y + h * k1, k2))
                return false;
            ny = y + (h * 0.5L) * (k1 + k2);
            break;
        default:
            if (!f(x + 0.5L * h, y + k1 * 0.5L * h, k2))
                return false;
            if (!f(x + 0.5L * h, y + k2 * 0.5L * h, k3))
                return false;
            if (!f(x + h, y + h * k3, k4))
                return false;
            ny = y + (k1 + 2 * k2 + 2 * k3 + k4) * h / 6;
            break;
        }
    }
    // The flags follow the movement just made, so the curve keeps its sense when the stepping
    // variable changes. With slope -2 and y going down 0.1, x rises 0.05, so xUp becomes true and
    // a later step in x goes right.
    if (!s.XOnly) {
        yUp = ny > y;
        xUp = nx > x;
    }
    newX = nx;
    newY = ny;
    return true;
}

bool TSolutionRun::Start(TSlopeFunction slope, const TStepSettings& settings, Extended x, Extended y,
    bool reversed, bool twoDirections)
{
    Extended k0;
    // Tested before anything is stored: a start point without a slope leaves the object as it was.
    if (!slope || !slope(x, y, k0))
        return false;
    slope_ = std::move(slope);
    settings_ = settings;
    startReversed_ = reversed;
    record_ = tsolve{};
    record_.x = x;
    record_.y = y;
    record_.step = settings.Step;
    record_.method = settings.Method;
    record_.xOnly = settings.XOnly;
    record_.xDirection = !reversed;
    // Going forward means x increasing, so y starts upward for a positive slope and downward for a
    // negative one. Slope -3 gives x up and y down; reversed gives x down and y up.
    record_.yDirection = k0 > 0 ? !reversed : reversed;
    record_.twoDirections = twoDirections;
    forward_ = Branch{x, y, record_.xDirection, record_.yDirection, true};
    // The second branch starts at the same point with both directions flipped. Without
    // twoDirections it counts as dead from the outset, so the forward branch alone decides when
    // the run ends.
    backward_ = Branch{x, y, !record_.xDirection, !record_.yDirection, twoDirections};
    count_ = 0;
    busy_ = true;
    return true;
}

bool TSolutionRun::stepBranch(Branch& b, std::optional<TCurvePiece>& piece)
{
    if (!b.alive)
        return false;
    Extended nx, ny;
    // A failed branch is never tried again and leaves piece empty; its position stays at the last
    // point reached.
    if (!berekenvolgendepunt(slope_, settings_, b.x, b.y, nx, ny, b.yUp, b.xUp)) {
        b.alive = false;
        return false;
    }
    piece = TCurvePiece{b.x, b.y, nx, ny};
    b.x = nx;
    b.y = ny;
    return true;
}

TSolutionRun::StepOutcome TSolutionRun::Step()
{
    StepOutcome out;
    if (!busy_)
        return out;
    // Counted before the attempt, so the total includes a step in which a branch fails. This does
    // no harm in a replay, which stops that branch at the same failure.
    ++count_;
    // The run ends once no branch is left: a dead branch counts as failed.
    if (!stepBranch(forward_, out.forward) && !backward_.alive) {
        out.ended = true;
        return out;
    }
    // Both branches may fail in one call, or the forward one may have failed earlier; either way
    // the run ends here once the backward branch fails too.
    if (backward_.alive && !stepBranch(backward_, out.backward) && !forward_.alive)
        out.ended = true;
    return out;
}

std::optional<tsolve> TSolutionRun::Progress() const
{
    // Before the first step, and once the run is no longer busy, there is nothing to record.
    if (!busy_ || count_ <= 0)
        return std::nullopt;
    tsolve r = record_;
    r.count = count_;
    return r;
}

std::optional<tsolve> TSolutionRun::Finish()
{
    // The record has to be taken first, because Progress returns nothing after busy_ is cleared.
    std::optional<tsolve> r = Progress();
    busy_ = false;
    return r;
}

void ReplaySolution(const tsolve& r, const TSlopeFunction& slope, const std::function<void(const TCurvePiece&)>& draw)
{
    const TStepSettings s{r.method, r.step, r.xOnly};
    const auto branch = [&](bool xUp, bool yUp) {
        Extended x = r.x, y = r.y;
        // The count is an upper limit for each branch. If forward failed at step 5 while backward
        // went on to 8, the count is 8 and the forward replay still draws just 4 pieces.
        for (int i = 0; i < r.count; ++i) {
            Extended nx, ny;
            if (!berekenvolgendepunt(slope, s, x, y, nx, ny, yUp, xUp))
                return;
            draw(TCurvePiece{x, y, nx, ny});
            x = nx;
            y = ny;
        }
    };
    // The directions are passed by value, so the flips made along the first branch do not affect
    // the second. This draws one branch completely before the other, while a run alternates
    // between them.
    branch(r.xDirection, r.yDirection);
    if (r.twoDirections)
        branch(!r.xDirection, !r.yDirection);
}

// ---------------------------------------------------------------------------------

TSecondOrderFunction SecondOrderFormula(const tfunctie& formula)
{
    return [&formula](Extended x, Extended y, Extended p, Extended& value) {
        // y and its derivative p reach the formula through two globals, set anew at each call; the
        // formula itself must outlive the returned function.
        ThirdVariableValue = y;
        FourthVariableValue = p;
        bool defined = false;
        value = EvaluateFunction(formula, defined, x);
        return defined;
    };
}

namespace {
// The step in x: y and p both move along x.
bool SecondOrderStepInX(const TSecondOrderFunction& f, int method, Extended h, Extended f0, const TSecondOrderPoint& s,
    Extended& xN, Extended& yN, Extended& pN)
{
    const Extended x = s.x, y = s.y, p = s.p;
    switch (method) {
    case 0:
        xN = x + h;
        yN = y + h * p;
        pN = p + h * f0;
        return true;
    case 1: {
        // Euler predictions for y and p together. Since p is the slope of y, its predicted value
        // pt serves as the second slope in the average for y.
        const Extended yt = y + h * p, pt = p + h * f0;
        Extended f1;
        if (!f(x + h, yt, pt, f1))
            return false;
        xN = x + h;
        yN = y + h * (p + pt) / 2;
        pN = p + h * (f0 + f1) / 2;
        return true;
    }
    default: {
        // g is half the step, so the usual factor h / 6 appears below as g / 3, and a full step as
        // 2 * g.
        const Extended g = h / 2;
        const Extended k1y = p, k1p = f0;
        Extended k2p, k3p, k4p;
        if (!f(x + g, y + g * k1y, p + g * k1p, k2p))
            return false;
        const Extended k2y = p + g * k1p;
        if (!f(x + g, y + g * k2y, p + g * k2p, k3p))
            return false;
        const Extended k3y = p + g * k2p;
        if (!f(x + 2 * g, y + 2 * g * k3y, p + 2 * g * k3p, k4p))
            return false;
        const Extended k4y = p + 2 * g * k3p;
        xN = x + 2 * g;
        yN = y + g * (k1y + 2 * k2y + 2 * k3y + k4y) / 3;
        pN = p + g * (k1p + 2 * k2p + 2 * k3p + k4p) / 3;
        return true;
    }
    }
}

// The step in y: dx/dy = 1/p and dp/dy = f/p.
bool SecondOrderStepInY(const TSecondOrderFunction& f, int method, Extended d, Extended f0, const TSecondOrderPoint& s,
    Extended& xN, Extended& yN, Extended& pN)
{
    const Extended x = s.x, y = s.y, p = s.p;
    switch (method) {
    case 0:
        yN = y + d;
        xN = x + d / p;
        pN = p + d * f0 / p;
        return true;
    case 1: {
        const Extended xt = x + d / p, pt = p + d * f0 / p;
        Extended f1;
        // The predicted p is a divisor below, so a step on which it all but vanishes fails. The
        // starting p is at least 1 in size, as SecondOrderStep sees to.
        if (!f(xt, y + d, pt, f1) || std::fabs(pt) < TinySlope)
            return false;
        yN = y + d;
        xN = x + (d / 2) * (1 / p + 1 / pt);
        pN = p + (d / 2) * (f0 / p + f1 / pt);
        return true;
    }
    default: {
        const Extended g = d / 2;
        const Extended k1x = 1 / p, k1p = f0 / p;
        Extended v;
        const Extended p2 = p + g * k1p;
        if (std::fabs(p2) < TinySlope || !f(x + g * k1x, y + g, p2, v))
            return false;
        // v is reused by every stage, so it has to be turned into k2p before the next evaluation
        // overwrites it. The same goes for the stages after it.
        const Extended k2x = 1 / p2, k2p = v * k2x;
        const Extended p3 = p + g * k2p;
        if (std::fabs(p3) < TinySlope || !f(x + g * k2x, y + g, p3, v))
            return false;
        const Extended k3x = 1 / p3, k3p = v * k3x;
        const Extended p4 = p + 2 * g * k3p;
        if (std::fabs(p4) < TinySlope || !f(x + 2 * g * k3x, y + 2 * g, p4, v))
            return false;
        const Extended k4x = 1 / p4, k4p = v * k4x;
        yN = y + 2 * g;
        xN = x + g * (k1x + 2 * k2x + 2 * k3x + k4x) / 3;
        pN = p + g * (k1p + 2 * k2p + 2 * k3p + k4p) / 3;
        return true;
    }
    }
}
} // namespace

bool SecondOrderStep(const TSecondOrderFunction& f, int method, Extended step, bool xOnly, TSecondOrderPoint& point)
{
    Extended f0;
    if (!f(point.x, point.y, point.p, f0))
        return false;
    Extended xN, yN, pN;
    // Here p plays the part of the slope: with p = 5 and step 0.1, an Euler step moves y by 0.1
    // and x by 0.02.
    const bool inY = !xOnly && std::fabs(point.p) >= 1;
    const bool ok = inY ? SecondOrderStepInY(f, method, point.yUp ? step : -step, f0, point, xN, yN, pN)
                        : SecondOrderStepInX(f, method, point.xUp ? step : -step, f0, point, xN, yN, pN);
    // Overflow counts as failure as well. The check is made in double, so a result that only fits
    // the wider type is refused too. The point is changed only after this test.
    if (!ok || !std::isfinite(static_cast<double>(xN)) || !std::isfinite(static_cast<double>(yN))
        || !std::isfinite(static_cast<double>(pN)))
        return false;
    if (!xOnly) {
        point.yUp = yN > point.y;
        point.xUp = xN > point.x;
    }
    point.x = xN;
    point.y = yN;
    point.p = pN;
    return true;
}

int ReplaySecondOrder(const tsecsolve& r, const TSecondOrderFunction& f,
    const std::function<void(const TCurvePiece&)>& draw)
{
    TSecondOrderPoint s{r.x, r.y, r.p, r.xUp, r.yUp};
    int done = 0;
    // Stops at the first failing step; the return value is the number of pieces actually drawn,
    // which may be less than r.steps.
    for (; done < r.steps; ++done) {
        const Extended x0 = s.x, y0 = s.y;
        if (!SecondOrderStep(f, r.method, r.step, r.xOnly, s))
            break;
        draw(TCurvePiece{x0, y0, s.x, s.y});
    }
    return done;
}

// ---------------------------------------------------------------------------------

TSystemFunction SystemFormulas(const tfunctie& f, const tfunctie& g)
{
    return [&f, &g](Extended t, Extended x, Extended y, Extended& dx, Extended& dy) {
        ThirdVariableValue = x;
        FourthVariableValue = y;
        bool okF = false, okG = false;
        dx = EvaluateFunction(f, okF, t);
        if (!okF)
            return false;
        // Set again for the second formula, so that it sees the same x and y whatever evaluating
        // the first one left in the globals.
        ThirdVariableValue = x;
        FourthVariableValue = y;
        dy = EvaluateFunction(g, okG, t);
        return okG;
    };
}

// Here t is the independent variable and always moves by h, whose sign gives the direction; steep
// parts get no special treatment. On failure s is left unchanged.
bool SystemStep(const TSystemFunction& fg, int method, Extended h, TSystemPoint& s)
{
    Extended f0, g0;
    if (!fg(s.t, s.x, s.y, f0, g0))
        return false;
    Extended x, y;
    switch (method) {
    case 0:
        x = s.x + h * f0;
        y = s.y + h * g0;
        break;
    case 1: {
        // Both predicted slopes at the new t.
        Extended f1, g1;
        if (!fg(s.t + h, s.x + h * f0, s.y + h * g0, f1, g1))
            return false;
        x = s.x + h * (f0 + f1) / 2;
        y = s.y + h * (g0 + g1) / 2;
        break;
    }
    default: {
        const Extended g = h / 2;
        Extended f2, g2, f3, g3, f4, g4;
        // Each stage builds on the slopes of the one before, and the short-circuit stops at the
        // first undefined one, so no unset slope is ever used.
        if (!fg(s.t + g, s.x + g * f0, s.y + g * g0, f2, g2) || !fg(s.t + g, s.x + g * f2, s.y + g * g2, f3, g3)
            || !fg(s.t + h, s.x + h * f3, s.y + h * g3, f4, g4))
            return false;
        x = s.x + h * (f0 + 2 * f2 + 2 * f3 + f4) / 6;
        y = s.y + h * (g0 + 2 * g2 + 2 * g3 + g4) / 6;
        break;
    }
    }
    // Tested before s is touched, so a blown-up solution keeps its last finite point.
    if (!std::isfinite(static_cast<double>(x)) || !std::isfinite(static_cast<double>(y)))
        return false;
    s.t += h;
    s.x = x;
    s.y = y;
    return true;
}
