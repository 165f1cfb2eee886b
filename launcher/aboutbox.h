#pragma once
// The launcher's about box, opened by "Help" > "Info".
#include <QDialog>
#include <QIcon>

class QLabel;
class QPushButton;

// The launcher's own icon, drawn here: an open book on a blue tile. The program sets it
// as the application's icon at start-up.
QIcon LauncherIcon();

class TAboutBox : public QDialog {
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Notice;
    QLabel* Comments;
    QLabel* Label1;
    QPushButton* OKButton;
};
