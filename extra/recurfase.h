#pragma once
// "Fase diagram": the points (u_n, v_n) of two sequences of the sequences topic, in red,
// joined in index order when the document says so, with zoom, drag, its own axes and an
// animation that adds one index at a time. It stays on top of the sequences window,
// which owns it, fills it, refreshes it after each redraw and releases it; it only reads
// the document and the term tables. Closing frees it and tells its owner (Closed).
#include <limits>
#include <memory>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"

class QTimer;
class QToolBar;
class QToolButton;
class TPlotView;

class TrecurfaseForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1300;

    // A window of its own on top of `owner`, freed when it closes.
    explicit TrecurfaseForm(QWidget* owner);
    ~TrecurfaseForm() override;

    // Set by the sequences window before prepareform. The names are copies: the
    // document's display records may be replaced while this window is open.
    QWidget* OwnerWindow = nullptr;
    QString HorizontalName, VerticalName;
    int HorizontalSequence = -1, VerticalSequence = -1; // term tables
    int ModeValue = 0;

    std::unique_ptr<t_assen> PhaseAxes;
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    int CurrentIndex = 0;
    int FinalIndex = 0;
    TBandMouse Mouse; // the zoom rectangle and the drag; the picture's mouse goes here

    void prepareform();
    void RefreshDiagram();
    void DrawAxes();
    void startenoplossen();
    void tekenenscherm(int n);
    void origineel();
    void OrigineelClick();
    // "Animatie" pressed down or up.
    void AnimationClick(bool down);
    void volgendestap();
    void afsluitenoplossen();
    void Zoom(bool out);
    void AxesClick();
    bool AnimationRunning() const;
    int TimerInterval() const;

    // Space and Esc, as the keyboard gives them to the window first.
    void KeyPressed(int key);

    TPlotView* PaintBox1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QToolButton *BitBtn7 = nullptr, *BitBtn6 = nullptr, *asbutton = nullptr, *SpeedButton4 = nullptr,
                *Speedzoomuit21 = nullptr, *sleepbutton = nullptr, *SpeedButton3 = nullptr, *SpeedButton5 = nullptr,
                *BitBtn5 = nullptr, *BitBtn8 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void redrawAll(); // axes, the points up to FinalIndex
    void showBand();
    // The last index both tables hold, or IndexMinimum - 1.
    int lastCommonIndex() const;
    int drawnUpTo_ = 0; // the last index drawn since the axes were drawn
    bool closedSent_ = false;
};
