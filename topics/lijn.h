#pragma once
// The straight-line window: the pupil drags two grid points (the whole line with
// Shift, Alt or Ctrl) and reads the line's formula, start number, slope and zero,
// as fractions or cut-off decimals, with optional slope triangles. The numbers come
// from TLineModel; this window draws, handles the mouse and holds the controls.
#include <memory>

#include "plotting/axes.h"
#include "shell/topicform.h"
#include "topics/linemodel.h"

class QGroupBox;
class QRadioButton;
class TPlotView;
class Tformule;

class TlijnForm : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextLine = 8;

    explicit TlijnForm(QWidget* parent = nullptr);
    ~TlijnForm() override;

    void prepareform();
    void createformula();
    void tekenfunctie();
    void maakvierkant();

    // Toolbar and panel (captions are the user interface).
    QToolButton* SpeedButton5 = nullptr;    // "Assen instellen"
    QToolButton* Vierkantbutton = nullptr;  // "Vierkant"
    QToolButton* SpeedButton1 = nullptr;    // "Helling aflezen"
    QToolButton* SpeedButton2 = nullptr;    // "Hellingsgetal aflezen"
    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Breuk"
    QRadioButton* RadioButton2 = nullptr; // "Kommagetal"
    struct TDisplay {
        QGroupBox* Group = nullptr;
        QRadioButton* On = nullptr;  // "Aan"
        QRadioButton* Off = nullptr; // "Uit"
        Tformule* Formula = nullptr;
    };
    TDisplay Displays[4]; // "Voorschrift", "Startgetal", "Hellingsgetal", "Nulpunt"
    Tformule* formule5 = nullptr; // hidden: renders the slope for the triangle

    TLineModel Model;
    TViewBounds View;
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    int PointRadius = 3;
    QPoint Pixel1, Pixel2; // of the last drawing

    QImage ClipboardPicture() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SpeedButton5Click();
    void PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void MoveTo(QPoint pos, Qt::MouseButtons buttons);
    void ReleaseAt(QPoint pos);
    void DrawDragLine(QPoint g, QPoint other, bool moveBoth);
    void ShowDisplays();
    void FitGroup(int index);
    QPoint PixelOf(Extended x, Extended y) const;

    TLineModel::TDrag drag_ = TLineModel::TDrag::None;
    QPoint lastDrag_;
    bool lastDragSet_ = false;
};

// The axes of the window from the profile (both axes from "from" to "to", -5 to 5
// when empty; names "xaxis" and "yaxis", or x and y).
std::unique_ptr<t_assen> NewLineAxes();
