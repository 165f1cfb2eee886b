// Zip archives: the package writer (names, times, duplicates, a failed write) and the
// reader of update packages, which refuses a hostile archive whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zip.h>

#include "launcher/zipfiles.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/filesizelimit.h"

namespace {

// The mode carries the file type as well as the permissions, so an entry can pose as a link or a
// device. For a link the data is the path it points to.
struct TRawEntry {
    QByteArray name;
    QByteArray data;
    zip_uint32_t unixMode = 0; // 0: the writer's default attributes
};

// An archive made with the library directly, so that names and attributes the
// program's writer never makes can be put in.
QByteArray RawArchive(const QString& folder, const QList<TRawEntry>& entries)
{
    const QString path = folder + QStringLiteral("/raw.zip");
    QFile::remove(path);
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(za, nullptr);
    for (const TRawEntry& e : entries) {
        // The library reads the copy and frees it at close (an empty one it never takes).
        void* copy = e.data.isEmpty() ? nullptr : std::malloc(size_t(e.data.size()));
        if (copy)
            std::memcpy(copy, e.data.constData(), size_t(e.data.size()));
        zip_source_t* s = zip_source_buffer(za, copy, zip_uint64_t(e.data.size()), copy ? 1 : 0);
        // Without an overwrite flag the library refuses a second entry with exactly the same name.
        // That is why the test for a repeated name spells it "./a.grf" the second time.
        const zip_int64_t i = zip_file_add(za, e.name.constData(), s, ZIP_FL_ENC_RAW);
        EXPECT_GE(i, 0) << e.name.constData();
        // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF and
        // is stored as 0xA1FF0000.
        if (e.unixMode)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    EXPECT_EQ(zip_close(za), 0);
    return ReadFile(path);
}

// What a folder holds, hidden names included, in sorted order.
QStringList Listing(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorting by character code puts capitals first, which is why the expected lists have
    // "Plan1.brv" before "docs".
    names.sort();
    return names;
}

QStringList NamesOf(const TZipPackage& package)
{
    QStringList names;
    for (const TZipEntryInfo& e : package.Entries())
        names << e.name;
    return names;
}

TEST(ZipWriter, PacksNamedFilesOnceWithTheirTimesAndCountsWhatItAdded)
{
    QTemporaryDir dir;
    const QString les = dir.filePath(QStringLiteral("Les"));
    WriteFile(les + QStringLiteral("/a.grf"), "aaa");
    WriteFile(les + QStringLiteral("/docs/één.rvf"), QByteArray(5000, 'b'));
    WriteFile(dir.filePath(QStringLiteral("other/a.grf")), "other");
    // Thirty days back, so an entry stamped with the time of packing cannot pass the check on its
    // time.
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        QFile f(les + QStringLiteral("/a.grf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QString archive = les + QStringLiteral("/plan1.zip");
    // Four files are asked for and two are counted: the second "a.grf" is dropped although its
    // source exists, and the missing "weg.grf" is passed over without making the whole call fail.
    const int count = WriteZipArchive(archive,
        {{QStringLiteral("a.grf"), les + QStringLiteral("/a.grf")},
            {QStringLiteral("docs/één.rvf"), les + QStringLiteral("/docs/één.rvf")},
            {QStringLiteral("a.grf"), dir.filePath(QStringLiteral("other/a.grf"))}, // same name: the first stays
            {QStringLiteral("weg.grf"), les + QStringLiteral("/weg.grf")}});       // no such file
    EXPECT_EQ(count, 2);

    auto package = TZipPackage::Open(ReadFile(archive));
    ASSERT_TRUE(package);
    EXPECT_EQ(NamesOf(*package), (QStringList{QStringLiteral("a.grf"), QStringLiteral("docs/één.rvf")}));
    QByteArray data;
    ASSERT_TRUE(package->Read(0, data));
    EXPECT_EQ(data, "aaa");
    ASSERT_TRUE(package->Read(1, data));
    EXPECT_EQ(data, QByteArray(5000, 'b'));
    EXPECT_LE(std::abs(package->Entries()[0].modified.secsTo(old)), 2); // zip times have two-second steps
    EXPECT_TRUE(QDir(les).entryList({QStringLiteral("*.zip*")}, QDir::Files | QDir::Hidden)
                    == QStringList{QStringLiteral("plan1.zip")}); // no temporary name left behind
}

TEST(ZipWriter, AFailedWriteLeavesTheOldArchive)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("big.grf"));
    WriteFile(source, QByteArray(100000, 'x'));
    const QString archive = dir.filePath(QStringLiteral("plan.zip"));
    WriteFile(archive, "old archive");
    int count = 0;
    {
        // The limit holds only inside this block, so it is lifted before the old archive is read
        // back. The count starts at 0, so the -1 can only come from the call.
        TFileSizeLimit full(200);
        count = WriteZipArchive(archive, {{QStringLiteral("big.grf"), source}});
    }
    EXPECT_EQ(count, -1);
    EXPECT_EQ(ReadFile(archive), "old archive");
}

TEST(ZipPackage, RefusesAHostileArchiveWhole)
{
    QTemporaryDir dir;
    QList<TRawEntry> many;
    for (int i = 0; i < 3000; ++i)
        many << TRawEntry{"f" + QByteArray::number(i), "x"};
    // Several cases put a harmless "a.grf" first, to show that one bad entry gets the whole
    // archive refused. "docs/../../evil.grf" goes into docs, back to the folder and then out of
    // it. "./a.grf" differs from "a.grf" as text but names the same file.
    const struct {
        const char* what;
        QList<TRawEntry> entries;
    } cases[] = {
        {"a step up", {{"a.grf", "a"}, {"../evil.grf", "e"}}},
        {"a step up inside", {{"docs/../../evil.grf", "e"}}},
        {"a backslash step up", {{"..\\evil.grf", "e"}}},
        {"an absolute name", {{"a.grf", "a"}, {"/tmp/evil.grf", "e"}}},
        {"a drive", {{"C:/evil.grf", "e"}}},
        {"a link", {{"a.grf", "a"}, {"link", "/etc/passwd", S_IFLNK | 0777}}},
        {"a device", {{"dev", "", S_IFCHR | 0666}}},
        {"3000 entries", many},
        {"a name twice", {{"a.grf", "a"}, {"./a.grf", "b"}}},
    };
    for (const auto& c : cases) {
        const QByteArray bytes = RawArchive(dir.path(), c.entries);
        EXPECT_FALSE(TZipPackage::Open(bytes)) << c.what;
    }
    // This starts with the mark of a zip entry but has no directory of entries behind it, so
    // looking at the first bytes is not enough.
    EXPECT_FALSE(TZipPackage::Open("PK\x03\x04 not an archive"));
    EXPECT_FALSE(TZipPackage::Open(QByteArray()));
}

TEST(ZipPackage, KeepsToItsSizeLimits)
{
    QTemporaryDir dir;
    const QByteArray bytes = RawArchive(dir.path(), {{"a", QByteArray(600, 'a')}, {"b", QByteArray(600, 'b')}});
    // The limits are the number of entries, the bytes of one entry and the bytes of all, counted
    // unpacked. Two entries of 600 bytes fit {2, 600, 1200} exactly, so a limit may be reached;
    // each line below lowers one number by one and is refused.
    EXPECT_TRUE(TZipPackage::Open(bytes, {2, 600, 1200}));
    EXPECT_FALSE(TZipPackage::Open(bytes, {1, 600, 1200})) << "entries";
    EXPECT_FALSE(TZipPackage::Open(bytes, {2, 599, 1200})) << "one entry";
    EXPECT_FALSE(TZipPackage::Open(bytes, {2, 600, 1199})) << "in all";
}

TEST(ZipPackage, UnpacksIntoTheFolderReplacingFilesWithoutExecuteBits)
{
    QTemporaryDir dir;
    const QString les = dir.filePath(QStringLiteral("Les"));
    WriteFile(les + QStringLiteral("/Plan1.brv"), "old plan");
    WriteFile(les + QStringLiteral("/keep.grf"), "untouched");
    // Without write permission on the old file, unpacking has to replace it as a whole and cannot
    // count on writing over it.
    QFile(les + QStringLiteral("/Plan1.brv")).setPermissions(QFileDevice::ReadOwner); // made read-only earlier
    // A name that ends in a slash is a folder. Both files ask for execute bits, 0755 and 0777,
    // which must not reach the disk.
    const QByteArray bytes = RawArchive(dir.path(),
        {{"Plan1.brv", "new plan", S_IFREG | 0755}, {"docs/", ""}, {"docs/b.rvf", "b", S_IFREG | 0777}});
    auto package = TZipPackage::Open(bytes);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->UnpackInto(les));
    EXPECT_EQ(ReadFile(les + QStringLiteral("/Plan1.brv")), "new plan");
    EXPECT_EQ(ReadFile(les + QStringLiteral("/docs/b.rvf")), "b");
    EXPECT_EQ(ReadFile(les + QStringLiteral("/keep.grf")), "untouched");
    for (const char* name : {"/Plan1.brv", "/docs/b.rvf"})
        EXPECT_FALSE(QFileInfo(les + QLatin1String(name)).permissions()
            & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther))
            << name;
    EXPECT_EQ(Listing(les),
        (QStringList{QStringLiteral("Plan1.brv"), QStringLiteral("docs"), QStringLiteral("keep.grf")}));
}

TEST(ZipPackage, AnEntryThatDoesNotFitTheFolderChangesNothing)
{
    QTemporaryDir dir;
    const QString les = dir.filePath(QStringLiteral("Les"));
    WriteFile(les + QStringLiteral("/Plan1.brv"), "old plan");
    QDir().mkpath(les + QStringLiteral("/b.rvf")); // a folder where the package has a file
    // Plan1.brv stands before the entry that cannot be placed, so unpacking one by one would
    // already have replaced it. The package itself opens, because the clash only shows against a
    // real folder.
    auto package = TZipPackage::Open(RawArchive(dir.path(), {{"Plan1.brv", "new plan"}, {"b.rvf", "b"}}));
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->UnpackInto(les));
    EXPECT_EQ(ReadFile(les + QStringLiteral("/Plan1.brv")), "old plan");
    EXPECT_EQ(Listing(les),
        (QStringList{QStringLiteral("Plan1.brv"), QStringLiteral("b.rvf")}));
}

// A plan folder that holds links already: one to a folder outside it, one to a folder
// inside it, one that leads nowhere.
struct TLinkedPlanFolder {
    // Has to stay the first member: the two paths below are built from it, and members are
    // initialised in the order of their declaration.
    QTemporaryDir dir;
    QString les = dir.filePath(QStringLiteral("Les"));
    QString outside = dir.filePath(QStringLiteral("elders"));
    TLinkedPlanFolder()
    {
        WriteFile(les + QStringLiteral("/Plan1.brv"), "old plan");
        WriteFile(les + QStringLiteral("/echt/a.rvf"), "old a");
        WriteFile(outside + QStringLiteral("/mine.txt"), "not the plan's");
        QFile::link(outside, les + QStringLiteral("/docs2"));
        QFile::link(les + QStringLiteral("/echt"), les + QStringLiteral("/binnen"));
        QFile::link(dir.filePath(QStringLiteral("weg")), les + QStringLiteral("/nergens"));
    }
};

TEST(ZipPackage, NoEntryLandsOutsideThePlanFolderThroughALinkInIt)
{
    const struct {
        const char* name; // the entry beside "Plan1.brv"
        bool unpacks;
        const char* landsAt; // below the plan folder, when it unpacks
    } cases[] = {
        {"docs2/planted.txt", false, nullptr},
        {"docs2/", false, nullptr},
        {"docs2/sub/planted.txt", false, nullptr},
        {"nergens/planted.txt", false, nullptr},
        {"binnen/planted.txt", true, "echt/planted.txt"},
    };
    for (const auto& c : cases) {
        // Each case gets a new folder, since one of them does unpack. The raw archive goes into a
        // directory of its own, so that it does not show up in the snapshots.
        TLinkedPlanFolder f;
        QTemporaryDir work;
        const auto before = FolderSnapshot(f.dir.path());
        auto package = TZipPackage::Open(RawArchive(work.path(),
            {{"Plan1.brv", "new plan"}, {c.name, QByteArray(c.name).endsWith('/') ? "" : "planted"}}));
        ASSERT_TRUE(package) << c.name;
        EXPECT_EQ(package->UnpackInto(f.les), c.unpacks) << c.name;
        EXPECT_EQ(FolderSnapshot(f.outside), (QMap<QString, QByteArray>{{QStringLiteral("mine.txt"), "not the plan's"}}))
            << c.name;
        if (c.unpacks) {
            EXPECT_EQ(ReadFile(f.les + QStringLiteral("/") + QLatin1String(c.landsAt)), "planted") << c.name;
            EXPECT_EQ(ReadFile(f.les + QStringLiteral("/Plan1.brv")), "new plan") << c.name;
        } else {
            EXPECT_EQ(FolderSnapshot(f.dir.path()), before) << c.name;
        }
    }
}

TEST(ZipPackage, ALinkToAFileIsReplacedNotWrittenThrough)
{
    TLinkedPlanFolder f;
    QTemporaryDir work;
    // Opening b.rvf for writing would follow this link and change mine.txt, so the new file has to
    // take the place of the link itself.
    QFile::link(f.outside + QStringLiteral("/mine.txt"), f.les + QStringLiteral("/b.rvf"));
    auto package = TZipPackage::Open(RawArchive(work.path(), {{"b.rvf", "new b"}}));
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->UnpackInto(f.les));
    EXPECT_FALSE(QFileInfo(f.les + QStringLiteral("/b.rvf")).isSymLink());
    EXPECT_EQ(ReadFile(f.les + QStringLiteral("/b.rvf")), "new b");
    EXPECT_EQ(ReadFile(f.outside + QStringLiteral("/mine.txt")), "not the plan's");
}

// A rename that fails part of the way (as in a read-only subfolder): the files already
// moved go back, and the folders made for the package go again.
TEST(ZipPackage, AMoveThatFailsHalfWayPutsEverythingBack)
{
    QTemporaryDir dir;
    const QString les = dir.filePath(QStringLiteral("Les"));
    WriteFile(les + QStringLiteral("/Plan1.brv"), "old plan");
    WriteFile(les + QStringLiteral("/a.rvf"), "old a");
    WriteFile(les + QStringLiteral("/slot/c.rvf"), "old c");
    const QByteArray bytes = RawArchive(dir.path(), {{"Plan1.brv", "new plan"}, {"a.rvf", "new a"},
        {"nieuw/", ""}, {"nieuw/d.rvf", "new d"}, {"slot/c.rvf", "new c"}, {"z.rvf", "new z"}});
    auto package = TZipPackage::Open(bytes);
    ASSERT_TRUE(package);
    const auto before = FolderSnapshot(les);
    // These stand fifth, last and first in the package, so the failure strikes at different
    // entries. The snapshot is taken once, so each round also has to leave the folder as the next
    // one needs it.
    for (const char* failing : {"/slot/c.rvf", "/z.rvf", "/Plan1.brv"}) {
        // The lambda holds the loop variable by reference and so must not outlive this round. The
        // check on UnpackInto is an EXPECT because a failed ASSERT would return from the test with
        // the replaced rename still in place.
        const TZipRename previous = SetZipRenameForTests([&](const QString& from, const QString& to) {
            // Both names are tested, so moving an old file away from the path fails just like
            // moving a new one onto it.
            if (to.endsWith(QLatin1String(failing)) || from.endsWith(QLatin1String(failing)))
                return false;
            // On POSIX systems std::rename replaces an existing file, where QFile::rename would
            // refuse.
            return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        });
        EXPECT_FALSE(package->UnpackInto(les)) << failing;
        SetZipRenameForTests(previous);
        EXPECT_EQ(FolderSnapshot(les), before) << failing;
    }
    // The same package object unpacks after three failed tries, so a failure uses nothing up in
    // it.
    ASSERT_TRUE(package->UnpackInto(les));
    EXPECT_EQ(ReadFile(les + QStringLiteral("/slot/c.rvf")), "new c");
    EXPECT_EQ(ReadFile(les + QStringLiteral("/nieuw/d.rvf")), "new d");
    EXPECT_EQ(Listing(les), (QStringList{QStringLiteral("Plan1.brv"), QStringLiteral("a.rvf"),
                                QStringLiteral("nieuw"), QStringLiteral("slot"), QStringLiteral("z.rvf")}));
}

} // namespace
