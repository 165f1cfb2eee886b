#pragma once
// The launcher's about box, opened by "Help" > "Info".
#include <QDialog>

class QLabel;
class QPushButton;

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
