#pragma once
// Numeric routines of the formula interpreter. Each reports an undefined result by
// clearing `defined` (never setting it); none throws or shows anything. Values are
// Extended; the transcendental functions run in double where argument and result fit
// (the long double library is many times slower) and in long double outside that range.
#include <cstdint>

#include "formula/extended.h"

// ---- elementary functions with the full Extended range ------------------------------
// Results may be non-finite where the mathematics overflows; the interpreter treats a
// non-finite value as a fault.
Extended ExpX(Extended v);
Extended LnX(Extended v);        // v > 0
Extended SinX(Extended v);
Extended CosX(Extended v);
Extended TanX(Extended v);       // sin v / cos v
Extended CotX(Extended v);       // cos v / sin v
Extended ArctanX(Extended v);
Extended SinhX(Extended v);
Extended CoshX(Extended v);
Extended TanhX(Extended v);      // large |v| gives +-1
Extended CothX(Extended v);      // v = 0 gives a non-finite value

// ---- powers ------------------------------------------------------------------------
// Base to the power Exponent; negative bases with a rational exponent of odd denominator.
Extended RealPower(Extended base, Extended exponent, bool& defined);
// X to the power P/Q as generated (Q > 0; the fraction is not reduced).
Extended RationalPower(std::int32_t p, std::int32_t q, Extended x, bool& defined);

// The n-th root of r: RealPower(r, 1/n), refined for whole n.
Extended RootOf(Extended n, Extended r, bool& defined);

// ---- fractions -----------------------------------------------------------------------
// The first convergent P/Q of |X| within 1e-9; accepted when P and Q fit and Q < 10000.
bool ContinuedFractionOf(Extended x, std::int32_t& p, std::int32_t& q);
// 1 when |X| is within Tol of a fraction whose denominator is below MaxDen, else 0.
Extended IsNearFraction(Extended x, Extended tol, Extended maxDen);

// ---- gamma, factorial, binomial, normal distribution ----------------------------------
Extended LnGamma(Extended x, bool& defined);
// Gamma(v + 1): exact for whole v >= 0, undefined for whole v < 0, otherwise through LnGamma.
Extended Factorial(Extended v, bool& defined);
// N over K: exact for whole arguments (undefined for K < 0, K > N or N < 0).
Extended Binomial(Extended n, Extended k, bool& defined);
// Probability that a standard normal variable exceeds X.
Extended NormalTail(Extended x);
// Normal density at x with mean m and deviation s.
Extended NormalDensity(Extended x, Extended m, Extended s);

// ---- blancmange ------------------------------------------------------------------------
Extended Blancmange(Extended x, bool& defined);

// ---- slope and area of an inline sub-formula -------------------------------------------
// The sub-formula is evaluated through a plain function pointer, so no allocation.
using TInlineFunction = Extended (*)(void* context, bool& defined, Extended x);

// Forward difference quotient (f(X + Step) - f(X)) / Step.
Extended DifferenceQuotient(TInlineFunction f, void* context, Extended x, Extended step, bool& defined);

// More pieces than this make an area undefined (a step far too small for its interval).
inline constexpr long MaxAreaPieces = 1000000;
// Left Riemann sum of f from L to R in pieces of |Step|; negative when R < L.
Extended AreaSum(TInlineFunction f, void* context, Extended l, Extended r, Extended step, bool& defined);
