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
#include "plotting/linebatch.h"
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
    Extended step = 0.1L; // the document's step with its sign; negated when not forward
    int method = 2;
    int steps = 0; // live steps
    bool forward = true;
    // The points its replay reached, kept for the next full redraw (a resize redraws
    // the same curves on new panes) while its steps and the end of the t range stay.
    std::vector<TSystemPoint> Points{};
    int PointsSteps = -1;
    Extended PointsEnd = 0;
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
    int Rebuilds = 0;      // full redraws so far

    QLabel* Label1 = nullptr; // method
    QLabel* Label4 = nullptr; // step
    tnumberedit *tnumberedit3 = nullptr, *tnumberedit1 = nullptr, *tnumberedit2 = nullptr; // t0, x0, y0
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QToolButton *SpeedButton22 = nullptr, *SpeedButton8 = nullptr, *Startbutton = nullptr, *onderbrbutton = nullptr,
                *doorgaanbutton = nullptr, *SpeedButton0 = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr,
                *Stopbutton = nullptr, *Veegbutton = nullptr, *BitBtn11 = nullptr;
    TRunController* RunControl = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save(bool askName);
    void scheduleRebuild();
    // Painters open on the four back buffers for a run of steps; the curve pieces go out
    // in batches, at the latest when the painters close.
    struct TPanePainters {
        explicit TPanePainters(Tlindvform& window);
        QPainter Phase, XT, YT, Oblique;
        TLineBatch PhaseLines, XTLines, YTLines, ObliqueLines;
    };
    // One step from `point` drawn into the four back buffers; false when it failed.
    bool stepAndDraw(TSystemPoint& point, int method, Extended h, TPanePainters& painters);
    // A point's pixels in the four panes, and its shadow's in the oblique one.
    struct TStepPixels {
        QPoint Phase, XT, YT, Oblique, Shadow;
    };
    TStepPixels pixelsOf(const TSystemPoint& point) const;
    // The curve piece between two points in the four panes.
    void drawStep(const TStepPixels& from, const TStepPixels& to, TPanePainters& painters);
    void drawPanes();
    void showMarkers(bool updateScreen);
    void fieldTyped(tnumberedit* e, Extended& target, QString& text);
    void setRunning(bool running);
    TSystemFunction formulas() const;
    bool usable() const;

    int runRecord_ = -1;
    bool rebuildPending_ = false;
    TSystemPoint runPoint_;
    Extended savedX_ = 0, savedY_ = 0, savedT_ = 0;
};

void OpenDiffEqSystemTopic();
