// The ".disc" file: byte layout and round trip, the version gates, refused and
// damaged files (all or nothing, one message), saving, web addresses and the
// command-line kind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "extra/recurobject.h"
#include "extra/registration.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/stream.h"
#include "shell/registry.h"

namespace {

// The messages as the user reads them.
const QString kDamaged = QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.");
const QString kNewer =
    QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");

// The bytes come from TStreamWriter, the class SaveToStream also writes through, so an expected
// header has the same byte order as the document it is compared with.
QByteArray le32(qint32 v)
{
    QByteArray b;
    TStreamWriter(&b).writeInt32(v);
    return b;
}

// Prepare runs before the document is handed out, so its sequence and display record exist when a
// test saves it. The offsets used for the damaged count further down rely on exactly one record,
// "u", standing near the end of these bytes.
std::unique_ptr<trecurobject> ComputedDefault()
{
    auto doc = trecurobject::CreateDefault();
    doc->Prepare();
    return doc;
}

// The bytes of the sequence fields at the end: after the display records come slider
// mode, graph count, parameters allowed, index letter and phase joining.
constexpr int TailSize = 1 + 4 + 1 + 1 + 1;

// True only when the file opened and the full length was accepted. The QFile closes on return, so
// a reader called afterwards opens a finished file.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(DiscFile, DefaultDocumentRoundTripsByteForByte)
{
    // The test rebuilds the head of the file from its parts, then reads the bytes back and saves
    // them again. The second save must equal the first, which also covers fields that have no
    // check of their own here.
    auto doc = ComputedDefault();
    const QByteArray bytes = doc->ToBytes();
    EXPECT_EQ(bytes.left(4), le32(FileVersion));
    // IndexMinimum and the two presence bytes follow the graph body.
    QByteArray body;
    {
        TStreamWriter w(&body);
        doc->SaveToStream(w);
    }
    EXPECT_EQ(bytes.mid(4, body.size()), body);
    // Six bytes: IndexMinimum 1 as an int32, then 0 for no f(x) and 0 for no curve. The length 2
    // has to be given, because a QByteArray made from a plain literal would stop at the first zero
    // byte.
    EXPECT_EQ(bytes.mid(4 + body.size(), 6), le32(1) + QByteArray("\0\0", 2));

    // Starts at the opposite of the expected outcome, so Loaded can only come from the reader.
    TDocumentLoad result = TDocumentLoad::Damaged;
    TDialogScript dialogs;
    auto read = trecurobject::CreateFromBytes(bytes, &result);
    ASSERT_TRUE(read);
    EXPECT_EQ(result, TDocumentLoad::Loaded);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(read->LineCount(), 2);
    EXPECT_EQ(read->LineText(0), "u(n)=0.3*u(n-1)+4");
    EXPECT_EQ(read->LineText(1), "u(Nmin)=4");
    EXPECT_EQ(read->IndexMinimum, 1);
    ASSERT_EQ(read->SequenceCount(), 1);
    EXPECT_EQ(read->DisplayRecords[0]->DisplayName, "u");
    // Parsed and computed at once.
    EXPECT_EQ(SequenceTerm(0, 1).value_or(0), 4);
    // The recursion gives 0.3 * 4 + 4 = 5.2 for the second term. value_or(0) turns a missing term
    // into a failed comparison instead of a read of an empty value.
    EXPECT_NEAR(double(SequenceTerm(0, 2).value_or(0)), 5.2, 1e-15);
    EXPECT_EQ(read->ComputedUpTo, 100);
    EXPECT_EQ(read->ToBytes(), bytes);
}

TEST(DiscFile, EveryFieldSurvivesAndFxWithoutCurveWritesOneThenZero)
{
    // The chosen values lie inside the ranges the reader keeps (MarkerStyle 0 to 6, GraphCount 0
    // to 300), so they must come back unchanged. PhaseConnectPoints is set to false because true
    // is what a file without that byte gives.
    auto doc = trecurobject::CreateDefault();
    doc->ParametersAllowed = true;
    doc->Add(tfunctie::CreateFromText("v(n)=a*v(n-1)"));
    doc->Add(tfunctie::CreateFromText("v(Nmin)=2"));
    doc->ExtraFunction = tfunctie::CreateFromText("n/2");
    doc->Prepare();
    // This has to stop the test on failure, since DisplayRecords[1] is indexed right after it.
    ASSERT_EQ(doc->SequenceCount(), 2);
    doc->DisplayRecords[1]->DisplayColour = clMaroon;
    doc->DisplayRecords[1]->MarkerStyle = 5;
    doc->DisplayRecords[1]->ShowGraph = false;
    doc->Parameters.Param(0).SliderTo = 9;
    doc->GraphCount = 7;
    doc->IndexLetterIsT = false;
    doc->PhaseConnectPoints = false;
    const QByteArray bytes = doc->ToBytes();

    auto read = trecurobject::CreateFromBytes(bytes);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->ExtraFunction);
    EXPECT_FALSE(read->Curve);
    EXPECT_EQ(read->DisplayRecords[1]->DisplayColour, clMaroon);
    EXPECT_EQ(read->DisplayRecords[1]->MarkerStyle, 5);
    EXPECT_FALSE(read->DisplayRecords[1]->ShowGraph);
    EXPECT_EQ(read->Parameters.Param(0).SliderTo, 9);
    EXPECT_EQ(read->GraphCount, 7);
    EXPECT_FALSE(read->PhaseConnectPoints);
    EXPECT_EQ(read->ToBytes(), bytes);

    // Presence bytes: 1, the function record, then 0 and no curve record.
    QByteArray start;
    {
        // Writes by hand what ToBytes must begin with: version, graph body, IndexMinimum, 1 and
        // the function, then 0. Only the start is compared, because the parameters, display
        // records and sequence fields follow.
        TStreamWriter w(&start);
        w.writeInt32(FileVersion);
        doc->SaveToStream(w);
        w.writeInt32(doc->IndexMinimum);
        w.writeByte(1);
        doc->ExtraFunction->SaveToStream(w);
        w.writeByte(0);
    }
    EXPECT_TRUE(bytes.startsWith(start));
}

TEST(DiscFile, OlderVersionsLackTheLastFields)
{
    // A document without lines: its graph body reads the same in versions 25 to 30.
    auto doc = trecurobject::Create();
    // The letter and joining values are the opposite of what the reader fills in when their bytes
    // are absent (false and true). A value read from the file can thus be told from a default.
    doc->IndexMinimum = 2;
    doc->IndexLetterIsT = true;
    doc->PhaseConnectPoints = false;
    const QByteArray v30 = doc->ToBytes();
    struct Case {
        int version;
        int dropped;
        bool letterT, joins;
    };
    // The second number is how many bytes to cut from the end, where the newest fields stand.
    // Version 25 loses the letter and joining bytes and gets false and true; 27 loses only the
    // joining byte, so the letter stays true and joining becomes true; 29 loses nothing and keeps
    // both saved values.
    for (const Case& c : {Case{25, 2, false, true}, Case{27, 1, true, true}, Case{29, 0, true, false}}) {
        SCOPED_TRACE(c.version);
        QByteArray bytes = v30.left(v30.size() - c.dropped);
        // Cutting the tail is not enough: the version decides which of the last bytes the reader
        // expects, so the head must be changed to match.
        bytes.replace(0, 4, le32(c.version));
        auto read = trecurobject::CreateFromBytes(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->IndexMinimum, 2);
        EXPECT_EQ(read->IndexLetterIsT, c.letterT);
        EXPECT_EQ(read->PhaseConnectPoints, c.joins);
    }
}

TEST(DiscFile, RefusedAndDamagedFilesGiveNoDocumentAndOneMessage)
{
    QTemporaryDir dir;
    const QByteArray good = ComputedDefault()->ToBytes();
    QByteArray newer = good;
    // One above the version 30 this program writes. The rest of the file stays well formed, so the
    // version alone must cause the refusal.
    newer.replace(0, 4, le32(31));
    QByteArray hugeCount = good;
    // Counted from the end: 8 bytes of sequence fields, 16 for the one record "u" (6 for the name,
    // 4 colour, 4 marker, 2 flags) and 4 for the count itself, so the count starts 28 bytes before
    // the end. The new count promises over two thousand million records with 24 bytes left, which
    // must be refused as damage. A change to the record or tail layout has to be followed here.
    hugeCount.replace(hugeCount.size() - TailSize - 16 - 4, 4, le32(0x7fffffff)); // display record count
    struct Case {
        const char* name;
        QByteArray bytes;
        TDocumentLoad result;
        QString message;
    };
    const Case cases[] = {
        {"nieuw.disc", newer, TDocumentLoad::Newer, kNewer},
        {"kort.disc", good.left(good.size() - 1), TDocumentLoad::Damaged, kDamaged},
        {"body.disc", good.left(40), TDocumentLoad::Damaged, kDamaged},
        {"leeg.disc", QByteArray(), TDocumentLoad::Damaged, kDamaged},
        {"telling.disc", hugeCount, TDocumentLoad::Damaged, kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        // Made anew for each case, so messages() holds that file's message only and the comparison
        // also catches a second one.
        TDialogScript dialogs;
        // No case expects Loaded, so a reader that forgets to report its outcome fails the check.
        TDocumentLoad result = TDocumentLoad::Loaded;
        EXPECT_FALSE(trecurobject::CreateFromFile(path, &result));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
    // A file that can't be opened gets its own message, with the bare file name and not the path.
    // The result argument is left out here, which shows that it is optional.
    TDialogScript dialogs;
    EXPECT_FALSE(trecurobject::CreateFromFile(dir.filePath("er-niet.disc")));
    EXPECT_EQ(dialogs.messages(), QStringList{"Het bestand er-niet.disc kan niet worden gelezen."});

    // Every truncation of a good file is refused, never half read.
    for (int n = 0; n < good.size(); ++n)
        ASSERT_FALSE(trecurobject::CreateFromBytes(good.left(n))) << n;
}

TEST(DiscFile, SavingKeepsThePathAndAFailureKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rijen.disc");
    auto doc = ComputedDefault();
    // A successful save takes over the path: FilePath holds it in full and FileName its last part.
    // Reading the file gives the same FileName.
    ASSERT_TRUE(doc->SaveToFile(path));
    EXPECT_EQ(doc->FilePath, path);
    EXPECT_EQ(doc->FileName, "rijen.disc");
    auto read = trecurobject::CreateFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->FileName, "rijen.disc");

    // A directory stands where the file should go, so the save has to fail without any change of
    // file permissions.
    const QString blocked = dir.filePath("map");
    ASSERT_TRUE(QDir(dir.path()).mkdir("map"));
    TDialogScript dialogs;
    EXPECT_FALSE(doc->SaveToFile(blocked));
    EXPECT_EQ(dialogs.messages(), QStringList{"Het bestand kan niet worden opgeslagen: " + blocked});
    // FilePath is still that of the last successful save, so the failed target has not been taken
    // over.
    EXPECT_EQ(doc->FilePath, path);
}

TEST(DiscFile, UnreachableAddressGivesTheDefaultDocument)
{
    TDialogScript dialogs;
    // The address is a loopback port where no web server is expected, so the request fails without
    // outside network. Unlike CreateFromFile, which gives null, this falls back to the default
    // document, with an empty FilePath and no message.
    auto doc = trecurobject::CreateFromUrl("http://127.0.0.1:9/rijen.disc");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->LineCount(), 2);
    EXPECT_EQ(doc->LineText(0), "u(n)=0.3*u(n-1)+4");
    EXPECT_EQ(doc->LineText(1), "u(Nmin)=4");
    EXPECT_TRUE(doc->FilePath.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(DiscFile, CommandLineKindTakesPathsOnlyAndKeepsTheDocumentOnFailure)
{
    RegisterSequenceDocumentKind(); // the static library drops unreferenced initialisers
    const TDocumentKind* kind = FindDocumentKind(".disc");
    ASSERT_TRUE(kind);
    EXPECT_FALSE(kind->acceptsUrl);
    QTemporaryDir dir;
    const QString good = dir.filePath("a.disc"), bad = dir.filePath("b.disc");
    const QByteArray bytes = ComputedDefault()->ToBytes();
    ASSERT_TRUE(WriteFile(good, bytes));
    ASSERT_TRUE(WriteFile(bad, bytes.left(30)));
    // CurrentSequenceDocument is shared by the whole program. It is emptied first so that the
    // document found after the load must come from that load, and emptied again at the end so that
    // later tests don't inherit it.
    CurrentSequenceDocument.reset();
    kind->load(good, false);
    ASSERT_TRUE(CurrentSequenceDocument);
    // A bare pointer kept only to compare identity: after the failed load the very same object
    // must still be current, not an equal copy.
    trecurobject* kept = CurrentSequenceDocument.get();
    TDialogScript dialogs;
    kind->load(bad, false);
    EXPECT_EQ(CurrentSequenceDocument.get(), kept);
    EXPECT_EQ(dialogs.messages(), QStringList{kDamaged});
    CurrentSequenceDocument.reset();
}

namespace {

// A ".disc" image from the file layout: the version, the graph body of `doc`, then the
// sequence fields with no f(x), curve or parameters and at most one display record "u".
struct TDiscImage {
    // The defaults make a current file. letterT and phaseJoins are the opposite of what the reader
    // assumes when their bytes are missing, so a gate set one version off shows in the result.
    qint32 version = 30;
    qint32 indexMinimum = 3;
    bool withRecord = false;
    qint32 colour = 0x123456, markerStyle = 4;
    bool showGraph = false, connectPoints = true;
    bool sliderMode = false;
    qint32 graphCount = 11;
    bool parametersAllowed = true, letterT = true, phaseJoins = false;

    // The order of the writes is the file layout. The body is written as `doc` saves it now,
    // whatever `version` says, so an older version may only be combined with a document whose body
    // reads alike in both.
    QByteArray build(trecurobject& doc) const
    {
        QByteArray b;
        TStreamWriter w(&b);
        w.writeInt32(version);
        doc.SaveToStream(w);
        w.writeInt32(indexMinimum);
        w.writeByte(0);
        w.writeByte(0);
        w.writeInt32(0); // no parameter names
        w.writeInt32(withRecord ? 1 : 0);
        if (withRecord) {
            // The name takes six bytes: an int32 2, then the bytes 1 and 'u'. With colour, marker
            // and two flags the record comes to 16 bytes.
            w.writeInt32(2);
            w.writeByte(1);
            w.writeByte('u');
            w.writeInt32(colour);
            w.writeInt32(markerStyle);
            w.writeByte(showGraph);
            w.writeByte(connectPoints);
        }
        w.writeByte(sliderMode);
        w.writeInt32(graphCount);
        w.writeByte(parametersAllowed);
        // Versions before 26 end after parametersAllowed. Writing the byte regardless would leave
        // data that the reader of such a version doesn't expect.
        if (version >= 26)
            w.writeByte(letterT);
        if (version >= 29)
            w.writeByte(phaseJoins);
        return b;
    }
};

} // namespace

// Both sides of the two gates: the index letter from version 26, the phase joining from 29.
TEST(DiscFile, IndexLetterFrom26AndPhaseJoiningFrom29)
{
    auto empty = trecurobject::Create(); // no lines: its graph body reads alike in 25 to 30
    // 25 and 26 lie on either side of the letter gate, 28 and 29 on either side of the joining
    // gate.
    for (int version : {25, 26, 28, 29}) {
        SCOPED_TRACE(version);
        TDiscImage image;
        image.version = version;
        TDocumentLoad result = TDocumentLoad::Damaged;
        auto read = trecurobject::CreateFromBytes(image.build(*empty), &result);
        ASSERT_EQ(result, TDocumentLoad::Loaded);
        EXPECT_EQ(read->IndexMinimum, 3);
        EXPECT_FALSE(read->SliderMode);
        EXPECT_EQ(read->GraphCount, 11);
        EXPECT_TRUE(read->ParametersAllowed);
        EXPECT_EQ(read->IndexLetterIsT, version >= 26);
        EXPECT_EQ(read->PhaseConnectPoints, version < 29);
    }
}

// The ends of every range the reader keeps values in: the last value kept, the first
// one outside put back.
TEST(DiscFile, ValuesOutOfRangeAreBroughtBackAtTheirEnds)
{
    // IndexMinimum is held to 0 to 100000 and GraphCount to 0 to 300, moving to the nearest end.
    // MarkerStyle differs: outside 0 to 6 it becomes 1 on both sides, so -1 and 7 both give 1. The
    // first two rows are the last values kept, the other two the first ones outside.
    struct Case {
        qint32 indexMinimum, markerStyle, graphCount;
        bool showGraph, connectPoints;
        qint32 wantIndexMinimum, wantMarkerStyle, wantGraphCount;
    } cases[] = {
        {0, 0, 0, false, true, 0, 0, 0},
        {100000, 6, 300, true, false, 100000, 6, 300},
        {-1, -1, -1, false, true, 0, 1, 0},
        {100001, 7, 301, true, false, 100000, 1, 300},
    };
    auto doc = ComputedDefault(); // the lines of "u": its display record is kept
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markerStyle);
        TDiscImage image;
        image.withRecord = true;
        image.letterT = false; // the lines use n
        image.indexMinimum = c.indexMinimum;
        image.markerStyle = c.markerStyle;
        image.graphCount = c.graphCount;
        image.showGraph = c.showGraph;
        image.connectPoints = c.connectPoints;
        auto read = trecurobject::CreateFromBytes(image.build(*doc));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->IndexMinimum, c.wantIndexMinimum);
        EXPECT_EQ(read->GraphCount, c.wantGraphCount);
        // Stops here if the record was dropped, because the next line takes a reference into the
        // vector.
        ASSERT_EQ(read->DisplayRecords.size(), 1u);
        const textrafun& r = *read->DisplayRecords[0];
        EXPECT_EQ(r.DisplayName, "u");
        EXPECT_EQ(r.DisplayColour, 0x123456);
        EXPECT_EQ(r.MarkerStyle, c.wantMarkerStyle);
        EXPECT_EQ(r.ShowGraph, c.showGraph);
        EXPECT_EQ(r.ConnectPoints, c.connectPoints);
    }
}
