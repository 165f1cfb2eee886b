#pragma once
// Editing the plan's item tree on the authoring page: new items, delete, the four
// arrow moves, collapse and expand, renaming in place, and copy and paste of whole
// branches. The moves work on the plan tree model alone, so they are tried without a
// window.
#include <QModelIndex>

class TPlanTreeModel;
class TstarterForm;

// The previous sibling, or else the previous sibling of the nearest ancestor that has one.
QModelIndex PreviousNodeUpward(const QModelIndex& node);
// The next sibling, or else the next sibling of the nearest ancestor that has one.
QModelIndex NextNodeUpward(const QModelIndex& node);

// The arrow moves; each returns false when the node stays where it is.
bool MoveNodeUp(TPlanTreeModel& model, const QModelIndex& node);
bool MoveNodeDown(TPlanTreeModel& model, const QModelIndex& node);
bool MoveNodeOut(TPlanTreeModel& model, const QModelIndex& node);
bool MoveNodeIn(TPlanTreeModel& model, const QModelIndex& node);

// The window's commands on the selected node.
void maakopdracht(TstarterForm& form, int mode); // 0: new item after it, 1: new sub item
void DeleteSelectedItem(TstarterForm& form);
void CopySelectedItem(TstarterForm& form);
void PasteCopiedItem(TstarterForm& form);

// Wires the buttons beside the tree and the tree's pop-up menu.
void ConnectTreeEditing(TstarterForm& form);
