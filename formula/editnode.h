#pragma once
// The edit tree of a formula: the two-dimensional structure the formula editor shows
// and edits (stacked fractions, roots, powers, bars, log bases, subscripts, tables),
// its stored record, and the one-line text the compiler reads.
//
// A node owns its children. Layout fields (Box, Width, Height, FontSize) are filled by
// the editor's layout pass; the cursor path (CursorChild links from the root) and the
// selection marks by its editing code.
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "formula/extended.h"

class TStreamReader;
class TStreamWriter;
class Tformule;

enum TEditNodeKind : quint8 {
    enText = 0,
    enSquareRoot = 1,
    enNthRoot = 2,      // children: index list, radicand list
    enFraction = 3,     // children: numerator, denominator
    enPower = 4,        // children: the exponent; the base is the sibling before it
    enList = 5,
    enBrackets = 6,
    enAbsolute = 7,
    enTable = 8,        // children: table points
    enTablePoint = 9,
    enLogBaseAfter = 10,  // "log" followed by a lowered base
    enLogBaseBefore = 11, // a raised base written before "log"
    enSubscript = 12,
};
inline constexpr quint8 EditNodeKindCount = 13;

// Characters of the symbols a text node may hold.
inline constexpr QChar DeltaChar = QChar(29);
inline constexpr QChar PiChar = QChar(30);
inline constexpr QChar PhiChar = QChar(255);

// Left, top, right, bottom in bitmap pixels; right and bottom are exclusive edges.
struct TEditRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TEditRect&) const = default;
};

// Nesting deeper than this is refused by the record reader (and the editor never
// builds it), so that every tree the editor saves can be read back.
inline constexpr int MaxEditTreeDepth = 200;

class teditnode {
public:
    teditnode(quint8 kind, const QString& text);
    ~teditnode();
    teditnode(const teditnode&) = delete;
    teditnode& operator=(const teditnode&) = delete;

    // A node without children, owner taken from `parent`; appended to the parent's
    // list when `addToParent` (the parent then owns it, else the caller does).
    static teditnode* CreateNode(quint8 kind, const QString& text, teditnode* parent, bool addToParent);
    // Deep copy of texts, kinds, table-point values, sizes and children; cursor,
    // selection, box, font size and owner start empty.
    static std::unique_ptr<teditnode> CreateCopy(const teditnode& source);
    // Reads a subtree; throws StreamError on a damaged record.
    static std::unique_ptr<teditnode> CreateFromStream(TStreamReader& stream, int version);

    teditnode* Parent = nullptr;
    QString Text;
    int CursorPos = 0;
    quint8 Kind = enText;
    TEditRect Box;
    int SelStart = -1, SelEnd = -1;
    bool Selected = false;
    int FontSize = 0;
    teditnode* CursorChild = nullptr;
    bool CursorAtFront = true;
    bool PartlySelected = false;
    int Height = 0, Width = 0;
    Tformule* Owner = nullptr;
    Extended XValue = 0, YValue = 0;
    QString XText, YText;

    // Children, in order.
    int Count() const { return static_cast<int>(children_.size()); }
    teditnode* Child(int i) const { return children_[static_cast<size_t>(i)].get(); }
    teditnode* First() const { return children_.empty() ? nullptr : children_.front().get(); }
    teditnode* Last() const { return children_.empty() ? nullptr : children_.back().get(); }
    int IndexOf(const teditnode* child) const; // -1 when not a child
    teditnode* Add(std::unique_ptr<teditnode> child);
    teditnode* Insert(int index, std::unique_ptr<teditnode> child); // index clamped to 0..Count()
    std::unique_ptr<teditnode> Take(int index);                      // removed, parent cleared
    void Delete(int index) { Take(index); }
    void DeleteChildren(); // last child first
    // Moves all children of `other` to the end of this node's list.
    void AdoptChildrenOf(teditnode& other);

    bool IsText() const { return Kind == enText; }
    bool IsStructure() const { return Kind != enText && Kind != enTablePoint; }

private:
    std::vector<std::unique_ptr<teditnode>> children_;
};

// Writes Node and its subtree (kind, child count, children, then the text of a text
// node or the values and texts of a table point).
void WriteEditTree(const teditnode& node, TStreamWriter& stream);
// Sets Owner of the node and of every descendant.
void SetTreeOwner(teditnode* node, Tformule* owner);

// The tree of a function made from a text: a root list "hoofdlijst" holding one text
// node with `text`, the cursor after its last character.
std::unique_ptr<teditnode> MakeTextTree(const QString& text);
// The root, or the root's first child, is a table node.
bool IsTableTree(const teditnode* root);

// The one-line formula text the compiler reads; nullopt when the root is a table node.
std::optional<QString> GetFormulaText(const teditnode* root);
// As GetFormulaText, and `origins` gets, for every character of the text, the node
// whose part of the tree produced it (so a compiler message can point at a box).
std::optional<QString> GetFormulaText(const teditnode* root, std::vector<const teditnode*>* origins);

// The copy of `source` in which the names (compared in upper case) are written as
// their symbol followed by a subscript holding the index.
std::unique_ptr<teditnode> CreateSubstitutedCopy(const teditnode& source, const QString& xName,
    const QString& xSymbol, const QString& xIndex, const QString& yName, const QString& ySymbol,
    const QString& yIndex);

// Coefficient fractions for the topic windows. Number texts are written with their
// digits reversed when the current profile's "left_to_right" switch is off.
qint32 GreatestCommonDivisor(qint32 a, qint32 b);
void ReduceFraction(qint32& num, qint32& den);
// The same in 64 bits, for fractions whose parts may not fit 32 bits.
void ReduceFraction64(qint64& num, qint64& den);
void AddFractionNodes(qint32 num, qint32 den, teditnode* parent, bool withPlusSign, bool withOne);
std::unique_ptr<teditnode> MakeFractionEqualsNode(const QString& numerator, const QString& denominator);

