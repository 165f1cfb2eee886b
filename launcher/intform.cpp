#include "launcher/intform.h"

#include <QFontDatabase>

quint8 FormCharset = 0;
QString FormFontName = QStringLiteral("MS Sans Serif");

bool IsRightToLeftCharset(quint8 charset)
{
    return charset == 177 || charset == 178;
}

void FlipChildren(QWidget* parent)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        // Children of a layout are placed by it; the layout direction mirrors those.
        if (!parent->layout()) {
            QRect g = w->geometry();
            g.moveLeft(parent->width() - g.left() - g.width());
            w->setGeometry(g);
        }
        FlipChildren(w);
    }
}

Tintfrm::Tintfrm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("intfrm"));
    resize(870, 640);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    ApplyInternationalSettings();
}

void Tintfrm::ApplyInternationalSettings()
{
    charset_ = FormCharset;
    if (QFontDatabase::families().contains(FormFontName)) {
        QFont f = font();
        f.setFamily(FormFontName);
        setFont(f);
    }
    const bool rtl = IsRightToLeftCharset(charset_);
    if (rtl != mirrored_) {
        setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        FlipChildren(this);
        mirrored_ = rtl;
    }
    // Label alignments are left as they are: the platform lays out right-to-left text
    // itself, so there is nothing to mirror by hand.
}
