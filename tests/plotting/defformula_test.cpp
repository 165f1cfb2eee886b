/*
 * Checks the dialog in which a formula is defined, both by itself and through EditFunction, which
 * puts the accepted formula into the document and registers its name. Tests that call Open hold
 * the form and inspect its controls; tests that call Edit or EditFunction queue a script step
 * first, because the call returns only when the dialog has closed. The parameter list of the
 * edited function is made by Formule1correct, so a test calls that before it looks up a parameter.
 * The document, the profile and the message script are shared through the fixture and made anew
 * for each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/formuleedit.h"
#include "formula/numbertext.h"
#include "plotting/keypad.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/itemedit.h"
#include "plotting/tableinput.h"
#include "tests/support/wholecontrols.h"

namespace {

// Outer blanks are dropped, so an untouched start text compares as "y =", and a function without
// text gives an empty string.
QString Text(const tfunctie& f) { return f.GetFormulaText().value_or(QString()).trimmed(); }

struct DefineFormula : ::testing::Test {
    void SetUp() override { doc = XYDocument(); }

    // The dialog as the graph window opens it for a new formula or a copy of `f`.
    std::unique_ptr<Tdefform3> Open(const tfunctie* f = nullptr, bool parameters = false)
    {
        auto form = std::make_unique<Tdefform3>();
        form->IsNew = f == nullptr;
        form->Document = doc.get();
        form->Axes = t_assen::CreateCopy(*doc->Axes);
        // A copy that already has parameters gets the parameter controls even when the caller does
        // not ask for them.
        form->ParametersAllowed = parameters || (f && f->ParameterCount() > 0);
        form->Edit1->setText(f ? f->Name : doc->NextFunctionName());
        if (f)
            form->SpinEdit1->setValue(f->GraphCount);
        form->prepare();
        // The formula is set after prepare. A copy is edited, so f itself does not change; a new
        // formula starts with the text that the profile prescribes.
        form->Formule1->SetFunction(f ? tfunctie::CreateCopy(*f)
                                      : tfunctie::CreateFromText(FormulaStartText(QStringLiteral("y"), false)));
        form->show();
        return form;
    }

    // EditFunction as the graph window calls it, the dialog's step given.
    bool Edit(tfunctie*& f, std::function<void(Tdefform3&)> step, tfunctie** traced = nullptr)
    {
        // The script has to exist before EditFunction opens the dialog. The step is captured by
        // value and gets the form as its real type; the cast throws if another dialog appears.
        TDefinitionDialogScript run;
        run.then([step](TDefinitionDialog& d) { step(dynamic_cast<Tdefform3&>(d)); });
        // f goes in as the item to edit, or null for a new one, and comes out as the item now in
        // the document. The last of the five flags is false, so an emptied formula is refused.
        return EditFunction(f, nullptr, *doc, nullptr, true, true, false, false, false, QString(), traced);
    }

    TDialogProfile scope;
    TDialogScript dialogs;
    std::unique_ptr<tfunctielijst> doc;
};

} // namespace

TEST_F(DefineFormula, NewFormulasTakeTheDefaultNamesAndTheirParameters)
{
    tfunctie* f = nullptr;
    ASSERT_TRUE(Edit(f, [](Tdefform3& d) {
        EXPECT_EQ(d.windowTitle(), "Nieuw voorschrift");
        EXPECT_EQ(d.Edit1->text(), "A");
        EXPECT_EQ(Text(d.EditedFunction()), "y =");
        EXPECT_EQ(d.height(), Tdefform3::HeightWithoutParameters);
        d.parameterbutton->click(); // a new formula starts without parameters
        EXPECT_EQ(d.height(), Tdefform3::HeightWithParameters);
        d.Formule1->InsertText(QStringLiteral("a*x+b"));
        // Checking the formula builds its parameter list and the grid rows, a and b below the
        // header. Without it the lookup of a below would have nothing to find.
        d.Formule1correct(*d.Formule1);
        EXPECT_EQ(d.DrawGrid1->RowCount(), 3);
        EXPECT_TRUE(d.DrawGrid1->isEnabled());
        d.EditedFunction().Parameters->Find(QStringLiteral("a"))->SliderBegin = 2;
        EXPECT_TRUE(d.ClickOk());
    }));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(doc->Count(), 1);
    EXPECT_EQ(doc->Function(0), f);
    EXPECT_EQ(f->Name, "A");
    EXPECT_EQ(Text(*f), "y = a*x+b");
    ASSERT_EQ(f->ParameterCount(), 2);
    EXPECT_EQ(f->Parameters->Name(0), "a");
    EXPECT_EQ(f->Parameters->Name(1), "b");
    EXPECT_TRUE(f->SliderMode);
    // The parameter values are put into place before the evaluation, which then gives 2*3 + 1 = 7.
    // B calls A afterwards and gets 7 + 1 = 8.
    f->SetParameterConstants(0);
    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*f, defined, 3), 7); // a = 2, b = 1
    EXPECT_TRUE(defined);
    EXPECT_EQ(EntriesNamed(QStringLiteral("A")), 1);

    tfunctie* g = nullptr;
    ASSERT_TRUE(Edit(g, [](Tdefform3& d) {
        EXPECT_EQ(d.Edit1->text(), "B");
        d.Formule1->InsertText(QStringLiteral("[A](x)+1"));
        EXPECT_TRUE(d.ClickOk());
    }));
    ASSERT_EQ(doc->Count(), 2);
    EXPECT_EQ(g->Name, "B");
    EXPECT_EQ(EvaluateFunction(*g, defined, 3), 8);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DefineFormula, RefusalsWithTheirWarningAndFocus)
{
    // One formula and one curve are in the document beforehand; the count of 2 at the end shows
    // that no refused formula was added.
    AddFormula(*doc, QStringLiteral("y = 2x"), QStringLiteral("A"));
    doc->Add(tkromme::Create());
    enum Focus { Name, Editor, Grid };
    struct Case {
        const char* name;
        const char* formula;
        bool slider;
        QString message;
        Focus focus;
    };
    // The second case shows that names are compared without regard to case: a clashes with the
    // existing A. An empty formula leaves only the start text "y =", which is not a complete
    // formula.
    const Case cases[] = {
        {"   ", "x", false, QStringLiteral("Naam van het voorschrift is niet ingevuld"), Name},
        {"a", "x", false, QStringLiteral("Naam a bestaat al. Kies andere naam"), Name},
        {"B", "2+", false, QStringLiteral("Geen correct voorschrift"), Editor},
        {"B", "", false, QStringLiteral("Geen correct voorschrift"), Editor},
        {"B", "p*x", true, QStringLiteral("Parameter \"p\" verkeerde startwaarden"), Grid},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name + std::string(" ") + k.formula);
        TDialogScript script;
        auto form = Open(nullptr, k.slider);
        form->Edit1->setText(QString::fromLatin1(k.name));
        form->Formule1->InsertText(QString::fromLatin1(k.formula));
        if (k.slider) {
            form->Formule1correct(*form->Formule1);
            form->RadioButton2->click();
            tparam& p = *form->EditedFunction().Parameters->Find(QStringLiteral("p"));
            // Equal bounds leave the slider no range, which is refused with a message that names
            // the parameter.
            p.SliderFrom = p.SliderTo = 2;
        }
        EXPECT_FALSE(form->ClickOk());
        // A refusal keeps the dialog open, with the focus on the control that has to be corrected.
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, k.message);
        EXPECT_EQ(script.last().type, mtWarning);
        QWidget* expected = k.focus == Name ? static_cast<QWidget*>(form->Edit1)
            : k.focus == Editor ? static_cast<QWidget*>(form->Formule1) : static_cast<QWidget*>(form->DrawGrid1);
        EXPECT_EQ(form->focusWidget(), expected);
    }
    EXPECT_EQ(doc->Count(), 2);
}

TEST_F(DefineFormula, AcceptedNamesEmptyFormulasAndSliderStart)
{
    tfunctie* a = AddFormula(*doc, QStringLiteral("y = 2x"), QStringLiteral("A"));
    {
        auto form = Open(a); // its own name in other letters
        form->Edit1->setText(QStringLiteral("a"));
        EXPECT_TRUE(form->ClickOk());
        EXPECT_EQ(form->EditedFunction().Name, "a");
    }
    {
        auto form = Open(); // blanks inside are kept, the length is cut
        form->Edit1->setText(QStringLiteral("een lange naam van meer dan twintig"));
        form->Formule1->InsertText(QStringLiteral("x"));
        EXPECT_TRUE(form->ClickOk());
        // The name is cut to 20 characters, blanks included, which ends it after the m of "meer".
        EXPECT_EQ(form->EditedFunction().Name, "een lange naam van m");
    }
    {
        auto form = Open();
        form->AllowEmpty = true;
        TypeFormula(*form->Formule1, QString());
        EXPECT_TRUE(form->ClickOk());
    }
    {
        auto form = Open(nullptr, true);
        form->Formule1->InsertText(QStringLiteral("p*x"));
        form->Formule1correct(*form->Formule1);
        form->RadioButton2->click();
        tparam& p = *form->EditedFunction().Parameters->Find(QStringLiteral("p"));
        p.SliderFrom = -1;
        p.SliderTo = 4;
        // The start value 9 lies outside -1 to 4. Unlike an empty range this is not refused: OK
        // moves it to the nearest bound, 4.
        p.SliderBegin = 9;
        EXPECT_TRUE(form->ClickOk());
        EXPECT_EQ(form->EditedFunction().Parameters->Find(QStringLiteral("p"))->SliderBegin, 4);
        EXPECT_EQ(form->EditedFunction().GraphCount, 1);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DefineFormula, ParametersKeepTheirValuesWhileTheFormulaIsRetyped)
{
    tfunctie* other = AddFormula(*doc, QStringLiteral("y = c*x"), QStringLiteral("A"));
    other->Parameters = std::make_unique<TParamList>();
    tparam seven;
    // A value that differs from the default, so it can be seen below whether a new parameter c
    // took it from the document.
    seven.FamilyValue = 7;
    other->Parameters->Add(QStringLiteral("c"), seven);

    auto form = Open(nullptr, true);
    form->Formule1->InsertText(QStringLiteral("a*x+b"));
    form->Formule1correct(*form->Formule1);
    form->RadioButton1->click(); // family mode: value and step
    // Family mode has a name, a value and a step column; slider mode has a name and three slider
    // columns.
    EXPECT_EQ(form->DrawGrid1->ColCount(), 3);
    form->EditedFunction().Parameters->Find(QStringLiteral("a"))->FamilyValue = 3;
    form->EditedFunction().Parameters->Find(QStringLiteral("b"))->FamilyStep = 0.5L;
    // The text lands behind a*x+b, so a and b stay in the formula while c and d are new. The check
    // runs twice to show that a repeat does not put the values back.
    form->Formule1->InsertText(QStringLiteral("+c+d"));
    form->Formule1correct(*form->Formule1); // the repaint after the key checks again
    form->Formule1correct(*form->Formule1);
    const TParamList& p = *form->EditedFunction().Parameters;
    ASSERT_EQ(p.Count(), 4);
    EXPECT_EQ(p.Find(QStringLiteral("a"))->FamilyValue, 3);
    EXPECT_EQ(p.Find(QStringLiteral("b"))->FamilyStep, 0.5L);
    EXPECT_EQ(p.Find(QStringLiteral("c"))->FamilyValue, 7); // the document's c
    EXPECT_EQ(p.Find(QStringLiteral("d"))->FamilyValue, tparam().FamilyValue);
    EXPECT_EQ(form->DrawGrid1->RowCount(), 5);
    form->RadioButton2->click();
    EXPECT_EQ(form->DrawGrid1->ColCount(), 4);
    EXPECT_EQ(form->Panel4->text(), "  Schuifparameter");

    // A calling window's values go before the document's.
    TParamList offered;
    tparam five;
    five.FamilyValue = 5;
    offered.Add(QStringLiteral("c"), five);
    auto second = Open(nullptr, true);
    // The form gets only the address of the list. offered is declared before the form and
    // therefore outlives it.
    second->CallerParameters = &offered;
    second->Formule1->InsertText(QStringLiteral("c+d"));
    second->Formule1correct(*second->Formule1);
    second->Formule1correct(*second->Formule1);
    // The document still offers 7 for c, so 5 shows which source goes first.
    EXPECT_EQ(second->EditedFunction().Parameters->Find(QStringLiteral("c"))->FamilyValue, 5);
}

TEST_F(DefineFormula, GridCellsShowAndTakeTypedValues)
{
    tparam p;
    p.FamilyValue = 2.5L;
    p.FamilyStep = 0.25L;
    p.SliderFrom = -3;
    // A cell shows two decimals and puts a blank after a minus sign, while the text offered for
    // editing is the plain number.
    EXPECT_EQ(TParameterGrid::CellText(p, 1, false), "2.50");
    EXPECT_EQ(TParameterGrid::CellText(p, 2, false), "0.25");
    EXPECT_EQ(TParameterGrid::CellText(p, 1, true), "- 3");
    EXPECT_EQ(TParameterGrid::EditText(p, 1, false), "2.5");
    // A decimal comma is accepted as well as a point. The bool chooses the meaning of the column:
    // column 2 is the step in family mode and the upper bound in slider mode.
    TParameterGrid::SetValue(p, 2, false, QStringLiteral("0,5"));
    EXPECT_EQ(p.FamilyStep, 0.5L);
    TParameterGrid::SetValue(p, 2, false, QStringLiteral("abc")); // ignored
    EXPECT_EQ(p.FamilyStep, 0.5L);
    TParameterGrid::SetValue(p, 3, true, QStringLiteral("4"));
    EXPECT_EQ(p.SliderBegin, 4);
    EXPECT_EQ(TParameterGrid::HeaderText(3, true), "Begin");
    EXPECT_EQ(TParameterGrid::HeaderText(1, false), "Waarde");
}

TEST_F(DefineFormula, StartTextAndKeysFollowTheProfile)
{
    // The profile is changed before the form is opened, because the start text and the visible
    // keys are settled then. This value puts "= y" behind the cursor, so typing comes in front of
    // it.
    scope.profile.yis = 1;
    {
        auto form = Open();
        EXPECT_EQ(form->Formule1->GetRoot()->First()->Text, "  = y");
        EXPECT_TRUE(form->Formule1->GetRoot()->CursorAtFront);
        EXPECT_TRUE(form->SpeedButton6->isHidden());
        form->Keypad->Key(QStringLiteral("SpeedButton31"))->click(); // "1", typed at the front
        EXPECT_EQ(form->Formule1->GetRoot()->First()->Text, "1  = y");
    }
    // Here the formula starts empty, and the keys for y and = are shown because the user has to
    // type them.
    scope.profile.yis = 2;
    {
        auto form = Open();
        EXPECT_EQ(Text(form->EditedFunction()), "");
        EXPECT_FALSE(form->SpeedButton6->isHidden());
        EXPECT_FALSE(form->SpeedButton10->isHidden());
        EXPECT_EQ(form->SpeedButton6->text(), "y");
        EXPECT_EQ(form->SpeedButton2->text(), "x");
        // The keys y, =, 3 and x, pressed in this order.
        for (const char* key : {"SpeedButton6", "SpeedButton10", "SpeedButton36", "SpeedButton2"})
            form->Keypad->Key(QString::fromLatin1(key))->click();
        EXPECT_EQ(Text(form->EditedFunction()), "y=3x");
        form->SpeedButton1->click(); // clear: the start text again
        EXPECT_EQ(Text(form->EditedFunction()), "");
    }
    scope.profile.yis = 0;
    auto form = Open();
    form->Formule1->InsertText(QStringLiteral("2"));
    // The power key adds a pair of brackets with the cursor inside, so the 3 that follows becomes
    // the exponent.
    form->Keypad->Key(QStringLiteral("SpeedButton17"))->click(); // power: a command
    form->Keypad->Key(QStringLiteral("SpeedButton36"))->click();
    EXPECT_EQ(Text(form->EditedFunction()), "y = 2 ^(3)");
    form->SpeedButton1->click();
    EXPECT_EQ(Text(form->EditedFunction()), "y =");
    EXPECT_EQ(form->focusWidget(), form->Formule1);
}

TEST_F(DefineFormula, TheDecimalKeyShowsTheProgramsSeparator)
{
    // The separator is a setting of the whole program, so the old one is kept and put back for
    // later tests.
    const QChar saved = DecimalSeparator();
    for (const QChar separator : {QChar('.'), QChar(',')}) {
        SetDecimalSeparator(separator);
        // A new form for each separator, made after the setting has changed, so its key is
        // labelled with the current one.
        auto form = Open();
        TKeyButton* key = form->Keypad->Key(QStringLiteral("SpeedButton27"));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->text(), QString(separator));
    }
    SetDecimalSeparator(saved);
}

TEST_F(DefineFormula, EveryStateShowsItsControlsWhole)
{
    // Without parameters; with them folded away (web graphs, the increase diagram);
    // unfolded (the graph window); folded, then the "Parameters" button pressed twice.
    struct Case {
        const char* what;
        bool allowed, expanded;
        int presses;
        bool panelShown;
    };
    // Each press folds or unfolds the panel, so two presses end where they began: folded and 333
    // high. An unfolded panel makes the form 470 high.
    for (const Case c : {Case{"none", false, false, 0, false}, Case{"folded", true, false, 0, false},
             Case{"unfolded", true, true, 0, true}, Case{"pressed", true, false, 1, true},
             Case{"pressed twice", true, false, 2, false}}) {
        SCOPED_TRACE(c.what);
        auto form = std::make_unique<Tdefform3>();
        form->Document = doc.get();
        form->Axes = t_assen::CreateCopy(*doc->Axes);
        form->ParametersAllowed = c.allowed;
        form->ParametersExpanded = c.expanded;
        form->SliderParametersOnly = true;
        form->prepare();
        form->Formule1->SetFunction(tfunctie::CreateFromText(QStringLiteral("y = a*x")));
        form->show();
        QApplication::processEvents();
        for (int i = 0; i < c.presses; ++i) {
            form->parameterbutton->click();
            // The new layout is handled after each press, before the next press or the measuring.
            QApplication::processEvents();
        }
        EXPECT_EQ(form->RadioButton2->isVisibleTo(form.get()), c.panelShown); // "Schuifparameter"
        EXPECT_EQ(form->height(), c.panelShown ? 470 : 333);
        ExpectControlsWhole(*form);
    }
}

TEST_F(DefineFormula, CancelLeavesTheDocumentAndEmptyingRemovesTheItem)
{
    AddFormula(*doc, QStringLiteral("y = 1"), QStringLiteral("A"));
    AddFormula(*doc, QStringLiteral("y = 2"), QStringLiteral("B"));
    tfunctie* third = AddFormula(*doc, QStringLiteral("y = 3"), QStringLiteral("C"));
    doc->RegisterFunctionNames();
    tfunctie* f = third;
    // On cancel EditFunction returns false and leaves f as it was. The retyped formula and the new
    // name were only in the dialog's copy.
    EXPECT_FALSE(Edit(f, [](Tdefform3& d) {
        TypeFormula(*d.Formule1, QStringLiteral("y = 4"));
        d.Edit1->setText(QStringLiteral("D"));
        d.ClickCancel();
    }));
    EXPECT_EQ(f, third);
    EXPECT_EQ(doc->Function(2), third);
    EXPECT_EQ(Text(*third), "y = 3");
    EXPECT_EQ(third->Name, "C");

    // Without AllowEmpty an emptied formula is refused and the dialog cancelled.
    tfunctie* traced = third;
    EXPECT_FALSE(Edit(f, [](Tdefform3& d) {
        TypeFormula(*d.Formule1, QString());
        EXPECT_FALSE(d.ClickOk());
    }, &traced));
    EXPECT_EQ(doc->Count(), 3);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Geen correct voorschrift"));

    TDefinitionDialogScript run;
    run.then([](TDefinitionDialog& d) {
        TypeFormula(*dynamic_cast<Tdefform3&>(d).Formule1, QString());
        EXPECT_TRUE(d.ClickOk());
    });
    // Now the last flag is true, so an empty formula is accepted and means that the item is
    // removed. f and traced both pointed to it and are both set to null.
    EXPECT_TRUE(EditFunction(f, nullptr, *doc, nullptr, true, true, false, false, true, QString(), &traced));
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(traced, nullptr);
    ASSERT_EQ(doc->Count(), 2);
    // Only C has gone: A and B keep their places, and the name C is no longer registered.
    EXPECT_EQ(doc->Function(1)->Name, "B");
    EXPECT_EQ(EntriesNamed(QStringLiteral("C")), 0);
}

TEST_F(DefineFormula, EditingKeepsOneNameEntryAndTheTraceFollows)
{
    tfunctie* a = AddFormula(*doc, QStringLiteral("y = x+1"), QStringLiteral("A"));
    tfunctie* b = AddFormula(*doc, QStringLiteral("y = [A](x)*2"), QStringLiteral("B"));
    doc->RegisterFunctionNames();
    // Registering marks A as referenced because B calls it; the dialog uses this to lock the name.
    ASSERT_TRUE(a->Referenced);
    tfunctie* f = a;
    tfunctie* traced = a;
    ASSERT_TRUE(Edit(f, [](Tdefform3& d) {
        EXPECT_FALSE(d.Edit1->isEnabled()); // B calls A: the name stays
        // Family mode is locked too, because a family cannot be called by another formula.
        EXPECT_FALSE(d.RadioButton1->isEnabled());
        TypeFormula(*d.Formule1, QStringLiteral("y = x+2"));
        EXPECT_TRUE(d.ClickOk());
    }, &traced));
    ASSERT_NE(f, a);
    // The edited function is a new object in the old place. A pointer kept to the old one must be
    // replaced, as is done for f and traced.
    EXPECT_EQ(doc->Function(0), f);
    EXPECT_EQ(traced, f);
    EXPECT_EQ(EntriesOf(f), 1);
    EXPECT_EQ(EntriesNamed(QStringLiteral("A")), 1);
    bool defined = false;
    // With the new A this is (1+2)*2 = 6; the old A would have given (1+1)*2 = 4. B itself is
    // still the same object.
    EXPECT_EQ(EvaluateFunction(*doc->Function(1), defined, 1), 6); // B calls the new A
    EXPECT_EQ(doc->Function(1), b);

    // A table renamed through the same road: one entry, under its new name.
    auto table = tfunctie::CreateEmpty();
    ttabellist rows;
    auto r = std::make_unique<ttabelrec>();
    r->X = 1;
    r->Y = 5;
    rows.Add(std::move(r));
    StoreTableRows(*table, rows);
    // Gives the function the code of a table, and EditFunction then opens the table dialog instead
    // of the formula dialog.
    table->Compiled.Code = TCompiledCode::TableFunctionCode();
    table->SetName(QStringLiteral("T"));
    tfunctie* t = doc->Add(std::move(table));
    doc->RegisterFunctionNames();
    ASSERT_EQ(EntriesOf(t), 1);
    TDefinitionDialogScript run;
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<Ttabelinform&>(d);
        form.Edit1->setText(QStringLiteral("U"));
        EXPECT_TRUE(form.ClickOk());
    });
    EXPECT_TRUE(EditFunction(t, nullptr, *doc, nullptr, true, true, false, false, false, QString()));
    EXPECT_EQ(t->Name, "U");
    // Renaming must remove the entry under T as well as add one under U, so both the function and
    // each name are counted.
    EXPECT_EQ(EntriesOf(t), 1);
    EXPECT_EQ(EntriesNamed(QStringLiteral("U")), 1);
    EXPECT_EQ(EntriesNamed(QStringLiteral("T")), 0);
}

TEST_F(DefineFormula, AFunctionOutsideTheDocumentIsAddedUnnamed)
{
    auto own = tfunctie::CreateFromText(QStringLiteral("x"));
    own->SetName(QStringLiteral("f"));
    // f points to a function that the document does not hold, so there is no item to replace and
    // the result is added at the end.
    tfunctie* f = own.get();
    TDefinitionDialogScript run;
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<Tdefform3&>(d);
        EXPECT_TRUE(form.Edit1->isHidden());
        // The caller's text stands in front of the editor. The name field is hidden, and the name
        // f is taken over from the function passed in.
        EXPECT_EQ(form.Label2->text(), "f(x) =");
        TypeFormula(*form.Formule1, QStringLiteral("x*x"));
        EXPECT_TRUE(form.ClickOk());
    });
    ASSERT_TRUE(EditFunction(f, nullptr, *doc, nullptr, false, false, false, true, true, QStringLiteral("f(x) =")));
    ASSERT_EQ(doc->Count(), 1);
    EXPECT_EQ(doc->Function(0), f);
    EXPECT_NE(f, own.get()); // the caller's object is left to the caller
    EXPECT_EQ(f->Name, "f");
    EXPECT_EQ(Text(*f), "x*x");
}
