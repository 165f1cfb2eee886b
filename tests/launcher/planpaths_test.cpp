// The path layer and the per-item path operations: relative paths under Windows and
// Linux rules, bulk rewrites and read-only attributes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "launcher/planfields.h"
#include "launcher/planpaths.h"

// Pins down how paths are made relative, split into parts, rewritten in bulk and switched to
// read-only. The operations on an item or plan change it in place, so within a test each
// expectation builds on the calls before it. Only the last test creates files, because it has to
// read real permissions; the others compare text and need none of the named files to exist.
TEST(PlanPaths, RelativePathUnderWindowsRules)
{
    // The base names the plan file itself, so names are taken relative to its folder, C:\Les\.
    const QString base = QStringLiteral("C:\\Les\\plan.brv");
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"C:\\Les\\a.grf", "a.grf"},
        {"C:\\Les\\docs\\a.grf", "docs\\a.grf"},
        {"C:\\Other\\a.grf", "..\\Other\\a.grf"},
        {"C:\\Les\\sub\\x\\a.grf", "sub\\x\\a.grf"},
        {"c:\\les\\A.GRF", "A.GRF"},
        {"D:\\a.grf", "D:\\a.grf"},
        {"http://www.example.nl/a.grf", "http://www.example.nl/a.grf"},
        {"docs\\a.grf", "docs\\a.grf"},
        {"C:\\Les\\docs/b.grf", "docs\\b.grf"},
    };
    // The result is fed back in as a second check: a name that is already relative, on another
    // drive or a web address must come back unchanged. C:\Other\a.grf shares only the drive with
    // the base, so it becomes one step up plus the rest, ..\Other\a.grf. For c:\les\A.GRF the
    // folder matches without regard to case, while the file name keeps its own capitals.
    for (const auto& c : cases) {
        const QString once = MakeRelativePath(base, QString::fromUtf8(c.name));
        EXPECT_EQ(once, QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(MakeRelativePath(base, once), once) << c.name;
    }
    // Server and share together count as the drive. Within \\srv\deel a step up is possible; a
    // name on another server has no relative form and stays whole.
    EXPECT_EQ(MakeRelativePath(QStringLiteral("\\\\srv\\deel\\les\\p.brv"), QStringLiteral("\\\\srv\\deel\\x\\a.grf")),
        QStringLiteral("..\\x\\a.grf"));
    EXPECT_EQ(MakeRelativePath(QStringLiteral("\\\\srv\\deel\\les\\p.brv"), QStringLiteral("\\\\ander\\deel\\a.grf")),
        QStringLiteral("\\\\ander\\deel\\a.grf"));
}

TEST(PlanPaths, RelativePathUnderLinuxRulesIsCaseSensitive)
{
    // The call has the same two arguments as in the Windows test, so the rules have to follow from
    // the paths themselves.
    const QString base = QStringLiteral("/home/juf/les/plan.brv");
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("/home/juf/les/docs/a.grf")), QStringLiteral("docs/a.grf"));
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("/home/juf/ander/a.grf")), QStringLiteral("../ander/a.grf"));
    // Les and les are two folders here, so the result climbs out of one and goes down into the
    // other.
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("/home/juf/Les/a.grf")), QStringLiteral("../Les/a.grf"));
    EXPECT_EQ(MakeRelativePath(base, QStringLiteral("C:\\a.grf")), QStringLiteral("C:\\a.grf"));

    tstartplanning plan;
    plan.FullPath = base;
    tstarter item;
    item.GraphingFile = QStringLiteral("/home/juf/les/docs/a.grf");
    item.GraphingIniFile = QStringLiteral("/home/juf/les/a.ini");
    item.ExtraProgram = QStringLiteral("/home/juf/prog");
    item.MediaFile = QStringLiteral("https://example.nl/film.mp4");
    item.AssociationFile = QStringLiteral("plaatje.png");
    // The second flag governs the ini file: false leaves it absolute here, and true in the next
    // call makes it relative.
    MakePathsRelative(item, plan, true, false, true);
    EXPECT_EQ(item.GraphingFile, "docs/a.grf");
    EXPECT_EQ(item.GraphingIniFile, "/home/juf/les/a.ini"); // its group was not asked for
    EXPECT_EQ(item.ExtraProgram, "../prog");
    EXPECT_EQ(item.MediaFile, "https://example.nl/film.mp4");
    EXPECT_EQ(item.AssociationFile, "plaatje.png");
    // GraphingFile is already docs/a.grf at this point, so this also shows that a repeated run
    // does not shorten it further.
    MakePathsRelative(item, plan, true, true, true);
    EXPECT_EQ(item.GraphingIniFile, "a.ini");
    EXPECT_EQ(item.GraphingFile, "docs/a.grf");
}

TEST(PlanPaths, PathParts)
{
    EXPECT_EQ(GetFolderWithoutDrive(QStringLiteral("C:\\Les\\plan.brv")), QStringLiteral("\\Les\\"));
    EXPECT_EQ(GetFolderWithoutDrive(QStringLiteral("\\\\srv\\deel\\a\\b.txt")), QStringLiteral("\\a\\"));
    EXPECT_EQ(GetFolderWithoutDrive(QStringLiteral("/a/b.txt"), TPathRules::Linux), QStringLiteral("/a/"));
    // The cursor is optional so that used-up text differs from an empty part. In \Les\x nothing
    // stands before the first backslash, so the first part is empty; after x the cursor holds no
    // value and a further call returns none.
    std::optional<QString> cursor = QStringLiteral("\\Les\\x");
    EXPECT_EQ(NextPathPart(cursor), QString());
    EXPECT_EQ(NextPathPart(cursor), QStringLiteral("Les"));
    EXPECT_EQ(NextPathPart(cursor), QStringLiteral("x"));
    EXPECT_FALSE(cursor);
    EXPECT_FALSE(NextPathPart(cursor));
    EXPECT_TRUE(SameFileName(QStringLiteral("A.GRF"), QStringLiteral("a.grf")));
    EXPECT_FALSE(SameFileName(QStringLiteral("A.GRF"), QStringLiteral("a.grf"), TPathRules::Linux));
}

TEST(PlanPaths, BulkRewritesCountAndSpareTheExemptFields)
{
    tstarter item;
    item.StatisticsFile = QStringLiteral("a.sta");
    item.GraphingFile = QStringLiteral("docs\\b.grf");
    item.PlanFile = QStringLiteral("C:\\x\\c.brv");
    item.ExtraProgram = QStringLiteral("p.exe");
    item.ExtraProgramFile = QStringLiteral("e.txt");
    item.AssociationFile = QStringLiteral("f.doc");
    item.MediaFile = QStringLiteral("g.mp4");
    // Captures by reference, so it sees the four fields as they are when it is called, after the
    // last operation.
    const auto exemptKept = [&] {
        EXPECT_EQ(std::tie(item.ExtraProgram, item.ExtraProgramFile, item.AssociationFile, item.MediaFile),
            std::make_tuple(QStringLiteral("p.exe"), QStringLiteral("e.txt"), QStringLiteral("f.doc"),
                QStringLiteral("g.mp4")));
    };
    // Reset before each operation, so that an expected count stands for that operation alone.
    int count = 0;
    // The prefix is plain text put before any filled-in name of the three, even an absolute one:
    // C:\x\c.brv becomes X\C:\x\c.brv. Empty fields stay empty and are not counted.
    PrefixPaths(item, QStringLiteral("X\\"), count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(item.GraphingFile, "X\\docs\\b.grf");
    EXPECT_TRUE(item.MindMapFile.isEmpty());
    count = 0;
    // The prefix must match in case, and an empty prefix, though every name starts with it, counts
    // nothing.
    RemovePathPrefix(item, QStringLiteral("x\\"), count);
    EXPECT_EQ(count, 0);
    RemovePathPrefix(item, QString(), count);
    EXPECT_EQ(count, 0);
    RemovePathPrefix(item, QStringLiteral("X\\"), count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::tie(item.StatisticsFile, item.GraphingFile, item.PlanFile),
        std::make_tuple(QStringLiteral("a.sta"), QStringLiteral("docs\\b.grf"), QStringLiteral("C:\\x\\c.brv")));
    count = 0;
    // Counts the names handled, not the names changed: a.sta has no separator and still makes the
    // count 3.
    UseSlashes(item, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(item.GraphingFile, "docs/b.grf");
    count = 0;
    UseBackslashes(item, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(item.GraphingFile, "docs\\b.grf");
    count = 0;
    StripFolders(item, count);
    EXPECT_EQ(count, 2); // a.sta was bare already
    EXPECT_EQ(std::tie(item.GraphingFile, item.PlanFile), std::make_tuple(QStringLiteral("b.grf"), QStringLiteral("c.brv")));
    // The other names are in lower case by now, so the count of 1 shows that this operation counts
    // only real changes.
    item.StatisticsFile = QStringLiteral("A.sta");
    count = 0;
    LowerCasePaths(item, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(item.StatisticsFile, "a.sta");
    exemptKept();
}

TEST(PlanPaths, ReadOnlyOnAndOffSkipsWebAndNetworkNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("docs"));
    const QString file = dir.filePath(QStringLiteral("docs/a.grf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The user flags follow access(), which always grants root; the mode bits are tested.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;

    tstartplanning plan;
    plan.Folder = dir.path();
    auto* child = new tstarter;
    child->MediaFile = QStringLiteral("docs\\a.grf"); // as a Windows plan stores it
    // No such file is made, so the walk has to get past a missing name and still reach the other
    // one.
    child->GraphingFile = QStringLiteral("ontbreekt.grf");
    // Placed a level below the first item, so the file is reached only if the walk goes down into
    // children.
    plan.Root->Children[0]->Children << child;
    SetFilesReadOnly(plan, true);
    EXPECT_FALSE(QFile::permissions(file) & anyWrite);
    SetFilesReadOnly(plan, false);
    EXPECT_TRUE(QFile::permissions(file) & QFile::WriteOwner);

    // None of these exist in the folder yet, and the call still returns true: skipping counts as
    // success.
    for (const char* skipped : {"WWW.x", "//h/x", "\\\\h\\x"}) {
        // A name that is skipped never reaches the file, even when one of that name exists.
        const QString name = QString::fromUtf8(skipped);
        EXPECT_TRUE(SetFileReadOnly(true, name, dir.path())) << skipped;
    }
    QFile www(dir.filePath(QStringLiteral("WWW.x")));
    ASSERT_TRUE(www.open(QIODevice::WriteOnly));
    www.close();
    SetFileReadOnly(true, QStringLiteral("www.x"), dir.path());
    EXPECT_TRUE(QFile::permissions(www.fileName()) & QFile::WriteOwner);
}
