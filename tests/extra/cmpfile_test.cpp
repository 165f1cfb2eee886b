// The ".cmp" file: byte layout and round trip, the cut angle's end, copies, long
// texts, refused and damaged files (all or nothing, one message), counts brought into
// range, web addresses and the command-line kind.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <QFile>
#include <QTemporaryDir>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "formula/dialogs.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "shell/registry.h"
#include "tests/extra/complex_support.h"

namespace {

// The messages as the user reads them.
const QString kDamaged = QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.");
const QString kNewer =
    QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");

// Kept in the width of Extended, because the tests compare CutAngleEnd with it exactly; a 2π
// rounded to double could differ in the last bits.
constexpr Extended TwoPi = 2 * std::numbers::pi_v<long double>;

// Built with TStreamWriter, so expected bytes made from this and Extended10 pin the order and
// values of the fields and take the encoding of a single number as given.
QByteArray le32(qint32 v)
{
    QByteArray b;
    TStreamWriter(&b).writeInt32(v);
    return b;
}

QByteArray Extended10(Extended v)
{
    QByteArray b;
    TStreamWriter(&b).writeExtended(v);
    return b;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The fields after the formula: circles, rays, spare text and value, segments, cut
// text and angle, the two line counts.
QByteArray Tail(const tcomplexobject& d)
{
    QByteArray b;
    TStreamWriter w(&b);
    w.writeInt32(d.PolarCircleCount);
    w.writeInt32(d.PolarRayCount);
    // A short string goes out as a 32-bit size, a length byte and the characters, and the size
    // counts the length byte too: the text "2" gives size 2, length 1, then the character.
    WriteShortString(w, d.SpareText);
    w.writeExtended(d.SpareValue);
    w.writeInt32(d.SegmentCount);
    WriteShortString(w, d.CutAngleText);
    w.writeExtended(d.CutAngle);
    w.writeInt32(d.ConstantXLineCount);
    w.writeInt32(d.ConstantYLineCount);
    return b;
}

} // namespace

TEST(CmpFile, DefaultDocumentRoundTripsByteForByte)
{
    auto doc = tcomplexobject::CreateDefault();
    const QByteArray bytes = doc->ToBytes();
    EXPECT_EQ(bytes.left(4), le32(FileVersion));
    // 5 circles, 6 rays, spare text 2 with value 2, 50 segments, cut text 0 with angle 0, and 9
    // lines each way. The literal is split after \x01 because a hex escape takes every hex digit
    // that follows: in one piece, \x012 would be the single byte 0x12.
    const QByteArray tail = le32(5) + le32(6) + le32(2) + QByteArray("\x01" "2", 2) + Extended10(2) + le32(50)
        + le32(2) + QByteArray("\x01" "0", 2) + Extended10(0) + le32(9) + le32(9);
    EXPECT_EQ(bytes.right(tail.size()), tail);

    TDialogScript dialogs;
    TDocumentLoad result = TDocumentLoad::Damaged;
    auto read = tcomplexobject::CreateFromBytes(bytes, &result);
    ASSERT_TRUE(read);
    EXPECT_EQ(result, TDocumentLoad::Loaded);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(read->ToBytes(), bytes);
    EXPECT_EQ(read->ZAxes->HorzName, "x");
    EXPECT_EQ(read->WAxes->VertName, "v");
    // The tail holds the start of the cut but not its end, which loading has to derive: 0 + 2π.
    EXPECT_EQ(read->CutAngleEnd, TwoPi);
    // The formula is compiled again: z² at 1 + 2i.
    bool defined = false;
    const TComplex w = ComplexAt(*read, {1, 2}, defined);
    ASSERT_TRUE(defined);
    EXPECT_EQ(w.Re, -3);
    EXPECT_EQ(w.Im, 4);
}

TEST(CmpFile, FieldsCopiesAndLongTexts)
{
    QTemporaryDir dir;
    auto doc = tcomplexobject::CreateDefault();
    // Each count lies within the range that loading allows, some at its end (0 rays, 1000
    // segments, 200 lines). A value outside would be changed on reading and the byte comparison
    // below would fail.
    doc->PolarCircleCount = 12;
    doc->PolarRayCount = 0;
    doc->SpareText = "x";
    // 0.1 has no exact binary form, so equality after reading shows that no bits are lost on the
    // way through the file.
    doc->SpareValue = 0.1L;
    doc->SegmentCount = 1000;
    doc->CutAngleText = QString(300, 'p');
    // Set through the method, since the end of the cut must move along with its start: 1 gives 1 +
    // 2π.
    doc->SetCutAngle(1);
    doc->ConstantXLineCount = 3;
    doc->ConstantYLineCount = 200;
    const QString path = dir.filePath("kaart.cmp");
    ASSERT_TRUE(doc->SaveToFile(path));
    EXPECT_EQ(doc->FilePath, path);
    EXPECT_EQ(doc->FileName, "kaart.cmp");
    const QByteArray bytes = doc->ToBytes();
    // The cut text is cut to 255 characters: size 256, length byte 255.
    const QByteArray cutText = le32(256) + QByteArray(1, char(255)) + QByteArray(255, 'p');
    EXPECT_TRUE(bytes.contains(cutText + Extended10(1) + le32(3) + le32(200)));

    auto read = tcomplexobject::CreateFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->FilePath, path);
    EXPECT_EQ(read->FileName, "kaart.cmp");
    EXPECT_EQ(read->CutAngleText, QString(255, 'p'));
    EXPECT_EQ(read->CutAngleEnd, 1 + TwoPi);
    EXPECT_EQ(Tail(*read), Tail(*doc));
    EXPECT_EQ(read->SpareValue, 0.1L);
    EXPECT_EQ(read->ToBytes(), bytes);

    // A copy takes over the name but not the path, and its own formula must be ready to evaluate:
    // i² = -1.
    auto copy = tcomplexobject::CreateCopy(*read);
    EXPECT_TRUE(copy->FilePath.isEmpty());
    EXPECT_EQ(copy->FileName, "kaart.cmp");
    EXPECT_EQ(copy->CutAngle, 1);
    EXPECT_EQ(copy->CutAngleEnd, 1 + TwoPi);
    EXPECT_EQ(copy->ToBytes(), bytes);
    bool defined = false;
    EXPECT_EQ(ComplexAt(*copy, {0, 1}, defined).Re, -1);
    EXPECT_TRUE(defined);
}

TEST(CmpFile, NewIsEmptyAndFirstOpeningIsZSquared)
{
    auto empty = tcomplexobject::Create();
    EXPECT_FALSE(empty->Formula->Compiled.HasCode());
    EXPECT_EQ(empty->CutAngleEnd, TwoPi);
    // Starts true, so the evaluator itself must clear it when there is no code.
    bool defined = true;
    ComplexAt(*empty, {1, 1}, defined);
    EXPECT_FALSE(defined);
    auto z2 = tcomplexobject::CreateDefault();
    EXPECT_EQ(ComplexAt(*z2, {0, 1}, defined).Re, -1);
    EXPECT_TRUE(defined);
}

TEST(CmpFile, RefusedAndDamagedFilesGiveNoDocumentAndOneMessage)
{
    QTemporaryDir dir;
    const QByteArray good = tcomplexobject::CreateDefault()->ToBytes();
    QByteArray newer = good;
    // Only the version changes and the length stays the same, so the refusal rests on that number
    // alone; a newer file gets its own message instead of the one for damage.
    newer.replace(0, 4, le32(31));
    const struct {
        const char* name;
        QByteArray bytes;
        TDocumentLoad result;
        QString message;
    } cases[] = {
        {"nieuw.cmp", newer, TDocumentLoad::Newer, kNewer},
        {"kort.cmp", good.left(good.size() - 1), TDocumentLoad::Damaged, kDamaged},
        {"leeg.cmp", QByteArray(), TDocumentLoad::Damaged, kDamaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        ASSERT_TRUE(WriteFile(path, c.bytes));
        TDialogScript dialogs;
        TDocumentLoad result = TDocumentLoad::Loaded;
        EXPECT_FALSE(tcomplexobject::CreateFromFile(path, &result));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
    TDialogScript dialogs;
    // The result pointer may be left out. A file that cannot be read is reported with its bare
    // name, not its full path.
    EXPECT_FALSE(tcomplexobject::CreateFromFile(dir.filePath("er-niet.cmp")));
    EXPECT_EQ(dialogs.messages(), QStringList{"Het bestand er-niet.cmp kan niet worden gelezen."});
    // Every possible cut is tried, from no bytes to one short of the whole, since a field may
    // break off anywhere. ASSERT stops at the first length that is accepted.
    for (int n = 0; n < good.size(); ++n)
        ASSERT_FALSE(tcomplexobject::CreateFromBytes(good.left(n))) << n;
}

TEST(CmpFile, CountsFromAFileAreBroughtIntoRange)
{
    // Allowed are 0 to 200 for circles, rays and both line counts, and 1 to 1000 for segments. A
    // value outside goes to the nearest end and the file is still accepted: -5 becomes 0, 100000
    // becomes 200.
    auto doc = tcomplexobject::CreateDefault();
    doc->PolarCircleCount = -5;
    doc->PolarRayCount = 100000;
    doc->SegmentCount = 0;
    doc->ConstantXLineCount = 201;
    doc->ConstantYLineCount = -1;
    auto read = tcomplexobject::CreateFromBytes(doc->ToBytes());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->PolarCircleCount, 0);
    EXPECT_EQ(read->PolarRayCount, 200);
    EXPECT_EQ(read->SegmentCount, 1);
    EXPECT_EQ(read->ConstantXLineCount, 200);
    EXPECT_EQ(read->ConstantYLineCount, 0);
    doc->SegmentCount = 5000;
    EXPECT_EQ(tcomplexobject::CreateFromBytes(doc->ToBytes())->SegmentCount, 1000);
}

TEST(CmpFile, UnreachableAddressGivesZSquaredAndNoPath)
{
    TDialogScript dialogs;
    // The address is on the machine itself, so the test needs no outside network. A failed fetch
    // still yields a document, the default one, and shows no message, unlike a file that cannot be
    // read.
    auto doc = tcomplexobject::CreateFromUrl("http://127.0.0.1:9/kaart.cmp");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->FilePath.isEmpty());
    EXPECT_EQ(doc->ToBytes(), tcomplexobject::CreateDefault()->ToBytes());
    bool defined = false;
    EXPECT_EQ(ComplexAt(*doc, {1, 2}, defined).Im, 4);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(CmpFile, CommandLineKindKeepsTheDocumentOnFailure)
{
    RegisterComplexDocumentKind(); // the static library drops unreferenced initialisers
    const TDocumentKind* kind = FindDocumentKind(".cmp");
    ASSERT_TRUE(kind);
    EXPECT_TRUE(kind->acceptsUrl);
    QTemporaryDir dir;
    const QString good = dir.filePath("a.cmp"), bad = dir.filePath("b.cmp");
    const QByteArray bytes = tcomplexobject::CreateDefault()->ToBytes();
    ASSERT_TRUE(WriteFile(good, bytes));
    ASSERT_TRUE(WriteFile(bad, bytes.left(30)));
    CurrentComplexDocument.reset();
    kind->load(good, false);
    ASSERT_TRUE(CurrentComplexDocument);
    EXPECT_EQ(CurrentComplexDocument->FileName, "a.cmp");
    // A plain pointer for comparison; CurrentComplexDocument keeps ownership. The same address
    // after the failed load means the old document was not replaced.
    tcomplexobject* kept = CurrentComplexDocument.get();
    TDialogScript dialogs;
    kind->load(bad, false);
    EXPECT_EQ(CurrentComplexDocument.get(), kept);
    EXPECT_EQ(dialogs.messages(), QStringList{kDamaged});
    // The document is global and would otherwise live on into the next tests.
    CurrentComplexDocument.reset();
}

// Both ends of every count: the last value kept and the first one outside brought back.
TEST(CmpFile, EveryCountKeepsItsEndsAndBringsBackTheFirstValueOutside)
{
    struct Counts {
        qint32 circles, rays, segments, xLines, yLines;
    };
    // Rows one and three stand on the ends and come back unchanged; two and four lie one step
    // outside. Circles and rays take opposite ends, as do the two line counts, so swapped fields
    // would show.
    const struct {
        Counts in, out;
    } cases[] = {
        {{0, 200, 1, 0, 200}, {0, 200, 1, 0, 200}},
        {{-1, 201, 0, -1, 201}, {0, 200, 1, 0, 200}},
        {{200, 0, 1000, 200, 0}, {200, 0, 1000, 200, 0}},
        {{201, -1, 1001, 201, -1}, {200, 0, 1000, 200, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.segments);
        auto doc = tcomplexobject::CreateDefault();
        doc->PolarCircleCount = c.in.circles;
        doc->PolarRayCount = c.in.rays;
        doc->SegmentCount = c.in.segments;
        doc->ConstantXLineCount = c.in.xLines;
        doc->ConstantYLineCount = c.in.yLines;
        auto read = tcomplexobject::CreateFromBytes(doc->ToBytes());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->PolarCircleCount, c.out.circles);
        EXPECT_EQ(read->PolarRayCount, c.out.rays);
        EXPECT_EQ(read->SegmentCount, c.out.segments);
        EXPECT_EQ(read->ConstantXLineCount, c.out.xLines);
        EXPECT_EQ(read->ConstantYLineCount, c.out.yLines);
    }
}
