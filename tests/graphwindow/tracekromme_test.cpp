/*
 * Checks the small window that shows t, x(t), y(t) and their derivatives for a point on a curve.
 * Values are passed in through docalculations and read back as the text of the second grid column,
 * with stars where a value is missing. Closing the window is checked for its signal and for the
 * deletion that follows.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>

#include "graphwindow/tracekromme.h"
#include "trace_support.h"

namespace {

QString Cell(const Ttracekrommeform& form, int row)
{
    return form.DrawGrid1->item(row, 1)->text();
}

TEST(CurveTraceWindow, ShowsTheValuesOrStarsWhereThereAreNone)
{
    TScopedProfile profile;
    auto parabola = CompiledCurve("sqrt(t)", "t^2", -1, 1);
    Ttracekrommeform form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kromme"));
    EXPECT_EQ(form.DrawGrid1->item(5, 0)->text(), QStringLiteral("dy/dx"));
    // At t = 0.25 the root is 0.5 and the square 0.0625; dx/dt = 1 / (2 * 0.5) = 1, dy/dt = 2 *
    // 0.25 = 0.5, so dy/dx = 0.5.
    form.docalculations(parabola.get(), 0.25L);
    EXPECT_EQ(Cell(form, 0), QStringLiteral("0.25"));
    EXPECT_EQ(Cell(form, 1), QStringLiteral("0.5"));
    EXPECT_EQ(Cell(form, 2), QStringLiteral("0.0625"));
    EXPECT_EQ(Cell(form, 3), QStringLiteral("1"));
    EXPECT_EQ(Cell(form, 4), QStringLiteral("0.5"));
    EXPECT_EQ(Cell(form, 5), QStringLiteral("0.5"));

    // x(t) undefined: x(t), dx/dt and dy/dx show "****", y(t) and dy/dt stay.
    form.docalculations(parabola.get(), -0.5L);
    EXPECT_EQ(Cell(form, 1), QStringLiteral("****"));
    EXPECT_EQ(Cell(form, 3), QStringLiteral("****"));
    EXPECT_EQ(Cell(form, 5), QStringLiteral("****"));
    EXPECT_EQ(Cell(form, 2), QStringLiteral("0.25"));
    EXPECT_EQ(Cell(form, 4), QStringLiteral("- 1"));

    form.docalculations(nullptr, 1); // the curve is gone
    EXPECT_EQ(Cell(form, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(form, 1), QStringLiteral("****"));
}

TEST(CurveTraceWindow, ClosingTellsTheOwnerAndDeletesLater)
{
    auto* form = new Ttracekrommeform;
    QPointer<Ttracekrommeform> guard(form);
    QSignalSpy closed(form, &Ttracekrommeform::Closed);
    form->show();
    form->close();
    EXPECT_EQ(closed.count(), 1);
    // No event loop runs in this test, so the deferred deletion is delivered by hand; only then
    // does the QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

} // namespace
