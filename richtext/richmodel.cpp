/*
 * Turns a parsed tree of blocks, tables and cells into the content of a document. TRichFrame keeps
 * tables separated by blocks, and ExistingCells works out which positions remain after merging,
 * both for readers and for the builder. BuildRichDocument empties the document, registers the
 * pictures and then lets TBuilder walk the tree with one cursor, going from Frame to Block or
 * Table and from each cell back into Frame. The list map and the control counter live in the
 * builder, so they run through nested tables as well.
 */
#include "richtext/richmodel.h"

#include <map>

#include <QTextBlock>
#include <QTextList>
#include <QTextCursor>
#include <QTextTable>
#include <QWidget>

#include "richtext/questioncells.h"
#include "richtext/richdocument.h"

TRichBlock& TRichFrame::AddBlock()
{
    items.push_back({std::make_unique<TRichBlock>(), nullptr});
    return *items.back().block;
}

TRichTable& TRichFrame::AddTable()
{
    // A table may not open the frame or follow another table, so a block is put in between: two
    // calls on an empty frame give block, table, block, table.
    if (items.empty() || items.back().table)
        AddBlock();
    items.push_back({nullptr, std::make_unique<TRichTable>()});
    return *items.back().table;
}

void TRichFrame::Normalise()
{
    // An empty frame gets one block, and so does one that ends in a table. Cells follow the same
    // rule, so the call descends into them.
    if (items.empty() || items.back().table)
        AddBlock();
    for (TItem& item : items)
        if (item.table)
            for (TRichCell& cell : item.table->cells)
                cell.content.Normalise();
}

bool MergeFits(qint64 rows, qint64 columns, qint64 row, qint64 column, qint64 rowSpan, qint64 columnSpan)
{
    // The end may equal the table size: in 3 rows a merge from row 1 over 2 rows fits (1 + 2 = 3),
    // one from row 2 does not (2 + 2 = 4).
    return row >= 0 && column >= 0 && rowSpan >= 1 && columnSpan >= 1 && row + rowSpan <= rows
        && column + columnSpan <= columns;
}

bool ExistingCells(int rows, int columns, const std::vector<QRect>& merges, std::vector<std::pair<int, int>>& cells)
{
    // Filled only after all merges have passed, so the list is empty whenever the answer is false.
    cells.clear();
    if (rows <= 0 || columns <= 0)
        return false;
    // Each position: -1 free, else the index of the merge that covers it.
    std::vector<int> owner(size_t(rows) * size_t(columns), -1);
    for (size_t m = 0; m < merges.size(); ++m) {
        const QRect& r = merges[m];
        // The far corner in 64 bits: a rectangle built from wild values has a width
        // that overflows an int.
        if (!MergeFits(rows, columns, r.top(), r.left(), qint64(r.bottom()) - r.top() + 1,
                qint64(r.right()) - r.left() + 1))
            return false;
        for (int y = r.y(); y < r.y() + r.height(); ++y)
            for (int x = r.x(); x < r.x() + r.width(); ++x) {
                int& o = owner[size_t(y) * size_t(columns) + size_t(x)];
                // A position that already has an owner means two merges overlap.
                if (o != -1)
                    return false;
                o = int(m);
            }
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const int o = owner[size_t(y) * size_t(columns) + size_t(x)];
            // A covered position counts only where it is the top left corner of its merge. In a 2
            // by 2 table with the top row merged, the result is (0,0), (1,0), (1,1).
            if (o == -1 || (merges[size_t(o)].x() == x && merges[size_t(o)].y() == y))
                cells.emplace_back(y, x);
        }
    return true;
}

namespace {
struct TBuilder {
    TRichDocument& doc;
    const TRichLoadHooks* hooks;
    int itemNo = 0;
    std::map<int, QTextList*> lists;

    // Paragraphs stored with one list id join one list.
    void ListBlock(QTextCursor& cursor, QTextBlockFormat f)
    {
        // The id, style and indent only carry the list through the tree. They are taken off the
        // format before it is set, as the QTextList holds them from then on.
        const int id = f.intProperty(RichProp::ListId);
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::Style(f.intProperty(RichProp::ListStyle)));
        lf.setIndent(f.intProperty(RichProp::ListIndent));
        for (int p : {int(RichProp::ListStyle), int(RichProp::ListIndent), int(RichProp::ListId)})
            f.clearProperty(p);
        cursor.setBlockFormat(f);
        // The first paragraph with an id creates the list, and its style and indent count; later
        // ones join it whatever they carry.
        const auto it = lists.find(id);
        if (it != lists.end())
            it->second->add(cursor.block());
        else
            lists[id] = cursor.createList(lf);
    }

    // firstInCell: the paragraph mark before it is the cell's own, set with the cell.
    void Block(QTextCursor& cursor, const TRichBlock& block, bool firstInCell)
    {
        if (block.blockFormat.hasProperty(RichProp::ListStyle))
            ListBlock(cursor, block.blockFormat);
        else
            cursor.setBlockFormat(block.blockFormat);
        // A cell's first paragraph mark holds the cell's format, which Table sets when the content
        // is in.
        if (!firstInCell)
            cursor.setBlockCharFormat(block.blockCharFormat);
        for (const TRichFragment& f : block.fragments) {
            switch (f.kind) {
            case TRichFragment::Text:
                if (!f.text.isEmpty())
                    cursor.insertText(f.text, f.format);
                break;
            case TRichFragment::Image:
                // One object replacement character with an image format is how Qt holds a picture
                // in text. A name the document does not know is left out.
                if (f.format.isImageFormat() && doc.HasImage(f.format.toImageFormat().name()))
                    cursor.insertText(QString(QChar::ObjectReplacementCharacter), f.format);
                break;
            case TRichFragment::Control: {
                const TControlClass* c = FindControlClass(f.controlClass);
                if (!c)
                    break;
                QWidget* w = c->create();
                if (!w)
                    break;
                c->load(w, f.controlProperties);
                // The insertion may return null, so the result replaces w. Only inserted controls
                // reach the hook and raise itemNo; the first one gets 0.
                w = doc.InsertControlWidget(cursor, f.controlClass, w, f.format);
                if (w && hooks && hooks->controlLoaded)
                    hooks->controlLoaded(w, f.controlClass, itemNo);
                if (w)
                    ++itemNo;
                break;
            }
            }
        }
    }

    // cursor stands in the first (empty) block of the frame to fill.
    void Frame(QTextCursor& cursor, const TRichFrame& frame, bool inCell)
    {
        bool first = true;
        bool afterTable = false;
        for (const TRichFrame::TItem& item : frame.items) {
            if (item.block) {
                // Qt keeps a block behind every table and Table leaves the cursor in it. Another
                // insertBlock there would add an empty paragraph.
                if (!first && !afterTable)
                    cursor.insertBlock();
                Block(cursor, *item.block, first && inCell);
                afterTable = false;
            } else if (item.table) {
                Table(cursor, *item.table);
                afterTable = true;
            }
            first = false;
        }
    }

    void Table(QTextCursor& cursor, const TRichTable& t)
    {
        std::vector<std::pair<int, int>> existing;
        if (!ExistingCells(t.rows, t.columns, t.merges, existing) || existing.size() != t.cells.size())
            return; // readers check this; a table that does not add up is left out
        QTextTableFormat format = t.format;
        format.clearProperty(QTextFormat::TableColumns);
        QTextTable* table = cursor.insertTable(t.rows, t.columns, format);
        for (const QRect& m : t.merges)
            if (m.width() > 1 || m.height() > 1)
                table->mergeCells(m.y(), m.x(), m.height(), m.width());
        for (const TRichCell& c : t.cells) {
            QTextTableCell cell = table->cellAt(c.row, c.column);
            if (!cell.isValid())
                continue;
            // The spans are part of the cell's format, and setFormat replaces that format as a
            // whole. They are read here and put back below, or a merged cell would lose its size.
            const int rowSpan = cell.rowSpan(), columnSpan = cell.columnSpan();
            QTextCursor inCell = cell.firstCursorPosition();
            Frame(inCell, c.content, true);
            // The cell's format is the character format of its first paragraph
            // mark: it is set after the content.
            cell = table->cellAt(c.row, c.column);
            QTextTableCellFormat f = c.format;
            f.setTableCellRowSpan(rowSpan);
            f.setTableCellColumnSpan(columnSpan);
            cell.setFormat(f);
        }
        TRVTableItemInfo(table).Refresh();
        // The last position is still inside the last cell; one block further is the paragraph
        // behind the table, where Frame goes on.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        if (hooks && hooks->tableInserted)
            hooks->tableInserted(table);
    }
};
} // namespace

void BuildRichDocument(TRichDocument& doc, const TRichTree& tree, const TRichLoadHooks* hooks)
{
    doc.ClearAll();
    doc.RegisterHandlers();
    // The pictures must be known before the text is built, because Block asks HasImage for each
    // one.
    for (const auto& [name, bytes] : tree.images)
        doc.AddImageNamed(name, bytes);
    TBuilder builder{doc, hooks};
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    builder.Frame(cursor, tree.root, false);
    doc.SetBackgroundPicture(tree.pageFormat.stringProperty(RichProp::BackgroundImage),
        tree.pageFormat.intProperty(RichProp::BackgroundMode));
    doc.SetPageColor(tree.pageFormat.hasProperty(RichProp::PageColor)
            ? tree.pageFormat.brushProperty(RichProp::PageColor).color()
            : QColor());
    cursor.endEditBlock();
}
