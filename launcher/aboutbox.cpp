#include "launcher/aboutbox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informatie"));
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setFixedSize(65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QApplication::windowIcon().pixmap(65, 57));
    row->addWidget(ProgramIcon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    row->addLayout(texts);
    auto bold = [](QLabel* l, int pixels = 0) {
        QFont f = l->font();
        f.setBold(true);
        if (pixels > 0)
            f.setPixelSize(pixels);
        l->setFont(f);
    };
    ProductName = new QLabel(QStringLiteral("Brivanto"), panel);
    bold(ProductName, 16);
    Version = new QLabel(QStringLiteral("Versie 2004-2"), panel);
    bold(Version);
    Notice = new QLabel(QStringLiteral("Lesplannen met opdrachten voor het wiskundeonderwijs."), panel);
    Notice->setWordWrap(true);
    bold(Notice);
    Comments = new QLabel(QStringLiteral("Speelt en maakt lesplannen.\nStart de grafische rekenmachine met de juiste opdracht."), panel);
    Comments->setWordWrap(true);
    bold(Comments);
    Label1 = new QLabel(panel);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    Label1->setFont(arial);
    Label1->clear();
    for (QLabel* l : {ProductName, Version, Notice, Comments, Label1})
        texts->addWidget(l);

    OKButton = new QPushButton(QStringLiteral("&Sluiten"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(OKButton, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(313, 230)));
}
