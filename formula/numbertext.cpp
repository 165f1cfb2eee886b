/*
 * Writes numbers as text and reads them back, using the program's decimal separator. Nearly all
 * output rests on decimalDigits, which yields a rounded digit string and an exponent; FixedText,
 * GeneralText and exponentText cut and pad that string themselves, so the result does not depend
 * on the locale. The display formats first make a general text, look at where its separator stands
 * to choose the number of decimals, and then format again. The rest derives decimals, ranges and
 * shortened texts for display from a value's size.
 */
#include "formula/numbertext.h"

#include <charconv>
#include <cmath>
#include <string>

#include "formula/globals.h"
#include "formula/inifile.h"

namespace {

// The decimal digits of |x| to 18 significant places: digits "d1d2...d18" and the
// power e such that |x| = 0.d1d2... * 10^(e+1).
struct DecimalDigits {
    // Trailing zeros are included, and the first digit has the weight 10^exponent: 123.4 gives
    // "1234000..." with exponent 2.
    std::string digits;
    int exponent = 0;
};

// x has to be finite, as INF and NAN have no "e" to split at, and significant at least 1; the
// callers see to both.
DecimalDigits decimalDigits(Extended x, int significant)
{
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, significant - 1);
    std::string s(buf, res.ptr);
    DecimalDigits d;
    const auto e = s.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits.push_back(s[i]);
    d.exponent = std::stoi(s.substr(e + 1));
    return d;
}

QString withSeparator(const std::string& intPart, const std::string& fracPart)
{
    QString out = QString::fromStdString(intPart);
    if (!fracPart.empty()) {
        out += DecimalSeparator();
        out += QString::fromStdString(fracPart);
    }
    return out;
}

QString insertBlankAfterMinus(QString s)
{
    if (s.startsWith('-'))
        s.insert(1, ' ');
    return s;
}

// The step-7 decimals shared by FormatValue and FormatValueBrief; `base` is N - 2
// or N div 2.
int smallValueDecimals(int digits, Extended ax, int base)
{
    // The result never exceeds digits. With base 3, digits 8 and ax 0.003 the loop passes 0.05 and
    // 0.005, stops at 0.0005 with k = 2 and gives 6 decimals.
    if (digits < base + 1)
        return digits;
    const Extended limits[5] = {0.05L, 0.005L, 0.0005L, 0.00005L, 0.000005L};
    for (int k = 0; k < 5; ++k)
        if (ax > limits[k] || digits == base + 1 + k)
            return base + 1 + k;
    // Not settled by the rule: a value this small with this many decimals asked for
    // simply gets the decimals asked for.
    return digits;
}

// x as mantissa, "E" and exponent with `significant` digits, trailing zeros dropped.
QString exponentText(Extended x, int significant)
{
    // For 1234000 and three digits this gives "123" and exponent 6, so the text becomes 1.23E6.
    // The capital E is what the other functions search for to recognise this form.
    const DecimalDigits d = decimalDigits(x, std::max(1, significant));
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString out = withSeparator(digits.substr(0, 1), digits.substr(1));
    out += 'E';
    out += QString::number(d.exponent);
    if (x < 0)
        out.prepend('-');
    return out;
}

QString formatBySignificance(int digits, Extended x, bool brief)
{
    const int n = DigitCount;
    const Extended ax = std::fabs(x);
    if (ax < 5e-12L)
        return QStringLiteral("0");
    if (digits < 0)
        digits = n;
    QString s = GeneralText(x);
    // p is the 1-based place of the separator, or 0 for a whole number, NAN or INF, which then
    // pass through unchanged.
    int p = s.indexOf(DecimalSeparator()) + 1;
    // The full form leaves the minus out of the count. The brief form counts it twice, which costs
    // a negative number two decimals compared with the same positive one.
    if (x < 0 && p > 0)
        p += brief ? 1 : -1;
    if (p > 0 && ax > 0.5L && s.contains('E')) {
        // A large value keeps its exponent form: the rule's decimals go to the mantissa.
        const int decimals = std::max(0, std::min(digits, (brief ? n + 1 : n) - p));
        s = exponentText(x, decimals + 1);
    } else if (p > 0) {
        if (p > (brief ? n : n - 2))
            s = FixedText(RoundHalfEven(x), 0);
        else if (ax > 0.5L)
            s = FixedText(x, std::min(digits, (brief ? n + 1 : n) - p));
        else
            s = FixedText(x, smallValueDecimals(digits, ax, brief ? n / 2 : n - 2));
    }
    return insertBlankAfterMinus(StripTrailingZeros(s));
}

} // namespace

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which is
// odd, so it gives -2.
Extended RoundHalfEven(Extended x)
{
    const Extended f = std::floor(x);
    const Extended diff = x - f;
    if (diff > 0.5L)
        return f + 1;
    if (diff < 0.5L)
        return f;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

int RoundToIntClamped(Extended x)
{
    const Extended r = RoundHalfEven(x);
    // Written as a negation so that NaN, for which every comparison is false, also ends here and
    // never reaches the cast.
    if (!(r > -2e9L))
        return -2000000000;
    if (r > 2e9L)
        return 2000000000;
    return static_cast<int>(r);
}

// Rounds on the decimal digits and not on the binary value: 12.345 with two decimals keeps "1234",
// sees a 5 next and becomes 12.35. A half goes away from zero.
QString FixedText(Extended x, int decimals)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (decimals < 0)
        decimals = 0;
    std::string intPart, fracPart;
    if (x == 0) {
        intPart = "0";
        fracPart.assign(decimals, '0');
        return withSeparator(intPart, fracPart);
    }
    const DecimalDigits d = decimalDigits(x, 18);
    // Digits kept: those before the point (exponent + 1) and `decimals` after it.
    const int keep = d.exponent + 1 + decimals;
    std::string kept; // digit string of the rounded value scaled by 10^decimals
    // The first digit lies more than one place beyond the last decimal, so it cannot round up to
    // anything: 0.001 with one decimal.
    if (keep < 0) {
        kept = "0";
    } else {
        kept = d.digits.substr(0, std::min<std::size_t>(keep, d.digits.size()));
        while (static_cast<int>(kept.size()) < keep)
            kept.push_back('0');
        // keep may be 0 here: 0.007 with two decimals keeps nothing, but its 7 rounds up, and the
        // empty string becomes "1", later 0.01.
        const bool roundUp = keep < static_cast<int>(d.digits.size()) && d.digits[keep] >= '5';
        if (roundUp) {
            int i = static_cast<int>(kept.size()) - 1;
            // The carry runs left over nines. In 9.996 with two decimals "999" turns into "000",
            // and the 1 put in front makes 10.00.
            while (i >= 0 && kept[i] == '9') {
                kept[i] = '0';
                --i;
            }
            if (i >= 0)
                ++kept[i];
            else
                kept.insert(kept.begin(), '1');
        }
        if (kept.empty())
            kept = "0";
    }
    // Zeros on the left guarantee at least one digit before the separator: "5" with two decimals
    // becomes "005" and so 0.05.
    while (static_cast<int>(kept.size()) < decimals + 1)
        kept.insert(kept.begin(), '0');
    intPart = kept.substr(0, kept.size() - decimals);
    fracPart = kept.substr(kept.size() - decimals);
    const auto nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
    const bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
    QString out = withSeparator(intPart, fracPart);
    // A negative value that rounds to zero loses its minus, so -0.001 with two decimals shows
    // 0.00.
    if (x < 0 && !zero)
        out.prepend('-');
    return out;
}

QString GeneralText(Extended x)
{
    if (std::isnan(x))
        return QStringLiteral("NAN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (x == 0)
        return QStringLiteral("0");
    // Fifteen digits hide the binary noise at the end of a value, so the sum of 0.1 and 0.2 shows
    // as 0.3.
    const DecimalDigits d = decimalDigits(x, 15);
    std::string digits = d.digits;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // Between 0.0001 and just below 1e15 the number is written out, outside that in exponent form.
    if (d.exponent >= -4 && d.exponent < 15) {
        std::string intPart, fracPart;
        if (d.exponent >= 0) {
            intPart = digits.substr(0, std::min<std::size_t>(d.exponent + 1, digits.size()));
            while (static_cast<int>(intPart.size()) < d.exponent + 1)
                intPart.push_back('0');
            if (static_cast<int>(digits.size()) > d.exponent + 1)
                fracPart = digits.substr(d.exponent + 1);
        } else {
            intPart = "0";
            // For 0.00012 the exponent is -4, so three zeros come before "12".
            fracPart = std::string(-d.exponent - 1, '0') + digits;
        }
        QString out = withSeparator(intPart, fracPart);
        if (x < 0)
            out.prepend('-');
        return out;
    }
    return exponentText(x, 15);
}

QString StripTrailingZeros(const QString& s)
{
    const QChar sep = DecimalSeparator();
    // Without a separator the zeros belong to the number itself, as in 1200, and in an exponent
    // form they belong to the exponent, as in 1.5E20.
    if (!s.contains(sep) || s.contains('E'))
        return s;
    QString t = s;
    while (t.endsWith('0'))
        t.chop(1);
    if (t.endsWith(sep))
        t.chop(1);
    return t;
}

QString FormatValue(int digits, Extended x)
{
    return formatBySignificance(digits, x, false);
}

// Leaves room for one more decimal than FormatValue: with DigitCount 6 and 8 digits asked for,
// 123.456 stays as it is here but becomes 123.46 there.
QString FormatValueBrief(int digits, Extended x)
{
    return formatBySignificance(digits, x, true);
}

QString FormatFixed(int digits, Extended x)
{
    return insertBlankAfterMinus(StripTrailingZeros(FixedText(x, digits)));
}

QString FormatQuotient(int p, int q, int digits)
{
    // Converted before fabs, as the lowest int has no positive counterpart in int. The sign test
    // below multiplies in Extended to avoid overflow too.
    const Extended ap = std::fabs(static_cast<Extended>(p));
    const Extended aq = std::fabs(static_cast<Extended>(q));
    const Extended scale = PowerOfTen(digits);
    const Extended tolerance = PowerOfTen(-(digits + 2) < -40 ? -40 : -(digits + 2));
    Extended c = RoundHalfEven(ap / aq * scale) / scale;
    // If rounding went up, one unit of the last decimal is taken off, so the quotient is cut off
    // and not rounded: 2/3 with three digits gives 0.667, then 0.666.
    if (c * aq - ap > tolerance)
        c -= PowerOfTen(-digits);
    if (static_cast<Extended>(p) * q < 0)
        c = -c;
    QString s = FormatFixed(digits, c);
    // Dots mark a quotient that does not come out: 0.666 * 3 misses 2 by 0.002, so "0.666..." is
    // returned, while 1/4 gives plain 0.25.
    if (std::fabs(static_cast<Extended>(q) * c - p) > tolerance)
        s += QStringLiteral("...");
    return s;
}

bool TextToValue(const QString& text, Extended& value, QString& message)
{
    // Blanks and control characters off both ends, then every blank out.
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= ' ')
        ++a;
    while (b > a && text[b - 1].unicode() <= ' ')
        --b;
    QString s = text.mid(a, b - a);
    s.remove(' ');
    const QChar sep = DecimalSeparator();
    const QChar other = sep == ',' ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype o = s.indexOf(other);
    if (o >= 0 && (sep == ',' || sep == '.'))
        s[o] = sep;
    if (s.endsWith(sep))
        s.chop(1);
    if (s.isEmpty()) {
        // An empty text fails without touching message, so a caller can tell it from a wrong
        // number.
        value = NoValue;
        return false;
    }
    bool negate = false;
    // A minus behind the number is accepted as well: "5-" reads as -5, and "-5-" as 5.
    if (s.endsWith('-')) {
        s.chop(1);
        negate = true;
    }
    // Strict: sign, digits with one separator, optional exponent; nothing else.
    std::string c;
    bool ok = !s.isEmpty();
    int mantissaDigits = 0;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        c.push_back(static_cast<char>(s[i++].unicode()));
    bool seenSep = false;
    for (; i < s.size(); ++i) {
        const QChar ch = s[i];
        // isDigit also accepts digits of other scripts, which the cast to char would spoil, hence
        // the limit of 128.
        if (ch.isDigit() && ch.unicode() < 128) {
            c.push_back(static_cast<char>(ch.unicode()));
            ++mantissaDigits;
        } else if (ch == sep && !seenSep) {
            c.push_back('.');
            seenSep = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        ok = false;
    if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        c.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            c.push_back(static_cast<char>(s[i++].unicode()));
        int expDigits = 0;
        for (; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i, ++expDigits)
            c.push_back(static_cast<char>(s[i].unicode()));
        if (expDigits == 0)
            ok = false;
    }
    if (i != s.size())
        ok = false;
    long double v = 0;
    if (ok) {
        const char* begin = c.data();
        if (*begin == '+')
            ++begin;
        auto res = std::from_chars(begin, c.data() + c.size(), v);
        // Values out of range are refused in both directions, so 1e-6000 is an error here and not
        // 0.
        ok = res.ec == std::errc() && res.ptr == c.data() + c.size() && std::isfinite(v);
    }
    if (!ok) {
        value = NoValue;
        message = s + QStringLiteral("Verkeerd getal");
        return false;
    }
    value = negate ? -v : v;
    return true;
}

// A missing key and an unreadable value both give the default; the message is dropped.
double ReadIniFloat(const TIniFile& ini, const QString& section, const QString& key, double defaultValue)
{
    if (!ini.ValueExists(section, key))
        return defaultValue;
    Extended v;
    QString message;
    if (!TextToValue(ini.ReadString(section, key, QString()), v, message))
        return defaultValue;
    return static_cast<double>(v);
}

int DecimalExponent(Extended x)
{
    const Extended a = std::fabs(x);
    if (a >= 1e-30L && a <= 1)
        return -static_cast<int>(RoundHalfEven(std::log10(a)));
    return 0;
}

int DecimalExponentUnbounded(Extended x)
{
    const Extended a = std::fabs(x);
    // Only 0 has to be kept out at the lower end, since its logarithm is minus infinity and cannot
    // be cast.
    if (a > 0 && a <= 1)
        return -static_cast<int>(RoundHalfEven(std::log10(a)));
    return 0;
}

int DecimalsToShow(Extended x)
{
    const Extended a = std::fabs(x);
    const Extended upper = ManyDecimals ? 1e10L : 1e8L;
    const Extended lower = ManyDecimals ? 1e-10L : 1e-8L;
    const int extra = ManyDecimals ? 5 : 2;
    const int width = ManyDecimals ? 10 : 8;
    if (a >= upper || a < lower)
        return 0;
    int q = DecimalExponent(a) + extra;
    QString s = FixedText(a, q);
    // The separator counts in the width. With ManyDecimals off, 1234567.891 first gives the ten
    // characters of 1234567.89, two more than 8, so q drops from 2 to 0.
    if (s.size() > width) {
        q = std::max<int>(0, q - static_cast<int>(s.size()) + width);
        s = FixedText(a, q);
    }
    // Each zero at the end takes one decimal off: 12.50 ends with q = 1. The loop stops at the
    // separator, so q does not fall below 0.
    if (s.contains(DecimalSeparator()))
        for (qsizetype i = s.size() - 1; i >= 0 && s[i] == '0'; --i)
            --q;
    return q;
}

int DecimalsBelowOne(Extended x)
{
    if (x > 1)
        return 2;
    if (x <= 0)
        return 3;
    // 0.05 has logarithm -1.3, cut to 1, and so gets 4 decimals; values from just above 0.1 up to
    // 1 get 3.
    return static_cast<int>(std::trunc(std::fabs(std::log10(x)))) + 3;
}

Extended RoundToOneDigit(Extended x)
{
    Extended d = std::fabs(x);
    // Zero has to leave here, because multiplying it by 10 would never bring it up to 1 in the
    // loop below.
    if (d < 1e-30L)
        return 0;
    Extended e = 1;
    if (d > 1) {
        while (d > 10) {
            e *= 10;
            d /= 10;
        }
    } else {
        while (d < 1) {
            e /= 10;
            d *= 10;
        }
    }
    // Uses x and not d, so the sign survives: 0.037 has e = 0.01 and gives 0.04, -347 has e = 100
    // and gives -300.
    return e * RoundHalfEven(x / e);
}

// Rounds the share of each of count parts up to a step from a fixed list. For x = 37 and count 10,
// b is 3.7, the step is 5 and the range 50; for x = 4500, b is 450, scaled to 45 with c = 10,
// which gives 5000.
Extended NiceRange(int count, Extended x)
{
    Extended b = x / count;
    if (b < 0.1L)
        return x;
    Extended c;
    if (b < 1) {
        c = 0.1L;
        b *= 10;
    } else {
        c = 1;
        while (b > 100) {
            c *= 10;
            b /= 10;
        }
    }
    Extended s;
    if (b < 1) s = 1;
    else if (b < 5) s = 5;
    else if (b < 10) s = 10;
    else if (b < 20) s = 20;
    else if (b < 25) s = 25;
    else if (b < 50) s = 50;
    else s = 100;
    return count * s * c;
}

void ReverseText(const QString& text, QString& s)
{
    // An empty text leaves s as it was.
    if (text.isEmpty())
        return;
    // The work is done on a copy, so text and s may be the same string. A leading minus keeps its
    // place: "-123" becomes "-321".
    QString body = text;
    const bool minus = body.startsWith('-');
    if (minus)
        body.remove(0, 1);
    std::reverse(body.begin(), body.end());
    s = minus ? QStringLiteral("-") + body : body;
}

QString FitValueText(Extended x, const QString& preferred, int room, const std::function<int(const QString&)>& width)
{
    if (!width || width(preferred) <= room || !std::isfinite(x))
        return preferred;
    const qsizetype sep = preferred.indexOf(DecimalSeparator());
    // Decimals are dropped one by one, starting one below those now shown: "12,345" is tried with
    // 2, 1 and 0. Below 1 this is skipped, as it could cut away the leading digits themselves.
    if (std::fabs(x) >= 1 && sep >= 0 && !preferred.contains('E')) {
        for (int d = int(preferred.size() - sep - 2); d >= 0; --d) {
            const QString t = FormatFixed(d, x);
            if (width(t) <= room)
                return t;
        }
    }
    QString t;
    // Next the exponent form with ever fewer digits; the one-digit form is returned even if it is
    // still too wide.
    for (int significant = std::max(1, DigitCount - 1); significant >= 1; --significant) {
        t = insertBlankAfterMinus(exponentText(x, significant));
        if (width(t) <= room)
            break;
    }
    return t;
}
