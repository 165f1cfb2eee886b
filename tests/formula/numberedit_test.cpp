/*
 * Drives a number field through its setters, simulated keys and spin buttons, and checks the text,
 * parsed value, correctness flag, background colour and change signal that result. Each fixture
 * test starts with a new field and a decimal comma. The separator is shared by the whole program,
 * so the fixture sets the point again afterwards. The last test checks the plain number formatting
 * without a field and has to switch the separator itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/platform.h"
#include "tests/support/fakedesktop.h"

namespace {

constexpr long double Pi = 3.14159265358979323846264338327950288L;

// Counts beeps instead of sounding them. It is never passed to the field: having one alive is
// enough to receive the beeps, so a test must declare it before sending keys.
struct FakeBeeper : TFakeDesktop {
    int beeps = 0;
    void Beep() override { ++beeps; }
};

class NumberEdit : public ::testing::Test {
protected:
    // The field is a member and is constructed before this runs, so the tests rely on the
    // separator being looked up when text is read or written, not when the field is made.
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { SetDecimalSeparator('.'); }
    tnumberedit field;
};

TEST_F(NumberEdit, NumbersAndExpressions)
{
    const struct {
        char sep;
        const char* text;
        long double value;
        // plain means a number literal and not an expression: "1/4" is correct but not plain. The
        // texts 1e11 and -2e10 deliver their value although both flags are false, so a usable
        // value does not prove that the field is correct.
        bool correct, plain;
    } cases[] = {
        {',', "2,5", 2.5L, true, true},
        {',', "2.5", 2.5L, true, true},
        {'.', "2.5", 2.5L, true, true},
        {'.', "2,5", 2.5L, true, true},
        {',', " 1 2 ", 12, true, true},
        {',', "-0,75", -0.75L, true, true},
        {',', "1E5", 1e5L, true, true},
        {',', "1/4", 0.25L, true, false},
        {',', "2p", 2 * Pi, true, false},
        {',', "p/2", Pi / 2, true, false},
        {',', "2,5/5", 0.5L, true, false},
        {',', "1e11", 1e11L, false, false},
        {',', "-2e10", -2e10L, false, false},
        {',', "1/0", NoValue, false, false},
        {',', "2+", NoValue, false, false},
        {',', "abc", NoValue, false, false},
    };
    for (const auto& c : cases) {
        // Overrides the comma from SetUp for this case only. One field serves all cases, so a flag
        // or colour left over from the previous text would show up as a failure.
        SetDecimalSeparator(c.sep);
        field.SetExpressionText(c.text);
        EXPECT_EQ(field.correct, c.correct) << c.text;
        EXPECT_EQ(field.IsPlainNumber(), c.plain) << c.text;
        // NoValue is a marker and has to match exactly. Other values may differ by 1e-12 of their
        // size, which is 0.1 for 1e11.
        if (c.value == NoValue)
            EXPECT_EQ(field.value, NoValue) << c.text;
        else
            EXPECT_NEAR(double(field.value), double(c.value), 1e-12 * std::fabs(double(c.value)) + 1e-15) << c.text;
        EXPECT_EQ(field.palette().color(QPalette::Base), c.correct ? QColor(Qt::white) : QColor(Qt::red)) << c.text;
    }
}

TEST_F(NumberEdit, TwoPiIsExact)
{
    field.SetExpressionText("2p");
    // Much tighter than the table above, which allows about 6e-12 here. Neighbouring doubles near
    // 6.28 lie about 8.9e-16 apart, so at most one such step is accepted.
    EXPECT_NEAR(double(field.value), 6.283185307179586, 1e-15);
}

TEST_F(NumberEdit, EmptyTextIsCorrectOnlyWhenAllowedAndKeepsTheValue)
{
    // The 3 has to be there first: an empty or blank text leaves the last value standing and
    // changes only the flag.
    field.SetExpressionText("3");
    field.SetExpressionText("");
    EXPECT_FALSE(field.correct);
    EXPECT_EQ(field.value, 3);
    field.SetExpressionText("    ");
    EXPECT_TRUE(field.IsBlank());
    EXPECT_FALSE(field.correct);
    field.setKanleeg(true); // re-evaluates
    EXPECT_TRUE(field.correct);
    EXPECT_EQ(field.value, 3);
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(NumberEdit, WhichSettersRaiseOnChange)
{
    // The spy's count runs on through the whole test, so each expected number includes the signals
    // before it.
    QSignalSpy spy(&field, &tnumberedit::OnChange);
    field.SetNumberText(1.5);
    EXPECT_EQ(field.text(), "1,5");
    EXPECT_EQ(spy.count(), 1);
    field.SetExpressionText("2/3");
    EXPECT_EQ(spy.count(), 2);
    // AssignValue and SetFixedValue write text and value silently, so the count stays at 2 after
    // both.
    field.AssignValue(0.25);
    EXPECT_EQ(field.text(), "0,25");
    EXPECT_EQ(field.value, 0.25L);
    // The 3 is a maximum number of decimals: trailing zeros go, giving "2,5" and not "2,500".
    field.SetFixedValue(3, 2.5);
    EXPECT_EQ(field.text(), "2,5");
    EXPECT_EQ(spy.count(), 2);

    field.automatic = true;
    field.SetExpressionText("7");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(field.value, 7); // the setter still evaluates
    field.automatic = false;

    // Disabling the field silences the signal just as automatic does, while text and value are
    // still updated.
    field.setEnabled(false);
    field.SetNumberText(8);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(field.value, 8);
    field.setEnabled(true);

    // One typed character gives one signal, now that neither automatic nor the disabled state
    // holds it back.
    QTest::keyClicks(&field, "1");
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(NumberEdit, AssignAndFixedValueMakeTheFieldCorrect)
{
    field.SetExpressionText("fout");
    ASSERT_FALSE(field.correct);
    // 1.125 is an exact half in binary, so "-1,13" shows rounding away from zero. This setter puts
    // no blank behind the minus.
    field.SetFixedValue(2, -1.125);
    EXPECT_TRUE(field.correct);
    EXPECT_EQ(field.text(), "-1,13");
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(Qt::white));
    field.SetFixedValue(4, 3);
    EXPECT_EQ(field.text(), "3");
}

TEST_F(NumberEdit, StepFollowsTheCaret)
{
    const struct {
        const char* text;
        // In a text with a separator the digit before the caret steps: "12,5" with caret 1 changes
        // by 10, and caret 0 counts as 1. In a whole number it is the digit behind the caret:
        // "125" changes by 100 at caret 0, by 1 at caret 2 and by 0,1 at the end.
        int caret;
        int direction;
        const char* expected;
        // When digits or a minus are added in front, the caret keeps its distance from the end of
        // the text: "9,5" with caret 1 becomes "10,5" with caret 2, still behind the units.
        int caretAfter;
    } cases[] = {
        {"12,5", 4, +1, "12,6", 4},
        {"12,5", 1, +1, "22,5", 1},
        {"12,5", 0, +1, "22,5", 1},
        {"12,5", 2, +1, "13,5", 2},
        {"12,5", 3, +1, "13,5", 3},
        {"12,5", 4, -1, "12,4", 4},
        {"9,5", 1, +1, "10,5", 2},
        {"0,05", 4, +1, "0,06", 4},
        {"0,05", 3, -1, "-0,05", 4},
        {"125", 3, +1, "125,1", 4},
        {"125", 2, +1, "126", 2},
        {"125", 0, +1, "225", 0},
        {"125", 1, -1, "115", 1},
        {"- 125", 5, +1, "- 124,9", 6},
        {"- 125", 2, +1, "-25", 0}, // a whole number keeps its general form
    };
    for (const auto& c : cases) {
        field.SetExpressionText(c.text);
        // Must follow the text, because QLineEdit accepts no position beyond its current contents.
        field.setCursorPosition(c.caret);
        if (c.direction > 0)
            QTest::keyClick(&field, Qt::Key_Up);
        else
            QTest::keyClick(&field, Qt::Key_Down);
        EXPECT_EQ(field.text(), c.expected) << c.text << " caret " << c.caret;
        EXPECT_EQ(field.cursorPosition(), c.caretAfter) << c.text << " caret " << c.caret;
        EXPECT_TRUE(field.correct) << c.text;
    }
}

TEST_F(NumberEdit, FixedIncrementExpressionsAndWrongTexts)
{
    QSignalSpy spy(&field, &tnumberedit::OnChange);
    field.SetIncrement(0.1);
    field.SetExpressionText("3");
    field.StepUp();
    EXPECT_EQ(field.text(), "3,1");
    // Zero ends the fixed step. With 0.1 still set, the 1/4 below would become 0,35 and not 1,25.
    field.SetIncrement(0);

    field.SetExpressionText("1/4");
    field.StepUp(); // an expression steps by 1 and becomes its number
    EXPECT_EQ(field.text(), "1,25");

    field.SetExpressionText("1/0");
    // Taken after the text is set, so only a signal from the step itself could change the count.
    const int before = spy.count();
    field.StepUp();
    EXPECT_EQ(field.text(), "1/0");
    EXPECT_EQ(spy.count(), before);

    // One OnChange per step.
    field.SetExpressionText("5");
    const int atFive = spy.count();
    field.StepUp();
    EXPECT_EQ(spy.count(), atFive + 1);
}

TEST_F(NumberEdit, ProbabilityModeStepsShrinkNearOne)
{
    field.kans = true;
    field.SetNumberText(0.5);
    QStringList ups;
    // Sixteen steps cross both changes of size: four of 0.1 up to 0,9, five of 0.01 up to 0,95,
    // then seven of 0.001.
    for (int i = 0; i < 16; ++i) {
        field.StepUp();
        ups << field.text();
    }
    EXPECT_EQ(ups, QStringList({"0,6", "0,7", "0,8", "0,9", "0,91", "0,92", "0,93", "0,94", "0,95", "0,951",
                       "0,952", "0,953", "0,954", "0,955", "0,956", "0,957"}));
    field.SetNumberText(0.995);
    // Created after SetNumberText, which raises a signal of its own. The refused step must raise
    // none.
    QSignalSpy spy(&field, &tnumberedit::OnChange);
    field.StepUp();
    EXPECT_EQ(field.text(), "0,995");
    EXPECT_EQ(spy.count(), 0);

    // Downwards the step shrinks at 0,1, from 0.1 to 0.01.
    field.SetNumberText(0.2);
    QStringList downs;
    for (int i = 0; i < 4; ++i) {
        field.StepDown();
        downs << field.text();
    }
    EXPECT_EQ(downs, QStringList({"0,1", "0,09", "0,08", "0,07"}));
    field.SetNumberText(0.0015);
    field.StepDown();
    EXPECT_EQ(field.text(), "0,0015");
}

TEST_F(NumberEdit, TypedCharacters)
{
    FakeBeeper beeper;
    field.setFocus();
    // The typed point is entered as the current separator.
    QTest::keyClicks(&field, "1.5");
    EXPECT_EQ(field.text(), "1,5");
    QTest::keyClicks(&field, "a*x");
    EXPECT_EQ(field.text(), "1,5");
    EXPECT_EQ(beeper.beeps, 3);
    field.clear();
    QTest::keyClicks(&field, "2P");
    EXPECT_EQ(field.text(), "2p");
    // Control with P also enters a p, where a plain shortcut would leave the text alone.
    QTest::keyClick(&field, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(field.text(), "2pp");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "2p");
    EXPECT_NEAR(double(field.value), 2 * double(Pi), 1e-15);
}

TEST_F(NumberEdit, EditorDisabledStillStepsAndReadOnlyBeeps)
{
    FakeBeeper beeper;
    field.SetExpressionText("4");
    field.setEditorEnabled(false);
    // Puts the caret behind the 4, so that Backspace has something to delete and its refusal means
    // something.
    field.setCursorPosition(1);
    QTest::keyClicks(&field, "7.");
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), "4");
    EXPECT_EQ(beeper.beeps, 3);
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_X, Qt::ControlModifier); // cut refused
    EXPECT_EQ(field.text(), "4");
    // Makes the units step. With the caret behind the 4 the result would be 4,1.
    field.setCursorPosition(0);
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.text(), "5");

    // Editing is allowed again, so the refusal below comes from the read-only state alone.
    field.setEditorEnabled(true);
    field.setReadOnly(true);
    field.StepUp();
    EXPECT_EQ(field.text(), "5");
    // Since the count of 3, the cut, the accepted step and the refused step together have added
    // one beep.
    EXPECT_EQ(beeper.beeps, 4);
}

TEST_F(NumberEdit, SpinButtonsStepAndSitAtTheRightEdge)
{
    field.setTospin(true);
    field.resize(100, field.height());
    field.show();
    field.SetExpressionText("2");
    field.setCursorPosition(0);
    QTest::mouseClick(field.UpButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), "3");
    QTest::mouseClick(field.DownButton(), Qt::LeftButton);
    QTest::mouseClick(field.DownButton(), Qt::LeftButton);
    EXPECT_EQ(field.text(), "1");
    const QWidget* spin = field.UpButton()->parentWidget();
    EXPECT_EQ(spin->geometry(), QRect(85, 0, 15, field.height()));
    // The right margin equals the width of the buttons, which keeps the text from running
    // underneath them.
    EXPECT_EQ(field.textMargins().right(), 15);
}

TEST(FormatNumber, SevenSignificantPlaces)
{
    SetDecimalSeparator(',');
    const struct {
        long double x;
        // The number of decimals shrinks as the number grows: 3.14159265 keeps five, 1234.5678 two
        // and 12345.678 none.
        const char* text;
    } cases[] = {
        {0, "0"},
        {4e-12L, "0"},
        {4.9e-12L, "0"}, // either side of the zero threshold 5e-12
        {6e-12L, "6E-12"},
        {1e-11L, "1E-11"},
        {2.0000001L, "2"},
        {-2.5L, "- 2,5"},
        {0.3L, "0,3"},
        {2.0L / 3, "0,66667"},
        {1.0L / 30, "0,0333333"},
        {12345.678L, "12346"},
        {-98765.4L, "- 98765"},
        {1234.5678L, "1234,57"},
        {3.14159265L, "3,14159"},
        {100, "100"},
        {1e20L, "1E20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatNumber(c.x), c.text) << double(c.x);
    // Also leaves the point in place for later tests, since no fixture does it here.
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatNumber(-0.125L), "- 0.125");
}

} // namespace
