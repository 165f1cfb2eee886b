/*
 * Shows a first-order differential equation with its direction field, solution curves and
 * hand-drawn segments, and runs new solutions step by step. The picture has two layers:
 * rebuildscherm draws the lasting parts on Base, and updatescherm copies Base to Screen and adds
 * the line element and the zoom rectangle. prepareform brings the document into the window and
 * verzameldata brings the window's state back before saving. Start leads through startoplossen to
 * repeated volgendestap calls, and sluitenoplossen stores the result in Solutions. Mouse and
 * fields set the start point in CurX and CurY; the formula gets y through the global
 * ThirdVariableValue, which must be set before each direct evaluation.
 */
#include "analysis/dvform.h"

#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/defdv.h"
#include "analysis/dvoverlay.h"
#include "analysis/dvwindow.h"
#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"
#include "plotting/compilefun.h"
#include "plotting/filechooser.h"
#include "plotting/loadmessages.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"

namespace {
// Both tables are indexed by the method number, 0 to 2. Only method 0 differs between them: blue
// while it runs, cyan when a stored solution is drawn again.
const QColor RunColours[3] = {QColor(0, 0, 255), QColor(0, 0, 0), QColor(255, 0, 0)};
const QColor ReplayColours[3] = {QColor(0, 255, 255), QColor(0, 0, 0), QColor(255, 0, 0)};

tdvobject& Doc()
{
    if (!CurrentDiffEqDocument)
        CurrentDiffEqDocument = tdvobject::Create();
    return *CurrentDiffEqDocument;
}

// The drawing and solving code dereferences Doc().Formula without a test of its own, so each such
// path must pass this check first.
bool FormulaUsable()
{
    const tdvobject& d = Doc();
    return d.Formula && d.Formula->Compiled.HasCode();
}

// Rounding half to even, as the field and the element do.
int RoundEven(Extended v)
{
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(static_cast<double>(v)));
}

} // namespace

Tdvform::Tdvform(QWidget* parent) : TTopicForm(HelpContextDiffEq, parent)
{
    setObjectName(QStringLiteral("dvform"));
    setWindowTitle(QStringLiteral("Differentiaalvergelijkingen"));
    asbutton = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] {
        // The axes are edited in a separate object, which replaces the document's axes when it is
        // accepted or when names changed. prepareform must follow, because the view, the labels
        // and the permission for a curve depend on them.
        std::unique_ptr<t_assen> edited;
        bool accepted = false, namesChanged = false;
        EditAxes(nullptr, false, false, *Doc().Axes, edited, accepted, namesChanged, this);
        if ((accepted || namesChanged) && edited) {
            Doc().Axes = std::move(edited);
            prepareform();
            rebuildscherm();
        }
    });
    SpeedButton4 = AddToolButton(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { Zoom(false); });
    Speedzoomuit21 = AddToolButton(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { Zoom(true); });
    sleepbutton = AddToolButton(QStringLiteral("Slepen"), QStringLiteral("Slepen grafiek"), [this] {
        if (sleepbutton->isChecked()) {
            // Dragging and zooming share ZoomRect.First, so a rectangle still on the screen is
            // dropped when dragging is switched on.
            ZoomRect.Cancel();
            updatescherm();
        }
    }, true);
    SpeedButton3 = AddToolButton(QStringLiteral("Origineel"), QStringLiteral("Origineel"), [this] { origineel(); });
    BitBtn11 = AddToolButton(QStringLiteral("D.V."), QStringLiteral("Differenentiaalvergelijking"), [this] { definedv(); });
    BitBtn9 = AddToolButton(QStringLiteral("f(x)"), QStringLiteral("Functie"), [this] { Overlays->EditFunction(); });
    BitBtn10 = AddToolButton(QStringLiteral("x(t),y(t)"), QStringLiteral("Kromme"), [this] { Overlays->EditCurve(); });
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartClick(); });
    // The run buttons have no action here; Bind below connects them to the run controller.
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), {});
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), {});
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), {});
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { schoon('s'); });
    SpeedButton22 = AddToolButton(QStringLiteral("Wissel richting "), QStringLiteral("Wissel richting"), [this] {
        Reverse = !Reverse;
        updatescherm();
    });

    RunControl = new TRunController(RunIntervals::FirstOrder, this);
    // The result of volgendestap tells whether the run can go on. Stopping leads through OnStop to
    // sluitenoplossen, where the solution is stored and the controls are released.
    RunControl->Step = [this] { return volgendestap(); };
    RunControl->OnStop = [this] { sluitenoplossen(); };
    RunControl->Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    RunControl->WatchActivation(this);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = AddDiffEqPicture(central, *row, TFrame11);
    auto* panel = new QWidget(central);
    panel->setFixedWidth(190);
    row->addWidget(panel);
    auto* col = new QVBoxLayout(panel);
    auto* method = new QGroupBox(QStringLiteral("Methode"), panel);
    auto* methodCol = new QVBoxLayout(method);
    Label6 = new QLabel(QStringLiteral("Euler"), method);
    Label7 = new QLabel(method);
    auto* counter = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("Aantal stappen"), method);
    Label1 = new QLabel(QStringLiteral("..."), method);
    counter->addWidget(Label2);
    counter->addSpacing(10);
    counter->addWidget(Label1, 1);
    methodCol->addWidget(Label6);
    methodCol->addWidget(Label7);
    methodCol->addLayout(counter);
    col->addWidget(method);
    CheckBox1 = new QCheckBox(QStringLiteral("Richtingsveld"), panel);
    col->addWidget(CheckBox1);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        if (!Ready)
            return;
        Doc().DirectionField = on;
        rebuildscherm();
    });
    auto* element = new QGroupBox(QStringLiteral("Lijnelement"), panel);
    auto* grid = new QGridLayout(element);
    RadioButton1 = new QRadioButton(QStringLiteral("Pijl"), element);
    RadioButton2 = new QRadioButton(QStringLiteral("Lijnstuk"), element);
    RadioButton1->setChecked(true);
    grid->addWidget(RadioButton1, 0, 0);
    grid->addWidget(RadioButton2, 0, 1);
    XLabel = new QLabel(QStringLiteral("t :"), element);
    numberedit2 = new tnumberedit(element);
    numberedit3 = new tnumberedit(element);
    numberedit4 = new tnumberedit(element);
    // This field is output only: it is disabled, and showPointFields fills it with the slope or
    // empties it where there is none.
    numberedit4->setEnabled(false);
    numberedit4->setKanleeg(true);
    for (tnumberedit* e : {numberedit2, numberedit3, numberedit4})
        e->SetIncrement(0.1L);
    grid->addWidget(XLabel, 1, 0);
    grid->addWidget(numberedit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("y :"), element), 2, 0);
    grid->addWidget(numberedit3, 2, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("Richtingsco\xC3\xAB" "fficient"), element), 3, 0, 1, 2);
    grid->addWidget(numberedit4, 4, 0, 1, 2);
    col->addWidget(element);
    // Handles typing in the x and y fields. Blank or incorrect text leaves the point where it was.
    // editsTyped_ is set before updatescherm because the redraw reaches showPointFields, which
    // would otherwise replace half-typed text with a formatted number.
    const auto fieldChanged = [this](tnumberedit* e, Extended& target) {
        if (!Ready || e->IsBlank())
            return;
        e->Evaluate();
        if (!e->correct)
            return;
        const Extended v = e->value;
        editsTyped_ = true;
        target = v;
        ElementVisible = true;
        updatescherm();
    };
    connect(numberedit2, &QLineEdit::textEdited, this, [=, this] { fieldChanged(numberedit2, CurX); });
    connect(numberedit3, &QLineEdit::textEdited, this, [=, this] { fieldChanged(numberedit3, CurY); });
    // Connected to one button only: the two radio buttons share a parent and exclude each other,
    // so each switch also toggles this one. Reversing is offered for the arrow alone, since a
    // segment runs both ways.
    const auto modeChanged = [this] {
        if (!Ready)
            return;
        ArrowMode = RadioButton1->isChecked();
        ArrowAction->setChecked(ArrowMode);
        SegmentAction->setChecked(!ArrowMode);
        SpeedButton22->setEnabled(ArrowMode);
        updatescherm();
    };
    connect(RadioButton1, &QRadioButton::toggled, this, modeChanged);
    formule1 = new Tformule(panel);
    formule1->setKanchange(false);
    formule1->ondblclick = [this](Tformule&) {
        if (!Run.Busy())
            definedv();
    };
    col->addWidget(formule1);
    auto* overlayPanel = new QWidget(panel);
    col->addWidget(overlayPanel);
    col->addStretch(1);
    TDiffEqOverlays::Host host;
    // The overlays get functions instead of pointers, so they reach the current document even
    // after Open or a cancelled dialog has replaced it. The returned references are to the owning
    // pointers, so an overlay can also be replaced or removed through them.
    host.Function = []() -> std::unique_ptr<tfunctie>& { return Doc().ExtraFunction; };
    host.Curve = []() -> std::unique_ptr<tkromme>& { return Doc().ExtraCurve; };
    host.Axes = []() -> const t_assen& { return *Doc().Axes; };
    host.Busy = [this] { return Run.Busy(); };
    host.EndRun = [this] {
        if (Run.Busy())
            sluitenoplossen();
    };
    host.Redraw = [this] { rebuildscherm(); };
    host.FamilyColours = true;
    // A curve x(t), y(t) belongs in an x-y plane, so it is refused when the horizontal axis has
    // another name, such as t.
    host.CurveAllowed = [] { return Doc().Axes->HorzName == QLatin1String("x"); };
    Overlays = new TDiffEqOverlays(this, overlayPanel, TFrame11, std::move(host));
    setCentralWidget(central);

    // Menus.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    file->addAction(QStringLiteral("&Openen..."), this, [this] { OpenClick(); });
    file->addAction(QStringLiteral("O&pslaan"), this, [this] { SaveClick(); });
    file->addAction(QStringLiteral("opslaan &Als..."), this, [this] { SaveAsClick(); });
    file->addAction(QStringLiteral("&Print"), this, [this] { PrintWindow(); });
    file->addAction(QStringLiteral("&Hoofdmenu"), this, [this] { close(); });
    QMenu* input = menuBar()->addMenu(QStringLiteral("&Invoer"));
    input->addAction(QStringLiteral("&Differentiaalvergelijking..."), this, [this] { definedv(); });
    input->addAction(QStringLiteral("&Functie..."), this, [this] { Overlays->EditFunction(); });
    input->addAction(Overlays->RemoveFunctionAction);
    CurveAction = input->addAction(QStringLiteral("&Kromme..."), this, [this] { Overlays->EditCurve(); });
    input->addAction(Overlays->RemoveCurveAction);
    input->addAction(QStringLiteral("&Alles wissen"), this, [this] {
        HandSegments.clear();
        Solutions.clear();
        Overlays->RemoveBoth(); // redraws
    });
    QMenu* settings = menuBar()->addMenu(QStringLiteral("I&nstellingen"));
    ArrowAction = settings->addAction(QString::fromUtf8("&Pijl (\xC3\xA9\xC3\xA9n richting)"));
    SegmentAction = settings->addAction(QStringLiteral("&Lijnstuk (twee richtingen)"));
    for (QAction* a : {ArrowAction, SegmentAction})
        a->setCheckable(true);
    ArrowAction->setChecked(true);
    connect(ArrowAction, &QAction::triggered, this, [this] { RadioButton1->setChecked(true); });
    connect(SegmentAction, &QAction::triggered, this, [this] { RadioButton2->setChecked(true); });
    HandAction = settings->addAction(QStringLiteral("&Handwerk"));
    HandAction->setCheckable(true);
    connect(HandAction, &QAction::toggled, this, [this] { updatescherm(); });
    settings->addAction(QStringLiteral("&Wissen handwerk"), this, [this] { schoon('h'); });
    DecimalsAction = settings->addAction(QStringLiteral("&Veel decimalen"));
    DecimalsAction->setCheckable(true);
    connect(DecimalsAction, &QAction::toggled, this, [this] { showPointFields(); });
    QMenu* axes = menuBar()->addMenu(QStringLiteral("&Assen"));
    axes->addAction(QStringLiteral("&Assen indelen"), this, [this] { asbutton->click(); });
    axes->addAction(QStringLiteral("&Vierkant"), this, [this] { maakvierkant(); });
    QMenu* methods = menuBar()->addMenu(QStringLiteral("&Methode"));
    Methods.Build(*methods, this, [this] { AskStep(); }, [this](int m) { SetMethod(m); },
        [](int stepSwitch) { Doc().BestXOrY = stepSwitch; });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Beeld"));
    EquationAction = view->addAction(QStringLiteral("Differentiaalvergelijking"));
    EquationAction->setCheckable(true);
    EquationAction->setChecked(true);
    connect(EquationAction, &QAction::toggled, formule1, &QWidget::setVisible);
    view->addAction(Overlays->ShowFunctionAction);
    view->addAction(Overlays->ShowCurveAction);
    RandomAction = view->addAction(QStringLiteral("Random richtingsveld"));
    RandomAction->setCheckable(true);
    // triggered answers the user's click but not setChecked, so prepareform can set the mark
    // without causing a redraw here.
    connect(RandomAction, &QAction::triggered, this, [this](bool on) {
        Doc().RandomField = on;
        rebuildscherm();
    });
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("&Help"), this, [this] { ShowHelp(); });
    // setRunning switches these menus off during a run. The file and help menus are not in the
    // list and stay available.
    RunLockedMenus = {input->menuAction(), settings->menuAction(), axes->menuAction(), methods->menuAction(),
        view->menuAction()};

    connect(PaintBox1, &TPlotView::mousePressed, this,
        [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) { PressAt(p, b, m); });
    connect(PaintBox1, &TPlotView::mouseMoved, this,
        [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) { MoveTo(p, b); });
    connect(PaintBox1, &TPlotView::mouseReleased, this, [this] { mouseDown_ = false; });
    PaintBox1->OnResize = [this] { rebuildscherm(); };
    Methods.Step->setText(StepCaption(FormatValueBrief(-1, Step)));
    Label7->setText(Methods.Step->text());
    // From here on the handlers of the fields, the radio buttons and the check box act. They
    // return at once while Ready is false, which prepareform uses to fill widgets without
    // answering its own changes.
    Ready = true;
}

Tdvform::~Tdvform()
{
    // The run controller, a child, outlives these fields; the deactivation a closing
    // window gets must not stop a run through them.
    RunControl->WatchActivation(nullptr);
}

void Tdvform::prepform()
{
    PrepareFrame();
}

int Tdvform::randomBelow(int bound)
{
    // An empty range is caught first, so neither source is asked for a number below zero or less.
    // With RandomSource set, the field can be drawn from a predictable series.
    if (bound <= 0)
        return 0;
    return RandomSource ? RandomSource(bound) : static_cast<int>(QRandomGenerator::global()->bounded(bound));
}

// Copies the document into the window and redraws. Call it after the document or its axes have
// been replaced; it also resets the view to the ranges of the axes.
void Tdvform::prepareform()
{
    Ready = false;
    tdvobject& d = Doc();
    View = TViewBounds{d.Axes->XMin, d.Axes->XMax, d.Axes->YMin, d.Axes->YMax};
    SetMethod(d.Method);
        Methods.CheckStepSwitch(d.BestXOrY);
    // A step of practically zero would never advance, so it becomes 0.1, in the document too. The
    // absolute value is tested, so a negative step is kept.
    if (std::fabs(d.Step) < 1e-30L)
        d.Step = 0.1L;
    Step = d.Step;
    showStep();
    const QString h = d.Axes->HorzName;
    if (d.Formula) {
        // The front part, dy/dx or dy/dt after the axis name, is inserted in a copy. Put into the
        // document's own formula, it would become part of the equation.
        auto shown = tfunctie::CreateCopy(*d.Formula);
        if (shown->Tree)
            shown->Tree->Insert(0, MakeFractionEqualsNode(QStringLiteral("dy"), QStringLiteral("d") + h));
        formule1->SetFunction(std::move(shown));
        formule1->UpdateLayout();
    }
    const bool curveAllowed = h == QLatin1String("x");
    CurveAction->setEnabled(curveAllowed);
    BitBtn10->setEnabled(curveAllowed);
    BitBtn9->setText(curveAllowed ? QStringLiteral("f(x)") : QStringLiteral("f(t)"));
    Overlays->Variable = curveAllowed ? QStringLiteral("x") : QStringLiteral("t");
    RandomAction->setChecked(d.RandomField);
    // NoValue stands for a missing start point. The tests below take over a coordinate only when
    // it is smaller, so a fresh document fills neither field, while its direction mode returns to
    // a forward arrow.
    if (d.Fresh) {
        d.StartX = NoValue;
        d.StartY = NoValue;
        d.ArrowMode = true;
        d.Reversed = false;
    }
    // A start point the document keeps shows in its fields, with its line element.
    const int digits = PointDigits();
    if (d.StartX < NoValue) {
        CurX = d.StartX;
        numberedit2->setText(FormatValue(digits, CurX));
    }
    if (d.StartY < NoValue) {
        CurY = d.StartY;
        numberedit3->setText(FormatValue(digits, CurY));
    }
    // Both coordinates are needed before the line element is shown; one alone gives no point.
    if (d.StartX < NoValue && d.StartY < NoValue)
        ElementVisible = true;
    ArrowMode = d.ArrowMode;
    (ArrowMode ? RadioButton1 : RadioButton2)->setChecked(true);
    ArrowAction->setChecked(ArrowMode);
    SegmentAction->setChecked(!ArrowMode);
    SpeedButton22->setEnabled(ArrowMode);
    Reverse = d.Reversed;
    CheckBox1->setChecked(d.DirectionField);
    Overlays->vulschuiven();
    Overlays->updateformules();
    editsTyped_ = false;
    Label1->setText(QStringLiteral("..."));
    // The element grows with the font and is at least 6 pixels. With a font height of 15 and no
    // leading it becomes 15.
    ElementSize = std::max(6, PaintBox1->fontMetrics().height() + PaintBox1->fontMetrics().leading());
    zetbuttons();
    geefcaption();
    Ready = true;
    rebuildscherm();
}

void Tdvform::geefcaption()
{
    const QString& name = Doc().FileName;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Differentiaalvergelijkingen")
                                  : QStringLiteral("Differentiaalvergelijkingen | ") + name);
}

void Tdvform::zetbuttons()
{
    XLabel->setText(Doc().Axes->HorzName == QLatin1String("t") ? QStringLiteral("t :") : QStringLiteral("x :"));
}

int Tdvform::geefmethode() const
{
    return Methods.Method();
}

// Limits the number to 0 to 2 and writes it to the document at once, unlike the step, which waits
// in the window until verzameldata.
void Tdvform::SetMethod(int method)
{
    method = std::clamp(method, 0, 2);
    Methods.CheckMethod(method);
    Label6->setText(MethodCaption(method));
    Doc().Method = method;
}

void Tdvform::showStep()
{
    Methods.Step->setText(StepCaption(FormatValueBrief(-1, Step)));
    Label7->setText(Methods.Step->text());
}

void Tdvform::AskStep()
{
    Extended v = 0;
    QString text;
    // Cancelling changes nothing. On acceptance the caption shows the text as AskDiffEqStep
    // returned it, not a formatted number as showStep does.
    if (!AskDiffEqStep(Step, v, text))
        return;
    Step = v;
    Methods.Step->setText(StepCaption(text));
    Label7->setText(Methods.Step->text());
}

QPoint Tdvform::PixelOf(Extended x, Extended y) const
{
    return QPoint(RoundToPixel(Mapping.XScale * x + Mapping.XOffset), RoundToPixel(Mapping.YScale * y + Mapping.YOffset));
}

// The way back from pixel to value: with 0.025 units per pixel and -5 at the left edge, column 260
// gives 260 * 0.025 - 5 = 1.5.
Extended Tdvform::FieldX(int X) const
{
    return Mapping.XUnitsPerPixel * X + Mapping.XAtLeftEdge;
}

Extended Tdvform::FieldY(int Y) const
{
    return Mapping.YUnitsPerPixel * Y + Mapping.YAtTopEdge;
}

void Tdvform::drawFieldElement(QPainter& p, int X, int Y)
{
    // y travels through this global and x as the argument, so it has to be set before the
    // evaluation. Where the formula is undefined, nothing is drawn.
    ThirdVariableValue = FieldY(Y);
    bool defined = false;
    const Extended k = EvaluateFunction(*Doc().Formula, defined, FieldX(X));
    if (defined)
        drawFieldSlope(p, X, Y, k);
}

void Tdvform::drawFieldSlope(QPainter& p, int X, int Y, Extended k)
{
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    // The slope is converted to pixels before the angle is taken, so elements have equal length at
    // any scale. With scales 40 and -20, k = 2 becomes -1 and the angle -45 degrees; at size 16
    // both halves are 8 * 0.707, rounded to 6 pixels, and the line rises to the right.
    const long double a = std::atan(static_cast<long double>(k * Mapping.YScale / Mapping.XScale));
    const int dx = RoundEven(std::cos(a) * ElementSize * 0.5L);
    const int dy = RoundEven(std::sin(a) * ElementSize * 0.5L);
    // Elements with their middle outside the picture or less than 2 pixels from its edge are
    // dropped, and they are not counted. drawField relies on this for the positions it generates
    // beyond the ticks.
    if (X < 2 || X > w - 2 || Y < 2 || Y > h - 2)
        return;
    p.drawLine(X - dx, Y - dy, X + dx, Y + dy);
    ++FieldElementsDrawn;
}

void Tdvform::drawField(QPainter& p)
{
    p.setPen(QPen(Qt::red, 1));
    if (Doc().RandomField) {
        // Each element has its own y: one evaluation each.
        const int w = PaintBox1->width(), h = PaintBox1->height();
        for (int i = 0; i < RandomElementCount; ++i) {
            const int X = randomBelow(w);
            const int Y = randomBelow(h);
            drawFieldElement(p, X, Y);
        }
    } else {
        const TTickList& ht = Doc().Axes->HorzTicks;
        const TTickList& vt = Doc().Axes->VertTicks;
        // The spacing is the distance between two neighbouring ticks, so an axis with fewer than
        // two gives no regular field.
        if (ht.size() >= 2 && vt.size() >= 2) {
            const int h0 = ht[0].Pixel, h1 = ht[1].Pixel;
            // Counts the extra columns between two ticks, about one per four element sizes. Ticks
            // 200 pixels apart and size 12 give 200 / 48 = 4 extra columns, with a distance of 200
            // / 5 = 40.
            const int nx = std::max(0, (h1 - h0) / (4 * ElementSize));
            const int dX = (h1 - h0) / (nx + 1);
            // Rows are spaced from the last tick to the one before it, a positive distance when
            // the ticks run up the picture.
            const int vL = vt.back().Pixel, vP = vt[vt.size() - 2].Pixel;
            const int ny = std::max(0, (vP - vL) / (4 * ElementSize));
            const int dY = (vP - vL) / (ny + 1);
            // One imaginary tick is added before the first and another after the last, so the
            // field also covers the margins. Ticks at 100 and 300 give a first column at 2 * 100 -
            // 300 = -100.
            std::vector<int> cols{2 * h0 - h1}, rows{2 * vt[0].Pixel - vt[1].Pixel};
            for (const auto& t : ht)
                cols.push_back(t.Pixel);
            cols.push_back(2 * ht.back().Pixel - ht[ht.size() - 2].Pixel);
            for (const auto& t : vt)
                rows.push_back(t.Pixel);
            rows.push_back(2 * vL - vP);
            // The pixel columns and rows of the elements, each row evaluated in one go,
            // then drawn column by column as before.
            std::vector<int> Xs, Ys;
            for (int c : cols)
                for (int i = 0; i <= nx; ++i)
                    Xs.push_back(c + i * dX);
            for (int r : rows)
                for (int j = 0; j <= ny; ++j)
                    Ys.push_back(r + j * dY);
            std::vector<Extended> xs, ys, slopes;
            for (int X : Xs)
                xs.push_back(FieldX(X));
            for (int Y : Ys)
                ys.push_back(FieldY(Y));
            std::vector<bool> defined;
            // The slopes come back row after row, so column i of row j is at j * Xs.size() + i:
            // with 3 columns, column 2 of row 1 is entry 5. xs and ys must keep the order of Xs
            // and Ys.
            FieldSlopes(*Doc().Formula, xs, ys, slopes, defined);
            for (size_t i = 0; i < Xs.size(); ++i)
                for (size_t j = 0; j < Ys.size(); ++j)
                    if (defined[j * Xs.size() + i])
                        drawFieldSlope(p, Xs[i], Ys[j], slopes[j * Xs.size() + i]);
        }
    }
    p.setPen(QPen(Qt::black, 1));
}

// A stored solution is a record of how it was started, not a list of pixels. It is calculated
// again with the current formula and drawn in the current mapping, so it follows zooming and
// dragging. A changed equation would give a different curve, which is why definedv clears the
// list. counter may be null.
void Tdvform::replay(QPainter& p, const tsolve& r, const QColor& colour, int* counter)
{
    p.setPen(QPen(colour, 1));
    ReplaySolution(r, FormulaSlope(*Doc().Formula), [&](const TCurvePiece& c) {
        p.drawLine(PixelOf(c.x0, c.y0), PixelOf(c.x1, c.y1));
        if (counter)
            ++*counter;
    });
}

void Tdvform::rebuildscherm()
{
    if (!PaintBox1 || !Doc().Axes)
        return;
    QPainter p;
    // This comes first because the axes fill Mapping and Placement and start the painter; the
    // overlays, the field and the curves below depend on all three.
    DrawDiffEqAxes(*PaintBox1, *Doc().Axes, View, Mapping, Placement, p);
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    FieldElementsDrawn = 0;
    ReplaySegmentsDrawn = 0;
    Overlays->Draw(p, w, h, Placement, View, Mapping);
    if (FormulaUsable() && CheckBox1->isChecked())
        drawField(p);
    // Segments are kept in axis values, so they stay on the same place in the plane when the view
    // changes.
    p.setPen(QPen(QColor(0, 128, 0), 1));
    for (const tmypoint& m : HandSegments)
        p.drawLine(PixelOf(m.x1, m.y1), PixelOf(m.x2, m.y2));
    p.setPen(QPen(Qt::black, 1));
    if (FormulaUsable()) {
        for (const tsolve& r : Solutions)
            replay(p, r, ReplayColours[std::clamp(r.method, 0, 2)], &ReplaySegmentsDrawn);
        // A redraw during a run (a resize) keeps the run: its curve so far comes back.
        if (Run.Busy()) {
            if (auto so_far = Run.Progress())
                replay(p, *so_far, RunColours[std::clamp(so_far->method, 0, 2)], nullptr);
        }
    }
    p.end();
    // While a run is busy, the counter belongs to volgendestap and must survive the redraw.
    if (!Run.Busy()) {
        Label2->setText(QStringLiteral("Aantal stappen"));
        Label1->setText(QStringLiteral("..."));
    }
    updatescherm();
}

// Draws the element at the chosen point on Screen and leaves the slope in Slope for the fields.
// The direction is converted to pixels as in the field; where the derivative is undefined, a red
// dot takes its place.
void Tdvform::drawLineElement(QPainter& p)
{
    if (!ElementVisible || !FormulaUsable())
        return;
    // Without a chosen point the middle tick of each axis is used, so five ticks give the third.
    // This changes CurX and CurY themselves, and a later start uses the same point.
    if (CurX >= NoValue) {
        const TTickList& ht = Doc().Axes->HorzTicks;
        const TTickList& vt = Doc().Axes->VertTicks;
        if (!ht.empty())
            CurX = ht[ht.size() / 2].Value;
        if (!vt.empty())
            CurY = vt[vt.size() / 2].Value;
    }
    const QPoint px = PixelOf(CurX, CurY);
    ThirdVariableValue = CurY;
    bool defined = false;
    const Extended k = EvaluateFunction(*Doc().Formula, defined, CurX);
    Slope = defined ? k : NoValue;
    p.setRenderHint(QPainter::Antialiasing, false);
    const int size = ElementSize;
    if (defined) {
        const long double a = std::atan(static_cast<long double>(k * Mapping.YScale / Mapping.XScale));
        const int r = RoundEven(std::cos(a) * size), s = RoundEven(std::sin(a) * size);
        if (ArrowMode) {
            // The arrow head is a triangle with its base through the point. At size 12 and slope 0
            // the tip lies 16 pixels to the right, the base corners 4 pixels above and below, and
            // the tail runs 8 pixels back. Reversing changes both signs and so turns the whole
            // figure.
            int r2 = (4 * r) / 3, s2 = (4 * s) / 3;
            if (Reverse) {
                r2 = -r2;
                s2 = -s2;
            }
            const QPoint pts[4] = {px, px + QPoint(s2 / 4, -r2 / 4), px + QPoint(r2, s2), px + QPoint(-s2 / 4, r2 / 4)};
            p.setPen(Qt::black);
            p.setBrush(Qt::yellow);
            p.drawPolygon(pts, 4);
            // The tail is left out in hand mode, where the element follows the mouse.
            if (!HandAction->isChecked())
                p.drawLine(px, px - QPoint(r2 / 2, s2 / 2));
        } else {
            p.setPen(Qt::black);
            p.drawLine(px - QPoint(r, s), px + QPoint(r, s));
            p.setBrush(Qt::black);
            const int rad = size / 4;
            p.drawEllipse(px, rad, rad);
        }
    } else {
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        const int rad = size / 3;
        p.drawEllipse(px, rad, rad);
    }
    showPointFields();
}

int Tdvform::PointDigits() const
{
    return DecimalsAction && DecimalsAction->isChecked() ? 8 : 4;
}

void Tdvform::showPointFields()
{
    const int digits = PointDigits();
    const bool wasReady = Ready;
    // Ready is lowered while the fields are written and then put back as it was, since prepareform
    // can be in the middle of its own filling.
    Ready = false;
    // Text just typed is left alone for this one refresh; the next one writes the formatted
    // values. The slope below is refreshed in both cases.
    if (editsTyped_) {
        editsTyped_ = false;
    } else if (ElementVisible) {
        numberedit2->setText(FormatValue(digits, CurX));
        numberedit3->setText(FormatValue(digits, CurY));
    }
    if (ElementVisible && Slope < NoValue)
        numberedit4->setText(FormatValue(digits, Slope));
    else
        numberedit4->clear();
    Ready = wasReady;
}

void Tdvform::updatescherm()
{
    // Starting from a fresh copy of Base wipes the previous element and rectangle. That makes
    // moving them cheap: the field and the curves are not calculated again.
    PaintBox1->ShowBase();
    QPainter p(&PaintBox1->Screen);
    drawLineElement(p);
    p.end();
    ShowZoomRectangle(*PaintBox1, ZoomRect);
    PaintBox1->update();
}

// The letter chooses what goes: s the solutions, h the hand segments, a both. Overlays and the
// equation stay.
void Tdvform::schoon(QChar what)
{
    if (what == 's' || what == 'a')
        Solutions.clear();
    if (what == 'h' || what == 'a')
        HandSegments.clear();
    Label1->setText(QStringLiteral("..."));
    Label2->setText(QStringLiteral("Aantal stappen"));
    rebuildscherm();
}

void Tdvform::origineel()
{
    // Only the window's view is set back; the ranges in the document's axes are not written here.
    View = OriginalTopicView(*Doc().Axes);
    rebuildscherm();
}

void Tdvform::maakvierkant()
{
    EqualUnitYRange(View, PaintBox1->width(), PaintBox1->height(), ScreenAspectRatio(), false);
    rebuildscherm();
}

void Tdvform::Zoom(bool out)
{
    // A false result means there is no new view to draw, so Base is kept and only the screen is
    // refreshed.
    if (!ZoomDiffEqView(ZoomRect, View, Mapping, *PaintBox1, out)) {
        updatescherm();
        return;
    }
    const TTickList& ht = Doc().Axes->HorzTicks;
    const TTickList& vt = Doc().Axes->VertTicks;
    if (!ht.empty() && !vt.empty()) {
        CurX = ht[ht.size() / 2].Value;
        CurY = vt[vt.size() / 2].Value;
    }
    rebuildscherm();
}

// Handles a press in fixed order: ignore it within the guard time, stop a busy run, start a drag,
// use or drop a zoom rectangle, and only then choose a point or lay a hand segment. A press that
// stops a run still goes on to the later steps.
void Tdvform::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
    if (ClickGuard.isValid() && now < ClickGuard)
        return;
    if (Run.Busy())
        RunControl->Stop();
    // Ctrl with any button counts as a right click. Inside a rectangle that means zooming out; in
    // hand mode it lays no segment.
    const bool right = button == Qt::RightButton || (modifiers & Qt::ControlModifier);
    if (sleepbutton->isChecked()) {
        ZoomRect.First = pos;
        mouseDown_ = true;
        return;
    }
    if (ZoomRect.Active) {
        if (ZoomRect.Contains(pos)) {
            Zoom(right);
            return;
        }
        ZoomRect.Cancel();
    }
    // Both corners start at the press, so a click without movement spans nothing, while dragging
    // lets MoveTo shift the second corner.
    ZoomRect.First = pos;
    ZoomRect.Second = pos;
    mouseDown_ = true;
    const Extended x = Mapping.XUnitsPerPixel * pos.x() + Mapping.XAtLeftEdge;
    const Extended y = Mapping.YUnitsPerPixel * pos.y() + Mapping.YAtTopEdge;
    if (HandAction->isChecked()) {
        layHandSegment(pos, x, y, right);
    } else {
        CurX = x;
        CurY = y;
        ElementVisible = true;
    }
    updatescherm();
}

void Tdvform::layHandSegment(QPoint pos, Extended x, Extended y, bool right)
{
    if (right || !FormulaUsable())
        return;
    ThirdVariableValue = y;
    bool defined = false;
    const Extended k = EvaluateFunction(*Doc().Formula, defined, x);
    if (!defined)
        return;
    ElementVisible = false;
    updatescherm();
    const long double a = std::atan(static_cast<long double>(k * Mapping.YScale / Mapping.XScale));
    int dx = RoundEven(std::cos(a) * (ElementSize - 1)), dy = RoundEven(std::sin(a) * (ElementSize - 1));
    if (Reverse) {
        dx = -dx;
        dy = -dy;
    }
    // With the arrow the line runs from the point one way; as a segment it runs both ways. At size
    // 16 and slope 0, dx is 15, so the line covers 15 or 30 pixels.
    const QPoint from = RadioButton1->isChecked() ? pos : pos - QPoint(dx, dy);
    const QPoint to = pos + QPoint(dx, dy);
    // Drawn straight on Base, which saves a full rebuild. The stored values come from the same
    // rounded pixel ends, so the next rebuild puts the line back in this place.
    QPainter p(&PaintBox1->Base);
    p.setPen(QPen(QColor(0, 128, 0), 1));
    p.drawLine(from, to);
    p.end();
    const auto world = [this](QPoint q) {
        return std::pair<Extended, Extended>{Mapping.XUnitsPerPixel * q.x() + Mapping.XAtLeftEdge,
            Mapping.YUnitsPerPixel * q.y() + Mapping.YAtTopEdge};
    };
    const auto [x1, y1] = world(from);
    const auto [x2, y2] = world(to);
    HandSegments.push_back(tmypoint{x1, y1, x2, y2});
    ElementVisible = true;
    CurX = x;
    CurY = y;
    ArrowMode = RadioButton1->isChecked();
}

void Tdvform::MoveTo(QPoint pos, Qt::MouseButtons buttons)
{
    const bool down = buttons & (Qt::LeftButton | Qt::RightButton);
    // A button that is no longer down ends the drag even if its release was not reported to the
    // picture.
    if (!down)
        mouseDown_ = false;
    // In hand mode the element follows the mouse without a button, which shows the slope before a
    // segment is laid. A visible zoom rectangle or a busy run suspends this.
    if (HandAction->isChecked() && !Run.Busy() && !down && !ZoomRect.Active) {
        CurX = Mapping.XUnitsPerPixel * pos.x() + Mapping.XAtLeftEdge;
        CurY = Mapping.YUnitsPerPixel * pos.y() + Mapping.YAtTopEdge;
        ArrowMode = RadioButton1->isChecked();
        ElementVisible = true;
        updatescherm();
        return;
    }
    if (!down || !mouseDown_ || Run.Busy())
        return;
    if (sleepbutton->isChecked()) {
        // The view moves by the distance since the previous event, so First must advance each
        // time; otherwise the earlier movement would be added again.
        PanView(View, pos.x() - ZoomRect.First.x(), pos.y() - ZoomRect.First.y(), Mapping);
        ZoomRect.First = pos;
        rebuildscherm();
        return;
    }
    ZoomRect.MoveTo(pos);
    updatescherm();
}

void Tdvform::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, Startbutton, CheckBox1,
             numberedit2, numberedit3, sleepbutton, SpeedButton4, Speedzoomuit21, formule1, asbutton, BitBtn11})
        w->setEnabled(!running);
    // After a run the reverse button returns only in arrow mode, the same condition modeChanged
    // keeps.
    SpeedButton22->setEnabled(!running && RadioButton1->isChecked());
    for (QAction* a : RunLockedMenus)
        a->setEnabled(!running);
}

// Starts from CurX and CurY, both ways when the segment is chosen and otherwise in the direction
// of Reverse. A false result means that no steps may follow: there is no usable formula, or the
// start was refused with a message.
bool Tdvform::startoplossen()
{
    if (!FormulaUsable())
        return false;
    const TStepSettings s{geefmethode(), Step, Methods.XOnly()};
    if (!Run.Start(FormulaSlope(*Doc().Formula), s, CurX, CurY, Reverse, RadioButton2->isChecked())) {
        ShowMessageDialog(DiffEqMessage::OtherStart, QString(), mtWarning, {mbOK});
        return false;
    }
    setRunning(true);
    Label2->setText(QStringLiteral("Aantal stappen"));
    Label1->setText(QStringLiteral(" 0 "));
    ElementVisible = false;
    ZoomRect.Cancel();
    RunSegmentsDrawn = 0;
    updatescherm();
    return true;
}

void Tdvform::StartClick()
{
    // Both states are tested, because the solution and the controller that drives it are separate
    // objects.
    if (Run.Busy() || RunControl->Running())
        return;
    if (startoplossen())
        RunControl->Start();
    else
        sluitenoplossen();
}

// Takes one step and draws its pieces straight on Base, so the curve grows without a rebuild.
// Either direction may have no piece. The result is false when there is no run or the derivative
// fails, and that must end the run.
bool Tdvform::volgendestap()
{
    if (!Run.Busy())
        return false;
    const TSolutionRun::StepOutcome out = Run.Step();
    const QColor colour = RunColours[std::clamp(geefmethode(), 0, 2)];
    QPainter p(&PaintBox1->Base);
    p.setPen(QPen(colour, 1));
    for (const auto& piece : {out.forward, out.backward}) {
        if (piece) {
            p.drawLine(PixelOf(piece->x0, piece->y0), PixelOf(piece->x1, piece->y1));
            ++RunSegmentsDrawn;
        }
    }
    p.end();
    // The arrow travels at the head of the curve and turns with the direction of x. This
    // overwrites CurX, CurY and Reverse, so sluitenoplossen takes the start data from Run instead.
    if (ArrowMode && Run.Forward().alive) {
        CurX = Run.Forward().x;
        CurY = Run.Forward().y;
        Reverse = !Run.Forward().xUp;
        ElementVisible = true;
    }
    Label1->setText(QStringLiteral(" %1 ").arg(Run.Count()));
    updatescherm();
    if (out.ended) {
        ShowMessageDialog(DiffEqMessage::NoDerivative, QString(), mtWarning, {mbOK});
        return false;
    }
    return true;
}

void Tdvform::sluitenoplossen()
{
    // Works in two passes: with the controller running, Stop calls this method again through
    // OnStop, and that second call does the storing. Going on here after Stop would finish the run
    // twice.
    if (RunControl->Running()) {
        RunControl->Stop(); // comes back here through OnStop
        return;
    }
    if (Run.Busy()) {
        // The start data is read before Finish, which closes the run. If Finish gives no record,
        // nothing is added to the list.
        const bool reversed = Run.StartReversed();
        const Extended x = Run.StartX(), y = Run.StartY();
        if (auto record = Run.Finish())
            Solutions.push_back(*record);
        // The point returns to the start with its direction turned round, so a second Start in
        // arrow mode draws the other half of the same solution.
        Reverse = !reversed;
        CurX = x;
        CurY = y;
        ElementVisible = true;
    }
    setRunning(false);
    rebuildscherm();
}

QImage Tdvform::PrintPicture() const
{
    return PaintBox1->Picture(true);
}

// Gathers the state that lives in the window until a save. The method is missing here because
// SetMethod has already stored it. Fresh becomes false so that a later prepareform keeps the start
// point and direction.
void Tdvform::verzameldata()
{
    tdvobject& d = Doc();
    d.ArrowMode = RadioButton1->isChecked();
    d.StartX = CurX;
    d.StartY = CurY;
    d.Fresh = false;
    d.Step = Step;
    d.BestXOrY = Methods.XOnly() ? 0 : 1;
    d.Reversed = Reverse;
}

void Tdvform::OpenClick()
{
    if (!OpenDiffEqFromWindow(CurrentDiffEqDocument, FirstOrderFileName, FirstOrderFiles, this, &tdvobject::CreateFromFile))
        return;
    prepareform();
    // Solutions and hand segments belong to the previous equation, so they are removed once the
    // new document is in the window.
    schoon('a');
}

void Tdvform::SaveClick()
{
    save(false);
}

void Tdvform::SaveAsClick()
{
    save(true);
}

void Tdvform::save(bool askName)
{
    // The state is gathered before writing, so the file gets the current point, step and
    // direction. The caption changes only when the save succeeded.
    verzameldata();
    if (SaveDiffEqFromWindow(FirstOrderFileName, FirstOrderFiles, this, askName, [](const QString& p) { return Doc().SaveToFile(p); },
            [](const QString& path) { return QFileInfo(path).fileName(); }))
        geefcaption();
}

// The dialog works on the current document itself, so a busy run is ended first and a copy is kept
// to put back on any result other than OK.
void Tdvform::definedv()
{
    if (Run.Busy())
        sluitenoplossen();
    verdwijneditor();
    const QString oldHorz = Doc().Axes->HorzName;
    auto copy = tdvobject::CreateCopy(Doc());
    Tdefdvform dialog(this);
    dialog.MainMenuAction->setText(QStringLiteral("Sluit"));
    dialog.preparerenform();
    if (dialog.ShowModal() == mrOk) {
        Doc().Fresh = true;
        // The extra function and curve were made for the old horizontal variable; after a change
        // from x to t, for instance, they no longer fit the plane and are dropped.
        if (Doc().Axes->HorzName != oldHorz) {
            Doc().ExtraFunction.reset();
            Doc().ExtraCurve.reset();
        }
        Solutions.clear();
        HandSegments.clear();
        prepareform();
        View = TViewBounds{Doc().Axes->XMin, Doc().Axes->XMax, Doc().Axes->YMin, Doc().Axes->YMax};
        rebuildscherm();
    } else {
        CurrentDiffEqDocument = std::move(copy);
    }
    showeditor();
    // PressAt ignores presses for the next 86 milliseconds, so a click left over from closing the
    // dialog does not move the start point.
    ClickGuard = (Clock ? Clock() : QDateTime::currentDateTime()).addMSecs(86);
}

void OpenDiffEqTopic()
{
    // The steps below hold this copy by reference, so they may be used only while this function is
    // running.
    std::unique_ptr<tdvobject> copy;
    TDocumentTopicSteps steps;
    steps.ensureDocument = [] { Doc(); };
    steps.complete = [] { return Doc().Complete; };
    steps.resultWindow = [] {
        auto* w = new Tdvform();
        w->prepform();
        w->prepareform();
        return static_cast<TshoweditForm*>(w);
    };
    steps.beforeDialog = [&copy] {
        // The copy is made before the names change, so cancelling also brings back the old ones.
        // In the dialog y is the third variable, as the evaluation expects, and the vertical name
        // is cleared so that it does not claim the same letter; afterwards it becomes y again.
        copy = tdvobject::CreateCopy(Doc());
        Doc().Axes->VertName.clear();
        Doc().Axes->ThirdName = QStringLiteral("y");
    };
    steps.definitionDialog = [] {
        auto* d = new Tdefdvform();
        d->preparerenform();
        return static_cast<QDialog*>(d);
    };
    steps.cancelled = [&copy] {
        if (copy)
            CurrentDiffEqDocument = std::move(copy);
    };
    steps.afterwards = [] { Doc().Axes->VertName = QStringLiteral("y"); };
    OpenDocumentTopic(steps);
}

namespace {
// A static object, so the topic is registered while the program starts, before any window asks for
// it.
const TTopicRegistration registration(tcDiffEq, [](TTopicCode) { OpenDiffEqTopic(); });
} // namespace
