#pragma once
// "Differentiaalvergelijkingen": the window of first-order equations y' = f(t, y) or
// f(x, y). It draws the direction field, the line element at the point the pupil
// clicks, and solution curves stepped by Euler, Heun or Runge-Kutta (analysis/dvstep.h),
// replayed at every redraw. It works on CurrentDiffEqDocument.
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>

#include "analysis/dvstep.h"
#include "analysis/dvwindow.h"
#include "plotting/axes.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"
#include "shell/topicform.h"

class QAction;
class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;
class TDiffEqOverlays;
class TFrame1;
class TPlotView;
class Tformule;
class tnumberedit;
class tdvobject;

// A segment laid by hand, both ends in world coordinates.
struct tmypoint {
    Extended x1, y1, x2, y2;
};

namespace DiffEqMessage {
inline const QString OtherStart = QStringLiteral("Neem een ander begin punt");
inline const QString NoDerivative = QStringLiteral("Afgeleide bestaat niet");
inline const QString NonZero = QStringLiteral("Kies getal ongelijk 0");
} // namespace DiffEqMessage

class Tdvform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextDiffEq = 225;
    static constexpr int RandomElementCount = 2601;

    explicit Tdvform(QWidget* parent = nullptr);
    ~Tdvform() override;

    void prepform();
    void prepareform();
    void geefcaption();
    void zetbuttons();
    int geefmethode() const;
    void rebuildscherm();
    void updatescherm();
    void schoon(QChar what); // 'h' hand segments, 's' solutions, 'a' both
    void origineel();
    void verzameldata();
    void definedv();
    void maakvierkant();

    // Solution runs.
    bool startoplossen();
    bool volgendestap(); // false when the run ended
    void sluitenoplossen();
    void StartClick(); // "Start"

    // Commands.
    void Zoom(bool out); // "Inzoomen", "Uitzoomen"
    void AskStep();      // "Rekenstap"
    void SetMethod(int method);
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    // A press in the picture (tests press here as the mouse does).
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {});
    void MoveTo(QPoint pos, Qt::MouseButtons buttons);

    // Seams: the random pixels of the random field, and the clock of the click guard.
    std::function<int(int bound)> RandomSource;
    std::function<QDateTime()> Clock;

    // State.
    TViewBounds View{-2, 2, -2, 2};
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    Extended CurX = 0, CurY = 0;
    bool Reverse = false;
    bool ArrowMode = true;
    bool ElementVisible = false;
    Extended Step = 0.1L;
    Extended Slope = NoValue;
    int ElementSize = 12;
    TSolutionRun Run;
    std::vector<tsolve> Solutions;
    std::vector<tmypoint> HandSegments;
    TZoomRectangle ZoomRect;
    QDateTime ClickGuard;
    bool Ready = false;
    int FieldElementsDrawn = 0; // of the last redraw
    int ReplaySegmentsDrawn = 0;
    int RunSegmentsDrawn = 0;

    // Controls.
    TPlotView* PaintBox1 = nullptr;
    TFrame1* TFrame11 = nullptr;
    TDiffEqOverlays* Overlays = nullptr;
    QLabel* Label6 = nullptr; // method
    QLabel* Label7 = nullptr; // step
    QLabel* Label2 = nullptr; // "Aantal stappen"
    QLabel* Label1 = nullptr; // counter
    QCheckBox* CheckBox1 = nullptr; // "Richtingsveld"
    QRadioButton* RadioButton1 = nullptr; // arrow
    QRadioButton* RadioButton2 = nullptr; // segment
    QLabel* XLabel = nullptr;
    tnumberedit* numberedit2 = nullptr;
    tnumberedit* numberedit3 = nullptr;
    tnumberedit* numberedit4 = nullptr;
    Tformule* formule1 = nullptr;
    QToolButton *asbutton = nullptr, *SpeedButton4 = nullptr, *Speedzoomuit21 = nullptr, *sleepbutton = nullptr,
                *SpeedButton3 = nullptr, *BitBtn11 = nullptr, *Startbutton = nullptr, *onderbrbutton = nullptr,
                *doorgaanbutton = nullptr, *SpeedButton0 = nullptr, *SpeedButton1 = nullptr,
                *SpeedButton2 = nullptr, *Stopbutton = nullptr, *Veegbutton = nullptr, *SpeedButton22 = nullptr,
                *BitBtn9 = nullptr, *BitBtn10 = nullptr;
    TDiffEqMethodMenu Methods;
    QAction *ArrowAction = nullptr, *SegmentAction = nullptr,
            *DecimalsAction = nullptr, *RandomAction = nullptr, *HandAction = nullptr,
            *CurveAction = nullptr, *EquationAction = nullptr;
    QList<QAction*> RunLockedMenus;
    TRunController* RunControl = nullptr;

    QImage PrintPicture() const override; // the picture alone, as shown

private:
    void save(bool askName);
    QPoint PixelOf(Extended x, Extended y) const;
    void drawField(QPainter& p);
    void drawFieldElement(QPainter& p, int X, int Y);
    void drawFieldSlope(QPainter& p, int X, int Y, Extended slope);
    Extended FieldX(int X) const;
    Extended FieldY(int Y) const;
    void drawLineElement(QPainter& p);
    void replay(QPainter& p, const tsolve& r, const QColor& colour, int* counter);
    void setRunning(bool running);
    void showStep();
    void showPointFields();
    int PointDigits() const; // decimals of the point fields
    void layHandSegment(QPoint pos, Extended x, Extended y, bool right);
    bool mouseDown_ = false;
    int randomBelow(int bound);
    bool editsTyped_ = false;
};

// Opens the topic: the definition dialog first while the document is not complete.
void OpenDiffEqTopic();
