#pragma once
// The teacher password: the dialog that asks for it (once, or twice when a new
// password is chosen) and the check that guards the teacher's windows.
//
// The list keeps only a salted digest of the password (plotting/profilelist.h), so
// the check asks the list whether a typed text is right; nothing here keeps the
// typed text after the dialog has closed.
#include <functional>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class tinstellijst;

// Runs one of the teacher's dialogs modally and returns its result. Tests install a
// runner that shows the dialog, types into it and presses its buttons (the dialog's
// own closing checks still apply); without one the dialog runs with exec().
using TTeacherDialogRunner = std::function<int(QDialog* dialog)>;
TTeacherDialogRunner SetTeacherDialogRunner(TTeacherDialogRunner runner); // returns the previous
int RunTeacherDialog(QDialog* dialog);

class TPasswordDlg : public QDialog {
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget* parent = nullptr);
    ~TPasswordDlg() override;

    QLabel* Label1 = nullptr;      // "Geef wachwoord:"
    QLineEdit* Password = nullptr;
    QLabel* Label2 = nullptr;      // "Nogmaals"
    QLineEdit* Edit1 = nullptr;    // the second entry, for a new password
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    // On OK: the text of Password.
    QString EnteredPassword;

    // Shows or hides the second entry ("Nogmaals"); hidden by default.
    void SetConfirmation(bool shown);
    bool Confirmation() const { return m_confirm; }
    // Empties both entries (before the dialog is shown again).
    void ClearEntries();

    // OK closes only when both entries hold the same text (or there is one entry);
    // otherwise "De teksten zijn niet gelijk" and the dialog stays open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_confirm = false;
};

// Passes at once when the list has no password. Otherwise asks for it until the
// right text is typed (case counts) or the dialog is cancelled; a wrong text shows
// the dialog again without a message.
bool CheckTeacherPassword(const tinstellijst* list, QWidget* parent = nullptr);

// Asks for a new password twice, starting empty. True on OK, with NewPassword the
// text typed (empty: no password).
bool AskNewTeacherPassword(QString& newPassword, QWidget* parent = nullptr);
