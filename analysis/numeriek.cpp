/*
 * Iterates a function from a start value and shows the result as a web between its graph and the
 * line y = x, as a grid of values and, on request, as a plot against the index. Iteration.Points
 * is what these three share: starting, stepping, recomputing and clearing change it, and tekenf
 * paints the whole web again from it. View holds the range on screen and may differ from the
 * document's axes; the Mapping filled by tekenf also turns a dragged rectangle back into values.
 * Run paces the steps through its Step callback, and its stop leads to afsluitenoplossen, which
 * unlocks the inputs.
 */
#include "analysis/numeriek.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "formula/platform.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"

namespace {
int GraphPenWidth()
{
    // A profile that holds 0 or less still gives a pen of one pixel.
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

bool LeftToRight()
{
    return CurrentProfile ? CurrentProfile->left_to_right : true;
}

QString ProfileName(QString tinstelobject::*field)
{
    return CurrentProfile ? CurrentProfile->*field : QString();
}

// Reverses the text for a profile that reads from right to left; without a profile it comes back
// unchanged.
QString Readable(const QString& text)
{
    if (LeftToRight())
        return text;
    QString reversed;
    ReverseText(text, reversed);
    return reversed;
}

Tformule* FormulaDisplay(QWidget* parent)
{
    auto* f = new Tformule(parent);
    f->setKanchange(false);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels does not grow with the screen's resolution, which suits the side panel's
    // fixed width of 200 pixels.
    font.setPixelSize(15);
    f->setFont(font);
    f->Color = 0xDDDDDD;
    return f;
}
} // namespace

Tnumeriekform::Tnumeriekform(TWorkingDocument& doc, QWidget* parent)
    : TTopicForm(HelpContextWebGraphs, parent)
    , TAnalysisWindow(doc, {.takesTables = false, .takesSliders = true, .asksSliderFormula = true})
    , Run(RunIntervals::WebGraphs, this)
{
    setObjectName(QStringLiteral("numeriekform"));
    setWindowTitle(CaptionPrefix + QStringLiteral("Web-grafieken"));
    formulebutton = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig formule"),
        [this] { formulebuttonClick(); });
    SpeedButton8 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { SpeedButton8Click(); });
    inzoomButton = AddToolButton(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { inzoomButtonClick(false); });
    uitzoombutton = AddToolButton(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { inzoomButtonClick(true); });
    Vierkantbutton = AddToolButton(QStringLiteral("Vierkant"), QStringLiteral("Vierkant"), [this] {
        maakvierkant();
        tekenf();
    });
    origineelbutton = AddToolButton(QStringLiteral("Originele assen"), QStringLiteral("Originele assen"),
        [this] { origineelbuttonClick(); });
    extravensterbutton = AddToolButton(QStringLiteral("Tijdgrafiek"), QStringLiteral(" "),
        [this] { extravensterbuttonClick(); }, true);
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartbuttonClick(); });
    // The buttons for pausing, continuing, speed and stopping get empty handlers because Run.Bind,
    // at the end of this constructor, connects them to the run.
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), [] {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), [] {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), [] {}, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), [] {}, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), [] {}, true);
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), [] {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { VeegbuttonClick(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel3 = new QWidget(central);
    auto* plotColumn = new QVBoxLayout(Panel3);
    plotColumn->setContentsMargins(0, 0, 0, 0);
    plotColumn->setSpacing(0);
    Splitter2 = new QSplitter(Qt::Horizontal, Panel3);
    PaintBox1 = new TPlotView(Splitter2);
    PaintBox1->setMinimumSize(100, 100);
    Panel2 = new QWidget(Splitter2);
    Panel2->setMinimumWidth(100);
    auto* timeColumn = new QVBoxLayout(Panel2);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    PaintBox3 = new TPlotView(Panel2);
    timeColumn->addWidget(PaintBox3);
    Splitter2->addWidget(PaintBox1);
    Splitter2->addWidget(Panel2);
    // Together with the minimum widths of 100 this keeps either pane from being dragged shut.
    Splitter2->setChildrenCollapsible(false);
    Panel2->hide();
    plotColumn->addWidget(Splitter2, 1);
    TFrame11 = new TFrame1(Panel3);
    TFrame11->setFixedHeight(40);
    TFrame11->hide();
    plotColumn->addWidget(TFrame11);
    row->addWidget(Panel3, 1);

    auto* panel1 = new QWidget(central);
    panel1->setFixedWidth(200);
    row->addWidget(panel1);
    auto* side = new QVBoxLayout(panel1);
    side->setContentsMargins(4, 4, 4, 4);
    auto* panel4 = new QWidget(panel1);
    panel4->setAutoFillBackground(true);
    QPalette grey = panel4->palette();
    grey.setColor(QPalette::Window, QColor(221, 221, 221));
    panel4->setPalette(grey);
    auto* formulas = new QVBoxLayout(panel4);
    Formule1 = FormulaDisplay(panel4);
    Formule1->bordercolor = clWhite;
    formule2 = FormulaDisplay(panel4);
    Formule1->ondblclick = [this](Tformule&) { formulebuttonClick(); };
    formule2->ondblclick = [this](Tformule&) { formulebuttonClick(); };
    formulas->addWidget(Formule1);
    formulas->addWidget(formule2);
    side->addWidget(panel4);
    auto* index = new QGroupBox(panel1);
    auto* indexRow = new QHBoxLayout(index);
    RadioButton1 = new QRadioButton(QStringLiteral("n"), index);
    RadioButton2 = new QRadioButton(QStringLiteral("t"), index);
    RadioButton1->setChecked(true);
    indexRow->addWidget(RadioButton1);
    indexRow->addWidget(RadioButton2);
    side->addWidget(index);
    auto* start = new QGroupBox(QStringLiteral("Beginwaarde"), panel1);
    auto* startRow = new QHBoxLayout(start);
    numberedit3 = new tnumberedit(start);
    numberedit3->SetIncrement(0.1L);
    numberedit3->setTospin(true);
    startRow->addWidget(numberedit3);
    side->addWidget(start);
    DrawGrid1 = new TDrawGrid(panel1);
    DrawGrid1->SetColCount(3);
    DrawGrid1->SetColWidth(0, 32);
    DrawGrid1->SetColWidth(1, 67);
    DrawGrid1->SetColWidth(2, 69);
    DrawGrid1->SetFixedRows(1);
    // One header row and one blank row: the grid keeps a row for values even when there are no
    // points yet.
    DrawGrid1->SetRowCount(2);
    DrawGrid1->SetRowHeight(0, 42);
    DrawGrid1->OnDrawCell = [this](int col, int r, const QRect& rect, int, QPainter& p) {
        DrawGrid1DrawCell(col, r, rect, p);
    };
    side->addWidget(DrawGrid1, 1);
    setCentralWidget(central);

    TimeAxes = t_assen::Create();
    TimeAxes->HorzName = ProfileName(&tinstelobject::xaxis);
    TimeAxes->VertName = ProfileName(&tinstelobject::yaxis);
    TimeAxes->XMax = 0;

    connect(numberedit3, &tnumberedit::OnChange, this, [this] { numberedit3Change(); });
    // The signal is clicked and not toggled, because toggled fires for both buttons of the pair at
    // each change and would recompute twice.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    // activated fires only on a choice by the user, so vulschuiven can empty and refill the list
    // without setting off a recompute at each entry.
    connect(TFrame11->ComboBox1, &QComboBox::activated, this, [this] { TFrame11ComboBox1Change(); });
    // textChanged also fires when code sets the text, so a value written into the field by code
    // updates the web just as typing does.
    connect(TFrame11->Edit1, &QLineEdit::textChanged, this, [this] { TFrame11Edit1Change(); });
    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint pos, Qt::MouseButton, Qt::KeyboardModifiers) {
        PaintBox1MouseDown(pos);
    });
    connect(PaintBox1, &TPlotView::mouseMoved, this, [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers) {
        PaintBox1MouseMove(pos);
    });
    connect(PaintBox1, &TPlotView::mouseReleased, this,
        [this](QPoint, Qt::MouseButton, Qt::KeyboardModifiers) { PaintBox1MouseUp(); });
    // The layers take the pane's new size in tekenf, and every pixel position depends on that
    // size, so a resize needs the full redraw.
    PaintBox1->OnResize = [this] { tekenf(); };
    PaintBox3->OnResize = [this] {
        if (Panel2->isVisible())
            tekentijd();
    };

    Run.Step = [this] {
        // Start shows the first point only; the steps come from "volgende" or the timer.
        if (skipFirstStep_) {
            skipFirstStep_ = false;
            return true;
        }
        return volgendestap();
    };
    Run.OnStop = [this] { afsluitenoplossen(); };
    // Start is not handed over: its click must first try the start value and lock the inputs,
    // which StartbuttonClick does before it starts the run.
    Run.Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    Run.SetSpeed(TRunSpeed::Step);
    Run.WatchActivation(this);
}

Tnumeriekform::~Tnumeriekform() = default;

void Tnumeriekform::prepform()
{
    PrepareFrame();
}

// Formule1 takes ownership of the function, so callers hand over a copy and the document keeps its
// own.
void Tnumeriekform::SetWorkingFormula(std::unique_ptr<tfunctie> formula)
{
    Formule1->SetFunction(std::move(formula));
    Formule1->UpdateLayout();
}

// Unlike Open, this leaves Formule1 and the list of slider parameters as they are.
void Tnumeriekform::PrepareBehind()
{
    prepform();
    prepareform();
}

void Tnumeriekform::Open()
{
    prepform();
    // The document must have a function here, since it is copied without a test.
    SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    prepareform();
    vulschuiven();
}

// Only the web is exported; the time plot in PaintBox3 is not part of the picture.
QImage Tnumeriekform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Tnumeriekform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

QString Tnumeriekform::IndexName() const
{
    return RadioButton1->isChecked() ? QStringLiteral("n") : QStringLiteral("t");
}

// This is the last valid number entered, which can differ from the text now in the field.
Extended Tnumeriekform::StartValue() const
{
    return startValue_;
}

// Shows the function as a recurrence in u, with indexes n+1 and n, or t+1 and t. The index letter
// is baked into the display, so a change of index has to call this again. Without a function, its
// tree or a list the former display stays.
void Tnumeriekform::BuildFormulaDisplay()
{
    if (!Doc->Function || !Doc->Function->Tree || !Doc->List)
        return;
    const t_assen& axes = *Doc->List->Axes;
    const QString index = IndexName();
    formule2->SetFunction(tfunctie::CreateCopy(*Doc->Function));
    formule2->SetSubstitutedTree(axes.HorzName, QStringLiteral("u"), *Doc->Function->Tree, index + QStringLiteral("+1"),
        QStringLiteral("u"), axes.VertName, index);
    formule2->UpdateLayout();
    formule2->RenderBitmap(clBlack, -1);
}

// Brings the view, the view that "Originele assen" returns to and the start value back to what the
// document says. A zoom and a typed start value are lost, but the points of the iteration are not
// touched.
void Tnumeriekform::prepareform()
{
    PrepareFrame();
    if (!Doc->List) {
        View = OriginalView = TViewBounds{-5, 5, -10, 10};
        return;
    }
    // Empty bounds are filled first, so that the view starts from the ranges drawn.
    Doc->List->ComputeAutoRange(true, nullptr, Doc->Step);
    if (Doc->Function)
        BuildFormulaDisplay();
    const t_assen& axes = *Doc->List->Axes;
    View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    OriginalView = View;
    zetstartwaarde();
    EnableInputs(!Run.Running());
}

void Tnumeriekform::zetstartwaarde()
{
    if (!Doc->Function)
        return;
    // Without ticks these axes have not been laid out yet, and tekenf does that. The list is used
    // untested here: prepareform calls this method only after its own check.
    if (Doc->List->Axes->HorzTicks.empty())
        tekenf();
    Startbutton->setEnabled(!Run.Running());
    // Without the blocker the new text would report a change and start a recompute halfway through
    // the preparation. For the same reason startValue_ is set by hand below.
    const QSignalBlocker quiet(numberedit3);
    numberedit3->SetExpressionText(FormatValue(-1, 0));
    numberedit3->Evaluate();
    startValue_ = 0;
}

void Tnumeriekform::tekenf()
{
    // tekenf also runs inside RecomputeIteration, which has set busy_ already. Putting the old
    // value back at the end, rather than false, keeps that caller's lock in place.
    const bool wasBusy = busy_;
    busy_ = true;
    PaintBox1->ResizeLayers();
    QImage& img = PaintBox1->Base;
    const int w = img.width(), h = img.height();
    QPainter p(&img);
    p.setFont(PaintBox1->font());
    p.setRenderHint(QPainter::Antialiasing, false);
    lineHeight_ = p.fontMetrics().height() + p.fontMetrics().leading();
    bool lx = false, ly = false;
    // With no axes to use, the web pane still shows an empty system of axes with the same ranges
    // that prepareform falls back on.
    if (!Doc->List || !Doc->List->Axes) {
        View = {-5, 5, -10, 10};
        auto axes = t_assen::Create();
        axes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
        axes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    } else {
        t_assen& axes = *Doc->List->Axes;
        axes.ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
        // Draw fills Mapping and Placement. The px and py conversions and the graph below depend
        // on them, so the axes come first.
        axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
        if (Doc->Function) {
            auto px = [this](Extended x) { return RoundToPixel(Mapping.XScale * x + Mapping.XOffset); };
            auto py = [this](Extended y) { return RoundToPixel(Mapping.YScale * y + Mapping.YOffset); };
            p.setPen(QPen(Qt::black, GraphPenWidth()));
            PlotFunction(*Doc->Function, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
                View.YMin, View.YMax, Mapping, false, false, clBlack, View.XMin, View.XMax);
            p.setPen(QPen(QColor(255, 0, 255), 1));
            // The line y = x is given over the x range only; parts above or below the picture are
            // clipped by the painter.
            p.drawLine(px(View.XMin), py(View.XMin), px(View.XMax), py(View.XMax));
            p.setPen(QPen(Qt::red, 1));
            const auto& points = Iteration.Points;
            if (!points.empty() && points.front().Complete()) {
                // The path starts on the x axis, as YOffset is the pixel of y = 0. For f(x) = x/2
                // + 1 from 0 the points are (0, 1) and (1, 1.5), and the line runs (0, 0), (0, 1),
                // (1, 1), (1, 1.5): up to the graph, across to the diagonal, up to the graph
                // again.
                QPoint at(px(points.front().X), RoundToPixel(Mapping.YOffset));
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const TIterationPoint& pt = points[i];
                    // A point without both values adds no line, and the path stays where the last
                    // complete one left it.
                    if (!pt.Complete())
                        continue;
                    if (i > 0) {
                        const QPoint diagonal(px(pt.X), py(pt.X));
                        p.drawLine(at, diagonal);
                        at = diagonal;
                    }
                    const QPoint graph(px(pt.X), py(pt.Y));
                    p.drawLine(at, graph);
                    at = graph;
                }
            }
            // The radius follows the font: a line height of 16 gives a dot with radius 4 at the
            // start value on the x axis.
            const int r = lineHeight_ / 4;
            p.setBrush(Qt::red);
            p.drawEllipse(QPoint(px(StartValue()), py(0)), r, r);
            // One row for the header and one for each point. Clearing also ends in tekenf, so this
            // brings the grid back to its two rows.
            DrawGrid1->SetRowCount(std::max(2, int(points.size()) + 1));
        } else {
            Startbutton->setEnabled(false);
        }
    }
    p.end();
    PaintBox1->ShowBase();
    if (Panel2->isVisible())
        tekentijd();
    // A waiting zoom rectangle is held in pixels of the former mapping, so after a redraw it would
    // mark other values; it is dropped.
    RectangleWaiting = false;
    Dragging = false;
    PaintBox1->ClearOverlay();
    busy_ = wasBusy;
}

void Tnumeriekform::tekentijd()
{
    PaintBox3->ResizeLayers();
    QImage& img = PaintBox3->Base;
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0)
        return;
    QPainter p(&img);
    p.setFont(PaintBox3->font());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    const auto& points = Iteration.Points;
    const int count = int(points.size());
    TimeAxes->XMin = 0;
    TimeAxes->XMax = TimePlotMaximum(count);
    // The upper bound is the web's own, and the lower one is at most 0 so that the t axis stays in
    // sight: a view from 2 to 8 gives 0 to 8, one from -10 to 10 stays as it is.
    TimeAxes->YMax = View.YMax;
    TimeAxes->YMin = View.YMin > 0 ? 0 : View.YMin;
    TimeAxes->VertName = QStringLiteral("u");
    TimeAxes->HorzName = IndexName();
    bool lx = false, ly = false;
    TAxesPlacement placement;
    TimeAxes->ComputeTicks(w, h, TimeAxes->XMin, TimeAxes->XMax, TimeAxes->YMin, TimeAxes->YMax, false, false, lx, ly);
    TimeAxes->Draw(w, h, p, TimeAxes->XMin, TimeAxes->XMax, TimeAxes->YMin, TimeAxes->YMax, false, false, TimeMapping,
        placement);
    auto tx = [this](Extended t) { return RoundToPixel(TimeMapping.XScale * t + TimeMapping.XOffset); };
    auto ty = [this](Extended u) { return RoundToPixel(TimeMapping.YScale * u + TimeMapping.YOffset); };
    // The squares shrink as the points get denser: half a side is 4 pixels below 10 points, 2 at
    // 25 points and 1 from 30 points on.
    const int s = std::max(1, 4 - count / 10);
    // Counting starts at 1 for n and at 0 for t, the same as in the first column of the grid.
    const int first = RadioButton1->isChecked() ? 1 : 0;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    for (int i = 0; i < count; ++i) {
        const TIterationPoint& pt = points[std::size_t(i)];
        // Written as a negation so that a NaN, for which each comparison is false, is skipped as
        // well.
        if (!(pt.X < NoValue))
            continue;
        const int t = i + first;
        const QPoint c(tx(t), ty(pt.X));
        // The line goes first: this square and the next one are filled white and cover its two
        // ends.
        if (i + 1 < count && points[std::size_t(i + 1)].X < NoValue)
            p.drawLine(c, QPoint(tx(t + 1), ty(points[std::size_t(i + 1)].X)));
        p.drawRect(QRect(QPoint(c.x() - s, c.y() - s), QPoint(c.x() + s, c.y() + s)));
    }
    p.end();
    PaintBox3->ShowBase();
}

void Tnumeriekform::DrawGrid1DrawCell(int col, int row, const QRect& rect, QPainter& p)
{
    p.setPen(Qt::black); // the grid leaves the pen of its last line
    QFont font = p.font();
    if (row == 0) {
        QFont big = font;
        // A font sized in pixels reports -1 points, which gives 1 here; the pixel size set after
        // it then replaces that.
        big.setPointSizeF(std::max(1.0, font.pointSizeF() + 2));
        if (font.pointSizeF() <= 0)
            big.setPixelSize(font.pixelSize() + 2);
        p.setFont(big);
        if (col == 0) {
            p.drawText(rect.adjusted(0, 18, -5, 0), Qt::AlignRight | Qt::AlignTop, IndexName());
        } else {
            const t_assen* axes = Doc->List ? Doc->List->Axes.get() : nullptr;
            const QString name = axes ? (col == 1 ? axes->HorzName : axes->VertName) : QString();
            p.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, Readable(name));
            // The letter u ends at the middle of the cell, and its index starts there in the
            // normal font, 8 pixels lower, so that it reads as a subscript.
            const int centre = rect.left() + rect.width() / 2;
            const int uWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("u"));
            p.drawText(QRect(centre - uWidth, rect.top() + 18, uWidth, rect.height() - 18), Qt::AlignLeft | Qt::AlignTop,
                QStringLiteral("u"));
            p.setFont(font);
            const QString index = col == 1 ? IndexName() : IndexName() + QStringLiteral("+1");
            p.drawText(QRect(centre, rect.top() + 26, rect.right() - centre, rect.height() - 26),
                Qt::AlignLeft | Qt::AlignTop, index);
        }
        p.setFont(font);
        return;
    }
    p.drawText(rect.adjusted(0, 2, -5, 0), Qt::AlignRight | Qt::AlignTop, CellText(col, row));
}

// Row 0 is the header, so row r shows point r - 1: the first point is numbered 1 for n and 0 for
// t. A row past the points gives an empty text, which is how the spare row stays blank. Column 1,
// 67 pixels wide, leaves 62 for the number.
QString Tnumeriekform::CellText(int col, int row) const
{
    const auto& points = Iteration.Points;
    if (row < 1 || row > int(points.size()))
        return QString();
    if (col == 0)
        return QString::number(RadioButton1->isChecked() ? row : row - 1);
    const TIterationPoint& pt = points[std::size_t(row - 1)];
    const Extended v = col == 1 ? pt.X : pt.Y;
    // As drawn: right-aligned 5 pixels from the cell's edge, never cut.
    const QFontMetrics fm(DrawGrid1->font());
    return FitValueText(v, IterationValueText(v), DrawGrid1->ColWidth(col) - 5,
        [&fm](const QString& t) { return fm.horizontalAdvance(t); });
}

// Locks what would change the function or remove the points while a run is adding to them. Zooming
// stays possible, because it changes the view alone.
void Tnumeriekform::EnableInputs(bool on)
{
    Startbutton->setEnabled(on && Doc->Function);
    SpeedButton8->setEnabled(on);
    Veegbutton->setEnabled(on);
    formulebutton->setEnabled(on);
    // The start value stays open during a run: a new one recomputes the points so far.
}

void Tnumeriekform::StartbuttonClick()
{
    if (Run.Running() || !Doc->Function)
        return;
    if (!startenoplossing())
        return;
    // Set before Run.Start, so that it already holds if the run asks for its first step at once.
    skipFirstStep_ = true;
    Run.Start();
}

bool Tnumeriekform::startenoplossing()
{
    // A refused start value returns before the inputs are locked, so there is nothing to undo.
    if (!Iteration.Start(*Doc->Function, StartValue())) {
        ShowMessageDialog(QStringLiteral("Kies een ander beginpunt"), QString(), mtWarning, {mbOK});
        return false;
    }
    EnableInputs(false);
    tekenf();
    DrawGrid1->viewport()->update();
    return true;
}

// Adds one point and shows it. The grid is updated even when the step fails, whereas the web is
// redrawn only after a step that succeeded.
bool Tnumeriekform::volgendestap()
{
    if (!Doc->Function)
        return false;
    const bool defined = Iteration.Step(*Doc->Function);
    const int count = int(Iteration.Points.size());
    DrawGrid1->SetRowCount(count + 1);
    DrawGrid1->SetCurrentCell(0, count);
    DrawGrid1->viewport()->update();
    if (defined) {
        tekenf();
        return true;
    }
    // The run is stopped before the message appears; otherwise a timer could ask for further steps
    // while the message is open.
    Run.Stop();
    ShowMessageDialog(Iteration.FailureMessage(), QString(), mtWarning, {mbOK});
    return false;
}

void Tnumeriekform::afsluitenoplossen()
{
    // This is reached through Run.OnStop, so the run may already have ended; the test avoids
    // stopping it a second time.
    if (Run.Running())
        Run.Stop();
    EnableInputs(true);
}

void Tnumeriekform::RecomputeIteration()
{
    // A slider or field that changes during the recompute waits for the next one.
    if (busy_)
        return;
    busy_ = true;
    tfunctie* f = Doc->Function;
    // isVisibleTo looks only at whether the frame itself was hidden, so the slider's value also
    // counts while the window is not on screen yet.
    if (f && f->SliderMode && f->ParameterCount() > 0 && TFrame11->isVisibleTo(this)) {
        const int i = f->Parameters->IndexOf(SliderParameter);
        if (i >= 0) {
            const Extended v = TFrame11->Model().Value;
            // The value goes to two places: SliderBegin, from which the slider is set when this
            // parameter is chosen again, and the compiled function. Its constants are numbered
            // from 1, so parameter 0 is constant 1.
            f->Parameters->Param(i).SliderBegin = v;
            f->Compiled.SetConstant(i + 1, v);
        }
    }
    // With no points there is no iteration to repeat; the redraw then only moves the start dot and
    // the graph.
    if (f && !Iteration.Points.empty())
        Iteration.Recompute(*f, StartValue());
    tekenf();
    DrawGrid1->viewport()->update();
    busy_ = false;
}

void Tnumeriekform::numberedit3Change()
{
    // A field that holds no number keeps the start value it had, as the field's red
    // colour shows.
    if (!numberedit3->correct || numberedit3->IsBlank())
        return;
    startValue_ = numberedit3->value;
    RecomputeIteration();
}

void Tnumeriekform::RadioButton1Click()
{
    // The index does not enter the calculation. The call serves for its redraw, since the time
    // plot starts at 1 for n and at 0 for t.
    RecomputeIteration();
    BuildFormulaDisplay();
    DrawGrid1->viewport()->update();
}

void Tnumeriekform::VeegbuttonClick()
{
    // The start value is kept, so its dot remains on the axis and Start begins there again.
    Iteration.Clear();
    tekenf();
    DrawGrid1->viewport()->update();
}

void Tnumeriekform::vulschuiven()
{
    // Read before the list is emptied, so that a parameter that still exists under this name
    // remains the chosen one.
    const QString remembered = TFrame11->ComboBox1->currentText();
    TFrame11->ComboBox1->clear();
    tfunctie* f = Doc->Function;
    if (f && f->SliderMode && f->ParameterCount() > 0) {
        f->GraphCount = 1;
        // MatchFixedString ignores case, so names that differ only in case, such as a and A, share
        // one entry.
        for (int i = 0; i < f->ParameterCount(); ++i)
            if (TFrame11->ComboBox1->findText(f->Parameters->Name(i), Qt::MatchFixedString) < 0)
                TFrame11->ComboBox1->addItem(f->Parameters->Name(i));
    }
    const int n = TFrame11->ComboBox1->count();
    TFrame11->setVisible(n > 0);
    if (n == 0) {
        // With no slider left, Running is cleared first and zettimer called after it, so that the
        // timer follows the new state.
        TFrame11->Model().Running = false;
        TFrame11->zettimer();
        return;
    }
    const int at = TFrame11->ComboBox1->findText(remembered, Qt::MatchFixedString);
    TFrame11->ComboBox1->setCurrentIndex(at >= 0 ? at : 0);
    // Setting the index in code does not emit activated, so the range of the chosen parameter is
    // loaded by this explicit call.
    TFrame11ComboBox1Change();
    TFrame11->ComboBox1->setVisible(n > 1);
    TFrame11->Label1->setVisible(n == 1);
    if (n == 1)
        TFrame11->Label1->setText(TFrame11->ComboBox1->itemText(0));
}

void Tnumeriekform::TFrame11ComboBox1Change()
{
    tfunctie* f = Doc->Function;
    const int i = f && f->Parameters ? f->Parameters->IndexOf(TFrame11->ComboBox1->currentText()) : -1;
    if (i < 0)
        return;
    // The name is kept rather than the index: RecomputeIteration looks it up again in the function
    // the document has by then.
    SliderParameter = f->Parameters->Name(i);
    const tparam& prm = f->Parameters->Param(i);
    TFrame11->SetRange(true, prm.SliderFrom, prm.SliderTo, prm.SliderBegin);
}

void Tnumeriekform::TFrame11Edit1Change()
{
    Extended v = 0;
    QString message;
    // A number outside the slider's range, or text that is no number, leaves the model's value
    // alone. A number equal to it needs no new drawing of the slider.
    if (TextToValue(TFrame11->Edit1->text(), v, message) && TFrame11->Model().Min <= v && v <= TFrame11->Model().Max
        && TFrame11->Model().Value != v) {
        TFrame11->Model().Value = v;
        TFrame11->teken();
    }
    // The recompute does not depend on the test above: when the model already held this number,
    // the web may still have to follow it.
    if (!busy_)
        RecomputeIteration();
}

void Tnumeriekform::formulebuttonClick()
{
    // The button is disabled during a run, but a double click on either formula also leads here,
    // so the run is tested again.
    if (Run.Running()) {
        Platform().Beep();
        return;
    }
    if (!Doc->List)
        return;
    Tdefform3 dialog(this);
    dialog.ParametersAllowed = true;
    dialog.ParametersExpanded = false;
    dialog.SliderParametersOnly = true;
    if (RunWorkingFormulaDialog(*Doc, dialog)) {
        vulschuiven();
    }
    // This and what follows also happen when the dialog was cancelled: the points go and the view
    // returns to the ranges of the axes.
    Iteration.Clear();
    if (Doc->Function)
        SetWorkingFormula(tfunctie::CreateCopy(*Doc->Function));
    prepareform();
    tekenf();
    DrawGrid1->viewport()->update();
}

void Tnumeriekform::SpeedButton8Click()
{
    if (!Doc->List || Run.Running())
        return;
    if (EditWorkingAxes(*Doc, this)) {
        // prepareform takes the edited ranges as the new view and as the one to return to, and
        // sets the start value to 0.
        prepareform();
        tekenf();
        DrawGrid1->viewport()->update();
    }
}

void Tnumeriekform::ShowZoomFrame()
{
    const QRect r = QRect(ZoomRect.First, ZoomRect.Second).normalized();
    // The rectangle is captured by value, so the overlay does not depend on later changes to
    // ZoomRect. It was normalized because a drag can also go left or upwards.
    PaintBox1->SetOverlay([r](QPainter& p) { DrawXorFrame(r, p); });
}

void Tnumeriekform::PaintBox1MouseDown(QPoint pos)
{
    // A click inside the waiting rectangle zooms in on it and one outside drops it.
    // RectangleWaiting is cleared after the zoom, because inzoomButtonClick reads it to know that
    // there is a rectangle. Either way a new drag begins at this point.
    if (RectangleWaiting) {
        const bool inside = ZoomRect.Contains(pos);
        if (inside)
            inzoomButtonClick(false);
        RectangleWaiting = false;
        PaintBox1->ClearOverlay();
    }
    Dragging = true;
    ZoomRect.First = ZoomRect.Second = pos;
    ZoomRect.Active = false;
}

void Tnumeriekform::PaintBox1MouseMove(QPoint pos)
{
    if (!Dragging)
        return;
    ZoomRect.MoveTo(pos);
    ShowZoomFrame();
}

void Tnumeriekform::PaintBox1MouseUp()
{
    // A drag too small to be a zoom counts as a plain click and its frame disappears. A larger one
    // stays until a click or a zoom button uses it.
    if (Dragging && ZoomRect.LargeEnough())
        RectangleWaiting = true;
    else
        PaintBox1->ClearOverlay();
    Dragging = false;
}

void Tnumeriekform::inzoomButtonClick(bool zoomOut)
{
    if (!Doc->List)
        return;
    std::optional<TViewBounds> rectangle;
    // Converted with the mapping of the last redraw, the one the user dragged on, and before the
    // flag is cleared and tekenf changes the mapping.
    if (RectangleWaiting)
        rectangle = WorldRectangle(ZoomRect, Mapping);
    RectangleWaiting = false;
    Dragging = false;
    PaintBox1->ClearOverlay();
    const t_assen& axes = *Doc->List->Axes;
    // The ranges passed are those of the document's axes, not the current View. The result goes to
    // View alone, so a zoom leaves the document as it was.
    const TWebZoom zoom = WebZoom({axes.XMin, axes.XMax, axes.YMin, axes.YMax}, rectangle, zoomOut);
    if (!zoom.View) {
        ShowMessageDialog(zoom.Refusal, QString(), mtWarning, {mbOK});
        return;
    }
    View = *zoom.View;
    tekenf();
}

// Unlike a zoom, this also writes the new ranges into the document's axes, so a later prepareform
// keeps them. OriginalView is not changed. Each bound gets its number and its text together, so
// that the two agree.
void Tnumeriekform::maakvierkant()
{
    EqualUnitYRange(View, PaintBox1->width(), PaintBox1->height(), ScreenAspectRatio(), true);
    if (!Doc->List)
        return;
    t_assen& axes = *Doc->List->Axes;
    axes.XMin = View.XMin;
    axes.XMax = View.XMax;
    axes.YMin = View.YMin;
    axes.YMax = View.YMax;
    axes.XMinText = FormatValueBrief(-1, View.XMin);
    axes.XMaxText = FormatValueBrief(-1, View.XMax);
    axes.YMinText = FormatValueBrief(-1, View.YMin);
    axes.YMaxText = FormatValueBrief(-1, View.YMax);
}

void Tnumeriekform::origineelbuttonClick()
{
    View = OriginalView;
    tekenf();
}

void Tnumeriekform::extravensterbuttonClick()
{
    const bool shown = extravensterbutton->isChecked();
    Panel2->setVisible(shown);
    if (shown) {
        // The second pane takes half the width rounded down and the web the rest: 801 pixels
        // become 401 and 400.
        const int half = Panel3->width() / 2;
        Splitter2->setSizes({Panel3->width() - half, half});
        tekentijd();
    }
}

namespace {
// A static object, so the window is registered while the program loads, without a call from
// elsewhere. The window is made without a parent, which leaves its ownership to whoever calls the
// function.
const TAnalysisRegistration registration(tcWebGraphs, [](TWorkingDocument& doc) { return new Tnumeriekform(doc); });
}
