/*
 * Lets the user read graph values from a grid that can be stepped, zoomed, floated and docked.
 * StartRecord drives it: buttons, keys, header clicks and the dialog change that record and then
 * call preparetabel, which goes through ComputeFromStart to round the record and fill Table. The
 * derived form then shapes the grid, and the delegate calls back into its drawCell, which paints
 * from Table.Cells and the current document. A Start of NoValue means that no start is chosen yet,
 * so code that does arithmetic on Start tests for it first. The factories at the end size a table
 * before its first filling, because the rows or columns shown depend on that size.
 */
#include "graphwindow/valuetables.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/trace.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"
#include "plotting/tablestart.h"

// ---------------------------------------------------------------------------------
// Start values and stepping

TValueTableStart DefaultTableStart(const t_assen& axes, int width, int height)
{
    // Ticks are computed on a copy because ComputeTicks fills the tick lists of the object it is
    // called on, and the axes passed in are const.
    auto copy = t_assen::CreateCopy(axes);
    bool logXUsed = false, logYUsed = false;
    copy->ComputeTicks(std::max(width, 1), std::max(height, 1), axes.XMin, axes.XMax, axes.YMin, axes.YMax, false,
        false, logXUsed, logYUsed);
    const TTickList& ticks = copy->HorzTicks;
    TValueTableStart t;
    // Ticks at -4, -2, 0 give Start -4 and d = 2, so Step 1; ticks 0.5 apart give Step 0.1; ticks
    // 20 or 0.05 apart give that distance itself. A distance of exactly 0.1 fails both range tests
    // and is also taken as it is. A zero or negative distance leaves Step at 1.
    t.Start = ticks.empty() ? axes.XMin : ticks[0].Value;
    t.Step = 1;
    if (ticks.size() >= 2) {
        const Extended d = ticks[1].Value - ticks[0].Value;
        if (1 <= d && d < 6)
            t.Step = 1;
        else if (0.1L < d && d < 1)
            t.Step = 0.1L;
        else if (d > 0)
            t.Step = d;
    }
    // Comes last because the decimals belong to the final Start and Step; RoundTableStart later
    // rounds to them.
    SetValueTableDecimals(t);
    return t;
}

namespace {

// Rounds by way of text, so that the number used in the computation is the one its printed form
// stands for. With 2 decimals 0.3333 becomes 0.33. Text that cannot be read back leaves x
// unchanged.
Extended ReadBack(Extended x, int decimals)
{
    Extended v = x;
    QString message;
    return TextToValue(FixedText(x, decimals), v, message) ? v : x;
}

int textWidthIn(const QFont& font, const QString& s)
{
    return QFontMetrics(font).horizontalAdvance(s);
}

} // namespace

void RoundTableStart(TValueTableStart& t)
{
    // NoValue has to survive as the mark for "no start yet", and infinities or NaN have no useful
    // decimal text, so such a record is left entirely as it is.
    if (std::fabs(t.Start) >= NoValue || !std::isfinite(t.Start) || !std::isfinite(t.Step))
        return;
    t.Start = ReadBack(t.Start, t.Decimals);
    const Extended step = ReadBack(t.Step, t.StepDecimals);
    // A step can round to nothing: 0.004 with 2 step decimals reads back as 0. The unrounded step
    // is kept then, since a zero step would give the same x in every row.
    if (step != 0)
        t.Step = step;
}

// Both directions return before the decimals are set when the step cannot change, so a false
// result tells the caller that no new computation is needed.
bool ZoomTableAtHeader(TValueTableStart& t, int r, bool finer)
{
    if (finer) {
        if (!FinerTableStep(t, r))
            return false;
    } else {
        Extended coarser = 0;
        if (!CoarserTableStep(t.Step, coarser))
            return false;
        // The new step must be stored first, since the start is expressed in it. The old start is
        // rounded to a multiple of the new step, and that multiple lands one place before the
        // clicked header. With Start 23, a coarser step of 10 and r = 4, 23/10 rounds to 2 and
        // Start becomes 20 - 2 * 10 = 0, so header 3 shows 20 and header 4 shows 30.
        t.Step = coarser;
        t.Start = RoundHalfEven(t.Start / t.Step) * t.Step - (r - 2) * t.Step;
    }
    SetValueTableDecimals(t);
    return true;
}

// Arrow keys along the x direction ask for a step only at the edge of the grid; elsewhere the
// result is 0 and the key is left to move the current cell. Arrows across the x direction never
// step the table.
int TableKeySteps(int key, bool atFirst, bool atLast, bool vertical, int pageSteps)
{
    switch (key) {
    case Qt::Key_PageUp:
        return -pageSteps;
    case Qt::Key_PageDown:
        return pageSteps;
    case Qt::Key_Up:
        return vertical && atFirst ? -1 : 0;
    case Qt::Key_Down:
        return vertical && atLast ? 1 : 0;
    case Qt::Key_Left:
        return !vertical && atFirst ? -1 : 0;
    case Qt::Key_Right:
        return !vertical && atLast ? 1 : 0;
    default:
        return 0;
    }
}

// Works in two passes: the first finds the widest text and a rough column count, the second drops
// columns until the padded widths fit. Cells are indexed by graph column first and by x second, so
// index i walks along the x values. Without data rows only the label column remains.
THorizontalColumns HorizontalTableColumns(const tcellmat& cells, int dataRows, int labelWidth, int formWidth,
    const std::function<int(const QString&)>& textWidth)
{
    THorizontalColumns shape;
    int w = 60;
    shape.ColumnCount = dataRows + 1;
    for (int i = 0; i < dataRows; ++i) {
        // The width is shared by all value columns, so a long text at this x widens the earlier
        // columns too, and the test below multiplies the new width by all columns so far. Columns
        // may be shorter than dataRows, hence the size check.
        for (const auto& column : cells)
            if (i < static_cast<int>(column.size()))
                w = std::max(w, textWidth(column[static_cast<std::size_t>(i)]));
        // With texts up to 60 wide, a label of 100 and a form of 500, i = 6 is the first to fail:
        // 7 * 60 + 110 = 530. The count becomes 5, which is the label and four value columns.
        if ((i + 1) * w + labelWidth + 10 > formWidth) {
            shape.ColumnCount = std::max(1, i - 1);
            break;
        }
    }
    // The 10 pixels of padding were not counted per column above, so the count can still be too
    // high. Five values of width 60, a label of 100 and a form of 415 pass the first test with
    // 410, but 100 + 5 * 70 = 450 does not fit, and the count drops from 6 to 5.
    shape.ValueWidth = w + 10;
    // Every column shown is shown whole: one cut off at the right edge would read as
    // another number ("- 1." for "- 1.527"); it comes into view by stepping the table.
    while (shape.ColumnCount > 1 && labelWidth + (shape.ColumnCount - 1) * shape.ValueWidth > formWidth)
        --shape.ColumnCount;
    return shape;
}

// A graph with a single curve keeps its plain name. Otherwise the zero-based member is shown
// counting from one: member 0 of f reads "f_1".
QString GraphColumnName(const tfunctie& f, int member)
{
    if (f.GetCurveCount() <= 1)
        return f.Name;
    return f.Name + QStringLiteral("_") + QString::number(member + 1);
}

QStringList GraphParameterTexts(const tfunctie& f, int member)
{
    QStringList lines;
    for (int i = 0; i < f.ParameterCount(); ++i)
        lines << f.Parameters->Name(i) + QStringLiteral(" = ")
                + SpacedMinus(GeneralText(f.Parameters->Param(i).ValueFor(f.SliderMode, member)));
    return lines;
}

QString FitParameterLine(const QString& name, const QString& value, int width,
    const std::function<int(const QString&)>& textWidth)
{
    const QString line = name + QStringLiteral(" = ") + value;
    if (textWidth(line) <= width)
        return line;
    // Only the name is shortened, never the value, because a clipped number would read as a
    // different one. "alpha = 2.5" becomes "alph..= 2.5", which may still be wider than asked.
    return name.left(4) + QStringLiteral("..= ") + value;
}

QString ShortenToFit(const QString& text, int width, const std::function<int(const QString&)>& textWidth)
{
    QString s = text;
    // Measured again after each character, since characters differ in width in a proportional
    // font. The empty check ends the loop when even one character is too wide or the width is
    // negative.
    while (!s.isEmpty() && textWidth(s) > width)
        s.chop(1);
    return s;
}

// ---------------------------------------------------------------------------------
// The grid

namespace {

// Replaces the standard cell painting completely: the base paint is not called, so background,
// selection colour and text all have to come from DrawCell. The grid is its parent, so the raw
// grid pointer stays valid as long as the delegate is in use.
class TOwnerDrawnCells : public QStyledItemDelegate {
public:
    explicit TOwnerDrawnCells(TTableGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!grid_->DrawCell)
            return;
        // The painter is shared by all cells of a repaint; saving and restoring keeps one cell's
        // pen and font from reaching the next.
        painter->save();
        painter->setFont(grid_->font());
        grid_->DrawCell(*painter, option.rect, index.row(), index.column(),
            option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    TTableGrid* grid_;
};

} // namespace

TTableGrid::TTableGrid(QWidget* parent) : QTableWidget(parent)
{
    // The view does not take ownership of a delegate; the parent passed to its constructor is what
    // deletes it.
    setItemDelegate(new TOwnerDrawnCells(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, move events arrive only while a button is held, and Hovered could not
    // change the cursor over a header.
    setMouseTracking(true);
    setShowGrid(true);
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
}

void TTableGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A handled press skips the base class, so neither the selection nor the current cell changes.
    // Presses outside the cells go to the base class without asking the handler.
    if (index.isValid() && CellPressed
        && CellPressed(event->button(), event->modifiers(), index.row(), index.column())) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void TTableGrid::mouseMoveEvent(QMouseEvent* event)
{
    // A position outside the cells is reported as -1, -1, which lets the receiver undo what it did
    // for the last cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (Hovered)
        Hovered(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
    QTableWidget::mouseMoveEvent(event);
}

void TTableGrid::keyPressEvent(QKeyEvent* event)
{
    // The handler runs before the base class and so sees the current cell as it was before the key
    // moves it. That is how an arrow key pressed on the last row is told from one that arrives
    // there. Without a current cell both indices are -1.
    if (KeyPressed && KeyPressed(event->key(), currentRow(), currentColumn())) {
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------
// Tool-bar pictures

namespace {

using TGlyph = TTableGlyph;

QToolButton* toolButton(QWidget* parent, TGlyph kind, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setIcon(TableGlyph(kind));
    b->setAutoRaise(true);
    b->setFixedSize(24, 24);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

constexpr QColor LightGrey(221, 221, 221);
constexpr QColor Aqua(0, 255, 255);

// May be null when there is no current document, so callers test it at each use instead of keeping
// the pointer.
tfunctielijst* document()
{
    return CurrentGraphDocument.get();
}

} // namespace

// ---------------------------------------------------------------------------------
// Both tables

TValueTableForm::TValueTableForm(bool vertical, QWidget* parent) : TGraphValueTable(parent), vertical_(vertical)
{
    // The palette's window colour is painted for a child widget only with this switched on, and
    // the form is a child while docked.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, LightGrey);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(9, 10, 9, 4);
    column->setSpacing(2);
    ToolPanel = new QWidget(this);
    auto* row = new QHBoxLayout(ToolPanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    SpeedButton9 = toolButton(ToolPanel, TGlyph::Start, vertical ? QString() : QStringLiteral("Startwaarden"));
    SpeedButton10 = toolButton(ToolPanel, TGlyph::Reset,
        vertical ? QStringLiteral("Schoon") : QStringLiteral("Origineel"));
    SpeedButton7 = toolButton(ToolPanel, TGlyph::Back, QString());
    SpeedButton11 = toolButton(ToolPanel, TGlyph::Forward, QString());
    SpeedButton1 = toolButton(ToolPanel, TGlyph::Close, QStringLiteral("Sluiten"));
    for (QToolButton* b : {SpeedButton9, SpeedButton10, SpeedButton7, SpeedButton11})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(SpeedButton1);
    column->addWidget(ToolPanel);
    DrawGrid1 = new TTableGrid(this);
    QFont gridFont(QStringLiteral("Arial"));
    if (vertical)
        gridFont.setPointSize(8);
    else
        gridFont.setPixelSize(15); // rows of 20 pixels keep room for underscores
    DrawGrid1->setFont(gridFont);
    DrawGrid1->verticalHeader()->setDefaultSectionSize(vertical ? 24 : 20);
    column->addWidget(DrawGrid1, 1);

    // Set before anything can prepare the table, so that the first preparation takes the default
    // start.
    StartRecord.Start = NoValue;
    Repeat = new TAutoRepeat(this);
    Repeat->Bind(SpeedButton7, SpeedButton11, [this](int direction) { Step(direction); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { waardentabel(); });
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });
    // The vertical table's "Sluiten" closes it as the horizontal one's does.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { CloseTable(); });

    // The corner cell 0, 0 is not a header. A plain left click zooms in; a right click or Ctrl
    // with a left click zooms out. The result is true even when the zoom is at its limit, so that
    // a header click never turns into a selection.
    DrawGrid1->CellPressed = [this](Qt::MouseButton button, Qt::KeyboardModifiers mods, int row, int col) {
        const bool onHeader = vertical_ ? (col == 0 && row >= 1) : (row == 0 && col >= 1);
        if (!onHeader || std::fabs(StartRecord.Start) >= NoValue)
            return false;
        const int r = vertical_ ? row : col;
        const bool finer = button == Qt::LeftButton && !(mods & Qt::ControlModifier);
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        if (ZoomTableAtHeader(StartRecord, r, finer))
            preparetabel();
        return true;
    };
    // Stepping and consuming the key are separate matters. An arrow key at the edge steps the
    // table but returns false, so the grid still handles it as well. Page keys are consumed,
    // because otherwise the grid would also page its own cells.
    DrawGrid1->KeyPressed = [this](int key, int row, int col) {
        const bool atFirst = vertical_ ? row == 1 : col == 1;
        const bool atLast = vertical_ ? row == DrawGrid1->rowCount() - 1 : col == DrawGrid1->columnCount() - 1;
        const int steps = TableKeySteps(key, atFirst, atLast, vertical_);
        if (steps == 0)
            return false;
        if (std::fabs(StartRecord.Start) < NoValue) {
            StartRecord.Start += steps * StartRecord.Step;
            preparetabel();
        }
        return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    };
    DrawGrid1->Hovered = [this](int row, int col) {
        const bool onHeader = vertical_ ? (col == 0 && row >= 1) : (row == 0 && col >= 1);
        if (onHeader)
            DrawGrid1->viewport()->setCursor(Qt::PointingHandCursor);
        else
            DrawGrid1->viewport()->unsetCursor();
    };
}

// The order matters: a missing start is filled in first, then the record is rounded, and only then
// are values computed, so that they belong to the rounded x. Callers may use the document and
// Table.Cells only after a true result.
bool TValueTableForm::ComputeFromStart(int rows)
{
    if (!document())
        return false;
    if (std::fabs(StartRecord.Start) >= NoValue)
        startwaarden();
    RoundTableStart(StartRecord);
    TTableWidgetGrid grid(DrawGrid1);
    if (!ComputeValueTable(Table, rows, StartRecord, -1, &grid, vertical_)) {
        DrawGrid1->setRowCount(0);
        return false;
    }
    FormatValueTable(Table, StartRecord, &grid, vertical_);
    return true;
}

void TValueTableForm::startwaarden()
{
    tfunctielijst* doc = document();
    if (!doc || !doc->Axes)
        return;
    // The lower bound of 100 gives the tick computation a workable picture size when the form is
    // still very small.
    StartRecord = DefaultTableStart(*doc->Axes, std::max(width(), 100), std::max(height(), 100));
}

void TValueTableForm::waardentabel()
{
    // The dialog works on its own copy of the record, so cancelling leaves the table as it was.
    Twaardenform dialog(this);
    dialog.StartRecord = StartRecord;
    dialog.ForCurve = false;
    dialog.dozetten();
    if (RunStartDialog(dialog)) {
        StartRecord = dialog.StartRecord;
        preparetabel();
    }
}

void TValueTableForm::SpeedButton10Click()
{
    StartRecord.Start = NoValue;
    preparetabel();
}

void TValueTableForm::Step(int direction)
{
    // NoValue is a mark and not a position; adding a step to it would turn it into a meaningless
    // start.
    if (std::fabs(StartRecord.Start) >= NoValue)
        return;
    StartRecord.Start += direction * StartRecord.Step;
    preparetabel();
}

void TValueTableForm::Refill(bool resetStart)
{
    if (resetStart)
        StartRecord.Start = NoValue;
    preparetabel();
}

void TValueTableForm::CloseTable()
{
    close();
}

void TValueTableForm::closeEvent(QCloseEvent* event)
{
    // A second close event must not emit Closed again. The repeat timer is stopped so that a held
    // button cannot step a form on its way out, and deletion is deferred because this object is
    // still handling the event.
    if (!closing_) {
        closing_ = true;
        Repeat->Timer->stop();
        emit Closed();
        deleteLater();
    }
    event->accept();
}

// ---------------------------------------------------------------------------------
// The vertical table

TtabelForm::TtabelForm(QWidget* parent) : TValueTableForm(true, parent)
{
    setWindowTitle(QStringLiteral("Tabel"));
    setMinimumWidth(155);
    DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DrawGrid1->DrawCell = [this](QPainter& p, const QRect& r, int row, int col, bool selected) {
        drawCell(p, r, row, col, selected);
    };
    startwaarden();
}

void TtabelForm::preparetabel(bool resize)
{
    // The row count follows from the height: 14 is the layout's top and bottom margin together, 24
    // the default row height. A form 500 high with a tool panel of 24 asks for 458 / 25 = 18 rows.
    // A form too low for any gives 0 and not a negative number.
    if (!ComputeFromStart(std::max(0, (height() - ToolPanel->height() - 14 - 4) / (24 + 1))))
        return;
    DrawGrid1->setRowCount(Table.DataRows + 1);
    DrawGrid1->setColumnCount(Table.Cols);
    int sum = 0;
    for (int w : Table.ColumnWidths)
        sum += w;
    // The button's geometry is relative to ToolPanel, so the form's left margin of 9 is added to
    // get its right edge in the form.
    const int buttonRight = SpeedButton11->geometry().right() + 9;
    // Columns adding up to 120 give 145, and with 20 more a preferred width of 165, provided the
    // buttons need less. The width is capped at half the screen, but the minimum of 155 is applied
    // last and wins.
    int preferred = std::max(sum + 25, buttonRight + 4) + 20;
    if (const QScreen* screen = QApplication::primaryScreen())
        preferred = std::min(preferred, screen->geometry().width() / 2);
    preferredWidth_ = std::max(preferred, 155);
    // Resizing can lead to resizeEvent, which prepares the table again with false, so the two
    // cannot keep calling each other.
    if (resize)
        this->resize(preferredWidth_, height());
    DrawGrid1->viewport()->update();
}

void TtabelForm::resizeEvent(QResizeEvent* event)
{
    TGraphValueTable::resizeEvent(event);
    preparetabel(false);
}

void TtabelForm::changeEvent(QEvent* event)
{
    TGraphValueTable::changeEvent(event);
    // The table is computed anew when its window becomes active, which picks up changes made to
    // the document in the meantime. The timer is stopped so that a repeat does not run on across
    // the change of window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        preparetabel(false);
        Repeat->Timer->stop();
    }
}

void TtabelForm::drawCell(QPainter& p, const QRect& r, int row, int col, bool selected)
{
    tfunctielijst* doc = document();
    // A repaint can come when the document has changed or the grid still has more columns than the
    // last computed table, so the column is checked before it indexes Table.Cells.
    if (!doc || doc->Count() == 0 || col >= Table.Cols)
        return;
    const QString horz = doc->Axes ? doc->Axes->HorzName : QString();
    const QString vert = doc->Axes ? doc->Axes->VertName : QString();
    const auto width = [&](const QString& s) { return p.fontMetrics().horizontalAdvance(s); };
    const int ascent = p.fontMetrics().ascent();
    const bool header = row == 0;
    p.fillRect(r, header || col == 0 ? QColor(240, 240, 240) : (selected ? Aqua : QColor(Qt::white)));
    p.setPen(Qt::black);
    // drawText expects a baseline, so the ascent is added to let the callers give the top of the
    // text.
    const auto rightAligned = [&](const QString& s, int top) {
        p.drawText(r.right() - 5 - width(s), r.top() + top + ascent, s);
    };
    const auto centred = [&](const QString& s, int top) {
        p.drawText(r.left() + (r.width() - width(s)) / 2, r.top() + top + ascent, s);
    };
    if (header && col == 0) {
        rightAligned(horz, 20);
        return;
    }
    if (header) {
        int item = 0, member = 0;
        const tfunctie* f = doc->GraphAt(col - 1, item, member);
        if (!f)
            return;
        // Header lines are 20 pixels apart: the graph name at 2, the vertical axis name at 22, and
        // parameters from 42 down, so the third parameter sits at 82.
        centred(GraphColumnName(*f, member), 2);
        centred(ShortenToFit(vert, r.width() - 4, width), 22);
        for (int i = 0; i < f->ParameterCount(); ++i) {
            const QString value = SpacedMinus(GeneralText(f->Parameters->Param(i).ValueFor(f->SliderMode, member)));
            centred(FitParameterLine(f->Parameters->Name(i), value, r.width() - 4, width), 42 + 20 * i);
        }
        return;
    }
    // Row 0 is the header, so grid row 1 shows value 0. A row past the end of a shorter column
    // stays blank.
    const int k = row - 1;
    if (k < static_cast<int>(Table.Cells[static_cast<std::size_t>(col)].size()))
        rightAligned(Table.Cells[static_cast<std::size_t>(col)][static_cast<std::size_t>(k)], 2);
}

// ---------------------------------------------------------------------------------
// The horizontal table

Thorztabelform::Thorztabelform(QWidget* parent) : TValueTableForm(false, parent)
{
    setWindowTitle(CaptionPrefix + QStringLiteral("Tabel"));
    setFont(QFont(QStringLiteral("Arial")));
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No horizontal scroll bar is needed, since the column count is chosen to fit and other x
    // values are reached by stepping.
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->DrawCell = [this](QPainter& p, const QRect& r, int row, int col, bool selected) {
        drawCell(p, r, row, col, selected);
    };
    startwaarden();
}

int Thorztabelform::PreferredHeight() const
{
    const tfunctielijst* doc = document();
    // 20 is the row height set for this table. Three graphs and a tool panel of 24 give 50 + 60 +
    // 24 = 134. The panel's size hint is used because its real height is not settled before the
    // layout has run.
    return 50 + 20 * (doc ? doc->GraphTotal : 0) + ToolPanel->sizeHint().height();
}

void Thorztabelform::prepareform()
{
    StartRecord.Start = NoValue;
    if (tfunctielijst* doc = document())
        doc->CountGraphs();
    preparetabel();
}

namespace {

// Name part and parameter part of a graph's row label.
void rowLabel(const tfunctie& f, int member, const QString& vert, QString& namePart, QString& parameterPart)
{
    // A single curve reads "f : ", one of several reads "f_2" without the colon. The second part
    // holds the parameters, or the vertical axis name when there are none.
    namePart = f.GetCurveCount() <= 1 ? f.Name + QStringLiteral(" : ") : GraphColumnName(f, member);
    if (f.ParameterCount() == 0) {
        parameterPart = vert;
        return;
    }
    parameterPart.clear();
    for (int i = 0; i < f.ParameterCount(); ++i)
        parameterPart += QStringLiteral(" ") + f.Parameters->Name(i) + QStringLiteral(" = ")
            + SpacedMinus(GeneralText(f.Parameters->Param(i).ValueFor(f.SliderMode, member)));
}

} // namespace

void Thorztabelform::preparetabel()
{
    // The 40 values are more than usually fit; HorizontalTableColumns decides from the text widths
    // how many are shown. The document needs no test after this, since a true result implies there
    // is one.
    if (!ComputeFromStart(40))
        return;
    tfunctielijst* doc = document();
    const QFont font = DrawGrid1->font();
    const auto width = [&font](const QString& s) { return textWidthIn(font, s); };
    const QString horz = doc->Axes ? doc->Axes->HorzName : QString();
    const QString vert = doc->Axes ? doc->Axes->VertName : QString();
    int labelWidth = width(horz + QStringLiteral(" "));
    // Column 0 of Table holds the x values, so graph g - 1 belongs to column g. Labels are
    // measured with the same rowLabel that drawCell paints, which keeps them from overlapping.
    for (int g = 1; g < Table.Cols; ++g) {
        int item = 0, member = 0;
        if (const tfunctie* f = doc->GraphAt(g - 1, item, member)) {
            QString namePart, parameterPart;
            rowLabel(*f, member, vert, namePart, parameterPart);
            labelWidth = std::max(labelWidth, width(namePart + QStringLiteral(" ") + parameterPart));
        }
    }
    labelWidth += 10;
    // The table is laid on its side: its columns become grid rows. The row count must be set
    // before visibleGridWidth is called, because the height of the rows decides whether a scroll
    // bar takes up room.
    DrawGrid1->setRowCount(Table.Cols);
    const THorizontalColumns shape =
        HorizontalTableColumns(Table.Cells, Table.DataRows, labelWidth, visibleGridWidth(), width);
    DrawGrid1->setColumnCount(shape.ColumnCount);
    DrawGrid1->setColumnWidth(0, labelWidth);
    for (int c = 1; c < shape.ColumnCount; ++c)
        DrawGrid1->setColumnWidth(c, shape.ValueWidth);
    DrawGrid1->viewport()->update();
}

int Thorztabelform::visibleGridWidth() const
{
    // The cells' room: the grid less its frame and, when the rows do not all fit in
    // its height, the vertical scroll bar that will show.
    const int frame = 2 * DrawGrid1->frameWidth();
    int room = DrawGrid1->width() - frame;
    if (DrawGrid1->verticalHeader()->length() > DrawGrid1->height() - frame)
        room -= DrawGrid1->verticalScrollBar()->sizeHint().width();
    return room;
}

void Thorztabelform::resizeEvent(QResizeEvent* event)
{
    TGraphValueTable::resizeEvent(event);
    // The column count depends on the width, so a resize computes the table again, but only once
    // there is a start; before that a resize does not fix one.
    if (std::fabs(StartRecord.Start) < NoValue)
        preparetabel();
}

void Thorztabelform::drawCell(QPainter& p, const QRect& r, int row, int col, bool selected)
{
    tfunctielijst* doc = document();
    if (!doc || row >= Table.Cols)
        return;
    const auto width = [&](const QString& s) { return p.fontMetrics().horizontalAdvance(s); };
    // Centres the text vertically: in a row 20 high, an ascent of 14 and a descent of 3 put the
    // baseline at (20 + 14 - 3) / 2 = 15 below the top.
    const int baseline = r.top() + (r.height() + p.fontMetrics().ascent() - p.fontMetrics().descent()) / 2;
    p.fillRect(r, row == 0 || col == 0 ? QColor(240, 240, 240) : (selected ? Aqua : QColor(Qt::white)));
    p.setPen(Qt::black);
    const auto rightAligned = [&](const QString& s) { p.drawText(r.right() - 5 - width(s), baseline, s); };
    if (col == 0) {
        if (row == 0) {
            rightAligned(doc->Axes ? doc->Axes->HorzName : QString());
            return;
        }
        int item = 0, member = 0;
        const tfunctie* f = doc->GraphAt(row - 1, item, member);
        if (!f)
            return;
        QString namePart, parameterPart;
        rowLabel(*f, member, doc->Axes ? doc->Axes->VertName : QString(), namePart, parameterPart);
        // The name is drawn from the left edge and the parameters against the right edge of the
        // same cell; the 10 pixels added to the label width leave room for both margins.
        p.drawText(r.left() + 5, baseline, namePart);
        rightAligned(parameterPart);
        return;
    }
    const std::size_t k = static_cast<std::size_t>(col - 1);
    const auto& cells = Table.Cells[static_cast<std::size_t>(row)];
    if (k < cells.size())
        rightAligned(cells[k]);
}

// ---------------------------------------------------------------------------------
// Floating and docking

namespace {

// Takes over a double click before the panel sees it and passes other events on. It is a child of
// the panel it watches, so both the filter and the stored function go when the panel does.
class TDoubleClickFilter : public QObject {
public:
    TDoubleClickFilter(QObject* parent, std::function<void()> toggle) : QObject(parent), toggle_(std::move(toggle)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && toggle_) {
            toggle_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> toggle_;
};

} // namespace

bool FloatOrDock(QWidget* window, QWidget* site, QWidget* owner)
{
    if (!window->isWindow()) {
        // The global position must be taken before the parent changes, since it is worked out
        // through the old parent; it makes the window float exactly where it was docked.
        const QRect placed(window->mapToGlobal(QPoint(0, 0)), window->size());
        window->setParent(owner, Qt::Tool);
        window->setGeometry(placed);
        // Changing a widget's parent hides it, so it has to be shown again here and after docking.
        window->show();
        return true;
    }
    window->setParent(site, Qt::Widget);
    if (site->layout())
        site->layout()->addWidget(window);
    site->show();
    window->show();
    return false;
}

void OnDoubleClick(QWidget* panel, std::function<void()> toggle)
{
    panel->installEventFilter(new TDoubleClickFilter(panel, std::move(toggle)));
}

// ---------------------------------------------------------------------------------
// The graph window's factories

namespace {
// A table that closes puts its site in the graph window away.
void HideSiteWhenClosed(TValueTableForm* table, Ttekengrafiekform* window, QWidget* Ttekengrafiekform::*site)
{
    // The member pointer selects which panel to hide, so one helper serves both tables. The
    // guarded pointer turns null when the window is destroyed.
    QPointer<Ttekengrafiekform> owner(window);
    QObject::connect(table, &TValueTableForm::Closed, window, [owner, site] {
        if (owner)
            (owner.data()->*site)->hide();
    });
}
} // namespace

void RegisterValueTables()
{
    TGraphSideWindowFactories& factories = GraphSideWindowFactories();
    factories.VerticalTable = [](Ttekengrafiekform* window) -> TGraphValueTable* {
        auto* table = new TtabelForm();
        QPointer<Ttekengrafiekform> owner(window);
        HideSiteWhenClosed(table, window, &Ttekengrafiekform::tabelPanel);
        // The table can be captured as a plain pointer because the function is owned by a filter
        // under the table's own tool panel. Docking ends at the return; only a table that has just
        // been floated goes on to tabelPanelUnDock.
        OnDoubleClick(table->ToolPanel, [owner, table] {
            if (owner && !FloatOrDock(table, owner->tabelPanel, owner))
                return;
            if (owner)
                owner->tabelPanelUnDock();
        });
        const int toolbar = window->Panel3 ? window->Panel3->height() : 32;
        // The height is set before preparetabel because it determines the number of rows; the
        // width is then adjusted by the call with true.
        table->resize(table->width(), std::max(200, window->centralWidget()->height() - toolbar - 8));
        table->preparetabel(true);
        return table;
    };
    factories.HorizontalTable = [](Ttekengrafiekform* window) -> TGraphValueTable* {
        auto* table = new Thorztabelform();
        QPointer<Ttekengrafiekform> owner(window);
        HideSiteWhenClosed(table, window, &Ttekengrafiekform::horzPanel);
        OnDoubleClick(table->ToolPanel, [owner, table] {
            if (owner && FloatOrDock(table, owner->horzPanel, owner))
                owner->horzPanel->hide();
        });
        int width = window->centralWidget()->width();
        // A list window takes up width only while it is docked; as a separate window it leaves the
        // full width to the table.
        if (window->ListWindow && !window->ListWindow->isWindow())
            width -= window->ListWindow->width();
        table->resize(std::max(width, 200), table->height());
        // Runs after the resize, since the number of columns depends on the width, and before
        // PreferredHeight, which reads the document's graph total after CountGraphs has been
        // called.
        table->prepareform();
        table->setMinimumHeight(table->PreferredHeight());
        return table;
    };
}
