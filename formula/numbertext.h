#pragma once
// Every number shown to the user and every number typed outside the formula editor
// passes through these routines. The decimal separator comes from DecimalSeparator().
#include <functional>

#include <QString>

#include "formula/extended.h"

class TIniFile;

QString FormatValue(int digits, Extended x);
QString FormatValueBrief(int digits, Extended x);
QString FormatFixed(int digits, Extended x);
QString StripTrailingZeros(const QString& s);
QString FormatQuotient(int p, int q, int digits);
bool TextToValue(const QString& text, Extended& value, QString& message);
double ReadIniFloat(const TIniFile& ini, const QString& section, const QString& key, double defaultValue);
int DecimalExponent(Extended x);
int DecimalExponentUnbounded(Extended x);
int DecimalsToShow(Extended x);
int DecimalsBelowOne(Extended x);
Extended RoundToOneDigit(Extended x);
Extended NiceRange(int count, Extended x);
void ReverseText(const QString& text, QString& s);

// Round to the nearest integer, halves to the even neighbour.
Extended RoundHalfEven(Extended x);
// The same as an int, held within -2e9..2e9 (a non-number gives -2e9).
int RoundToIntClamped(Extended x);
// X with `decimals` decimals (halves rounded away from zero on the decimal digits),
// trailing zeros kept; the separator is DecimalSeparator().
QString FixedText(Extended x, int decimals);
// The general form with 15 significant digits: plain digits for 1e-4 <= |x| < 1e15,
// else mantissa, "E" and exponent; trailing zeros dropped.
QString GeneralText(Extended x);
// The text of x for a cell `room` pixels wide as `width` measures it: `preferred` when
// it fits; else x with fewer decimals (values of 1 and more, whose whole part carries
// them); else the exponent form of FormatValue with fewer mantissa digits. A number in
// a table is never cut.
QString FitValueText(Extended x, const QString& preferred, int room, const std::function<int(const QString&)>& width);
