#pragma once
// The definition dialog of systems x' = f(t, x, y), y' = g(t, x, y): both formulas on
// their own keypads, the phase-plane and t ranges, the start point, the step and the
// method. It works on CurrentDiffEqSystemDocument; OK compiles both formulas and copies
// every field in, or keeps the dialog open on the first field that is not correct.
// Taslindvform is the window's smaller dialog for the ranges and the start alone.
#include <array>

#include "analysis/defdv.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class TKeypad;
class Tformule;
class tnumberedit;

class Tdeflindvform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 805;

    explicit Tdeflindvform(QWidget* parent = nullptr);

    void prepareformulier(); // fills the dialog from the document
    void geefcaption();
    bool sluiten();
    void CheckFormulas();

    TDiffEqFileMenu FileMenu;
    QAction* MainMenuAction = nullptr;
    TKeypad* Keypad1 = nullptr;
    TKeypad* Keypad2 = nullptr;
    QLabel* PaintBox1 = nullptr; // dx/dt =
    QLabel* PaintBox2 = nullptr; // dy/dt =
    Tformule* formule1 = nullptr; // x'
    Tformule* formule2 = nullptr; // y'
    tnumberedit *XFrom = nullptr, *XTo = nullptr, *YFrom = nullptr, *YTo = nullptr, *TFrom = nullptr,
                *TTo = nullptr, *T0 = nullptr, *X0 = nullptr, *Y0 = nullptr, *StepEdit = nullptr;
    QRadioButton* MethodButtons[3] = {};
    QPushButton* HelpBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKbtn = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;
};

class Taslindvform : public TDefinitionDialog {
public:
    explicit Taslindvform(QWidget* parent = nullptr);

    void brengassen(); // the document's ranges and start into the fields
    void haalassen();  // and back

    tnumberedit *numberedit5 = nullptr, *numberedit6 = nullptr; // t from, to
    tnumberedit *numberedit1 = nullptr, *numberedit2 = nullptr; // x from, to
    tnumberedit *numberedit3 = nullptr, *numberedit4 = nullptr; // y from, to
    tnumberedit *tnumberedit3 = nullptr, *tnumberedit1 = nullptr, *tnumberedit2 = nullptr; // t0, x0, y0
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKbtn = nullptr;

protected:
    bool FormCloseQuery() override;

private:
    std::array<tnumberedit*, 9> fields() const;
};

// The names the system's formulas are compiled with: t across, x and y as the third and
// fourth variable, and a vertical name no formula can use.
void CompileSystemFormula(tfunctie& f);
