/*
 * Tests the trigonometry topic at two levels: first the model functions that turn steps, mouse
 * points and angles into numbers and texts, then a Tgonioform driven by its buttons, keys and
 * mouse. One step is 5 degrees, so a full turn has 72. The window tests share the global AngleStep
 * with the window: they set it directly, then call teken or volgendestap to make the window act on
 * it. The decimal separator is global too, so a guard object sets the comma and restores the
 * earlier one.
 */
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/windowsize.h"
#include "../support/topicprint.h"
#include "formula/globals.h"
#include "formula/painting.h"
#include "plotting/plotview.h"
#include "topics/gonio.h"
#include "topics/goniomodel.h"
#include "shell/topicform.h"
#include "tests/support/runkeys.h"

namespace {

// Holds the decimal comma for as long as the object lives. The old separator is saved before the
// constructor body overwrites it, and the destructor restores it even when a failed ASSERT leaves
// the test early.
class Separator {
public:
    Separator() : saved_(DecimalSeparator()) { SetDecimalSeparator(','); }
    ~Separator() { SetDecimalSeparator(saved_); }

private:
    QChar saved_;
};

TEST(GonioModel, StepsWrapIntoTheRange)
{
    struct TCase {
        int step;
        bool symmetric;
        int normalised, next;
    };
    // Steps run from 0 to 71, or from -36 to 35 when symmetric. The next step is not the
    // normalised step plus one: 40 normalises to 40 - 72 = -32, but its next step is -36, because
    // 41 lies past the top and falls back to the lowest step.
    const TCase cases[] = {{71, false, 71, 0}, {0, false, 0, 1}, {-1, false, 71, 0}, {35, true, 35, -36},
        {-36, true, -36, -35}, {40, true, -32, -36}, {-37, true, 35, -36}};
    for (const TCase& c : cases) {
        EXPECT_EQ(NormaliseAngleStep(c.step, c.symmetric), c.normalised) << c.step;
        EXPECT_EQ(NextAngleStep(c.step, c.symmetric), c.next) << c.step;
    }
}

TEST(GonioModel, PointsOnTheRingAndTheAxis)
{
    // Centre (100, 200) and radius 80, so the ring that takes clicks lies between 40 and 120
    // pixels from the centre. The graph's axis runs from x = 300 to 800. Screen y grows downwards,
    // so a point above the centre has a smaller y and a positive angle.
    const TGonioGeometry g{100, 200, 80, 300, 800, false};
    struct TCase {
        int x, y;
        bool hit;
        int count;
    };
    const TCase cases[] = {
        {100, 200, false, 0},                  // the centre itself
        {139, 200, false, 0},                  // inside half the radius
        {221, 200, false, 0},                  // beyond 1.5 r
        {180, 200, true, 0},                   // 0 degrees
        {157, 143, true, 9},                   // 45 degrees
        {157, 257, true, 63},                  // below the centre: 315
        {100, 120, true, 18},                  // 90 degrees
    };
    for (const TCase& c : cases) {
        int count = -99;
        EXPECT_EQ(CirkelPunt(g, c.x, c.y, count), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(count, c.count) << c.x << "," << c.y;
        }
    }
    TGonioGeometry sym = g;
    // The same point at 315 degrees is step 63, which the symmetric range turns into 63 - 72 = -9.
    sym.Symmetric = true;
    int count = 0;
    ASSERT_TRUE(CirkelPunt(sym, 157, 257, count));
    EXPECT_EQ(count, -9);

    // (550 - 300) / (800 - 300) is one half, and half of 72 steps is 36. Five pixels off the axis
    // still counts as a hit, thirty does not.
    ASSERT_TRUE(AsPunt(g, 550, 205, count));
    EXPECT_EQ(count, 36); // halfway along the axis
    EXPECT_FALSE(AsPunt(g, 550, 230, count)); // too far from the axis
    EXPECT_FALSE(AsPunt(g, 250, 200, count)); // left of the graph
    TGonioGeometry narrow = g;
    narrow.Width = 300; // no room for the graph: no division by zero
    EXPECT_FALSE(AsPunt(narrow, 301, 200, count));
}

TEST(GonioModel, TableTexts)
{
    Separator comma;
    EXPECT_EQ(AngleDegreesText(9), QStringLiteral("45°"));
    EXPECT_EQ(AngleRadiansText(9), "0,7854");
    EXPECT_EQ(AngleValueText(9, TGonioFunction::Sine), "0,7071");
    EXPECT_EQ(AngleRadiansText(18), QString(PiLetter) + "/2");
    // The tangent has no value at 90, -90 and 270 degrees, so the cell stays empty instead of
    // showing a huge number.
    EXPECT_EQ(AngleValueText(18, TGonioFunction::Tangent), "");
    EXPECT_EQ(AngleValueText(-18, TGonioFunction::Tangent), "");
    EXPECT_EQ(AngleValueText(54, TGonioFunction::Tangent), "");
    EXPECT_EQ(AngleRadiansText(-36), "-" + QString(PiLetter));
    EXPECT_EQ(AngleRadiansText(72), "2" + QString(PiLetter));
    EXPECT_EQ(AngleValueText(-9, TGonioFunction::Sine), "- 0,7071");
    EXPECT_EQ(AngleValueText(36, TGonioFunction::Sine), "0,0000"); // not "- 0,0000"
    EXPECT_EQ(AngleValueText(18, TGonioFunction::Cosine), "0,0000");
    // In doubles sin 360°, cos 270° and tan 180° are tiny negative numbers.
    EXPECT_EQ(AngleValueText(72, TGonioFunction::Sine), "0,0000");
    EXPECT_EQ(AngleValueText(54, TGonioFunction::Cosine), "0,0000");
    EXPECT_EQ(AngleValueText(36, TGonioFunction::Tangent), "0,0000");
    EXPECT_EQ(AngleValueText(17, TGonioFunction::Tangent), "11,4301");

    const QString pi(PiLetter);
    // The last argument decides the order in which the pieces are joined: 270 degrees gives "3/2"
    // before pi when it is true, and the same pieces from back to front when it is false.
    EXPECT_EQ(RadianLabel(270, false, false, true), "3/2" + pi);
    EXPECT_EQ(RadianLabel(270, false, false, false), pi + "2/3");
    EXPECT_EQ(RadianLabel(-90, true, true, false), pi + "-/2");
    EXPECT_EQ(RadianLabel(90, true, false, false), "2/" + pi);
    EXPECT_EQ(RadianLabel(0, false, true, true), "");
}

// A test's window is a local of the test body, so it is destroyed before these members and lives
// entirely under the comma and the profile set here.
class GonioWindow : public ::testing::Test {
protected:
    void SetUp() override { scope.profile.left_to_right = true; }
    std::unique_ptr<Tgonioform> Open() { return OpenAt800x600<Tgonioform>(); }
    TProfileScope scope;
    Separator comma;
};

TEST_F(GonioWindow, OpeningSteppingAndTheUnits)
{
    // A value left over from earlier use: opening the window must put the angle back to 0.
    AngleStep = 20;
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "GONIO : SINUS");
    EXPECT_TRUE(w->SpeedButton3->isChecked());
    EXPECT_EQ(w->Run->Speed(), TRunSpeed::Fast);
    EXPECT_EQ(AngleStep, 0);
    EXPECT_EQ(w->TableText(0), QStringLiteral("0°"));
    EXPECT_EQ(w->TableText(1), "0,0000");
    EXPECT_EQ(w->TableText(2), "0,0000");
    EXPECT_GE(w->Radius(), 1);
    KeepPicture(w->grab(), "gonio-opening.png");

    AngleStep = 71;
    w->volgendestap();
    EXPECT_EQ(AngleStep, 0);
    w->radiobutton2->click();
    AngleStep = 35;
    // From 35 (175 degrees) the symmetric range goes on at -36 (-180 degrees), so the radian
    // column shows minus pi.
    w->volgendestap();
    EXPECT_EQ(AngleStep, -36);
    EXPECT_EQ(w->TableText(1), "-" + QString(PiLetter));
    AngleStep = 9;
    // Choosing another function keeps the angle: step 9 is 45 degrees, whose tangent is 1.
    w->RadioGroup2->button(2)->click();
    EXPECT_EQ(w->windowTitle(), "GONIO : TANGENS");
    EXPECT_EQ(w->TableText(2), "1,0000");
    AngleStep = 18;
    w->teken();
    EXPECT_EQ(w->TableText(2), "");
    KeepPicture(w->grab(), "gonio-tangent-90.png");
    AngleStep = -13;
    w->teken(); // the tangent far off near -90 degrees stays drawable
    KeepPicture(w->grab(), "gonio-tangent-65.png");

    // Radians while running: the run stops and the angle is 0 again.
    w->Startbutton->click();
    ASSERT_TRUE(w->Run->Running());
    w->RadioGroup1->button(0)->click();
    EXPECT_FALSE(w->Run->Running());
    EXPECT_EQ(AngleStep, 0);
    EXPECT_TRUE(w->radiobutton1->text().contains(PiLetter));
    AngleStep = 9;
    w->teken();
    KeepPicture(w->grab(), "gonio-radians.png");
}

TEST_F(GonioWindow, KeysAndTheMouse)
{
    auto w = Open();
    // Idle: keys do nothing.
    QTest::keyClick(w.get(), '1');
    EXPECT_EQ(w->Run->Speed(), TRunSpeed::Fast);
    EXPECT_FALSE(w->Run->Running());
    // Running at "Stap": "," is swallowed, Esc stops.
    w->SpeedButton0->click();
    w->Startbutton->click();
    ASSERT_TRUE(w->Run->Running());
    QTest::keyClick(w.get(), ',');
    EXPECT_EQ(w->Run->Speed(), TRunSpeed::Step);
    EXPECT_TRUE(w->Run->Running());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->Run->Running());

    // Taken from the window, because the circle's place and size belong to its layout; the clicks
    // below are all relative to it.
    const TGonioGeometry g = w->Geometry();
    AngleStep = 5;
    w->teken();
    const auto press = [&](int x, int y) {
        QTest::mousePress(w->PaintBox1, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, {}, QPoint(x, y));
    };
    press(g.Cx, g.Cy);
    press(g.Cx + g.R / 2, g.Cy);
    // R * 3 / 2 rounds down for an odd R, so the extra pixel is needed to land beyond one and a
    // half times the radius.
    press(g.Cx, g.Cy - g.R * 3 / 2 - 1);
    EXPECT_EQ(AngleStep, 5);
    press(g.Cx, g.Cy - g.R); // on the circle at 90 degrees
    EXPECT_EQ(AngleStep, 18);
    // A third of 72 steps is 24. The integer division can fall a fraction of a pixel short, which
    // must not cost a step.
    press(g.X0 + (g.Width - g.X0) / 3, g.Cy); // a third along the axis
    EXPECT_EQ(AngleStep, 24);
}

} // namespace

// "Printer" prints the picture alone, not the window around it.
TEST_F(GonioWindow, PrinterPrintsThePicture)
{
    auto w = Open();
    QImage printed;
    const auto previous = PicturePrinter();
    // The replacement printer refers to the local image, so the previous one has to be put back
    // before this test ends.
    PicturePrinter() = [&printed](const QImage& image) { printed = image; };
    w->PrintWindow();
    PicturePrinter() = previous;
    EXPECT_FALSE(printed.isNull());
    EXPECT_EQ(printed, w->PaintBox1->Picture(false));
    EXPECT_NE(printed.size(), w->size()) << "not the window around it";
    ExpectPrintedAsPlaced(FollowPrintout(printed)); // and so on paper
}

// Closing the active window while the angle runs: the run controller, a child, is torn
// down after the window's own fields and must not call back into them.
TEST_F(GonioWindow, ClosingTheActiveWindowInTheMiddleOfARunIsSafe)
{
    auto w = Open();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Startbutton->click();
    ASSERT_TRUE(w->Run->Running());
    // Destroys the window with the run still going. Nothing is checked afterwards: the test passes
    // when the teardown itself does not crash.
    w.reset();
}

TEST_F(GonioWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    auto w = Open();
    CheckRunKeys(*w, *w->Run, [&] { w->Startbutton->click(); });
}
