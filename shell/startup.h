#pragma once
// Start-up and end of the graphing program.
#include <QSize>
#include <QWidget>

class QLabel;
class QTimer;

// A screen at most 640 wide and at the same time at most 480 high is refused.
bool ScreenTooSmall(const QSize& screen);
// Shows the refusal and returns false for a screen that is too small.
bool CheckStartScreen(const QSize& screen);

// Routes the start code once the message loop runs: -1 the main menu with its
// title screen, 0 or 1000 without, 2000 or 3000 that submenu, any other code its topic.
void RouteStartCode(int code);

// The application's main form: never shown; its one-shot timer hands control to
// the menu loop or a topic, and closing it ends the program.
class TmainForm : public QWidget {
    Q_OBJECT
public:
    explicit TmainForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; // invisible; carries the Greek-letter font
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The program: start-up in order, the message loop, the end.
int PlotmiraMain(int argc, char** argv);
