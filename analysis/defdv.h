#pragma once
// The definition dialog of first-order equations: y' = f(t, y) or f(x, y) typed on a
// keypad, the variable, the viewing range with five presets. It works directly on
// CurrentDiffEqDocument; OK leaves it complete (formula compiled) or keeps the dialog
// open with the first failing check.
#include <array>

#include "plotting/axisdialogs.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TKeyButton;
class TKeypad;
class Tformule;
class tnumberedit;

class Tdefdvform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 415;

    explicit Tdefdvform(QWidget* parent = nullptr);
    ~Tdefdvform() override;

    void preparerenform();
    void geefcaption();
    bool sluiten(); // validates; when valid the axes and the compiled formula are stored
    void haalassen();
    void ChooseVariable(const QString& name); // "t" or "x"
    void Preset(int tag);                     // the preset buttons, tags 0 .. 4
    void CheckFormula();                      // the editor's correctness check

    TKeypad* Panel10 = nullptr;
    TKeyButton* VariableKey = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "t"
    QRadioButton* RadioButton2 = nullptr; // "x"
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr; // "Plakken"
    QLabel* PaintBox2 = nullptr;    // dy/dt =
    Tformule* formule1 = nullptr;
    QLabel* PaintBox1 = nullptr;    // axes preview
    tnumberedit* numberedit5 = nullptr; // top
    tnumberedit* numberedit4 = nullptr; // bottom
    tnumberedit* numberedit2 = nullptr; // start
    tnumberedit* numberedit3 = nullptr; // end
    std::array<QPushButton*, 5> PresetButtons{};
    QPushButton* HelpBtn = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Annuleren"
    QPushButton* OKbtn = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;

private:
    void repaintPreview();
    void showLabel();
};
