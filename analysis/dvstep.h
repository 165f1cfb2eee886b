#pragma once
// The numerical heart of the first-order equation window, free of widgets: one step
// of y' = f(h, y) by Euler, Euler with a predictor (Heun) or Runge-Kutta, optionally
// stepping in y where the curve is steep; a run of such steps from a point, one or two
// branches at a time; the record a finished run leaves; and its replay at a redraw.
// The second-order and system windows build their steppers on the same methods.
#include <functional>
#include <optional>

#include "formula/extended.h"

class tfunctie;

// f(h, y): true with the slope when it is defined there.
using TSlopeFunction = std::function<bool(Extended h, Extended y, Extended& slope)>;

// The slope of a compiled first-order formula: y goes in through the third variable.
TSlopeFunction FormulaSlope(const tfunctie& formula);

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
