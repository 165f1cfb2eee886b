/*
 * Runs the window for financial calculations, with tabs for compound interest, payment terms,
 * annuities, bonds and life insurance. An edited field runs a change handler, which keeps the last
 * usable value or rebuilds the formulas, and then a drawing method paints the chart into the Base
 * image of its TPlotView and shows it. The interest and terms tabs each have a document whose axes
 * give the visible range; drawing also fills a mapping from values to pixels, which the trace
 * label and the zoom frame read back, so a chart must be drawn before the mouse can use it. The
 * constructor builds all controls before it connects them, and PREPAREFORM must follow before the
 * window is shown.
 */
#include "extra/geld.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QFontMetrics>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/geldcharts.h"
#include "extra/geldformules.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "shell/analysistopic.h"
#include "shell/registry.h"

namespace {

// Without a loaded profile the formulas are laid out from left to right.
bool LeftToRight() { return !CurrentProfile || CurrentProfile->left_to_right; }

QLabel* AddLabelled(QGridLayout* grid, int row, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}

// Zero can be entered, but the handlers of the terms, annuity and bond tabs skip it, so their
// charts keep the last number of years above zero.
QSpinBox* YearsSpin(int value)
{
    auto* spin = new QSpinBox;
    spin->setRange(0, MaxFinanceYears);
    spin->setValue(value);
    return spin;
}

tnumberedit* NumberField(bool spin)
{
    auto* field = new tnumberedit;
    field->setTospin(spin);
    field->setMinimumWidth(90);
    return field;
}

QColor Colour(TColor c) { return ColorFromTColor(c); }

// The check mark of the terms grid, drawn in place of the old bitmaps.
void DrawCheckMark(QPainter& p, int left, int top, bool checked)
{
    const QRect box(left, top, 12, 12);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(box);
    if (checked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(left + 2, top + 6, left + 5, top + 9);
        p.drawLine(left + 5, top + 9, left + 10, top + 3);
        // The grid hands the same painter on to the rest of the cell drawing, so the thick pen and
        // the white brush are put back.
        p.setPen(QPen(Qt::black, 1));
    }
    p.setBrush(Qt::NoBrush);
}

// One more than the 12 of the rectangle: an outline drawn with a pen one pixel wide covers 13
// pixels. DrawTermCell centres the mark with it.
constexpr int CheckMarkHeight = 13;

} // namespace

// The order matters: the tabs create the controls, then come the documents and the term list that
// the handlers use, then the connections, and last the start values, which already run those
// handlers.
Tgeldform::Tgeldform(QWidget* parent) : TTopicForm(HelpContextFinance, parent)
{
    setObjectName(QStringLiteral("geldform"));
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen instellen"), [this] {
        SpeedButton5Click();
    });
    SpeedButton6 = AddToolButton(QStringLiteral("Positief"), QStringLiteral("Alleen positieve as"), [this] {
        tekenf();
    }, true);
    SpeedButton1 = AddToolButton(QStringLiteral("Discreet"), QStringLiteral("Discrete groei"), [this] {
        if (PageControl1->currentIndex() == tabInterest)
            tekenf();
    }, true);
    tracebutton = AddToolButton(QStringLiteral("Trace"), QStringLiteral("Trace grafiek"), [this] {
        // Each click wipes the labels of the interest tab.
        PaintBox1->ShowBase();
        TraceShown = false;
    }, true);

    // The text line height of the charts.
    {
        // A painter on an image of one pixel is enough to measure the form's font before any chart
        // has a size.
        QImage probe(1, 1, QImage::Format_RGB32);
        QPainter p(&probe);
        p.setFont(font());
        LineHeight = p.fontMetrics().height() + p.fontMetrics().leading();
    }

    // The pages must be added in the order of the tab constants, because PageControl1Change and
    // the trace and discrete buttons compare currentIndex with those.
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(BuildInterestTab(), QStringLiteral("Rente"));
    PageControl1->addTab(BuildTermsTab(), QStringLiteral("Termijnen"));
    PageControl1->addTab(BuildAnnuityTab(), QStringLiteral("Annuiteit"));
    PageControl1->addTab(BuildBondTab(), QStringLiteral("Obligatie"));
    PageControl1->addTab(BuildLifeInsuranceTab(), QStringLiteral("Levensverzekering"));
    PageControl1->addTab(BuildSurvivalTab(), QStringLiteral("Overlevingsgrafieken"));
    PageControl1->setCurrentIndex(tabInterest);
    setCentralWidget(PageControl1);

    // The documents of the two graphs.
    InterestDocument = tfunctielijst::Create();
    InterestDocument->Axes = t_assen::CreateFromBounds(QStringLiteral("-0.5"), QString(), QStringLiteral("-1"),
        QStringLiteral("15"));
    // These names are more than captions: maakformule builds the equation of the capital with
    // them.
    InterestDocument->Axes->HorzName = QStringLiteral("t");
    InterestDocument->Axes->VertName = QStringLiteral("K");
    // These bounds serve only until tnumberedit12Change computes the range from the years, the
    // capital and the percentage.
    TermsDocument = tfunctielijst::Create();
    TermsDocument->Axes = t_assen::CreateFromBounds(QStringLiteral("900"), QStringLiteral("1500"),
        QStringLiteral("-1"), QStringLiteral("5.5"));
    TermsDocument->Axes->HorzName = QStringLiteral("t");
    TermsDocument->Axes->VertName = QStringLiteral("K");
    // The 2 agrees with the start value that BuildTermsTab gives LMDSpinEdit14. That value was set
    // before the spin box was connected and so reached no handler; change both together.
    TermList = MakeTermList(2);

    // Events, bound once every control exists.
    connect(numberedit1, &tnumberedit::OnChange, this, [this] { getalEdit1Change(); });
    connect(numberedit2, &tnumberedit::OnChange, this, [this] { getalEdit2Change(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        formule2->setVisible(on);
        tekenf();
    });
    // The picture is drawn at the size of the view, so every resize needs a new drawing, not a
    // stretched one.
    PaintBox1->OnResize = [this] { tekenf(); };
    connect(PaintBox1, &TPlotView::mouseMoved, this, [this](QPoint pos) { zettrace(pos.x()); });

    // Capital, percentage and years share one handler, since each of them affects the table as
    // well as the graph.
    for (tnumberedit* e : {tnumberedit12, tnumberedit13})
        connect(e, &tnumberedit::OnChange, this, [this] { tnumberedit12Change(); });
    connect(LMDSpinEdit13, &QSpinBox::valueChanged, this, [this] { tnumberedit12Change(); });
    connect(LMDSpinEdit14, &QSpinBox::valueChanged, this, [this] { LMDSpinEdit14Change(); });
    PaintBox6->OnResize = [this] { tekenperiod(); };
    connect(PaintBox6, &TPlotView::mousePressed, this, [this](QPoint pos) { TermsMousePress(pos); });
    connect(PaintBox6, &TPlotView::mouseMoved, this, [this](QPoint pos) { TermsMouseMove(pos); });
    connect(PaintBox6, &TPlotView::mouseReleased, this, [this] { TermsMouseRelease(); });

    // An incorrect entry leaves AnnuityCapital at its last good value, so the chart stays
    // meaningful while a number is half typed. The percentage below works in the same way.
    connect(tnumberedit1, &tnumberedit::OnChange, this, [this] {
        if (tnumberedit1->correct)
            AnnuityCapital = tnumberedit1->value;
        tekenannuiteit();
    });
    connect(LMDSpinEdit1, &QSpinBox::valueChanged, this, [this](int v) {
        if (v > 0) {
            AnnuityYears = v;
            tekenannuiteit();
        }
    });
    connect(tnumberedit2, &tnumberedit::OnChange, this, [this] {
        if (tnumberedit2->correct)
            AnnuityPercent = tnumberedit2->value;
        tekenannuiteit();
    });
    for (QCheckBox* c : {Checkrente, Checkcw, Checkgetallen, checkrestschuld})
        connect(c, &QCheckBox::toggled, this, [this] { tekenannuiteit(); });
    PaintBox5->OnResize = [this] { tekenannuiteit(); };
    PaintBox2->OnResize = [this] { tekenannuiteit(); };

    // The inner handler keeps a reference to store after this helper has returned. That holds
    // because the members of the form are passed, which live as long as the handler; a local
    // variable must not be passed here.
    const auto bondField = [this](tnumberedit* e, Extended& store) {
        connect(e, &tnumberedit::OnChange, this, [this, e, &store] {
            if (e->correct)
                store = e->value;
            tekenobligatie();
        });
    };
    bondField(tnumberedit3, BondFace);
    bondField(tnumberedit4, BondNominal);
    bondField(tnumberedit5, BondEffective);
    connect(LMDSpinEdit2, &QSpinBox::valueChanged, this, [this](int v) {
        if (v > 0) {
            BondYears = v;
            tekenobligatie();
        }
    });
    for (QCheckBox* c : {Checkcw3, Checkgetallen3})
        connect(c, &QCheckBox::toggled, this, [this] { tekenobligatie(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
        for (QLabel* l : {Label54, Label55, Label58, Label59})
            l->setVisible(on);
        tekenobligatie();
    });
    PaintBox3->OnResize = [this] { tekenobligatie(); };

    // The casts give the list one element type. numberedit2 is left out, because getalEdit2Change
    // deals with its minus sign by turning the value positive.
    for (QObject* field : {static_cast<QObject*>(numberedit1), static_cast<QObject*>(tnumberedit13),
             static_cast<QObject*>(LMDSpinEdit13), static_cast<QObject*>(tnumberedit1),
             static_cast<QObject*>(tnumberedit2), static_cast<QObject*>(LMDSpinEdit1),
             static_cast<QObject*>(tnumberedit3), static_cast<QObject*>(tnumberedit4),
             static_cast<QObject*>(tnumberedit5)})
        RefuseMinus(field);
    // numberedit1 already has the filter from RefuseMinus. Qt keeps a filter object once for each
    // watched object, so its keys are still examined once.
    numberedit1->installEventFilter(this);
    numberedit2->installEventFilter(this);

    // The start values of the tabs; each runs its field's change handler.
    tnumberedit1->SetExpressionText(QStringLiteral("1000"));
    LMDSpinEdit1->setValue(10);
    tnumberedit2->SetExpressionText(QStringLiteral("5"));
    tnumberedit3->SetExpressionText(QStringLiteral("1000"));
    LMDSpinEdit2->setValue(10);
    tnumberedit4->SetExpressionText(QStringLiteral("7"));
    tnumberedit5->SetExpressionText(QStringLiteral("5"));
    ConnectLifeTabs();
    setWindowTitle(CaptionPrefix + QStringLiteral("Financiële algebra"));
    // While LMDSpinEdit13 is still 0, tnumberedit12Change returns at once, so the percentage and
    // the capital are merely stored. The years come last and let the first full computation
    // through.
    tnumberedit13->SetExpressionText(QStringLiteral("10"));
    tnumberedit12->SetExpressionText(QStringLiteral("1000"));
    LMDSpinEdit13->setValue(TermYears);
    // A spin box reports only a changed value, so this call makes sure that the table and the
    // graph are computed in any case.
    tnumberedit12Change();

    // Connected last, so that adding the pages and choosing the first one does not run the handler
    // on a form that is half built. PREPAREFORM calls it once by hand.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
}

Tgeldform::~Tgeldform()
{
    // Covers a form that is destroyed without a close event; after closeEvent the pointer is
    // already null and nothing happens.
    CloseFormulasWindow();
}

QWidget* Tgeldform::BuildInterestTab()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(page);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    Panel2 = new QWidget(page);
    // A starting width only: maakformule widens the panel when a formula needs more room.
    Panel2->setFixedWidth(161);
    row->addWidget(Panel2);
    auto* panel = new QVBoxLayout(Panel2);
    panel->setContentsMargins(2, 2, 2, 2);

    auto* inputs = new QGroupBox(Panel2);
    auto* grid = new QGridLayout(inputs);
    numberedit1 = NumberField(true);
    numberedit2 = NumberField(true);
    grid->addWidget(new QLabel(QStringLiteral("Kapitaal")), 0, 0, 1, 2);
    grid->addWidget(numberedit1, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Interestpercentage")), 2, 0, 1, 2);
    grid->addWidget(numberedit2, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("%")), 3, 1);
    panel->addWidget(inputs);

    // Makes a formula that is only looked at: it cannot be edited, takes no focus, and lets the
    // mouse pass through to what lies beneath.
    const auto display = [](QWidget* parent) {
        auto* f = new Tformule(parent);
        f->setKanchange(false);
        f->border = false;
        f->RightToLeft = !LeftToRight();
        f->setFocusPolicy(Qt::NoFocus);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        return f;
    };
    auto* compound = new QGroupBox(QStringLiteral("Samengesteld Interest "), Panel2);
    auto* compoundBox = new QVBoxLayout(compound);
    formule1 = display(compound);
    compoundBox->addWidget(formule1, 0, Qt::AlignLeft);
    panel->addWidget(compound);

    auto* present = new QGroupBox(QStringLiteral("Contante waarde"), Panel2);
    auto* presentBox = new QVBoxLayout(present);
    CheckBox1 = new QCheckBox(QStringLiteral("Grafiek"), present);
    presentBox->addWidget(CheckBox1);
    formule2 = display(present);
    // Matches the unticked box above; from then on the toggled handler of CheckBox1 shows and
    // hides it.
    formule2->hide();
    presentBox->addWidget(formule2, 0, Qt::AlignLeft);
    panel->addWidget(present);
    panel->addStretch(1);
    return page;
}

QWidget* Tgeldform::BuildTermsTab()
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox6 = new TPlotView(page);
    PaintBox6->setMinimumSize(100, 100);
    row->addWidget(PaintBox6, 1);
    Panel5 = new QWidget(page);
    Panel5->setMinimumWidth(200);
    row->addWidget(Panel5);
    auto* panel = new QVBoxLayout(Panel5);
    panel->setContentsMargins(2, 2, 2, 2);

    auto* Panel8 = new QWidget(Panel5);
    auto* fields = new QGridLayout(Panel8);
    tnumberedit12 = NumberField(false);
    LMDSpinEdit13 = YearsSpin(0);
    tnumberedit13 = NumberField(true);
    fields->addWidget(new QLabel(QStringLiteral("Kapitaal")), 0, 0);
    fields->addWidget(tnumberedit12, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Aantal jaren")), 0, 1);
    fields->addWidget(LMDSpinEdit13, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Interestperc.")), 2, 0);
    fields->addWidget(tnumberedit13, 3, 0);
    BitBtn6 = new QToolButton(Panel8);
    BitBtn6->setText(QStringLiteral("Formules"));
    connect(BitBtn6, &QToolButton::clicked, this, [this] { BitBtn6Click(); });
    fields->addWidget(BitBtn6, 3, 1);
    panel->addWidget(Panel8);

    DrawGrid1 = new TDrawGrid(Panel5);
    DrawGrid1->SetColCount(4);
    // One heading row and six rows for terms. DrawTermCell leaves a row blank when TermList has no
    // entry for it.
    DrawGrid1->SetRowCount(7);
    DrawGrid1->SetFixedCols(0);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->DefaultRowHeight = 30;
    for (int r = 0; r < 7; ++r)
        DrawGrid1->SetRowHeight(r, 30);
    // No scroll bars are needed, as aanpassentermijnformules gives the grid the exact size of its
    // cells.
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->OnDrawCell = [this](int col, int r, const QRect& rect, int, QPainter& p) {
        DrawTermCell(col, r, rect, p);
    };
    DrawGrid1->OnMouseDown = [this](QMouseEvent* e) { TermGridMouseDown(e); };
    panel->addWidget(DrawGrid1);
    panel->addStretch(1);
    // The spin box is a child of the viewport, so the rectangle from CellRect can be used directly
    // as its geometry. It lies over column 2 of the last row.
    LMDSpinEdit14 = new QSpinBox(DrawGrid1->viewport());
    LMDSpinEdit14->setRange(1, 1000);
    LMDSpinEdit14->setValue(2);
    return page;
}

QWidget* Tgeldform::BuildAnnuityTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* Panel1 = new QWidget(page);
    auto* top = new QHBoxLayout(Panel1);
    auto* settings = new QGroupBox(QStringLiteral("Instellingen"), Panel1);
    auto* grid = new QGridLayout(settings);
    tnumberedit1 = NumberField(false);
    LMDSpinEdit1 = YearsSpin(0);
    tnumberedit2 = NumberField(true);
    AddLabelled(grid, 0, QStringLiteral("Kapitaal"), tnumberedit1);
    AddLabelled(grid, 1, QStringLiteral("Looptijd"), LMDSpinEdit1);
    AddLabelled(grid, 2, QStringLiteral("Interestpercentage"), tnumberedit2);
    top->addWidget(settings);
    auto* result = new QGroupBox(QStringLiteral("Annuïteit"), Panel1);
    auto* resultBox = new QVBoxLayout(result);
    Label8 = new QLabel(result);
    QFont big = Label8->font();
    big.setPixelSize(16);
    big.setBold(true);
    Label8->setFont(big);
    resultBox->addWidget(Label8);
    top->addWidget(result);
    auto* view = new QGroupBox(QStringLiteral("Beeld"), Panel1);
    auto* viewBox = new QGridLayout(view);
    Checkrente = new QCheckBox(QStringLiteral("Rente / Aflossing"), view);
    Checkcw = new QCheckBox(QStringLiteral("Contante waarde"), view);
    Checkgetallen = new QCheckBox(QStringLiteral("Getallen erbij"), view);
    checkrestschuld = new QCheckBox(QStringLiteral("Schuldrest"), view);
    viewBox->addWidget(Checkrente, 0, 0);
    viewBox->addWidget(Checkcw, 1, 0);
    viewBox->addWidget(Checkgetallen, 0, 1);
    viewBox->addWidget(checkrestschuld, 1, 1);
    top->addWidget(view);
    top->addStretch(1);
    column->addWidget(Panel1);

    LMDSplitterPanel3 = new QSplitter(Qt::Vertical, page);
    auto* payments = new QGroupBox(QStringLiteral("Aflossingen"));
    auto* paymentsBox = new QVBoxLayout(payments);
    PaintBox5 = new TPlotView(payments);
    PaintBox5->setMinimumSize(100, 100);
    paymentsBox->addWidget(PaintBox5);
    // A member, unlike the other group boxes here, because tekenannuiteit shows and hides the
    // whole group.
    DebtGroup = new QGroupBox(QStringLiteral("Schuldrest"));
    auto* debtBox = new QVBoxLayout(DebtGroup);
    PaintBox2 = new TPlotView(DebtGroup);
    PaintBox2->setMinimumSize(100, 80);
    debtBox->addWidget(PaintBox2);
    LMDSplitterPanel3->addWidget(payments);
    LMDSplitterPanel3->addWidget(DebtGroup);
    // The payments get 52 parts and the debt 48 when both are in view; with the debt group hidden
    // the payments take all the room.
    LMDSplitterPanel3->setStretchFactor(0, 52);
    LMDSplitterPanel3->setStretchFactor(1, 48);
    DebtGroup->hide();
    column->addWidget(LMDSplitterPanel3, 1);
    return page;
}

QWidget* Tgeldform::BuildBondTab()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* Panel3 = new QWidget(page);
    auto* top = new QHBoxLayout(Panel3);
    auto* inputs = new QGroupBox(Panel3);
    auto* grid = new QGridLayout(inputs);
    tnumberedit3 = NumberField(false);
    LMDSpinEdit2 = YearsSpin(0);
    tnumberedit4 = NumberField(true);
    tnumberedit5 = NumberField(true);
    AddLabelled(grid, 0, QStringLiteral("Bedrag"), tnumberedit3);
    AddLabelled(grid, 1, QStringLiteral("Aantal jaren"), LMDSpinEdit2);
    AddLabelled(grid, 2, QStringLiteral("Nominale interest"), tnumberedit4);
    AddLabelled(grid, 3, QStringLiteral("Effectieve interest"), tnumberedit5);
    top->addWidget(inputs);
    auto* value = new QGroupBox(QStringLiteral("Waarde obligatie"), Panel3);
    auto* valueBox = new QGridLayout(value);
    Label14 = new QLabel(value);
    QFont big = Label14->font();
    big.setPixelSize(16);
    big.setBold(true);
    Label14->setFont(big);
    valueBox->addWidget(Label14, 0, 0, 1, 2);
    Label55 = new QLabel(QStringLiteral("Duration"), value);
    Label54 = new QLabel(value);
    Label58 = new QLabel(QStringLiteral("Volatility (percent)"), value);
    Label59 = new QLabel(value);
    valueBox->addWidget(Label55, 1, 0);
    valueBox->addWidget(Label54, 1, 1);
    valueBox->addWidget(Label58, 2, 0);
    valueBox->addWidget(Label59, 2, 1);
    // Controls do not move when a figure changes or the duration shows: the figures
    // have the room of the largest the fields allow, and hidden labels keep theirs.
    Label14->setFixedWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("-999999999999,99")) + 4);
    for (QLabel* l : {Label54, Label59})
        l->setFixedWidth(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("-99999,999")) + 4);
    for (QLabel* l : {Label54, Label55, Label58, Label59}) {
        QSizePolicy policy = l->sizePolicy();
        // A hidden widget normally gives up its place in the layout; this keeps it, so ticking the
        // box for the duration shifts nothing.
        policy.setRetainSizeWhenHidden(true);
        l->setSizePolicy(policy);
        l->hide();
    }
    top->addWidget(value);
    auto* view = new QGroupBox(QStringLiteral("Beeld"), Panel3);
    auto* viewBox = new QVBoxLayout(view);
    Checkgetallen3 = new QCheckBox(QStringLiteral("Getallen erbij"), view);
    Checkcw3 = new QCheckBox(QStringLiteral("Contante waarde"), view);
    CheckBox2 = new QCheckBox(QStringLiteral("Duration"), view);
    viewBox->addWidget(Checkgetallen3);
    viewBox->addWidget(Checkcw3);
    viewBox->addWidget(CheckBox2);
    top->addWidget(view);
    top->addStretch(1);
    column->addWidget(Panel3);
    auto* chart = new QGroupBox(QStringLiteral("Obligatie"), page);
    auto* chartBox = new QVBoxLayout(chart);
    PaintBox3 = new TPlotView(chart);
    PaintBox3->setMinimumSize(100, 100);
    chartBox->addWidget(PaintBox3);
    column->addWidget(chart, 1);
    return page;
}

// Gives the interest tab its start values and draws it. It must run after the constructor and
// before the window is shown, as OpenFinanceTopic does.
void Tgeldform::PREPAREFORM()
{
    PrepareFrame();
    // Arms the sign check in getalEdit2Change before the first value is assigned.
    interestGuard_ = true;
    numberedit2->AssignValue(7);
    numberedit1->AssignValue(1);
    numberedit2->SetIncrement(0.25);
    numberedit1->SetIncrement(1);
    tnumberedit13->SetIncrement(1);
    // Called directly, so both functions exist in the document whatever the assignments above have
    // set off.
    maakformule();
    tekenannuiteit();
    DrawGrid1->SetColWidth(0, DrawGrid1->fontMetrics().horizontalAdvance(QStringLiteral("Toon")) + 10);
    // The heading of column 2 has two lines, drawn 2 and 20 pixels below the top, which do not fit
    // in the 30 pixels of the other rows.
    DrawGrid1->SetRowHeight(0, 40);
    PageControl1Change();
}

void Tgeldform::FormShow()
{
    // The assignment editor opens only by its button here.
}

void Tgeldform::closeEvent(QCloseEvent* event)
{
    CloseFormulasWindow();
    // The editor's visibility is not written back; the editor still closes, so that
    // the assignment concludes its question.
    QMainWindow::closeEvent(event);
    // Only an accepted close removes the editor. When the close is refused the form stays open,
    // and so does its editor.
    if (event->isAccepted() && Editor) {
        Editor->close();
        delete Editor;
        Editor = nullptr;
    }
}

// The keys of a spin box arrive at the line edit inside it, so the filter goes there. The list
// keeps the spin box itself, and eventFilter finds the way back from the line edit.
void Tgeldform::RefuseMinus(QObject* field)
{
    minusRefused_.push_back(field);
    if (auto* spin = qobject_cast<QSpinBox*>(field))
        spin->findChild<QLineEdit*>()->installEventFilter(this);
    else
        field->installEventFilter(this);
}

// Returning true swallows the key, so the field never receives it. Everything else goes on to the
// base class.
bool Tgeldform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        QObject* field = watched;
        // Translates the inner line edit to its spin box, the object that RefuseMinus has put in
        // the list.
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && qobject_cast<QSpinBox*>(line->parent()))
            field = line->parent();
        if (text == QStringLiteral("-")
            && std::find(minusRefused_.begin(), minusRefused_.end(), field) != minusRefused_.end())
            return true;
        // Stops numbers from growing without end. At 123456789012 a further digit is refused,
        // while exactly 100000000000 is not above the limit and still takes one. Keys that are not
        // digits pass, so the number can still be shortened.
        if ((watched == numberedit1 || watched == numberedit2) && text.size() == 1 && text[0].isDigit()
            && std::fabs(double(static_cast<tnumberedit*>(watched)->value)) > 1e11)
            return true;
    }
    return TTopicForm::eventFilter(watched, event);
}

// Brings the buttons in line with the tab and drops what belonged to the previous one: the
// formulas window, the trace label and the selected curve.
void Tgeldform::PageControl1Change()
{
    const int tab = PageControl1->currentIndex();
    CloseFormulasWindow();
    // The axes button disappears from the bar outside the interest tab; the other buttons stay
    // visible and are only disabled.
    if (QAction* a = ToolAction(SpeedButton5))
        a->setVisible(tab == tabInterest);
    SpeedButton5->setEnabled(tab == tabInterest);
    SpeedButton6->setEnabled(tab == tabInterest);
    SpeedButton1->setEnabled(tab == tabInterest);
    tracebutton->setEnabled(tab == tabInterest || tab == tabSurvival);
    TraceShown = false;
    SelectedCurve = 0;
    // Sizes the grid again and puts the spin box back on its cell when the page comes into view.
    if (tab == tabTerms)
        aanpassentermijnformules();
}

void Tgeldform::CloseFormulasWindow()
{
    if (FormulasWindow)
        FormulasWindow->close();
    // The pointer must be cleared, because BitBtn6Click opens nothing as long as it is set.
    FormulasWindow = nullptr;
}

QImage Tgeldform::ClipboardPicture() const
{
    // Takes the tab widget as it stands on the screen, so the fields and the tab bar are in the
    // picture next to the chart.
    return PageControl1->grab().toImage();
}

QImage Tgeldform::PrintPicture() const
{
    return ClipboardPicture();
}

// ---- "Rente" --------------------------------------------------------------------------------

tfunctie* Tgeldform::CapitalFunction() const
{
    // The places in the document are fixed: the capital at 0 and the present value at 1. Both
    // lookups give null until maakformule has added the functions.
    return InterestDocument->Count() > 0 ? InterestDocument->Function(0) : nullptr;
}

tfunctie* Tgeldform::PresentValueFunction() const
{
    return InterestDocument->Count() > 1 ? InterestDocument->Function(1) : nullptr;
}

// Builds both formulas anew from the fields, shows a copy of each in the side panel, compiles them
// and puts them in their fixed places in the document, and then draws. Everything that changes the
// text, the percentage or the axis names has to come through here.
void Tgeldform::maakformule()
{
    t_assen& axes = *InterestDocument->Axes;
    const QString kt = CapitalTextWithPi(numberedit1->text());
    const QString ft = GrowthFactorText(numberedit2->value);
    const bool ltr = LeftToRight();

    auto capital = CapitalFormula(axes.VertName, axes.HorzName, kt, ft, ltr);
    // The display gets its own copy, because the function itself is moved into the document
    // further on.
    formule1->SetFunction(tfunctie::CreateCopy(*capital));
    formule1->updateGeometry();
    // The panel only grows, so it does not jump to and fro while typing. A formula of 150 pixels
    // needs 180 and widens the initial 161; a shorter one later leaves it at 180.
    if (Panel2->width() < formule1->GetFormulaWidth() + 30)
        Panel2->setFixedWidth(formule1->GetFormulaWidth() + 30);
    CompileFunction(*capital, axes, false);
    // Only the very first function sets the automatic range. Later ones replace it in place, so
    // the axes hold still while a number is typed.
    if (InterestDocument->Count() == 0) {
        tfunctie* added = InterestDocument->Add(std::move(capital));
        InterestDocument->ComputeAutoRange(false, added, 1);
    } else {
        // Deleting moves the present value to place 0 for a moment; inserting at 0 pushes it back
        // to 1.
        InterestDocument->Delete(0);
        InterestDocument->Insert(0, std::move(capital));
    }

    auto present = PresentValueFormula(axes.HorzName, kt, ft, ltr);
    formule2->SetFunction(tfunctie::CreateCopy(*present));
    formule2->updateGeometry();
    if (Panel2->width() < formule2->GetFormulaWidth() + 30)
        Panel2->setFixedWidth(formule2->GetFormulaWidth() + 30);
    const QString vert = axes.VertName;
    axes.VertName = QStringLiteral("CW"); // the equation CW = ... compiles against it
    CompileFunction(*present, axes, false);
    // Restored at once, since the next equation of the capital is built with this name.
    axes.VertName = vert;
    // A count of 1 means that only the capital is there, which is the case on the first run.
    if (InterestDocument->Count() == 1) {
        InterestDocument->Add(std::move(present));
    } else {
        InterestDocument->Delete(1);
        InterestDocument->Insert(1, std::move(present));
    }
    tekenf();
}

// A negative capital is replaced by 0 and this call builds nothing with it. An incorrect entry
// does go to maakformule, but tekenf then leaves the old picture standing.
void Tgeldform::getalEdit1Change()
{
    if (numberedit1->correct && numberedit1->value < 0)
        numberedit1->SetNumberText(0);
    else
        maakformule();
}

void Tgeldform::getalEdit2Change()
{
    // Replacing the text can run this handler again. The flag makes such an inner call skip the
    // sign check, so an entry of -3 is turned into 3 once and not examined again halfway.
    if (interestGuard_) {
        interestGuard_ = false;
        if (numberedit2->correct && numberedit2->value < 0)
            numberedit2->SetNumberText(-numberedit2->value);
        interestGuard_ = true;
    }
    maakformule();
}

// Draws the complete interest chart: the frame and axes first, then the capital, the yearly steps
// and the present value. With an incorrect field it returns before touching anything, so the last
// good chart stays.
void Tgeldform::tekenf()
{
    tfunctie* capital = CapitalFunction();
    if (!capital || !numberedit1->correct || !numberedit2->correct)
        return;
    tfunctie* present = PresentValueFunction();
    const bool positive = SpeedButton6->isChecked();
    // Set at every drawing, because maakformule replaces the functions and a new one knows nothing
    // of the button. Releasing the button puts -NoValue back.
    capital->DomainFrom = positive ? 0 : -NoValue;
    if (present)
        present->DomainFrom = capital->DomainFrom;
    t_assen& axes = *InterestDocument->Axes;
    // The layers get their size before the painter opens on Base, and the width and height are
    // read after that.
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), hgt = PaintBox1->Base.height();
    QPainter p(&PaintBox1->Base);
    p.setFont(font());
    const int r = p.fontMetrics().height() / 4;
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, hgt - 1);
    // Without a typed lower bound the chart starts just below zero at each drawing, which keeps
    // the horizontal axis in view.
    if (axes.YMinText.isEmpty())
        axes.YMin = -0.5;
    bool logX = false, logY = false;
    axes.ComputeTicks(w, hgt, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, logX, logY);
    // Draw gets Mapping and Placement, which the curves below and later zettrace work with, so
    // nothing may be plotted before it.
    axes.Draw(w, hgt, p, axes.XMin, axes.XMax, axes.YMin, axes.YMax, false, false, Mapping, Placement);
    if (capital->Compiled.HasCode())
        PlotFunction(*capital, w, hgt, Placement.LeftMargin, Placement.BottomMargin, p, axes.XMin, axes.XMax,
            axes.YMin, axes.YMax, Mapping, false, false, clBlack, axes.XMin, axes.XMax);
    const QColor dot = numberedit2->value > 1 ? Colour(clGreen) : Colour(clRed);
    if (SpeedButton1->isChecked() && capital->Compiled.HasCode()) {
        const auto px = [&](Extended x) { return RoundToPixel(Mapping.XScale * x + Mapping.XOffset); };
        const auto py = [&](Extended y) { return RoundToPixel(Mapping.YScale * y + Mapping.YOffset); };
        // Each step is a flat line over one year and then a riser. With T 0, A 1 and B 1.07 the
        // line runs at height 1 from t = 0 to t = 1, with a dot at its start, and then goes up to
        // 1.07.
        for (const TYearStep& s : YearSteps(*capital, axes.XMin, axes.XMax, axes.YMax, positive)) {
            const int x1 = px(s.T), x2 = px(s.T + 1), y1 = py(s.A), y2 = py(s.B);
            p.setPen(Colour(clAqua));
            p.drawLine(x1, y1, x2, y1);
            p.setPen(dot);
            p.setBrush(dot);
            p.drawEllipse(QPoint(x1, y1), r, r);
            p.setBrush(Qt::NoBrush);
            p.drawLine(x2, y1, x2, y2);
        }
    }
    if (CheckBox1->isChecked() && present && present->Compiled.HasCode())
        PlotFunction(*present, w, hgt, Placement.LeftMargin, Placement.BottomMargin, p, axes.XMin, axes.XMax,
            axes.YMin, axes.YMax, Mapping, false, false, clBlue, axes.XMin, axes.XMax);
    // The painter has to let go of the image before ShowBase uses it. Showing the base also wipes
    // a trace label, hence the flag.
    p.end();
    PaintBox1->ShowBase();
    TraceShown = false;
}

// Follows the mouse with a label at each visible curve. The labels are drawn on Screen and not on
// Base, so the chart beneath needs no new drawing.
void Tgeldform::zettrace(int x)
{
    if (!tracebutton->isChecked())
        return;
    // Removes the labels of the previous mouse position before new ones are drawn.
    PaintBox1->ShowBase();
    LastTracePosition = x;
    tfunctie* capital = CapitalFunction();
    if (!capital)
        return;
    const int h = LineHeight;
    Extended t = x * Mapping.XUnitsPerPixel + Mapping.XAtLeftEdge;
    // The function is evaluated at the rounded value, so both numbers in the label belong
    // together. With 0.0161 units a pixel and -1 at the left edge, pixel 151 is 1.4311, and the
    // label shows and uses 1.43.
    t = std::round(double(t) * 100) / 100; // the label's two decimals
    QPainter p(&PaintBox1->Screen);
    p.setFont(font());
    const int limit = PaintBox1->height() - Placement.BottomMargin;
    const auto label = [&](tfunctie* f) {
        bool defined = false;
        const Extended v = CallUserFunction(defined, f, t);
        // Where the function has no value there is no label, and the other curve can still get its
        // own.
        if (!defined)
            return;
        const QString text = QStringLiteral("( ") + DecimalsText(t, 2) + QStringLiteral(" ; ") + DecimalsText(v, 2)
            + QStringLiteral(" )");
        const Extended pixelY = v * Mapping.YScale + Mapping.YOffset;
        const int w = p.fontMetrics().horizontalAdvance(text) + 2 * h;
        const TLabelBox box = PlaceLabelBox(x, LabelPointY(pixelY, limit), LabelTop(pixelY, h, limit), w, h,
            PaintBox1->width());
        DrawLabelBox(p, box, text, h / 4);
    };
    label(capital);
    if (CheckBox1->isChecked() && PresentValueFunction())
        label(PresentValueFunction());
    p.end();
    TraceShown = true;
    PaintBox1->update();
}

void Tgeldform::SpeedButton5Click()
{
    std::unique_ptr<t_assen> next;
    bool accepted = false, namesChanged = false;
    EditAxes(&AnalysisWorkingDocument(), false, false, *InterestDocument->Axes, next, accepted, namesChanged, this);
    // Changed names count even when the dialog was not accepted; without either, the old axes
    // stay.
    if (!(accepted || namesChanged) || !next)
        return;
    InterestDocument->Axes = std::move(next);
    // First the formulas, because the names may differ and the range is computed from compiled
    // functions. maakformule has already drawn with the range from before ComputeAutoRange, so
    // tekenf must run once more.
    maakformule();
    InterestDocument->ComputeAutoRange(false, nullptr, 1);
    tekenf();
}

// ---- "Termijnen" ------------------------------------------------------------------------------

void Tgeldform::tnumberedit12Change()
{
    // With fewer than one year everything stays as it was, TermYears included.
    if (LMDSpinEdit13->value() < 1)
        return;
    TermYears = LMDSpinEdit13->value();
    t_assen& axes = *TermsDocument->Axes;
    // The horizontal range goes first, because aanpassengrafiek derives the vertical one from its
    // XMax.
    TermsXRange(TermYears, axes.XMin, axes.XMax);
    aanpassentermijnformules();
    aanpassengrafiek();
    // aanpassentermijnformules has drawn too, but before the vertical range was adapted, so this
    // drawing is the one that counts.
    tekenperiod();
    if (FormulasWindow)
        FormulasWindow->prepareform(tnumberedit13->text(), tnumberedit12->text());
}

void Tgeldform::aanpassentermijnformules()
{
    // The table needs a percentage of zero or more and a capital above zero. Otherwise the old
    // results stay, which avoids a table that flickers during typing.
    if (!tnumberedit13->correct || !tnumberedit12->correct || tnumberedit13->value < 0 || !(tnumberedit12->value > 0))
        return;
    const QFontMetrics fm = DrawGrid1->fontMetrics();
    DrawGrid1->SetColWidth(2,
        std::max(fm.horizontalAdvance(QStringLiteral("Periodes")), fm.horizontalAdvance(QStringLiteral("Aantal"))) + 10);
    // The headings set the smallest widths; the loop widens them to the longest name and result.
    int name = fm.horizontalAdvance(QStringLiteral("Periode"));
    int result = fm.horizontalAdvance(QStringLiteral("Resultaat"));
    for (std::size_t i = 0; i < TermList.size(); ++i) {
        ttermijn& t = *TermList[i];
        // Must come before the measuring, which uses the name and the result text that belong to
        // these inputs.
        t.BuildFormula(tnumberedit13->text(), tnumberedit12->text(), TermYears, TermColour(int(i)), LeftToRight());
        name = std::max(name, fm.horizontalAdvance(t.TermName));
        result = std::max(result, fm.horizontalAdvance(t.ResultText));
    }
    DrawGrid1->SetColWidth(0, fm.horizontalAdvance(QStringLiteral("Toon")) + 10);
    DrawGrid1->SetColWidth(1, name + 10);
    DrawGrid1->SetColWidth(3, result + 10);
    // Asked for only after all column widths are set, otherwise the spin box would land where the
    // cell used to be.
    const QRect cell = DrawGrid1->CellRect(2, 6);
    if (!cell.isEmpty())
        LMDSpinEdit14->setGeometry(cell.left(), cell.top() + 2, cell.width(), cell.height() - 2);
    int total = 0, high = 0;
    for (int c = 0; c < 4; ++c)
        total += DrawGrid1->ColWidth(c);
    for (int r = 0; r < DrawGrid1->RowCount(); ++r)
        high += DrawGrid1->RowHeight(r);
    // The whole grid in view: no scrolling hides the check marks.
    const int frame = 2 * DrawGrid1->frameWidth() + 4;
    // With columns of 250 in total, a frame width of 1 and rows of 40 and six times 30, frame is
    // 6, the grid becomes 260 by 233 and the panel 266 wide.
    DrawGrid1->setFixedSize(total + frame + 4, high + frame + 7);
    DrawGrid1->horizontalScrollBar()->setValue(0);
    DrawGrid1->verticalScrollBar()->setValue(0);
    Panel5->setFixedWidth(std::max(total + frame + 10, 200));
    DrawGrid1->viewport()->update();
    tekenperiod();
}

// Computes the vertical range from the inputs. As tnumberedit12Change calls it, the next change of
// a field also ends a zoom.
void Tgeldform::aanpassengrafiek()
{
    if (!tnumberedit13->correct || !tnumberedit12->correct)
        return;
    t_assen& axes = *TermsDocument->Axes;
    TermsYRange(tnumberedit12->value, tnumberedit13->value, axes.XMax, axes.YMin, axes.YMax);
}

void Tgeldform::tekenperiod()
{
    if (!tnumberedit12->correct || !tnumberedit13->correct)
        return;
    PaintBox6->ResizeLayers();
    QPainter p(&PaintBox6->Base);
    p.setFont(font());
    // TermsMapping goes along here and belongs to the picture just drawn; ZoomTerms translates the
    // mouse frame with it.
    DrawTermsGraph(p, PaintBox6->Base.width(), PaintBox6->Base.height(), *TermsDocument->Axes, TermList,
        tnumberedit12->value, tnumberedit13->value, TermYears, TermsMapping, TermsPlacement);
    p.end();
    PaintBox6->ShowBase();
}

void Tgeldform::DrawTermCell(int col, int row, const QRect& rect, QPainter& p)
{
    p.fillRect(rect, row == 0 ? palette().button() : palette().base());
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    const auto centred = [&](const QString& s, int top) {
        // drawText expects the baseline, so the ascent is added to the top of the line.
        p.drawText(rect.left() + (rect.width() - fm.horizontalAdvance(s)) / 2, top + fm.ascent(), s);
    };
    if (row == 0) {
        if (col == 2) {
            centred(QStringLiteral("Aantal"), rect.top() + 2);
            centred(QStringLiteral("Periodes"), rect.top() + 20);
            return;
        }
        // Column 2 has returned above, so its empty entry only keeps the index equal to the
        // column. There must be a title for each of the four columns.
        static const char* titles[] = {"Toon", "Periode", "", "Resultaat"};
        centred(QString::fromUtf8(titles[col]), rect.top() + (rect.height() - fm.height()) / 2);
        return;
    }
    if (row - 1 >= int(TermList.size()))
        return;
    const ttermijn& t = *TermList[std::size_t(row - 1)];
    // In a row of 30 pixels the mark starts 15 - 6 = 9 below the top. The text starts at the same
    // height, so that mark and text line up.
    const int top = rect.top() + rect.height() / 2 - CheckMarkHeight / 2;
    const int baseline = top + fm.ascent();
    switch (col) {
    case 0:
        DrawCheckMark(p, rect.left() + 5, top, t.Shown);
        break;
    case 1:
        p.drawText(rect.left() + 5, baseline, t.TermName);
        break;
    case 2: {
        const QString s = QString::number(t.PeriodsPerYear);
        p.drawText(rect.right() - 5 - fm.horizontalAdvance(s), baseline, s);
        break;
    }
    case 3:
        p.drawText(rect.right() - 5 - fm.horizontalAdvance(t.ResultText), baseline, t.ResultText);
        break;
    default:
        break;
    }
}

void Tgeldform::TermGridMouseDown(QMouseEvent* e)
{
    int col = 0, row = 0;
    // Only the check marks react: column 0, below the heading, in a row that has a term. A click
    // elsewhere in the grid changes nothing.
    if (!DrawGrid1->MouseToCell(e->position().toPoint(), col, row) || col != 0 || row < 1
        || row > int(TermList.size()))
        return;
    ttermijn& t = *TermList[std::size_t(row - 1)];
    t.Shown = !t.Shown;
    tekenperiod();
    DrawGrid1->viewport()->update();
}

void Tgeldform::LMDSpinEdit14Change()
{
    const int v = LMDSpinEdit14->value();
    if (v <= 0) {
        CustomTerm()->Shown = false;
        return;
    }
    // The new results also redraw the graph, from within aanpassentermijnformules. The axes are
    // left alone here, so a zoomed view survives this change.
    CustomTerm()->PeriodsPerYear = v;
    aanpassentermijnformules();
    if (FormulasWindow)
        FormulasWindow->prepareform(tnumberedit13->text(), tnumberedit12->text());
}

void Tgeldform::BitBtn6Click()
{
    // One formulas window at a time; the button does nothing while it is open.
    if (FormulasWindow)
        return;
    FormulasWindow = new Tgeldformulesform(TermList, TermYears, this);
    FormulasWindow->prepareform(tnumberedit13->text(), tnumberedit12->text());
    // In the graph's lower right corner, under the growing staircases: clear of the
    // tabs and of the fields it is read beside.
    const QPoint corner = PaintBox6->mapToGlobal(QPoint(PaintBox6->width(), PaintBox6->height()));
    // The window is filled first, as its size decides the place. With the corner at 700, 600 and a
    // window of 300 by 200 it comes at 388, 360.
    FormulasWindow->move(corner - QPoint(FormulasWindow->width() + 12, FormulasWindow->height() + 40));
    FormulasWindow->show();
}

// Zooming takes two actions: dragging a frame, and then a click inside it. A click outside drops
// the frame and at once starts a new one.
void Tgeldform::TermsMousePress(QPoint pos)
{
    if (ZoomWaiting) {
        ZoomWaiting = false;
        PaintBox6->ClearOverlay();
        PaintBox6->update();
        if (ZoomBand.Contains(pos)) {
            ZoomTerms();
            return;
        }
    }
    // Both corners start at the same point, which is how the release recognises a click without a
    // drag.
    ZoomBand.First = ZoomBand.Second = pos;
    Dragging = true;
}

void Tgeldform::TermsMouseMove(QPoint pos)
{
    if (!Dragging)
        return;
    ZoomBand.Second = pos;
    const QRect frame = QRect(ZoomBand.First, ZoomBand.Second).normalized();
    // The frame is captured by value, because the overlay is painted later, when this local
    // variable no longer exists. The graph itself is not drawn again.
    PaintBox6->SetOverlay([frame](QPainter& p) { p.drawRect(frame); });
    PaintBox6->update();
}

void Tgeldform::TermsMouseRelease()
{
    // Only a frame with two different corners waits for the confirming click.
    if (Dragging && ZoomBand.First != ZoomBand.Second)
        ZoomWaiting = true;
    Dragging = false;
}

void Tgeldform::ZoomTerms()
{
    // The corners are converted with the mapping of the last drawing. The axes are changed only
    // after the refusal test, so a refused frame leaves the view as it was.
    const TViewBounds next = WorldRectangle(ZoomBand, TermsMapping);
    if (const auto refusal = ZoomRefusal(next)) {
        ShowMessageDialog(*refusal, QString(), mtWarning, {mbOK}, 0);
        return;
    }
    t_assen& axes = *TermsDocument->Axes;
    axes.XMin = next.XMin;
    axes.XMax = next.XMax;
    axes.YMin = next.YMin;
    axes.YMax = next.YMax;
    tekenperiod();
}

// ---- "Annuiteit" -------------------------------------------------------------------------------

void Tgeldform::tekenannuiteit()
{
    if (!PaintBox5)
        return;
    const int h = LineHeight;
    // Computes with the stored values and not with the fields, so an incorrect entry still gives a
    // chart of the last good input.
    const TAnnuity a = ComputeAnnuity(AnnuityCapital, AnnuityYears, AnnuityPercent);
    Label8->setText(DecimalsText(a.Annuity, 2));
    const TAnnuityChartOptions options{Checkrente->isChecked(), Checkcw->isChecked(), Checkgetallen->isChecked()};
    PaintBox5->ResizeLayers();
    // The upper chart returns its layout and the debt chart gets it, so the upper one must be
    // drawn first.
    TAnnuityChartLayout layout;
    {
        // The block ends the painter before the image is shown.
        QPainter p(&PaintBox5->Base);
        p.setFont(font());
        layout = DrawAnnuityChart(p, PaintBox5->Base.width(), PaintBox5->Base.height(), h, a, options);
    }
    PaintBox5->ShowBase();
    // The group is shown before its layers are sized, since the view needs its place in the
    // splitter first. When it is hidden, the second chart is skipped.
    DebtGroup->setVisible(checkrestschuld->isChecked());
    if (!checkrestschuld->isChecked())
        return;
    PaintBox2->ResizeLayers();
    {
        QPainter p(&PaintBox2->Base);
        p.setFont(font());
        DrawDebtChart(p, PaintBox2->Base.width(), PaintBox2->Base.height(), h, AnnuityCapital, a, options, layout);
    }
    PaintBox2->ShowBase();
}

// ---- "Obligatie" -------------------------------------------------------------------------------

void Tgeldform::tekenobligatie()
{
    if (!PaintBox3)
        return;
    const TBond b = ComputeBond(BondFace, BondYears, BondNominal, BondEffective);
    Label14->setText(DecimalsText(b.Price, 2));
    const TBondChartOptions options{Checkgetallen3->isChecked(), Checkcw3->isChecked(), CheckBox2->isChecked()};
    // The figures are filled in only when they are visible. Ticking the box runs this method too,
    // so no outdated figure appears.
    if (options.Duration) {
        // A bond for which no duration or volatility could be computed shows dots in place of a
        // number.
        Label54->setText(b.Duration ? DecimalsText(*b.Duration, 3) : QStringLiteral("..."));
        Label59->setText(b.Volatility ? DecimalsText(*b.Volatility, 3) : QStringLiteral("..."));
    }
    PaintBox3->ResizeLayers();
    {
        QPainter p(&PaintBox3->Base);
        p.setFont(font());
        DrawBondChart(p, PaintBox3->Base.width(), PaintBox3->Base.height(), LineHeight, BondFace, BondNominal, b,
            options);
    }
    PaintBox3->ShowBase();
}

// ---- opener ------------------------------------------------------------------------------------

void OpenFinanceTopic()
{
    auto* window = new Tgeldform();
    // Must come before showing, as it adds the functions that the interest chart draws.
    window->PREPAREFORM();
    window->ShowModal(true);
}

namespace {
// Constructed at program start, before any window exists, so it only hands over the function; the
// form is made when the topic is opened.
const TTopicRegistration registration(tcFinance, [](TTopicCode) { OpenFinanceTopic(); });
} // namespace
