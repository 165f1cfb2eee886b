// The version at the head of every versioned document of the graphing program: one
// just above the program's own is a later version's file, one far beyond it (the first
// four bytes of a text file or a picture given a document's name) is damage.
#include <gtest/gtest.h>

#include <functional>

#include <QFile>
#include <QTemporaryDir>

#include "extra/complexobject.h"
#include "extra/recurobject.h"
#include "formula/dialogs.h"
#include "formula/stream.h"
#include "plotting/topicdocs.h"
#include "shell/lesson.h"

namespace {

const QString NewerText =
    QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");
const QString DamagedText = QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.");

// "Dit " read as an int32 is 544,499,012.
const QByteArray TextFile = QByteArrayLiteral("Dit is een tekstbestand.\r\nMet een tweede regel.\r\n");
// QByteArrayLiteral takes its length from the literal's size, so the zero bytes inside stay part
// of the data.
const QByteArray Picture = QByteArrayLiteral("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0");

// Overwrites only the first four bytes and leaves the rest as it was, so the version is the sole
// difference from a good file. The array is taken by value; the caller's bytes stay usable for the
// next row.
QByteArray WithVersion(QByteArray bytes, qint32 version)
{
    QByteArray head;
    TStreamWriter(&head).writeInt32(version);
    return bytes.replace(0, 4, head);
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(DocumentVersion, FarBeyondOursIsDamagedNotNewer)
{
    QTemporaryDir dir;
    const QByteArray cmp = tcomplexobject::CreateDefault()->ToBytes();
    const QByteArray disc = trecurobject::CreateDefault()->ToBytes();
    // Not a real lesson, only zero bytes behind a version. Both rows that use it overwrite the 11
    // with 1000 or 1001, so they test the head and not the content.
    const QByteArray lesson = WithVersion(QByteArray(64, '\0'), 11);
    // Each reader: true when it gave a document.
    const std::function<bool(const QString&)> readCmp = [](const QString& p) {
        return bool(tcomplexobject::CreateFromFile(p));
    };
    const std::function<bool(const QString&)> readDisc = [](const QString& p) {
        return bool(trecurobject::CreateFromFile(p));
    };
    const std::function<bool(const QString&)> readLesson = [](const QString& p) {
        const auto lesson = tles::CreateFromFile(p);
        // A lesson object can come back without content, so it counts as a document only when Root
        // is set as well.
        return lesson && lesson->Root;
    };
    // The border is 1000: versions 31 and 1000 are called newer, 1001 damaged. The text file
    // follows the same rule, as its first four bytes give 544,499,012. The three readers must
    // agree on this, which is why they share one table.
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<bool(const QString&)> read;
        QString message;
    } cases[] = {
        {"later.cmp", WithVersion(cmp, 31), readCmp, NewerText},
        {"later1000.cmp", WithVersion(cmp, 1000), readCmp, NewerText},
        {"beyond.cmp", WithVersion(cmp, 1001), readCmp, DamagedText},
        {"tekst.cmp", TextFile, readCmp, DamagedText},
        {"later.disc", WithVersion(disc, 1000), readDisc, NewerText},
        {"beyond.disc", WithVersion(disc, 1001), readDisc, DamagedText},
        {"tekst.disc", TextFile, readDisc, DamagedText},
        {"later.les", WithVersion(lesson, 1000), readLesson, NewerText},
        {"beyond.les", WithVersion(lesson, 1001), readLesson, DamagedText},
        {"plaatje.les", Picture, readLesson, DamagedText},
        {"tekst.les", TextFile, readLesson, DamagedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        // A fresh script for each file, so that the list must hold exactly one message.
        TDialogScript dialogs;
        EXPECT_FALSE(c.read(path));
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
}

TEST(DocumentVersion, TopicDocumentsReadUpToTheLimitOnly)
{
    auto doc = tdvobject::CreateDefault();
    const QByteArray good = doc->ToBytes();
    bool ok = false;
    // Here a version above the program's own is no reason to refuse: 1000 still reads. ok starts
    // as false, so true must have been set by the call.
    tdvobject::CreateFromBytes(WithVersion(good, 1000), &ok);
    EXPECT_TRUE(ok);
    // ok is still true from the call before, so false shows that the reader reports the refusal
    // itself.
    tdvobject::CreateFromBytes(WithVersion(good, 1001), &ok);
    EXPECT_FALSE(ok);
    tdvobject::CreateFromBytes(TextFile, &ok);
    EXPECT_FALSE(ok);
}

} // namespace
