/*
 * Plots the terms of one sequence against those of another and can replay the points index by
 * index. A full redraw goes through redrawAll: startenoplossen paints the axes and the first
 * points into the Base layer, then tekenenscherm adds the rest up to FinalIndex. Zooming, dragging
 * and the axis dialog change View or PhaseAxes and then call redrawAll. The animation uses the
 * same two routines, with Timer1 raising CurrentIndex between them. The owner must set the table
 * numbers and names before prepareform, which derives the axes, View and FinalIndex from them.
 */
#include "extra/recurfase.h"

#include <algorithm>

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/recurobject.h"
#include "extra/recurpicture.h"
#include "formula/dialogs.h"
#include "formula/helppages.h"
#include "formula/numbertext.h"
#include "plotting/axisdialogs.h"
#include "plotting/plotview.h"
#include "plotting/runcontrol.h"
#include "shell/topicform.h"

TrecurfaseForm::TrecurfaseForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fase diagram"));
    setFocusPolicy(Qt::StrongFocus);
    OwnerWindow = owner;
    // Space pauses and resumes the run, Esc ends it, whatever widget has the focus.
    new TKeyPreview(this, [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Escape)
            return false;
        KeyPressed(event->key());
        return true;
    });
    PhaseAxes = t_assen::Create();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ToolBar = new QToolBar(this);
    column->addWidget(ToolBar);
    // The click handlers take no argument, so a checkable button has to be asked for its state
    // with isChecked inside its handler.
    auto button = [this](const QString& caption, const QString& hint, auto click, bool checkable = false) {
        auto* b = new QToolButton(ToolBar);
        b->setText(caption);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        // Space and Esc belong to the window (pause, stop), never to a button.
        b->setFocusPolicy(Qt::NoFocus);
        ToolBar->addWidget(b);
        connect(b, &QToolButton::clicked, this, click);
        return b;
    };
    BitBtn7 = button(QStringLiteral("Klembord"), QStringLiteral("Klembord"),
        [this] { QGuiApplication::clipboard()->setImage(PaintBox1->Picture(false)); });
    BitBtn6 = button(QStringLiteral("Printer"), QStringLiteral("Printer"),
        [this] { PicturePrinter()(PaintBox1->Picture(false)); });
    asbutton = button(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { AxesClick(); });
    SpeedButton4 = button(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { Zoom(false); });
    Speedzoomuit21 = button(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { Zoom(true); });
    sleepbutton = button(QStringLiteral("Slepen"), QStringLiteral("Slepen grafiek"), [this] {
        if (sleepbutton->isChecked()) {
            Mouse.Cancel();
            showBand();
        }
    }, true);
    SpeedButton3 = button(QStringLiteral("Origineel"), QStringLiteral("Origineel"), [this] { OrigineelClick(); });
    SpeedButton5 = button(QStringLiteral("Animatie"), QStringLiteral("Animatie"),
        [this] { AnimationClick(SpeedButton5->isChecked()); }, true);
    BitBtn5 = button(QStringLiteral("Help"), QStringLiteral("Help"), [] { ShowHelpTopic(HelpContext); });
    BitBtn8 = button(QStringLiteral("Hoofdmenu"), QStringLiteral("Hoofdmenu"), [this] { close(); });

    PaintBox1 = new TPlotView(this);
    PaintBox1->setMinimumSize(150, 120);
    column->addWidget(PaintBox1, 1);
    Mouse.Zoom = [this](bool out) { Zoom(out); };
    Mouse.BandChanged = [this] { showBand(); };
    Mouse.Pan = [this](QPoint shift) {
        // The shift is in pixels and is converted with the Mapping of the last drawing, so a
        // redraw has to follow before the next shift is taken.
        PanView(View, shift.x(), shift.y(), Mapping);
        redrawAll();
    };
    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
        Mouse.Press(p, sleepbutton->isChecked(), b, m);
    });
    connect(PaintBox1, &TPlotView::mouseMoved, this, [this](QPoint p, Qt::MouseButtons b, Qt::KeyboardModifiers) {
        Mouse.Move(p, b & (Qt::LeftButton | Qt::RightButton));
    });
    connect(PaintBox1, &TPlotView::mouseReleased, this,
        [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) { Mouse.Release(p); });
    PaintBox1->OnResize = [this] {
        // HorizontalSequence stays -1 until the owner has named the tables; a resize before that
        // has nothing to draw.
        if (!PhaseAxes || HorizontalSequence < 0)
            return;
        // A resize ends a running animation, because the redraw that follows shows all the points
        // at once.
        afsluitenoplossen();
        redrawAll();
    };

    Timer1 = new QTimer(this);
    // Only a starting value; AnimationClick replaces it with an interval that depends on the
    // number of points.
    Timer1->setInterval(20);
    connect(Timer1, &QTimer::timeout, this, [this] { volgendestap(); });

    // Wide enough for every button of the toolbar.
    resize(std::max(520, ToolBar->sizeHint().width() + 10), 460);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Needs the final size, so it comes after the resize. On a 1920 by 1080 area at the
        // origin, a 520 by 460 window goes to (959, 539) - (259, 229) = (700, 310).
        move(area.center() - rect().center());
    }
}

TrecurfaseForm::~TrecurfaseForm() = default;

// Walks up from IndexMinimum and stops at the first index that either table lacks. With
// IndexMinimum 0 and tables that reach 9 and 6, the result is 6.
int TrecurfaseForm::lastCommonIndex() const
{
    const trecurobject* doc = CurrentSequenceDocument.get();
    if (!doc)
        return -1;
    // Every term both tables hold, also after a computation that stopped early.
    qint64 last = doc->IndexMinimum - 1;
    for (qint64 n = doc->IndexMinimum; n <= MaxTermIndex; ++n) {
        if (!SequenceTerm(HorizontalSequence, n) || !SequenceTerm(VerticalSequence, n))
            break;
        last = n;
    }
    return int(last);
}

// Starts the diagram afresh: the value range of each table becomes both the range of its axis and
// the view, so an earlier zoom is lost. RefreshDiagram is the lighter way that keeps the view.
void TrecurfaseForm::prepareform()
{
    const trecurobject* doc = CurrentSequenceDocument.get();
    if (!doc)
        return;
    const int last = lastCommonIndex();
    Extended xLow, xHigh, yLow, yHigh;
    PhaseRange(HorizontalSequence, doc->IndexMinimum, last, xLow, xHigh);
    PhaseRange(VerticalSequence, doc->IndexMinimum, last, yLow, yHigh);
    PhaseAxes->HorzName = HorizontalName;
    PhaseAxes->VertName = VerticalName;
    PhaseAxes->XMin = xLow;
    PhaseAxes->XMax = xHigh;
    PhaseAxes->YMin = yLow;
    PhaseAxes->YMax = yHigh;
    PhaseAxes->XMinText = FormatValueBrief(-1, xLow);
    PhaseAxes->XMaxText = FormatValueBrief(-1, xHigh);
    PhaseAxes->YMinText = FormatValueBrief(-1, yLow);
    PhaseAxes->YMaxText = FormatValueBrief(-1, yHigh);
    View = TViewBounds{xLow, xHigh, yLow, yHigh};
    // The diagram ends one index before the last common one: tables that share 0 to 50 give 49.
    // RefreshDiagram follows the same rule.
    FinalIndex = CurrentIndex = last - 1;
    redrawAll();
}

void TrecurfaseForm::RefreshDiagram()
{
    FinalIndex = lastCommonIndex() - 1;
    redrawAll();
}

// CurrentIndex is set after startenoplossen, which puts it back near the start; left there,
// afsluitenoplossen would take the diagram for an unfinished animation.
void TrecurfaseForm::redrawAll()
{
    startenoplossen();
    CurrentIndex = FinalIndex;
    tekenenscherm(FinalIndex);
}

void TrecurfaseForm::DrawAxes()
{
    // The layers get their size first, because the ticks and axes are laid out in the width and
    // height of Base.
    PaintBox1->ResizeLayers();
    QImage& picture = PaintBox1->Base;
    const int w = picture.width(), h = picture.height();
    bool logX = false, logY = false;
    PhaseAxes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, logX, logY);
    QPainter p(&picture);
    p.setFont(PaintBox1->font());
    p.setPen(Qt::black);
    PhaseAxes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    // The lowest int means that no point has been drawn on these axes yet, so the next
    // tekenenscherm starts at IndexMinimum.
    drawnUpTo_ = std::numeric_limits<int>::min();
}

// Leaves a picture with axes and the first two points, the least that can form a segment: with
// IndexMinimum 0, CurrentIndex becomes 1 and points 0 and 1 are drawn.
void TrecurfaseForm::startenoplossen()
{
    const trecurobject* doc = CurrentSequenceDocument.get();
    CurrentIndex = (doc ? doc->IndexMinimum : 0) + 1;
    DrawAxes();
    tekenenscherm(CurrentIndex);
}

void TrecurfaseForm::tekenenscherm(int n)
{
    const trecurobject* doc = CurrentSequenceDocument.get();
    if (!doc)
        return;
    // A picture of the wrong size is begun again with new axes. That call comes back here for the
    // first two points, and the code below then adds those up to n.
    if (PaintBox1->Base.size() != PaintBox1->size())
        startenoplossen();
    // The picture keeps what it holds; only indices not drawn since the axes are added,
    // so an animation step costs one segment and not the whole diagram again.
    if (n > drawnUpTo_) {
        // After index 5 has been drawn, a call with n = 7 passes 6 to 7. The sum is made in 64
        // bits so that adding one cannot overflow.
        const qint64 from = std::max<qint64>(doc->IndexMinimum, qint64(drawnUpTo_) + 1);
        QPainter p(&PaintBox1->Base);
        DrawPhasePoints(p, Mapping, HorizontalSequence, VerticalSequence, from, n, doc->PhaseConnectPoints);
        drawnUpTo_ = n;
    }
    PaintBox1->ShowBase();
    showBand();
}

void TrecurfaseForm::showBand()
{
    ShowZoomBand(*PaintBox1, Mouse.Band);
}

// Changes only the view; the caller has to redraw.
void TrecurfaseForm::origineel()
{
    View = OriginalTopicView(*PhaseAxes);
}

void TrecurfaseForm::OrigineelClick()
{
    origineel();
    redrawAll();
}

int TrecurfaseForm::TimerInterval() const
{
    return Timer1->interval();
}

bool TrecurfaseForm::AnimationRunning() const
{
    return Timer1->isActive();
}

// Pressing restarts from the first two points; releasing draws whatever is left and stops.
void TrecurfaseForm::AnimationClick(bool down)
{
    if (!down) {
        afsluitenoplossen();
        asbutton->setEnabled(true);
        return;
    }
    const int interval = PhaseAnimationInterval(FinalIndex);
    if (interval <= 0) {
        // Fewer than three terms: nothing to animate.
        SpeedButton5->setChecked(false);
        return;
    }
    // The axes cannot be edited during a run; afsluitenoplossen enables the button again.
    asbutton->setEnabled(false);
    startenoplossen();
    Timer1->setInterval(interval);
    Timer1->start();
}

// One timer tick, one index. With IndexMinimum 0 and FinalIndex 49 the run starts at 1 and takes
// 48 ticks, the last of which also ends it.
void TrecurfaseForm::volgendestap()
{
    ++CurrentIndex;
    tekenenscherm(CurrentIndex);
    if (CurrentIndex >= FinalIndex)
        afsluitenoplossen();
}

// Ends a run from any state, finished, paused or cut short. setChecked does not emit clicked, so
// AnimationClick is not entered again from here.
void TrecurfaseForm::afsluitenoplossen()
{
    SpeedButton5->setChecked(false);
    // An animation that is cut short still leaves the complete diagram on the screen.
    if (CurrentIndex < FinalIndex)
        tekenenscherm(FinalIndex);
    Timer1->stop();
    asbutton->setEnabled(true);
}

void TrecurfaseForm::KeyPressed(int key)
{
    if (key == Qt::Key_Space) {
        // A paused run keeps its button down, which is how it differs from an ended one; the timer
        // resumes with the interval it had.
        if (SpeedButton5->isChecked() && CurrentIndex < FinalIndex) {
            if (Timer1->isActive())
                Timer1->stop();
            else
                Timer1->start();
        }
    } else if (key == Qt::Key_Escape) {
        afsluitenoplossen();
    }
}

void TrecurfaseForm::Zoom(bool out)
{
    if (!ApplyZoom(Mouse.Band, View, Mapping, PaintBox1->width(), PaintBox1->height(), out)) {
        showBand();
        return;
    }
    redrawAll();
}

void TrecurfaseForm::AxesClick()
{
    afsluitenoplossen();
    // This window stays on top, so it makes way for the dialog, which hangs on the owner instead.
    // It is hidden and not closed, since closing would delete it.
    hide();
    TasgetalForm form(OwnerWindow);
    // The dialog edits a copy, so cancelling leaves PhaseAxes as it was.
    form.Axes = t_assen::CreateCopy(*PhaseAxes);
    form.DocumentMode = false;
    form.Button1->hide();
    if (form.ShowModal() == mrOk && form.Axes) {
        PhaseAxes = std::move(form.Axes);
        // The view follows the new axis ranges, which drops an earlier zoom.
        origineel();
        redrawAll();
    }
    show();
}

void TrecurfaseForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    // A close event can come more than once, but the owner is told only the first time.
    if (!closedSent_) {
        closedSent_ = true;
        emit Closed();
    }
    QWidget::closeEvent(event);
}
