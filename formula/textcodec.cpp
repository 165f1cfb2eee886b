/*
 * Converts between QString and Windows-1252 bytes with one 32-entry table for 0x80..0x9F;
 * elsewhere a byte equals its code point. Decoding indexes the table, and encoding searches a hash
 * built from it, so a changed entry reaches both directions.
 */
#include "formula/textcodec.h"

#include <QHash>

namespace {
// Code points of the bytes 0x80..0x9F; 0 marks the five bytes that have none
// (they are kept as the C1 control of the same number, so they round-trip).
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const QHash<char16_t, char>& reverseTable()
{
    // Built on the first call and shared afterwards; initialisation of a local static is
    // thread-safe.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int i = 0; i < 32; ++i)
            if (kHigh[i])
                t.insert(kHigh[i], static_cast<char>(0x80 + i));
        return t;
    }();
    return table;
}
} // namespace

QString FromWin1252(const char* bytes, qsizetype length)
{
    QString out;
    out.resize(length);
    for (qsizetype i = 0; i < length; ++i) {
        // Plain char may be signed, which would make 0x80 negative and break both the range test
        // and the index.
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80])
            c = kHigh[b - 0x80];
        out[i] = QChar(c);
    }
    return out;
}

QString FromWin1252(const QByteArray& bytes)
{
    return FromWin1252(bytes.constData(), bytes.size());
}

QByteArray ToWin1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // U+0081 passes as byte 0x81, but U+0080 fails here and becomes '?', since byte 0x80
        // stands for U+20AC.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || (c >= 0x80 && c < 0xA0 && !kHigh[c - 0x80])) {
            out.append(static_cast<char>(c));
        } else {
            auto it = reverseTable().constFind(c);
            out.append(it != reverseTable().constEnd() ? *it : '?');
        }
    }
    return out;
}

QString TrimControls(const QString& text)
{
    qsizetype a = 0, b = text.size();
    while (a < b && text[a].unicode() <= ' ')
        ++a;
    // The bound b > a stops at a on all-blank text, giving an empty result.
    while (b > a && text[b - 1].unicode() <= ' ')
        --b;
    return text.mid(a, b - a);
}
