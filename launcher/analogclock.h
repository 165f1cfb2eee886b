#pragma once
// The analogue clock of the plan header: a face in the header colour, three hands in
// the plan's colours and the time as "hh:mm:ss" under them, moved on every second.
#include <functional>

#include <QColor>
#include <QTime>
#include <QWidget>

class QTimer;

class TAnalogClock : public QWidget {
public:
    explicit TAnalogClock(QWidget* parent = nullptr);

    void SetFaceColour(const QColor& colour);
    void SetHandColours(const QColor& hour, const QColor& minute, const QColor& second);
    QColor FaceColour() const { return face_; }
    QColor HourColour() const { return hour_; }
    QColor MinuteColour() const { return minute_; }
    QColor SecondColour() const { return second_; }

    // Where the time comes from; tests give a fixed one.
    void SetTimeSource(std::function<QTime()> source);
    QTime Time() const;
    QString DigitalText() const { return Time().toString(QStringLiteral("hh:mm:ss")); }
    QTimer* Timer() const { return timer_; }

    // The angles of the hands in degrees clockwise from twelve.
    struct THandAngles {
        double hour, minute, second;
    };
    static THandAngles AnglesOf(const QTime& time);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_ = QColor(0, 255, 255);
    QColor hour_ = Qt::red, minute_ = QColor(0, 0, 128), second_ = Qt::black;
    std::function<QTime()> source_;
    QTimer* timer_;
};
