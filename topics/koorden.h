#pragma once
// "Hellingen": the slopes window. On the slope page ten chords from P to Q approach
// the tangent, with their secants and a table of the steps, increases and slopes; on
// the slope-graph page the difference quotient is built point by point across the
// view with a table per tick. The arithmetic lives in slopemodel.h; this window
// draws, holds the controls and drives both runs with one run controller.
#include <memory>

#include <QPointer>

#include "plotting/axes.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "shell/analysistopic.h"
#include "shell/topicform.h"
#include "topics/slopemodel.h"

class QGroupBox;
class QLabel;
class QTabWidget;
class TDrawGrid;
class TPlotView;
class TdifinzoomForm;
class Tformule;
class tnumberedit;

// A small widget its owner paints.
class TPaintBox : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Tkoordeform : public TTopicForm, public TAnalysisWindow {
    Q_OBJECT
public:
    static constexpr int HelpContextSlopes = 360;

    explicit Tkoordeform(TWorkingDocument& doc, QWidget* parent = nullptr);
    ~Tkoordeform() override;

    // The opener's steps.
    void prepform();
    void prepareform();
    void preparebuttons();
    void PrepareBehind() override;
    void Open() override;

    void tekenf();
    void tekenrest();
    void zetstartpunten();
    // The text of a cell of the chord table as drawn: never wider than its column.
    QString ChordCellText(int col, int row) const;
    void StartbuttonClick();
    void startoplossen1();
    bool volgendestap1();
    void afsluitenoplossen1();
    void startoplossen2();
    bool volgendestap2();
    void afsluitenoplossen2();
    bool volgendestap();
    void stopbuttonClick();
    void veegbuttonClick();
    void formulebuttonClick();
    void SpeedButton14Click();
    void afgeleidebuttonClick();
    void SpeedButton8Click();
    void inzoombuttonClick();
    void inzoomafsluiten();
    void Edit1Change();
    void numberedit2Change();
    void tnumberedit1Change();
    void SpinButton1Click(bool up);
    void SpeedButton4Click();
    void SpinButton2Click(bool up);
    void SpeedButton9Click();
    void PaintBox1MouseDown(QPoint pos);
    void PageChanged();
    bool OnSlopePage() const;

    // Toolbar.
    QToolButton* SpeedButton8 = nullptr;  // "Assen"
    QToolButton* formulebutton = nullptr; // "voorschrift"
    QToolButton* SpeedButton14 = nullptr; // "tabel"
    QToolButton* afgeleidebutton = nullptr;
    QToolButton* inzoombutton = nullptr; // "Uitvergroten"
    QToolButton* Startbutton = nullptr;
    QToolButton* onderbrbutton = nullptr;
    QToolButton* doorgaanbutton = nullptr;
    QToolButton* SpeedButton0 = nullptr; // "Stap"
    QToolButton* SpeedButton1 = nullptr; // "Normaal"
    QToolButton* SpeedButton2 = nullptr; // "Snel"
    QToolButton* Stopbutton = nullptr;
    QToolButton* Veegbutton = nullptr; // "Schoon"
    // Plot and panel.
    TPlotView* PaintBox1 = nullptr;
    Tformule* Formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    tnumberedit* numberedit1 = nullptr; // x0
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;           // y0
    TPaintBox* PaintBox2 = nullptr;     // Delta
    QLabel* Label5 = nullptr;
    tnumberedit* numberedit2 = nullptr; // Dx
    QToolButton* SpinButton1Up = nullptr;
    QToolButton* SpinButton1Down = nullptr;
    QToolButton* SpeedButton4 = nullptr; // "±"
    TPaintBox* PaintBox3 = nullptr;      // slope-triangle legend
    TDrawGrid* DrawGrid1 = nullptr;
    QGroupBox* GroupBox3 = nullptr; // "Hellingfunctie"
    Tformule* Formule3 = nullptr;
    TPaintBox* PaintBox4 = nullptr; // label of h
    tnumberedit* tnumberedit1 = nullptr; // h
    QToolButton* SpinButton2Up = nullptr;
    QToolButton* SpinButton2Down = nullptr;
    QToolButton* SpeedButton9 = nullptr; // "±"
    TDrawGrid* DrawGrid2 = nullptr;

    TRunController Run;
    TRunSpeed PageSpeed[2] = {TRunSpeed::Normal, TRunSpeed::Normal};
    int RunningPage = -1; // the page whose run goes on, -1 for none

    // State.
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    int AxisRow = 0;
    Extended X0 = 0, Y0 = 0, Dx = 1;
    TChordRun Chords;
    bool ChordDrawn = false;
    bool NeedNewY0 = true;
    bool FirstLayout = true;
    int DotRadius = 3;
    int LineHeight = 14;
    TSlopeGraphBuilder SlopeGraph;
    Extended H = 0.1L;
    QPointer<TdifinzoomForm> Zoom;

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool AskY0();
    void CloseZoom();
    void RunEnded();
    void UpdateButtons();
    void ApplySpeed();
    void DrawChordTable(int col, int row, const QRect& rect, QPainter& p);
    void DrawSlopeTable(int col, int row, const QRect& rect, QPainter& p);
    void SizeSlopeColumns();
    void ResetSlopeRows();
    QPoint PixelOf(Extended x, Extended y) const;
    QString XName() const;
    QString YName() const;
    void ShowScreen();
    bool linesFresh_ = false; // the construction lines wait for their first paint
    bool startPending_ = false; // prepared before shown: the start point waits for the first paint
};
