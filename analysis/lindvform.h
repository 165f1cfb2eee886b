#pragma once
// "Simultane differentiaalvergelijkingen": solutions of x' = f(t, x, y), y' = g(t, x, y)
// from (t0, x0, y0), stepped by Euler, Heun or Runge-Kutta (analysis/dvstep.h) and shown
// at once in four panes (analysis/lindvpanes.h): the phase plane, x(t), y(t) and an
// oblique view of (t, x, y). Every curve is replayed at each full redraw. It works on
// CurrentDiffEqSystemDocument.
#include <memory>

#include <QPainter>
#include <vector>

#include "analysis/dvstep.h"
#include "analysis/lindvpanes.h"
#include "plotting/runcontrol.h"
#include "shell/topicform.h"

class QLabel;
class QSplitter;
class QToolButton;
class TPlotView;
class Tformule;
class tnumberedit;

// One curve of the system window: its start and settings.
struct tlinsolve {
    Extended x = 0, y = 0, t = 0;
    Extended step = 0.1L; // without sign
    int method = 2;
    int steps = 0; // live steps
    bool forward = true;
};

class Tlindvform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextSystem = 805;

    explicit Tlindvform(QWidget* parent = nullptr);
    ~Tlindvform() override;

    void prepareform();
    void rebuildscherm();
    void updatescherm();
    void toonpositie(bool updateScreen);
    void geefcaption();
    void schoon();
    void definedv();
    void AxesClick(); // "Assen"

    bool startoplossen();
    bool volgendestap(); // one live step; false ends the run
    void sluitenoplossen();
    void StartClick();

    void OpenClick();
    void SaveClick();
    void SaveAsClick();

    QImage ClipboardPicture() const override; // the four panes as shown
    QImage PrintPicture() const override;

    // Panes: back buffer (Base) and screen of each, their axes, views and mappings.
    TPlotView* PaintBox1 = nullptr; // oblique
    TPlotView* PaintBox2 = nullptr; // x-t
    TPlotView* PaintBox3 = nullptr; // y-t
    TPlotView* PaintBox4 = nullptr; // phase plane
    QSplitter* Splitter = nullptr;  // holds the two rows
    QSplitter* TopRow = nullptr;
    QSplitter* BottomRow = nullptr;
    std::unique_ptr<t_assen> XTAxes, YTAxes;
    TViewBounds PhaseView, XTView, YTView;
    TAxesMapping PhaseMapping, XTMapping, YTMapping, ObliqueMap;
    TAxesPlacement PhasePlacement, XTPlacement, YTPlacement;
    TSystemMarkers Markers;
    std::vector<tlinsolve> Solutions;
    int ReplayedSteps = 0; // of the last full redraw

    QLabel* Label1 = nullptr; // method
    QLabel* Label4 = nullptr; // step
    tnumberedit *tnumberedit3 = nullptr, *tnumberedit1 = nullptr, *tnumberedit2 = nullptr; // t0, x0, y0
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QToolButton *SpeedButton22 = nullptr, *SpeedButton8 = nullptr, *Startbutton = nullptr, *onderbrbutton = nullptr,
                *doorgaanbutton = nullptr, *SpeedButton0 = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr,
                *Stopbutton = nullptr, *Veegbutton = nullptr, *BitBtn11 = nullptr;
    TRunController* RunControl = nullptr;

private:
    void save(bool askName);
    // Painters open on the four back buffers for a run of steps.
    struct TPanePainters {
        explicit TPanePainters(Tlindvform& window);
        QPainter Phase, XT, YT, Oblique;
    };
    // One step from `point` drawn into the four back buffers; false when it failed.
    bool stepAndDraw(TSystemPoint& point, int method, Extended h, TPanePainters& painters);
    void drawPanes();
    void showMarkers(bool updateScreen);
    void fieldTyped(tnumberedit* e, Extended& target, QString& text);
    void setRunning(bool running);
    TSystemFunction formulas() const;
    bool usable() const;

    int runRecord_ = -1;
    TSystemPoint runPoint_;
    Extended savedX_ = 0, savedY_ = 0, savedT_ = 0;
};

void OpenDiffEqSystemTopic();
