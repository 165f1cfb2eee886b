#pragma once
// The definition dialogs of the differential-equation topics. Tdefdvform: y' = f(t, y)
// or f(x, y) typed on a keypad, the variable, the viewing range with five presets;
// Tdefsecdvform: y'' = f(x, y, y') with the same layout. They work directly on their
// topic's document; OK leaves it complete (formula compiled) or keeps the dialog open
// with the first failing check. Their "Bestand" menu makes, opens and saves documents.
#include <array>
#include <functional>
#include <memory>

#include "plotting/axisdialogs.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QWidget;
class TKeyButton;
class TKeypad;
class Tformule;
class t_assen;
class tfunctie;
class tnumberedit;

// ---------------------------------------------------------------------------------
// Files of the three topics: open and save dialogs in DataFolder, both cases of the
// suffix accepted.

struct TDiffEqFiles {
    QString Filter;    // "caption|patterns"
    QString Extension; // default suffix, lower case
};
extern const TDiffEqFiles FirstOrderFiles;  // ".dvg"
extern const TDiffEqFiles SecondOrderFiles; // ".2de"
extern const TDiffEqFiles SystemFiles;      // ".sde"

// The open dialog, starting at `current`; the chosen path or empty.
// Shows "numerator over a bar over denominator" and "=" in a label of an equation
// dialog, "=" after the fraction or, with equalsFirst, before it. The plain text
// (for example "dy/dt =") stays the label's accessible name.
void ShowFractionLabel(QLabel* label, const QString& numerator, const QString& denominator, bool equalsFirst);

QString AskDiffEqOpenName(const TDiffEqFiles& kind, const QString& current, QWidget* parent);
// The save dialog, starting at `current`; the chosen path or empty.
QString AskDiffEqSaveName(const TDiffEqFiles& kind, const QString& current, QWidget* parent);

// Loads `path` with `load` (a CreateFromFile); on success the document and `fileName`
// are replaced, else "Het bestand <naam> kan niet worden gelezen." and both stay (a
// later save must not overwrite the unreadable file).
template <class Doc>
bool OpenDiffEqDocument(std::unique_ptr<Doc>& doc, QString& fileName, const QString& path,
    std::unique_ptr<Doc> (*load)(const QString&, bool*));
// The warning of a failed open.
void ShowDiffEqOpenFailure(const QString& path);
// Saves with `save`; a failure shows the save error with the name. True when written.
bool SaveDiffEqDocument(const QString& path, const std::function<bool(const QString&)>& save);

// The windows' "&Openen...": the open dialog, then OpenDiffEqDocument; true when the
// document was replaced.
template <class Doc>
bool OpenDiffEqFromWindow(std::unique_ptr<Doc>& doc, QString& fileName, const TDiffEqFiles& kind, QWidget* parent,
    std::unique_ptr<Doc> (*load)(const QString&, bool*));

// The windows' "O&pslaan" (`askName` false) and "opslaan &Als..." (true): a name is asked
// for when there is none yet or `askName`; after a written file the information
// "Het bestand <shown> is op schijf bewaard". True when written.
bool SaveDiffEqFromWindow(QString& fileName, const TDiffEqFiles& kind, QWidget* parent, bool askName,
    const std::function<bool(const QString&)>& save, const std::function<QString(const QString&)>& shown);

// The "Bestand" menu of the definition dialogs: "Nieuw", "&Openen", "&Opslaan",
// "Ops&laan als" and "Hoofdmenu". The dialog says how its document is checked, made,
// read, written and shown again.
struct TDiffEqFileMenu {
    std::function<bool()> Validate;
    std::function<void()> New;
    std::function<bool(const QString&)> Open; // true when the document was replaced
    std::function<bool(const QString&)> Save; // true when written
    std::function<void()> Refill;             // the dialog from the document again
    std::function<void()> Caption;            // after "Ops&laan als"
    QString* FileName = nullptr;              // the topic's remembered file
    const TDiffEqFiles* Files = nullptr;
    QWidget* Parent = nullptr;

    void NewClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
};
// The menu bar with those items; `mainMenu` gets the "Hoofdmenu" item (OK pressed).
QMenuBar* AddDiffEqFileMenu(TDefinitionDialog& dialog, TDiffEqFileMenu& menu, QAction*& mainMenu);

// ---------------------------------------------------------------------------------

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

    TDiffEqFileMenu FileMenu; // "Bestand"
    QMenuBar* MainMenu = nullptr;
    QAction* MainMenuAction = nullptr; // "Hoofdmenu" (the window calls it "Sluit")
    TKeypad* Panel10 = nullptr;
    TKeyButton* VariableKey = nullptr;
    QGroupBox* VariableBox = nullptr;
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

    // What differs between the topics.
    virtual t_assen& Axes();
    virtual std::unique_ptr<tfunctie>& Formula();
    virtual void SetComplete(bool complete);
    virtual QString DocumentFileName();
    virtual QString Title() const;
    virtual QString FourthName() const { return QString(); }
    virtual QString PresetText(int tag, int field) const;
    virtual bool TemplatesShown() const;
    virtual void showLabel();
    virtual void NewDocument();
    virtual bool OpenDocument(const QString& path);
    virtual bool SaveDocument(const QString& path);
    virtual QString& FileNameSetting();
    virtual const TDiffEqFiles& Files() const;

    void repaintPreview();
};

class Tdefsecdvform : public Tdefdvform {
public:
    explicit Tdefsecdvform(QWidget* parent = nullptr);

    TKeyButton* DerivativeKey = nullptr; // "y'"

protected:
    t_assen& Axes() override;
    std::unique_ptr<tfunctie>& Formula() override;
    void SetComplete(bool complete) override;
    QString DocumentFileName() override;
    QString Title() const override;
    QString FourthName() const override { return QStringLiteral("y'"); }
    QString PresetText(int tag, int field) const override;
    bool TemplatesShown() const override { return true; }
    void showLabel() override;
    void NewDocument() override;
    bool OpenDocument(const QString& path) override;
    bool SaveDocument(const QString& path) override;
    QString& FileNameSetting() override;
    const TDiffEqFiles& Files() const override;
};

// ---------------------------------------------------------------------------------

template <class Doc>
bool OpenDiffEqDocument(std::unique_ptr<Doc>& doc, QString& fileName, const QString& path,
    std::unique_ptr<Doc> (*load)(const QString&, bool*))
{
    bool ok = false;
    auto loaded = load(path, &ok);
    if (!ok) {
        ShowDiffEqOpenFailure(path);
        return false;
    }
    doc = std::move(loaded);
    fileName = path;
    return true;
}

template <class Doc>
bool OpenDiffEqFromWindow(std::unique_ptr<Doc>& doc, QString& fileName, const TDiffEqFiles& kind, QWidget* parent,
    std::unique_ptr<Doc> (*load)(const QString&, bool*))
{
    const QString path = AskDiffEqOpenName(kind, fileName, parent);
    return !path.isEmpty() && OpenDiffEqDocument(doc, fileName, path, load);
}
