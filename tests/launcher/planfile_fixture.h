/*
 * Builds the bytes of a plan file as a given version would hold them, so that the reader can be
 * tested against files the current writer no longer produces. A test sets the public members of
 * the fixture, fills the picture lists if it needs them, and calls build(), which changes nothing
 * in the fixture and can be repeated. The version word comes first, then the item tree, then the
 * plan's own fields, each group behind a check on the version. Everything goes through one writer
 * into one byte array, whose size doubles as the current file position.
 */
#pragma once
// Plan file images of any version for tests, written field by field from the file layout.
// Every field holds a value of its own (not the reader's default, not a neighbour's), so
// a swapped, shifted or wrongly gated field shows.
#include <array>

#include <QByteArray>
#include <QList>
#include <QString>

#include "formula/stream.h"

// A BMP file of one pixel of the given colour, from the BMP headers.
inline QByteArray OnePixelBmp(quint8 r, quint8 g, quint8 b)
{
    // The file is 14 bytes of file header, 40 of picture header and 4 of pixels: 58 in total, with
    // the pixels starting at 54. The reader relies on these sizes, since a plan stores no length
    // for a bitmap.
    QByteArray bytes;
    TStreamWriter w(&bytes);
    w.writeBytes("BM", 2);
    w.writeInt32(58);
    w.writeInt32(0);
    w.writeInt32(54);
    w.writeInt32(40);
    w.writeInt32(1);
    w.writeInt32(1);
    w.writeInt16(1);
    w.writeInt16(24);
    // Compression 0 means plain pixels and 4 is the size of the pixel data; the zeros leave
    // resolution and palette unspecified.
    for (qint32 x : {0, 4, 0, 0, 0, 0})
        w.writeInt32(x);
    // BMP stores blue first, and a row is padded to a multiple of four bytes: three colour bytes
    // and one zero.
    for (quint8 x : {b, g, r, quint8(0)})
        w.writeByte(x);
    return bytes;
}

// A plan file of any version, written field by field from the file layout, with one
// top item under the root; both items hold the same fields.
struct TFixture {
    qint32 version = 42;
    // This kind goes to the child item; the root is written with kind 0.
    qint32 kind = 0;
    qint32 treeWidth = 233, belowComment = 57, leftStrip = 93, spacer = 107, spare1 = 83, spare2 = 81,
           spare3 = 109, textColumn = 303, spare4 = 47;
    qint32 iconIndex = 5;
    // The lists may be shorter than four: value() gives an empty array for a missing slot, and
    // that is written as "no picture".
    QList<QByteArray> bmps;  // left, background, middle and right picture
    QList<QByteArray> jpegs; // the same four; versions 5 and later
    QByteArray page = "Pagina";

    // The fonts as stored: name, style, height, pitch and colour all differ.
    struct Font {
        const char* name;
        qint32 style, height, pitch, color;
    };
    // The index decides when a font enters the file: 0 to 2 from version 3, 3 to 5 from version 6,
    // and 6 from version 27.
    static constexpr std::array<Font, 7> fonts = {{{"Fa", 1, -11, 2, 0x100001},
        {"Fb", 2, -12, 1, 0x100002}, {"Fc", 4, -13, 2, 0x100003}, {"Fd", 8, -14, 1, 0x100004},
        {"Fe", 3, -15, 2, 0x100005}, {"Ff", 5, -16, 1, 0x100006}, {"Fg", 9, -17, 2, 0x100007}}};
    static constexpr std::array<quint8, 17> rights = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0};

    QByteArray build() const
    {
        QByteArray b;
        TStreamWriter w(&b);
        const qint32 v = version;
        // A text is a length word followed by one byte per character and no terminator, so "H1"
        // takes 4 + 2 = 6 bytes.
        auto str = [&](const QString& s) {
            const QByteArray text = s.toLatin1();
            w.writeInt32(static_cast<qint32>(text.size()));
            w.writeBytes(text);
        };
        auto blob = [&](const QByteArray& bytes) {
            w.writeInt32(static_cast<qint32>(bytes.size()));
            w.writeBytes(bytes);
        };
        auto font = [&](const Font& f) {
            str(QLatin1String(f.name));
            w.writeInt32(f.style);
            w.writeInt32(f.height);
            w.writeInt32(f.pitch);
            w.writeInt32(f.color);
        };
        // One byte tells whether a bitmap follows, and no length is written: the reader must take
        // the size from the bitmap's own header.
        auto bmp = [&](int slot) {
            const QByteArray p = bmps.value(slot);
            w.writeByte(p.isEmpty() ? 0 : 1);
            w.writeBytes(p);
        };
        // Up to version 6 a JPEG has no length word, so a reader finds its end by following the
        // segments; later versions put the length in front.
        auto jpeg = [&](int slot) {
            const QByteArray j = jpegs.value(slot);
            w.writeByte(j.isEmpty() ? 0 : 1);
            if (!j.isEmpty()) {
                if (v > 6)
                    w.writeInt32(static_cast<qint32>(j.size()));
                w.writeBytes(j);
            }
        };
        w.writeInt32(v);
        if (v >= 33)
            w.writeBytes("\x11\x12\x13\x14\x15\x16\x17\x18", 8);
        // A lambda cannot name itself, so it is passed in as its own first argument to write the
        // child. The child is written in full between its parent's header and its parent's other
        // fields.
        auto item = [&](auto& self, const QString& name, bool withChild, qint32 itemKind) -> void {
            str(name);
            w.writeInt32(withChild ? 1 : 0);
            // This word holds the position just after itself, which lets the reader check that it
            // is still in step. In version 42 the root's word stands at 35, after 4 + 8 + 4 + 15 +
            // 4 bytes, and holds 39.
            w.writeInt32(static_cast<qint32>(b.size() + 4));
            if (withChild)
                self(self, QStringLiteral("Item 1"), false, kind);
            if (v >= 19)
                w.writeByte(0); // PageIsRtf
            w.writeByte(1);
            blob(page);
            if (v < 19)
                w.writeBytes("\x5A\xA5", 2);
            w.writeInt32(itemKind);
            for (qint32 x : {601, 602, 603, 604, 605, 606})
                w.writeInt32(x);
            for (const char* s : {"StatisticsFile", "StatisticsIniFile", "GraphingFile", "GraphingIniFile",
                     "ExtraProgram"})
                str(QLatin1String(s));
            w.writeInt32(1004);
            w.writeInt32(3002);
            str(QStringLiteral("ExtraProgramFile"));
            // The groups follow their place in the file and not the order of their versions: the
            // pair of version 39 stands between those of 18 and 21. Moving a line changes the
            // format.
            if (v >= 2) str(QStringLiteral("AssociationFile"));
            if (v >= 8) str(QStringLiteral("PlanFile"));
            if (v >= 10) w.writeByte(0); // HasPage
            if (v >= 13) str(QStringLiteral("MediaFile"));
            if (v >= 15) str(QStringLiteral("MindMapFile"));
            if (v >= 18) { str(QStringLiteral("GraphingOnTopFile1")); str(QStringLiteral("StatisticsOnTopFile1")); }
            if (v >= 39) { str(QStringLiteral("GraphingOnTopFile2")); str(QStringLiteral("StatisticsOnTopFile2")); }
            if (v >= 21) str(QStringLiteral("MindMapOnTopFile"));
            if (v >= 22) { str(QStringLiteral("LessonsOnTopFile")); str(QStringLiteral("LessonsFile")); }
            if (v >= 30) { str(QStringLiteral("MapOnTopFile")); str(QStringLiteral("MapFile")); }
            if (v >= 22) { w.writeInt32(7); w.writeInt32(1); w.writeInt32(4); }
            if (v >= 29) for (int i = 0; i < 4; ++i) w.writeInt32(10 + i);
            if (v >= 31) { str(QStringLiteral("StatisticsParameterFile")); str(QStringLiteral("GraphingParameterFile")); }
            if (v >= 32) w.writeByte(0); // ShowOnTopText
            if (v >= 36) { str(QStringLiteral("GraphingLessonsFile")); str(QStringLiteral("StatisticsLessonsFile")); }
            if (v >= 38) { w.writeInt32(1); w.writeInt32(2); w.writeInt32(3); }
            if (v >= 40) {
                for (const char* s : {"ItemReserveA", "ItemReserveB", "ItemReserveC"})
                    str(QLatin1String(s));
                w.writeInt32(21);
                w.writeInt32(22);
                // The length is given because the text starts with a zero byte, where a C string
                // would end. The zero is read as UseStatistics, the other two as ReservedBytes.
                w.writeBytes("\0\5\6", 3);
            }
            if (v >= 42) { w.writeInt32(31); w.writeInt32(32); w.writeInt32(2); }
        };
        item(item, QStringLiteral("Eerste opdracht"), true, 0);
        // Three texts stand here before version 12; a reader that did not skip them would take
        // them for the header lines.
        if (v < 12)
            for (int i = 0; i < 3; ++i) str(QStringLiteral("weg"));
        for (const char* s : {"H1", "H2", "Sub", "H3", "Titel"})
            str(QLatin1String(s));
        bmp(0);
        bmp(1);
        str(QStringLiteral("Extra"));
        str(QStringLiteral("Reserve"));
        if (v >= 3) for (int i = 0; i < 3; ++i) font(fonts[i]);
        if (v >= 6) for (int i = 3; i < 6; ++i) font(fonts[i]);
        if (v >= 27) font(fonts[6]);
        if (v >= 3) { w.writeInt32(0x111111); w.writeInt32(0x222222); }
        if (v >= 20) w.writeByte(1);
        if (v >= 4) blob("Logboek");
        if (v >= 7) {
            w.writeInt32(0x333333);
            w.writeInt32(treeWidth);
            w.writeByte(1);
            w.writeInt32(spare1);
            w.writeInt32(belowComment);
            w.writeInt32(spare2);
            w.writeInt32(leftStrip);
            // One place with two meanings: up to version 36 it holds a spare width, from which the
            // reader works out the text column; from 37 on it holds the text column itself.
            w.writeInt32(v <= 36 ? spare3 : textColumn);
            w.writeInt32(spacer);
            w.writeInt32(spare4);
            w.writeInt32(48);
            w.writeInt32(44);
        }
        if (v >= 9) str(QStringLiteral("advies.htm"));
        if (v >= 5) { jpeg(0); jpeg(1); }
        if (v >= 24) { bmp(2); jpeg(2); }
        if (v >= 25) { bmp(3); jpeg(3); }
        if (v >= 11) for (qint32 x : {211, 212, 213, 21, 52, 84}) w.writeInt32(x);
        if (v >= 16) w.writeByte(1);
        // Zero is deliberate, as the reader falls back to 2 for older files, and an equal value
        // would hide a missed read.
        if (v >= 17) w.writeInt32(0);
        if (v >= 23) { w.writeByte(0); w.writeInt32(0x0A0B0C); w.writeInt32(0x0D0E0F); w.writeInt32(0x101112); }
        if (v >= 28) w.writeInt32(iconIndex);
        if (v >= 26) str(QStringLiteral("http://example.org/les/"));
        if (v >= 34) w.writeByte(1);
        if (v >= 35) for (quint8 r : rights) w.writeByte(r);
        if (v >= 40) {
            for (const char* s : {"Basis", "ReserveA", "ReserveB"})
                str(QLatin1String(s));
            w.writeInt32(41);
            w.writeInt32(42);
            w.writeBytes("\0\5\6", 3);
        }
        if (v >= 41) blob("Toelichting");
        return b;
    }
};
