// Editing the item tree: the four arrow moves on the plan model, new items, delete,
// copy and paste of branches, with the model checked by Qt's tester throughout.
#include "tests/launcher/authoring_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>

#include "launcher/editorbars.h"
#include "launcher/editortools.h"
#include "launcher/pageeditor.h"
#include "launcher/plantree.h"
#include "launcher/treeedit.h"

namespace {

// "A(A1,A2),B" for the branch under parent.
QString Outline(const QAbstractItemModel& m, const QModelIndex& parent = QModelIndex())
{
    // A node without children is just its name; one with children adds their outline in
    // parentheses. A nameless item shows only as an empty place, so "B(B1,)" is B with B1 and an
    // item without a name.
    QStringList parts;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        QString s = i.data().toString();
        if (m.rowCount(i) > 0)
            s += QLatin1Char('(') + Outline(m, i) + QLatin1Char(')');
        parts << s;
    }
    return parts.join(QLatin1Char(','));
}

// The index of the node with this name anywhere in the tree.
QModelIndex Find(const QAbstractItemModel& m, const QString& name, const QModelIndex& parent = QModelIndex())
{
    // Depth first, a node before its children, and the first match wins. Names need not be unique:
    // once a copy of "A" sits under the top "A", this still returns the top one.
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        if (i.data().toString() == name)
            return i;
        if (const QModelIndex below = Find(m, name, i); below.isValid())
            return below;
    }
    return QModelIndex();
}

void Build(tstartplanning& p)
{
    qDeleteAll(p.Root->Children);
    p.Root->Children.clear();
    for (auto [top, children] : {std::pair{"A", QStringList{"A1", "A2"}}, std::pair{"B", QStringList{"B1"}},
             std::pair{"C", QStringList{"C1"}}}) {
        auto* t = new tstarter(&p);
        t->Name = top;
        p.Root->Children.append(t);
        for (const QString& c : children) {
            auto* i = new tstarter(&p);
            i->Name = c;
            t->Children.append(i);
        }
    }
}

using TMove = bool (*)(TPlanTreeModel&, const QModelIndex&);

} // namespace

TEST(TreeMoves, ArrowMovesFollowTheNeighbours)
{
    struct Case {
        const char* node;
        TMove move;
        const char* after; // empty: nothing moves
    };
    // A2 is the last child of A, so down takes it out and past B, the parent's next sibling. C1 is
    // a last child too, but C has no next sibling, so it stays. In the same way A1 cannot go up,
    // because nothing stands in front of A.
    const Case cases[] = {
        {"A1", MoveNodeUp, ""}, // the first child of the first top node
        {"A2", MoveNodeUp, "A(A2,A1),B(B1),C(C1)"},
        {"B1", MoveNodeUp, "B1,A(A1,A2),B,C(C1)"}, // out, in front of the parent's previous sibling
        {"A", MoveNodeUp, ""},
        {"C1", MoveNodeDown, ""}, // the last node
        {"C", MoveNodeDown, ""},
        {"A1", MoveNodeDown, "A(A2),A1,B(B1),C(C1)"},
        {"A2", MoveNodeDown, "A(A1),B(B1),A2,C(C1)"},
        {"B", MoveNodeDown, "A(A1,A2),C(C1),B(B1)"},
        {"C1", MoveNodeOut, "A(A1,A2),B(B1),C,C1"}, // out of the last top node
        {"A1", MoveNodeOut, "A(A2),A1,B(B1),C(C1)"},
        {"A", MoveNodeOut, ""},
        {"B", MoveNodeIn, "A(A1,A2,B(B1)),C(C1)"}, // in under the previous sibling
        {"A2", MoveNodeIn, "A(A1(A2)),B(B1),C(C1)"},
        {"A1", MoveNodeIn, ""},
        {"A", MoveNodeIn, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " -> " + c.after);
        // Each case gets a fresh plan, so no result depends on an earlier move. The plan is
        // declared before the model because locals are destroyed in reverse order and the model
        // works on the plan's items.
        tstartplanning plan;
        Build(plan);
        TPlanTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.SetRoot(plan.Root.get());
        const QString before = Outline(model);
        // A plain index is only good until the tree changes. Qt keeps a persistent one up to date,
        // but only if the model announces the move properly, which the last check on it relies on.
        const QPersistentModelIndex node = Find(model, c.node);
        const bool moved = c.move(model, node);
        EXPECT_EQ(moved, *c.after != 0);
        EXPECT_EQ(Outline(model), moved ? QString::fromUtf8(c.after) : before);
        EXPECT_EQ(node.data().toString(), c.node); // the node's index follows it
        // The items' own lists are the tree.
        QStringList tops;
        for (const tstarter* t : plan.Root->Children)
            tops << t->Name;
        // The pattern cuts out a parenthesised group with at most one group inside it, enough for
        // the three levels these cases reach: "A(A1,A2,B(B1)),C(C1)" becomes "A,C". Comparing that
        // with the plan's own list catches a model that moves rows but not the items.
        EXPECT_EQ(tops.join(','), Outline(model).remove(QRegularExpression("\\([^()]*(\\([^()]*\\))?[^()]*\\)")));
    }
}

// The tester stays on the form's model for the whole test, and goes before the base class takes
// things down, so it checks the edits but not the teardown.
class TreeEditing : public Authoring {
protected:
    void SetUp() override
    {
        Authoring::SetUp();
        Open(Build);
        tester = std::make_unique<QAbstractItemModelTester>(form->PlanTree,
            QAbstractItemModelTester::FailureReportingMode::Fatal);
        CurrentPlan->Modified = 0;
    }
    void TearDown() override
    {
        tester.reset();
        Authoring::TearDown();
    }
    void Select(const char* name) { form->TreeView1->setCurrentIndex(Find(*form->PlanTree, name)); }

    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(TreeEditing, NewItemsAndTheirCaptions)
{
    Select("B");
    dialogs.answerText("nieuw");
    form->NewItemButton->click();
    EXPECT_EQ(dialogs.last().title, "Nieuw Item");
    EXPECT_EQ(dialogs.last().text, "Geef naam");
    // B is a top item, so its new sibling goes behind C and not straight after B.
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2),B(B1),C(C1),nieuw");
    EXPECT_EQ(form->SelectedItem()->Name, "nieuw");
    EXPECT_EQ(form->EditedItem(), form->SelectedItem());
    EXPECT_TRUE(CurrentPlan->Modified);

    Select("B1"); // a new item goes last among the selected one's siblings
    // An empty name is accepted and still makes an item, unlike the cancelled dialog further down.
    dialogs.answerText("");
    form->NewItemButton->click();
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2),B(B1,),C(C1),nieuw");

    Select("A");
    dialogs.answerText("sub");
    form->NewSubItemButton->click();
    EXPECT_EQ(dialogs.last().title, "Nieuw deel item of itemA");
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2,sub),B(B1,),C(C1),nieuw");

    CurrentPlan->Modified = 0;
    dialogs.cancel();
    form->NewSubItemButton->click();
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2,sub),B(B1,),C(C1),nieuw");
    EXPECT_FALSE(CurrentPlan->Modified);

    form->TreeView1->setCurrentIndex(QModelIndex()); // nothing selected: a top item
    dialogs.answerText("top");
    form->NewSubItemButton->click();
    EXPECT_EQ(dialogs.last().title, "Nieuw Item");
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2,sub),B(B1,),C(C1),nieuw,top");
}

TEST_F(TreeEditing, DeletedBranchIsGoneAfterSaveAndReopen)
{
    Select("A");
    dialogs.answer(mrNo);
    form->DeleteItemButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList{"Wil je item A verwijderen?"});
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1,A2),B(B1),C(C1)");
    EXPECT_FALSE(CurrentPlan->Modified);

    dialogs.answer(mrYes);
    form->DeleteItemButton->click();
    EXPECT_EQ(Outline(*form->PlanTree), "B(B1),C(C1)");
    EXPECT_TRUE(CurrentPlan->Modified);
    ASSERT_TRUE(form->BewaarClick());
    auto reopened = tstartplanning::CreateFromFile(CurrentPlan->FullPath);
    ASSERT_TRUE(reopened);
    TPlanTreeModel model;
    model.SetRoot(reopened->Root.get());
    EXPECT_EQ(Outline(model), "B(B1),C(C1)");
}

TEST_F(TreeEditing, PasteAddsTheBranchAsItWasCopied)
{
    // The signal is sent by hand, so the menu updates its actions without a popup opening on
    // screen.
    emit form->PopupMenu1->aboutToShow();
    EXPECT_FALSE(form->PasteItemAction->isEnabled());
    Select("A");
    form->CopyItemAction->trigger();
    emit form->PopupMenu1->aboutToShow();
    EXPECT_TRUE(form->PasteItemAction->isEnabled());

    // Later edits of the source do not reach the copy.
    EXPECT_TRUE(form->PlanTree->setData(Find(*form->PlanTree, "A1"), "anders"));
    form->PlanTree->RemoveItem(Find(*form->PlanTree, "A2"));
    Select("A");
    form->PasteItemAction->trigger(); // into the copied node itself
    form->PasteItemAction->trigger();
    // Both pastes give A(A1,A2), the branch as it was when copied. Copying from the live node
    // instead would bring "anders", lose A2 and put the first paste inside the second.
    EXPECT_EQ(Outline(*form->PlanTree), "A(anders,A(A1,A2),A(A1,A2)),B(B1),C(C1)");
    EXPECT_EQ(form->SelectedItem()->Name, "A"); // the selection stays
    // The pasted copies are called "A" too, so only the pointer proves that the top one is still
    // selected.
    EXPECT_EQ(form->SelectedItem(), Top(0));

    // Every paste is its own: removing one copy leaves the other and the stored copy.
    const QModelIndex a = Find(*form->PlanTree, "A");
    // Under A, row 0 is "anders" and rows 1 and 2 are the copies. Removing row 1 moves the second
    // copy up into its place, and finding the same pointer there shows it was not rebuilt.
    const tstarter* second = form->PlanTree->ItemOf(form->PlanTree->index(2, 0, a));
    form->PlanTree->RemoveItem(form->PlanTree->index(1, 0, a));
    EXPECT_EQ(form->PlanTree->ItemOf(form->PlanTree->index(1, 0, a)), second);
    EXPECT_EQ(form->CopiedItem->Children.size(), 2);
    EXPECT_NE(form->CopiedItem, second);
}

TEST_F(TreeEditing, ButtonsMoveCollapseAndEdit)
{
    Select("A2");
    form->UpButton->click();
    // A2 is now first under A, so moving right finds nothing to go under. Down then restores
    // A(A1,A2), and left takes A2 out behind A.
    form->RightButton->click(); // no previous sibling any more
    EXPECT_EQ(Outline(*form->PlanTree), "A(A2,A1),B(B1),C(C1)");
    form->DownButton->click();
    form->LeftButton->click();
    EXPECT_EQ(Outline(*form->PlanTree), "A(A1),A2,B(B1),C(C1)");
    EXPECT_EQ(form->SelectedItem()->Name, "A2");
    EXPECT_FALSE(CurrentPlan->Modified);
    EXPECT_TRUE(form->UpButton->font().bold());
    EXPECT_EQ(form->UpButton->text(), "↑");

    form->ExpandButton->click();
    EXPECT_TRUE(form->TreeView1->isExpanded(Find(*form->PlanTree, "A")));
    form->CollapseButton->click();
    EXPECT_FALSE(form->TreeView1->isExpanded(Find(*form->PlanTree, "A")));

    form->EditItemAction->trigger();
    EXPECT_TRUE(Renaming(form->TreeView1));
    // Drags start, but nothing is dropped onto the tree.
    EXPECT_EQ(form->TreeView1->dragDropMode(), QAbstractItemView::DragOnly);
}

TEST_F(TreeEditing, NewPageStartsInTheLastUsedFont)
{
    TEditorBars* bars = form->PageEditor->Bars();
    ASSERT_NE(bars, nullptr);
    Select("A");
    const QString family = bars->cmbFont->itemText(bars->cmbFont->count() - 1);
    bars->cmbFont->setCurrentText(family);
    // Setting a combo box from code does not send the activated signal that a user's choice does,
    // so the handlers for font and size are called directly.
    bars->Fonts->FontClick();
    bars->cmbFontSize->setCurrentText("14");
    bars->Fonts->SizeClick();
    ASSERT_EQ(bars->cmbFontSize->currentText(), "14");
    dialogs.answerText("nieuw");
    form->NewItemButton->click();
    EXPECT_EQ(bars->cmbFont->currentText(), family);
    EXPECT_EQ(bars->cmbFontSize->currentText(), "14");
    // The boxes could show the right font while the editor uses another, so the format that newly
    // typed text would get is checked as well.
    const QTextCharFormat f = form->editor->currentCharFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), family);
    EXPECT_EQ(f.fontPointSize(), 14);
}
