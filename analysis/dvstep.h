#pragma once
// The numerical heart of the first-order equation window, free of widgets: one step
// of y' = f(h, y) by Euler, Euler with a predictor (Heun) or Runge-Kutta, optionally
// stepping in y where the curve is steep; a run of such steps from a point, one or two
// branches at a time; the record a finished run leaves; and its replay at a redraw.
// The second-order and system windows build their steppers on the same methods.
#include <functional>
#include <optional>
#include <vector>

#include "formula/extended.h"

class tfunctie;

// f(h, y): true with the slope when it is defined there.
using TSlopeFunction = std::function<bool(Extended h, Extended y, Extended& slope)>;

// The slope of a compiled first-order formula: y goes in through the third variable.
TSlopeFunction FormulaSlope(const tfunctie& formula);

// The slopes of a direction field at every (xs[i], ys[j]): slopes[j * xs.size() + i],
// with defined alike, exactly what FormulaSlope gives at each. A row of one y is
// evaluated in one go; the third variable is left at the last y, as one call per
// element leaves it.
void FieldSlopes(const tfunctie& formula, const std::vector<Extended>& xs, const std::vector<Extended>& ys,
    std::vector<Extended>& slopes, std::vector<bool>& defined);

// What a run fixes at its start.
struct TStepSettings {
    int Method = 1;     // 0 Euler, 1 Euler with predictor, 2 Runge-Kutta
    Extended Step = 0.1L;
    bool XOnly = false; // "&Beste X": never step in y
};

// One step from (x, y). yUp and xUp say where y and x are to move; unless the run is
// x-only they follow the motion afterwards (a step in y may turn x round at a vertical
// tangent). False, with newX and newY untouched, when a slope needed is undefined or,
// in a step in y, vanishes.
bool berekenvolgendepunt(const TSlopeFunction& slope, const TStepSettings& settings, Extended x, Extended y,
    Extended& newX, Extended& newY, bool& yUp, bool& xUp);

// One finished run; a redraw recomputes its curve from it.
struct tsolve {
    Extended x = 0;
    Extended y = 0;
    Extended step = 0.1L;
    int method = 0;
    int count = 0;
    bool xOnly = false;
    bool xDirection = true;
    bool yDirection = true;
    bool twoDirections = false;
};

// A line piece of a curve, in world coordinates.
struct TCurvePiece {
    Extended x0, y0, x1, y1;
};

// The run state of the window: start, branches and step count.
class TSolutionRun {
public:
    struct Branch {
        Extended x = 0, y = 0;
        bool xUp = true, yUp = true;
        bool alive = false;
    };
    // What one run step did.
    struct StepOutcome {
        std::optional<TCurvePiece> forward;
        std::optional<TCurvePiece> backward;
        bool ended = false; // no branch can continue: "Afgeleide bestaat niet"
    };

    // Starts at (x, y); false when f is undefined there (nothing changes).
    bool Start(TSlopeFunction slope, const TStepSettings& settings, Extended x, Extended y, bool reversed,
        bool twoDirections);
    // One step of each living branch; nothing when no run is busy.
    StepOutcome Step();
    // Ends the run: its record when it made at least one step. Harmless when idle.
    std::optional<tsolve> Finish();
    // The record of the run so far, the run going on (a redraw in the middle of a run).
    std::optional<tsolve> Progress() const;

    bool Busy() const { return busy_; }
    int Count() const { return count_; }
    bool StartReversed() const { return startReversed_; }
    Extended StartX() const { return record_.x; }
    Extended StartY() const { return record_.y; }
    const Branch& Forward() const { return forward_; }
    const Branch& Backward() const { return backward_; }

private:
    bool stepBranch(Branch& b, std::optional<TCurvePiece>& piece);

    TSlopeFunction slope_;
    TStepSettings settings_;
    tsolve record_;
    Branch forward_, backward_;
    bool busy_ = false;
    bool startReversed_ = false;
    int count_ = 0;
};

// Redraws a record's curve: `count` steps per branch, the first failure ending it.
void ReplaySolution(const tsolve& record, const TSlopeFunction& slope,
    const std::function<void(const TCurvePiece&)>& draw);

// ---------------------------------------------------------------------------------
// Second order: y'' = f(x, y, p) with p = y'.

// f(x, y, p): true with the value when it is defined there.
using TSecondOrderFunction = std::function<bool(Extended x, Extended y, Extended p, Extended& value)>;

// A compiled second-order formula: y goes in through the third variable, y' the fourth.
TSecondOrderFunction SecondOrderFormula(const tfunctie& formula);

// The moving point of a second-order curve and the directions it moves in.
struct TSecondOrderPoint {
    Extended x = 0, y = 0, p = 0;
    bool xUp = true, yUp = true;
};

// One step from `point` by Euler (0), Heun (1) or Runge-Kutta (2): in x, or, unless
// `xOnly`, in y where |y'| >= 1. Unless `xOnly` the directions follow the motion. False,
// with `point` untouched, when an evaluation is undefined or, in a step in y, a slope
// vanishes.
bool SecondOrderStep(const TSecondOrderFunction& f, int method, Extended step, bool xOnly, TSecondOrderPoint& point);

// One curve of the second-order window: its start and settings; a redraw recomputes it.
struct tsecsolve {
    Extended x = 0, y = 0, p = 0;
    int method = 2;
    int stepSwitch = 1; // 0 "&Beste X", 1 "Beste X of Beste &Y"
    int steps = 0;
    Extended step = 0.1L;
    bool xOnly = false;
    bool xUp = true, yUp = true;
};

// Redraws a record: `steps` steps from its start, the first failure ending it.
int ReplaySecondOrder(const tsecsolve& record, const TSecondOrderFunction& f,
    const std::function<void(const TCurvePiece&)>& draw);

// ---------------------------------------------------------------------------------
// Systems: x' = f(t, x, y), y' = g(t, x, y).

// f and g at (t, x, y): true with both values when both are defined.
using TSystemFunction = std::function<bool(Extended t, Extended x, Extended y, Extended& dx, Extended& dy)>;

// Compiled formulas over t with x as third and y as fourth variable.
TSystemFunction SystemFormulas(const tfunctie& f, const tfunctie& g);

struct TSystemPoint {
    Extended t = 0, x = 0, y = 0;
};

// One step of the signed step h by Euler (0), Heun (1) or Runge-Kutta (2); false, with
// `point` untouched, when an evaluation is undefined.
bool SystemStep(const TSystemFunction& fg, int method, Extended h, TSystemPoint& point);
