/*
 * Asks for one number and parses it twice. Each change of the text goes through Edit1Change, which
 * switches OK on or off, and FormCloseQuery parses again before it lets the dialog close. The
 * opener gives the place with AskFor and reads Value after acceptance.
 */
#include "topics/getalin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "formula/numbertext.h"

Tgetalform::Tgetalform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Probleem!!!"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(12);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label2 = new QLabel(QStringLiteral("Definiëer het:"), this);
    Label3 = new QLabel(this);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Label1, Label2, Label3})
        l->setFont(bold);
    Edit1 = new QLineEdit(this);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Annuleren"), this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(Edit1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    WireOkCancel(BitBtn1, BitBtn2);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    BitBtn1->setEnabled(false);
}

void Tgetalform::AskFor(const QString& xText)
{
    // Only the labels change; with "2" the prompt reads "f(2)=". A number typed earlier stays in
    // the field.
    Label1->setText(QStringLiteral("Het programma kan f(") + xText + QStringLiteral(") niet berekenen."));
    Label3->setText(QStringLiteral("f(") + xText + QStringLiteral(")="));
}

void Tgetalform::FormActivate()
{
    // textChanged fires only on a change, so the text already present is checked here.
    Edit1Change();
    Edit1->setFocus();
}

void Tgetalform::Edit1Change()
{
    QString message;
    Extended v = 0;
    const bool ok = TextToValue(Edit1->text(), v, message);
    // A failed parse leaves the last good number in Value, so Value alone does not show that the
    // present text is valid.
    if (ok)
        Value = v;
    BitBtn1->setEnabled(ok);
}

bool Tgetalform::FormCloseQuery()
{
    // Enter reaches OK even while it is disabled: only a number closes the prompt.
    QString message;
    Extended v = 0;
    if (!TextToValue(Edit1->text(), v, message))
        return false;
    Value = v;
    return true;
}
