// The font and background dialog.
#include "launcher/fontbackground.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// A click edits a copy of Colour, and SetColour runs only when a colour was really chosen, so
// cancelling changes nothing.
TColourBox::TColourBox(QWidget* parent) : QPushButton(parent)
{
    setMinimumWidth(120);
    connect(this, &QPushButton::clicked, this, [this] {
        QColor c = Colour;
        // A set askColour replaces the Qt dialog and its result decides. Without it, an invalid
        // colour from the dialog means cancelled.
        const bool ok = askColour ? askColour(c) : [&] {
            const QColor chosen = QColorDialog::getColor(c, this);
            if (chosen.isValid())
                c = chosen;
            return chosen.isValid();
        }();
        if (ok)
            SetColour(c);
    });
}

// Keeps the value, the caption and the style sheet in step; assigning Colour directly would leave
// the old colour on show.
void TColourBox::SetColour(const QColor& colour)
{
    Colour = colour;
    setText(colour.name());
    // Lightness runs from 0 to 255. Dark blue #000080 has 64 and gets white text, white has 255
    // and gets black.
    setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                      .arg(colour.name(), colour.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

// Creates the three buttons and hands them back through the reference parameters. Accept and
// reject are connected here; what help does is left to the caller.
void AddDesignButtons(QDialog* dialog, QBoxLayout* layout, const QString& helpCaption, QPushButton*& help,
    QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    help = new QPushButton(helpCaption, dialog);
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    cancel = new QPushButton(QStringLiteral("Annuleren"), dialog);
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

Taanpassenform::Taanpassenform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Aanpassen font en achtergrond"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Tekstvenster"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Lessen"), this);
    CheckBox3 = new QCheckBox(QStringLiteral("On-top teksten"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Gelinkte brivantoen"), this);
    CheckBox1->setChecked(true);
    CheckBox3->setChecked(true);
    grid->addWidget(CheckBox1, 0, 0);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(CheckBox3, 2, 0);
    grid->addWidget(CheckBox4, 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("Font"), this), 0, 1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // A typed font name can be used without being added to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // ReadDocumentFontName compares with this exact text, so the two must change together.
    ComboBox1->addItem(QStringLiteral("None"));
    ComboBox1->addItems(QFontDatabase::families());
    ComboBox1->setCurrentIndex(0);
    grid->addWidget(ComboBox1, 0, 2);
    // Both boxes start with the palette's Base colour, so they hold a valid colour and show its
    // name before the first click.
    const QColor window = QApplication::palette().color(QPalette::Base);
    grid->addWidget(new QLabel(QStringLiteral("Kleur font"), this), 1, 1);
    RVColorCombo1 = new TColourBox(this);
    RVColorCombo1->SetColour(window);
    grid->addWidget(RVColorCombo1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Achtergrondkleur"), this), 2, 1);
    cmbColor = new TColourBox(this);
    cmbColor->SetColour(window);
    grid->addWidget(cmbColor, 2, 2);
    layout->addLayout(grid);
    AddDesignButtons(this, layout, QStringLiteral("Help"), HelpButton, OkButton, CancelButton);
}

QString Taanpassenform::ReadDocumentFontName() const
{
    // Reads the text, not the index, so a typed name counts as much as a selected row.
    const QString name = ComboBox1->currentText();
    return name == QLatin1String("None") ? QString() : name;
}
