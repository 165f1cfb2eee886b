/*
 * Pins down the binary form of the stream fields: 10-byte extended numbers, strings and lists with
 * a size or count in front, and Windows-1252 text. The helper written runs a lambda on a writer
 * over an empty buffer and returns the bytes, which are compared with hex text or read back
 * through TStreamReader. Fields carry no type mark, so they must be read in the order they were
 * written. Input that is cut off or has an impossible size must end in StreamError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formula/stream.h"
#include "formula/textcodec.h"

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

template <typename F>
QByteArray written(F f)
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    f(w);
    return bytes;
}

// The bytes are little-endian: 8 of mantissa with its leading 1 stored, then 2 of sign and
// exponent with a bias of 16383. For example, -2.5 is -1.25 * 2^1: the mantissa is
// A000000000000000h, the exponent 16383 + 1 = 4000h, and the sign bit makes that C000h, stored as
// 00 C0.
TEST(Extended, KnownByteForms)
{
    struct Case {
        Extended value;
        const char* bytes;
    } cases[] = {
        {NoValue, "58E71BA62C694D924B41"},
        {1.0L, "0000000000000080FF3F"},
        {-2.5L, "00000000000000A000C0"},
        {0.0L, "00000000000000000000"},
        {0.1L, "CDCCCCCCCCCCCCCCFB3F"},
    };
    for (const Case& c : cases) {
        const ExtendedBytes b = ExtendedToBytes(c.value);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(b.data()), 10).toHex().toUpper(), QByteArray(c.bytes))
            << static_cast<double>(c.value);
        // The comparison is exact, also for NoValue, which therefore cannot be a NaN.
        EXPECT_EQ(ExtendedFromBytes(b), c.value);
    }
}

TEST(Extended, RoundTripsEveryClassOfValue)
{
    // 1e-4000 and 1e4000 lie far outside the range of a double, so a conversion that passed
    // through double would fail here.
    const Extended values[] = {std::numeric_limits<Extended>::max(), std::numeric_limits<Extended>::min(),
        std::numeric_limits<Extended>::denorm_min(), -std::numeric_limits<Extended>::denorm_min() * 12345,
        std::numeric_limits<Extended>::infinity(), -std::numeric_limits<Extended>::infinity(), -0.0L,
        3.14159265358979323846L, 1e-4000L, 1e4000L};
    for (Extended v : values) {
        const Extended back = ExtendedFromBytes(ExtendedToBytes(v));
        EXPECT_EQ(back, v);
        // -0.0 == 0.0 holds, so a lost sign would slip past the comparison above.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    // A NaN is unequal even to itself and needs a check of its own.
    EXPECT_TRUE(std::isnan(ExtendedFromBytes(ExtendedToBytes(std::numeric_limits<Extended>::quiet_NaN()))));
}

TEST(StreamFields, WrittenBytes)
{
    // The size counts the length byte too: 1 + 3 = 4, then 03 and the characters. An empty string
    // is a size of 0 with no length byte after it.
    EXPECT_EQ(written([](TStreamWriter& w) { WriteShortString(w, "abc"); }), hex("0400000003616263"));
    EXPECT_EQ(written([](TStreamWriter& w) { WriteShortString(w, ""); }), hex("00000000"));
    EXPECT_EQ(written([](TStreamWriter& w) { WritePChar(w, std::nullopt); }), hex("00000000"));
    // Here the size includes the closing zero byte, 3 + 1 = 4. That leaves a size of 0 free to
    // mean no string at all.
    EXPECT_EQ(written([](TStreamWriter& w) { WritePChar(w, QString("abc")); }), hex("0400000061626300"));
    EXPECT_EQ(written([](TStreamWriter& w) { WriteStringList(w, {}); }), hex("00000000"));
    EXPECT_EQ(written([](TStreamWriter& w) { WriteStringList(w, {"a", ""}); }), hex("0200000002000000016100000000"));
    EXPECT_EQ(written([](TStreamWriter& w) { w.writeInt32(-2); w.writeByte(1); }), hex("FEFFFFFF01"));
    EXPECT_EQ(written([](TStreamWriter& w) { w.writeExtended(NoValue); }), hex("58E71BA62C694D924B41"));
}

TEST(StreamFields, RoundTripsAndCuts)
{
    const QString s255(255, 'x');
    const QString s300(300, 'y');
    const QString accents = QString::fromUtf8("café €");
    const QByteArray bytes = written([&](TStreamWriter& w) {
        WriteShortString(w, s255);
        // A single length byte can count to 255 at most, so the other 45 characters are dropped.
        WriteShortString(w, s300);
        // A null QString is still a value: it comes back as an empty string, not as nullopt.
        WritePChar(w, QString());
        WritePChar(w, accents);
        WriteStringList(w, {"een", "twee", accents});
    });
    TStreamReader r(bytes);
    EXPECT_EQ(ReadShortString(r), s255);
    EXPECT_EQ(ReadShortString(r), QString(255, 'y'));
    auto empty = ReadPChar(r);
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, QString());
    EXPECT_EQ(ReadPChar(r), accents);
    EXPECT_EQ(ReadStringList(r), (QStringList{"een", "twee", accents}));
    EXPECT_TRUE(r.atEnd());
    TStreamReader none(hex("00000000"));
    EXPECT_FALSE(ReadPChar(none).has_value());
}

TEST(StreamFields, NulInsideShortStringEndsIt)
{
    // The size is 5 and the length 4, but the text ends at the zero after "a". The reader must
    // still consume the whole record, or the next field would start in the middle of it.
    TStreamReader r(hex("050000000461006263"));
    EXPECT_EQ(ReadShortString(r), "a");
    EXPECT_TRUE(r.atEnd());
}

TEST(StreamFields, MalformedInputFailsCleanly)
{
    using Read = void (*)(TStreamReader&);
    const Read shortString = [](TStreamReader& r) { ReadShortString(r); };
    const Read pchar = [](TStreamReader& r) { ReadPChar(r); };
    const Read list = [](TStreamReader& r) { ReadStringList(r); };
    // Sizes are little-endian: 01010000 is 257, one more than a length byte and 255 characters can
    // fill. In the last case the count is 2; after "abc" a single byte is left where the next
    // 4-byte size should be.
    const struct {
        const char* bytes;
        Read read;
    } cases[] = {
        {"0400", [](TStreamReader& r) { r.readInt32(); }},
        {"000000", [](TStreamReader& r) { r.readExtended(); }},
        {"0A000000036162", shortString},             // longer than the data
        {"01010000", shortString},                   // length 257
        {"FFFFFF7F", pchar},                         // huge length
        {"FEFFFFFF", pchar},                         // negative length
        {"FFFFFF7F00000000", list},                  // huge count
        {"02000000040000000361626300", list},        // cut off after one record
    };
    for (const auto& c : cases) {
        TStreamReader r(hex(c.bytes));
        EXPECT_THROW(c.read(r), StreamError) << c.bytes;
    }
}

TEST(Win1252, MapsTheHighBytesBothWays)
{
    const QByteArray all = [] {
        QByteArray b;
        for (int i = 1; i < 256; ++i)
            b.append(static_cast<char>(i));
        return b;
    }();
    // Windows-1252 assigns no character to a few bytes, such as 81h, yet these must survive the
    // round trip too. Byte 0 is not covered.
    EXPECT_EQ(ToWin1252(FromWin1252(all)), all);
    EXPECT_EQ(FromWin1252(hex("80")), QString(QChar(0x20AC)));
    EXPECT_EQ(FromWin1252(hex("E9")), QString(QChar(0xE9)));
    EXPECT_EQ(ToWin1252(QString(QChar(0x2013))), hex("96"));
    // A character outside the code page becomes a question mark, so this direction can lose text.
    EXPECT_EQ(ToWin1252(QString(QChar(0x4E2D))), QByteArray("?"));
}

} // namespace
