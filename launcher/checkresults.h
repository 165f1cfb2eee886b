#pragma once
// "Resultaten controle": the list of problems the plan test found, with one OK button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TForm5 : public QDialog {
public:
    explicit TForm5(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
};
