#pragma once
// "Complexe functies": the dialog in which f(z), the bounds of the z-plane ("Domein")
// and the w-plane ("Bereik"), the grid counts and the cut angle are chosen, and ".cmp"
// files opened and saved. It edits CurrentComplexDocument directly; the caller keeps
// a copy and puts it back on Cancel. "Hoofdmenu" ends it with ComplexMainMenuResult.
#include <array>

#include "plotting/axisdialogs.h"
#include "plotting/keypad.h"

class QAction;
class QMenuBar;
class QPushButton;
class QSpinBox;
class Tformule;
class tnumberedit;

inline constexpr int ComplexMainMenuResult = -5;

class Tdefcomplexform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 1200;

    explicit Tdefcomplexform(QWidget* parent = nullptr);
    ~Tdefcomplexform() override;

    void prepareform();
    void geefcaption();
    // The checks of OK and storing into the document; false after the one warning.
    bool sluiten();
    // Preset tag 0..4 into the "Domein" fields (wPlane false) or the "Bereik" fields.
    void Preset(bool wPlane, int tag);

    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void MainMenuClick();

    TKeypad* Panel10 = nullptr;
    Tformule* Formule1 = nullptr;
    // Domein x from, x to, y from, y to; then Bereik u from, u to, v from, v to.
    std::array<tnumberedit*, 8> Bounds{};
    tnumberedit* tnumberedit1 = nullptr; // the cut angle
    QSpinBox* LMDSpinEdit1 = nullptr;    // "Verticale lijnen": ConstantYLineCount
    QSpinBox* LMDSpinEdit2 = nullptr;    // "Horizontale lijnen": ConstantXLineCount
    QSpinBox* LMDSpinEdit3 = nullptr;    // "Cirkels"
    QSpinBox* LMDSpinEdit4 = nullptr;    // "Stralen"
    QPushButton* OKbtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    QMenuBar* Menu = nullptr;
    QAction *NewAction = nullptr, *OpenAction = nullptr, *SaveAction = nullptr, *SaveAsAction = nullptr,
            *MainMenuAction = nullptr;

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;

private:
    void Formule1correct(Tformule& editor);
};
