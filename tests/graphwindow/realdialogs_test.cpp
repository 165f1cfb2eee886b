// The item commands of the graph window through the document layer's own dialogs,
// answered by their test runner.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/numberedit.h"
#include "plotting/axisdialogs.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/tableinput.h"
#include "tests/graphwindow/window_support.h"

namespace {

// A function without text reads as an empty string, so a comparison fails normally instead of
// throwing.
QString Text(const tfunctie& f)
{
    return f.GetFormulaText().value_or(QString()).trimmed();
}

// Members are built in the order of declaration, so the profile and both scripts exist before the
// window and outlive it. The dialogs are assigned in the constructor body, after the window is
// built, so nothing done during that construction can replace them.
struct RealDialogs : ::testing::Test {
    RealDialogs() : w(SquareDocument()) { GraphItemDialogs() = DefaultGraphItemDialogs(); }
    TTestProfile profile;
    TDialogScript messages;
    TDefinitionDialogScript run;
    TTestWindow w;
};

} // namespace

TEST_F(RealDialogs, NewFormulaIsTypedNamedAndDrawn)
{
    // The answer is queued before the click, because the dialog opens and closes within
    // SpeedButton3Click. The cast is unchecked: it relies on this button opening a Tdefform3. The
    // final check that nothing is pending shows that the answer was really used.
    run.then([](TDefinitionDialog& d) {
        auto& form = static_cast<Tdefform3&>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Nieuw voorschrift"));
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("A"));
        // "parameter" 1 opens in slider mode; a family can still be chosen.
        EXPECT_TRUE(form.RadioButton2->isChecked());
        EXPECT_TRUE(form.RadioButton1->isEnabled());
        form.Formule1->InsertText(QStringLiteral("x/2 + 1"));
        EXPECT_TRUE(form.ClickOk());
    });
    w->SpeedButton3Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    const tfunctie& f = *CurrentGraphDocument->Function(0);
    EXPECT_EQ(f.Name, QStringLiteral("A"));
    // Only the right-hand side was typed; the stored text has "y = " in front of it.
    EXPECT_EQ(Text(f), QStringLiteral("y = x/2 + 1"));
    EXPECT_EQ(ActiveFunction, &f);
    // The line passes through (2, 2), since 2/2 + 1 = 2, so that pixel must have the graph's
    // colour.
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(2, 2), ColorFromTColor(clBlue)));
    EXPECT_EQ(run.pending(), 0);
}

// With the profile's "parameter" 1 the pupil can still make a family at once.
TEST_F(RealDialogs, NewFormulaCanBeAFamilyStraightAway)
{
    run.then([](TDefinitionDialog& d) {
        auto& form = static_cast<Tdefform3&>(d);
        form.Formule1->InsertText(QStringLiteral("a*x"));
        // A real mouse click is used because a disabled button ignores it, whereas setChecked
        // would work regardless. The spin box must be enabled by this choice before its value
        // counts.
        QTest::mouseClick(form.RadioButton1, Qt::LeftButton);
        EXPECT_TRUE(form.RadioButton1->isChecked());
        EXPECT_TRUE(form.SpinEdit1->isEnabled());
        form.SpinEdit1->setValue(3);
        EXPECT_TRUE(form.ClickOk());
    });
    w->SpeedButton3Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    const tfunctie& f = *CurrentGraphDocument->Function(0);
    // Choosing the family turns slider mode off, and the 3 from the spin box becomes the number of
    // graphs.
    EXPECT_FALSE(f.SliderMode);
    EXPECT_EQ(f.GraphCount, 3);
    EXPECT_EQ(run.pending(), 0);
}

TEST_F(RealDialogs, NewTableWidensTheAxisAndIsCallable)
{
    run.then([](TDefinitionDialog& d) {
        auto& form = static_cast<Ttabelinform&>(d);
        EXPECT_EQ(form.Edit1->text(), QStringLiteral("A"));
        // The rows are emptied first so that the axis range depends on the two rows below alone.
        form.Rows->Clear();
        for (const auto& [x, y] : {std::pair{-8.0L, 1.0L}, std::pair{4.0L, 3.0L}}) {
            auto rec = std::make_unique<ttabelrec>();
            rec->X = x;
            rec->Y = y;
            // A row holds each number twice, as value and as text, so both are filled from the
            // same source to keep them in step.
            rec->XText = GeneralText(x);
            rec->YText = GeneralText(y);
            form.Rows->Add(std::move(rec));
        }
        EXPECT_TRUE(form.ClickOk());
    });
    w->SpeedButton14Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    ASSERT_TRUE(IsTableFunction(*CurrentGraphDocument->Function(0)));
    // The only table sets the x axis to its rows' range, widened by a tenth.
    EXPECT_NEAR(static_cast<double>(CurrentGraphDocument->Axes->XMin), -9.2, 1e-9);
    // The rows span 4 - (-8) = 12, of which a tenth is 1.2. That gives -8 - 1.2 = -9.2 on the left
    // and 4 + 1.2 = 5.2 on the right.
    EXPECT_NEAR(static_cast<double>(CurrentGraphDocument->Axes->XMax), 5.2, 1e-9);
}

TEST_F(RealDialogs, NewCurveInTheCurveDialog)
{
    run.then([](TDefinitionDialog& d) {
        auto& form = static_cast<TtweefunForm&>(d);
        EXPECT_TRUE(form.RadioButton2->isChecked());
        form.formule1->InsertText(QStringLiteral("3cos(t)"));
        form.formule2->InsertText(QStringLiteral("3sin(t)"));
        // The interval 0 to 7 is a little longer than 2 pi, about 6.28, so the circle of radius 3
        // closes. Its top (0, 3), reached at t = pi/2, is the pixel checked below.
        form.numberedit1->SetExpressionText(QStringLiteral("0"));
        form.numberedit2->SetExpressionText(QStringLiteral("7"));
        EXPECT_TRUE(form.ClickOk());
    });
    w->SpeedButton8Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    ASSERT_TRUE(CurrentGraphDocument->IsCurve(0));
    EXPECT_EQ(ActiveCurve, CurrentGraphDocument->Curve(0));
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(0, 3), ColorFromTColor(clBlue)));
}

TEST_F(RealDialogs, EditingTheOnlyFormulaInItsDialog)
{
    CurrentGraphDocument->Add(Formula(QStringLiteral("y = x"), QStringLiteral("A")));
    CurrentGraphDocument->RegisterFunctionNames();
    // The formula is added and its name registered before the form is prepared, which must leave
    // it active: the edit command below is meant to open on it.
    w->prepareform();
    ASSERT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    run.then([](TDefinitionDialog& d) {
        auto& form = static_cast<Tdefform3&>(d);
        // The insertion has to land behind the existing text: "x" followed by " - 3" gives the
        // expected "y = x - 3".
        form.Formule1->InsertText(QStringLiteral(" - 3"));
        EXPECT_TRUE(form.ClickOk());
    });
    w->Wijzigen1Click();
    ASSERT_EQ(CurrentGraphDocument->Count(), 1);
    EXPECT_EQ(Text(*CurrentGraphDocument->Function(0)), QStringLiteral("y = x - 3"));
    // The function is looked up afresh, so the check holds whether the edit changes the object in
    // place or puts a new one in the list.
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(0));
    // The edited line passes through (4, 1), since 4 - 3 = 1.
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(4, 1), ColorFromTColor(clBlue)));
}
