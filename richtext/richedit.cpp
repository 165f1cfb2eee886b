/*
 * Carries out a rich text editor's commands on a QTextDocument: character and paragraph formats,
 * lists, inserts, tables and find and replace. Each command is a free function that keeps no state
 * between calls; it works at the caller's cursor or selection, and several move that cursor to
 * where editing goes on. Format commands hand a small change function to a shared helper, which
 * applies it to each run, paragraph or cell and leaves the other properties alone. Table commands
 * first turn the cursor into a cell range through SelectedCells and give up if there is none.
 * Commands with several steps hold one edit block, so that they undo as one.
 */
#include "richtext/richedit.h"

#include <algorithm>
#include <vector>

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include "richtext/questioncells.h"
#include "richtext/richdocument.h"

namespace RichEdit {
namespace {
// One edit block for the life of the object.
class TEditBlock {
public:
    // Blocks nest, so a function holding one may call another that opens its own; the outermost
    // end closes the undo step.
    explicit TEditBlock(QTextCursor& cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    // Running in the destructor keeps begin and end paired on early returns too.
    ~TEditBlock() { m_cursor.endEditBlock(); }
    TEditBlock(const TEditBlock&) = delete;
    TEditBlock& operator=(const TEditBlock&) = delete;

private:
    // A reference, so the cursor must outlive this object. Callers may still assign the cursor a
    // new position in the same document meanwhile, because nesting is counted by the document.
    QTextCursor& m_cursor;
};

// Every character format of the selection, as (start, end, format) runs.
struct TRun {
    // Document positions, with end exclusive.
    int start, end;
    QTextCharFormat format;
};
// Collects the runs before anything is changed, since setting a format can split or join the
// fragments being iterated. With a selection of 5 to 12 over fragments 0 to 8 and 8 to 20, the
// result is (5, 8) and (8, 12). Paragraph separators lie in no fragment, so a selection of empty
// paragraphs gives no runs.
std::vector<TRun> SelectedRuns(const QTextCursor& cursor)
{
    std::vector<TRun> runs;
    const int from = cursor.selectionStart(), to = cursor.selectionEnd();
    const QTextDocument* doc = cursor.document();
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Clips the fragment to the selection; a fragment wholly outside it ends up with s >=
            // e and is dropped.
            const int s = std::max(from, f.position()), e = std::min(to, f.position() + f.length());
            if (s < e)
                runs.push_back({s, e, f.charFormat()});
        }
    return runs;
}

// Applies change to every character format of the selection, each run keeping its
// other properties; without a selection, to the format typed next.
void ChangeCharFormats(QTextCursor& cursor, const std::function<void(QTextCharFormat&)>& change)
{
    // With nothing selected, setCharFormat alters the cursor's own format for coming text and
    // leaves the document as it is, so no edit block is needed.
    if (!cursor.hasSelection()) {
        QTextCharFormat f = cursor.charFormat();
        change(f);
        cursor.setCharFormat(f);
        return;
    }
    TEditBlock block(cursor);
    // Each run is written back separately because setCharFormat replaces the whole format; one
    // call for the selection would give every run the same font and colour. Positions stay valid,
    // as formats don't change the text length.
    for (TRun& run : SelectedRuns(cursor)) {
        QTextCursor c(cursor.document());
        c.setPosition(run.start);
        c.setPosition(run.end, QTextCursor::KeepAnchor);
        change(run.format);
        c.setCharFormat(run.format);
    }
}

// Applies change to the format of every paragraph the selection touches.
void ChangeBlockFormats(QTextCursor& cursor, const std::function<void(QTextBlockFormat&)>& change)
{
    TEditBlock block(cursor);
    const QTextDocument* doc = cursor.document();
    // With no selection both ends fall in one paragraph, which is then the one changed. A
    // selection that ends at the very start of a paragraph includes that paragraph.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        change(f);
        c.setBlockFormat(f);
        // Tested after the change, so that the last paragraph gets it too.
        if (b == last)
            break;
    }
}

// Semi-bold weights count as bold, so toggling such text turns it to normal weight, not to full
// bold.
bool StyleOf(const QTextCharFormat& f, TCharStyle style)
{
    switch (style) {
    case TCharStyle::Bold: return f.fontWeight() >= QFont::DemiBold;
    case TCharStyle::Italic: return f.fontItalic();
    case TCharStyle::Underline: return f.fontUnderline();
    case TCharStyle::StrikeOut: return f.fontStrikeOut();
    case TCharStyle::AllCaps: return f.fontCapitalization() == QFont::AllUppercase;
    case TCharStyle::Overline: return f.fontOverline();
    }
    return false;
}

// Switching off writes an explicit plain value instead of clearing the property. The values
// written here must read back through StyleOf as the same state, or toggling would stick.
void SetStyle(QTextCharFormat& f, TCharStyle style, bool on)
{
    switch (style) {
    case TCharStyle::Bold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case TCharStyle::Italic: f.setFontItalic(on); break;
    case TCharStyle::Underline: f.setFontUnderline(on); break;
    case TCharStyle::StrikeOut: f.setFontStrikeOut(on); break;
    case TCharStyle::AllCaps: f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase); break;
    case TCharStyle::Overline: f.setFontOverline(on); break;
    }
}

// Gives the size that growing and shrinking start from when a run has no point size of its own:
// the document's default font. That font reports -1 if it was sized in pixels, and then 10 is
// used.
qreal PointSizeOf(const QTextCharFormat& f, const QTextDocument* doc)
{
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        return f.fontPointSize();
    const qreal d = doc->defaultFont().pointSizeF();
    return d > 0 ? d : 10;
}

// Bounds in points for the sizes that the font commands compute or accept.
constexpr qreal kMinPoints = 1, kMaxPoints = 1638;
// Must stay in ascending order: NextSize takes the first larger entry from the front and the first
// smaller one from the back.
constexpr qreal kSizeSteps[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Steps to the neighbouring entry of kSizeSteps: 13 grows to 14 and shrinks to 12. Outside the
// table the step is 10 points up or 1 down, within the bounds, so 72 grows to 82, 8 shrinks to 7,
// and 1 stays 1.
qreal NextSize(qreal size, bool grow)
{
    if (grow) {
        // The 0.01 margin makes a size that is a rounding error off an entry count as that entry:
        // 11.995 grows to 14, not to 12.
        for (qreal s : kSizeSteps)
            if (s > size + 0.01)
                return s;
        return std::min(kMaxPoints, size + 10);
    }
    for (auto it = std::rbegin(kSizeSteps); it != std::rend(kSizeSteps); ++it)
        if (*it < size - 0.01)
            return *it;
    return std::max(kMinPoints, size - 1);
}
} // namespace

// Character --------------------------------------------------------------------

bool HasCharStyle(const QTextCursor& cursor, TCharStyle style)
{
    // Without a selection the answer concerns the text typed next, the same format that
    // ChangeCharFormats would alter.
    if (!cursor.hasSelection())
        return StyleOf(cursor.charFormat(), style);
    const std::vector<TRun> runs = SelectedRuns(cursor);
    // A partly styled selection counts as not styled. The empty test is needed because all_of is
    // true for no elements, which would report the style on a selection holding no characters.
    return !runs.empty() && std::all_of(runs.begin(), runs.end(), [&](const TRun& r) { return StyleOf(r.format, style); });
}

// Decides once for the whole selection, before any run changes. Half-bold text therefore becomes
// bold throughout, and a second call makes it plain throughout.
void ToggleCharStyle(QTextCursor& cursor, TCharStyle style)
{
    const bool on = !HasCharStyle(cursor, style);
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) { SetStyle(f, style, on); });
}

// Every run steps from its own size, so differences survive: a selection with 10 and 20 point text
// grows to 11 and 22.
void GrowFont(QTextCursor& cursor, bool grow)
{
    const QTextDocument* doc = cursor.document();
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) { f.setFontPointSize(NextSize(PointSizeOf(f, doc), grow)); });
}

// Ignores the step table and moves each run by exactly one point, so 12 becomes 13 and a run at
// either bound stays there.
void GrowFontOnePoint(QTextCursor& cursor, bool grow)
{
    const QTextDocument* doc = cursor.document();
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) {
        f.setFontPointSize(std::clamp(PointSizeOf(f, doc) + (grow ? 1 : -1), kMinPoints, kMaxPoints));
    });
}

// An invalid colour removes the property, so the text falls back to the default colour instead of
// being painted in a fixed one.
void SetTextColour(QTextCursor& cursor, const QColor& colour)
{
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) {
        if (colour.isValid())
            f.setForeground(colour);
        else
            f.clearForeground();
    });
}

void SetTextBackColour(QTextCursor& cursor, const QColor& colour)
{
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) {
        if (colour.isValid())
            f.setBackground(colour);
        else
            f.clearBackground();
    });
}

void SetFontName(QTextCursor& cursor, const QString& family)
{
    // A blank name leaves the text unchanged. The trimming is for this test alone; the name is
    // stored as given.
    if (family.trimmed().isEmpty())
        return;
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) {
        f.setFontFamilies({family});
        // Drops the single-family property so that it can't disagree with the family list just
        // set.
        f.clearProperty(QTextFormat::FontFamily);
    });
}

void SetFontSize(QTextCursor& cursor, qreal points)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes; std::clamp
    // would let NaN through.
    if (!(points > 0))
        return;
    const qreal size = std::clamp(points, kMinPoints, kMaxPoints);
    ChangeCharFormats(cursor, [&](QTextCharFormat& f) {
        f.setFontPointSize(size);
        // A leftover pixel size would compete with the new point size.
        f.clearProperty(QTextFormat::FontPixelSize);
    });
}

// Wraps the selected characters in Unicode embedding marks, which become part of the text.
// SetParagraphDirection, by contrast, sets the layout of whole paragraphs. A direction other than
// right-to-left gets the left-to-right mark.
void SetTextDirection(QTextCursor& cursor, Qt::LayoutDirection direction)
{
    if (!cursor.hasSelection())
        return;
    TEditBlock block(cursor);
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    QTextCursor c(cursor.document());
    // The closing mark goes in first, because inserting at the start would shift the end position.
    c.setPosition(end);
    c.insertText(QString(QChar(0x202C))); // pop directional formatting
    c.setPosition(start);
    c.insertText(QString(QChar(direction == Qt::RightToLeft ? 0x202B : 0x202A)));
    cursor.setPosition(start);
    // The selection grows by the two marks: 4 to 9 becomes 4 to 11.
    cursor.setPosition(end + 2, QTextCursor::KeepAnchor);
}

// Paragraph ----------------------------------------------------------------------

void SetAlignment(QTextCursor& cursor, Qt::Alignment alignment)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) { f.setAlignment(alignment); });
}

// Moves the left margin by one IndentStep and stops at 0 and IndentLimit. Nesting of lists, held
// in a different property, is not touched.
void ChangeIndent(QTextCursor& cursor, bool increase)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) {
        f.setLeftMargin(std::clamp(f.leftMargin() + (increase ? IndentStep : -IndentStep), 0.0, IndentLimit));
    });
}

void SetLineSpacing(QTextCursor& cursor, int percent)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) {
        // Single spacing is stored as the absence of both properties, so the paragraph is the same
        // as one that was never spaced. Other values are percentages held within 50 to 300, so 20
        // is taken as 50.
        if (percent == 100) {
            f.clearProperty(QTextFormat::LineHeight);
            f.clearProperty(QTextFormat::LineHeightType);
        } else {
            f.setLineHeight(std::clamp(percent, 50, 300), QTextBlockFormat::ProportionalHeight);
        }
    });
}

void SetParagraphColour(QTextCursor& cursor, const QColor& colour)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) {
        if (colour.isValid())
            f.setBackground(colour);
        else
            f.clearBackground();
    });
}

// A width of zero or less, or no known side, removes the border entirely. Otherwise the width is
// capped at 100 and an invalid colour means black.
void SetParagraphBorder(QTextCursor& cursor, qreal width, const QColor& colour, int sides)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) {
        if (width <= 0 || (sides & RichProp::BorderAll) == 0) {
            f.clearProperty(RichProp::BlockBorderWidth);
            f.clearProperty(RichProp::BlockBorderBrush);
            f.clearProperty(RichProp::BlockBorderSides);
            return;
        }
        f.setProperty(RichProp::BlockBorderWidth, std::min(width, 100.0));
        f.setProperty(RichProp::BlockBorderBrush, QBrush(colour.isValid() ? colour : QColor(Qt::black)));
        // A border on all four sides is stored without BlockBorderSides, so code reading the
        // format must take a missing value as all sides. Unknown bits are masked off before
        // storing.
        if ((sides & RichProp::BorderAll) == RichProp::BorderAll)
            f.clearProperty(RichProp::BlockBorderSides);
        else
            f.setProperty(RichProp::BlockBorderSides, sides & RichProp::BorderAll);
    });
}

void SetParagraphDirection(QTextCursor& cursor, Qt::LayoutDirection direction)
{
    ChangeBlockFormats(cursor, [&](QTextBlockFormat& f) { f.setLayoutDirection(direction); });
}

// Lists ------------------------------------------------------------------------------

void RemoveList(QTextCursor& cursor)
{
    TEditBlock block(cursor);
    const QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        if (QTextList* list = b.textList()) {
            // Taking a paragraph out of a list adds the list's indent to the paragraph's own so
            // that the text stays in place. The format must therefore be read after this call, and
            // the indent cleared for the text to move back to the margin.
            list->remove(b);
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.clearProperty(QTextFormat::BlockIndent);
            f.clearProperty(QTextFormat::ObjectIndex);
            c.setBlockFormat(f);
        }
        if (b == last)
            break;
    }
}

// Has three outcomes, decided by the list at the cursor's position: the same style removes the
// list from the selected paragraphs, another style restyles it, and no list makes a new one.
void ToggleList(QTextCursor& cursor, QTextListFormat::Style style)
{
    QTextList* current = cursor.currentList();
    if (current && current->format().style() == style) {
        RemoveList(cursor);
        return;
    }
    TEditBlock block(cursor);
    if (current) {
        QTextListFormat f = current->format();
        f.setStyle(style);
        // The format belongs to the list, so paragraphs of the same list outside the selection
        // change as well.
        current->setFormat(f);
        return;
    }
    QTextListFormat f;
    f.setStyle(style);
    f.setIndent(1);
    const QTextDocument* doc = cursor.document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor c(first);
    QTextList* list = c.createList(f);
    // Starts after the first paragraph, which createList has already made an item. Paragraphs that
    // belong to another list stay there.
    for (QTextBlock b = first.next(); b.isValid() && b.position() <= last.position(); b = b.next())
        if (!b.textList())
            list->add(b);
}

// Inserts --------------------------------------------------------------------------

bool InsertPicture(TRichDocument& doc, QTextCursor& cursor, const QByteArray& bytes)
{
    // The image is stored under a name before any text changes. An empty name means it was not
    // accepted, and the document text is left as it was.
    const QString name = doc.AddImage(bytes);
    if (name.isEmpty())
        return false;
    TEditBlock block(cursor);
    doc.InsertImage(cursor, name);
    return true;
}

void InsertLine(TRichDocument& doc, QTextCursor& cursor)
{
    TEditBlock block(cursor);
    doc.InsertBreakLine(cursor);
}

// An empty target takes the link off the selection. Otherwise selected text becomes the link and
// the text argument is ignored; without a selection, text is inserted, or the target itself if
// text is empty.
void InsertLink(QTextCursor& cursor, const QString& target, const QString& text)
{
    TEditBlock block(cursor);
    if (target.isEmpty()) {
        ChangeCharFormats(cursor, RemoveLinkStyle);
        return;
    }
    // Sets only what makes a link, so bold or font size in the linked text survive.
    // RemoveLinkStyle must undo each property set here.
    auto asLink = [&](QTextCharFormat& f) {
        f.setAnchor(true);
        f.setAnchorHref(target);
        f.setForeground(QColor(0, 0, 255));
        f.setFontUnderline(true);
    };
    if (cursor.hasSelection()) {
        ChangeCharFormats(cursor, asLink);
        return;
    }
    const QTextCharFormat before = cursor.charFormat();
    QTextCharFormat f = before;
    asLink(f);
    cursor.insertText(text.isEmpty() ? target : text, f);
    // Without this the next typed characters would go on with the link's format.
    cursor.setCharFormat(before);
}

// Colour and underline are removed whatever their origin, so a colour the text had before it
// became a link does not come back.
void RemoveLinkStyle(QTextCharFormat& f)
{
    f.clearProperty(QTextFormat::IsAnchor);
    f.clearProperty(QTextFormat::AnchorHref);
    f.clearForeground();
    f.setFontUnderline(false);
}

// The cursor's format is that of the character before it, so typing right after a link would
// extend it. This makes the next typed text plain, while the link itself stays as it is.
void LeaveLinkAtItsEnd(QTextCursor& cursor)
{
    if (cursor.hasSelection())
        return;
    QTextCharFormat f = cursor.charFormat();
    if (!f.isAnchor())
        return;
    if (!cursor.atBlockEnd()) {
        QTextCursor next = cursor;
        next.movePosition(QTextCursor::NextCharacter);
        // After moving one character on, charFormat describes the character that followed the
        // original position. The targets are compared because two different links may touch, and
        // the boundary between them counts as an end.
        const QTextCharFormat after = next.charFormat();
        if (after.isAnchor() && after.anchorHref() == f.anchorHref())
            return; // inside the link: typing there changes its text
    }
    RemoveLinkStyle(f);
    cursor.setCharFormat(f);
}

QString LinkAt(const QTextCursor& cursor)
{
    // Works on a copy, so the caller's selection stays.
    QTextCursor c = cursor;
    if (c.hasSelection())
        c.setPosition(c.selectionStart() + 1);
    const QTextCharFormat f = c.charFormat();
    return f.isAnchor() ? f.anchorHref() : QString();
}

void InsertSymbol(QTextCursor& cursor, char32_t codePoint, const QString& family)
{
    // Refuses values that are not Unicode characters, namely surrogates and those above 0x10FFFF,
    // and control codes, among which a line feed would split the paragraph.
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint < 0x20)
        return;
    QTextCharFormat f = cursor.charFormat();
    if (!family.isEmpty())
        f.setFontFamilies({family});
    // A code point above 0xFFFF becomes two QChars, so the cursor then moves on by two positions.
    cursor.insertText(QString::fromUcs4(&codePoint, 1), f);
}

// Splits the paragraph at the cursor and marks the new one to start a page. The break is thus a
// property of the following paragraph, where HasPageBreak and RemovePageBreak look for it.
void InsertPageBreak(QTextCursor& cursor)
{
    TEditBlock block(cursor);
    cursor.insertBlock();
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(f);
}

bool HasPageBreak(const QTextCursor& cursor)
{
    // The policy is a set of flags, so the bit is tested instead of comparing the whole value.
    return cursor.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Clears the policy but does not join the two paragraphs that InsertPageBreak made.
void RemovePageBreak(QTextCursor& cursor)
{
    if (!HasPageBreak(cursor))
        return;
    QTextBlockFormat f = cursor.blockFormat();
    f.clearProperty(QTextFormat::PageBreakPolicy);
    cursor.setBlockFormat(f);
}

// Tables ------------------------------------------------------------------------------

QTextTable* InsertTable(QTextCursor& cursor, int rows, int columns)
{
    // Out-of-range sizes are adjusted, not refused: 0 rows gives 1. The returned table belongs to
    // the document, so callers must not delete it.
    rows = std::clamp(rows, 1, TRichLimits::MaxTableRows);
    columns = std::clamp(columns, 1, TRichLimits::MaxTableColumns);
    QTextTableFormat f;
    f.setBorder(1);
    f.setBorderCollapse(true);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    TEditBlock block(cursor);
    return cursor.insertTable(rows, columns, f);
}

// Turns the cursor into a rectangle of cells. A selection across cells gives its bounds; otherwise
// the cell holding the cursor is taken with its full span. Outside a table the range stays as
// constructed, which callers test with IsValid.
TCellRange SelectedCells(const QTextCursor& cursor)
{
    TCellRange range;
    QTextTable* table = cursor.currentTable();
    if (!table)
        return range;
    if (cursor.hasComplexSelection()) {
        cursor.selectedTableCells(&range.firstRow, &range.rows, &range.firstColumn, &range.columns);
        range.table = table;
        return range;
    }
    const QTextTableCell cell = table->cellAt(cursor.position());
    if (!cell.isValid())
        return range;
    range = {table, cell.row(), cell.rowSpan(), cell.column(), cell.columnSpan()};
    return range;
}

// Strips what makes a cell a question cell and keeps the rest of its formatting. The row and
// column may point anywhere inside a merged cell.
void MakeOrdinaryCell(QTextTable* table, int row, int column)
{
    QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid())
        return;
    QTextCharFormat f = cell.format();
    const QTextCharFormat old = f;
    for (int p : {int(RichProp::CellOptions), int(RichProp::CellChecked), int(RichProp::CellSelected),
             int(RichProp::CellControlled)})
        f.clearProperty(p);
    // The background goes only if the flag says that the cell's state painted it; a colour without
    // the flag stays.
    if (f.boolProperty(RichProp::CellStateFill)) {
        f.clearProperty(RichProp::CellStateFill);
        f.clearBackground();
    }
    // Skips the write when nothing changed, so that no needless undo entry is made.
    if (f != old)
        cell.setFormat(f);
    TRVTableCellData(table, cell.row(), cell.column()).Refresh();
}

// Gives the target the source's look while the target keeps its own question properties and spans.
// Nothing happens if both positions lie in the same merged cell.
void CopyCellAttributes(QTextTable* table, int fromRow, int fromColumn, int toRow, int toColumn)
{
    const QTextTableCell from = table->cellAt(fromRow, fromColumn);
    QTextTableCell to = table->cellAt(toRow, toColumn);
    if (!from.isValid() || !to.isValid() || from == to)
        return;
    constexpr int kQuestion[] = {RichProp::CellOptions, RichProp::CellChecked, RichProp::CellSelected,
        RichProp::CellControlled};
    const QTextCharFormat source = from.format(), target = to.format();
    QTextCharFormat f = source;
    for (int p : kQuestion)
        f.clearProperty(p);
    if (source.boolProperty(RichProp::CellStateFill)) {
        f.clearProperty(RichProp::CellStateFill);
        f.clearBackground();
    }
    // The strip's padding belongs to the source's kind.
    if (TRVTableCellData(table, from.row(), from.column()).IsQuestionCell())
        f.clearProperty(QTextFormat::TableCellLeftPadding);
    // The target's own kind and state go back in after the source's were cleared.
    for (int p : kQuestion)
        if (target.hasProperty(p))
            f.setProperty(p, target.property(p));
    // Spans are stored in the cell format, so the source's came along with the copy. Without this,
    // copying from a cell two columns wide would make a single cell claim two.
    f.setProperty(QTextFormat::TableCellRowSpan, to.rowSpan());
    f.setProperty(QTextFormat::TableCellColumnSpan, to.columnSpan());
    to.setFormat(f);
    TRVTableCellData(table, to.row(), to.column()).Refresh();
}

namespace {
void MakeOrdinaryArea(QTextTable* table, int firstRow, int rows, int firstColumn, int columns)
{
    for (int r = firstRow; r < firstRow + rows; ++r)
        for (int c = firstColumn; c < firstColumn + columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Handles a merged cell only at its top left position. A merged cell that starts
            // outside the area but reaches into it, as when rows are inserted through its middle,
            // is skipped and keeps its kind.
            if (cell.isValid() && cell.row() == r && cell.column() == c)
                MakeOrdinaryCell(table, r, c);
        }
}
} // namespace

bool InsertRows(QTextCursor& cursor, bool below, int count)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid() || count < 1)
        return false;
    // Adds as many rows as still fit: with room for 3, a request for 5 inserts 3. A full table
    // gives false.
    count = std::min(count, TRichLimits::MaxTableRows - range.table->rows());
    if (count < 1)
        return false;
    TEditBlock block(cursor);
    // For selected rows 2 and 3, inserting below starts at 4 and inserting above at 2.
    const int at = below ? range.firstRow + range.rows : range.firstRow;
    range.table->insertRows(at, count);
    // New cells take over the format of a cell already in the table, so question properties could
    // have come with it.
    MakeOrdinaryArea(range.table, at, count, 0, range.table->columns());
    return true;
}

bool InsertColumns(QTextCursor& cursor, bool right, int count)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid() || count < 1)
        return false;
    count = std::min(count, TRichLimits::MaxTableColumns - range.table->columns());
    if (count < 1)
        return false;
    TEditBlock block(cursor);
    QTextTable* table = range.table;
    const int at = right ? range.firstColumn + range.columns : range.firstColumn;
    QTextTableFormat tf = table->format();
    // Taken before the insertion, so the indices still match the old columns. An empty list means
    // that no column has a set width, and then none is added.
    QList<QTextLength> widths = tf.columnWidthConstraints();
    table->insertColumns(at, count);
    if (!widths.isEmpty()) {
        // The new columns get their neighbour's width.
        const QTextLength like = widths.value(std::clamp(at - (right ? 1 : 0), 0, int(widths.size()) - 1));
        for (int i = 0; i < count; ++i)
            widths.insert(std::min(at, int(widths.size())), like);
        // Read again because the format also holds the column count, which the insertion changed;
        // the earlier copy would bring back the old one.
        tf = table->format();
        tf.setColumnWidthConstraints(widths);
        table->setFormat(tf);
    }
    MakeOrdinaryArea(table, 0, table->rows(), at, count);
    return true;
}

bool DeleteTable(QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    TEditBlock block(cursor);
    QTextCursor c(cursor.document());
    // The selection takes in the marks just outside the first and last cell positions that bound
    // the table. Removing the text between them alone would empty the cells and leave the grid.
    c.setPosition(table->firstPosition() - 1);
    c.setPosition(table->lastPosition() + 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    cursor.setPosition(c.position());
    return true;
}

bool DeleteRows(QTextCursor& cursor)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid())
        return false;
    // A selection covering every row removes the table itself, along with its frame.
    if (range.rows >= range.table->rows())
        return DeleteTable(cursor);
    TEditBlock block(cursor);
    QTextTable* table = range.table;
    table->removeRows(range.firstRow, range.rows);
    // Puts the cursor in the row that moved up into the gap, or in the new last row: deleting rows
    // 3 and 4 of five leaves three, so it goes to row 2.
    cursor = table->cellAt(std::min(range.firstRow, table->rows() - 1), 0).firstCursorPosition();
    return true;
}

bool DeleteColumns(QTextCursor& cursor)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid())
        return false;
    if (range.columns >= range.table->columns())
        return DeleteTable(cursor);
    TEditBlock block(cursor);
    QTextTable* table = range.table;
    QTextTableFormat tf = table->format();
    QList<QTextLength> widths = tf.columnWidthConstraints();
    table->removeColumns(range.firstColumn, range.columns);
    if (!widths.isEmpty()) {
        // Both arguments are bounded because the list may be shorter than the table. With 2 widths
        // and a deletion from column 3, the start becomes 2 and the count 0, so nothing is
        // removed.
        widths.remove(std::min(range.firstColumn, int(widths.size())),
            std::clamp(int(widths.size()) - range.firstColumn, 0, range.columns));
        tf = table->format();
        tf.setColumnWidthConstraints(widths);
        table->setFormat(tf);
    }
    cursor = table->cellAt(0, std::min(range.firstColumn, table->columns() - 1)).firstCursorPosition();
    return true;
}

bool CanMergeCells(const QTextCursor& cursor)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid() || !cursor.hasComplexSelection())
        return false;
    const QTextTableCell first = range.table->cellAt(range.firstRow, range.firstColumn);
    // A single merged cell that already fills the whole range has nothing left to merge.
    return !(first.rowSpan() == range.rows && first.columnSpan() == range.columns);
}

bool MergeCells(QTextCursor& cursor)
{
    if (!CanMergeCells(cursor))
        return false;
    const TCellRange range = SelectedCells(cursor);
    TEditBlock block(cursor);
    range.table->mergeCells(range.firstRow, range.firstColumn, range.rows, range.columns);
    // Also drops the cell selection, whose old corners now lie in one cell.
    cursor = range.table->cellAt(range.firstRow, range.firstColumn).firstCursorPosition();
    return true;
}

bool CanSplitCell(const QTextCursor& cursor)
{
    QTextTable* table = cursor.currentTable();
    if (!table || cursor.hasComplexSelection())
        return false;
    const QTextTableCell cell = table->cellAt(cursor.position());
    return cell.isValid() && (cell.rowSpan() > 1 || cell.columnSpan() > 1);
}

bool SplitCell(QTextCursor& cursor)
{
    if (!CanSplitCell(cursor))
        return false;
    QTextTable* table = cursor.currentTable();
    const QTextTableCell cell = table->cellAt(cursor.position());
    // The old spans must be read before the split, since afterwards the cell reports 1 by 1 and
    // the loop below couldn't find the cells split off.
    const int row = cell.row(), column = cell.column(), rows = cell.rowSpan(), columns = cell.columnSpan();
    TEditBlock block(cursor);
    table->splitCell(row, column, 1, 1);
    // The first cell keeps what it was; the cells split off are ordinary.
    for (int r = row; r < row + rows; ++r)
        for (int c = column; c < column + columns; ++c)
            if (r != row || c != column)
                MakeOrdinaryCell(table, r, c);
    return true;
}

// Widens the current range to the wanted cells and selects from the top left cell to the bottom
// right one. With the cursor in row 2 of a four-column table, Rows selects columns 0 to 3 of that
// row.
bool SelectInTable(QTextCursor& cursor, TTableSelect what)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid())
        return false;
    QTextTable* table = range.table;
    // Corners are inclusive here, while the range holds a start and a count.
    int r0 = range.firstRow, r1 = range.firstRow + range.rows - 1;
    int c0 = range.firstColumn, c1 = range.firstColumn + range.columns - 1;
    switch (what) {
    case TTableSelect::Table: r0 = 0; c0 = 0; r1 = table->rows() - 1; c1 = table->columns() - 1; break;
    case TTableSelect::Rows: c0 = 0; c1 = table->columns() - 1; break;
    case TTableSelect::Columns: r0 = 0; r1 = table->rows() - 1; break;
    // Selects the contents of the range's first cell as ordinary text, so it returns before the
    // corner logic.
    case TTableSelect::Cell: {
        const QTextTableCell cell = table->cellAt(range.firstRow, range.firstColumn);
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return true;
    }
    }
    const QTextTableCell first = table->cellAt(r0, c0), last = table->cellAt(r1, c1);
    // Ends in two different cells make a selection of cells; a one-cell result is a text selection
    // within that cell.
    if (first == last) {
        cursor.setPosition(first.firstPosition());
        cursor.setPosition(first.lastPosition(), QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(first.firstPosition());
        cursor.setPosition(last.lastPosition(), QTextCursor::KeepAnchor);
    }
    return true;
}

// Calls visit with the table, row, column and whether this is the first cell, until it returns
// false. The result counts the cells visited, including the one that stopped the loop. The range
// is fixed beforehand, so visit must not add or remove rows or columns.
int ForEachSelectedCell(QTextCursor& cursor, const std::function<bool(QTextTable*, int, int, bool)>& visit)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid())
        return 0;
    TEditBlock block(cursor);
    int count = 0;
    for (const TRVTableCellData& cell : TRVTableItemInfo(range.table).Cells()) {
        if (!range.Contains(cell.Row(), cell.Column()))
            continue;
        ++count;
        if (!visit(range.table, cell.Row(), cell.Column(), count == 1))
            break;
    }
    return count;
}

namespace {
void ChangeCellFormats(QTextCursor& cursor, const std::function<void(QTextTableCellFormat&)>& change)
{
    ForEachSelectedCell(cursor, [&](QTextTable* table, int row, int column, bool) {
        QTextTableCell cell = table->cellAt(row, column);
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        change(f);
        cell.setFormat(f);
        return true;
    });
}

// Ties one side's bit to the format properties holding its width, style and brush, so that setting
// and testing borders share one table.
struct TSide {
    int bit;
    int width, style, brush;
};
constexpr TSide kSides[] = {
    {RichProp::BorderLeft, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
        QTextFormat::TableCellLeftBorderBrush},
    {RichProp::BorderTop, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
        QTextFormat::TableCellTopBorderBrush},
    {RichProp::BorderRight, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
        QTextFormat::TableCellRightBorderBrush},
    {RichProp::BorderBottom, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
        QTextFormat::TableCellBottomBorderBrush},
};
} // namespace

void SetCellVAlign(QTextCursor& cursor, QTextCharFormat::VerticalAlignment alignment)
{
    ChangeCellFormats(cursor, [&](QTextTableCellFormat& f) {
        if (alignment == QTextCharFormat::AlignNormal)
            f.clearProperty(QTextFormat::TextVerticalAlignment);
        else
            f.setVerticalAlignment(alignment);
    });
}

void SetCellBorders(QTextCursor& cursor, int sides, bool on)
{
    if (on && cursor.currentTable()) {
        // Borders of single cells show only where the table's borders collapse.
        QTextTable* table = cursor.currentTable();
        QTextTableFormat tf = table->format();
        if (!tf.borderCollapse()) {
            tf.setBorderCollapse(true);
            table->setFormat(tf);
        }
    }
    ChangeCellFormats(cursor, [&](QTextTableCellFormat& f) {
        for (const TSide& s : kSides) {
            if (!(sides & s.bit))
                continue;
            // Sides not asked for keep their border. Switching off stores a zero width and no
            // style explicitly, instead of leaving the side unset.
            f.setProperty(s.width, on ? 1.0 : 0.0);
            if (on) {
                f.setProperty(s.style, int(QTextFrameFormat::BorderStyle_Solid));
                f.setProperty(s.brush, QBrush(Qt::black));
            } else {
                f.setProperty(s.style, int(QTextFrameFormat::BorderStyle_None));
                f.clearProperty(s.brush);
            }
        }
    });
}

// Switches the borders off only if every requested side of every selected cell shows one; a single
// missing side switches them on everywhere.
void ToggleCellBorders(QTextCursor& cursor, int sides)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid())
        return;
    bool allOn = true;
    for (const TRVTableCellData& cell : TRVTableItemInfo(range.table).Cells()) {
        if (!range.Contains(cell.Row(), cell.Column()))
            continue;
        const QTextCharFormat f = cell.Cell().format();
        for (const TSide& s : kSides)
            if ((sides & s.bit)
                && !(f.doubleProperty(s.width) > 0
                    && f.intProperty(s.style) != int(QTextFrameFormat::BorderStyle_None)))
                allOn = false;
    }
    SetCellBorders(cursor, sides, !allOn);
}

void SetCellColour(QTextCursor& cursor, const QColor& colour)
{
    ForEachSelectedCell(cursor, [&](QTextTable* table, int row, int column, bool) {
        TRVTableCellData(table, row, column).SetOwnColour(colour);
        return true;
    });
}

bool SetCellKind(QTextCursor& cursor, int kind)
{
    const TCellRange range = SelectedCells(cursor);
    if (!range.IsValid() || kind < rvcRadio || kind > rvcmulti)
        return false;
    // Spans both the change of kind and the radio adjustment after it, so one undo reverts them
    // together.
    TEditBlock block(cursor);
    ForEachSelectedCell(cursor, [&](QTextTable* table, int row, int column, bool) {
        TRVTableCellData(table, row, column).SetCellOptions(trvcelloptions(kind));
        return true;
    });
    // Comes last because the check covers the table as a whole and needs each cell to have its
    // final kind.
    TRVTableItemInfo(range.table).EnsureOneRadioSelected();
    return true;
}

// Find and replace ---------------------------------------------------------------------

bool FindText(QTextCursor& cursor, const QString& text, QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return false;
    // Searching starts beyond the current selection, so repeated calls step from match to match.
    // It does not wrap around at the end, and a failed search leaves the cursor where it was.
    const QTextCursor found = cursor.document()->find(text, cursor, flags);
    if (found.isNull())
        return false;
    cursor = found;
    return true;
}

int ReplaceAll(QTextDocument& doc, const QString& text, const QString& replacement, QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return 0;
    // The loop runs from the start of the document onwards; searching backwards from position 0
    // would find nothing.
    flags &= ~QTextDocument::FindBackward;
    QTextCursor cursor(&doc);
    TEditBlock block(cursor);
    int count = 0;
    // After insertText the cursor stands behind the replacement, so replaced text is not searched
    // again. Replacing "a" with "aa" in "aaa" therefore ends after 3 replacements.
    for (QTextCursor found = doc.find(text, 0, flags); !found.isNull(); found = doc.find(text, found, flags)) {
        found.insertText(replacement);
        ++count;
    }
    return count;
}

// Meant to be called repeatedly: the first call finds a match, and the next replaces it and finds
// another. The result says whether a further match was found, so replacing the last one returns
// false.
bool ReplaceNext(QTextCursor& cursor, const QString& text, const QString& replacement, QTextDocument::FindFlags flags)
{
    if (text.isEmpty())
        return false;
    const Qt::CaseSensitivity cs = flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Replaces only a selection that equals the search text under the same case rule, so text the
    // user selected for another purpose is not overwritten.
    if (cursor.hasSelection() && cursor.selectedText().compare(text, cs) == 0)
        cursor.insertText(replacement);
    return FindText(cursor, text, flags);
}

} // namespace RichEdit
