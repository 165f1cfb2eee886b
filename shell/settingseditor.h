#pragma once
// The settings editor: edits the current settings profile of the profile list
// control by control, saves the list to an ini file, opens another ini file and
// changes the teacher password.
//
// Change tracking: every edit the teacher makes in a control marks the list as
// changed (filling the controls does not). The list as it was when the editor
// opened is kept aside; Cancel and the close box put it back. OK with changes asks
// whether to save the ini file and keeps the changes either way; OK after a save
// without further changes keeps what was saved.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QDialog>

#include "formula/profile.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class tinstellijst;
class tnumberedit;

// The file choices of the editor. Tests install a chooser; without one the
// platform's file dialogs are shown.
enum class TFileChoiceKind { OpenSettings, SaveSettings, Folder, StartFile, ExerciseFile };
struct TFileChoice {
    TFileChoiceKind kind = TFileChoiceKind::OpenSettings;
    QString title;
    QString start;         // the folder or file the dialog starts at
    QString filter;        // in the file dialog's form, e.g. "ini-files (*.ini)"
    QString defaultSuffix; // added to a typed name without one
};
// Returns the chosen path, or an empty text when the dialog was cancelled.
using TFileChooser = std::function<QString(const TFileChoice& choice)>;
TFileChooser SetSettingsFileChooser(TFileChooser chooser); // returns the previous

class Tsettingsform : public QDialog {
    Q_OBJECT
public:
    explicit Tsettingsform(QWidget* parent = nullptr);
    ~Tsettingsform() override;

    static constexpr int HelpContext = 16;

    // The profile shown in the controls: a profile of ProfileList.
    tinstelobject* EditedProfile = nullptr;
    // Whether the list was changed since the editor opened or was last saved.
    bool Changed() const { return m_changed; }
    int SavedIndex() const { return m_savedIndex; }
    const tinstellijst* SavedList() const { return m_savedList.get(); }

    void vulobjects(); // the controls from EditedProfile
    void haalobjects(); // EditedProfile from the controls
    void toonnaam();   // the caption with the file name

    // Menu and button commands. The save commands return false when nothing was
    // written (cancelled, a wrong number field, or a failed write).
    void OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    void ChangePasswordClick();
    void MainMenuClick();
    void OKClick();
    void HelpClick();
    void BrowseFolderClick();
    void BrowseStartFileClick();
    void BrowseExerciseFileClick();

    // Every close passes here: OK keeps or saves the changes, anything else
    // restores the list as it was when the editor opened.
    void done(int result) override;

    // --- controls ---------------------------------------------------------------
    QMenuBar* MainMenu = nullptr;
    QAction* NewItem = nullptr;
    QAction* OpenItem = nullptr;
    QAction* SaveItem = nullptr;
    QAction* SaveAsItem = nullptr;
    QAction* MainMenuItem = nullptr;
    QAction* ChangePasswordItem = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* OKBtn = nullptr;
    QTabWidget* PageControl1 = nullptr;

    // Bestanden
    QLineEdit* FolderEdit = nullptr;
    QLineEdit* StartFileEdit = nullptr;
    QLineEdit* ExerciseFileEdit = nullptr;
    QPushButton* FolderBrowse = nullptr;
    QPushButton* StartFileBrowse = nullptr;
    QPushButton* ExerciseFileBrowse = nullptr;

    // Assen and the hidden English tab: the grid of example names and the start names
    struct TAxisControls {
        QTableWidget* Grid = nullptr;
        QLineEdit* XName = nullptr;
        QLineEdit* YName = nullptr;
        QLineEdit* XUnit = nullptr;
        QLineEdit* YUnit = nullptr;
    };
    TAxisControls Axes, AxesEnglish;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QButtonGroup* GridStyle = nullptr; // "Rooster"

    // Voorschriften
    QCheckBox* OwnFormulas = nullptr;
    QCheckBox* SpecialFunctions = nullptr;
    QButtonGroup* FormulaStart = nullptr;
    QButtonGroup* Parameters = nullptr;
    QButtonGroup* YRequired = nullptr;

    // Rechte
    QComboBox* InterceptName = nullptr;
    QComboBox* SlopeName = nullptr;
    std::array<QSpinBox*, 4> LinePoints{}; // x1, y1, x2, y2

    // Toenamendiagram
    QCheckBox* AverageIncrease = nullptr;
    QRadioButton* BarsButton = nullptr;
    QRadioButton* LamppostButton = nullptr;
    QToolButton* BarsPicture = nullptr;
    QToolButton* LamppostPicture = nullptr;

    // Diversen
    QCheckBox* PrintAllowed = nullptr;
    QSpinBox* AxesWidth = nullptr;
    QSpinBox* GraphWidth = nullptr;
    QSpinBox* Attempts = nullptr;
    QCheckBox* WarnOnStop = nullptr;
    QButtonGroup* TraceMode = nullptr;
    QButtonGroup* SlopeLetter = nullptr;  // "D" (0), "h" (1)
    QButtonGroup* TableInput = nullptr;   // "Horizontaal" (0), "Verticaal" (1)
    QCheckBox* AutoComplete = nullptr;
    QLineEdit* WebsiteEdit = nullptr;     // hidden

    // Menu and Submenu's: one check box per switch, found by its ini key
    QCheckBox* Switch(const QString& key) const;
    QButtonGroup* DerivativeForm = nullptr;

    // Groeigrafiek
    QLineEdit* GrowthXName = nullptr;
    QLineEdit* GrowthYName = nullptr;
    QLineEdit* GrowthXUnit = nullptr;
    QLineEdit* GrowthYUnit = nullptr;
    QLineEdit* GrowthFrom = nullptr;
    QLineEdit* GrowthTo = nullptr;
    tnumberedit* GrowthStart = nullptr;  // "Beginhoeveelheid"
    tnumberedit* GrowthFactor = nullptr; // "Groeifactor"

    int TabIndex(const QString& caption) const; // -1 when there is no such tab

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct TBindings;
    void BuildFilesTab();
    void BuildAxesTab(bool english);
    void BuildFormulasTab();
    void BuildLineTab();
    void BuildIncreaseTab();
    void BuildVariousTab();
    void BuildMenuTab();
    void BuildSubmenuTab();
    void BuildGrowthTab();
    // A check box bound to a profile switch, found again by its key.
    QCheckBox* AddSwitch(const char* caption, bool tinstelobject::*field, const char* key);
    // A caption and a text field bound to a profile text, in pair `column` of a grid row.
    void AddTextPair(QGridLayout* grid, int row, int column, const QString& caption, QLineEdit*& edit,
        QString tinstelobject::*field);
    void Activate();
    void MarkChanged();
    void WatchChanges();
    bool NumberFieldsValid();
    bool WriteList();
    void KeepList();
    void RestoreList();
    QString Choose(TFileChoiceKind kind, const QString& start);

    std::unique_ptr<TBindings> m_bind;
    std::unique_ptr<tinstellijst> m_savedList;
    int m_savedIndex = 0;
    bool m_changed = false;
    bool m_filling = false;
    bool m_activated = false;
    bool m_savedSinceOpening = false;
};
