/*
 * Drives the exercise dialog as a user would: a formula is typed, bounds are filled in and OK is
 * clicked, after which the message, the focused field and the resulting Exercise are compared with
 * what is expected. The Dialog fixture opens it on a fresh exercise with a profile of its own.
 * TDialogScript answers message boxes and records their texts, so it is set up before ClickOk can
 * raise one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "../support/profilescope.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/numberedit.h"
#include "topics/def4.h"

namespace {

// A dialog shown on a copy of the built-in starting exercise, names x and y.
struct Dialog {
    explicit Dialog(int yis = 0)
    {
        // Set before the dialog is shown and its handlers run, because the text the formula starts
        // with depends on yis.
        scope.profile.yis = yis;
        auto e = tzoekfunctie::Create();
        e->Axes->HorzName = "x";
        e->Axes->VertName = "y";
        dlg.Exercise = std::move(e);
        dlg.show();
        dlg.Edit1Change();
        dlg.SpeedButton1Click();
    }
    void Type(const QString& text) { dlg.Formule1->InsertText(text); }
    void Bounds(const QString& b, const QString& e, const QString& lo, const QString& hi)
    {
        dlg.numberedit2->SetExpressionText(b);
        dlg.numberedit3->SetExpressionText(e);
        dlg.numberedit4->SetExpressionText(lo);
        dlg.numberedit5->SetExpressionText(hi);
    }
    // scope is declared before dlg, so it is constructed first, destroyed last and outlives the
    // dialog.
    TProfileScope scope;
    Tdefform4 dlg;
};

} // namespace

TEST(ExerciseDialog, ChecksOnOk)
{
    // The field that gets the focus: 0 none, 2..5 numberedit2..numberedit5.
    struct Case {
        // message is null where OK is expected to close the dialog.
        const char *begin, *end, *bottom, *top, *message;
        int focus;
    };
    const Case cases[] = {
        {"1", "1.00000000001", "-3", "3", "Kies groter domein of bereik", 0},
        {"2", "1", "-3", "3", "Kies linkerkant domein < rechterkant", 0},
        {"-4", "4", "3", "3", "Kies onderkant bereik<bovenkant", 0},
        {"-4", "4", "q", "3", "Onderkant verticale as niet correct", 4},
        {"-4", "", "-3", "3", "Eind horizontale as niet correct", 3},
        {"-4", "4", "", "", nullptr, 0},
        {"-4", "4", "-1", "", nullptr, 0},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.Type("x");
        d.Bounds(c.begin, c.end, c.bottom, c.top);
        TDialogScript script;
        script.answer(mrOk);
        d.dlg.Formule1correct();
        ASSERT_TRUE(d.dlg.Formule1->Correct) << d.dlg.Formule1->FormulaText().value_or("?").toStdString();
        // Focus starts on Edit1, so entry 0 of fields means that ClickOk left it where it was.
        d.dlg.Edit1->setFocus();
        const bool closed = d.dlg.ClickOk();
        EXPECT_EQ(closed, c.message == nullptr) << c.begin << " " << c.end;
        // The index equals the number in the field's name; 1 is unused.
        const QWidget* fields[] = {d.dlg.Edit1, nullptr, d.dlg.numberedit2, d.dlg.numberedit3, d.dlg.numberedit4,
            d.dlg.numberedit5};
        EXPECT_EQ(d.dlg.focusWidget(), fields[c.focus]) << c.begin << " " << c.end << " " << c.bottom;
        if (c.message) {
            EXPECT_EQ(script.messages(), QStringList{QString::fromLatin1(c.message)});
        } else {
            EXPECT_TRUE(script.messages().isEmpty());
            EXPECT_TRUE(d.dlg.Exercise->Axes->YMaxText.isEmpty()); // a blank text stays blank
            // A blank bound keeps its old number: a bottom of -1 with a blank top is checked
            // against 3.
            EXPECT_LT(d.dlg.Exercise->Axes->YMin, d.dlg.Exercise->Axes->YMax);
        }
    }

    // A bottom above the kept value of a blank top (3) is refused.
    Dialog kept;
    kept.Type("x");
    kept.Bounds("-4", "4", "5", "");
    TDialogScript script;
    script.answer(mrOk);
    EXPECT_FALSE(kept.dlg.ClickOk());
    EXPECT_EQ(script.messages(), QStringList{"Kies onderkant bereik<bovenkant"});
}

TEST(ExerciseDialog, BadFormulaPresetAndNames)
{
    Dialog d;
    d.Type("x+");
    // Focus starts elsewhere, so that its move to Formule1 shows.
    d.dlg.numberedit2->setFocus();
    TDialogScript script;
    script.answer(mrOk);
    EXPECT_FALSE(d.dlg.ClickOk());
    EXPECT_EQ(script.messages(), QStringList{"Geen correct voorschrift"});
    EXPECT_EQ(d.dlg.focusWidget(), d.dlg.Formule1);

    d.dlg.BitBtn8Click(4);
    EXPECT_EQ(d.dlg.numberedit2->text(), "-0.5");
    EXPECT_EQ(d.dlg.numberedit3->text(), "7");
    EXPECT_EQ(d.dlg.numberedit4->text(), "-1.5");
    EXPECT_EQ(d.dlg.numberedit5->text(), "1.5");

    // A new horizontal name relabels its key, and the formula is read with it.
    Dialog t;
    t.dlg.Edit1->setText("t");
    // setText alone brings the new label; the test calls no handler for it.
    EXPECT_EQ(t.dlg.SpeedButton32->Caption, "t");
    t.Type("2t");
    t.dlg.Formule1correct();
    EXPECT_TRUE(t.dlg.Formule1->Correct);
    EXPECT_TRUE(t.dlg.ClickOk());
    EXPECT_EQ(t.dlg.Exercise->Axes->HorzName, "t");
    bool defined = false;
    // 2t is read as a product, so t = 3 gives 6.
    EXPECT_DOUBLE_EQ(static_cast<double>(EvaluateFunction(*t.dlg.Exercise->Formula, defined, 3)), 6);
}

TEST(ExerciseDialog, FreshFormulaByYis)
{
    EXPECT_EQ(Dialog(0).dlg.Formule1->FormulaText().value_or("?"), "y =");
    EXPECT_EQ(Dialog(1).dlg.Formule1->FormulaText().value_or("?"), "= y");
    // The fallback "?" tells a missing text from an empty one, which is expected here.
    EXPECT_EQ(Dialog(2).dlg.Formule1->FormulaText().value_or("?"), "");
}
