/*
 * Lets the user drag a line through two grid points and keeps the picture, formula groups and
 * shared settings in step. Opening reads LinePoint1, LinePoint2 and LineAxes; prepareform then
 * copies the axis bounds into View, which drawing and dragging need. tekenfunctie draws the axes
 * first, which sets Mapping and Placement, and leaves Pixel1 and Pixel2 for the next mouse press.
 * A drag changes just the overlay until ReleaseAt hands the result to the model and calls
 * createformula before tekenfunctie, because the slope triangle may draw formule5. An accepted
 * close stores the points for the next window.
 */
#include "topics/lijn.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axisdialogs.h"
#include "plotting/plotview.h"
#include "plotting/profilelist.h"
#include "shell/registry.h"
#include "topics/topicaxes.h"

namespace {
constexpr TColor DisplayColour = 0xDDDDDD; // light grey RGB(221, 221, 221)

// Takes a pointer to member so one helper serves each text setting. A missing profile and an empty
// setting both give the fallback.
QString ProfileOr(QString tinstelobject::*field, const QString& fallback)
{
    const QString s = CurrentProfile ? CurrentProfile->*field : QString();
    return s.isEmpty() ? fallback : s;
}

// At least 1, also when the profile holds 0, because Qt treats a pen of width 0 as a special
// cosmetic pen.
int GraphPenWidth()
{
    return CurrentProfile ? std::max(1, CurrentProfile->diktegrafiek) : 1;
}

// A whole number as a triangle leg: a blank after a leading minus ("- 3").
QString LegText(qint64 v)
{
    return v < 0 ? QStringLiteral("- ") + QString::number(-v) : QString::number(v);
}
} // namespace

std::unique_ptr<t_assen> NewLineAxes()
{
    // One pair of bounds serves both axes, as texts, so the window starts with the same range
    // horizontally and vertically.
    const QString lo = ProfileOr(&tinstelobject::from, QStringLiteral("-5"));
    const QString hi = ProfileOr(&tinstelobject::to, QStringLiteral("5"));
    auto axes = t_assen::CreateFromBounds(lo, hi, lo, hi);
    axes->HorzName = ProfileOr(&tinstelobject::xaxis, QStringLiteral("x"));
    axes->VertName = ProfileOr(&tinstelobject::yaxis, QStringLiteral("y"));
    // Units are cut to 30 characters; without a profile they stay empty.
    axes->HorzUnit = CurrentProfile ? CurrentProfile->eenheidx.left(30) : QString();
    axes->VertUnit = CurrentProfile ? CurrentProfile->eenheidy.left(30) : QString();
    return axes;
}

TlijnForm::TlijnForm(QWidget* parent) : TTopicForm(HelpContextLine, parent)
{
    setObjectName(QStringLiteral("lijnForm"));
    SpeedButton5 = AddToolButton(QStringLiteral("Assen"), QStringLiteral("Assen instellen"), [this] {
        SpeedButton5Click();
    });
    Vierkantbutton = AddToolButton(QStringLiteral("Vierkant"), QStringLiteral("Vierkant"), [this] { maakvierkant(); });
    // Both triangle buttons just redraw; tekenfunctie reads their checked state. If both are
    // checked, the leg triangle of SpeedButton1 is the one drawn.
    SpeedButton1 = AddToolButton(QStringLiteral("Helling"), QStringLiteral("Helling aflezen"),
        [this] { tekenfunctie(); }, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Hellingsgetal"), QStringLiteral("Hellingsgetal aflezen"),
        [this] { tekenfunctie(); }, true);

    auto* central = new QWidget(this);
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    row->addWidget(PaintBox1, 1);
    Panel1 = new QWidget(central);
    Panel1->setFixedWidth(174);
    row->addWidget(Panel1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(2, 2, 2, 2);

    auto* numbers = new QGroupBox(QStringLiteral("Getallen"), Panel1);
    auto* numbersRow = new QHBoxLayout(numbers);
    RadioButton1 = new QRadioButton(QStringLiteral("Breuk"), numbers);
    RadioButton2 = new QRadioButton(QStringLiteral("Kommagetal"), numbers);
    RadioButton1->setChecked(true);
    numbersRow->addWidget(RadioButton1);
    numbersRow->addWidget(RadioButton2);
    panel->addWidget(numbers);
    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        createformula();
        tekenfunctie();
    });
    // Decimal mode redraws only for the slope-number triangle, since nothing else in the picture
    // depends on the number format.
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        createformula();
        if (SpeedButton2->isChecked())
            tekenfunctie();
    });

    const QString captions[4] = {QStringLiteral("Voorschrift"), QStringLiteral("Startgetal"),
        QStringLiteral("Hellingsgetal"), QStringLiteral("Nulpunt")};
    for (int i = 0; i < 4; ++i) {
        TDisplay& d = Displays[i];
        d.Group = new QGroupBox(captions[i], Panel1);
        d.On = new QRadioButton(QStringLiteral("Aan"), d.Group);
        d.Off = new QRadioButton(QStringLiteral("Uit"), d.Group);
        // Set before the toggled signals are connected, so ShowDisplays does not run while later
        // entries of Displays still hold null pointers.
        d.Off->setChecked(true);
        d.On->move(8, 20);
        d.Off->move(80, 20);
        d.Formula = new Tformule(d.Group);
        // The control is display only: no editing, no focus, and mouse events pass through to the
        // group behind it.
        d.Formula->setKanchange(false);
        d.Formula->border = false;
        d.Formula->Color = DisplayColour;
        d.Formula->move(8, 46);
        d.Formula->setFocusPolicy(Qt::NoFocus);
        d.Formula->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (i == 0) {
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(16);
            d.Formula->setFont(f);
        }
        // A formula that changes size resizes its own group, so i is captured by value for use
        // after the loop.
        d.Formula->onchangemeasures = [this, i](Tformule&) { FitGroup(i); };
        // One click toggles both buttons and so runs ShowDisplays twice. That changes nothing,
        // because it derives visibility and height from the current button state.
        for (QRadioButton* b : {d.On, d.Off})
            connect(b, &QRadioButton::toggled, this, [this] { ShowDisplays(); });
        panel->addWidget(d.Group);
    }
    panel->addStretch(1);
    // Never shown itself; tekenfunctie renders it to a bitmap to put the slope as a fraction
    // beside the triangle.
    formule5 = new Tformule(this);
    formule5->hide();
    formule5->setKanchange(false);
    formule5->Color = clWhite;
    setCentralWidget(central);

    connect(PaintBox1, &TPlotView::mousePressed, this, &TlijnForm::PressAt);
    connect(PaintBox1, &TPlotView::mouseMoved, this, &TlijnForm::MoveTo);
    connect(PaintBox1, &TPlotView::mouseReleased, this, [this](QPoint pos, Qt::MouseButton, Qt::KeyboardModifiers) {
        ReleaseAt(pos);
    });
    PaintBox1->OnResize = [this] { tekenfunctie(); };

    // FormCreate
    setGeometry(x(), 0, width(), height());
    // LineAxes outlives the window, so bounds edited earlier are used again and the profile counts
    // only the first time.
    if (!LineAxes)
        LineAxes = NewLineAxes();
    Model.SetPoints(LinePoint1, LinePoint2);
    // The stored points may lie outside the current axes, so they are pulled in before the first
    // formulas are made.
    Model.PullInto({LineAxes->XMin, LineAxes->XMax, LineAxes->YMin, LineAxes->YMax});
    createformula();
    setWindowTitle(CaptionPrefix + QStringLiteral("Rechte"));
    Displays[0].Group->setTitle(QStringLiteral("Voorschrift"));
}

TlijnForm::~TlijnForm() = default;

// Brings the window in line with LineAxes and the profile. It runs before the window is shown and
// again after the axes are edited, when LineAxes is a new object.
void TlijnForm::prepareform()
{
    PrepareFrame();
    createformula();
    Displays[0].Formula->MeasureFont();
    ShowDisplays();
    // Without a profile the captions given in the constructor remain.
    if (CurrentProfile) {
        Displays[1].Group->setTitle(CurrentProfile->startgetal);
        Displays[2].Group->setTitle(CurrentProfile->hellingsgetal);
    }
    // Drawing, snapping and the drag limits read View, not LineAxes, so a change of the axis
    // bounds has no effect until it is copied here.
    View = {LineAxes->XMin, LineAxes->XMax, LineAxes->YMin, LineAxes->YMax};
    LineAxes->UserTicks = true;
    LineAxes->HorzTickInterval = 1;
    LineAxes->VertTickInterval = 1;
    bool logX = false, logY = false;
    // The plot may not have a size yet, so width and height are raised to at least 1.
    LineAxes->ComputeTicks(std::max(PaintBox1->width(), 1), std::max(PaintBox1->height(), 1), View.XMin, View.XMax,
        View.YMin, View.YMax, false, false, logX, logY);
    // The dots grow with the font and the graph pen: a font height of 16 and a thickness of 2 give
    // 16 / 4 + 2 = 6. HitTest uses the same radius, so the grab area grows too.
    PointRadius = QFontMetrics(PaintBox1->font()).height() / 4 + (CurrentProfile ? CurrentProfile->diktegrafiek : 1);
    tekenfunctie();
}

// Rebuilds the formulas from the model, the axis names and the number format. Call it after a
// change to one of these and before tekenfunctie, which may draw formule5.
void TlijnForm::createformula()
{
    Model.HorzName = LineAxes ? LineAxes->HorzName : QStringLiteral("x");
    Model.VertName = LineAxes ? LineAxes->VertName : QStringLiteral("y");
    Model.FractionMode = RadioButton1->isChecked();
    Displays[0].Formula->SetFunction(Model.FormulaDisplay());
    Displays[1].Formula->SetFunction(Model.StartDisplay());
    Displays[2].Formula->SetFunction(Model.SlopeDisplay());
    Displays[3].Formula->SetFunction(Model.ZeroDisplay());
    formule5->SetFunction(Model.SlopeDisplay());
    for (int i = 0; i < 4; ++i)
        FitGroup(i);
}

void TlijnForm::ShowDisplays()
{
    for (int i = 0; i < 4; ++i) {
        Displays[i].Formula->setVisible(Displays[i].On->isChecked());
        FitGroup(i);
    }
}

// With the formula at y = 46, a closed group is 44 high; an open one with a formula 20 high
// becomes 46 + 20 + 8 = 74. The fixed height lets the layout close up the space of hidden
// formulas.
void TlijnForm::FitGroup(int index)
{
    const TDisplay& d = Displays[index];
    if (!d.Group)
        return;
    d.Group->setFixedHeight(d.On->isChecked() ? d.Formula->y() + d.Formula->GetFormulaHeight() + 8
                                              : d.Formula->y() - 2);
}

// Linear map from grid to pixels with the Mapping of the last LineAxes->Draw, so it is valid only
// after a drawing. Mapping.YScale has to carry the downward direction of screen rows.
QPoint TlijnForm::PixelOf(Extended x, Extended y) const
{
    return QPoint(RoundToPixel(Mapping.XScale * x + Mapping.XOffset), RoundToPixel(Mapping.YScale * y + Mapping.YOffset));
}

// Redraws the base layer completely. The order matters: layers are resized before a painter opens
// on Base, and the axes are drawn before the first PixelOf call.
void TlijnForm::tekenfunctie()
{
    if (!LineAxes || !PaintBox1)
        return;
    PaintBox1->ClearOverlay(); // a drag line lives until the next drawing
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    QPainter p(&PaintBox1->Base);
    p.setFont(PaintBox1->font());
    bool logX = false, logY = false;
    LineAxes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, logX, logY);
    LineAxes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
    const int pen = GraphPenWidth();
    const int dx = Model.X2 - Model.X1, dy = Model.Y2 - Model.Y1;
    if (Model.X1 != Model.X2) {
        // The line is y = a * x + b, evaluated at both view edges so that it crosses the whole
        // plot. For (1, 1) and (3, 5), a = 4 / 2 = 2 and b = 1 - 2 * 1 = -1.
        const Extended a = Extended(dy) / dx, b = Model.Y1 - a * Model.X1;
        p.setPen(QPen(Qt::black, pen));
        // XMin belongs to the pixel column LeftMargin and XMax to the right edge w. If the points
        // coincide, neither branch runs and only the dots appear.
        p.drawLine(Placement.LeftMargin, PixelOf(View.XMin, a * View.XMin + b).y(), w,
            PixelOf(View.XMax, a * View.XMax + b).y());
    } else if (Model.Y1 != Model.Y2) {
        p.setPen(QPen(Qt::black, pen));
        const int x = PixelOf(Model.X1, 0).x();
        p.drawLine(x, 0, x, h);
    }
    // Sorting comes before the pixels are stored, so Pixel1 still belongs to Model.Point1() when
    // PressAt tests a press. It also makes the triangle start at the left point.
    Model.SortPoints();
    Pixel1 = PixelOf(Model.X1, Model.Y1);
    Pixel2 = PixelOf(Model.X2, Model.Y2);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::red);
    const int r = PointRadius;
    p.drawEllipse(Pixel2.x() - r, Pixel2.y() - r, 2 * r, 2 * r);
    p.drawEllipse(Pixel1.x() - r, Pixel1.y() - r, 2 * r, 2 * r);

    // Horizontal and vertical lines get no triangle; this also keeps dx from being zero in the
    // division below.
    if (Model.X1 != Model.X2 && Model.Y1 != Model.Y2) {
        const QPoint p1 = Pixel1, p2 = Pixel2;
        // Screen rows count downwards, so a larger y at the right point means a falling line: red,
        // otherwise green.
        const QColor rise = p2.y() > p1.y() ? QColor(Qt::red) : QColor(0, 128, 0);
        const QFontMetrics fm(p.font());
        // The text goes on the side of the horizontal leg away from the triangle: below it for a
        // rising line, above it for a falling one.
        const int labelRow = p2.y() < p1.y() ? p1.y() + 1 : p1.y() - fm.height() - 1;
        // The white box behind the text keeps grid and graph from running through the digits.
        // drawText wants the baseline, hence the ascent.
        const auto text = [&](int x, int y, const QString& s) {
            const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
            p.fillRect(box, Qt::white);
            p.drawText(x, y + fm.ascent(), s);
        };
        if (SpeedButton1->isChecked()) {
            p.setPen(QPen(Qt::blue, 2));
            p.drawLine(p1.x(), p1.y(), p2.x(), p1.y());
            p.setPen(QPen(rise, 2));
            p.drawLine(p2.x(), p1.y(), p2.x(), p2.y());
            p.setPen(QPen(Qt::black, 1));
            text((p1.x() + p2.x()) / 2, labelRow, QString::number(std::abs(qint64(dx))));
            text(p2.x() + 3, (p1.y() + p2.y()) / 2, LegText(dy));
        } else if (SpeedButton2->isChecked()) {
            // The slope-number triangle goes exactly one unit right of point 1 and ends on the
            // line. From (1, 1) with slope 2 it runs to x = 2 and from y = 1 to y = 3.
            const int m = PixelOf(Model.X1 + 1, 0).x();
            const int q = PixelOf(0, Extended(dy) / dx + Model.Y1).y();
            p.setPen(QPen(rise, 2));
            p.drawLine(m, p1.y(), m, q);
            p.setPen(QPen(Qt::blue, 2));
            p.drawLine(m, p1.y(), p1.x(), p1.y());
            p.setPen(QPen(Qt::black, 1));
            const int mid = (p1.y() + q) / 2;
            if (!RadioButton1->isChecked()) {
                text(m + 3, mid - fm.height() / 2, Model.SlopeLabel());
            } else {
                formule5->RenderBitmap(clWhite, -1);
                const QImage& slope = formule5->Bitmap();
                const int sw = slope.width(), sh = slope.height();
                // Source and target are the same size, so nothing is scaled; the last two columns
                // and rows of the bitmap are left out.
                p.drawImage(QRect(m + 1, mid - sh / 2, sw - 2, sh - 2), slope, QRect(0, 0, sw - 2, sh - 2));
            }
            text((p1.x() + m) / 2, labelRow, QStringLiteral("1"));
        }
    }
    // The painter must let go of Base before the layer is shown.
    p.end();
    PaintBox1->ShowBase();
}

void TlijnForm::maakvierkant()
{
    // Only the vertical bounds are copied back to LineAxes. Without that, the next prepareform
    // would restore the old range from LineAxes, and the axes dialog reads the matching texts.
    EqualUnitYRange(View, PaintBox1->width(), PaintBox1->height(), ScreenAspectRatio(), true);
    LineAxes->YMin = View.YMin;
    LineAxes->YMax = View.YMax;
    LineAxes->YMinText = FormatValueBrief(-1, View.YMin);
    LineAxes->YMaxText = FormatValueBrief(-1, View.YMax);
    tekenfunctie();
}

void TlijnForm::SpeedButton5Click()
{
    std::unique_ptr<t_assen> edited;
    bool accepted = false, namesChanged = false;
    EditAxes(nullptr, false, true, *LineAxes, edited, accepted, namesChanged, this);
    // A cancelled dialog leaves the current axes and picture as they were.
    if (!accepted || !edited)
        return;
    LineAxes = std::move(edited);
    prepareform();
    createformula();
    tekenfunctie();
}

void TlijnForm::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button != Qt::LeftButton)
        return;
    const bool modifier = modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    // Tests against the pixels of the last drawing. A press beside both points gives None, which
    // makes MoveTo only set the cursor and ReleaseAt do nothing.
    drag_ = TLineModel::HitTest(pos, Pixel1, Pixel2, PointRadius, modifier);
    lastDragSet_ = false; // the first move always draws
}

void TlijnForm::MoveTo(QPoint pos, Qt::MouseButtons)
{
    // Works in grid points, so the preview jumps from one to the next and the model stays
    // untouched until the release.
    const QPoint g = SnapToGridPoint(pos.x(), pos.y(), Mapping, View);
    using D = TLineModel::TDrag;
    if (drag_ == D::None) {
        const bool onPoint = g == Model.Point1() || g == Model.Point2();
        PaintBox1->setCursor(onPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    QPoint other;
    const bool whole = drag_ == D::Line1 || drag_ == D::Line2;
    if (whole) {
        if (!Model.MovedOther(drag_, g, View, other))
            return; // the line would leave the view: it stays where it was drawn last
    } else {
        other = drag_ == D::Point1 ? Model.Point2() : Model.Point1();
    }
    PaintBox1->setCursor(Qt::ClosedHandCursor);
    // Moves within the same grid point are skipped. The flag is needed because lastDrag_ may still
    // hold an equal point from an earlier drag.
    if (lastDragSet_ && g == lastDrag_)
        return;
    lastDrag_ = g;
    lastDragSet_ = true;
    DrawDragLine(g, other, whole);
}

void TlijnForm::DrawDragLine(QPoint g, QPoint other, bool moveBoth)
{
    const int w = PaintBox1->width(), h = PaintBox1->height();
    QLine line;
    bool hasLine = false;
    if (g.x() != other.x()) {
        // Widened to 64 bits before subtracting, so points far apart cannot overflow an int.
        const Extended a = Extended(other.y() - qint64(g.y())) / (other.x() - qint64(g.x()));
        const Extended b = g.y() - a * g.x();
        line = QLine(Placement.LeftMargin, PixelOf(View.XMin, a * View.XMin + b).y(), w,
            PixelOf(View.XMax, a * View.XMax + b).y());
        hasLine = true;
    } else if (g.y() != other.y()) {
        const int x = PixelOf(g.x(), 0).x();
        line = QLine(x, 0, x, h);
        hasLine = true;
    }
    const QPoint gp = PixelOf(g.x(), g.y()), op = PixelOf(other.x(), other.y());
    const int r = std::max(1, PointRadius / 2);
    // Captures by copy, because the overlay is painted after this method has returned. The second
    // circle appears only when both points move.
    PaintBox1->SetOverlay([=](QPainter& p) {
        p.setPen(QPen(QColor(0, 128, 0), 1));
        p.setBrush(Qt::NoBrush);
        if (hasLine)
            p.drawLine(line);
        p.drawEllipse(gp, r, r);
        if (moveBoth)
            p.drawEllipse(op, r, r);
    });
}

void TlijnForm::ReleaseAt(QPoint pos)
{
    using D = TLineModel::TDrag;
    if (drag_ == D::None)
        return;
    const QPoint g = SnapToGridPoint(pos.x(), pos.y(), Mapping, View);
    // Drop returns false when a whole-line move would leave the view; the formulas then still
    // hold.
    if (Model.Drop(drag_, g, View))
        createformula();
    drag_ = D::None;
    lastDragSet_ = false;
    PaintBox1->setCursor(Qt::ArrowCursor);
    // Needed after a refused drop too, since it clears the drag line from the overlay.
    tekenfunctie();
}

QImage TlijnForm::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

void TlijnForm::closeEvent(QCloseEvent* event)
{
    // The base class decides first; a refused close must not overwrite the stored points.
    TTopicForm::closeEvent(event);
    if (event->isAccepted()) {
        LinePoint1 = Model.Point1();
        LinePoint2 = Model.Point2();
    }
}

namespace {
// The constructor of this static object registers the window under tcLine at program start.
// prepareform comes before ShowModal because View is not filled until then.
const TTopicRegistration registration(tcLine, [](TTopicCode) {
    auto* window = new TlijnForm();
    window->prepareform();
    window->ShowModal(true);
});
} // namespace
