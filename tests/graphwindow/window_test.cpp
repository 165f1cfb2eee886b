#include <gtest/gtest.h>

#include "tests/graphwindow/window_support.h"

TEST(GraphWindowLook, Screenshot)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x^2 - 2"), QStringLiteral("A")));
    TTestWindow w(std::move(doc));
    w->grab().save(QStringLiteral("/tmp/gw.png"));
}
