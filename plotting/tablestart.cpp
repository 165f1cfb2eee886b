/*
 * Lets the user set the start and step of a value table, and paints the icons for the buttons
 * beside one. The caller fills StartRecord and ForCurve, dozetten loads the fields, and OKbtnClick
 * checks them and writes the result to the record and to variables outside the class, from which
 * dozetten fills the next dialog. RunStartDialog shows the dialog through a replaceable runner
 * shared by the whole program.
 */
#include "plotting/tablestart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"

namespace {

const QString StepZeroMessage = QStringLiteral("De stap mag niet 0 zijn.");

// A static inside the function exists from the first call on, so a runner can be set at any
// moment, even during start-up.
TStartDialogRunner& startRunner()
{
    static TStartDialogRunner runner;
    return runner;
}

} // namespace

// The old runner goes back to the caller, who can pass it in again later; an empty function brings
// back the ordinary modal dialog.
TStartDialogRunner SetStartDialogRunner(TStartDialogRunner runner)
{
    TStartDialogRunner previous = std::move(startRunner());
    startRunner() = std::move(runner);
    return previous;
}

bool RunStartDialog(Twaardenform& dialog)
{
    if (startRunner())
        return startRunner()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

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
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKbtn);
    buttons->addWidget(BitBtn1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addSpacing(8);
    column->addLayout(buttons);

    // The button does not accept by itself: a refused entry must leave the dialog open with what
    // was typed.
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
    // Testing the start text is enough to choose, since OKbtnClick stores both texts together.
    if (!startText.isEmpty()) {
        numberedit1->SetExpressionText(startText);
        numberedit2->SetExpressionText(stepText);
    } else {
        numberedit2->SetFixedValue(StartRecord.StepDecimals, StartRecord.Step);
        numberedit1->SetFixedValue(StartRecord.StartDecimals, StartRecord.Start);
    }
    // Sets the OK button for the new contents without relying on the field setters to raise
    // OnChange.
    getalEdit1Change();
}

void Twaardenform::getalEdit1Change()
{
    OKbtn->setEnabled(numberedit1->correct && numberedit2->correct);
}

// Both checks come before the first assignment, so a refused OK leaves the record and the
// remembered values as they were. A negative step passes.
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
    // The values are stored beside the texts, but dozetten reloads the texts, so an expression
    // comes back as typed.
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

QIcon TableGlyph(TTableGlyph kind)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    p.setBrush(QColor(0, 0, 128));
    switch (kind) {
    case TTableGlyph::Back: {
        // The Forward arrow is this one mirrored about x = 8: 11 becomes 5 and the tip at 4
        // becomes 12.
        const QPointF t[3] = {{11, 3}, {11, 13}, {4, 8}};
        p.drawPolygon(t, 3);
        break;
    }
    case TTableGlyph::Forward: {
        const QPointF t[3] = {{5, 3}, {5, 13}, {12, 8}};
        p.drawPolygon(t, 3);
        break;
    }
    case TTableGlyph::Start:
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(5, 10), QPointF(11, 10));
        break;
    case TTableGlyph::Reset: {
        p.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top and runs 270 degrees, leaving the upper right quarter open for the
        // arrowhead.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        const QPointF t[3] = {{8, 1}, {8, 6}, {11, 3.5}};
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(t, 3);
        break;
    }
    case TTableGlyph::Close:
        p.setPen(QPen(QColor(128, 0, 0), 2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    return QIcon(pm);
}
