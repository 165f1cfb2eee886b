/*
 * Shows the items of the current document as a list beside the graph, with a value table of the
 * active item below it. Selecting a row runs maakactievefunctie, which sets the shared active-item
 * globals; preparetabel then computes the table from the start and step in Starts and marks the
 * current cell's point on the graph. Check boxes and menu commands change the items directly and
 * then ask the owning graph window to redraw. After a change of the document opversen rebuilds
 * rows, heights and selection, and it closes the list when no item is left. While AnimationRunning
 * is set, the commands that edit or delete items return at once.
 */
#include "graphwindow/listwindow.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QColorDialog>
#include <QSplitter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/itemdialogs.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/trace.h"
#include "graphwindow/valuetables.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/runcontrol.h"
#include "plotting/tablestart.h"

namespace {

constexpr QColor Aqua(0, 255, 255);
constexpr QColor Silver(192, 192, 192);

// One chooser shared by every list window, kept in a function-local static so that it exists at
// first use. While it is empty, Qt's own colour dialog is used.
std::function<std::optional<QColor>(const QColor&)>& colourChooser()
{
    static std::function<std::optional<QColor>(const QColor&)> chooser;
    return chooser;
}

std::optional<QColor> chooseColour(QWidget* parent, const QColor& start)
{
    if (colourChooser())
        return colourChooser()(start);
    const QColor c = QColorDialog::getColor(start, parent);
    // QColorDialog returns an invalid colour on cancel. That becomes nullopt, so callers have a
    // single test for "nothing chosen".
    if (!c.isValid())
        return std::nullopt;
    return c;
}

QToolButton* button(QWidget* parent, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// NoValue marks a missing number, and anything of that size or larger counts as missing. A NaN
// fails the comparison too and is therefore also absent.
bool present(Extended v)
{
    return std::fabs(v) < NoValue;
}

QString valueText(Extended v)
{
    return SpacedMinus(GeneralText(v));
}

// A parameter line of a table header that fits the cell.
QString parameterLine(const QString& name, Extended value, int cellWidth, const QFontMetrics& fm)
{
    const QString v = valueText(value);
    const QString line = name + QStringLiteral(" = ") + v;
    // Keeps 10 pixels free in the cell. In a cell 60 wide, "lambda = 2.5" becomes "lamb..= 2.5"
    // once it needs more than 50 pixels. Only the name is cut, so the value stays whole even if
    // the line is then still too wide.
    if (fm.horizontalAdvance(line) > cellWidth - 10 && line.size() >= 5)
        return name.left(4) + QStringLiteral("..= ") + v;
    return line;
}

} // namespace

void Tlijstform::SetColourChooser(std::function<std::optional<QColor>(const QColor&)> chooser)
{
    colourChooser() = std::move(chooser);
}

// Builds the header, the item list and the hidden table panel in one column and connects them. The
// grids are driven by callbacks: they ask this window to draw each cell and to judge presses and
// keys.
Tlijstform::Tlijstform(Ttekengrafiekform* owner) : TGraphListWindow(owner), owner_(owner)
{
    setWindowTitle(QStringLiteral("Lijst"));
    // Undocked, the list passes the space bar of an animation on to the graph window.
    new TKeyPreview(this, [this](QKeyEvent* event) {
        // The space bar is taken only during an animation with the graph visible. It toggles the
        // owner's timer, so a second press resumes the animation.
        if (event->key() != Qt::Key_Space || !AnimationRunning || !owner_ || !owner_->grafPanel->isVisible())
            return false;
        if (owner_->Timer1->isActive())
            owner_->Timer1->stop();
        else
            owner_->Timer1->start();
        return true;
    });
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel4 = new QWidget(this);
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(15);
    bold.setBold(true);
    Panel4->setFont(bold);
    auto* header = new QHBoxLayout(Panel4);
    header->setContentsMargins(4, 2, 4, 2);
    Label1 = new QLabel(QStringLiteral("Voorschriften\nTabellen"), Panel4);
    header->addWidget(Label1, 1);
    SpeedButton4 = button(Panel4, QStringLiteral("\u2715"), QStringLiteral("Verwijder actieve"));
    SpeedButton8 = button(Panel4, QStringLiteral("\u2715\u2715"), QStringLiteral("Verwijder alles"));
    SpeedButton5 = button(Panel4, QStringLiteral("x|y"), QStringLiteral("Tabel"));
    SpeedButton5->setCheckable(true);
    for (QToolButton* b : {SpeedButton4, SpeedButton8, SpeedButton5})
        header->addWidget(b);
    column->addWidget(Panel4);

    // Two hidden, read-only formula controls serve as renderers for all rows. They hold whatever
    // was measured or drawn last, so each use sets its formula again first.
    formule1 = new Tformule(this);
    formule2 = new Tformule(this);
    QFont formulaFont(QStringLiteral("Arial"));
    formulaFont.setPixelSize(15);
    for (Tformule* f : {formule1, formule2}) {
        f->hide();
        f->setKanchange(false);
        f->setFont(formulaFont);
    }

    DrawGrid1 = new TTableGrid(this);
    DrawGrid1->setColumnCount(1);
    DrawGrid1->setShowGrid(false);
    DrawGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DrawGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->DrawCell = [this](QPainter& p, const QRect& r, int row, int, bool selected) {
        drawItem(p, r, row, selected);
    };
    DrawGrid1->CellPressed = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int row, int) {
        // The grid passes only row and column. The x position, needed to tell the check box from
        // the text, is read from the mouse cursor.
        const QPoint at = DrawGrid1->viewport()->mapFromGlobal(QCursor::pos());
        return ListPressed(b, m, row, at.x());
    };
    DrawGrid1->KeyPressed = [this](int key, int, int) {
        if (key != Qt::Key_Delete)
            return false;
        DeleteActive();
        return true;
    };
    // Every change of row comes through here, by mouse, keyboard or setCurrentCell. Code that
    // makes an item active itself blocks this signal, or the work would be done twice.
    connect(DrawGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row < 0 || AnimationRunning)
            return;
        maakactievefunctie(row);
        if (TableShown())
            preparetabel();
    });
    // ListPressed sets mayEdit_ on the press that precedes the double click. Two quick clicks on a
    // check box therefore toggle it twice and open no editor.
    connect(DrawGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (mayEdit_)
            EditActive();
    });
    column->addWidget(DrawGrid1, 1);

    Panel3 = new QWidget(this);
    auto* tableColumn = new QVBoxLayout(Panel3);
    tableColumn->setContentsMargins(0, 2, 0, 0);
    tableColumn->setSpacing(1);
    auto* tools = new QHBoxLayout();
    SpeedButton9 = button(Panel3, QStringLiteral("x="), QStringLiteral("Startwaarden"));
    SpeedButton10 = button(Panel3, QStringLiteral("\u21ba"), QStringLiteral("Origineel"));
    SpeedButton7 = button(Panel3, QStringLiteral("\u25c0"), QString());
    SpeedButton11 = button(Panel3, QStringLiteral("\u25b6"), QString());
    for (QToolButton* b : {SpeedButton9, SpeedButton10, SpeedButton7, SpeedButton11})
        tools->addWidget(b);
    tools->addStretch(1);
    tableColumn->addLayout(tools);
    DrawGrid2 = new TTableGrid(Panel3);
    DrawGrid2->setColumnCount(3);
    // fillTable divides the grid's height by this same 20 to find how many rows fit, so the two
    // numbers must change together.
    DrawGrid2->verticalHeader()->setDefaultSectionSize(20);
    DrawGrid2->DrawCell = [this](QPainter& p, const QRect& r, int row, int col, bool selected) {
        drawTableCell(p, r, row, col, selected);
    };
    DrawGrid2->CellPressed = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int row, int col) {
        return tablePressed(b, m, row, col);
    };
    DrawGrid2->KeyPressed = [this](int key, int row, int col) { return tableKey(key, row, col); };
    // Column 0 shows a hand because a press on its data rows zooms the table; see tablePressed.
    DrawGrid2->Hovered = [this](int, int col) {
        if (col == 0)
            DrawGrid2->viewport()->setCursor(Qt::PointingHandCursor);
        else
            DrawGrid2->viewport()->unsetCursor();
    };
    // Row 0 holds the headings and column 0 the x or t values. Both are taken off here: grid cell
    // (3, 2) becomes data row 2, column 1, and the x column becomes -1.
    connect(DrawGrid2, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (row >= 1)
            toonpuntopgrafiek(row - 1, col - 1);
    });
    tableColumn->addWidget(DrawGrid2, 1);
    column->addWidget(Panel3, 1);
    Panel3->hide();

    Repeat = new TAutoRepeat(this);
    // The two arrow buttons share one repeater, which steps the table for as long as it fires.
    // closeEvent stops its timer.
    Repeat->Bind(SpeedButton7, SpeedButton11, [this](int direction) { StepTable(direction); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { DeleteActive(); });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { SpeedButton8Click(); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { waardentabel(); });
    connect(SpeedButton10, &QToolButton::clicked, this, [this] { SpeedButton10Click(); });

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Bewerken")), &QAction::triggered, this, [this] { EditActive(); });
    connect(PopupMenu1->addAction(QStringLiteral("Kleur")), &QAction::triggered, this, [this] { Kleur1Click(); });
    connect(PopupMenu1->addAction(QStringLiteral("Lijndikte grafiek")), &QAction::triggered, this,
        [this] { Lijndiktegrafiek1Click(); });
    connect(PopupMenu1->addAction(QStringLiteral("Verwijderen")), &QAction::triggered, this,
        [this] { DeleteActive(); });

    // A double click on the header floats the list beside the window or docks it again.
    OnDoubleClick(Panel4, [this] {
        if (!owner_)
            return;
        // True means that the list now floats as a window of its own; false means that it is
        // docked in Panel1 again.
        if (FloatOrDock(this, owner_->Panel1, owner_)) {
            owner_->Panel1UnDock();
            if (tfunctielijst* doc = document())
                doc->ListDocked = false;
        } else {
            owner_->Panel1DockDrop();
        }
    });

    // FormCreate: the table starts from the default values.
    Starts.Reset();
    // The formula controls need the axis names of the document. opversen copies them again, since
    // they can change while the list is open.
    if (tfunctielijst* doc = document(); doc && doc->Axes) {
        formule1->HorzName = formule2->HorzName = doc->Axes->HorzName;
        formule1->VertName = formule2->VertName = doc->Axes->VertName;
    }
}

Tlijstform::~Tlijstform() = default;

tfunctielijst* Tlijstform::document() const
{
    // The document is borrowed from the shared global and looked up again at each call, so a
    // replaced document is noticed. It can be null, which callers test.
    return CurrentGraphDocument.get();
}

// ---- the graph window's questions ----

bool Tlijstform::TableShown() const
{
    // isHidden looks at the panel's own state. isVisible would also be false while the list itself
    // is not on screen yet, and the layout would then be computed without the table.
    return !Panel3->isHidden();
}

void Tlijstform::ShowTable(bool shown)
{
    // setChecked does not emit clicked, so setting the button here does not run SpeedButton5Click
    // again.
    SpeedButton5->setChecked(shown);
    Panel3->setVisible(shown);
}

Extended Tlijstform::TableStart() const
{
    return Starts.InUse.Start;
}

Extended Tlijstform::TableStep() const
{
    return Starts.InUse.Step;
}

void Tlijstform::SetTableStartStep(Extended start, Extended step)
{
    // A missing start or step, or a step of 0, is ignored and the values in use stay. With step 0
    // every row would show the same x.
    if (!present(start) || !present(step) || step == 0)
        return;
    Starts.InUse.Start = start;
    Starts.InUse.Step = step;
    SetValueTableDecimals(Starts.InUse);
    // The record of the current kind is kept equal to the one in use; fillTable looks at both to
    // decide whether start values exist.
    Starts.KindRecord() = Starts.InUse;
}

// Gives -1 when no row is current.
int Tlijstform::SelectedRow() const
{
    return DrawGrid1->currentRow();
}

void Tlijstform::SetSelectedRow(int row)
{
    // Goes through the grid, so the signal handler makes the item active as if the user had picked
    // the row. During an animation only the highlight moves.
    if (row >= 0 && row < DrawGrid1->rowCount())
        DrawGrid1->setCurrentCell(row, 0);
}

void Tlijstform::TakeItemSettings(bool curve)
{
    Starts.TakeKind(curve);
}

// ---- refreshing ----

int Tlijstform::RowHeight(int row) const
{
    // Measures by loading the item into formule1. A formula gets 4 pixels of air; a curve gets the
    // heights of its x and y formulas added, so parts of 18 and 22 give 40. A row without an item,
    // or a curve with less, gets 20.
    tfunctielijst* doc = document();
    if (!doc || row < 0 || row >= doc->Count())
        return 20;
    if (const tfunctie* f = doc->Function(row)) {
        formule1->SetCopyWithPrefix(*f, f->Name + QStringLiteral(" : "));
        return formule1->GetFormulaHeight() + 4;
    }
    const tkromme* c = doc->Curve(row);
    int h = 0;
    for (const tfunctie* part : {c->XFormula.get(), c->YFormula.get()}) {
        if (!part)
            continue;
        formule1->SetCopyWithPrefix(*part, QString());
        h += formule1->GetFormulaHeight();
    }
    return std::max(h, 20);
}

// Call this after items were added, removed or changed. It can close the window, so callers do
// nothing with the list after it.
void Tlijstform::opversen()
{
    tfunctielijst* doc = document();
    if (doc && doc->Axes) {
        formule1->HorzName = formule2->HorzName = doc->Axes->HorzName;
        formule1->VertName = formule2->VertName = doc->Axes->VertName;
    }
    if (!doc || doc->Count() == 0) {
        // The globals are cleared before the buttons are released, so the handlers called below
        // find no curve or function that is gone.
        ActiveFunction = nullptr;
        ActiveCurve = nullptr;
        CurveToTrace = nullptr;
        if (owner_) {
            owner_->SpeedButton7->setChecked(false);
            owner_->SpeedButton9->setChecked(false);
            owner_->tracebutton->setChecked(false);
            owner_->speed7click();
            owner_->speed9click();
        }
        Starts.Reset();
        // closeEvent clears the owner's pointer and schedules the deletion. The object itself
        // still exists until control is back in the event loop.
        close();
        return;
    }
    const int count = doc->Count();
    DrawGrid1->setRowCount(count);
    int sum = 0;
    for (int r = 0; r < count; ++r) {
        const int h = RowHeight(r);
        DrawGrid1->setRowHeight(r, h);
        sum += h;
    }
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 800;
    const int frameTop = WindowFrameTop > 0 ? WindowFrameTop : 20;
    const int listTop = Panel4->sizeHint().height();
    if (TableShown()) {
        // The list gets its full height while that is small and leaves room for the table when it
        // is not. On a screen of 1000, rows of 100 in total give min(104, 300) = 104, and rows of
        // 600 give min(604, 550) = 550.
        DrawGrid1->setFixedHeight(std::min(sum + 4, screenHeight / 4 + sum / 2));
        if (isWindow()) {
            const int h = listTop + sum;
            // A floating list makes room for its rows plus at least 185 pixels of table but never
            // shrinks here. With h = 130 a window 250 high grows to 315 and one 400 high stays. If
            // the rows leave less than 180 free, it takes the whole screen below the frame.
            resize(width(), h > screenHeight - frameTop - 180 ? screenHeight - frameTop
                                                              : std::max(height(), h + 185));
        }
        preparetabel();
    } else {
        // Undoes the fixed height set while the table was shown, so that the list can fill the
        // window again.
        DrawGrid1->setMinimumHeight(0);
        DrawGrid1->setMaximumHeight(QWIDGETSIZE_MAX);
        if (isWindow()) {
            const int h = listTop + sum;
            resize(width(), h > screenHeight - frameTop - 5 ? screenHeight - frameTop : h + 5);
        }
    }
    if (ActiveItemIndex < 0)
        ActiveItemIndex = 0;
    if (ActiveItemIndex < count) {
        // The signal is blocked because the handler would activate the item only if the row
        // differs from the current one. The direct call below runs in either case.
        const QSignalBlocker quiet(DrawGrid1);
        DrawGrid1->setCurrentCell(ActiveItemIndex, 0);
        maakactievefunctie(ActiveItemIndex);
        if (TableShown())
            preparetabel();
    }
    DrawGrid1->viewport()->update();
    markTableCell();
}

void Tlijstform::bepaalstartwaarden()
{
    tfunctielijst* doc = document();
    if (!doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count())
        return;
    Starts.bepaalstartwaarden(*doc, ActiveItemIndex);
}

void Tlijstform::preparetabel()
{
    // The order matters: markTableCell tests the current cell against the row count that fillTable
    // has just set.
    fillTable();
    markTableCell();
}

void Tlijstform::fillTable()
{
    tfunctielijst* doc = document();
    if (!doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count())
        return;
    // Set before the start values are looked at, since KindRecord and the choice of new start
    // values depend on the kind of item.
    Starts.CurveActive = doc->IsCurve(ActiveItemIndex);
    if (!present(Starts.InUse.Start) || !present(Starts.KindRecord().Start))
        bepaalstartwaarden();
    // For a curve, one t belongs to a whole row, so the row is selected. For a formula each cell
    // is a point of its own.
    DrawGrid2->setSelectionBehavior(Starts.CurveActive ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
    Starts.RoundAndKeep();
    // Only as many rows are computed as the grid can show: a height of 204 gives (204 - 4) / 20 =
    // 10.
    const int rows = std::max(0, (DrawGrid2->height() - 4) / 20);
    TTableWidgetGrid grid(DrawGrid2);
    // Without a table the old cells go too, so no values of an earlier item remain on screen. The
    // document keeps its former start and step in that case.
    if (!ComputeValueTable(Table, rows, Starts.InUse, ActiveItemIndex, &grid, true)) {
        DrawGrid2->setRowCount(0);
        return;
    }
    FormatValueTable(Table, Starts.InUse, &grid, true);
    doc->TableStart = Starts.InUse.Start;
    doc->TableStep = Starts.InUse.Step;
    // One row more than the data, for the headings in row 0.
    DrawGrid2->setRowCount(Table.DataRows + 1);
    DrawGrid2->setColumnCount(Table.Cols);
    DrawGrid2->viewport()->update();
}

// Makes one item active everywhere: in the shared index, in the document and in the two pointers,
// of which exactly one is set afterwards. An index out of range changes nothing.
void Tlijstform::maakactievefunctie(int index)
{
    tfunctielijst* doc = document();
    if (!doc || index < 0 || index >= doc->Count())
        return;
    ActiveItemIndex = index;
    doc->ActiveItem = index;
    if (tfunctie* f = doc->Function(index)) {
        ActiveFunction = f;
        ActiveCurve = nullptr;
        Starts.TakeKind(false);
        // The increase diagram follows the selection, but only if one is already shown. Selecting
        // a formula does not switch it on.
        if (IncreaseDiagramFunction && IncreaseDiagramFunction != f) {
            IncreaseDiagramFunction = f;
            if (owner_)
                owner_->tekenfuncties();
        }
    } else {
        tkromme* c = doc->Curve(index);
        ActiveCurve = c;
        ActiveFunction = nullptr;
        // Only a different curve restarts the slider handlers, so selecting the same curve again
        // leaves a running slider alone.
        if (CurveToTrace != c) {
            CurveToTrace = c;
            if (owner_ && owner_->CurveSliderShown()) {
                owner_->speed7click();
                owner_->speed9click();
            }
        }
        Starts.TakeKind(true);
        // The diagram needs a formula, so selecting a curve removes it and the graph is redrawn
        // without it.
        if (IncreaseDiagramFunction) {
            IncreaseDiagramFunction = nullptr;
            if (owner_)
                owner_->tekenfuncties();
        }
    }
    if (owner_)
        owner_->zetbuttons();
}

// Takes row and column without the headings. While the curve slider is shown nothing is marked,
// because the slider shows its own point.
void Tlijstform::toonpuntopgrafiek(int row, int column)
{
    tfunctielijst* doc = document();
    if (!doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count() || row < 0)
        return;
    if (!present(Starts.InUse.Start))
        bepaalstartwaarden();
    const TTablePoint p = TablePointAt(*doc, ActiveItemIndex, Starts.InUse, row, column);
    if (owner_ && !owner_->CurveSliderShown())
        owner_->showpoints(p.X, p.Y);
}

void Tlijstform::markTableCell()
{
    if (!owner_ || !owner_->grafPanel->isVisible())
        return;
    // Cleared first, so that the point of an earlier cell disappears when the current cell holds
    // no data.
    owner_->ListPointShown = false;
    const int row = DrawGrid2->currentRow();
    if (TableShown() && row >= 1 && row < DrawGrid2->rowCount() && DrawGrid2->currentColumn() >= 0)
        toonpuntopgrafiek(row - 1, DrawGrid2->currentColumn() - 1);
    owner_->updatescherm();
}

void Tlijstform::waardentabel()
{
    Twaardenform dialog(this);
    dialog.StartRecord = Starts.InUse;
    dialog.ForCurve = Starts.CurveActive;
    dialog.dozetten();
    // The dialog works on its own record. Both records here are written only after it is
    // confirmed, so a cancel leaves the table as it was.
    if (RunStartDialog(dialog)) {
        Starts.InUse = dialog.StartRecord;
        Starts.KindRecord() = Starts.InUse;
        preparetabel();
    }
}

// ---- drawing ----

void Tlijstform::drawItem(QPainter& p, const QRect& r, int row, bool selected)
{
    tfunctielijst* doc = document();
    if (!doc || row >= doc->Count())
        return;
    const QColor background = selected ? Aqua : QColor(Qt::white);
    p.fillRect(r, background);
    const TColor backgroundColour = TColorFromColor(background);
    const bool rightToLeft = CurrentProfile && !CurrentProfile->left_to_right;
    int firstHeight = 0;
    // Loads and renders one formula, paints it beside the check box and returns its height, which
    // places the second formula of a curve. The image gets the row's background colour, or a
    // selected row would show a white block.
    const auto place = [&](Tformule* control, const tfunctie& f, const QString& prefix, int top) {
        control->SetCopyWithPrefix(f, prefix);
        control->Color = backgroundColour;
        control->RenderBitmap(backgroundColour, -1);
        const QImage& image = control->Bitmap();
        const int left = rightToLeft ? r.right() - 2 * checkBoxWidth_ - image.width() : r.left() + 2 * checkBoxWidth_;
        p.drawImage(left, top, image);
        return control->GetFormulaHeight();
    };
    bool visible = false;
    TColor colour = clBlack;
    if (const tfunctie* f = doc->Function(row)) {
        firstHeight = place(formule1, *f, f->Name + QStringLiteral(" : "), r.top());
        visible = f->Visible;
        colour = f->DrawColour;
    } else {
        const tkromme* c = doc->Curve(row);
        const QString horz = doc->Axes ? doc->Axes->HorzName : QString();
        const QString vert = doc->Axes ? doc->Axes->VertName : QString();
        if (c->XFormula)
            firstHeight = place(formule1, *c->XFormula, horz + QStringLiteral(" = "), r.top());
        if (c->YFormula)
            place(formule2, *c->YFormula, vert + QStringLiteral(" = "), r.top() + firstHeight);
        visible = c->Visible;
        colour = c->DrawColour;
    }
    // The check box, centred on the first formula.
    const int box = checkBoxWidth_ - 3;
    const int boxLeft = rightToLeft ? r.right() - 9 - box : r.left() + 2;
    // With a first formula 29 high and a box of 13, the box starts (29 - 13) / 2 = 8 pixels down.
    // A formula lower than the box keeps it at the top of the row.
    const int boxTop = r.top() + std::max(0, (firstHeight - box) / 2);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRect(boxLeft, boxTop, box, box));
    // The tick has the item's draw colour and so doubles as the legend of the graph.
    if (visible) {
        p.setPen(QPen(ColorFromTColor(colour), 2));
        const int y = boxTop;
        if (rightToLeft) {
            const int right = r.right();
            const QPoint mark[3] = {{right - 12, y + 8}, {right - 15, y + 11}, {right - 21, y + 4}};
            p.drawPolyline(mark, 3);
        } else {
            const int left = boxLeft - 2;
            const QPoint mark[3] = {{left + 3, y + 8}, {left + 6, y + 11}, {left + 12, y + 4}};
            p.drawPolyline(mark, 3);
        }
    }
}

void Tlijstform::drawTableCell(QPainter& p, const QRect& r, int row, int col, bool selected)
{
    tfunctielijst* doc = document();
    // The grid can ask for a cell while Table still belongs to a narrower table, so the column is
    // checked before Table.Cells is indexed.
    if (!doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count() || col >= Table.Cols) {
        return;
    }
    const QFontMetrics fm = p.fontMetrics();
    const int ascent = fm.ascent();
    const QString horz = doc->Axes ? doc->Axes->HorzName : QString();
    const QString vert = doc->Axes ? doc->Axes->VertName : QString();
    const tfunctie* f = doc->Function(ActiveItemIndex);
    const tkromme* c = doc->Curve(ActiveItemIndex);
    const auto rightAligned = [&](const QString& s, int top) {
        p.drawText(r.right() - 5 - fm.horizontalAdvance(s), r.top() + top + ascent, s);
    };
    const auto centred = [&](const QString& s, int top) {
        p.drawText(r.left() + (r.width() - fm.horizontalAdvance(s)) / 2, r.top() + top + ascent, s);
    };
    const auto shortened = [&](const QString& s, int room) {
        return ShortenToFit(s, room, [&fm](const QString& t) { return fm.horizontalAdvance(t); });
    };
    if (row == 0) {
        p.fillRect(r, QColor(240, 240, 240));
        p.setPen(Qt::black);
        if (col == 0) {
            if (c)
                rightAligned(QStringLiteral("t"), 2);
            else
                centred(shortened(horz, r.width() - 5), 20);
            return;
        }
        if (f) {
            const int member = col - 1;
            // Members are numbered from 1 in the headings, so column 2 of a family f reads "f_2".
            // With a slider, or with one graph, the bare name is enough.
            const bool single = f->SliderMode || f->GetCurveCount() <= 1;
            centred(single ? f->Name : f->Name + QStringLiteral("_") + QString::number(col), 2);
            centred(shortened(vert, r.width() - 4), 22);
            // Heading lines are 20 pixels apart: name at 2, axis name at 22, and the parameters at
            // 42, 62 and so on, with the values this member uses.
            for (int i = 0; i < f->ParameterCount(); ++i)
                centred(parameterLine(f->Parameters->Name(i), f->Parameters->Param(i).ValueFor(f->SliderMode, member),
                            r.width(), fm),
                    42 + 20 * i);
            return;
        }
        // A curve: x(t) and y(t) of each member in turn.
        const int member = (col - 1) / 2;
        const bool odd = col % 2 == 1;
        QString name = odd ? horz : vert;
        if (!c->SliderMode && c->GraphCount >= 2 && c->ParameterCount() > 0)
            name += QStringLiteral("_") + QString::number(member + 1);
        centred(shortened(name + QStringLiteral("(t)"), r.width() - 4), 2);
        const int n = c->ParameterCount();
        // The parameters are divided over the two columns of a member. With three, lastOdd = 1:
        // the x column lists numbers 0 and 1, the y column number 2. With one, the y column lists
        // none.
        const int firstOdd = 0, lastOdd = (n - 1) / 2;
        int line = 0;
        for (int i = odd ? firstOdd : lastOdd + 1; i < n && (!odd || i <= lastOdd); ++i) {
            const tparam* param = c->ParameterAt(i);
            if (!param)
                continue;
            const QString pname = c->Parameters[static_cast<std::size_t>(i)].Name;
            centred(parameterLine(pname, param->ValueFor(c->SliderMode, member), r.width(), fm), 22 + 20 * line++);
        }
        return;
    }
    const int k = row - 1;
    bool outside = false;
    if (c && k < static_cast<int>(Table.Values[0].size())) {
        // For a curve, column 0 of the table holds t. Rows with t below TMin or above TMax turn
        // grey across all columns, and that grey also wins over the selection colour.
        const Extended t = Table.Values[0][static_cast<std::size_t>(k)];
        outside = t < c->TMin || t > c->TMax;
    }
    if (outside) {
        p.fillRect(r, Silver);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.fillRect(r, selected ? Aqua : (col == 0 ? QColor(240, 240, 240) : QColor(Qt::white)));
    }
    p.setPen(Qt::black);
    const auto& cells = Table.Cells[static_cast<std::size_t>(col)];
    if (k < static_cast<int>(cells.size()))
        rightAligned(cells[static_cast<std::size_t>(k)], 2);
}

// ---- mouse and keys ----

bool Tlijstform::ListPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int x)
{
    tfunctielijst* doc = document();
    // During an animation every press is reported as handled, so it cannot move the selection. A
    // press outside the rows is left to the grid.
    if (AnimationRunning || !doc || row < 0 || row >= doc->Count())
        return AnimationRunning;
    mayEdit_ = false;
    if (button == Qt::RightButton || (button == Qt::LeftButton && (modifiers & Qt::ControlModifier))) {
        // The row is made current before the menu opens, because the menu commands work on
        // ActiveItemIndex and not on the row that was clicked.
        DrawGrid1->setCurrentCell(row, 0);
        PopupMenu1->popup(QCursor::pos());
        return true;
    }
    if (button != Qt::LeftButton)
        return false;
    const bool rightToLeft = CurrentProfile && !CurrentProfile->left_to_right;
    const int cellRight = DrawGrid1->viewport()->width();
    // The box is at the left edge, or at the right one when the profile writes from right to left.
    // The same choice is made in drawItem, and the two must agree.
    const bool onBox = rightToLeft ? x >= cellRight - 9 - checkBoxWidth_ : x < checkBoxWidth_;
    if (!onBox) {
        mayEdit_ = true;
        return false;
    }
    if (tfunctie* f = doc->Function(row))
        f->Visible = !f->Visible;
    else if (tkromme* c = doc->Curve(row))
        c->Visible = !c->Visible;
    if (owner_)
        owner_->updategrafieken(false);
    DrawGrid1->viewport()->update();
    return false;
}

bool Tlijstform::tablePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int column)
{
    if (column != 0 || row < 1)
        return false;
    // A plain left click zooms in on the row; a right click, or a left click with Ctrl, zooms out.
    // Ctrl with the left button thus replaces a missing right button.
    const bool finer = button == Qt::LeftButton && !(modifiers & Qt::ControlModifier);
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return false;
    if (Starts.ZoomAt(row, finer))
        preparetabel();
    return true;
}

bool Tlijstform::tableKey(int key, int row, int)
{
    // The first and last data rows are passed on as edges, so the arrow keys can step the table
    // there. Row 0 is the heading, which is why the first one is 1.
    const int steps = TableKeySteps(key, row == 1, row == DrawGrid2->rowCount() - 1, true, 5);
    if (steps == 0)
        return false;
    StepTable(steps);
    // Page keys are reported as handled. Other keys that stepped the table are still left to the
    // grid.
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

void Tlijstform::StepTable(int steps)
{
    Starts.Step(steps);
    preparetabel();
}

// ---- commands ----

void Tlijstform::forgetItem(const void* item)
{
    if (TracedFunction == item)
        TracedFunction = nullptr;
    if (IncreaseDiagramFunction == item)
        IncreaseDiagramFunction = nullptr;
    if (ActiveFunction == item)
        ActiveFunction = nullptr;
    if (ActiveCurve == item)
        ActiveCurve = nullptr;
    if (CurveToTrace == item)
        CurveToTrace = nullptr;
    if (owner_) {
        if (owner_->TraceFunction == item)
            owner_->TraceFunction = nullptr;
        if (owner_->LastTraceFunction == item)
            owner_->LastTraceFunction = nullptr;
    }
}

// Finishes a deletion: activates the first remaining item, updates the ranges and redraws the
// graph. resetView is true for formulas and tables, false for curves. The document must exist.
void Tlijstform::afterDeleting(bool resetView)
{
    tfunctielijst* doc = document();
    if (doc->Count() > 0) {
        // Fewer rows and a new current cell would both emit the selection signal, the first
        // possibly with an index that is no longer valid. The item is activated once, below.
        const QSignalBlocker quiet(DrawGrid1);
        DrawGrid1->setRowCount(doc->Count());
        DrawGrid1->setCurrentCell(0, 0);
        maakactievefunctie(0);
    } else {
        ActiveItemIndex = -1;
        DrawGrid1->hide();
        Panel3->hide();
        Panel4->hide();
    }
    doc->ComputeAutoRange();
    if (resetView)
        doc->RebuildFunctionNames();
    if (owner_) {
        if (resetView)
            owner_->tracesuit();
        owner_->updategrafieken(resetView);
    }
    // Comes last because it closes the list when the document has become empty.
    opversen();
}

void Tlijstform::DeleteActive()
{
    tfunctielijst* doc = document();
    if (AnimationRunning || !doc)
        return;
    const int index = ActiveItemIndex;
    // The kind decides both the question asked and whether deleting is allowed. An item still in
    // use gets a warning and stays.
    const TDeleteKind kind = DeleteKindFor(*doc, index);
    switch (kind) {
    case TDeleteKind::Nothing:
        return;
    case TDeleteKind::InUse:
        ShowMessageDialog(ListMessage::InUse, QString(), mtWarning, {mbOK});
        return;
    case TDeleteKind::Table:
    case TDeleteKind::Formula: {
        if (ShowMessageDialog(DeleteQuestion(kind), QString(), mtConfirmation, {mbYes, mbNo}) != mrYes)
            return;
        tfunctie* f = doc->Function(index);
        if (owner_)
            owner_->tracesuit(); // the trace never follows a formula that is gone
        // Pointers are cleared while the item still exists; doc->Delete comes after that.
        forgetItem(f);
        doc->Delete(index);
        afterDeleting(true);
        return;
    }
    case TDeleteKind::Curve: {
        if (ShowMessageDialog(DeleteQuestion(kind), QString(), mtConfirmation, {mbYes, mbNo}) != mrYes)
            return;
        forgetItem(doc->Curve(index));
        doc->Delete(index);
        // For a curve the slider buttons are released and their handlers run after CurveToTrace
        // has been cleared, so they no longer find the deleted curve.
        if (owner_) {
            owner_->SpeedButton7->setChecked(false);
            owner_->SpeedButton9->setChecked(false);
            owner_->speed7click();
            owner_->speed9click();
        }
        afterDeleting(false);
        return;
    }
    }
}

void Tlijstform::SpeedButton8Click()
{
    if (AnimationRunning)
        return;
    if (ShowMessageDialog(ListMessage::DeleteAll, QString(), mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    Starts.Reset();
    // A QPointer becomes null when its object is destroyed. If clearing the document also destroys
    // this list, close() is skipped.
    QPointer<Tlijstform> self(this);
    if (owner_) {
        // The owner loses its pointer first, so its clearing and redrawing do not reach the list
        // while the items disappear.
        owner_->ListWindow = nullptr;
        owner_->allesschoon(false); // the document stays, emptied
        owner_->updategrafieken(true);
    }
    ActiveItemIndex = -1;
    if (self)
        close();
}

void Tlijstform::EditActive()
{
    tfunctielijst* doc = document();
    if (AnimationRunning || !doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count() || !owner_)
        return;
    owner_->tracesuit();
    TGraphItemDialogs& dialogs = GraphItemDialogs();
    bool accepted = false;
    if (tfunctie* f = doc->Function(ActiveItemIndex)) {
        if (IsTableFunction(*f)) {
            // An empty dialog entry counts as a cancel, here and for the other two kinds.
            accepted = dialogs.EditTable && dialogs.EditTable(this, *doc, *f);
        } else if (dialogs.EditFunction) {
            const bool required = CurrentProfile && CurrentProfile->yverplicht;
            tfunctie* edited = f;
            accepted = dialogs.EditFunction(this, *doc, edited, required);
            // The dialog may have replaced the formula, or removed it and left null. Either way f
            // may no longer exist, and forgetItem needs only its address.
            if (accepted && edited != f)
                forgetItem(f);
        }
    } else if (tkromme* c = doc->Curve(ActiveItemIndex)) {
        accepted = dialogs.EditCurve && dialogs.EditCurve(this, *doc, *c);
    }
    if (!accepted || !owner_)
        return;
    owner_->updategrafieken(false);
    owner_->updatelijst(false);
}

void Tlijstform::Kleur1Click()
{
    tfunctielijst* doc = document();
    if (AnimationRunning || !doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count())
        return;
    tfunctie* f = doc->Function(ActiveItemIndex);
    tkromme* c = doc->Curve(ActiveItemIndex);
    const std::optional<QColor> chosen = chooseColour(this, ColorFromTColor(f ? f->DrawColour : c->DrawColour));
    if (!chosen)
        return;
    const TColor colour = TColorFromColor(*chosen);
    if (f) {
        // OwnColour lasts, since the draw colours are derived from it again. DrawColour is set as
        // well so that the list and its tick show the new colour at once.
        f->OwnColour = colour;
        f->DrawColour = colour;
    } else {
        c->OwnColour = colour;
        c->DrawColour = colour;
    }
    if (owner_)
        owner_->updategrafieken(false);
    DrawGrid1->viewport()->update();
}

void Tlijstform::Lijndiktegrafiek1Click()
{
    tfunctielijst* doc = document();
    if (AnimationRunning || !doc || ActiveItemIndex < 0 || ActiveItemIndex >= doc->Count())
        return;
    tfunctie* f = doc->Function(ActiveItemIndex);
    tkromme* c = doc->Curve(ActiveItemIndex);
    const int own = f ? f->LineWidth : c->LineWidth;
    // A width of 0 means that the item follows the document. With 0 here and 2 in the document the
    // field opens with 2, and confirming it stores 2 as the item's own width.
    QString text = QString::number(own > 0 ? own : doc->LineWidth);
    if (!InputQueryDialog(ListMessage::LineWidthCaption, ListMessage::LineWidthPrompt, text))
        return;
    const std::optional<int> width = LineWidthFromText(text);
    if (!width)
        return;
    if (f)
        f->LineWidth = *width;
    else
        c->LineWidth = *width;
    if (owner_)
        owner_->updategrafieken(false);
}

void Tlijstform::SpeedButton5Click()
{
    ShowTable(SpeedButton5->isChecked());
    if (tfunctielijst* doc = document())
        doc->TablePanelShown = TableShown();
    // With the table gone there is no current cell, so its point is taken off the graph as well.
    if (owner_ && !TableShown()) {
        owner_->ListPointShown = false;
        owner_->updatescherm();
    }
    opversen();
}

void Tlijstform::SpeedButton10Click()
{
    Starts.Original();
    preparetabel();
}

// ---- window events ----

void Tlijstform::resizeEvent(QResizeEvent* event)
{
    TGraphListWindow::resizeEvent(event);
    // The single column follows the width of the view, which places the check boxes at the right
    // edge when writing from right to left.
    DrawGrid1->setColumnWidth(0, DrawGrid1->viewport()->width());
    if (TableShown())
        preparetabel();
    if (ListRelayoutPending) {
        // Cleared before the call, because opversen can resize a floating list and so come back
        // here.
        ListRelayoutPending = false;
        opversen();
    }
}

void Tlijstform::closeEvent(QCloseEvent* event)
{
    // Close events can come more than once; the cleanup and the deletion are done for the first
    // only.
    if (!closing_) {
        closing_ = true;
        Repeat->Timer->stop();
        if (owner_) {
            owner_->Panel1->hide();
            owner_->SpeedButton6->setChecked(false);
            // The owner may already hold another list or none, as after SpeedButton8Click, so only
            // a pointer to this one is cleared.
            if (owner_->ListWindow == this)
                owner_->ListWindow = nullptr;
            owner_->ListPointShown = false;
        }
        if (tfunctielijst* doc = document())
            doc->ListShown = false;
        // Deleted later and not at once, because close() is also called from this object's own
        // methods, such as opversen, which must still be able to return.
        deleteLater();
    }
    event->accept();
}

// Puts the list in the table of side windows, so the graph window can create one without knowing
// this class. It has to run before a list is first asked for.
void RegisterListWindow()
{
    GraphSideWindowFactories().List = [](Ttekengrafiekform* window) -> TGraphListWindow* {
        return new Tlijstform(window);
    };
}
