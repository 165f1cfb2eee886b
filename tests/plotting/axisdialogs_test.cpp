/*
 * Drives the dialogs for axis names, bounds, ticks and a function's domain as a user would, and
 * checks what ends up in the axes, the function or the working list. Tests either fill a form and
 * call ClickOk, which returns true when the form closes, or let EditAxisNames and EditAxes open
 * the forms. TDialogScript records and answers message boxes, while TDefinitionDialogScript
 * supplies callbacks for forms opened inside a call; both must be in place before the step that
 * needs them. The current graph document is global and is cleared after every test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "plotting/axisdialogs.h"
#include "plotting/tableinput.h"
#include "tests/support/fakedesktop.h"

namespace {

constexpr Extended Pi = 3.14159265358979323846264338327950288L;

struct AxisDialogs : ::testing::Test {
    // A document left behind here would be seen by the next test, where its formulas could raise a
    // question that test does not expect.
    void TearDown() override
    {
        CurrentGraphDocument.reset();
    }
    TDialogProfile scope;
    // The working document of an analysis topic, for the work-list mode.
    TWorkingDocument Work;
};

// The names dialog on `axes`, shown, with the two names typed.
void TypeNames(TasnaamForm& form, const QString& horz, const QString& vert)
{
    // Shown before typing, because the tests look at visibility and at the focused field after a
    // refusal.
    form.show();
    form.ComboBox1->setEditText(horz);
    form.ComboBox2->setEditText(vert);
}

// A working list on x and y whose first item is the working formula, with a
// derivative typed for it, and a table.
void MakeWorkingList(TWorkingDocument& Work)
{
    Work.List = XYDocument();
    // The formula comes first and the table second, so Count() starts at 2. A change of axis names
    // should take away the formula and leave the table.
    Work.Function = AddFormula(*Work.List, QStringLiteral("y = x^2"), QStringLiteral("f"));
    Work.Derivative = tfunctie::CreateFromText(QStringLiteral("y = 2x"));
    auto table = tfunctie::CreateEmpty();
    ttabellist rows;
    auto r = std::make_unique<ttabelrec>();
    r->X = 1;
    r->Y = 1;
    rows.Add(std::move(r));
    // Turns the empty function into a table with the single point (1, 1). This has to happen
    // before the function is moved into the list, since the local pointer is empty after that.
    StoreTableRows(*table, rows);
    Work.List->Add(std::move(table));
}

} // namespace

TEST_F(AxisDialogs, HelpOpensTheDialogsOwnPageAndCancelCloses)
{
    TFakeDesktop desktop;
    // These axes and the function below are borrowed by the dialogs through plain pointers, so
    // they must outlive every dialog made in the loop. The bounds dialog is the exception: it is
    // given axes of its own.
    auto axes = XYAxes();
    auto f = tfunctie::CreateFromText(QStringLiteral("y = x"));
    const struct {
        std::function<std::unique_ptr<TDefinitionDialog>()> make;
        int help;
    } cases[] = {
        {[&] {
             auto d = std::make_unique<TasnaamForm>();
             d->Axes = axes.get();
             return std::unique_ptr<TDefinitionDialog>(std::move(d));
         },
            TasnaamForm::HelpContext},
        {[] {
             auto d = std::make_unique<TasgetalForm>();
             d->Axes = XYAxes();
             return std::unique_ptr<TDefinitionDialog>(std::move(d));
         },
            TasgetalForm::HelpContext},
        {[&] {
             auto d = std::make_unique<Tasinstelform>();
             d->Axes = axes.get();
             // Fills the fields from the axes, so Axes has to be set first.
             d->prepareform();
             return std::unique_ptr<TDefinitionDialog>(std::move(d));
         },
            Tasinstelform::HelpContext},
        {[&] {
             auto d = std::make_unique<Toptiekortform>();
             d->Function = f.get();
             return std::unique_ptr<TDefinitionDialog>(std::move(d));
         },
            Toptiekortform::HelpContext},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.help);
        TDialogScript dialogs;
        auto d = c.make();
        d->show();
        // The desktop is shared by all cases; clearing it makes the count below refer to this
        // dialog's click alone.
        desktop.opened.clear();
        QPushButton* help = nullptr;
        QPushButton* cancel = nullptr;
        // The buttons are found by their visible text, so a changed caption ends in one of the two
        // asserts and not in a click on a null pointer.
        for (QPushButton* b : d->findChildren<QPushButton*>()) {
            if (b->text() == "Help")
                help = b;
            else if (b->text() == "Annuleren")
                cancel = b;
        }
        ASSERT_NE(help, nullptr);
        ASSERT_NE(cancel, nullptr);
        help->click();
        const QString page = HelpTopicAddress(c.help);
        // A topic without a page gives an empty address, and then the click must open nothing at
        // all.
        ASSERT_EQ(desktop.opened.size(), page.isEmpty() ? 0 : 1);
        if (!page.isEmpty()) {
            EXPECT_EQ(desktop.opened[0].toString(), page);
        }
        // Help leaves the dialog open; it is the cancel button that hides it and sets the result.
        EXPECT_TRUE(d->isVisible());
        cancel->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->ModalResult(), mrCancel);
    }

    // OK runs the checks and closes the dialog when they pass.
    TDialogScript dialogs;
    Toptiekortform domain;
    domain.Function = f.get();
    domain.show();
    domain.numberedit1->SetExpressionText(QStringLiteral("0"));
    domain.numberedit2->SetExpressionText(QStringLiteral("5"));
    // Clicks the real button where other tests call ClickOk, so the link between the button and
    // the checks is covered as well.
    domain.OKbtn->click();
    EXPECT_FALSE(domain.isVisible());
    EXPECT_EQ(domain.ModalResult(), mrOk);
}

TEST_F(AxisDialogs, NamesDialogRefusals)
{
    struct Case {
        bool curve;
        const char* horz;
        const char* vert;
        QString message; // empty: accepted
        int focus;       // 1: ComboBox1, 2: ComboBox2
    };
    // Names are compared without regard to case: "x" and "X" count as equal, and "T" is refused
    // like "t". For equal names the focus goes to the vertical one.
    const Case cases[] = {
        {false, "x", "X", QStringLiteral("Naam verticale en horizontale as mogen niet hetzelfde zijn"), 2},
        {true, "T", "y", QStringLiteral("Bij krommen is t-as niet toegestaan"), 1},
        {true, "x", "t", QStringLiteral("Bij krommen is t-as niet toegestaan"), 2},
        {true, "u", "y", QString(), 0},
        {false, "t", "afstand", QString(), 0}, // only curves refuse a t axis
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.horz) + "/" + k.vert);
        TDialogScript dialogs;
        auto axes = XYAxes();
        TasnaamForm form;
        form.Axes = axes.get();
        form.CurveMode = k.curve;
        TypeNames(form, QString::fromLatin1(k.horz), QString::fromLatin1(k.vert));
        // The button is enabled even for names that will be refused, since it looks at whether
        // both are filled in. The rules themselves are applied on the click.
        EXPECT_TRUE(form.OKbtn->isEnabled());
        const bool closed = form.ClickOk();
        EXPECT_EQ(closed, k.message.isEmpty());
        if (k.message.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(axes->HorzName, QString::fromLatin1(k.horz));
        } else {
            // A refusal shows exactly one warning, moves the focus to the field at fault and keeps
            // the form open for another try.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, k.message);
            EXPECT_EQ(dialogs.last().type, mtWarning);
            EXPECT_EQ(form.focusWidget(), k.focus == 1 ? form.ComboBox1 : form.ComboBox2);
            EXPECT_TRUE(form.isVisible());
        }
    }
}

TEST_F(AxisDialogs, OkWaitsForBothNamesAndPresetsFillAllFour)
{
    // Entry 1 of the four profile rows belongs to PresetButtons[1]: two names and two units.
    scope.profile.vbx[1] = QStringLiteral("tijd");
    scope.profile.vby[1] = QStringLiteral("afstand");
    scope.profile.vbxe[1] = QStringLiteral("seconden");
    // Longer than a unit may be; the 40 letters must arrive in the axes as exactly MaxUnitLength.
    scope.profile.vbye[1] = QString(40, QLatin1Char('m'));
    auto axes = XYAxes();
    TasnaamForm form;
    form.Axes = axes.get();
    TypeNames(form, QStringLiteral("  "), QStringLiteral("y"));
    // Blanks alone do not count as a name, so OK stays disabled although the second name is filled
    // in.
    EXPECT_FALSE(form.OKbtn->isEnabled());
    // The preset goes into the axes at once; the checks below hold without a click on OK.
    form.PresetButtons[1]->click();
    EXPECT_TRUE(form.OKbtn->isEnabled());
    EXPECT_EQ(axes->HorzName, "tijd");
    EXPECT_EQ(axes->VertName, "afstand");
    EXPECT_EQ(axes->HorzUnit, "seconden");
    EXPECT_EQ(axes->VertUnit.size(), MaxUnitLength);
}

TEST_F(AxisDialogs, EditAxisNamesHandsBackTheCopyAndWritesUnitsOnlyChanges)
{
    auto doc = XYDocument();
    t_assen& axes = *doc->Axes;
    TDefinitionDialogScript run;
    std::unique_ptr<t_assen> edited;
    // now starts as true and sticky as false, so the first run shows that now is really written
    // and that sticky is not raised without reason.
    bool now = true, sticky = false;

    // The callback has to be queued before EditAxisNames is called, because that call opens the
    // form and returns after it has closed.
    run.then([](TDefinitionDialog& d) {
        auto& f = dynamic_cast<TasnaamForm&>(d);
        f.ComboBox3->setEditText(QStringLiteral("meters"));
        f.ClickOk();
    });
    ASSERT_TRUE(EditAxisNames(nullptr, false, axes, edited, now, sticky));
    // A change of units alone is not reported as a change of names.
    EXPECT_FALSE(now);
    EXPECT_FALSE(sticky);
    EXPECT_EQ(axes.HorzUnit, "meters"); // written straight into the caller's axes
    ASSERT_TRUE(edited);

    run.then([](TDefinitionDialog& d) {
        auto& f = dynamic_cast<TasnaamForm&>(d);
        f.ComboBox1->setEditText(QStringLiteral("t"));
        f.ClickOk();
    });
    ASSERT_TRUE(EditAxisNames(nullptr, false, axes, edited, now, sticky));
    EXPECT_TRUE(now);
    EXPECT_TRUE(sticky);
    // New names stay in the copy, unlike units: the caller's axes still say "x" and it is up to
    // the caller to take over the copy.
    EXPECT_EQ(axes.HorzName, "x");
    EXPECT_EQ(edited->HorzName, "t");

    run.cancel();
    EXPECT_FALSE(EditAxisNames(nullptr, false, axes, edited, now, sticky));
    // edited still held the copy of the previous run, so a cancel must clear it. Otherwise the
    // caller could take over names from an earlier edit.
    EXPECT_FALSE(edited);
    EXPECT_FALSE(now);
    EXPECT_TRUE(sticky); // sticky stays
}

TEST_F(AxisDialogs, AnswerNeeLeavesTheOldNamesAndTheWorkingFormula)
{
    MakeWorkingList(Work);
    t_assen& axes = *Work.List->Axes;
    // No comes first because both rounds share the same working list: a refusal must leave it
    // whole, so that Yes still finds a formula to remove.
    for (int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer);
        TDialogScript dialogs;
        dialogs.answer(answer);
        TDefinitionDialogScript run;
        // The result of ClickOk is known only inside the callback, so it is carried out through
        // this variable.
        bool closed = false;
        run.then([&closed](TDefinitionDialog& d) {
            auto& form = dynamic_cast<TasnaamForm&>(d);
            TypeNames(form, QStringLiteral("t"), QStringLiteral("h"));
            closed = form.ClickOk(); // No: back in the dialog, which is then cancelled
        });
        std::unique_ptr<t_assen> edited;
        bool now = false, sticky = false;
        const bool ok = EditAxisNames(&Work, false, axes, edited, now, sticky);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Functie wordt verwijderd vanwege wijziging namen assen. Doorgaan"));
        EXPECT_EQ(dialogs.last().buttons.size(), 2); // Ja, Nee
        EXPECT_EQ(closed, answer == mrYes);
        EXPECT_EQ(ok, answer == mrYes);
        // The caller's axes keep their old name after either answer; after Yes the new names are
        // in the copy.
        EXPECT_EQ(axes.HorzName, "x");
        if (answer == mrNo) {
            EXPECT_FALSE(edited);
            EXPECT_FALSE(now);
            EXPECT_NE(Work.Function, nullptr);
            EXPECT_TRUE(Work.Derivative);
            EXPECT_EQ(Work.List->Count(), 2);
        } else {
            ASSERT_TRUE(edited);
            EXPECT_EQ(edited->HorzName, "t");
            EXPECT_EQ(edited->VertName, "h");
            EXPECT_TRUE(now);
            // The pointer to the working formula must be cleared along with the item, or it would
            // refer to a function that has left the list. The derivative goes with it.
            EXPECT_EQ(Work.Function, nullptr);
            EXPECT_FALSE(Work.Derivative);
            ASSERT_EQ(Work.List->Count(), 1); // the table stays
            EXPECT_TRUE(IsTableFunction(*Work.List->Function(0)));
        }
    }
}

TEST_F(AxisDialogs, DocumentQuestionOnlyWhenFormulasWouldBeLost)
{
    CurrentGraphDocument = XYDocument();
    // The dialog writes into this copy, so the names of the document itself stay as they were and
    // each later step can start from them again.
    auto axes = t_assen::CreateCopy(*CurrentGraphDocument->Axes);
    {
        TDialogScript dialogs; // no items: no question
        TasnaamForm form;
        form.Axes = axes.get();
        form.DocumentMode = true;
        TypeNames(form, QStringLiteral("t"), QStringLiteral("h"));
        EXPECT_TRUE(form.ClickOk());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    AddFormula(*CurrentGraphDocument, QStringLiteral("y = x"), QStringLiteral("A"));
    // A fresh copy is needed because the accepted form above has already written "t" and "h" into
    // the old one.
    axes = t_assen::CreateCopy(*CurrentGraphDocument->Axes);
    {
        TDialogScript dialogs; // the same names in other letters: no question
        TasnaamForm form;
        form.Axes = axes.get();
        form.DocumentMode = true;
        TypeNames(form, QStringLiteral("X"), QStringLiteral("Y"));
        // "X" and "Y" differ from the old names in case alone, so the formula y = x remains valid
        // and nothing is asked.
        EXPECT_TRUE(form.ClickOk());
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    axes = t_assen::CreateCopy(*CurrentGraphDocument->Axes);
    {
        TDialogScript dialogs;
        dialogs.answer(mrNo);
        TasnaamForm form;
        form.Axes = axes.get();
        form.DocumentMode = true;
        TypeNames(form, QStringLiteral("t"), QStringLiteral("h"));
        // Answering No keeps this form open, and the same form is then used for the second try
        // with Yes.
        EXPECT_FALSE(form.ClickOk());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Niet alle voorschriften kunnen bewaard blijven.\rDoorgaan?"));
        EXPECT_EQ(form.DocumentAnswer, mrNo);
        EXPECT_TRUE(form.isVisible());
        dialogs.answer(mrYes);
        EXPECT_TRUE(form.ClickOk());
        // DocumentAnswer holds the latest answer, so the earlier No must not remain.
        EXPECT_EQ(form.DocumentAnswer, mrYes);
        EXPECT_EQ(axes->HorzName, "t");
    }
}

TEST_F(AxisDialogs, BoundsDialogRefusals)
{
    struct Case {
        const char *xmin, *xmax, *ymin, *ymax;
        QString message; // empty: accepted
        int focus;       // the faulty field: 2..5
    };
    // Both horizontal bounds are required, while an empty vertical bound means automatic. Texts
    // are expressions: "-2p" and "2/3" are accepted, "1/" is not. Bounds must also differ by
    // enough: 1 and 1.00000000001 are 1e-11 apart and are refused as too narrow.
    const Case cases[] = {
        {"a", "5", "", "", QStringLiteral("Begin horizontale as niet correct"), 2},
        {"0", "", "", "", QStringLiteral("Eind horizontale as niet correct"), 3},
        {"0", "5", "q", "", QStringLiteral("Onderkant verticale as niet correct"), 4},
        {"0", "5", "", "1/", QStringLiteral("Bovenkant verticale as niet correct"), 5},
        {"1", "1.00000000001", "", "", QStringLiteral("Kies groter domein of bereik"), 3},
        {"5", "0", "", "", QStringLiteral("Kies linkerkant domein < rechterkant"), 3},
        {"0", "5", "3", "2", QStringLiteral("Kies onderkant bereik<bovenkant"), 5},
        {"0", "5", "2", "2", QStringLiteral("Kies groter domein of bereik"), 5}, // no vertical range to draw either
        {"0", "5", "", "", QString(), 0},
        {"-2p", "2/3", "-1", "", QString(), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.xmin) + " " + k.xmax + " " + k.ymin + " " + k.ymax);
        TDialogScript dialogs;
        TasgetalForm form;
        form.Axes = XYAxes();
        form.show();
        // The order matches the case columns and the field numbers, so field number n is found at
        // index n - 2; focus 5 is fields[3].
        tnumberedit* fields[] = {form.numberedit2, form.numberedit3, form.numberedit4, form.numberedit5};
        const char* texts[] = {k.xmin, k.xmax, k.ymin, k.ymax};
        for (int i = 0; i < 4; ++i)
            fields[i]->SetExpressionText(QString::fromLatin1(texts[i]));
        const bool closed = form.ClickOk();
        EXPECT_EQ(closed, k.message.isEmpty());
        if (!k.message.isEmpty()) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, k.message);
            EXPECT_EQ(form.focusWidget(), fields[k.focus - 2]);
            // The remaining checks are about stored values, which exist only for an accepted form.
            continue;
        }
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // Text and number are stored side by side, so "-2p" can be shown again as it was typed
        // while XMin holds its value.
        EXPECT_EQ(form.Axes->XMinText, QString::fromLatin1(k.xmin));
        EXPECT_EQ(form.Axes->XMin, fields[0]->value);
        EXPECT_EQ(form.Axes->YMaxText, ""); // automatic
    }
}

TEST_F(AxisDialogs, PresetTrigRangeSwitchesUserTicksOff)
{
    TasgetalForm form;
    form.Axes = XYAxes();
    // Own tick settings are put in place first, so that there is something for the preset to
    // switch off.
    form.Axes->UserTicks = true;
    form.Axes->HorzTickInterval = 2;
    form.show();
    form.PresetButtons[4]->click();
    // The tick settings are dropped on the click itself, before OK.
    EXPECT_FALSE(form.Axes->UserTicks);
    EXPECT_EQ(form.Axes->HorzTickInterval, NoValue);
    ASSERT_TRUE(form.ClickOk());
    EXPECT_EQ(form.Axes->XMinText, "0");
    EXPECT_EQ(form.Axes->XMaxText, "2p");
    // The bound comes from evaluating "2p". Near 6.28 neighbouring doubles are about 9e-16 apart,
    // so this tolerance leaves room for one step of rounding.
    EXPECT_NEAR(double(form.Axes->XMax), double(2 * Pi), 1e-15);
    // 1.5 is exact in binary, so these two can be compared without a tolerance.
    EXPECT_EQ(form.Axes->YMin, -1.5L);
    EXPECT_EQ(form.Axes->YMax, 1.5L);
}

TEST_F(AxisDialogs, TickDialogStoresOnlyUsableValues)
{
    auto axes = XYAxes();
    axes->UserTicks = true;
    axes->HorzTickOrigin = 0.5L;
    axes->HorzTickInterval = 2;
    axes->VertTickOrigin = NoValue;
    axes->VertTickInterval = NoValue;
    axes->VertPiMode = pmThirdPi;
    axes->VertPiOverlap = poPiOnly;
    Tasinstelform form;
    form.Axes = axes.get();
    form.prepareform();
    EXPECT_EQ(form.tnumberedit1->text(), "0.5");
    // An unset value is shown as an empty field, not as the number that stands for it.
    EXPECT_EQ(form.tnumberedit3->text(), "");
    EXPECT_TRUE(form.CheckBox2->isChecked());
    EXPECT_EQ(form.ComboBox2->currentText(), "Veelvouden van pi/3");
    EXPECT_TRUE(form.RadioButton4->isChecked());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    // isHidden() is used because this form is never shown: isVisible() would be false for any
    // child then, whether or not the panel had been hidden.
    EXPECT_TRUE(form.Panel1->isHidden());

    // Refused without a message: the form still closes, and the interval is stored as unset.
    form.tnumberedit2->SetExpressionText(QStringLiteral("-2"));
    form.CheckBox1->click();
    form.ComboBox1->setCurrentIndex(0); // "Alleen Pi"
    // This click unticks the vertical box, so the mode set at the start must end as pmNone.
    form.CheckBox2->click();
    ASSERT_TRUE(form.ClickOk());
    // The origin of 0.5 is still a usable value, and that is enough to keep the user ticks on.
    EXPECT_TRUE(axes->UserTicks);
    EXPECT_EQ(axes->HorzTickOrigin, 0.5L);
    EXPECT_EQ(axes->HorzTickInterval, NoValue); // not greater than 0
    EXPECT_EQ(axes->HorzPiMode, pmSinglePi);
    EXPECT_EQ(axes->HorzPiOverlap, poHideOrdinary);
    EXPECT_EQ(axes->VertPiMode, pmNone);

    Tasinstelform empty;
    empty.Axes = axes.get();
    empty.prepareform();
    // The interval was already unset by the first form, so without the origin no tick value is
    // left. The pi mode still stored for the horizontal axis does not keep UserTicks on.
    empty.tnumberedit1->SetExpressionText(QString());
    ASSERT_TRUE(empty.ClickOk());
    EXPECT_FALSE(axes->UserTicks);
}

TEST_F(AxisDialogs, DomainDialog)
{
    struct Case {
        const char *from, *to;
        QString message;
        Extended domainFrom, domainTo;
    };
    // An empty side is open: it is stored as -NoValue at the start and as NoValue at the end. The
    // two zeros in the refused rows are placeholders that are not compared.
    const Case cases[] = {
        {"", "3", QString(), -NoValue, 3},
        {"-1", "", QString(), -1, NoValue},
        {"3", "1", QStringLiteral("Kies linkerkant domein < rechterkant"), 0, 0},
        {"x", "1", QStringLiteral("Begin horizontale as niet correct"), 0, 0},
        {"1", "1/", QStringLiteral("Eind horizontale as niet correct"), 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.from) + ".." + k.to);
        TDialogScript dialogs;
        auto f = tfunctie::CreateFromText(QStringLiteral("y = x"));
        Toptiekortform form;
        form.Function = f.get();
        form.show();
        form.numberedit1->SetExpressionText(QString::fromLatin1(k.from));
        form.numberedit2->SetExpressionText(QString::fromLatin1(k.to));
        // Ticked in every row, so a refused form shows that this setting is held back together
        // with the bounds.
        form.CheckBox1->setChecked(true);
        EXPECT_EQ(form.ClickOk(), k.message.isEmpty());
        if (k.message.isEmpty()) {
            EXPECT_EQ(f->DomainFrom, k.domainFrom);
            EXPECT_EQ(f->DomainTo, k.domainTo);
            EXPECT_EQ(f->DomainToText, QString::fromLatin1(k.to));
            EXPECT_TRUE(f->WholeNumbers);
        } else {
            EXPECT_EQ(dialogs.last().text, k.message);
            // A refusal must leave the function as it was created, with its open start and without
            // the whole-number setting.
            EXPECT_EQ(f->DomainFrom, -NoValue);
            EXPECT_FALSE(f->WholeNumbers);
        }
    }
}

TEST_F(AxisDialogs, NamesChangedInsideTheBoundsDialogDropTheWorkingFormulas)
{
    MakeWorkingList(Work);
    // The working list now holds three items: two formulas with the table between them. This shows
    // that other formulas go too, not just the working one.
    AddFormula(*Work.List, QStringLiteral("y = 3"), QStringLiteral("g"));
    CurrentGraphDocument = XYDocument();
    AddFormula(*CurrentGraphDocument, QStringLiteral("y = x"), QStringLiteral("A"));
    TDialogScript dialogs; // "Doorgaan": Yes
    TDefinitionDialogScript run;
    // Callbacks are taken in the order in which the forms open. The bounds form opens first, and
    // its button opens the names form inside it, so the second callback runs while the first is
    // still busy.
    run.then([](TDefinitionDialog& d) {
        auto& bounds = dynamic_cast<TasgetalForm&>(d);
        // isVisibleTo() asks whether the button would show along with its form, so the answer does
        // not depend on the form being on screen.
        EXPECT_TRUE(bounds.Button1->isVisibleTo(&bounds));
        bounds.Button1Click();
        // The nested form has closed by now, and its new name must already be in the axes of the
        // bounds form, which are handed back after OK.
        EXPECT_EQ(bounds.Axes->HorzName, "t");
        bounds.ClickOk();
    });
    run.then([](TDefinitionDialog& d) {
        auto& names = dynamic_cast<TasnaamForm&>(d);
        names.ComboBox1->setEditText(QStringLiteral("t"));
        names.ClickOk();
    });
    std::unique_ptr<t_assen> edited;
    bool accepted = false, changed = false;
    EditAxes(&Work, false, true, *Work.List->Axes, edited, accepted, changed);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(changed);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->HorzName, "t");
    // Three items become one: both formulas are removed and the table stays.
    ASSERT_EQ(Work.List->Count(), 1);
    EXPECT_TRUE(IsTableFunction(*Work.List->Function(0)));
    EXPECT_EQ(Work.Function, nullptr);
    // The change concerns the working list alone, so the open graph document keeps its formula and
    // its axis name.
    EXPECT_EQ(CurrentGraphDocument->Count(), 1);
    EXPECT_EQ(CurrentGraphDocument->Axes->HorzName, "x");

    run.cancel();
    // The copy from the accepted run is still in edited, so this call also shows that a cancel
    // clears it.
    EditAxes(nullptr, false, false, *CurrentGraphDocument->Axes, edited, accepted, changed);
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(edited);
}
