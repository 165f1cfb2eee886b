/*
 * Repeats a window's Step function at a chosen speed until it returns false or the run is stopped.
 * Buttons, keys and window activation lead to methods that change the running, pause, speed or
 * active state; Schedule derives both timers from that state, and Changed brings the buttons into
 * line and informs the window. Start, Resume at the step speed and both timers all reach Step
 * through TakeStep. The key preview sits on the application, so that it sees a key before the
 * focused widget does.
 */
#include "plotting/runcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QTimer>

// The window is the parent and deletes this object; the filter sits on the application because a
// filter on the window alone would miss keys sent to its child widgets.
TKeyPreview::TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A key left by the focused widget goes on to its parents and comes here again;
    // the handler takes a key the first time or not at all.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // Another top-level window, such as a dialog opened from this one, keeps its own keys.
    if (static_cast<QWidget*>(watched)->window() != window_)
        return false;
    return handler_(static_cast<QKeyEvent*>(event));
}

TRunController::TRunController(TRunIntervals intervals, QObject* parent)
    : QObject(parent), intervals_(intervals)
{
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TRunController::OnTimer);
    idle_ = new QTimer(this);
    idle_->setInterval(0);
    connect(idle_, &QTimer::timeout, this, &TRunController::TakeStep);
}

// The key preview belongs to the window, but its handler calls this controller, so it has to be
// deleted before the controller is gone.
TRunController::~TRunController()
{
    // A controller that is a member of its window goes before the window's children.
    WatchActivation(nullptr);
}

void TRunController::Bind(const TRunButtons& buttons)
{
    buttons_ = buttons;
    if (buttons.Start)
        connect(buttons.Start, &QAbstractButton::clicked, this, &TRunController::Start);
    if (buttons.Stop)
        connect(buttons.Stop, &QAbstractButton::clicked, this, &TRunController::Stop);
    if (buttons.Pause)
        connect(buttons.Pause, &QAbstractButton::clicked, this, &TRunController::Pause);
    if (buttons.Resume)
        connect(buttons.Resume, &QAbstractButton::clicked, this, &TRunController::Resume);
    // The place in Speeds is the numeric value of TRunSpeed, so the order of the buttons matters.
    for (int i = 0; i < 3; ++i) {
        if (QAbstractButton* b = buttons.Speeds[size_t(i)]) {
            b->setCheckable(true);
            connect(b, &QAbstractButton::clicked, this, [this, i] { ChooseSpeed(TRunSpeed(i)); });
        }
    }
    Changed();
}

void TRunController::SetIntervals(const TRunIntervals& intervals)
{
    intervals_ = intervals;
    // A going run takes a changed interval at once instead of at the next change of state.
    Schedule();
}

QString TRunController::ResumeHint() const
{
    return pause_ == 2 ? QStringLiteral("volgende") : QStringLiteral("doorgaan");
}

bool TRunController::IdleStepping() const
{
    return idle_->isActive();
}

void TRunController::Start()
{
    if (running_ || !Step)
        return;
    running_ = true;
    pause_ = speed_ == TRunSpeed::Step ? 2 : 0;
    // The state is settled before the first step, because that step may already end the run and
    // call Stop.
    Schedule();
    Changed();
    TakeStep();
}

void TRunController::Stop()
{
    if (!running_)
        return;
    // Cleared before OnStop is called, so a Stop from within that callback returns at once.
    running_ = false;
    pause_ = 0;
    Schedule();
    Changed();
    if (OnStop)
        OnStop();
}

void TRunController::Pause()
{
    if (!running_ || pause_ != 0)
        return;
    pause_ = 1;
    Schedule();
    Changed();
}

void TRunController::Resume()
{
    if (!running_)
        return;
    // At this speed no timer runs, so the step is taken here and the state stays at waiting.
    if (speed_ == TRunSpeed::Step) {
        pause_ = 2;
        Changed();
        TakeStep();
        return;
    }
    if (pause_ == 0)
        return;
    pause_ = 0;
    Schedule();
    Changed();
}

void TRunController::ChooseSpeed(TRunSpeed speed)
{
    // Without a run, the speed already chosen falls through to SetSpeed, which also checks its
    // button again.
    if (running_ && speed == speed_) {
        if (speed == TRunSpeed::Step)
            Resume();
        else if (pause_ == 0)
            Pause();
        else
            Resume();
        Changed(); // a checkable button unchecks itself on a click
        return;
    }
    SetSpeed(speed);
}

void TRunController::SetSpeed(TRunSpeed speed)
{
    speed_ = speed;
    // A new speed also ends a pause: paused at Normal (1), choosing Fast gives 0 and the run goes
    // on, while choosing Step gives 2.
    if (running_)
        pause_ = speed == TRunSpeed::Step ? 2 : 0;
    Schedule();
    Changed();
}

bool TRunController::HandleKey(int key, const QString& text)
{
    if (!running_)
        return false;
    if (key == Qt::Key_Escape) {
        Stop();
        return true;
    }
    if (key == Qt::Key_Space) {
        if (pause_ == 0)
            Pause();
        else
            Resume();
        return true;
    }
    const int s = int(speed_);
    if (text == QLatin1String(",") || text == QLatin1String("<")) {
        if (s > 0)
            SetSpeed(TRunSpeed(s - 1));
        return true;
    }
    if (text == QLatin1String(".") || text == QLatin1String(">")) {
        if (s < 2)
            SetSpeed(TRunSpeed(s + 1));
        return true;
    }
    if (text == QLatin1String("1") || text == QLatin1String("2") || text == QLatin1String("3")) {
        // "3" gives 2, which is Fast. The digit of the current speed continues a paused run but
        // does not pause a going one, unlike a click on its button.
        SetSpeed(TRunSpeed(text.toInt() - 1));
        return true;
    }
    return false;
}

void TRunController::SetActive(bool active)
{
    active_ = active;
    // Stop reschedules by itself; otherwise only the idle timer depends on active_, and the
    // interval timer keeps going in an inactive window.
    if (!active && running_ && intervals_.StopOnDeactivate)
        Stop();
    else
        Schedule();
}

void TRunController::WatchActivation(QWidget* window)
{
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = window;
    PreviewKeys(window);
    if (!window)
        return;
    window->installEventFilter(this);
    // The window may be destroyed first, which would leave watched_ dangling; the comparison keeps
    // a window watched since then.
    connect(window, &QObject::destroyed, this, [this, window] {
        if (watched_ == window)
            watched_ = nullptr;
    });
    SetActive(window->isActiveWindow());
}

void TRunController::PreviewKeys(QWidget* window)
{
    // preview_ becomes null by itself when its window has already deleted the preview, so this
    // never deletes twice.
    delete preview_;
    if (!window)
        return;
    preview_ = new TKeyPreview(window, [this](QKeyEvent* e) {
        const bool escape = e->key() == Qt::Key_Escape;
        // HandleKey comes first, so Escape stops the run even when it is then passed on.
        return HandleKey(e->key(), e->text()) && !(escape && PassEscapeOn);
    });
}

bool TRunController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watched_ && event->type() == QEvent::ActivationChange)
        SetActive(watched_->isActiveWindow());
    return QObject::eventFilter(watched, event);
}

void TRunController::TakeStep()
{
    if (!running_)
        return;
    // If Step itself stopped the run and returns false, the second Stop does nothing and OnStop is
    // not called twice.
    if (!Step || !Step())
        Stop();
}

void TRunController::OnTimer()
{
    const int steps = speed_ == TRunSpeed::Fast ? std::max(1, intervals_.StepsPerFastTick) : 1;
    // The state is tested before every step, since a step can stop or pause the run: if the third
    // of 10 ends it, the other seven are skipped.
    for (int i = 0; i < steps && running_ && pause_ == 0; ++i)
        TakeStep();
}

void TRunController::Schedule()
{
    const bool going = running_ && pause_ == 0 && speed_ != TRunSpeed::Step;
    if (going) {
        const int interval = speed_ == TRunSpeed::Fast ? intervals_.FastMs : intervals_.NormalMs;
        // Starting a timer again begins its interval anew, so it is left alone when already right;
        // otherwise repeated calls would put off the next step.
        if (!timer_->isActive() || timer_->interval() != interval)
            timer_->start(interval);
    } else {
        timer_->stop();
    }
    // Idle steps come on top of the interval timer, which keeps running.
    const bool idle = going && active_ && speed_ == TRunSpeed::Fast && intervals_.IdleSteps;
    if (idle && !idle_->isActive())
        idle_->start();
    else if (!idle)
        idle_->stop();
}

void TRunController::Changed()
{
    if (buttons_.Start)
        buttons_.Start->setEnabled(StartEnabled());
    if (buttons_.Stop)
        buttons_.Stop->setEnabled(StopEnabled());
    if (buttons_.Pause)
        buttons_.Pause->setEnabled(PauseEnabled());
    if (buttons_.Resume) {
        buttons_.Resume->setEnabled(ResumeEnabled());
        buttons_.Resume->setToolTip(ResumeHint());
    }
    // setChecked does not emit clicked, so this cannot lead back into ChooseSpeed.
    for (int i = 0; i < 3; ++i)
        if (QAbstractButton* b = buttons_.Speeds[size_t(i)])
            b->setChecked(i == int(speed_));
    // Called last, so the window finds the buttons already up to date.
    if (OnStateChanged)
        OnStateChanged();
}
