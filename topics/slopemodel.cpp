/*
 * Computes slopes as difference quotients of a formula, for ten shrinking chords from one point
 * and for a slope graph across a view. SlopeValueOf decides what counts as defined, for single
 * evaluations and batches alike. TChordRun takes Begin, then Next until it returns false;
 * TSlopeGraphBuilder takes Start, then Step likewise, reading values gathered ahead in a
 * TSampleBatch. The other functions work out start points, step sizes, view bounds and label
 * places without drawing.
 */
#include "topics/slopemodel.h"

#include <algorithm>
#include <cmath>

#include "formula/functie.h"
#include "formula/numbertext.h"

// Takes a value evaluated elsewhere; when the result is false, y holds NoValue.
bool SlopeValueOf(const tfunctie* f, Extended x, Extended v, bool defined, Extended& y)
{
    y = NoValue;
    if (!f || !std::isfinite(x) || !defined || !std::isfinite(v) || std::fabs(v) >= NoValue)
        return false;
    y = v;
    return true;
}

bool SlopeValue(const tfunctie* f, Extended x, Extended& y)
{
    bool defined = false;
    const Extended v = f && std::isfinite(x) ? EvaluateFunction(*f, defined, x) : NoValue;
    return SlopeValueOf(f, x, v, defined, y);
}

bool SlopeStepUsable(Extended step)
{
    return std::isfinite(step) && std::fabs(step) >= SmallestSlopeStep;
}

// ---- chords

void TChordRun::Begin(Extended x0, Extended y0, Extended dx)
{
    X0 = x0;
    Y0 = y0;
    Dx = dx;
    K = 10;
    for (TChordRow& r : Rows)
        r = TChordRow();
    LastK = 0;
    LastDefined = false;
    LastQy = NoValue;
}

// K counts down from 10, so Dx = 2 gives chords of 2, 1.8 and on to 0.2, in Rows from index 0. An
// undefined end still returns true, with only row.Dx filled; false means all ten are done.
bool TChordRun::Next(const tfunctie* f)
{
    if (K <= 0)
        return false;
    const Extended length = K * Dx / 10;
    TChordRow& row = Rows[10 - K]; // row 11 - k
    row = TChordRow();
    row.Dx = length;
    LastK = K;
    LastQx = X0 + length;
    Extended y = NoValue;
    LastDefined = SlopeValue(f, LastQx, y);
    LastQy = y;
    if (LastDefined) {
        const Extended dy = y - Y0;
        const Extended slope = dy / length;
        if (std::isfinite(dy) && std::isfinite(slope)) {
            row.Dy = dy;
            row.Slope = slope;
        } else {
            LastDefined = false;
        }
    }
    --K;
    return true;
}

bool StartPointFromTicks(const TTickList& ticks, Extended& x0, Extended& dx)
{
    if (ticks.empty())
        return false;
    const size_t mid = ticks.size() / 2;
    // The next tick, else the previous, else the same one. For ticks -1, 0, 1 with an empty label
    // at 0, x0 and dx both become 1.
    const size_t other = mid + 1 < ticks.size() ? mid + 1 : (mid > 0 ? mid - 1 : mid);
    x0 = ticks[mid].LabelText.isEmpty() ? ticks[other].Value : ticks[mid].Value;
    dx = std::fabs(ticks[other].Value - ticks[mid].Value);
    if (dx == 0)
        dx = 1; // a single tick gives no distance
    return true;
}

bool SpinStepDown(Extended& dx)
{
    // From 0 both spin functions arrive at 0.1, here as 1 / 10 and in SpinStepUp as 0.01 * 10.
    if (dx == 0)
        dx = 1;
    if (std::fabs(dx) <= 1e-9L)
        return false;
    dx /= 10;
    return true;
}

bool SpinStepUp(Extended& dx)
{
    if (dx == 0)
        dx = 0.01L;
    if (!(std::fabs(dx) < 1e11L))
        return false;
    dx *= 10;
    return true;
}

// ---- zoom view

TZoomView FitZoomView(const tfunctie* f, Extended x0, Extended y0, Extended dx, Extended aspect, int width,
    int height)
{
    TZoomView z;
    z.Dx = dx;
    z.Y = y0;
    // The ten chord ends together; the longest one defined counts.
    TSampleBatch ends;
    // Longest first, so index i stands for k = 10 - i. If no end is defined, dx and y0 stay.
    for (int k = 10; k >= 1; --k)
        ends.Add(x0 + k * dx / 10);
    if (f)
        ends.Evaluate(*f);
    for (int i = 0; f && i < ends.Size(); ++i) {
        Extended y = 0;
        if (SlopeValueOf(f, ends.X(i), ends.Y(i), ends.Defined(i), y)) {
            z.Dx = (10 - i) * dx / 10;
            z.Y = y;
            break;
        }
    }
    const Extended d0 = z.Dx;
    TViewBounds& v = z.View;
    if (d0 >= 0) {
        v.XMin = x0 - 0.1L * d0;
        v.XMax = x0 + 1.1L * d0;
    } else {
        v.XMin = x0 + 1.1L * d0;
        v.XMax = x0 - 0.1L * d0;
    }
    const Extended shape = Extended(std::max(height, 1)) / std::max(width, 1) * aspect;
    Extended hY = shape * (v.XMax - v.XMin);
    const Extended lo = std::min(y0, z.Y), hi = std::max(y0, z.Y), d = hi - lo;
    // A tall chord moves only the far side, by a factor of at most 3, and puts y0 a tenth of the
    // height from an edge. With x0 = y0 = 0, d0 = 1, z.Y = 2.4 and shape 1, hY is 1.2 and s is 2,
    // so XMax becomes 2.2 and hY 2.3. Testing hY > 0 avoids dividing by zero when dx is 0.
    if (d >= 0.9L * hY && hY > 0) {
        const Extended s = std::min<Extended>(d / hY, 3);
        if (d0 >= 0)
            v.XMax = x0 + 1.1L * d0 * s;
        else
            v.XMin = x0 + 1.1L * d0 * s;
        hY = shape * (v.XMax - v.XMin);
        v.YMin = z.Y < y0 ? y0 - 0.9L * hY : y0 - 0.1L * hY;
    } else {
        v.YMin = lo - (hY - d) / 2;
    }
    v.YMax = v.YMin + hY;
    return z;
}

TChordLabels PlaceChordLabels(QPoint p, QPoint q, bool rightward, int deltaWidth, int xNameWidth, int yNameWidth,
    int textHeight)
{
    TChordLabels l;
    const int c = (p.x() + q.x() - xNameWidth) / 2;
    // Pixel y grows downward: with q higher on the screen the row goes just under p, otherwise
    // above it, away from the chord.
    const int xRow = q.y() < p.y() ? p.y() + 1 : p.y() - textHeight - 1;
    l.DeltaX = QPoint(c - deltaWidth / 2, xRow);
    l.NameX = QPoint(c + deltaWidth / 2 + 1, xRow);
    const int yRow = (p.y() + q.y() - textHeight) / 2;
    if (rightward) {
        l.DeltaY = QPoint(q.x() + 1, yRow);
        l.NameY = QPoint(q.x() + deltaWidth + 1, yRow);
    } else {
        l.NameY = QPoint(q.x() - yNameWidth - 1, yRow);
        l.DeltaY = QPoint(l.NameY.x() - 1 - deltaWidth, yRow);
    }
    return l;
}

QRect KeepBelow(const QRect& frame, int minTop, int screenBottom)
{
    QRect r = frame;
    // Only a moved frame is ever shortened: minTop 300, height 500 and screenBottom 700 leave a
    // height of 400.
    if (r.top() < minTop) {
        r.moveTop(minTop);
        if (minTop + r.height() > screenBottom)
            r.setHeight(std::max(1, screenBottom - minTop));
    }
    return r;
}

// ---- slope graph

void TSlopeGraphBuilder::Clear()
{
    Points.clear();
    Rows.clear();
    NextTick = 0;
}

bool TSlopeGraphBuilder::Start(const tfunctie* f, Extended h, const TViewBounds& view, const TTickList& ticks)
{
    if (!SlopeStepUsable(h))
        return false;
    F = f;
    H = h;
    View = view;
    Ticks = ticks;
    Clear();
    // An empty batch makes AheadValue gather anew, even if the same formula object has changed
    // since the last run.
    ahead_.Clear();
    aheadAt_ = 0;
    CurrentX = view.XMin;
    XStep = (view.XMax - view.XMin) / StepCount;
    // A step too small to move the place at either end of the view would never get
    // the run across it.
    Running = XStep > 0 && std::isfinite(XStep) && view.XMin + XStep > view.XMin && view.XMax - XStep < view.XMax;
    return Running;
}

// Uses the graph's own H; **** stays wherever the value or quotient is undefined.
thelling TSlopeGraphBuilder::RowAt(const tstreep& tick) const
{
    thelling row;
    row.xtext = tick.LabelText.isEmpty() ? QStringLiteral("0") : tick.LabelText;
    row.ytext = row.slopetext = QStringLiteral("****");
    Extended y = 0, y2 = 0;
    if (SlopeValue(F, tick.Value, y)) {
        row.ytext = FormatValue(-1, y);
        if (SlopeValue(F, tick.Value + H, y2)) {
            const Extended m = (y2 - y) / H;
            if (std::isfinite(m))
                row.slopetext = FormatValue(4, m);
        }
    }
    return row;
}

// ahead_ holds pairs x, x + H, and aheadAt_ is the index of the pair for CurrentX; which selects 0
// for the first or 1 for the second.
bool TSlopeGraphBuilder::AheadValue(int which, Extended& y)
{
    if (aheadAt_ >= ahead_.Size() || !SameBits(ahead_.X(aheadAt_), CurrentX) || aheadF_ != F
        || !SameBits(aheadH_, H)) {
        // The places as the run reaches them, summed step by step, up to the first at
        // or beyond the view's right edge.
        ahead_.Clear();
        Extended x = CurrentX;
        while (!ahead_.Full()) {
            ahead_.Add(x);
            ahead_.Add(x + H);
            if (!(x < View.XMax))
                break;
            // Must add XStep just as Step does: a place differing in its last bit would fail
            // SameBits and force a new batch.
            x += XStep;
        }
        if (F)
            ahead_.Evaluate(*F);
        aheadAt_ = 0;
        aheadF_ = F;
        aheadH_ = H;
    }
    if (!F) {
        y = NoValue;
        return false;
    }
    const int i = aheadAt_ + which;
    return SlopeValueOf(F, ahead_.X(i), ahead_.Y(i), ahead_.Defined(i), y);
}

// Adds one point per call, crossing an undefined stretch within that call. The call that reaches
// the right edge returns false yet has added its point and filled info, so the caller must still
// use them.
bool TSlopeGraphBuilder::Step(TSlopeStep* info)
{
    if (!Running)
        return false;
    TSlopeStep s;
    Extended y = 0;
    bool defined = AheadValue(0, y);
    while (!defined && CurrentX < View.XMax) {
        CurrentX += XStep;
        aheadAt_ += 2;
        defined = AheadValue(0, y);
    }
    tpointobject point;
    point.x = CurrentX;
    Extended y2 = 0;
    if (defined && AheadValue(1, y2)) {
        const Extended m = (y2 - y) / H;
        if (std::isfinite(m)) {
            point.slope = m;
            s.Lines = true;
            s.Y = y;
            s.Y2 = y2;
            s.Slope = m;
        }
    }
    s.X = CurrentX;
    Points.push_back(point);
    // At most one row per call, so ticks passed in a skipped stretch follow on later calls; this
    // relies on ascending ticks.
    if (NextTick < Ticks.size() && Ticks[NextTick].Value <= CurrentX) {
        Rows.push_back(RowAt(Ticks[NextTick]));
        ++NextTick;
        s.RowAdded = true;
    }
    CurrentX += XStep;
    aheadAt_ += 2;
    if (CurrentX >= View.XMax)
        Running = false;
    if (info)
        *info = s;
    return Running;
}
