#pragma once
// "Toenamediagram": the increases (or average increases) of the working formula
// over equal steps Dx, as bars on the axis, arrows from the axis or a staircase on
// the graph, with a table of x, f(x) and the increase that scrolls step by step, and
// a slider for a slider parameter. The numbers come from TIncreaseModel.
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "shell/analysistopic.h"
#include "shell/topicform.h"
#include "topics/increasemodel.h"

class QSplitter;
class QGroupBox;
class QLabel;
class QRadioButton;
class TAutoRepeat;
class TDrawGrid;
class TFrame1;
class TPlotView;
class Tformule;
class tnumberedit;

class TToenameform : public TTopicForm, public TAnalysisWindow {
    Q_OBJECT
public:
    static constexpr int HelpContextIncrease = 10;

    explicit TToenameform(TWorkingDocument& doc, QWidget* parent = nullptr);
    ~TToenameform() override;

    // The opener's steps.
    void prepform();
    void PREPAREFORM();
    void vulschuiven();
    void SetWorkingFormula(std::unique_ptr<tfunctie> formula);
    void SetIncreaseFields(const QString& horzName, const QString& vertName, const QString& stepText,
        const QString& startText);
    void SetFormulaCaption(const QString& caption);
    void PrepareBehind() override;
    void Open() override;

    void tekenf();
    void tekening();
    void bepaalposities();

    // Choices and fields.
    void RadioButton1Click(); // the three styles
    void RadioButton5Click(); // increase or average increase
    void numberedit1Change();
    void numberedit2Change();
    void Step(int direction); // the table's step buttons
    void SpeedButton10Click(); // "Origineel"
    void PaintBox1MouseDown(QPoint pos);
    void SpeedButton3Click();  // "voorschrift"
    void SpeedButton14Click(); // "tabel"
    void SpeedButton5Click();  // "Assen instellen"
    void TFrame11ComboBox1Change();
    void TFrame11Edit1Change();

    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton14 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    TPlotView* PaintBox1 = nullptr;
    TFrame1* TFrame11 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    Tformule* Formule1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // bars
    QRadioButton* RadioButton2 = nullptr; // arrows
    QRadioButton* RadioButton3 = nullptr; // staircase
    QGroupBox* LMDGroupBox1 = nullptr;    // "Begin"
    tnumberedit* numberedit2 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    tnumberedit* numberedit1 = nullptr; // the step Dx
    QGroupBox* GroupBox5 = nullptr;
    QRadioButton* RadioButton4 = nullptr; // increase
    QRadioButton* RadioButton5 = nullptr; // average increase
    QWidget* PaintBox2 = nullptr;
    QWidget* PaintBox3 = nullptr;
    QGroupBox* GroupBox3 = nullptr; // "Tabel"
    QToolButton* SpeedButton10 = nullptr; // "Origineel"
    QToolButton* SpeedButton7 = nullptr;  // back
    QToolButton* SpeedButton11 = nullptr; // forward
    TAutoRepeat* Timer2 = nullptr;
    TDrawGrid* DrawGrid1 = nullptr;

    TIncreaseModel Model;
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    Extended TableStart = 0;
    int TableDecimals = 2;
    bool Preparing = true;
    bool FirstPrepare = true;
    bool RecomputeRange = true;
    bool DrawingForSlider = false;
    QString SliderParameter;

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the picture alone

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DrawCell(int col, int row, const QRect& rect, QPainter& p);
    void DrawHeader(int col, const QRect& rect, QPainter& p);
    void ShowPicture();
    void SyncModelFromFields();
    void FormulaChanged();
    QString XName() const;
    QString YName() const;
};

// The three small pictures beside the style choices.
QImage IncreaseStylePicture(TIncreaseStyle style);
