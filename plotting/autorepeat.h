#pragma once
// A pair of step buttons that repeat while held: a click steps once on release; a
// held button steps first after 200 ms and then every 20 ms until it is released.
#include <functional>

#include <QObject>

class QTimer;
class QToolButton;

class TAutoRepeat : public QObject {
    Q_OBJECT
public:
    explicit TAutoRepeat(QObject* parent);
    // Binds both buttons; `step` gets -1 (back) or +1 (forward).
    void Bind(QToolButton* back, QToolButton* forward, std::function<void(int)> step);
    void Press(int direction); // mouse down
    void Release();            // mouse up
    void Tick();               // the timer
    QTimer* Timer = nullptr;
    int Direction = 1;

private:
    std::function<void(int)> step_;
};
