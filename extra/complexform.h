#pragma once
// "Complexe functies": the z-plane ("Domein") and the w-plane ("Bereik") side by side.
// The pupil draws grids and figures in the z-plane and sees their images under
// w = f(z); traces a point and its image; zooms either plane with a rectangle and a
// confirming click. The drawing itself is TComplexPicture's; this window holds the
// widgets, the mouse and the overlays (rubber bands and trace crosses, not-xor).
#include <QPoint>
#include <QRect>

#include "extra/complexpicture.h"
#include "shell/topicform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSplitter;
class QToolButton;
class TPlotView;
class Tdefcomplexform;
class Tformule;

class Tcomplexform : public TTopicForm {
public:
    static constexpr int HelpContext = 1200;
    enum Tool { ZoomTool = 0, LineTool = 1, RectangleTool = 2, EllipseTool = 3, FollowTool = 5, NoTool = -1 };

    explicit Tcomplexform(QWidget* parent = nullptr);
    ~Tcomplexform() override;

    Tdefcomplexform* DefinitionDialog = nullptr; // set by the opener
    TComplexPicture Picture;

    void prepareform();
    void tekenassen();
    void Rooster();
    void PolarGrid();
    void Origineel();
    void Schoon();
    void maakvierkant();
    void FunctionClick();
    void tekenpunten(Extended x, Extended y);
    void EscapePressed();

    // The mouse on a plane (tests drive these as the mouse does).
    void ZPress(QPoint p);
    void ZMove(QPoint p, bool buttonDown);
    void ZRelease(QPoint p);
    void WPress(QPoint p);
    void WMove(QPoint p, bool buttonDown);
    void WRelease(QPoint p);
    bool ZoomArmed() const { return zZoomArmed_ || wZoomArmed_; }
    bool WCrossShown() const { return wCross_; }

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

    QToolButton *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr;
    QToolButton *SpeedButton7 = nullptr, *SpeedButton8 = nullptr, *SpeedButton10 = nullptr,
                *SpeedButton9 = nullptr, *SpeedButton4 = nullptr;
    QToolButton *tracebutton = nullptr, *Vierkantbutton = nullptr, *Veegbutton = nullptr, *BitBtn9 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QLabel *Label7 = nullptr, *Label8 = nullptr;
    QSplitter* Splitter = nullptr;
    TPlotView *PaintBox1 = nullptr, *PaintBox2 = nullptr;
    Tformule* Formule1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int currentTool() const;
    void showPlanes();
    void setOverlays();
    void inzoomen(QPoint p);
    void editChanged();
    bool TracePoint(Extended& x, Extended& y) const;
    void selectTool(QToolButton* button);

    bool zDragging_ = false, wDragging_ = false;
    QPoint zStart_, zNow_, wStart_, wNow_;
    int tool_ = NoTool;
    bool zZoomArmed_ = false, wZoomArmed_ = false;
    QRect zoomRect_;
    bool zCross_ = false, wCross_ = false;
    QPoint zCrossAt_, wCrossAt_;
    bool traceUpdating_ = false;
};

// Opens the topic: the dialog first while there is no document, then the window;
// "i" is a name of the formula language while it runs.
void OpenComplexTopic();
