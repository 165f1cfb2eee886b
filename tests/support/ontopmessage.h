#pragma once
// A message opened while a stay-on-top window is shown must open above it, belong to
// the window the user works in, and answer a click of the mouse (a box hidden under the
// window leaves the program looking frozen).
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

// `open` makes `active` show its message modally; it is told when the box has been
// answered (so that a loop that tries until the message comes can stop).
inline void CheckMessageAbove(QWidget& onTop, QWidget& active, const std::function<void(const bool& answered)>& open)
{
    ASSERT_TRUE(onTop.isVisible());
    ASSERT_TRUE(onTop.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
    bool answered = false, above = false, byMouse = false;
    QWindow* owner = nullptr;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        above = box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        owner = box->windowHandle()->transientParent();
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        if (!buttons.isEmpty())
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
        byMouse = !box->isVisible();
        if (!byMouse)
            box->reject(); // not answerable by mouse: end the test instead of hanging
        answered = true;
    });
    poll.start();
    // The box belongs to the window active when it opens (the one activated, unless a
    // tool window shown meanwhile took the activation).
    QWidget* activeAtOpen = QApplication::activeWindow();
    ASSERT_TRUE(activeAtOpen);
    open(answered);
    poll.stop();
    EXPECT_TRUE(answered) << "no message opened";
    EXPECT_TRUE(above);
    EXPECT_EQ(owner, activeAtOpen->windowHandle());
    EXPECT_TRUE(byMouse);
}
