#pragma once
// The trigonometry window: the unit circle with a turning angle and, beside it, the
// graph of sine, cosine or tangent built up angle by angle, turned by a run or by
// dragging on the circle or along the graph's axis. The arithmetic is goniomodel.h.
#include "plotting/runcontrol.h"
#include "shell/topicform.h"
#include "topics/goniomodel.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class TDrawGrid;
class TPlotView;

// The angle in steps of 5 degrees, shared by every trigonometry window.
extern int AngleStep;

class Tgonioform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextTrig = 12;

    explicit Tgonioform(QWidget* parent = nullptr);
    ~Tgonioform() override;

    void prepareform();
    void teken();
    bool volgendestap();
    void stopsimuleren();

    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel3 = nullptr;
    QButtonGroup* RadioGroup2 = nullptr; // "Sinus", "Cosinus", "Tangens"
    QButtonGroup* RadioGroup1 = nullptr; // "Radialen", "Graden"
    QRadioButton* radiobutton1 = nullptr; // [0; 360)
    QRadioButton* radiobutton2 = nullptr; // [-180; 180)
    TDrawGrid* DrawGrid1 = nullptr;
    QToolButton* Startbutton = nullptr;
    QToolButton* onderbrbutton = nullptr;
    QToolButton* doorgaanbutton = nullptr;
    QToolButton* SpeedButton0 = nullptr; // "Stap"
    QToolButton* SpeedButton2 = nullptr; // "Normaal"
    QToolButton* SpeedButton3 = nullptr; // "Snel"
    QToolButton* Stopbutton = nullptr;
    TRunController* Run = nullptr;

    TGonioFunction Function() const;
    bool Degrees() const;
    bool Symmetric() const;
    TGonioGeometry Geometry() const;
    int Radius() const { return r_; }
    // The texts of the table's value column, rows 0 to 2.
    QString TableText(int row) const;

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the picture alone, as the clipboard takes it

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormResize();
    void checkpoint(QPoint pos);
    void DrawCell(int col, int row, const QRect& rect, QPainter& p);
    void SetCaption();
    void SetRangeTexts();

    bool drawing_ = false;
    bool dragging_ = false;
    int r_ = 1, w_ = 8, cx_ = 0, cy_ = 0, x0_ = 0;
};
