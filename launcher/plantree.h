#pragma once
// One thin model over a plan's items for both item trees of the main window. The
// items' child lists are the only copy of the structure: the views never hold items
// of their own, so a rename, a move or a delete made through the model is at once
// what is saved, and nothing can be freed twice or get out of step.
#include <QAbstractItemModel>
#include <QHash>

#include "launcher/plan.h"

class QTreeView;

class TPlanTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TPlanTreeModel(QObject* parent = nullptr);

    // Shows the children of root (the plan's Root item, not owned); a reset.
    void SetRoot(tstarter* root);
    tstarter* Root() const { return root_; }

    tstarter* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const tstarter* item) const;
    tstarter* ParentOf(const tstarter* item) const;

    // Renaming in place (the Name of the item); off for the player's view.
    void SetEditable(bool editable) { editable_ = editable; }

    // Structure edits; each keeps the items' child lists and the views in step.
    // Inserts item (taking it over) as child number row of parent (nullptr: the root).
    QModelIndex InsertItem(tstarter* parent, int row, tstarter* item);
    // Removes the branch from its parent and hands it over.
    tstarter* TakeItem(const QModelIndex& index);
    // Removes and frees the branch.
    void RemoveItem(const QModelIndex& index);
    // Moves the branch to child number row of newParent (nullptr: the root), row
    // counted in the list before the move; false when that is no move at all.
    bool MoveItem(const QModelIndex& index, tstarter* newParent, int row);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A name was changed through setData (the plan is then modified).
    void ItemRenamed(tstarter* item);

private:
    tstarter* ItemOrRoot(const QModelIndex& index) const;
    void MapParents(tstarter* item);
    void UnmapBranch(tstarter* item);

    tstarter* root_ = nullptr;
    QHash<const tstarter*, tstarter*> parents_;
    bool editable_ = false;
};

// The tree state of a view (expanded nodes, the top node, the selected node) into the
// plan's items, and back into a view; how the two views hand over what a pupil or an
// author opened and chose.
void SaveTreeState(tstartplanning& plan, QTreeView* view);
void RestoreTreeState(tstartplanning& plan, QTreeView* view);
// Both: the state of one view given to the other.
void TransferTreeState(tstartplanning& plan, QTreeView* from, QTreeView* to);
