/*
 * Drives the window for second-order differential equations: it takes a start x, y and y' from the
 * fields or the mouse, steps a solution curve from there and redraws earlier curves. The equation,
 * axes and start live in the current document; the window holds the view, the mapping to pixels
 * and a record of each curve. prepareform loads a document, rebuildscherm paints axes, overlays
 * and curves, and updatescherm lays the marker and zoom rectangle over them. A run goes from
 * startoplossen through repeated volgendestap calls to sluitenoplossen, which restores the start.
 */
#include "analysis/secdvform.h"

#include <cmath>

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/defdv.h"
#include "analysis/dvform.h"
#include "analysis/dvoverlay.h"
#include "analysis/dvwindow.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"

namespace {

// Makes a document when there is none, so callers need no null check. OpenClick and definedv can
// replace the document, so a reference from here must not be kept across them.
tsecdvobject& Doc()
{
    if (!CurrentSecondOrderDocument)
        CurrentSecondOrderDocument = tsecdvobject::Create();
    return *CurrentSecondOrderDocument;
}

// True only with a formula that has compiled code; stepping, replaying and the y'' field depend on
// this test.
bool FormulaUsable()
{
    return Doc().Formula && Doc().Formula->Compiled.HasCode();
}

} // namespace

Tsecdvform::Tsecdvform(QWidget* parent) : TTopicForm(HelpContextSecondOrder, parent)
{
    setObjectName(QStringLiteral("secdvform"));
    asbutton = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] {
        std::unique_ptr<t_assen> edited;
        bool accepted = false, namesChanged = false;
        EditAxes(nullptr, false, false, *Doc().Axes, edited, accepted, namesChanged, this);
        // A change of axis names alone also counts. prepareform then takes the view from the new
        // axes and resets the start point.
        if ((accepted || namesChanged) && edited) {
            Doc().Axes = std::move(edited);
            prepareform();
            rebuildscherm();
        }
    });
    SpeedButton4 = AddToolButton(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { Zoom(false); });
    Speedzoomuit21 = AddToolButton(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { Zoom(true); });
    sleepbutton = AddToolButton(QStringLiteral("Slepen"), QStringLiteral("Slepen grafiek"), [this] {
        // Dragging and the zoom rectangle share ZoomRect.First as their anchor, so a waiting
        // rectangle is dropped when drag mode goes on.
        if (sleepbutton->isChecked()) {
            ZoomRect.Cancel();
            updatescherm();
        }
    }, true);
    Vierkantbutton = AddToolButton(QStringLiteral("Vierkant"), QStringLiteral("Orthonormaal"), [this] { maakvierkant(); });
    SpeedButton3 = AddToolButton(QStringLiteral("Origineel"), QStringLiteral("Origineel"), [this] { origineel(); });
    AddToolSeparator();
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [this] { StartClick(); });
    // These buttons get no handler of their own; Bind below hands them to the run controller.
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), {});
    SpeedButton1 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), {});
    SpeedButton2 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), {});
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), {});
    Veegbutton = AddToolButton(QStringLiteral("Schoon"), QStringLiteral("Schoon"), [this] { schoon(); });
    SpeedButton22 = AddToolButton(QStringLiteral("Wissel richting"), QStringLiteral("Wissel richting"), [this] {
        // Only the document is changed here; updatescherm copies the direction to the marker, and
        // startoplossen reads it from there.
        Doc().Forward = !Doc().Forward;
        updatescherm();
    });
    AddToolSeparator();
    BitBtn11 = AddToolButton(QStringLiteral("D.V."), QStringLiteral("Differenentiaalvergelijking"), [this] { definedv(); });
    BitBtn9 = AddToolButton(QStringLiteral("f(x)"), QStringLiteral("Functie"), [this] { Overlays->EditFunction(); });
    BitBtn10 = AddToolButton(QStringLiteral("x(t),y(t)"), QStringLiteral("Kromme"), [this] { Overlays->EditCurve(); });

    RunControl = new TRunController(RunIntervals::SecondOrder, this);
    RunControl->Step = [this] { return volgendestap(); };
    // Also the way back after a Stop from this window, so the clean-up of a run stands in one
    // place.
    RunControl->OnStop = [this] { sluitenoplossen(); };
    RunControl->Bind({nullptr, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton1, SpeedButton2}});
    RunControl->WatchActivation(this);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = AddDiffEqPicture(central, *row, TFrame11);
    auto* panel = new QWidget(central);
    panel->setFixedWidth(200);
    row->addWidget(panel);
    auto* col = new QVBoxLayout(panel);
    auto* point = new QGroupBox(panel);
    auto* grid = new QGridLayout(point);
    numberedit2 = new tnumberedit(point);
    numberedit3 = new tnumberedit(point);
    numberedit1 = new tnumberedit(point);
    numberedit4 = new tnumberedit(point);
    // The y'' field is output only. It may be blank, because the formula can be undefined at the
    // chosen point.
    numberedit4->setEnabled(false);
    numberedit4->setKanleeg(true);
    XLabel = new QLabel(QStringLiteral("x :"), point);
    const std::pair<QWidget*, tnumberedit*> rows[4] = {{XLabel, numberedit2},
        {new QLabel(QStringLiteral("y :"), point), numberedit3}, {new QLabel(QStringLiteral("y' :"), point), numberedit1},
        {new QLabel(QStringLiteral("y'' :"), point), numberedit4}};
    for (int i = 0; i < 4; ++i) {
        rows[i].second->SetIncrement(0.1L);
        grid->addWidget(rows[i].first, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    col->addWidget(point);
    // Qt sends textEdited for the user's typing and not for setText, so a number set that way is
    // not taken as input. Each field writes to its own member of the document.
    connect(numberedit2, &QLineEdit::textEdited, this, [this] { fieldTyped(numberedit2, Doc().X0); });
    connect(numberedit3, &QLineEdit::textEdited, this, [this] { fieldTyped(numberedit3, Doc().Y0); });
    connect(numberedit1, &QLineEdit::textEdited, this, [this] { fieldTyped(numberedit1, Doc().DY0); });
    formule1 = new Tformule(panel);
    formule1->setKanchange(false);
    formule1->border = true;
    formule1->ondblclick = [this](Tformule&) {
        // During a run a double-click does nothing, whereas the button and the menu item go
        // through definedv, which ends the run first.
        if (!RunControl->Running())
            definedv();
    };
    col->addWidget(formule1);
    auto* overlayPanel = new QWidget(panel);
    col->addWidget(overlayPanel);
    auto* method = new QGroupBox(QStringLiteral("Methode"), panel);
    auto* mcol = new QVBoxLayout(method);
    Label6 = new QLabel(QStringLiteral("Euler"), method);
    Label8 = new QLabel(method);
    mcol->addWidget(Label6);
    mcol->addWidget(Label8);
    col->addWidget(method);
    col->addStretch(1);
    setCentralWidget(central);

    TDiffEqOverlays::Host host;
    // The callbacks look the document up at each call, so the overlays follow when another
    // document takes its place.
    host.Function = []() -> std::unique_ptr<tfunctie>& { return Doc().ExtraFunction; };
    host.Curve = []() -> std::unique_ptr<tkromme>& { return Doc().ExtraCurve; };
    host.Axes = []() -> const t_assen& { return *Doc().Axes; };
    host.Busy = [this] { return RunControl->Running(); };
    host.EndRun = [this] { sluitenoplossen(); };
    host.Redraw = [this] { rebuildscherm(); };
    host.FamilyColours = false; // every overlay graph green
    // Must exist before the menus are built, since they add its actions directly; the tool buttons
    // above reach it only when clicked.
    Overlays = new TDiffEqOverlays(this, overlayPanel, TFrame11, std::move(host));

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
    input->addAction(QStringLiteral("&Kromme..."), this, [this] { Overlays->EditCurve(); });
    input->addAction(Overlays->RemoveCurveAction);
    input->addAction(QStringLiteral("&Alles wissen"), this, [this] {
        Solutions.clear();
        Overlays->RemoveBoth();
    });
    QMenu* axes = menuBar()->addMenu(QStringLiteral("&Assen"));
    axes->addAction(QStringLiteral("&Assen indelen"), this, [this] { asbutton->click(); });
    axes->addAction(QStringLiteral("&Vierkant"), this, [this] { maakvierkant(); });
    QMenu* methods = menuBar()->addMenu(QStringLiteral("&Methode"));
    // The method and the step switch go into the document as soon as they are chosen. A curve
    // already started keeps the values in its own record.
    Methods.Build(*methods, this, [this] { AskStep(); }, [this](int m) { SetMethod(m); },
        [](int stepSwitch) { Doc().BestXOrY = stepSwitch; });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Beeld"));
    EquationAction = view->addAction(QStringLiteral("Differentiaalvergelijking"));
    EquationAction->setCheckable(true);
    EquationAction->setChecked(true);
    connect(EquationAction, &QAction::toggled, formule1, &QWidget::setVisible);
    view->addAction(Overlays->ShowFunctionAction);
    view->addAction(Overlays->ShowCurveAction);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&?"));
    help->addAction(QStringLiteral("&Help"), this, [this] { ShowHelp(); });
    RunLockedMenus = {methods->menuAction()};

    connect(PaintBox1, &TPlotView::mousePressed, this,
        [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) { PressAt(p, b, m); });
    connect(PaintBox1, &TPlotView::mouseMoved, this,
        [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) { MoveTo(p, b); });
    // Releasing ends the drag but leaves the zoom rectangle standing; a later press inside it does
    // the zoom.
    connect(PaintBox1, &TPlotView::mouseReleased, this, [this] { mouseDown_ = false; });
    // The pixel mapping depends on the size of the picture, so a resize needs the full redraw.
    PaintBox1->OnResize = [this] { rebuildscherm(); };
    Marker.Visible = true;
    Label8->setText(Methods.Step->text());
    UpdateCaption();
}

Tsecdvform::~Tsecdvform()
{
    // The run controller, a child, outlives these fields; the deactivation a closing
    // window gets must not stop a run through them.
    RunControl->WatchActivation(nullptr);
}

// World to pixel by scale and offset: with XScale 40 and XOffset 200, x = 2 lands on pixel 280.
// PressAt does the reverse.
QPoint Tsecdvform::PixelOf(Extended x, Extended y) const
{
    return QPoint(RoundToPixel(Mapping.XScale * x + Mapping.XOffset), RoundToPixel(Mapping.YScale * y + Mapping.YOffset));
}

// Brings the whole window in line with the current document, and is needed after that document or
// its axes are replaced. The view and the start point are set anew from the axes, so an earlier
// zoom and an entered start are lost.
void Tsecdvform::prepareform()
{
    PrepareFrame();
    tsecdvobject& d = Doc();
    View = TViewBounds{d.Axes->XMin, d.Axes->XMax, d.Axes->YMin, d.Axes->YMax};
    SetMethod(d.Method);
    // A document without a step text gets one made from the number, so that the caption has
    // something to show.
    if (d.StepText.trimmed().isEmpty())
        d.StepText = FormatValueBrief(-1, d.Step);
    Methods.Step->setText(StepCaption(d.StepText));
    Label8->setText(Methods.Step->text());
    if (d.Formula) {
        formule1->SetCopyWithPrefix(*d.Formula, QStringLiteral("y'' = "));
        formule1->UpdateLayout();
    }
    // The start: the middle ticks of the picture the axes give.
    bool logX = false, logY = false;
    // The size is held at 1 or more because a widget can still have no width or height before it
    // is laid out.
    d.Axes->ComputeTicks(std::max(1, PaintBox1->width()), std::max(1, PaintBox1->height()), View.XMin, View.XMax,
        View.YMin, View.YMax, false, false, logX, logY);
    const TTickList& ht = d.Axes->HorzTicks;
    const TTickList& vt = d.Axes->VertTicks;
    // Integer division picks the middle: with ticks -10, -5, 0, 5, 10 index 2 gives 0. Without
    // ticks x starts at 0; y needs at least three ticks, or it starts at 0 too.
    d.X0 = ht.empty() ? 0 : ht[ht.size() / 2].Value;
    d.Y0 = vt.size() >= 3 ? vt[vt.size() / 2].Value : 0;
    d.DY0 = 1;
    ShowStartValues();
        Methods.CheckStepSwitch(d.BestXOrY);
    Marker.Forward = d.Forward;
    Overlays->updateformules();
    Overlays->vulschuiven();
    Marker.Size = PaintBox1->fontMetrics().height() + PaintBox1->fontMetrics().leading();
    d.Axes->VertName = QStringLiteral("y");
    rebuildscherm();
    zetbuttons();
    UpdateCaption();
}

void Tsecdvform::UpdateCaption()
{
    const QString& name = Doc().FileName;
    QString c = CaptionPrefix + QStringLiteral("Tweede orde differentiaalvergelijking");
    if (!name.isEmpty())
        c += QStringLiteral(" | ") + name;
    setWindowTitle(c);
}

void Tsecdvform::zetbuttons()
{
    // The first field carries the name of the horizontal axis, so an equation in t shows "t :".
    const QString& h = Doc().Axes->HorzName;
    XLabel->setText(h == QLatin1String("t") ? QStringLiteral("t :") : h + QStringLiteral(" :"));
}

int Tsecdvform::geefmethode() const
{
    return Methods.Method();
}

void Tsecdvform::SetMethod(int method)
{
    // Methods run from 0 to 2; a document that holds 7 is shown and kept as 2.
    method = std::clamp(method, 0, 2);
    Methods.CheckMethod(method);
    Label6->setText(MethodCaption(method));
    // What the pupil chose is what a save keeps.
    Doc().Method = method;
}

// Overwrites all three fields, even the one being typed in, so it is for points set by the program
// or the mouse. ShowCurrentPoint is the gentler one.
void Tsecdvform::ShowStartValues()
{
    const tsecdvobject& d = Doc();
    numberedit2->SetNumberText(d.X0);
    numberedit3->SetNumberText(d.Y0);
    numberedit1->SetNumberText(d.DY0);
}

void Tsecdvform::fieldTyped(tnumberedit* e, Extended& target)
{
    e->Evaluate();
    // Unfinished or empty input leaves the last good value in the document, and the marker stays
    // where it was.
    if (!e->correct || e->IsBlank())
        return;
    target = e->value;
    updatescherm();
}

// Copies the document's point and direction to the marker and the fields, then works out y''
// there. It draws nothing itself, so updatescherm calls it before Marker.Draw.
void Tsecdvform::ShowCurrentPoint()
{
    const tsecdvobject& d = Doc();
    Marker.X = d.X0;
    Marker.Y = d.Y0;
    Marker.Slope = d.DY0;
    Marker.Forward = d.Forward;
    Marker.Mapping = Mapping;
    for (auto [e, v] : {std::pair{numberedit2, d.X0}, std::pair{numberedit3, d.Y0}, std::pair{numberedit1, d.DY0}}) {
        e->Evaluate();
        // Evaluate has just refreshed the correct flag. A field with focus or with faulty text is
        // left alone, so the user's typing is not replaced halfway.
        if (e->correct && !e->hasFocus())
            e->SetNumberText(v);
    }
    if (!FormulaUsable())
        return;
    Extended v = 0;
    const bool fieldsOk = numberedit2->correct && numberedit3->correct && numberedit1->correct;
    // y'' is the formula's value at x, y and y'. With a faulty field or an undefined result the
    // box is emptied, so no old number stays beside a new point.
    if (fieldsOk && SecondOrderFormula(*d.Formula)(d.X0, d.Y0, d.DY0, v))
        numberedit4->SetNumberText(v);
    else
        numberedit4->clear();
}

// The quick redraw: axes and curves stay in Base, while the marker and the zoom rectangle go on
// Screen. Both can therefore move without a curve being calculated again.
void Tsecdvform::updatescherm()
{
    PaintBox1->ShowBase();
    ShowCurrentPoint();
    QPainter p(&PaintBox1->Screen);
    Marker.Draw(p);
    // Qt allows one active painter on a paint device, so this one is closed before the zoom
    // rectangle is shown.
    p.end();
    ShowZoomRectangle(*PaintBox1, ZoomRect);
    PaintBox1->update();
}

// The full redraw, needed whenever the view, the size, the axes, an overlay or the set of curves
// changes. It ends with updatescherm to put the marker back on top.
void Tsecdvform::rebuildscherm()
{
    if (!PaintBox1 || !Doc().Axes)
        return;
    QPainter p;
    // Comes first because the overlays and PixelOf need the new mapping. The painter is passed in
    // idle and then used for everything drawn after the axes.
    DrawDiffEqAxes(*PaintBox1, *Doc().Axes, View, Mapping, Placement, p);
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    Marker.Mapping = Mapping;
    Overlays->Draw(p, w, h, Placement, View, Mapping);
    ReplaySegmentsDrawn = 0;
    // The replays work on their own points: the document's point, settings and the
    // running curve's saved start stay as they are.
    if (FormulaUsable()) {
        p.setPen(QPen(Qt::red, 1));
        const TSecondOrderFunction f = SecondOrderFormula(*Doc().Formula);
        // Each curve is calculated again from its record, so it fits the new scale. The record of
        // a running curve is in the list too, with its steps so far, and the next step joins on to
        // it.
        for (const tsecsolve& r : Solutions)
            ReplaySegmentsDrawn += ReplaySecondOrder(r, f, [&](const TCurvePiece& c) {
                p.drawLine(PixelOf(c.x0, c.y0), PixelOf(c.x1, c.y1));
            });
    }
    p.end();
    updatescherm();
}

void Tsecdvform::schoon()
{
    // The run must end before the list is emptied, because runRecord_ is an index into it.
    if (RunControl->Running())
        sluitenoplossen();
    Solutions.clear();
    rebuildscherm();
}

void Tsecdvform::origineel()
{
    // Zooming, dragging and squaring change View and not the document's axes, which is why the
    // first range can be found again here.
    View = OriginalTopicView(*Doc().Axes);
    rebuildscherm();
}

void Tsecdvform::maakvierkant()
{
    EqualUnitYRange(View, PaintBox1->width(), PaintBox1->height(), ScreenAspectRatio(), true);
    rebuildscherm();
}

void Tsecdvform::Zoom(bool out)
{
    // When no new view comes of it the curves are still right, and the quick redraw is enough.
    if (!ZoomDiffEqView(ZoomRect, View, Mapping, *PaintBox1, out)) {
        updatescherm();
        return;
    }
    rebuildscherm();
}

void Tsecdvform::AskStep()
{
    Extended v = 0;
    QString text;
    if (!AskDiffEqStep(Doc().Step, v, text))
        return;
    // The number and its text are stored together: the steps use the one, the caption shows the
    // other. Curves already recorded keep their own step.
    Doc().Step = v;
    Doc().StepText = text;
    Methods.Step->setText(StepCaption(text));
    Label8->setText(Methods.Step->text());
}

// A press means one of three things: the start of a drag, a zoom when it falls inside the waiting
// rectangle, or a new start point. A run is stopped first in all three cases.
void Tsecdvform::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
    // Presses are ignored until the moment definedv sets when its dialog closes.
    if (ClickGuard.isValid() && now < ClickGuard)
        return;
    if (RunControl->Running())
        RunControl->Stop();
    if (sleepbutton->isChecked()) {
        ZoomRect.First = pos;
        mouseDown_ = true;
        return;
    }
    if (ZoomRect.Active) {
        if (ZoomRect.Contains(pos)) {
            // Inside the rectangle the left button zooms in; the right button, or Ctrl with any
            // button, zooms out.
            Zoom(button == Qt::RightButton || (modifiers & Qt::ControlModifier));
            return;
        }
        ZoomRect.Cancel();
        updatescherm();
    }
    ZoomRect.First = pos;
    ZoomRect.Second = pos;
    mouseDown_ = true;
    // Pixel to world; the point goes into the document without rounding. The same press also
    // anchors a new zoom rectangle, in case the mouse moves on.
    Doc().X0 = Mapping.XUnitsPerPixel * pos.x() + Mapping.XAtLeftEdge;
    Doc().Y0 = Mapping.YUnitsPerPixel * pos.y() + Mapping.YAtTopEdge;
    ShowStartValues();
    updatescherm();
}

void Tsecdvform::MoveTo(QPoint pos, Qt::MouseButtons buttons)
{
    if (!(buttons & (Qt::LeftButton | Qt::RightButton)) || !mouseDown_ || RunControl->Running())
        return;
    if (sleepbutton->isChecked()) {
        PanView(View, pos.x() - ZoomRect.First.x(), pos.y() - ZoomRect.First.y(), Mapping);
        // The anchor moves along, so each move shifts the view only by the new distance: from 100
        // to 110 and then 115 shifts by 10 and then 5.
        ZoomRect.First = pos;
        rebuildscherm();
        return;
    }
    ZoomRect.MoveTo(pos);
    updatescherm();
}

void Tsecdvform::setRunning(bool running)
{
    // Locks what would change the start, direction or zoom under a running curve. The stop, pause
    // and speed buttons are absent because the run controller has them.
    for (QWidget* w : std::initializer_list<QWidget*>{Startbutton, numberedit2, numberedit3, numberedit1,
             sleepbutton, SpeedButton22, SpeedButton4, Speedzoomuit21})
        w->setEnabled(!running);
    for (QAction* a : RunLockedMenus)
        a->setEnabled(!running);
}

// Checks everything before it changes the window's run state, so a refusal leaves no record and no
// locked controls. On success the saved start, the running point and the new record are ready for
// volgendestap.
bool Tsecdvform::startoplossen()
{
    tsecdvobject& d = Doc();
    const bool xOnly = Methods.XOnly();
    d.BestXOrY = xOnly ? 0 : 1;
    d.Method = geefmethode();
    if (!FormulaUsable())
        return false;
    // A file may hold a step of 0, which would never move.
    if (d.Step == 0) {
        ShowMessageDialog(DiffEqMessage::NonZero, QString(), mtWarning, {mbOK});
        return false;
    }
    Extended f0 = 0;
    // The value itself is not used; the call only finds out whether y'' exists at the start.
    if (!SecondOrderFormula(*d.Formula)(d.X0, d.Y0, d.DY0, f0)) {
        ShowMessageDialog(DiffEqMessage::OtherStart, QString(), mtWarning, {mbOK});
        return false;
    }
    // The document's point moves along with the run, so the start is put aside for sluitenoplossen
    // to restore.
    savedX_ = d.X0;
    savedY_ = d.Y0;
    savedP_ = d.DY0;
    d.Forward = Marker.Forward;
    savedForward_ = d.Forward;
    setRunning(true);
    // The last value tells whether y rises along the run. With slope -2 and x going down y goes
    // up, so it is true; a slope of 0 is treated like a negative one.
    runPoint_ = TSecondOrderPoint{d.X0, d.Y0, d.DY0, d.Forward, d.DY0 > 0 ? d.Forward : !d.Forward};
    ZoomRect.Cancel();
    tsecsolve r;
    r.x = d.X0;
    r.y = d.Y0;
    r.p = d.DY0;
    r.method = d.Method;
    r.stepSwitch = d.BestXOrY;
    // volgendestap counts this up; a replay repeats that many steps from the start values stored
    // here.
    r.steps = 0;
    r.step = d.Step;
    r.xOnly = xOnly;
    r.xUp = runPoint_.xUp;
    r.yUp = runPoint_.yUp;
    Solutions.push_back(r);
    // An index remains usable when the list grows, which a pointer to the record might not; -1
    // means that no curve is running.
    runRecord_ = int(Solutions.size()) - 1;
    updatescherm();
    return true;
}

void Tsecdvform::StartClick()
{
    if (RunControl->Running())
        return;
    if (startoplossen())
        RunControl->Start();
}

// One step of the running curve; false when there is no run or the step could not be made. The
// controller calls it through its Step callback.
bool Tsecdvform::volgendestap()
{
    if (runRecord_ < 0)
        return false;
    tsecdvobject& d = Doc();
    tsecsolve& r = Solutions[std::size_t(runRecord_)];
    ++r.steps; // a failed step counts too: its replay ends at the same place
    // Taken before the step, which overwrites runPoint_ with the new point.
    const QPoint from = PixelOf(runPoint_.x, runPoint_.y);
    // Method and step come from the record and not from the document, so a later replay follows
    // the same path.
    if (!SecondOrderStep(SecondOrderFormula(*d.Formula), r.method, r.step, r.xOnly, runPoint_)) {
        ShowMessageDialog(DiffEqMessage::NoDerivative, QString(), mtWarning, {mbOK});
        return false;
    }
    // Drawn in Base, so the segment is still there when updatescherm renews the screen. Only the
    // new piece is drawn, not the whole curve.
    QPainter p(&PaintBox1->Base);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(from, PixelOf(runPoint_.x, runPoint_.y));
    p.end();
    // The document follows the curve, so the marker and the fields show the current point; the
    // direction is copied as well, since the step may have turned it.
    d.X0 = runPoint_.x;
    d.Y0 = runPoint_.y;
    d.DY0 = runPoint_.p;
    d.Forward = runPoint_.xUp;
    ShowStartValues();
    updatescherm();
    return true;
}

void Tsecdvform::sluitenoplossen()
{
    if (RunControl->Running()) {
        // By the second entry Running is false, so the clean-up below is done once.
        RunControl->Stop(); // comes back here through OnStop
        return;
    }
    // Without a run the start and direction stay untouched, so definedv can call this at any time.
    // Starting twice from x = 0 draws the part to the right and then the part to the left.
    if (runRecord_ >= 0) {
        // The next Start from the same point runs the other way.
        tsecdvobject& d = Doc();
        d.X0 = savedX_;
        d.Y0 = savedY_;
        d.DY0 = savedP_;
        d.Forward = !savedForward_;
        // Cleared so that a further call does not restore the start and set the direction again.
        runRecord_ = -1;
        ShowStartValues();
    }
    setRunning(false);
    updatescherm();
}

QImage Tsecdvform::PrintPicture() const
{
    return PaintBox1->Picture(true);
}

void Tsecdvform::OpenClick()
{
    if (!OpenDiffEqFromWindow(CurrentSecondOrderDocument, SecondOrderFileName, SecondOrderFiles, this, &tsecdvobject::CreateFromFile))
        return;
    // The old curves belong to the previous equation. When opening fails or is cancelled they
    // stay, as does the document.
    Solutions.clear();
    prepareform();
}

void Tsecdvform::SaveClick()
{
    save(false);
}

void Tsecdvform::SaveAsClick()
{
    save(true);
}

void Tsecdvform::save(bool askName)
{
    // The caption holds the file name, so it is renewed only after a save that succeeded.
    if (SaveDiffEqFromWindow(SecondOrderFileName, SecondOrderFiles, this, askName, [](const QString& p) { return Doc().SaveToFile(p); },
            [](const QString& path) { return path; }))
        UpdateCaption();
}

void Tsecdvform::definedv()
{
    // Has to come before the copy, so that the copy holds the restored start and not a point
    // halfway along the curve.
    sluitenoplossen();
    // The dialog works on the current document itself; this copy is what Cancel goes back to.
    auto copy = tsecdvobject::CreateCopy(Doc());
    Tdefsecdvform dialog(this);
    dialog.MainMenuAction->setText(QStringLiteral("Sluit"));
    dialog.preparerenform();
    if (dialog.ShowModal() == mrOk) {
        // Records hold no formula, so under a new equation the old ones would be replayed as
        // different curves.
        Solutions.clear();
        prepareform();
    } else {
        // After Cancel the equation is the old one again, so the recorded curves still fit and are
        // redrawn.
        CurrentSecondOrderDocument = std::move(copy);
        rebuildscherm();
    }
    // For 86 ms PressAt ignores the mouse, so a click left over from closing the dialog does not
    // move the start point. Clock, when set, replaces the system time.
    ClickGuard = (Clock ? Clock() : QDateTime::currentDateTime()).addMSecs(86);
}

void OpenSecondOrderDiffEqTopic()
{
    OpenDiffEqDocumentTopic<tsecdvobject, Tsecdvform, Tdefsecdvform>(CurrentSecondOrderDocument, &Tdefsecdvform::preparerenform, QSize(800, 600));
}

namespace {
// Constructing this object at program start does the registering; nothing here needs to refer to
// it by name.
const TTopicRegistration registration(tcSecondOrderDiffEq, [](TTopicCode) { OpenSecondOrderDiffEqTopic(); });
} // namespace
