/*
 * Keeps the question values of table cells in the cell formats and derives the left padding, the
 * green or red fill, the answer counts and the painted marks from them. A cell object holds just a
 * table pointer and a position and fetches the Qt cell anew when asked, so it survives format
 * changes but not inserted or removed rows. Setters store a value and then call Refresh to rewrite
 * padding and fill; a change of reading mode needs a Refresh of its own. Painting and hit testing
 * both take their rectangles from LayoutCellGeometry, so they agree on where a cell lies.
 */
#include "richtext/questioncells.h"

#include <algorithm>
#include <map>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "richtext/richdocument.h"

namespace {
// A document that is not a TRichDocument has no mode to ask and counts as being read, so its
// controlled cells can take a fill.
bool DocumentReading(const QTextTable* table)
{
    const auto* doc = qobject_cast<const TRichDocument*>(table->document());
    return doc ? doc->ReadingMode() : true;
}

// The right/wrong colour a cell calls for in reading mode; invalid for none.
QColor StateColour(trvcelloptions kind, bool checked, bool selected, bool controlled)
{
    if (!controlled)
        return QColor();
    // A radio cell takes a colour only when it was chosen. With the key on B and the choice on A,
    // A turns red and B stays without a fill.
    if (kind == rvcRadio) {
        if (selected && checked)
            return QColor::fromRgb(QuestionRightColour);
        if (selected)
            return QColor::fromRgb(QuestionWrongColour);
        return QColor();
    }
    // A tick cell is right when both flags agree, so one that is neither in the key nor ticked
    // turns green too. A ranked-choice cell falls through and gets no fill.
    if (kind == rvcCheck)
        return QColor::fromRgb(checked == selected ? QuestionRightColour : QuestionWrongColour);
    return QColor();
}
} // namespace

TRVTableCellData::TRVTableCellData(QTextTable* table, int row, int column)
    : m_table(table)
{
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(row, column);
    // cellAt answers for a covered position with the merged cell. If (0,0) spans two columns,
    // asking for (0,1) returns a cell with column 0, the comparison fails and the object becomes
    // invalid, so a merged cell is never handled twice under two positions.
    if (cell.isValid() && cell.row() == row && cell.column() == column) {
        m_row = row;
        m_column = column;
    } else {
        m_table = nullptr;
    }
}

bool TRVTableCellData::IsValid() const
{
    // The position is looked up again, because the table may have shrunk since the object was
    // made.
    return m_table && Cell().isValid();
}

QTextTableCell TRVTableCellData::Cell() const
{
    return m_table ? m_table->cellAt(m_row, m_column) : QTextTableCell();
}

// Needs a valid cell: this reader and the three flag readers ask for the format without testing
// the cell first, unlike the setters. Code that starts from an arbitrary position calls IsValid
// before them.
trvcelloptions TRVTableCellData::rvcelloptions() const
{
    const QTextCharFormat f = Cell().format();
    // The test cannot be dropped: intProperty gives 0 for an absent property, and 0 is rvcRadio,
    // so every ordinary cell would turn into a radio cell.
    if (!f.hasProperty(RichProp::CellOptions))
        return rvcCDefault;
    const int v = f.intProperty(RichProp::CellOptions);
    // A stored number outside 0 to 3 is treated as an ordinary cell instead of being cast to a
    // kind that no switch knows.
    return v >= 0 && v <= 3 ? trvcelloptions(v) : rvcCDefault;
}

bool TRVTableCellData::rvchecked() const
{
    return Cell().format().boolProperty(RichProp::CellChecked);
}

bool TRVTableCellData::rvselected() const
{
    return Cell().format().boolProperty(RichProp::CellSelected);
}

bool TRVTableCellData::RVcontrolled() const
{
    return Cell().format().boolProperty(RichProp::CellControlled);
}

void TRVTableCellData::setFlag(int property, bool value)
{
    QTextTableCell cell = Cell();
    // An unchanged value ends here, without a format change or a Refresh. Setting a flag again is
    // therefore no way to force the fill up to date; Refresh has to be called for that.
    if (!cell.isValid() || cell.format().boolProperty(property) == value)
        return;
    QTextCharFormat f = cell.format();
    // Off is stored by removing the property, which boolProperty later reads back as false.
    if (value)
        f.setProperty(property, true);
    else
        f.clearProperty(property);
    cell.setFormat(f);
    // Refresh reads the flags back from the document, so it has to follow setFormat. It writes
    // through setFormat itself and not through this method, so the two do not call each other
    // endlessly.
    Refresh();
}

// Changes the kind alone: the checked, selected and controlled flags stay in the format and count
// again if the cell gets another question kind later.
void TRVTableCellData::SetCellOptions(trvcelloptions kind)
{
    QTextTableCell cell = Cell();
    if (!cell.isValid())
        return;
    QTextCharFormat f = cell.format();
    if (kind == rvcCDefault)
        f.clearProperty(RichProp::CellOptions);
    else
        f.setProperty(RichProp::CellOptions, int(kind));
    cell.setFormat(f);
    Refresh();
}

void TRVTableCellData::SetChecked(bool value)
{
    setFlag(RichProp::CellChecked, value);
}

void TRVTableCellData::SetSelected(bool value)
{
    setFlag(RichProp::CellSelected, value);
}

void TRVTableCellData::SetControlled(bool value)
{
    setFlag(RichProp::CellControlled, value);
}

QColor TRVTableCellData::OwnColour() const
{
    const QTextCharFormat f = Cell().format();
    // A background marked with CellStateFill was put there by Refresh, so it is reported as no
    // colour even though the cell shows green or red.
    if (f.boolProperty(RichProp::CellStateFill) || !f.hasProperty(QTextFormat::BackgroundBrush))
        return QColor();
    const QBrush b = f.background();
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

void TRVTableCellData::SetOwnColour(const QColor& colour)
{
    QTextTableCell cell = Cell();
    if (!cell.isValid())
        return;
    QTextCharFormat f = cell.format();
    // The mark goes first, so that Refresh takes the new brush for the cell's own colour and
    // leaves it alone. With an invalid colour the brush goes as well, and Refresh may then put a
    // right or wrong fill in its place.
    f.clearProperty(RichProp::CellStateFill);
    if (colour.isValid())
        f.setBackground(colour);
    else
        f.clearBackground();
    cell.setFormat(f);
    Refresh();
}

void TRVTableCellData::Refresh() const
{
    QTextTableCell cell = Cell();
    if (!cell.isValid())
        return;
    const QTextCharFormat old = cell.format();
    QTextTableCellFormat f = old.toTableCellFormat();
    // The kind decides the left padding. With a table padding of 4 a question cell gets 4 + 25 =
    // 29. When it becomes ordinary again, a stored 29 is recognised as the strip's and removed,
    // while an own padding of 10 is kept.
    const trvcelloptions kind = rvcelloptions();

    // The content of a question cell starts right of its mark strip.
    if (kind != rvcCDefault)
        f.setLeftPadding(m_table->format().cellPadding() + QuestionMarkStrip);
    else if (f.hasProperty(QTextFormat::TableCellLeftPadding)
        && qFuzzyCompare(f.leftPadding(), m_table->format().cellPadding() + QuestionMarkStrip))
        f.clearProperty(QTextFormat::TableCellLeftPadding); // the strip's, not an own padding

    // A right/wrong fill only where the cell has no colour of its own, and only
    // while the document is read.
    const bool stateFill = old.boolProperty(RichProp::CellStateFill);
    // CellStateFill tells the two sorts of background apart. Without it a green fill from one
    // Refresh would pass for the cell's own colour in the next one and would stay after the
    // pupil's answers are cleared.
    const bool ownColour = !stateFill && old.hasProperty(QTextFormat::BackgroundBrush)
        && old.background().style() != Qt::NoBrush;
    if (!ownColour) {
        const QColor fill = DocumentReading(m_table)
            ? StateColour(kind, rvchecked(), rvselected(), RVcontrolled())
            : QColor();
        if (fill.isValid()) {
            // Brush and mark are set together and cleared together, so a marked cell has a fill
            // that may be replaced.
            f.setBackground(fill);
            f.setProperty(RichProp::CellStateFill, true);
        } else {
            f.clearBackground();
            f.clearProperty(RichProp::CellStateFill);
        }
    }
    // Writing an equal format would still count as a change of the document, so a Refresh that
    // finds nothing to do leaves the document untouched.
    if (f != old)
        cell.setFormat(f);
}

QList<TRVTableCellData> TRVTableItemInfo::Cells() const
{
    QList<TRVTableCellData> cells;
    if (!m_table)
        return cells;
    for (int r = 0; r < m_table->rows(); ++r)
        for (int c = 0; c < m_table->columns(); ++c) {
            const QTextTableCell cell = m_table->cellAt(r, c);
            // Only the top-left position of a merged cell reports its own row and column, so each
            // cell enters the list once.
            if (cell.row() == r && cell.column() == c)
                cells.append(TRVTableCellData(m_table, r, c));
        }
    return cells;
}

TRVTableCellData TRVTableItemInfo::CellAt(int row, int column) const
{
    return TRVTableCellData(m_table, row, column);
}

void TRVTableItemInfo::ClearPupilAnswers()
{
    for (TRVTableCellData& cell : Cells()) {
        cell.SetSelected(false);
        cell.SetControlled(false);
    }
}

void TRVTableItemInfo::MarkControlled()
{
    for (TRVTableCellData& cell : Cells())
        cell.SetControlled(true);
}

// Adds to the caller's counts without resetting them, so one pair can run over several tables.
// Ranked-choice cells are not counted.
bool TRVTableItemInfo::CheckAnswers(int& rightCount, int& wrongCount) const
{
    bool hasRadio = false, radioChosen = false, radioRight = true;
    for (const TRVTableCellData& cell : Cells()) {
        switch (cell.rvcelloptions()) {
        case rvcCheck:
            if (cell.rvselected() == cell.rvchecked())
                ++rightCount;
            else
                ++wrongCount;
            break;
        case rvcRadio:
            hasRadio = true;
            radioChosen = radioChosen || cell.rvselected();
            // The radio answer is right only if every radio cell has matching flags. Key on B and
            // choice on B adds one right. Key on B and no choice adds one wrong and makes the
            // method return false.
            radioRight = radioRight && cell.rvselected() == cell.rvchecked();
            break;
        default:
            break;
        }
    }
    if (hasRadio) {
        if (radioRight)
            ++rightCount;
        else
            ++wrongCount;
    }
    return !hasRadio || radioChosen;
}

void TRVTableItemInfo::ClearRadioSelection()
{
    for (TRVTableCellData& cell : Cells())
        if (cell.rvcelloptions() == rvcRadio && cell.rvselected())
            cell.SetSelected(false);
}

// Takes in tick and ranked-choice cells as well as radio cells. The selection is cleared only
// where the cell was in the key.
void TRVTableItemInfo::ClearAnswerKey()
{
    for (TRVTableCellData& cell : Cells())
        if (cell.IsQuestionCell() && cell.rvchecked()) {
            cell.SetChecked(false);
            cell.SetSelected(false);
        }
}

void TRVTableItemInfo::EnsureOneRadioSelected()
{
    bool hasRadio = false, chosen = false;
    TRVTableCellData first;
    for (TRVTableCellData& cell : Cells()) {
        if (cell.rvcelloptions() != rvcRadio)
            continue;
        if (!hasRadio)
            first = cell;
        hasRadio = true;
        if (cell.rvselected()) {
            // The first selected radio cell in reading order wins, and later ones lose their
            // selection.
            if (chosen)
                cell.SetSelected(false);
            chosen = true;
        }
    }
    // Without a selection the first radio cell is put in the key and selected, so three fresh
    // radio cells end up with the first one marked in both modes. A table without radio cells is
    // left as it is.
    if (hasRadio && !chosen) {
        first.SetChecked(true);
        first.SetSelected(true);
    }
}

bool TRVTableItemInfo::IsNotRankedChoiceCell(int row, int column) const
{
    if (!m_table || row < 0 || column < 0 || row >= m_table->rows() || column >= m_table->columns())
        return true;
    // A covered position is led back to its merged cell here, whereas CellAt would return an
    // invalid cell for it. Positions outside the table were answered with true above.
    const QTextTableCell cell = m_table->cellAt(row, column);
    return TRVTableCellData(m_table, cell.row(), cell.column()).rvcelloptions() != rvcmulti;
}

bool TRVTableItemInfo::HasQuestionCells() const
{
    for (const TRVTableCellData& cell : Cells())
        if (cell.IsQuestionCell())
            return true;
    return false;
}

TRVTableItemInfo::TPress TRVTableItemInfo::MouseDownOnCell(int row, int column, qreal x, bool editingMode) const
{
    TRVTableCellData cell(m_table, row, column);
    // IsValid has to come first, since reading the kind needs a valid cell. A press on an ordinary
    // cell is not consumed and goes on to the caller.
    if (!cell.IsValid() || !cell.IsQuestionCell())
        return {};
    const trvcelloptions kind = cell.rvcelloptions();
    if (kind == rvcmulti) {
        // Anywhere in the cell, in either mode, checked or not.
        if (cell.rvchecked()) {
            cell.SetChecked(false);
            cell.SetSelected(false);
        } else {
            // A row holds at most one marked ranked-choice cell after a press: pressing column 3
            // clears column 1 of the same row and leaves other rows alone. Both flags move
            // together, so the mark looks the same in editing and reading mode.
            for (TRVTableCellData& other : Cells())
                if (other.Row() == cell.Row() && other.rvcelloptions() == rvcmulti && other.rvchecked()) {
                    other.SetChecked(false);
                    other.SetSelected(false);
                }
            cell.SetChecked(true);
            cell.SetSelected(true);
        }
        return {true, true};
    }
    // Radio and tick cells react only from 0 up to but not including 25 pixels. A press at 24.9
    // hits the mark, and one at 25 goes on to the text.
    if (x < 0 || x >= QuestionMarkStrip)
        return {};
    if (kind == rvcRadio) {
        if (editingMode) {
            if (cell.rvchecked()) {
                cell.SetChecked(false);
                cell.SetSelected(false);
                return {true, false};
            }
            // The key is cleared before this cell is set, otherwise its own fresh mark would be
            // wiped too. The temporary object is needed because this method is const and the
            // clearing one is not.
            TRVTableItemInfo(m_table).ClearAnswerKey();
            cell.SetSelected(true);
            cell.SetChecked(true);
            return {true, true};
        }
        if (cell.RVcontrolled() || cell.rvselected())
            return {true, false}; // a chosen radio cell is not unchosen by a second press
        TRVTableItemInfo(m_table).ClearRadioSelection();
        cell.SetSelected(true);
        return {true, true};
    }
    // Tick cell.
    if (editingMode) {
        // The selection follows the key while editing, so the cell shows the same mark after a
        // switch to reading mode.
        const bool key = !cell.rvchecked();
        cell.SetChecked(key);
        cell.SetSelected(key);
    } else if (!cell.RVcontrolled()) {
        cell.SetSelected(!cell.rvselected());
    }
    return {true, true};
}

QString TRVTableItemInfo::Hint() const
{
    return m_table ? m_table->format().stringProperty(RichProp::TableHint) : QString();
}

void TRVTableItemInfo::SetHint(const QString& hint)
{
    if (!m_table)
        return;
    QTextTableFormat f = m_table->format();
    if (hint.isEmpty())
        f.clearProperty(RichProp::TableHint);
    else
        f.setProperty(RichProp::TableHint, hint);
    m_table->setFormat(f);
}

void TRVTableItemInfo::Refresh() const
{
    for (const TRVTableCellData& cell : Cells())
        cell.Refresh();
}

// Does nothing for a document that is not a TRichDocument, as only that type lists its tables.
void RefreshQuestionCells(QTextDocument* doc)
{
    auto* rich = qobject_cast<TRichDocument*>(doc);
    if (!rich)
        return;
    for (QTextTable* table : rich->Tables())
        TRVTableItemInfo(table).Refresh();
}

// Geometry -------------------------------------------------------------------

namespace {
qreal PaddingOf(const QTextTableCellFormat& f, const QTextTableFormat& tf, int property)
{
    return f.hasProperty(property) ? f.doubleProperty(property) : tf.cellPadding();
}
} // namespace

// Works in two passes. The first estimates each cell from its text blocks and paddings and
// collects the outermost edges per row and column; the second gives the cells those shared edges,
// so a cell with little text is as tall as its row.
QList<TCellGeometry> LayoutCellGeometry(QTextTable* table)
{
    QList<TCellGeometry> out;
    if (!table)
        return out;
    QTextDocument* doc = table->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const QTextTableFormat tf = table->format();
    struct TRaw {
        int r, c, rs, cs;
        QRectF rect;
    };
    std::vector<TRaw> raw;
    const int rows = table->rows(), cols = table->columns();
    // The start values lie beyond any real coordinate, so the first min or max replaces them. The
    // second pass compares with 1e299 to see whether an edge was ever set.
    std::vector<qreal> colLeft(cols, 1e300), colRight(cols, -1e300), rowTop(rows, 1e300), rowBottom(rows, -1e300);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            // The layout reports blocks after a nested table at a wrong place:
            // the first block gives the cell's left, right and top, the last one
            // its bottom only when the cell holds no table.
            bool nested = false;
            for (auto it = cell.begin(); !it.atEnd() && !nested; ++it)
                nested = it.currentFrame() != nullptr;
            const QTextBlock first = cell.firstCursorPosition().block();
            const QTextBlock last = nested ? first : cell.lastCursorPosition().block();
            const QRectF fr = layout->blockBoundingRect(first);
            const QRectF lr = layout->blockBoundingRect(last);
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            // A block's rectangle starts at the origin of its lines (margins and
            // indents lie inside); its lines end at the content's right edge less
            // the right margin.
            const qreal contentRight = fr.left() + first.layout()->boundingRect().right() + first.blockFormat().rightMargin();
            const qreal left = fr.left() - PaddingOf(f, tf, QTextFormat::TableCellLeftPadding);
            const qreal right = contentRight + PaddingOf(f, tf, QTextFormat::TableCellRightPadding);
            const qreal top = fr.top() - PaddingOf(f, tf, QTextFormat::TableCellTopPadding);
            const qreal bottom = lr.bottom() + PaddingOf(f, tf, QTextFormat::TableCellBottomPadding);
            const int rs = cell.rowSpan(), cs = cell.columnSpan();
            raw.push_back({r, c, rs, cs, QRectF(QPointF(left, top), QPointF(right, bottom))});
            colLeft[c] = std::min(colLeft[c], left);
            // A merged cell says nothing about the edges inside it. One that starts in column 1
            // and spans 2 sets the left edge of column 1 and the right edge of column 2.
            colRight[c + cs - 1] = std::max(colRight[c + cs - 1], right);
            rowTop[r] = std::min(rowTop[r], top);
            rowBottom[r + rs - 1] = std::max(rowBottom[r + rs - 1], bottom);
        }
    for (const TRaw& cell : raw) {
        // An edge nobody reported falls back to the cell's own estimate.
        const qreal l = colLeft[cell.c] < 1e299 ? colLeft[cell.c] : cell.rect.left();
        const qreal rr = colRight[cell.c + cell.cs - 1] > -1e299 ? colRight[cell.c + cell.cs - 1] : cell.rect.right();
        const qreal t = rowTop[cell.r] < 1e299 ? rowTop[cell.r] : cell.rect.top();
        const qreal b = rowBottom[cell.r + cell.rs - 1] > -1e299 ? rowBottom[cell.r + cell.rs - 1] : cell.rect.bottom();
        out.append({table, cell.r, cell.c, QRectF(QPointF(l, t), QPointF(rr, b))});
    }
    return out;
}

TCellGeometry CellGeometryAt(QTextDocument* doc, const QPointF& point)
{
    // The fuzzy hit also gives the nearest position for a point beside the text, so the rectangle
    // test below has to decide whether the point really lies in the cell.
    const int pos = doc->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (pos < 0)
        return {};
    QTextCursor cursor(doc);
    cursor.setPosition(pos);
    // The innermost table at the position first, then the tables around it.
    for (QTextTable* table = cursor.currentTable(); table;) {
        const QTextTableCell cell = table->cellAt(cursor);
        if (cell.isValid())
            for (const TCellGeometry& g : LayoutCellGeometry(table))
                if (g.row == cell.row() && g.column == cell.column() && g.rect.contains(point))
                    return g;
        QTextFrame* parent = table->parentFrame();
        table = nullptr;
        // Climbs through plain frames until the next enclosing table or the root frame, whose
        // missing parent ends both loops.
        while (parent && !table) {
            table = qobject_cast<QTextTable*>(parent);
            parent = parent->parentFrame();
        }
    }
    return {};
}

// Marks ------------------------------------------------------------------------

QPointF QuestionMarkOrigin(trvcelloptions kind, const QRectF& rect)
{
    const int left = int(std::floor(rect.left())), right = int(std::floor(rect.right()));
    const int top = int(std::floor(rect.top())), bottom = int(std::floor(rect.bottom()));
    // Centres the 16-pixel mark: with top 100 and bottom 140, y is (240 - 16) / 2 = 112 and the
    // mark reaches to 128. Flooring first keeps the one-pixel lines of the box on whole pixels of
    // the document.
    const int y = (top + bottom - 16) / 2;
    if (kind == rvcmulti)
        return QPointF((left + right) / 2 - 10, y);
    return QPointF(left + 3, y);
}

void DrawQuestionMark(QPainter& painter, const QPointF& topLeft, trvcelloptions kind, bool on)
{
    // Pen, brush, translation and render hints are all changed below; restore gives the painter
    // back as the caller had it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(topLeft);
    switch (kind) {
    case rvcCheck: {
        // A sunken box: dark upper-left edges, light lower-right ones.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(1, 1, 14, 14), Qt::white);
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(1, 1, 14, 1);
        painter.drawLine(1, 1, 1, 14);
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(2, 2, 13, 2);
        painter.drawLine(2, 2, 2, 13);
        painter.setPen(QColor(212, 208, 200));
        painter.drawLine(2, 14, 14, 14);
        painter.drawLine(14, 2, 14, 14);
        if (on) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(11.5, 4.5)}));
        }
        break;
    }
    case rvcRadio:
    case rvcmulti: {
        const QColor colour = kind == rvcRadio ? QColor(Qt::black) : QColor(128, 128, 128);
        if (on) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(8, 8), 6, 6);
        } else {
            painter.setPen(QPen(colour, 1.6));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPointF(8, 8), 5.5, 5.5);
        }
        break;
    }
    default:
        break;
    }
    painter.restore();
}

void PaintQuestionMarks(QPainter& painter, QTextDocument* doc, bool readingMode, const QRectF& clip)
{
    auto* rich = qobject_cast<TRichDocument*>(doc);
    if (!rich)
        return;
    for (QTextTable* table : rich->Tables()) {
        const TRVTableItemInfo info(table);
        // Spares tables without question cells the geometry pass, which visits every cell on each
        // repaint.
        if (!info.HasQuestionCells())
            continue;
        for (const TCellGeometry& g : LayoutCellGeometry(table)) {
            if (!g.rect.intersects(clip))
                continue;
            const TRVTableCellData cell(table, g.row, g.column);
            const trvcelloptions kind = cell.rvcelloptions();
            if (kind == rvcCDefault)
                continue;
            DrawQuestionMark(painter, QuestionMarkOrigin(kind, g.rect), kind,
                readingMode ? cell.rvselected() : cell.rvchecked());
        }
    }
}
