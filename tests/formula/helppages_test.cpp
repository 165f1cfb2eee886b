/*
 * Checks how a help context number becomes a web address and what reaches the desktop when it is
 * opened. The tests that call ShowHelpTopic first create a TFakeDesktop and then look in its
 * opened list. The help base is shared state: the last test replaces it and must put the default
 * back, because the first test builds its expected addresses on HelpBase().
 */
#include <gtest/gtest.h>

#include <QSet>

#include "formula/helppages.h"
#include "tests/support/fakedesktop.h"

namespace {

TEST(HelpPages, ContextsOpenTheirPageOnTheHelpSite)
{
    TFakeDesktop desktop;
    const struct {
        int context;
        const char* page;
    } cases[] = {{16, "instelling"}, {8, "lijn"}, {10, "toenamen"}, {1100, "linprog"}, {100, "welkom"},
        {415, "invoerenvaneendifferentiaalvergelijking"}, {14, "zoekopgtxt"}};
    for (const auto& c : cases) {
        // Emptied for each case, so the count of 1 below covers this call alone and opened[0] is
        // its address.
        desktop.opened.clear();
        ShowHelpTopic(c.context);
        ASSERT_EQ(desktop.opened.size(), 1) << c.context;
        EXPECT_EQ(desktop.opened[0].toString(), HelpBase() + "index.html?" + c.page + ".htm");
        EXPECT_EQ(desktop.opened[0].query(), QString(c.page) + ".htm");
    }
    EXPECT_TRUE(HelpBase().endsWith("/htmlQXned/"));
    EXPECT_TRUE(HelpBase().startsWith("https://"));
}

TEST(HelpPages, ContextWithoutPageOpensNothing)
{
    TFakeDesktop desktop;
    for (int context : {0, 7, -1, 99999})
        ShowHelpTopic(context);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(HelpPages, TableHasOneRowPerContext)
{
    QSet<int> contexts;
    for (const thelprecord& row : HelpTopics)
        contexts.insert(row.context);
    EXPECT_EQ(contexts.size(), 33);
}

TEST(HelpPages, HelpBaseSettingTakesOnlyWebAddresses)
{
    const QString before = HelpBase();
    EXPECT_TRUE(SetHelpBase("http://intranet.school.local/hulp/htmlQXned"));
    EXPECT_EQ(HelpBase(), "http://intranet.school.local/hulp/htmlQXned/");
    EXPECT_EQ(HelpTopicAddress(1), "http://intranet.school.local/hulp/htmlQXned/index.html?grafieken.htm");
    for (const char* bad : {"file:///C:/Windows/system32/", "C:\\help\\", "javascript:alert(1)", "", "http://"})
        EXPECT_FALSE(SetHelpBase(bad)) << bad;
    // The refused values leave the last accepted base in place, including the closing slash that
    // SetHelpBase added.
    EXPECT_EQ(HelpBase(), "http://intranet.school.local/hulp/htmlQXned/");
    ASSERT_TRUE(SetHelpBase(DefaultHelpBase()));
    EXPECT_EQ(HelpBase(), before);
}

} // namespace
