/*
 * Carries out the author's changes to the item tree: moving, adding, deleting, copying and pasting
 * items. ConnectTreeEditing ties the buttons and menu actions to these commands, which act on the
 * current row of TreeView1. The move functions only work out a new parent and row and leave the
 * restructuring to the model's MoveItem. Adding, copying and pasting first call afsluitenstarter,
 * so that the page being edited is in the plan before the tree or the selection changes. The
 * copied branch waits in the form's CopiedItem between a copy and later pastes.
 */
#include "launcher/treeedit.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontComboBox>
#include <QStackedWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "formula/dialogs.h"
#include "launcher/editorbars.h"
#include "launcher/editortools.h"
#include "launcher/pageeditor.h"
#include "launcher/plan.h"
#include "launcher/plantree.h"
#include "launcher/starterform.h"

// Climbs until some ancestor has a sibling before it and returns that sibling, without descending
// into its children. For the first child of the third top-level item this is the second top-level
// item. The result is invalid when the node and all its ancestors are first in their rows.
QModelIndex PreviousNodeUpward(const QModelIndex& node)
{
    for (QModelIndex n = node; n.isValid(); n = n.parent())
        if (n.row() > 0)
            return n.siblingAtRow(n.row() - 1);
    return QModelIndex();
}

// The mirror of PreviousNodeUpward: the next sibling of the node or of its nearest ancestor that
// has one, invalid at the very end of the tree.
QModelIndex NextNodeUpward(const QModelIndex& node)
{
    for (QModelIndex n = node; n.isValid(); n = n.parent())
        if (n.row() + 1 < n.model()->rowCount(n.parent()))
            return n.siblingAtRow(n.row() + 1);
    return QModelIndex();
}

namespace {
tstarter* ParentItem(const TPlanTreeModel& model, const QModelIndex& node)
{
    return model.ItemOf(node.parent()); // nullptr for the top level
}
} // namespace

// The node takes the place of the row found and pushes that one down. A first child thereby leaves
// its parent: with A, B, C and x as C's first child, moving x up gives A, x, B, C.
bool MoveNodeUp(TPlanTreeModel& model, const QModelIndex& node)
{
    const QModelIndex target = PreviousNodeUpward(node);
    return target.isValid() && model.MoveItem(node, ParentItem(model, target), target.row());
}

// To get behind the next row the node is inserted before the one after it, with rows counted
// before the move: A, B, C becomes B, A, C when A moves, with target row 2. If the next row is the
// last child, the one after it lies a level higher and the node leaves its parent: P(a, b), Q
// becomes P(b), a, Q.
bool MoveNodeDown(TPlanTreeModel& model, const QModelIndex& node)
{
    const QModelIndex next = NextNodeUpward(node);
    if (!next.isValid())
        return false;
    const QModelIndex after = NextNodeUpward(next);
    if (after.isValid())
        return model.MoveItem(node, ParentItem(model, after), after.row());
    // Nothing follows at any level, so the node goes to the end of the top level, however deep it
    // was.
    return model.MoveItem(node, nullptr, model.rowCount());
}

bool MoveNodeOut(TPlanTreeModel& model, const QModelIndex& node)
{
    const QModelIndex parent = node.parent();
    if (!node.isValid() || !parent.isValid())
        return false;
    // Directly behind the parent's branch, at the parent's level.
    return model.MoveItem(node, ParentItem(model, parent), parent.row() + 1);
}

// The node becomes the last child of the sibling just above it; a first row has no such sibling
// and stays.
bool MoveNodeIn(TPlanTreeModel& model, const QModelIndex& node)
{
    if (!node.isValid() || node.row() == 0)
        return false;
    const QModelIndex previous = node.siblingAtRow(node.row() - 1);
    return model.MoveItem(node, model.ItemOf(previous), model.rowCount(previous));
}

namespace {
// The font the page editor's boxes showed when the author left the page.
struct TEditorFont {
    QString family, size;
};

// Null as long as the form has no page editor; both font helpers below check for it.
TEditorBars* PageBars(const TstarterForm& form)
{
    return form.PageEditor ? form.PageEditor->Bars() : nullptr;
}

TEditorFont RememberEditorFont(const TstarterForm& form)
{
    TEditorBars* bars = PageBars(form);
    return bars ? TEditorFont{bars->cmbFont->currentText(), bars->cmbFontSize->currentText()} : TEditorFont{};
}

// A new page starts in the font last used, not in the style sheet's.
void RestoreEditorFont(TstarterForm& form, const TEditorFont& font)
{
    TEditorBars* bars = PageBars(form);
    // An empty family means there were no bars to read the font from. The font is also left alone
    // unless the authoring page, which holds Panel1, is the one showing.
    if (!bars || font.family.isEmpty() || !form.Notebook1->currentWidget()->isAncestorOf(form.Panel1))
        return;
    // Each box gets its text before its click handler runs, the family before the size.
    bars->cmbFont->setCurrentText(font.family);
    bars->Fonts->FontClick();
    bars->cmbFontSize->setCurrentText(font.size);
    bars->Fonts->SizeClick();
}
} // namespace

// Mode 1 adds a child to the selected item, mode 0 an item at the selected item's own level. Mode
// 1 without a selection is treated as mode 0. The new item goes behind the last one of its level,
// not directly behind the selected one.
void maakopdracht(TstarterForm& form, int mode)
{
    // Read first, because showing the item at the end can change what the boxes hold.
    const TEditorFont font = RememberEditorFont(form);
    TPlanTreeModel& model = *form.PlanTree;
    const QModelIndex selected = form.TreeView1->currentIndex();
    const tstarter* selectedItem = model.ItemOf(selected);
    QString caption = QStringLiteral("Nieuw Item");
    if (mode == 1 && selectedItem)
        caption = QStringLiteral("Nieuw deel item of item") + selectedItem->Name;
    else
        mode = 0;
    QString name;
    if (InputQueryDialog(caption, QStringLiteral("Geef naam"), name)) {
        // Must come before the new row becomes current, while the form still edits the old item.
        form.afsluitenstarter();
        auto* item = new tstarter(CurrentPlan);
        item->Name = name;
        tstarter* parent = mode == 1 ? model.ItemOf(selected) : (selectedItem ? model.ParentOf(selectedItem) : nullptr);
        // The parent of a top-level item is the model's root, but the top level is passed to
        // InsertItem as null.
        if (parent == model.Root())
            parent = nullptr;
        const int row = parent ? int(parent->Children.size()) : model.rowCount();
        form.TreeView1->setCurrentIndex(model.InsertItem(parent, row, item));
        form.SetModified();
    }
    form.toonstarter();
    RestoreEditorFont(form, font);
}

void DeleteSelectedItem(TstarterForm& form)
{
    const QModelIndex selected = form.TreeView1->currentIndex();
    const tstarter* item = form.PlanTree->ItemOf(selected);
    if (!item)
        return;
    // Any answer but yes, closing the dialog included, leaves the tree as it is.
    if (ShowMessageDialog(QStringLiteral("Wil je item %1 verwijderen?").arg(item->Name), QString(), mtConfirmation,
            {mbYes, mbNo})
        != mrYes)
        return;
    form.SetModified();
    form.PlanTree->RemoveItem(selected);
}

void CopySelectedItem(TstarterForm& form)
{
    // Stores the edits still in the controls, so that the copy contains them.
    form.afsluitenstarter();
    const tstarter* item = form.SelectedItem();
    if (!item)
        return;
    // The tree is the items' structure, so the branch copied is the branch shown.
    tstarter* copy = tstarter::CreateCopy(*item, true);
    // The form owns the copied branch, so the previous one is freed here; deleting null on the
    // first copy does nothing.
    delete form.CopiedItem;
    form.CopiedItem = copy;
}

// The branch becomes the last child of the selected item. CopiedItem stays filled, so it can be
// pasted again, even into the item it was copied from.
void PasteCopiedItem(TstarterForm& form)
{
    form.afsluitenstarter();
    tstarter* target = form.SelectedItem();
    if (!target || !form.CopiedItem)
        return;
    // Fresh copies every time: a pasted branch shares no item with the copy or its source.
    form.PlanTree->InsertItem(target, int(target->Children.size()), tstarter::CreateCopy(*form.CopiedItem, true));
}

// Needs the buttons, actions and tree view to exist already. Call it once per form: a second call
// would connect every command twice, and one click would then run it twice.
void ConnectTreeEditing(TstarterForm& form)
{
    TstarterForm* f = &form;
    // With the form as context object the connections end when the form is destroyed, so the
    // captured pointer is not used after that.
    auto onClick = [f](QPushButton* button, auto action) { QObject::connect(button, &QPushButton::clicked, f, action); };
    onClick(form.NewItemButton, [f] { maakopdracht(*f, 0); });
    onClick(form.NewSubItemButton, [f] { maakopdracht(*f, 1); });
    onClick(form.DeleteItemButton, [f] { DeleteSelectedItem(*f); });
    using TMove = bool (*)(TPlanTreeModel&, const QModelIndex&);
    for (auto [button, move] : {std::pair<QPushButton*, TMove>{form.UpButton, MoveNodeUp},
             {form.DownButton, MoveNodeDown}, {form.LeftButton, MoveNodeOut}, {form.RightButton, MoveNodeIn}}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const TMove m = move;
        onClick(button, [f, m] {
            const QModelIndex node = f->TreeView1->currentIndex();
            // A refused move returns false and does not scroll. After a move node still holds the
            // old position, so the current index is asked for again.
            if (node.isValid() && m(*f->PlanTree, node))
                f->TreeView1->scrollTo(f->TreeView1->currentIndex());
        });
    }
    form.UpButton->setToolTip(QStringLiteral("Item omhoog"));
    form.LeftButton->setToolTip(QStringLiteral("Item naar links"));
    form.RightButton->setToolTip(QStringLiteral("Item naar rechts"));
    onClick(form.CollapseButton, [f] {
        f->TreeView1->collapseAll();
        f->toonstarter();
    });
    onClick(form.ExpandButton, [f] { f->TreeView1->expandAll(); });
    QObject::connect(form.EditItemAction, &QAction::triggered, f, [f] {
        const QModelIndex node = f->TreeView1->currentIndex();
        // Calling edit directly opens the cell editor whatever the view's triggers are, so a tree
        // with editing switched off has to be checked for here.
        if (node.isValid() && f->TreeView1->editTriggers() != QAbstractItemView::NoEditTriggers)
            f->TreeView1->edit(node);
    });
    QObject::connect(form.CopyItemAction, &QAction::triggered, f, [f] { CopySelectedItem(*f); });
    QObject::connect(form.PasteItemAction, &QAction::triggered, f, [f] { PasteCopiedItem(*f); });
    form.PasteItemAction->setEnabled(false);
}
