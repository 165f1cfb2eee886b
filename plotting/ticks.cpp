/*
 * Chooses the tick positions and labels of a graph's two axes. ComputeTicks handles the horizontal
 * axis first, because its tick count sets how many ticks the vertical axis aims for. For one axis,
 * axisTicks picks logarithmic, user-set or automatic ticks; the automatic ones take a step from
 * the nice-step table, label the ticks and try again with a smaller count until the labels fit.
 * Lists are cleared before they are filled, and ticks are appended in ascending order.
 */
#include "plotting/ticks.h"

#include <algorithm>
#include <cmath>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"

namespace {

// Every loop below is bounded: tick lists by these counts, searches by LoopLimit.
// A step too small to move a value at its magnitude ends a walk as well.
constexpr int MaxAutomaticTicks = 1000;
constexpr int MaxUserTicks = 500; // the list stops as soon as it holds more
constexpr int LoopLimit = 10000;

struct TableRange {
    int from, to, step;
};

// Rows of the nice-step table by desired count 1..7; index 0 is the row for a count
// of 0, below 0 or above 7.
const std::vector<TableRange> NiceSteps[8] = {
    {{12, 23, 2}, {24, 59, 5}, {60, 109, 10}, {110, 130, 20}},
    {{12, 22, 10}, {23, 35, 20}, {36, 50, 30}, {51, 70, 40}, {71, 90, 50}, {91, 120, 70}},
    {{12, 21, 5}, {22, 30, 10}, {31, 59, 20}, {60, 70, 25}, {71, 95, 30}, {96, 129, 40}},
    {{12, 24, 5}, {25, 49, 10}, {50, 79, 20}, {80, 99, 25}, {100, 129, 30}},
    {{12, 24, 5}, {25, 49, 10}, {50, 79, 20}, {80, 99, 25}, {100, 129, 30}},
    {{12, 14, 2}, {15, 29, 5}, {30, 59, 10}, {60, 99, 20}, {100, 129, 30}},
    {{12, 16, 2}, {17, 34, 5}, {35, 69, 10}, {70, 129, 20}},
    {{12, 18, 2}, {19, 40, 5}, {41, 79, 10}, {80, 129, 20}},
};

tstreep newTick(Extended value)
{
    tstreep t;
    t.Value = value;
    return t;
}

struct AxisTickResult {
    int count = 0;
    bool usable = true;
};

} // namespace

// The difference is tested too, because two finite limits can lie so far apart that it overflows.
bool RangeUsable(Extended min, Extended max)
{
    const Extended r = max - min;
    return std::isfinite(min) && std::isfinite(max) && std::isfinite(r) && r >= MinimumRange;
}

bool TickLabelsLeftToRight()
{
    // Start-up switches it on for the current profile; without a profile the labels
    // read left to right as well, like the formula texts.
    return !CurrentProfile || CurrentProfile->left_to_right;
}

// Leaves stepUnits alone when nothing matches, so the caller must preset it. Cutting the range to
// a whole number closes the gaps between entries: with 7 desired, 40.6 counts as 40 and gives 5,
// while 41 gives 10.
void NiceStepFromTable(int desired, int& stepUnits, Extended scaledRange)
{
    if (!(scaledRange >= 0 && scaledRange < 1000))
        return;
    const int n = static_cast<int>(std::trunc(scaledRange));
    const std::vector<TableRange>& row = NiceSteps[desired >= 1 && desired <= 7 ? desired : 0];
    for (const TableRange& r : row)
        if (n >= r.from && n <= r.to) {
            stepUnits = r.step;
            return;
        }
}

// Scales the range to an n above 12 and up to 120, with r = n * f and f a power of ten, and looks
// up the step for n. For 0 to 7 with 7 desired, n is 70 and f is 0.1; the table gives 10, so the
// step is 1 and the first tick moves from 0 to 1.
void MakeNiceTicks(int desired, Extended min, Extended max, Extended& first, Extended& step)
{
    const Extended r = max - min;
    first = min;
    step = r;
    if (!(r > 0) || !std::isfinite(r))
        return;
    Extended f = 1, n = r;
    if (n > 120) {
        for (int i = 0; n > 120 && i < LoopLimit; ++i) {
            n /= 10;
            f *= 10;
        }
    } else {
        for (int i = 0; n <= 12 && i < LoopLimit; ++i) {
            n *= 10;
            f /= 10;
        }
    }
    // Starts at a multiple of ten units near min; the two loops then shift it by whole steps. For
    // 46 to 60 with 7 desired the step is 2: 50 goes back to 46, which lies on the edge, and
    // forward to 48.
    first = RoundHalfEven(std::fabs(min) / (10 * f)) * 10 * f;
    if (min < 0)
        first = -first;
    int units = 10;
    NiceStepFromTable(desired, units, n);
    step = units * f;
    for (int i = 0; first > min + 0.1L * r && i < LoopLimit; ++i) {
        const Extended next = first - step;
        if (next == first)
            break;
        first = next;
    }
    for (int i = 0; first <= min + 0.001L * r && i < LoopLimit; ++i) {
        const Extended next = first + step;
        if (next == first)
            break;
        first = next;
    }
}

// A zero value returns without setting labelLength, so callers preset it. -5 becomes "- 5" left to
// right and "5 -" otherwise; the length counts one more than the text.
void FormatTickLabel(tstreep& tick, int& labelLength)
{
    if (tick.Value == 0) {
        tick.LabelText.clear();
        return;
    }
    QString s = GeneralText(tick.Value).left(MaxTickLabelLength);
    if (s == QLatin1String("0"))
        s.clear();
    if (s.startsWith('-')) {
        if (TickLabelsLeftToRight())
            s.insert(1, ' ');
        else
            s = s.mid(1) + QStringLiteral(" -");
    }
    tick.LabelText = s.left(MaxTickLabelLength);
    labelLength = static_cast<int>(tick.LabelText.size()) + 1;
}

// Returns false with an empty list for an unusable range, and false with the last round's list
// when no round fits.
bool MakeAutomaticTicks(int desired, int unitStepLimit, int charBudget, bool logLabels, Extended min,
    Extended max, TTickList& ticks, Extended& first, Extended& step, int& count)
{
    ticks.clear();
    count = 0;
    first = min;
    step = 0;
    if (!RangeUsable(min, max))
        return false;
    const Extended r = max - min;
    bool singleShare = false;
    for (int round = 0;; ++round) {
        // The nice-step table has one row for every count below 1: once such a round
        // does not fit, every further round is the same.
        bool lastRowRound = false;
        if (4 <= r && r < unitStepLimit + 1 && std::fabs(max) < 99) {
            step = 1;
            // trunc goes towards zero: -2.5 gives -2, already inside, while 2.5 gives 2 and needs
            // the extra 1.
            first = min >= 0 ? std::trunc(min) + 1 : std::trunc(min);
        } else if (min <= 0 && 0 <= max) {
            // The larger side of zero chooses the step, with its share of the desired count, and
            // the other side reuses it so that the ticks line up on zero. For -30 to 80 with 7
            // desired, the upper side gets 5 and step 20; first then walks from 0 to -20.
            Extended f = max / r;
            Extended shareFirst;
            int shareDesired;
            if (f > 0.5L) {
                shareDesired = RoundToIntClamped(desired * f);
                MakeNiceTicks(shareDesired, 0, max, shareFirst, step);
            } else {
                f = 1 - f;
                shareDesired = RoundToIntClamped(desired * f);
                MakeNiceTicks(shareDesired, min, 0, shareFirst, step);
            }
            singleShare = shareDesired <= 1;
            first = 0;
            for (int i = 0; first - step >= min + 0.001L * r && i < LoopLimit; ++i)
                first -= step;
        } else {
            MakeNiceTicks(desired, min, max, first, step);
            lastRowRound = desired < 1;
        }

        ticks.clear();
        count = 0;
        int maxLength = 0;
        Extended v = first;
        while (v < max - 0.001L * r && count < MaxAutomaticTicks) {
            tstreep t = newTick(v);
            // Repeated adding can leave a tiny remainder where zero is meant, so a linear tick
            // within a hundredth of a step of zero gets no label.
            const bool unlabelled = logLabels ? v == 0 : std::fabs(v) < 0.01L * step;
            if (!unlabelled) {
                int length = 0;
                FormatTickLabel(t, length);
                maxLength = std::max(maxLength, length);
            }
            ticks.push_back(std::move(t));
            ++count;
            const Extended next = v + step;
            if (next == v)
                break;
            v = next;
        }

        // Two characters of space are counted per label: 5 ticks with 100 as the longest label
        // need 5 * (4 + 2) = 30. Three ticks or fewer pass at any width.
        const bool fits = count * (maxLength + 2) <= charBudget || count <= 3 || singleShare;
        --desired;
        --unitStepLimit;
        if (fits)
            return true;
        if (lastRowRound || round >= LoopLimit)
            return false; // keep this round's list

    }
}

// Places 1 to 9 times the powers of ten strictly between the limits: 2 to 200 gives 3 to 9, 10 to
// 90 and 100, with text at 5, 10, 50 and 100.
void MakeLogTicks(TTickList& ticks, Extended min, Extended max)
{
    ticks.clear();
    if (!(min > 0) || !(max > min) || !std::isfinite(max))
        return;
    // trunc rounds towards zero, so a decade is added at either end; the test in the loop drops
    // what falls outside.
    const int e0 = std::max(-40, static_cast<int>(std::trunc(std::log10(min))) - 1);
    const int e1 = std::min(40, static_cast<int>(std::trunc(std::log10(max))) + 1);
    for (int e = e0; e <= e1; ++e)
        for (int k = 1; k <= 9; ++k) {
            const Extended v = k * PowerOfTen(e);
            if (min < v && v < max) {
                tstreep t = newTick(v);
                if (k == 1 || k == 5)
                    t.LabelText = GeneralText(v).left(MaxTickLabelLength);
                ticks.push_back(std::move(t));
            }
        }
}

// A tick on min is kept, one on max is not. Origin 1, interval 5 and min -7 give n = -1 and a
// first tick at -4; the two loops after that correct rounding in the division.
void MakeUserTicks(Extended origin, Extended interval, TTickList& ticks, Extended min, Extended max)
{
    ticks.clear();
    if (!(interval > 0) || !std::isfinite(interval) || !std::isfinite(origin) || !std::isfinite(min)
        || !std::isfinite(max))
        return;
    // The smallest origin + n * interval not below min, computed directly rather than
    // walked to from a far origin.
    const Extended n = std::ceil((min - origin) / interval);
    if (!std::isfinite(n))
        return;
    Extended t = origin + n * interval;
    for (int i = 0; t < min && i < LoopLimit; ++i) {
        const Extended next = t + interval;
        if (next == t)
            return;
        t = next;
    }
    for (int i = 0; t - interval >= min && i < LoopLimit; ++i)
        t -= interval;
    while (t < max) {
        tstreep tick = newTick(t);
        if (std::fabs(t) >= 0.01L * interval) {
            int length = 0;
            FormatTickLabel(tick, length);
        }
        ticks.push_back(std::move(tick));
        if (static_cast<int>(ticks.size()) > MaxUserTicks)
            break;
        const Extended next = t + interval;
        if (next == t)
            break;
        t = next;
    }
}

// Writes k / divisor as num / den, moving a negative divisor's sign into num. Apart from whole
// results, reduction covers the divisors 4, 6 and 8: 6 over 8 gives 3 over 4, and 4 over 6 gives 2
// over 3.
void ReducePiFraction(int k, int divisor, int& num, int& den)
{
    if (divisor == 0) {
        num = k;
        den = 1;
        return;
    }
    if (k % divisor == 0) {
        num = k / divisor;
        den = 1;
    } else {
        num = k;
        den = divisor;
        if (divisor == 4 && k % 2 == 0) {
            num = k / 2;
            den = 2;
        } else if (divisor == 6) {
            if (k % 2 == 0) {
                num = k / 2;
                den = 3;
            } else if (k % 3 == 0) {
                num = k / 3;
                den = 2;
            }
        } else if (divisor == 8) {
            while (num % 2 == 0 && den % 2 == 0) {
                num /= 2;
                den /= 2;
            }
        }
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
}

void FillAutoTicks(TTickList& ticks, Extended min, Extended max)
{
    Extended first, step;
    int count;
    MakeAutomaticTicks(7, 10, 1000, false, min, max, ticks, first, step, count);
}

namespace {

// Ticks of one axis as the tick generator makes them before drawing.
AxisTickResult axisTicks(TTickList& ticks, bool log, bool& logUsed, Extended min, Extended max, bool userTicks,
    Extended origin, Extended interval, int desired, int unitStepLimit, int charBudget)
{
    AxisTickResult res;
    ticks.clear();
    // A span of 1.2 decades is a factor of about 16; a narrower logarithmic axis gets linear ticks
    // and logUsed stays false.
    if (log && min > 0 && max > 0 && std::isfinite(max) && std::log10(max) - std::log10(min) > 1.2L) {
        MakeLogTicks(ticks, min, max);
        logUsed = true;
        res.count = static_cast<int>(ticks.size());
        return res;
    }
    if (!RangeUsable(min, max)) {
        res.usable = false;
        return res;
    }
    Extended first, step;
    int count = 0;
    if (userTicks && origin != NoValue && interval != NoValue) {
        MakeUserTicks(origin, interval, ticks, min, max);
        count = static_cast<int>(ticks.size());
    } else {
        MakeAutomaticTicks(desired, unitStepLimit, charBudget, log, min, max, ticks, first, step, count);
        // When the user gave just one of the two values, the automatic pass above supplies the
        // other: its step for a lone origin, its first tick for a lone interval.
        if (userTicks) {
            if (origin != NoValue)
                MakeUserTicks(origin, step, ticks, min, max);
            else if (interval != NoValue)
                MakeUserTicks(first, interval, ticks, min, max);
        }
    }
    // User ticks give way to automatic ones when fewer than 3 or more than 20 result, which
    // includes a list broken off at MaxUserTicks.
    if (userTicks && (ticks.size() < 3 || ticks.size() > 20))
        MakeAutomaticTicks(desired, unitStepLimit, charBudget, log, min, max, ticks, first, step, count);
    res.count = count;
    return res;
}

} // namespace

bool t_assen::ComputeTicks(int width, int height, Extended xMin, Extended xMax, Extended yMin, Extended yMax,
    bool logX, bool logY, bool& logXUsed, bool& logYUsed)
{
    logXUsed = false;
    logYUsed = false;
    horzTicksArePi_ = false;
    vertTicksArePi_ = false;
    // Eight pixels are counted per character: a width of 640 gives a budget of 80 and a
    // unitStepLimit of 22.
    const int charBudget = width / 8;
    const int unitStepLimit = charBudget / 4 + 2;
    const AxisTickResult h = axisTicks(HorzTicks, logX, logXUsed, xMin, xMax, UserTicks, HorzTickOrigin,
        HorzTickInterval, 7, unitStepLimit, charBudget);

    int v = 3;
    if (height > 0 && width > 0) {
        // Adapts the count to the picture's shape: 640 by 480 with 8 horizontal ticks gives 640 /
        // 480 * 24 / 4 + 1 = 9.
        const Extended wanted = static_cast<Extended>(width) / height * (3.0L * h.count) / 4 + 1;
        v = std::clamp(RoundToIntClamped(wanted), 3, 1000);
    }
    const AxisTickResult vr = axisTicks(VertTicks, logY, logYUsed, yMin, yMax, UserTicks, VertTickOrigin,
        VertTickInterval, v, 10, 1000);
    if (!logYUsed)
        for (tstreep& t : VertTicks)
            if (!t.LabelText.isEmpty())
                t.LabelText = (QLatin1Char(' ') + t.LabelText).left(MaxTickLabelLength);
    return h.usable && vr.usable;
}
