#pragma once
// The abscissas a plotting walk steps to: x, x + step, (x + step) + step, ... each sum
// rounded in Extended as adding one step at a time rounds it, the last cut to hi; on a
// logarithmic axis x, x * factor, ... the same way.
#include "formula/extended.h"

// Writes at most size (>= 1) abscissas from x on into xs, and each as a double into
// ds; the list ends after the first that reaches hi (written as hi itself) or where a
// step adds nothing. Gives how many. step must be positive.
//
// Within a range of numbers of one exponent the rounded sum adds the same amount in
// every step (unless the part of the step below the last digit is exactly half of it),
// so such runs are written from whole-number arithmetic on the significand, without
// the long chain of dependent Extended additions; everything else is added as is.
int StepSums(Extended x, Extended step, Extended hi, int size, Extended* xs, double* ds);

// The same with products: x, x * factor, ... (factor > 1).
int StepProducts(Extended x, Extended factor, Extended hi, int size, Extended* xs, double* ds);
