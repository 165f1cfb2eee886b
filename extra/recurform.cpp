/*
 * Runs the sequences window: a picture of the terms with an optional function and curve, a list of
 * formulas, a table of terms, parameter sliders and a phase diagram window. The handlers fetch the
 * shared CurrentSequenceDocument through Doc() when they run, and it may be null. Changes end in
 * tekenenscherm, which first extends the term tables and then draws the picture, the table and the
 * phase diagram. A new or redefined document passes through prepareform first, while a slider goes
 * through TekenenMetSchuif, which stores its value and restarts the terms. The phase window reads
 * the same tables, so it is released before the document is replaced or redefined.
 */
#include "extra/recurform.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/defrecurform.h"
#include "extra/recurfase.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/defcurve.h"
#include "plotting/filechooser.h"
#include "plotting/itemedit.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"
#include "shell/topiccodes.h"

namespace {

// The pointer is borrowed and goes stale when CurrentSequenceDocument gets another document, as in
// OpenClick, so fetch it anew after such a step.
trecurobject* Doc()
{
    return CurrentSequenceDocument.get();
}

// Without a profile the layout is left to right.
bool LeftToRight()
{
    return !CurrentProfile || CurrentProfile->left_to_right;
}

// The table of terms: before the rows that come into view are painted, the terms they
// show are computed, so that painting only reads.
class TTermGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;
    // Runs after the base class has scrolled or resized, so the top row and the viewport height it
    // reads are already the new ones.
    std::function<void()> OnRowsShown;

protected:
    void scrollContentsBy(int dx, int dy) override
    {
        TDrawGrid::scrollContentsBy(dx, dy);
        if (OnRowsShown)
            OnRowsShown();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        TDrawGrid::resizeEvent(e);
        if (OnRowsShown)
            OnRowsShown();
    }
};

// Model, timer and button each hold a part of the running state and are put to rest together, so
// that none of them shows a run that has ended.
void StopFrame(TFrame1* frame)
{
    frame->Model().Running = false;
    frame->Timer1->stop();
    frame->SpeedButton1->setChecked(false);
}

// The guard of the definition dialog after a press on the list's check boxes.
constexpr int GuardPixels = 32;
constexpr qint64 GuardMilliseconds = 864; // 1e-5 day

} // namespace

// Builds the widgets and ties them to their handlers, without reading the document; prepform and
// prepareform have to follow before the window shows one.
Trecurform::Trecurform(QWidget* parent) : TTopicForm(HelpContext, parent)
{
    setObjectName(QStringLiteral("recurform"));
    setWindowTitle(QStringLiteral("Rijen"));
    asbutton = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { AxesClick(); });
    SpeedButton4 = AddToolButton(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { Zoom(false); });
    Speedzoomuit21 = AddToolButton(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { Zoom(true); });
    // Turning dragging on gives up the mouse action in progress, since dragging and the zoom
    // rectangle use the same mouse events.
    sleepbutton = AddToolButton(QStringLiteral("Slepen"), QStringLiteral("Slepen grafiek"), [this] {
        if (sleepbutton->isChecked()) {
            Mouse.Cancel();
            showBand();
        }
    }, true);
    SpeedButton3 = AddToolButton(QStringLiteral("Origineel"), QStringLiteral("Origineel"), [this] {
        origineel();
        tekenenscherm();
    });
    AddToolSeparator();
    vergelijkingbutton = AddToolButton(QStringLiteral("u(n)=..."), QStringLiteral("Vergelijkingen bewerken"),
        [this] { DefinitionClick(); });
    functiebutton = AddToolButton(QStringLiteral("f(x)"), QStringLiteral("Functie"), [this] { FunctionClick(); });
    krommebutton = AddToolButton(QStringLiteral("x(t),y(t)"), QStringLiteral("Kromme"), [this] { CurveClick(); });

    // Menus.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    OpenAction = file->addAction(QStringLiteral("Openen"), this, [this] { OpenClick(); });
    SaveAction = file->addAction(QStringLiteral("O&pslaan"), this, [this] { SaveClick(); });
    SaveAsAction = file->addAction(QStringLiteral("opslaan &Als..."), this, [this] { SaveAsClick(); });
    file->addSeparator();
    PrintAction = file->addAction(QStringLiteral("&Print"), this, [this] { PrintWindow(); });
    DefinitionsAction = menuBar()->addAction(QStringLiteral("Voorschriften"), this, [this] { DefinitionClick(); });
    FunctionAction = menuBar()->addAction(QStringLiteral("Functie"), this, [this] { FunctionClick(); });
    RemoveFunctionAction = menuBar()->addAction(QStringLiteral("Functie wissen"), this, [this] { RemoveFunction(); });
    CurveAction = menuBar()->addAction(QStringLiteral("Kromme"), this, [this] { CurveClick(); });
    RemoveCurveAction = menuBar()->addAction(QStringLiteral("Kromme wissen"), this, [this] { RemoveCurve(); });
    PhaseMenu = menuBar()->addMenu(QStringLiteral("Fase Diagram"));
    DrawPhaseAction =
        PhaseMenu->addAction(QStringLiteral("Fase diagram tekenen"), this, [this] { PhaseDiagramClick(); });
    HelpAction = menuBar()->addAction(QStringLiteral("&Help"), this, [this] { ShowHelp(); });
    MainMenuAction = menuBar()->addAction(QStringLiteral("&Hoofdmenu"), this, [this] { close(); });

    // The popup menu of the sequence list.
    PopupMenu = new QMenu(this);
    ColourAction = PopupMenu->addAction(QStringLiteral("Kleur"), this, [this] { ColourClick(); });
    QMenu* drawing = PopupMenu->addMenu(QStringLiteral("Tekenen grafiek"));
    // The group keeps one of the two choices ticked. ListPress sets the ticks just before the menu
    // opens, from the record that was clicked.
    auto* joining = new QActionGroup(this);
    ConnectAction = drawing->addAction(QStringLiteral("Punten verbinden"), this, [this] { SetConnectPoints(true); });
    NoConnectAction = drawing->addAction(QStringLiteral("Punten niet verbinden"), this,
        [this] { SetConnectPoints(false); });
    for (QAction* a : {ConnectAction, NoConnectAction}) {
        a->setCheckable(true);
        joining->addAction(a);
    }
    EditFormulasAction = PopupMenu->addAction(QStringLiteral("Bewerken formules"), this, [this] { DefinitionClick(); });

    // The picture with its sliders on the left, the list and the table on the right.
    Splitter = new QSplitter(Qt::Horizontal, this);
    auto* plot = new QWidget(Splitter);
    auto* plotColumn = new QVBoxLayout(plot);
    plotColumn->setContentsMargins(0, 0, 0, 0);
    plotColumn->setSpacing(0);
    PaintBox1 = new TPlotView(plot);
    PaintBox1->setMinimumSize(120, 100);
    plotColumn->addWidget(PaintBox1, 1);
    // Three frames are made once and stay hidden; vulschuiven decides how many are shown and for
    // which parameters.
    for (int k = 0; k < 3; ++k) {
        Frames[std::size_t(k)] = new TFrame1(plot);
        Frames[std::size_t(k)]->setFixedHeight(40);
        Frames[std::size_t(k)]->hide();
    }
    for (int k = 2; k >= 0; --k)
        plotColumn->addWidget(Frames[std::size_t(k)]); // the first lowest
    for (int k = 0; k < 3; ++k) {
        TFrame1* frame = Frames[std::size_t(k)];
        connect(frame->Edit1, &QLineEdit::textChanged, this, [this, k] { FrameEditChanged(k); });
    }
    // The activated signal comes only from a choice by the user, so refilling the box in
    // vulschuiven does not start this handler.
    connect(Frames[0]->ComboBox1, &QComboBox::activated, this, [this] {
        // The chosen parameter takes the frame over, with its own range and value.
        trecurobject* doc = Doc();
        const QString name = Frames[0]->ComboBox1->currentText();
        const tparam* p = doc ? doc->ActiveParameters.Find(name) : nullptr;
        if (!p)
            return;
        FrameParameter[0] = name;
        // SetRange may rewrite the edit text; the flag keeps FrameEditChanged from taking that for
        // a move of the slider.
        fillingSliders_ = true;
        Frames[0]->SetRange(true, p->SliderFrom, p->SliderTo, p->SliderBegin);
        fillingSliders_ = false;
    });

    RightPanel = new QWidget(Splitter);
    auto* rightColumn = new QVBoxLayout(RightPanel);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    DrawGrid2 = new TDrawGrid(RightPanel);
    DrawGrid2->SetColCount(1);
    DrawGrid2->SetRowCount(1);
    DrawGrid2->SetFixedRows(0);
    DrawGrid2->SetFixedCols(0);
    DrawGrid2->SetColumnsFillWidth(true);
    DrawGrid2->setFixedHeight(145);
    DrawGrid2->OnDrawCell = [this](int, int row, const QRect& rect, int, QPainter& p) { drawListCell(row, rect, p); };
    DrawGrid2->OnMouseDown = [this](QMouseEvent* e) { ListPress(e->position().toPoint(), e->button()); };
    DrawGrid2->OnDblClick = [this] { ListDoubleClick(); };
    rightColumn->addWidget(DrawGrid2);
    auto* table = new TTermGrid(RightPanel);
    // Scrolling down can reach indices that have no term yet, so the tables are extended as far as
    // the last visible row.
    table->OnRowsShown = [this] {
        if (trecurobject* doc = Doc()) {
            ExtendTermsForRow(*doc, TableRowIndex(*doc, lastVisibleTableRow()));
        }
    };
    DrawGrid1 = table;
    DrawGrid1->DefaultColWidth = 80;
    DrawGrid1->SetColCount(2);
    DrawGrid1->SetRowCount(TableRows);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->SetFixedCols(1);
    DrawGrid1->SetColWidth(0, 40);
    DrawGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) {
        drawTableCell(col, row, rect, p);
    };
    rightColumn->addWidget(DrawGrid1, 1);
    // Never shown: it serves as the off-screen renderer from which formulaImage takes its bitmaps.
    Renderer = new Tformule(RightPanel);
    Renderer->hide();
    Splitter->addWidget(plot);
    Splitter->addWidget(RightPanel);
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { NeedsRedraw = true; });
    setCentralWidget(Splitter);

    Mouse.Zoom = [this](bool out) { Zoom(out); };
    Mouse.BandChanged = [this] { showBand(); };
    Mouse.Pan = [this](QPoint shift) {
        // The shift is in pixels and is read with the mapping of the last picture, so each shift
        // needs a redraw before the next one.
        PanView(ViewBounds, shift.x(), shift.y(), Drawing.Mapping);
        tekenenscherm();
    };
    connect(PaintBox1, &TPlotView::mousePressed, this,
        [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) { PressAt(p, b, m); });
    connect(PaintBox1, &TPlotView::mouseMoved, this,
        [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) { MoveTo(p, b); });
    connect(PaintBox1, &TPlotView::mouseReleased, this,
        [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) { ReleaseAt(p); });
    // A new size draws the picture anew; a paint only copies it.
    PaintBox1->OnResize = [this] {
        NeedsRedraw = true;
        if (Doc())
            tekenenscherm();
    };
    move(x(), 0);
    resize(1000, 700);
}

// The phase window is a child and would otherwise be deleted by the base class, after the members
// of this class are gone.
Trecurform::~Trecurform()
{
    ReleasePhaseWindow();
}

// --- preparation ---------------------------------------------------------------------

void Trecurform::prepform()
{
    PrepareFrame();
}

void Trecurform::prepareform()
{
    // While Prepared is false, a change in a slider's edit does not start a redraw of a
    // half-filled window.
    Prepared = false;
    trecurobject* doc = Doc();
    if (!doc)
        return;
    PrepareFrame();
    // Comes before origineel, which takes the view from the axes, so that a range computed here is
    // already in them.
    doc->ComputeAutoYRange();
    origineel();
    vulschuiven();
    preparedrawgrids();
    RemoveFunctionAction->setEnabled(bool(doc->ExtraFunction));
    RemoveCurveAction->setEnabled(bool(doc->Curve));
    RebuildPhaseMenu();
    setRightPanelWidth();
    geefcaption();
    // Nothing has been drawn yet; callers follow with tekenenscherm or leave NeedsRedraw set.
    Prepared = true;
}

// Takes the view back to the ranges of the axes and only marks the picture as out of date; the
// caller does the drawing.
void Trecurform::origineel()
{
    if (trecurobject* doc = Doc())
        ViewBounds = OriginalTopicView(*doc->Axes);
    NeedsRedraw = true;
}

void Trecurform::geefcaption()
{
    const trecurobject* doc = Doc();
    if (doc && !doc->FileName.isEmpty())
        setWindowTitle(CaptionPrefix + QStringLiteral("Rijen") + QStringLiteral(" | ") + doc->FileName);
    else
        setWindowTitle(QStringLiteral("Rijen"));
}

// Renders the formula of one row of the list. A row outside the document, or one without a
// definition line, gives the image of an empty formula, so callers need no special case. The one
// Renderer is shared, and it keeps the measures of the last row until the next call.
QImage Trecurform::formulaImage(int record)
{
    const trecurobject* doc = Doc();
    // A display record points at its definition line by number; the two need not have the same
    // index.
    const int line = doc && record < doc->SequenceCount() ? doc->DisplayRecords[std::size_t(record)]->LineNumber : -1;
    const tfunctie* f = doc && line >= 0 ? doc->Line(line) : nullptr;
    Renderer->SetFunction(f ? tfunctie::CreateCopy(*f) : tfunctie::CreateFromText(QString()));
    Renderer->RenderBitmap(clBlack, -1);
    return Renderer->Bitmap();
}

// Makes the right panel as wide as the widest formula plus room for the check box, with 162 pixels
// as the least.
void Trecurform::setRightPanelWidth()
{
    const trecurobject* doc = Doc();
    int widest = 0;
    for (int r = 0; doc && r < doc->SequenceCount(); ++r)
        widest = std::max(widest, formulaImage(r).width());
    const int width = std::max(widest + 20 + 2 * CheckBoxSize, 162);
    // Before the layout has run, the splitter can be narrower than the panel, and then the
    // window's width counts. With a panel of 162, a splitter of 100 and a window of 1000, the
    // parts become 838 and 162.
    const int total = Splitter->width() > width ? Splitter->width() : std::max(this->width(), width + 200);
    Splitter->setSizes({total - width, width});
}

// Fits the list and the table to the document. It has to run again when sequences or their
// ShowGraph flags change, because row heights and columns are set here and not during painting.
void Trecurform::preparedrawgrids()
{
    const trecurobject* doc = Doc();
    const int n = doc ? doc->SequenceCount() : 0;
    // The grid keeps one row even without sequences; drawListCell leaves that row empty.
    DrawGrid2->SetRowCount(std::max(n, 1));
    int total = 0;
    for (int r = 0; r < n; ++r) {
        // Called for its effect on Renderer, whose height is read in the next line.
        formulaImage(r);
        const int h = std::max(Renderer->GetFormulaHeight(), CheckBoxSize) + 4;
        DrawGrid2->SetRowHeight(r, h);
        total += h + 1;
    }
    VisibleColumns = doc ? VisibleSequenceColumns(*doc) : std::vector<int>();
    const int half = height() / 2;
    total += 6;
    // The list takes at most half the window. Two rows of 40 give 2 * 41 + 6 = 88 and so a height
    // of 98; in a window of 700, rows that add up to 350 or more give 350.
    DrawGrid2->setFixedHeight(total < half ? total + 10 : half);
    DrawGrid2->viewport()->update();
    DrawGrid1->SetColCount(1 + int(VisibleColumns.size()));
    DrawGrid1->SetFixedCols(1);
    DrawGrid1->SetColWidth(0, 40);
    for (int c = 1; c < DrawGrid1->ColCount(); ++c)
        DrawGrid1->SetColWidth(c, 80);
    DrawGrid1->viewport()->update();
}

void Trecurform::drawListCell(int row, const QRect& rect, QPainter& p)
{
    const trecurobject* doc = Doc();
    if (!doc || row >= doc->SequenceCount())
        return;
    const textrafun& record = *doc->DisplayRecords[std::size_t(row)];
    const bool selected = row == DrawGrid2->Row();
    p.fillRect(rect, selected ? ColorFromTColor(clAqua) : QColor(Qt::white));
    QImage formula = formulaImage(row);
    const int boxTop = rect.top() + (rect.height() - CheckBoxSize) / 2;
    QRect box;
    int formulaLeft;
    // The check box stands at the side where reading begins, and ListPress looks for clicks on
    // that same side.
    if (LeftToRight()) {
        box = QRect(rect.left(), boxTop, CheckBoxSize, CheckBoxSize);
        formulaLeft = rect.left() + 2 * CheckBoxSize;
    } else {
        box = QRect(rect.right() - 9 - CheckBoxSize, boxTop, CheckBoxSize, CheckBoxSize);
        formulaLeft = rect.right() - 2 * CheckBoxSize - formula.width();
    }
    if (selected) {
        // The formula on the selection colour.
        formula = formula.convertToFormat(QImage::Format_ARGB32);
        // In the 32-bit format each pixel is one QRgb, so the background can be replaced in place.
        // Only pure white pixels change; other shades at the edges of the glyphs stay.
        for (int y = 0; y < formula.height(); ++y) {
            auto* px = reinterpret_cast<QRgb*>(formula.scanLine(y));
            for (int x = 0; x < formula.width(); ++x)
                if (px[x] == qRgb(255, 255, 255))
                    px[x] = ColorFromTColor(clAqua).rgb();
        }
    }
    p.drawImage(formulaLeft, rect.top() + 2, formula);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // made one smaller to stay within the box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    // The tick has the colour of the graph, so the list also serves as its legend.
    if (record.ShowGraph) {
        p.setPen(QPen(ColorFromTColor(record.DisplayColour), 2));
        const QPoint o = box.topLeft();
        p.drawPolyline(QPolygon({o + QPoint(3, 8), o + QPoint(6, 11), o + QPoint(12, 4)}));
    }
}

int Trecurform::lastVisibleTableRow() const
{
    // Each row takes one pixel more for its grid line, and the lower bound of 1 prevents a
    // division by zero.
    const int rowHeight = std::max(1, DrawGrid1->DefaultRowHeight + 1);
    // One row is added for a partly visible one. With 25 pixels a row, a viewport of 500 and top
    // row 1, the result is 1 + 20 + 1 = 22.
    const int shown = DrawGrid1->viewport()->height() / rowHeight + 1;
    // Row 0 is the heading and has no index, so the result starts at 1.
    return std::clamp(DrawGrid1->TopRow() + shown, 1, TableRows - 1);
}

// Only reads: the terms must have been computed before, by EnsureTerms or by the grid's
// OnRowsShown.
void Trecurform::drawTableCell(int col, int row, const QRect& rect, QPainter& p)
{
    const trecurobject* doc = Doc();
    if (!doc)
        return;
    const QRect inner = rect.adjusted(5, 0, -5, 0);
    p.setPen(Qt::black);
    if (row == 0) {
        if (col == 0) {
            p.drawText(rect, Qt::AlignCenter, QStringLiteral("n"));
        } else if (col - 1 < int(VisibleColumns.size())) {
            // VisibleColumns holds record numbers and skips the ones without a column: with {0,
            // 2}, table column 2 shows record 2.
            const textrafun& record = *doc->DisplayRecords[std::size_t(VisibleColumns[std::size_t(col - 1)])];
            p.setPen(ColorFromTColor(record.DisplayColour));
            p.drawText(rect, Qt::AlignCenter, record.DisplayName);
        }
        return;
    }
    const qint64 index = TableRowIndex(*doc, row);
    if (col == 0) {
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, QString::number(index));
        return;
    }
    if (col - 1 < int(VisibleColumns.size()))
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignRight,
            TermCellText(*doc, VisibleColumns[std::size_t(col - 1)], index));
}

// --- sliders -------------------------------------------------------------------------

void Trecurform::vulschuiven()
{
    // Up to three parameters get a slider each; with more, the lowest frame serves them all
    // through its combo box. Frame 0 is shown whenever there is a slider at all, which other
    // methods use as their test.
    trecurobject* doc = Doc();
    fillingSliders_ = true;
    const QStringList names = doc ? SliderParameterNames(*doc) : QStringList();
    QComboBox* combo = Frames[0]->ComboBox1;
    // Remembered before the box is emptied, so that the chosen parameter stays chosen if it still
    // exists.
    const QString kept = combo->currentText();
    combo->clear();
    combo->addItems(names);
    for (TFrame1* frame : Frames) {
        StopFrame(frame);
        frame->hide();
    }
    FrameParameter = {};
    // Reached only when there are names, and those come from a document, so doc is not null in
    // here.
    auto show = [&](int k, const QString& name, bool withCombo) {
        TFrame1* frame = Frames[std::size_t(k)];
        const tparam* p = doc->ActiveParameters.Find(name);
        FrameParameter[std::size_t(k)] = name;
        frame->ComboBox1->setVisible(withCombo);
        frame->Label1->setVisible(!withCombo);
        frame->Label1->setText(name);
        frame->show();
        if (p)
            frame->SetRange(true, p->SliderFrom, p->SliderTo, p->SliderBegin);
    };
    const int n = int(names.size());
    if (n >= 1 && n <= 3) {
        // Frame 0 is the lowest on the screen, so the names are handed out backwards: with a, b
        // and c, frame 0 gets c and frame 2 gets a, which reads a, b, c from top to bottom.
        for (int k = 0; k < n; ++k)
            show(k, names[n - 1 - k], false);
    } else if (n > 3) {
        // A parameter that is gone gives -1, and then the first one is taken.
        const int at = names.indexOf(kept);
        combo->setCurrentIndex(at >= 0 ? at : 0);
        show(0, combo->currentText(), true);
    }
    fillingSliders_ = false;
}

// Takes the text of a frame as the new value of its parameter. Text that is not a number, as can
// happen halfway through typing, changes nothing.
void Trecurform::FrameEditChanged(int k)
{
    if (fillingSliders_ || k < 0 || k > 2)
        return;
    TFrame1* frame = Frames[std::size_t(k)];
    Extended v = 0;
    QString message;
    if (!TextToValue(frame->Edit1->text(), v, message))
        return;
    // A number outside the frame's range is not taken; nothing changes.
    if (v < frame->Model().Min || v > frame->Model().Max)
        return;
    // The model and the slider's picture change only for a different value, but the redraw below
    // follows in either case, since the model may already hold what the text says.
    if (frame->Model().Value != v) {
        frame->Model().Value = v;
        frame->teken();
    }
    if (Prepared)
        TekenenMetSchuif();
}

// Stores the slider values in the document, computes the terms again and draws.
void Trecurform::TekenenMetSchuif()
{
    trecurobject* doc = Doc();
    if (!doc || Frames[0]->isHidden())
        return;
    // MoveTo passes this flag on to the mouse handling for as long as the redraw lasts.
    SliderBusy = true;
    for (int k = 0; k < 3; ++k) {
        const QString& name = FrameParameter[std::size_t(k)];
        if (Frames[std::size_t(k)]->isHidden() || name.isEmpty())
            continue;
        const Extended v = Frames[std::size_t(k)]->Model().Value;
        // The same name may occur in the sequences, the function and the curve, each with its own
        // copy of the parameter, and one slider has to move them all.
        if (tparam* p = doc->ActiveParameters.Find(name))
            p->SliderBegin = v;
        if (doc->ExtraFunction && doc->ExtraFunction->SliderMode && doc->ExtraFunction->Parameters)
            if (tparam* p = doc->ExtraFunction->Parameters->Find(name))
                p->SliderBegin = v;
        // The curve's parameters are searched to the end, without stopping at the first match,
        // because a name can occur more than once among them.
        if (doc->Curve && doc->Curve->SliderMode)
            for (int i = 0; i < doc->Curve->ParameterCount(); ++i)
                if (doc->Curve->Parameters[std::size_t(i)].Name.compare(name, Qt::CaseInsensitive) == 0)
                    if (tparam* p = doc->Curve->ParameterAt(i))
                        p->SliderBegin = v;
    }
    // The terms computed so far belong to the old values. StartTerms comes after the new values
    // are stored, and tekenenscherm then extends the tables with them.
    doc->StartTerms();
    tekenenscherm();
    SliderBusy = false;
}

// The common end of changes to the function and the curve. The parameters are collected before the
// sliders are filled, since their names come from the document; callers have checked that there is
// one.
void Trecurform::parametersChanged()
{
    trecurobject* doc = Doc();
    doc->CollectActiveParameters();
    vulschuiven();
    // With sliders on show their values go through the terms again; otherwise a plain redraw is
    // enough.
    if (doc->HasActiveParameters && !Frames[0]->isHidden()) {
        TekenenMetSchuif();
    } else {
        NeedsRedraw = true;
        tekenenscherm();
    }
}

// --- picture -------------------------------------------------------------------------

void Trecurform::EnsureTerms()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    // The picture and the table can need different lengths: a view that ends at 20 may stand
    // beside a table scrolled to 200, so both are asked for.
    ExtendTermsForView(*doc, ViewBounds.XMax);
    ExtendTermsForRow(*doc, TableRowIndex(*doc, lastVisibleTableRow()));
}

// Draws everything that depends on the terms, in an order that matters: first the terms, then the
// size of the layers, then the picture, and last the zoom rectangle over it.
void Trecurform::tekenenscherm()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    // A long redraw shows the hourglass, but not while a slider or a drag runs it.
    const bool busy = Frames[0]->isHidden() && !sleepbutton->isChecked();
    // Override cursors form a stack in Qt, so the restore below stands under the same condition.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    EnsureTerms();
    PaintBox1->ResizeLayers();
    // The result is kept because zooming and dragging use its mapping to turn pixels into values.
    Drawing = DrawSequencePicture(PaintBox1->Base, PaintBox1->font(), *doc, ViewBounds);
    if (busy)
        QApplication::restoreOverrideCursor();
    NeedsRedraw = false;
    PaintBox1->ShowBase();
    showBand();
    DrawGrid1->viewport()->update();
    // The terms may have been restarted or extended, so an open phase diagram is drawn again with
    // them.
    if (PhaseWindow)
        PhaseWindow->RefreshDiagram();
}

void Trecurform::showBand()
{
    ShowZoomBand(*PaintBox1, Mouse.Band);
}

void Trecurform::Zoom(bool out)
{
    // When there is nothing to zoom, only the rectangle is shown anew and the costly redraw is
    // left out.
    if (!ApplyZoom(Mouse.Band, ViewBounds, Drawing.Mapping, PaintBox1->width(), PaintBox1->height(), out)) {
        showBand();
        return;
    }
    NeedsRedraw = true;
    tekenenscherm();
}

void Trecurform::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    Mouse.Press(pos, sleepbutton->isChecked(), button, modifiers);
}

void Trecurform::MoveTo(QPoint pos, Qt::MouseButtons buttons)
{
    Mouse.Move(pos, buttons & (Qt::LeftButton | Qt::RightButton), SliderBusy);
}

void Trecurform::ReleaseAt(QPoint pos)
{
    Mouse.Release(pos);
}

QImage Trecurform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Trecurform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

// --- the sequence list ---------------------------------------------------------------

void Trecurform::ListPress(QPoint pos, Qt::MouseButton button)
{
    // Stored before the checks below, for any button and also beside the rows, since
    // DefinitionClick reads both to recognise a double click on a check box.
    lastListPress_ = pos;
    lastListPressTime_ = Clock ? Clock() : QDateTime::currentDateTime();
    const trecurobject* doc = Doc();
    int col = 0, row = 0;
    if (!doc || !DrawGrid2->MouseToCell(pos, col, row) || row >= doc->SequenceCount())
        return;
    if (button == Qt::RightButton) {
        // The menu opens without waiting, and its actions run later; this is how they know which
        // row was clicked.
        PopupSequence = row;
        const bool joined = doc->DisplayRecords[std::size_t(row)]->ConnectPoints;
        ConnectAction->setChecked(joined);
        NoConnectAction->setChecked(!joined);
        PopupMenu->popup(DrawGrid2->viewport()->mapToGlobal(pos));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const int width = DrawGrid2->viewport()->width();
    // On the right the zone is wider than the drawn box, because drawListCell keeps the box a few
    // pixels away from the edge.
    const bool onBox = LeftToRight() ? pos.x() < CheckBoxSize : pos.x() > width - CheckBoxSize - 15;
    if (onBox)
        ToggleShowGraph(row);
}

void Trecurform::ListDoubleClick()
{
    DefinitionClick();
}

// The grids are prepared again before the redraw, because the flag can also change which columns
// the table has.
void Trecurform::ToggleShowGraph(int record)
{
    trecurobject* doc = Doc();
    if (!doc || record < 0 || record >= doc->SequenceCount())
        return;
    textrafun& r = *doc->DisplayRecords[std::size_t(record)];
    r.ShowGraph = !r.ShowGraph;
    preparedrawgrids();
    NeedsRedraw = true;
    tekenenscherm();
}

void Trecurform::ColourClick()
{
    trecurobject* doc = Doc();
    if (!doc || PopupSequence < 0 || PopupSequence >= doc->SequenceCount())
        return;
    textrafun& r = *doc->DisplayRecords[std::size_t(PopupSequence)];
    TColor colour = r.DisplayColour;
    bool chosen = false;
    // ChooseColour, when set, takes the place of the colour dialog: it changes the colour it is
    // given and returns whether one was chosen.
    if (ChooseColour) {
        chosen = ChooseColour(colour);
    } else {
        const QColor c = QColorDialog::getColor(ColorFromTColor(colour), this, QStringLiteral("Kleur"));
        // The Qt dialog returns an invalid colour when it is cancelled.
        chosen = c.isValid();
        if (chosen)
            colour = TColorFromColor(c);
    }
    if (!chosen)
        return;
    r.DisplayColour = colour;
    DrawGrid2->viewport()->update();
    NeedsRedraw = true;
    tekenenscherm();
}

// Works on the row of the last right click. The list shows nothing of this setting, so only the
// picture is drawn again.
void Trecurform::SetConnectPoints(bool on)
{
    trecurobject* doc = Doc();
    if (!doc || PopupSequence < 0 || PopupSequence >= doc->SequenceCount())
        return;
    doc->DisplayRecords[std::size_t(PopupSequence)]->ConnectPoints = on;
    NeedsRedraw = true;
    tekenenscherm();
}

// --- commands ------------------------------------------------------------------------

void Trecurform::DefinitionClick()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    // The press is compared with this moment: one at x = 10, 300 ms ago, makes the call return,
    // while one at x = 100 or 900 ms ago lets the dialog open.
    const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
    // A double click on a check box is two clicks on it, not a wish to edit.
    if (lastListPressTime_.isValid() && lastListPress_.x() <= GuardPixels
        && lastListPressTime_.msecsTo(now) < GuardMilliseconds)
        return;
    // The dialog can change the term tables that the phase diagram reads, so the diagram goes
    // first.
    ReleasePhaseWindow();
    Tdefrecurform dialog(this);
    // The dialog works on a copy, so the current document is still there after a cancel.
    dialog.WorkingDocument = trecurobject::CreateCopy(*doc);
    dialog.prepareform();
    if (dialog.ShowModal() == mrOk) {
        // After the dialog the document is fetched again inside prepareform; doc may by then point
        // at one that was replaced.
        prepareform();
        NeedsRedraw = true;
        tekenenscherm();
    } else {
        restoreAfterCancel();
    }
}

// Unlike prepareform, this leaves ViewBounds alone, so the user keeps the zoom from before the
// dialog.
void Trecurform::restoreAfterCancel()
{
    // The dialog parsed its copy (and may have computed it): the names and the term
    // tables are the current document's again.
    trecurobject* doc = Doc();
    if (!doc)
        return;
    doc->Prepare();
    Prepared = false;
    vulschuiven();
    preparedrawgrids();
    RebuildPhaseMenu();
    Prepared = true;
    NeedsRedraw = true;
    tekenenscherm();
}

void Trecurform::FunctionClick()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    // The editor gets a scratch list with copies of the axes and the function, so a cancelled edit
    // returns without having touched the document.
    auto scratch = tfunctielijst::Create();
    scratch->Axes = t_assen::CreateCopy(*doc->Axes);
    scratch->Axes->HorzName = DefaultText::X;
    tfunctie* f = doc->ExtraFunction ? scratch->Add(tfunctie::CreateCopy(*doc->ExtraFunction)) : nullptr;
    if (!EditFunction(f, this, *scratch, &doc->ActiveParameters, false, false, false, true, true,
            QStringLiteral("f(x)=")))
        return;
    doc->ExtraFunction.reset();
    // When the list no longer holds a function, the index is -1 and the document is left without
    // one.
    const int at = f ? scratch->IndexOf(f) : -1;
    if (at >= 0) {
        doc->ExtraFunction = scratch->Take(at).TakeFunction();
        tfunctie& fx = *doc->ExtraFunction;
        if (fx.HasSliderParameters() && fx.Parameters) {
            // Parameters of the same name in the sequences and the curve follow the values just
            // edited, before the sliders are filled from them.
            doc->TakeParameterValues(*fx.Parameters);
            if (doc->Curve)
                doc->Curve->TakeParameterValues(*fx.Parameters);
        }
    }
    RemoveFunctionAction->setEnabled(bool(doc->ExtraFunction));
    parametersChanged();
}

void Trecurform::CurveClick()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    TtweefunForm form(this);
    form.AllowEmpty = true;
    // The form gets its own copy of the axes with the names for x and y, so the names in the
    // document's axes stay.
    auto axes = t_assen::CreateCopy(*doc->Axes);
    axes->HorzName = DefaultText::X;
    axes->VertName = DefaultText::Y;
    form.Axes = std::move(axes);
    if (doc->Curve) {
        form.LoadCurve(*doc->Curve);
    } else {
        form.IsNew = true;
        form.RadioButton2->setChecked(true); // slider mode
    }
    form.setWindowTitle(QStringLiteral("Kromme"));
    form.prepareformulier();
    if (form.ShowModal() != mrOk)
        return;
    // Reached only after OK. An empty x formula leaves the document without a curve, which is how
    // the form can also remove one.
    doc->Curve.reset();
    auto curve = tkromme::Create();
    form.StoreCurve(*curve);
    if (curve->XFormula && !curve->XFormula->CheckEmpty()) {
        if (curve->SliderMode) {
            // The order settles shared names: the curve first takes the function's values and the
            // document then takes the curve's, so that all three start from the same value.
            if (doc->ExtraFunction && doc->ExtraFunction->SliderMode && doc->ExtraFunction->Parameters)
                curve->TakeParameterValues(*doc->ExtraFunction->Parameters);
            TParamList own;
            for (int i = 0; i < curve->ParameterCount(); ++i) {
                const QString& name = curve->Parameters[std::size_t(i)].Name;
                // A name that occurs twice in the curve is added once, with the value of its first
                // occurrence.
                if (const tparam* p = curve->ParameterAt(i); p && own.IndexOf(name) < 0)
                    own.Add(name, *p);
            }
            doc->TakeParameterValues(own);
        }
        doc->Curve = std::move(curve);
    }
    RemoveCurveAction->setEnabled(bool(doc->Curve));
    parametersChanged();
}

void Trecurform::RemoveFunction()
{
    if (trecurobject* doc = Doc()) {
        doc->ExtraFunction.reset();
        itemRemoved(RemoveFunctionAction);
    }
}

void Trecurform::RemoveCurve()
{
    if (trecurobject* doc = Doc()) {
        doc->Curve.reset();
        itemRemoved(RemoveCurveAction);
    }
}

// The part that both removals share. The sliders are filled again because a parameter may have
// been used only by the removed item.
void Trecurform::itemRemoved(QAction* removeAction)
{
    removeAction->setEnabled(false);
    parametersChanged();
}

void Trecurform::AxesClick()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    std::unique_ptr<t_assen> edited;
    bool accepted = false, namesChanged = false;
    EditAxes(nullptr, false, false, *doc->Axes, edited, accepted, namesChanged, this);
    // A change of names alone also counts, even when the dialog was not accepted, and the edited
    // axes then replace the old ones as a whole.
    if ((accepted || namesChanged) && edited) {
        doc->Axes = std::move(edited);
        // Also takes the view back to the new ranges, so an earlier zoom is lost.
        prepareform();
        tekenenscherm();
    }
}

void Trecurform::OpenClick()
{
    // Read into a new document; the current one stays when the file cannot be read (the
    // reader has said why), and so does the path, so that saving cannot overwrite it.
    auto doc = OpenDiscFile(this);
    if (!doc)
        return;
    ReleasePhaseWindow(); // it shows tables of the document that goes
    CurrentSequenceDocument = std::move(doc);
    prepareform();
    tekenenscherm();
}

void Trecurform::SaveClick()
{
    trecurobject* doc = Doc();
    if (!doc)
        return;
    // Without a name the work passes to SaveAsClick, which comes back here once a name has been
    // chosen and relies on SequenceFileName then being filled; an empty one would only lead back
    // to the question.
    if (SequenceFileName.isEmpty()) {
        SaveAsClick();
        return;
    }
    // Only a save that went through is reported as one; a failure has shown its own
    // message and left the old file.
    if (!doc->SaveToFile(SequenceFileName))
        return;
    ShowMessageDialog(QStringLiteral("Het bestand ") + SequenceFileName + QStringLiteral(" is op schijf bewaard"),
        QString(), mtInformation, {mbOK});
    geefcaption();
}

void Trecurform::SaveAsClick()
{
    if (ChooseDiscFileName(this))
        SaveClick();
}

// --- phase diagram -------------------------------------------------------------------

void Trecurform::RebuildPhaseMenu()
{
    // QWidget::actions returns a list by value, so actions can be removed from the menu during the
    // loop. The drawing command is the one that stays.
    for (QAction* a : PhaseMenu->actions())
        if (a != DrawPhaseAction) {
            PhaseMenu->removeAction(a);
            a->deleteLater();
        }
    // The groups belong to this window and not to the menu, so emptying the menu does not delete
    // them; deleting a null pointer is harmless the first time.
    delete HorizontalGroup;
    delete VerticalGroup;
    HorizontalGroup = VerticalGroup = nullptr;
    PhaseConnectAction = nullptr;
    DrawPhaseAction->setEnabled(false);
    trecurobject* doc = Doc();
    // A phase diagram needs two sequences; with fewer, the menu keeps only its disabled drawing
    // command.
    if (!doc || doc->SequenceCount() <= 1)
        return;
    // Adds a heading and a choice of one sequence. The row number goes along as the action's data,
    // which PhaseDiagramClick reads, so equal display names cannot be confused.
    auto group = [&](const QString& caption, int checkedRow) {
        PhaseMenu->addSeparator();
        QAction* label = PhaseMenu->addAction(caption);
        label->setEnabled(false);
        auto* g = new QActionGroup(this);
        for (int r = 0; r < doc->SequenceCount(); ++r) {
            QAction* a = PhaseMenu->addAction(doc->DisplayRecords[std::size_t(r)]->DisplayName);
            a->setCheckable(true);
            a->setChecked(r == checkedRow);
            a->setData(r);
            g->addAction(a);
        }
        return g;
    };
    // The first sequence is proposed for the horizontal axis and the second for the vertical one;
    // both exist because of the count check above. The groups are separate, so one sequence may be
    // chosen in both.
    HorizontalGroup = group(QStringLiteral("Horizontaal"), 0);
    VerticalGroup = group(QStringLiteral("Vertikaal"), 1);
    DrawPhaseAction->setEnabled(true);
    PhaseMenu->addSeparator();
    PhaseConnectAction = PhaseMenu->addAction(QStringLiteral("Punten verbinden"));
    PhaseConnectAction->setCheckable(true);
    PhaseConnectAction->setChecked(doc->PhaseConnectPoints);
    // The document is fetched at the moment of the click, as it may have been replaced since the
    // menu was built.
    connect(PhaseConnectAction, &QAction::triggered, this, [this](bool on) {
        if (trecurobject* d = Doc())
            d->PhaseConnectPoints = on;
        if (PhaseWindow)
            PhaseWindow->RefreshDiagram();
    });
}

void Trecurform::PhaseDiagramClick()
{
    trecurobject* doc = Doc();
    if (!doc || !HorizontalGroup || !VerticalGroup || !HorizontalGroup->checkedAction()
        || !VerticalGroup->checkedAction())
        return;
    const int h = HorizontalGroup->checkedAction()->data().toInt();
    const int v = VerticalGroup->checkedAction()->data().toInt();
    // The menu holds row numbers from when it was built, so they are checked against the present
    // count before they are used as indices.
    if (h >= doc->SequenceCount() || v >= doc->SequenceCount())
        return;
    // A window that is already open is used again and only gets other sequences.
    if (!PhaseWindow) {
        PhaseWindow = new TrecurfaseForm(this);
        // Its closing frees it; the pointer forgets it by itself, this only says so.
        connect(PhaseWindow, &TrecurfaseForm::Closed, this, [this] { PhaseWindow = nullptr; });
    }
    PhaseWindow->HorizontalName = doc->DisplayRecords[std::size_t(h)]->DisplayName;
    PhaseWindow->VerticalName = doc->DisplayRecords[std::size_t(v)]->DisplayName;
    // The menu counts display rows while the diagram reads term tables, hence the translation.
    PhaseWindow->HorizontalSequence = doc->SequenceOfDisplay(h);
    PhaseWindow->VerticalSequence = doc->SequenceOfDisplay(v);
    PhaseWindow->ModeValue = 0;
    PhaseWindow->show();
    // Comes after the names and table numbers are set, because the axes and their ranges are made
    // from them.
    PhaseWindow->prepareform();
}

// Deletes the phase window at once instead of closing it, so that after the return nothing reads
// the term tables through it any more. The pointer is cleared and the connections to this window
// are cut first, so that nothing comes back here during the deletion. Without a phase window it
// does nothing.
void Trecurform::ReleasePhaseWindow()
{
    if (PhaseWindow) {
        TrecurfaseForm* w = PhaseWindow;
        PhaseWindow = nullptr;
        w->disconnect(this);
        delete w;
    }
}

void Trecurform::closeEvent(QCloseEvent* event)
{
    ReleasePhaseWindow();
    TTopicForm::closeEvent(event);
}

// --- the topic -----------------------------------------------------------------------

std::function<void(Trecurform*)>& SequencesWindowRunner()
{
    // A local static exists from the first call on, whatever the order in which files are
    // initialised. The caller gets a reference and can put a function in it, which then runs the
    // window in place of ShowModal.
    static std::function<void(Trecurform*)> runner;
    return runner;
}

// Fills in the steps of the topic and leaves their order to OpenDocumentTopic.
void OpenSequencesTopic()
{
    // Read before the steps run, since ensureDocument makes a document and the difference between
    // a first visit and a later one would be lost.
    const bool hadDocument = bool(CurrentSequenceDocument);
    int windowsMade = 0;
    TDocumentTopicSteps steps;
    steps.ensureDocument = [] {
        if (!CurrentSequenceDocument)
            CurrentSequenceDocument = trecurobject::CreateDefault();
    };
    steps.complete = [hadDocument] { return hadDocument; };
    // windowsMade is captured by reference, so this step may only be called while
    // OpenSequencesTopic is still running.
    steps.resultWindow = [hadDocument, &windowsMade] {
        auto* w = new Trecurform;
        w->prepform();
        w->prepareform();
        // The window behind the first definition shows a view of its own.
        if (!hadDocument && windowsMade++ == 0)
            w->ViewBounds = TViewBounds{-5, 30, -10, 10};
        // The view may have been changed after prepareform, so the picture is marked to be drawn
        // on that last view.
        w->NeedsRedraw = true;
        return static_cast<TshoweditForm*>(w);
    };
    steps.definitionDialog = [] {
        auto* dialog = new Tdefrecurform;
        // The dialog gets a copy here too, so editing leaves the current document alone. It relies
        // on ensureDocument having run, since the pointer is used without a check.
        dialog->WorkingDocument = trecurobject::CreateCopy(*CurrentSequenceDocument);
        dialog->prepareform();
        return static_cast<QDialog*>(dialog);
    };
    steps.runDialog = [](QDialog* d) {
        // The form answers with its own result code, which is translated into the one QDialog
        // uses.
        return static_cast<Tdefrecurform*>(d)->ShowModal() == mrOk ? QDialog::Accepted : QDialog::Rejected;
    };
    steps.runWindow = [](TshoweditForm* w) {
        auto* window = static_cast<Trecurform*>(w);
        if (SequencesWindowRunner())
            SequencesWindowRunner()(window);
        else
            window->ShowModal(false);
    };
    // A first definition cancelled leaves the topic without a document, as before.
    steps.cancelled = [] { CurrentSequenceDocument.reset(); };
    OpenDocumentTopic(steps);
}

namespace {
// Constructed during program start, before main, so the topic is registered without a call from
// elsewhere; the topic code passed to the handler is not needed.
const TTopicRegistration registration(tcSequences, [](TTopicCode) { OpenSequencesTopic(); });
} // namespace
