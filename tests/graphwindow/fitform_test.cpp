// The small dialogs offscreen: converting and fitting a chosen table with its naming
// dialog, ticking two items for a sum or difference, and the values dialog following
// what is typed.
#include <gtest/gtest.h>

#include <deque>

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/profile.h"
#include "graphwindow/convert.h"
#include "graphwindow/fitform.h"
#include "graphwindow/fitgrid.h"
#include "graphwindow/pointvaluesform.h"
#include "graphwindow/sumgraph.h"
#include "graphwindow/sumgraphform.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "tests/support/pictures.h"

namespace {

// Plays the user's part in the dialogs run through RunModal: each answer gets the
// dialog and returns its result; the dialogs it got are named in `seen`.
struct ModalScript {
    // The runner captures this, so the script must stay where it was built and be alive whenever a
    // dialog is run. A dialog for which no answer is queued counts as cancelled.
    ModalScript()
    {
        previous = SetModalRunner([this](QDialog& d) {
            seen.push_back(d.windowTitle());
            if (answers.empty())
                return int(QDialog::Rejected);
            // The answer is copied and taken off the queue before it runs: a reference to the
            // front would dangle after pop_front, and a dialog opened by the answer itself must
            // get the next one.
            auto answer = answers.front();
            answers.pop_front();
            return answer(d);
        });
    }
    // Puts back the runner found at construction, so scripts that overlap have to end in reverse
    // order.
    ~ModalScript() { SetModalRunner(previous); }
    // The naming dialog: type the names in turn and press OK each time.
    void Name(std::initializer_list<const char*> names)
    {
        // The names are copied and captured by value, because the answer runs only after this
        // method has returned.
        std::vector<QString> typed;
        for (const char* n : names)
            typed.push_back(QString::fromLatin1(n));
        answers.push_back([typed](QDialog& d) {
            // A cast to a reference throws std::bad_cast when another dialog turns up, so names
            // are never typed into the wrong one.
            auto& naming = dynamic_cast<TNameNewItemForm&>(d);
            for (const QString& name : typed) {
                naming.Edit1->setText(name);
                // A refused name leaves the dialog open for the next one. When all are refused the
                // answer is Rejected, as if the user gave up and pressed Cancel.
                if (naming.TryAccept())
                    return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    std::deque<std::function<int(QDialog&)>> answers;
    std::vector<QString> seen;
    TModalRunner previous;
};

// Each row carries its numbers and their texts. QString::number writes at most six significant
// digits, enough for the short values used here.
std::unique_ptr<tfunctie> Table(const QString& name, std::initializer_list<std::pair<Extended, Extended>> points)
{
    TImportRows rows;
    for (const auto& [x, y] : points)
        rows.push_back({x, y, QString::number(double(x)), QString::number(double(y))});
    auto f = MakeTableFunction(rows);
    f->SetName(name);
    return f;
}

// A profile read left to right for the scope of a test.
struct ProfileScope {
    // CurrentProfile points at a member of this object, so the scope has to be declared before
    // whatever uses the profile and thus be destroyed after it.
    ProfileScope()
    {
        saved = CurrentProfile;
        profile.left_to_right = true;
        CurrentProfile = &profile;
    }
    ~ProfileScope() { CurrentProfile = saved; }
    tinstelobject profile;
    tinstelobject* saved;
};

struct DocumentScope {
    DocumentScope()
    {
        CurrentGraphDocument = tfunctielijst::Create();
        CurrentGraphDocument->Axes->HorzName = QStringLiteral("x");
        CurrentGraphDocument->Axes->VertName = QStringLiteral("y");
    }
    // Leaves no current document behind; one that existed before the scope is not brought back.
    // Forms hold a reference to the document, so they are declared after the scope and go first.
    ~DocumentScope() { CurrentGraphDocument.reset(); }
    tfunctielijst& doc() { return *CurrentGraphDocument; }
};

Extended At(const tfunctie& f, Extended x)
{
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    return defined ? y : NoValue;
}

} // namespace

TEST(TablesDialog, ConvertsTheChosenTableUnderAFreeName)
{
    DocumentScope scope;
    scope.doc().Add(tfunctie::CreateFromText(QStringLiteral("y = x")))->SetName(QStringLiteral("A"));
    scope.doc().Add(Table(QStringLiteral("B"), {{1, 1}, {2, 4}}));
    scope.doc().Add(Table(QStringLiteral("C"), {{1, 2}, {2, 4}, {3, 8}}));
    Ttabellenform form(scope.doc());
    form.ShowFitGroup(false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tabellen omzetten"));
    // The form has not been shown, so isVisible would be false for both groups; isHidden tells
    // which one was hidden explicitly.
    EXPECT_FALSE(form.GroupBox1->isHidden());
    EXPECT_TRUE(form.GroupBox2->isHidden());
    // The formula A is not listed. Grid rows count in Tables and not in the document: row 1 is C,
    // which is item 2 of the document.
    ASSERT_EQ(form.Tables.size(), 2u);
    EXPECT_EQ(form.Tables[1]->Name, QStringLiteral("C"));
    form.DrawGrid1->SetCurrentRow(1);

    TDialogScript messages;
    ModalScript modal;
    modal.Name({""}); // a blank name is refused; then the dialog is cancelled
    form.Button4->click();
    EXPECT_EQ(scope.doc().Count(), 3);
    EXPECT_EQ(messages.last().text, QStringLiteral("Geef een naam"));
    EXPECT_NE(form.result(), QDialog::Accepted); // stays open after Cancel

    // The answers must be queued before the click, since the naming dialog runs inside it. The
    // name a clashes with A, as case is ignored, and the second name is taken.
    modal.Name({"a", "Omgekeerd"});
    form.Button4->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Naam a bestaat al. Kies andere naam"));
    ASSERT_EQ(scope.doc().Count(), 4);
    tfunctie* added = scope.doc().Function(3);
    EXPECT_EQ(added->Name, QStringLiteral("Omgekeerd"));
    EXPECT_TRUE(IsTableFunction(*added));
    // 1/8 from the row (3, 8) of C. Table B has no x = 3, so this also proves that the chosen row
    // was converted.
    EXPECT_EQ(At(*added, 3), 0.125L);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(modal.seen.back(), QStringLiteral("Tabellen omzetten"));
}

TEST(TablesDialog, FitsATrendLine)
{
    DocumentScope scope;
    // The means are 1 and 9.2/3, the sum of products of the deviations is 4.2 and that of the
    // squared x deviations 2. Hence a = 2.1 and b = 9.2/3 - 2.1 = 29/30.
    scope.doc().Add(Table(QStringLiteral("T"), {{0, 1}, {1, 3}, {2, 5.2L}}));
    {
        Ttabellenform form(scope.doc());
        form.ShowFitGroup(true);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Trendlijn(Regressie)"));
        EXPECT_TRUE(form.GroupBox1->isHidden());
        EXPECT_EQ(form.GroupBox2->title(), QStringLiteral("Voorschriften"));
        ModalScript modal;
        modal.Name({"Trend"});
        form.BitBtn2->click();
        ASSERT_EQ(modal.seen.size(), 1u);
        EXPECT_EQ(modal.seen[0], QStringLiteral("Trendlijn(Regressie)"));
        ASSERT_EQ(scope.doc().Count(), 2);
        const tfunctie* line = scope.doc().Function(1);
        EXPECT_EQ(line->Name, QStringLiteral("Trend"));
        EXPECT_NEAR(static_cast<double>(At(*line, 10)), 2.1 * 10 + 29 / 30.0, 1e-5); // a = 2.1, b = 29/30 in 7 digits
    }
    {
        // Cancelled: nothing added; a table too small for a parabola warns.
        Ttabellenform form(scope.doc());
        form.ShowFitGroup(true);
        ModalScript modal;
        TDialogScript messages;
        // The script has no answers, so the naming dialog that comes up is cancelled and the
        // fitted curve is dropped without a message. That dialog is the one counted in seen below.
        form.BitBtn3->click();
        EXPECT_EQ(scope.doc().Count(), 2);
        form.Tables.clear(); // no table: the buttons do nothing
        form.BitBtn2->click();
        EXPECT_EQ(modal.seen.size(), 1u);
        EXPECT_TRUE(messages.shown().isEmpty());
    }
    // The grid rows are the tables' pictures; save one to look at.
    Ttabellenform form(scope.doc());
    form.ShowFitGroup(true);
    form.show();
    QApplication::processEvents();
    KeepPicture(form.grab(), QStringLiteral("plotmira_fitdialog.png"));
}

TEST(SumDialog, TicksTwoAndAddsTheirSum)
{
    ProfileScope profile;
    DocumentScope scope;
    scope.doc().Add(tfunctie::CreateFromText(QStringLiteral("y = x^2")))->SetName(QStringLiteral("f"));
    scope.doc().Add(tfunctie::CreateFromText(QStringLiteral("y = 3")))->SetName(QStringLiteral("g"));
    scope.doc().RegisterFunctionNames();
    // The dialog gets a copy as well as the document; the result must arrive in the document
    // itself, which the count after OK checks.
    auto copy = tfunctielijst::CreateCopy(scope.doc());
    Tsomform form(*copy, scope.doc(), true);
    // The form gets a size and is shown first, because the presses below are aimed at row
    // rectangles of the laid-out grid.
    form.resize(500, 300);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verschilgrafiek. Kies de eerste"));
    EXPECT_FALSE(form.BitBtn2->isEnabled());
    const QRect row0 = form.DrawGrid1->RowRect(0), row1 = form.DrawGrid1->RowRect(1);
    form.DrawGrid1->PressAt(row0.center()); // beside the check box: no tick
    EXPECT_EQ(form.Selection().TickedCount(), 0);
    form.DrawGrid1->PressAt(row1.topLeft() + QPoint(5, row1.height() / 2));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verschilgrafiek. Kies de tweede"));
    // The order of ticking decides the sign, not the order in the list. With g ticked first the
    // result is g - f, at x = 2 that is 3 - 4 = -1.
    form.DrawGrid1->PressAt(row0.topLeft() + QPoint(5, row0.height() / 2));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Verschilgrafiek"));
    ASSERT_TRUE(form.BitBtn2->isEnabled());
    KeepPicture(form.grab(), QStringLiteral("plotmira_sumdialog.png"));
    form.BitBtn2->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(scope.doc().Count(), 3);
    const tfunctie* d = scope.doc().Function(2);
    EXPECT_EQ(d->Name, QStringLiteral("Verschil"));
    EXPECT_EQ(At(*d, 2), -1); // [g] - [f]
}

TEST(ValuesDialog, FollowsTheTypedValue)
{
    ProfileScope profile;
    t_assen axes;
    axes.HorzName = QStringLiteral("x");
    axes.VertName = QStringLiteral("y");
    // The name of the variable is a parameter because the curve further on has formulas in t,
    // while the others are in x.
    auto compiled = [&](const char* text, const QString& x) {
        auto f = tfunctie::CreateFromText(QString::fromLatin1(text));
        f->SetName(QStringLiteral("f"));
        t_assen a;
        a.HorzName = x;
        a.VertName = QStringLiteral("y");
        CompileFunction(*f, a, false);
        return f;
    };
    auto square = compiled("y = x^2", QStringLiteral("x"));
    TshowxForm form;
    form.Decimals = 2;
    // The form gets plain pointers and does not own the function or the axes; both are declared
    // earlier and so outlive it. They are set before prepareform, which makes the labels from
    // them.
    form.Function = square.get();
    form.Axes = &axes;
    form.prepareform();
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Label1->text(), QStringLiteral("x="));
    EXPECT_TRUE(form.Label6->isHidden());
    EXPECT_EQ(form.HELLINGLabel->toolTip(), QStringLiteral("(f( x+h )-f( x )/h met h= 1E-5"));
    QTest::keyClicks(form.formule3, QStringLiteral("3"));
    form.formule3correct(); // the editor calls it when it paints
    EXPECT_EQ(form.Label5->text(), QStringLiteral("y = 9.00"));
    // The slope is a difference quotient with h = 1E-5: for x^2 at 3 it is 6.00001, shown with
    // four decimals whatever Decimals says.
    EXPECT_EQ(form.HELLINGLabel->text(), QStringLiteral("6.0000"));
    EXPECT_GT(form.HELLINGLabel->x(), form.Label2->x() + form.Label2->width());
    KeepPicture(form.grab(), QStringLiteral("plotmira_valuesdialog.png"));

    // Without clearing, the new keys would join the 3 already typed. The input may be an
    // expression: 1/2 is worked out before it is squared.
    form.SpeedButton4->click(); // clear
    QTest::keyClicks(form.formule3, QStringLiteral("1/2"));
    form.formule3correct();
    EXPECT_EQ(form.Label5->text(), QStringLiteral("y = 0.25"));
    form.SpeedButton4->click();
    form.formule3correct();
    EXPECT_EQ(form.Label5->text(), QStringLiteral("y = ...."));

    auto root = compiled("y = sqrt(x)", QStringLiteral("x"));
    TshowxForm rootForm;
    rootForm.Function = root.get();
    rootForm.Axes = &axes;
    rootForm.prepareform();
    QTest::keyClicks(rootForm.formule3, QStringLiteral("-1"));
    rootForm.formule3correct();
    // The input -1 is a good number but the root is undefined there, so value and slope both show
    // dots, just as the value does for an empty input.
    EXPECT_EQ(rootForm.Label5->text(), QStringLiteral("y = ...."));
    EXPECT_EQ(rootForm.HELLINGLabel->text(), QStringLiteral("...."));

    // With a curve instead of a function one typed t gives two values, cos 0 = 1 and sin 0 = 0, so
    // Label6 comes into use and the slope disappears.
    tkromme curve;
    curve.XFormula = compiled("cos t", QStringLiteral("t"));
    curve.YFormula = compiled("sin t", QStringLiteral("t"));
    TshowxForm curveForm;
    curveForm.Curve = &curve;
    curveForm.Axes = &axes;
    curveForm.prepareform();
    EXPECT_EQ(curveForm.Label1->text(), QStringLiteral("t ="));
    QTest::keyClicks(curveForm.formule3, QStringLiteral("0"));
    curveForm.formule3correct();
    EXPECT_EQ(curveForm.Label5->text(), QStringLiteral("x = 1.00"));
    EXPECT_EQ(curveForm.Label6->text(), QStringLiteral("y = 0.00"));
    EXPECT_TRUE(curveForm.HELLINGLabel->isHidden());
}
