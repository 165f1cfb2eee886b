#pragma once
// The curve dialog: the two formulas x(t) and y(t) of a parametric curve, each with
// its keypad, the range of t, and a parameter panel whose rows are shared by both
// formulas. It edits copies; the caller stores the results in its curve after OK.
#include <memory>
#include <vector>

#include <QString>

#include "formula/functie.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/keypad.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class Tformule;
class tkromme;
class tnumberedit;

class TtweefunForm : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 4;
    // Heights without the window frame: with parameters the dialog must still fit an
    // 800x600 screen under its caption.
    static constexpr int HeightWithParameters = 560;
    static constexpr int HeightWithoutParameters = 460;

    explicit TtweefunForm(QWidget* parent = nullptr);
    ~TtweefunForm() override;

    bool IsNew = false;
    bool AllowEmpty = false;
    // A copy of the document's axes: the caller hands it in and takes it back after OK
    // (the dialog may have asked for axis names).
    std::unique_ptr<t_assen> Axes;
    // The curve parameter is the only variable of x(t) and y(t).
    std::unique_ptr<t_assen> ParameterAxes;
    // One entry per parameter name of the two formulas: x(t)'s when it has the name,
    // else y(t)'s. Entries name their parameter; they are looked up in the formula's
    // current list at every use, never kept as pointers into a list that a new
    // compilation replaces.
    struct TMergedParameter {
        QString Name;
        bool InY = false;
    };
    std::vector<TMergedParameter> MergedParameters;
    TParamList KnownParameters;

    // The curve's formulas, range and settings into the dialog (before prepareform).
    void LoadCurve(const tkromme& curve);
    // The dialog's results into the curve (after OK).
    void StoreCurve(tkromme& curve) const;

    void prepareform();
    void prepareformulier();
    void combineerparameters();
    void updatetotal();
    void Formule1correct();
    void formule2correct();
    void parameterbuttonClick();
    void RadioButton1Click();
    void Timer1Timer();
    void HelpBtnClick();
    bool SliderModeChosen() const;
    // The parameter of entry i of MergedParameters in its formula; null when gone.
    tparam* MergedAt(int i) const;

    TKeypad* Panel10 = nullptr; // keys of x(t)
    TKeypad* Panel1 = nullptr;  // keys of y(t)
    QLabel* Label2 = nullptr;
    Tformule* formule1 = nullptr;
    QLabel* Label1 = nullptr;
    Tformule* formule2 = nullptr;
    QWidget* XPanel = nullptr;
    QWidget* YPanel = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    tnumberedit* numberedit1 = nullptr;
    QLabel* Label4 = nullptr;
    tnumberedit* numberedit2 = nullptr;
    QToolButton* parameterbutton = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QWidget* Panel5 = nullptr;
    QLabel* Panel6 = nullptr;
    QLabel* Label5 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    TParameterGrid* DrawGrid1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormClosed(int result) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool CheckFormula(Tformule& editor, bool isY);
    void PlaceFormulas();
};
