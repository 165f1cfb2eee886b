/*
 * Shows how the slope of a graph arises, in one window with two pages: chords from a fixed point
 * with a shrinking step, and a graph of difference quotients over the whole view. The start button
 * picks the run by page; the run controller then calls volgendestap, which returns false at the
 * end, and RunEnded tidies up. tekenf draws axes and graphs on the Base layer and sets View,
 * Mapping, Placement and AxisRow. tekenrest copies Base to Screen and adds the chord or the slope
 * points, so it has to come after tekenf. Short-lived construction lines go in the overlay above
 * both.
 */
#include "topics/koorden.h"

#include <cmath>

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/platform.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "plotting/tableinput.h"
#include "topics/difzoom.h"
#include "topics/getalin.h"

namespace {
// The slope graph takes eleven steps per "Snel" tick.
constexpr TRunIntervals SlopeGraphIntervals{RunIntervals::SlopeGraph.NormalMs, RunIntervals::SlopeGraph.FastMs, 11,
    false, false};
// Stands in for a value that is undefined, in the chord table and beside the y label.
const QString Stars = QStringLiteral("****");

// Reads one yes/no setting through a member pointer. Without a profile the fallback decides, so a
// caller whose normal state is true, such as left_to_right, has to pass true or the texts would
// come out mirrored.
bool Switch(bool tinstelobject::*field, bool fallback = false)
{
    return CurrentProfile ? CurrentProfile->*field : fallback;
}

// A stored thickness of 0 or less is raised to 1, the same width that is used without a profile.
int GraphPenWidth()
{
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

// Two of these are stacked without spacing beside a number field to form its up and down pair,
// hence the low fixed height of 14 pixels.
QToolButton* SmallButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setAutoRaise(false);
    b->setFixedSize(22, 14);
    return b;
}

// "f(x)" or, read from the right, with the brackets the other way round.
QString Bracketed(const QString& name)
{
    // With left_to_right off, the name x becomes ")x(".
    const bool ltr = Switch(&tinstelobject::left_to_right, true);
    return ltr ? QStringLiteral("(") + name + QStringLiteral(")") : QStringLiteral(")") + name + QStringLiteral("(");
}
} // namespace

// The drawing comes from the OnPaint callback set by the window. The painter lives just for this
// call, so a callback must not keep it.
void TPaintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (OnPaint)
        OnPaint(p);
}

// Builds the widgets first, then connects their signals, then binds the run controller. The text
// 0.1 of the h field is set before its signal is connected, so it does not reach
// tnumberedit1Change; startoplossen2 reads the field itself. The start point is not chosen here
// but in zetstartpunten, once the axes have ticks.
Tkoordeform::Tkoordeform(TWorkingDocument& doc, QWidget* parent) : TTopicForm(HelpContextSlopes, parent), TAnalysisWindow(doc, {}), Run(RunIntervals::SlopeChords, this)
{
    setObjectName(QStringLiteral("koordeform"));
    SpeedButton8 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { SpeedButton8Click(); });
    formulebutton = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig formule"),
        [this] { formulebuttonClick(); });
    SpeedButton14 = AddToolButton(QStringLiteral("tabel"), QStringLiteral("Wijzig formule afgeleide"),
        [this] { SpeedButton14Click(); });
    afgeleidebutton = AddToolButton(QStringLiteral("afgeleide"), QStringLiteral("Wijzig formule afgeleide"),
        [this] { afgeleidebuttonClick(); });
    inzoombutton = AddToolButton(QStringLiteral("Zoom"), QStringLiteral("Uitvergroten"),
        [this] { inzoombuttonClick(); }, true);
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartbuttonClick(); });
    // The buttons with nullptr get no action here; they are handed to the run controller in
    // Run.Bind further down.
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), nullptr);
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), nullptr);
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), nullptr, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), nullptr, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), nullptr, true);
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), nullptr);
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { veegbuttonClick(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    Formule1 = new Tformule(PaintBox1);
    Formule1->setKanchange(false);
    Formule1->Color = clWhite;
    Formule1->border = true;
    Formule1->move(4, 4);
    // A double click on the formula opens the editor that fits the kind of function: the table
    // dialog for a table function, the formula dialog otherwise.
    Formule1->ondblclick = [this](Tformule&) {
        if (Doc->Function && IsTableFunction(*Doc->Function))
            SpeedButton14Click();
        else
            formulebuttonClick();
    };
    formule2 = new Tformule(PaintBox1);
    formule2->setKanchange(false);
    formule2->Color = clWhite;
    formule2->hide();

    PageControl1 = new QTabWidget(central);
    PageControl1->setFixedWidth(236);
    row->addWidget(PageControl1);

    // "Helling"
    TabSheet1 = new QWidget;
    auto* page1 = new QVBoxLayout(TabSheet1);
    page1->setContentsMargins(4, 4, 4, 4);
    GroupBox2 = new QGroupBox(TabSheet1);
    auto* g2 = new QGridLayout(GroupBox2);
    g2->setHorizontalSpacing(3);
    Label1 = new QLabel(GroupBox2);
    numberedit1 = new tnumberedit(GroupBox2);
    numberedit1->SetIncrement(0);
    Label2 = new QLabel(GroupBox2);
    Label4 = new QLabel(GroupBox2);
    PaintBox2 = new TPaintBox(GroupBox2);
    PaintBox2->setFixedSize(12, 18);
    // The delta is set against the right edge of its narrow box, so that it joins the label in the
    // next column and the two read as one name.
    PaintBox2->OnPaint = [this](QPainter& p) {
        const QString d(DeltaLetter);
        p.drawText(PaintBox2->width() - p.fontMetrics().horizontalAdvance(d), p.fontMetrics().ascent(), d);
    };
    Label5 = new QLabel(GroupBox2);
    numberedit2 = new tnumberedit(GroupBox2);
    SpinButton1Up = SmallButton(QStringLiteral("\u25B2"), GroupBox2);
    SpinButton1Down = SmallButton(QStringLiteral("\u25BC"), GroupBox2);
    auto* spin1 = new QVBoxLayout;
    spin1->setSpacing(0);
    spin1->addWidget(SpinButton1Up);
    spin1->addWidget(SpinButton1Down);
    SpeedButton4 = new QToolButton(GroupBox2);
    SpeedButton4->setText(QStringLiteral("±"));
    g2->addWidget(Label1, 0, 1);
    g2->addWidget(numberedit1, 0, 2);
    g2->addWidget(Label2, 1, 1);
    g2->addWidget(Label4, 1, 2);
    g2->addWidget(PaintBox2, 2, 0);
    g2->addWidget(Label5, 2, 1);
    g2->addWidget(numberedit2, 2, 2);
    g2->addLayout(spin1, 2, 3);
    g2->addWidget(SpeedButton4, 2, 4);
    page1->addWidget(GroupBox2);
    PaintBox3 = new TPaintBox(TabSheet1);
    PaintBox3->setFixedHeight(90);
    page1->addWidget(PaintBox3);
    DrawGrid1 = new TDrawGrid(TabSheet1);
    DrawGrid1->SetColCount(3);
    DrawGrid1->SetRowCount(1);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->SetFixedCols(0);
    DrawGrid1->DefaultRowHeight = 20;
    DrawGrid1->SetColumnsFillWidth(true);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->OnDrawCell = [this](int c, int r, const QRect& rect, int, QPainter& p) { DrawChordTable(c, r, rect, p); };
    DrawGrid1->hide();
    page1->addWidget(DrawGrid1, 1);
    page1->addStretch(0);
    PageControl1->addTab(TabSheet1, QStringLiteral("Helling"));

    // "Hellinggrafiek"
    TabSheet2 = new QWidget;
    auto* page2 = new QVBoxLayout(TabSheet2);
    page2->setContentsMargins(4, 4, 4, 4);
    GroupBox3 = new QGroupBox(QStringLiteral("Hellingfunctie"), TabSheet2);
    auto* g3 = new QGridLayout(GroupBox3);
    Formule3 = new Tformule(GroupBox3);
    Formule3->setKanchange(false);
    Formule3->Color = clWhite;
    g3->addWidget(Formule3, 0, 0, 1, 4);
    PaintBox4 = new TPaintBox(GroupBox3);
    PaintBox4->setFixedSize(70, 20);
    // Draws the name of the step before its field. Read from the right, the delta goes against the
    // right edge and the axis name is placed to its left, which needs both text widths. Without
    // the delta notation a plain text with h takes its place.
    PaintBox4->OnPaint = [this](QPainter& p) {
        const QFontMetrics fm(p.font());
        if (Switch(&tinstelobject::delta)) {
            const QString d(DeltaLetter);
            if (Switch(&tinstelobject::left_to_right, true)) {
                DrawDeltaName(p, 1, 1, XName());
            } else {
                const int dx = PaintBox4->width() - 1 - fm.horizontalAdvance(d);
                p.drawText(dx, 1 + fm.ascent(), d);
                p.drawText(dx - fm.horizontalAdvance(XName()), 1 + fm.ascent(), XName());
            }
        } else {
            p.drawText(1, 1 + fm.ascent(), QStringLiteral("voor h is"));
        }
    };
    tnumberedit1 = new tnumberedit(GroupBox3);
    tnumberedit1->setText(QStringLiteral("0.1"));
    SpinButton2Up = SmallButton(QStringLiteral("\u25B2"), GroupBox3);
    SpinButton2Down = SmallButton(QStringLiteral("\u25BC"), GroupBox3);
    auto* spin2 = new QVBoxLayout;
    spin2->setSpacing(0);
    spin2->addWidget(SpinButton2Up);
    spin2->addWidget(SpinButton2Down);
    SpeedButton9 = new QToolButton(GroupBox3);
    SpeedButton9->setText(QStringLiteral("±"));
    g3->addWidget(PaintBox4, 1, 0);
    g3->addWidget(tnumberedit1, 1, 1);
    g3->addLayout(spin2, 1, 2);
    g3->addWidget(SpeedButton9, 1, 3);
    page2->addWidget(GroupBox3);
    DrawGrid2 = new TDrawGrid(TabSheet2);
    DrawGrid2->SetColCount(3);
    DrawGrid2->SetRowCount(2);
    DrawGrid2->SetFixedRows(1);
    DrawGrid2->SetFixedCols(0);
    DrawGrid2->DefaultRowHeight = 20;
    DrawGrid2->OnDrawCell = [this](int c, int r, const QRect& rect, int, QPainter& p) { DrawSlopeTable(c, r, rect, p); };
    page2->addWidget(DrawGrid2, 1);
    PageControl1->addTab(TabSheet2, QStringLiteral("Hellinggrafiek"));
    setCentralWidget(central);

    // Sketches the right-angled triangle with delta x under the base and delta y beside the
    // upright. LineHeight is measured in tekenf; if two lines do not fit in the height, nothing is
    // drawn.
    PaintBox3->OnPaint = [this](QPainter& p) {
        const int lh = LineHeight, hgt = PaintBox3->height(), W = PaintBox3->width();
        if (2 * lh >= hgt)
            return;
        // The base lies four lines down when a fifth fits beneath it for the text, else one line
        // above the bottom edge. In a box of 90 pixels a line height of 16 gives 64, and a line
        // height of 20 gives 90 - 20 = 70.
        const int y = 5 * lh < hgt ? 4 * lh : hgt - lh;
        p.setPen(QPen(Qt::black, 2));
        const QPoint a(W / 5, y), b(4 * W / 5, y), c(4 * W / 5, lh / 2);
        p.drawLine(a, b);
        p.drawLine(b, c);
        p.drawLine(c, a);
        p.setPen(QPen(Qt::black, 1));
        const int dw = p.fontMetrics().horizontalAdvance(DeltaLetter);
        DrawDeltaName(p, W / 2 - dw, y + 1, QStringLiteral("x"));
        DrawDeltaName(p, 4 * W / 5 + 2, (lh / 2 + y) / 2, QStringLiteral("y"));
    };

    // Fields and buttons.
    connect(numberedit1, &tnumberedit::OnChange, this, [this] { Edit1Change(); });
    connect(numberedit2, &tnumberedit::OnChange, this, [this] { numberedit2Change(); });
    connect(tnumberedit1, &tnumberedit::OnChange, this, [this] { tnumberedit1Change(); });
    connect(SpinButton1Up, &QToolButton::clicked, this, [this] { SpinButton1Click(true); });
    connect(SpinButton1Down, &QToolButton::clicked, this, [this] { SpinButton1Click(false); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(SpinButton2Up, &QToolButton::clicked, this, [this] { SpinButton2Click(true); });
    connect(SpinButton2Down, &QToolButton::clicked, this, [this] { SpinButton2Click(false); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { SpeedButton9Click(); });
    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint pos, Qt::MouseButton b, Qt::KeyboardModifiers) {
        if (b == Qt::LeftButton)
            PaintBox1MouseDown(pos);
    });
    PaintBox1->OnResize = [this] {
        // A new size ends the run of the page and redraws.
        if (Run.Running())
            Run.Stop();
        // The table rows are dropped, but the points of the slope graph are kept in units of x and
        // slope, so tekenrest can place them again with the Mapping that tekenf makes for the new
        // size.
        ResetSlopeRows();
        tekenf();
        tekenrest();
        preparebuttons();
        if (Zoom)
            Zoom->MinTop = mapToGlobal(PaintBox1->pos()).y();
    };
    // The filter sees the paint events of the plot before the plot does; the delayed start point
    // and the removal of the construction lines depend on it.
    PaintBox1->installEventFilter(this);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    // The run: Start is this window's own (it asks first); the rest is the controller's.
    Run.Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    Run.Step = [this] { return volgendestap(); };
    Run.OnStop = [this] { RunEnded(); };
    // The speed is remembered for the page in front, so that ApplySpeed can bring it back after a
    // change of page.
    Run.OnStateChanged = [this] {
        PageSpeed[OnSlopePage() ? 0 : 1] = Run.Speed();
        UpdateButtons();
    };
    Run.WatchActivation(this);

    // FormCreate
    setGeometry(x(), 0, width(), height());
    // The window opens without a derivative, whatever the document held before. Drawing and labels
    // test for null and leave it out.
    Doc->Derivative.reset();
    setWindowTitle(CaptionPrefix + QStringLiteral("Hellingen"));
    QFont arial(QStringLiteral("Arial"));
    setFont(arial);
    PageControl1->setCurrentIndex(0);
    UpdateButtons();
}

// The zoom window has this window as its parent. Deleting it here makes it go while the members of
// this window still exist, before the base classes clean up their children.
Tkoordeform::~Tkoordeform()
{
    if (Zoom)
        delete Zoom.data();
}

// The fallback gives labels and table heads a usable name while there is no list or no axes.
QString Tkoordeform::XName() const
{
    return Doc->List && Doc->List->Axes ? Doc->List->Axes->HorzName : QStringLiteral("x");
}

QString Tkoordeform::YName() const
{
    return Doc->List && Doc->List->Axes ? Doc->List->Axes->VertName : QStringLiteral("y");
}

// Index 0 is the first tab added in the constructor. PageSpeed and RunningPage use the same
// numbers, 0 for the chords and 1 for the slope graph, so the order of the tabs matters.
bool Tkoordeform::OnSlopePage() const
{
    return PageControl1->currentIndex() == 0;
}

void Tkoordeform::prepform()
{
    PrepareFrame();
}

// Refreshes the frame and the labels, without drawing the plot or choosing a start point; Open
// does the full preparation.
void Tkoordeform::PrepareBehind()
{
    prepform();
    preparebuttons();
}

void Tkoordeform::Open()
{
    prepform();
    prepareform();
}

// Turns a point in units into a pixel with the Mapping of the last tekenf. With a scale of 50
// pixels per unit and an offset of 100, x = 2 lands on column 2 * 50 + 100 = 200.
QPoint Tkoordeform::PixelOf(Extended x, Extended y) const
{
    return QPoint(RoundToPixel(x * Mapping.XScale + Mapping.XOffset), RoundToPixel(y * Mapping.YScale + Mapping.YOffset));
}

// Brings the whole window up to date. The plot is drawn before the start point is chosen, because
// zetstartpunten reads the ticks. NeedNewY0 is set so that a y typed earlier for an undefined
// point is not reused.
void Tkoordeform::prepareform()
{
    PrepareFrame();
    ApplySpeed();
    preparebuttons();
    DrawGrid1->hide();
    tekenf();
    tekenrest();
    NeedNewY0 = true;
    // The head row is twice as high as the others because its last column holds the difference
    // quotient, written as a fraction.
    if (FirstLayout && DrawGrid1->RowCount() > 0)
        DrawGrid1->SetRowHeight(0, 2 * DrawGrid1->DefaultRowHeight);
    // The start point comes from the ticks of the plot at the size the pupil sees:
    // a window prepared before it is shown waits for its first paint.
    startPending_ = Doc->Function && !PaintBox1->isVisible();
    if (Doc->Function && !startPending_)
        zetstartpunten();
    afgeleidebutton->setEnabled(!OnSlopePage());
}

// Rebuilds the labels and the formula boxes that lie over the picture. The boxes get copies of the
// document's functions, so the left-hand side put before the derivative does not end up in the
// document itself.
void Tkoordeform::preparebuttons()
{
    Label1->setText(XName() + QStringLiteral(" = "));
    Label2->setText(YName() + QStringLiteral(" = "));
    Label5->setText(Label1->text());

    // The difference quotient over its step.
    const QString step = Switch(&tinstelobject::delta) ? QString(QChar(29)) + XName() : QStringLiteral("h");
    // Read from the right the brackets change places: with h as the step, f(x+h)-f(x) is written
    // as f)x+h(-f)x(.
    QString open = QStringLiteral("("), close = QStringLiteral(")");
    if (!Switch(&tinstelobject::left_to_right, true))
        std::swap(open, close);
    // A tree is made from a dummy text and emptied, after which the fraction is built in it by
    // hand. The order of the two text nodes counts: the difference of the function values comes
    // first, the step under the line second.
    auto quotient = tfunctie::CreateFromText(QStringLiteral(" "));
    if (quotient->Tree) {
        quotient->Tree->DeleteChildren();
        teditnode* fraction = teditnode::CreateNode(enFraction, QString(), quotient->Tree.get(), true);
        teditnode::CreateNode(enText,
            QStringLiteral("f") + open + XName() + QStringLiteral("+") + step + close + QStringLiteral("-f") + open
                + XName() + close + QStringLiteral("  "),
            fraction, true);
        teditnode::CreateNode(enText, step, fraction, true);
    }
    Formule3->SetFunction(std::move(quotient));
    Formule3->UpdateLayout();
    Formule3->update();

    if (Doc->Derivative) {
        auto shown = tfunctie::CreateCopy(*Doc->Derivative);
        if (shown->Tree) {
            std::unique_ptr<teditnode> label;
            if (Switch(&tinstelobject::toondydx))
                label = MakeFractionEqualsNode(QStringLiteral("d") + YName(), QStringLiteral("d") + XName());
            else
                label = std::make_unique<teditnode>(enText, QStringLiteral("f'") + Bracketed(XName()) + QStringLiteral("="));
            shown->Tree->Insert(0, std::move(label));
        }
        formule2->SetFunction(std::move(shown));
        formule2->UpdateLayout();
        // Puts the box in the top right corner, 4 pixels from the edge. Its width is known only
        // after UpdateLayout. With a picture of 600 and a box of 150 pixels it starts at 446; a
        // box wider than the picture starts at 0.
        formule2->move(std::max(0, PaintBox1->width() - formule2->width() - 4), 4);
        formule2->show();
    } else {
        formule2->hide();
    }
    if (Doc->Function) {
        Formule1->HorzName = XName();
        Formule1->VertName = YName();
        Formule1->SetFunction(tfunctie::CreateCopy(*Doc->Function));
        Formule1->UpdateLayout();
        // A long formula is cut to half the width of the picture, though not below 40 pixels,
        // which leaves room for the derivative on the right.
        if (Formule1->width() > PaintBox1->width() / 2)
            Formule1->resize(std::max(40, PaintBox1->width() / 2), Formule1->height());
        Formule1->show();
    } else {
        Formule1->hide();
    }
    PaintBox4->update();
    // One row for each tick of the x axis plus the head row. Without ticks the old count stays.
    if (Doc->List && Doc->List->Axes && !Doc->List->Axes->HorzTicks.empty())
        DrawGrid2->SetRowCount(int(Doc->List->Axes->HorzTicks.size()) + 1);
}

// Draws the lasting part of the picture and renews the values the rest of the drawing depends on.
// It ends by showing the bare Base, so callers follow it with tekenrest to get the point, chord or
// slope points back. Without axes it returns early and the earlier Mapping stays in force.
void Tkoordeform::tekenf()
{
    if (!Doc->List || !Doc->List->Axes)
        return;
    PaintBox1->ClearOverlay();
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    Doc->List->ComputeAutoRange(false, nullptr, Doc->Step);
    t_assen& axes = *Doc->List->Axes;
    View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
    // Equal units change the y range in View and not in the axes, so later drawing has to use View
    // rather than YMin and YMax of the axes.
    if (axes.SquareView)
        EqualUnitYRange(View, w, h, ScreenAspectRatio(), false);
    QPainter p(&PaintBox1->Base);
    p.setFont(PaintBox1->font());
    bool lx = false, ly = false;
    axes.ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
    axes.Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    LineHeight = p.fontMetrics().height() + p.fontMetrics().leading();
    const int pen = GraphPenWidth();
    if (Doc->Function) {
        p.setPen(QPen(Qt::blue, pen));
        PlotFunction(*Doc->Function, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clBlue, View.XMin, View.XMax);
    }
    // The pixel row where the vertical lines from a point end. If the view lies wholly below zero
    // that is the top row; wholly above zero it is the bottom of the plot area; otherwise it is
    // the row of y = 0. For y from 2 to 10 in a picture 400 high with a bottom margin of 30 it is
    // 370.
    AxisRow = View.YMax < 0 ? 0 : View.YMin > 0 ? h - Placement.BottomMargin : RoundToPixel(Mapping.YOffset);
    if (Doc->Derivative) {
        p.setPen(QPen(QColor(128, 0, 128), pen));
        PlotFunction(*Doc->Derivative, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clPurple, View.XMin, View.XMax);
    }
    // The painter is finished before Base is shown, as the layer should not be in use by an active
    // painter at that moment.
    p.end();
    PaintBox1->ShowBase();
}

// Starts from a fresh copy of Base, so an earlier chord or point leaves no trace. What is added
// depends on the page in front: the point and the last chord, or the dots of the slope graph.
void Tkoordeform::tekenrest()
{
    PaintBox1->ClearOverlay();
    PaintBox1->Screen = PaintBox1->Base;
    if (Doc->Function && !PaintBox1->Screen.isNull()) {
        QPainter p(&PaintBox1->Screen);
        const int w = PaintBox1->Screen.width(), h = PaintBox1->Screen.height();
        if (OnSlopePage()) {
            const Extended x0 = numberedit1->value;
            const QPoint P = PixelOf(x0, Y0);
            // An undefined y is stored as NoValue, an ordinary number as far as drawing is
            // concerned, so it is tested here along with infinity to avoid a point at a
            // meaningless place.
            if (std::isfinite(Y0) && Y0 != NoValue) {
                p.setPen(QPen(Qt::red, 1));
                p.drawLine(P.x(), AxisRow, P.x(), P.y());
                DrawPointP(p, P, DotRadius);
            }
            if (ChordDrawn && Chords.LastK > 0 && Chords.LastDefined) {
                const QPoint Q = PixelOf(Chords.LastQx, Chords.LastQy);
                p.setPen(QPen(Qt::red, 1));
                p.drawLine(P.x(), P.y(), P.x(), AxisRow);
                p.drawLine(Q.x(), Q.y(), Q.x(), AxisRow);
                // The slope uses the start point the run began with. From (1, 1) to (3, 9) it is 8
                // / 2 = 4. The x difference is not zero because startoplossen1 refuses a step that
                // cannot be used.
                const Extended slope = (Chords.LastQy - Chords.Y0) / (Chords.LastQx - Chords.X0);
                DrawSecant(p, Chords.X0, Chords.Y0, slope, Mapping, View, Placement.LeftMargin, w,
                    h - Placement.BottomMargin, h - Placement.BottomMargin);
                // The points are drawn after the secant, so the line does not run over them.
                DrawPointP(p, P, DotRadius);
                DrawPointQ(p, Q, DotRadius);
            }
        } else if (SlopeGraph.Points.size() >= 2) {
            p.setPen(QPen(Qt::red, 1));
            p.setBrush(Qt::red);
            for (const tpointobject& pt : SlopeGraph.Points)
                if (pt.slope != NoValue) {
                    // A dot of 3 by 3 pixels centred on the point. An x without a slope is
                    // skipped, which leaves a gap in the graph.
                    const QPoint s = PixelOf(pt.x, pt.slope);
                    p.drawEllipse(QRect(s.x() - 1, s.y() - 1, 3, 3));
                }
        }
    }
    PaintBox1->update();
}

void Tkoordeform::ShowScreen()
{
    PaintBox1->update();
}

// Chooses a start point and step from the ticks of the x axis, then fills the fields and redraws.
// It needs the ticks of an earlier tekenf. If the ticks yield nothing usable, X0 and Dx keep their
// values and are shown as they are.
void Tkoordeform::zetstartpunten()
{
    startPending_ = false;
    PageSpeed[0] = TRunSpeed::Normal;
    if (!Doc->List || !Doc->List->Axes)
        return;
    Extended x0 = 0, dx = 1;
    if (StartPointFromTicks(Doc->List->Axes->HorzTicks, x0, dx)) {
        X0 = x0;
        Dx = dx;
    }
    Extended y = 0;
    const bool defined = SlopeValue(Doc->Function, X0, y);
    Y0 = defined ? y : NoValue;
    numberedit1->SetExpressionText(FormatValue(-1, X0));
    numberedit2->SetExpressionText(FormatValue(-1, Dx));
    Label4->setText(defined ? FormatValue(-1, Y0) : Stars);
    ChordDrawn = false;
    FirstLayout = false;
    // The dot grows with the font: a third of the text height but at least 2, so a height of 15
    // gives a radius of 5. It is set before tekenrest, which draws with it.
    DotRadius = std::max(2, QFontMetrics(PaintBox1->font()).height() / 3);
    tekenf();
    tekenrest();
    ApplySpeed();
}

// ---- run control

void Tkoordeform::ApplySpeed()
{
    // The two pages differ in tick intervals as well as in chosen speed. This runs at a change of
    // page and before a run starts, so the controller does not go on with the settings of the
    // other page.
    const bool slope = OnSlopePage();
    Run.SetIntervals(slope ? RunIntervals::SlopeChords : SlopeGraphIntervals);
    Run.SetSpeed(PageSpeed[slope ? 0 : 1]);
}

// Locks the controls that would disturb a run. The fields of the page that is running are closed,
// and so is the other tab, so that the page in front stays the one the run belongs to.
void Tkoordeform::UpdateButtons()
{
    const bool running = Run.Running();
    Startbutton->setEnabled(!running);
    const bool slope = OnSlopePage();
    const bool chordIdle = !(running && slope);
    const bool graphIdle = !(running && !slope);
    for (QWidget* wdg : std::initializer_list<QWidget*>{SpeedButton4, numberedit1, numberedit2, SpinButton1Up,
             SpinButton1Down})
        wdg->setEnabled(chordIdle);
    for (QWidget* wdg : std::initializer_list<QWidget*>{SpeedButton9, tnumberedit1, SpinButton2Up, SpinButton2Down})
        wdg->setEnabled(graphIdle);
    // New axes or a new formula would replace the Mapping or the function while the steps still
    // draw with them, so these wait for the end of the run.
    SpeedButton8->setEnabled(!running);
    formulebutton->setEnabled(!running);
    Veegbutton->setEnabled(!running);
    afgeleidebutton->setEnabled(!slope && !running);
    inzoombutton->setEnabled(slope);
    // The page stays while a run goes on.
    PageControl1->setTabEnabled(slope ? 1 : 0, !running);
}

void Tkoordeform::StartbuttonClick()
{
    if (Run.Running())
        return;
    if (OnSlopePage())
        startoplossen1();
    else
        startoplossen2();
}

// Goes by the page the run was started on, not by the tab in front.
bool Tkoordeform::volgendestap()
{
    return RunningPage == 0 ? volgendestap1() : volgendestap2();
}

void Tkoordeform::stopbuttonClick()
{
    Run.Stop();
}

// Cleans up for the page that ran and then sets RunningPage to -1, meaning no run. With that value
// a further call does no page clean-up and just refreshes the buttons.
void Tkoordeform::RunEnded()
{
    if (RunningPage == 0)
        afsluitenoplossen1();
    else if (RunningPage == 1)
        afsluitenoplossen2();
    RunningPage = -1;
    UpdateButtons();
}

// Acts just before the plot paints itself. At the first paint the plot has its real size, so a
// waiting start point can be chosen; the flag is cleared first so that this happens once. The
// event is then passed on, so the painting itself goes ahead.
bool Tkoordeform::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PaintBox1 && event->type() == QEvent::Paint && startPending_) {
        startPending_ = false;
        if (Doc->Function)
            zetstartpunten();
    }
    // The construction lines of a slope-graph step show in the paint that follows the
    // step; any later repaint (an uncovered window, say) is without them.
    if (watched == PaintBox1 && event->type() == QEvent::Paint && PaintBox1->HasOverlay()) {
        if (linesFresh_)
            linesFresh_ = false;
        else
            PaintBox1->ClearOverlay();
    }
    return TTopicForm::eventFilter(watched, event);
}

// ---- the chord run

bool Tkoordeform::AskY0()
{
    // Settles the y of the start point. With NeedNewY0 off, a y typed earlier is kept, so a
    // restart at the same x does not ask again. Otherwise the function value is used, and where
    // the function is undefined the user is asked. False means the question was cancelled and no
    // run may start.
    Extended v = 0;
    const bool defined = SlopeValue(Doc->Function, X0, v);
    if (!NeedNewY0)
        return true;
    if (defined) {
        Y0 = v;
        return true;
    }
    Tgetalform prompt(this);
    prompt.AskFor(numberedit1->text());
    if (prompt.ShowModal() != mrOk)
        return false;
    Y0 = prompt.Value;
    Label4->setText(FormatValue(-1, Y0));
    NeedNewY0 = false;
    return true;
}

void Tkoordeform::startoplossen1()
{
    if (!Doc->Function)
        return;
    // Point and step are read again from the fields, and a step of 0 is refused before the earlier
    // chords are replaced, as the quotient divides by it.
    X0 = numberedit1->value;
    Dx = numberedit2->value;
    if (!SlopeStepUsable(Dx)) {
        ShowMessageDialog(QStringLiteral("Kies getal ongelijk 0"), QString(), mtWarning, {mbOK});
        return;
    }
    if (!AskY0())
        return;
    Chords.Begin(X0, Y0, Dx);
    if (Zoom) {
        Zoom->Y0 = Y0;
        Zoom->X0 = X0;
        Zoom->Dx = Dx;
        Zoom->ClearChord();
        // The shape of the picture for the zoom window: y units per pixel divided by x units per
        // pixel. A view 10 wide and 20 high in 400 by 200 pixels gives 20 / 10 * 400 / 200 = 4.
        // The lower limit of 1 keeps a plot without height from causing a division by zero.
        Zoom->Aspect = (View.YMax - View.YMin) / (View.XMax - View.XMin) * PaintBox1->width()
            / std::max(1, PaintBox1->height());
        Zoom->tekenzoomfunctie();
    }
    SlopeGraph.Clear();
    ChordDrawn = false;
    // Has to be set before Run.Start, because volgendestap and RunEnded choose their branch by it.
    RunningPage = 0;
    ApplySpeed();
    Run.Start();
}

// Takes one chord and adds its row to the table. An end point where the function is undefined
// still gets its step, but no chord is drawn for it. The result is false in the same call that
// handles the last chord, so no empty step follows.
bool Tkoordeform::volgendestap1()
{
    if (Chords.Done())
        return false;
    Chords.Next(Doc->Function);
    ChordDrawn = Chords.LastDefined;
    if (ChordDrawn && Zoom)
        Zoom->tekenraaklijn(X0, Chords.LastK * Dx, Y0, Chords.LastQy);
    tekenrest();
    // The last chord stays on screen until the next redraw, which is without it.
    if (Chords.Done())
        ChordDrawn = false;
    DrawGrid1->SetRowCount(Chords.RowCount() + 1);
    if (FirstLayout || DrawGrid1->RowHeight(0) < 2 * DrawGrid1->DefaultRowHeight)
        DrawGrid1->SetRowHeight(0, 2 * DrawGrid1->DefaultRowHeight);
    DrawGrid1->show();
    DrawGrid1->viewport()->update();
    return !Chords.Done();
}

void Tkoordeform::afsluitenoplossen1()
{
    UpdateButtons();
}

// ---- the slope graph

void Tkoordeform::startoplossen2()
{
    // Prepares the slope graph run. tekenf comes first because Start works with the View and the
    // ticks it leaves behind. If Start refuses, no run begins and RunningPage is left alone.
    if (!Doc->Function || !Doc->List)
        return;
    H = tnumberedit1->value;
    if (!SlopeStepUsable(H)) {
        ShowMessageDialog(QStringLiteral("Kies h <> 0"), QString(), mtWarning, {mbOK});
        return;
    }
    tekenf();
    if (!SlopeGraph.Start(Doc->Function, H, View, Doc->List->Axes->HorzTicks))
        return;
    tekenrest();
    // The widths are fixed before the first step, so the columns do not shift while the rows come
    // in.
    SizeSlopeColumns();
    DrawGrid2->viewport()->update();
    RunningPage = 1;
    ApplySpeed();
    Run.Start();
}

bool Tkoordeform::volgendestap2()
{
    // The lines of the previous step go first, also when the run turns out to be over. What a step
    // leaves is split in two: the slope dot is drawn on Screen and stays, the construction lines
    // go in the overlay and vanish.
    PaintBox1->ClearOverlay();
    if (!SlopeGraph.Running)
        return false;
    TSlopeStep s;
    const bool more = SlopeGraph.Step(&s);
    if (s.Lines) {
        const int w = PaintBox1->Screen.width(), h = PaintBox1->Screen.height();
        const QPoint P = PixelOf(s.X, s.Y), Q = PixelOf(s.X + H, s.Y2), S = PixelOf(s.X, s.Slope);
        const int axisRow = View.YMax < 0 ? 0 : View.YMin > 0 ? h : RoundToPixel(Mapping.YOffset);
        QPoint left, right;
        // The secant is passed as slope and intercept. At x = 2, y = 5 with slope 3 the intercept
        // is 5 - 3 * 2 = -1, the line y = 3x - 1. If it yields no ends, the overlay leaves the
        // secant out.
        const bool secant = SecantEnds(s.Slope, s.Y - s.Slope * s.X, Mapping, View, Placement.LeftMargin, w, h,
            h - Placement.BottomMargin, left, right);
        // A dot is drawn only above the bottom margin, so that low slopes do not land in the strip
        // below the plot area.
        if (h - Placement.BottomMargin > S.y()) {
            QPainter p(&PaintBox1->Screen);
            p.setPen(QPen(Qt::red, 1));
            p.setBrush(Qt::red);
            p.drawEllipse(QRect(S.x() - 1, S.y() - 1, 3, 3));
        }
        // The overlay is painted later, after this method has returned, so the pixel positions are
        // captured by value. A reference to these locals would no longer be valid by then.
        PaintBox1->SetOverlay([=](QPainter& p) {
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(P.x(), P.y(), P.x(), axisRow);
            p.drawLine(Q.x(), Q.y(), Q.x(), axisRow);
            if (secant)
                p.drawLine(left, right);
        });
        linesFresh_ = true;
    }
    if (s.RowAdded)
        DrawGrid2->viewport()->update();
    PaintBox1->update();
    return more;
}

void Tkoordeform::afsluitenoplossen2()
{
    SlopeGraph.Stop();
    PaintBox1->ClearOverlay();
    PaintBox1->update();
    UpdateButtons();
}

// Rows and NextTick are reset together, because the next tick to be handled must agree with the
// number of rows already filled.
void Tkoordeform::ResetSlopeRows()
{
    SlopeGraph.Rows.clear();
    SlopeGraph.NextTick = 0;
    DrawGrid2->viewport()->update();
}

// Works out the row of each tick in advance with RowAt and takes the widest text per column, the
// head included, plus 10 pixels of space. The grid gets its full number of rows at once; rows not
// reached yet stay blank.
void Tkoordeform::SizeSlopeColumns()
{
    const QFontMetrics fm(DrawGrid2->font());
    int w0 = fm.horizontalAdvance(XName()), w1 = fm.horizontalAdvance(YName());
    int w2 = fm.horizontalAdvance(QStringLiteral("Helling"));
    for (const tstreep& t : SlopeGraph.Ticks) {
        w0 = std::max(w0, fm.horizontalAdvance(t.LabelText));
        const thelling row = SlopeGraph.RowAt(t);
        w1 = std::max(w1, fm.horizontalAdvance(row.ytext));
        w2 = std::max(w2, fm.horizontalAdvance(row.slopetext));
    }
    DrawGrid2->SetColWidth(0, w0 + 10);
    DrawGrid2->SetColWidth(1, w1 + 10);
    DrawGrid2->SetColWidth(2, w2 + 10);
    DrawGrid2->SetRowCount(int(SlopeGraph.Ticks.size()) + 1);
}

// ---- tables

void Tkoordeform::DrawChordTable(int col, int row, const QRect& rect, QPainter& p)
{
    if (!Doc->Function)
        return;
    const QFontMetrics fm(p.font());
    p.setPen(Qt::black);
    if (row == 0) {
        if (col < 2) {
            const QString name = col == 0 ? XName() : YName();
            const int dw = fm.horizontalAdvance(DeltaLetter);
            // Centres the name and shifts it left by the width of the delta, but keeps at least 5
            // pixels from the edge. In a cell from 0 to 80 with a name of 8 and a delta of 10
            // pixels it starts at 72 / 2 - 10 = 26.
            const int x = std::max(rect.left() + 5, (rect.left() + rect.right() - fm.horizontalAdvance(name)) / 2 - dw);
            DrawDeltaName(p, x, rect.top() + 5, name);
        } else {
            DrawDeltaQuotientHeader(p, rect, YName(), XName());
        }
        return;
    }
    if (row > Chords.RowCount())
        return;
    p.drawText(QRect(rect.left(), rect.top(), rect.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
        ChordCellText(col, row));
}

QString Tkoordeform::ChordCellText(int col, int row) const
{
    if (row < 1 || row > Chords.RowCount())
        return QString();
    const TChordRow& r = Chords.Row(row);
    // The step of a row goes down by a tenth of Dx at a time: with Dx = 2, row 1 gives 2, row 4
    // gives 7 * 2 / 10 = 1.4 and row 10 gives 0.2. It uses the Dx of the run, so editing the field
    // afterwards leaves the finished table as it was.
    const Extended v = col == 0 ? (11 - row) * Chords.Dx / 10 : col == 1 ? r.Dy : r.Slope;
    if (v == NoValue)
        return Stars;
    const QFontMetrics fm(DrawGrid1->font());
    // The text is fitted to the column, less 2 pixels, and measured in the font of the grid
    // itself.
    return FitValueText(v, FormatValue(col == 2 ? 4 : -1, v), DrawGrid1->ColWidth(col) - 2,
        [&fm](const QString& t) { return fm.horizontalAdvance(t); });
}

void Tkoordeform::DrawSlopeTable(int col, int row, const QRect& rect, QPainter& p)
{
    const QFontMetrics fm(p.font());
    p.setPen(Qt::black);
    if (row == 0) {
        const QString head = col == 0 ? XName() : col == 1 ? YName() : QStringLiteral("Helling");
        p.drawText(QRect(rect.left(), rect.top(), rect.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, head);
        return;
    }
    // The grid already has rows for ticks the run has not reached; those stay empty. Row 0 is the
    // head, so table row 1 is Rows[0].
    if (int(SlopeGraph.Rows.size()) < row)
        return;
    const thelling& r = SlopeGraph.Rows[size_t(row - 1)];
    const QString text = col == 0 ? r.xtext : col == 1 ? r.ytext : r.slopetext;
    p.drawText(QRect(rect.left(), rect.top(), rect.width() - 5, fm.height()), Qt::AlignRight | Qt::AlignTop, text);
}

// ---- fields

void Tkoordeform::Edit1Change()
{
    // A new x makes a y typed for the old point worthless, hence the flag. With a valid number the
    // y is computed again and the old chord, which started elsewhere, is dropped. While the text
    // is not a number, X0 and Y0 keep their last values and just the label changes.
    NeedNewY0 = true;
    if (numberedit1->correct && Doc->Function) {
        X0 = numberedit1->value;
        Extended y = 0;
        const bool defined = SlopeValue(Doc->Function, X0, y);
        Y0 = defined ? y : NoValue;
        ChordDrawn = false;
        tekenrest();
        Label4->setText(defined ? FormatValue(-1, Y0) : QStringLiteral("..."));
    } else {
        Label4->setText(QStringLiteral("...."));
    }
}

void Tkoordeform::numberedit2Change()
{
    // A half-typed number leaves the last valid step in place.
    if (numberedit2->correct) {
        Dx = numberedit2->value;
        tekenrest();
    }
}

void Tkoordeform::tnumberedit1Change()
{
    H = tnumberedit1->value;
}

void Tkoordeform::SpinButton1Click(bool up)
{
    Extended dx = numberedit2->value;
    // The step functions change dx and report whether that was possible. At the limit there is a
    // beep, and both Dx and the field stay as they were.
    if (!(up ? SpinStepUp(dx) : SpinStepDown(dx))) {
        Platform().Beep();
        return;
    }
    Dx = dx;
    numberedit2->SetExpressionText(FormatValue(-1, dx));
}

void Tkoordeform::SpeedButton4Click()
{
    // Reverses the direction: a step of 0.5 becomes -0.5, and the chord ends to the left of the
    // start point instead of to the right.
    Dx = -numberedit2->value;
    numberedit2->SetExpressionText(FormatValue(-1, Dx));
}

void Tkoordeform::SpinButton2Click(bool up)
{
    // One click is a factor of ten: from 0.1 up to 1 or down to 0.01. The sign stays, and a step
    // of 0 remains 0, which startoplossen2 then refuses.
    H = up ? tnumberedit1->value * 10 : tnumberedit1->value / 10;
    tnumberedit1->SetExpressionText(FormatValue(-1, H));
    NeedNewY0 = true;
}

void Tkoordeform::SpeedButton9Click()
{
    H = -tnumberedit1->value;
    tnumberedit1->SetExpressionText(FormatValue(-1, H));
    NeedNewY0 = true;
}

// A click in the plot picks the start point, but only on the chord page and outside a run.
void Tkoordeform::PaintBox1MouseDown(QPoint pos)
{
    if (Run.Running() || !OnSlopePage())
        return;
    NeedNewY0 = true;
    // With 0.05 units per pixel and -4 at the left edge, column 120 becomes 120 * 0.05 - 4 = 2.
    // The number goes through the field, from which Edit1Change reads it back, so the point agrees
    // with the text shown.
    numberedit1->SetExpressionText(FormatValue(-1, pos.x() * Mapping.XUnitsPerPixel + Mapping.XAtLeftEdge));
    Edit1Change();
}

void Tkoordeform::veegbuttonClick()
{
    PaintBox1->ClearOverlay();
    PaintBox1->ShowBase();
    // Without this the next tekenrest would bring the erased chord back.
    ChordDrawn = false;
    if (Zoom) {
        Zoom->ClearChord();
        Zoom->tekenzoomfunctie();
    }
}

// ---- editing

void Tkoordeform::formulebuttonClick()
{
    if (!Doc->List)
        return;
    // The zoom window shows the function as it is now, so it is closed before the formula can
    // change.
    CloseZoom();
    Tdefform3 dialog(this);
    dialog.ParametersAllowed = false;
    dialog.parameterbutton->hide();
    if (RunWorkingFormulaDialog(*Doc, dialog)) {
        // A new function asks for a new start point and makes the computed slopes invalid. After a
        // cancelled dialog these stay, and the picture is merely redrawn.
        zetstartpunten();
        ChordDrawn = false;
        SlopeGraph.Clear();
        DrawGrid2->viewport()->update();
    }
    preparebuttons();
    tekenf();
    tekenrest();
}

void Tkoordeform::SpeedButton14Click()
{
    RunWorkingTableDialog(*Doc, this);
    if (Doc->Function) {
        preparebuttons();
        tekenf();
        tekenrest();
    }
}

// Lets the user enter a formula for the derivative. The dialog shows the left-hand side as a
// picture, so a hidden formula box is filled, laid out and rendered here first, in that order, and
// its bitmap is handed over.
void Tkoordeform::afgeleidebuttonClick()
{
    if (Run.Running()) {
        Platform().Beep();
        return;
    }
    if (!Doc->List)
        return;
    Tdefform3 dialog(this);
    // The left-hand side the formula stands after.
    Tformule left(this);
    left.hide();
    auto label = tfunctie::CreateFromText(QString());
    if (label->Tree) {
        label->Tree->DeleteChildren();
        if (Switch(&tinstelobject::toondydx))
            label->Tree->Add(MakeFractionEqualsNode(QStringLiteral("d") + YName(), QStringLiteral("d") + XName()));
        else
            label->Tree->Add(std::make_unique<teditnode>(enText, QStringLiteral("f'") + Bracketed(XName()) + QStringLiteral(" =")));
    }
    QFont f12(QStringLiteral("Arial"));
    f12.setPointSize(12);
    left.setFont(f12);
    left.SetFunction(std::move(label));
    left.UpdateLayout();
    left.RenderBitmap(clWhite, -1);
    // The dialog works on its own copy of the axes, whereas the list is passed as a plain pointer
    // and stays owned by Doc.
    dialog.Axes = t_assen::CreateCopy(*Doc->List->Axes);
    dialog.Document = Doc->List.get();
    dialog.SetDerivativeMode(left.Bitmap());
    dialog.Formule1->SetFunction(Doc->Derivative ? tfunctie::CreateCopy(*Doc->Derivative)
                                                   : tfunctie::CreateFromText(QString()));
    dialog.prepare();
    if (dialog.ShowModal() == mrOk) {
        // Accepting an empty formula removes the derivative; cancelling leaves the existing one in
        // place.
        Doc->Derivative.reset();
        if (!dialog.Formule1->IsEmpty())
            Doc->Derivative = tfunctie::CreateCopy(dialog.EditedFunction());
    }
    tekenf();
    tekenrest();
    preparebuttons();
}

void Tkoordeform::SpeedButton8Click()
{
    if (!Doc->List)
        return;
    if (EditWorkingAxes(*Doc, this)) {
        // The rows belong to the old ticks and are thrown away. tekenf comes first, so that the
        // number of rows is taken from the ticks of the new axes.
        tekenf();
        tekenrest();
        ResetSlopeRows();
        if (!Doc->List->Axes->HorzTicks.empty())
            DrawGrid2->SetRowCount(int(Doc->List->Axes->HorzTicks.size()) + 1);
        DrawGrid1->viewport()->update();
    }
    preparebuttons();
}

// ---- zoom window

void Tkoordeform::inzoombuttonClick()
{
    // The button is a toggle and the click has already changed its state, so each refusal sets it
    // back to unchecked. A click while the zoom window is open closes it.
    if (!Doc->Function) {
        inzoombutton->setChecked(false);
        return;
    }
    if (Zoom) {
        CloseZoom();
        return;
    }
    const Extended dx = numberedit2->value;
    if (!SlopeStepUsable(dx)) {
        inzoombutton->setChecked(false);
        ShowMessageDialog(QStringLiteral("Kies getal ongelijk 0"), QString(), mtWarning, {mbOK});
        return;
    }
    auto* zoom = new TdifinzoomForm(this);
    Zoom = zoom;
    zoom->Doc = Doc;
    // Covers the case that the user closes the zoom window itself; CloseZoom cuts this connection
    // before it closes the window.
    connect(zoom, &TdifinzoomForm::closed, this, [this] { inzoomafsluiten(); });
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int height = std::max(100, PaintBox1->height() * 2 / 3);
    zoom->MinTop = mapToGlobal(PaintBox1->pos()).y();
    zoom->X0 = numberedit1->value;
    zoom->Dx = dx;
    // Without a defined y the zoom window starts at height 0, as NoValue would place it far from
    // any graph.
    zoom->Y0 = Y0 == NoValue ? 0 : Y0;
    // The window goes to the half of the screen away from the point. In a view from -5 to 5, X0 =
    // 2 is right of the middle and gives the left half; X0 = -3 gives the right half.
    const int left = zoom->X0 >= (View.XMin + View.XMax) / 2 ? avail.left() : avail.left() + avail.width() / 2;
    // QRect::bottom() is the last row inside the rectangle, so the 1 is added to make the lower
    // edge of the window meet that of the free screen area. The height is two thirds of the plot,
    // at least 100: a plot of 600 gives 400.
    zoom->PlaceFrame(QRect(left, avail.bottom() + 1 - height, avail.width() / 2, height));
    zoom->Aspect = (View.YMax - View.YMin) / (View.XMax - View.XMin) * PaintBox1->width()
        / std::max(1, PaintBox1->height());
    zoom->show();
    zoom->tekenzoomfunctie();
    inzoombutton->setChecked(true);
}

void Tkoordeform::inzoomafsluiten()
{
    Zoom = nullptr;
    inzoombutton->setChecked(false);
}

// The pointer is cleared and the signals are cut before close(), so that closing does not call
// back into inzoomafsluiten. It may be called with no zoom window open; then it just releases the
// button.
void Tkoordeform::CloseZoom()
{
    if (Zoom) {
        TdifinzoomForm* z = Zoom.data();
        Zoom = nullptr;
        z->disconnect(this);
        z->close();
    }
    inzoombutton->setChecked(false);
}

// The zoom window belongs to the chord page and does not survive a change of page. The picture is
// drawn again because tekenrest shows something different on each page.
void Tkoordeform::PageChanged()
{
    CloseZoom();
    tekenrest();
    ApplySpeed();
    if (Doc->List && Doc->List->Axes && !Doc->List->Axes->HorzTicks.empty())
        DrawGrid2->SetRowCount(int(Doc->List->Axes->HorzTicks.size()) + 1);
    UpdateButtons();
}

QImage Tkoordeform::ClipboardPicture() const
{
    return PaintBox1->Picture(true);
}

QImage Tkoordeform::PrintPicture() const
{
    return PaintBox1->Picture(true);
}

void Tkoordeform::closeEvent(QCloseEvent* event)
{
    // The run ends first, so that RunEnded does its work while the window is still in use; the
    // zoom window follows before the base class handles the event.
    if (Run.Running())
        Run.Stop();
    CloseZoom();
    TTopicForm::closeEvent(event);
}

namespace {
// The constructor of this static object runs at program start and links the topic code to a
// function that creates the window, so nothing else here has to call it.
const TAnalysisRegistration registration(tcSlopesAlt, [](TWorkingDocument& doc) { return new Tkoordeform(doc); });
} // namespace
