// The web-exercise tables, their trees, the stored-row selection and the breadcrumb.
#include <gtest/gtest.h>

#include <map>

#include <QLabel>

#include "launcher/webexercisetrees.h"

TEST(WebExerciseTrees, TablesHoldTheirRowsPerLevelWithParentsBeforeChildren)
{
    const struct {
        TWebService service;
        std::map<int, int> perLevel;
    } cases[] = {
        {TWebService::Algebrakit, {{1, 4}, {2, 26}, {3, 101}}},
        {TWebService::Math4All, {{1, 4}, {2, 17}, {3, 161}, {4, 252}}},
        {TWebService::Mathunited, {{1, 3}, {2, 22}, {3, 146}}},
    };
    for (const auto& c : cases) {
        std::map<int, int> counted;
        // Starting at 0 allows the first row level 1 at most. After that a row may go one level
        // deeper than the one before it, or back up any distance: 1,2,3,1 passes and 1,3 fails.
        int previous = 0;
        for (const talgebra& row : WebExerciseTable(c.service)) {
            ++counted[row.Level];
            EXPECT_LE(row.Level, previous + 1) << row.Title; // a row follows its parent
            previous = row.Level;
        }
        EXPECT_EQ(counted, c.perLevel);
    }
    // Rows as listed, slips included: plans store the index, so none may be mended.
    const auto algebrakit = AlgebrakitTable();
    EXPECT_STREQ(algebrakit[4].Identifier, "breuken/vermenigvulddigen");
    const auto& mathunited = WebExerciseNodes(TWebService::Mathunited);
    // Counts the level-2 rows titled "Rekenen"; the checks inside the loop run for the second one
    // only. Without the final count they would be skipped silently if that row were missing.
    int rekenen = 0;
    for (const talgebraobj& o : mathunited)
        if (o.Level == 2 && o.Title == QStringLiteral("Rekenen") && ++rekenen == 2) {
            EXPECT_TRUE(o.Identifier.isEmpty());
            EXPECT_EQ(mathunited[o.Index + 5].Identifier, "hv-if1");
            EXPECT_EQ(mathunited[o.Index + 4].Identifier, "4");
        }
    EXPECT_EQ(rekenen, 2);
    const auto& math4all = WebExerciseNodes(TWebService::Math4All);
    EXPECT_EQ(math4all[2].Title, QStringLiteral("Decimale getallen"));
    EXPECT_EQ(math4all[2].Identifier, "Re00U.html");
    EXPECT_TRUE(math4all[3].Identifier.isEmpty());
}

TEST(WebExerciseTrees, StoredRowSelectsItsNodeWithBreadcrumbAndNeverReportsAChange)
{
    QLabel label;
    TWebExerciseTree tree(TWebService::Algebrakit, &label);
    // Collects each index the handler gets. Selecting a stored row has to leave it empty, while a
    // choice made through setCurrentItem adds one entry.
    std::vector<int> reported;
    tree.SetChangeHandler([&](int index) { reported.push_back(index); });
    tree.SelectStoredNode(2);
    EXPECT_EQ(label.text(), QStringLiteral(" Onderbouw >Breukrekenen >Optellen"));
    ASSERT_EQ(tree.selectedItems().size(), 1);
    EXPECT_EQ(tree.selectedItems()[0]->text(0), QStringLiteral("Optellen"));
    EXPECT_TRUE(reported.empty());

    // -1 stands for no stored row: it undoes the earlier selection, empties the label and closes
    // the branch again.
    tree.SelectStoredNode(-1);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());

    tree.setCurrentItem(tree.NodeOfRow(3)); // the author picks "Aftrekken"
    EXPECT_EQ(reported, std::vector<int>{3});
    EXPECT_EQ(label.text(), QStringLiteral(" Onderbouw >Breukrekenen >Aftrekken"));

    // A rebuilt tree finds the same node by its row: the title alone is not unique.
    TWebExerciseTree math4all(TWebService::Math4All, nullptr);
    TWebExerciseTree again(TWebService::Math4All, nullptr);
    again.SelectStoredNode(2);
    EXPECT_EQ(again.currentItem()->text(0), QStringLiteral("Decimale getallen"));
    EXPECT_EQ(math4all.NodeOfRow(2)->text(0), again.NodeOfRow(2)->text(0));
    // The table has 4 + 26 + 101 = 131 rows, numbered from 0, so 131 is one past the last.
    EXPECT_EQ(tree.NodeOfRow(131), nullptr);
}

TEST(WebExerciseTrees, BreadcrumbKeepsAtMostThreeAncestorsAndTheChainReachesTheTop)
{
    const auto& nodes = WebExerciseNodes(TWebService::Math4All);
    int leaf = -1;
    for (const talgebraobj& o : nodes)
        if (o.Level == 4) {
            leaf = o.Index;
            break;
        }
    ASSERT_GE(leaf, 0);
    const auto chain = WebExerciseChain(TWebService::Math4All, leaf);
    // The chain runs from the top down to the node itself, so a level-4 row gives four entries:
    // three ancestors and the leaf.
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0]->Title, QStringLiteral("Wiskunde 3 HAVO"));
    EXPECT_EQ(WebExerciseBreadcrumb(TWebService::Math4All, leaf),
        QStringLiteral(" Wiskunde 3 HAVO >Rekenen met getallen en variabelen >Rekenen met getallen >Rekenen"));
    // 3 + 22 + 146 makes 171 rows, so 171 is just past the end. An index outside the table gives
    // an empty result on either side.
    EXPECT_TRUE(WebExerciseChain(TWebService::Mathunited, 171).empty());
    EXPECT_TRUE(WebExerciseBreadcrumb(TWebService::Mathunited, -1).isEmpty());
}

TEST(WebExerciseTrees, ChosenNodeStaysVisibleWithoutFocus)
{
    const QPalette palette;
    // The first argument says whether the node is chosen, the second whether the tree has focus.
    // Only a chosen node with focus takes the palette's highlight; without focus it turns grey,
    // and a node that is not chosen is black on white even when the tree has focus.
    const TNodeColours focused = WebTreeNodeColours(true, true, palette);
    EXPECT_EQ(focused.background, palette.color(QPalette::Active, QPalette::Highlight));
    const TNodeColours unfocused = WebTreeNodeColours(true, false, palette);
    EXPECT_EQ(std::tie(unfocused.text, unfocused.background), std::make_tuple(QColor(Qt::black), QColor(0xC0, 0xC0, 0xC0)));
    const TNodeColours plain = WebTreeNodeColours(false, true, palette);
    EXPECT_EQ(std::tie(plain.text, plain.background), std::make_tuple(QColor(Qt::black), QColor(Qt::white)));
}
