#pragma once
// "Taylor-veeltermen": the working formula and, at a point the pupil chooses, its
// Taylor polynomials of rising degree, one degree a step, beside a table of the
// derivatives at the point. The series comes from varstaylor.h, the samples and cell
// texts from taylormodel.h; this window draws and holds the controls and the run.
#include "analysis/varstaylor.h"
#include "plotting/axes.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "shell/analysistopic.h"
#include "shell/topicform.h"

class QGroupBox;
class QLabel;
class TDrawGrid;
class TPlotView;
class Tformule;
class tnumberedit;

class Ttaylorform : public TTopicForm, public TAnalysisWindow {
    Q_OBJECT
public:
    static constexpr int HelpContextTaylor = 800;

    explicit Ttaylorform(TWorkingDocument& doc, QWidget* parent = nullptr);
    ~Ttaylorform() override;

    // The opener's steps.
    void prepform();
    void prepareform();
    void SetWorkingFormula(std::unique_ptr<tfunctie> formula);
    void PrepareBehind() override;
    void Open() override;

    void tekenf();
    void tekenafgeleiden();
    void zetstartpunt();
    void setbuttons();
    void StartbuttonClick();
    void startenoplossen();
    bool volgendestap(); // false when the last degree of the series is shown
    void afsluitenoplossen();
    void VeegbuttonClick();
    void numberedit1Change();
    void formulebuttonClick();
    void SpeedButton5Click();

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

    QToolButton* formulebutton = nullptr;
    QToolButton* SpeedButton5 = nullptr; // "Assen"
    QToolButton* Startbutton = nullptr;
    QToolButton* onderbrbutton = nullptr;
    QToolButton* doorgaanbutton = nullptr;
    QToolButton* SpeedButton0 = nullptr; // "Stap"
    QToolButton* SpeedButton1 = nullptr; // "Normaal"
    QToolButton* SpeedButton2 = nullptr; // "Snel"
    QToolButton* Stopbutton = nullptr;
    QToolButton* Veegbutton = nullptr;   // "Schoon"
    TPlotView* PaintBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;      // "Voorschrift "
    Tformule* formule2 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    tnumberedit* numberedit1 = nullptr;  // the expansion point
    TDrawGrid* DrawGrid1 = nullptr;      // the derivatives

    TRunController Run;
    Extended X0 = 0;
    taylorpolynoom Series;
    int Degree = -1; // -1: no polynomial shown
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;

private:
    void DrawGrid1DrawCell(int col, int row, const QRect& rect, QPainter& p);
    void PlacePointLabel();
    void EnableInputs(bool on);
    bool skipFirstStep_ = false;
};
