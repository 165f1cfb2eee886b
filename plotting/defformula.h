#pragma once
// The define-formula dialog: a name, the formula editor with its keypad, a paste
// list of other formulas and special functions, a parameter panel that makes the
// formula a family of graphs or gives it sliders, and the drawing domain. The caller
// sets the fields, calls prepare, gives the editor its function and shows the
// dialog; on OK it takes a copy of the editor's function.
//
// Also the parameter grid both formula dialogs show: one row per parameter with its
// family value and step, or its slider range and start value.
#include <functional>
#include <memory>

#include <QString>

#include "formula/functie.h"
#include "plotting/axisdialogs.h"
#include "plotting/keypad.h"
#include "plotting/listgrid.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;
class Tformule;
struct TWorkingDocument;
class tfunctielijst;

// The grid over a list of parameters; the list is read through `Count` and `At`
// at every use, so a list rebuilt by a new compilation is never read from a stale
// pointer.
class TParameterGrid : public TDrawGrid {
public:
    explicit TParameterGrid(QWidget* parent = nullptr);

    std::function<int()> Count;
    std::function<QString(int)> NameAt;
    std::function<tparam*(int)> At; // null when the entry is gone
    bool SliderMode = false;

    // Columns for the mode (4 in slider mode, 3 in family mode) over the width.
    void SetMode(bool sliderMode);
    // Rows for `count` parameters: max(2, count + 1).
    void SetParameterRows(int count);

    static QString HeaderText(int col, bool sliderMode);
    // The text a cell shows and the text its editor opens with.
    static QString CellText(const tparam& p, int col, bool sliderMode);
    static QString EditText(const tparam& p, int col, bool sliderMode);
    // A typed value; text that is not a number leaves the parameter as it was.
    static void SetValue(tparam& p, int col, bool sliderMode, const QString& text);

protected:
    bool SelectCell(int col, int row) override;
    QString GetEditText(int col, int row) override;
    void SetEditText(int col, int row, const QString& text) override;
    void DrawCell(int col, int row, const QRect& rect, int state, QPainter& painter) override;
    void resizeEvent(QResizeEvent* e) override;
};

// The parameter panel of the definition dialogs: how many graphs, a colour for each,
// family or slider mode beside the parameter grid under its caption.
struct TParameterPanel {
    QLabel* Caption = nullptr;
    QLabel* CountLabel = nullptr;
    QSpinBox* Count = nullptr;
    QCheckBox* ColourEach = nullptr;
    QRadioButton* Family = nullptr;
    QRadioButton* Slider = nullptr;
    TParameterGrid* Grid = nullptr;
};
// Builds the panel's controls on `panel` and lays them out: `modeGap` pixels between
// the colour box and the mode buttons, `bottomMargin` under the controls.
TParameterPanel BuildParameterPanel(QWidget* panel, int modeGap, int bottomMargin);

// The start text of a formula by the profile's "yis": 0 "y = ", 1 "  = y", 2 empty.
QString FormulaStartText(const QString& vertName, bool bareExpression);
// The cursor of a new formula: before it with "yis" 1, else after it.
void PlaceStartCursor(Tformule& editor);

namespace DefineMessage {
inline const QString NoName = QStringLiteral("Naam van het voorschrift is niet ingevuld");
inline const QString NotCorrect = QStringLiteral("Geen correct voorschrift");
inline const QString NoFunctions = QStringLiteral("Geen functies beschikbaar");
} // namespace DefineMessage

// "Parameter "a" verkeerde startwaarden"
QString WrongSliderMessage(const QString& name);

class Tdefform3 : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 3;
    static constexpr int HeightWithParameters = 470;
    static constexpr int HeightWithoutParameters = 333;

    explicit Tdefform3(QWidget* parent = nullptr);
    ~Tdefform3() override;

    // Set by the caller before prepare.
    bool IsNew = false;
    tfunctielijst* Document = nullptr;
    std::unique_ptr<t_assen> Axes; // a copy made by the caller; freed when the dialog closes
    const TParamList* CallerParameters = nullptr;
    bool ParametersAllowed = false;
    bool ParametersExpanded = true;
    bool AllowEmpty = false;
    bool EquationAllowed = true;
    bool EquationRequired = false;
    bool BareExpression = false;
    bool AnalysisMode = false;
    // Analysis mode: the working document, whose source document offers its formulas.
    const TWorkingDocument* WorkingDocument = nullptr;
    // Derivative mode: set by SetDerivativeMode.
    bool DerivativeMode = false;
    // Only slider parameters: "Schuifparameter" checked, the choice disabled.
    bool SliderParametersOnly = false;
    // Primitive mode: set by SetPrimitiveMode.
    bool PrimitiveMode = false;

    QString NameAtOpen;
    TParamList KnownParameters;

    // The function the editor holds.
    tfunctie& EditedFunction() const;

    void prepare();
    // The dialog for a derivative ("Afgeleide"): caption and hidden name label
    // "Afgeleide", no parameters, no name, an empty formula accepted (the clear key
    // empties it), no left-hand side; `leftSide` (the "f'(x) =" picture) stands where
    // the label "Voorschrift " stood. Call before prepare.
    void SetDerivativeMode(const QImage& leftSide);
    // The dialog for a primitive: as the derivative dialog with the caption
    // "Primitieve", `label` before the formula and the check box "Constante aanpassen"
    // (CheckBox1) shown and set to adjustConstant. Call before prepare.
    void SetPrimitiveMode(const QString& label, bool adjustConstant);
    void prepareformulier();
    void updatepanel();
    void CheckBox3Click();
    void parameterbuttonClick();
    void BitBtn5Click();
    void Button1Click();
    void Button2Click();
    void SpeedButton1Click();
    void Formule1correct(Tformule& editor);
    void Formule1Paint();
    void Timer1Timer();
    void helpgeven();
    bool SliderModeChosen() const;

    // Controls.
    QWidget* Panel1 = nullptr;
    QToolButton* parameterbutton = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // "Constante aanpassen" (primitive mode only)
    QLabel* Panel4 = nullptr;
    TParameterGrid* DrawGrid1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QToolButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    TKeypad* Keypad = nullptr;
    TKeyButton* SpeedButton1 = nullptr;  // clear
    TKeyButton* SpeedButton2 = nullptr;  // horizontal variable
    TKeyButton* SpeedButton6 = nullptr;  // vertical variable
    TKeyButton* SpeedButton10 = nullptr; // "="
    QWidget* FormulaPanel = nullptr;
    QLabel* Label2 = nullptr;
    Tformule* Formule1 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    void FormClosed(int result) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SetRadioButtons(bool slider, bool family);
    void StartOver();
};
