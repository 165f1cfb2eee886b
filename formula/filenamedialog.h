#pragma once
// The file dialog of both programs' save commands. Qt reads a typed name that holds a
// double quote as a list of quoted names and would save under another name
// (`Kopie "x".brv` as `x.brv`); this dialog takes a typed name whole or, when it holds
// a quote, refuses it with a Dutch message and stays open for another name.
#include <QFileDialog>

inline const QString QuotedFileNameMessage = QStringLiteral("Een bestandsnaam kan geen \" bevatten.");

class TFileNameDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override;
};
