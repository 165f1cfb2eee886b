/*
 * Shows a form that edits the program paths and switches kept in the global Guide settings.
 * RunProgramPathsDialog drives one round: the fields are filled from Guide, the dialog runs
 * modally, and only OK copies them back and saves. In between, the automatic search included, just
 * the fields change, so Cancel drops it all. Each field is tied to its setting once in
 * LoadFromSettings and once in StoreToSettings, and the two lists have to match.
 */
#include "launcher/programpaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/helppages.h"
#include "launcher/fileedit.h"

namespace {
const QString kProgramFilter = QStringLiteral("Programma's|*.exe;*|Alle bestanden|*.*");

// The path is expanded against the launcher's folder for this check alone; the field keeps its
// text. A path that names a folder counts as no file.
bool NamesNoFile(const FileEdit* edit)
{
    return edit->fileName().isEmpty() || !QFileInfo(ExpandProgramPath(edit->fileName(), LauncherFolder())).isFile();
}
} // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Geef de plek aan waar de programma's staan"), this), 1);
    Button2 = new QPushButton(QStringLiteral("Automatisch vullen"), this);
    top->addWidget(Button2);
    outer->addLayout(top);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call adds one row and moves row on, so the calls below fix the order on the screen.
    auto field = [&](const QString& caption, const char* name) {
        auto* edit = new FileEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFilter(kProgramFilter);
        edit->setMinimumWidth(360);
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    // From the top in this order; the names are those the settings code knows them by.
    LMDFileOpenEdit1 = field(QStringLiteral("Plotmira"), "LMDFileOpenEdit1");
    bestandladrix = field(QStringLiteral("LADRIX"), "bestandladrix");
    bestandmindmap = field(QStringLiteral("HALBRUN"), "bestandmindmap");
    LMDFileOpenEdit2 = field(QStringLiteral("Kaart"), "LMDFileOpenEdit2");
    LMDFileOpenEdit3 = field(QStringLiteral("Vaskine"), "LMDFileOpenEdit3");
    // 5 stands above 4 here: the numbers do not follow the rows, so go by the pairing with Guide
    // in LoadFromSettings.
    LMDFileOpenEdit5 = field(QStringLiteral("Tiskora"), "LMDFileOpenEdit5");
    LMDFileOpenEdit4 = field(QStringLiteral("Dremlow"), "LMDFileOpenEdit4");
    LMDFileOpenEdit6 = field(QStringLiteral("FENNOW"), "LMDFileOpenEdit6");
    outer->addLayout(grid);

    CheckBox1 = new QCheckBox(QStringLiteral("Menu Brivanto tonen"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Associaties Windows"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("Verwijder Associaties Windows"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Toon info ontop"), this);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        outer->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    HelpBtn->hide();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(OKBtn);
    outer->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(0); });
    // Button2 was created before the fields and would otherwise come first in the tab order.
    LMDFileOpenEdit1->setFocus();
}

// Overwrites whatever an earlier cancelled round left in the fields, but a tick in CheckBox2 or
// CheckBox3 survives when the same dialog is used again.
void TForm3::LoadFromSettings()
{
    LMDFileOpenEdit1->setFileName(Guide.GraphingProgramSetting);
    bestandladrix->setFileName(Guide.StatisticsProgramSetting);
    bestandmindmap->setFileName(Guide.MindMapProgramSetting);
    LMDFileOpenEdit2->setFileName(Guide.MapProgramSetting);
    LMDFileOpenEdit3->setFileName(Guide.LessonsPlayerSetting);
    LMDFileOpenEdit4->setFileName(Guide.EditorProgramSetting);
    LMDFileOpenEdit5->setFileName(Guide.QuestionsMakerSetting);
    LMDFileOpenEdit6->setFileName(Guide.SurveyProgramSetting);
    CheckBox1->setChecked(Guide.ShowLauncherMenu);
    CheckBox4->setChecked(Guide.ShowInfoFile);
}

void TForm3::StoreToSettings()
{
    // Runs before Guide takes the new paths, so a callback that reads Guide still finds the old
    // ones. Without a callback the tick does nothing. If both boxes are ticked, registering comes
    // first and RemoveStatisticsKey last, after the save.
    if (CheckBox2->isChecked() && registerAssociations)
        registerAssociations();
    Guide.GraphingProgramSetting = LMDFileOpenEdit1->fileName();
    Guide.StatisticsProgramSetting = bestandladrix->fileName();
    Guide.MindMapProgramSetting = bestandmindmap->fileName();
    Guide.MapProgramSetting = LMDFileOpenEdit2->fileName();
    Guide.LessonsPlayerSetting = LMDFileOpenEdit3->fileName();
    Guide.EditorProgramSetting = LMDFileOpenEdit4->fileName();
    Guide.QuestionsMakerSetting = LMDFileOpenEdit5->fileName();
    Guide.SurveyProgramSetting = LMDFileOpenEdit6->fileName();
    Guide.ShowLauncherMenu = CheckBox1->isChecked();
    Guide.ShowInfoFile = CheckBox4->isChecked();
    SaveGuideSettings();
    if (CheckBox3->isChecked())
        RemoveStatisticsKey();
}

// Searches for five of the eight programs; LMDFileOpenEdit4, 5 and 6 are left alone.
void TForm3::Button2Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TProgramFinder find = finder ? finder : [](const QString& name) { return FindProgramOnFixedDrives(name); };
    auto fill = [&](FileEdit* edit, const QString& name, const QString& second = QString()) {
        if (!NamesNoFile(edit))
            return;
        // For the first field PLOTMIRA.EXE is looked for only when PLOTMIRAPLUS.EXE was not found.
        // If neither turns up, the field keeps its text, even a path that names no file.
        QString found = find(name);
        if (found.isEmpty() && !second.isEmpty())
            found = find(second);
        if (!found.isEmpty())
            edit->setFileName(found);
    };
    fill(LMDFileOpenEdit1, QStringLiteral("PLOTMIRAPLUS.EXE"), QStringLiteral("PLOTMIRA.EXE"));
    fill(bestandladrix, QStringLiteral("LADRIX.EXE"));
    fill(bestandmindmap, QStringLiteral("HALBRUN.exe"));
    fill(LMDFileOpenEdit2, QStringLiteral("TORMISH"));
    fill(LMDFileOpenEdit3, QStringLiteral("Vaskine.exe"));
    // Qt keeps override cursors on a stack, so the one set above needs exactly one restore.
    QApplication::restoreOverrideCursor();
}

bool RunProgramPathsDialog(TForm3& dialog, const QString& menuCaption)
{
    dialog.LoadFromSettings();
    QString caption = menuCaption;
    // A window title would show the "&" that marks a menu's shortcut letter: "&Programma's"
    // becomes "Programma's". A caption without one stays as it is.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        caption.remove(amp, 1);
    dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreToSettings();
    return true;
}
