#pragma once
// The editing operations of the rich-text editors, as plain functions on a
// document and a cursor: the editor's actions call them, tests drive them
// without a window. Each operation is one edit block (one undo step) and works
// on the cursor's selection, or where a selection is needed and there is none,
// on the caret's paragraph, word, table or cell.
#include <functional>

#include <QColor>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>

class QTextTable;
class TRichDocument;

namespace RichEdit {

// Character formatting --------------------------------------------------------
enum class TCharStyle { Bold, Italic, Underline, StrikeOut, AllCaps, Overline };
// Turns the style on for the selection, or off when all of it has it already.
// Without a selection it applies to what is typed next.
void ToggleCharStyle(QTextCursor& cursor, TCharStyle style);
bool HasCharStyle(const QTextCursor& cursor, TCharStyle style);
// The next or previous size of the common size list, or one point more or less;
// sizes stay between 1 and 1638 points.
void GrowFont(QTextCursor& cursor, bool grow);
void GrowFontOnePoint(QTextCursor& cursor, bool grow);
void SetTextColour(QTextCursor& cursor, const QColor& colour);
void SetTextBackColour(QTextCursor& cursor, const QColor& colour); // invalid: none
// Only the name or only the size changes; everything else stays.
void SetFontName(QTextCursor& cursor, const QString& family);
void SetFontSize(QTextCursor& cursor, qreal points);
// Text direction of a selection: Unicode embedding marks around it.
void SetTextDirection(QTextCursor& cursor, Qt::LayoutDirection direction);

// Paragraph formatting (every paragraph the selection touches) ---------------
void SetAlignment(QTextCursor& cursor, Qt::Alignment alignment);
// Indent steps of 24 pixels, at most 200 pixels, never below 0.
inline constexpr qreal IndentStep = 24;
inline constexpr qreal IndentLimit = 200;
void ChangeIndent(QTextCursor& cursor, bool increase);
// 100, 150 or 200 percent.
void SetLineSpacing(QTextCursor& cursor, int percent);
void SetParagraphColour(QTextCursor& cursor, const QColor& colour); // invalid: none
// width 0 removes the border; sides: RichProp::TBorderSide bits.
void SetParagraphBorder(QTextCursor& cursor, qreal width, const QColor& colour, int sides);
void SetParagraphDirection(QTextCursor& cursor, Qt::LayoutDirection direction);

// Lists ------------------------------------------------------------------------
// Makes the paragraphs one list of that style, or, when they already are one of
// that style, ordinary paragraphs again.
void ToggleList(QTextCursor& cursor, QTextListFormat::Style style);
void RemoveList(QTextCursor& cursor);

// Inserts ------------------------------------------------------------------------
// A picture from its file bytes; false (and nothing changes) when they are no
// picture the layer can show.
bool InsertPicture(TRichDocument& doc, QTextCursor& cursor, const QByteArray& bytes);
void InsertLine(TRichDocument& doc, QTextCursor& cursor);
// A link: the selection becomes the link, or text is inserted when there is none
// (the target itself when text is empty). An empty target removes the links of
// the selection.
void InsertLink(QTextCursor& cursor, const QString& target, const QString& text = QString());
QString LinkAt(const QTextCursor& cursor);
// The format without the link: no target, no link colour, not underlined.
void RemoveLinkStyle(QTextCharFormat& format);
// Typing after a link (at its end, or in a new paragraph from there) is ordinary text:
// the typing format of cursor loses the link when cursor stands at the link's end.
void LeaveLinkAtItsEnd(QTextCursor& cursor);
void InsertSymbol(QTextCursor& cursor, char32_t codePoint, const QString& family = QString());
// The page break is a property of the paragraph that begins a new page.
void InsertPageBreak(QTextCursor& cursor);
void RemovePageBreak(QTextCursor& cursor);
bool HasPageBreak(const QTextCursor& cursor);

// Tables -----------------------------------------------------------------------
QTextTable* InsertTable(QTextCursor& cursor, int rows, int columns);
// The cells an operation works on: the cell selection, or the caret's cell.
struct TCellRange {
    QTextTable* table = nullptr;
    int firstRow = 0, rows = 0, firstColumn = 0, columns = 0;
    bool IsValid() const { return table && rows > 0 && columns > 0; }
    bool Contains(int row, int column) const
    {
        return row >= firstRow && row < firstRow + rows && column >= firstColumn && column < firstColumn + columns;
    }
};
TCellRange SelectedCells(const QTextCursor& cursor);
// count rows or columns on that side of the selection (new cells are ordinary).
bool InsertRows(QTextCursor& cursor, bool below, int count = 1);
bool InsertColumns(QTextCursor& cursor, bool right, int count = 1);
// The rows or columns of the selection; the whole table when none are left.
bool DeleteRows(QTextCursor& cursor);
bool DeleteColumns(QTextCursor& cursor);
bool DeleteTable(QTextCursor& cursor);
// Merge keeps the text of every cell, in row order, one paragraph each.
bool CanMergeCells(const QTextCursor& cursor);
bool MergeCells(QTextCursor& cursor);
// Splits the caret's merged cell back into ordinary cells; false when it is one cell.
bool CanSplitCell(const QTextCursor& cursor);
bool SplitCell(QTextCursor& cursor);
enum class TTableSelect { Table, Rows, Columns, Cell };
bool SelectInTable(QTextCursor& cursor, TTableSelect what);
// Vertical alignment of the cells' content; AlignNormal: the table's default.
void SetCellVAlign(QTextCursor& cursor, QTextCharFormat::VerticalAlignment alignment);
// Turns the borders of the given sides of the cells on (width 1), or off when
// all of them are on already; BorderAll with on == false removes all.
void ToggleCellBorders(QTextCursor& cursor, int sides);
void SetCellBorders(QTextCursor& cursor, int sides, bool on);
void SetCellColour(QTextCursor& cursor, const QColor& colour);
// New cells (inserted rows or columns, split cells) are ordinary: the question
// values a copied neighbour format brings along are stripped.
void MakeOrdinaryCell(QTextTable* table, int row, int column);
// One cell's attributes (colour, borders, vertical alignment, paddings, font)
// onto another; the question values and right/wrong fills are no attributes:
// the target keeps its own.
void CopyCellAttributes(QTextTable* table, int fromRow, int fromColumn, int toRow, int toColumn);

// Walks the selected cells (or the caret's) row by row, column by column, in
// one edit block; visit answers false to stop. The number of cells visited.
int ForEachSelectedCell(QTextCursor& cursor, const std::function<bool(QTextTable*, int row, int column, bool first)>& visit);

// Find and replace ---------------------------------------------------------------
// From the cursor on (backward with FindBackward); selects the match.
bool FindText(QTextCursor& cursor, const QString& text, QTextDocument::FindFlags flags = {});
// Every match in the document, in one undo step; the number replaced.
int ReplaceAll(QTextDocument& doc, const QString& text, const QString& replacement,
    QTextDocument::FindFlags flags = {});
// The selection when it is a match of text, then the next match selected.
bool ReplaceNext(QTextCursor& cursor, const QString& text, const QString& replacement,
    QTextDocument::FindFlags flags = {});

// Question cells -------------------------------------------------------------------
// Every selected cell (or the caret's) becomes a cell of that kind, in one undo
// step; the table then holds one radio choice (TRVTableItemInfo::EnsureOneRadioSelected).
bool SetCellKind(QTextCursor& cursor, int kind);

} // namespace RichEdit
