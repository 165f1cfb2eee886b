/*
 * Builds a dialog with a read-only text box above a centred OK button that closes it as accepted;
 * Memo1 starts empty and is public for others to fill.
 */
#include "launcher/checkresults.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm5::TForm5(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Resultaten controle"));
    resize(520, 400);
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The stretch gives the text box the extra height when the dialog grows.
    layout->addWidget(Memo1, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    panel->addWidget(BitBtn1);
    panel->addStretch(1);
    layout->addLayout(panel);
}
