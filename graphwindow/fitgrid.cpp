/*
 * Runs dialogs through a replaceable runner, turns formulas into pictures, and paints a scrolling
 * column of rows. The grid stores only the current row and asks its callbacks for the rest, so its
 * owner sets those first and calls Refill whenever the rows or their heights change. Painting and
 * mouse presses both locate rows through RowRect, which keeps them in agreement.
 */
#include "graphwindow/fitgrid.h"

#include <algorithm>

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "formula/formule.h"
#include "formula/functie.h"

namespace {

// Starts as an empty function, which RunModal takes as the sign to call exec().
TModalRunner& Runner()
{
    static TModalRunner runner;
    return runner;
}

} // namespace

TModalRunner SetModalRunner(TModalRunner runner)
{
    // The old runner is moved out before the new one takes its place, so a caller can put it back
    // later; passing an empty function returns to exec().
    TModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int RunModal(QDialog& dialog)
{
    if (Runner())
        return Runner()(dialog);
    return dialog.exec();
}

QImage RenderItem(Tformule& control, const tfunctie& f, const QString& prefix, TColor background)
{
    control.Color = background;
    control.SetCopyWithPrefix(f, prefix);
    control.RenderBitmap(background, -1);
    return control.Bitmap();
}

// ---------------------------------------------------------------------------------

TFormulaRowGrid::TFormulaRowGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(10);
}

// Out-of-range rows are pulled in, so the arrow keys need no check: -1 becomes 0. The inner max
// keeps the upper bound at 0 for an empty grid, as clamp requires.
void TFormulaRowGrid::SetCurrentRow(int row)
{
    current_ = std::clamp(row, 0, std::max(0, Count() - 1));
    viewport()->update();
}

// Adds up the heights above the row, less the scroll position: with rows of 34 and a scroll value
// of 50, row 2 starts at 68 - 50 = 18.
QRect TFormulaRowGrid::RowRect(int row) const
{
    int top = -verticalScrollBar()->value();
    for (int r = 0; r < row; ++r)
        top += Height(r);
    return QRect(0, top, viewport()->width(), Height(row));
}

void TFormulaRowGrid::Refill()
{
    int total = 0;
    for (int r = 0; r < Count(); ++r)
        total += Height(r);
    // Rows totalling 300 in a viewport of 200 can scroll by 100; when all of them fit, the range
    // is 0.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    if (current_ >= Count())
        current_ = std::max(0, Count() - 1);
    viewport()->update();
}

void TFormulaRowGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(Qt::gray));
    for (int r = 0; r < Count(); ++r) {
        const QRect rect = RowRect(r);
        if (rect.bottom() < 0)
            continue;
        if (rect.top() > viewport()->height())
            break;
        if (DrawRow) {
            painter.save();
            painter.setClipRect(rect);
            DrawRow(painter, r, rect, r == current_);
            painter.restore();
        }
    }
}

// The row is selected before RowPressed runs, so the handler already finds it in CurrentRow(). The
// loop ends right after, since the handler may have changed the rows.
void TFormulaRowGrid::PressAt(QPoint at)
{
    for (int r = 0; r < Count(); ++r) {
        const QRect rect = RowRect(r);
        if (rect.contains(at)) {
            SetCurrentRow(r);
            if (RowPressed)
                RowPressed(r, at - rect.topLeft(), rect);
            return;
        }
    }
}

void TFormulaRowGrid::mousePressEvent(QMouseEvent* event)
{
    PressAt(event->position().toPoint());
}

void TFormulaRowGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Refill();
}

void TFormulaRowGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down)
        SetCurrentRow(current_ + 1);
    else if (event->key() == Qt::Key_Up)
        SetCurrentRow(current_ - 1);
    else
        QAbstractScrollArea::keyPressEvent(event);
}
