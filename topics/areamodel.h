#pragma once
// The areas window without a window: the strips of a run from a0 to a1, the sums of
// the six rules, the rule that turns a step into a count, and the antiderivative
// shifted to pass through 0 at the interval's begin.
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "topics/samplebatch.h"

class tfunctie;

enum class TAreaRule { Links = 0, Midden, Rechts, Random, Trapezium, Simpson };
inline constexpr int AreaRuleCount = 6;

// Uniform numbers in [0, 1); tests put a fixed sequence here.
class TAreaRandom {
public:
    explicit TAreaRandom(unsigned seed = std::random_device{}()) : engine_(seed) {}
    std::function<Extended()> Override;
    Extended Next();

private:
    std::mt19937 engine_;
};

// The rule of the step field: a step that fits the interval a whole, positive number
// of times gives that count (true, the count field white); anything else leaves the
// count alone (false, silver). The interval length is rounded before the sign test, so
// an interval shorter than 0.5 never gives a count.
bool CountFromStep(Extended a0, Extended a1, Extended h, int& count);
// Start refuses steps this small.
inline constexpr Extended MinAreaStep = 1e-10L;

// Where a trapezium strip whose ends differ in sign crosses the axis.
Extended TrapeziumZero(Extended a, Extended w, Extended fa, Extended fb);

// The parabola y = A x^2 + B x + C of a Simpson strip through (a, fa), (a + w/2, fm),
// (a + w, fb), and its pixel row for every column from xa to xb (none when xb < xa).
struct TParabola {
    Extended A = 0, B = 0, C = 0;
};
TParabola SimpsonParabola(Extended a, Extended w, Extended fa, Extended fm, Extended fb);
std::vector<int> SimpsonColumns(const TParabola& p, const TAxesMapping& m, int xa, int xb);

// One strip: from A to A + W (W negative in a backward run).
struct TAreaStrip {
    Extended A = 0, W = 0;
};

// The positions of a run.
class TAreaRun {
public:
    void Start(Extended a0, Extended a1, Extended h);
    Extended A0 = 0, A1 = 1, H = 0.1L, A = 0;
    bool Forward = true;
    bool RandomStep = false; // "Random stap": each strip r h wide
    // The next strip; the last one ends exactly at A1.
    TAreaStrip Next(TAreaRandom& random) const;
    // The next strip when it is w wide (cut at A1).
    TAreaStrip NextOfWidth(Extended w) const;
    // Moves past the strip; true when the run reached A1.
    bool Advance(const TAreaStrip& strip);
};

// The values of f a strip needs, each with its defined flag.
struct TStripValues {
    Extended Fa = 0, Fm = 0, Fb = 0;
    bool DefA = false, DefM = false, DefB = false;
};
TStripValues EvaluateStrip(const tfunctie& f, const TAreaStrip& s);

// The one middle of a strip and the one Simpson area of a strip, shared by both pages
// of the areas window, so that the same strip gives the same bits on either page.
Extended StripMiddle(const TAreaStrip& s);
Extended SimpsonArea(Extended fa, Extended fm, Extended fb, Extended w);

// The values of the strips a run takes next, fetched a lot at a time through the batch
// entry while the strips are known in advance (no random step); the same values as
// EvaluateStrip. Cleared when a run starts, so a formula changed in between counts.
class TStripAhead {
public:
    void Clear();
    // The values of strip s, the one `run` takes now (one by one without a run).
    TStripValues Values(const tfunctie& f, const TAreaRun* run, const TAreaStrip& s);

private:
    TSampleBatch batch_; // begin, middle and end of each strip fetched
    const tfunctie* f_ = nullptr;
    int at_ = 0, count_ = 0; // the next strip's index among the count_ fetched
};

// Page "Oppervlakte": one rule, every strip drawn.
struct TSingleStrip {
    bool Defined = false;
    Extended E = 0; // the sample (rectangles and trapezium: the height)
    Extended Fa = 0, Fm = 0, Fb = 0;
};
class TSingleRuleSum {
public:
    TAreaRule Rule = TAreaRule::Links;
    Extended Sum = 0; // NoValue once a value was undefined
    void Reset()
    {
        Sum = 0;
        Ahead.Clear();
    }
    // The strip s of `run` when given (its values fetched ahead), else values one by one.
    TSingleStrip Add(const tfunctie& f, const TAreaStrip& s, bool forward, TAreaRandom& random,
        const TAreaRun* run = nullptr);
    bool Valid() const { return Sum != NoValue; }
    TStripAhead Ahead;
};

// Page "Opp. functie": the rules side by side; a rule meeting an undefined value stops.
class TAreaFunctions {
public:
    std::array<bool, AreaRuleCount> On{};
    std::array<Extended, AreaRuleCount> Sums{};
    std::array<bool, AreaRuleCount> Failed{}; // stopped by an undefined value
    void Reset(const std::array<bool, AreaRuleCount>& on);
    // Adds the strip to every rule still on; answers which rules took it. With the run
    // the strip belongs to, the values of its next strips are fetched ahead.
    std::array<bool, AreaRuleCount> Add(const tfunctie& f, const TAreaStrip& s, TAreaRandom& random,
        const TAreaRun* run = nullptr);
    TStripAhead Ahead;
};

// The antiderivative drawn beside the area functions: F - c with c = F(x0) when the
// constant is adjusted (and F is defined there), else F itself. The shift is written
// into the copy's code as one more constant subtracted at its end; a copy whose
// constant slots are all used keeps its code and Shift holds c for the drawing.
struct TShiftedPrimitive {
    std::unique_ptr<tfunctie> F;
    Extended C = 0;     // the constant taken off
    Extended Shift = 0; // what the drawing still has to subtract
};
TShiftedPrimitive ShiftPrimitive(const tfunctie& primitive, Extended x0, bool adjust);
// The mapping that draws y - shift where the plain mapping draws y.
TAxesMapping ShiftedMapping(const TAxesMapping& m, Extended shift);
