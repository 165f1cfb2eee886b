#pragma once
// The arithmetic of the slopes window, kept apart from its widgets: the ten chords of
// the slope page, the start point and step from the axis ticks, the rules of the step
// spin buttons, the view of the zoom window and the slope graph built step by step.
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "topics/samplebatch.h"

class tfunctie;

// f(x); false when f is missing, undefined at x or its value is not finite.
bool SlopeValue(const tfunctie* f, Extended x, Extended& y);
// The same verdict on a value v of f at x already evaluated (defined as evaluated).
bool SlopeValueOf(const tfunctie* f, Extended x, Extended v, bool defined, Extended& y);

// A chord step or an h this small counts as zero ("Kies getal ongelijk 0").
inline constexpr Extended SmallestSlopeStep = 1e-30L;
bool SlopeStepUsable(Extended step);

// ---- The chord run: chords from P = (x0, y0) to Q = (x0 + k*Dx/10, f(...)), k = 10..1.
struct TChordRow {
    Extended Dx = 0;         // the chord's horizontal length k*Dx/10
    Extended Dy = NoValue;   // f(Q) - y0, NoValue when f is undefined at Q
    Extended Slope = NoValue;
};

class TChordRun {
public:
    // A new run: k = 10 and no rows yet.
    void Begin(Extended x0, Extended y0, Extended dx);
    // The chord with the current k into row 11 - k, then k - 1; false once k was 0.
    bool Next(const tfunctie* f);
    bool Done() const { return K <= 0; }
    // Rows computed so far (the table shows this many below its header).
    int RowCount() const { return 10 - K; }
    // Row r (1..10) is the chord with k = 11 - r.
    const TChordRow& Row(int r) const { return Rows[r - 1]; }

    Extended X0 = 0, Y0 = 0, Dx = 1;
    int K = 0;
    TChordRow Rows[10];
    // The last chord taken: Q and whether f was defined there.
    int LastK = 0;
    Extended LastQx = 0, LastQy = NoValue;
    bool LastDefined = false;
};

// The start point of the slope page: the middle tick of the horizontal axis (index
// count / 2), or its neighbour (the next tick, the previous one for the last) when the
// middle tick carries no label (the origin); the step is the distance of the two.
// False without ticks.
bool StartPointFromTicks(const TTickList& ticks, Extended& x0, Extended& dx);

// The step spin buttons: down divides by 10 (0 first becomes 1), up multiplies by 10
// (0 first becomes 0.01). False (a beep, the step unchanged) at |Dx| <= 1e-9 down and
// at |Dx| >= 1e11 up.
bool SpinStepDown(Extended& dx);
bool SpinStepUp(Extended& dx);

// ---- The zoom window's view around a chord.
struct TZoomView {
    TViewBounds View;
    Extended Dx = 0; // shortened to the longest chord whose end is defined
    Extended Y = 0;  // f at Q (y0 when no chord end is defined)
};
// The view of width x height pixels around the chord from (x0, y0) with the step dx:
// 10 % margins beside the chord, units shaped as in the slopes window (aspect = its
// y range over x range times its width over height); a chord steeper than 0.9 of the
// view's height widens the range on Q's side by that ratio, at most 3 times.
TZoomView FitZoomView(const tfunctie* f, Extended x0, Extended y0, Extended dx, Extended aspect, int width,
    int height);

// Where the labels of the slope triangle stand: P = (e, fy) and Q = (g, hy) in pixels.
struct TChordLabels {
    QPoint DeltaX;     // the Delta of the horizontal leg's label
    QPoint NameX;      // its variable name
    QPoint DeltaY;     // the Delta of the vertical leg's label
    QPoint NameY;      // its variable name
};
TChordLabels PlaceChordLabels(QPoint p, QPoint q, bool rightward, int deltaWidth, int xNameWidth, int yNameWidth,
    int textHeight);

// A window moved above `minTop` goes back to it and, when it would then reach below
// the screen, becomes short enough to fit.
QRect KeepBelow(const QRect& frame, int minTop, int screenBottom);

// ---- The slope graph: (f(x + h) - f(x)) / h at 1500 places across the view.
struct tpointobject {
    Extended x = 0;
    Extended slope = NoValue; // NoValue when f(x) or f(x + h) is undefined
};

struct thelling {
    QString xtext;     // the tick's label, "0" for the unlabelled origin
    QString ytext;     // f at the tick, or "****"
    QString slopetext; // the slope at the tick with 4 digits, or "****"
};

// What one step computed, for the drawing of its construction lines.
struct TSlopeStep {
    bool Lines = false; // both f(x) and f(x + h) defined: lines and a slope point
    Extended X = 0, Y = 0, Y2 = 0, Slope = NoValue;
    bool RowAdded = false;
};

class TSlopeGraphBuilder {
public:
    static constexpr int StepCount = 1500;

    // A new run over the view; false when |h| < 1e-30 ("Kies h <> 0"). Points and rows
    // are emptied either way only when the run starts.
    bool Start(const tfunctie* f, Extended h, const TViewBounds& view, const TTickList& ticks);
    // One step (only while running); false when it ended the run.
    bool Step(TSlopeStep* info = nullptr);
    void Stop() { Running = false; }
    void Clear();

    std::vector<tpointobject> Points;
    std::vector<thelling> Rows;
    const tfunctie* F = nullptr;
    Extended H = 0.1L;
    Extended CurrentX = 0, XStep = 0;
    TViewBounds View;
    TTickList Ticks;
    size_t NextTick = 0;
    bool Running = false;

    // The table's texts at the tick value t itself.
    thelling RowAt(const tstreep& tick) const;

private:
    // f at the places the run steps to next and at each place plus H, in pairs,
    // fetched a lot at a time; aheadAt_ is the pair of CurrentX.
    bool AheadValue(int which, Extended& y);
    TSampleBatch ahead_;
    int aheadAt_ = 0;
    const tfunctie* aheadF_ = nullptr;
    Extended aheadH_ = 0;
};
