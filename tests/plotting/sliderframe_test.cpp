/*
 * Checks a value slider in two layers: first the model alone, fed with pixel positions and timer
 * steps, then the frame that puts widgets, a timer and a painted ruler around it. The model turns
 * a range and a value into a pointer position and a text, and mouse positions back into a value or
 * a new range. Most expected numbers follow from the ruler width, 200 pixels in most model tests.
 * The frame tests record the texts of the edit field, which is how a host learns of a new value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/sliderframe.h"
#include "tests/support/pictures.h"

namespace {

// The decimal separator is global. The destructor sets a point rather than the former character,
// so the guard suits tests that start with a point.
struct SeparatorGuard {
    explicit SeparatorGuard(QChar c) { SetDecimalSeparator(c); }
    ~SeparatorGuard() { SetDecimalSeparator('.'); }
};

// A ruler 200 pixels wide and 39 high: the ruler line at y 13, the lower third below 26.
TSliderModel ruler(Extended min, Extended max, Extended value)
{
    TSliderModel m;
    m.SetRulerSize(200, 39);
    // With true as first argument the range and value are also remembered for Restore; with false
    // only the current ones change.
    m.SetRange(true, min, max, value);
    return m;
}

// A fixed width per character keeps the expected label positions independent of fonts.
int sevenPerChar(const QString& s)
{
    return 7 * static_cast<int>(s.size());
}

TEST(SliderModel, RangeSetsDecimalsTextAndPointer)
{
    TSliderModel m = ruler(0, 10, 5);
    EXPECT_EQ(m.Decimals, 2);
    EXPECT_EQ(m.ValueText(), " 5.00");
    EXPECT_EQ(m.Value, 5);
    EXPECT_EQ(m.PointerX(), 100);
    EXPECT_EQ(m.SavedMin, 0);
    EXPECT_EQ(m.SavedMax, 10);
    EXPECT_EQ(m.SavedValue, 5);

    // These pairs agree with 3 minus the base-10 logarithm of the width, rounded up: 1.5 gives 3 -
    // 1 = 2, 1 gives 3 - 0 = 3, and 0.05 gives 3 - (-1) = 4.
    const struct {
        Extended width;
        int decimals;
    } cases[] = {{10, 2}, {1.5L, 2}, {1, 3}, {0.5L, 3}, {0.05L, 4}, {0.001L, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(SliderDecimals(c.width), c.decimals) << static_cast<double>(c.width);

    m.SetRange(false, 0, 0.05L, 0.0123456L);
    EXPECT_EQ(m.Decimals, 4);
    EXPECT_EQ(m.ValueText(), " 0.0123");
    EXPECT_EQ(m.Value, 0.0123L); // the value is the number shown
    EXPECT_EQ(m.SavedMax, 10);   // not remembered

    SeparatorGuard comma(',');
    m.SetRange(false, -1, 2, -0.5L);
    EXPECT_EQ(m.ValueText(), " -0,50");
    EXPECT_EQ(m.Value, -0.5L);
}

TEST(SliderModel, ValueOutsideTheRangeIsShownAtItsEnd)
{
    TSliderModel m = ruler(0, 10, 15);
    EXPECT_EQ(m.Value, 10);
    EXPECT_EQ(m.ValueText(), " 10.00"); // the edit never shows 15
    m.SetRange(false, 0, 10, -3);
    EXPECT_EQ(m.ValueText(), " 0.00");
    // NaN is neither below nor above a bound, so it needs a case of its own; it ends at the upper
    // bound.
    m.SetRange(false, 0, 10, std::nanl(""));
    EXPECT_EQ(m.Value, 10);
}

TEST(SliderModel, EmptyReversedAndBrokenRangesAreWidened)
{
    // An empty range grows by 1 on both sides, and a width of 1e-12 counts as empty too. Reversed
    // bounds are swapped. If either bound is infinite or NaN, both are replaced by 0 and 10.
    const struct {
        Extended min, max;
        Extended wantMin, wantMax;
    } cases[] = {
        {3, 3, 2, 4},
        {3, 3 + 1e-12L, 2, 4 + 1e-12L},
        {5, -5, -5, 5},
        {-INFINITY, 1, 0, 10},
        {0, std::nanl(""), 0, 10},
    };
    for (const auto& c : cases) {
        TSliderModel m = ruler(c.min, c.max, c.min);
        EXPECT_EQ(m.Min, c.wantMin) << static_cast<double>(c.min);
        EXPECT_NEAR(static_cast<double>(m.Max), static_cast<double>(c.wantMax), 1e-15);
        // Both comparisons are false for NaN, so this also catches a broken start value that got
        // through.
        EXPECT_TRUE(m.Min <= m.Value && m.Value <= m.Max);
        m.MakeTicks(sevenPerChar);
        EXPECT_FALSE(m.Ticks.empty());
        EXPECT_GE(m.PointerX(), 0);
        EXPECT_LE(m.PointerX(), 200);
    }
}

TEST(SliderModel, DraggingThePointerSetsTheValueFromThePosition)
{
    TSliderModel m = ruler(0, 10, 5);
    m.MouseDown(100, 10); // on the pointer (x 85..115, y -2..26)
    ASSERT_TRUE(m.DraggingPointer());
    QStringList texts;
    // On a range of 0 to 10 a pixel is worth 0.05: x 120 gives 6.00 and x 199 gives 9.95. The
    // refused positions must leave the value alone.
    for (int x : {120, 50, 0, 200, -7, 250, 1, 199}) {
        const bool taken = m.MouseDrag(x, 10);
        texts << (taken ? m.ValueText() : QStringLiteral("-"));
    }
    // Only 0 < x < width counts; the text has no leading blank while dragging.
    EXPECT_EQ(texts, QStringList({"6.00", "2.50", "-", "-", "-", "-", "0.05", "9.95"}));
    EXPECT_EQ(m.Value, 9.95L);
    m.MouseUp();
    EXPECT_FALSE(m.DraggingPointer());
    EXPECT_FALSE(m.MouseDrag(100, 10));

    // Beside the pointer and above the lower third nothing is dragged.
    m.MouseDown(20, 10);
    EXPECT_FALSE(m.DraggingPointer());
    EXPECT_FALSE(m.DraggingRuler());
}

TEST(SliderModel, ZonesOfTheRulerAndItsCursors)
{
    TSliderModel m = ruler(0, 10, 5);
    // At y 30 the mouse is in the lower third, which is itself split in three across: 200 / 3 is
    // 66.7 and 400 / 3 is 133.3, hence the changes between 66 and 67 and between 133 and 134.
    EXPECT_EQ(m.HoverCursor(10, 30), TSliderModel::rcStretchLeft);
    EXPECT_EQ(m.HoverCursor(66, 30), TSliderModel::rcStretchLeft);
    EXPECT_EQ(m.HoverCursor(67, 30), TSliderModel::rcShift);
    EXPECT_EQ(m.HoverCursor(133, 30), TSliderModel::rcShift);
    EXPECT_EQ(m.HoverCursor(134, 30), TSliderModel::rcStretchRight);
    EXPECT_EQ(m.HoverCursor(100, 10), TSliderModel::rcHand);
    EXPECT_EQ(m.HoverCursor(85, 10), TSliderModel::rcDefault); // the left edge itself is outside
    EXPECT_EQ(m.HoverCursor(115, 10), TSliderModel::rcHand);
    EXPECT_EQ(m.HoverCursor(100, 26), TSliderModel::rcHand); // the lower third begins below 2 * 13
}

TEST(SliderModel, ShiftingTheRulerMovesTheRangeWithTheMouse)
{
    TSliderModel m = ruler(0, 10, 3);
    m.MouseDown(100, 30);
    ASSERT_EQ(m.DragZone(), TSliderModel::rcShift);
    // 20 pixels to the right are worth 20 * 0.05 = 1, so both ends drop by 1.
    EXPECT_FALSE(m.MouseDrag(120, 30)); // the value stays inside: no new text
    EXPECT_EQ(m.Min, -1);
    EXPECT_EQ(m.Max, 9);
    EXPECT_EQ(m.ValueText(), " 3.00");
    // Pulling the scale to the left carries Min past the value.
    EXPECT_TRUE(m.MouseDrag(1, 30));
    // From the press at 100 to x 1 is 99 pixels, or 4.95. The value 3 now lies below Min and is
    // carried along to it, which does write a new text.
    EXPECT_NEAR(static_cast<double>(m.Min), 4.95, 1e-12);
    EXPECT_EQ(m.ValueText(), "4.95");
    EXPECT_NEAR(static_cast<double>(m.Value), 4.95, 1e-15);
    m.MouseUp();
    // Two pulls to the right: Max passes the value.
    for (int i = 0; i < 2; ++i) {
        // Each pull covers 132 pixels, or 6.6. Max goes from 14.95 to 8.35, still above the value
        // 4.95, and then to 1.75, which takes the value down with it.
        m.MouseDown(67, 30);
        ASSERT_EQ(m.DragZone(), TSliderModel::rcShift);
        m.MouseDrag(199, 30);
        m.MouseUp();
    }
    EXPECT_NEAR(static_cast<double>(m.Max), 1.75, 1e-12);
    EXPECT_EQ(m.ValueText(), "1.75");
}

TEST(SliderModel, StretchingAnEndKeepsTheOtherAndTheValueInside)
{
    TSliderModel m = ruler(0, 10, 5);
    m.MouseDown(20, 30);
    ASSERT_EQ(m.DragZone(), TSliderModel::rcStretchLeft);
    EXPECT_FALSE(m.MouseDrag(40, 30));
    // The number under the mouse stays under it while Max stays fixed. The press at 20 holds 1; at
    // x 40 the distance to the right end shrinks from 180 to 160 pixels, so the width becomes
    // 11.25.
    EXPECT_EQ(m.Min, 10 - 180.0L / 160 * 10); // -1.25
    EXPECT_EQ(m.Max, 10);
    m.MouseUp();

    m.SetRange(false, 0, 10, 9.5L);
    m.MouseDown(180, 30);
    ASSERT_EQ(m.DragZone(), TSliderModel::rcStretchRight);
    // The press at 180 holds 9, which must now stand at 190 of the 200 pixels. That gives Max
    // 9.47, and the value 9.5 is pulled down to it.
    EXPECT_TRUE(m.MouseDrag(190, 30)); // Max = 180/190 * 10 < 9.5
    EXPECT_NEAR(static_cast<double>(m.Max), 1800.0 / 190, 1e-12);
    EXPECT_EQ(m.ValueText(), "9.47");
    EXPECT_FALSE(m.MouseDrag(90, 30)); // 190/90: wider again, the value stays
    EXPECT_NEAR(static_cast<double>(m.Max), 20.0, 1e-12);
}

TEST(SliderModel, StretchedRangeShowsTheDigitsItNeedsSoTheRunStillMoves)
{
    TSliderModel m = ruler(0, 0.12L, 0.06L);
    ASSERT_EQ(m.Decimals, 3);
    m.MouseDown(140, 30);
    // 0.12 * 140 / 199 is about 0.0844, a width that needs four decimals instead of three.
    m.MouseDrag(199, 30); // Max about 0.0844
    EXPECT_EQ(m.Decimals, 4);
    EXPECT_EQ(m.ValueText(), " 0.060"); // a range change alone writes no text
    m.MouseUp();
    m.SetSpeed(0); // 200 steps: 0.00042 a step
    // With three decimals 0.060 + 0.00042 would round back to 0.060, and since the value is the
    // number shown, the run would stand still.
    m.TimerStep();
    EXPECT_EQ(m.ValueText(), " 0.0604");
}

TEST(SliderModel, SpeedsSetIntervalAndStepsPerSweep)
{
    const int intervals[8] = {200, 100, 50, 50, 40, 20, 15, 10};
    const int steps[8] = {200, 200, 200, 100, 80, 80, 60, 40};
    TSliderModel m;
    EXPECT_EQ(m.Speed, 3);
    EXPECT_EQ(m.Interval, 50);
    EXPECT_EQ(m.StepsPerSweep, 100);
    for (int s = 0; s < 8; ++s) {
        m.SetSpeed(s);
        EXPECT_EQ(m.Interval, intervals[s]) << s;
        EXPECT_EQ(m.StepsPerSweep, steps[s]) << s;
    }
    // Speeds above 7 are cut to 7, the last entry of the tables.
    m.SetSpeed(12);
    EXPECT_EQ(m.Speed, 7);
}

TEST(SliderModel, AutomaticRunGoesBackAndForthBetweenTheEnds)
{
    TSliderModel m = ruler(0, 10, 9);
    m.SetSpeed(7); // a fortieth of the range a step
    QStringList texts;
    for (int i = 0; i < 7; ++i) {
        m.TimerStep();
        texts << m.ValueText();
    }
    // A step is 10 / 40 = 0.25. The end appears twice because the step that would pass it only
    // turns the direction.
    EXPECT_EQ(texts, QStringList({" 9.25", " 9.50", " 9.75", " 10.00", " 10.00", " 9.75", " 9.50"}));
    EXPECT_EQ(m.Direction, -1);

    m.SetRange(false, -5, 5, -4.5L); // the run keeps its direction: down
    texts.clear();
    for (int i = 0; i < 5; ++i) {
        m.TimerStep();
        texts << m.ValueText();
    }
    EXPECT_EQ(texts, QStringList({" -4.75", " -5.00", " -5.00", " -4.75", " -4.50"}));
    EXPECT_EQ(m.Direction, 1);
}

TEST(SliderModel, PressOnTheRulerStopsTheRunAndOriginalRestores)
{
    TSliderModel m = ruler(0, 10, 5);
    m.Running = true;
    // This spot is neither on the pointer nor in the lower third: a press stops the run even where
    // it drags nothing.
    m.MouseDown(5, 5);
    EXPECT_FALSE(m.Running);

    m.MouseDown(100, 30);
    // 40 pixels to the left raise the range to 2 to 12, so Restore has something to undo.
    m.MouseDrag(60, 30);
    m.MouseUp();
    ASSERT_NE(m.Min, 0);
    m.Restore();
    EXPECT_EQ(m.Min, 0);
    EXPECT_EQ(m.Max, 10);
    EXPECT_EQ(m.ValueText(), " 5.00");
}

TEST(SliderModel, TicksAreNiceAndLabelledWithTheSpacedMinus)
{
    TSliderModel m;
    m.SetRulerSize(300, 39);
    m.SetRange(true, -5, 5, 0);
    m.MakeTicks(sevenPerChar);
    QStringList labels;
    QList<int> xs, labelXs;
    for (const TSliderTick& t : m.Ticks) {
        labels << t.LabelText;
        xs << t.TickX;
        labelXs << t.LabelX;
    }
    EXPECT_EQ(labels, QStringList({"-  4", "-  2", "0", "2", "4"}));
    // A unit is 30 pixels wide, so -4 stands at 30. Its label has four characters, 28 pixels, and
    // starts half of that to the left, at 16; a 7 pixel label starts 3 to the left.
    EXPECT_EQ(xs, QList<int>({30, 90, 150, 210, 270}));
    EXPECT_EQ(labelXs, QList<int>({16, 76, 147, 207, 267}));

    // Labels never leave the ruler; 0 to 10 steps by 3 from 0.
    m.SetRange(true, 0.5L, 1.5L, 1);
    // Labels 40 pixels wide would stick out when centred on a tick close to an end.
    m.MakeTicks([](const QString&) { return 40; });
    ASSERT_FALSE(m.Ticks.empty());
    for (const TSliderTick& t : m.Ticks) {
        EXPECT_GE(t.LabelX, 0);
        EXPECT_LE(t.LabelX + t.LabelWidth, 300);
    }
    m.SetRange(true, 0, 10, 1);
    m.MakeTicks(sevenPerChar);
    labels.clear();
    for (const TSliderTick& t : m.Ticks)
        labels << t.LabelText;
    EXPECT_EQ(labels, QStringList({"0", "3", "6", "9"}));
}

// ---------------------------------------------------------------------------------

struct FrameFixture : ::testing::Test {
    void SetUp() override
    {
        frame.resize(666, 40);
        frame.show();
        // The tests use the size of PaintBox1, which is settled only once the window is laid out
        // and shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // Connected after the frame is set up, so the starting text is not recorded. QLineEdit
        // emits textChanged only when the text really differs.
        QObject::connect(frame.Edit1, &QLineEdit::textChanged, [this](const QString& t) {
            // The value the host reads in its handler is already the one shown.
            seen << t;
            seenValues << static_cast<double>(frame.Model().Value);
        });
    }
    TFrame1 frame;
    QStringList seen;
    QList<double> seenValues;
};

TEST_F(FrameFixture, StartsAtFiveOfZeroToTen)
{
    EXPECT_EQ(frame.Edit1->text(), " 5.00");
    EXPECT_EQ(frame.TrackBar1->value(), 3);
    EXPECT_EQ(frame.Timer1->interval(), 50);
    EXPECT_FALSE(frame.Timer1->isActive());
    EXPECT_FALSE(frame.SpeedButton1->isChecked());
    EXPECT_EQ(frame.SpeedButton2->toolTip(), "Origineel");
    EXPECT_EQ(frame.SpeedButton1->toolTip(), "Automaat");
    EXPECT_EQ(frame.TrackBar1->toolTip(), "Snelheid");
    EXPECT_EQ(frame.Label2->text(), "=");
    EXPECT_EQ(frame.Panel1->width(), 204);
    EXPECT_EQ(frame.Panel4->width(), 128);
    EXPECT_EQ(frame.Model().PointerX(), frame.PaintBox1->width() / 2);
}

TEST_F(FrameFixture, DraggingWithTheMouseTellsTheHostEveryValue)
{
    QWidget* box = frame.PaintBox1;
    const int w = box->width();
    const int axisY = box->height() / 3;
    const QPoint pointer(frame.Model().PointerX(), axisY - 3);
    QTest::mousePress(box, Qt::LeftButton, {}, pointer);
    EXPECT_TRUE(frame.Model().DraggingPointer());
    QTest::mouseMove(box, QPoint(w / 4, axisY));
    QTest::mouseMove(box, QPoint(w / 10, axisY));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(w / 10, axisY));
    // The expected texts use the same whole pixel positions as the moves: w / 4 is an integer
    // division, so the quarter need not be exactly 2.50.
    const QString quarter = FixedText(10.0L * (w / 4) / w, 2);
    const QString tenth = FixedText(10.0L * (w / 10) / w, 2);
    EXPECT_EQ(seen, QStringList({quarter, tenth}));
    EXPECT_EQ(seenValues.last(), static_cast<double>(frame.Model().Value));
    EXPECT_FALSE(frame.Model().DraggingPointer());

    // A shift of the scale that leaves the value inside writes nothing.
    seen.clear();
    // Two pixels above the bottom is inside the lower third, and the middle of the width is the
    // zone that shifts.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(w / 2, box->height() - 2));
    QTest::mouseMove(box, QPoint(w / 2 + 10, box->height() - 2));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(w / 2 + 10, box->height() - 2));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_LT(frame.Model().Min, 0);
}

TEST_F(FrameFixture, AutomaticRunsOnItsTimerUntilTheRulerIsPressed)
{
    frame.TrackBar1->setValue(7);
    EXPECT_EQ(frame.Timer1->interval(), 10);
    // The new range writes the edit field, so the record is cleared after it.
    frame.SetRange(true, 0, 10, 9.5L);
    seen.clear();
    QTest::mouseClick(frame.SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(frame.SpeedButton1->isChecked());
    EXPECT_TRUE(frame.Timer1->isActive());
    // Calling the timer's handler by hand gives an exact number of steps, whatever the speed of
    // the machine.
    frame.Timer1->stop(); // the test is the clock
    for (int i = 0; i < 4; ++i)
        frame.Timer1Timer();
    // Four steps give three texts: the turning step writes 10.00 again, which is no change to the
    // edit field.
    EXPECT_EQ(seen, QStringList({" 9.75", " 10.00", " 9.75"})); // the turn repeats no text
    // Started again so that the press below has a running timer to stop.
    frame.Timer1->start();

    QTest::mousePress(frame.PaintBox1, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(frame.Timer1->isActive());
    EXPECT_FALSE(frame.SpeedButton1->isChecked());

    // "Origineel" brings back the range and value given by SetRange.
    frame.Model().Min = -20;
    frame.SpeedButton2Click();
    EXPECT_EQ(frame.Model().Min, 0);
    EXPECT_EQ(frame.Edit1->text(), " 9.50");
}

TEST_F(FrameFixture, RulerPictureShowsPointerAndTicks)
{
    frame.Label1->setText("a");
    frame.SetRange(true, -5, 5, 2);
    const QImage& img = frame.BackBuffer();
    ASSERT_EQ(img.size(), frame.PaintBox1->size());
    const int x = frame.Model().PointerX();
    const int axisY = frame.Model().AxisY();
    // The pointer stands at 7/10 of the width, well away from x 3, where the background is sampled
    // below.
    EXPECT_EQ(QColor(img.pixel(x, axisY - 7)), QColor(Qt::yellow));
    EXPECT_EQ(QColor(img.pixel(x, axisY)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(3, axisY - 8)), QColor(Qt::cyan));
    KeepPicture(frame.grab(), QStringLiteral("tables_sliderframe.png"));
}

} // namespace
