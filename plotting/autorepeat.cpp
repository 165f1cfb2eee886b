/*
 * Turns button signals into steps: pressing starts the one shared timer with a direction, Tick
 * steps while it runs, Release stops it, and a click steps by itself without the timer.
 */
#include "plotting/autorepeat.h"

#include <QTimer>
#include <QToolButton>

TAutoRepeat::TAutoRepeat(QObject* parent) : QObject(parent)
{
    Timer = new QTimer(this);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, &TAutoRepeat::Tick);
}

void TAutoRepeat::Bind(QToolButton* back, QToolButton* forward, std::function<void(int)> step)
{
    step_ = std::move(step);
    connect(back, &QToolButton::pressed, this, [this] { Press(-1); });
    connect(forward, &QToolButton::pressed, this, [this] { Press(1); });
    for (QToolButton* b : {back, forward})
        connect(b, &QToolButton::released, this, &TAutoRepeat::Release);
    connect(back, &QToolButton::clicked, this, [this] {
        if (step_)
            step_(-1);
    });
    connect(forward, &QToolButton::clicked, this, [this] {
        if (step_)
            step_(1);
    });
}

void TAutoRepeat::Press(int direction)
{
    Direction = direction;
    // Set again because Tick leaves the interval at 20.
    Timer->setInterval(200);
    Timer->start();
}

void TAutoRepeat::Release()
{
    Timer->stop();
}

void TAutoRepeat::Tick()
{
    // The long first wait is over; later ticks come faster.
    Timer->setInterval(20);
    if (step_)
        step_(Direction);
}
