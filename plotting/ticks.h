#pragma once
// Tick generation: automatic "nice" ticks, logarithmic ticks, ticks at the user's
// interval, tick label texts and pi fractions. t_assen::ComputeTicks, the list
// window and the number line all use these.
#include "formula/extended.h"
#include "plotting/axes.h"

// Automatic ticks on [Min, Max]: whole-number steps for small ranges, otherwise a
// nice step, the range split at zero so that 0 is a tick; fewer ticks are tried
// until Count * (longest label + 2) fits CharBudget. Returns false when the range
// is refused (narrower than MinimumRange or not finite: empty list) or when the
// labels never fitted (the list of the last round is kept).
bool MakeAutomaticTicks(int Desired, int UnitStepLimit, int CharBudget, bool LogLabels, Extended Min,
    Extended Max, TTickList& Ticks, Extended& First, Extended& Step, int& Count);

// A nice step and a first tick just inside [Min, Max].
void MakeNiceTicks(int Desired, Extended Min, Extended Max, Extended& First, Extended& Step);

// The step (in units of the scaled range, 12 < ScaledRange <= 120) for a desired
// tick count; StepUnits is left as it is when the range lies outside the row.
void NiceStepFromTable(int Desired, int& StepUnits, Extended ScaledRange);

// k * 10^e for k = 1..9 strictly inside (Min, Max); labels at k = 1 and 5 only.
// Decades outside 1e-40..1e40 get no ticks.
void MakeLogTicks(TTickList& Ticks, Extended Min, Extended Max);

// Origin + n * Interval inside [Min, Max), at most 501 ticks. An interval that is
// not positive gives no ticks.
void MakeUserTicks(Extended Origin, Extended Interval, TTickList& Ticks, Extended Min, Extended Max);

// The tick's label: the general number text of its value, at most 15 characters,
// with the minus laid out by the current profile's direction switch.
// LabelLength := length + 1 (untouched for the value 0, which gets no label).
void FormatTickLabel(tstreep& Tick, int& LabelLength);

// K/Divisor as a reduced multiple of pi (Den > 0).
void ReducePiFraction(int K, int Divisor, int& Num, int& Den);

// Automatic ticks for the list window's table start and step.
void FillAutoTicks(TTickList& Ticks, Extended Min, Extended Max);

// The direction switch of tick labels: on writes "- 5", off writes "5 -".
bool TickLabelsLeftToRight();

// True when [Min, Max] is wide enough to draw and to put ticks on.
bool RangeUsable(Extended Min, Extended Max);
