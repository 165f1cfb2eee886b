#pragma once
// The editor of the selected item on the authoring page: the program choice, one page
// of settings per program kind, the on-top window position, and the actions on the file
// fields (open the file or its program, try the item as a pupil would, write a
// parameter file for the graphing program). Every control edits one field of the item
// the authoring tree has selected; while the window fills the controls nothing is
// written back.
#include <functional>
#include <vector>

#include <QObject>
#include <QString>

class FileEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class TWebExerciseTree;
class TstarterForm;
class tstarter;
class tstartplanning;

// What a double click on a file field does when the field is empty or its file is
// missing (see ItemFileDoubleClick).
enum TFileFieldTag {
    ftKeepName = 0,       // the name as typed, no program
    ftStatistics = 1,
    ftGraphing = 2,
    ftMindMap = 7,
    ftLessons = 8,        // the question maker; a missing file falls back to "Morvek.exe"
    ftEditor = 10,
    ftSecondOnTop = 100,  // no program
    ftSecondOnTopGraphing = 101,
    ftNoDoubleClick = -1,
};

// A double click on a file field holding name, with the plan's folder as the current
// one: opens the file through the desktop, or starts the program the tag picks for an
// empty field; true when something was opened or started.
bool ItemFileDoubleClick(const QString& name, int tag, const tstartplanning* plan);

// Writes the item's parameter-file lines (Windows-1252, CR LF) atomically; false when
// the file cannot be written.
bool WriteParameterFile(const tstarter& item, const QString& path);

class TItemEditor : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the form's item-editor pages and wires them.
    explicit TItemEditor(TstarterForm& form);

    // Loads the item into every control but the kind choice and the page (the form
    // does those); the form holds FillingControls while it runs.
    void FillControls(const tstarter& item);
    // Whether the on-top position group shows for a page of the kinds' notebook.
    static bool ShowsOnTopGroup(int page);

    // The "..." buttons of the statistics page.
    void StartItemClick();       // the item's own command line
    void StartMainMenuClick();   // the same with part 0, the part restored
    void EditOnTopClick(int which);
    void StartQuestionMakerClick();
    // "TQGRF": asks for the name and writes the parameter file.
    void ParameterFileClick();

    // The controls the right "Bestanden wijzigen" switches (the kind box included).
    std::vector<QWidget*> FileRightControls() const;

    // Asked for the parameter file's name (start name in, chosen name or empty out).
    std::function<QString(const QString& proposed)> chooseParameterFile;

    // The file fields, by the item field they edit.
    FileEdit *StatisticsFileEdit, *StatisticsIniEdit, *StatisticsOnTop1Edit, *StatisticsOnTop2Edit, *StatisticsLessonsEdit;
    FileEdit *GraphingFileEdit, *GraphingIniEdit, *GraphingOnTop1Edit, *GraphingOnTop2Edit, *GraphingLessonsEdit;
    FileEdit *AssociationEdit, *MediaEdit, *ExtraProgramEdit, *ExtraProgramFileEdit, *PlanFileEdit;
    FileEdit *MindMapFileEdit, *MindMapOnTopEdit, *LessonsFileEdit, *MapFileEdit, *MapOnTopEdit;
    QPushButton *StatisticsFileButton, *StatisticsIniButton, *StatisticsOnTop1Button, *StatisticsOnTop2Button;
    QPushButton *StatisticsLessonsButton, *Button6;
    QComboBox* ShowModeBox; // "Opkomen met"
    QSpinBox *LMDSpinEdit1, *LMDSpinEdit3, *LMDSpinEdit2, *LMDSpinEdit4; // left, top, width, height
    QCheckBox* LMDCheckBox1;                                            // "Toon"
    TWebExerciseTree *TreeView3, *TreeView4, *TreeView5;               // Algebrakit, Math4All, Mathunited
    QLabel *AlgebrakitPath, *Math4AllPath, *MathunitedPath;

private:
    FileEdit* AddFileField(QWidget* page, const QString& caption, QString tstarter::*field, int tag,
        const QString& filter, QPushButton** dots = nullptr);
    void Change(const std::function<void(tstarter&)>& change);
    void KindChosen(int row);

    TstarterForm& form_;
    std::vector<std::pair<FileEdit*, QString tstarter::*>> fileFields_;
};
