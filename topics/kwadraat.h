#pragma once
// The parabola window: the pupil drags the vertex (green) and a second point (red),
// or moves the axes, and reads the standard and vertex forms and the zeros, exact
// and approximated. The numbers come from TParabolaModel.
#include <memory>

#include "plotting/axes.h"
#include "plotting/viewgeometry.h"
#include "shell/topicform.h"
#include "topics/parabolamodel.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TPlotView;
class Tformule;
class tfunctie;

class Tkwadraatform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextParabola = 9;

    explicit Tkwadraatform(QWidget* parent = nullptr);
    ~Tkwadraatform() override;

    void prepareform();
    void tekenf();
    void writefuncties();
    void SquareScales();

    QToolButton* SpeedButton5 = nullptr;   // "Assen instellen"
    QToolButton* Vierkantbutton = nullptr; // "Vierkant"
    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Grafiek"
    QRadioButton* RadioButton2 = nullptr; // "Assen"
    QGroupBox* FormulaGroup = nullptr;    // "Voorschrift"
    QRadioButton* RadioButton3 = nullptr; // "Aan"
    QRadioButton* RadioButton4 = nullptr; // "Uit"
    QRadioButton* RadioButton5 = nullptr; // zeros "Aan"
    QRadioButton* RadioButton6 = nullptr; // zeros "Uit"
    Tformule* Formule1 = nullptr; // the standard form (or "x = ", "y = ")
    Tformule* Formule2 = nullptr; // the vertex form
    QWidget* Panel4 = nullptr;
    QLabel* Label1 = nullptr;     // the number of zeros
    Tformule* Formule3 = nullptr; // the smaller or only zero
    Tformule* Formule4 = nullptr; // the larger zero
    QLabel* Label2 = nullptr;     // "Bij benadering"
    QLabel* Label3 = nullptr;     // the approximations

    TParabolaModel Model;
    QPoint Point1{0, 0}, Point2{1, 1}; // the vertex and the second point
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    int PointRadius = 3;
    QPoint Pixel1, Pixel2;
    std::unique_ptr<tfunctie> Function;        // the picture's parabola
    std::unique_ptr<tfunctie> PreviewFunction; // the drag preview's

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the picture alone, as the clipboard takes it

private:
    void SpeedButton5Click();
    void PressAt(QPoint pos, Qt::MouseButton button);
    void MoveTo(QPoint pos);
    void ReleaseAt(QPoint pos);
    void PreviewParabola(QPoint vertex, QPoint second, QPoint g);
    void PreviewAxes(QPoint g);
    QPoint PixelOf(Extended x, Extended y) const;

    bool dragging1_ = false, dragging2_ = false, axesDragging_ = false;
    QPoint lastPointDrag_, lastAxesDrag_;
};

// The axes of the window: those of the line window from the profile, with a tick at
// every whole number.
std::unique_ptr<t_assen> NewParabolaAxes();
