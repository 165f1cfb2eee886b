#pragma once
// Editing an edit tree: the cursor that lives in the tree, typing, the structures
// of the keypad, selections by keys and by mouse, deletion, tidying and undo.
// Plain code: the formula editor control feeds it keys, commands and points, and
// tests drive it directly.
#include <memory>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>

#include "formula/editnode.h"

class TFormulaMetrics;

// The selection of one editor.
class tselection {
public:
    quint8 Mode = 2;          // 0 grows to the left, 1 to the right, 2 not started
    teditnode* Node = nullptr; // whose characters or children are selected
    int Start = 0, End = 0;   // End exclusive
    bool AtFront = false;
};

// Where the edited tree lives (the function the control shows).
class TEditTreeHolder {
public:
    virtual ~TEditTreeHolder() = default;
    virtual teditnode* Root() = 0;
    virtual void ReplaceRoot(std::unique_ptr<teditnode> root) = 0;
    // Command 10: a new, empty formula.
    virtual void ClearFormula() { ReplaceRoot(MakeTextTree(QString())); }
};

// Keypad command numbers.
namespace FormulaCommand {
inline constexpr int Fraction = 1, Power = 2, NthRoot = 3, SquareRoot = 4, Absolute = 5, Brackets = 6,
                     Backspace = 7, Pi = 8, StepOut = 9, Clear = 10, LogBaseAfter = 11, Square = 12, Cube = 13,
                     LogBaseBefore = 14, Phi = 15, Comma = 20, Subscript = 25, Undo = 26, Plus = 101,
                     Minus = 102, Times = 103, Divide = 106;
}

enum class TEditKey { Left, Right, Up, Down, Home, End, Delete, ShiftLeft, ShiftRight };

class TFormulaEditor {
public:
    explicit TFormulaEditor(TEditTreeHolder& holder) : holder_(holder) {}

    bool kanchange = false; // editing allowed
    bool Changed = false;   // the tree changed since the last layout
    tselection Selection;
    std::vector<std::unique_ptr<teditnode>> UndoStack;

    teditnode* Root() const { return holder_.Root(); }
    // The node at the end of the cursor path.
    teditnode* CursorNode() const;
    bool SelectionShown() const;

    // Keypad and text input; each pushes an undo copy first (not command 26).
    void ExecuteCommand(int command);
    void InsertText(const QString& text);
    // One typed character (the key-press route): clears a shown selection first
    // (except for backspace), pushes an undo copy and types it.
    void KeyPress(QChar c);
    // The character handler itself, without an undo copy.
    void TypeChar(QChar c);
    // Keys of the key-down route; returns whether anything changed.
    bool Key(TEditKey key);
    void Undo();
    void PushUndo();

    // Mouse: a press places the cursor at the point; a drag selects a rectangle.
    void PlaceCursor(QPoint point, const TFormulaMetrics& metrics);
    void SelectByRect(const QRect& rect, bool towardsRight, const TFormulaMetrics& metrics);

    void DeleteSelection();
    void ClearSelection();
    void Tidy();

    // Cursor steps (nothing while a selection is shown).
    void MoveLeft();
    void MoveRight();
    void StepOut();
    void Home();
    void End();

    // The cursor at the end of the formula (after a new tree was set).
    void PlaceCursorAtEnd();

private:
    void StepLeft();
    void StepRight();
    void InsertStructure(int command);
    void InsertChar(QChar c);
    void Backspace();
    void DeleteForward();
    void ShiftLeft();
    void ShiftRight();
    void StartSelection();
    void ShowSelection();
    void GrowToParent();
    void ShrinkToCursorChild();
    void EnsureRootCursor();
    void RepairCursor();
    void EditDone();

    TEditTreeHolder& holder_;
};

// Small tree helpers the control and the tests share.
namespace EditTree {
void SetCursorAt(teditnode* node, bool front); // cursor at the node's front or end
void PlaceAt(teditnode* node, bool front);     // ... and the path from the root to it
void ClearMarks(teditnode* node);
void ClearCursorPaths(teditnode* node);
bool CursorAtFront(const teditnode* node);     // a text's cursor at 0, a structure's flag
int Depth(const teditnode* node);
bool AcceptsChar(QChar c);
} // namespace EditTree
