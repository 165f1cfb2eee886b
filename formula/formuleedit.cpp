/*
 * Edits a formula held as a tree: text leaves, rows (lists) and structures such as fractions,
 * roots and powers. The cursor is a chain of CursorChild links from the root down to the node
 * where it rests, so most moves go through PlaceAt, which relinks that chain. The selection is one
 * node with a half-open range; ShowSelection turns it into marks on the nodes, and those marks are
 * what SelectionShown reads. Key presses and commands save a copy with PushUndo, change the tree,
 * then call EditDone to tidy it and repair the cursor. The mouse methods read each node's Box, so
 * the tree must be laid out before they are called.
 */
#include "formula/formuleedit.h"

#include <algorithm>
#include <functional>

#include "formula/formulelayout.h"
#include "formula/textcodec.h"

using namespace EditTree;

namespace {

constexpr int MaxTextLength = 255; // what a text node's record holds

bool IsOneOf(quint8 kind, std::initializer_list<quint8> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The unit of Selection.Start and Selection.End: characters in a text, children in any other node.
int Length(const teditnode* n) { return n->IsText() ? static_cast<int>(n->Text.size()) : n->Count(); }

bool IsAncestorOf(const teditnode* a, const teditnode* n)
{
    // Starts at the parent, so a node is not its own ancestor, and a null `n` gives false.
    for (const teditnode* p = n ? n->Parent : nullptr; p; p = p->Parent)
        if (p == a)
            return true;
    return false;
}

// Innermost ancestor of `n` (not `n` itself) of one of the kinds.
teditnode* InnermostAbove(teditnode* n, std::initializer_list<quint8> kinds)
{
    for (teditnode* p = n ? n->Parent : nullptr; p; p = p->Parent)
        if (IsOneOf(p->Kind, kinds))
            return p;
    return nullptr;
}

// The child of `ancestor` on the way down to `n`.
teditnode* ChildTowards(teditnode* ancestor, teditnode* n)
{
    // Climbs from `n` until the next step up would be `ancestor`. With `n` directly below it the
    // answer is `n` itself; when `ancestor` is not above `n` the answer is null.
    for (teditnode* c = n; c; c = c->Parent)
        if (c->Parent == ancestor)
            return c;
    return nullptr;
}

std::unique_ptr<teditnode> NewNode(quint8 kind, const QString& text)
{
    return std::make_unique<teditnode>(kind, text);
}

// Content in the sense of structure insertion: a non-empty text or any structure,
// directly or through lists.
bool HoldsContent(const teditnode* n)
{
    for (int i = 0; i < n->Count(); ++i) {
        const teditnode* c = n->Child(i);
        if (c->IsText()) {
            if (!c->Text.isEmpty())
                return true;
        } else if (c->Kind == enList) {
            if (HoldsContent(c))
                return true;
        } else {
            // A fraction or power counts even while its own parts are still empty; an empty text
            // or an empty list does not.
            return true;
        }
    }
    return false;
}

// The last node, not a list, that ends before `x` within `within`.
teditnode* LastNonList(teditnode* n)
{
    if (n->Kind != enList)
        return n;
    // Searches from the back. An empty nested list yields nothing, so the sibling before it is
    // tried next; null means that no non-list node lies below `n`.
    for (int i = n->Count() - 1; i >= 0; --i)
        if (teditnode* r = LastNonList(n->Child(i)))
            return r;
    return nullptr;
}

// Walks the children in reading order, keeping the latest non-list node passed in `candidate`, and
// returns true once `x` is reached. `candidate` is left alone when nothing precedes `x`, so the
// caller must start it at null.
bool FindBefore(teditnode* v, teditnode* x, teditnode*& candidate)
{
    for (int i = 0; i < v->Count(); ++i) {
        teditnode* c = v->Child(i);
        if (c == x)
            return true;
        if (IsAncestorOf(c, x)) {
            // Never reach back from one part of a fraction into the other.
            if (c->Kind == enFraction || c->Kind == enNthRoot)
                candidate = nullptr;
            return FindBefore(c, x, candidate);
        }
        if (teditnode* r = LastNonList(c))
            candidate = r;
    }
    return false;
}

teditnode* LastEndingBefore(teditnode* within, teditnode* x)
{
    teditnode* candidate = nullptr;
    // When `x` is not below `within` the walk runs to the end and `candidate` holds the last node
    // of all, which says nothing about `x`, so it is dropped.
    if (!FindBefore(within, x, candidate))
        return nullptr;
    return candidate;
}

// Cursor at the gap before child `index` of `parent` (after the last child when
// the index is past the end).
void PlaceAtGap(teditnode* parent, int index)
{
    // An empty parent gives the cursor nothing to stand in, so it gets an empty text first.
    if (parent->Count() == 0) {
        teditnode* t = parent->Add(NewNode(enText, QString()));
        PlaceAt(t, true);
    } else if (index < parent->Count()) {
        PlaceAt(parent->Child(index), true);
    } else {
        PlaceAt(parent->Last(), false);
    }
}

void MarkAll(teditnode* n)
{
    n->Selected = true;
    for (int i = 0; i < n->Count(); ++i)
        MarkAll(n->Child(i));
}

// One pass over the tree, children before their parent, so a row is looked at after the rows
// inside it have settled. Returns whether anything changed, which Tidy uses to decide on another
// pass.
bool NormalizeOnce(teditnode* n)
{
    bool changed = false;
    for (int i = 0; i < n->Count(); ++i)
        changed |= NormalizeOnce(n->Child(i));
    // A row whose only child is a row takes over that child's children, removing the extra level.
    if (n->Kind == enList && n->Count() == 1 && n->First()->Kind == enList) {
        teditnode* only = n->First();
        // The cursor details are read before the inner row is taken out, because that row is
        // destroyed at the end of this block. If the cursor was deeper down, its link moves up to
        // `n`; if it rested on the inner row itself, `n` inherits the front or end flag.
        const bool cursorInside = n->CursorChild == only;
        teditnode* innerCursor = only->CursorChild;
        const bool innerFront = only->CursorAtFront;
        std::unique_ptr<teditnode> taken = n->Take(0);
        n->AdoptChildrenOf(*taken);
        if (cursorInside) {
            n->CursorChild = innerCursor;
            if (!innerCursor)
                n->CursorAtFront = innerFront;
        }
        changed = true;
    }
    // In these kinds two neighbouring texts can be separate parts. Merged, a fraction of "1" and
    // "2" would become a single part "12".
    if (!IsOneOf(n->Kind, {enNthRoot, enFraction, enPower, enLogBaseAfter, enSubscript})) {
        for (int i = 0; i + 1 < n->Count();) {
            teditnode* a = n->Child(i);
            teditnode* b = n->Child(i + 1);
            if (!a->IsText() || !b->IsText()) {
                ++i;
                continue;
            }
            // The cursor is moved before the texts are joined, since the sum needs the old length
            // of `a`: with "ab" and "cd" and the cursor at 1 in "cd", it lands at 2 + 1 = 3 in
            // "abcd".
            if (n->CursorChild == b) {
                a->CursorPos = static_cast<int>(a->Text.size()) + b->CursorPos;
                a->CursorChild = nullptr;
                n->CursorChild = a;
            }
            a->Text += b->Text;
            // `i` stays where it is, so a third text in a row is joined to the same node on the
            // next turn.
            n->Delete(i + 1);
            changed = true;
        }
    }
    return changed;
}

// Gives each empty row an empty text, so that the cursor and typing have a leaf to go to.
void AddPlaceholders(teditnode* n)
{
    for (int i = 0; i < n->Count(); ++i)
        AddPlaceholders(n->Child(i));
    if (n->Kind == enList && n->Count() == 0)
        n->Add(NewNode(enText, QString()));
}

// Keeps roots, brackets and absolute bars to a single child by moving several children into one
// row. SelectByRect treats these kinds specially when they have exactly one child.
void WrapRoots(teditnode* n)
{
    for (int i = 0; i < n->Count(); ++i)
        WrapRoots(n->Child(i));
    if (IsOneOf(n->Kind, {enSquareRoot, enBrackets, enAbsolute}) && n->Count() > 1) {
        auto list = NewNode(enList, QStringLiteral("een lijstwortel"));
        // Saved before the children are moved out, then threaded back through the new row: `n`
        // points to the row and the row to the old cursor child. With no cursor child the link of
        // `n` stays null.
        teditnode* cursor = n->CursorChild;
        while (n->Count() > 0)
            list->Add(n->Take(0));
        list->CursorChild = cursor;
        teditnode* l = n->Add(std::move(list));
        n->CursorChild = cursor ? l : nullptr;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Tree helpers

namespace EditTree {

// Sets the position in this node alone and ends the cursor chain here; the ancestors are not
// linked to it. Use PlaceAt unless the caller links the parent itself.
void SetCursorAt(teditnode* node, bool front)
{
    node->CursorChild = nullptr;
    node->CursorAtFront = front;
    if (node->IsText())
        node->CursorPos = front ? 0 : static_cast<int>(node->Text.size());
}

// Makes `node` the cursor's resting place from anywhere in the tree: the chain is cut below it,
// and each ancestor up to the root is pointed at the child on the way down.
void PlaceAt(teditnode* node, bool front)
{
    SetCursorAt(node, front);
    for (teditnode* c = node; c->Parent; c = c->Parent)
        c->Parent->CursorChild = c;
}

// Clears the display marks and leaves the Selection record as it is; ClearSelection resets both.
void ClearMarks(teditnode* node)
{
    node->Selected = false;
    node->PartlySelected = false;
    node->SelStart = node->SelEnd = -1;
    for (int i = 0; i < node->Count(); ++i)
        ClearMarks(node->Child(i));
}

void ClearCursorPaths(teditnode* node)
{
    node->CursorChild = nullptr;
    for (int i = 0; i < node->Count(); ++i)
        ClearCursorPaths(node->Child(i));
}

// For a text the position decides, not the flag, so an empty text counts as at the front even
// after the cursor was placed at its end.
bool CursorAtFront(const teditnode* node) { return node->IsText() ? node->CursorPos <= 0 : node->CursorAtFront; }

// Counts the ancestors: 0 for the root, 1 for its children.
int Depth(const teditnode* node)
{
    int d = 0;
    for (const teditnode* p = node->Parent; p; p = p->Parent)
        ++d;
    return d;
}

// Decides which characters may enter a text. Codes 30 and 255 pass ahead of the range tests; other
// codes below 32 and those from 123 to 127 are refused.
bool AcceptsChar(QChar c)
{
    const ushort u = c.unicode();
    if (u == 30 || u == 255)
        return true;
    if (u < 32 || (u > 122 && u < 128))
        return false;
    // Half of a surrogate pair is not a character by itself, so it is refused before the
    // conversion below is tried.
    if (c.isSurrogate())
        return false;
    // Only characters the formula's file form can hold.
    return u < 128 || ToWin1252(QString(c)) != QByteArray("?");
}

} // namespace EditTree

// ---------------------------------------------------------------------------
// Cursor

teditnode* TFormulaEditor::CursorNode() const
{
    teditnode* n = Root();
    if (!n)
        return nullptr;
    // The chain ends at the node without a CursorChild. There a text uses CursorPos and any other
    // node CursorAtFront.
    while (n->CursorChild)
        n = n->CursorChild;
    return n;
}

// Makes the cursor chain usable after the tree has changed. Run it after Tidy, which can remove or
// merge the nodes the chain went through.
void TFormulaEditor::RepairCursor()
{
    teditnode* n = Root();
    if (!n)
        return;
    if (n->Count() == 0 && n->Kind == enList)
        n->Add(NewNode(enText, QString()));
    while (n->CursorChild) {
        // Each link is checked against the actual children before it is followed; a link to a node
        // that is no longer there ends the chain, with the cursor at the end of the last good
        // node.
        if (n->IndexOf(n->CursorChild) < 0) {
            n->CursorChild = nullptr;
            n->CursorAtFront = false;
            break;
        }
        n = n->CursorChild;
    }
    if (n->IsText())
        n->CursorPos = std::clamp(n->CursorPos, 0, static_cast<int>(n->Text.size()));
}

// Moves a cursor resting on the root itself into its first or last child, depending on the root's
// front flag. The editing methods call this first so that they normally start from a node with a
// parent.
void TFormulaEditor::EnsureRootCursor()
{
    teditnode* root = Root();
    if (!root)
        return;
    if (root->Count() == 0) {
        if (root->Kind != enList)
            return;
        root->Add(NewNode(enText, QString()));
    }
    if (!root->CursorChild) {
        if (root->CursorAtFront)
            PlaceAt(root->First(), true);
        else
            PlaceAt(root->Last(), false);
    }
}

void TFormulaEditor::MoveRight()
{
    // With a selection shown, the arrow only removes it; the cursor stays where it was.
    if (SelectionShown()) {
        ClearSelection();
        return;
    }
    EnsureRootCursor();
    // The front and end of a row inside the formula look the same as the places
    // next to them: pass over them, so that every step moves the cursor.
    for (int guard = 0; guard < 4 * MaxEditTreeDepth; ++guard) {
        StepRight();
        const teditnode* n = CursorNode();
        // Repeats while the cursor rests on a row other than the root; the guard bounds the loop.
        if (!n || n->Kind != enList || !n->Parent)
            break;
    }
}

// One elementary step in reading order: through the characters of a text, from the front of a
// structure into its first child, from the end of a child to the front of the next one, and from
// the last child to the end of its parent.
void TFormulaEditor::StepRight()
{
    teditnode* n = CursorNode();
    if (!n)
        return;
    if (n->IsText() && n->CursorPos < n->Text.size()) {
        ++n->CursorPos;
        return;
    }
    if (!n->IsText() && n->CursorAtFront) {
        if (n->Count() > 0)
            PlaceAt(n->First(), true);
        else
            n->CursorAtFront = false;
        return;
    }
    teditnode* p = n->Parent;
    if (!p)
        return;
    const int i = p->IndexOf(n);
    // A fraction's parts are not walked in sequence: from the end of the numerator the cursor goes
    // behind the fraction. The Up and Down keys change between the parts.
    if (i + 1 < p->Count() && p->Kind != enFraction)
        PlaceAt(p->Child(i + 1), true);
    else if (p->Parent) // at the end of the formula the cursor stays in the last node
        PlaceAt(p, false);
}

void TFormulaEditor::MoveLeft()
{
    if (SelectionShown()) {
        ClearSelection();
        return;
    }
    EnsureRootCursor();
    for (int guard = 0; guard < 4 * MaxEditTreeDepth; ++guard) {
        StepLeft();
        const teditnode* n = CursorNode();
        if (!n || n->Kind != enList || !n->Parent)
            break;
    }
}

// The mirror of StepRight: back through the characters, from the end of a structure into its last
// child, and from the front of a child to the end of the previous one or to the front of the
// parent.
void TFormulaEditor::StepLeft()
{
    teditnode* n = CursorNode();
    if (!n)
        return;
    if (n->IsText() && n->CursorPos > 0) {
        --n->CursorPos;
        return;
    }
    if (!n->IsText() && !n->CursorAtFront) {
        // Coming from behind a fraction the cursor enters the numerator, the same part StepRight
        // passes through, so left and right retrace each other.
        if (n->Count() > 0)
            PlaceAt(n->Kind == enFraction ? n->First() : n->Last(), false);
        else
            n->CursorAtFront = true;
        return;
    }
    teditnode* p = n->Parent;
    if (!p)
        return;
    const int i = p->IndexOf(n);
    if (i > 0 && p->Kind != enFraction)
        PlaceAt(p->Child(i - 1), false);
    else if (p->Parent)
        PlaceAt(p, true);
}

void TFormulaEditor::StepOut()
{
    EnsureRootCursor();
    // Leaves the innermost power, log base or subscript around the cursor. Fractions, roots and
    // brackets are not in the list, so from inside them alone nothing happens.
    teditnode* s = InnermostAbove(CursorNode(), {enPower, enLogBaseAfter, enLogBaseBefore, enSubscript});
    if (!s)
        return;
    ClearCursorPaths(s);
    ClearMarks(s);
    PlaceAt(s, false);
    // One plain step: the cursor stands right behind the structure, in its row.
    StepRight();
}

void TFormulaEditor::Home()
{
    teditnode* root = Root();
    if (!root)
        return;
    ClearSelection();
    ClearCursorPaths(root);
    // With the chain cut, the cursor rests on the root, and this flag tells EnsureRootCursor which
    // end to place it at. End does the same with false.
    root->CursorAtFront = true;
    EnsureRootCursor();
}

void TFormulaEditor::End()
{
    teditnode* root = Root();
    if (!root)
        return;
    ClearSelection();
    ClearCursorPaths(root);
    root->CursorAtFront = false;
    EnsureRootCursor();
}

void TFormulaEditor::PlaceCursorAtEnd() { End(); }

// ---------------------------------------------------------------------------
// Selection

bool TFormulaEditor::SelectionShown() const
{
    // Searches the whole tree for marks instead of looking at Selection. A selection that was
    // started but not yet extended, or an empty range in a row, therefore counts as not shown.
    struct Any {
        static bool marked(const teditnode* n)
        {
            if (n->Selected || n->PartlySelected)
                return true;
            for (int i = 0; i < n->Count(); ++i)
                if (marked(n->Child(i)))
                    return true;
            return false;
        }
    };
    const teditnode* root = Root();
    return root && Any::marked(root);
}

void TFormulaEditor::ClearSelection()
{
    if (teditnode* root = Root())
        ClearMarks(root);
    Selection = tselection();
}

// Rebuilds the marks from Selection, after removing the old ones. It also clamps the stored range
// to the node's present length, so callers may step an end without checking it here.
void TFormulaEditor::ShowSelection()
{
    teditnode* root = Root();
    if (!root)
        return;
    ClearMarks(root);
    teditnode* n = Selection.Node;
    // Mode 2 is a bare starting point whose direction is not chosen yet, so nothing is marked.
    if (!n || Selection.Mode == 2)
        return;
    const int len = Length(n);
    Selection.Start = std::clamp(Selection.Start, 0, len);
    Selection.End = std::clamp(Selection.End, Selection.Start, len);
    if (n->IsText()) {
        // An empty range in a text is marked too, with SelStart equal to SelEnd, so SelectionShown
        // stays true when a selection shrinks to nothing and the next shift key continues from it.
        n->PartlySelected = true;
        n->SelStart = Selection.Start;
        n->SelEnd = Selection.End;
    } else if (IsOneOf(n->Kind, {enSquareRoot, enNthRoot, enBrackets, enAbsolute})) {
        // Roots, brackets and absolute bars are marked entirely or not at all: a range that is not
        // empty marks the structure with all it holds, an empty one records just the place.
        if (Selection.Start != Selection.End) {
            MarkAll(n);
        } else {
            n->PartlySelected = true;
            n->SelStart = n->SelEnd = Selection.Start;
        }
    } else {
        for (int i = Selection.Start; i < Selection.End; ++i)
            MarkAll(n->Child(i));
    }
}

// Turns the cursor into an empty range: the character position in a text, otherwise a gap between
// the parent's children. Behind child 2 that gap is 3, in front of it 2.
void TFormulaEditor::StartSelection()
{
    EnsureRootCursor();
    teditnode* c = CursorNode();
    if (!c)
        return;
    if (c->IsText()) {
        Selection.Node = c;
        Selection.Start = Selection.End = c->CursorPos;
    } else if (c->Parent) {
        Selection.Node = c->Parent;
        Selection.Start = Selection.End = c->Parent->IndexOf(c) + (c->CursorAtFront ? 0 : 1);
    } else {
        Selection.Node = c;
        Selection.Start = Selection.End = c->CursorAtFront ? 0 : c->Count();
    }
    // The first shift key makes this 0, where the left end moves, or 1, where the right end moves.
    Selection.Mode = 2;
}

// Called when the moving end has reached the edge of its node. The range becomes the node as a
// whole within its parent, so in "abc" a selection of the first two characters grows to the entire
// text. At the root nothing changes.
void TFormulaEditor::GrowToParent()
{
    teditnode* n = Selection.Node;
    teditnode* p = n ? n->Parent : nullptr;
    if (!p)
        return;
    const int i = p->IndexOf(n);
    Selection.Node = p;
    Selection.Start = i;
    Selection.End = i + 1;
}

// Undoes GrowToParent when a range has shrunk to nothing. The shift keys leave the cursor chain
// alone, so it still leads back to where the selection began, and each call goes one level down
// along it.
void TFormulaEditor::ShrinkToCursorChild()
{
    teditnode* n = Selection.Node;
    if (n)
        ClearMarks(n);
    teditnode* c = n ? n->CursorChild : nullptr;
    if (!c) {
        Selection = tselection();
        return;
    }
    Selection.Node = c;
    if (c->IsText()) {
        // The cursor is the fixed end. In "abc" with the cursor at 1, a right-moving selection
        // becomes 1 to 3 and a left-moving one 0 to 1.
        if (Selection.Mode == 1) {
            Selection.Start = c->CursorPos;
            Selection.End = Length(c);
        } else {
            Selection.Start = 0;
            Selection.End = c->CursorPos;
        }
        return;
    }
    // The child index at the cursor. If the cursor lies deeper inside that child, both directions
    // include the child, hence the j + 1 for the left-moving case.
    const int j = c->CursorChild ? c->IndexOf(c->CursorChild) : (c->CursorAtFront ? 0 : c->Count());
    if (Selection.Mode == 1) {
        Selection.Start = j;
        Selection.End = c->Count();
    } else {
        Selection.Start = 0;
        Selection.End = std::min(c->CursorChild ? j + 1 : j, c->Count());
    }
}

void TFormulaEditor::ShiftLeft()
{
    if (!SelectionShown() || !Selection.Node)
        StartSelection();
    if (!Selection.Node)
        return;
    if (Selection.Mode == 2)
        Selection.Mode = 0;
    // In mode 0 the left end moves outwards. Otherwise the selection was made to the right, and
    // this key takes back its right end.
    if (Selection.Mode == 0) {
        if (Selection.Start > 0)
            --Selection.Start;
        else
            GrowToParent();
    } else if (Selection.End > Selection.Start) {
        --Selection.End;
    } else {
        ShrinkToCursorChild();
    }
    ShowSelection();
}

void TFormulaEditor::ShiftRight()
{
    if (!SelectionShown() || !Selection.Node)
        StartSelection();
    if (!Selection.Node)
        return;
    if (Selection.Mode == 2)
        Selection.Mode = 1;
    // The mirror of ShiftLeft: in mode 1 the right end moves outwards, otherwise the left end of a
    // left-moving selection is taken back.
    if (Selection.Mode == 1) {
        if (Selection.End < Length(Selection.Node))
            ++Selection.End;
        else
            GrowToParent();
    } else if (Selection.Start < Selection.End) {
        ++Selection.Start;
    } else {
        ShrinkToCursorChild();
    }
    ShowSelection();
}

// Removes the selected range according to the kind of its node, leaves the cursor where the range
// was, and tidies the tree. Without a selected node it just clears the marks.
void TFormulaEditor::DeleteSelection()
{
    teditnode* n = Selection.Node;
    teditnode* root = Root();
    if (!n || !root) {
        ClearSelection();
        return;
    }
    const int len = Length(n);
    // Clamped again because the node may have changed since the range was stored.
    const int s = std::clamp(Selection.Start, 0, len);
    const int e = std::clamp(Selection.End, s, len);
    switch (n->Kind) {
    case enText:
        n->Text.remove(s, e - s);
        ClearCursorPaths(root);
        n->CursorPos = s;
        PlaceAt(n, false);
        // PlaceAt has just put the cursor at the end of the text, so the position is set once
        // more.
        n->CursorPos = s;
        break;
    case enSquareRoot:
    case enBrackets:
    case enAbsolute:
    case enPower:
    case enLogBaseAfter:
    case enLogBaseBefore:
    case enSubscript:
        if (s == 0 && e == len && len > 0 && n->Parent) {
            // All of it selected: the structure itself goes.
            teditnode* p = n->Parent;
            const int i = p->IndexOf(n);
            p->Delete(i);
            // A fraction or nth root must keep its parts in place, so an empty text takes the slot
            // of the deleted structure. Other parents simply close the gap.
            if (p->Kind == enFraction || p->Kind == enNthRoot)
                PlaceAt(p->Insert(i, NewNode(enText, QString())), true);
            else
                PlaceAtGap(p, i);
            break;
        }
        // From back to front, so that each deletion leaves the remaining lower indices valid.
        for (int i = e - 1; i >= s; --i)
            n->Delete(i);
        if (n->Count() == 0)
            n->Add(NewNode(enText, QString()));
        PlaceAtGap(n, s);
        break;
    case enNthRoot:
    case enFraction: {
        if (s == e || n->Count() < 2)
            break;
        // A part is emptied, not removed: the new text goes to the same index, so the numerator or
        // root index keeps its position.
        const int part = s == 0 ? 0 : 1;
        n->Delete(part);
        teditnode* t = n->Insert(part, NewNode(enText, QString()));
        PlaceAt(t, true);
        break;
    }
    case enList:
        for (int i = e - 1; i >= s; --i)
            n->Delete(i);
        PlaceAtGap(n, s);
        break;
    default: // table and table point
        break;
    }
    // Selection.Node may have been deleted above, so the selection is reset before Tidy frees or
    // moves more nodes.
    ClearSelection();
    Tidy();
    RepairCursor();
    Changed = true;
}

// Selects what a mouse drag covers. It relies on the cursor having been placed where the drag
// began, since the cursor chain tells which child must belong to the selection.
void TFormulaEditor::SelectByRect(const QRect& rect, bool towardsRight, const TFormulaMetrics& m)
{
    teditnode* root = Root();
    if (!root)
        return;
    // The edges are computed from width and height because QRect's own right() and bottom() lie
    // one short of them.
    const int left = rect.left(), right = rect.left() + rect.width(), top = rect.top(),
              bottom = rect.top() + rect.height();
    auto overlapsV = [&](const teditnode* c) { return c->Box.Top < bottom && c->Box.Bottom > top; };
    auto centreInside = [&](const teditnode* c) {
        const int cx = (c->Box.Left + c->Box.Right) / 2;
        return cx >= left && cx <= right;
    };
    // Selects a node as one child of its parent; the root has no parent and is selected by its
    // full range of children.
    auto wholeInParent = [&](teditnode* n) {
        if (!n->Parent) {
            Selection.Node = n;
            Selection.Start = 0;
            Selection.End = n->Count();
            return;
        }
        Selection.Node = n->Parent;
        Selection.Start = n->Parent->IndexOf(n);
        Selection.End = Selection.Start + 1;
    };
    std::function<bool(teditnode*)> select = [&](teditnode* n) -> bool {
        if (n->IsText()) {
            // A text no wider than the gap is not selectable, which leaves out the narrow box of
            // an empty one.
            if (n->Box.Right - n->Box.Left <= m.HorizontalGap)
                return false;
            int s = -1, e = -1;
            int x = n->Box.Left;
            for (int i = 0; i < n->Text.size(); ++i) {
                const int next = n->Box.Left + m.OffsetOf(n->FontSize, n->Text, i + 1);
                const int centre = (x + next) / 2;
                // A character is taken when its centre lies in the rectangle. With the box at 10
                // and characters 8 wide, the centres are 14, 22 and 30; a drag from 15 to 30 takes
                // the second and third, giving 1 to 3.
                if (centre >= left && centre <= right) {
                    if (s < 0)
                        s = i;
                    e = i + 1;
                }
                x = next;
            }
            if (s < 0)
                return false;
            Selection.Node = n;
            Selection.Start = s;
            Selection.End = e;
            return true;
        }
        if (IsOneOf(n->Kind, {enSquareRoot, enBrackets, enAbsolute}) && n->Count() == 1) {
            teditnode* c = n->First();
            // A drag lying wholly beside the contents gives an empty range at that side, 0 or 1.
            // One that crosses the left sign takes the whole structure, and one starting within
            // the contents is handled there.
            if (right < c->Box.Left) {
                Selection.Node = n;
                Selection.Start = Selection.End = 0;
                return true;
            }
            if (left > c->Box.Right && n->Kind != enSquareRoot) {
                Selection.Node = n;
                Selection.Start = Selection.End = 1;
                return true;
            }
            if (left < c->Box.Left) {
                wholeInParent(n);
                return true;
            }
            return select(c);
        }
        if (n->Kind == enFraction && n->Count() == 2 && overlapsV(n->Child(0)) && overlapsV(n->Child(1))) {
            const auto& a = n->Child(0)->Box;
            const auto& b = n->Child(1)->Box;
            // A drag touching both parts takes the fraction as a whole, since a range across the
            // two parts would not be a row.
            if (a.Left < right && a.Right > left && b.Left < right && b.Right > left) {
                wholeInParent(n);
                return true;
            }
        }
        // The children taken besides the one where the drag started (the cursor's).
        teditnode* cc = n->CursorChild;
        int first = -1, last = -1;
        for (int i = 0; i < n->Count(); ++i) {
            teditnode* c = n->Child(i);
            if (c != cc && overlapsV(c) && centreInside(c)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        // Nothing but perhaps the starting child is covered, so the search goes on inside that
        // child.
        if (first < 0)
            return cc ? select(cc) : false;
        // The range is stretched to include the starting child and everything between: starting in
        // child 0 and reaching child 3 gives 0 to 4.
        if (cc) {
            const int ci = n->IndexOf(cc);
            first = std::min(first, ci);
            last = std::max(last, ci);
        }
        // When all children are taken the node itself is selected in its parent, so that deleting
        // it removes the structure too.
        if (first == 0 && last == n->Count() - 1 && n->Parent) {
            wholeInParent(n);
            return true;
        }
        Selection.Node = n;
        Selection.Start = first;
        Selection.End = last + 1;
        return true;
    };
    ClearMarks(root);
    Selection = tselection();
    if (select(root)) {
        // The drag direction fixes which end a following shift key moves.
        Selection.Mode = towardsRight ? 1 : 0;
        ShowSelection();
    } else {
        Selection = tselection();
    }
}

// ---------------------------------------------------------------------------
// Mouse placement

void TFormulaEditor::PlaceCursor(QPoint pt, const TFormulaMetrics& m)
{
    teditnode* root = Root();
    if (!root)
        return;
    ClearSelection();
    // Old links must go first: where no child is hit, `place` leaves CursorChild untouched, and an
    // old link would carry the cursor elsewhere.
    ClearCursorPaths(root);
    auto holds = [&](const teditnode* c) {
        return pt.x() >= c->Box.Left && pt.x() <= c->Box.Right && pt.y() >= c->Box.Top && pt.y() <= c->Box.Bottom;
    };
    // Descends from the root by the children's boxes, writing the chain link by link. Where no
    // rule finds a child, the cursor rests on the node itself at the side its caller set.
    std::function<void(teditnode*)> place = [&](teditnode* n) {
        if (n->IsText()) {
            int pos = static_cast<int>(n->Text.size());
            int x = n->Box.Left;
            for (int i = 0; i < n->Text.size(); ++i) {
                const int next = n->Box.Left + m.OffsetOf(n->FontSize, n->Text, i + 1);
                // The cursor goes before the first character whose centre is right of the point,
                // or to the end. With the box at 10, characters 8 wide and the point at 23, the
                // centres 14 and 22 are passed and 30 gives position 2.
                if ((x + next) / 2 > pt.x()) {
                    pos = i;
                    break;
                }
                x = next;
            }
            n->CursorChild = nullptr;
            n->CursorPos = pos;
            return;
        }
        for (int i = 0; i < n->Count(); ++i) {
            teditnode* c = n->Child(i);
            if (holds(c)) {
                n->CursorChild = c;
                c->CursorAtFront = pt.x() < (c->Box.Left + c->Box.Right) / 2;
                place(c);
                return;
            }
        }
        if (n->Count() == 0)
            return;
        if (n->Kind == enFraction && n->Count() == 2) {
            // Beside or between the parts, the bottom of the numerator's box is the dividing line.
            teditnode* part = pt.y() < n->Child(0)->Box.Bottom ? n->Child(0) : n->Child(1);
            n->CursorChild = part;
            part->CursorAtFront = pt.x() < (part->Box.Left + part->Box.Right) / 2;
            place(part);
            return;
        }
        if (IsOneOf(n->Kind, {enSquareRoot, enNthRoot, enList})) {
            if (pt.x() < n->First()->Box.Left) {
                SetCursorAt(n->First(), true);
                n->CursorChild = n->First();
                return;
            }
            if (pt.x() > n->Last()->Box.Right) {
                SetCursorAt(n->Last(), false);
                n->CursorChild = n->Last();
                return;
            }
            // Above or below a child: the child under the point's column.
            for (int i = 0; i < n->Count(); ++i) {
                teditnode* c = n->Child(i);
                if (pt.x() >= c->Box.Left && pt.x() <= c->Box.Right) {
                    n->CursorChild = c;
                    c->CursorAtFront = pt.x() < (c->Box.Left + c->Box.Right) / 2;
                    place(c);
                    return;
                }
            }
        }
    };
    place(root);
    if (!root->CursorChild)
        root->CursorAtFront = pt.x() < (root->Box.Left + root->Box.Right) / 2;
    EnsureRootCursor();
}

// ---------------------------------------------------------------------------
// Typing

void TFormulaEditor::InsertChar(QChar c)
{
    EnsureRootCursor();
    teditnode* n = CursorNode();
    if (!n)
        return;
    // A row holds no characters itself, so typing goes to its first or last child; if that is a
    // structure, the code below puts a new text next to it.
    if (n->Kind == enList) {
        if (n->Count() == 0)
            n->Add(NewNode(enText, QString()));
        const bool front = n->CursorAtFront;
        PlaceAt(front ? n->First() : n->Last(), front);
        n = CursorNode();
    }
    if (n->IsText()) {
        // At the limit the character is dropped and the text stays as it was.
        if (n->Text.size() >= MaxTextLength)
            return;
        n->Text.insert(n->CursorPos, c);
        ++n->CursorPos;
        return;
    }
    teditnode* p = n->Parent;
    if (!p)
        return;
    // The cursor rests on a structure: the new text goes in front of it or behind it, with the
    // cursor after the typed character.
    const int index = p->IndexOf(n) + (n->CursorAtFront ? 0 : 1);
    teditnode* t = p->Insert(index, NewNode(enText, QString(c)));
    PlaceAt(t, false);
}

// Deletes one character, or selects the structure before the cursor so that a second backspace
// removes it. The loop goes back through fronts of nodes until it finds one of the two, or the
// front of the formula.
void TFormulaEditor::Backspace()
{
    EnsureRootCursor();
    teditnode* n = CursorNode();
    for (int guard = 0; n && guard < 4 * MaxEditTreeDepth; ++guard) {
        if (n->IsText() && n->CursorPos > 0) {
            n->Text.remove(n->CursorPos - 1, 1);
            --n->CursorPos;
            return;
        }
        teditnode* p = n->Parent;
        if (!n->IsText() && !n->CursorAtFront) {
            if (!p) { // the whole formula at its end: into its last part
                if (n->Count() == 0)
                    return;
                PlaceAt(n->Last(), false);
                n = CursorNode();
                continue;
            }
            // Behind a structure: select it; a second backspace deletes it.
            Selection.Node = p;
            Selection.Start = p->IndexOf(n);
            Selection.End = Selection.Start + 1;
            // Mode 0, so a following ShiftLeft extends this selection further to the left.
            Selection.Mode = 0;
            ShowSelection();
            return;
        }
        // At the front of a node.
        if (!p)
            return;
        const int i = p->IndexOf(n);
        // At the front of a later child of a row, the search moves to the end of the child before
        // it. In "x", power, "" with the cursor in the empty text, that is the end of the power,
        // which is then selected.
        if (p->Kind == enList && i > 0) {
            PlaceAt(p->Child(i - 1), false);
            n = CursorNode();
            continue;
        }
        if (p->Kind == enList && p->Parent && p->Parent->Kind == enList) {
            // The front of a row inside a row: go on before it.
            PlaceAt(p, true);
            n = p;
            continue;
        }
        if (!p->Parent)
            return; // the very front of the formula
        // The front of a part: the structure holding it is selected.
        PlaceAt(p, false);
        n = p;
    }
}

// Handles one character without saving an undo copy; the callers do that. Code 8 deletes, either
// the selection or one step back.
void TFormulaEditor::TypeChar(QChar c)
{
    if (!kanchange)
        return;
    // The Greek letters a keyboard or a paste may give stand for the symbols.
    if (c.unicode() == 0x03C0)
        c = PiChar;
    else if (c.unicode() == 0x03C6 || c.unicode() == 0x03D5)
        c = PhiChar;
    const ushort u = c.unicode();
    if (u < 32 && u != 8 && u != 30)
        return;
    if (u == 8) {
        if (SelectionShown())
            DeleteSelection();
        else
            Backspace();
        EditDone();
        return;
    }
    // Typing does not replace a selection here: the character is dropped. KeyPress clears the
    // selection beforehand, so there the character is inserted beside it.
    if (SelectionShown() || !AcceptsChar(c))
        return;
    InsertChar(c);
    EditDone();
}

void TFormulaEditor::InsertText(const QString& text)
{
    // One copy for the whole string, not one per character. Characters that TypeChar refuses are
    // skipped and the rest still goes in.
    PushUndo();
    for (QChar c : text)
        TypeChar(c);
}

void TFormulaEditor::KeyPress(QChar c)
{
    if (!kanchange)
        return;
    if (c.unicode() == 26)
        return;
    if (c.unicode() != 8 && SelectionShown())
        ClearSelection();
    PushUndo();
    TypeChar(c);
}

void TFormulaEditor::EditDone()
{
    // Tidy comes first, because it can merge the text holding the cursor or add rows; RepairCursor
    // then checks the chain against the result.
    Tidy();
    RepairCursor();
    Changed = true;
}

// ---------------------------------------------------------------------------
// Structures

namespace {

namespace FC = FormulaCommand;

// Where the cursor goes once a keypad structure stands.
enum class TCursorAfter {
    Inside,              // into the structure's first part
    InsideUnlessAtFront, // into it, unless the structure came in front of the cursor's part
    Behind,              // behind it (a square or cube: the pupil goes on typing)
};

struct TStructureCommand {
    int command;
    quint8 kind;
    const char* label;
    const char* content; // the text of the first part
    bool takesBase;      // at the front of a part an empty base goes before it
    TCursorAfter cursor;
};

// One row per keypad structure. Square and cube are ordinary powers with the exponent filled in
// and the cursor left outside.
constexpr TStructureCommand StructureCommands[] = {
    {FC::Fraction, enFraction, "breuk", "", false, TCursorAfter::Inside},
    {FC::Power, enPower, "macht", "", true, TCursorAfter::Inside},
    {FC::NthRoot, enNthRoot, "nwortel", "", false, TCursorAfter::Inside},
    {FC::SquareRoot, enSquareRoot, "wortel", "", false, TCursorAfter::Inside},
    {FC::Absolute, enAbsolute, "absoluut", "", false, TCursorAfter::Inside},
    {FC::Brackets, enBrackets, "haakjes", "", false, TCursorAfter::Inside},
    {FC::LogBaseAfter, enLogBaseAfter, "logn", "", false, TCursorAfter::InsideUnlessAtFront},
    {FC::Square, enPower, "kwadraat", "2", true, TCursorAfter::Behind},
    {FC::Cube, enPower, "derde macht", "3", true, TCursorAfter::Behind},
    // The base is what the pupil types next, also when it stands at the front.
    {FC::LogBaseBefore, enLogBaseBefore, "nlog", "", true, TCursorAfter::Inside},
    {FC::Subscript, enSubscript, "indeks", "", false, TCursorAfter::InsideUnlessAtFront},
};

const TStructureCommand* FindStructureCommand(int command)
{
    for (const TStructureCommand& c : StructureCommands)
        if (c.command == command)
            return &c;
    return nullptr;
}

// The structure the cursor stands in (the root when none); a fraction's or root's part
// is wrapped in a list first, so the new structure becomes a sibling inside that part.
teditnode* EnclosingStructure(teditnode* root, teditnode* cur)
{
    teditnode* c = InnermostAbove(cur, {enSquareRoot, enNthRoot, enFraction, enPower, enBrackets, enAbsolute,
                                           enLogBaseAfter, enLogBaseBefore, enSubscript});
    if (!c)
        return root;
    if (c->Kind == enFraction || c->Kind == enNthRoot) {
        teditnode* part = ChildTowards(c, cur);
        // The part is taken out and put back inside the new row at the same index, so the fraction
        // or root keeps its number and order of parts. If the part already was a row, the double
        // level is removed later by Tidy.
        const int idx = c->IndexOf(part);
        std::unique_ptr<teditnode> taken = c->Take(idx);
        auto list = NewNode(enList, QStringLiteral("teller"));
        teditnode* partPtr = list->Add(std::move(taken));
        // The chain is rebuilt through the new row, because the part now lies one level deeper.
        list->CursorChild = partPtr;
        c = c->Insert(idx, std::move(list));
        c->Parent->CursorChild = c;
    }
    return c;
}

// The place where BuildStructure inserts, as a child index in `parent`.
struct TInsertSite {
    teditnode* parent = nullptr;
    int index = 0;
    bool atFront = false;    // the structure comes in front of the cursor's part
    bool cursorLost = false; // the structure's contents were cleared with the cursor in them
};

// Where in structure c the new structure goes, splitting the text at the cursor.
TInsertSite InsertSite(teditnode* c, teditnode* cur)
{
    teditnode* place = nullptr;
    // With text before the cursor the structure follows that text. At the front of a node it
    // follows the nearest node before it inside `c`, if there is one.
    if (cur->IsText() && cur->CursorPos >= 1)
        place = cur;
    else if (CursorAtFront(cur))
        place = LastEndingBefore(c, cur);

    TInsertSite site;
    // A structure holding nothing but empty texts is emptied, so the new one does not stand beside
    // a leftover placeholder. This destroys `cur`, so the function returns without reading it
    // again.
    if (!HoldsContent(c)) {
        c->DeleteChildren();
        site.parent = c;
        site.atFront = true;
        site.cursorLost = true;
        return site;
    }
    if (place) {
        // A cursor in the middle splits the text: "abc" at 1 becomes a row of "a" and "bc", and
        // the structure goes to index 1 between them. Both halves are copied before the old node
        // is deleted, and the row takes its slot.
        if (place == cur && cur->CursorPos > 0 && cur->CursorPos < cur->Text.size()) {
            teditnode* p = cur->Parent;
            const int idx = p->IndexOf(cur);
            auto split = NewNode(enList, QStringLiteral("splitslijst"));
            teditnode* left = split->Add(NewNode(enText, cur->Text.left(cur->CursorPos)));
            split->Add(NewNode(enText, cur->Text.mid(cur->CursorPos)));
            p->Delete(idx);
            p->Insert(idx, std::move(split));
            PlaceAt(left, false);
            place = left;
        }
        site.parent = place->Parent;
        site.index = site.parent->IndexOf(place) + 1;
        return site;
    }
    site.parent = cur->Parent;
    site.index = site.parent->IndexOf(cur) + (CursorAtFront(cur) ? 0 : 1);
    site.atFront = IsOneOf(cur->Kind, {enSquareRoot, enPower, enBrackets, enAbsolute, enLogBaseAfter, enSubscript})
        ? cur->CursorAtFront
        : true;
    return site;
}

// Builds the structure at the site and places the cursor as the command asks.
void BuildStructure(const TStructureCommand& command, TInsertSite site)
{
    int index = site.index;
    // With nothing in front to raise, an empty text is inserted as the base and takes the cursor.
    // A square in an empty formula thus gives an empty base and a "2", and the cursor waits in the
    // base.
    if (site.atFront && command.takesBase) {
        teditnode* base = site.parent->Insert(index, NewNode(enText, QString()));
        PlaceAt(base, true);
        site.cursorLost = false;
        ++index;
    }
    const QString content = QString::fromLatin1(command.content);
    teditnode* s = site.parent->Insert(index, NewNode(command.kind, QString::fromLatin1(command.label)));
    teditnode* target = nullptr;
    if (command.kind == enFraction) {
        target = s->Add(NewNode(enText, QString()));
        s->Add(NewNode(enText, QString()));
    } else if (command.kind == enNthRoot) {
        // Both parts of an nth root are rows from the start; the cursor's target is the second,
        // and the first takes the root index.
        teditnode* idx = s->Add(NewNode(enList, QStringLiteral("lijst")));
        idx->Add(NewNode(enText, QString()));
        teditnode* rad = s->Add(NewNode(enList, QStringLiteral("lijst")));
        target = rad->Add(NewNode(enText, QString()));
    } else {
        target = s->Add(NewNode(enText, content));
    }
    switch (command.cursor) {
    case TCursorAfter::Inside: PlaceAt(target, true); break;
    case TCursorAfter::InsideUnlessAtFront:
        // In front of the cursor's part the cursor keeps its own place, unless that place was
        // cleared away.
        if (!site.atFront || site.cursorLost)
            PlaceAt(target, true);
        break;
    case TCursorAfter::Behind:
        // The cursor goes behind the power when a base was already there; otherwise it stays in
        // the empty base inserted above.
        if (!site.atFront)
            PlaceAt(s, false);
        else if (site.cursorLost)
            PlaceAt(target, false);
        break;
    }
}

} // namespace

void TFormulaEditor::InsertStructure(int command)
{
    const TStructureCommand* structure = FindStructureCommand(command);
    if (!structure || SelectionShown())
        return;
    teditnode* root = Root();
    if (!root || root->Kind != enList)
        return;
    EnsureRootCursor();
    teditnode* cur = CursorNode();
    // The sites are computed from the cursor's parent, so the root itself cannot serve.
    if (!cur || cur == root)
        return;
    // Deeper trees could not be read back.
    if (Depth(cur) + 4 > MaxEditTreeDepth)
        return;
    teditnode* c = EnclosingStructure(root, cur);
    // Insertion can add four levels below the cursor: in a fraction's part the row round the part,
    // the row of a split text, then an nth root's row and its text. The check above allows for
    // this. Tidy is left to the caller.
    BuildStructure(*structure, InsertSite(c, cur));
}

// ---------------------------------------------------------------------------
// Deleting forward

void TFormulaEditor::DeleteForward()
{
    if (SelectionShown()) {
        DeleteSelection();
        return;
    }
    EnsureRootCursor();
    teditnode* n = CursorNode();
    // Works inside texts alone; a cursor resting on a structure deletes nothing.
    if (!n || !n->IsText())
        return;
    if (n->CursorPos < n->Text.size()) {
        n->Text.remove(n->CursorPos, 1);
        return;
    }
    // At the end of a text with characters nothing is deleted, so whatever follows it stays.
    if (!n->Text.isEmpty())
        return;
    teditnode* p = n->Parent;
    if (!p || p->Kind == enFraction || p->Kind == enNthRoot)
        return; // the parts of a fraction or root stay
    const int i = p->IndexOf(n);
    // An empty text among others is removed. If it is the only child, its parent goes instead, so
    // deleting in an empty exponent removes the power.
    if (p->Count() > 1) {
        p->Delete(i);
        PlaceAtGap(p, i);
        return;
    }
    teditnode* g = p->Parent;
    if (!g || g->Kind == enFraction || g->Kind == enNthRoot)
        return;
    const int j = g->IndexOf(p);
    g->Delete(j);
    // The deleted node was on the cursor chain, so the cursor is placed again at the gap it left.
    PlaceAtGap(g, j);
}

// ---------------------------------------------------------------------------

void TFormulaEditor::Tidy()
{
    teditnode* root = Root();
    if (!root)
        return;
    // Repeats until a pass changes nothing, with a cap on the number of passes.
    for (int pass = 0; pass < 1000 && NormalizeOnce(root); ++pass) {
    }
    AddPlaceholders(root);
    // Wrapping comes after the merging, so neighbouring texts have already become one and a root
    // holding just those needs no row.
    WrapRoots(root);
}

// Stores a full copy of the tree, so it must be called before the change it should undo.
void TFormulaEditor::PushUndo()
{
    if (teditnode* root = Root())
        UndoStack.push_back(teditnode::CreateCopy(*root));
}

void TFormulaEditor::Undo()
{
    if (UndoStack.empty())
        return;
    std::unique_ptr<teditnode> copy = std::move(UndoStack.back());
    UndoStack.pop_back();
    // Selection.Node points into the tree that is about to be replaced, so it is reset first. The
    // cursor then goes to the end of the restored formula.
    Selection = tselection();
    holder_.ReplaceRoot(std::move(copy));
    End();
    Changed = true;
}

void TFormulaEditor::ExecuteCommand(int command)
{
    namespace FC = FormulaCommand;
    // Undo must not save a copy first, or it would take back that very copy and nothing would
    // change.
    if (command != FC::Undo)
        PushUndo();
    if (!kanchange)
        return;
    switch (command) {
    case FC::Fraction:
    case FC::Power:
    case FC::NthRoot:
    case FC::SquareRoot:
    case FC::Absolute:
    case FC::Brackets:
    case FC::Square:
    case FC::Cube:
    case FC::Subscript:
        InsertStructure(command);
        break;
    // Goes through the typing path as character 8, so it shares the selection handling of
    // TypeChar.
    case FC::Backspace: InsertText(QString(QChar(8))); break;
    case FC::Pi: InsertText(QString(PiChar)); break;
    case FC::StepOut: StepOut(); break;
    case FC::Clear:
        Selection = tselection();
        holder_.ClearFormula();
        End();
        Changed = true;
        // The new formula has just been given its cursor by End, so the common EditDone below is
        // skipped.
        return;
    case FC::LogBaseAfter:
        if (SelectionShown())
            break;
        InsertText(QStringLiteral("log()"));
        // Two steps back from the end of "log()" put the cursor after "log", where the base is
        // inserted between "log" and "()".
        MoveLeft();
        MoveLeft();
        InsertStructure(command);
        break;
    case FC::LogBaseBefore:
        if (SelectionShown())
            break;
        InsertText(QStringLiteral("log()"));
        // Five steps, the length of "log()", bring the cursor in front of the word, where the
        // leading base belongs.
        for (int i = 0; i < 5; ++i)
            MoveLeft();
        InsertStructure(command);
        break;
    case FC::Phi: InsertText(QString(PhiChar)); break;
    case FC::Comma: InsertText(QStringLiteral(",")); break;
    case FC::Undo: TFormulaEditor::Undo(); return;
    case FC::Plus: InsertText(QStringLiteral("+")); break;
    case FC::Minus: InsertText(QStringLiteral("-")); break;
    case FC::Times: InsertText(QStringLiteral("*")); break;
    case FC::Divide: InsertText(QStringLiteral("/")); break;
    default: break;
    }
    EditDone();
}

// Returns false, with nothing done, when changes are not allowed; this covers the arrow and
// selection keys too. The moves leave Changed alone, while Delete saves an undo copy and ends with
// EditDone.
bool TFormulaEditor::Key(TEditKey key)
{
    if (!kanchange)
        return false;
    switch (key) {
    case TEditKey::Left: MoveLeft(); break;
    case TEditKey::Right: MoveRight(); break;
    case TEditKey::Home: Home(); break;
    case TEditKey::End: End(); break;
    case TEditKey::ShiftLeft: ShiftLeft(); break;
    case TEditKey::ShiftRight: ShiftRight(); break;
    case TEditKey::Delete:
        PushUndo();
        DeleteForward();
        EditDone();
        break;
    case TEditKey::Up: {
        if (SelectionShown())
            ClearSelection();
        EnsureRootCursor();
        teditnode* cur = CursorNode();
        teditnode* f = InnermostAbove(cur, {enFraction});
        // From the denominator Up goes to the front of the numerator. In the numerator or outside
        // a fraction, it goes on to the exponent handling below.
        if (f && f->Count() == 2 && ChildTowards(f, cur) == f->Child(1)) {
            ClearCursorPaths(f->Child(1));
            PlaceAt(f->Child(0), true);
            break;
        }
        teditnode* p = cur ? cur->Parent : nullptr;
        const int i = p ? p->IndexOf(cur) : -1;
        // At the end of a text directly followed by a power, the existing exponent is entered
        // instead of adding a second one.
        if (cur && cur->IsText() && cur->CursorPos == cur->Text.size() && p && i + 1 < p->Count() &&
            p->Child(i + 1)->Kind == enPower) {
            MoveRight();
            if (CursorNode() == p->Child(i + 1))
                MoveRight(); // into the exponent
            break;
        }
        ExecuteCommand(FormulaCommand::Power);
        break;
    }
    case TEditKey::Down: {
        if (SelectionShown())
            ClearSelection();
        EnsureRootCursor();
        teditnode* cur = CursorNode();
        // The innermost structure decides: in an exponent inside a numerator, Down first leaves
        // the exponent, and a second Down can go to the denominator.
        teditnode* s = InnermostAbove(cur, {enFraction, enPower, enLogBaseAfter, enLogBaseBefore, enSubscript});
        if (!s)
            break;
        if (s->Kind == enFraction) {
            // Only the numerator leads on to the denominator; from the denominator Down does
            // nothing.
            if (s->Count() == 2 && ChildTowards(s, cur) == s->Child(0)) {
                ClearCursorPaths(s->Child(0));
                PlaceAt(s->Child(1), true);
            }
            break;
        }
        ExecuteCommand(FormulaCommand::StepOut);
        break;
    }
    }
    RepairCursor();
    return true;
}
