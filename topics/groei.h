#pragma once
// The growth window: y = b * g^x from a start amount and a growth factor, with the
// formula, the percentage of increase or decrease per unit and, on request, the
// steps of the growth factor along the graph. The numbers come from growthmodel.h.
#include <memory>

#include "plotting/axes.h"
#include "formula/painting.h"
#include "shell/topicform.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class TPlotView;
class Tformule;
class tfunctielijst;
class tnumberedit;

class Tgroeiform : public TTopicForm {
    Q_OBJECT
public:
    static constexpr int HelpContextGrowth = 11;

    explicit Tgroeiform(QWidget* parent = nullptr);
    ~Tgroeiform() override;

    void prepareform();
    void maakformule();
    void tekenf();
    void zetshape();

    QToolButton* SpeedButton6 = nullptr; // "Alleen positieve as"
    QToolButton* SpeedButton1 = nullptr; // "Groeifactor"
    QToolButton* SpeedButton5 = nullptr; // "Assen instellen"
    TPlotView* PaintBox1 = nullptr;
    QWidget* Panel2 = nullptr;
    QGroupBox* FormulaGroup = nullptr; // "Voorschrift "
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    Tformule* formule1 = nullptr;
    QGroupBox* NumbersGroup = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QLabel* Label1 = nullptr; // "Beginwaarde"
    tnumberedit* numberedit1 = nullptr;
    QLabel* Label2 = nullptr; // "Groeifactor"
    tnumberedit* numberedit2 = nullptr;
    QGroupBox* IncreaseGroup = nullptr; // "Toename in %", "Afname in %", "Constant"
    QRadioButton* RadioButton5 = nullptr;
    QRadioButton* RadioButton6 = nullptr;
    QWidget* Shape2 = nullptr;
    QLabel* Label4 = nullptr;

    std::unique_ptr<tfunctielijst> Document; // item 0 is the current formula
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    TColor BoxColour() const;

    QImage ClipboardPicture() const override;
    QImage PrintPicture() const override; // the picture alone, as the clipboard takes it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void getalEdit1Change();
    void getalEdit2Change();
    void SpeedButton5Click();
    void ShowGroups();

    bool factorHandlerArmed_ = false;
};

// The window's axes from the profile (set_groei_*), y from -2 with an automatic top.
std::unique_ptr<t_assen> NewGrowthAxes();
