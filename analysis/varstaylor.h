#pragma once
// Taylor coefficients of a formula at a point, without symbolic differentiation: the
// formula's byte code is run over a stack of truncated power series instead of numbers.
// Element k of a series is f^(k)(x0) / k!; its length is the number of coefficients
// that are valid. An empty series means the value could not be formed, and every
// operation that fails gives one. Operations never change their operands.
#include <array>
#include <cstdint>
#include <vector>

#include "formula/extended.h"

struct TCompiledCode;
class tfunctie;

using taylorpolynoom = std::vector<Extended>;

// Degrees 0 to 32.
inline constexpr int SeriesLength = 33;

// k! and 1/k! for k = 0..32.
extern const std::array<Extended, SeriesLength> Factorials;
extern const std::array<Extended, SeriesLength> InverseFactorials;

taylorpolynoom SeriesZero(int length);
taylorpolynoom SeriesCopy(const taylorpolynoom& a);
taylorpolynoom SeriesNegate(const taylorpolynoom& a);
taylorpolynoom SeriesSum(const taylorpolynoom& a, const taylorpolynoom& b);
// The Cauchy product; empty as soon as one coefficient reaches 1e100.
taylorpolynoom SeriesProduct(const taylorpolynoom& a, const taylorpolynoom& b);
// 1/a; empty when a vanishes at the point, cut short where a coefficient would overflow.
taylorpolynoom SeriesReciprocal(const taylorpolynoom& a);
// a/b; common zeros at the point are divided out first (each costs one coefficient).
taylorpolynoom SeriesQuotient(const taylorpolynoom& a, const taylorpolynoom& b);
// F(g), with g's constant coefficient taken as 0: F is the outer series around g's
// value. Keeps as many coefficients as the shorter of the two, fewer on overflow.
taylorpolynoom SeriesCompose(const taylorpolynoom& F, const taylorpolynoom& g);
// a to the whole power m >= 0 (m = 0 gives 1).
taylorpolynoom SeriesPower(const taylorpolynoom& a, std::int64_t m);
// a to a power p that need not be whole; empty where a's value is below 1e-30.
taylorpolynoom SeriesRealPower(const taylorpolynoom& a, Extended p);
taylorpolynoom SeriesSqrt(const taylorpolynoom& a);
taylorpolynoom SeriesSin(const taylorpolynoom& a);
taylorpolynoom SeriesCos(const taylorpolynoom& a);
taylorpolynoom SeriesExp(const taylorpolynoom& a);
taylorpolynoom SeriesLn(const taylorpolynoom& a);
// The series of arctan (135), arcsin (156) or arccos (157) of a.
taylorpolynoom SeriesArcTrig(std::uint8_t opcode, const taylorpolynoom& a);
taylorpolynoom SeriesDerivative(const taylorpolynoom& a);
taylorpolynoom SeriesAntiderivative(const taylorpolynoom& a);
taylorpolynoom SeriesHalfDifference(const taylorpolynoom& a, const taylorpolynoom& b);
taylorpolynoom SeriesHalfSum(const taylorpolynoom& a, const taylorpolynoom& b);
taylorpolynoom SeriesDifferenceOverSum(const taylorpolynoom& a, const taylorpolynoom& b);

// The series of the compiled code at x0 (at most 33 coefficients), or empty. The code
// is not trusted: it may come from a damaged file.
taylorpolynoom EvaluateSeriesCode(const TCompiledCode& code, Extended x0);
// The same for a defined function (none gives empty). Parameters are read from the
// constant table as they stand.
taylorpolynoom EvaluateSeries(const tfunctie* F, Extended x0);
