// The settings file beside the launcher, program paths and the program search.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/inifile.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"

namespace {

// Guide, the launcher folder and the search roots are shared by the whole process, so the fixture
// gives a test its own temporary folder and puts these values back afterwards.
class GuideSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the reset, or TearDown would restore defaults instead of
        // what was there.
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path());
    }
    void TearDown() override
    {
        Guide = saved_;
        SetLauncherFolder(QString());
        SetProgramSearchRoots({});
    }

    // Ends in a slash, so a test can append a file name and compare the result with a loaded path.
    QString folder() const { return dir.path() + "/"; }

    // An empty file modified at the given date-time value.
    static void Touch(const QString& path, double when)
    {
        // Missing parent folders are made first, so one call can create a nested path.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A failing ASSERT leaves just this helper; the test that called it runs on with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Calling Touch again on the same path truncates the file and replaces its date.
        ASSERT_TRUE(f.setFileTime(FromDateTimeValue(when), QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;

private:
    TGuideSettings saved_;
};

} // namespace

TEST_F(GuideSettings, DefaultsKeyOrderAndSwitches)
{
    // The temporary folder holds no settings file yet, so these values are the built-in defaults.
    LoadGuideSettings();
    EXPECT_EQ(Guide.GraphingProgramPath, folder() + "PLOTMIRAPLUS.EXE");
    EXPECT_EQ(Guide.MapProgramPath, folder() + "TORMISH");
    EXPECT_TRUE(Guide.ShowLauncherMenu);
    EXPECT_FALSE(Guide.ShowInfoFile);
    EXPECT_EQ(Guide.AuthoringWord, "MARPEL");

    TDialogScript dialogs;
    ASSERT_TRUE(SaveGuideSettings());
    const TIniFile ini(GetGuideIniPath());
    // The lists are compared in order, so a moved, renamed or added key fails here.
    EXPECT_EQ(ini.ReadSection("BRIVANTO"),
        QStringList({"QX", "LADRIX", "MINDMAP", "KAART", "VRAGEN", "MENUBRIVANTO", "TOONINFO", "BEWAARRELATIEF",
            "RVF", "MAKEKAVENDO", "POLL", "MAAKWOORD", "MATH4ALL", "ALGEBRAKIT", "MATHUNITED", "UPDATEADRES"}));
    EXPECT_EQ(ini.ReadString("BRIVANTO", "MENUBRIVANTO", ""), "1");
    EXPECT_EQ(ini.ReadString("BRIVANTO", "TOONINFO", ""), "0");
    // The file keeps the bare name, although loading turned it into a full path in the launcher
    // folder.
    EXPECT_EQ(ini.ReadString("BRIVANTO", "QX", ""), "PLOTMIRAPLUS.EXE");

    // Keys are read in any case; an absolute setting stays, a relative one is the
    // launcher folder's, a bare name finds the program without ".exe" in any case.
    QFile(dir.filePath("plotmiraplus")).open(QIODevice::WriteOnly);
    // Opening for writing empties the saved file, so a key left out below falls back to its
    // default.
    QFile ini2(GetGuideIniPath());
    ASSERT_TRUE(ini2.open(QIODevice::WriteOnly));
    ini2.write("[brivanto]\nmenubrivanto=0\ntooninfo=1\nbewaarrelatief=1\nLADRIX=/opt/x/ladrix\nMINDMAP=sub\\halbrun\n"
               "maakwoord=GEHEIM\n");
    ini2.close();
    LoadGuideSettings();
    EXPECT_FALSE(Guide.ShowLauncherMenu);
    EXPECT_TRUE(Guide.ShowInfoFile);
    EXPECT_TRUE(Guide.SavePathsRelative);
    EXPECT_EQ(Guide.AuthoringWord, "GEHEIM");
    EXPECT_EQ(Guide.StatisticsProgramPath, "/opt/x/ladrix");
    EXPECT_EQ(Guide.MindMapProgramPath, folder() + "sub/halbrun");
    // QX is absent from the new text, so the default PLOTMIRAPLUS.EXE is looked up and finds the
    // plotmiraplus file made above.
    EXPECT_EQ(Guide.GraphingProgramPath, folder() + "plotmiraplus");
    // A plan constructed after loading takes its relative-path switch from the settings.
    EXPECT_EQ(tstartplanning().RelativePaths, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(GuideSettings, FailedSaveIsReported)
{
    // The folder does not exist and saving does not create it, so the file cannot be written.
    SetLauncherFolder(dir.filePath("geen/map"));
    Guide.ShowInfoFile = true;
    TDialogScript dialogs;
    EXPECT_FALSE(SaveGuideSettings());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Saving does not work. The file guide");
    // A failed save leaves the setting in memory as it was.
    EXPECT_TRUE(Guide.ShowInfoFile);
}

TEST_F(GuideSettings, SearchDatesAndOrder)
{
    const QString a = dir.filePath("a"), b = dir.filePath("b");
    Touch(a + "/sub/ladrix", EarliestProgramDate);
    SetProgramSearchRoots({a, b});
    EXPECT_EQ(FindProgramOnFixedDrives("LADRIX.EXE"), QString()); // exactly the earliest date

    // Date values count days, so 1/86400 is one second: the limit itself is refused and one second
    // later is accepted.
    Touch(a + "/sub/ladrix", EarliestProgramDate + 1.0 / 86400);
    EXPECT_EQ(FindProgramOnFixedDrives("LADRIX.EXE"), a + "/sub/ladrix");

    // A folder's own files before its subfolders; the first root wins.
    Touch(a + "/Ladrix.exe", 40000);
    Touch(b + "/LADRIX.EXE", 40000);
    // a/sub/ladrix still qualifies by date, so this result shows that the root's own file goes
    // first.
    EXPECT_EQ(FindProgramOnFixedDrives("LADRIX.EXE"), a + "/Ladrix.exe");
    SetProgramSearchRoots({b, a});
    EXPECT_EQ(FindProgramOnFixedDrives("ladrix.exe"), b + "/LADRIX.EXE");

    // Hidden folders and linked folders are not entered; the first subfolder in order wins.
    const QString c = dir.filePath("c");
    Touch(c + "/.verborgen/tormish", 40000);
    QDir().mkpath(c + "/link-doel");
    // This folder lies outside c and can be reached from there just through a-link.
    Touch(dir.filePath("elders/tormish"), 40000);
    QFile::link(dir.filePath("elders"), c + "/a-link");
    SetProgramSearchRoots({c});
    EXPECT_EQ(FindProgramOnFixedDrives("TORMISH"), QString());
    Touch(c + "/y/tormish", 40000);
    // Made after y yet found first, so the order does not follow creation.
    Touch(c + "/x/tormish", 40000);
    EXPECT_EQ(FindProgramOnFixedDrives("TORMISH"), c + "/x/tormish");
}

TEST_F(GuideSettings, MissingProgramsAfterOpening)
{
    TDialogScript dialogs;
    LoadGuideSettings();
    tstartplanning plan;
    tstarter* item = plan.Root->Children[0];
    item->Kind = pkGraphing;
    item->GraphingPart = 2001;
    auto* second = new tstarter;
    second->Kind = pkGraphing;
    second->GraphingPart = 2500;
    plan.Root->Children.append(second);

    QStringList sought;
    // Records the names asked for and finds nothing, so the list shows both which programs are
    // sought and in what order.
    auto nothing = [&](const QString& name) {
        sought << name;
        return QString();
    };
    FindMissingPrograms(plan, nothing);
    // Two graphing items need the same program, and it is sought once.
    EXPECT_EQ(sought, QStringList({"PLOTMIRAPLUS.EXE"}));

    // Part 1001 can also be served by PLOTMIRA, which is tried after PLOTMIRAPLUS.EXE is not
    // found.
    second->GraphingPart = 1001;
    item->Kind = pkStatistics;
    sought.clear();
    FindMissingPrograms(plan, [&](const QString& name) {
        sought << name;
        return name == "PLOTMIRA" ? QStringLiteral("/opt/p/plotmira") : QString();
    });
    EXPECT_EQ(sought, QStringList({"LADRIX.EXE", "PLOTMIRAPLUS.EXE", "PLOTMIRA"}));
    EXPECT_EQ(Guide.GraphingProgramSetting, "/opt/p/plotmira");
    // A found path goes into memory and is written to the settings file in the same call.
    EXPECT_EQ(TIniFile(GetGuideIniPath()).ReadString("BRIVANTO", "QX", ""), "/opt/p/plotmira");

    // A program that is where the settings say is not sought.
    Touch(dir.filePath("LADRIX.EXE"), 40000);
    LoadGuideSettings();
    sought.clear();
    FindMissingPrograms(plan, nothing);
    // The reloaded graphing path names a file that is not there, so both graphing names are sought
    // again while LADRIX.EXE is skipped.
    EXPECT_EQ(sought, QStringList({"PLOTMIRAPLUS.EXE", "PLOTMIRA"}));
}

TEST_F(GuideSettings, NoRegistryKey)
{
    TDialogScript dialogs;
    RemoveStatisticsKey();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Error opening key   LADRIX");
}
