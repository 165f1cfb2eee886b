/*
 * Runs a slider over a ruler that can itself be shifted and stretched. TSliderModel does the
 * arithmetic without widgets: range, value, speed, ticks and the state of a drag. TFrame1 passes
 * mouse, button and timer events to it, then copies the value text to Edit1, redraws and emits a
 * signal. The model must know the current ruler size before it judges a mouse position or makes
 * ticks, so the frame sets that first.
 */
#include "plotting/sliderframe.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include "formula/numbertext.h"
#include "formula/painting.h"
#include "plotting/axes.h"
#include "plotting/ticks.h"

namespace {

// The interval is in milliseconds, as it goes to the timer, and steps is the number of timer steps
// from one end to the other. Row 3 thus takes 50 * 100 ms, or five seconds; row 0 takes 40 seconds
// and row 7 takes 0.4.
struct SpeedRow {
    int interval, steps;
};
constexpr SpeedRow SpeedTable[8] = {
    {200, 200}, {100, 200}, {50, 200}, {50, 100}, {40, 80}, {20, 80}, {15, 60}, {10, 40}};

constexpr int MaxSliderTicks = 1000;
constexpr int MaxTickRounds = 50;

// Adding up steps can leave a tiny remainder where zero is meant, so a value under one hundredth
// of a step is written as 0. The two blanks after a minus sign lengthen the text, hence the second
// cut.
QString sliderTickLabel(Extended v, Extended step)
{
    if (std::fabs(v) < 0.01L * step)
        return QStringLiteral("0");
    QString s = GeneralText(v).left(MaxTickLabelLength);
    if (s.startsWith('-'))
        s = QStringLiteral("-  ") + s.mid(1);
    return s.left(MaxTickLabelLength);
}

} // namespace

int SliderDecimals(Extended w)
{
    return DecimalsBelowOne(w);
}

// ---------------------------------------------------------------------------------

TSliderModel::TSliderModel()
{
    SetRange(true, 0, 10, 5);
    SetSpeed(3);
}

// The difference is tested too, since two finite ends can lie so far apart that it overflows. Ends
// 8 and 3 are swapped; a range narrower than MinimumRange grows by 1 on both sides, so 5 and 5
// become 4 and 6.
void TSliderModel::NormaliseRange(Extended& min, Extended& max)
{
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(max - min)) {
        min = 0;
        max = 10;
        return;
    }
    if (max < min)
        std::swap(min, max);
    if (max - min < MinimumRange) {
        min -= 1;
        max += 1;
    }
}

// Value is read back from the text, so that the model holds the number on show: with two decimals
// 3.14159 becomes 3.14. Decimals must be set before the call. A text that cannot be read leaves
// Value as it was.
void TSliderModel::writeValue(bool leadingBlank)
{
    valueText_ = FixedText(Value, Decimals);
    if (leadingBlank)
        valueText_.prepend(' ');
    Extended v;
    QString message;
    if (TextToValue(valueText_, v, message))
        Value = v;
}

void TSliderModel::SetRange(bool remember, Extended min, Extended max, Extended value)
{
    NormaliseRange(min, max);
    Min = min;
    Max = max;
    Decimals = SliderDecimals(Max - Min);
    // Into the range before the text is written, so that the edit never shows a
    // value the slider does not hold.
    if (value < Min)
        value = Min;
    // Written as a negation so that a NaN, which fails both comparisons, also ends up at Max.
    if (!(value <= Max))
        value = Max;
    Value = value;
    writeValue(true);
    if (remember) {
        SavedMin = Min;
        SavedMax = Max;
        SavedValue = Value;
    }
}

// Decimals follow from the range and are computed again, not saved. Speed, direction and Running
// are left alone.
void TSliderModel::Restore()
{
    Min = SavedMin;
    Max = SavedMax;
    Value = SavedValue;
    Decimals = SliderDecimals(Max - Min);
    writeValue(true);
}

void TSliderModel::SetSpeed(int speed)
{
    Speed = std::clamp(speed, 0, 7);
    Interval = SpeedTable[Speed].interval;
    StepsPerSweep = SpeedTable[Speed].steps;
}

// Over 0 to 10 with 100 steps per sweep, each call moves the value by 0.1. From 10 it would reach
// 10.1, so it is put back on the end and the direction turns. writeValue rounds the result, so a
// step below half the last digit would not move it.
void TSliderModel::TimerStep()
{
    Value += Direction * (Max - Min) / StepsPerSweep;
    if (Value > Max) {
        Direction = -Direction;
        Value = Max;
    } else if (Value < Min) {
        Direction = -Direction;
        Value = Min;
    }
    writeValue(true);
}

void TSliderModel::SetRulerSize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 0);
}

// Needs Max above Min for the division. On a ruler of 400 pixels for 0 to 10, value 2.5 lies at
// 100.
int TSliderModel::PointerX() const
{
    return RoundToPixel((Value - Min) / (Max - Min) * width_);
}

TSliderRect TSliderModel::PointerRect() const
{
    const int x = PointerX();
    return {x - 15, AxisY() - 15, x + 15, AxisY()};
}

// Multiplying by 3 avoids the rounding of width / 3. For 300 pixels, 0 to 99 stretches the left
// end, 100 to 199 shifts and 200 upwards stretches the right end.
TSliderModel::TRulerCursor TSliderModel::zoneAt(int x, int width)
{
    if (x * 3 < width)
        return rcStretchLeft;
    if (x * 3 < 2 * width)
        return rcShift;
    return rcStretchRight;
}

TSliderModel::TRulerCursor TSliderModel::HoverCursor(int x, int y) const
{
    if (y > 2 * AxisY())
        return zoneAt(x, width_);
    const TSliderRect r = PointerRect();
    return r.left < x && x <= r.right ? rcHand : rcDefault;
}

// Decides once what the drag will move: the pointer, the ruler or nothing. The pointer can be
// caught down to 2 * AxisY() and the ruler begins below that, so the two do not overlap. Running
// is cleared here, but the caller must still stop the timer.
void TSliderModel::MouseDown(int x, int y)
{
    Running = false;
    const TSliderRect r = PointerRect();
    draggingPointer_ = r.left <= x && x <= r.right && r.top <= y && y <= 2 * AxisY();
    dragZone_ = rcDefault;
    if (!draggingPointer_ && y > 2 * AxisY()) {
        dragZone_ = zoneAt(x, width_);
        dragStartX_ = x;
    }
}

void TSliderModel::MouseUp()
{
    draggingPointer_ = false;
    dragZone_ = rcDefault;
}

// Returns true only when the value was written, so that the caller knows to show the text. A ruler
// drag can change Min and Max and still return false, so the picture must be drawn again either
// way.
bool TSliderModel::MouseDrag(int x, int y)
{
    const int w = width_;
    // Both edges are left out because the stretch cases divide by x and by w - x.
    if (!(0 < x && x < w))
        return false;
    if (draggingPointer_) {
        Value = Min + static_cast<Extended>(x) / w * (Max - Min);
        writeValue(false);
        return true;
    }
    if (dragZone_ == rcDefault)
        return false;
    const Extended range = Max - Min;
    Extended newMin = Min, newMax = Max;
    switch (dragZone_) {
    case rcShift: {
        // Dragging from 100 to 140 on 400 pixels turns 0 to 10 into -1 to 9, so the numbers follow
        // the mouse.
        const Extended d = static_cast<Extended>(x - dragStartX_) / w * range;
        newMin = Min - d;
        newMax = Max - d;
        break;
    }
    case rcStretchLeft:
        // Max stays put and the number under the mouse goes along: from 100 to 200 on 400 pixels,
        // 0 to 10 becomes -5 to 10, and 2.5 moves from pixel 100 to 200.
        newMin = Max - static_cast<Extended>(w - dragStartX_) / (w - x) * range;
        break;
    case rcStretchRight:
        // The mirror case with Min fixed: from 300 to 200, the same range becomes 0 to 15 and 7.5
        // goes along.
        newMax = Min + static_cast<Extended>(dragStartX_) / x * range;
        break;
    default:
        break;
    }
    // A move that would make the range unusable (repeated stretching can squeeze it
    // towards nothing, or push it beyond every number) is not taken.
    if (!std::isfinite(newMin) || !std::isfinite(newMax) || !(newMax - newMin >= MinimumRange)
        || !std::isfinite(newMax - newMin))
        return false;
    // Each move is measured from the last one taken. After a refused move the old start stays, so
    // that start and range still belong together.
    dragStartX_ = x;
    Min = newMin;
    Max = newMax;
    // A stretched range shows its value with the digits its new width needs; with
    // too few an automatic run over a narrowed range could not move at all.
    if (dragZone_ != rcShift)
        Decimals = SliderDecimals(Max - Min);
    bool moved = false;
    if (Value < Min) {
        Value = Min;
        moved = true;
    } else if (Value > Max) {
        Value = Max;
        moved = true;
    }
    if (moved)
        writeValue(false);
    return moved;
}

// Tries rounds with ever fewer ticks until the labels fit, then places them. desired runs from 4
// down to below 0, so at most five rounds are made. A range without a positive, finite width gets
// no ticks.
void TSliderModel::MakeTicks(const std::function<int(const QString&)>& textWidth)
{
    Ticks.clear();
    const int width = width_;
    const Extended r = Max - Min;
    if (!(r > 0) || !std::isfinite(r))
        return;
    int desired = 4;
    int unitStepLimit = 7;
    for (int round = 0; round < MaxTickRounds; ++round) {
        Extended first = Min, step = r;
        // In the first round a width from 4 to below 8 gets ticks at whole numbers: 2.5 to 7.5
        // gives 3 to 7. The limit drops every round, so a width of 5 leaves this case in the
        // fourth.
        if (4 <= r && r < unitStepLimit + 1 && std::fabs(Max) < 99) {
            step = 1;
            first = Min >= 0 ? std::trunc(Min) + 1 : std::trunc(Min);
        } else if (Min <= 0 && 0 <= Max) {
            // With zero in the range the step comes from the longer side, with its share of the
            // ticks: for -2 to 8, f is 0.8 and 4 * 0.8 rounds to 3. Counting then starts at 0 and
            // goes back, so that 0 is itself a tick.
            Extended f = Max / r;
            Extended shareFirst;
            if (f > 0.5L) {
                MakeNiceTicks(RoundToIntClamped(desired * f), 0, Max, shareFirst, step);
            } else {
                f = 1 - f;
                MakeNiceTicks(RoundToIntClamped(desired * f), Min, 0, shareFirst, step);
            }
            first = 0;
            for (int i = 0; i < MaxSliderTicks && first - step >= Min + 0.001L * r; ++i)
                first -= step;
        } else {
            MakeNiceTicks(desired, Min, Max, first, step);
        }
        Ticks.clear();
        int maxLength = 0;
        Extended v = first;
        while (v < Max - 0.001L * r && static_cast<int>(Ticks.size()) < MaxSliderTicks) {
            TSliderTick t;
            t.Value = v;
            t.LabelText = sliderTickLabel(v, step);
            maxLength = std::max(maxLength, static_cast<int>(t.LabelText.size()) + 1);
            Ticks.push_back(t);
            const Extended next = v + step;
            // A step too small to change v would repeat the same tick up to the cap.
            if (!(step > 0) || next == v)
                break;
            v = next;
        }
        const int count = static_cast<int>(Ticks.size());
        const bool fits = static_cast<long long>(count) * (maxLength + 2) <= width || count <= 3;
        --desired;
        --unitStepLimit;
        // Past the last row of the step table every round is the same one.
        if (fits || desired < 0)
            break;
    }
    for (TSliderTick& t : Ticks) {
        t.LabelWidth = textWidth(t.LabelText);
        t.TickX = RoundToIntClamped(width * (t.Value - Min) / r);
        // Centred on the tick, then pushed inside the ruler: a label 20 wide at pixel 0 moves from
        // -10 to 0. For a label wider than the ruler the last line wins and it sticks out on the
        // left.
        t.LabelX = t.TickX - t.LabelWidth / 2;
        t.LabelX = std::max(t.LabelX, 0);
        t.LabelX = std::min(t.LabelX, width - t.LabelWidth);
    }
}

// ---------------------------------------------------------------------------------

class TSliderPaintBox : public QWidget {
public:
    explicit TSliderPaintBox(TFrame1* frame)
        : QWidget(frame), frame_(frame)
    {
        // Without tracking, moves with no button pressed would not arrive and the hover cursors
        // would not change.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumWidth(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Rendered at each paint, so a changed size or font is taken up without a handler of its
        // own.
        frame_->renderBuffer();
        QPainter p(this);
        p.drawImage(0, 0, frame_->backBuffer_);
    }
    void mousePressEvent(QMouseEvent* e) override { frame_->PaintBox1MouseDown(e->button(), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { frame_->PaintBox1MouseMove(e->buttons(), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { frame_->PaintBox1MouseUp(e->button(), e->position().toPoint()); }

private:
    TFrame1* frame_;
};

namespace {

const QColor& aqua()
{
    static const QColor c = ColorFromTColor(clAqua);
    return c;
}

QWidget* aquaPanel(QWidget* parent, int width)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, aqua());
    panel->setPalette(pal);
    panel->setFixedWidth(width);
    return panel;
}

// The button pictures: a turning arrow back to the start, and a double arrow for the
// run back and forth.
QIcon originalIcon()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawArc(QRectF(4, 4, 12, 12), 90 * 16, 270 * 16);
    QPainterPath head;
    head.moveTo(10, 1);
    head.lineTo(15, 4);
    head.lineTo(10, 7.5);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
    return QIcon(pm);
}

QIcon automaticIcon()
{
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(5, 10), QPointF(15, 10));
    QPainterPath heads;
    heads.moveTo(1, 10);
    heads.lineTo(7, 5);
    heads.lineTo(7, 15);
    heads.closeSubpath();
    heads.moveTo(19, 10);
    heads.lineTo(13, 5);
    heads.lineTo(13, 15);
    heads.closeSubpath();
    p.fillPath(heads, Qt::black);
    return QIcon(pm);
}

// The ruler cursors: an open hand to shift, and a bar with an arrow to stretch an end.
QCursor stretchCursor(bool left)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const auto draw = [&](const QColor& colour, qreal width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        const qreal bar = left ? 8 : 24;
        p.drawLine(QPointF(bar, 8), QPointF(bar, 24));
        p.drawLine(QPointF(left ? 4 : 12, 16), QPointF(left ? 20 : 28, 16));
        const qreal tip = left ? 4 : 28, back = left ? 10 : 22;
        p.drawLine(QPointF(tip, 16), QPointF(back, 11));
        p.drawLine(QPointF(tip, 16), QPointF(back, 21));
    };
    // Wide white first and thin black over it give an outline that shows on light and dark
    // grounds.
    draw(Qt::white, 4);
    draw(Qt::black, 2);
    return QCursor(pm, left ? 4 : 28, 16);
}

} // namespace

TFrame1::TFrame1(QWidget* owner)
    : QFrame(owner)
{
    resize(666, 40);
    setMinimumHeight(40);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    Panel1 = aquaPanel(this, 204);
    auto* left = new QHBoxLayout(Panel1);
    left->setContentsMargins(4, 2, 4, 2);
    left->setSpacing(4);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setVisible(false);
    Label1 = new QLabel(Panel1);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2 = new QLabel(QStringLiteral("="), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setFixedWidth(90);
    left->addWidget(ComboBox1);
    left->addWidget(Label1, 1);
    left->addWidget(Label2);
    left->addWidget(Edit1);
    row->addWidget(Panel1);

    PaintBox1 = new TSliderPaintBox(this);
    row->addWidget(PaintBox1, 1);

    Panel4 = aquaPanel(this, 128);
    auto* right = new QHBoxLayout(Panel4);
    right->setContentsMargins(4, 2, 4, 2);
    right->setSpacing(2);
    SpeedButton2 = new QToolButton(Panel4);
    SpeedButton2->setIcon(originalIcon());
    SpeedButton2->setToolTip(QStringLiteral("Origineel"));
    SpeedButton2->setAutoRaise(true);
    SpeedButton1 = new QToolButton(Panel4);
    SpeedButton1->setIcon(automaticIcon());
    SpeedButton1->setToolTip(QStringLiteral("Automaat"));
    SpeedButton1->setCheckable(true);
    SpeedButton1->setAutoRaise(true);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel4);
    TrackBar1->setRange(0, 7);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(1);
    TrackBar1->setToolTip(QStringLiteral("Snelheid"));
    right->addWidget(SpeedButton2);
    right->addWidget(SpeedButton1);
    right->addWidget(TrackBar1, 1);
    row->addWidget(Panel4);

    Timer1 = new QTimer(this);
    Timer1->setInterval(50);

    connect(SpeedButton2, &QToolButton::clicked, this, &TFrame1::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrame1::SpeedButton1Click);
    connect(TrackBar1, &QSlider::valueChanged, this, &TFrame1::TrackBar1Change);
    connect(Timer1, &QTimer::timeout, this, &TFrame1::Timer1Timer);

    // Comes after the widgets are made, because it writes Edit1 and draws for PaintBox1.
    SetRange(true, 0, 10, 5);
    model_.Running = false;
    syncAutomatic();
    TrackBar1->setValue(3);
    model_.SetSpeed(3);
    zettimer();
}

TFrame1::~TFrame1() = default;

void TFrame1::showValueText()
{
    // The edit's change is the hosts' notice of a new value; the model already holds
    // the value when they hear of it.
    Edit1->setText(model_.ValueText());
}

void TFrame1::SetRange(bool remember, Extended min, Extended max, Extended value)
{
    model_.SetRange(remember, min, max, value);
    showValueText();
    teken();
}

void TFrame1::renderBuffer()
{
    const QSize size = PaintBox1->size();
    if (backBuffer_.size() != size)
        backBuffer_ = QImage(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    // Ruler size first, then ticks, then drawing: ticks and pointer are placed with the size
    // stored here.
    model_.SetRulerSize(backBuffer_.width(), size.height());
    const QFontMetrics metrics(PaintBox1->font());
    model_.MakeTicks([&](const QString& s) { return metrics.horizontalAdvance(s); });

    const int w = backBuffer_.width();
    const int axisY = model_.AxisY();
    backBuffer_.fill(aqua());
    QPainter p(&backBuffer_);
    p.setFont(PaintBox1->font());
    p.setPen(Qt::black);
    p.drawLine(0, axisY, w, axisY);
    p.drawLine(0, axisY - 5, 0, axisY + 5);
    p.drawLine(w - 1, axisY - 5, w - 1, axisY + 5);

    const int x = model_.PointerX();
    p.setBrush(QColor(Qt::yellow));
    const QPoint triangle[3] = {{x - 10, axisY - 10}, {x + 10, axisY - 10}, {x, axisY}};
    p.drawPolygon(triangle, 3);
    p.drawRect(QRect(QPoint(x - 10, axisY - 10), QPoint(x + 10, axisY - 5)));

    p.setBrush(aqua());
    for (const TSliderTick& t : model_.Ticks) {
        p.drawText(QRect(t.LabelX, axisY + 5, std::max(t.LabelWidth, 1) + 2, metrics.height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.LabelText);
        p.drawLine(t.TickX, axisY, t.TickX, axisY + 5);
    }
}

// Renders at once, so ruler size and ticks are current on return; update() only asks for a later
// paint.
void TFrame1::teken()
{
    renderBuffer();
    PaintBox1->update();
}

void TFrame1::zettimer()
{
    Timer1->setInterval(model_.Interval);
}

// The model's Running leads, and button and timer follow it. setChecked does not emit clicked, so
// this does not call SpeedButton1Click.
void TFrame1::syncAutomatic()
{
    SpeedButton1->setChecked(model_.Running);
    if (model_.Running)
        Timer1->start();
    else
        Timer1->stop();
}

void TFrame1::showCursor(TSliderModel::TRulerCursor cursor)
{
    cursorShown_ = cursor;
    switch (cursor) {
    case TSliderModel::rcDefault:
        PaintBox1->unsetCursor();
        break;
    case TSliderModel::rcHand:
        PaintBox1->setCursor(Qt::PointingHandCursor);
        break;
    case TSliderModel::rcShift:
        PaintBox1->setCursor(Qt::OpenHandCursor);
        break;
    case TSliderModel::rcStretchLeft: {
        // Made at first use, when the application that pixmaps need exists, and then shared by all
        // frames.
        static const QCursor c = stretchCursor(true);
        PaintBox1->setCursor(c);
        break;
    }
    case TSliderModel::rcStretchRight: {
        static const QCursor c = stretchCursor(false);
        PaintBox1->setCursor(c);
        break;
    }
    }
}

void TFrame1::PaintBox1MouseDown(Qt::MouseButton button, QPoint pos)
{
    model_.SetRulerSize(PaintBox1->width(), PaintBox1->height());
    model_.MouseDown(pos.x(), pos.y());
    syncAutomatic();
    if (model_.DraggingRuler())
        showCursor(model_.DragZone());
    emit RulerMouseDown();
}

void TFrame1::PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    model_.SetRulerSize(PaintBox1->width(), PaintBox1->height());
    if (!(buttons & Qt::LeftButton)) {
        // bufferShown_ marks that the mouse was over the ruler or dragged it; the next move
        // without the left button, or the release, then asks for a repaint.
        if (bufferShown_) {
            PaintBox1->update();
            bufferShown_ = false;
        }
        const TSliderModel::TRulerCursor c = model_.HoverCursor(pos.x(), pos.y());
        showCursor(c);
        if (c != TSliderModel::rcDefault && c != TSliderModel::rcHand)
            bufferShown_ = true;
    } else if ((model_.DraggingPointer() || model_.DraggingRuler()) && 0 < pos.x() && pos.x() < PaintBox1->width()) {
        const bool ruler = model_.DraggingRuler();
        if (model_.MouseDrag(pos.x(), pos.y()))
            showValueText();
        teken();
        if (ruler)
            bufferShown_ = true;
    }
    emit RulerMouseMove();
}

void TFrame1::PaintBox1MouseUp(Qt::MouseButton button, QPoint pos)
{
    model_.MouseUp();
    showCursor(TSliderModel::rcDefault);
    if (bufferShown_) {
        PaintBox1->update();
        bufferShown_ = false;
    }
    emit RulerMouseUp();
}

// Running is not touched, so an automatic run goes on from the restored value.
void TFrame1::SpeedButton2Click()
{
    model_.Restore();
    showValueText();
    teken();
    emit OriginalClicked();
}

void TFrame1::SpeedButton1Click()
{
    // A checkable button has already switched when clicked arrives, so this is the new state.
    model_.Running = SpeedButton1->isChecked();
    syncAutomatic();
    teken();
    emit AutomaticClicked();
}

// The signal comes last, when model, text and buffer already hold the new value.
void TFrame1::Timer1Timer()
{
    model_.TimerStep();
    showValueText();
    teken();
    emit TimerStepped();
}

void TFrame1::TrackBar1Change()
{
    model_.SetSpeed(TrackBar1->value());
    zettimer();
    emit SpeedChanged();
}
