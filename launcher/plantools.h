#pragma once
// The author's tools that check a plan and rewrite the file paths its items hold: the
// plan test, "Relatieve paden", "Paden aanpassen" and the read-only commands. The
// commands run on a plan and a few hooks of the main window, so that tests drive them
// without one.
#include <functional>
#include <memory>

#include <QDialog>
#include <QStringList>

#include "launcher/planwalks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm5;
class tstartplanning;

// What the tools need of the main window. Every hook may be left empty.
struct TPlanToolsHost {
    QWidget* parent = nullptr;
    std::function<void()> storeEditedItem;  // the item editor's fields back into its item
    std::function<void()> showSelectedItem; // the item editor filled again from its item
    std::function<bool()> savePlan;         // as "Bewaar"; false when the plan was not saved
    TForm5* results = nullptr;              // the result window; one is made when none is given
    bool TestFoundProblems = false;         // the last plan test listed problems
};

// Runs the tools' modal dialogs. Tests install a runner that fills the dialog and
// presses its buttons; without one the dialog runs with exec(). Returns the previous.
using TToolDialogRunner = std::function<int(QDialog* dialog)>;
TToolDialogRunner SetToolDialogRunner(TToolDialogRunner runner);
int RunToolDialog(QDialog* dialog);

// The lines about the programs the walk met that are not where the settings say.
QStringList MissingProgramLines(const TProgramUse& uses);
// The plan test's report: the heading with the number of problems, then the problems;
// empty when nothing is missing.
QStringList PlanTestReport(tstartplanning& plan);

enum class TPlanTestCaller { Command, Zip };
// "Test files": the report in the result window, or "Geen fouten gevonden" when the
// command asked (the zip command is told nothing). True when problems were listed.
bool RunPlanTest(tstartplanning& plan, TPlanTestCaller caller, TPlanToolsHost& host);

// "Relatieve paden"
class TForm6 : public QDialog {
public:
    explicit TForm6(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QCheckBox* CheckBox1; // "Namen bestanden"
    QCheckBox* CheckBox2; // "Namen inifiles"
    QCheckBox* CheckBox3; // "Naam extra programma"
    QCheckBox* CheckBox4; // "Plek basis software"
    QCheckBox* CheckBox5; // "Nieuwe Bestanden relatief bewaren"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
};

struct TRelativeChoices {
    bool documents = false, iniFiles = false, extraProgram = false;
    bool baseSoftware = false; // the program settings relative to the launcher
    bool relativeNew = false;  // the plan's RelativePaths and the launcher's setting
};
// What "OK" does: the plan marked modified, the switches set, the chosen path groups of
// every item made relative and, when asked, the program settings too (then saved).
void ApplyRelativePaths(tstartplanning& plan, const TRelativeChoices& choices);
// The command; dialog is the one kept between runs (its boxes keep their state).
void RunRelativePaths(tstartplanning& plan, TForm6& dialog, TPlanToolsHost& host);

enum class TAdaptOperation { None, Prefix, RemovePrefix, StripFolders, LowerCase, Slashes, Backslashes };

// "Aanpassen paden dit kavendo": every operation button closes it with its operation.
class TadaptForm : public QDialog {
public:
    explicit TadaptForm(QWidget* parent = nullptr);

    TAdaptOperation Operation = TAdaptOperation::None;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1; // "Toevoegen tekst"
    QPushButton* Button2; // "Verwijderen tekst"
    QPushButton* Button3; // "Verwijder info website of directory"
    QPushButton* Button4; // "Bestandsnamen met kleine letters"
    QPushButton* Button5; // "Alleen /"
    QPushButton* Button6; // "Alleen \"
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
};

// One operation on every item of the plan, depth first; the number of paths changed as
// the items count them. The plan is marked modified when a path really changed.
int AdaptPaths(tstartplanning& plan, TAdaptOperation operation, const QString& text);
// The command: the dialog, then the operation and "%d bestandsnamen zijn aangepast".
void RunAdaptPaths(tstartplanning& plan, TPlanToolsHost& host);

// "Zet bestanden Read-only" (on) and "Zet bestanden niet read only"; then "Klaar".
void RunSetReadOnly(tstartplanning& plan, bool on);
