#include "analysis/dvstep.h"

#include <cmath>

#include "formula/functie.h"
#include "formula/interpreter.h"

namespace {
// A step in y divides by the slopes: below this they count as vanishing.
constexpr Extended TinySlope = 1e-20L;
} // namespace

TSlopeFunction FormulaSlope(const tfunctie& formula)
{
    return [&formula](Extended h, Extended y, Extended& slope) {
        ThirdVariableValue = y;
        bool defined = false;
        slope = EvaluateFunction(formula, defined, h);
        return defined;
    };
}

bool berekenvolgendepunt(const TSlopeFunction& f, const TStepSettings& s, Extended x, Extended y,
    Extended& newX, Extended& newY, bool& yUp, bool& xUp)
{
    Extended k1, k2, k3, k4;
    if (!f(x, y, k1))
        return false;
    Extended nx, ny;
    if (!s.XOnly && std::fabs(k1) >= 1) {
        // The same method on dx/dy = 1/f: steep parts move in fixed steps of y.
        const auto usable = [&f](Extended at, Extended value, Extended& k) {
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
    record_.yDirection = k0 > 0 ? !reversed : reversed;
    record_.twoDirections = twoDirections;
    forward_ = Branch{x, y, record_.xDirection, record_.yDirection, true};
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
    ++count_;
    // The run ends once no branch is left: a dead branch counts as failed.
    if (!stepBranch(forward_, out.forward) && !backward_.alive) {
        out.ended = true;
        return out;
    }
    if (backward_.alive && !stepBranch(backward_, out.backward) && !forward_.alive)
        out.ended = true;
    return out;
}

std::optional<tsolve> TSolutionRun::Progress() const
{
    if (!busy_ || count_ <= 0)
        return std::nullopt;
    tsolve r = record_;
    r.count = count_;
    return r;
}

std::optional<tsolve> TSolutionRun::Finish()
{
    std::optional<tsolve> r = Progress();
    busy_ = false;
    return r;
}

void ReplaySolution(const tsolve& r, const TSlopeFunction& slope, const std::function<void(const TCurvePiece&)>& draw)
{
    const TStepSettings s{r.method, r.step, r.xOnly};
    const auto branch = [&](bool xUp, bool yUp) {
        Extended x = r.x, y = r.y;
        for (int i = 0; i < r.count; ++i) {
            Extended nx, ny;
            if (!berekenvolgendepunt(slope, s, x, y, nx, ny, yUp, xUp))
                return;
            draw(TCurvePiece{x, y, nx, ny});
            x = nx;
            y = ny;
        }
    };
    branch(r.xDirection, r.yDirection);
    if (r.twoDirections)
        branch(!r.xDirection, !r.yDirection);
}
