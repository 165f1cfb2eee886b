/*
 * Builds a modal dialog of fixed size from code: icon, program name and version at the top, a
 * group with system preferences below, and a centred closing button. The button and the window's
 * own close button both end in a close, which also frees the dialog.
 */
#include "shell/aboutbox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/menupictures.h"

TAboutBox::TAboutBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // Closing deletes the object, so it has to be created with new, and a pointer to it may not be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);

    ProgramIcon = new QLabel(this);
    ProgramIcon->setPixmap(ProgramIconPicture(64));
    ProgramIcon->setFixedSize(64, 64);
    ProgramIcon->setScaledContents(true);

    ProductName = new QLabel(QStringLiteral("Plotmira voor Windows"), this);
    QFont big = ProductName->font();
    // The size is relative to the label's own font: 9 points becomes 13.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    ProductName->setFont(big);
    Version = new QLabel(this);
    Version->setText(QStringLiteral("Versie 4"));

    auto* system = new QGroupBox(QStringLiteral("Systeem voorkeuren"), this);
    auto* systemLayout = new QVBoxLayout(system);
    systemLayout->addWidget(new QLabel(QStringLiteral("  Resolutie 1024 * 768 "), system));

    OKButton = new QPushButton(QStringLiteral("&Sluiten"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);

    auto* top = new QHBoxLayout;
    top->addWidget(ProgramIcon, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->addWidget(ProductName);
    names->addWidget(Version);
    names->addStretch();
    top->addLayout(names, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(system);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so it follows the texts and the user can't
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    OKButton->setFocus();
}

void TAboutBox::OKButtonClick()
{
    close();
}
