/*
 * Drives the dialog for a curve given by x(t) and y(t), from typed formulas through the parameter
 * grid to the stored curve. Each formula keeps its own parameter list; the dialog merges the two
 * into one set of rows, which the checks Formule1correct and formule2correct rebuild and ClickOk
 * writes back to both. Some tests work on a form directly, others let EditCurve or ShowModal open
 * it and act from a queued script step, which has to be queued before the dialog is opened. The
 * fixture keeps a test profile and a message script in place during the whole test.
 */
#include <gtest/gtest.h>

#include "tests/support/pictures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/numberedit.h"
#include "plotting/defcurve.h"
#include "plotting/itemedit.h"
#include "plotting/kromme.h"
#include "tests/support/wholecontrols.h"

namespace {

QString Text(const tfunctie& f) { return f.GetFormulaText().value_or(QString()).trimmed(); }

struct CurveDialog : ::testing::Test {
    // A new curve's dialog with x(t) and y(t) typed, parameters on or off.
    std::unique_ptr<TtweefunForm> Open(const QString& x, const QString& y, bool parameters)
    {
        // The parameter button and both formulas are set before prepareform and show, so the form
        // is prepared with its final input.
        auto form = std::make_unique<TtweefunForm>();
        form->IsNew = true;
        form->Axes = XYAxes();
        form->parameterbutton->setChecked(parameters);
        form->formule1->InsertText(x);
        form->formule2->InsertText(y);
        form->prepareform();
        form->show();
        return form;
    }

    TDialogProfile scope;
    TDialogScript dialogs;
};

} // namespace

TEST_F(CurveDialog, BothHeightsShowTheirControlsWhole)
{
    for (const bool parameters : {false, true}) {
        SCOPED_TRACE(parameters);
        auto form = Open(QStringLiteral("a*cos(t)"), QStringLiteral("sin(t)"), parameters);
        // Pending layout and show events are handled first, so that the controls are measured
        // where they really end up.
        QApplication::processEvents();
        EXPECT_EQ(form->RadioButton2->isVisibleTo(form.get()), parameters); // "Schuifparameter"
        ExpectControlsWhole(*form);
    }
}

TEST_F(CurveDialog, AParameterOfBothFormulasHasOneRowAndOneValue)
{
    auto form = Open(QStringLiteral("a*cos(t)"), QStringLiteral("a*sin(t)+b"), true);
    EXPECT_EQ(form->windowTitle(), "Nieuwe kromme");
    EXPECT_EQ(form->Label2->text(), "x(t)=");
    EXPECT_EQ(form->height(), TtweefunForm::HeightWithParameters);
    EXPECT_LE(form->frameGeometry().height(), 600 - 10) << "fits an 800x600 screen";
    KeepPicture(form->grab(), QStringLiteral("curve-dialog-parameters.png"));
    // a occurs in both formulas but gets one row, taken from x(t); b occurs only in y(t). With the
    // header row this makes three grid rows.
    ASSERT_EQ(form->MergedParameters.size(), 2u);
    EXPECT_EQ(form->DrawGrid1->RowCount(), 3);
    EXPECT_EQ(form->MergedParameters[0].Name, "a");
    EXPECT_FALSE(form->MergedParameters[0].InY);
    EXPECT_TRUE(form->MergedParameters[1].InY);
    EXPECT_EQ(form->DrawGrid1->ColCount(), 4); // slider mode at design

    // Typed into the grid: the rows are the formulas' own parameters.
    TParameterGrid::SetValue(*form->MergedAt(0), 1, true, QStringLiteral("-2"));
    // In slider mode column 1 is the lower bound, 2 the upper bound and 3 the start value, so a
    // gets -2 and 3 here and b gets 9.
    TParameterGrid::SetValue(*form->MergedAt(0), 3, true, QStringLiteral("3"));
    TParameterGrid::SetValue(*form->MergedAt(1), 2, true, QStringLiteral("9"));
    // Repaints check both formulas again; the typed values stay.
    form->Formule1correct();
    form->formule2correct();
    form->Formule1correct();
    EXPECT_EQ(form->MergedAt(0)->SliderBegin, 3);
    EXPECT_EQ(form->MergedAt(1)->SliderTo, 9);

    form->SpinEdit1->setValue(5);
    ASSERT_TRUE(form->ClickOk());
    // The grid changed only the a of x(t). ClickOk copies the row to the a of y(t) as well, so
    // both must now be equal.
    const tparam& ax = *form->formule1->EditedFunction().Parameters->Find(QStringLiteral("a"));
    const tparam& ay = *form->formule2->EditedFunction().Parameters->Find(QStringLiteral("a"));
    EXPECT_EQ(ax, ay);
    EXPECT_EQ(ax.SliderFrom, -2);
    EXPECT_EQ(ay.SliderBegin, 3);
    EXPECT_EQ(form->SpinEdit1->value(), 1); // slider mode draws one graph

    tkromme curve;
    form->StoreCurve(curve);
    // The merged rows serve the dialog only: the stored curve keeps both lists, one parameter plus
    // two.
    EXPECT_EQ(curve.ParameterCount(), 3); // a of x(t), a and b of y(t)
    EXPECT_TRUE(curve.SliderMode);
    EXPECT_EQ(curve.TMinText, "-10");
    EXPECT_EQ(curve.TMax, 10);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CurveDialog, GridRowsFollowTheFormulasNotFreedParameters)
{
    auto form = Open(QStringLiteral("a*t"), QStringLiteral("c*t"), true);
    ASSERT_EQ(form->MergedParameters.size(), 2u);
    // Row 0 is a of x(t) and row 1 is c of y(t). The value -4 must survive the retyping below,
    // although the object that holds it does not.
    TParameterGrid::SetValue(*form->MergedAt(1), 1, true, QStringLiteral("-4")); // c
    // y(t) is retyped: its parameter list is made anew, the old objects go.
    TypeFormula(*form->formule2, QStringLiteral("c*t+d"));
    form->formule2correct();
    ASSERT_EQ(form->MergedParameters.size(), 3u);
    tfunctie& y = form->formule2->EditedFunction();
    for (int i = 0; i < 3; ++i) {
        tparam* p = form->MergedAt(i);
        ASSERT_NE(p, nullptr);
        if (form->MergedParameters[std::size_t(i)].InY) {
            // The row is looked up by name in the new list and then compared by address, which
            // shows that MergedAt returns the current object and not one from before the retyping.
            const int k = y.Parameters->IndexOf(form->MergedParameters[std::size_t(i)].Name);
            ASSERT_GE(k, 0);
            EXPECT_EQ(p, &y.Parameters->Param(k)); // a live object of the new list
        }
    }
    EXPECT_EQ(y.Parameters->Find(QStringLiteral("c"))->SliderFrom, -4); // known value back
    // The other formula's check reads the merged list first; nothing stale is read.
    TypeFormula(*form->formule2, QStringLiteral("t"));
    form->formule2correct();
    form->Formule1correct();
    // y(t) = t has no parameters left, so only a of x(t) remains: one row and the header.
    EXPECT_EQ(form->MergedParameters.size(), 1u);
    EXPECT_EQ(form->DrawGrid1->RowCount(), 2);
}

TEST_F(CurveDialog, Refusals)
{
    struct Case {
        const char *x, *y, *from;
        bool allowEmpty;
        bool accepted;
        int focus; // 1 x(t), 2 y(t), 3 "Van"
    };
    // An empty formula is accepted only with allowEmpty, also when just one of the two is empty.
    // The bound may be an expression such as -2p, but not a loose word. Focus 0 goes with the
    // accepted cases, which leave the loop before the focus is looked at.
    const Case cases[] = {
        {"cos(t)", "sin(t)", "-2p", false, true, 0},
        {"", "sin(t)", "0", false, false, 1},
        {"cos(t)", "sin(", "0", false, false, 2},
        {"cos(t)", "sin(t)", "abc", false, false, 3},
        {"", "sin(t)", "0", true, true, 0},
        {"", "", "0", true, true, 0},
        {"cos(x)", "t", "0", false, false, 1}, // x is not the curve's variable
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.x) + " / " + k.y + " / " + k.from);
        // A new script for each case, so that exactly one message can be expected whatever earlier
        // cases have shown.
        TDialogScript script;
        auto form = std::make_unique<TtweefunForm>();
        form->AllowEmpty = k.allowEmpty;
        form->Axes = XYAxes();
        form->formule1->InsertText(QString::fromLatin1(k.x));
        form->formule2->InsertText(QString::fromLatin1(k.y));
        form->prepareform();
        form->show();
        form->numberedit1->SetExpressionText(QString::fromLatin1(k.from));
        EXPECT_EQ(form->ClickOk(), k.accepted);
        if (k.accepted) {
            EXPECT_TRUE(script.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, QStringLiteral("Geen correct voorschrift"));
        // The casts give the branches of the conditional one common pointer type.
        QWidget* expected = k.focus == 1 ? static_cast<QWidget*>(form->formule1)
            : k.focus == 2 ? static_cast<QWidget*>(form->formule2) : static_cast<QWidget*>(form->numberedit1);
        EXPECT_EQ(form->focusWidget(), expected);
    }
}

TEST_F(CurveDialog, EditCurveReplacesTheFieldsOnOkOnly)
{
    auto doc = XYDocument();
    // The vertical bounds are left empty so that accepting the curve has to fill them; the last
    // two checks depend on this.
    doc->Axes->YMinText.clear();
    doc->Axes->YMaxText.clear();
    auto c = tkromme::Create();
    c->XFormula = tfunctie::CreateFromText(QStringLiteral("cos(t)"));
    c->YFormula = tfunctie::CreateFromText(QStringLiteral("sin(t)"));
    c->TMinText = QStringLiteral("0");
    c->TMin = 0;
    c->TMaxText = QStringLiteral("2p");
    c->TMax = 6.28L;
    c->SliderMode = false;
    c->OneColour = true;
    tkromme* curve = doc->Add(std::move(c));

    // Each then queues one step for the next definition dialog. EditCurve blocks until that dialog
    // closes, so the step must be in place before the call. The cast to a reference throws if
    // another kind of dialog opens.
    TDefinitionDialogScript run;
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<TtweefunForm&>(d);
        EXPECT_EQ(form.windowTitle(), "Wijzig kromme");
        EXPECT_TRUE(form.RadioButton1->isChecked());
        EXPECT_EQ(form.numberedit2->text(), "2p");
        TypeFormula(*form.formule2, QStringLiteral("3*sin(t)"));
        form.ClickCancel();
    });
    EXPECT_FALSE(EditCurve(*curve, nullptr, *doc));
    EXPECT_EQ(Text(*curve->YFormula), "sin(t)");

    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<TtweefunForm&>(d);
        TypeFormula(*form.formule2, QStringLiteral("3*sin(t)"));
        form.numberedit1->SetExpressionText(QStringLiteral("-1"));
        form.CheckBox2->setChecked(true);
        form.SpinEdit1->setValue(4);
        EXPECT_TRUE(form.ClickOk());
    });
    ASSERT_TRUE(EditCurve(*curve, nullptr, *doc));
    // The document still holds the same object: accepting changes the curve's fields, so pointers
    // to it stay valid.
    EXPECT_EQ(doc->Curve(0), curve);
    EXPECT_EQ(Text(*curve->YFormula), "3*sin(t)");
    EXPECT_EQ(curve->TMinText, "-1");
    EXPECT_EQ(curve->TMin, -1);
    EXPECT_FALSE(curve->OneColour);
    // Outside slider mode the number of graphs is kept as typed, whereas slider mode brings it
    // back to 1.
    EXPECT_EQ(curve->GraphCount, 4);
    EXPECT_FALSE(curve->SliderMode);
    // The empty vertical bounds were filled from the new curve (y from -3 to 3).
    EXPECT_LE(doc->Axes->YMin, -2.9L);
    // 3*sin(t) reaches 3 and -3 between t = -1 and 2p. The limit of 2.9 leaves room for a sampled
    // curve that just misses its tops.
    EXPECT_GE(doc->Axes->YMax, 2.9L);
}

TEST_F(CurveDialog, MissingAxisNamesAreAskedForWithoutAT)
{
    TDialogScript messages;
    auto form = std::make_unique<TtweefunForm>();
    form->Axes = XYAxes();
    // Without a vertical name the curve dialog has to open the axis-name dialog by itself.
    form->Axes->VertName.clear();
    TDefinitionDialogScript run;
    // This step belongs to the curve dialog. It keeps events running until the second step has
    // been taken by the axis-name dialog, and fails if that takes more than 5 seconds.
    run.then([&run](TDefinitionDialog&) {
        EXPECT_TRUE(QTest::qWaitFor([&run] { return run.pending() == 0; }, 5000));
    });
    run.then([](TDefinitionDialog& d) {
        auto& names = dynamic_cast<TasnaamForm&>(d);
        EXPECT_TRUE(names.CurveMode);
        // t is refused because it is the curve's own variable. The dialog stays open after the
        // message, so h can be tried in the same step.
        names.ComboBox2->setEditText(QStringLiteral("t"));
        EXPECT_FALSE(names.ClickOk());
        names.ComboBox2->setEditText(QStringLiteral("h"));
        EXPECT_TRUE(names.ClickOk());
    });
    form->prepareform();
    EXPECT_EQ(form->ShowModal(), mrCancel); // the curve dialog itself was left open
    EXPECT_EQ(messages.messages(), QStringList{QStringLiteral("Bij krommen is t-as niet toegestaan")});
    EXPECT_EQ(form->Axes->VertName, "h");
    EXPECT_EQ(form->Label1->text(), "h(t)=");
}
