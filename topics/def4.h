#pragma once
// The exercise dialog: names of the two axes, the bounds of the view, the scroll-bar
// and square options and the hidden formula of one find-the-formula exercise. The
// opener gives it a copy of the exercise and takes it back on OK.
#include <functional>
#include <memory>
#include <vector>

#include "plotting/axisdialogs.h"
#include "plotting/keypad.h"
#include "plotting/zoeklijst.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tformule;
class tnumberedit;

// The keys beside the formula of an exercise: digits, "sin", "cos", "tan", the
// decimal point, pi and the structures; "SpeedButton32" types the horizontal name and
// "SpeedButton1" clears. With `vertKey` also "SpeedButton9" for the vertical name.
std::vector<TKeyDef> ExerciseKeys(bool vertKey);

// The start text of an exercise's formula by "yis"; `blanks` before " = " with "yis" 1.
QString ExerciseStartText(const QString& vertName, int blanks);
// Gives the editor a fresh formula from that text, the caret placed by "yis".
void SetFreshFormula(Tformule& editor, const QString& vertName, int blanks);

class Tdefform4 : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 20;

    explicit Tdefform4(QWidget* parent = nullptr);
    ~Tdefform4() override;

    std::unique_ptr<tzoekfunctie> Exercise; // the exercise edited; the opener sets a copy

    QLineEdit* Edit1 = nullptr; // "Naam horizontale as"
    QLineEdit* Edit2 = nullptr; // "Naam verticale as"
    QWidget* PaintBox1 = nullptr;
    tnumberedit* numberedit2 = nullptr; // begin of the horizontal axis
    tnumberedit* numberedit3 = nullptr; // end
    tnumberedit* numberedit4 = nullptr; // bottom of the vertical axis
    tnumberedit* numberedit5 = nullptr; // top
    QCheckBox* CheckBox1 = nullptr; // "Schuifbalken"
    QCheckBox* CheckBox2 = nullptr; // "Vierkant"
    QPushButton* Presets[5] = {};   // BitBtn8, BitBtn6, BitBtn9, BitBtn7, BitBtn2
    TKeypad* Panel10 = nullptr;
    TKeyButton* SpeedButton32 = nullptr;
    TKeyButton* SpeedButton1 = nullptr;
    QLabel* Label2 = nullptr;
    Tformule* Formule1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BitBtn3 = nullptr; // the preview

    // Both names at once, then Edit1Change (setting one field alone would clear the other name).
    void SetNames(const QString& horz, const QString& vert);
    void Edit1Change();
    void SpeedButton1Click();
    void Formule1correct();
    void BitBtn8Click(int tag);
    void BitBtn3Click();
    void tekenassen();
    bool analyseerfunctie();

protected:
    bool FormCloseQuery() override;
    void FormActivate() override;

private:
    class TPreview;
    TPreview* preview_ = nullptr;
};

// Shows the exercise as the find-the-formula window would (its preview mode); the
// window registers itself here.
std::function<void(QWidget* owner, const tzoekfunctie& exercise)>& ExercisePreviewOpener();
