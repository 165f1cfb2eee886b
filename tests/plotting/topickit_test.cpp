/*
 * Exercises the run controller, the plot view's layers, the view arithmetic and the Greek labels
 * with small fixed inputs. The controller tests drive it by clicks, keys, timers and window
 * activation, and read the outcome from counters raised by its Step and OnStop callbacks. The plot
 * view test compares whole images before and after an overlay is drawn. The geometry tests build
 * their axes mapping with MappingFor, so the expected pixels can be worked out by hand. Widgets
 * and timers need a QApplication to exist before these tests run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "formula/painting.h"
#include "plotting/plotview.h"
#include "plotting/runcontrol.h"
#include "plotting/viewgeometry.h"

namespace {

// ---- run controller ----

struct TRunFixture {
    // The callbacks set in the constructor capture this, so a fixture must stay where it was made:
    // a copy's callbacks would still raise the counters of the first one.
    TRunController run{TRunIntervals{1000, 10, 3, true, true}};
    int steps = 0;
    int stops = 0;
    TRunFixture()
    {
        run.Step = [this] {
            ++steps;
            return true;
        };
        run.OnStop = [this] { ++stops; };
    }
};

TEST(RunController, PauseStatesAndButtons)
{
    // Declared before the fixture, so the buttons are destroyed after the controller that was
    // given their addresses.
    QToolButton start, stop, pause, resume, stap, normaal, snel;
    TRunFixture f;
    f.run.Bind({&start, &stop, &pause, &resume, {&stap, &normaal, &snel}});
    EXPECT_TRUE(start.isEnabled());
    EXPECT_FALSE(stop.isEnabled());
    EXPECT_TRUE(normaal.isChecked());

    start.click();
    EXPECT_EQ(f.steps, 1); // the first step at once
    EXPECT_FALSE(start.isEnabled());
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_TRUE(pause.isEnabled());
    EXPECT_FALSE(resume.isEnabled());

    // The chosen speed's button pauses and continues; it stays checked.
    normaal.click();
    // Three states occur in this test: 0 while stepping, 1 for a pause that "doorgaan" ends, and 2
    // for waiting at "Stap".
    EXPECT_EQ(f.run.PauseState(), 1);
    EXPECT_TRUE(normaal.isChecked());
    EXPECT_FALSE(pause.isEnabled());
    EXPECT_TRUE(resume.isEnabled());
    EXPECT_EQ(resume.toolTip(), "doorgaan");
    normaal.click();
    EXPECT_EQ(f.run.PauseState(), 0);

    // "Stap": waiting for "volgende", which steps exactly once.
    stap.click();
    EXPECT_EQ(f.run.PauseState(), 2);
    EXPECT_TRUE(stap.isChecked());
    EXPECT_EQ(resume.toolTip(), "volgende");
    // Compared relative to this count, so the test doesn't depend on how many steps the earlier
    // clicks took.
    const int before = f.steps;
    resume.click();
    EXPECT_EQ(f.steps, before + 1);
    EXPECT_EQ(f.run.PauseState(), 2);

    stop.click();
    EXPECT_FALSE(f.run.Running());
    EXPECT_EQ(f.stops, 1);
    EXPECT_TRUE(start.isEnabled());
    EXPECT_TRUE(stap.isChecked()); // the speed stays chosen
}

TEST(RunController, KeysOnlyWhileRunning)
{
    QToolButton stap, normaal, snel;
    TRunFixture f;
    // Start, stop, pause and resume buttons may be absent; here the controller has to work with
    // the speed buttons alone.
    f.run.Bind({nullptr, nullptr, nullptr, nullptr, {&stap, &normaal, &snel}});
    // One row sets the speed `before` while idle, starts, sends the key, and then expects `after`
    // and `pause`. `taken` is what HandleKey returns, so a key that changes nothing can still be
    // taken.
    struct TCase {
        int key;
        const char* text;
        TRunSpeed before;
        bool taken;
        TRunSpeed after;
        int pause;
        bool running;
    };
    const TCase cases[] = {
        {Qt::Key_Period, ".", TRunSpeed::Normal, true, TRunSpeed::Fast, 0, true},
        {Qt::Key_Greater, ">", TRunSpeed::Fast, true, TRunSpeed::Fast, 0, true},
        {Qt::Key_Comma, ",", TRunSpeed::Fast, true, TRunSpeed::Normal, 0, true},
        {Qt::Key_Less, "<", TRunSpeed::Normal, true, TRunSpeed::Step, 2, true},
        {Qt::Key_Comma, ",", TRunSpeed::Step, true, TRunSpeed::Step, 2, true}, // swallowed at "Stap"
        {Qt::Key_3, "3", TRunSpeed::Step, true, TRunSpeed::Fast, 0, true},
        {Qt::Key_1, "1", TRunSpeed::Normal, true, TRunSpeed::Step, 2, true},
        {Qt::Key_Space, " ", TRunSpeed::Normal, true, TRunSpeed::Normal, 1, true},
        {Qt::Key_A, "a", TRunSpeed::Normal, false, TRunSpeed::Normal, 0, true},
        {Qt::Key_Escape, "", TRunSpeed::Normal, true, TRunSpeed::Normal, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Ends the run the previous row left going, so that each row begins idle. In the first
        // round there is no run yet, and Stop must accept that.
        f.run.Stop();
        f.run.SetSpeed(c.before);
        EXPECT_FALSE(f.run.HandleKey(c.key, c.text)); // nothing while idle
        EXPECT_EQ(f.run.Speed(), c.before);
        f.run.Start();
        EXPECT_EQ(f.run.HandleKey(c.key, c.text), c.taken);
        EXPECT_EQ(f.run.Speed(), c.after);
        EXPECT_EQ(f.run.Running(), c.running);
        // Escape ends the run, so its row has no pause state to compare.
        if (c.running) {
            EXPECT_EQ(f.run.PauseState(), c.pause);
        }
        // The buttons show the speed the keys chose.
        EXPECT_TRUE((c.after == TRunSpeed::Step ? stap : c.after == TRunSpeed::Normal ? normaal : snel).isChecked());
    }
}

TEST(RunController, DeactivationAndIdleSteps)
{
    TRunFixture f;
    f.run.SetSpeed(TRunSpeed::Fast);
    f.run.Start();
    EXPECT_TRUE(f.run.IdleStepping());
    f.run.Pause();
    EXPECT_FALSE(f.run.IdleStepping());
    f.run.Resume();
    f.run.SetSpeed(TRunSpeed::Normal);
    EXPECT_FALSE(f.run.IdleStepping()); // only at "Snel"
    f.run.SetSpeed(TRunSpeed::Fast);
    // Only an increase is tested, since the number of steps taken in one round of events isn't
    // fixed here.
    const int before = f.steps;
    QCoreApplication::processEvents(); // the 0 ms timer steps while idle
    EXPECT_GT(f.steps, before);
    f.run.SetActive(false);
    EXPECT_FALSE(f.run.Running());
    // Pausing, resuming and changing the speed have not called OnStop; the one call comes from
    // losing the focus.
    EXPECT_EQ(f.stops, 1);

    // A window that keeps its run when it loses the focus: no idle steps meanwhile.
    TRunFixture keep;
    keep.run.SetIntervals({300, 5, 1, true, false});
    keep.run.SetSpeed(TRunSpeed::Fast);
    keep.run.Start();
    keep.run.SetActive(false);
    EXPECT_TRUE(keep.run.Running());
    EXPECT_FALSE(keep.run.IdleStepping());
    keep.run.SetActive(true);
    EXPECT_TRUE(keep.run.IdleStepping());
}

TEST(RunController, AWatchedWindowThatLosesTheFocusEndsTheRun)
{
    QWidget window, other;
    for (QWidget* w : {&window, &other}) {
        w->resize(100, 100);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    // Activation arrives later through the event loop, so each request is waited for before the
    // test goes on.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TRunFixture f;
    f.run.WatchActivation(&window);
    f.run.Start();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(f.run.Running());
    EXPECT_EQ(f.stops, 1);
}

TEST(RunController, FastTickTakesItsStepsAndALastStepEndsTheRun)
{
    TRunController run(TRunIntervals{1000, 10, 10, false, true});
    int steps = 0;
    // Calls 1 to 24 return true and the 25th returns false, which ends the run. The exact count
    // shows that no step follows the one that returned false.
    run.Step = [&] { return ++steps < 25; };
    run.SetSpeed(TRunSpeed::Fast);
    run.Start();
    QTest::qWait(60);
    EXPECT_FALSE(run.Running());
    EXPECT_EQ(steps, 25);
}

// ---- plot view ----

TEST(PlotView, NotXorTwiceRestoresTheImageAndStaysOffTheLayers)
{
    TPlotView view;
    view.resize(60, 40);
    view.ResizeLayers();
    {
        // The inner block ends the painter before the layer is used again.
        QPainter p(&view.Base);
        p.fillRect(10, 5, 30, 20, QColor(12, 200, 77));
        p.setPen(QPen(Qt::blue, 3));
        p.drawEllipse(5, 5, 40, 25);
    }
    view.ShowBase();
    const QImage before = view.Screen.copy();
    // Not-xor with the same pen undoes itself. On the fill (12, 200, 77) pure green gives (243,
    // 200, 178), and a second pass gives (12, 200, 77) again. The second pass must therefore draw
    // exactly the same lines.
    const auto lines = [](QPainter& p) {
        p.setPen(QPen(Qt::green, 2));
        p.drawLine(0, 0, 59, 39);
        p.drawLine(0, 20, 59, 20);
    };
    view.SetOverlay(lines);
    const QImage with = view.Picture(true);
    EXPECT_NE(with, before);
    EXPECT_EQ(view.Picture(false), before);
    EXPECT_EQ(view.Screen, before); // the overlay never reaches the layers

    QImage twice = with.copy();
    {
        QPainter p(&twice);
        BeginNotXor(p);
        lines(p);
    }
    EXPECT_EQ(twice, before);
    view.ClearOverlay();
    EXPECT_EQ(view.Picture(true), before);
}

// ---- view arithmetic ----

TAxesMapping MappingFor(const TViewBounds& v, int width, int height)
{
    // A pixel is value * scale + offset. For -5..5 on 100 pixels XScale is 10 and XOffset 50;
    // YScale is -10, because rows count downwards, so y = 5 lands on row 0 and y = -5 on row 100.
    // YUnitsPerPixel is negative for the same reason. Both ranges must have a width other than
    // zero.
    TAxesMapping m;
    m.XScale = width / (v.XMax - v.XMin);
    m.XOffset = -v.XMin * m.XScale;
    m.YScale = -height / (v.YMax - v.YMin);
    m.YOffset = -v.YMax * m.YScale;
    m.XUnitsPerPixel = 1 / m.XScale;
    m.XAtLeftEdge = v.XMin;
    m.YUnitsPerPixel = 1 / m.YScale;
    m.YAtTopEdge = v.YMax;
    return m;
}

TEST(ViewGeometry, SecantEnds)
{
    const TViewBounds v{-5, 5, -5, 5};
    const TAxesMapping m = MappingFor(v, 100, 100);
    QPoint l, r;
    // Through the view: from the left margin to the width.
    ASSERT_TRUE(SecantEnds(0.5L, 0, m, v, 3, 100, 100, 90, l, r));
    // The left end stands in column 3, but its row is that of the view's edge: x = -5 gives y =
    // -2.5, row 75. At x = 5, y = 2.5 gives row 25.
    EXPECT_EQ(l, QPoint(3, 75));
    EXPECT_EQ(r, QPoint(100, 25));
    // Steep: it meets the top and the bottom, the bottom at the given end row.
    ASSERT_TRUE(SecantEnds(4, 0, m, v, 0, 100, 100, 90, l, r));
    // The line reaches y = -5 at x = -1.25, and that column is kept although the end is drawn at
    // row 90. Both columns fall on a half (37.5 and 62.5), so RoundToPixel decides here as well.
    EXPECT_EQ(l, QPoint(RoundToPixel(-1.25L * m.XScale + m.XOffset), 90));
    EXPECT_EQ(r, QPoint(RoundToPixel(1.25L * m.XScale + m.XOffset), 0));
    // Rows below the test row count as below the view.
    ASSERT_TRUE(SecantEnds(0, -4.5L, m, v, 0, 100, 100, 90, l, r));
    // y = -4.5 is row 95: above test row 100, but below test row 90.
    EXPECT_FALSE(SecantEnds(0, -4.5L, m, v, 0, 100, 90, 90, l, r));
    // A horizontal secant above or below the view: nothing to draw.
    EXPECT_FALSE(SecantEnds(0, 7, m, v, 0, 100, 100, 100, l, r));
    EXPECT_FALSE(SecantEnds(0, -7, m, v, 0, 100, 100, 100, l, r));
}

TEST(ViewGeometry, SnapStaysOneUnitInside)
{
    const TViewBounds v{-5, 5, -5, 5};
    const TAxesMapping m = MappingFor(v, 100, 100);
    EXPECT_EQ(SnapToGridPoint(50, 50, m, v), QPoint(0, 0));
    // The result is in units, not pixels: column 62 is x = 1.2 and row 28 is y = 2.2, which round
    // to 1 and 2.
    EXPECT_EQ(SnapToGridPoint(62, 28, m, v), QPoint(1, 2));
    EXPECT_EQ(SnapToGridPoint(500, -300, m, v), QPoint(4, 4)); // beyond the view
    EXPECT_EQ(SnapToGridPoint(-80, 400, m, v), QPoint(-4, -4));
    EXPECT_EQ(SnapToGridPoint(97, 3, m, v), QPoint(4, 4)); // within half a unit of the edge
    // Limits of 1e12 don't fit in the int of a QPoint, so the result stops at 1e9 on either side.
    const TViewBounds huge{-1e12L, 1e12L, -1e12L, 1e12L};
    const QPoint far = SnapToGridPoint(0, 0, MappingFor(huge, 100, 100), huge);
    EXPECT_EQ(far, QPoint(-1000000000, 1000000000));
}

TEST(ViewGeometry, EqualUnitsAt96By96)
{
    // 400 pixels for 10 units is 40 a unit, so 200 pixels hold 5 units. They are laid around the
    // old middle, 1, which gives -1.5..3.5.
    TViewBounds v{-5, 5, -2, 4};
    EqualUnitYRange(v, 400, 200, 96.0L / 96.0L, false);
    EXPECT_DOUBLE_EQ(double(v.YMin), -1.5);
    EXPECT_DOUBLE_EQ(double(v.YMax), 3.5);
    TViewBounds zero{-5, 5, 0, 4};
    // With the last argument true the range starts at 0; around the middle, 2, it would have been
    // -0.5..4.5.
    EqualUnitYRange(zero, 400, 200, 1, true);
    EXPECT_DOUBLE_EQ(double(zero.YMin), 0);
    EXPECT_DOUBLE_EQ(double(zero.YMax), 5);
    TViewBounds wide{-5, 5, 0, 4};
    EqualUnitYRange(wide, 400, 200, 2, false); // twice as many pixels per inch across
    EXPECT_DOUBLE_EQ(double(wide.YMax - wide.YMin), 10);
}

// ---- Greek labels ----

TEST(GreekLabels, DeltaAndPiAndMirroredHeaders)
{
    EXPECT_EQ(SymbolText("Dx"), QString(DeltaLetter) + "x");
    EXPECT_EQ(SymbolText("2p"), QString("2") + PiLetter);
    QImage left(80, 40, QImage::Format_RGB32), right(80, 40, QImage::Format_RGB32);
    for (QImage* img : {&left, &right}) {
        img->fill(Qt::white);
        QPainter p(img);
        p.setPen(Qt::black);
        DrawDeltaQuotientHeader(p, QRect(0, 0, 80, 40), "y", "x", img == &right);
        // One pixel separates the Delta from the name.
        EXPECT_EQ(DeltaNameWidth(p, "y"), QFontMetrics(p.font()).horizontalAdvance(DeltaLetter) + 1
                                              + QFontMetrics(p.font()).horizontalAdvance("y"));
    }
    EXPECT_NE(left, right); // the names stand on the other side of the Delta
    // The dividing line lies at half the cell.
    int black = 0;
    // Counts only fully black pixels in row 20 of 40, so softened edges of the text add nothing.
    for (int x = 0; x < 80; ++x)
        black += left.pixelColor(x, 20) == QColor(Qt::black);
    EXPECT_GT(black, 10);
}

} // namespace
