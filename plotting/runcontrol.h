#pragma once
// The run control of the stepping topic windows: three speeds, Start and Stop,
// "Onderbreken" and "Doorgaan", and the keys of a running run.
//
//   TRunController run({1000, 10, 1, true, true}, this);   // intervals of the window
//   run.Step = [this] { return NextStep(); };              // false: the run is over
//   run.Bind({StartButton, StopButton, PauseButton, ResumeButton, {Stap, Normaal, Snel}});
//   run.WatchActivation(this);                             // deactivation, idle steps, keys
//
// The window sees keys first: while a run goes on, the run keys pressed anywhere in
// the watched window reach HandleKey before the focused widget (a button would take
// the space, a grid every character) and are consumed; other keys go on as usual.
//
// Pause states: 0 going; 1 paused by the pupil ("Doorgaan" continues, hint
// "doorgaan"); 2 waiting at "Stap" ("Doorgaan" takes one step, hint "volgende").
// Start takes the first step at once. "Normaal" steps once per normal interval,
// "Snel" takes StepsPerFastTick steps per fast interval and, with IdleSteps, one more
// step whenever the event loop is idle (a 0 ms timer running only while the window is
// active, the run goes on at state 0 and the speed is "Snel").
#include <array>
#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QWidget;
class QTimer;

// Key preview for a window: every key pressed while the focus is in `window` (on the
// window itself or any of its widgets) goes to `handler` first; true consumes it, false
// lets the focused widget have it. Lives as long as the window.
class TKeyPreview : public QObject {
public:
    TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool(QKeyEvent*)> handler_;
};

enum class TRunSpeed { Step = 0, Normal = 1, Fast = 2 };

struct TRunIntervals {
    int NormalMs = 1000;
    int FastMs = 10;
    int StepsPerFastTick = 1;
    bool IdleSteps = false;       // also step while idle at "Snel"
    bool StopOnDeactivate = true; // leaving the window ends the run
};

// The intervals of the stepping windows ("Normaal", "Snel", steps per "Snel" tick).
namespace RunIntervals {
inline constexpr TRunIntervals FirstOrder{1000, 10, 1, true, true};
inline constexpr TRunIntervals SecondOrder{1000, 10, 1, false, true};
inline constexpr TRunIntervals System{1000, 50, 1, false, true};
// The slopes window keeps its run when its zoom window takes the focus.
inline constexpr TRunIntervals SlopeChords{300, 5, 1, false, false};
inline constexpr TRunIntervals SlopeGraph{100, 5, 1, false, false};
inline constexpr TRunIntervals Areas{300, 15, 10, true, true};
inline constexpr TRunIntervals WebGraphs{3000, 300, 1, false, true};
inline constexpr TRunIntervals Trigonometry{1000, 200, 1, false, true};
inline constexpr TRunIntervals Taylor{300, 100, 1, false, true};
} // namespace RunIntervals

struct TRunButtons {
    QAbstractButton* Start = nullptr;
    QAbstractButton* Stop = nullptr;
    QAbstractButton* Pause = nullptr;  // "Onderbreken"
    QAbstractButton* Resume = nullptr; // "Doorgaan"
    std::array<QAbstractButton*, 3> Speeds{}; // "Stap", "Normaal", "Snel" (checkable)
};

class TRunController : public QObject {
    Q_OBJECT
public:
    explicit TRunController(TRunIntervals intervals, QObject* parent = nullptr);
    ~TRunController() override;

    // One step of the run; false ends it. Must be set before Start.
    std::function<bool()> Step;
    // Called after the run has ended (by Stop, a key, deactivation or the last step).
    std::function<void()> OnStop;
    // Called whenever running, pause state or speed changed (buttons are kept by Bind).
    std::function<void()> OnStateChanged;

    // Wires the buttons' clicks and keeps their enabled, checked and hint states.
    void Bind(const TRunButtons& buttons);

    void Start();
    void Stop();
    void Pause();  // "Onderbreken"
    void Resume(); // "Doorgaan": continues, or at "Stap" takes one step
    // A speed button clicked: the speed already chosen pauses or continues a run
    // (at "Stap" it takes a step); another speed is taken and a paused run goes on.
    void ChooseSpeed(TRunSpeed speed);
    // The speed set without the pause toggle (keys, and windows setting a start speed).
    void SetSpeed(TRunSpeed speed);
    // The keys of a run: Esc, space, "," "<" slower, "." ">" faster, "1" "2" "3".
    // Only while running; true when the key was taken (also a slower key at "Stap").
    bool HandleKey(int key, const QString& text);
    // The window's activation changed.
    void SetActive(bool active);
    // Follows the activation of `window` (SetActive on every change) and previews its
    // keys for HandleKey; null lets go of the window.
    void WatchActivation(QWidget* window);
    // Previews the keys of `window` for HandleKey (WatchActivation does it too).
    void PreviewKeys(QWidget* window);
    // Escape stops the run and still goes on to the focused widget (the Taylor window).
    bool PassEscapeOn = false;
    void SetIntervals(const TRunIntervals& intervals);

    bool Running() const { return running_; }
    int PauseState() const { return pause_; }
    TRunSpeed Speed() const { return speed_; }
    bool StartEnabled() const { return !running_; }
    bool StopEnabled() const { return running_; }
    bool PauseEnabled() const { return running_ && pause_ == 0; }
    bool ResumeEnabled() const { return running_ && pause_ != 0; }
    QString ResumeHint() const; // "volgende" at "Stap", else "doorgaan"
    bool IdleStepping() const;
    const TRunIntervals& Intervals() const { return intervals_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeStep();
    void OnTimer();
    void Schedule();
    void Changed();

    TRunIntervals intervals_;
    TRunButtons buttons_;
    QTimer* timer_ = nullptr;
    QTimer* idle_ = nullptr;
    TRunSpeed speed_ = TRunSpeed::Normal;
    bool running_ = false;
    bool active_ = true;
    int pause_ = 0;
    QWidget* watched_ = nullptr;
    QPointer<TKeyPreview> preview_;
};
