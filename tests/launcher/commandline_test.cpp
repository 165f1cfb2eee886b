// Item command lines, their argument lists and the parameter-file lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "tests/support/fakedesktop.h"

namespace {

// Points the global Guide at made-up program paths for the length of a test, so that command lines
// can be compared as exact text. The editor's path contains a blank on purpose, to make its
// quoting visible.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Guide;
        Guide.GraphingProgramPath = QStringLiteral("/prog/plotmiraplus");
        Guide.StatisticsProgramPath = QStringLiteral("/prog/ladrix");
        Guide.SurveyProgramPath = QStringLiteral("/prog/fennow");
        Guide.MapProgramPath = QStringLiteral("/prog/tormish");
        Guide.MindMapProgramPath = QStringLiteral("/prog/halbrun");
        Guide.EditorProgramPath = QStringLiteral("/prog/my editor");
        // Keeps the info file argument out of the expected lines; the test about that argument
        // turns it on itself.
        Guide.ShowInfoFile = false;
        context.folder = QStringLiteral("/les/");
    }
    // Guide outlives the test, and TearDown also runs after a failed assertion, so later tests do
    // not inherit these paths.
    void TearDown() override { Guide = saved_; }

    // The example item: graphing part 1001 with a.grf and an on-top file with a blank.
    static void MakeExample(tstarter& item)
    {
        item.Kind = pkGraphing;
        item.GraphingPart = 1001;
        item.GraphingFile = QStringLiteral("a.grf");
        item.GraphingOnTopFile1 = QStringLiteral("x y.rvf");
    }

    TItemContext context;
    tstarter item;

private:
    TGuideSettings saved_;
};

} // namespace

TEST_F(CommandLine, ExampleLineArgumentsAndParameterLines)
{
    MakeExample(item);
    // The runs of blanks are part of the expected text: an argument left empty still leaves its
    // separator. The file name with a blank is quoted after its folder has been added.
    EXPECT_EQ(BuildCommandLine(item, context), "/prog/plotmiraplus 1001 /les/a.grf  \"/les/x y.rvf\"   L23 W40 T15 H35");
    item.ShowOnTopText = 0;
    EXPECT_EQ(BuildCommandLine(item, context),
        "/prog/plotmiraplus 1001 /les/a.grf  \"/les/x y.rvf\"   L23 W40 T15 H35 NOSHOW");
    item.ShowOnTopText = 1;

    QStringList lines;
    // The parameter lines hold the file names as the item stores them, without folder or quotes,
    // and empty arguments give no line.
    BuildParameterList(item, lines);
    EXPECT_EQ(lines, QStringList({"1001", "a.grf", "x y.rvf", "L23", "W40", "T15", "H35"}));

    // The fake has to exist before the start, since it records the program, arguments and folder
    // that are checked below. In the argument list the quotes and empty places of the text line
    // are gone.
    TFakeDesktop desktop;
    EXPECT_TRUE(StartItemProgram(item, context));
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_EQ(desktop.started[0].program, "/prog/plotmiraplus");
    EXPECT_EQ(desktop.started[0].arguments,
        QStringList({"1001", "/les/a.grf", "/les/x y.rvf", "L23", "W40", "T15", "H35"}));
    EXPECT_EQ(desktop.started[0].workingFolder, "/les/");

    // Kinds that open a plan or a web page start nothing.
    item.Kind = pkPlan;
    EXPECT_FALSE(StartItemProgram(item, context));
    EXPECT_EQ(desktop.started.size(), 1);
}

TEST_F(CommandLine, PartNumbersAndSwitches)
{
    // The rows show that a limit differs per kind: part 0 is left out for graphing but passed for
    // statistics, and height 0 is passed as H0 for graphing but dropped for a map. An on-top value
    // of -1 leaves its argument out.
    struct Case {
        const char* what;
        std::function<void(tstarter&)> set;
        const char* line;
    } cases[] = {
        {"graphing part -1", [](tstarter& i) { i.Kind = pkGraphing; i.GraphingPart = -1; },
            "/prog/plotmiraplus       L23 W40 T15 H35"},
        {"graphing part 0, height 0 passed", [](tstarter& i) { i.Kind = pkGraphing; i.GraphingPart = 0; i.OnTopHeight = 0; },
            "/prog/plotmiraplus       L23 W40 T15 H0"},
        {"statistics part 0, survey program",
            [](tstarter& i) { i.Kind = pkStatistics; i.StatisticsPart = 0; i.UseStatistics = 0; i.OnTopLeft = -1; },
            "/prog/fennow 0      W40 T15 H35"},
        {"map defaults", [](tstarter& i) { i.Kind = pkMap; i.OnTopHeight = 0; }, "/prog/tormish   P3 L23 W40 T15"},
        {"map number and level", [](tstarter& i) { i.Kind = pkMap; i.MapNumber = 5; i.MapLevel = 2; i.MapShowMode = 1; },
            "/prog/tormish   5 P1 LEVEL2 L23 W40 T15 H35"},
        {"association", [](tstarter& i) { i.Kind = pkAssociation; i.AssociationFile = QStringLiteral(" mijn blad.xls "); },
            "\"mijn blad.xls\""},
        {"picture", [](tstarter& i) { i.Kind = pkPictureSound; i.MediaFile = QStringLiteral("film.mp4"); }, "film.mp4"},
        {"extra program", [](tstarter& i) { i.Kind = pkExtraProgram; i.ExtraProgram = QStringLiteral("/bin/prog"); i.ExtraProgramFile = QStringLiteral("d\\f.txt"); },
            "/bin/prog /les/d/f.txt"},
        {"lessons", [](tstarter& i) { i.Kind = pkLessons; i.LessonsFile = QStringLiteral("l.les"); },
            ""},
        {"end", [](tstarter& i) { i.Kind = pkEnd; }, ""},
    };
    Guide.LessonsPlayerPath = QStringLiteral("/prog/vaskine");
    // Index 8 is the lessons row, whose expected line is filled in here. A row inserted above it
    // in the table has to move this index along.
    cases[8].line = "/prog/vaskine /les/l.les  L23 W40 T15 H35";
    for (const Case& c : cases) {
        // A fresh item per row, so that settings of one row do not leak into the next.
        tstarter i;
        c.set(i);
        EXPECT_EQ(BuildCommandLine(i, context), QString::fromUtf8(c.line)) << c.what;
    }

    // The parameter file has no height 0 and no "NOSHOW".
    tstarter i;
    i.Kind = pkStatistics;
    i.StatisticsOnTopFile1 = QStringLiteral("een.rvf");
    i.StatisticsOnTopFile2 = QStringLiteral("twee.rvf");
    i.OnTopHeight = 0;
    i.ShowOnTopText = 0;
    QStringList lines;
    BuildParameterList(i, lines);
    EXPECT_EQ(lines, QStringList({"een.rvf", "twee.rvf", "L23", "W40", "T15"}));
}

TEST_F(CommandLine, InfoArgumentIsSeparate)
{
    Guide.ShowInfoFile = true;
    // The info file name is the prefix, an underscore, the item name and ".info". The blank in
    // "Opdracht 2" makes it quoted in the text line but not in the argument list.
    context.infoFilePrefix = QStringLiteral("BrivantoLes1");
    item.Kind = pkStatistics;
    item.Name = QStringLiteral("Opdracht 2");
    item.StatisticsLessonsFile = QStringLiteral("s.les");
    // -1 drops the four placement arguments, which leaves the info file as the last one.
    item.OnTopLeft = item.OnTopWidth = item.OnTopTop = item.OnTopHeight = -1;
    EXPECT_EQ(BuildCommandLine(item, context), "/prog/ladrix      /les/s.les \"BrivantoLes1_Opdracht 2.info\"");
    EXPECT_EQ(BuildItemCommand(item, context).arguments(),
        QStringList({"/les/s.les", "BrivantoLes1_Opdracht 2.info"}));
    item.StatisticsOnTopFile2 = QStringLiteral("o 2.rvf");
    // The 2 picks the second on-top file. Program and file are quoted separately because both
    // contain a blank.
    EXPECT_EQ(BuildEditorCommandLine(item, 2, context), "\"/prog/my editor\" \"/les/o 2.rvf\"");
}

TEST_F(CommandLine, PathsResolveAgainstThePlan)
{
    // Trimming comes first, so blanks at the ends alone do not cause quotes.
    EXPECT_EQ(QuoteIfBlank("  a b  "), "\"a b\"");
    EXPECT_EQ(QuoteIfBlank("  ab  "), "ab");
    // A relative name goes behind the base, and a relative base behind the plan's folder: "basis/"
    // and "a.grf" give /les/basis/a.grf. Absolute names, drive letters and server paths skip both.
    // Backslashes become slashes in relative names and web addresses, but stay in drive and server
    // paths.
    struct Case {
        const char* base;
        const char* name;
        const char* resolved;
    } cases[] = {
        {"", "", ""},
        {"", "a.grf", "/les/a.grf"},
        {"", "sub\\b.grf", "/les/sub/b.grf"},
        {"", "..\\b.grf", "/b.grf"},
        {"", "/abs/c.grf", "/abs/c.grf"},
        {"", "C:\\Les\\a.grf", "C:\\Les\\a.grf"},
        {"", "\\\\server\\a.grf", "\\\\server\\a.grf"},
        {"http://x.org/les/", "sub\\a.grf", "http://x.org/les/sub/a.grf"},
        {"http://x.org/les/", "HTTPS://y.org\\a\\b\\c.grf", "HTTPS://y.org/a/b/c.grf"},
        {"basis/", "a.grf", "/les/basis/a.grf"},
    };
    for (const Case& c : cases) {
        context.baseLocation = QString::fromUtf8(c.base);
        EXPECT_EQ(ResolveFilePath(QString::fromUtf8(c.name), context), QString::fromUtf8(c.resolved)) << c.name;
    }

    QTemporaryDir dir;
    // The temporary QFile closes at the end of this statement and leaves an empty file, which is
    // enough to count as present.
    QFile(dir.filePath("er.grf")).open(QIODevice::WriteOnly);
    TItemContext here;
    here.folder = dir.path() + "/";
    EXPECT_TRUE(FileIsPresent("er.grf", here));
    EXPECT_FALSE(FileIsPresent("weg.grf", here));
    // An empty name counts as absent although the folder itself exists.
    EXPECT_FALSE(FileIsPresent("", here));
    EXPECT_FALSE(FileIsPresent("http://x.org/er.grf", here));

    // A plan without a folder resolves against the launcher folder.
    SetLauncherFolder(dir.path());
    tstartplanning plan;
    // The launcher folder was set without a closing slash; the context adds it, because names are
    // simply placed behind it.
    EXPECT_EQ(ItemContextOf(&plan).folder, dir.path() + "/");
    plan.Folder = QStringLiteral("/elders/");
    plan.BaseLocation = QStringLiteral("b/");
    EXPECT_EQ(ResolveFilePath("a.grf", ItemContextOf(&plan)), "/elders/b/a.grf");
    // The fixture restores Guide alone, so the launcher folder is put back here.
    SetLauncherFolder(QString());
}
