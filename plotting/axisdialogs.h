#pragma once
// The definition dialogs' common base, and the dialogs that edit the axes of a
// document (names and units, bounds, tick division) and the drawing domain of one
// formula.
//
// Every definition dialog checks its fields when it is asked to close with OK: a
// failed check shows its Dutch warning and keeps the dialog open with the focus on
// the faulty field; Cancel always closes. Dialogs work on copies that their callers
// hand them and take back after OK.
//
// Test seam: ShowModal runs the dialog modally, unless a runner is installed
// (TDefinitionDialogScript); the dialog is then shown without a modal loop and the
// runner fills its fields and presses its buttons (ClickOk, ClickCancel).
#include <array>
#include <functional>
#include <memory>

#include <QDialog>
#include <QList>
#include <QString>

#include "formula/dialogs.h"
#include "formula/extended.h"
#include "formula/painting.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class t_assen;
class tfunctie;
struct TWorkingDocument;
class tnumberedit;

class TDefinitionDialog : public QDialog {
public:
    explicit TDefinitionDialog(QWidget* parent = nullptr);

    // Modal show; the modal result (mrOk, mrCancel).
    int ShowModal();
    // OK pressed: the checks, and closing when they pass. True when the dialog closed.
    bool ClickOk();
    void ClickCancel();
    // The dialog's OK button runs ClickOk, its Cancel button ClickCancel.
    void WireOkCancel(QPushButton* ok, QPushButton* cancel);
    // The foot row "Help", then "Annuleren" and "OK" (the default) on the right, added
    // to `column` and wired; "Help" opens the page of `helpContext`.
    void AddHelpCancelOk(QBoxLayout* column, int helpContext, QPushButton*& help, QPushButton*& cancel,
        QPushButton*& ok);
    int ModalResult() const { return result(); }
    bool Activated() const { return activated_; }

    void done(int r) override;
    void reject() override;

protected:
    // The close-query checks of OK; false keeps the dialog open.
    virtual bool FormCloseQuery() { return true; }
    // Runs once, when the dialog is first shown.
    virtual void FormActivate() {}
    // Runs when the dialog closes, whatever the result.
    virtual void FormClosed(int /*result*/) {}
    // A refused check: the warning, the focus to `field` (may be null); answers false.
    bool Refuse(const QString& message, QWidget* field = nullptr);
    void showEvent(QShowEvent* e) override;

private:
    bool activated_ = false;
};

// Runs a shown definition dialog in place of its modal loop (tests).
using TDefinitionDialogRunner = std::function<void(TDefinitionDialog&)>;
TDefinitionDialogRunner SetDefinitionDialogRunner(TDefinitionDialogRunner runner);

// Scoped runner for tests: every dialog that ShowModal shows is recorded (its
// caption) and handed to the next step of the queue; a dialog that the step leaves
// open, or that meets an empty queue, is cancelled.
class TDefinitionDialogScript {
public:
    TDefinitionDialogScript();
    ~TDefinitionDialogScript();
    TDefinitionDialogScript(const TDefinitionDialogScript&) = delete;
    TDefinitionDialogScript& operator=(const TDefinitionDialogScript&) = delete;

    TDefinitionDialogScript& then(std::function<void(TDefinitionDialog&)> step);
    // The next dialog: OK pressed (its checks may keep it open, and it is then cancelled).
    TDefinitionDialogScript& ok();
    TDefinitionDialogScript& cancel();
    const QStringList& captions() const { return captions_; }
    int pending() const { return int(steps_.size()); }

private:
    QList<std::function<void(TDefinitionDialog&)>> steps_;
    QStringList captions_;
    TDefinitionDialogRunner previous_;
};

// The preview of the axes that the names and bounds dialogs show.
class TAxesPreview;

// ---------------------------------------------------------------------------------
// "Namen assen opgeven"

class TasnaamForm : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 5;
    static constexpr TColor GlyphColour = 13093049;

    explicit TasnaamForm(QWidget* parent = nullptr);

    t_assen* Axes = nullptr; // the copy it edits; owned by the caller
    bool CurveMode = false;  // an axis named t is refused
    // Work-list mode: the working document whose formula a change of names drops.
    TWorkingDocument* WorkList = nullptr;
    bool DocumentMode = false;
    // The answer to the document question (mrYes, mrNo), mrNone when not asked.
    int DocumentAnswer = mrNone;
    // Per preset button: horizontal name, vertical name, horizontal unit, vertical unit.
    QList<std::array<QString, 4>> Presets;

    void tekenbitmaps();
    void tekenassen();
    void BitBtn2Click(int tag);
    void HelpBtnClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QComboBox* ComboBox3 = nullptr;
    QComboBox* ComboBox4 = nullptr;
    std::array<QPushButton*, 5> PresetButtons{}; // BitBtn2 .. BitBtn6, tags 0 .. 4
    TAxesPreview* PaintBox1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr; // Annuleren
    QPushButton* HelpBtn = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};

// ---------------------------------------------------------------------------------
// "Assen instellen"

class TasgetalForm : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 6;

    explicit TasgetalForm(QWidget* parent = nullptr);
    ~TasgetalForm() override;

    // The copy it edits; the dialog owns it (the names and tick dialogs replace it).
    std::unique_ptr<t_assen> Axes;
    // Work-list mode: the working document whose formula a change of names drops.
    TWorkingDocument* WorkList = nullptr;
    bool DocumentMode = false;
    bool NamesChanged = false;

    void tekenassen();
    void BitBtn8Click(int tag);
    void Button1Click();
    void Button2Click();
    void HelpBtnClick();

    tnumberedit* numberedit2 = nullptr; // horizontal minimum
    tnumberedit* numberedit3 = nullptr; // horizontal maximum
    tnumberedit* numberedit4 = nullptr; // vertical minimum (may be empty)
    tnumberedit* numberedit5 = nullptr; // vertical maximum (may be empty)
    std::array<QPushButton*, 5> PresetButtons{}; // BitBtn8, BitBtn6, BitBtn9, BitBtn7, BitBtn2
    QPushButton* Button1 = nullptr; // Namen assen
    QPushButton* Button2 = nullptr; // As-indeling
    TAxesPreview* PaintBox1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};

// ---------------------------------------------------------------------------------
// "Indeling van de assen"

class Tasinstelform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 6;

    explicit Tasinstelform(QWidget* parent = nullptr);

    t_assen* Axes = nullptr; // the copy it edits; owned by the caller
    void prepareform();
    void CheckBox1Click();
    void CheckBox2Click();

    QGroupBox* GroupBox1 = nullptr; // Horizontale as
    QGroupBox* GroupBox2 = nullptr; // Verticale as
    tnumberedit* tnumberedit1 = nullptr; // horizontal start
    tnumberedit* tnumberedit2 = nullptr; // horizontal interval
    tnumberedit* tnumberedit3 = nullptr; // vertical start
    tnumberedit* tnumberedit4 = nullptr; // vertical interval
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QWidget* Panel1 = nullptr; // horizontal pi choices
    QWidget* Panel2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // horizontal "Met getallen"
    QRadioButton* RadioButton2 = nullptr; // horizontal "Zonder getallen"
    QRadioButton* RadioButton3 = nullptr;
    QRadioButton* RadioButton4 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    bool FormCloseQuery() override;
};

// ---------------------------------------------------------------------------------
// "Beperken domein"

class Toptiekortform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 7;

    explicit Toptiekortform(QWidget* parent = nullptr);

    tfunctie* Function = nullptr; // the copy it edits; owned by the caller
    t_assen* Axes = nullptr;      // handed over by the caller, which frees it

    QGroupBox* GroupBox1 = nullptr;
    tnumberedit* numberedit1 = nullptr; // Van
    tnumberedit* numberedit2 = nullptr; // Tot
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};

// ---------------------------------------------------------------------------------
// Entry routines.

// The names dialog on a copy of Axes. OK: NewAxes := the edited copy; when a name
// changed, NamesChangedNow and NamesChanged are set; otherwise the units are written
// into Axes itself and NamesChangedNow is cleared. Cancel: NewAxes := null,
// NamesChangedNow cleared. Answers whether OK was pressed.
bool EditAxisNames(TWorkingDocument* workList, bool DocumentMode, t_assen& Axes, std::unique_ptr<t_assen>& NewAxes,
    bool& NamesChangedNow, bool& NamesChanged, QWidget* owner = nullptr, bool curveMode = false);

// The bounds dialog on a copy of Axes ("Namen assen" shown with ShowNamesButton).
// OK: NewAxes := the edited copy, Accepted, NamesChanged as the dialog saw it; in
// work-list mode a change of names drops the formulas of workList.
void EditAxes(TWorkingDocument* workList, bool DocumentMode, bool ShowNamesButton, const t_assen& Axes,
    std::unique_ptr<t_assen>& NewAxes, bool& Accepted, bool& NamesChanged, QWidget* owner = nullptr);

// Messages.
namespace AxisDialogMessage {
inline const QString CurveT = QStringLiteral("Bij krommen is t-as niet toegestaan");
inline const QString SameNames = QStringLiteral("Naam verticale en horizontale as mogen niet hetzelfde zijn");
inline const QString FunctionRemoved =
    QStringLiteral("Functie wordt verwijderd vanwege wijziging namen assen. Doorgaan");
inline const QString NotAllKept = QStringLiteral("Niet alle voorschriften kunnen bewaard blijven.\rDoorgaan?");
inline const QString BadXMin = QStringLiteral("Begin horizontale as niet correct");
inline const QString BadXMax = QStringLiteral("Eind horizontale as niet correct");
inline const QString BadYMin = QStringLiteral("Onderkant verticale as niet correct");
inline const QString BadYMax = QStringLiteral("Bovenkant verticale as niet correct");
inline const QString TooSmall = QStringLiteral("Kies groter domein of bereik");
inline const QString LeftRight = QStringLiteral("Kies linkerkant domein < rechterkant");
inline const QString BottomTop = QStringLiteral("Kies onderkant bereik<bovenkant");
} // namespace AxisDialogMessage

// The profile the dialogs read their switches from: the current one, else the
// built-in profile read left to right.
class tinstelobject;
const tinstelobject& DialogProfile();
