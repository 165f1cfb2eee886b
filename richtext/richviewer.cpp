/*
 * Shows a rich document in a text widget and draws the same document on paper. SetRichDocument
 * attaches a document the viewer does not own; its change signals and the scroll bars lead through
 * ScheduleLayout to LayoutControls, which places the document's embedded widgets over the
 * viewport. Painting lays page colour and background picture under the text, and borders, grid
 * lines and question marks over it. Mouse presses go first to question cells, then to links and
 * selection. Printing borrows the document, changes its page size and reading mode, and puts both
 * back afterwards.
 */
#include "richtext/richviewer.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include "formula/platform.h"
#include "formula/printoutput.h"
#include "richtext/richdocument.h"

// True means the address was accepted, not that anything opened. Strict parsing comes first, then
// the scheme decides: a relative target such as "page.html" has no scheme and is refused.
bool OpenDocumentLink(const QString& href)
{
    const QUrl url(href.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("mailto")))
        return false;
    // Web addresses need a host, while a mailto address has none by nature and so is exempt.
    if (scheme != QLatin1String("mailto") && url.host().isEmpty())
        return false;
    Platform().OpenUrl(url); // a target that cannot be opened gives no message
    return true;
}

TRichViewer::TRichViewer(QWidget* parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse); // no caret in a viewer
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TRichViewer::ScheduleLayout);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TRichViewer::ScheduleLayout);
}

// Detach must run here, while the viewport still exists: hosted widgets are its children and would
// otherwise be deleted along with it, although the document owns them.
TRichViewer::~TRichViewer()
{
    Detach();
}

// Lets go of the current document but leaves m_doc set, so the caller must replace it. The
// QPointer test passes over widgets that were deleted meanwhile.
void TRichViewer::Detach()
{
    // The controls belong to the document: they leave with it.
    for (const QPointer<QWidget>& w : m_hosted)
        if (w) {
            w->hide();
            w->setParent(nullptr);
        }
    m_hosted.clear();
    if (m_doc) {
        disconnect(m_doc, nullptr, this, nullptr);
        // The layout is a signal source of its own, so disconnecting the document alone would
        // leave its signals arriving here.
        disconnect(m_doc->documentLayout(), nullptr, this, nullptr);
    }
}

// Swaps the shown document. The old one is detached first, since Detach works through m_doc; the
// new one is then put into reading or editing mode to match the widget before its signals are
// connected.
void TRichViewer::SetRichDocument(TRichDocument* doc)
{
    Detach();
    m_doc = doc;
    if (!doc) {
        // With no document the widget gets an empty one of its own, parented to the viewer, while
        // m_doc stays null. The handlers that test m_doc then do nothing for it.
        setDocument(new TRichDocument(this));
        return;
    }
    setDocument(doc);
    // Undo is a setting of the document rather than the widget, so the constructor's call does not
    // reach a document set later.
    setUndoRedoEnabled(false);
    doc->RegisterHandlers();
    doc->SetReadingMode(isReadOnly());
    RefreshQuestionCells(doc);
    connect(doc, &QTextDocument::contentsChanged, this, &TRichViewer::ScheduleLayout);
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &TRichViewer::ScheduleLayout);
    connect(doc->documentLayout(), &QAbstractTextDocumentLayout::update, this, &TRichViewer::ScheduleLayout);
    // If the document dies first, the viewer forgets it and its widgets, so that a later Detach or
    // paint does not reach into it.
    connect(doc, &QObject::destroyed, this, [this] {
        m_hosted.clear();
        m_doc = nullptr;
    });
    LayoutControls();
}

void TRichViewer::SetEditing(bool editing)
{
    setReadOnly(!editing);
    // Qt's setReadOnly picks interaction flags itself, so the wanted ones are set after it. The
    // same flags decide what isReadOnly answers.
    setTextInteractionFlags(editing ? Qt::TextEditorInteraction
                                    : Qt::TextSelectableByMouse);
    if (m_doc) {
        m_doc->SetReadingMode(!editing);
        RefreshQuestionCells(m_doc);
    }
    viewport()->update();
}

void TRichViewer::SetPageColour(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    setPalette(pal);
}

// Adds the scroll position: with the vertical bar at 200, a point 50 pixels down the viewport is
// at 250 in the document. ToViewport is the reverse and rounds to whole pixels.
QPointF TRichViewer::ToDocument(const QPoint& p) const
{
    return QPointF(p.x() + horizontalScrollBar()->value(), p.y() + verticalScrollBar()->value());
}

QPoint TRichViewer::ToViewport(const QPointF& p) const
{
    return QPoint(int(std::lround(p.x())) - horizontalScrollBar()->value(),
        int(std::lround(p.y())) - verticalScrollBar()->value());
}

// Gathers a burst of changes into one pass once control is back in the event loop, so widgets are
// not moved in the middle of a layout signal. With this as the timer's context, a destroyed viewer
// gets no late call.
void TRichViewer::ScheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass, so that a change signalled during LayoutControls can book
        // another one.
        m_layoutPending = false;
        LayoutControls();
    });
}

// Makes the hosted widgets match the document's controls: each is parented to the viewport and
// moved to its character's place, and those no longer listed are hidden. Running it again without
// changes gives the same result.
void TRichViewer::LayoutControls()
{
    if (!m_doc)
        return;
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    QList<QPointer<QWidget>> hosted;
    for (const TRichDocument::TControlRef& ref : m_doc->Controls()) {
        QWidget* w = ref.widget;
        if (w->parentWidget() != viewport())
            w->setParent(viewport());
        hosted.append(w);
        const QTextBlock block = m_doc->findBlock(ref.position);
        QTextLayout* tl = block.layout();
        const int rel = ref.position - block.position();
        const QTextLine line = tl ? tl->lineForTextPosition(rel) : QTextLine();
        // A control whose text has no laid-out line has no place to stand. It is hidden but stays
        // in the hosted list, so a later pass can show it and Detach still releases it.
        if (!line.isValid()) {
            w->hide();
            continue;
        }
        // The object stands on the line's baseline, from its character's place.
        const QRectF br = layout->blockBoundingRect(block);
        const QPointF at(br.left() + line.cursorToX(rel), br.top() + line.y() + line.ascent() - w->height());
        w->move(ToViewport(at));
        // Needed on every pass, because setParent hides a widget and an earlier pass may have
        // hidden it too.
        w->show();
    }
    for (const QPointer<QWidget>& w : m_hosted)
        if (w && !hosted.contains(w))
            w->hide();
    m_hosted = hosted;
}

int TRichViewer::DocumentHeight()
{
    // Rounded up so that a fractional last line still fits: 240.2 gives 241. Without a document
    // the height is 0.
    return m_doc ? int(std::ceil(m_doc->documentLayout()->documentSize().height())) : 0;
}

// Passes the press to the table with x measured from the cell's left edge. A repaint and a
// consumed press are separate answers: the signal is sent, and true returned, only for a consumed
// one.
bool TRichViewer::MouseDownOnCell(const TCellGeometry& cell, QMouseEvent* event)
{
    const TRVTableItemInfo table(cell.table);
    const QPointF p = ToDocument(event->position().toPoint());
    const TRVTableItemInfo::TPress press = table.MouseDownOnCell(cell.row, cell.column, p.x() - cell.rect.left(), IsEditing());
    if (press.repaint)
        viewport()->update();
    if (press.consumed)
        emit QuestionCellPressed(cell.table, cell.row, cell.column);
    return press.consumed;
}

void TRichViewer::PaintCell(QPainter& painter, const TCellGeometry& cell)
{
    const TRVTableCellData data(cell.table, cell.row, cell.column);
    const trvcelloptions kind = data.rvcelloptions();
    if (kind == rvcCDefault)
        return;
    // The mark's state comes from rvchecked while editing and from rvselected while reading, so
    // one cell can look different in the two modes.
    DrawQuestionMark(painter, QuestionMarkOrigin(kind, cell.rect), kind, IsEditing() ? data.rvchecked() : data.rvselected());
}

// Only the target cell decides; where the caret comes from is ignored. On false, keyPressEvent
// puts the caret back.
bool TRichViewer::AllowCaretMove(QTextTable* table, int, int, int toRow, int toColumn)
{
    return TRVTableItemInfo(table).IsNotRankedChoiceCell(toRow, toColumn);
}

void TRichViewer::SetShowGridLines(bool show)
{
    m_gridLines = show;
    viewport()->update();
}

void PaintParagraphBorders(QPainter& painter, QTextDocument* doc, const QRectF& clip)
{
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        const qreal width = f.doubleProperty(RichProp::BlockBorderWidth);
        // A missing property reads as 0, so blocks without a border width stop here.
        if (!(width > 0))
            continue;
        // A pen paints half its width on either side of its line. Pulling the rectangle in by half
        // keeps the border inside the block: with width 4, a block from 0 to 100 gets lines at 2
        // and 98.
        const QRectF r = layout->blockBoundingRect(b).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        if (!r.intersects(clip))
            continue;
        // Without a sides property, a block that has a border width gets all four sides.
        const int sides = f.hasProperty(RichProp::BlockBorderSides) ? f.intProperty(RichProp::BlockBorderSides)
                                                                    : int(RichProp::BorderAll);
        const QBrush brush = f.hasProperty(RichProp::BlockBorderBrush)
            ? qvariant_cast<QBrush>(f.property(RichProp::BlockBorderBrush))
            : QBrush(Qt::black);
        painter.save();
        painter.setPen(QPen(brush, width));
        if (sides & RichProp::BorderLeft)
            painter.drawLine(r.topLeft(), r.bottomLeft());
        if (sides & RichProp::BorderTop)
            painter.drawLine(r.topLeft(), r.topRight());
        if (sides & RichProp::BorderRight)
            painter.drawLine(r.topRight(), r.bottomRight());
        if (sides & RichProp::BorderBottom)
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.restore();
    }
}

// Draws the picture into area, in the painter's own coordinates; offset matters only to the tiled
// mode. An unset name, a resource that yields no image or another mode draws nothing.
void PaintBackgroundPicture(QPainter& painter, TRichDocument& doc, const QRectF& area, const QPointF& offset)
{
    const QString name = doc.BackgroundPicture();
    if (name.isEmpty())
        return;
    const QImage image = qvariant_cast<QImage>(doc.resource(QTextDocument::ImageResource, QUrl(name)));
    if (image.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(image);
    switch (doc.BackgroundMode()) {
    case RichProp::BackgroundTiled:
        // The tiles scroll with the text.
        painter.drawTiledPixmap(area, pixmap, area.topLeft() - offset);
        break;
    case RichProp::BackgroundStretched: painter.drawPixmap(area, pixmap, QRectF(pixmap.rect())); break;
    case RichProp::BackgroundCentred: {
        QRectF r(QPointF(), QSizeF(pixmap.size()));
        r.moveCenter(area.center());
        painter.drawPixmap(r.topLeft(), pixmap);
        break;
    }
    default: break;
    }
}

// The order is the stacking order: colour and picture go before the base class draws the text,
// everything else after. The first two painters live in their own blocks because a second painter
// cannot be active on the viewport during the base call.
void TRichViewer::paintEvent(QPaintEvent* event)
{
    if (m_doc && m_doc->PageColor().isValid()) {
        QPainter page(viewport());
        page.fillRect(event->rect(), m_doc->PageColor());
    }
    if (m_doc && !m_doc->BackgroundPicture().isEmpty()) {
        QPainter back(viewport());
        back.setClipRect(event->rect());
        PaintBackgroundPicture(back, *m_doc, QRectF(viewport()->rect()),
            QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
    }
    QTextEdit::paintEvent(event);
    if (!m_doc)
        return;
    QPainter painter(viewport());
    // The painter moves back by the scroll position and the clip moves forward by it, so the
    // drawing below and its clip tests both use document coordinates.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF clip = QRectF(event->rect()).translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
    PaintParagraphBorders(painter, m_doc, clip);
    if (m_gridLines)
        for (QTextTable* table : m_doc->Tables())
            for (const TCellGeometry& g : LayoutCellGeometry(table))
                if (g.rect.intersects(clip)) {
                    painter.save();
                    painter.setPen(QPen(QColor(160, 160, 160), 0, Qt::DotLine));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(g.rect);
                    painter.restore();
                }
    for (QTextTable* table : m_doc->Tables()) {
        if (!TRVTableItemInfo(table).HasQuestionCells())
            continue;
        for (const TCellGeometry& g : LayoutCellGeometry(table))
            if (g.rect.intersects(clip))
                PaintCell(painter, g);
    }
}

// A press that a question cell consumes never reaches the base class, so it moves neither caret
// nor selection. The anchor under a left press is remembered for mouseReleaseEvent, and cleared
// first so that an older one cannot linger.
void TRichViewer::mousePressEvent(QMouseEvent* event)
{
    m_pressedAnchor.clear();
    if (m_doc && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        const QPointF p = ToDocument(event->position().toPoint());
        const TCellGeometry cell = CellGeometryAt(m_doc, p);
        bool take = cell.table != nullptr;
        if (take && event->button() == Qt::RightButton) {
            // A right press inside the selection is left to the context menu.
            const QTextCursor sel = textCursor();
            const int pos = cell.table->cellAt(cell.row, cell.column).firstPosition();
            if (sel.hasSelection() && pos >= sel.selectionStart() && pos <= sel.selectionEnd())
                take = false;
        }
        if (take && MouseDownOnCell(cell, event)) {
            event->accept();
            return;
        }
        if (event->button() == Qt::LeftButton)
            m_pressedAnchor = anchorAt(event->position().toPoint());
    }
    QTextEdit::mousePressEvent(event);
}

// A link is followed only when press and release are on the same anchor, so dragging from a link
// to other text does not follow it.
void TRichViewer::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || m_pressedAnchor.isEmpty())
        return;
    const QString anchor = anchorAt(event->position().toPoint());
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Ctrl+click works in both modes. A plain click needs a read-only viewer and
    // m_linksNeedControl off, so in an editor it just places the caret.
    if (anchor == m_pressedAnchor && (control || (!m_linksNeedControl && isReadOnly()))) {
        if (anchor.startsWith(QLatin1Char('#')))
            scrollToAnchor(anchor.mid(1));
        else {
            // Listeners are told even when m_openLinks is off. A "#" target does not come here, as
            // it only scrolls within the document.
            emit LinkActivated(anchor);
            if (m_openLinks)
                OpenDocumentLink(anchor);
        }
    }
    m_pressedAnchor.clear();
}

void TRichViewer::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
    // Set after the base call so that the shape chosen here is the one that stays.
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : (isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor));
}

namespace {
// The cell after (or before) the cursor's one in reading order, spanned places passed
// over; false at the table's last (or first) cell.
bool MoveToNeighbourCell(QTextCursor& cursor, bool forward)
{
    QTextTable* table = cursor.currentTable();
    if (!table)
        return false;
    const QTextTableCell here = table->cellAt(cursor);
    const int columns = table->columns();
    // Places are numbered row by row: with 3 columns, row 1 column 2 is 5, and a step forward
    // gives 6, which is row 2 column 0.
    int index = here.row() * columns + here.column();
    for (;;) {
        index += forward ? 1 : -1;
        if (index < 0 || index >= table->rows() * columns)
            return false;
        const QTextTableCell cell = table->cellAt(index / columns, index % columns);
        // For a place covered by a merged cell, cellAt returns that cell with its first row and
        // column. They differ from the place asked for, so the walk goes on and visits a merged
        // cell once.
        if (cell.row() == index / columns && cell.column() == index % columns) { // a cell's own first place
            cursor = cell.firstCursorPosition();
            return true;
        }
    }
}
} // namespace

// Lets the base class move the caret first, then undoes the move if it entered a neighbouring cell
// that AllowCaretMove refuses. The cursor is copied beforehand because it is what gets restored.
void TRichViewer::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // In a table Tab goes to the next cell and Shift+Tab back; outside tables (and
    // with Ctrl) Tab is a tab character as ever.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !isReadOnly() && !(event->modifiers() & Qt::ControlModifier)
        && textCursor().currentTable()) {
        QTextCursor c = textCursor();
        if (MoveToNeighbourCell(c, key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier)))
            setTextCursor(c);
        // The key is taken even when there is no further cell, so at the table's last cell Tab
        // leaves the caret in place and inserts nothing.
        event->accept();
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const QTextCursor before = textCursor();
    QTextTable* table = arrow ? before.currentTable() : nullptr;
    QTextEdit::keyPressEvent(event);
    if (!table)
        return;
    const QTextCursor after = textCursor();
    if (after.currentTable() != table)
        return;
    const QTextTableCell from = table->cellAt(before), to = table->cellAt(after);
    if (!from.isValid() || !to.isValid() || from == to)
        return;
    // The neighbour in the direction of the key; the wrap from the first or last
    // column to the cell before or after is not a neighbour move.
    int row = -1, column = -1;
    switch (key) {
    case Qt::Key_Left:
        if (from.column() > 0) {
            row = from.row();
            column = from.column() - 1;
        }
        break;
    case Qt::Key_Right:
        // Spans count from the cell's first column: a cell at column 1 spanning 2 of 4 columns has
        // its right neighbour at 1 + 2 = 3. Down does the same with rows.
        if (from.column() + from.columnSpan() < table->columns()) {
            row = from.row();
            column = from.column() + from.columnSpan();
        }
        break;
    case Qt::Key_Up:
        if (from.row() > 0) {
            row = from.row() - 1;
            column = from.column();
        }
        break;
    // Only Down is left here, since table is null for keys other than arrows.
    default:
        if (from.row() + from.rowSpan() < table->rows()) {
            row = from.row() + from.rowSpan();
            column = from.column();
        }
        break;
    }
    if (row < 0)
        return;
    const QTextTableCell neighbour = table->cellAt(row, column);
    // The check applies only if the caret landed in that very neighbour; other moves stand as the
    // base class made them.
    if (neighbour == to && !AllowCaretMove(table, from.row(), from.column(), neighbour.row(), neighbour.column()))
        setTextCursor(before);
}

void TRichViewer::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    ScheduleLayout();
}

void TRichViewer::showEvent(QShowEvent* event)
{
    QTextEdit::showEvent(event);
    // Placed directly rather than through the timer, so the controls need not wait for the event
    // loop when the viewer appears.
    LayoutControls();
}

// Draws one page, counted from 0, of a document already laid out in pages. For page 2 with height
// 1000 the clip is 2000 to 3000 and the painter moves up by 2000. The clip is set after the move
// because it is in document coordinates.
void RenderRichPage(TRichDocument& doc, QPainter& painter, int pageIndex, bool reading)
{
    const QSizeF page = doc.pageSize();
    painter.save();
    const QRectF clip(0, pageIndex * page.height(), page.width(), page.height());
    painter.translate(0, -clip.top());
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    PaintParagraphBorders(painter, &doc, clip);
    PaintQuestionMarks(painter, &doc, reading, clip);
    painter.restore();
}

// Lists the page indexes to print in order, counted from 0 while the printer counts from 1. Two
// copies of three pages give 0 1 2 0 1 2 collated and 0 0 1 1 2 2 otherwise. Without a printer it
// is each page once.
TRichPrintPlan RichPrintPlan(int pageCount, const QPrinter* printer)
{
    TRichPrintPlan plan;
    const int pages = std::max(1, pageCount);
    int first = 1, last = pages;
    int copies = 1;
    bool collate = true;
    if (printer) {
        if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
            // A range past the last page prints nothing.
            first = printer->fromPage();
            // An end of 0 means no end was given. Pages 2 to 9 of a 5-page document become 2 to 5;
            // from page 7 the end is still 5, so the loops below do not run.
            last = printer->toPage() > 0 ? std::min(printer->toPage(), pages) : pages;
        }
        // A printer that makes its own copies gets the pages once.
        if (!printer->supportsMultipleCopies())
            copies = std::max(1, printer->copyCount());
        collate = printer->collateCopies();
    }
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int i = first; i <= last; ++i)
                plan.push_back(i - 1);
    } else {
        for (int i = first; i <= last; ++i)
            for (int c = 0; c < copies; ++c)
                plan.push_back(i - 1);
    }
    return plan;
}

// Lays the document out for the device, draws the planned pages, then restores page size and
// reading mode and refreshes the question cells for the old mode.
void PrintRichDocument(TRichDocument& doc, QPagedPaintDevice* device, bool reading)
{
    const QRectF pageRect = device->pageLayout().paintRectPixels(device->logicalDpiX());
    // The document is laid out in screen pixels and drawn scaled to the device.
    const qreal scale = device->logicalDpiX() / 96.0;
    // At 1200 dpi the scale is 12.5, so a printable width of 9600 device pixels becomes 768 layout
    // pixels. Scaling the painter by the same factor fills the paper again.
    const QSizeF page(pageRect.width() / scale, pageRect.height() / scale);
    const QSizeF oldPage = doc.pageSize();
    const bool oldReading = doc.ReadingMode();
    doc.SetReadingMode(reading);
    RefreshQuestionCells(&doc);
    {
        // An editor showing the document lays it out again for its own width whenever the
        // layout changes; while the pages are printed it hears nothing of it.
        const QSignalBlocker quiet(doc.documentLayout());
        // Must come before pageCount is read below, as the number of pages follows from this size.
        doc.setPageSize(page);
        doc.SetDrawControls(true);
        QPainter painter(device);
        // Pictures keep their colours on paper.
        PreparePrintPainter(painter);
        // The pages the print dialog asked for, as many times as it asked.
        const TRichPrintPlan plan = RichPrintPlan(doc.pageCount(), dynamic_cast<QPrinter*>(device));
        // A painter that could not start on the device is inactive, so the loop draws nothing. A
        // new page is asked for only between pages, because the device already begins on its
        // first.
        for (size_t i = 0; i < plan.size() && painter.isActive(); ++i) {
            if (i > 0)
                device->newPage();
            painter.save();
            painter.scale(scale, scale);
            RenderRichPage(doc, painter, plan[i], reading);
            painter.restore();
        }
        painter.end();
        doc.SetDrawControls(false);
    }
    // Outside the blocker's scope, so an attached viewer hears of this layout change and places
    // its controls again.
    doc.setPageSize(oldPage);
    doc.SetReadingMode(oldReading);
    RefreshQuestionCells(&doc);
}
