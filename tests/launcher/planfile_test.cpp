// Plan files: the bytes a new plan writes, round trips, old versions field by field,
// refused and damaged files, and plans from a web address.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/stream.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "tests/launcher/planfile_fixture.h"
#include "tests/support/httpserver.h"
#include "tests/support/pictures.h"

namespace {

qint32 Int32At(const QByteArray& b, int at)
{
    TStreamReader r(b.mid(at, 4));
    return r.readInt32();
}

void PutInt32(QByteArray& b, int at, qint32 v)
{
    // Four bytes replace four bytes, so the array keeps its length and everything behind the
    // patched word stays where it was.
    QByteArray four;
    TStreamWriter(&four).writeInt32(v);
    b.replace(at, 4, four);
}

// A JPEG as far as its segment structure goes: an application segment whose data holds
// the end marker's bytes, a scan with stuffed and restart bytes, then the real end.
QByteArray SmallJpeg(char tag)
{
    // The length 0008 counts itself, so the application segment holds six bytes: FFD9, the tag and
    // three zeros. A search for the first FFD9 would thus stop too early. In the scan, FF00 is a
    // stuffed data byte and FFD0 a restart mark; neither ends the picture. The tag makes one
    // sample differ from another.
    QByteArray j = QByteArray::fromHex("FFD8FFE00008FFD9");
    j += tag;
    j += QByteArray::fromHex("000000FFDA0004AA11FF00FFD022FFD9");
    return j;
}

QByteArray SmallBmp()
{
    return PictureFileBytes(3, 2, "BMP", Qt::red);
}

std::unique_ptr<tstartplanning> Load(const QByteArray& bytes, TDialogScript& dialogs, bool* ok = nullptr)
{
    // A plan object is expected even when ok ends up false, so callers can go on to check what a
    // refused file leaves behind.
    auto plan = tstartplanning::FromBytes(bytes, ok);
    EXPECT_NE(plan, nullptr);
    return plan;
}

void ExpectNewPlan(const tstartplanning& p)
{
    // A fatal failure in here leaves this helper and not the test that called it, so the caller's
    // later checks still run.
    ASSERT_EQ(p.Root->Children.size(), 1);
    EXPECT_EQ(p.Root->Children[0]->Name, "Item 1");
    EXPECT_EQ(p.HeaderLine1, "Kavendo");
    EXPECT_TRUE(p.FileName.isEmpty() && p.FullPath.isEmpty() && p.Folder.isEmpty());
}

} // namespace

TEST(PlanFile, NewPlanBytesAndHeights)
{
    tstartplanning plan;
    const QByteArray b = plan.SaveToBytes();
    // The version is 42, 0x2A, with its low byte first; the eight reserved bytes of a new plan are
    // zero.
    EXPECT_EQ(b.left(12), QByteArray::fromHex("2A000000") + QByteArray(8, '\0'));
    EXPECT_EQ(Int32At(b, 12), 15);
    EXPECT_EQ(b.mid(16, 15), "Eerste opdracht");
    EXPECT_EQ(Int32At(b, 31), 1);
    // The position check of the root: the word starts at 35 and holds 0x27 = 39, the place where
    // the child begins. For the child, the word at 53 holds 0x39 = 57 in the same way.
    EXPECT_EQ(b.mid(35, 4), QByteArray::fromHex("27000000"));
    EXPECT_EQ(Int32At(b, 39), 6);
    EXPECT_EQ(b.mid(43, 6), "Item 1");
    EXPECT_EQ(Int32At(b, 49), 0);
    EXPECT_EQ(b.mid(53, 4), QByteArray::fromHex("39000000"));

    EXPECT_EQ(plan.HeaderLine1Font.height, -31);
    EXPECT_EQ(plan.HeaderLine1Font.style, fsBold);
    EXPECT_EQ(plan.HeaderLine3Font.height, -16);
    EXPECT_EQ(plan.HeaderLine2Font.height, -11);
    // A negative height is the character height in pixels, so -31 gives a pixel size of 31.
    EXPECT_EQ(plan.HeaderLine1Font.ToQFont().pixelSize(), 31);
    EXPECT_TRUE(plan.HeaderLine1Font.ToQFont().bold());
}

// Comparing the bytes of two saves covers every stored field at once, including those that no
// separate check names; the plan is filled with values that differ from the defaults so that a
// lost one shows.
TEST(PlanFile, SaveLoadSaveIsEqual)
{
    TDialogScript dialogs;
    tstartplanning plan;
    tstarter* item = plan.Root->Children[0];
    item->Kind = pkGraphing;
    item->GraphingPart = 1001;
    item->GraphingFile = QStringLiteral("sub\\a.grf");
    // The length 13 is spelled out because the bytes include a zero: 11 characters, then 0 and 1.
    // Without it the array would stop at the zero, and the test would not show that a page may
    // hold any byte.
    item->Page = std::make_unique<tRVF>(tRVF{QByteArray("page bytes \0\1", 13)});
    item->HasPage = 1;
    item->AlgebrakitMode = 2;
    auto* child = new tstarter(&plan);
    child->Name = QStringLiteral("Kind é");
    child->MapNumber = 7;
    item->Children.append(child);
    plan.LeftPictureBmp = SmallBmp();
    plan.BackgroundJpeg = std::make_unique<tjpegplaatje>(tjpegplaatje{SmallJpeg('x')});
    plan.CommentDocument.Bytes = "comment";
    plan.BaseLocation = QStringLiteral("http://example.org/");
    plan.Reserved8 = {1, 2, 3, 4, 5, 6, 7, 8};
    plan.Rights[3] = 0;
    plan.IconIndex = 4;

    const QByteArray first = plan.SaveToBytes();
    bool ok = false;
    auto again = Load(first, dialogs, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The icon index is written but comes back as 0 on reading, so it has to be set to 4 again
    // before the two saves can be equal.
    EXPECT_EQ(again->IconIndex, 0);
    EXPECT_EQ(again->LayoutSpare3, 0);
    again->IconIndex = 4;
    EXPECT_EQ(again->SaveToBytes(), first);
    const tstarter* read = again->Root->Children[0];
    EXPECT_EQ(read->Page->Bytes, item->Page->Bytes);
    EXPECT_EQ(read->Children[0]->Name, "Kind é");
    EXPECT_EQ(*again->LeftPictureBmp, *plan.LeftPictureBmp);
    EXPECT_EQ(again->BackgroundJpeg->Bytes, SmallJpeg('x'));
}

TEST(PlanFile, SaveToFileReportsFailureAndSetsFolder)
{
    TDialogScript dialogs;
    QTemporaryDir dir;
    tstartplanning plan;
    plan.Modified = 1;
    // The folders in this path do not exist, so the file cannot be created. Modified must stay 1
    // then, or the unsaved changes would pass for saved.
    plan.FullPath = dir.filePath("geen/map/les.brv");
    EXPECT_FALSE(plan.SaveToFile());
    EXPECT_EQ(plan.Modified, 1);

    plan.FullPath = dir.filePath("les.brv");
    ASSERT_TRUE(plan.SaveToFile());
    EXPECT_EQ(plan.Modified, 0);
    // The folder ends in a slash, so a file name can be put straight behind it. Loading the file
    // sets the same form.
    EXPECT_EQ(plan.Folder, dir.path() + "/");
    auto read = tstartplanning::CreateFromFile(dir.filePath("les.brv"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Folder, dir.path() + "/");
    EXPECT_EQ(read->FromUrl, 0);

    // A file that cannot be opened gives a null pointer, unlike one with unusable content, which
    // gives a new plan.
    EXPECT_EQ(tstartplanning::CreateFromFile(dir.filePath("weg.brv")), nullptr);
    // One message in total: the failed save above only returned false and showed nothing itself.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Kan het bestand " + dir.filePath("weg.brv") + " niet openen.");
}

TEST(PlanFile, OldKindsAreRemapped)
{
    // The meaning of a stored kind depends on the version. Kind 9 becomes 100 in a version 28 file
    // but stays 9 in version 29, and in version 12 kind 4 becomes 3 while kind 5 is kept.
    struct Case {
        qint32 version, stored, read;
    } cases[] = {{12, 7, 100}, {12, 5, 5}, {12, 4, 3}, {21, 8, 100}, {28, 9, 100}, {29, 9, 9}, {42, 12, 12}};
    for (const Case& c : cases) {
        TDialogScript dialogs;
        TFixture f;
        f.version = c.version;
        f.kind = c.stored;
        auto plan = Load(f.build(), dialogs);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.version;
        EXPECT_EQ(plan->Root->Children[0]->Kind, c.read) << "version " << c.version << " kind " << c.stored;
    }
}

TEST(PlanFile, OldLayoutWidthsAndCorrections)
{
    // The want fields are what the plan should hold after reading. The cases cover a width worked
    // out from the others, a value below its minimum, values corrected on reading, and a version
    // whose stored pane height is ignored.
    struct Case {
        qint32 version, treeWidth, textColumn, belowComment;
        qint32 wantText, wantTree, wantBelow;
    } cases[] = {
        {36, 320, 0, 51, 340, 320, 51},
        {36, 400, 0, 51, 310, 400, 51},
        {37, 220, 20, 51, 50, 220, 51},  // floor
        {42, 5, 301, 0, 301, 220, 20},   // corrected on reading
        {10, 220, 0, 77, 440, 220, 51},  // before 11 the pane height is fixed
    };
    for (const Case& c : cases) {
        TDialogScript dialogs;
        TFixture f;
        f.version = c.version;
        f.treeWidth = c.treeWidth;
        f.textColumn = c.textColumn;
        f.belowComment = c.belowComment;
        // Up to version 36 the text column is what remains of 1040: 1040 - 91 - 105 - 79 - 105 =
        // 660, less the tree width. A tree of 320 leaves 340 and one of 220 leaves 440; with 400
        // the remaining 260 is not kept and 310 is expected.
        f.leftStrip = 91, f.spacer = 105, f.spare2 = 79, f.spare3 = 105; // the worked example's widths
        auto plan = Load(f.build(), dialogs);
        EXPECT_EQ(plan->TextColumnWidth, c.wantText) << c.version;
        EXPECT_EQ(plan->TreeWidth, c.wantTree) << c.version;
        EXPECT_EQ(plan->BelowCommentHeight, c.wantBelow) << c.version;
        const tstarter* item = plan->Root->Children[0];
        if (c.version < 38) { // the item layouts come from plan fields later in the file
            EXPECT_EQ(item->ItemLayout1, plan->SpacerWidth);
            EXPECT_EQ(item->ItemLayout2, c.wantText);
            EXPECT_EQ(item->ItemLayout3, plan->LayoutSpare4);
        } else {
            // From version 38 on an item stores its own layout, and the fixture writes 2 here, so
            // the plan's width must not overwrite it.
            EXPECT_EQ(item->ItemLayout2, 2);
        }
    }
}

TEST(PlanFile, VeryOldFileGetsItsDefaults)
{
    TDialogScript dialogs;
    TFixture f;
    // In version 2 the file has no fonts, colours, widths or positions, so everything checked
    // below comes from the reader's own fallbacks.
    f.version = 2;
    auto p = Load(f.build(), dialogs);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(p->HeaderLine1Font, TPlanFont::FromPoints("MS Sans Serif", 12));
    EXPECT_EQ(p->HeaderLine2Font, TPlanFont::FromPoints("MS Sans Serif", 10));
    EXPECT_EQ(p->ContentsSubtitleFont, TPlanFont::FromPoints("MS Sans Serif", 12, fsBold));
    EXPECT_EQ(p->ContentsTitleFont, TPlanFont::FromPoints("MS Sans Serif", 12, fsItalic));
    EXPECT_EQ(p->PageHeaderFont, p->ContentsTitleFont);
    EXPECT_EQ(p->ItemsFont, TPlanFont::FromPoints("Arial", 12));
    EXPECT_EQ(p->ItemsColor, 0x00FFFF00);
    EXPECT_EQ(p->HeaderColor, 0x00C0EF05);
    EXPECT_EQ(p->TreeWidth, 320);
    EXPECT_EQ(p->TextColumnWidth, 301);
    EXPECT_EQ(p->HeaderLine2Top, 41);
    EXPECT_EQ(p->StoredMode, 2);
    EXPECT_EQ(p->CenterTitles, 0);
    const tstarter* item = p->Root->Children[0];
    // What an old file falls back to is not what a new item starts with: a new item has HasPage 0,
    // MapShowMode 3 and OnTopLeft 23, while here they are 1, 2 and -1. The two sets of defaults
    // must be kept apart.
    EXPECT_EQ(item->HasPage, 1);
    EXPECT_EQ(item->PageIsRtf, 1);
    EXPECT_EQ(item->MapNumber, -2);
    EXPECT_EQ(item->MapShowMode, 2);
    EXPECT_EQ(item->OnTopLeft, -1);
    EXPECT_EQ(item->ReservedInt, 2147483647);

    f.version = 6; // fonts from the file, the page header a copy of the title
    // Version 6 stores fonts 0 to 5, so the title gets "Fe", the fifth; the seventh font, for the
    // page header, is absent until version 27.
    p = Load(f.build(), dialogs);
    EXPECT_EQ(p->HeaderLine1Font.name, "Fa");
    EXPECT_EQ(p->ContentsTitleFont.name, "Fe");
    EXPECT_EQ(p->PageHeaderFont, p->ContentsTitleFont);
}

TEST(PlanFile, TwoJpegsOfAVersionSixFileEndAtTheirEndMarkers)
{
    TDialogScript dialogs;
    TFixture f;
    f.version = 6;
    // Both pictures stand one behind the other without lengths. If the reader ended the first one
    // at the FFD9 inside its application segment, the rest of it would be read as the flag and
    // bytes of the second.
    f.jpegs = {SmallJpeg('a'), SmallJpeg('b')};
    bool ok = false;
    auto p = Load(f.build(), dialogs, &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(p->LeftPictureJpeg && p->BackgroundJpeg);
    EXPECT_EQ(p->LeftPictureJpeg->Bytes, SmallJpeg('a'));
    EXPECT_EQ(p->BackgroundJpeg->Bytes, SmallJpeg('b'));
    // Written back with a length word, the bytes unchanged.
    auto again = Load(p->SaveToBytes(), dialogs);
    EXPECT_EQ(again->BackgroundJpeg->Bytes, SmallJpeg('b'));
}

TEST(PlanFile, NewerFileIsRefused)
{
    TDialogScript dialogs;
    TFixture f;
    // One above the newest version that can be read, so the boundary itself is tested.
    f.version = 43;
    // It starts as true, so the refusal has to set it to false and cannot pass by leaving it
    // alone.
    bool ok = true;
    auto p = Load(f.build(), dialogs, &ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, "Waarschuwing");
    EXPECT_EQ(dialogs.last().text,
        "Dit bestand is aangemaakt met latere versie van de Kavendo\rKan bestand niet laden.");
    ExpectNewPlan(*p);

    // Opened from a file, the refused plan keeps no names either.
    QTemporaryDir dir;
    QFile file(dir.filePath("nieuw.brv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(f.build());
    file.close();
    auto opened = tstartplanning::CreateFromFile(file.fileName());
    // The file could be opened, so the result is a plan and not null, but without the file's name:
    // a later save cannot then overwrite the newer file by accident.
    ASSERT_NE(opened, nullptr);
    ExpectNewPlan(*opened);
}

// A version word far beyond any plan ever written is text or noise: damaged, not newer.
TEST(PlanFile, AVersionAboveAThousandIsDamagedNotNewer)
{
    // The boundary lies between the first two cases: 1000 still counts as a newer file, 1001 as
    // damaged. In both cases the load fails with a single message and a new plan; only the text
    // differs.
    const struct {
        qint32 version;
        const char* message;
    } cases[] = {
        {1000, "Dit bestand is aangemaakt met latere versie van de Kavendo\rKan bestand niet laden."},
        {1001, "Fout bij laden"},
        {0x20746144, "Fout bij laden"}, // "Dat " of a text file
    };
    for (const auto& c : cases) {
        TDialogScript dialogs;
        TFixture f;
        f.version = c.version;
        bool ok = true;
        auto p = Load(f.build(), dialogs, &ok);
        EXPECT_FALSE(ok) << c.version;
        EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)}) << c.version;
        ExpectNewPlan(*p);
        // IsReadable must agree with the load for both kinds of refusal, so it is false for a
        // newer file as well as for a damaged one.
        EXPECT_FALSE(tstartplanning::IsReadable(f.build())) << c.version;
    }
    TFixture good;
    EXPECT_TRUE(tstartplanning::IsReadable(good.build()));
}

// What the plan file's code page cannot hold is named before a save turns it into "?".
TEST(PlanFile, TextsOutsideTheCodePageAreFoundInFileOrder)
{
    tstartplanning plan;
    plan.HeaderLine1 = QStringLiteral("Wiskunde \u00e9\u20ac"); // both in the code page
    plan.Root->Children[0]->Name = QStringLiteral("Hoek \u03a9");
    plan.ContentsTitle = QStringLiteral("\u221a2 \u2264 \u03c0");
    // The item's name comes before the title because the item tree precedes the plan's texts in
    // the file. The first header line is not in the list, as its accented letter and euro sign can
    // both be stored.
    EXPECT_EQ(plan.TextsNotStorable(), (QStringList{QStringLiteral("Hoek \u03a9"), QStringLiteral("\u221a2 \u2264 \u03c0")}));
    plan.Root->Children[0]->Name = QStringLiteral("Hoek");
    plan.ContentsTitle.clear();
    EXPECT_TRUE(plan.TextsNotStorable().isEmpty());
}

TEST(PlanFile, DamagedFilesGiveAnEmptyPlan)
{
    tstartplanning source;
    source.LeftPictureBmp = SmallBmp();
    const QByteArray good = source.SaveToBytes();
    // The position of the bitmap serves as the base for the patches below: its file size stands at
    // +2, its width at +18 and its height at +22.
    const int bmp = int(good.indexOf("BM"));
    ASSERT_GT(bmp, 0);

    // Builds a chain in which each new item becomes the parent of the next, so the nesting equals
    // the number given. The root keeps its own Item 1 beside the chain. The items are handed over
    // to the tree.
    auto deep = [](int levels) {
        tstartplanning p;
        tstarter* at = p.Root.get();
        for (int i = 0; i < levels; ++i) {
            auto* c = new tstarter;
            c->Name = QStringLiteral("n");
            at->Children.append(c);
            at = c;
        }
        return p.SaveToBytes();
    };

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    QList<Case> cases;
    auto patched = [&](int at, qint32 v) {
        // Every case starts from a new copy of the good file, so it has one fault and the result
        // can be put down to that fault.
        QByteArray b = good;
        PutInt32(b, at, v);
        return b;
    };
    // Position 12 is the length of the root's name, 31 its child count and 35 its position word.
    // Counts and lengths must be checked against the bytes that are left before anything is
    // reserved or looped over.
    cases << Case{"name longer than the rest", patched(12, 100000)};
    cases << Case{"negative child count", patched(31, -1)};
    cases << Case{"child count beyond the rest", patched(31, 1000000)};
    // The right value is 39, as in the test of a new plan's bytes; being off by one is enough to
    // reject the file.
    cases << Case{"offset check", patched(35, 40)};
    // The width is refused for its own limit. The next two cases concern the sizes: 1 << 24 is
    // over 16 million bytes, far beyond this file, and 200 rows do not fit in a bitmap made for 2.
    cases << Case{"bitmap wider than allowed", patched(bmp + 18, 9000)};
    cases << Case{"bitmap size beyond the rest", patched(bmp + 2, 1 << 24)};
    cases << Case{"bitmap pixels beyond its size", patched(bmp + 22, 200)};
    // Here the damage comes after the bitmap was read, so this case shows that a failed load
    // returns a new plan and not one that is filled halfway.
    cases << Case{"early end", good.left(good.size() - 3)};
    cases << Case{"nesting over 64", deep(65)};
    for (const Case& c : cases) {
        TDialogScript dialogs;
        bool ok = true;
        auto p = Load(c.bytes, dialogs, &ok);
        EXPECT_FALSE(ok) << c.what;
        // One message for each damaged file, however deep in the tree the reading stops.
        ASSERT_EQ(dialogs.shown().size(), 1) << c.what;
        EXPECT_EQ(dialogs.last().text, "Fout bij laden") << c.what;
        ExpectNewPlan(*p);
        EXPECT_FALSE(p->LeftPictureBmp) << c.what;
    }

    TDialogScript dialogs;
    bool ok = false;
    // The deepest nesting that is still accepted, next to the refused 65 above; together they fix
    // the limit at 64.
    Load(deep(64), dialogs, &ok);
    EXPECT_TRUE(ok);
}

TEST(PlanFile, CutAtEveryByteNeverCrashes)
{
    TFixture f;
    // Two layouts are cut: the newest, with the most fields, and version 6 with two pictures that
    // have no length, where the search for an end marker runs into the end of the data.
    QList<QByteArray> files = {f.build()};
    f.version = 6;
    f.jpegs = {SmallJpeg('a'), SmallJpeg('b')};
    files << f.build();
    // The loop stops before the full length, so every piece is too short and has to fail. This
    // also means that no field at the end of the file may be treated as optional.
    for (const QByteArray& whole : files)
        for (int n = 0; n < whole.size(); ++n) {
            TDialogScript dialogs;
            bool ok = true;
            auto p = tstartplanning::FromBytes(whole.left(n), &ok);
            EXPECT_FALSE(ok) << n;
            // Wherever the cut falls, the plan must still have the single child of a new plan and
            // no items from the part that could be read.
            ASSERT_EQ(p->Root->Children.size(), 1);
        }
}

TEST(PlanFile, PlanFromTheWeb)
{
    TDialogScript dialogs;
    // The folder is a setting of the whole program, so it is set here to have a known value to
    // compare with and emptied again at the end.
    SetLauncherFolder(QDir::tempPath());
    tstartplanning source;
    source.HeaderLine1 = QStringLiteral("Van het web");
    const QByteArray body = source.SaveToBytes();
    // The handler keeps its own copy of the body. Any path other than the one known plan gets a
    // 404 with an empty body, which the second half of the test uses.
    THttpTestServer server([body](QTcpSocket* s, const QByteArray& path) {
        if (path == "/les.brv")
            THttpTestServer::send(s, "200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        else
            THttpTestServer::send(s, "404 Not Found", "Content-Length: 0\r\n", QByteArray());
    });
    auto p = tstartplanning::CreateFromUrl(server.url("/les.brv"));
    EXPECT_EQ(p->HeaderLine1, "Van het web");
    EXPECT_EQ(p->FromUrl, 1);
    EXPECT_EQ(p->FullPath, server.url("/les.brv"));
    // A web address is no folder on disk, so the plan gets the launcher's folder, while FullPath
    // keeps the address.
    EXPECT_EQ(p->Folder, LauncherFolder());

    auto missing = tstartplanning::CreateFromUrl(server.url("/weg.brv"));
    // A failed download gives a new plan that does keep the address in its names and has FromUrl
    // set. A refused file on disk, by contrast, leaves the names empty.
    EXPECT_EQ(missing->HeaderLine1, "Kavendo");
    EXPECT_EQ(missing->FileName, server.url("/weg.brv"));
    EXPECT_EQ(missing->FullPath, server.url("/weg.brv"));
    EXPECT_EQ(missing->FromUrl, 1);
    EXPECT_EQ(missing->Folder, LauncherFolder());
    SetLauncherFolder(QString());
}

// Every version from 1 to 42, so every version at which a field comes in is read together
// with the one before it; every field of the fixture has a value of its own, so a field
// read one version early or late, or in another field's place, fails here.
TEST(PlanFile, EveryFieldAtEveryVersion)
{
    // Guide is shared by all tests in the program, so its value is remembered here and put back
    // after the loop.
    const bool relative = Guide.SavePathsRelative;
    Guide.SavePathsRelative = false;
    const tstartplanning fresh;
    // Each place gets its own colour or tag, so pictures that end up in each other's place are
    // noticed.
    const QList<QByteArray> bmps = {OnePixelBmp(1, 2, 3), OnePixelBmp(4, 5, 6), OnePixelBmp(7, 8, 9),
        OnePixelBmp(10, 11, 12)};
    const QList<QByteArray> jpegs = {SmallJpeg('l'), SmallJpeg('b'), SmallJpeg('m'), SmallJpeg('r')};
    // Turns a font of the fixture into the plan's own type, field by field in the stored order, so
    // that the two can be compared as a whole.
    auto font = [](int i) {
        const TFixture::Font& f = TFixture::fonts[i];
        return TPlanFont{QLatin1String(f.name), f.style, f.height, f.pitch, f.color};
    };
    const QString sans = QStringLiteral("MS Sans Serif");
    for (qint32 v = 1; v <= 42; ++v) {
        SCOPED_TRACE(testing::Message() << "version " << v);
        TFixture f;
        f.version = v;
        // Kind 3 means the same in every version, so the remapping of old kinds plays no part in
        // this test.
        f.kind = 3;
        f.bmps = bmps;
        f.jpegs = jpegs;
        TDialogScript dialogs;
        bool ok = false;
        auto p = tstartplanning::FromBytes(f.build(), &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(dialogs.shown().isEmpty());
        // Gives the stored value from the version in which the field appears, and the reader's
        // fallback before that: since(22, 7, -2) is -2 at version 21 and 7 at 22. The third
        // parameter takes the type of the second, which is why {} and nullopt can be passed as
        // fallbacks.
        auto since = [v](int from, auto value, decltype(value) otherwise) { return v >= from ? value : otherwise; };

        ASSERT_EQ(p->Root->Children.size(), 1);
        const tstarter& it = *p->Root->Children[0];
        EXPECT_EQ(it.Name, "Item 1");
        EXPECT_EQ(p->Root->Name, "Eerste opdracht");
        EXPECT_EQ(it.PageIsRtf, since(19, 0, 1));
        ASSERT_TRUE(it.Page);
        EXPECT_EQ(it.Page->Bytes, "Pagina");
        EXPECT_EQ(it.Kind, 3);
        EXPECT_EQ(it.ReservedInts, (std::array<qint32, 6>{601, 602, 603, 604, 605, 606}));
        // A pointer to member lets one loop check all texts. Each row gives the first version that
        // stores the field; before it the field must be empty. The stored text is the field's own
        // name, so a failure shows at once which field was read instead.
        const struct {
            int from;
            QString tstarter::*field;
            const char* text;
        } strings[] = {{1, &tstarter::StatisticsFile, "StatisticsFile"},
            {1, &tstarter::StatisticsIniFile, "StatisticsIniFile"}, {1, &tstarter::GraphingFile, "GraphingFile"},
            {1, &tstarter::GraphingIniFile, "GraphingIniFile"}, {1, &tstarter::ExtraProgram, "ExtraProgram"},
            {1, &tstarter::ExtraProgramFile, "ExtraProgramFile"}, {2, &tstarter::AssociationFile, "AssociationFile"},
            {8, &tstarter::PlanFile, "PlanFile"}, {13, &tstarter::MediaFile, "MediaFile"},
            {15, &tstarter::MindMapFile, "MindMapFile"}, {18, &tstarter::GraphingOnTopFile1, "GraphingOnTopFile1"},
            {18, &tstarter::StatisticsOnTopFile1, "StatisticsOnTopFile1"},
            {39, &tstarter::GraphingOnTopFile2, "GraphingOnTopFile2"},
            {39, &tstarter::StatisticsOnTopFile2, "StatisticsOnTopFile2"},
            {21, &tstarter::MindMapOnTopFile, "MindMapOnTopFile"},
            {22, &tstarter::LessonsOnTopFile, "LessonsOnTopFile"}, {22, &tstarter::LessonsFile, "LessonsFile"},
            {30, &tstarter::MapOnTopFile, "MapOnTopFile"}, {30, &tstarter::MapFile, "MapFile"},
            {31, &tstarter::StatisticsParameterFile, "StatisticsParameterFile"},
            {31, &tstarter::GraphingParameterFile, "GraphingParameterFile"},
            {36, &tstarter::GraphingLessonsFile, "GraphingLessonsFile"},
            {36, &tstarter::StatisticsLessonsFile, "StatisticsLessonsFile"}};
        for (const auto& s : strings)
            EXPECT_EQ(it.*s.field, v >= s.from ? QString::fromLatin1(s.text) : QString()) << s.text;
        EXPECT_EQ(it.GraphingPart, 1004);
        EXPECT_EQ(it.StatisticsPart, 3002);
        EXPECT_EQ(it.HasPage, since(10, 0, 1));
        EXPECT_EQ(it.MapNumber, since(22, 7, -2));
        EXPECT_EQ(it.MapShowMode, since(22, 1, 2));
        EXPECT_EQ(it.MapLevel, since(22, 4, 0));
        EXPECT_EQ(it.OnTopLeft, since(29, 10, -1));
        EXPECT_EQ(it.OnTopWidth, since(29, 11, -1));
        EXPECT_EQ(it.OnTopTop, since(29, 12, -1));
        EXPECT_EQ(it.OnTopHeight, since(29, 13, -1));
        EXPECT_EQ(it.ShowOnTopText, since(32, 0, 1));
        // Before version 38 an item has no layout of its own and takes over the plan's widths,
        // which stand later in the file, so they can be filled in only after those are read.
        EXPECT_EQ(it.ItemLayout1, since(38, 1, p->SpacerWidth));
        EXPECT_EQ(it.ItemLayout2, since(38, 2, p->TextColumnWidth));
        EXPECT_EQ(it.ItemLayout3, since(38, 3, p->LayoutSpare4));
        EXPECT_EQ(it.ReservedStrings,
            since(40, (std::array<QString, 3>{"ItemReserveA", "ItemReserveB", "ItemReserveC"}), {}));
        EXPECT_EQ(it.MathunitedNode, since(40, 21, 0));
        EXPECT_EQ(it.ReservedInt, since(40, 22, 2147483647));
        EXPECT_EQ(it.UseStatistics, since(40, 0, 1));
        // UseStatistics is the first of three bytes in the file, and these are the other two;
        // before version 40 all three count as 1.
        EXPECT_EQ(it.ReservedBytes, since(40, (std::array<quint8, 2>{5, 6}), (std::array<quint8, 2>{1, 1})));
        EXPECT_EQ(it.AlgebrakitNode, since(42, 31, -1));
        EXPECT_EQ(it.Math4AllNode, since(42, 32, -1));
        EXPECT_EQ(it.AlgebrakitMode, since(42, 2, 0));

        EXPECT_EQ(p->Reserved8, since(33, (std::array<quint8, 8>{0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}),
                                    fresh.Reserved8));
        EXPECT_EQ(QStringList({p->HeaderLine1, p->HeaderLine2, p->ContentsSubtitle, p->HeaderLine3, p->ContentsTitle}),
            QStringList({"H1", "H2", "Sub", "H3", "Titel"}));
        EXPECT_EQ(p->LeftPictureBmp, std::optional(bmps[0]));
        EXPECT_EQ(p->BackgroundBmp, std::optional(bmps[1]));
        EXPECT_EQ(p->MiddlePictureBmp, since(24, std::optional(bmps[2]), std::nullopt));
        EXPECT_EQ(p->RightPictureBmp, since(25, std::optional(bmps[3]), std::nullopt));
        EXPECT_EQ(p->ExtraProgramCaption, "Extra");
        EXPECT_EQ(p->SpareText, "Reserve");
        EXPECT_EQ(p->HeaderLine1Font, since(3, font(0), TPlanFont::FromPoints(sans, 12)));
        EXPECT_EQ(p->HeaderLine2Font, since(3, font(1), TPlanFont::FromPoints(sans, 10)));
        EXPECT_EQ(p->HeaderLine3Font, since(3, font(2), TPlanFont::FromPoints(sans, 10)));
        EXPECT_EQ(p->ContentsSubtitleFont, since(6, font(3), TPlanFont::FromPoints(sans, 12, fsBold)));
        EXPECT_EQ(p->ContentsTitleFont, since(6, font(4), TPlanFont::FromPoints(sans, 12, fsItalic)));
        EXPECT_EQ(p->ItemsFont, since(6, font(5), TPlanFont::FromPoints("Arial", 12)));
        // Until version 27 the page header follows the contents title, whatever font that has: the
        // fallback at versions 1 to 5, and the font read from the file at 6 to 26.
        EXPECT_EQ(p->PageHeaderFont, since(27, font(6), p->ContentsTitleFont));
        EXPECT_EQ(p->ItemsColor, since(3, 0x111111, 0x00FFFF00));
        EXPECT_EQ(p->HeaderColor, since(3, 0x222222, 0x00C0EF05));
        // The flag is stored from version 20 on. For versions 4 to 18 it is derived and comes out
        // as 1, at version 19 it is 0 although the logbook itself is present, and below 4 there is
        // neither.
        EXPECT_EQ(p->LogbookFlag, v >= 20 || (v >= 4 && v <= 18) ? 1 : 0);
        EXPECT_EQ(p->Logbook.Bytes, since(4, QByteArray("Logboek"), QByteArray()));
        EXPECT_EQ(p->ContentsTitleColor, since(7, 0x333333, 0));
        EXPECT_EQ(p->TreeWidth, since(7, 233, 320));
        EXPECT_EQ(p->KeepLogbook, since(7, 1, 0));
        EXPECT_EQ(p->LayoutSpare1, since(7, 83, 79));
        // The height is in the file from version 7, but a value from versions 7 to 10 is not used:
        // there the fixture's 57 must be read past and give 51.
        EXPECT_EQ(p->BelowCommentHeight, since(11, 57, 51));
        EXPECT_EQ(p->LayoutSpare2, since(7, 81, 79));
        EXPECT_EQ(p->LeftStripWidth, since(7, 93, 91));
        // 1040 - 93 - 107 - 81 - 109 - 233 = 417 for the files that keep the spare width.
        EXPECT_EQ(p->LayoutSpare3, v >= 37 ? 0 : since(7, 109, 105));
        EXPECT_EQ(p->TextColumnWidth, v >= 37 ? 303 : since(7, 417, 301));
        EXPECT_EQ(p->SpacerWidth, since(7, 107, 105));
        EXPECT_EQ(p->LayoutSpare4, since(7, 47, 49));
        EXPECT_EQ(p->BottomStripHeight, since(7, 48, 40));
        EXPECT_EQ(p->TopStripHeight, since(7, 44, 40));
        EXPECT_EQ(p->AdvicePage, since(9, QString("advies.htm"), QString("Studieadviezen_wiskunde.htm")));
        // A missing picture becomes the text "none", so a null pointer is not dereferenced and an
        // absent picture can be told from an empty one.
        auto jpeg = [](const std::unique_ptr<tjpegplaatje>& j) { return j ? j->Bytes : QByteArray("none"); };
        EXPECT_EQ(jpeg(p->LeftPictureJpeg), since(5, jpegs[0], QByteArray("none")));
        EXPECT_EQ(jpeg(p->BackgroundJpeg), since(5, jpegs[1], QByteArray("none")));
        EXPECT_EQ(jpeg(p->MiddlePictureJpeg), since(24, jpegs[2], QByteArray("none")));
        EXPECT_EQ(jpeg(p->RightPictureJpeg), since(25, jpegs[3], QByteArray("none")));
        EXPECT_EQ(QList<qint32>({p->HeaderLine1Left, p->HeaderLine2Left, p->HeaderLine3Left, p->HeaderLine1Top,
                      p->HeaderLine2Top, p->HeaderLine3Top}),
            since(11, QList<qint32>({211, 212, 213, 21, 52, 84}), QList<qint32>({201, 201, 201, 11, 41, 74})));
        EXPECT_EQ(p->CenterTitles, since(16, 1, 0));
        EXPECT_EQ(p->StoredMode, since(17, 0, 2));
        EXPECT_EQ(p->ShowClock, since(23, 0, 1));
        EXPECT_EQ(p->ClockHourColor, since(23, 0x0A0B0C, 255));
        EXPECT_EQ(p->ClockMinuteColor, since(23, 0x0D0E0F, 0x00800000));
        EXPECT_EQ(p->ClockSecondColor, since(23, 0x101112, 0));
        // The fixture stores 5 from version 28 on, yet the result is 0 in every version: the word
        // is read to stay in step and its value is dropped.
        EXPECT_EQ(p->IconIndex, 0);
        EXPECT_EQ(p->UpdateAddress, since(26, QString("http://example.org/les/"), Guide.DefaultUpdateAddress));
        EXPECT_EQ(p->RelativePaths, since(34, 1, 0));
        // Before version 35 every right counts as granted, so an old plan does not lose functions
        // it had.
        std::array<quint8, 17> allRights;
        allRights.fill(1);
        EXPECT_EQ(p->Rights, since(35, TFixture::rights, allRights));
        EXPECT_EQ(p->BaseLocation, since(40, QString("Basis"), QString()));
        EXPECT_EQ(p->ReservedStrings, since(40, (std::array<QString, 2>{"ReserveA", "ReserveB"}), {}));
        EXPECT_EQ(p->ReservedInts, since(40, (std::array<qint32, 2>{41, 42}), (std::array<qint32, 2>{2147483647, 2147483647})));
        EXPECT_EQ(p->ReservedBytes, since(40, (std::array<quint8, 3>{0, 5, 6}), (std::array<quint8, 3>{1, 1, 1})));
        EXPECT_EQ(p->CommentDocument.Bytes, since(41, QByteArray("Toelichting"), QByteArray()));

        // The writer puts every field of the newest version back in its own place.
        if (v == 42) {
            // The reader dropped the 5 that was stored, so the expected file must hold 0 as well;
            // otherwise the comparison would fail on that word alone.
            f.iconIndex = 0;
            EXPECT_EQ(p->SaveToBytes(), f.build());
        }
    }
    Guide.SavePathsRelative = relative;
}
