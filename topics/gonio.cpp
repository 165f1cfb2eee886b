/*
 * Links an angle on the unit circle to the graph of its sine, cosine or tangent. The run
 * controller, the mouse and the reset paths all set the shared AngleStep, and teken then redraws
 * circle, graph and table from it. FormResize supplies the radius and margin teken needs; teken in
 * turn stores the centre and graph origin that Geometry hands to the hit tests of checkpoint.
 * Drawing is held back until prepareform has set drawing_.
 */
#include "topics/gonio.h"

#include <cmath>

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "shell/registry.h"

// The current angle in steps of 5 degrees: 18 is 90 degrees, and negative steps occur in the
// symmetric range. It is a global, so its value outlives a window; prepareform sets it back to 0.
int AngleStep = 0;

namespace {
constexpr double Pi = 3.14159265358979323846;
const QColor AxisOlive(166, 153, 83);
const QColor Lime(0, 255, 0);

// Each button's id is its place in `items`. Function and Degrees read those ids, so the order of
// the texts must stay in line with them and with TGonioFunction.
QGroupBox* RadioGroup(const QString& title, const QStringList& items, QButtonGroup*& group, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(0);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return box;
}

// A text with its top-left corner at (x, y).
void TextAt(QPainter& p, int x, int y, const QString& s)
{
    p.drawText(x, y + p.fontMetrics().ascent(), s);
}
} // namespace

Tgonioform::Tgonioform(QWidget* parent) : TTopicForm(HelpContextTrig, parent)
{
    setObjectName(QStringLiteral("gonioform"));
    // The handlers are empty because Bind, further down, hands these buttons to the run
    // controller.
    Startbutton = AddToolButton(QStringLiteral("Start"), QStringLiteral("Start"), [] {});
    onderbrbutton = AddToolButton(QStringLiteral("Onderbreken"), QStringLiteral("Onderbreken"), [] {});
    doorgaanbutton = AddToolButton(QStringLiteral("Doorgaan"), QStringLiteral("doorgaan"), [] {});
    SpeedButton0 = AddToolButton(QStringLiteral("Stap"), QStringLiteral("Stap"), [] {}, true);
    SpeedButton2 = AddToolButton(QStringLiteral("Normaal"), QStringLiteral("Normaal"), [] {}, true);
    SpeedButton3 = AddToolButton(QStringLiteral("Snel"), QStringLiteral("Snel"), [] {}, true);
    Stopbutton = AddToolButton(QStringLiteral("Stop"), QStringLiteral("Stop"), [] {});

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Panel3 = new QWidget(central);
    auto* top = new QHBoxLayout(Panel3);
    top->setContentsMargins(2, 2, 2, 2);
    top->addWidget(RadioGroup(QString(), {QStringLiteral("Sinus"), QStringLiteral("Cosinus"), QStringLiteral("Tangens")},
        RadioGroup2, Panel3));
    top->addWidget(RadioGroup(QString(), {QStringLiteral("Radialen"), QStringLiteral("Graden")}, RadioGroup1, Panel3));
    auto* range = new QGroupBox(Panel3);
    auto* rangeLayout = new QVBoxLayout(range);
    rangeLayout->setContentsMargins(6, 2, 6, 2);
    radiobutton1 = new QRadioButton(range);
    radiobutton2 = new QRadioButton(range);
    radiobutton1->setChecked(true);
    rangeLayout->addWidget(radiobutton1);
    rangeLayout->addWidget(radiobutton2);
    top->addWidget(range);
    DrawGrid1 = new TDrawGrid(Panel3);
    DrawGrid1->SetColCount(2);
    DrawGrid1->SetRowCount(3);
    DrawGrid1->SetFixedRows(0);
    DrawGrid1->SetFixedCols(0);
    for (int row = 0; row < 3; ++row)
        DrawGrid1->SetRowHeight(row, 24);
    DrawGrid1->SetColWidth(0, 170);
    DrawGrid1->SetColWidth(1, 90);
    DrawGrid1->SetCurrentCell(0, 0); // the grid shows from its first column
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setFixedSize(170 + 90 + 8, 3 * 24 + 8);
    // The grid only displays; disabled, it takes no clicks or keys.
    DrawGrid1->setEnabled(false);
    DrawGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) {
        DrawCell(col, row, rect, p);
    };
    top->addWidget(DrawGrid1);
    top->addStretch(1);
    column->addWidget(Panel3);
    PaintBox1 = new TPlotView(central);
    PaintBox1->setMinimumSize(100, 100);
    // Without tracking, moves with no button down would not arrive and the hand cursor could not
    // appear over a point that can be dragged.
    PaintBox1->setMouseTracking(true);
    column->addWidget(PaintBox1, 1);
    setCentralWidget(central);

    RadioGroup2->button(0)->setChecked(true);
    RadioGroup1->button(1)->setChecked(true); // "Graden"
    // Another function keeps the angle and a running animation; only title and picture are
    // renewed.
    connect(RadioGroup2, &QButtonGroup::idClicked, this, [this] {
        SetCaption();
        teken();
    });
    // Another unit starts afresh from angle 0, since prepareform also rewrites the range texts in
    // that unit.
    connect(RadioGroup1, &QButtonGroup::idClicked, this, [this] {
        stopsimuleren();
        prepareform();
    });
    for (QRadioButton* b : {radiobutton1, radiobutton2})
        connect(b, &QRadioButton::clicked, this, [this] { teken(); });

    Run = new TRunController(RunIntervals::Trigonometry, this);
    Run->Step = [this] { return volgendestap(); };
    // Stopping also puts the angle back to 0, so a stopped run leaves the starting picture.
    Run->OnStop = [this] {
        AngleStep = 0;
        teken();
    };
    Run->Bind({Startbutton, Stopbutton, onderbrbutton, doorgaanbutton, {SpeedButton0, SpeedButton2, SpeedButton3}});
    Run->WatchActivation(this);

    connect(PaintBox1, &TPlotView::mousePressed, this, [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) {
        if (button != Qt::LeftButton)
            return;
        // Set before checkpoint, so that a plain click already moves the angle.
        dragging_ = true;
        checkpoint(pos);
    });
    connect(PaintBox1, &TPlotView::mouseMoved, this,
        [this](QPoint pos, Qt::MouseButtons, Qt::KeyboardModifiers) { checkpoint(pos); });
    connect(PaintBox1, &TPlotView::mouseReleased, this,
        [this](QPoint, Qt::MouseButton, Qt::KeyboardModifiers) { dragging_ = false; });
    PaintBox1->OnResize = [this] {
        // The radius depends on the height of the paint box, so it must be renewed before drawing.
        FormResize();
        teken();
    };

    Run->SetSpeed(TRunSpeed::Fast);
    // A provisional title; SetCaption replaces it with the chosen function in prepareform.
    setWindowTitle(CaptionPrefix + QStringLiteral("Goniografiek"));
    SetRangeTexts();
}

Tgonioform::~Tgonioform()
{
    // The run controller, a child, outlives this window's own fields; the deactivation
    // a closing window gets must not stop a run through them.
    Run->WatchActivation(nullptr);
}

TGonioFunction Tgonioform::Function() const
{
    // checkedId is -1 when no button is checked; that falls back to the first function.
    return TGonioFunction(std::max(0, RadioGroup2->checkedId()));
}

bool Tgonioform::Degrees() const
{
    return RadioGroup1->checkedId() != 0;
}

bool Tgonioform::Symmetric() const
{
    return radiobutton2->isChecked();
}

TGonioGeometry Tgonioform::Geometry() const
{
    // The centre and graph origin are those of the last teken, so the hit tests match the picture
    // on screen.
    return {cx_, cy_, r_, x0_, PaintBox1->width(), Symmetric()};
}

void Tgonioform::prepareform()
{
    PrepareFrame();
    // Stopping can lead to teken through OnStop; on the first call drawing_ is still false and
    // nothing is painted.
    Run->Stop();
    Run->SetSpeed(TRunSpeed::Fast);
    AngleStep = 0;
    FormResize();
    dragging_ = false;
    // From here on teken really paints. The radius has been computed just above, and the call at
    // the end gives the first full picture.
    drawing_ = true;
    SetRangeTexts();
    SetCaption();
    teken();
}

void Tgonioform::SetCaption()
{
    static const char* const names[] = {"GONIO : SINUS", "GONIO : COSINUS", "GONIO : TANGENS"};
    setWindowTitle(QString::fromLatin1(names[int(Function())]));
}

void Tgonioform::SetRangeTexts()
{
    if (Degrees()) {
        radiobutton1->setText(QStringLiteral(" [ %1 ; %2 ]").arg(0).arg(360));
        radiobutton2->setText(QStringLiteral(" [ %1 ; %2 ]").arg(-180).arg(180));
    } else {
        radiobutton1->setText(SymbolText(QStringLiteral(" [ 0 ; 2 p ]")));
        radiobutton2->setText(SymbolText(QStringLiteral(" [ -p ; p ]")));
    }
}

void Tgonioform::resizeEvent(QResizeEvent* event)
{
    TTopicForm::resizeEvent(event);
    FormResize();
}

void Tgonioform::FormResize()
{
    // The width of a "W" is the unit for all margins, so they grow with the font.
    w_ = QFontMetrics(font()).horizontalAdvance(QLatin1Char('W'));
    // The circle takes 2r and the graph 2 pi r, together 8.283 r; seven margins are set apart for
    // the gaps. A width of 900 with w_ = 10 gives 830 / 8.283, rounded to 100.
    r_ = int(std::lround((width() - 7.0 * w_) / 8.283185307179586));
    const int below = PaintBox1 ? PaintBox1->height() : height();
    // In a low window the height decides: with 200 pixels and w_ = 10 a radius of 100 needs 240,
    // so it becomes 100 - 10 = 90, which leaves one margin above and below the circle.
    if (below < 4 * w_ + 2 * r_)
        r_ = int(std::lround(below / 2.0 - w_));
    // A tiny window could give zero or a negative radius.
    r_ = std::max(1, r_);
}

bool Tgonioform::volgendestap()
{
    AngleStep = NextAngleStep(AngleStep, Symmetric());
    teken();
    return true;
}

void Tgonioform::stopsimuleren()
{
    Run->Stop();
    AngleStep = 0;
    teken();
}

void Tgonioform::checkpoint(QPoint pos)
{
    int count = 0;
    const TGonioGeometry g = Geometry();
    // The graph's axis is tried only when the circle is missed; whichever is hit fills `count`
    // with the step.
    if (CirkelPunt(g, pos.x(), pos.y(), count) || AsPunt(g, pos.x(), pos.y(), count)) {
        PaintBox1->setCursor(Qt::PointingHandCursor);
        // While dragging, a pointer that strays from both circle and axis leaves the last angle
        // standing.
        if (dragging_) {
            AngleStep = count;
            teken();
        }
    } else {
        PaintBox1->setCursor(Qt::ArrowCursor);
    }
}

QString Tgonioform::TableText(int row) const
{
    switch (row) {
    case 0:
        return AngleDegreesText(AngleStep);
    case 1:
        return AngleRadiansText(AngleStep);
    default:
        return AngleValueText(AngleStep, Function());
    }
}

void Tgonioform::DrawCell(int col, int row, const QRect& rect, QPainter& p)
{
    p.fillRect(rect, palette().color(QPalette::Button));
    p.setPen(Qt::black);
    QString text;
    if (col == 0) {
        static const char* const values[] = {"Sinus van de hoek ", "Cosinus van de hoek", "Tangens van de hoek "};
        // Only the third row's name depends on the function; the first two give the angle itself.
        text = row == 0 ? QStringLiteral("Hoek in graden ")
            : row == 1  ? QStringLiteral("Hoek in radialen ")
                        : QString::fromLatin1(values[int(Function())]);
        p.drawText(rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        p.drawText(rect.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, TableText(row));
    }
}

void Tgonioform::teken()
{
    if (!drawing_ || !PaintBox1)
        return;
    // The layers get the widget's present size before Base is measured and painted.
    PaintBox1->ResizeLayers();
    QImage& b = PaintBox1->Base;
    const int width = b.width(), height = b.height();
    QPainter p(&b);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawRect(0, 0, width - 1, height - 1);
    const int r = r_, w = w_;
    cy_ = height / 2;
    cx_ = r + w;
    const int cx = cx_, cy = cy_;
    // Pixels per degree along the graph. The 360 degrees take exactly the circle's circumference:
    // with r = 100, k is about 1.745 and the graph 628 pixels long.
    const double k = 2 * Pi * r / 360;
    const bool symmetric = Symmetric(), degrees = Degrees();
    const bool leftToRight = !CurrentProfile || CurrentProfile->left_to_right;
    const TGonioFunction function = Function();

    // The circle, its horizontal diameter and the centre.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPoint(cx, cy), r, r);
    p.setPen(AxisOlive);
    p.drawLine(cx - r, cy, cx + r, cy);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawEllipse(QPoint(cx, cy), 2, 2);
    p.setBrush(Qt::NoBrush);

    // Quadrant marks with their labels, and red marks every 30 degrees.
    const QFontMetrics fm(p.font());
    for (int deg = 0; deg < 360; deg += 30) {
        const double a = deg * Pi / 180;
        const bool quadrant = deg % 90 == 0;
        // Quadrant marks stick out a full margin, the others half of one.
        const int outer = quadrant ? r + w : r + w / 2;
        p.setPen(quadrant ? QColor(Qt::black) : QColor(Qt::red));
        // Pixel rows count downwards, so the sine is subtracted: for r = 100 the mark at 30
        // degrees starts 87 right of the centre and 50 above it.
        const QPoint from(cx + int(std::lround(r * std::cos(a))), cy - int(std::lround(r * std::sin(a))));
        const QPoint to(cx + int(std::lround(outer * std::cos(a))), cy - int(std::lround(outer * std::sin(a))));
        p.drawLine(from, to);
        p.setPen(Qt::black);
        QString label;
        if (deg == 0)
            TextAt(p, to.x() + 2, to.y() - fm.height() / 2, QStringLiteral("0"));
        else if (deg == 90)
            label = degrees ? QStringLiteral("90") : RadianLabel(90, true, symmetric, leftToRight);
        else if (deg == 270)
            label = symmetric ? (degrees ? QStringLiteral("- 90") : RadianLabel(-90, true, true, leftToRight))
                              : (degrees ? QStringLiteral("270") : RadianLabel(270, true, false, leftToRight));
        // Only 90 and 270 degrees have a label here: 0 has already been drawn beside its mark, and
        // 180 gets none. The label is centred on the mark, above the circle for 90 and below it
        // for 270.
        if (!label.isEmpty()) {
            const int lx = to.x() - fm.horizontalAdvance(label) / 2;
            TextAt(p, lx, deg == 90 ? to.y() - fm.height() : to.y(), label);
        }
    }

    // The angle.
    AngleStep = NormaliseAngleStep(AngleStep, symmetric) + (AngleStep == 72 && !symmetric ? 72 : 0);
    // The normalised step has been written back to AngleStep, so the table and the next step start
    // from the angle drawn here.
    const int step = AngleStep;
    const int angle = 5 * step;
    const double a = angle * Pi / 180;
    const QPoint P(cx + int(std::lround(r * std::cos(a))), cy - int(std::lround(r * std::sin(a))));
    QPoint marked = P;
    // The remainder of a negative number is negative in C++, hence the extra 360: -90 becomes 270
    // and counts as down.
    const bool up = ((angle % 360) + 360) % 360 == 90;
    const bool down = ((angle % 360) + 360) % 360 == 270;
    if (function != TGonioFunction::Tangent) {
        p.setPen(Qt::black);
        p.drawLine(P, QPoint(cx, cy));
        // The leg that shows the chosen function is blue and thick: the horizontal one for the
        // cosine, the vertical one for the sine. The marked point is P for the sine and the foot
        // of the vertical for the cosine.
        p.setPen(QPen(function == TGonioFunction::Cosine ? QColor(Qt::blue) : QColor(Qt::black),
            function == TGonioFunction::Cosine ? 2 : 1));
        p.drawLine(cx, cy, P.x(), cy);
        p.setPen(QPen(function == TGonioFunction::Sine ? QColor(Qt::blue) : QColor(Qt::black),
            function == TGonioFunction::Sine ? 2 : 1));
        p.drawLine(P.x(), cy, P.x(), P.y());
        if (function == TGonioFunction::Cosine)
            marked = QPoint(P.x(), cy);
    } else {
        p.setPen(AxisOlive);
        p.drawLine(cx - r, cy, cx + r, cy);
        // The vertical line touching the circle at angle 0. The tangent is read off on it as a
        // height: at 45 degrees that is exactly r above the axis.
        p.drawLine(cx + r, 0, cx + r, height);
        // Near +-90 degrees the height runs far off; RoundToPixel keeps it drawable.
        const int th = up || down ? cy : RoundToPixel(cy - r * std::tan(a));
        // In the right half the ray runs from the centre through P. In the left half it starts at
        // P and crosses the centre, as at 135 degrees, where it meets the tangent line r below the
        // axis.
        const bool fromCentre = (angle >= -90 && angle <= 90) || angle > 265;
        p.setPen(Qt::black);
        // At 90 and 270 degrees the ray is parallel to the tangent line, so it goes straight up or
        // down to the edge. th is then cy, which leaves the blue height without length.
        const QPoint start = fromCentre ? QPoint(cx, cy) : P;
        if (up)
            p.drawLine(start, QPoint(start.x(), 0));
        else if (down)
            p.drawLine(start, QPoint(start.x(), height));
        else
            p.drawLine(start, QPoint(cx + r, th));
        p.setPen(QPen(Qt::blue, 2));
        p.drawLine(cx + r, cy, cx + r, th);
        marked = QPoint(cx + r, th);
    }

    // The arcs of the angle, on the circle and on a small circle.
    p.setPen(QPen(Lime, 2));
    // drawArc counts in sixteenths of a degree and anticlockwise for positive spans: 90 degrees is
    // 1440, and a negative angle turns the other way.
    const int small = std::max(1, r / 5);
    p.drawArc(QRect(cx - r, cy - r, 2 * r, 2 * r), 0, angle * 16);
    p.drawArc(QRect(cx - small, cy - small, 2 * small, 2 * small), 0, angle * 16);
    p.setPen(QPen(Qt::black, 1));

    // The graph's axes.
    x0_ = cx + r + 3 * w;
    const int x0 = x0_;
    // In the symmetric range the vertical axis stands halfway along the graph, 180 degrees from
    // its left end.
    const int originX = symmetric ? x0 + int(std::lround(180 * k)) : x0;
    p.drawLine(x0, cy, x0 + int(std::lround(2 * Pi * r)) + 10, cy);
    p.drawLine(originX, 0, originX, height);
    // The marks for 1 and -1 lie r from the axis, so the graph has the same vertical scale as the
    // circle.
    p.drawLine(originX - 5, cy - r, originX + 5, cy - r);
    p.drawLine(originX - 5, cy + r, originX + 5, cy + r);
    TextAt(p, originX - 10 - fm.horizontalAdvance(QStringLiteral("1")), cy - r - fm.height() / 2, QStringLiteral("1"));
    TextAt(p, originX - 10 - fm.horizontalAdvance(QStringLiteral("-1")), cy + r - fm.height() / 2, QStringLiteral("-1"));
    const int offset = symmetric ? 180 : 0;
    for (int deg = 0; deg <= 360; deg += 30) {
        const int x = x0 + int(std::lround(k * deg));
        if (deg % 90 != 0) {
            p.setPen(Qt::red);
            p.drawLine(x, cy, x, cy + 5);
            continue;
        }
        p.setPen(Qt::black);
        p.drawLine(x, cy, x, cy + 10);
        // Positions run from 0 to 360 in both ranges; the offset turns them into the angles shown,
        // so in the symmetric range the left end reads -180. Zero is skipped, as the vertical axis
        // stands there.
        const int shown = deg - offset;
        if (shown == 0)
            continue;
        const QString label = degrees ? QString::number(shown) : RadianLabel(shown, false, symmetric, leftToRight);
        TextAt(p, x - fm.horizontalAdvance(label) / 2, cy + 15, label);
    }
    // The bars of the graph up to the angle.
    const auto bar = [&](int j) {
        double v = 0;
        // Where AngleValue reports no value there is no bar, and the graph shows a gap.
        if (!AngleValue(j, function, v))
            return;
        // With k = 1.745, step 18 lies 157 pixels from x0; in the symmetric range step -18 lands
        // on that same place, as -90 + 180 = 90.
        const int x = x0 + int(std::lround(k * (5 * j + offset)));
        const int y = RoundToPixel(cy - r * v);
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(x, cy, x, y);
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        p.drawEllipse(QPoint(x, y), 1, 1);
        p.setBrush(Qt::NoBrush);
    };
    // The bars always include the current step: step 3 draws 0 to 3, step -3 draws -1 to -3.
    if (step >= 0)
        for (int j = 0; j <= step; ++j)
            bar(j);
    else
        for (int j = -1; j >= step; --j)
            bar(j);
    // This green stretch of the axis is k times the angle long, the same length as the green arc
    // on the circle.
    p.setPen(QPen(Lime, 1));
    p.drawLine(originX, cy, x0 + int(std::lround(k * (angle + offset))), cy);
    // The marked point.
    p.setPen(QPen(Qt::red, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(marked, 2, 2);
    // Painting on Base must be finished before the image is shown or copied.
    p.end();
    // The table reads AngleStep only when it paints its cells, so every redraw has to ask for it.
    DrawGrid1->viewport()->update();
    PaintBox1->ShowBase();
}

QImage Tgonioform::ClipboardPicture() const
{
    return PaintBox1->Picture(false);
}

QImage Tgonioform::PrintPicture() const
{
    return PaintBox1->Picture(false);
}

namespace {
// This object is built at program start and registers the opener under tcTrig. prepareform must
// come before ShowModal, because until then teken paints nothing.
const TTopicRegistration registration(tcTrig, [](TTopicCode) {
    auto* window = new Tgonioform();
    window->prepareform();
    window->ShowModal(true);
});
} // namespace
