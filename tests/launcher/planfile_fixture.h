#pragma once
// Plan file images of any version for tests, written field by field from the file layout.
#include <QByteArray>
#include <QList>
#include <QString>

#include "formula/stream.h"

// A plan file of any version, written field by field from the file layout, with one
// top item under the root.
struct TFixture {
    qint32 version = 42;
    qint32 kind = 0;
    qint32 treeWidth = 220, belowComment = 51, leftStrip = 91, spacer = 105, spare2 = 79, spare3 = 105,
           textColumn = 301, spare4 = 49;
    QList<QByteArray> jpegs; // left and background picture, versions 5 and later

    QByteArray build() const
    {
        QByteArray b;
        TStreamWriter w(&b);
        const qint32 v = version;
        auto str = [&](const QString& s) { WriteLongString(w, s); };
        auto font = [&](const QString& name, qint32 height) {
            str(name);
            w.writeInt32(0);
            w.writeInt32(height);
            w.writeInt32(0);
            w.writeInt32(0);
        };
        w.writeInt32(v);
        if (v >= 33)
            w.writeBytes(QByteArray(8, '\0'));
        auto item = [&](auto& self, const QString& name, bool withChild, qint32 itemKind) -> void {
            str(name);
            w.writeInt32(withChild ? 1 : 0);
            w.writeInt32(static_cast<qint32>(b.size() + 4));
            if (withChild)
                self(self, QStringLiteral("Item 1"), false, kind);
            if (v >= 19)
                w.writeByte(0);
            w.writeByte(0); // no page
            if (v < 19)
                w.writeBytes("\0\0", 2);
            w.writeInt32(itemKind);
            for (int i = 0; i < 6; ++i)
                w.writeInt32(6);
            for (int i = 0; i < 5; ++i)
                str(QString());
            w.writeInt32(-1);
            w.writeInt32(-1);
            str(QString());
            if (v >= 2) str(QString());
            if (v >= 8) str(QString());
            if (v >= 10) w.writeByte(0);
            if (v >= 13) str(QString());
            if (v >= 15) str(QString());
            if (v >= 18) { str(QString()); str(QString()); }
            if (v >= 39) { str(QString()); str(QString()); }
            if (v >= 21) str(QString());
            if (v >= 22) { str(QString()); str(QString()); }
            if (v >= 30) { str(QString()); str(QString()); }
            if (v >= 22) { w.writeInt32(-1); w.writeInt32(3); w.writeInt32(0); }
            if (v >= 29) for (int i = 0; i < 4; ++i) w.writeInt32(10 + i);
            if (v >= 31) { str(QString()); str(QString()); }
            if (v >= 32) w.writeByte(1);
            if (v >= 36) { str(QString()); str(QString()); }
            if (v >= 38) { w.writeInt32(1); w.writeInt32(2); w.writeInt32(3); }
            if (v >= 40) {
                for (int i = 0; i < 3; ++i) str(QString());
                w.writeInt32(0);
                w.writeInt32(7);
                w.writeBytes("\1\1\1", 3);
            }
            if (v >= 42) { w.writeInt32(-1); w.writeInt32(-1); w.writeInt32(0); }
        };
        item(item, QStringLiteral("Eerste opdracht"), true, 0);
        if (v < 12)
            for (int i = 0; i < 3; ++i) str(QStringLiteral("weg"));
        for (const char* s : {"H1", "H2", "Sub", "H3", "Titel"})
            str(QLatin1String(s));
        w.writeByte(0);
        w.writeByte(0);
        str(QStringLiteral("Extra"));
        str(QString());
        if (v >= 3) { font("Fa", -1); font("Fb", -2); font("Fc", -3); }
        if (v >= 6) { font("Fd", -4); font("Fe", -5); font("Ff", -6); }
        if (v >= 27) font("Fg", -7);
        if (v >= 3) { w.writeInt32(0x111111); w.writeInt32(0x222222); }
        if (v >= 20) w.writeByte(0);
        if (v >= 4) w.writeInt32(0);
        if (v >= 7) {
            w.writeInt32(0x333333);
            w.writeInt32(treeWidth);
            w.writeByte(1);
            w.writeInt32(79);
            w.writeInt32(belowComment);
            w.writeInt32(spare2);
            w.writeInt32(leftStrip);
            w.writeInt32(v <= 36 ? spare3 : textColumn);
            w.writeInt32(spacer);
            w.writeInt32(spare4);
            w.writeInt32(48);
            w.writeInt32(40);
        }
        if (v >= 9) str(QStringLiteral("advies.htm"));
        if (v >= 5)
            for (int i = 0; i < 2; ++i) {
                const QByteArray j = jpegs.value(i);
                w.writeByte(j.isEmpty() ? 0 : 1);
                if (!j.isEmpty()) {
                    if (v > 6)
                        w.writeInt32(static_cast<qint32>(j.size()));
                    w.writeBytes(j);
                }
            }
        if (v >= 24) { w.writeByte(0); w.writeByte(0); }
        if (v >= 25) { w.writeByte(0); w.writeByte(0); }
        if (v >= 11) for (qint32 x : {1, 2, 3, 4, 5, 6}) w.writeInt32(x);
        if (v >= 16) w.writeByte(1);
        if (v >= 17) w.writeInt32(1);
        if (v >= 23) { w.writeByte(1); w.writeInt32(1); w.writeInt32(2); w.writeInt32(3); }
        if (v >= 28) w.writeInt32(5);
        if (v >= 26) str(QStringLiteral("http://example.org/les/"));
        if (v >= 34) w.writeByte(0);
        if (v >= 35) w.writeBytes(QByteArray(17, '\1'));
        if (v >= 40) {
            for (int i = 0; i < 3; ++i) str(QString());
            w.writeInt32(1);
            w.writeInt32(2);
            w.writeBytes("\1\1\1", 3);
        }
        if (v >= 41) w.writeInt32(0);
        return b;
    }
};
