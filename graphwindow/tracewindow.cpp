// The graph window's trace: the trace button, picking the graph nearest to a click,
// the label that follows the mouse, the labels of all graphs at once, the red
// markers, and the curve trace with its slider and its small table. The arithmetic
// is in trace.h; this file puts its answers on the window.
#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/profile.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/sliders.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/trace.h"
#include "graphwindow/tracekromme.h"
#include "plotting/functielijst.h"
#include "plotting/sliderframe.h"

// Collects the settings afresh at each call, so a trace follows the current menu checks and
// paint-box size together with the mapping of the last drawing.
TTraceView Ttekengrafiekform::TraceView() const
{
    TTraceView v;
    v.Mapping = Mapping;
    v.Width = PaintBox1->width();
    v.Height = PaintBox1->height();
    v.LeftMargin = LeftMargin;
    v.BottomMargin = BottomMargin;
    v.LogX = xaslogaritmisch1->isChecked();
    v.LogY = yaslogaritmisch1->isChecked();
    v.TraceStep = TraceStep;
    v.TraceDecimals = TraceDecimals;
    v.Steps = Stapjes1->isChecked();
    v.ManyDecimals = ManyDecimals;
    // Without a profile the reading direction is left to right.
    v.LeftToRight = !CurrentProfile || CurrentProfile->left_to_right;
    return v;
}

TTraceMetrics Ttekengrafiekform::TraceMetrics() const
{
    TTraceMetrics m;
    const QFontMetrics fm(PaintBox1->font());
    // A stored line height of 0 or less falls back on the paint box's font; the other sizes are
    // taken over as they stand.
    m.LineHeight = LineHeight > 0 ? LineHeight : fm.height() + fm.leading();
    m.LabelHeight = LabelHeight;
    m.LabelOffset = LabelOffset;
    m.DotRadius = DotRadius;
    m.MarkerRadius = MarkerRadius;
    return m;
}

void Ttekengrafiekform::tracesuit()
{
    // Cleared before updatescherm, so that the update already finds the trace switched off.
    TraceOn = false;
    if (Sliders)
        Sliders->StopRuns();
    ZoomRectShown = false;
    updatescherm();
    TracedFunction = nullptr;
}

// The button state is read first and tracesuit comes before the new search, because tracesuit
// clears TracedFunction and would otherwise wipe out the graph just picked.
void Ttekengrafiekform::tracebuttonClick()
{
    if (!grafPanel->isVisible())
        return;
    const bool down = tracebutton->isChecked();
    if (down)
        sleepbutton->setChecked(false);
    tracesuit();
    if (Trace1)
        Trace1->menuAction()->setChecked(down);
    // A trace starts at the graph nearest to the middle of the paint box, so there is something to
    // follow before the first click: (300, 200) in a box of 600 by 400.
    if (down)
        tracezoeken(PaintBox1->width() / 2, PaintBox1->height() / 2);
    FullRefresh = true;
    updatescherm();
}

void Ttekengrafiekform::tracezoeken(int x, int y)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    const std::optional<TTracePick> pick = PickNearestGraph(*doc, TraceView(), x, y);
    // A click where no graph has a value leaves the current trace as it was.
    if (!pick)
        return;
    TracedFunction = pick->Function;
    TracedMember = pick->Member;
    LastTraceFunction = nullptr;
    TraceOn = tracebutton->isChecked();
    TraceColumn = x;
    TraceFunction = pick->Function;
    updatescherm();
}

// Only the column follows the mouse; the height is ignored because the graph was already chosen by
// tracezoeken. To the left of the left margin, or without a traced graph, the trace is switched
// off.
void Ttekengrafiekform::zettracevraag(int x, int)
{
    if (tracebutton->isChecked() && TracedFunction && x >= LeftMargin) {
        TraceOn = true;
        TraceColumn = x;
        TraceFunction = TracedFunction;
    } else {
        TraceOn = false;
    }
    updatescherm();
}

namespace {

// The transparent picture over the back buffer on which labels are drawn.
void prepareScreenLabels(QImage& labels, const QSize& size)
{
    if (labels.size() != size) {
        labels = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is made transparent before anything is drawn
        // on it.
        labels.fill(Qt::transparent);
    }
}

} // namespace

void Ttekengrafiekform::tracezetten(int column)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    // The traced formula must still be an item: a deleted one is never followed.
    if (!doc || !TracedFunction || doc->IndexOf(TracedFunction) < 0) {
        TraceLabelShown = false;
        return;
    }
    const TTraceMetrics metrics = TraceMetrics();
    const std::optional<TTraceLabel> label =
        OneFunctionLabel(*TracedFunction, TracedMember, TraceView(), column, metrics, TextWidthOf(PaintBox1->font()));
    if (!label) {
        TraceLabelShown = false;
        return;
    }
    prepareScreenLabels(ScreenLabels, PaintBox1->size());
    {
        // The block ends the painter before the paint box is asked to show the picture.
        QPainter p(&ScreenLabels);
        p.setFont(PaintBox1->font());
        PaintOneFunctionLabel(p, *label, metrics);
    }
    // One pixel more than the dot's radius, to cover its outline: radius 3 gives a square of 9 by
    // 9.
    const int r = metrics.DotRadius + 1;
    // The dot can lie outside the label's rectangle, for instance when the label was pushed away
    // from an edge, so the area to repaint is the union of both.
    LabelSaveRect = label->SaveRect().united(QRect(label->Column - r, label->PointY - r, 2 * r + 1, 2 * r + 1));
    PaintBox1->update(LabelSaveRect.adjusted(0, 0, 1, 1));
    TraceLabelShown = true;
}

void Ttekengrafiekform::tracedubbelzetten(int column)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    const TTraceMetrics metrics = TraceMetrics();
    const TTraceLabels labels = AllFunctionsLabels(*doc, TraceView(), column, metrics, TextWidthOf(PaintBox1->font()));
    if (labels.Entries.empty())
        return;
    prepareScreenLabels(ScreenLabels, PaintBox1->size());
    {
        QPainter p(&ScreenLabels);
        p.setFont(PaintBox1->font());
        PaintAllFunctionsLabels(p, labels, metrics);
    }
    TraceLabelShown = true;
    TraceColumn = column;
    // The labels can be spread over the whole height, so the entire paint box is repainted instead
    // of one rectangle.
    PaintBox1->update();
}

// The point is kept in axis coordinates, so on a logarithmic axis ListPoint holds logarithms. For
// a point that cannot be shown only the flag is cleared; ListPoint keeps its old contents and
// means nothing then.
void Ttekengrafiekform::toonpunten(Extended x, Extended y)
{
    const std::optional<TAxisPoint> p = MarkedPoint(x, y, xaslogaritmisch1->isChecked(), yaslogaritmisch1->isChecked());
    ListPointShown = p.has_value();
    if (p)
        ListPoint = {p->X, p->Y};
    updatescherm();
}

// Works like toonpunten but on its own flag and point, so the curve's marker and the list's marker
// do not replace each other. A NoValue coordinate from the curve slider hides the marker.
void Ttekengrafiekform::showpuntentracekromme(Extended x, Extended y)
{
    const std::optional<TAxisPoint> p = MarkedPoint(x, y, xaslogaritmisch1->isChecked(), yaslogaritmisch1->isChecked());
    CurvePointShown = p.has_value();
    if (p)
        CurvePoint = {p->X, p->Y};
    updatescherm();
}

// ---- the sliders and the curve trace ----

namespace {

// The curve the curve trace follows, when it is still an item of the document.
tkromme* tracedCurve()
{
    const tfunctielijst* doc = CurrentGraphDocument.get();
    // The pointer is looked up in the document before it is handed out, so callers get either a
    // current item or null. A null ends up as "****" in the table's values.
    return doc && CurveToTrace && doc->IndexOf(CurveToTrace) >= 0 ? CurveToTrace : nullptr;
}

} // namespace

void Ttekengrafiekform::vulschuiven()
{
    if (!Sliders)
        return;
    Sliders->vulschuiven();
    // A curve slider whose curve has gone is put away with its table.
    if (Sliders->CurveSliderShown() && !tracedCurve()) {
        // setChecked does not emit clicked, so the handlers are called by hand. speed7click goes
        // first: it releases SpeedButton9 once the slider is gone, and speed9click then sees that
        // button up and closes the table.
        SpeedButton7->setChecked(false);
        speed7click();
        speed9click();
    }
}

bool Ttekengrafiekform::CurveSliderShown() const
{
    return Sliders && Sliders->CurveSliderShown();
}

void Ttekengrafiekform::speed7click()
{
    // The answer of ShowCurveSlider decides, not the button: without a slider on show the table
    // button is disabled.
    const bool shown = Sliders && Sliders->ShowCurveSlider(SpeedButton7->isChecked());
    SpeedButton9->setEnabled(shown);
    if (!shown)
        SpeedButton9->setChecked(false); // a disabled button does not stay down
}

// Brings the table in line with its button: down without a table creates one, up with a table
// closes it, and the two other combinations need no action.
void Ttekengrafiekform::speed9click()
{
    if (SpeedButton9->isChecked() && !CurveTableWindow) {
        auto* table = new Ttracekrommeform(this);
        QPointer<Ttekengrafiekform> window(this);
        // When the user closes the table itself, its signal releases the button. That does not
        // emit clicked, so this method is not entered again.
        connect(table, &Ttracekrommeform::Closed, this, [window] {
            if (window)
                window->SpeedButton9->setChecked(false);
        });
        CurveTableWindow = table;
        // Filled before it is shown, so the table opens with the values at the slider's present t.
        table->docalculations(tracedCurve(), Sliders ? Sliders->CurveSliderValue() : 0);
        table->show();
        // Placed after show, because the frame size that PlaceAt subtracts is known only once the
        // window is on the screen.
        table->PlaceAt(mapToGlobal(QPoint(width(), height())));
    } else if (!SpeedButton9->isChecked() && CurveTableWindow) {
        QWidget* table = CurveTableWindow;
        // Forgotten before it is closed, so that a slider move no longer sends values to a table
        // that is on its way out.
        CurveTableWindow = nullptr;
        table->close();
    }
}

// Reached through the Redraw callback of the sliders. The graphs are drawn first, then the side
// windows that are open refill their tables.
void Ttekengrafiekform::SlidersApplied()
{
    tekenfuncties();
    if (ListWindow)
        ListWindow->RefillTable();
    if (VerticalTableWindow)
        VerticalTableWindow->Refill(false);
    if (HorizontalTableWindow) {
        HorizontalTableWindow->Refill(false);
        HorizontalTableWindow->update();
    }
}

// The callbacks must be filled in before the host is moved into the sliders object.
void Ttekengrafiekform::WireTraceZoomAndSliders()
{
    TSliderHost host;
    // The document is looked up at each call instead of being captured, so the sliders follow
    // along when another document becomes current.
    host.Document = [] { return CurrentGraphDocument.get(); };
    host.Redraw = [this] { SlidersApplied(); };
    host.CurveToTrace = [] { return tracedCurve(); };
    // One move of the curve slider updates the marker and, if the table is open, its six values
    // for the same t.
    host.CurveSliderMoved = [this](Extended t, Extended x, Extended y) {
        showpuntentracekromme(x, y);
        if (auto* table = qobject_cast<Ttracekrommeform*>(CurveTableWindow.data()))
            table->docalculations(tracedCurve(), t);
    };
    Sliders = new TGraphSliders(Panel2, SliderLayout, std::move(host));

    connect(tracebutton, &QToolButton::clicked, this, [this] { tracebuttonClick(); });
    connect(SpeedButton7, &QToolButton::clicked, this, [this] { speed7click(); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { speed9click(); });
    // Pressing this button releases the trace button, as tracebuttonClick does the other way
    // round. Both listen to clicked, which setChecked does not emit, so releasing one does not run
    // its handler.
    connect(sleepbutton, &QToolButton::clicked, this, [this](bool down) {
        if (down)
            tracebutton->setChecked(false);
        sleepbuttonClick();
    });
    connect(Speedzoomuit21, &QToolButton::clicked, this, [this] { Speeduitzoomen1Click(); });
    connect(Speeduitzoomen1, &QToolButton::clicked, this, [this] { Speedzoomuit21Click(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(Schuifbalken1, &QAction::triggered, this, [this] { Schuifbalken1Click(); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { ScrollBar1Change(); });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this] { ScrollBar3Change(); });
}
