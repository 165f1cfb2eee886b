/*
 * Checks how axes objects are created, copied, written to a stream and read back, and how
 * coordinates are rounded to pixels. Current records come from fullAxes passed through saved,
 * while records of older versions are written field by field by oldRecord and writeOldFunction, so
 * that the reader is tested against layouts the present writer no longer produces. Reading must
 * end exactly at the last byte, which exposes a field that is skipped or read with the wrong size.
 * CurrentProfile and LetterSizeOffset are globals shared by the tests, so a test that sets one
 * resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "formula/stream.h"
#include "plotting/axes.h"

namespace {

TEST(RoundToPixel, RoundsHalvesToEvenAndClamps)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and results stay within
    // -16000 to 16000. NoValue and infinity end at the upper limit, but NaN at the lower one.
    const struct {
        Extended x;
        int pixel;
    } cases[] = {
        {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.49L, 0}, {-0.5L, 0}, {7.51L, 8},
        {16000.4L, 16000}, {15999.5L, 16000}, {20000, 16000}, {-20000, -16000}, {-1e100L, -16000},
        {NoValue, 16000}, {inf, 16000}, {-inf, -16000}, {nan, -16000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToPixel(c.x), c.pixel) << static_cast<double>(c.x);
}

TEST(AxesConstructors, CreateWithoutProfile)
{
    const auto a = t_assen::Create();
    EXPECT_EQ(a->XMinText, "0");
    EXPECT_EQ(a->XMaxText, "5");
    EXPECT_TRUE(a->YMinText.isEmpty());
    EXPECT_TRUE(a->YMaxText.isEmpty());
    EXPECT_EQ(a->HorzTickInterval, NoValue);
    EXPECT_EQ(a->VertTickInterval, NoValue);
    EXPECT_EQ(a->HorzTickOrigin, 0);
    EXPECT_EQ(a->GridStyle, gsLines);
    EXPECT_TRUE(a->GridLinesAllowed);
    EXPECT_FALSE(a->UserTicks || a->LogX || a->LogY || a->ShowScrollBars || a->SquareView);
}

TEST(AxesConstructors, CreateTakesNamesUnitsAndPenWidthFromTheProfile)
{
    tinstelobject profile;
    profile.xaxis = "tijd";
    profile.yaxis = "afstand";
    // Ten characters more than a unit may hold; the axes must keep the first 30.
    profile.eenheidx = QString(40, 's');
    profile.eenheidy = "km";
    profile.dikteassen = 3;
    CurrentProfile = &profile;
    const auto a = t_assen::Create();
    // Reset before the checks, since the global points at a local object and other tests expect no
    // profile.
    CurrentProfile = nullptr;
    EXPECT_EQ(a->HorzName, "tijd");
    EXPECT_EQ(a->VertName, "afstand");
    EXPECT_EQ(a->HorzUnit, QString(30, 's'));
    EXPECT_EQ(a->VertUnit, "km");
    EXPECT_EQ(a->PenWidth, 3);
    EXPECT_TRUE(a->ThirdName.isEmpty() && a->FourthName.isEmpty());
}

TEST(AxesConstructors, FromBoundsParsesOrFallsBack)
{
    // The first pair of texts holds the vertical bounds and the second pair the horizontal ones.
    const auto a = t_assen::CreateFromBounds("-4", "4", "-5", "5");
    EXPECT_EQ(a->XMin, -5);
    EXPECT_EQ(a->XMax, 5);
    EXPECT_EQ(a->YMin, -4);
    EXPECT_EQ(a->YMax, 4);
    EXPECT_TRUE(a->HorzName.isEmpty() && a->VertName.isEmpty() && a->ThirdName.isEmpty());

    // None of these texts is a number. The horizontal bounds fall back to -5 and 5 and their texts
    // are replaced to match, while the vertical bounds fall back to -10 and 10 but keep the texts
    // as given.
    const auto b = t_assen::CreateFromBounds("a", "b", "c", "d");
    EXPECT_EQ(b->XMin, -5);
    EXPECT_EQ(b->XMax, 5);
    EXPECT_EQ(b->XMinText, "-5");
    EXPECT_EQ(b->XMaxText, "5");
    EXPECT_EQ(b->YMin, -10);
    EXPECT_EQ(b->YMax, 10);
    EXPECT_EQ(b->YMinText, "a");
    EXPECT_EQ(b->YMaxText, "b");
    EXPECT_EQ(b->HorzTickInterval, NoValue);
    EXPECT_EQ(b->GridStyle, gsLines);
}

// Axes with a distinct value in every stored field.
std::unique_ptr<t_assen> fullAxes()
{
    auto a = t_assen::Create();
    a->LogX = true;
    // Differs from LogX, as SquareView does from ShowScrollBars, so that swapping the two flags in
    // a record shows up.
    a->LogY = false;
    a->XMinText = "0.1";
    a->XMin = 0.1L;
    a->XMaxText = "pi";
    a->XMax = 3.14159265358979323846L;
    a->YMinText = "-3";
    a->YMin = -3;
    // An empty text beside a value of 7.25: the two are stored separately, and neither may be
    // derived from the other on reading.
    a->YMaxText = "";
    a->YMax = 7.25L;
    a->HorzName = "tijd";
    a->VertName = "afstand";
    // This name and the next are set although the record leaves them out, so that the round trip
    // can show they come back empty.
    a->ThirdName = "z";
    a->FourthName = "w";
    a->Reserved1 = 1.5L;
    a->Reserved2 = -2.75L;
    a->HorzUnit = "sec";
    a->VertUnit = QStringLiteral("m\u00e9ter"); // a Windows-1252 letter
    a->ShowScrollBars = true;
    a->SquareView = false;
    a->UserTicks = true;
    a->HorzTickInterval = 0.5L;
    a->VertTickInterval = 2;
    a->HorzTickOrigin = 0.25L;
    // NoValue has to survive the trip through the stream like an ordinary number.
    a->VertTickOrigin = NoValue;
    a->PenWidth = 3;
    a->GridStyle = gsDots;
    a->HorzPiMode = pmQuarterPi;
    a->VertPiMode = pmSinglePi;
    a->HorzPiOverlap = poHidePi;
    a->VertPiOverlap = poPiOnly;
    return a;
}

// Takes a non-const reference because saving changes the object: SaveToStream sets LetterSize from
// the global LetterSizeOffset. Two saves therefore match only if the offset is the same for both.
QByteArray saved(t_assen& a)
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    a.SaveToStream(w);
    return bytes;
}

TEST(AxesRecord, RoundTripRestoresEveryStoredField)
{
    auto a = fullAxes();
    LetterSizeOffset = 4;
    const QByteArray bytes = saved(*a);
    // Back to zero before reading, so the 4 found in the loaded axes can only come from the
    // record.
    LetterSizeOffset = 0;
    EXPECT_EQ(a->LetterSize, 4);

    TStreamReader r(bytes);
    const auto b = t_assen::CreateFromStream(r, FileVersion);
    EXPECT_TRUE(r.atEnd());
    EXPECT_EQ(b->LogX, a->LogX);
    EXPECT_EQ(b->LogY, a->LogY);
    EXPECT_EQ(b->XMinText, a->XMinText);
    EXPECT_EQ(b->XMin, a->XMin);
    EXPECT_EQ(b->XMaxText, a->XMaxText);
    EXPECT_EQ(b->XMax, a->XMax);
    EXPECT_EQ(b->YMinText, a->YMinText);
    EXPECT_EQ(b->YMin, a->YMin);
    EXPECT_EQ(b->YMaxText, a->YMaxText);
    EXPECT_EQ(b->YMax, a->YMax);
    EXPECT_EQ(b->HorzName, a->HorzName);
    EXPECT_EQ(b->VertName, a->VertName);
    EXPECT_EQ(b->Reserved1, a->Reserved1);
    EXPECT_EQ(b->Reserved2, a->Reserved2);
    EXPECT_EQ(b->HorzUnit, a->HorzUnit);
    EXPECT_EQ(b->VertUnit, a->VertUnit);
    EXPECT_EQ(b->ShowScrollBars, a->ShowScrollBars);
    EXPECT_EQ(b->SquareView, a->SquareView);
    EXPECT_EQ(b->UserTicks, a->UserTicks);
    EXPECT_EQ(b->HorzTickInterval, a->HorzTickInterval);
    EXPECT_EQ(b->VertTickInterval, a->VertTickInterval);
    EXPECT_EQ(b->HorzTickOrigin, a->HorzTickOrigin);
    EXPECT_EQ(b->VertTickOrigin, a->VertTickOrigin);
    EXPECT_EQ(b->PenWidth, a->PenWidth);
    EXPECT_EQ(b->LetterSize, 4);
    EXPECT_EQ(b->GridStyle, a->GridStyle);
    EXPECT_EQ(b->HorzPiMode, a->HorzPiMode);
    EXPECT_EQ(b->VertPiMode, a->VertPiMode);
    EXPECT_EQ(b->HorzPiOverlap, a->HorzPiOverlap);
    EXPECT_EQ(b->VertPiOverlap, a->VertPiOverlap);
    // Not part of the record.
    EXPECT_TRUE(b->ThirdName.isEmpty());
    EXPECT_TRUE(b->FourthName.isEmpty());
    EXPECT_TRUE(b->GridLinesAllowed);

    // Written again, the record is byte for byte the same.
    LetterSizeOffset = 4;
    // The offset has to be 4 again, or the letter size bytes would differ from the first save.
    EXPECT_EQ(saved(*b), bytes);
    LetterSizeOffset = 0;
}

TEST(AxesRecord, WithoutUserTicksThePenWidthFollowsTheFlag)
{
    auto a = fullAxes();
    const QByteArray with = saved(*a);
    a->UserTicks = false;
    const QByteArray without = saved(*a);
    // The difference is the two tick intervals and two tick origins, four numbers of 10 bytes
    // each. An assertion that stops the test is needed, as the offsets below rely on these sizes.
    ASSERT_EQ(with.size(), without.size() + 40);
    // The last 24 bytes are pen width, letter size, grid style and the four pi values.
    const qsizetype flag = without.size() - 25;
    EXPECT_EQ(without.at(flag), 0);
    EXPECT_EQ(with.at(flag), 1);
    // A 16-bit 3 with the low byte first, directly after the flag: no gap is left for the missing
    // tick values.
    EXPECT_EQ(without.mid(flag + 1, 2), QByteArray::fromHex("0300")); // PenWidth 3
    EXPECT_EQ(without.right(24), with.right(24));

    TStreamReader r(without);
    const auto b = t_assen::CreateFromStream(r, FileVersion);
    EXPECT_FALSE(b->UserTicks);
    EXPECT_EQ(b->PenWidth, 3);
    // Not the NoValue that Create gives: a field absent from the record stays zero when axes are
    // read from a stream.
    EXPECT_EQ(b->HorzTickInterval, 0); // the values of a zero-filled object
    EXPECT_TRUE(r.atEnd());
}

// A record laid out as a program of `version` wrote it (versions 7 and later), with
// the values of fullAxes where the version has the field.
QByteArray oldRecord(int version)
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    w.writeBool(true);
    w.writeBool(false);
    const struct {
        const char* text;
        Extended value;
    } bounds[] = {{"0.1", 0.1L}, {"pi", 3.5L}, {"-3", -3}, {"", 7.25L}};
    // Each bound is a text followed by its value. The value 3.5 beside pi is deliberately not what
    // the text works out to.
    for (const auto& b : bounds) {
        WriteShortString(w, b.text);
        w.writeExtended(b.value);
    }
    WriteShortString(w, "tijd");
    WriteShortString(w, "afstand");
    w.writeExtended(1.5L);
    w.writeExtended(-2.75L);
    WriteShortString(w, "sec");
    WriteShortString(w, "meter");
    if (version >= 3) {
        w.writeBool(true);
        w.writeBool(true);
    }
    // From version 13 a flag and four tick values are stored. Versions 11 and 12 have four other
    // bytes in this place, and earlier versions have nothing.
    if (version >= 13) {
        w.writeBool(true);
        for (Extended v : {0.5L, 2.0L, 0.25L, 1.0L})
            w.writeExtended(v);
    } else if (version >= 11) {
        // Every byte is 1, so a reader that took the first one for the user ticks flag would
        // switch them on and fail the test.
        w.writeInt32(0x01010101); // read past, whatever it holds
    }
    // Pen width 4 and letter size -2, both unlike the defaults 1 and 0 that older records must
    // give.
    if (version >= 17) {
        w.writeInt16(4);
        w.writeInt16(-2);
    }
    if (version >= 20)
        w.writeInt32(0);
    // Only the first value, 5 for HorzPiMode, is compared by the test; the other three must still
    // be consumed to reach the end.
    if (version >= 24)
        for (qint32 v : {5, 1, 2, 0})
            w.writeInt32(v);
    return bytes;
}

TEST(AxesRecord, OlderVersionsGetTheDefaultsOfTheirMissingFields)
{
    // The versions come in pairs around each change of layout: 10 and 11, 12 and 13, 16 and 17, 19
    // and 20, 23 and 24. The first of a pair shows the default and the second the stored value,
    // except at 11, where the extra bytes must change nothing.
    const struct {
        int version;
        bool scrollBars, userTicks;
        int penWidth, letterSize, grid, horzPi;
    } cases[] = {
        {7, true, false, 1, 0, 2, 0},
        {10, true, false, 1, 0, 2, 0},
        {11, true, false, 1, 0, 2, 0},
        {12, true, false, 1, 0, 2, 0},
        {13, true, true, 1, 0, 2, 0},
        {16, true, true, 1, 0, 2, 0},
        {17, true, true, 4, -2, 2, 0},
        {19, true, true, 4, -2, 2, 0},
        {20, true, true, 4, -2, 0, 0},
        {23, true, true, 4, -2, 0, 0},
        {24, true, true, 4, -2, 0, 5},
        {30, true, true, 4, -2, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const QByteArray bytes = oldRecord(c.version);
        TStreamReader r(bytes);
        const auto a = t_assen::CreateFromStream(r, c.version);
        // For versions 11 and 12 this is the check that the four unused bytes are really read
        // past.
        EXPECT_TRUE(r.atEnd()) << "bytes left: " << r.remaining();
        EXPECT_EQ(a->XMinText, "0.1");
        EXPECT_EQ(a->YMax, 7.25L);
        EXPECT_EQ(a->VertUnit, "meter");
        EXPECT_EQ(a->ShowScrollBars, c.scrollBars);
        // The scrollBars column serves for both flags, because oldRecord writes them both as true.
        EXPECT_EQ(a->SquareView, c.scrollBars);
        EXPECT_EQ(a->UserTicks, c.userTicks);
        if (c.userTicks) {
            EXPECT_EQ(a->HorzTickInterval, 0.5L);
            EXPECT_EQ(a->VertTickOrigin, 1);
        } else {
            EXPECT_EQ(a->HorzTickInterval, 0);
            EXPECT_EQ(a->VertTickInterval, 0);
        }
        EXPECT_EQ(a->PenWidth, c.penWidth);
        EXPECT_EQ(a->LetterSize, c.letterSize);
        EXPECT_EQ(a->GridStyle, c.grid);
        EXPECT_EQ(a->HorzPiMode, c.horzPi);
    }
}

// A defined-function record as programs of version 6 and older wrote it, with a
// one-line formula and its value.
void writeOldFunction(TStreamWriter& w, int version, const QString& formula, Extended value)
{
    w.writeInt32(0x00FF00);
    // These versions stored the formula as an edit tree and not as plain text, so the reader has
    // to turn the tree back into the text of the bound.
    WriteEditTree(*MakeTextTree(formula), w);
    w.writeInt32(0);          // no constants
    WritePChar(w, std::nullopt); // no code
    w.writeBool(false);
    w.writeInt32(0);          // no parameters
    w.writeInt32(1);
    w.writeExtended(-1e37L); // the open ends of those versions
    w.writeExtended(1e37L);
    w.writeBool(false);
    // The bound takes its number from here; the formula is not evaluated again on reading.
    w.writeExtended(value);
    WriteShortString(w, "");
    w.writeByte(0);
    w.writeByte(1);
    w.writeBool(true);
    // One more flag from version 5 on. An axes record holds four functions, so reading it with the
    // wrong version would shift everything after the first one.
    if (version >= 5)
        w.writeBool(false);
}

TEST(AxesRecord, VersionsUpToSixKeepTheBoundsAsFunctions)
{
    // Version 2 lacks the scroll bar and square view flags, version 3 has them, and version 6 also
    // has the extra flag in each function.
    for (int version : {2, 3, 6}) {
        SCOPED_TRACE(version);
        QByteArray bytes;
        TStreamWriter w(&bytes);
        w.writeBool(false);
        w.writeBool(true);
        // 2 * pi is about 6.283, so getting -6.25 back proves that the stored value is used.
        writeOldFunction(w, version, "-2*pi", -6.25L);
        writeOldFunction(w, version, "2*pi", 6.25L);
        writeOldFunction(w, version, "-3", -3);
        writeOldFunction(w, version, "sqrt(9)", 3);
        WriteShortString(w, "x");
        WriteShortString(w, "y");
        w.writeExtended(0);
        w.writeExtended(0);
        WriteShortString(w, "");
        WriteShortString(w, "kg");
        if (version >= 3) {
            w.writeBool(true);
            w.writeBool(false);
        }
        TStreamReader r(bytes);
        const auto a = t_assen::CreateFromStream(r, version);
        EXPECT_TRUE(r.atEnd());
        EXPECT_TRUE(a->LogY);
        EXPECT_EQ(a->XMinText, "-2*pi");
        EXPECT_EQ(a->XMin, -6.25L);
        EXPECT_EQ(a->XMaxText, "2*pi");
        EXPECT_EQ(a->YMinText, "-3");
        EXPECT_EQ(a->YMaxText, "sqrt(9)");
        EXPECT_EQ(a->YMax, 3);
        EXPECT_EQ(a->VertUnit, "kg");
        // Version 2 has no such flag in its record and must read as false.
        EXPECT_EQ(a->ShowScrollBars, version >= 3);
        EXPECT_EQ(a->PenWidth, 1);
        EXPECT_EQ(a->GridStyle, gsLines);
        EXPECT_FALSE(a->UserTicks);
        // Saved again, the bounds are texts and values.
        QByteArray again;
        // Saving uses the current layout whatever version was read, hence FileVersion for the
        // second read.
        TStreamWriter w2(&again);
        a->SaveToStream(w2);
        TStreamReader r2(again);
        EXPECT_EQ(t_assen::CreateFromStream(r2, FileVersion)->YMaxText, "sqrt(9)");
    }
}

TEST(AxesRecord, UnitsAreCutToThirtyCharacters)
{
    auto a = t_assen::Create();
    // Assigned directly, without the cut the profile test sees in Create, so the limit must be
    // applied in saving or loading.
    a->HorzUnit = QString(40, 'u');
    const QByteArray bytes = saved(*a);
    TStreamReader r(bytes);
    EXPECT_EQ(t_assen::CreateFromStream(r, FileVersion)->HorzUnit, QString(30, 'u'));
}

TEST(AxesRecord, EveryTruncationIsAStreamError)
{
    auto a = fullAxes();
    const QByteArray bytes = saved(*a);
    // Tries each proper prefix, from no bytes up to one byte short. As fullAxes has user ticks on,
    // the cuts also fall inside the four optional tick values.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        TStreamReader r(bytes.left(n));
        EXPECT_THROW(t_assen::CreateFromStream(r, FileVersion), StreamError) << n;
    }
}

TEST(AxesCopy, CopiesSettingsButNotTicksFourthNameOrReservedValues)
{
    auto a = fullAxes();
    // This and the next three lines give the source values that a copy must not take over; with
    // defaults or empty lists the checks below would prove nothing.
    a->LetterSize = 5;
    a->GridLinesAllowed = false;
    a->HorzTicks.resize(3);
    a->VertPiTicks.resize(2);
    const auto b = t_assen::CreateCopy(*a);
    EXPECT_TRUE(b->HorzTicks.empty() && b->VertTicks.empty() && b->HorzPiTicks.empty() && b->VertPiTicks.empty());
    EXPECT_TRUE(b->FourthName.isEmpty());
    EXPECT_EQ(b->Reserved1, 0);
    EXPECT_EQ(b->Reserved2, 0);
    EXPECT_EQ(b->LetterSize, 0);
    EXPECT_TRUE(b->GridLinesAllowed);
    EXPECT_EQ(b->ThirdName, "z");
    EXPECT_EQ(b->XMaxText, "pi");
    EXPECT_EQ(b->XMax, a->XMax);
    EXPECT_EQ(b->VertTickOrigin, NoValue);
    EXPECT_EQ(b->VertPiOverlap, poPiOnly);
    EXPECT_EQ(b->PenWidth, 3);
    // Same record apart from the reserved values.
    b->Reserved1 = a->Reserved1;
    b->Reserved2 = a->Reserved2;
    // The letter sizes 5 and 0 do not spoil the comparison, because both saves overwrite them with
    // the same offset. The fourth name, the grid line permission and the ticks are not in the
    // record.
    EXPECT_EQ(saved(*b), saved(*a));
}

TEST(RoundToPixel, AgreesWithTheNumberTextsRounding)
{
    // Next to a half, and across the whole range of pixels.
    EXPECT_EQ(RoundToPixel(std::nextafter(2.5L, 0.0L)), 2);
    // The nearest number above 2.5 is no longer a tie and must go up to 3, whereas 2.5 itself goes
    // to 2.
    EXPECT_EQ(RoundToPixel(std::nextafter(2.5L, 3.0L)), 3);
    EXPECT_EQ(RoundToPixel(std::nextafter(-2.5L, 0.0L)), -2);
    for (int i = -4000; i <= 4000; ++i) {
        // At i = 4000 this is 14800 + 571.4 = 15371.4, below the pixel limit, so clamping never
        // hides a difference between the two roundings.
        const Extended x = i * 3.7L + i / 7.0L; // within -16000..16000
        EXPECT_EQ(RoundToPixel(x), int(RoundHalfEven(x))) << double(x);
    }
}

} // namespace
