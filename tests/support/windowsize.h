#pragma once
// Topic windows shown at 800 by 600, the smallest screen the program is used on.
#include <memory>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// Showing a topic window maximizes it; it is put back to 800 by 600 once it is exposed.
inline void ShowAt800x600(QWidget& w)
{
    w.setWindowState(Qt::WindowNoState);
    w.resize(800, 600);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.setWindowState(Qt::WindowNoState);
    w.resize(800, 600);
    QCoreApplication::processEvents();
}

// A new window of that size, prepared as its opener does.
template <typename Window>
std::unique_ptr<Window> OpenAt800x600()
{
    auto w = std::make_unique<Window>();
    ShowAt800x600(*w);
    w->prepareform();
    return w;
}
