/*
 * Asks for the teacher password in a modal dialog and tells whether the typed text is right. The
 * two functions at the end each make a dialog, run it through RunTeacherDialog and read
 * EnteredPassword, which done() fills on OK once the entries agree. That text has to be used
 * before Wipe empties it; the destructor wipes what is left. An installed runner takes the place
 * of exec(), while done() still decides whether the dialog may close.
 */
#include "shell/password.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "plotting/profilelist.h"

namespace {
TTeacherDialogRunner& Runner()
{
    static TTeacherDialogRunner runner;
    return runner;
}

void CentreOnScreen(QWidget* w)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Centre minus half the size gives the top left corner. On a free area of 1920 by 1040 at (0,
    // 0) the centre is (959, 519), so a 260 by 180 window goes to (829, 429).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Overwrites the characters of a text that held a password before letting it go.
void Wipe(QString& text)
{
    // clear() alone lets the buffer go with its characters still in it, so the blanks come first;
    // fill() keeps the length.
    text.fill(QChar(u' '));
    text.clear();
}
} // namespace

TTeacherDialogRunner SetTeacherDialogRunner(TTeacherDialogRunner runner)
{
    // Handing back the old runner lets the caller install it again afterwards.
    TTeacherDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int RunTeacherDialog(QDialog* dialog)
{
    if (Runner()) {
        const TTeacherDialogRunner run = Runner(); // the runner may replace itself
        return run(dialog);
    }
    return dialog->exec();
}

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Invoer wachtwoord"));
    setModal(true);

    Label1 = new QLabel(QStringLiteral("Geef wachwoord:"), this);
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(Password);
    Label2 = new QLabel(QStringLiteral("Nogmaals"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    Label2->setBuddy(Edit1);
    // The typed text never leaves the edit by the clipboard or by dragging.
    for (QLineEdit* edit : {Password, Edit1}) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setDragEnabled(false);
        edit->setMinimumWidth(220);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // a "*" per character
    }

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(Password);
    layout->addSpacing(6);
    layout->addWidget(Label2);
    layout->addWidget(Edit1);
    layout->addSpacing(12);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // The window follows the layout's size hint, so it shrinks when the second entry is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Has to come after both second-entry widgets exist, since it shows or hides them.
    SetConfirmation(false);
}

TPasswordDlg::~TPasswordDlg()
{
    // The edits still exist here: Qt deletes child widgets later, in the base class destructor.
    ClearEntries();
    Wipe(EnteredPassword);
}

void TPasswordDlg::SetConfirmation(bool shown)
{
    m_confirm = shown;
    Label2->setVisible(shown);
    Edit1->setVisible(shown);
    adjustSize();
}

void TPasswordDlg::ClearEntries()
{
    Password->clear();
    Edit1->clear();
}

void TPasswordDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    Password->setFocus();
}

void TPasswordDlg::done(int result)
{
    if (result == mrOk) {
        // Compared only while the second entry is in use; otherwise Edit1 is empty and would
        // refuse each typed password.
        if (m_confirm && Password->text() != Edit1->text()) {
            ShowMessageDialog(QStringLiteral("De teksten zijn niet gelijk"), QString(), mtWarning, {mbOK});
            Password->setFocus();
            return; // stays open
        }
        EnteredPassword = Password->text();
    }
    QDialog::done(result);
}

bool CheckTeacherPassword(const tinstellijst* list, QWidget* parent)
{
    // A missing list counts as a list without a password.
    if (!list || !list->HasPassword())
        return true;
    TPasswordDlg dialog(parent);
    dialog.SetConfirmation(false);
    for (;;) {
        // One dialog object serves all attempts, so the wrong text of the previous round has to be
        // removed before it is shown again.
        dialog.ClearEntries();
        const int result = RunTeacherDialog(&dialog);
        if (result != mrOk)
            return false;
        const bool right = list->CheckPassword(dialog.EnteredPassword);
        Wipe(dialog.EnteredPassword);
        if (right)
            return true;
    }
}

bool AskNewTeacherPassword(QString& newPassword, QWidget* parent)
{
    // The old password cannot be shown (only its digest is kept): both entries start empty.
    TPasswordDlg dialog(parent);
    dialog.SetConfirmation(true);
    dialog.ClearEntries();
    if (RunTeacherDialog(&dialog) != mrOk)
        return false;
    // Taken before the wipe, which empties the dialog's text and leaves newPassword as it is.
    newPassword = dialog.EnteredPassword;
    Wipe(dialog.EnteredPassword);
    return true;
}
