/*
 * Checks the conversions between numbers and text in both directions, mostly as tables of input
 * and expected result: display formats, parsing, reading from an ini file, small rounding helpers
 * and shortening a number to fit a cell. Results depend on the shared decimal separator, so most
 * tests pin it with a scope object that puts the former one back. ManyDecimals is a second shared
 * setting, which its test resets by hand.
 */
#include <gtest/gtest.h>

#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/numbertext.h"

namespace {

// Saves the separator in the initialiser list, before the body replaces it, and restores it when
// the scope ends, also when a failed ASSERT leaves the test early. It needs a name: an unnamed
// temporary would restore at once.
struct SeparatorScope {
    explicit SeparatorScope(QChar c) : old(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(old); }
    QChar old;
};

TEST(FormatValue, SignificantDigitRule)
{
    SeparatorScope dot('.');
    struct Case {
        // -1 selects the default precision, so 0.123456789 gives 0.123457, while 4 turns 0.123456
        // into 0.1235. Rounding can carry into the exponent: 9.9999999e20 becomes 1E21.
        int digits;
        Extended x;
        const char* text;
    } cases[] = {
        {-1, 3.1415926535L, "3.14159"},
        {-1, -2.5L, "- 2.5"},
        {-1, 123456789, "123456789"},
        {-1, 12345.678L, "12346"},
        {-1, 0.000000000001L, "0"},
        {-1, 4.9e-12L, "0"}, // the zero threshold lies at 5e-12: either side of it
        {-1, -4.9e-12L, "0"},
        {-1, 6e-12L, "6E-12"},
        {-1, 1e-11L, "1E-11"},
        {-1, -2e-11L, "- 2E-11"},
        {4, 0.123456L, "0.1235"},
        {-1, 0.123456789L, "0.123457"},
        {-1, 0.5L, "0.5"},
        {-1, 0.0123456789L, "0.0123457"},
        {-1, 1e20L, "1E20"},
        {-1, 1.5e-5L, "0.000015"},
        {-1, 2, "2"},
        {-1, 1234.5L, "1234.5"},
        {-1, -0.25L, "- 0.25"},
        // A value in exponent form keeps it, its mantissa cut to the rule's digits.
        {-1, -1.111e4000L, "- 1.111E4000"},
        {-1, 1.23456789e15L, "1.23457E15"},
        {-1, 9.9999999e20L, "1E21"},
        {4, 2.5e300L, "2.5E300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.digits, c.x), c.text) << static_cast<double>(c.x);
}

TEST(FormatValue, UsesTheLocaleSeparator)
{
    SeparatorScope comma(',');
    EXPECT_EQ(FormatValue(-1, 3.1415926535L), "3,14159");
    EXPECT_EQ(FormatValue(-1, -2.5L), "- 2,5");
}

TEST(FormatValueBrief, ShowsMoreDecimals)
{
    SeparatorScope dot('.');
    EXPECT_EQ(FormatValueBrief(-1, 3.1415926535L), "3.141593");
    // Below 1 this form is shorter than FormatValue, 0.1235 against 0.123457, although it gives
    // 3.1415926535 one decimal more.
    EXPECT_EQ(FormatValueBrief(-1, 0.123456789L), "0.1235");
    EXPECT_EQ(FormatValueBrief(-1, 0.0123456789L), "0.01235");
    EXPECT_EQ(FormatValueBrief(-1, -2.5L), "- 2.5");
    EXPECT_EQ(FormatValueBrief(-1, 1.23456789e17L), "1.234568E17");
    // A negative number gets fewer digits: five in the mantissa here, against seven for the same
    // positive number.
    EXPECT_EQ(FormatValueBrief(-1, -1.23456789e17L), "- 1.2346E17");
}

TEST(FormatFixedAndQuotient, Table)
{
    SeparatorScope dot('.');
    EXPECT_EQ(FormatFixed(3, 2.5L), "2.5");
    EXPECT_EQ(FormatFixed(0, 7), "7");
    EXPECT_EQ(FormatFixed(2, -1.005L), "- 1.01");  // decided on 18 decimal digits
    EXPECT_EQ(FormatFixed(1, 0.25L), "0.3");       // halves away from zero
    // A value that rounds to zero loses its minus.
    EXPECT_EQ(FormatFixed(2, -0.001L), "0");
    EXPECT_EQ(FormatQuotient(1, 3, 2), "0.33...");
    // Quotient digits are cut and not rounded, hence 0.66 and not 0.67. The dots mark a division
    // that did not end within the given decimals; -1/4 ends in time and has none.
    EXPECT_EQ(FormatQuotient(2, 3, 2), "0.66...");
    EXPECT_EQ(FormatQuotient(-1, 4, 2), "- 0.25");
    EXPECT_EQ(FormatQuotient(1, 2, 3), "0.5");
    EXPECT_EQ(FormatQuotient(6, -3, 2), "- 2");
    EXPECT_EQ(StripTrailingZeros("12.500"), "12.5");
    // Zeros go only behind a decimal separator, so the 100 stays whole. When no decimals are left,
    // the separator goes too.
    EXPECT_EQ(StripTrailingZeros("100"), "100");
    EXPECT_EQ(StripTrailingZeros("3.000"), "3");
}

TEST(TextToValue, AcceptsBothSeparatorsAndTrailingMinus)
{
    // Both separators must be accepted in the text whichever one is current, so the same table
    // runs under each.
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SeparatorScope scope(sep);
        struct Case {
            const char* text;
            bool ok;
            Extended value;
            // The text expected in msg, empty on success. "*" means that the message is not
            // checked for that case.
            const char* message;
        } cases[] = {
            {" 1 234,5 ", true, 1234.5L, ""},
            {"1.5", true, 1.5L, ""},
            {"2,", true, 2, ""},
            {"3-", true, -3, ""},
            {"-4.25e2", true, -425, ""},
            {"-", false, NoValue, "Verkeerd getal"},
            {"1,5,3", false, NoValue, "*"},
            {"abc", false, NoValue, "abcVerkeerd getal"},
            {"1e", false, NoValue, "1eVerkeerd getal"},
            {"1e99999", false, NoValue, "1e99999Verkeerd getal"},
        };
        for (const Case& c : cases) {
            Extended v = 0;
            QString msg;
            EXPECT_EQ(TextToValue(c.text, v, msg), c.ok) << c.text;
            EXPECT_EQ(v, c.value) << c.text;
            // Wrapped in QByteArray to compare the characters; comparing two char pointers would
            // compare addresses.
            if (QByteArray(c.message) != "*") {
                EXPECT_EQ(msg, c.message) << c.text;
            }
        }
    }
    // Blank text fails without a message: the value becomes NoValue, but msg is left as it was.
    // The starting values are there to reveal both.
    Extended v = 5;
    QString msg = "unchanged";
    EXPECT_FALSE(TextToValue("  ", v, msg));
    EXPECT_EQ(v, NoValue);
    EXPECT_EQ(msg, "unchanged");
}

TEST(ReadIniFloat, ReadsEitherSeparator)
{
    SeparatorScope dot('.');
    const TIniFile ini = TIniFile::FromBytes("[A]\nk1=1,5\nk2=1.5\nbad=x\n");
    EXPECT_DOUBLE_EQ(ReadIniFloat(ini, "A", "k1", 0), 1.5);
    // Section and key are found regardless of case. Text that is no number gives the default, just
    // like a missing key.
    EXPECT_DOUBLE_EQ(ReadIniFloat(ini, "a", "K2", 0), 1.5);
    EXPECT_DOUBLE_EQ(ReadIniFloat(ini, "A", "bad", 7), 7);
    EXPECT_DOUBLE_EQ(ReadIniFloat(ini, "A", "missing", -2), -2);
}

TEST(SmallNumberRoutines, Table)
{
    SeparatorScope dot('.');
    EXPECT_EQ(NiceRange(10, 37), 50);
    EXPECT_EQ(NiceRange(10, 0.5L), 0.5L);
    EXPECT_EQ(DecimalsBelowOne(0.05L), 4);
    EXPECT_EQ(DecimalsBelowOne(1), 3);
    EXPECT_EQ(DecimalsBelowOne(2), 2);
    EXPECT_EQ(DecimalsBelowOne(-1), 3);
    EXPECT_EQ(DecimalExponent(0.004L), 2);
    EXPECT_EQ(DecimalExponent(5), 0);
    // The bounded form gives 0 for a number as small as 1e-31, where the unbounded one still gives
    // 31.
    EXPECT_EQ(DecimalExponent(1e-31L), 0);
    EXPECT_EQ(DecimalExponentUnbounded(1e-31L), 31);
    EXPECT_EQ(RoundToOneDigit(347), 300);
    EXPECT_EQ(RoundToOneDigit(0.0347L), 0.03L);
    EXPECT_EQ(RoundToOneDigit(0), 0);
    // 2.5 and 3.5 are exact halves in binary, so they really test the tie: each goes to the even
    // neighbour.
    EXPECT_EQ(RoundHalfEven(2.5L), 2);
    EXPECT_EQ(RoundHalfEven(3.5L), 4);
    EXPECT_EQ(RoundHalfEven(-2.5L), -2);
    QString s = "keep";
    // A leading minus stays in front while the digits turn round. Empty input leaves the target
    // untouched.
    ReverseText("-123", s);
    EXPECT_EQ(s, "-321");
    ReverseText("", s);
    EXPECT_EQ(s, "-321");
    // Set explicitly because it is shared with other tests, and set back to false at the end for
    // the same reason.
    ManyDecimals = false;
    EXPECT_EQ(DecimalsToShow(0.5L), 1);
    EXPECT_EQ(DecimalsToShow(1e9L), 0);
    EXPECT_EQ(DecimalsToShow(0.123456L), 3);
    ManyDecimals = true;
    EXPECT_EQ(DecimalsToShow(0.123456L), 6);
    ManyDecimals = false;
}

} // namespace

TEST(FitValueText, ANumberTooWideForItsCellIsWrittenShorterNeverCut)
{
    SeparatorScope dot('.');
    // Makes room a number of characters, so the results do not depend on a font.
    const auto chars = [](const QString& s) { return int(s.size()); }; // one pixel a character
    struct Case {
        Extended x;
        const char* preferred;
        // The limit is inclusive: 6402373705728000 has 16 characters and fits a room of 16, and
        // 6.4024E15 exactly fills 9.
        int room;
        const char* text;
    } cases[] = {
        {2.5L, "2.5", 3, "2.5"},                                   // fits as it is
        {6402373705728000.0L, "6402373705728000.00", 16, "6402373705728000"}, // fewer decimals
        {6402373705728000.0L, "6402373705728000.00", 9, "6.4024E15"},         // then the exponent form
        {10000000000.0L, "10000000000", 8, "1E10"},
        {-1.111e4000L, "- 1.111E4000", 10, "- 1.1E4000"},
        {0.000123456L, "0.000123456", 8, "1.235E-4"},              // below 1: no fewer decimals
    };
    for (const Case& c : cases) {
        const QString t = FitValueText(c.x, c.preferred, c.room, chars);
        EXPECT_EQ(t, c.text) << c.preferred;
        EXPECT_LE(t.size(), c.room) << c.preferred;
    }
}
