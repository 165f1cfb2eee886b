#pragma once
// "Tweede orde differentiaalvergelijking": curves of y'' = f(x, y, y') in the (x, y)
// plane. The pupil clicks a start point, sets y' there and runs a curve by Euler, Heun
// or Runge-Kutta (analysis/dvstep.h); every curve is kept and replayed at each redraw.
// A function and a parametric curve with sliders can be laid over the picture. It works
// on CurrentSecondOrderDocument.
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>

#include "analysis/dvstep.h"
#include "analysis/dvwindow.h"
#include "plotting/axes.h"
#include "plotting/numberline.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"
#include "shell/topicform.h"

class QAction;
class QLabel;
class QToolButton;
class TDiffEqOverlays;
class TFrame1;
class TPlotView;
class Tformule;
class tnumberedit;

class Tsecdvform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextSecondOrder = 810;

    explicit Tsecdvform(QWidget* parent = nullptr);
    ~Tsecdvform() override;

    void prepareform();
    void rebuildscherm();
    void updatescherm();
    void ShowCurrentPoint();
    void ShowStartValues();
    void UpdateCaption();
    void zetbuttons();
    void schoon();
    void origineel();
    void maakvierkant();
    void definedv();
    int geefmethode() const;

    bool startoplossen();
    bool volgendestap();
    void sluitenoplossen();
    void StartClick();

    void Zoom(bool out);
    void AskStep();
    void SetMethod(int method);
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});
    void MoveTo(QPoint pos, Qt::MouseButtons buttons);

    std::function<QDateTime()> Clock; // the click guard's clock (tests)

    TViewBounds View{-5, 5, -4, 4};
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    ttriangle Marker;
    std::vector<tsecsolve> Solutions;
    TZoomRectangle ZoomRect;
    QDateTime ClickGuard;
    int ReplaySegmentsDrawn = 0;

    TPlotView* PaintBox1 = nullptr;
    TFrame1* TFrame11 = nullptr;
    TDiffEqOverlays* Overlays = nullptr;
    tnumberedit *numberedit2 = nullptr, *numberedit3 = nullptr, *numberedit1 = nullptr, *numberedit4 = nullptr;
    QLabel* XLabel = nullptr;
    QLabel* Label6 = nullptr; // method
    QLabel* Label8 = nullptr; // step
    Tformule* formule1 = nullptr;
    QToolButton *asbutton = nullptr, *SpeedButton4 = nullptr, *Speedzoomuit21 = nullptr, *sleepbutton = nullptr,
                *Vierkantbutton = nullptr, *SpeedButton3 = nullptr, *Startbutton = nullptr, *onderbrbutton = nullptr,
                *doorgaanbutton = nullptr, *SpeedButton0 = nullptr, *SpeedButton1 = nullptr, *SpeedButton2 = nullptr,
                *Stopbutton = nullptr, *Veegbutton = nullptr, *SpeedButton22 = nullptr, *BitBtn11 = nullptr,
                *BitBtn9 = nullptr, *BitBtn10 = nullptr;
    TDiffEqMethodMenu Methods;
    QAction *EquationAction = nullptr;
    QList<QAction*> RunLockedMenus;
    TRunController* RunControl = nullptr;

    QImage PrintPicture() const override; // the picture alone, as shown

private:
    void save(bool askName);
    QPoint PixelOf(Extended x, Extended y) const;
    void setRunning(bool running);
    void fieldTyped(tnumberedit* e, Extended& target);

    // The running curve: its record's index, where it moves, and the start it returns to.
    int runRecord_ = -1;
    TSecondOrderPoint runPoint_;
    Extended savedX_ = 0, savedY_ = 0, savedP_ = 0;
    bool savedForward_ = true;
    bool mouseDown_ = false;
};

void OpenSecondOrderDiffEqTopic();
