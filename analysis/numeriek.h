#pragma once
// "Web-grafieken": the iteration u(n+1) = f(u(n)) of the working formula as a cobweb
// between the graph and the diagonal, with its table, a time plot of u(n) against n and
// a slider for a slider parameter. The numbers come from numeriekmodel.h; this window
// draws, holds the controls and drives the run.
#include <optional>

#include "analysis/numeriekmodel.h"
#include "plotting/axes.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"
#include "shell/analysistopic.h"
#include "shell/topicform.h"

class QGroupBox;
class QRadioButton;
class QSplitter;
class TDrawGrid;
class TFrame1;
class TPlotView;
class Tformule;
class tnumberedit;

class Tnumeriekform : public TTopicForm, public TAnalysisWindow {
    Q_OBJECT
public:
    static constexpr int HelpContextWebGraphs = 700;

    explicit Tnumeriekform(TWorkingDocument& doc, QWidget* parent = nullptr);
    ~Tnumeriekform() override;

    // The opener's steps.
    void prepform();
    void prepareform();
    void vulschuiven();
    void SetWorkingFormula(std::unique_ptr<tfunctie> formula);
    void PrepareBehind() override;
    void Open() override;

    void zetstartwaarde();
    void tekenf();
    void tekentijd();
    void maakvierkant();
    void StartbuttonClick();
    bool startenoplossing();
    bool volgendestap(); // false when the run ended
    void afsluitenoplossen();
    void RecomputeIteration();
    void formulebuttonClick();
    void SpeedButton8Click(); // "Assen"
    void inzoomButtonClick(bool zoomOut);
    void origineelbuttonClick();
    void extravensterbuttonClick();
    void VeegbuttonClick();
    void RadioButton1Click();
    void numberedit3Change();
    void TFrame11ComboBox1Change();
    void TFrame11Edit1Change();
    void PaintBox1MouseDown(QPoint pos);
    void PaintBox1MouseMove(QPoint pos);
    void PaintBox1MouseUp();

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override;

    // "n" or "t".
    QString IndexName() const;
    // The text of a data cell of the table (row >= 1).
    QString CellText(int col, int row) const;
    // The start value of the cobweb: the last number the field held.
    Extended StartValue() const;

    QToolButton* formulebutton = nullptr;
    QToolButton* SpeedButton8 = nullptr; // "Assen"
    QToolButton* inzoomButton = nullptr;
    QToolButton* uitzoombutton = nullptr;
    QToolButton* Vierkantbutton = nullptr;
    QToolButton* origineelbutton = nullptr;
    QToolButton* extravensterbutton = nullptr; // the time plot
    QToolButton* Startbutton = nullptr;
    QToolButton* onderbrbutton = nullptr;
    QToolButton* doorgaanbutton = nullptr;
    QToolButton* SpeedButton0 = nullptr; // "Stap"
    QToolButton* SpeedButton1 = nullptr; // "Normaal"
    QToolButton* SpeedButton2 = nullptr; // "Snel"
    QToolButton* Stopbutton = nullptr;
    QToolButton* Veegbutton = nullptr;   // "Schoon"
    QWidget* Panel3 = nullptr;
    QSplitter* Splitter2 = nullptr;
    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel2 = nullptr;
    TPlotView* PaintBox3 = nullptr; // the time plot
    TFrame1* TFrame11 = nullptr;
    Tformule* Formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "n"
    QRadioButton* RadioButton2 = nullptr; // "t"
    tnumberedit* numberedit3 = nullptr;   // "Beginwaarde"
    TDrawGrid* DrawGrid1 = nullptr;

    TRunController Run;
    TWebIteration Iteration;
    TViewBounds View{-5, 5, -10, 10};
    TViewBounds OriginalView{-5, 5, -10, 10};
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    TAxesMapping TimeMapping;
    std::unique_ptr<t_assen> TimeAxes;
    TZoomRectangle ZoomRect;
    bool Dragging = false;
    bool RectangleWaiting = false;
    QString SliderParameter;

private:
    void DrawGrid1DrawCell(int col, int row, const QRect& rect, QPainter& p);
    void BuildFormulaDisplay();
    void ShowZoomFrame();
    void EnableInputs(bool on);
    Extended startValue_ = 0;
    bool busy_ = false;
    bool skipFirstStep_ = false;
    int lineHeight_ = 12;
};
