/*
 * Presents a plan's item tree to Qt views without copying it: each index carries a pointer to its
 * item, and rows are positions in the parent's child list. Children know no parent here, so a hash
 * from child to parent is kept beside the lists and has to change together with them, between the
 * begin and end calls of each edit. The root item is never shown; an invalid index stands for it.
 * The functions at the end carry expansion, top node and selection between views by storing them
 * in the items themselves.
 */
#include "launcher/plantree.h"

#include <algorithm>
#include <functional>

#include <QTreeView>

TPlanTreeModel::TPlanTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TPlanTreeModel::SetRoot(tstarter* root)
{
    // The map is rebuilt inside the reset, so no view can ask for parents while it still describes
    // the old tree.
    beginResetModel();
    root_ = root;
    parents_.clear();
    if (root_)
        MapParents(root_);
    endResetModel();
}

// Enters everything below item, but not item itself; that is why the root has no entry and
// ParentOf gives nullptr for it.
void TPlanTreeModel::MapParents(tstarter* item)
{
    for (tstarter* child : item->Children) {
        parents_.insert(child, item);
        MapParents(child);
    }
}

// Unlike MapParents this includes item itself, so no pointer of a removed branch stays behind as a
// key.
void TPlanTreeModel::UnmapBranch(tstarter* item)
{
    parents_.remove(item);
    for (tstarter* child : item->Children)
        UnmapBranch(child);
}

tstarter* TPlanTreeModel::ItemOf(const QModelIndex& index) const
{
    // An index of another model holds a pointer of some other type, so it must be refused before
    // the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<tstarter*>(index.internalPointer());
}

tstarter* TPlanTreeModel::ItemOrRoot(const QModelIndex& index) const
{
    // A valid index of a foreign model gives nullptr, not the root; only an invalid index means
    // the root.
    return index.isValid() ? ItemOf(index) : root_;
}

tstarter* TPlanTreeModel::ParentOf(const tstarter* item) const
{
    return parents_.value(item, nullptr);
}

QModelIndex TPlanTreeModel::IndexOf(const tstarter* item) const
{
    tstarter* parent = ParentOf(item);
    if (!item || !parent)
        return QModelIndex();
    // The row is searched among the siblings each time, so it stays right after inserts and moves,
    // at a cost that grows with their number.
    const int row = int(parent->Children.indexOf(const_cast<tstarter*>(item)));
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<tstarter*>(item));
}

QModelIndex TPlanTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    tstarter* p = ItemOrRoot(parent);
    if (!p || column != 0 || row < 0 || row >= p->Children.size())
        return QModelIndex();
    return createIndex(row, 0, p->Children[row]);
}

QModelIndex TPlanTreeModel::parent(const QModelIndex& child) const
{
    tstarter* item = ItemOf(child);
    tstarter* p = item ? ParentOf(item) : nullptr;
    // Top-level items report an invalid parent, as Qt expects, because the root has no index of
    // its own.
    if (!p || p == root_)
        return QModelIndex();
    return IndexOf(p);
}

int TPlanTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    tstarter* p = ItemOrRoot(parent);
    return p ? int(p->Children.size()) : 0;
}

int TPlanTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TPlanTreeModel::data(const QModelIndex& index, int role) const
{
    tstarter* item = ItemOf(index);
    if (!item)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return item->Name;
    return QVariant();
}

bool TPlanTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    tstarter* item = ItemOf(index);
    if (!item || role != Qt::EditRole)
        return false;
    const QString name = value.toString();
    // An unchanged name counts as success but sends no signals, so closing the editor without a
    // change reports no rename.
    if (name == item->Name)
        return true;
    item->Name = name;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit ItemRenamed(item);
    return true;
}

Qt::ItemFlags TPlanTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

QModelIndex TPlanTreeModel::InsertItem(tstarter* parent, int row, tstarter* item)
{
    if (!root_ || !item)
        return QModelIndex();
    if (!parent)
        parent = root_;
    // A row out of range is clamped: with three children, -1 becomes 0 and 9 becomes 3, which
    // appends.
    row = std::clamp(row, 0, int(parent->Children.size()));
    const QModelIndex parentIndex = parent == root_ ? QModelIndex() : IndexOf(parent);
    beginInsertRows(parentIndex, row, row);
    parent->Children.insert(row, item);
    parents_.insert(item, parent);
    // The inserted item may bring a branch of its own, whose parents must be known before the
    // views are told.
    MapParents(item);
    endInsertRows();
    return createIndex(row, 0, item);
}

tstarter* TPlanTreeModel::TakeItem(const QModelIndex& index)
{
    tstarter* item = ItemOf(index);
    tstarter* parent = item ? ParentOf(item) : nullptr;
    if (!parent)
        return nullptr;
    // index.parent() looks the parent up in the map, so this call has to come before UnmapBranch.
    beginRemoveRows(index.parent(), index.row(), index.row());
    parent->Children.removeAt(index.row());
    UnmapBranch(item);
    endRemoveRows();
    return item;
}

void TPlanTreeModel::RemoveItem(const QModelIndex& index)
{
    // TakeItem gives nullptr for an index it cannot use, and deleting that does nothing.
    delete TakeItem(index);
}

bool TPlanTreeModel::MoveItem(const QModelIndex& index, tstarter* newParent, int row)
{
    tstarter* item = ItemOf(index);
    tstarter* oldParent = item ? ParentOf(item) : nullptr;
    if (!oldParent)
        return false;
    if (!newParent)
        newParent = root_;
    // Never into its own branch.
    for (tstarter* p = newParent; p; p = ParentOf(p))
        if (p == item)
            return false;
    row = std::clamp(row, 0, int(newParent->Children.size()));
    const QModelIndex to = newParent == root_ ? QModelIndex() : IndexOf(newParent);
    // Qt refuses a move that changes nothing: within one parent, an item at row 1 cannot go to row
    // 1 or 2. Nothing has been touched yet at that point.
    if (!beginMoveRows(index.parent(), index.row(), index.row(), to, row))
        return false;
    const int from = index.row();
    oldParent->Children.removeAt(from);
    // Row was counted with the item still in place. Moving A in A B C D to row 3 first leaves B C
    // D, so the row becomes 2 and the result is B C A D.
    if (newParent == oldParent && row > from)
        --row;
    newParent->Children.insert(row, item);
    parents_.insert(item, newParent);
    endMoveRows();
    return true;
}

namespace {
void ForEachIndex(QAbstractItemModel* model, const QModelIndex& parent,
    const std::function<void(const QModelIndex&)>& visit)
{
    // Visits a parent before its children, whether or not the view has them expanded.
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex i = model->index(r, 0, parent);
        visit(i);
        ForEachIndex(model, i, visit);
    }
}

TPlanTreeModel* PlanModelOf(QTreeView* view)
{
    return view ? qobject_cast<TPlanTreeModel*>(view->model()) : nullptr;
}
} // namespace

void SaveTreeState(tstartplanning&, QTreeView* view)
{
    TPlanTreeModel* model = PlanModelOf(view);
    if (!model)
        return;
    // The old top and selection marks are wiped from all items first, so at most one item carries
    // each mark afterwards.
    ForEachIndex(model, QModelIndex(), [&](const QModelIndex& i) {
        tstarter* item = model->ItemOf(i);
        item->Expanded = view->isExpanded(i) ? 1 : 0;
        item->IsTopNode = 0;
        item->IsSelectedNode = 0;
    });
    // The point lies just inside the viewport's corner, so this finds the first visible row; an
    // empty view gives an invalid index and no mark.
    if (tstarter* top = model->ItemOf(view->indexAt(QPoint(1, 1))))
        top->IsTopNode = 1;
    if (tstarter* selected = model->ItemOf(view->currentIndex()))
        selected->IsSelectedNode = 1;
}

void RestoreTreeState(tstartplanning&, QTreeView* view)
{
    TPlanTreeModel* model = PlanModelOf(view);
    if (!model)
        return;
    QModelIndex top, selected;
    ForEachIndex(model, QModelIndex(), [&](const QModelIndex& i) {
        tstarter* item = model->ItemOf(i);
        view->setExpanded(i, item->Expanded != 0);
        if (item->IsTopNode)
            top = i;
        if (item->IsSelectedNode)
            selected = i;
    });
    // Selection and scrolling wait until all nodes are expanded. Scrolling comes last, because
    // making an item current can itself scroll the view.
    if (selected.isValid())
        view->setCurrentIndex(selected);
    if (top.isValid())
        view->scrollTo(top, QAbstractItemView::PositionAtTop);
}

void TransferTreeState(tstartplanning& plan, QTreeView* from, QTreeView* to)
{
    // The state travels through the items, so both views must show the same ones. Marks saved
    // earlier are overwritten.
    SaveTreeState(plan, from);
    RestoreTreeState(plan, to);
}
