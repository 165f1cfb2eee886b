// The plan model: defaults, copies, program use and the tree-view state.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "formula/dialogs.h"
#include "launcher/plan.h"

TEST(Plan, NewPlanAndItemDefaults)
{
    tstartplanning plan;
    EXPECT_EQ(plan.Root->Name, "Eerste opdracht");
    ASSERT_EQ(plan.Root->Children.size(), 1);
    const tstarter& item = *plan.Root->Children[0];
    EXPECT_EQ(item.Name, "Item 1");
    EXPECT_EQ(item.HasPage, 0);
    EXPECT_EQ(item.Kind, pkNone);
    EXPECT_EQ(item.GraphingPart, -1);
    EXPECT_EQ(item.StatisticsPart, -1);
    // The tuple follows the order left, width, top, height, which is also the order of these four
    // fields in a plan file.
    EXPECT_EQ(std::tie(item.OnTopLeft, item.OnTopWidth, item.OnTopTop, item.OnTopHeight), std::make_tuple(23, 40, 15, 35));
    EXPECT_EQ(item.ShowOnTopText, 1);
    EXPECT_EQ(item.MapShowMode, 3);
    EXPECT_EQ(std::tie(item.MathunitedNode, item.AlgebrakitNode, item.Math4AllNode), std::make_tuple(0, -1, -1));
    EXPECT_EQ(std::tie(item.ItemLayout1, item.ItemLayout2, item.ItemLayout3), std::make_tuple(105, 301, 49));
    for (quint8 r : plan.Rights)
        EXPECT_EQ(r, 1);
    EXPECT_EQ(plan.Reserved8, (std::array<quint8, 8>{}));
}

TEST(Plan, CopiesAreDeep)
{
    // The fields get values other than their defaults, so one that CreateCopy leaves out shows as
    // a difference in the copy.
    tstarter source;
    source.Name = QStringLiteral("bron");
    source.Kind = pkExtraProgram;
    source.ExtraProgram = QStringLiteral("prog");
    source.MediaFile = QStringLiteral("film.mp4");
    source.StatisticsIniFile = QStringLiteral("s.ini");
    source.Page = std::make_unique<tRVF>(tRVF{"pagina"});
    source.Expanded = source.IsSelectedNode = 1;
    auto* child = new tstarter;
    child->Name = QStringLiteral("kind");
    child->Children.append(new tstarter);
    source.Children.append(child);

    // With false the copy has no children. The expanded and selected marks are view state and are
    // reset, although the source has both set. The caller owns the returned item.
    std::unique_ptr<tstarter> flat(tstarter::CreateCopy(source, false));
    EXPECT_TRUE(flat->Children.isEmpty());
    EXPECT_EQ(flat->ExtraProgram, "prog");
    EXPECT_EQ(flat->MediaFile, "film.mp4");
    EXPECT_EQ(flat->StatisticsIniFile, "s.ini");
    EXPECT_EQ(flat->Expanded, 0);
    EXPECT_EQ(flat->IsSelectedNode, 0);

    std::unique_ptr<tstarter> deep(tstarter::CreateCopy(source, true));
    ASSERT_EQ(deep->Children.size(), 1);
    // A different address proves that the child was copied too; sharing it would put one item
    // under two parents.
    EXPECT_NE(deep->Children[0], child);
    EXPECT_EQ(deep->Children[0]->Name, "kind");
    EXPECT_EQ(deep->Children[0]->Children.size(), 1);
    // Changing the page through the copy must leave the source's page alone, so the page is a
    // separate object and not a shared pointer.
    deep->Page->Bytes = "anders";
    EXPECT_EQ(source.Page->Bytes, "pagina");
}

TEST(Plan, ProgramUse)
{
    tstartplanning plan;
    // The flags start as true, so the false results below prove that GetProgramUse writes them
    // even when nothing is in use.
    bool statistics = true, graphing = true, above = true;
    plan.GetProgramUse(statistics, graphing, above);
    EXPECT_FALSE(statistics || graphing || above);

    auto* deep = new tstarter;
    deep->Kind = pkGraphing;
    deep->GraphingPart = 2001;
    // The graphing item hangs below Item 1, so it is found only when the walk goes deeper than the
    // root's direct children. All three flags are false from the first call and have to be set by
    // the second.
    plan.Root->Children[0]->Children.append(deep);
    plan.Root->Children[0]->Kind = pkStatistics;
    plan.Root->Children[0]->UseStatistics = 0;
    plan.GetProgramUse(statistics, graphing, above);
    EXPECT_TRUE(statistics && graphing && above);
}

TEST(Plan, TreeStateSurvivesAHandOver)
{
    tstartplanning plan;
    tstarter* first = plan.Root->Children[0];
    for (const char* name : {"a", "b"}) {
        auto* c = new tstarter;
        c->Name = QString::fromLatin1(name);
        first->Children.append(c);
    }
    auto* second = new tstarter;
    second->Name = QStringLiteral("twee");
    second->Children.append(new tstarter);
    plan.Root->Children.append(second);

    QTreeWidget view;
    // With a null parent the root's children become the top-level nodes; the root itself gets no
    // node, hence a count of two for Item 1 and twee.
    plan.Root->AddChildrenToTree(&view, nullptr);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.topLevelItem(0)->child(1)->text(0), "b");
    view.topLevelItem(0)->setExpanded(true);
    view.setCurrentItem(view.topLevelItem(0)->child(1));
    view.show();

    TDialogScript dialogs;
    // The state goes from the view into the items themselves. That is why another view, built
    // later from the same plan, can take it over.
    plan.SaveTreeState(&view);
    EXPECT_EQ(first->Expanded, 1);
    EXPECT_EQ(second->Expanded, 0);
    EXPECT_EQ(first->Children[1]->IsSelectedNode, 1);
    EXPECT_EQ(first->IsTopNode, 1);

    QTreeWidget other; // the second view over the same plan
    plan.Root->AddChildrenToTree(&other, nullptr);
    other.show();
    plan.RestoreTreeState(&other);
    EXPECT_TRUE(other.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(other.topLevelItem(1)->isExpanded());
    EXPECT_EQ(other.currentItem(), other.topLevelItem(0)->child(1));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A node whose text is not its item's name is reported; the walk goes on.
    other.topLevelItem(1)->setText(0, "hernoemd");
    // Only the renamed node fails the comparison with its item's name, so exactly one message is
    // expected.
    plan.SaveTreeState(&other);
    EXPECT_EQ(dialogs.messages(), QStringList({"Something rotten"}));

    // Emptying the child lists frees nothing; the views still hold the items.
    std::vector<tstarter*> all = {first, second, first->Children[0], first->Children[1], second->Children[0]};
    // The pointers had to be gathered before this call: afterwards no list leads to the items any
    // more, and the test has to delete them itself.
    plan.Root->ClearChildLists();
    EXPECT_TRUE(plan.Root->Children.isEmpty());
    EXPECT_TRUE(first->Children.isEmpty());
    EXPECT_EQ(first->Name, "Item 1");
    // The children go first and the two parents last. Their lists are empty by now, so deleting a
    // parent cannot reach an item that is already gone.
    for (tstarter* item : all)
        if (item != first && item != second)
            delete item;
    delete first;
    delete second;
}
