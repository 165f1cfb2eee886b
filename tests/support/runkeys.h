#pragma once
// The run keys of a stepping window, pressed with the focus on each kind of widget the
// window has (a push button, a radio button, a grid, a field, the tabs, the picture):
// the window sees them first, so Space pauses and continues, a speed key changes the speed and Esc stops,
// whichever widget has the focus.
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "plotting/listgrid.h"
#include "plotting/runcontrol.h"

template <class T>
QWidget* FirstFocusable(QWidget& window)
{
    for (T* w : window.findChildren<T*>())
        if (w->window() == &window && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
            return w;
    return nullptr;
}

// `start` begins a run of the window. Every kind of widget the window has is tried,
// and the focus where the run leaves it.
inline void CheckRunKeys(QWidget& window, TRunController& run, const std::function<void()>& start)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct {
        const char* kind;
        std::function<QWidget*()> find;
    } kinds[] = {
        {"button",
            [&] {
                QWidget* b = FirstFocusable<QPushButton>(window);
                return b ? b : FirstFocusable<QToolButton>(window);
            }},
        {"radio", [&] { return FirstFocusable<QRadioButton>(window); }},
        {"grid",
            [&]() -> QWidget* {
                for (QWidget* w : window.findChildren<QWidget*>())
                    if (dynamic_cast<TDrawGrid*>(w) && w->window() == &window && w->isVisible() && w->isEnabled()
                        && w->focusPolicy() != Qt::NoFocus)
                        return w;
                return nullptr;
            }},
        {"field", [&] { return FirstFocusable<QLineEdit>(window); }},
        {"tabs", [&] { return FirstFocusable<QTabBar>(window); }},
        // Whatever else can hold the focus while the run's fields are disabled (the picture).
        {"other", [&]() -> QWidget* {
            for (QWidget* w : window.findChildren<QWidget*>())
                if (w->window() == &window && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus
                    && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)
                    && !qobject_cast<QTabBar*>(w) && !dynamic_cast<TDrawGrid*>(w) && !qobject_cast<QTabWidget*>(w))
                    return w;
            return nullptr;
        }},
        // Where the focus is left when the run disables the window's controls.
        {"as left", [&]() -> QWidget* {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->window() == &window ? focus : &window;
        }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        start();
        ASSERT_TRUE(run.Running());
        QWidget* target = k.find(); // found while running: Start itself is disabled then
        if (!target) {
            run.Stop();
            continue;
        }
        run.SetSpeed(TRunSpeed::Normal);
        if (target != &window) {
            target->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), target);
        }
        QTest::keyClick(target, Qt::Key_Space);
        EXPECT_EQ(run.PauseState(), 1);
        QTest::keyClick(target, Qt::Key_Space);
        EXPECT_EQ(run.PauseState(), 0);
        QTest::keyClick(target, '3');
        EXPECT_EQ(run.Speed(), TRunSpeed::Fast);
        QTest::keyClick(target, ',');
        EXPECT_EQ(run.Speed(), TRunSpeed::Normal);
        EXPECT_TRUE(run.Running());
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(run.Running());
    }
}
