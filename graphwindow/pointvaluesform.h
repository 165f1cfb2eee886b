#pragma once
// The dialog "Bereken uitkomsten" of the button "Uitkomst en helling": the active
// formula (or curve) shown on top, an x (or t) typed as an expression below, and its
// value and slope (or x(t) and y(t)) following every keystroke.
#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;
class Tformule;
class t_assen;
class tfunctie;
class tkromme;

class TshowxForm : public QDialog {
public:
    explicit TshowxForm(QWidget* parent = nullptr);
    ~TshowxForm() override;

    // Set before prepareform: one of Function and Curve, the axes, the decimals.
    int Decimals = 2;
    tfunctie* Function = nullptr;
    tkromme* Curve = nullptr;
    const t_assen* Axes = nullptr;
    bool ParameterLineShown = false;

    void prepareform();
    // Reads the typed x and fills the result labels.
    void formule3correct();
    // The keypad: the button's tag goes to the formula editor.
    void SpeedButton29Click(int tag);

    QWidget* Panel1 = nullptr;
    QWidget* PaintBox1 = nullptr;
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton *SpeedButton29 = nullptr, *SpeedButton21 = nullptr, *SpeedButton13 = nullptr,
                *SpeedButton4 = nullptr, *OKBtn = nullptr;
    QWidget* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    Tformule* formule3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* HELLINGLabel = nullptr;

private:
    void PaintBox1Paint(QPainter& painter);
    void PlaceSlopeLabel(int gap);
    friend class TShowxPaintBox;
};

// The command: the dialog on the active formula or curve, modal.
void ShowValuesAtPoint(QWidget* owner, int decimals, tfunctie* function, tkromme* curve, const t_assen& axes);
