/*
 * A timer asks for a repaint every second, and each paint fetches the time, turns it into hand
 * angles and draws the face, hands and digits. No time is stored between paints, so a late tick
 * still shows the right time. The setters store their value and request a repaint as well.
 */
#include "launcher/analogclock.h"

#include <cmath>

#include <QPainter>
#include <QTimer>

TAnalogClock::TAnalogClock(QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    timer_->start();
    setMinimumSize(60, 60);
}

void TAnalogClock::SetFaceColour(const QColor& colour)
{
    face_ = colour;
    update();
}

void TAnalogClock::SetHandColours(const QColor& hour, const QColor& minute, const QColor& second)
{
    hour_ = hour;
    minute_ = minute;
    second_ = second;
    update();
}

void TAnalogClock::SetTimeSource(std::function<QTime()> source)
{
    source_ = std::move(source);
    update();
}

QTime TAnalogClock::Time() const
{
    // An empty source means the system clock.
    return source_ ? source_() : QTime::currentTime();
}

// Each slower hand includes the fraction of the faster one, so it creeps instead of jumping. For
// 15:30:30 minutes is 30.5 and hours about 3.508, giving 105.25, 183 and 180 degrees.
TAnalogClock::THandAngles TAnalogClock::AnglesOf(const QTime& t)
{
    const double seconds = t.second();
    const double minutes = t.minute() + seconds / 60.0;
    const double hours = (t.hour() % 12) + minutes / 60.0;
    return {hours * 30.0, minutes * 6.0, seconds * 6.0};
}

void TAnalogClock::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), face_);
    const QFontMetrics fm(font());
    const int textHeight = fm.height();
    // Leaves room for the text line and a margin of 3 pixels around the dial; the floor of 10
    // keeps the radius positive in a tiny widget. At 100 by 120 with text 16 high, side is 94.
    const int side = std::max(10, std::min(width(), height() - textHeight) - 6);
    const QPointF centre(width() / 2.0, 3 + side / 2.0);
    const double r = side / 2.0;

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(face_.lighter(115));
    p.drawEllipse(centre, r, r);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6.0;
        const double inner = i % 3 == 0 ? r * 0.80 : r * 0.88;
        // Sine for x and minus cosine for y put angle 0 at twelve and run clockwise, because y
        // grows downwards.
        p.drawLine(QPointF(centre.x() + inner * std::sin(a), centre.y() - inner * std::cos(a)),
            QPointF(centre.x() + r * 0.95 * std::sin(a), centre.y() - r * 0.95 * std::cos(a)));
    }
    // Read once per paint, so that hands and digits cannot disagree.
    const QTime now = Time();
    const THandAngles angles = AnglesOf(now);
    auto hand = [&](double degrees, double length, const QColor& colour, double width) {
        const double a = degrees * M_PI / 180.0;
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, QPointF(centre.x() + length * std::sin(a), centre.y() - length * std::cos(a)));
    };
    hand(angles.hour, r * 0.5, hour_, 3.5);
    hand(angles.minute, r * 0.75, minute_, 2.5);
    hand(angles.second, r * 0.85, second_, 1.0);
    p.setPen(Qt::black);
    p.drawText(QRect(0, height() - textHeight - 1, width(), textHeight), Qt::AlignCenter,
        now.toString(QStringLiteral("hh:mm:ss")));
}
