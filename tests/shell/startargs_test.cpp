/*
 * Checks how the command line becomes the program's start state: first the small text parsers on
 * their own, then whole runs through ProcessStartArguments. The fixture registers loaders that
 * note what they were asked to load, so a test can compare names, order and whether a profile was
 * current. Results also land in globals such as StartTopicCode and SettingsFileName, which SetUp
 * gives known values so that tests do not feed each other. Files live in a temporary folder that
 * doubles as the program's folder.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "formula/stream.h"
#include "plotting/profilelist.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "shell/startargs.h"
#include "tests/plotting/documentserver.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct TLoad {
    QString ext, name;
    bool isUrl;
    bool profileSet; // a profile was current while the loader ran
    bool operator==(const TLoad&) const = default;
};

void PrintTo(const TLoad& l, std::ostream* os)
{
    *os << l.ext.toStdString() << " " << l.name.toStdString() << (l.isUrl ? " url" : " file");
}

// Every test starts from the program's start values, with recording loaders for a
// few document kinds and a fake graph document and assignment.
class StartArguments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Comes first so that it cannot undo the values set below.
        InitProgramGlobals();
        ScreenWidthAtStart = 1280;
        StartTopicCode = -1;
        ShowWindowInfo = false;
        SearchListGiven = false;
        StartDocumentIsNew = false;
        env = {dir.filePath("plotmiraplus"), QSize(1280, 1024)};
        SettingsFileName = dir.filePath("plotmiraplus.ini");
        // The last flag lets a kind load a name that does not exist: .grf and .grp have it, so
        // weg.grp is loaded while weg.dvg is skipped.
        for (const char* ext : {".grf", ".grp", ".dvg", ".src", ".rvf"})
            Record(QString::fromLatin1(ext), true, QString(ext) == ".grf" || QString(ext) == ".grp");
        Record(".disc", false, false);
        // Loads through this seam are noted as "graph", which tells the profile's own start file
        // from a .grf argument.
        GraphDocumentSeam() = {
            [this] { return graphExists; },
            [this](const QString& name, bool isUrl) {
                graphExists = true;
                loads.append({"graph", name, isUrl, CurrentProfile != nullptr});
            },
            [this](bool names) {
                graphExists = true;
                newDocuments.append(names);
            }};
        AssignmentSeam() = {};
    }
    void TearDown() override
    {
        // The loaders hold a pointer to this fixture and must not stay registered after it.
        for (const char* ext : {".grf", ".grp", ".dvg", ".src", ".rvf", ".disc"})
            UnregisterDocumentKind(ext);
        GraphDocumentSeam() = {};
        AssignmentSeam() = {};
        ReleaseProfiles();
        InitProgramGlobals();
    }
    void Record(const QString& ext, bool urls, bool missing)
    {
        // ext is captured by value because the reference may be to a temporary that is gone when
        // the loader runs.
        RegisterDocumentKind(ext, {urls, missing, [this, ext](const QString& name, bool isUrl) {
                                       loads.append({ext, name, isUrl, CurrentProfile != nullptr});
                                       if (ext == ".grf" || ext == ".grp")
                                           graphExists = true;
                                   }});
    }
    void FakeAssignment()
    {
        AssignmentSeam() = {[] { return true; }, [this] { return editorShown; },
            [this](bool shown) { editorShown = shown; }, [this] { return bounds; },
            [this](const TEdgeRect& r) { bounds = r; }, {}, {}};
    }
    void Process(const QStringList& arguments)
    {
        // The flag is copied back after the call, so a second Process in a test starts from what
        // the first one left.
        bool given = SearchListGiven;
        ProcessStartArguments(arguments, given, env);
        SearchListGiven = given;
    }
    QString file(const QString& name, const QByteArray& bytes = "x")
    {
        WriteFile(dir.filePath(name), bytes);
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    TStartEnvironment env;
    QList<TLoad> loads;
    QList<bool> newDocuments;
    bool graphExists = false;
    bool editorShown = true;
    TEdgeRect bounds;
};

TEST(StartArgumentText, WholeNumbers)
{
    // Leading spaces and one sign are accepted; trailing spaces, hexadecimal and decimals are not.
    // The limits are those of a 32-bit int: 2147483647 passes and 2147483648 fails.
    struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"1001", true, 1001}, {"  -1", true, -1}, {"+7", true, 7}, {"0", true, 0}, {"12 ", false, 0},
        {"", false, 0}, {"-", false, 0}, {"$1F", false, 0}, {"1,5", false, 0}, {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN}, {"2147483648", false, 0}, {"99999999999999999999", false, 0}};
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseWholeNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(StartArgumentText, LauncherCodesTranslated)
{
    // Each pair is the code given and the code used. The translation is done once: 2003 becomes
    // 2005 and is not taken on to 2006, although 2005 itself becomes 2006.
    const int table[][2] = {{2003, 2005}, {2004, 2004}, {2005, 2006}, {2006, 2008}, {2007, 2003}, {2008, 2011},
        {2009, 2012}, {2001, 2001}, {2002, 2002}, {2010, 2010}, {2014, 2014}, {2015, 2015}, {1001, 1001},
        {0, 0}, {1000, 1000}, {2000, 2000}, {3000, 3000}, {-1, -1}};
    for (const auto& row : table)
        EXPECT_EQ(TranslateStartCode(row[0]), row[1]) << row[0];
}

TEST(StartArgumentText, ByteSets)
{
    auto set = [](std::initializer_list<int> numbers) {
        TButtonSet s;
        for (int n : numbers)
            s.set(size_t(n));
        return s;
    };
    EXPECT_EQ(ParseByteSet("1,2,3"), set({1, 2, 3}));
    EXPECT_EQ(ParseByteSet(",0,5"), set({5}));
    EXPECT_EQ(ParseByteSet("4;;7 x22"), set({4, 7, 22}));
    // 255 is the highest number kept; larger ones are dropped without ending the list, so the 3 is
    // still read.
    EXPECT_EQ(ParseByteSet("255,256,99999999999999,3"), set({255, 3}));
    EXPECT_EQ(ParseByteSet(""), set({}));
}

TEST(StartArgumentText, ExtensionAndFolder)
{
    // The extension comes back in lower case while the folder keeps its case and separators. A dot
    // inside the folder does not count, so a.b\c has no extension, and a drive's colon ends a
    // folder like a slash does.
    struct {
        const char* argument;
        const char* ext;
        const char* folder;
    } cases[] = {{"C:\\Les\\A.GRF", ".grf", "C:\\Les\\"}, {"les/b.Dvg", ".dvg", "les/"}, {"x.tqgrf", ".tqgrf", ""},
        {"a.b\\c", "", "a.b\\"}, {"C:naam.ini", ".ini", "C:"}, {"http://host.nl/map/f.src", ".src", "http://host.nl/map/"},
        {"NOSHOW", "", ""}, {"1.5", ".5", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArgumentExtension(c.argument), c.ext) << c.argument;
        EXPECT_EQ(ArgumentFolder(c.argument), c.folder) << c.argument;
    }
}

TEST_F(StartArguments, WindowPlaceSwitchesOnTheGivenScreen)
{
    FakeAssignment();
    // Left and width are percentages of the 1280 wide screen: 50 gives 640 and 25 gives 320. T0
    // ends as a top of 100, and the height is 300 without a switch. As edges that is 640 + 320 =
    // 960 and 100 + 300 = 400.
    Process({"L50", "W25", "T0"});
    EXPECT_EQ(LessonWindowRect, (TWindowRect{640, 100, 320, 300}));
    EXPECT_EQ(bounds, (TEdgeRect{640, 100, 960, 400}));

    // Lower case and a space before the number are accepted: 50 percent of 1024 is 512 and 10
    // percent of 1280 is 128. The bare W gives 300 and t101 gives 100.
    Process({"h50", "t101", "X50", "W", "L 10"});
    EXPECT_EQ(LessonWindowRect, (TWindowRect{128, 100, 300, 512}));
    env.screen = QSize(1025, 768);
    Process({"W50"}); // 512.5 rounds to the even neighbour
    EXPECT_EQ(LessonWindowRect.width, 512);
}

TEST_F(StartArguments, StartCodesAndToolbarList)
{
    // 1001 followed by a list sets the toolbar: 10011,2,3 is read as 1001 plus 1,2,3. The text
    // 10015 is also a whole number, so it counts both as code 10015 and as the list 5. With two
    // codes the last one wins.
    struct {
        QStringList arguments;
        int code;
        std::vector<int> buttons; // empty: the default set
    } cases[] = {{{"10011,2,3"}, -1, {1, 2, 3}}, {{"10015"}, 10015, {5}}, {{"2007"}, 2003, {}},
        {{"2003"}, 2005, {}}, {{"1001"}, 1001, {}}, {{"1000", "2000"}, 2000, {}}, {{"20021,2"}, -1, {}},
        {{"-1"}, -1, {}}, {{"12 "}, -1, {}}};
    for (const auto& c : cases) {
        StartTopicCode = -1;
        ToolbarButtonSet = DefaultToolbarButtons();
        Process(c.arguments);
        EXPECT_EQ(StartTopicCode, c.code) << c.arguments.join(' ').toStdString();
        TButtonSet expected = DefaultToolbarButtons();
        if (!c.buttons.empty()) {
            expected.reset();
            for (int b : c.buttons)
                expected.set(size_t(b));
        }
        EXPECT_EQ(ToolbarButtonSet, expected) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(StartArguments, SwitchesNoShowAndInfo)
{
    FakeAssignment();
    Process({"tooninfo", "noShow"});
    EXPECT_FALSE(ShowWindowInfo); // only in capitals
    EXPECT_FALSE(editorShown);    // in any case

    editorShown = true;
    Process({"TOONINFO"});
    EXPECT_TRUE(ShowWindowInfo);
    EXPECT_TRUE(editorShown);
}

TEST_F(StartArguments, DocumentsByExtensionFromPathsAndUrls)
{
    const QString graph = file("Les.GRF");
    file("veld.dvg");
    file("rij.disc");
    // Bare names are looked up in the temporary folder. Dropped are the missing weg.dvg, the .disc
    // on the web and the unknown .xyz; in the web address backslashes turn into slashes but the
    // capitals of the scheme stay.
    Process({graph, "veld.dvg", "weg.dvg", "weg.grp", "HTTP://host.nl\\map\\a.dvg", "http://host.nl/r.disc",
        "rij.disc", "plaatje.xyz", "http://host.nl/b.grf"});
    const QList<TLoad> expected = {{".grf", graph, false, true}, {".dvg", dir.filePath("veld.dvg"), false, true},
        {".grp", dir.filePath("weg.grp"), false, true}, {".dvg", "HTTP://host.nl/map/a.dvg", true, true},
        {".disc", dir.filePath("rij.disc"), false, true}, {".grf", "http://host.nl/b.grf", true, true}};
    EXPECT_EQ(loads, expected);
    EXPECT_EQ(DocumentFolder, "http://host.nl/");
    EXPECT_TRUE(newDocuments.isEmpty()) << "a graph document was given";
}

TEST_F(StartArguments, WindowsSeparatorsAndDocumentFolder)
{
    QDir(dir.path()).mkdir("sub");
    file("sub/a.dvg");
    Process({"sub\\a.dvg", "opdracht.rvf"});
    ASSERT_EQ(loads.size(), 1);
    EXPECT_EQ(loads[0].name, dir.filePath("sub/a.dvg"));
    EXPECT_EQ(DocumentFolder, "sub/") << "an assignment text does not move the document folder";
}

TEST_F(StartArguments, LoaderFailureNeverEndsTheStart)
{
    file("a.dvg");
    // Replaces the recording loader for this kind. The code 1001 after it shows that the arguments
    // behind a failing document are still handled.
    RegisterDocumentKind(".dvg", {true, false, [](const QString&, bool) { throw StreamError("kapot"); }});
    EXPECT_NO_THROW(Process({"a.dvg", "1001"}));
    EXPECT_EQ(StartTopicCode, 1001);
    ASSERT_NE(CurrentProfile, nullptr);
}

TEST_F(StartArguments, ProfilesLoadedAfterTheDocuments)
{
    file("plotmiraplus.ini", "[ALGEMEEN]\r\naantal=2\r\n[PLOTMIRA_0]\r\nnaam=Klas 3\r\nbestand=\r\n"
                             "[PLOTMIRA_1]\r\nnaam=Klas 4\r\n[AXIS_0]\r\nxaxis=tijd\r\n");
    file("a.dvg");
    Process({"a.dvg"});
    ASSERT_EQ(loads.size(), 1);
    EXPECT_TRUE(loads[0].profileSet) << "a built-in profile is current while documents load";
    ASSERT_NE(ProfileList, nullptr);
    EXPECT_EQ(ProfileList->Count(), 2);
    EXPECT_EQ(CurrentProfile, ProfileList->Items(0));
    EXPECT_EQ(CurrentProfile->naam, "Klas 3");
    EXPECT_TRUE(CurrentProfile->left_to_right);
    EXPECT_EQ(newDocuments, QList<bool>{true}) << "no start file: a new document with the profile's names";
    EXPECT_TRUE(StartDocumentIsNew);
}

TEST_F(StartArguments, SettingsFileArgument)
{
    const QString own = SettingsFileName;
    Process({"weg.ini"});
    EXPECT_EQ(SettingsFileName, own) << "a missing file keeps the default";
    file("klas.ini", "[ALGEMEEN]\r\naantal=1\r\n[PLOTMIRA_0]\r\nnaam=Klas\r\n");
    Process({"klas.ini"});
    EXPECT_EQ(SettingsFileName, dir.filePath("klas.ini"));
    EXPECT_EQ(CurrentProfile->naam, "Klas");
    // Nothing is expected to answer on this port, so the name set by klas.ini stays.
    Process({"http://127.0.0.1:9/unreachable.ini"});
    EXPECT_EQ(SettingsFileName, dir.filePath("klas.ini"));
}

TEST_F(StartArguments, NoSettingsFileGivesOneDefaultProfile)
{
    Process({});
    ASSERT_NE(ProfileList, nullptr);
    EXPECT_EQ(ProfileList->Count(), 1);
    EXPECT_EQ(CurrentProfile->naam, "<Naam>");
}

TEST_F(StartArguments, SettingsFromAWebAddress)
{
    TDocumentServer server;
    server.put("/les/klas.ini", "[ALGEMEEN]\r\naantal=2\r\n[PLOTMIRA_0]\r\nnaam=Web 1\r\n[PLOTMIRA_1]\r\nnaam=Web 2\r\n");
    const QString address = server.url("/les/klas.ini");
    Process({QString(address).replace("/les/", "\\les\\")});
    EXPECT_EQ(SettingsFileName, address);
    ASSERT_EQ(ProfileList->Count(), 2);
    EXPECT_EQ(CurrentProfile->naam, "Web 1");

    SettingsFileName = dir.filePath("plotmiraplus.ini");
    Process({server.url("/weg.ini")});
    EXPECT_EQ(SettingsFileName, dir.filePath("plotmiraplus.ini")) << "an address that does not answer is ignored";
}

TEST_F(StartArguments, UnreadableSettingsAddressGivesOneDefaultProfile)
{
    // Called directly, because as an argument an address that does not answer would be dropped
    // before this point.
    LoadStartProfiles("http://127.0.0.1:9/plotmiraplus.ini", true);
    ASSERT_NE(ProfileList, nullptr);
    EXPECT_EQ(ProfileList->Count(), 1);
    EXPECT_EQ(CurrentProfile->naam, "<Naam>");
    EXPECT_TRUE(CurrentProfile->left_to_right);
}

TEST_F(StartArguments, SavingWhereTheFolderCannotBeWrittenReportsAndLosesNothing)
{
    Process({});
    ProfileList->Items(0)->naam = "Klas 5";
    SettingsFileName = dir.filePath("plotmiraplus.ini");
    EXPECT_TRUE(SaveProfileSettings());
    EXPECT_TRUE(QFile::exists(SettingsFileName));

    SettingsFileName = file("geen-map") + "/plotmiraplus.ini"; // the folder is a file
    // Made after the successful save, so it counts the failing one alone.
    TDialogScript dialogs;
    EXPECT_FALSE(SaveProfileSettings());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().title, "Fout");
    EXPECT_TRUE(dialogs.last().text.startsWith("De instellingen kunnen niet worden opgeslagen in "));
    EXPECT_EQ(ProfileList->Items(0)->naam, "Klas 5");
}

TEST_F(StartArguments, ProfileStartFileOnlyWithoutGraphArgument)
{
    file("plotmiraplus.ini", "[ALGEMEEN]\r\naantal=1\r\n[PLOTMIRA_0]\r\nbestand=begin.grf\r\nzoek=eigen.src\r\n");
    file("begin.grf");
    file("eigen.src");
    Process({});
    // The profile's graph comes through the seam and its exercise list through the .src loader, in
    // that order.
    const QList<TLoad> expected = {{"graph", dir.filePath("begin.grf"), false, true},
        {".src", dir.filePath("eigen.src"), false, true}};
    EXPECT_EQ(loads, expected);
    EXPECT_FALSE(StartDocumentIsNew);
    EXPECT_TRUE(SearchListGiven);
    EXPECT_EQ(ExerciseListFileName, dir.filePath("eigen.src"));

    // Makes the second run look like a fresh start; the settings file is still there and names the
    // same two files again.
    loads.clear();
    graphExists = false;
    SearchListGiven = false;
    file("mijn.src");
    Process({"mijn.src", "nieuw.grf"});
    const QList<TLoad> given = {{".src", dir.filePath("mijn.src"), false, true},
        {".grf", dir.filePath("nieuw.grf"), false, true}};
    EXPECT_EQ(loads, given) << "arguments keep the profile's files from replacing them";
    EXPECT_EQ(ExerciseListFileName, dir.filePath("mijn.src"));
}

TEST_F(StartArguments, ParameterFileReplacesTheCommandLine)
{
    // CR LF, LF and CR alone each end a line. Spaces and an empty line in the middle are kept, but
    // the last line end adds no extra empty argument.
    const QString lines = file("start.tqgrf", "1001\r\nles\\x y.rvf\r\n  spaties \r\n\r\nL23\nW40\rT15\r\n");
    const QStringList expected = {"1001", "les\\x y.rvf", "  spaties ", "", "L23", "W40", "T15"};
    EXPECT_EQ(ReadParameterFile(lines), expected);
    EXPECT_EQ(GatherStartArguments({"2000", lines, "NOSHOW"}), expected);

    const QString missing = dir.filePath("weg.tqgrf");
    EXPECT_EQ(GatherStartArguments({"2000", missing}), (QStringList{"2000", missing}));
    const QString windows = lines;
    EXPECT_EQ(GatherStartArguments({QString(windows).replace('/', '\\')}), expected);
}

TEST_F(StartArguments, ParameterFileText)
{
    // Without a byte order mark the single byte E9 is read as é; with the mark the text is UTF-8.
    EXPECT_EQ(ReadParameterFile(file("a.tqgrf", "caf\xE9.grf")), QStringList{QString::fromUtf8("café.grf")});
    // The literal is split so that the c of caf is not taken as another hex digit of \xBF.
    EXPECT_EQ(ReadParameterFile(file("b.tqgrf", "\xEF\xBB\xBF" "caf\xC3\xA9.grf\r\n")),
        QStringList{QString::fromUtf8("café.grf")});
    EXPECT_EQ(ReadParameterFile(file("c.tqgrf", "")), QStringList{});
    EXPECT_EQ(ReadParameterFile(dir.filePath("none.tqgrf")), QStringList{});
}

TEST_F(StartArguments, CollectSetsTheSettingsFileNextToTheProgram)
{
    const QString parameters = file("p.tqgrf", "2007\r\nTOONINFO\r\n");
    CollectStartArguments({"1001", parameters}, env);
    EXPECT_EQ(SettingsFileName, dir.filePath("plotmiraplus.ini"));
    // Within the fixture the plain name means the test class, so the global list needs the leading
    // colons.
    ASSERT_NE(::StartArguments, nullptr);
    EXPECT_EQ(*::StartArguments, (QStringList{"2007", "TOONINFO"}));
    EXPECT_EQ(StartTopicCode, 2003);
    EXPECT_TRUE(ShowWindowInfo);
    // Freed and cleared here, so the list does not reach the next test.
    delete ::StartArguments;
    ::StartArguments = nullptr;
}

} // namespace
