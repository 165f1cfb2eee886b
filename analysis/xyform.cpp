/*
 * Shows a function of two variables in two panels, a rotatable 3-D surface and a map of level
 * lines, with tracing, zooming and a dialog to change the formula. Formula, ranges, angles and
 * drawing options live in the shared document behind Doc(); the window keeps the visible range of
 * the level map, the calculated grids and the zoom state. Buttons and sliders write to the
 * document or to that range and then redraw through tekenxy or levels. Each drawing also leaves
 * behind the projection or mapping with which later clicks become coordinates, so a view has to be
 * drawn before its clicks mean anything.
 */
#include "analysis/xyform.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QPainter>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "analysis/defxy2.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "shell/documenttopic.h"
#include "shell/registry.h"

namespace {
const QString Title = QStringLiteral("Functies van twee variabelen");

// Methods fetch the document anew and the window stores no reference, because cancelling the
// definition dialog puts another object in CurrentTwoVariableDocument.
txyobject& Doc()
{
    return TwoVariableDocument();
}

// Must hold before d.Formula is dereferenced for drawing or evaluation: the pointer may be null,
// and a formula may exist without compiled code.
bool FormulaUsable()
{
    const txyobject& d = Doc();
    return d.Formula && d.Formula->Compiled.HasCode();
}

// The value is set here, before the constructor connects valueChanged, so creating a bar does not
// write to the document's angles.
QSlider* TrackBar(Qt::Orientation o, int low, int high, int position, const QColor& thumb, QWidget* parent)
{
    auto* s = new QSlider(o, parent);
    s->setRange(low, high);
    s->setTickInterval(30);
    s->setTickPosition(o == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    // The vertical bar counts from the top, as theta does from the z axis.
    s->setInvertedAppearance(o == Qt::Vertical);
    s->setValue(position);
    // The thumb in its colour; a style sheet would hide the ticks.
    QPalette pal = s->palette();
    pal.setColor(QPalette::Button, thumb);
    s->setPalette(pal);
    return s;
}

int Rounded(Extended a, int low, int high)
{
    const double r = std::nearbyint(static_cast<double>(a));
    // Clamping comes before the cast, since converting a double outside the int range is
    // undefined. With limits 0 and 180, an angle of 200 gives 180; NaN and either infinity give
    // the low limit.
    return std::isfinite(r) ? static_cast<int>(std::clamp(r, double(low), double(high))) : low;
}
} // namespace

// Builds and connects the widgets but does not yet copy the document's formula, angles and options
// into them; prepareform must follow, as it does in OpenTwoVariableTopic.
Txyform::Txyform(QWidget* parent) : TTopicForm(HelpContext, parent)
{
    setObjectName(QStringLiteral("xyform"));
    setWindowTitle(Title);
    formulebutton = AddToolButton(QStringLiteral("voorschrift"), QStringLiteral("Wijzig formule"),
        [this] { formulebuttonClick(); });
    AddToolSeparator();
    // Both view buttons use the same handler, which reads their checked states, so the panels can
    // be shown together, singly or not at all.
    SpeedButton1 = AddToolButton(QStringLiteral("3-D"), QStringLiteral("3-D"), [this] { showPanels(); }, true);
    SpeedButton1->setChecked(true);
    speedxconst = AddToolButton(QStringLiteral("X = Constant"), QStringLiteral("X = Constant"),
        [this] { optionClicked(); }, true);
    speedyconst = AddToolButton(QStringLiteral("Y= Constant"), QStringLiteral("Y= Constant"),
        [this] { optionClicked(); }, true);
    speedassen = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen"), [this] { optionClicked(); }, true);
    speedgevuld = AddToolButton(QStringLiteral("Gevuld"), QStringLiteral("Gevuld"), [this] { optionClicked(); }, true);
    AddToolSeparator();
    SpeedButton2 = AddToolButton(QStringLiteral("Niveaulijnen"), QStringLiteral("Niveaulijnen"),
        [this] { showPanels(); }, true);
    inzoomButton = AddToolButton(QStringLiteral("Inzoomen"), QStringLiteral("Inzoomen"), [this] { Zoom(false); });
    uitzoombutton = AddToolButton(QStringLiteral("Uitzoomen"), QStringLiteral("Uitzoomen"), [this] { Zoom(true); });
    origineelbutton = AddToolButton(QStringLiteral("Originele assen"), QStringLiteral("Originele assen"),
        [this] { origineel(); });
    Vierkantbutton = AddToolButton(QStringLiteral("Vierkant"), QStringLiteral("Orthonormaal"),
        [this] { maakvierkant(); });
    tracebutton = AddToolButton(QStringLiteral("Trace"), QStringLiteral("Trace grafiek"), [this] {
        // Releasing the button removes the marks from both views.
        if (!tracebutton->isChecked()) {
            tekenxy();
            levels();
        }
    }, true);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Horizontal, central);
    Panel1 = new QWidget(Splitter2);
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    formule5 = new Tformule(Panel1);
    formule5->setKanchange(false);
    formule5->ondblclick = [this](Tformule&) { formulebuttonClick(); };
    auto* formulaRow = new QHBoxLayout;
    formulaRow->addSpacing(200);
    formulaRow->addWidget(formule5, 1);
    grid->addLayout(formulaRow, 0, 0, 1, 2);
    PaintBox1 = new TPlotView(Panel1);
    PaintBox1->setMinimumSize(120, 120);
    grid->addWidget(PaintBox1, 1, 0);
    LMDTrackBar2 = TrackBar(Qt::Vertical, 0, 180, 90, QColor(Qt::red), Panel1);
    grid->addWidget(LMDTrackBar2, 1, 1);
    LMDTrackBar1 = TrackBar(Qt::Horizontal, -90, 90, 0, QColor(0, 255, 0), Panel1);
    grid->addWidget(LMDTrackBar1, 2, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    Panel4 = new QWidget(Splitter2);
    auto* levelColumn = new QVBoxLayout(Panel4);
    levelColumn->setContentsMargins(0, 0, 0, 0);
    PaintBox3 = new TPlotView(Panel4);
    PaintBox3->setMinimumSize(120, 120);
    levelColumn->addWidget(PaintBox3);
    // Agrees with the starting state of the buttons: 3-D is checked, the level lines are not.
    Panel4->hide();
    column->addWidget(Splitter2, 1);
    setCentralWidget(central);

    LevelAxes = t_assen::Create();
    LevelAxes->HorzName = QStringLiteral("x");
    LevelAxes->VertName = QStringLiteral("y");
    const txyobject& d = Doc();
    View = TViewBounds{d.XFrom, d.XTo, d.YFrom, d.YTo};
    const QFontMetrics fm(PaintBox1->font());
    lineHeight_ = fm.height() + fm.leading();
    // The unit for the trace mark, twice the inked height of a capital H. An H of 9 pixels gives
    // 18, from which tracezetten takes an offset of 18 / 6 = 3 and a dot radius of 18 * 3 / 24 =
    // 2.
    markSize_ = 2 * fm.tightBoundingRect(QStringLiteral("H")).height();

    // The angle and its text are written together, so the document never holds a slider angle with
    // an older text beside it.
    connect(LMDTrackBar1, &QSlider::valueChanged, this, [this](int v) {
        Doc().Phi = v;
        Doc().PhiText = QString::number(v);
        tekenxy();
    });
    connect(LMDTrackBar2, &QSlider::valueChanged, this, [this](int v) {
        Doc().Theta = v;
        Doc().ThetaText = QString::number(v);
        tekenxy();
    });
    connect(PaintBox1, &TPlotView::mousePressed, this,
        [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) { SurfacePress(p); });
    connect(PaintBox3, &TPlotView::mousePressed, this,
        [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) { LevelPress(p); });
    connect(PaintBox3, &TPlotView::mouseMoved, this,
        [this](QPoint p, Qt::MouseButtons, Qt::KeyboardModifiers) { LevelMove(p); });
    connect(PaintBox3, &TPlotView::mouseReleased, this,
        [this](QPoint p, Qt::MouseButton, Qt::KeyboardModifiers) { LevelRelease(p); });
    PaintBox1->OnResize = [this] { tekenxy(); };
    PaintBox3->OnResize = [this] { levels(); };
    geefcaption();
}

Txyform::~Txyform() = default;

// Brings the window into line with the document and draws both views. It neither resets View nor
// invalidates a grid, so a caller that replaced the formula has to do that first.
void Txyform::prepareform()
{
    PrepareFrame();
    txyobject& d = Doc();
    if (d.Formula) {
        const bool ltr = !CurrentProfile || CurrentProfile->left_to_right;
        // Without a profile the direction counts as left to right. For right to left the prefix is
        // put together with its brackets swapped, as f)x,y(=.
        formule5->SetCopyWithPrefix(*d.Formula, ltr ? QStringLiteral("f(x,y)=")
                                                    : QStringLiteral("f") + QStringLiteral(")") + QStringLiteral("x")
                                                          + QStringLiteral(",") + QStringLiteral("y")
                                                          + QStringLiteral("(") + QStringLiteral("="));
        formule5->UpdateLayout();
    }
    // The sliders show the document's angles; an angle typed beyond a slider's range
    // stays in the document until the slider is moved.
    for (QSlider* s : {LMDTrackBar1, LMDTrackBar2})
        s->blockSignals(true);
    LMDTrackBar1->setValue(Rounded(d.Phi, -90, 90));
    // With signals on, a typed Theta of 200 would be shown as 180 and written back as 180 by the
    // slider's own handler.
    LMDTrackBar2->setValue(Rounded(d.Theta, 0, 180));
    for (QSlider* s : {LMDTrackBar1, LMDTrackBar2})
        s->blockSignals(false);
    speedxconst->setChecked(d.XConstant);
    speedyconst->setChecked(d.YConstant);
    speedassen->setChecked(d.ShowAxes);
    speedgevuld->setChecked(d.Filled);
    setpanels();
    geefcaption();
    tekenxy();
    levels();
}

void Txyform::geefcaption()
{
    const QString& name = Doc().FileName;
    setWindowTitle(name.isEmpty() ? Title : CaptionPrefix + Title + QStringLiteral(" | ") + name);
}

// The options are passed to DrawSurface only and play no part in the calculated grid, so a redraw
// is enough and Surface stays valid.
void Txyform::optionClicked()
{
    txyobject& d = Doc();
    d.XConstant = speedxconst->isChecked();
    d.YConstant = speedyconst->isChecked();
    d.ShowAxes = speedassen->isChecked();
    d.Filled = speedgevuld->isChecked();
    tekenxy();
}

void Txyform::showPanels()
{
    Panel1->setVisible(SpeedButton1->isChecked());
    Panel4->setVisible(SpeedButton2->isChecked());
    setpanels();
    // levels skips a hidden panel, so its picture may be out of date when it reappears. tekenxy
    // has no such test and keeps the surface current even while hidden.
    if (Panel4->isVisible())
        levels();
}

void Txyform::setpanels()
{
    // isVisibleTo also answers correctly while the window itself is not yet on screen, as when
    // prepareform runs right after construction; isVisible would then be false for both panels.
    if (Panel1->isVisibleTo(this) && Panel4->isVisibleTo(this)) {
        // At least 1, because a splitter size of 0 hides the panel, and the width can still be 0
        // before the first layout.
        const int half = std::max(1, Splitter2->width() / 2);
        Splitter2->setSizes({half, half});
    }
    setbuttons();
}

// Enables the tools of the views that are shown. This also governs tracing, since TraceOn requires
// an enabled button.
void Txyform::setbuttons()
{
    const bool surface = Panel1->isVisibleTo(this);
    const bool level = Panel4->isVisibleTo(this);
    for (QToolButton* b : {speedxconst, speedyconst, speedassen, speedgevuld})
        b->setEnabled(surface);
    for (QToolButton* b : {inzoomButton, uitzoombutton, origineelbutton, Vierkantbutton, tracebutton})
        b->setEnabled(level);
}

// The trace button stays checked when the level panel is hidden but is disabled then, so tracing
// pauses, on the surface too, and resumes when the panel returns.
bool Txyform::TraceOn() const
{
    return tracebutton->isEnabled() && tracebutton->isChecked();
}

// Redraws the surface from the document. The projection is renewed even when there is nothing to
// draw, so SurfacePress does not work with old angles or an old size.
void Txyform::tekenxy()
{
    // Comes first, because the width and height read below must be those of the resized Base
    // image.
    PaintBox1->ResizeLayers();
    SurfaceMarks = false;
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    const txyobject& d = Doc();
    const TSurfaceBox box = TSurfaceBox::Of(d);
    Projection = TSurfaceProjection(box, double(d.Phi), double(d.Theta), w, h);
    SurfaceStats = TSurfaceStats{};
    if (d.Complete && FormulaUsable() && w > 0 && h > 0) {
        // The angles are not among the arguments: they enter through Projection, so turning the
        // surface does not change what the grid has to hold.
        Surface.Update(*d.Formula, box, d.XSteps, d.YSteps);
        QPainter p(&PaintBox1->Base);
        const TSurfaceOptions options{d.XConstant, d.YConstant, d.ShowAxes, d.Filled};
        SurfaceStats = DrawSurface(p, w, h, Surface, Projection, options);
    }
    PaintBox1->ShowBase();
}

void Txyform::levels()
{
    if (!Panel4->isVisibleTo(this))
        return; // drawn when it is shown; a hidden view keeps its grid
    // The decimals of the trace label follow the visible width in x, so they are worked out again
    // after each zoom.
    StepDecimals = DecimalsBelowOne(View.XMax - View.XMin);
    PaintBox3->ResizeLayers();
    ReadoutText.clear();
    const int w = PaintBox3->Base.width(), h = PaintBox3->Base.height();
    if (w > 0 && h > 0) {
        QPainter p(&PaintBox3->Base);
        p.setFont(PaintBox3->font());
        // Margins and mapping from this call stay in use until the next drawing: tracezetten
        // places its label with them, and LevelPress and Zoom work from the same mapping.
        LevelStats = DrawLevels(p, w, h, *LevelAxes, View, Doc(), LevelGrid, LevelMapping);
    }
    PaintBox3->ShowBase();
    setLevelOverlay();
}

// Shows at most one rectangle over the level lines: the finished one that awaits a zoom goes
// before the one still being dragged. The lines themselves are not drawn again.
void Txyform::setLevelOverlay()
{
    const bool shown = ZoomRect.Active || RubberShown;
    if (!shown) {
        PaintBox3->ClearOverlay();
        PaintBox3->update();
        return;
    }
    const TZoomRectangle r = ZoomRect.Active ? ZoomRect : Rubber;
    // The rectangle is captured by value, because the function is called at later repaints, after
    // r is gone. normalized() allows for a drag upwards or to the left.
    PaintBox3->SetOverlay([r](QPainter& q) {
        q.setPen(Qt::black);
        q.setBrush(Qt::NoBrush);
        q.drawRect(QRect(r.First, r.Second).normalized());
    });
    PaintBox3->update();
}

// Zooms in, or out when out is true. If ZoomByRectangle returns no view, its refusal text is
// shown, and View and the grid stay as they were.
void Txyform::Zoom(bool out)
{
    Rubber.Cancel();
    RubberShown = false;
    const TZoomOutcome o = ZoomByRectangle(ZoomRect, View, LevelMapping, PaintBox3->width(), PaintBox3->height(),
        out, ZoomLimit);
    if (!o.View) {
        ShowMessageDialog(o.Refusal, QString(), mtWarning, {mbOK});
        setLevelOverlay();
        return;
    }
    View = *o.View;
    // The grid belongs to the previous range, so it has to be marked stale before levels uses it.
    LevelGrid.Invalidate();
    levels();
}

// Zooming changes View alone, so the document still has the range to return to.
void Txyform::origineel()
{
    const txyobject& d = Doc();
    View = TViewBounds{d.XFrom, d.XTo, d.YFrom, d.YTo};
    ZoomRect.Cancel();
    LevelGrid.Invalidate();
    levels();
}

void Txyform::maakvierkant()
{
    EqualUnitYRange(View, PaintBox3->width(), PaintBox3->height(), ScreenAspectRatio(), false);
    // The rectangle is kept in pixels and would enclose other coordinates once the range has
    // changed.
    ZoomRect.Cancel();
    LevelGrid.Invalidate();
    levels();
}

// Lets the user edit the document in the definition dialog. OK shows the new range in full, a
// return to the main menu closes this window, and any other result puts the copy back and keeps
// the current zoom. Every path calls showeditor to undo verdwijneditor.
void Txyform::formulebuttonClick()
{
    // Taken before the dialog opens, because the dialog works on the document itself and a cancel
    // must restore the earlier state.
    auto copy = txyobject::CreateCopy(Doc());
    verdwijneditor();
    int result = mrCancel;
    {
        // The inner block destroys the dialog before the window is redrawn or closed.
        Tdefxy2form dialog(this);
        result = RunDefinition ? RunDefinition(dialog) : dialog.ShowModal();
    }
    if (result == mrOk) {
        const txyobject& d = Doc();
        Surface.Invalidate();
        LevelGrid.Invalidate();
        View = TViewBounds{d.XFrom, d.XTo, d.YFrom, d.YTo};
        ZoomRect.Cancel();
        prepareform();
    } else if (result == Tdefxy2form::MainMenuResult) {
        showeditor();
        // Nothing may follow but the return, as there is no point in redrawing a window that has
        // just been closed.
        close();
        return;
    } else {
        CurrentTwoVariableDocument = std::move(copy);
        // The dialog may have opened or renewed the document before it was cancelled.
        Surface.Invalidate();
        LevelGrid.Invalidate();
        prepareform();
    }
    showeditor();
}

// Marks the clicked point in both views. A pixel on the picture stands for many points in space,
// so it is read as a point of the plane z = 0; where there is none, the click is ignored.
void Txyform::SurfacePress(QPoint pos)
{
    const auto ground = Projection.PointOnGround(pos.x(), pos.y());
    if (!ground)
        return;
    tekenpositiexy(ground->x(), ground->y());
    tekenpositielevel(ground->x(), ground->y());
}

void Txyform::tekenpositiexy(Extended x, Extended y)
{
    const txyobject& d = Doc();
    if (!TraceOn() || !d.Complete || !FormulaUsable())
        return;
    // The test is written as a negated whole, so a NaN coordinate, for which every comparison is
    // false, is rejected as well.
    if (!(x > d.XFrom && x <= d.XTo && y >= d.YFrom && y <= d.YTo))
        return;
    // Restores the picture without marks. The new marks go on Screen and leave Base alone, so the
    // next trace can wipe them without drawing the surface again.
    PaintBox1->ShowBase();
    QPainter p(&PaintBox1->Screen);
    p.setPen(QPen(Qt::red, 1));
    const double xd = double(x), yd = double(y);
    const QPoint foot = Projection.Pixel(xd, yd, 0);
    // For the point (2, 3) these lines run from (2, 3, 0) to (2, 0, 0) and (0, 3, 0), ending on
    // the two axes.
    p.drawLine(foot, Projection.Pixel(xd, 0, 0));
    p.drawLine(foot, Projection.Pixel(0, yd, 0));
    // y reaches the formula through this global while x is passed as an argument, so it must be
    // set before each evaluation. Where the function is undefined, only the lines in the ground
    // plane are drawn.
    ThirdVariableValue = y;
    bool defined = false;
    const Extended f = EvaluateFunction(*d.Formula, defined, x);
    if (defined)
        p.drawLine(Projection.Pixel(xd, yd, double(f)), foot);
    p.end();
    SurfaceMarks = true;
    PaintBox1->update();
}

// Clears the former mark and any zoom rectangle before the new mark is set; a click on the surface
// can come while a rectangle is still waiting in the level view.
void Txyform::tekenpositielevel(Extended x, Extended y)
{
    if (!TraceOn())
        return;
    PaintBox3->ShowBase();
    ZoomRect.Cancel();
    Rubber.Cancel();
    RubberShown = false;
    setLevelOverlay();
    tracezetten(x, y);
}

// Draws a dot at the point and a yellow label with the function value, joined by a line. Where the
// function is undefined it draws nothing and the readout stays empty.
void Txyform::tracezetten(Extended x, Extended y)
{
    ReadoutText.clear();
    const txyobject& d = Doc();
    if (!FormulaUsable())
        return;
    ThirdVariableValue = y;
    bool defined = false;
    const Extended f = EvaluateFunction(*d.Formula, defined, x);
    if (!defined)
        return;
    ReadoutText = LevelReadout(x, y, f, StepDecimals);
    QImage& screen = PaintBox3->Screen;
    QPainter p(&screen);
    p.setFont(PaintBox3->font());
    const int b = lineHeight_;
    const int width = p.fontMetrics().horizontalAdvance(ReadoutText) + b + 4;
    const int height = 2 * b;
    const int px = RoundToPixel(LevelMapping.XScale * x + LevelMapping.XOffset);
    const int py = RoundToPixel(LevelMapping.YScale * y + LevelMapping.YOffset);
    const int dOff = markSize_ / 6;
    const int plotBottom = screen.height() - LevelStats.BottomMargin;
    // The label goes to the right of the point if it fits. With b = 16, a text of 80 pixels, an
    // offset of 3 and a screen of 400, width is 100: at px = 300 it would end at 397, so the box
    // starts at 313. At px = 350 it would end at 447, so the box goes left and starts at 253.
    const bool right = px - dOff + width <= screen.width();
    const int left = right ? px - dOff : px + dOff - width;
    // Places the label above the point but inside the plot: with b = 16 and an offset of 3, py =
    // 200 gives 155 and py = 20 gives 0. The inner max keeps the upper limit from falling below 0
    // in a very low view, where std::clamp would be undefined.
    const int top = std::clamp(py - 3 * b + dOff, 0, std::max(0, plotBottom - (height - dOff)));
    const int radius = markSize_ * 3 / 24;
    // A point traced on the surface can lie outside a zoomed level view; its dot is then held at
    // the top or bottom edge of the plot.
    const int dotRow = std::clamp(py, 0, std::max(0, plotBottom));
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(px, dotRow), radius, radius);
    // The box is b narrower than the label on the side of the point.
    const QRect box = right ? QRect(left + b, top, width - b, height - 4) : QRect(left, top, width - b, height - 4);
    const int leaderRow = top + 3 * b / 4 + 2;
    p.drawLine(QPoint(px, dotRow), QPoint(right ? box.left() : box.right(), leaderRow));
    p.setBrush(Qt::yellow);
    p.drawRect(box);
    p.drawText(box.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, ReadoutText);
    p.end();
    PaintBox3->update();
}

// While a zoom rectangle is waiting, a press inside it zooms in and a press outside drops it;
// neither traces nor starts a drag. Otherwise the press traces, if that is on, and begins a new
// rectangle.
void Txyform::LevelPress(QPoint pos)
{
    if (ZoomRect.Active) {
        if (ZoomRect.Contains(pos)) {
            Zoom(false);
        } else {
            ZoomRect.Cancel();
            PaintBox3->ShowBase();
            setLevelOverlay();
        }
        return;
    }
    if (TraceOn()) {
        // The reverse of the mapping in tracezetten: with 0.02 units per pixel and -5 at the left
        // edge, pixel 300 is x = 1.
        const Extended x = LevelMapping.XUnitsPerPixel * pos.x() + LevelMapping.XAtLeftEdge;
        const Extended y = LevelMapping.YUnitsPerPixel * pos.y() + LevelMapping.YAtTopEdge;
        tekenpositielevel(x, y);
        tekenpositiexy(x, y);
    }
    Dragging = true;
    Rubber.First = pos;
    Rubber.Second = pos;
    // Stays false until the mouse moves, so a plain click leaves no rectangle.
    RubberShown = false;
}

void Txyform::LevelMove(QPoint pos)
{
    if (!Dragging)
        return;
    Rubber.Second = pos;
    RubberShown = true;
    setLevelOverlay();
}

// Only a rectangle that was really dragged and is large enough becomes the zoom rectangle; it then
// waits for a press inside it or a zoom button.
void Txyform::LevelRelease(QPoint pos)
{
    if (!Dragging)
        return;
    Dragging = false;
    Rubber.Second = pos;
    if (RubberShown && Rubber.LargeEnough()) {
        ZoomRect = Rubber;
        ZoomRect.Active = true;
    }
    RubberShown = false;
    setLevelOverlay();
}

// With both panels shown this is a picture of the splitter as it stands, sliders and trace marks
// included. Otherwise it is the Base image of one view, without marks or rectangle; with neither
// shown, the surface is used.
QImage Txyform::ClipboardPicture() const
{
    const bool surface = Panel1->isVisibleTo(this), level = Panel4->isVisibleTo(this);
    if (surface && level)
        return Splitter2->grab().toImage();
    return surface || !level ? PaintBox1->Base : PaintBox3->Base;
}

QImage Txyform::PrintPicture() const
{
    return ClipboardPicture();
}

// Supplies the steps for opening this topic. Two of them hold a reference to the local copy, so
// they may only be called before this function returns.
void OpenTwoVariableTopic(std::function<void(TshoweditForm*)> runWindow)
{
    std::unique_ptr<txyobject> copy;
    TDocumentTopicSteps steps;
    steps.ensureDocument = [] { Doc(); };
    steps.complete = [] { return Doc().Complete; };
    steps.resultWindow = [] {
        auto* w = new Txyform();
        w->prepareform();
        return static_cast<TshoweditForm*>(w);
    };
    steps.beforeDialog = [&copy] { copy = txyobject::CreateCopy(Doc()); };
    steps.definitionDialog = [] { return static_cast<QDialog*>(new Tdefxy2form()); };
    // Through ShowModal, so the dialog answers the test seam of the definition dialogs.
    steps.runDialog = [](QDialog* d) { return static_cast<Tdefxy2form*>(d)->ShowModal(); };
    steps.cancelled = [&copy] {
        // Guards against a cancel without an earlier beforeDialog, which would replace the
        // document with null.
        if (copy)
            CurrentTwoVariableDocument = std::move(copy);
    };
    steps.runWindow = std::move(runWindow);
    OpenDocumentTopic(steps);
}

namespace {
// Exists for the side effect of its constructor, which ties the topic code to the function above
// during start-up.
const TTopicRegistration registration(tcTwoVariables, [](TTopicCode) { OpenTwoVariableTopic(); });
} // namespace
