/*
 * Draws the solutions of a system of two first-order equations in four panes at once: x-y, t-x,
 * t-y and an oblique view of all three variables. The current document holds formulas, start and
 * ranges; prepareform compiles the formulas and copies the ranges into the views, and
 * rebuildscherm draws the axes and replays the recorded curves into the base layers. A run goes
 * from startoplossen through repeated calls of volgendestap to sluitenoplossen, moving the
 * document's start values along and putting them back at the end. toonpositie then shows the base
 * layers with the direction markers on top.
 */
#include "analysis/lindvform.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/defdv.h"
#include "analysis/deflindv.h"
#include "analysis/dvform.h"
#include "analysis/dvwindow.h"
#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numberedit.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"

namespace {
// Makes the document at first use, so the result is always valid. A reference kept from it dangles
// once the global is given another document, as on Cancel in definedv.
tlindvobject& Doc()
{
    if (!CurrentDiffEqSystemDocument)
        CurrentDiffEqSystemDocument = tlindvobject::Create();
    return *CurrentDiffEqSystemDocument;
}

const QColor CurveRed(255, 0, 0);
const QColor Maroon(128, 0, 0);

TPlotView* Pane(QWidget* parent)
{
    auto* v = new TPlotView(parent);
    v->setMinimumSize(50, 50);
    return v;
}

QPoint PixelOf(const TAxesMapping& m, Extended x, Extended y)
{
    return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
}

// The display of a formula headed by dx/dt = or dy/dt =.
void ShowEquation(Tformule* display, const tfunctie* f, const QString& top)
{
    if (!f)
        return;
    // The heading goes into a copy: inserted into the document's own formula it would become part
    // of the equation, and each call would add another.
    auto shown = tfunctie::CreateCopy(*f);
    if (shown->Tree)
        shown->Tree->Insert(0, MakeFractionEqualsNode(top, QStringLiteral("dt")));
    display->SetFunction(std::move(shown));
    display->UpdateLayout();
    display->setMinimumSize(display->sizeHint());
}
} // namespace

Tlindvform::Tlindvform(QWidget* parent) : TTopicForm(HelpContextSystem, parent)
{
    setObjectName(QStringLiteral("lindvform"));
    SpeedButton22 = AddToolButton(QStringLiteral("Richting"), QStringLiteral("Richting"), [this] {
        // Allowed during a run as well: the running curve keeps the direction stored in its
        // record, and the new one counts from the next start.
        Doc().Forward = !Doc().Forward;
        toonpositie(true);
    });
    SpeedButton8 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { AxesClick(); });
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartClick(); });
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), {});
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), {});
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), {});
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { schoon(); });
    BitBtn11 = AddToolButton(QStringLiteral("D.V."), QStringLiteral("Differenentiaalvergelijking"), [this] { definedv(); });

    RunControl = new TRunController(RunIntervals::System, this);
    // The controller calls volgendestap for each step, and its result tells whether the run goes
    // on. However a run stops, OnStop leads to sluitenoplossen, which restores the start.
    RunControl->Step = [this] { return volgendestap(); };
    RunControl->OnStop = [this] { sluitenoplossen(); };
    RunControl->Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    RunControl->WatchActivation(this);

    auto* outer = new QSplitter(Qt::Horizontal, this);
    Splitter = new QSplitter(Qt::Vertical, outer);
    TopRow = new QSplitter(Qt::Horizontal, Splitter);
    BottomRow = new QSplitter(Qt::Horizontal, Splitter);
    PaintBox2 = Pane(TopRow);
    PaintBox1 = Pane(TopRow);
    PaintBox3 = Pane(BottomRow);
    PaintBox4 = Pane(BottomRow);
    for (QSplitter* s : {Splitter, TopRow, BottomRow}) {
        s->setChildrenCollapsible(false);
        // The splitter divides its real size in proportion to these numbers, so equal values give
        // equal halves.
        s->setSizes({1000, 1000});
    }
    // A resize of the window resizes all four panes in one layout pass: one rebuild
    // (queued, or at the first paint of a pane that comes before it) serves them all.
    for (TPlotView* v : {PaintBox1, PaintBox2, PaintBox3, PaintBox4}) {
        v->OnResize = [this] { scheduleRebuild(); };
        // The filter lets eventFilter see a paint before the pane handles it.
        v->installEventFilter(this);
    }

    auto* panel = new QWidget(outer);
    panel->setMinimumWidth(180);
    auto* col = new QVBoxLayout(panel);
    auto* method = new QGroupBox(QStringLiteral("Methode"), panel);
    auto* mcol = new QVBoxLayout(method);
    Label1 = new QLabel(QStringLiteral("Euler"), method);
    Label4 = new QLabel(QStringLiteral("Rekenstap"), method);
    mcol->addWidget(Label1);
    mcol->addWidget(Label4);
    col->addWidget(method);
    auto* grid = new QGridLayout;
    tnumberedit3 = new tnumberedit(panel);
    tnumberedit1 = new tnumberedit(panel);
    tnumberedit2 = new tnumberedit(panel);
    const std::pair<const char*, tnumberedit*> rows[3] = {{"t :", tnumberedit3}, {"x :", tnumberedit1}, {"y :", tnumberedit2}};
    for (int i = 0; i < 3; ++i) {
        rows[i].second->SetIncrement(0.1L);
        rows[i].second->setTospin(true);
        grid->addWidget(new QLabel(QString::fromLatin1(rows[i].first), panel), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    col->addLayout(grid);
    // textEdited comes from typing and not from setText, which keeps text set by the program from
    // being taken for input.
    connect(tnumberedit3, &QLineEdit::textEdited, this, [this] { fieldTyped(tnumberedit3, Doc().TStart, Doc().TStartText); });
    connect(tnumberedit1, &QLineEdit::textEdited, this, [this] { fieldTyped(tnumberedit1, Doc().XStart, Doc().XStartText); });
    connect(tnumberedit2, &QLineEdit::textEdited, this, [this] { fieldTyped(tnumberedit2, Doc().YStart, Doc().YStartText); });
    formule1 = new Tformule(panel);
    formule2 = new Tformule(panel);
    for (Tformule* f : {formule1, formule2}) {
        f->setKanchange(false);
        f->ondblclick = [this](Tformule&) {
            if (!RunControl->Running())
                definedv();
        };
        col->addWidget(f);
    }
    col->addStretch(1);
    outer->addWidget(panel);
    outer->setStretchFactor(0, 1);
    setCentralWidget(outer);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    file->addAction(QStringLiteral("&Openen..."), this, [this] { OpenClick(); });
    file->addAction(QStringLiteral("O&pslaan"), this, [this] { SaveClick(); });
    file->addAction(QStringLiteral("opslaan &Als..."), this, [this] { SaveAsClick(); });
    file->addAction(QStringLiteral("&Print"), this, [this] { PrintWindow(); });
    file->addAction(QStringLiteral("&Hoofdmenu"), this, [this] {
        // Ending the run first puts the start values back in the document, which lives on after
        // the window.
        sluitenoplossen();
        close();
    });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Help"), this, [this] { ShowHelp(); });

    // These axes belong to the window and serve the two time panes; the x-y pane uses the axes of
    // the document. They are made last, and rebuildscherm takes their absence as a sign that the
    // window is not ready.
    XTAxes = t_assen::Create();
    XTAxes->HorzName = QStringLiteral("t");
    XTAxes->VertName = QStringLiteral("x");
    YTAxes = t_assen::Create();
    YTAxes->HorzName = QStringLiteral("t");
    YTAxes->VertName = QStringLiteral("y");
    for (ttriangle* m : {&Markers.Phase, &Markers.XT, &Markers.YT, &Markers.Oblique})
        m->Size = fontMetrics().height() + fontMetrics().leading();
    geefcaption();
}

Tlindvform::~Tlindvform()
{
    // The run controller, a child, outlives these fields; the deactivation a closing
    // window gets must not stop a run through them.
    RunControl->WatchActivation(nullptr);
}

// Guards formulas(), which dereferences both formulas without a test. Code that evaluates or
// replays asks this first.
bool Tlindvform::usable() const
{
    const tlindvobject& d = Doc();
    return d.FormulaX && d.FormulaY && d.FormulaX->Compiled.HasCode() && d.FormulaY->Compiled.HasCode();
}

TSystemFunction Tlindvform::formulas() const
{
    return SystemFormulas(*Doc().FormulaX, *Doc().FormulaY);
}

// Brings the window in line with the document, after opening as well as after a dialog. Compiling
// has to come before rebuildscherm, since usable() is false for a formula without code and the
// curves would be left out.
void Tlindvform::prepareform()
{
    PrepareFrame();
    tlindvobject& d = Doc();
    // Formulas read from a file are compiled here, with the names the step evaluates.
    for (tfunctie* f : {d.FormulaX.get(), d.FormulaY.get()})
        if (f)
            CompileSystemFormula(*f);
    PhaseView = TViewBounds{d.Axes->XMin, d.Axes->XMax, d.Axes->YMin, d.Axes->YMax};
    Label1->setText(MethodCaption(d.Method));
    Label4->setText(StepCaption(d.StepText));
    ShowEquation(formule1, d.FormulaX.get(), QStringLiteral("dx"));
    ShowEquation(formule2, d.FormulaY.get(), QStringLiteral("dy"));
    tnumberedit3->SetExpressionText(d.TStartText);
    tnumberedit1->SetExpressionText(d.XStartText);
    tnumberedit2->SetExpressionText(d.YStartText);
    // Both time panes have t across and borrow their vertical range from the x-y axes. With t from
    // 0 to 10, x from -5 to 5 and y from -2 to 2, the t-x pane spans 0..10 by -5..5 and the t-y
    // pane 0..10 by -2..2.
    XTView = TViewBounds{d.TFrom, d.TTo, d.Axes->XMin, d.Axes->XMax};
    YTView = TViewBounds{d.TFrom, d.TTo, d.Axes->YMin, d.Axes->YMax};
    d.Axes->VertName = QStringLiteral("y");
    rebuildscherm();
    geefcaption();
}

void Tlindvform::geefcaption()
{
    QString c = CaptionPrefix + QStringLiteral("Simultane differentiaalvergelijkingen");
    if (!Doc().FileName.isEmpty())
        c += QStringLiteral(" | ") + Doc().FileName;
    setWindowTitle(c);
}

// Redraws the four base layers without curves and renews the mappings. The layers get their size
// first, because both the painters and the mappings work with their width and height.
void Tlindvform::drawPanes()
{
    tlindvobject& d = Doc();
    for (TPlotView* v : {PaintBox1, PaintBox2, PaintBox3, PaintBox4})
        v->ResizeLayers();
    {
        // The blocks end each painter early: a layer takes one painter at a time, and the curves
        // and drop lines open new ones on the same layers.
        QPainter p(&PaintBox4->Base);
        DrawAxesPane(p, PaintBox4->Base.width(), PaintBox4->Base.height(), *d.Axes, PhaseView,
            QStringLiteral("x-y"), PhaseMapping, PhasePlacement);
    }
    {
        QPainter p(&PaintBox2->Base);
        DrawTimePane(p, PaintBox2->Base.width(), PaintBox2->Base.height(), *XTAxes, XTView, QStringLiteral("t-x"),
            d.TTo > 0 && d.Axes->XMax > 0, XTMapping, XTPlacement);
    }
    {
        QPainter p(&PaintBox3->Base);
        DrawAxesPane(p, PaintBox3->Base.width(), PaintBox3->Base.height(), *YTAxes, YTView, QStringLiteral("t-y"),
            YTMapping, YTPlacement);
    }
    ObliqueMap = ObliqueMapping(d, PaintBox1->Base.width(), PaintBox1->Base.height());
    {
        QPainter p(&PaintBox1->Base);
        DrawObliquePane(p, PaintBox1->Base.width(), PaintBox1->Base.height(), d, ObliqueMap);
    }
    // The markers keep copies of the mappings, so these are handed over after the drawing has
    // filled them; otherwise the markers would stand at places of the former size or range.
    Markers.Phase.Mapping = PhaseMapping;
    Markers.XT.Mapping = XTMapping;
    Markers.YT.Mapping = YTMapping;
    Markers.Oblique.Mapping = ObliqueMap;
}

bool Tlindvform::stepAndDraw(TSystemPoint& s, int method, Extended h, TPanePainters& p)
{
    // SystemStep overwrites the point, so the beginning of the line is saved first. On failure the
    // point is unchanged and nothing is drawn.
    const TSystemPoint old = s;
    if (!SystemStep(formulas(), method, h, s))
        return false;
    drawStep(pixelsOf(old), pixelsOf(s), p);
    return true;
}

// One point of the solution as a pixel in each pane. The fifth is its shadow in the oblique view,
// the same t and x with y = 0. Replays use the end of one step as the beginning of the next, so a
// point is converted once.
Tlindvform::TStepPixels Tlindvform::pixelsOf(const TSystemPoint& s) const
{
    return {PixelOf(PhaseMapping, s.x, s.y), PixelOf(XTMapping, s.t, s.x), PixelOf(YTMapping, s.t, s.y),
        ObliquePixel(ObliqueMap, s.t, s.x, s.y), ObliquePixel(ObliqueMap, s.t, s.x, 0)};
}

void Tlindvform::drawStep(const TStepPixels& a, const TStepPixels& b, TPanePainters& p)
{
    static const QPen red(CurveRed, 1), maroon(Maroon, 1);
    p.PhaseLines.Add(QLine(a.Phase, b.Phase), red);
    p.XTLines.Add(QLine(a.XT, b.XT), red);
    p.YTLines.Add(QLine(a.YT, b.YT), red);
    p.ObliqueLines.Add(QLine(a.Oblique, b.Oblique), red);
    p.ObliqueLines.Add(QLine(a.Shadow, b.Shadow), maroon);
}

// Opens painters on all four base layers at once, with a line collector on each. While such an
// object lives no other painter may open on those layers, so keep its scope short.
Tlindvform::TPanePainters::TPanePainters(Tlindvform& w)
    : Phase(&w.PaintBox4->Base), XT(&w.PaintBox2->Base), YT(&w.PaintBox3->Base), Oblique(&w.PaintBox1->Base),
      PhaseLines(Phase), XTLines(XT), YTLines(YT), ObliqueLines(Oblique)
{
    for (QPainter* p : {&Phase, &XT, &YT})
        p->setPen(QPen(CurveRed, 1));
}

// Gathers several resizes into one rebuild: the first sets the flag and queues the call, later
// ones return. The queued call tests the flag again because a paint may have done the work
// already. With `this` as context, Qt drops the call if the window is destroyed first.
void Tlindvform::scheduleRebuild()
{
    if (rebuildPending_)
        return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rebuildPending_)
                rebuildscherm();
        },
        Qt::QueuedConnection);
}

bool Tlindvform::eventFilter(QObject* watched, QEvent* event)
{
    // Rebuilding before the paint goes on keeps a resized pane from showing an old picture. Since
    // rebuildscherm clears the flag at once, a paint it causes does not start another rebuild.
    if (rebuildPending_ && event->type() == QEvent::Paint)
        rebuildscherm();
    return TTopicForm::eventFilter(watched, event);
}

void Tlindvform::rebuildscherm()
{
    rebuildPending_ = false;
    if (!PaintBox1 || !Doc().Axes || !XTAxes)
        return;
    ++Rebuilds;
    drawPanes();
    ReplayedSteps = 0;
    if (usable()) {
        // Replays count apart from the run: they never touch the document, the running
        // record or the controls, and one that fails or passes the end stops quietly.
        const Extended end = Doc().TTo;
        const TSystemFunction fg = formulas();
        TPanePainters painters(*this);
        for (tlinsolve& r : Solutions) {
            // The computed points are kept with the record, so a resize merely converts them to
            // new pixels. They are computed again when the step count has grown, as during a run,
            // or when the end of t has moved. The formulas are not compared: whoever changes them
            // must clear Solutions.
            if (r.PointsSteps != r.steps || r.PointsEnd != end) {
                r.Points.assign(1, TSystemPoint{r.t, r.x, r.y});
                TSystemPoint s = r.Points.front();
                const Extended h = r.forward ? r.step : -r.step;
                for (int i = 0; i < r.steps; ++i) {
                    if (!SystemStep(fg, r.method, h, s))
                        break;
                    r.Points.push_back(s);
                    // The test follows the push, so the step that crosses the end is still drawn,
                    // as in the run itself. From t = 0 with step 0.3 and end 1 the last point is
                    // at 1.2. With a negative h, t moves away from the end and the step count is
                    // what stops the loop.
                    if (s.t > end)
                        break;
                }
                r.PointsSteps = r.steps;
                r.PointsEnd = end;
            }
            TStepPixels last = pixelsOf(r.Points.front());
            for (std::size_t i = 1; i < r.Points.size(); ++i) {
                const TStepPixels next = pixelsOf(r.Points[i]);
                drawStep(last, next, painters);
                last = next;
            }
            // The first point is the start, so n points stand for n - 1 steps.
            ReplayedSteps += int(r.Points.size()) - 1;
        }
    }
    // The drawing so far is in the base layers; this brings it to the screen and sets the markers
    // on it.
    toonpositie(true);
}

void Tlindvform::updatescherm()
{
    toonpositie(true);
}

// Places the markers at the document's start point, turned by the slopes there. With updateScreen
// false they are placed but not drawn. Without usable formulas the panes show their base layers,
// free of markers.
void Tlindvform::toonpositie(bool updateScreen)
{
    if (!usable()) {
        for (TPlotView* v : {PaintBox1, PaintBox2, PaintBox3, PaintBox4})
            v->ShowBase();
        return;
    }
    const tlindvobject& d = Doc();
    ThirdVariableValue = d.XStart;
    FourthVariableValue = d.YStart;
    bool fOk = false, gOk = false;
    const Extended f0 = EvaluateFunction(*d.FormulaX, fOk, d.TStart);
    // Set again for the second formula, so that it does not depend on what the first evaluation
    // left in these globals.
    ThirdVariableValue = d.XStart;
    FourthVariableValue = d.YStart;
    const Extended g0 = EvaluateFunction(*d.FormulaY, gOk, d.TStart);
    PlaceSystemMarkers(Markers, d, fOk, f0, gOk, g0);
    if (!updateScreen)
        return;
    const std::pair<TPlotView*, ttriangle*> panes[4] = {
        {PaintBox1, &Markers.Oblique}, {PaintBox2, &Markers.XT}, {PaintBox3, &Markers.YT}, {PaintBox4, &Markers.Phase}};
    for (const auto& [view, marker] : panes) {
        // The marker is painted on the screen layer after a new copy of the base, so the one drawn
        // before disappears and the curves below stay whole.
        view->ShowBase();
        QPainter p(&view->Screen);
        marker->Draw(p);
    }
    // The drop lines go into the back buffer: they show from the next copy on and stay
    // until the next full redraw.
    QPainter p(&PaintBox1->Base);
    p.setPen(QPen(Maroon, 1));
    // From the point straight down to y = 0, then across to the t axis: for (2, 3, 4) the lines
    // run through (2, 3, 0) to (2, 0, 0).
    const QPoint top = ObliquePixel(ObliqueMap, d.TStart, d.XStart, d.YStart);
    const QPoint floor = ObliquePixel(ObliqueMap, d.TStart, d.XStart, 0);
    p.drawLine(top, floor);
    p.drawLine(floor, ObliquePixel(ObliqueMap, d.TStart, 0, 0));
}

// Takes over a start value while it is being typed. Text that is blank or not yet a correct
// expression leaves the document and the markers at the last good value.
void Tlindvform::fieldTyped(tnumberedit* e, Extended& target, QString& text)
{
    e->Evaluate();
    if (!e->correct || e->IsBlank())
        return;
    target = e->value;
    // The text goes with the value: a saved file opens with the start the pupil typed.
    text = e->text();
    toonpositie(true);
}

void Tlindvform::schoon()
{
    // The run has to end before the records go: runRecord_ is an index into Solutions, and
    // volgendestap would use it on an empty list.
    if (RunControl->Running())
        sluitenoplossen();
    Solutions.clear();
    rebuildscherm();
}

// Locks what would change the start, the axes or the equation during a run. The stop, pause and
// speed buttons stay out of this list.
void Tlindvform::setRunning(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{tnumberedit1, tnumberedit2, tnumberedit3, Splitter, Startbutton,
             SpeedButton8, BitBtn11})
        w->setEnabled(!running);
}

// Checks everything before changing anything, so a refused start leaves the window as it was.
// Afterwards the record and runPoint_ hold all that the steps need from the start.
bool Tlindvform::startoplossen()
{
    tlindvobject& d = Doc();
    if (!usable())
        return false;
    if (d.Step == 0) {
        ShowMessageDialog(DiffEqMessage::NonZero, QString(), mtWarning, {mbOK});
        return false;
    }
    Extended f0 = 0, g0 = 0;
    // A trial evaluation: when either slope is undefined at the start, no first step is possible.
    if (!formulas()(d.TStart, d.XStart, d.YStart, f0, g0)) {
        ShowMessageDialog(DiffEqMessage::OtherStart, QString(), mtWarning, {mbOK});
        return false;
    }
    // The document's start values move with the run; sluitenoplossen needs these copies to put
    // them back.
    savedX_ = d.XStart;
    savedY_ = d.YStart;
    savedT_ = d.TStart;
    setRunning(true);
    runPoint_ = TSystemPoint{d.TStart, d.XStart, d.YStart};
    // The record takes x, y, t in that order, while TSystemPoint above begins with t. It copies
    // step, method and direction, so later changes in the document do not alter this curve or its
    // replay.
    Solutions.push_back(tlinsolve{d.XStart, d.YStart, d.TStart, d.Step, int(d.Method), 0, d.Forward});
    // An index and not a pointer, because a vector may move its elements when it grows.
    runRecord_ = int(Solutions.size()) - 1;
    return true;
}

void Tlindvform::StartClick()
{
    if (RunControl->Running())
        return;
    // The record must exist before the controller starts, for a step without one returns false.
    if (startoplossen())
        RunControl->Start();
}

// One step of the run: counts it, draws it in all panes, then moves the document's start and the
// number fields to the new point. False means that the run is over, because there is no record,
// the step failed or t has passed the end.
bool Tlindvform::volgendestap()
{
    if (runRecord_ < 0)
        return false;
    tlindvobject& d = Doc();
    tlinsolve& r = Solutions[std::size_t(runRecord_)];
    ++r.steps; // a failed step counts too: its replay ends at the same place
    bool stepped = false;
    {
        // The block closes the painters before toonpositie, which opens its own painter on the
        // base layer of PaintBox1.
        TPanePainters painters(*this);
        stepped = stepAndDraw(runPoint_, r.method, r.forward ? r.step : -r.step, painters);
    }
    if (!stepped) {
        ShowMessageDialog(DiffEqMessage::NoDerivative, QString(), mtWarning, {mbOK});
        return false;
    }
    // toonpositie reads the position from the document, so the point goes there first and the
    // markers travel with the curve.
    d.TStart = runPoint_.t;
    d.XStart = runPoint_.x;
    d.YStart = runPoint_.y;
    toonpositie(true);
    tnumberedit3->SetNumberText(d.TStart);
    tnumberedit1->SetNumberText(d.XStart);
    tnumberedit2->SetNumberText(d.YStart);
    // Reaching the end exactly does not stop the run: with end 1, a point at t = 1 gets one more
    // step.
    return !(runPoint_.t > d.TTo);
}

// Ends a run and tidies up; it may also be called when idle. While running it just stops the
// controller, and the call that returns through OnStop does the work below once.
void Tlindvform::sluitenoplossen()
{
    if (RunControl->Running()) {
        RunControl->Stop(); // comes back here through OnStop
        return;
    }
    // With no record the start values are the user's own and stay untouched. Setting the index to
    // -1 afterwards keeps a second call from writing old saved values over a newer start.
    if (runRecord_ >= 0) {
        tlindvobject& d = Doc();
        d.XStart = savedX_;
        d.YStart = savedY_;
        d.TStart = savedT_;
        tnumberedit3->SetNumberText(d.TStart);
        tnumberedit1->SetNumberText(d.XStart);
        tnumberedit2->SetNumberText(d.YStart);
        runRecord_ = -1;
    }
    setRunning(false);
    toonpositie(true);
}

QImage Tlindvform::ClipboardPicture() const
{
    // The splitter holds the four panes, so the picture leaves out the method, number fields and
    // formulas on the right.
    return Splitter->grab().toImage();
}

QImage Tlindvform::PrintPicture() const
{
    return ClipboardPicture();
}

// The dialog edits the current document itself, so a copy is made beforehand and takes its place
// on any answer but OK.
void Tlindvform::definedv()
{
    sluitenoplossen();
    verdwijneditor();
    // Made after the run has ended; during a run the copy would hold the moving point as its
    // start.
    auto copy = tlindvobject::CreateCopy(Doc());
    Tdeflindvform dialog(this);
    dialog.MainMenuAction->setText(QStringLiteral("Sluit"));
    dialog.prepareformulier();
    if (dialog.ShowModal() == mrOk) {
        // prepareform compiles the new formulas and renews the views; schoon then removes the
        // curves, which belong to the former equations.
        prepareform();
        schoon();
    } else {
        // This destroys the edited document along with its formulas and axes. The curves are kept
        // and drawn again with the restored one.
        CurrentDiffEqSystemDocument = std::move(copy);
        rebuildscherm();
    }
    showeditor();
}

void Tlindvform::AxesClick()
{
    sluitenoplossen();
    Taslindvform dialog(this);
    dialog.brengassen();
    // On Cancel neither the views nor the curves are renewed.
    if (dialog.ShowModal() == mrOk) {
        prepareform();
        schoon();
    }
}

void Tlindvform::OpenClick()
{
    if (!OpenDiffEqFromWindow(CurrentDiffEqSystemDocument, SystemFileName, SystemFiles, this, &tlindvobject::CreateFromFile))
        return;
    // Cleared before prepareform, whose rebuild would otherwise draw the curves of the former
    // document over the new axes.
    Solutions.clear();
    prepareform();
}

void Tlindvform::SaveClick()
{
    save(false);
}

void Tlindvform::SaveAsClick()
{
    save(true);
}

void Tlindvform::save(bool askName)
{
    // The title shows the file name, so it is renewed after a successful save, which may have
    // given the document another name.
    if (SaveDiffEqFromWindow(SystemFileName, SystemFiles, this, askName, [](const QString& p) { return Doc().SaveToFile(p); },
            [](const QString& path) { return path; }))
        geefcaption();
}

void OpenDiffEqSystemTopic()
{
    OpenDiffEqDocumentTopic<tlindvobject, Tlindvform, Tdeflindvform>(CurrentDiffEqSystemDocument, &Tdeflindvform::prepareformulier, QSize(900, 650));
}

namespace {
// The constructor of this static object registers the topic at program start, so the shell can
// open the window by its code without a direct call from elsewhere.
const TTopicRegistration registration(tcDiffEqSystem, [](TTopicCode) { OpenDiffEqSystemTopic(); });
} // namespace
