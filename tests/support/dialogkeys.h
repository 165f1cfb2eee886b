#pragma once
// Enter and Esc in a dialog, checked against the mouse: for a table of dialogs, each
// push button Tabbed to and pressed with Enter must do what a click on it does, Enter
// in a field what a click on the default button does, and Esc what "Annuleren" does.
//
// Every run starts from a fresh dialog built by the case; message boxes and nested
// definition dialogs are answered by their scripts, any other modal window a button
// opens is closed at once (and noted), and the help pages are caught by a fake desktop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "formula/dialogs.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/wholecontrols.h"

struct TDialogKeyCase {
    const char* name;
    std::function<QDialog*()> open; // built and prepared, not shown; the test deletes it
    QString okCaption;              // the default button ("" none: Enter in a field does nothing)
    QString cancelCaption;          // the button Esc stands for ("" : Esc just closes it)
};

// What a run of a dialog left behind.
struct TDialogOutcome {
    bool closed = false;
    int result = -1;
    QList<int> clicked; // indexes of the push buttons whose click signal came
    QStringList messages;
    QStringList nested; // captions of the modal windows the dialog opened
    QList<QUrl> opened;

    bool operator==(const TDialogOutcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TDialogOutcome& o)
{
    out << "closed " << o.closed << ", result " << o.result << ", clicked [";
    for (int i : o.clicked)
        out << i << ' ';
    return out << "], messages [" << o.messages.join(" | ").toStdString() << "], nested ["
               << o.nested.join(" | ").toStdString() << "], opened " << o.opened.size();
}

// The buttons a pupil can Tab to, in a fixed order (a fresh dialog gives the same list).
inline QList<QPushButton*> TabButtons(QDialog* d)
{
    QList<QPushButton*> buttons;
    for (QPushButton* b : d->findChildren<QPushButton*>())
        if (b->window() == d && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus))
            buttons.append(b);
    return buttons;
}

// The single-line fields of the dialog (not the edit inside a spin or combo box).
inline QList<QWidget*> Fields(QDialog* d)
{
    QList<QWidget*> fields;
    for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
        if (e->window() != d || !e->isVisible() || !e->isEnabled() || e->isReadOnly())
            continue;
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        fields.append(e);
    }
    return fields;
}

// Moves the focus with Tab until `target` has it; a widget that keeps Tab for itself
// (a grid, a memo) is stepped over as a click would.
inline void TabTo(QDialog* d, QWidget* target)
{
    for (int i = 0; i < 120 && QApplication::focusWidget() != target; ++i) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before ? before : d, Qt::Key_Tab);
        if (QApplication::focusWidget() == before && before)
            before->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
    if (QApplication::focusWidget() != target)
        target->setFocus(Qt::TabFocusReason);
}

// Runs `act` on a fresh, shown and active dialog of `c` and collects the outcome.
inline TDialogOutcome RunDialog(const TDialogKeyCase& c, const std::function<void(QDialog*, const QList<QPushButton*>&)>& act)
{
    TDialogScript script;
    TFakeDesktop desktop;
    TDialogOutcome o;
    QPointer<QDialog> d = c.open();
    d->show();
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d)) << c.name;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == d)
            return;
        o.nested << modal->windowTitle();
        if (auto* nested = qobject_cast<QDialog*>(modal))
            nested->reject();
        else
            modal->close();
    });
    closer.start();
    const QList<QPushButton*> buttons = TabButtons(d);
    for (int i = 0; i < buttons.size(); ++i)
        QObject::connect(buttons[i], &QAbstractButton::clicked, [&o, i] { o.clicked << i; });
    act(d, buttons);
    QApplication::processEvents();
    o.closed = !d || !d->isVisible();
    o.result = d ? d->result() : -1;
    o.messages = script.messages();
    o.opened = desktop.opened;
    delete d.data();
    return o;
}

inline int ButtonIndex(const QList<QPushButton*>& buttons, const QString& caption)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->text() == caption)
            return i;
    return -1;
}

inline void CheckDialogKeys(const TDialogKeyCase& c)
{
    SCOPED_TRACE(c.name);
    int buttonCount = 0, fieldCount = 0;
    QStringList captions;
    RunDialog(c, [&](QDialog* d, const QList<QPushButton*>& buttons) {
        buttonCount = int(buttons.size());
        fieldCount = int(Fields(d).size());
        for (QPushButton* b : buttons)
            captions << b->text();
    });
    ASSERT_GT(buttonCount, 0);

    // Enter on each push button does what a click does.
    for (int i = 0; i < buttonCount; ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        const TDialogOutcome clicked = RunDialog(c, [i](QDialog*, const QList<QPushButton*>& b) { b[i]->click(); });
        const TDialogOutcome entered = RunDialog(c, [i](QDialog* d, const QList<QPushButton*>& b) {
            TabTo(d, b[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(entered.clicked, QList<int>{i});
        EXPECT_EQ(entered, clicked);
    }

    // Enter in a field does what a click on the default button does.
    const int ok = c.okCaption.isEmpty() ? -1 : int(captions.indexOf(c.okCaption));
    ASSERT_TRUE(c.okCaption.isEmpty() || ok >= 0) << "no button " << c.okCaption.toStdString() << " in " << captions.join(", ").toStdString();
    const TDialogOutcome byOk = ok < 0 ? TDialogOutcome{}
                                       : RunDialog(c, [ok](QDialog*, const QList<QPushButton*>& b) { b[ok]->click(); });
    for (int f = 0; f < fieldCount; ++f) {
        SCOPED_TRACE("field " + std::to_string(f));
        const TDialogOutcome entered = RunDialog(c, [f](QDialog* d, const QList<QPushButton*>&) {
            QWidget* field = Fields(d).value(f);
            field->setFocus(Qt::TabFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
        });
        if (ok < 0) {
            EXPECT_FALSE(entered.closed);
            EXPECT_TRUE(entered.clicked.isEmpty());
        } else {
            EXPECT_EQ(entered, byOk);
        }
    }

    // Esc, with the focus where the dialog puts it, is Cancel.
    const int cancel = c.cancelCaption.isEmpty() ? -1 : int(captions.indexOf(c.cancelCaption));
    ASSERT_TRUE(c.cancelCaption.isEmpty() || cancel >= 0) << "no button " << c.cancelCaption.toStdString() << " in " << captions.join(", ").toStdString();
    TDialogOutcome escaped = RunDialog(c, [](QDialog* d, const QList<QPushButton*>&) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : d, Qt::Key_Escape);
    });
    EXPECT_TRUE(escaped.closed);
    EXPECT_TRUE(escaped.messages.isEmpty());
    if (cancel >= 0) {
        TDialogOutcome byCancel = RunDialog(c, [cancel](QDialog*, const QList<QPushButton*>& b) { b[cancel]->click(); });
        // Esc does what the button does (whether or not through its click).
        byCancel.clicked.clear();
        escaped.clicked.clear();
        EXPECT_EQ(escaped, byCancel);
    }
}

// The dialog of a case shown at its own size shows its controls whole.
inline void ExpectDialogWhole(const TDialogKeyCase& c)
{
    SCOPED_TRACE(c.name);
    std::unique_ptr<QDialog> d(c.open());
    d->show();
    QApplication::processEvents();
    ExpectControlsWhole(*d);
}
