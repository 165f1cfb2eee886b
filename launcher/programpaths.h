#pragma once
// The program-paths dialog: where the programs that plan items start are, two
// switches, and an automatic search of the local disks.
#include <functional>

#include <QDialog>

#include "launcher/guidesettings.h"

class QCheckBox;
class QPushButton;
class FileEdit;

class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The fields from the settings; the two association boxes keep their state.
    void LoadFromSettings();
    // The fields into the settings, the settings saved; the association boxes acted on.
    void StoreToSettings();
    // "Automatisch vullen": every searched field that names no existing file gets what
    // the search finds; nothing is saved.
    void Button2Click();

    // Tests and the association code fill these in.
    TProgramFinder finder;
    std::function<void()> registerAssociations;

    FileEdit* LMDFileOpenEdit1; // graphing program
    FileEdit* bestandladrix;    // statistics program
    FileEdit* bestandmindmap;   // mind-map program
    FileEdit* LMDFileOpenEdit2; // map program
    FileEdit* LMDFileOpenEdit3; // lessons player
    FileEdit* LMDFileOpenEdit4; // rich-text editor
    FileEdit* LMDFileOpenEdit5; // questions maker
    FileEdit* LMDFileOpenEdit6; // survey program
    QCheckBox* CheckBox1;        // "Menu Brivanto tonen"
    QCheckBox* CheckBox2;        // "Associaties Windows"
    QCheckBox* CheckBox3;        // "Verwijder Associaties Windows"
    QCheckBox* CheckBox4;        // "Toon info ontop"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* Button2;
};

// The menu command: the dialog filled from the settings under the menu entry's caption
// (first "&" removed), shown modally; on OK the settings are stored and saved.
bool RunProgramPathsDialog(TForm3& dialog, const QString& menuCaption);
