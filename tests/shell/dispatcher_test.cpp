/*
 * Checks which topic window opens for a code and how the menu loops run until they are told to
 * stop. Instead of real windows the fixture registers functions that note the topic in opened, and
 * a scripted menu notes its mode in modes and answers through MenuResult. These hooks and the
 * profile are global and are taken down after each test.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "formula/globals.h"
#include "plotting/profilelist.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "shell/resources.h"
#include "shell/startup.h"

namespace {

// The topics that have a window of their own. 2001 is absent because it leads to 1008.
const int kTopics[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 2002, 2003, 2004, 2005, 2006, 2008, 2010,
    2011, 2012, 2014, 2015};

class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registered functions hold a pointer to this fixture, as the menu script does, so
        // TearDown has to remove them before the fixture is destroyed.
        for (int topic : kTopics)
            RegisterTopicWindow(topic, [this](TTopicCode code) { opened.push_back(code); });
        ProfileList = std::make_unique<tinstellijst>();
        CurrentProfile = ProfileList->Items(0);
    }
    void TearDown() override
    {
        for (int topic : kTopics)
            UnregisterTopicWindow(topic);
        TresourcesForm::SetMenuRunner({});
        // Points into ProfileList, so it is cleared before the list goes.
        CurrentProfile = nullptr;
        ProfileList.reset();
    }
    // The tile menu replaced by a script: each pass records its mode and returns the
    // next answer as MenuResult.
    void ScriptMenu(std::vector<int> answers)
    {
        // The lambda is mutable because it uses up its own copy of the answers from the front.
        // When none are left it answers -1, which ends the menu loop, so a script that is too
        // short cannot run forever.
        TresourcesForm::SetMenuRunner([this, answers](int mode) mutable {
            modes.push_back(mode);
            MenuResult = -1;
            if (!answers.empty()) {
                MenuResult = answers.front();
                answers.erase(answers.begin());
            }
            MenuMode = mode;
        });
    }
    std::vector<int> opened, modes; // std::vector: an empty QList literal trips the sanitizer in Qt's headers
};

// Besides the plain routes this tries gaps such as 2007, the submenu codes 2000 and 3000, and
// values out of range.
TEST_F(Dispatcher, RoutesEveryCode)
{
    struct {
        int code;
        int topic; // -1: nothing opens
    } table[] = {{1001, 1001}, {1002, 1002}, {1003, 1003}, {1004, 1004}, {1005, 1005}, {1006, 1006},
        {1007, 1007}, {1008, 1008}, {2001, 1008}, {2002, 2002}, {2003, 2003}, {2004, 2004}, {2005, 2005},
        {2006, 2006}, {2008, 2008}, {2010, 2010}, {2011, 2011}, {2012, 2012}, {2014, 2014}, {2015, 2015},
        {-2, -1}, {-1, -1}, {0, -1}, {5, -1}, {1000, -1}, {1009, -1}, {1500, -1}, {2000, -1}, {2007, -1},
        {2009, -1}, {2013, -1}, {2016, -1}, {3000, -1}, {10015, -1}};
    for (const auto& row : table) {
        opened.clear();
        TresourcesForm::OpenTopic(row.code);
        EXPECT_EQ(opened, row.topic < 0 ? std::vector<int>{} : std::vector<int>{row.topic}) << row.code;
    }
}

TEST_F(Dispatcher, UnregisteredTopicDoesNothing)
{
    UnregisterTopicWindow(2012);
    TresourcesForm::OpenTopic(2012);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(TopicWindowRegistered(2012));
    TresourcesForm::OpenTopic(1001);
    EXPECT_EQ(opened, std::vector<int>{1001});
}

TEST_F(Dispatcher, SymbolFontMadeOnFirstTopic)
{
    // An earlier test may have made the font already, so it is dropped first.
    MainSymbolFont.reset();
    TresourcesForm::OpenTopic(1002);
    ASSERT_NE(MainSymbolFont, nullptr);
    EXPECT_EQ(MainSymbolFont->family(), "Symbol");
    EXPECT_EQ(MainSymbolFont->pixelSize(), 11);
    MainSymbolFont.reset();
}

TEST_F(Dispatcher, MainMenuLoopRunsUntilQuit)
{
    TresourcesForm resources;
    // Four passes: 1001 opens, 2001 opens 1008, 5 opens nothing but keeps the loop going, and -1
    // ends it.
    ScriptMenu({1001, 2001, 5, -1});
    DirectStartCode = 2000;
    resources.hoofdmenu(true);
    EXPECT_EQ(modes, (std::vector<int>{-2, -2, -2, -2})) << "one profile: the title screen";
    EXPECT_EQ(opened, (std::vector<int>{1001, 1008}));
    EXPECT_EQ(DirectStartCode, 0);

    modes.clear();
    ScriptMenu({-1});
    resources.hoofdmenu(false);
    EXPECT_EQ(modes, std::vector<int>{0});

    modes.clear();
    ProfileList->AddDefault();
    ScriptMenu({-1});
    resources.hoofdmenu(true);
    EXPECT_EQ(modes, std::vector<int>{-1}) << "two profiles: the profile chooser";
}

TEST_F(Dispatcher, SubmenuLoopEndsOnQuit)
{
    TresourcesForm resources;
    ScriptMenu({2008, 2015, -1});
    resources.startmenu(2000);
    EXPECT_EQ(modes, (std::vector<int>{2000, 2000, 2000}));
    EXPECT_EQ(opened, (std::vector<int>{2008, 2015}));
}

TEST_F(Dispatcher, StartCodeRouting)
{
    TresourcesForm resources;
    struct {
        int code;
        std::vector<int> modes, opened;
    } table[] = {{-1, {-2}, {}}, {0, {0}, {}}, {1000, {0}, {}}, {2000, {2000}, {}}, {3000, {3000}, {}},
        {1001, {}, {1001}}, {2007, {}, {}}, {5, {}, {}}};
    for (const auto& row : table) {
        modes.clear();
        opened.clear();
        // With no answers the menu says -1 at once, so a code that leads to a menu gives exactly
        // one mode.
        ScriptMenu({});
        RouteStartCode(row.code);
        EXPECT_EQ(modes, row.modes) << row.code;
        EXPECT_EQ(opened, row.opened) << row.code;
    }
}

} // namespace
