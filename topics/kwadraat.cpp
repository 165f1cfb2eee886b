/*
 * Draws a parabola through two points that the user drags on the grid, and keeps its formulas and
 * zeros in the side panel in step with it. The mouse handlers only show an overlay while dragging;
 * the release changes the points or the range in View and then calls tekenf, which redraws
 * everything from that state. tekenf also fills Mapping, which turns grid values into pixels for
 * drawing, hit tests and snapping, so the mouse code relies on an earlier draw. ParabolaAxes holds
 * the stored range, and prepareform copies it into View, the range in use.
 */
#include "topics/kwadraat.h"

#include <climits>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "shell/registry.h"
#include "topics/lijn.h"
#include "topics/topicaxes.h"

namespace {
constexpr TColor DisplayColour = 0xDDDDDD; // light grey RGB(221, 221, 221)
// Marks that no grid point has been handled yet. It lies far outside a usable view, so the first
// move after a press differs from it and draws a preview.
const QPoint NoGridPoint(INT_MAX, INT_MAX);

// Pen width for the graph: at least 1, also when there is no profile or its thickness is 0 or
// less.
int ProfileGraphWidth()
{
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

// Makes a formula field that only displays: it can't be edited, takes no focus and lets mouse
// events through. When its measures change it tells the layout, which would otherwise keep the old
// size.
Tformule* NewDisplay(QWidget* parent)
{
    auto* f = new Tformule(parent);
    f->setKanchange(false);
    f->border = false;
    f->Color = DisplayColour;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    f->setFont(font);
    f->setFocusPolicy(Qt::NoFocus);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->onchangemeasures = [](Tformule& t) { t.updateGeometry(); };
    return f;
}

// Hands the formula over to the display, which owns it from then on. Measuring comes after the new
// content is set and before the layout is told, so that the layout works with the size of the new
// formula.
void ShowIn(Tformule* display, std::unique_ptr<tfunctie> f)
{
    display->SetFunction(std::move(f));
    display->MeasureFont();
    display->updateGeometry();
}
} // namespace

// Starts from the line axes and puts a tick on each whole number counted from 0, which matches the
// whole-number points that can be dragged.
std::unique_ptr<t_assen> NewParabolaAxes()
{
    auto axes = NewLineAxes();
    axes->UserTicks = true;
    axes->HorzTickInterval = 1;
    axes->VertTickInterval = 1;
    axes->HorzTickOrigin = 0;
    axes->VertTickOrigin = 0;
    return axes;
}

Tkwadraatform::Tkwadraatform(QWidget* parent) : TTopicForm(HelpContextParabola, parent)
{
    setObjectName(QStringLiteral("kwadraatform"));
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen instellen"), [this] {
        SpeedButton5Click();
    });
    Vierkantbutton = AddToolButton(QStringLiteral("Vierkant"), QStringLiteral("Vierkant"), [this] { SquareScales(); });

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    Panel1 = new QWidget(central);
    Panel1->setFixedWidth(166);
    row->addWidget(Panel1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(2, 2, 2, 2);

    // Fills a group box with a pair of radio buttons and returns its layout, so that the caller
    // can add more below them. The buttons are children of their own group, which makes each pair
    // exclusive by itself. The initial choice is set before the caller connects to toggled, so it
    // triggers no redraw.
    const auto onOff = [](QGroupBox* group, QRadioButton*& on, QRadioButton*& off, const QString& first,
                           const QString& second, bool firstChecked) {
        auto* box = new QVBoxLayout(group);
        auto* buttons = new QHBoxLayout;
        on = new QRadioButton(first, group);
        off = new QRadioButton(second, group);
        (firstChecked ? on : off)->setChecked(true);
        buttons->addWidget(on);
        buttons->addWidget(off);
        box->addLayout(buttons);
        return box;
    };
    auto* move = new QGroupBox(QStringLiteral("Verplaats"), Panel1);
    onOff(move, RadioButton1, RadioButton2, QStringLiteral("Grafiek"), QStringLiteral("Assen"), true);
    panel->addWidget(move);
    // One button of the pair is enough: toggled fires both when it is switched on and when it is
    // switched off.
    connect(RadioButton1, &QRadioButton::toggled, this, [this] { tekenf(); });

    FormulaGroup = new QGroupBox(QStringLiteral("Voorschrift"), Panel1);
    auto* formulas = onOff(FormulaGroup, RadioButton3, RadioButton4, QStringLiteral("Aan"), QStringLiteral("Uit"), false);
    Formule1 = NewDisplay(FormulaGroup);
    Formule2 = NewDisplay(FormulaGroup);
    formulas->addWidget(Formule1, 0, Qt::AlignLeft);
    formulas->addWidget(Formule2, 0, Qt::AlignLeft);
    panel->addWidget(FormulaGroup);
    connect(RadioButton3, &QRadioButton::toggled, this, [this] { tekenf(); });

    auto* zeros = new QGroupBox(QStringLiteral("Nulpunten"), Panel1);
    auto* zeroBox = onOff(zeros, RadioButton5, RadioButton6, QStringLiteral("Aan"), QStringLiteral("Uit"), false);
    Panel4 = new QWidget(zeros);
    auto* p4 = new QVBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(Panel4);
    Formule3 = NewDisplay(Panel4);
    Formule4 = NewDisplay(Panel4);
    Label2 = new QLabel(QStringLiteral("Bij benadering"), Panel4);
    Label3 = new QLabel(Panel4);
    p4->addWidget(Label1);
    p4->addWidget(Formule3, 0, Qt::AlignLeft);
    p4->addWidget(Formule4, 0, Qt::AlignLeft);
    p4->addWidget(Label2);
    p4->addWidget(Label3);
    zeroBox->addWidget(Panel4);
    Panel4->hide();
    panel->addWidget(zeros);
    // Only the visibility changes here, without a redraw, because tekenf refreshes the contents of
    // the panel even while it is hidden.
    connect(RadioButton5, &QRadioButton::toggled, this, [this](bool on) { Panel4->setVisible(on); });
    panel->addStretch(1);
    setCentralWidget(central);

    connect(PaintBox1, &TPlotView::mousePressed, this,
        [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { PressAt(pos, button); });
    connect(PaintBox1, &TPlotView::mouseMoved, this,
        [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers) { MoveTo(pos); });
    connect(PaintBox1, &TPlotView::mouseReleased, this,
        [this](QPoint pos, Qt::MouseButton, Qt::KeyboardModifiers) { ReleaseAt(pos); });
    PaintBox1->OnResize = [this] { tekenf(); };

    // FormCreate
    setGeometry(x(), 0, width(), height());
    // Axes that already exist are kept, with their range and names.
    if (!ParabolaAxes)
        ParabolaAxes = NewParabolaAxes();
    Function = NewParabolaFunction();
    PreviewFunction = NewParabolaFunction();
    // The dots grow with the font and the graph thickness: a font height of 16 and a thickness of
    // 2 give 16 / 3 + 2 = 7 pixels. PressAt derives its hit areas from the same radius.
    PointRadius = QFontMetrics(PaintBox1->font()).height() / 3 + (CurrentProfile ? CurrentProfile->diktegrafiek : 1);
    setWindowTitle(CaptionPrefix + QStringLiteral("Parabool"));
    lastPointDrag_ = lastAxesDrag_ = NoGridPoint;
}

Tkwadraatform::~Tkwadraatform() = default;

// Returns to the stored range of ParabolaAxes and redraws. A shift made by dragging the axes lives
// only in View and is lost here, unless it is first written to ParabolaAxes as SquareScales does.
void Tkwadraatform::prepareform()
{
    PrepareFrame();
    dragging1_ = dragging2_ = false;
    lastPointDrag_ = NoGridPoint;
    View = {ParabolaAxes->XMin, ParabolaAxes->XMax, ParabolaAxes->YMin, ParabolaAxes->YMax};
    bool logX = false, logY = false;
    // The plot may not have a size yet when the window is prepared before it is shown, hence the
    // minimum of 1.
    ParabolaAxes->ComputeTicks(std::max(PaintBox1->width(), 1), std::max(PaintBox1->height(), 1), View.XMin,
        View.XMax, View.YMin, View.YMax, false, false, logX, logY);
    tekenf();
}

// Uses the Mapping of the last tekenf, so the result holds only for the range and size drawn then.
// With an XScale of 40 and an XOffset of 200, x = 3 lands on pixel 320.
QPoint Tkwadraatform::PixelOf(Extended x, Extended y) const
{
    return QPoint(RoundToPixel(Mapping.XScale * x + Mapping.XOffset), RoundToPixel(Mapping.YScale * y + Mapping.YOffset));
}

void Tkwadraatform::tekenf()
{
    // A resize or a toggle can ask for a redraw before the constructor has made all of these.
    if (!ParabolaAxes || !PaintBox1 || !Function)
        return;
    PaintBox1->ClearOverlay();
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    Model.HorzName = ParabolaAxes->HorzName;
    Model.VertName = ParabolaAxes->VertName;
    Model.Yis = CurrentProfile ? CurrentProfile->yis : 0;
    Model.bepaal(Point1, Point2);
    // Point1 is the vertex and Point2 a second point of the curve. With equal x there is no
    // parabola, but a vertical line or, if y is equal too, a single point. With only y equal the
    // curve is a horizontal line, which is still plotted as a function.
    const bool vertical = Point1.x() == Point2.x(), level = Point1.y() == Point2.y();
    QPainter p(&PaintBox1->Base);
    p.setFont(PaintBox1->font());
    bool logX = false, logY = false;
    ParabolaAxes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, logX, logY);
    // Fills Mapping and Placement, so it must come before the plot and before each PixelOf below.
    ParabolaAxes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    if (!vertical) {
        SetParabolaConstants(*Function, Model.A, Model.B, Model.C);
        p.setPen(QPen(Qt::black, ProfileGraphWidth()));
        PlotFunction(*Function, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin, View.XMax,
            View.YMin, View.YMax, Mapping, false, false, clBlack, View.XMin, View.XMax);
    } else if (!level) {
        p.setPen(QPen(Qt::black, ProfileGraphWidth()));
        const int x = PixelOf(Point2.x(), 0).x();
        p.drawLine(x, 0, x, h);
    }
    // Kept for PressAt, which compares the mouse position with these pixels.
    Pixel1 = PixelOf(Point1.x(), Point1.y());
    Pixel2 = PixelOf(Point2.x(), Point2.y());
    const int r = PointRadius;
    const auto dot = [&](QPoint at, const QColor& colour) {
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
        p.drawEllipse(at, r, r);
    };
    if (RadioButton1->isChecked()) {
        // Point2 goes first, so that Point1 stays visible when they overlap. PressAt gives Point1
        // the same priority.
        dot(Pixel2, Qt::red);
        dot(Pixel1, QColor(0, 128, 0));
    } else {
        // When the axes are to be moved, the origin is the handle, so it gets the dot instead of
        // the points.
        dot(PixelOf(0, 0), QColor(0, 128, 0));
    }
    // The painter has to let go of the image before ShowBase puts it on the screen.
    p.end();

    // A line or a point has no vertex form or list of zeros, so those fields disappear. Formule1
    // then gives the equation of the line, such as x = 3 for the points (3, 1) and (3, 5), or
    // nothing when the points coincide.
    if (vertical || level) {
        for (QWidget* c : std::initializer_list<QWidget*>{Formule2, Formule3, Formule4, Label1, Label2, Label3})
            c->hide();
        if (vertical && level) {
            Formule1->hide();
        } else {
            ShowIn(Formule1, tfunctie::CreateFromText(vertical
                    ? Model.HorzName + QStringLiteral(" = ") + QString::number(Point2.x())
                    : Model.VertName + QStringLiteral(" = ") + QString::number(Point2.y())));
            Formule1->show();
        }
    } else {
        writefuncties();
    }
    PaintBox1->ShowBase();
}

// Fills the panel for a real parabola. It relies on the bepaal call in tekenf having brought Model
// up to date.
void Tkwadraatform::writefuncties()
{
    const bool on = RadioButton3->isChecked();
    ShowIn(Formule1, Model.StandardForm());
    Formule1->setVisible(on);
    Formule2->setVisible(on && Model.bNum != 0);
    if (Model.bNum != 0)
        ShowIn(Formule2, Model.VertexForm());
    // Needed because tekenf hides this label for a line or a point, and the next parabola must
    // bring it back.
    Label1->show();
    Label1->setText(Model.ZeroCountText());
    const int count = Model.ZeroCount();
    // With two zeros, number 2 goes in the upper field and number 1 below it. A single zero is
    // number 1 and takes the upper field, so no gap appears above it.
    if (count == 2) {
        ShowIn(Formule3, Model.ZeroDisplay(2));
        ShowIn(Formule4, Model.ZeroDisplay(1));
    } else if (count == 1) {
        ShowIn(Formule3, Model.ZeroDisplay(1));
    }
    Formule3->setVisible(count >= 1);
    Formule4->setVisible(count == 2);
    const QString approx = Model.Approximations();
    Label3->setText(approx);
    Label2->setVisible(!approx.isEmpty());
    Label3->setVisible(!approx.isEmpty());
}

void Tkwadraatform::SquareScales()
{
    EqualUnitYRange(View, PaintBox1->width(), PaintBox1->height(), ScreenAspectRatio(), true);
    // The adjusted range goes into the stored axes as numbers and as texts, because prepareform
    // reads View back from there and would otherwise undo the change.
    ParabolaAxes->XMin = View.XMin;
    ParabolaAxes->XMax = View.XMax;
    ParabolaAxes->YMin = View.YMin;
    ParabolaAxes->YMax = View.YMax;
    ParabolaAxes->XMinText = FormatValueBrief(-1, View.XMin);
    ParabolaAxes->XMaxText = FormatValueBrief(-1, View.XMax);
    ParabolaAxes->YMinText = FormatValueBrief(-1, View.YMin);
    ParabolaAxes->YMaxText = FormatValueBrief(-1, View.YMax);
    prepareform();
}

void Tkwadraatform::SpeedButton5Click()
{
    std::unique_ptr<t_assen> edited;
    bool accepted = false, namesChanged = false;
    EditAxes(nullptr, false, true, *ParabolaAxes, edited, accepted, namesChanged, this);
    // Cancelling leaves the axes and the view as they were, including a range shifted by dragging.
    if (!accepted || !edited)
        return;
    ParabolaAxes = std::move(edited);
    prepareform();
}

void Tkwadraatform::PressAt(QPoint pos, Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    const int r = PointRadius;
    // The hit area is a square and its edge doesn't count: with a radius of 7, a point is caught
    // up to 27 pixels away in each direction and the origin up to 13.
    const auto hit = [&](QPoint at, int reach) {
        return std::abs(pos.x() - at.x()) < reach && std::abs(pos.y() - at.y()) < reach;
    };
    if (RadioButton1->isChecked()) {
        dragging1_ = hit(Pixel1, 4 * r);
        // At most one point is dragged. Where the areas overlap Point1 wins, and a press outside
        // both clears both flags.
        dragging2_ = !dragging1_ && hit(Pixel2, 4 * r);
    } else {
        axesDragging_ = hit(PixelOf(0, 0), 2 * r);
        lastAxesDrag_ = NoGridPoint;
    }
    lastPointDrag_ = NoGridPoint;
}

void Tkwadraatform::MoveTo(QPoint pos)
{
    const QPoint g = SnapToGridPoint(pos.x(), pos.y(), Mapping, View);
    const bool pointDrag = RadioButton1->isChecked() && (dragging1_ || dragging2_);
    // The preview is rebuilt only when the mouse reaches another grid point, not for each pixel it
    // moves.
    if (pointDrag && g != lastPointDrag_) {
        lastPointDrag_ = g;
        if (dragging1_)
            PreviewParabola(g, g + (Point2 - Point1), g);
        else
            PreviewParabola(Point1, g, g);
    } else if (RadioButton2->isChecked() && axesDragging_ && g != lastAxesDrag_) {
        lastAxesDrag_ = g;
        PreviewAxes(g);
    }
    if (pointDrag)
        PaintBox1->setCursor(Qt::DragMoveCursor);
    else
        PaintBox1->setCursor(g == Point1 || g == Point2 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Shows the result of a drag without touching Point1, Point2 or Model. It has its own model and
// function object, so the drawn graph keeps its constants until the mouse is released.
void Tkwadraatform::PreviewParabola(QPoint vertex, QPoint second, QPoint g)
{
    const int w = PaintBox1->width(), h = PaintBox1->height();
    TParabolaModel preview;
    preview.bepaal(vertex, second);
    const bool curve = vertex.x() != second.x(), line = !curve && vertex.y() != second.y();
    if (curve)
        SetParabolaConstants(*PreviewFunction, preview.A, preview.B, preview.C);
    const int lineX = PixelOf(second.x(), 0).x();
    const QPoint at = PixelOf(g.x(), g.y());
    const int r = PointRadius;
    // The overlay is painted after this method has returned, so the local values are captured by
    // copy. The function, Mapping and View are read through this at the time of painting.
    PaintBox1->SetOverlay([=, this](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
        if (curve)
            PlotFunction(*PreviewFunction, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin,
                View.XMax, View.YMin, View.YMax, Mapping, false, false, clBlack, View.XMin, View.XMax);
        else if (line) {
            p.setPen(QPen(Qt::yellow, 1));
            p.drawLine(lineX, 0, lineX, h);
        }
    });
}

void Tkwadraatform::PreviewAxes(QPoint g)
{
    const int w = PaintBox1->width(), h = PaintBox1->height();
    const QPoint at = PixelOf(g.x(), g.y());
    const int r = PointRadius;
    // Captures only copied values: a cross through the grid point shows where the new axes would
    // come.
    PaintBox1->SetOverlay([=](QPainter& p) {
        p.setPen(QPen(Qt::yellow, 1));
        p.setBrush(Qt::NoBrush);
        p.drawLine(0, at.y(), w, at.y());
        p.drawLine(at.x(), 0, at.x(), h);
        p.drawEllipse(at, r, r);
    });
}

void Tkwadraatform::ReleaseAt(QPoint pos)
{
    const QPoint g = SnapToGridPoint(pos.x(), pos.y(), Mapping, View);
    if (RadioButton1->isChecked()) {
        if (dragging1_) {
            // The second point moves along, so the parabola keeps its shape. This must happen
            // while Point1 still has its old value: from (1, 2) and (3, 10), a release at (4, 0)
            // gives Point2 = (6, 8) and then Point1 = (4, 0).
            Point2 += g - Point1;
            Point1 = g;
        } else if (dragging2_) {
            Point2 = g;
        }
        dragging1_ = dragging2_ = false;
    } else if (axesDragging_) {
        // g becomes the origin; the points keep their place on the screen.
        View.XMin -= g.x();
        // Range and points shift by the same amount. With x from -5 to 5 and g.x = 2, the range
        // becomes -7 to 3 and a point at x = 2 becomes 0, still at 70% of the width.
        View.XMax -= g.x();
        View.YMin -= g.y();
        View.YMax -= g.y();
        Point1 -= g;
        Point2 -= g;
        bool logX = false, logY = false;
        ParabolaAxes->ComputeTicks(std::max(PaintBox1->width(), 1), std::max(PaintBox1->height(), 1), View.XMin,
            View.XMax, View.YMin, View.YMax, false, false, logX, logY);
        axesDragging_ = false;
    }
    PaintBox1->setCursor(Qt::ArrowCursor);
    // Also clears the preview overlay, even when the release changed nothing.
    tekenf();
}

QImage Tkwadraatform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Tkwadraatform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

namespace {
// Constructing this object at program start registers the topic. The window is prepared before it
// is shown, so that View has its range.
const TTopicRegistration registration(tcParabola, [](TTopicCode) {
    auto* window = new Tkwadraatform();
    window->prepareform();
    window->ShowModal(true);
});
} // namespace
