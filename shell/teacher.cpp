/*
 * Shows the teacher menu and carries out its choices. Each of the two editors opens only after
 * CheckTeacherPassword agrees; a refusal leaves the menu open. What lies in the topic windows is
 * reached through the shared seam object, whose functions may be empty. The modal result tells the
 * caller whether the exercise editor's path was taken.
 */
#include "shell/teacher.h"

#include <memory>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "plotting/profilelist.h"
#include "shell/password.h"
#include "shell/settingseditor.h"

TTeacherMenuSeam& TeacherMenuSeam()
{
    // Created at the first call and shared from then on, so functions filled in through the
    // reference stay in place for later menus.
    static TTeacherMenuSeam seam;
    return seam;
}

Tleraarform::Tleraarform(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Profiel"));
    setModal(true);
    BitBtn1 = new QPushButton(QStringLiteral("Zoekvoorschriften maken"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Instellingen"), this);
    BitBtn5 = new QPushButton(QStringLiteral("&Hoofdmenu"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn5}) {
        b->setMinimumSize(220, 34);
        layout->addWidget(b);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, &Tleraarform::BitBtn1Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tleraarform::BitBtn3Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tleraarform::BitBtn5Click);
}

void Tleraarform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The exercise editor belongs to a later layer; without it the button cannot do anything.
    BitBtn1->setEnabled(static_cast<bool>(TeacherMenuSeam().openExerciseEditor));
    // Centres on the area free of task bars: a menu 300 wide starts 150 left of the middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void Tleraarform::BitBtn1Click()
{
    if (!CheckTeacherPassword(ProfileList.get(), this))
        return;
    // The test matters even though showEvent disables the button, because calling an empty
    // std::function throws.
    if (const auto open = TeacherMenuSeam().openExerciseEditor)
        open(this);
    done(mrOk);
}

void Tleraarform::BitBtn3Click()
{
    if (!CheckTeacherPassword(ProfileList.get(), this))
        return;
    // The editor starts from the current settings file name. The name comes back only after OK, so
    // cancelling leaves SettingsFileName as it was.
    EditorSettingsFileName = SettingsFileName;
    {
        Tsettingsform editor(this);
        if (RunTeacherDialog(&editor) == mrOk) {
            SettingsFileName = EditorSettingsFileName;
            // Kept axes were built from the earlier profile, so they are released only when the
            // settings were accepted.
            if (const auto release = TeacherMenuSeam().releaseTopicAxes)
                release();
        }
    }
    done(mrCancel);
}

void Tleraarform::BitBtn5Click()
{
    done(mrCancel);
}

int ShowTeacherMenu()
{
    auto menu = std::make_unique<Tleraarform>();
    return RunTeacherDialog(menu.get());
}
