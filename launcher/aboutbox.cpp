/*
 * Paints the launcher's icon in code and builds the about dialog around it. The dialog shows the
 * application's icon when one is set and falls back on the painted one. Its widgets hang under the
 * dialog as Qt children, so they are destroyed with it and the public pointers are valid only as
 * long as it lives.
 */
#include "launcher/aboutbox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>

QIcon LauncherIcon()
{
    QIcon icon;
    // Each size is painted afresh instead of scaled from one picture, so the edges stay sharp in
    // small icons.
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The drawing is laid out on a 64 by 64 grid and s converts it to pixels: at size 32, s is
        // 0.5 and the 60-unit tile becomes 30 pixels with a margin of 1.
        const qreal s = size / 64.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x9a));
        p.drawRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 10 * s, 10 * s);
        p.setBrush(Qt::white); // two pages of a book, opened
        p.drawPolygon(QPolygonF{{31 * s, 20 * s}, {12 * s, 15 * s}, {12 * s, 47 * s}, {31 * s, 52 * s}});
        p.drawPolygon(QPolygonF{{33 * s, 20 * s}, {52 * s, 15 * s}, {52 * s, 47 * s}, {33 * s, 52 * s}});
        p.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 3 * s)); // a rising graph across the pages
        p.drawPolyline(QPolygonF{{15 * s, 42 * s}, {24 * s, 36 * s}, {40 * s, 30 * s}, {49 * s, 21 * s}});
        // Painting must be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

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
    // The icon may supply a pixmap smaller than asked for, or square; this stretches it to fill
    // the whole label.
    ProgramIcon->setScaledContents(true);
    const QIcon icon = QApplication::windowIcon().isNull() ? LauncherIcon() : QApplication::windowIcon();
    ProgramIcon->setPixmap(icon.pixmap(65, 57));
    row->addWidget(ProgramIcon, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    row->addLayout(texts);
    // Changes a copy of the label's own font; leaving pixels at 0 keeps the size it had.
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
    // Has to come last, since the size hint depends on the widgets added above. Width and height
    // are raised separately: a hint of 290 by 260 gives 313 by 260.
    setFixedSize(sizeHint().expandedTo(QSize(313, 230)));
}
