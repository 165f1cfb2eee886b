// The definition dialogs of systems: the checks with their focus, the method, the fields
// copied into the document, the file menu's filter; and the smaller axes dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "analysis/deflindv.h"
#include "analysis/dvform.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/numberedit.h"
#include "plotting/defformula.h"
#include "plotting/filechooser.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"

namespace {

// Each test starts with a newly created system document in the global that the dialogs read and
// write, so no values carry over from one test to the next.
class SystemDialogs : public testing::Test {
protected:
    void SetUp() override { CurrentDiffEqSystemDocument = tlindvobject::Create(); }
};

TEST_F(SystemDialogs, RefusesTheFirstIncorrectFieldWithItsFocus)
{
    struct Case {
        const char* x;      // formula x'
        // Points to the edit field under test. Null means that the formula itself is wrong, and
        // the focus is then expected in formule1.
        tnumberedit* Tdeflindvform::*field;
        const char* text;   // typed into that field
        QString message;
    } cases[] = {
        {"y+", nullptr, "", QStringLiteral("Geen correct voorschrift")},
        {"y", &Tdeflindvform::XFrom, "", QStringLiteral("Geen correct voorschrift")},
        {"y", &Tdeflindvform::TTo, "a", QStringLiteral("Geen correct voorschrift")},
        {"y", &Tdeflindvform::StepEdit, "0", QStringLiteral("Kies getal ongelijk 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new dialog for every row keeps the wrong text of one row out of the next.
        Tdeflindvform d;
        d.show();
        d.prepareformulier();
        d.formule1->SetFunction(tfunctie::CreateFromText(QString::fromLatin1(c.x)));
        if (c.field)
            (d.*c.field)->setText(QString::fromLatin1(c.text));
        TDialogScript script;
        EXPECT_FALSE(d.ClickOk());
        // Comparing the whole list also proves that no second message follows the first one.
        EXPECT_EQ(script.messages(), QStringList{c.message});
        QWidget* expected = c.field ? static_cast<QWidget*>(d.*c.field) : static_cast<QWidget*>(d.formule1);
        EXPECT_EQ(d.focusWidget(), expected);
        // The rows share one document, so this also shows that none of the earlier refusals marked
        // it complete.
        EXPECT_FALSE(CurrentDiffEqSystemDocument->Complete);
    }
}

TEST_F(SystemDialogs, EachFormulaStandsBesideItsFractionInTheMiddleOfItsPanel)
{
    TProfileScope scope;
    // Set before the dialog is built, so that both construction and preparation see this profile.
    scope.profile.left_to_right = true;
    Tdeflindvform d;
    d.show();
    d.prepareformulier();
    // Lets pending layout work finish; the positions read below could otherwise be those from
    // before the layout.
    QCoreApplication::processEvents();
    struct Row {
        QLabel* label;
        Tformule* editor;
        const char* name;
    };
    for (const Row r : {Row{d.PaintBox1, d.formule1, "dx/dt ="}, Row{d.PaintBox2, d.formule2, "dy/dt ="}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.label->accessibleName(), QString::fromLatin1(r.name));
        // The fraction is drawn as a pixmap, so the label has no text and its readable form is
        // found only in the accessible name.
        EXPECT_TRUE(r.label->text().isEmpty());
        EXPECT_FALSE(r.label->pixmap().isNull());
        const QWidget* panel = r.editor->parentWidget();
        // Positions are relative to the parent, so the two centres can be compared only when label
        // and editor share one panel; the test stops here if they do not.
        ASSERT_EQ(r.label->parentWidget(), panel);
        const int middle = panel->height() / 2;
        // Two pixels of rounding are allowed: in a panel 60 high the centre may lie from 28 to 32.
        EXPECT_NEAR(r.editor->geometry().center().y(), middle, 2);
        EXPECT_NEAR(r.label->geometry().center().y(), middle, 2);
    }
    KeepPicture(d.grab(), "system-dialog.png");
}

TEST_F(SystemDialogs, OkCompilesBothFormulasAndTakesEveryField)
{
    // Set in the document before the dialog is prepared, so the checked button shows that the
    // method is read from there. Choosing the other button later must bring it back as 0.
    CurrentDiffEqSystemDocument->Method = 1;
    Tdeflindvform d;
    d.show();
    d.prepareformulier();
    EXPECT_TRUE(d.MethodButtons[1]->isChecked());
    EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("Simultane differentiaalvergelijkingen")));
    d.formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("t+x")));
    d.formule2->SetFunction(tfunctie::CreateFromText(QStringLiteral("xy")));
    d.TTo->setText(QStringLiteral("9"));
    d.X0->setText(QStringLiteral("0.5"));
    d.StepEdit->setText(QStringLiteral("0.05"));
    d.MethodButtons[0]->setChecked(true);
    // The formulas are evaluated further on, which makes sense only after an accepted dialog, so a
    // refusal ends the test here.
    ASSERT_TRUE(d.ClickOk());
    const tlindvobject& s = *CurrentDiffEqSystemDocument;
    EXPECT_TRUE(s.Complete);
    EXPECT_EQ(s.Method, 0);
    EXPECT_EQ(s.TTo, 9);
    // The document keeps the typed text beside the number. For the step only the text is compared,
    // since 0.05 has no exact binary value, while 0.5 does and can be tested for equality.
    EXPECT_EQ(s.TToText, QStringLiteral("9"));
    EXPECT_EQ(s.XStart, 0.5L);
    EXPECT_EQ(s.StepText, QStringLiteral("0.05"));
    // With t = 1 passed as the argument, x = 2 and y = 3, t+x gives 3 and xy, read as a product,
    // gives 6.
    ThirdVariableValue = 2;  // x
    FourthVariableValue = 3; // y
    bool ok = false;
    EXPECT_EQ(EvaluateFunction(*s.FormulaX, ok, 1), 3.0L);
    EXPECT_EQ(EvaluateFunction(*s.FormulaY, ok, 1), 6.0L);
}

TEST_F(SystemDialogs, FileMenuOffersBothCases)
{
    QString filter;
    // Stands in for the file dialog: it notes the filter and answers that nothing was chosen, so
    // no file is opened.
    const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest& r) {
        filter = r.Filter;
        return TFileDialogReply{false, QString()};
    });
    Tdeflindvform d;
    d.prepareformulier();
    d.FileMenu.OpenClick();
    // The answerer is global and refers to the local filter, so the previous one must be back
    // before this test returns.
    SetFileDialogAnswerer(previous);
    // Where file names are case-sensitive, each pattern finds only its own spelling.
    EXPECT_TRUE(filter.contains(QStringLiteral("*.sde")) && filter.contains(QStringLiteral("*.SDE")));
}

TEST_F(SystemDialogs, AxesDialogRefusesAnIncorrectFieldAndCopiesBack)
{
    Taslindvform d;
    d.show();
    // Fills the fields from the document; the 7 expected next comes from a newly created one.
    d.brengassen();
    EXPECT_EQ(d.numberedit6->text(), QStringLiteral("7"));
    d.numberedit1->setText(QStringLiteral("x"));
    TDialogScript script;
    EXPECT_FALSE(d.ClickOk());
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Geen correct voorschrift")});
    EXPECT_EQ(d.focusWidget(), d.numberedit1);
    // The same dialog is corrected and confirmed again, which shows that a refusal does not block
    // a later OK.
    d.numberedit1->setText(QStringLiteral("-3"));
    d.tnumberedit1->setText(QStringLiteral("0.5"));
    ASSERT_TRUE(d.ClickOk());
    // The two values end up in different places: the axis limit in the document's Axes, the start
    // value in the document itself.
    EXPECT_EQ(CurrentDiffEqSystemDocument->Axes->XMin, -3);
    EXPECT_EQ(CurrentDiffEqSystemDocument->XStart, 0.5L);
}

TEST_F(SystemDialogs, BothDialogsRefuseARangeThatRunsBackwards)
{
    using A = Taslindvform;
    using D = Tdeflindvform;
    // Each row names the same range in both dialogs, the lower field first, with the texts to type
    // and the message expected from either dialog.
    struct Case {
        tnumberedit* A::*from;
        tnumberedit* A::*to;
        tnumberedit* D::*defFrom;
        tnumberedit* D::*defTo;
        const char* lo;
        const char* hi;
        QString message;
    } cases[] = {
        {&A::numberedit5, &A::numberedit6, &D::TFrom, &D::TTo, "7", "0", "Kies linkerkant domein < rechterkant"},
        {&A::numberedit5, &A::numberedit6, &D::TFrom, &D::TTo, "2", "2", "Kies linkerkant domein < rechterkant"},
        {&A::numberedit1, &A::numberedit2, &D::XFrom, &D::XTo, "3", "-3", "Kies linkerkant domein < rechterkant"},
        {&A::numberedit3, &A::numberedit4, &D::YFrom, &D::YTo, "1", "-1", "Kies onderkant bereik<bovenkant"},
    };
    for (const Case& c : cases) {
        // The bounds tell the rows apart in a failure report, as three of them share one message.
        SCOPED_TRACE(c.lo + std::string(" .. ") + c.hi);
        {
            // This block ends the first dialog and its script before the second pair is made, so
            // each list of messages belongs to one dialog.
            Taslindvform d;
            d.show();
            d.brengassen();
            (d.*c.from)->setText(QString::fromLatin1(c.lo));
            (d.*c.to)->setText(QString::fromLatin1(c.hi));
            TDialogScript script;
            EXPECT_FALSE(d.ClickOk());
            EXPECT_EQ(script.messages(), QStringList{c.message});
            // The focus goes to the upper bound, also for 2 .. 2, where the bounds are equal: the
            // rule is strictly smaller.
            EXPECT_EQ(d.focusWidget(), d.*c.to);
        }
        // The definition dialog keeps the same rule.
        Tdeflindvform def;
        def.show();
        def.prepareformulier();
        // Both formulas are correct, so the reversed range is what is left to refuse.
        def.formule1->SetFunction(tfunctie::CreateFromText("y"));
        def.formule2->SetFunction(tfunctie::CreateFromText("-x"));
        (def.*c.defFrom)->setText(QString::fromLatin1(c.lo));
        (def.*c.defTo)->setText(QString::fromLatin1(c.hi));
        TDialogScript script;
        EXPECT_FALSE(def.ClickOk());
        EXPECT_EQ(script.messages(), QStringList{c.message});
        EXPECT_FALSE(CurrentDiffEqSystemDocument->Complete);
    }
}

// The smallest screen the program accepts is 800x600; with a window frame and caption
// the dialog must stay inside it, so OK and Annuleren can be reached.
TEST_F(SystemDialogs, FitsOnTheSmallestScreen)
{
    Tdeflindvform d;
    d.show();
    d.prepareformulier();
    // Against 800 by 600 this leaves 10 pixels of width and 40 of height for the frame and
    // caption.
    EXPECT_LE(d.width(), 790);
    EXPECT_LE(d.height(), 560);
    // The point at the button's full height is its lower edge, converted to dialog coordinates: a
    // button 30 high at y = 500 gives 530.
    EXPECT_LE(d.OKbtn->mapTo(&d, QPoint(0, d.OKbtn->height())).y(), 560);
}

} // namespace
