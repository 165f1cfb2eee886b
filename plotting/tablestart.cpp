#include "plotting/tablestart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"

namespace {

const QString StepZeroMessage = QStringLiteral("De stap mag niet 0 zijn.");

} // namespace

Twaardenform::Twaardenform(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    Label1 = new QLabel(QStringLiteral("Begin"), this);
    numberedit1 = new tnumberedit(this);
    Label2 = new QLabel(QStringLiteral("Stap"), this);
    numberedit2 = new tnumberedit(this);
    for (tnumberedit* e : {numberedit1, numberedit2}) {
        e->SetIncrement(0.1L);
        e->setTospin(true);
        e->setMinimumWidth(120);
    }
    Label1->setBuddy(numberedit1);
    Label2->setBuddy(numberedit2);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(numberedit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(numberedit2, 1, 1);

    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    OKbtn->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKbtn);
    buttons->addWidget(BitBtn1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addSpacing(8);
    column->addLayout(buttons);

    connect(OKbtn, &QPushButton::clicked, this, [this] {
        if (OKbtnClick())
            accept();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &Twaardenform::HelpBtnClick);
    connect(numberedit1, &tnumberedit::OnChange, this, &Twaardenform::getalEdit1Change);
    connect(numberedit2, &tnumberedit::OnChange, this, &Twaardenform::getalEdit1Change);
    FormCreate();
}

void Twaardenform::FormCreate()
{
    setWindowTitle(CaptionPrefix + QStringLiteral("Startwaarden tabel"));
}

void Twaardenform::dozetten()
{
    const QString& startText = ForCurve ? CurveTableStartText : TableStartText;
    const QString& stepText = ForCurve ? CurveTableStepText : TableStepText;
    if (!startText.isEmpty()) {
        numberedit1->SetExpressionText(startText);
        numberedit2->SetExpressionText(stepText);
    } else {
        numberedit2->SetFixedValue(StartRecord.StepDecimals, StartRecord.Step);
        numberedit1->SetFixedValue(StartRecord.StartDecimals, StartRecord.Start);
    }
    getalEdit1Change();
}

void Twaardenform::getalEdit1Change()
{
    OKbtn->setEnabled(numberedit1->correct && numberedit2->correct);
}

bool Twaardenform::OKbtnClick()
{
    if (!numberedit1->correct || !numberedit2->correct)
        return false;
    if (numberedit2->value == 0) {
        ShowMessageDialog(StepZeroMessage, QString(), mtWarning, {mbOK});
        numberedit2->setFocus();
        numberedit2->selectAll();
        return false;
    }
    StartRecord.Start = numberedit1->value;
    StartRecord.Step = numberedit2->value;
    SetValueTableDecimals(StartRecord);
    if (ForCurve) {
        CurveTableStartText = numberedit1->text();
        CurveTableStepText = numberedit2->text();
        CurveTableStartValue = numberedit1->value;
        CurveTableStepValue = numberedit2->value;
    } else {
        TableStartText = numberedit1->text();
        TableStepText = numberedit2->text();
        TableStartValue = numberedit1->value;
        TableStepValue = numberedit2->value;
    }
    return true;
}

void Twaardenform::HelpBtnClick()
{
    ShowHelpTopic(HelpContext);
}

void Twaardenform::mousePressEvent(QMouseEvent* e)
{
    getalEdit1Change();
    QDialog::mousePressEvent(e);
}
