#pragma once
// Measuring, laying out and drawing an edit tree, without a widget: the formula
// editor control and every window that renders a formula into a picture use these.
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class teditnode;

// Sizes of one editor font. Sizes of nodes are point sizes; no node is drawn below
// MinFormulaFontSize.
inline constexpr int MinFormulaFontSize = 8;

class TFormulaMetrics {
public:
    explicit TFormulaMetrics(const QFont& font);

    QFont Font(int pointSize) const;
    int BaseSize() const { return baseSize_; }
    int TextHeight(int pointSize) const;
    int CharWidth(int pointSize, QChar c) const;
    int WordWidth(int pointSize, const QString& word) const;
    // Width of a text node's characters: the symbols, "*" and "-" count as wide as
    // "W"; a run of letters is measured as one word; anything else by itself.
    int MeasureText(int pointSize, const QString& text) const;
    // x offset, from the node's left edge, after the first `count` characters.
    int OffsetOf(int pointSize, const QString& text, int count) const { return MeasureText(pointSize, text.left(count)); }

    int LineHeight = 0;     // text height of "H" at the base size
    int BlankWidth = 0;     // width of two blanks
    int HorizontalGap = 0;  // BlankWidth div 3
    int VerticalGap = 0;    // LineHeight div 3

private:
    QFont font_;
    int baseSize_;
};

// The layout pass: every node gets FontSize, Box, Width and Height. The root gets
// the base size and is placed with its top-left corner at (left, top).
struct TLayoutNames {
    QString HorzName, VertName; // header column of a table function
};
void LayoutTree(teditnode* root, const TFormulaMetrics& metrics, int left, int top, const TLayoutNames& names = {});
void MoveNode(teditnode* node, int dx, int dy);
void ClearLayout(teditnode* node);

// The drawing pass, as laid out last. Returns whether a selection was drawn.
bool DrawTree(QPainter& painter, const teditnode* root, const TFormulaMetrics& metrics, const QColor& background,
    const TLayoutNames& names = {});

// Where the cursor of the tree is drawn: a vertical line and the bottom edge of
// the node that holds it. Empty when the tree has no cursor node.
struct TCursorShape {
    int X = 0, Top = 0, Bottom = 0;       // the vertical line
    int UnderY = 0, UnderLeft = 0, UnderRight = 0; // the underline
    bool Valid = false;
};
TCursorShape CursorShape(const teditnode* root, const TFormulaMetrics& metrics);
