/*
 * Draws a scrolling grid with fixed header cells, lays one line editor over the current cell, and
 * builds on that a grid that edits a list of records. Keys from the grid and from the editor pass
 * through KeyPress (characters) or KeyDown (other keys) before the default handling, and the list
 * grid hooks in there. It marks typed text as pending by clearing EditClean; CommitEdit hands that
 * text to the host, and while the host leaves EditClean false the current cell cannot be left
 * through MoveTo. Column 0 or row 0 is the header, so position p shows record p - 1.
 */
#include "plotting/listgrid.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr QChar EnterChar(13);
constexpr QChar EscapeChar(27);
constexpr QChar BackspaceChar(8);
constexpr int GridLine = 1;

// The character a key event stands for in the grid's protocol (Enter, Escape and
// backspace included); a null character for keys that are not characters.
QChar EventChar(const QKeyEvent* e)
{
    // These keys are mapped before the modifiers are looked at, so Enter with Control still counts
    // as Enter.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return EnterChar;
    case Qt::Key_Escape: return EscapeChar;
    case Qt::Key_Backspace: return BackspaceChar;
    default: break;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    const QString text = e->text();
    if (text.size() == 1 && text.at(0).isPrint())
        return text.at(0);
    return QChar();
}

} // namespace

// ---------------------------------------------------------------------------------
// TDrawGrid

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    viewport()->setAutoFillBackground(false);
    // A child of the viewport, so the rectangles of CellRect serve as its geometry without
    // conversion.
    editor_ = new QLineEdit(viewport());
    editor_->setFrame(false);
    editor_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& t) { OnEditorEdited(t); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
    // The counts come before the fixed counts, which are limited to one less than the number of
    // columns or rows.
    SetColCount(5);
    SetRowCount(5);
    SetFixedCols(1);
    SetFixedRows(1);
}

TDrawGrid::~TDrawGrid() = default;

void TDrawGrid::SetColCount(int count)
{
    count = std::max(count, 0);
    colWidths_.resize(std::size_t(count), DefaultColWidth);
    FitColumns();
    // At least one scrolling column remains as long as there are two or more. Going from 5 columns
    // to 3 with column 4 current makes column 2 current.
    fixedCols_ = std::min(fixedCols_, std::max(count - 1, 0));
    if (col_ >= count)
        col_ = std::max(count - 1, fixedCols_);
    if (col_ < fixedCols_)
        col_ = fixedCols_;
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(count - 1, fixedCols_));
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::SetRowCount(int count)
{
    count = std::max(count, 0);
    rowHeights_.resize(std::size_t(count), DefaultRowHeight);
    fixedRows_ = std::min(fixedRows_, std::max(count - 1, 0));
    if (row_ >= count)
        row_ = std::max(count - 1, fixedRows_);
    if (row_ < fixedRows_)
        row_ = fixedRows_;
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(count - 1, fixedRows_));
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::SetFixedCols(int count)
{
    fixedCols_ = std::clamp(count, 0, std::max(ColCount() - 1, 0));
    col_ = std::max(col_, fixedCols_);
    leftCol_ = std::max(leftCol_, fixedCols_);
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, std::max(RowCount() - 1, 0));
    row_ = std::max(row_, fixedRows_);
    topRow_ = std::max(topRow_, fixedRows_);
    UpdateScrollBars();
    viewport()->update();
}

void TDrawGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    colWidths_[std::size_t(col)] = std::max(width, 0);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    rowHeights_[std::size_t(row)] = std::max(height, 0);
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::SetEditing(bool on)
{
    editing_ = on;
    if (!on)
        HideEditor();
}

void TDrawGrid::SetAlwaysShowEditor(bool on)
{
    alwaysShowEditor_ = on;
    if (on && !EditorMode())
        ShowEditor();
}

bool TDrawGrid::EditorMode() const { return !editor_->isHidden(); }

bool TDrawGrid::CanEditShow() const
{
    // The upper bounds matter for an empty grid: with no columns col_ is 0 and still names no
    // cell.
    return editing_ && col_ >= fixedCols_ && row_ >= fixedRows_ && col_ < ColCount() && row_ < RowCount();
}

void TDrawGrid::ShowEditor()
{
    if (!CanEditShow())
        return;
    // Asked for before the editor appears; in TListGrid this call also records the cell that a
    // later commit is for.
    const QString text = GetEditText(col_, row_);
    settingEditorText_ = true;
    editor_->setText(text);
    settingEditorText_ = false;
    editor_->show();
    PlaceEditor();
    editor_->selectAll();
    if (hasFocus() || isActiveWindow())
        editor_->setFocus();
}

void TDrawGrid::HideEditor()
{
    if (editor_->isHidden())
        return;
    // Read before hiding, because a hidden widget loses the focus and the grid could no longer
    // tell whether to take it back.
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (hadFocus) {
        // Back from the grid's own editor: not an entry into the grid.
        internalFocus_ = true;
        setFocus();
        internalFocus_ = false;
    }
    viewport()->update();
}

void TDrawGrid::PlaceEditor()
{
    if (!editor_ || editor_->isHidden())
        return;
    const QRect r = CellRect(col_, row_);
    // A cell scrolled out of view parks the editor outside the viewport instead of hiding it, so
    // EditorMode and the text being typed survive the scrolling.
    if (r.isEmpty())
        editor_->setGeometry(-1000, -1000, 10, 10);
    else
        editor_->setGeometry(r.adjusted(1, 1, -1, -1));
}

void TDrawGrid::OnEditorEdited(const QString& text)
{
    if (settingEditorText_)
        return;
    SetEditText(col_, row_, text);
}

// The cell's place in the viewport, without its grid line; empty when the cell is scrolled away or
// starts beyond the edge. A cell that is partly visible keeps its full size.
QRect TDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return QRect();
    if (col >= fixedCols_ && col < leftCol_)
        return QRect();
    if (row >= fixedRows_ && row < topRow_)
        return QRect();
    int x = 0;
    for (int c = 0; c < std::min(col, fixedCols_); ++c)
        x += ColWidth(c) + GridLine;
    // With one fixed column, leftCol_ 3 and widths of 64, column 0 starts at 0, column 3 at 65 and
    // column 4 at 130, while columns 1 and 2 have no rectangle.
    if (col >= fixedCols_)
        for (int c = leftCol_; c < col; ++c)
            x += ColWidth(c) + GridLine;
    int y = 0;
    for (int r = 0; r < std::min(row, fixedRows_); ++r)
        y += RowHeight(r) + GridLine;
    if (row >= fixedRows_)
        for (int r = topRow_; r < row; ++r)
            y += RowHeight(r) + GridLine;
    if (x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(x, y, ColWidth(col), RowHeight(row));
}

bool TDrawGrid::MouseToCell(const QPoint& point, int& col, int& row) const
{
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            // The grid line to the right of and below a cell counts as part of it, so a click on
            // the line still finds a cell.
            const QRect rect = CellRect(c, r).adjusted(0, 0, GridLine, GridLine);
            if (!rect.isEmpty() && rect.contains(point)) {
                col = c;
                row = r;
                return true;
            }
        }
    }
    return false;
}

// Counts the scrolling columns that fit whole from leftCol_ on: in 200 pixels, with widths of 64
// and one fixed column, the ends lie at 130, 195 and 260, which gives 2.
int TDrawGrid::VisibleScrollCols() const
{
    int fixedWidth = 0;
    for (int c = 0; c < fixedCols_; ++c)
        fixedWidth += ColWidth(c) + GridLine;
    int x = fixedWidth, n = 0;
    for (int c = leftCol_; c < ColCount(); ++c) {
        x += ColWidth(c) + GridLine;
        if (x > viewport()->width())
            break;
        ++n;
    }
    return std::max(n, 1);
}

int TDrawGrid::VisibleScrollRows() const
{
    int fixedHeight = 0;
    for (int r = 0; r < fixedRows_; ++r)
        fixedHeight += RowHeight(r) + GridLine;
    int y = fixedHeight, n = 0;
    for (int r = topRow_; r < RowCount(); ++r) {
        y += RowHeight(r) + GridLine;
        if (y > viewport()->height())
            break;
        ++n;
    }
    // At least 1, even when the first row does not fit, so that Page Up and Page Down still move.
    return std::max(n, 1);
}

void TDrawGrid::UpdateScrollBars()
{
    // The largest first column (row) with which the last one is still shown whole.
    auto maxStart = [](const std::vector<int>& sizes, int fixed, int room) {
        int fixedSize = 0;
        for (int i = 0; i < fixed && i < int(sizes.size()); ++i)
            fixedSize += sizes[std::size_t(i)] + GridLine;
        int free = room - fixedSize, start = int(sizes.size());
        // Walks back from the end while whole columns fit. Six columns of 64, one of them fixed,
        // in 200 pixels leave 135 free; columns 5 and 4 use 130 of it, so the largest start is 4.
        while (start > fixed && free - (sizes[std::size_t(start - 1)] + GridLine) >= 0) {
            free -= sizes[std::size_t(start - 1)] + GridLine;
            --start;
        }
        // When even the last column does not fit, start is still the count; the last index is used
        // then, and never one below the fixed part.
        return std::max(std::min(start, int(sizes.size()) - 1), fixed);
    };
    const int maxLeft = maxStart(colWidths_, fixedCols_, viewport()->width());
    const int maxTop = maxStart(rowHeights_, fixedRows_, viewport()->height());
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // setRange can change a bar's value by itself. With live signals that would reach
    // scrollContentsBy, which would overwrite leftCol_ and topRow_ from bars that are only half
    // set.
    const QSignalBlocker bh(h), bv(v);
    h->setRange(0, std::max(maxLeft - fixedCols_, 0));
    h->setPageStep(1);
    v->setRange(0, std::max(maxTop - fixedRows_, 0));
    v->setPageStep(1);
    // Pulls the first column back when the grid became wider or lost columns, so no needless gap
    // stays at the right.
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(maxLeft, fixedCols_));
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(maxTop, fixedRows_));
    h->setValue(leftCol_ - fixedCols_);
    v->setValue(topRow_ - fixedRows_);
}

// The pixel distances are ignored: one step of a bar is one column or row, and the first cell is
// taken from the bar's value.
void TDrawGrid::scrollContentsBy(int, int)
{
    leftCol_ = fixedCols_ + horizontalScrollBar()->value();
    topRow_ = fixedRows_ + verticalScrollBar()->value();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::EnsureVisible(int col, int row)
{
    if (col >= fixedCols_) {
        if (col < leftCol_)
            leftCol_ = col;
        // Moves one column at a time because the widths differ, so the number that fits has to be
        // counted again at each start. It stops at the column itself when that is too wide to fit.
        while (leftCol_ < col && col >= leftCol_ + VisibleScrollCols())
            ++leftCol_;
    }
    if (row >= fixedRows_) {
        if (row < topRow_)
            topRow_ = row;
        while (topRow_ < row && row >= topRow_ + VisibleScrollRows())
            ++topRow_;
    }
    UpdateScrollBars();
}

// Moves without asking SelectCell, so nothing can refuse it and no pending text is committed;
// MoveTo is the way that asks first.
void TDrawGrid::SetCurrentCell(int col, int row)
{
    const bool editorShown = EditorMode();
    if (editorShown && !alwaysShowEditor_)
        HideEditor();
    col_ = std::clamp(col, fixedCols_, std::max(ColCount() - 1, fixedCols_));
    row_ = std::clamp(row, fixedRows_, std::max(RowCount() - 1, fixedRows_));
    EnsureVisible(col_, row_);
    // ShowEditor loads the text of the new cell, so it has to wait until col_ and row_ are set.
    if (alwaysShowEditor_)
        ShowEditor();
    viewport()->update();
}

bool TDrawGrid::MoveTo(int col, int row)
{
    if (col < fixedCols_ || row < fixedRows_ || col >= ColCount() || row >= RowCount())
        return false;
    // Staying on the current cell succeeds without a question to SelectCell, so a key pressed at
    // the edge of the grid commits nothing.
    if (col == col_ && row == row_)
        return true;
    if (!SelectCell(col, row))
        return false;
    SetCurrentCell(col, row);
    return true;
}

bool TDrawGrid::SelectCell(int col, int row)
{
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(col, row, can);
    return can;
}

QString TDrawGrid::GetEditText(int col, int row)
{
    QString text;
    if (OnGetEditText)
        OnGetEditText(col, row, text);
    return text;
}

void TDrawGrid::SetEditText(int col, int row, const QString& text)
{
    if (OnSetEditText)
        OnSetEditText(col, row, text);
}

void TDrawGrid::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(key);
}

bool TDrawGrid::KeyDown(int, Qt::KeyboardModifiers) { return false; }

void TDrawGrid::DoEnter() {}

void TDrawGrid::DrawCell(int col, int row, const QRect& rect, int state, QPainter& painter)
{
    if (OnDrawCell)
        OnDrawCell(col, row, rect, state, painter);
}

void TDrawGrid::TypeChar(QChar c)
{
    // KeyPress gets the character by reference: it may replace it, or set it to null when it has
    // dealt with the key. TListGrid does the latter with Enter, so the switching of the editor
    // below does not run for it.
    KeyPress(c);
    if (c.isNull())
        return;
    if (c == EnterChar) {
        if (!alwaysShowEditor_) {
            if (EditorMode())
                HideEditor();
            else
                ShowEditor();
        }
        return;
    }
    if (c == EscapeChar) {
        if (!alwaysShowEditor_)
            HideEditor();
        return;
    }
    if (!editing_ || !CanEditShow())
        return;
    if (!EditorMode()) {
        // In TListGrid KeyPress has already cleared EditClean, so the editor opens with the kept
        // EditText. ShowEditor selects the whole text, and a backspace that opens the editor
        // therefore empties the cell.
        ShowEditor();
        if (!EditorMode())
            return;
        // Typing over a cell replaces its text.
        if (c == BackspaceChar)
            editor_->backspace();
        else
            editor_->setText(QString(c));
    } else if (c == BackspaceChar) {
        editor_->backspace();
    } else {
        editor_->insert(QString(c));
    }
    // setText does not emit textEdited, so the change is passed on here.
    OnEditorEdited(editor_->text());
}

void TDrawGrid::DefaultKey(int key, Qt::KeyboardModifiers modifiers)
{
    int c = col_, r = row_;
    switch (key) {
    case Qt::Key_Left: --c; break;
    case Qt::Key_Right: ++c; break;
    case Qt::Key_Up: --r; break;
    case Qt::Key_Down: ++r; break;
    case Qt::Key_Home: c = fixedCols_; if (modifiers & Qt::ControlModifier) r = fixedRows_; break;
    case Qt::Key_End: c = ColCount() - 1; if (modifiers & Qt::ControlModifier) r = RowCount() - 1; break;
    case Qt::Key_PageUp: r -= VisibleScrollRows(); break;
    case Qt::Key_PageDown: r += VisibleScrollRows(); break;
    case Qt::Key_F2:
        if (!EditorMode())
            ShowEditor();
        return;
    default: return;
    }
    // Limits the target before the move, so Page Down near the end goes to the last row instead of
    // being refused by MoveTo.
    c = std::clamp(c, fixedCols_, std::max(ColCount() - 1, fixedCols_));
    r = std::clamp(r, fixedRows_, std::max(RowCount() - 1, fixedRows_));
    MoveTo(c, r);
}

void TDrawGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    const QColor lineColour(192, 192, 192);
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            const QRect rect = CellRect(c, r);
            if (rect.isEmpty())
                continue;
            const bool fixed = c < fixedCols_ || r < fixedRows_;
            int state = fixed ? gdFixed : 0;
            if (!fixed && c == col_ && r == row_) {
                state |= gdSelected;
                // The focus counts as the grid's also while its editor has it.
                if (hasFocus() || editor_->hasFocus())
                    state |= gdFocused;
            }
            p.fillRect(rect, fixed ? palette().color(QPalette::Button)
                                   : (state & gdSelected) ? QColor(204, 232, 255) : QColor(Qt::white));
            p.save();
            p.setClipRect(rect);
            p.setPen(palette().color(QPalette::Text)); // not the grid-line pen of the cell before
            DrawCell(c, r, rect, state, p);
            // The clip has to go before the grid lines are drawn, since they lie one pixel outside
            // the cell's rectangle.
            p.restore();
            p.setPen(fixed ? QColor(128, 128, 128) : lineColour);
            p.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
            p.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
            if ((state & gdFocused) && !EditorMode()) {
                p.setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
                p.drawRect(rect.adjusted(0, 0, -1, -1));
            }
        }
    }
}

void TDrawGrid::SetColumnSizing(bool on)
{
    colSizing_ = on;
    // Without tracking, mouse moves arrive only while a button is down, and the cursor could not
    // change over a border.
    viewport()->setMouseTracking(on);
}

// The column whose right border lies near the point, or -1. Only the fixed rows count, so a grid
// without them offers no border to drag.
int TDrawGrid::ColumnBorderAt(const QPoint& point) const
{
    constexpr int Reach = 3; // pixels either side of the border line
    if (!colSizing_)
        return -1;
    int rowsBottom = 0;
    for (int r = 0; r < fixedRows_; ++r)
        rowsBottom += RowHeight(r) + GridLine;
    if (point.y() < 0 || point.y() >= rowsBottom)
        return -1;
    for (int c = 0; c < ColCount(); ++c) {
        const QRect cell = CellRect(c, 0);
        if (cell.isEmpty())
            continue;
        // A cell at 65 with width 64 has its border at 129 and reacts from 126 to 132. Where two
        // borders are that close, the left column wins.
        const int border = cell.left() + cell.width();
        if (std::abs(point.x() - border) <= Reach)
            return c;
    }
    return -1;
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (sizingCol_ >= 0) {
        // The width stays at least 1: a column of width 0 would have an empty rectangle, and
        // ColumnBorderAt could not find it again.
        SetColWidth(sizingCol_, std::max(at.x() - sizingFrom_, 1));
        return;
    }
    if (colSizing_)
        viewport()->setCursor(ColumnBorderAt(at) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(e);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* e)
{
    sizingCol_ = -1;
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void TDrawGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // Tested before anything else, so a press on a border starts the sizing without moving the
        // focus or the current cell, and without a call to OnMouseDown.
        const int border = ColumnBorderAt(e->position().toPoint());
        if (border >= 0) {
            sizingCol_ = border;
            sizingFrom_ = CellRect(border, 0).left();
            return;
        }
        setFocus(Qt::MouseFocusReason);
        int c = 0, r = 0;
        if (MouseToCell(e->position().toPoint(), c, r) && c >= fixedCols_ && r >= fixedRows_) {
            const bool same = c == col_ && r == row_;
            // A first click selects the cell and a second one on it opens the editor, unless the
            // editor is shown permanently.
            if (same) {
                if (editing_ && !EditorMode())
                    ShowEditor();
            } else {
                MoveTo(c, r);
            }
        }
    }
    if (OnMouseDown)
        OnMouseDown(e);
}

void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    Q_UNUSED(e);
    if (OnDblClick)
        OnDblClick();
}

void TDrawGrid::keyPressEvent(QKeyEvent* e)
{
    const QChar c = EventChar(e);
    if (!c.isNull()) {
        // With no editor open Escape is still shown to KeyPress, which lets TListGrid drop a
        // pending text, and is then left unaccepted for the parent.
        if (c == EscapeChar && !EditorMode()) {
            // Nothing to close here: the dialog's Cancel.
            QChar k = c;
            KeyPress(k);
            e->ignore();
            return;
        }
        if (c == EnterChar && !editing_) {
            e->ignore(); // a grid without editing leaves Enter to the dialog
            return;
        }
        TypeChar(c);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // KeyDown goes first and returns true when it has handled the key; otherwise the grid makes
    // its usual move.
    if (!KeyDown(e->key(), e->modifiers()))
        DefaultKey(e->key(), e->modifiers());
    e->accept();
}

bool TDrawGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ || event->type() != QEvent::KeyPress)
        return QAbstractScrollArea::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    const QChar c = EventChar(e);
    if (!c.isNull()) {
        // Enter and Escape are kept from the line editor and take the same way as when the grid
        // itself has the focus.
        if (c == EnterChar || c == EscapeChar) {
            TypeChar(c);
            return true;
        }
        QChar k = c;
        KeyPress(k);
        if (k.isNull())
            return true; // dropped
        // KeyPress put another character in place of the typed one, so it is inserted here and the
        // original event is stopped.
        if (k != c) {
            editor_->insert(QString(k));
            OnEditorEdited(editor_->text());
            return true;
        }
        return false; // the editor types it; its textEdited reports the change
    }
    const int key = e->key();
    const int len = int(editor_->text().size());
    // Text that is wholly selected, as it is just after opening, counts as both start and end:
    // Left and Right then leave the cell. With the cursor in the middle of 12 they move inside the
    // text.
    const bool all = editor_->hasSelectedText() && editor_->selectedText().size() == len;
    const bool atStart = all || (!editor_->hasSelectedText() && editor_->cursorPosition() == 0);
    const bool atEnd = all || (!editor_->hasSelectedText() && editor_->cursorPosition() == len);
    const bool toGrid = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown || key == Qt::Key_Insert || key == Qt::Key_F2 ||
        (key == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) ||
        (key == Qt::Key_Left && atStart) || (key == Qt::Key_Right && atEnd);
    if (!toGrid)
        return false;
    if (!KeyDown(key, e->modifiers()))
        DefaultKey(key, e->modifiers());
    return true;
}

void TDrawGrid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // DoEnter is for a real entry into the grid; HideEditor sets the flag while it takes the focus
    // back from the editor.
    if (!internalFocus_)
        DoEnter();
    viewport()->update();
}

void TDrawGrid::SetColumnsFillWidth(bool on)
{
    fillWidth_ = on;
    FitColumns();
}

void TDrawGrid::FitColumns()
{
    if (!fillWidth_ || ColCount() == 0)
        return;
    // The last column takes the remainder: 301 pixels and 4 columns leave 297 after the grid
    // lines, which gives 74, 74, 74 and 75. No column gets narrower than 10.
    const int room = viewport()->width() - ColCount() * GridLine;
    const int each = std::max(room / ColCount(), 10);
    for (int c = 0; c < ColCount(); ++c)
        colWidths_[std::size_t(c)] = c == ColCount() - 1 ? std::max(room - each * (ColCount() - 1), 10) : each;
    UpdateScrollBars();
    PlaceEditor();
    viewport()->update();
}

void TDrawGrid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    FitColumns();
    UpdateScrollBars();
    PlaceEditor();
}

// ---------------------------------------------------------------------------------
// tmylist

void tmylist::Insert(int index, std::unique_ptr<TListRecord> record)
{
    // An index out of range is moved to the nearest end, so with 3 records index 9 appends.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, std::move(record));
}

void tmylist::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

// The base list calls no record valid and allows insertion everywhere; a derived list decides
// otherwise by overriding these two.
bool tmylist::IsValid(int) const { return false; }

bool tmylist::MayInsert(int) const { return true; }

// ---------------------------------------------------------------------------------
// TListGrid

TListGrid::TListGrid(QWidget* parent) : TDrawGrid(parent)
{
    SetEditing(true);
    Beep = [] { QApplication::beep(); };
    SetHorizontal(true);
}

// Horizontal: a record is a column with two cells and column 0 is the header. Vertical: a record
// is a row with two cells and row 0 is the header. The direction in which the records run gets its
// count from SyncWithList.
void TListGrid::SetHorizontal(bool on)
{
    horizontal_ = on;
    if (on) {
        SetRowCount(2);
        SetFixedRows(0);
        SetFixedCols(1);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        SetColCount(2);
        SetFixedCols(0);
        SetFixedRows(1);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    if (list_)
        SyncWithList();
}

void TListGrid::SetList(tmylist* list)
{
    // The grid keeps the pointer and reads the list through it later, so the list must stay alive
    // while it is set. A pending edit of the former list is dropped.
    list_ = list;
    SyncWithList();
    EditClean = true;
    EditRow = -1;
    EditCol = -1;
}

void TListGrid::SyncWithList()
{
    if (!list_)
        return;
    // An empty list gets one new record, so there is a cell to type in.
    if (list_->Count() == 0)
        list_->Add(list_->NewRecord());
    // One more than the records, for the header: 3 records make 4 columns or rows. onrowschanged
    // runs while the grid still has its old count.
    const int wanted = list_->Count() + 1;
    if (horizontal_) {
        if (wanted != ColCount() && onrowschanged)
            onrowschanged();
        SetColCount(wanted);
    } else {
        if (wanted != RowCount() && onrowschanged)
            onrowschanged();
        SetRowCount(wanted);
    }
    if (onupdategrid)
        onupdategrid();
    viewport()->update();
}

void TListGrid::InsertRecord(int position)
{
    // A pending text belongs to a cell by position; an insertion would shift the records under it,
    // so it waits until the edit is clean.
    if (!list_ || !EditClean)
        return;
    if (!list_->MayInsert(position - 1)) {
        if (Beep)
            Beep();
        return;
    }
    if (oninsertregel)
        oninsertregel();
    // The new record goes before the one at this position: position 3 inserts at index 2, and the
    // old record moves to position 4.
    list_->Insert(position - 1, list_->NewRecord());
    SyncWithList();
}

void TListGrid::DeleteRecord(int position)
{
    if (!list_)
        return;
    // Set before the editor closes and the cell moves: the text typed in the record to be deleted
    // is dropped, not committed.
    EditClean = true;
    HideEditor();
    if (onverwijderregel)
        onverwijderregel();
    if (list_->Count() <= 1) {
        list_->Clear();
        list_->Add(list_->NewRecord());
    } else {
        const int index = std::clamp(position - 1, 0, list_->Count() - 1);
        const bool last = index == list_->Count() - 1;
        list_->Delete(index);
        // Of 3 records, deleting the third makes position 2 current; deleting the second leaves
        // position 2, which now shows the former third.
        if (last)
            --position;
    }
    SyncWithList();
    position = std::clamp(position, 1, list_->Count());
    if (horizontal_)
        SetCurrentCell(position, Row());
    else
        SetCurrentCell(Col(), position);
}

// Adds without asking MayInsert; KeyPress and KeyDown ask before they call it.
void TListGrid::AddRecord()
{
    if (!list_)
        return;
    list_->Add(list_->NewRecord());
    SyncWithList();
}

void TListGrid::EndEdit(int col, int row, const QString& text)
{
    if (onendedit)
        onendedit(col, row, text);
}

// Offers the pending text to the host through EndEdit. EditClean must be true again afterwards,
// otherwise the text counts as refused.
void TListGrid::CommitEdit()
{
    if (EditClean)
        return;
    EndEdit(EditCol, EditRow, EditText);
    if (!EditClean) {
        // Refused: the editor is held open with the text as typed until a later commit succeeds or
        // Escape drops it.
        setFocus();
        SetAlwaysShowEditor(true);
    } else if (AlwaysShowEditor()) {
        SetAlwaysShowEditor(false);
    }
}

bool TListGrid::SelectCell(int col, int row)
{
    // The commit has to come before GetEditText below, which sets EditRow and EditCol to the new
    // cell; in the other order the text would go to the wrong cell.
    if (!EditClean) {
        CommitEdit();
        if (!EditClean)
            return false;
    }
    if (!TDrawGrid::SelectCell(col, row))
        return false;
    EditText = GetEditText(col, row);
    return true;
}

QString TListGrid::GetEditText(int col, int row)
{
    // A pending text is shown again as typed; otherwise the host's text.
    const QString text = EditClean ? TDrawGrid::GetEditText(col, row) : EditText;
    // CommitEdit sends the text to this cell, whichever cell is current by then.
    EditRow = row;
    EditCol = col;
    return text;
}

void TListGrid::SetEditText(int col, int row, const QString& text)
{
    TDrawGrid::SetEditText(col, row, text);
    EditText = text;
}

bool TListGrid::OnLastRecord() const
{
    return list_ && Position() >= list_->Count();
}

void TListGrid::KeyPress(QChar& key)
{
    if (key == QChar(13)) {
        // The null tells TypeChar that nothing is left to do; otherwise it would open or close the
        // editor once more.
        key = QChar(); // consumed here
        CommitEdit();
        if (!EditClean)
            return;
        if (!AlwaysShowEditor())
            HideEditor();
        if (!list_)
            return;
        // Enter goes through both cells of a record and then to the next one. With 2 records,
        // horizontally: from column 2, row 0 to row 1, then a third record is added and column 3,
        // row 0 becomes current.
        if (horizontal_) {
            if (Row() == 0) {
                MoveTo(Col(), 1);
            } else {
                // The record is added before the move, because the next column does not exist
                // until then. If the list allows no insertion, the last cell stays current.
                if (OnLastRecord() && list_->MayInsert(list_->Count() - 1))
                    AddRecord();
                if (Col() + 1 < ColCount())
                    MoveTo(Col() + 1, 0);
            }
        } else {
            if (Col() == 0) {
                MoveTo(1, Row());
            } else {
                if (OnLastRecord() && list_->MayInsert(list_->Count() - 1))
                    AddRecord();
                if (Row() + 1 < RowCount())
                    MoveTo(0, Row() + 1);
            }
        }
        return;
    }
    // Escape drops the pending text without telling the host, and leaves no cell recorded for a
    // commit.
    if (key == QChar(27)) {
        HideEditor();
        EditClean = true;
        EditRow = -1;
        EditCol = -1;
        return;
    }
    // Other characters, backspace included, make the text pending before they reach the editor.
    EditClean = false;
    TDrawGrid::KeyPress(key);
}

bool TListGrid::KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool onward = horizontal_ ? key == Qt::Key_Right : key == Qt::Key_Down;
    if (onward) {
        // The commit comes first, so no record is added behind one whose text was refused. In that
        // case the move that follows is refused by SelectCell as well.
        CommitEdit();
        if (EditClean && OnLastRecord()) {
            if (!list_->MayInsert(list_->Count() - 1))
                return true; // swallowed
            AddRecord();
            // Goes to the first cell of the current record; returning false then lets DefaultKey
            // take one step on. From column 3, row 1 of 3 records the way is column 3, row 0, then
            // column 4, row 0.
            if (horizontal_)
                MoveTo(Col(), 0);
            else
                MoveTo(0, Row());
            if (oninsertregel)
                oninsertregel();
        }
        return false; // the grid's own move goes into the next record
    }
    if (key == Qt::Key_Insert) {
        // The key counts as handled even when the insertion is refused, so it goes no further.
        InsertRecord(Position());
        return true;
    }
    if (key == Qt::Key_Delete && (modifiers & Qt::ControlModifier)) {
        DeleteRecord(Position());
        return true;
    }
    return false;
}

void TListGrid::DoEnter()
{
    // Takes up the text of the current cell for an edit that starts now; a text still pending
    // comes back unchanged, so losing and regaining the focus does not lose it.
    EditText = GetEditText(Col(), Row());
}
