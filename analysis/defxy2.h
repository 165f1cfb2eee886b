#pragma once
// The definition dialog of the two-variable topic: z = f(x, y) typed on a keypad, the
// x, y and z ranges, the grid steps, the number of level lines and the two viewing
// angles with a small preview of the axes as the surface will turn. It works directly
// on CurrentTwoVariableDocument and opens and saves ".xy" files. "Hoofdmenu" closes
// it with the result -5.
#include <QImage>

#include "plotting/axisdialogs.h"

class QLabel;
class QMenuBar;
class QPushButton;
class QSpinBox;
class TKeypad;
class Tformule;
class tnumberedit;
class txyobject;

// CurrentTwoVariableDocument, made with its defaults when there is none.
txyobject& TwoVariableDocument();

class Tdefxy2form : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 600;
    static constexpr int MainMenuResult = -5;

    explicit Tdefxy2form(QWidget* parent = nullptr);
    ~Tdefxy2form() override;

    void vullenform();
    void geefcaption();
    bool sluiten(); // validates; when valid the ranges, counts and compiled formula are stored
    void CheckFormula();
    void Nieuw1Click();
    void Open1Click();
    void Bewaar1Click();
    void Bewaarals1Click();
    void Hoofdmenu1Click();
    // The orientation preview for the document's angles.
    void tekenvb();
    const QImage& Preview() const { return preview_; }

    QMenuBar* MenuBar = nullptr;
    TKeypad* Panel10 = nullptr;
    Tformule* formule1 = nullptr;
    tnumberedit *numberedit1 = nullptr, *numberedit2 = nullptr; // x from, to
    tnumberedit *numberedit3 = nullptr, *numberedit4 = nullptr; // y from, to
    tnumberedit *numberedit5 = nullptr, *numberedit6 = nullptr; // z from, to
    QSpinBox *spinx = nullptr, *spiny = nullptr, *spinz = nullptr;
    QSpinBox *spinphi = nullptr, *spinteta = nullptr;
    QLabel* PaintBox1 = nullptr;
    QPushButton *OKbtn = nullptr, *BitBtn1 = nullptr, *HelpBtn = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;

private:
    bool save(const QString& path);
    QImage preview_;
    bool filling_ = false;
};
