#pragma once
// The teacher's editor of exercise files: the categories of a list (Tmaakzoekform)
// and the formulas of one category (Tmaakzoekselform). The working copy and its
// operations live in TExerciseEditorModel (topics/zoekmodel.h).
#include <functional>
#include <memory>

#include "plotting/axisdialogs.h"

#include "plotting/zoeklijst.h"
#include "topics/zoekmodel.h"

class QLabel;
class QListWidget;
class QMenuBar;
class QPrinter;
class QPushButton;
class TDrawGrid;
class Tformule;

// The editor's list between openings and the path it saves to (empty: ask a name).
extern std::unique_ptr<tzoeklijst> EditorExerciseList;
extern QString EditorExerciseFile;

// The printer the editor prints on, from the shared print dialog; null cancels.
std::unique_ptr<QPrinter> ChooseExercisePrinter(QWidget* parent);

class Tmaakzoekselform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 20;
    explicit Tmaakzoekselform(QWidget* parent = nullptr);
    ~Tmaakzoekselform() override;

    tzoeklijst::TExercises Exercises;
    bool Changed = false;

    TDrawGrid* DrawGrid1 = nullptr;
    QPushButton* Button3 = nullptr; // "Wijzigen formule"
    QPushButton* BitBtn3 = nullptr; // "Verwijderen"
    QPushButton* BitBtn4 = nullptr; // "Invoegen"
    QPushButton* BitBtn5 = nullptr; // "Print"
    QPushButton* BitBtn1 = nullptr; // "Annuleren"
    QPushButton* BitBtn6 = nullptr; // "Help"
    QPushButton* BitBtn2 = nullptr; // OK
    Tformule* Formule1 = nullptr;

    void maakdrawgrid();
    void Wijzigen();  // the selected formula through the exercise dialog
    void Invoegen();  // a new formula through the exercise dialog
    void Verwijderen();
    void Print();
};

class Tmaakzoekform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 20;
    explicit Tmaakzoekform(QWidget* parent = nullptr);
    ~Tmaakzoekform() override;

    TExerciseEditorModel Model;
    bool& changed = Model.Changed;

    QMenuBar* MainMenu1 = nullptr; // "Bestand"
    QListWidget* ListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* OKbtn = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Annuleren"

    void zetitems();
    void listboxleegmaken();
    void ShowCategories();
    void Nieuw();
    void Openen();
    bool Opslaan();
    bool OpslaanAls();
    void Print();
    void InvoegenRubriek();
    void NaamWijzigen();
    void VerwijderenRubriek();
    void BewerkenRubriek();
    void Omhoog();
    void Omlaag();
    void OKbtnClick();

protected:
    void FormActivate() override { zetitems(); }
    bool FormCloseQuery() override;

private:
    bool Store(const QString& path);
    int Selected() const;
};
