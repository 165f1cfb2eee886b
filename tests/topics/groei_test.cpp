/*
 * Tests the exponential growth topic: the model functions that give the percentage, the box and
 * the steps of the graph, and the Tgroeiform window built on them. In the window tests a change to
 * a number field goes straight through to the formula, the percentage label, the coloured box and
 * the group title, with no separate confirmation. The axes kept in the global GrowthAxes and the
 * decimal separator outlive a window, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/windowsize.h"
#include "../support/topicprint.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "samplecases.h"
#include "topics/groei.h"
#include "topics/growthmodel.h"
#include "topics/topicaxes.h"
#include "shell/topicform.h"

namespace {

class GrowthWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
        // Opening a window fills GrowthAxes. Clearing it before and after each test makes every
        // window start from the default view instead of the one the previous test left.
        GrowthAxes.reset();
    }
    void TearDown() override
    {
        GrowthAxes.reset();
        SetDecimalSeparator(savedSeparator_);
    }
    std::unique_ptr<Tgroeiform> Open() { return OpenAt800x600<Tgroeiform>(); }
    // Runs of spaces are reduced to one, so the expected texts don't depend on the exact spacing
    // of the formula. A formula without a text gives "?".
    static std::string Text(const Tformule* f) { return f->FormulaText().value_or("?").simplified().toStdString(); }
    TProfileScope scope;
    QChar savedSeparator_;
};

TEST(GrowthModel, PercentAndBox)
{
    struct TCase {
        const char* text;
        bool plain;
        double factor;
        const char* percent;
        TColor colour;
        const char* caption;
    };
    // The percentage is the distance of the factor from 1, without a sign: 0,85 gives 15 and the
    // colour and caption tell that it is a decrease. For a plain number the decimals follow the
    // typed text: 1,255 has three, two of which move in front of the comma, so 25,5 remains.
    const TCase cases[] = {
        {"1,2", true, 1.2, " 20 %", clLime, "Toename in %"},
        {"0,85", true, 0.85, " 15 %", clRed, "Afname in %"},
        {"1", true, 1, " 0 %", clWhite, "Constant"},
        {"1,255", true, 1.255, " 25,5 %", clLime, "Toename in %"},
        {"6/5", false, 1.2, " 20 %", clLime, "Toename in %"}, // an expression: no decimals
    };
    // This test has no fixture, so it saves and restores the separator itself.
    const QChar saved = DecimalSeparator();
    SetDecimalSeparator(',');
    for (const TCase& c : cases) {
        EXPECT_EQ(GrowthPercentText(c.text, c.plain, c.factor).toStdString(), c.percent) << c.text;
        EXPECT_EQ(GrowthBoxState(c.factor).Colour, c.colour) << c.text;
        EXPECT_EQ(GrowthBoxState(c.factor).Caption.toStdString(), c.caption) << c.text;
    }
    SetDecimalSeparator(saved);
}

// The steps' ends are evaluated a lot at a time; each step is bit for bit what one
// evaluation per end gives, and the same steps are kept.
TEST(GrowthModel, StepsEqualOneEvaluationPerEnd)
{
    for (const TSampleCase& c : SampleCases()) {
        auto f = SampleFormula(c);
        for (const bool positive : {false, true}) {
            SCOPED_TRACE(c.text);
            // The left bound -3.5 is truncated towards zero, so the first step starts at -3, or at
            // 0 when only the positive side is wanted. The last step runs from 3 to 4.
            const auto steps = GrowthSteps(*f, -3.5L, 4, 1e9L, positive);
            size_t k = 0;
            for (Extended x = positive ? 0 : -3; x < 4; x += 1) {
                bool d0 = false, d1 = false;
                const Extended y0 = EvaluateFunction(*f, d0, x), y1 = EvaluateFunction(*f, d1, x + 1);
                // A step is left out when the function is undefined at either end, or when neither
                // end lies below the top of the view. One end below the top is enough to keep it.
                if (!d0 || !d1 || !(y0 < 1e9L || y1 < 1e9L))
                    continue;
                // Stops before a read past the end when the model kept too few steps; the
                // comparison of k with the size after the loop catches too many.
                ASSERT_LT(k, steps.size());
                // Comparing bits is stricter than ==, which takes 0 and -0 for equal.
                EXPECT_TRUE(SameBits(steps[k].X, x) && SameBits(steps[k].Y0, y0) && SameBits(steps[k].Y1, y1));
                ++k;
            }
            EXPECT_EQ(k, steps.size());
        }
    }
}

TEST_F(GrowthWindow, DefaultProfileAndTheFields)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), CaptionPrefix + "Groeigrafiek");
    EXPECT_EQ(Text(w->formule1), "h = 2*(1,2) ^(t)");
    EXPECT_EQ(w->Label4->text(), " 20 %");
    EXPECT_EQ(w->BoxColour(), clLime);
    EXPECT_EQ(w->IncreaseGroup->title(), "Toename in %");
    EXPECT_FALSE(w->numberedit1->isVisible()); // the middle group starts off
    const t_assen& axes = *w->Document->Axes;
    EXPECT_NEAR(double(axes.XMin), -0.5, 1e-12);
    EXPECT_EQ(axes.XMax, 5);
    EXPECT_EQ(axes.YMin, -2);
    // The view must reach above h at t = 4, which is 2 * 1,2^4 = 4,1472.
    EXPECT_GT(axes.YMax, 2 * 1.2 * 1.2 * 1.2 * 1.2);
    ASSERT_NE(GrowthAxes, nullptr);

    w->numberedit2->SetExpressionText("0,85");
    EXPECT_EQ(w->Label4->text(), " 15 %");
    EXPECT_EQ(w->BoxColour(), clRed);
    EXPECT_EQ(w->IncreaseGroup->title(), "Afname in %");
    w->numberedit2->SetExpressionText("1");
    EXPECT_EQ(w->IncreaseGroup->title(), "Constant");
    EXPECT_EQ(w->BoxColour(), clWhite);
    EXPECT_EQ(w->Label4->text(), " 0 %");
    w->numberedit2->SetExpressionText("1,255");
    EXPECT_EQ(w->Label4->text(), " 25,5 %");

    // The expression is worth -3, and the window replaces a negative start amount by 0. The growth
    // factor gets the same treatment below.
    w->numberedit1->SetExpressionText("0-3");
    EXPECT_EQ(w->numberedit1->value, 0);
    w->numberedit2->SetExpressionText("0-2");
    EXPECT_EQ(w->numberedit2->value, 0);
    w->numberedit1->SetExpressionText("2p");
    // The typed p turns up as the pi sign in the formula's own tree, so the expression itself is
    // passed on and not just its value.
    EXPECT_TRUE(w->formule1->GetRoot()->Child(0)->Text.contains(PiChar));

    // Key rules: no "-" in the start amount; no more digits beyond 1e11.
    w->RadioButton3->click();
    w->numberedit1->setFocus();
    w->numberedit1->SetExpressionText("5");
    w->numberedit1->setCursorPosition(1);
    QTest::keyClicks(w->numberedit1, "-7");
    // The "-" is dropped and the 7 after it is still accepted, so a refused key doesn't block the
    // next one.
    EXPECT_EQ(w->numberedit1->text(), "57");
    w->numberedit1->SetExpressionText("200000000000");
    w->numberedit1->setCursorPosition(12);
    QTest::keyClicks(w->numberedit1, "9");
    EXPECT_EQ(w->numberedit1->text(), "200000000000");
}

TEST_F(GrowthWindow, AFieldThatHoldsNoNumberTakesDigits)
{
    auto w = Open();
    w->RadioButton3->click();
    for (tnumberedit* field : {w->numberedit1, w->numberedit2}) {
        // Unfinished expressions without a value. The limit on large numbers looks at the value,
        // so it must not refuse a digit when there is none.
        for (const QString start : {"0-", "-", "1/"}) {
            SCOPED_TRACE((field == w->numberedit1 ? "Beginwaarde " : "Groeifactor ") + start.toStdString());
            field->setFocus();
            field->SetExpressionText(start);
            field->setCursorPosition(int(start.size()));
            QTest::keyClicks(field, "4");
            EXPECT_NE(field->text(), start); // taken (a negative result the window makes 0)
            // Emptied, it takes digits again.
            field->selectAll();
            // Emptied with a key and not by setting the text, so that the field goes through the
            // same path as under a user's hands.
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClicks(field, "12");
            EXPECT_EQ(field->text(), "12");
        }
    }
    // Emptied after a number above 1e11 it takes digits too.
    w->numberedit1->SetExpressionText("200000000000");
    w->numberedit1->selectAll();
    QTest::keyClick(w->numberedit1, Qt::Key_Backspace);
    QTest::keyClicks(w->numberedit1, "3");
    EXPECT_EQ(w->numberedit1->text(), "3");
}

TEST_F(GrowthWindow, StepsAndThePositiveAxis)
{
    auto w = Open();
    w->SpeedButton1->click();
    const QImage allSteps = w->PaintBox1->Picture(false);
    KeepPicture(w->grab(), "growth-steps.png");
    tfunctie* f = w->Document->Function(0);
    // With h = 2 * 1,2^t the first step goes from h(0) = 2 to h(1) = 2,4.
    const auto steps = GrowthSteps(*f, -0.5, 5, w->Document->Axes->YMax, false);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().X, 0); // Trunc(-0,5)
    EXPECT_NEAR(double(steps.front().Y1), 2.4, 1e-12);

    w->SpeedButton6->click();
    EXPECT_EQ(f->DomainFrom, 0);
    // Left of the vertical axis the picture lost the graph.
    EXPECT_NE(w->PaintBox1->Picture(false), allSteps);
    // Starts as true, so the check below only succeeds if the evaluation itself reports that -0,25
    // lies outside the domain.
    bool defined = true;
    EvaluateFunction(*f, defined, -0.25);
    EXPECT_FALSE(defined);

    // A view a trillion wide still draws at once: the steps stop in time.
    w->SpeedButton6->click();
    w->numberedit2->SetExpressionText("1"); // h = 2 everywhere
    // Fetched again after the factor changed, so the test doesn't rely on the old function object
    // surviving the edit.
    f = w->Document->Function(0);
    w->Document->Axes->XMin = -1e12;
    w->Document->Axes->XMax = 1e12;
    // The view spans 2e12 whole steps, and with h = 2 far below the top none of them drops out, so
    // it is the cap that ends the list.
    EXPECT_EQ(GrowthSteps(*f, -1e12, 1e12, 1e300, false).size(), size_t(MaxGrowthSteps));
    w->tekenf();
}

} // namespace

// "Printer" prints the picture alone, not the window around it.
TEST_F(GrowthWindow, PrinterPrintsThePicture)
{
    auto w = Open();
    QImage printed;
    const auto previous = PicturePrinter();
    PicturePrinter() = [&printed](const QImage& image) { printed = image; };
    w->PrintWindow();
    PicturePrinter() = previous;
    EXPECT_FALSE(printed.isNull());
    EXPECT_EQ(printed, w->PaintBox1->Picture(false));
    EXPECT_NE(printed.size(), w->size()) << "not the window around it";
    ExpectPrintedAsPlaced(FollowPrintout(printed)); // and so on paper
}
