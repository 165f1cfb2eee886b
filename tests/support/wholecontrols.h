/*
 * Gathers a dialog's buttons and spin boxes, hidden ones left out, and compares their rectangles
 * with the dialog, the parent panel and one another. Labels, line edits and other widgets are not
 * looked at.
 */
#pragma once
// A dialog shows every control it shows whole: inside the dialog and clear of the
// others.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QList>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

inline QString ControlName(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        return b->text();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

inline void ExpectControlsWhole(QWidget& dialog)
{
    QList<QWidget*> shown;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // isVisibleTo also answers for a dialog not yet shown, so the dialog need not be on
        // screen.
        if (!w->isVisibleTo(&dialog))
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            shown << w;
    }
    // Controls on different panels have different parents, so rectangles are compared in the
    // dialog's coordinates.
    const auto place = [&dialog](QWidget* w) { return QRect(w->mapTo(&dialog, QPoint(0, 0)), w->size()); };
    for (QWidget* w : shown) {
        SCOPED_TRACE(ControlName(w).toStdString());
        EXPECT_TRUE(dialog.rect().contains(place(w))) << "outside the dialog";
        // The control must not be cut by the panel it stands on.
        if (QWidget* parent = w->parentWidget(); parent && parent != &dialog) {
            EXPECT_TRUE(parent->rect().contains(w->geometry())) << "cut by its panel";
        }
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j) {
            // A control lying on another one overlaps it by design.
            if (shown[i]->isAncestorOf(shown[j]) || shown[j]->isAncestorOf(shown[i]))
                continue;
            EXPECT_FALSE(place(shown[i]).intersects(place(shown[j])))
                << ControlName(shown[i]).toStdString() << " over " << ControlName(shown[j]).toStdString();
        }
}

