/*
 * Tests value tables from the bare point list up to the dialog that edits it. Rows are cleaned,
 * stored in a function as a flat list of constants, evaluated and read back. The dialog tests then
 * type into the grid and press OK or Cancel, and look at the document to see what arrived. In a
 * record NoValue marks a missing coordinate, and number and text are separate fields. Dialogs that
 * block are answered by scripts queued beforehand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "plotting/itemedit.h"
#include "plotting/tableinput.h"

namespace {

// A coordinate given as NoValue gets no text either. The blanks around the x text are there for
// the check that cleaning trims it.
std::unique_ptr<ttabelrec> Point(Extended x, Extended y)
{
    auto r = std::make_unique<ttabelrec>();
    r->X = x;
    r->Y = y;
    if (x != NoValue)
        r->XText = QStringLiteral(" %1 ").arg(double(x));
    if (y != NoValue)
        r->YText = QString::number(double(y));
    return r;
}

// Flattens the list to pairs so that a whole table can be compared at once, missing coordinates
// included.
std::vector<std::pair<Extended, Extended>> Points(const ttabellist& list)
{
    std::vector<std::pair<Extended, Extended>> v;
    for (int i = 0; i < list.Count(); ++i)
        v.emplace_back(list.Rec(i)->X, list.Rec(i)->Y);
    return v;
}

using PointList = std::vector<std::pair<Extended, Extended>>;

} // namespace

// ---------------------------------------------------------------------------------
// The points and the table function

TEST(TablePoints, OkSortsAndDropsIncompleteEnds)
{
    // Given out of order on purpose: an incomplete point counts as an end only by its place after
    // sorting. Sorted by x the rows run 0, 1, 2, 2.5, 3, 4, none; the first and the last two go.
    ttabellist rows;
    rows.Add(Point(3, 9));
    rows.Add(Point(NoValue, 7)); // no x: sorts last and goes
    rows.Add(Point(0, NoValue)); // leading point without y goes
    rows.Add(Point(1, 1));
    rows.Add(Point(2.5L, NoValue)); // in the middle: stays, without y
    rows.Add(Point(2, 4));
    rows.Add(Point(4, NoValue)); // trailing point without y goes
    std::unique_ptr<ttabellist> clean = CleanTableRows(rows);
    ASSERT_TRUE(clean);
    EXPECT_EQ(Points(*clean), (PointList{{1, 1}, {2, 4}, {2.5L, NoValue}, {3, 9}}));
    EXPECT_EQ(clean->Rec(0)->XText, "1"); // texts trimmed

    // Each point lacks one coordinate, so nothing survives and the result is null rather than an
    // empty list.
    ttabellist none;
    none.Add(Point(1, NoValue));
    none.Add(Point(NoValue, 2));
    EXPECT_FALSE(CleanTableRows(none));
}

TEST(TablePoints, StoredRowsEvaluateAsATableFunction)
{
    ttabellist rows;
    rows.Add(Point(1, 2));
    rows.Add(Point(3, 6));
    std::unique_ptr<tfunctie> f = tfunctie::CreateEmpty();
    f->Compiled.Code = TCompiledCode::TableFunctionCode();
    StoreTableRows(*f, rows);
    ASSERT_TRUE(IsTableFunction(*f));
    EXPECT_EQ(f->Tree->Text, "tabellijst");
    ASSERT_EQ(f->Tree->Count(), 1);
    EXPECT_EQ(f->Tree->First()->Text, "tabeltype");
    EXPECT_EQ(f->Tree->First()->Count(), 2);
    // The count covers the leading 0 and the two x, y pairs; the NoValue that closes the list is
    // not counted.
    EXPECT_EQ(f->Compiled.ConstantCount, 5);
    EXPECT_EQ(f->Compiled.Constants, (tgetalarray{0, 1, 2, 3, 6, NoValue}));

    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*f, defined, 3), 6);
    EXPECT_TRUE(defined);
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), 4); // joined by a line
    // Without the joining line the function has a value only at its points, and 2 is not one of
    // them.
    f->PointsOnly = true;
    EvaluateFunction(*f, defined, 2);
    EXPECT_FALSE(defined);

    ttabellist back;
    ReadTableRows(*f, back);
    EXPECT_EQ(Points(back), (PointList{{1, 2}, {3, 6}}));
}

TEST(TablePoints, RangesCellTextsAndNewRecords)
{
    ttabellist wide;
    wide.Add(Point(1, 0));
    wide.Add(Point(3, 0));
    // The margin is a tenth of the width on both sides: 0.1 * 2 = 0.2. A single point has no width
    // and gets 1 on both sides instead.
    EXPECT_NEAR(double(TableXRangeLow(wide)), 0.8, 1e-12);
    EXPECT_NEAR(double(TableXRangeHigh(wide)), 3.2, 1e-12);
    ttabellist single;
    single.Add(Point(2, 0));
    EXPECT_EQ(TableXRangeLow(single), 1);
    EXPECT_EQ(TableXRangeHigh(single), 3);

    ttabelrec r;
    // The second argument chooses the x cell. A missing x and a missing y are shown by different
    // placeholders.
    EXPECT_EQ(TableCellText(r, true), "***");
    EXPECT_EQ(TableCellText(r, false), "****");
    r.X = -3;
    r.XText = QStringLiteral("-3");
    // For display a blank follows the minus of a number, while a lone minus stays as typed.
    EXPECT_EQ(TableCellText(r, true), "- 3");
    r.XText = QStringLiteral("-");
    EXPECT_EQ(TableCellText(r, true), "-");

    // With true a new record continues the x values by the last step; with false its x stays
    // empty.
    ttabellist complete(true);
    auto next = [&complete] {
        auto rec = complete.NewRecord();
        // Read before the record is moved into the list, after which rec is empty.
        const Extended x = static_cast<ttabelrec&>(*rec).X;
        complete.Add(std::move(rec));
        return x;
    };
    EXPECT_EQ(next(), 1);
    EXPECT_EQ(next(), 2);
    complete.Rec(1)->X = 1.5L; // the pupil made the step 0.5
    // The last two x values are now 1 and 1.5, so the step is 0.5: first 2, then 2.5.
    EXPECT_EQ(next(), 2);
    EXPECT_EQ(next(), 2.5L);
    EXPECT_EQ(complete.Rec(3)->XText, "2.5");
    complete.Rec(3)->X = NoValue; // no last x: nothing to continue
    EXPECT_EQ(next(), NoValue);
    ttabellist plain(false);
    EXPECT_EQ(static_cast<ttabelrec&>(*plain.NewRecord()).X, NoValue);
}

// ---------------------------------------------------------------------------------
// The dialog and its grid

struct TableDialog : ::testing::Test {
    void SetUp() override { doc = XYDocument(); }

    // A dialog for a new table of doc, shown, with the layout of the profile.
    std::unique_ptr<Ttabelinform> Open(bool horizontal, tfunctie* existing = nullptr)
    {
        // The layout is put in the profile before the form is created; 0 lays the points out from
        // left to right.
        scope.profile.invoertabel = horizontal ? 0 : 1;
        auto form = std::make_unique<Ttabelinform>();
        // IsNew and Table tell the form what it edits, so they are set before vultabel fills it.
        form->IsNew = existing == nullptr;
        form->Table = existing;
        form->vultabel(doc.get());
        form->show();
        // The key helpers send to the grid, which must have the focus for Enter and typing to work
        // as for a user.
        form->ListGrid1->setFocus();
        return form;
    }
    static void Type(Ttabelinform& form, const QString& keys) { QTest::keyClicks(form.ListGrid1, keys); }
    static void Enter(Ttabelinform& form) { QTest::keyClick(form.ListGrid1, Qt::Key_Return); }

    TDialogProfile scope;
    TDialogScript dialogs;
    std::unique_ptr<tfunctielijst> doc;
};

TEST_F(TableDialog, TypedPointsBecomeATableFunctionOfTheDocument)
{
    AddFormula(*doc, QStringLiteral("y = x"), QStringLiteral("A"));
    auto form = Open(true);
    EXPECT_EQ(form->Edit1->text(), "B"); // the document's next free name
    EXPECT_TRUE(form->CheckBox1->isChecked());
    // aanvullen: x runs 1, 2, 3 by itself; the pupil types the y values.
    for (const char* y : {"2", "4,5", "-1"}) {
        // The first Enter goes from the x cell to the y cell; the one after the typing completes
        // the point. A comma is taken as decimal separator too, so 4,5 becomes 4.5.
        Enter(*form);
        Type(*form, QString::fromLatin1(y));
        Enter(*form);
    }
    ASSERT_EQ(form->Rows->Count(), 4); // Enter on the last y appended a record
    EXPECT_EQ(form->Rows->Rec(3)->X, 4);
    form->CheckBox1->click(); // points only
    ASSERT_TRUE(form->ClickOk());
    ASSERT_EQ(doc->Count(), 2);
    tfunctie* table = doc->Function(1);
    ASSERT_TRUE(table && IsTableFunction(*table));
    EXPECT_EQ(table->Name, "B");
    EXPECT_TRUE(table->PointsOnly);
    EXPECT_TRUE(table->PointsShown); // unticking one ticks the other
    // The appended fourth record has an x but no y, so OK drops it and the list ends after the
    // point at 3.
    EXPECT_EQ(table->Compiled.Constants, (tgetalarray{0, 1, 2, 2, 4.5L, 3, -1, NoValue}));
    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*table, defined, 2), 4.5L);
    EXPECT_TRUE(defined);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TableDialog, EnterOnTheLastYAppendsInBothLayouts)
{
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        auto form = Open(horizontal);
        Enter(*form); // x cell to y cell
        Type(*form, QStringLiteral("7"));
        Enter(*form);
        ASSERT_EQ(form->Rows->Count(), 2);
        EXPECT_EQ(form->Rows->Rec(0)->Y, 7);
        // Positions count cells, x and y in turn: 0 and 1 belong to the first record, so 2 is the
        // x of the appended one.
        EXPECT_EQ(form->ListGrid1->Position(), 2);
        // The right arrow (down arrow) past the last record appends too.
        Enter(*form);
        Type(*form, QStringLiteral("8"));
        // Points run to the right in the horizontal layout and downwards in the other, so the key
        // that leaves the last record differs. The typed 8 must be kept when it does.
        QTest::keyClick(form->ListGrid1, horizontal ? Qt::Key_Right : Qt::Key_Down);
        EXPECT_EQ(form->Rows->Count(), 3);
        EXPECT_EQ(form->Rows->Rec(1)->Y, 8);
    }
}

TEST_F(TableDialog, OnlyNumberCharactersReachACell)
{
    auto form = Open(true);
    Enter(*form);
    Type(*form, QStringLiteral("a-1b.5c"));
    EXPECT_EQ(form->ListGrid1->InplaceEditor()->text(), "-1.5");
    // The record already follows the typing, before Enter is pressed.
    EXPECT_EQ(form->Rows->Rec(0)->Y, -1.5L);
    // One Enter appends the second record, the next goes on to its y cell.
    Enter(*form);
    Enter(*form);
    Type(*form, QStringLiteral("-"));
    Enter(*form); // "-" alone is no number: the cell stays empty
    EXPECT_EQ(form->Rows->Rec(1)->Y, NoValue);
    EXPECT_EQ(form->Rows->Rec(1)->YText, "");
}

TEST_F(TableDialog, InsertAndDeletePoints)
{
    auto form = Open(true);
    // Points at x = 1 and 3.
    form->Rows->Rec(0)->X = 1;
    // Writing to a record directly bypasses the cell editor, so number and text must be kept in
    // step by hand.
    form->Rows->Rec(0)->XText = QStringLiteral("1");
    form->ListGrid1->AddRecord();
    form->Rows->Rec(1)->X = 3;
    form->Rows->Rec(1)->XText = QStringLiteral("3");
    // In this layout the columns hold the points and column 0 is not one of them: column 2 is
    // record 1.
    form->ListGrid1->SetCurrentCell(2, 0);
    form->BitBtn2Click(); // before the point at 3
    ASSERT_EQ(form->Rows->Count(), 3);
    // A point inserted between two others gets the x halfway: (1 + 3) / 2 = 2.
    EXPECT_EQ(form->Rows->Rec(1)->X, 2);
    EXPECT_EQ(form->Rows->Rec(1)->XText, "2");
    form->ListGrid1->SetCurrentCell(1, 0);
    form->BitBtn2Click(); // before the first point
    ASSERT_EQ(form->Rows->Count(), 4);
    // Before the first point there is no neighbour on the left to take a middle with, so x stays
    // empty.
    EXPECT_EQ(form->Rows->Rec(0)->X, NoValue);
    EXPECT_EQ(form->Rows->Rec(0)->XText, "");

    // Ctrl+Delete and the delete button remove the current point; the only point
    // left becomes one empty record.
    QTest::keyClick(form->ListGrid1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(form->Rows->Count(), 3);
    while (form->Rows->Count() > 1)
        form->BitBtn3Click();
    // Gives the last record something to lose, so that the check can tell an emptied record from
    // an untouched one.
    form->Rows->Rec(0)->Y = 5;
    form->BitBtn3Click();
    ASSERT_EQ(form->Rows->Count(), 1);
    EXPECT_EQ(form->Rows->Rec(0)->Y, NoValue);
    EXPECT_EQ(form->ListGrid1->ColCount(), 2);
}

TEST_F(TableDialog, RefusalsKeepTheDialogOpen)
{
    AddFormula(*doc, QStringLiteral("y = x"), QStringLiteral("B"));
    auto c = tkromme::Create();
    doc->Add(std::move(c)); // curves have no name to compare
    struct Case {
        const char* name;
        bool withPoint;
        QString message;
        bool edit1Focused;
    };
    // The document already holds B, and b clashes with it because case is ignored. In the last
    // case the name is free but the only record has no y, so nothing is left after cleaning. Focus
    // goes to the name field only when the name is at fault.
    const Case cases[] = {
        {"   ", true, QStringLiteral("Naam van de tabel is niet ingevuld"), true},
        {"b", true, QStringLiteral("Naam b bestaat al. Kies andere naam"), true},
        {"C", false, QStringLiteral("De tabel is leeg"), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new script for each case keeps the message count at one.
        TDialogScript script;
        auto form = Open(true);
        form->Edit1->setText(QString::fromLatin1(k.name));
        if (k.withPoint)
            form->Rows->Rec(0)->Y = 1;
        EXPECT_FALSE(form->ClickOk());
        EXPECT_TRUE(form->isVisible());
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.last().text, k.message);
        EXPECT_EQ(script.last().type, mtWarning);
        EXPECT_EQ(form->focusWidget() == form->Edit1, k.edit1Focused);
        EXPECT_EQ(doc->Count(), 2);
    }
}

TEST_F(TableDialog, EditingATableInPlaceAndCancel)
{
    // The table to be edited is first made through the dialog itself; OK adds it to the document.
    auto form = Open(true);
    form->Rows->Rec(0)->Y = 1;
    form->Edit1->setText(QStringLiteral("T"));
    ASSERT_TRUE(form->ClickOk());
    form.reset();
    tfunctie* table = doc->Function(0);
    ASSERT_TRUE(table);
    const tgetalarray before = table->Compiled.Constants;

    // Cancel after typing leaves the table as it was.
    TDefinitionDialogScript run;
    // Queued first, because EditTable returns only after the dialog has closed.
    run.then([](TDefinitionDialog& d) {
        auto& t = dynamic_cast<Ttabelinform&>(d);
        t.Rows->Rec(0)->Y = 99;
        t.Edit1->setText(QStringLiteral("U"));
        t.ClickCancel();
    });
    EXPECT_FALSE(EditTable(*table, nullptr, *doc));
    EXPECT_EQ(table->Name, "T");
    EXPECT_EQ(table->Compiled.Constants, before);

    // Its own name in other letters is no clash; OK changes it in place.
    run.then([](TDefinitionDialog& d) {
        auto& t = dynamic_cast<Ttabelinform&>(d);
        EXPECT_EQ(t.windowTitle(), "Wijzig tabel");
        EXPECT_EQ(t.Edit1->text(), "T");
        // Differs from the stored name only in case, so a name check that included the table
        // itself would refuse it.
        t.Edit1->setText(QStringLiteral("t"));
        t.Rows->Rec(0)->Y = 2;
        EXPECT_TRUE(t.ClickOk());
    });
    EXPECT_TRUE(EditTable(*table, nullptr, *doc));
    // The same pointer shows that the table was changed in place and not replaced by a new one.
    EXPECT_EQ(doc->Function(0), table);
    EXPECT_EQ(table->Name, "t");
    EXPECT_EQ(table->Compiled.Constants, (tgetalarray{0, 1, 2, NoValue}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(TableDialog, MissingAxisNameIsAskedForAndItsCancelCancels)
{
    // An empty axis name makes the table dialog ask for the names once it is open.
    doc->Axes->HorzName.clear();
    TDefinitionDialogScript run;
    run.then([&run](TDefinitionDialog&) {
        // The table dialog: its 10 ms timer asks for the names.
        EXPECT_TRUE(QTest::qWaitFor([&run] { return run.pending() == 0; }, 5000));
    });
    run.cancel(); // the names dialog
    auto form = std::make_unique<Ttabelinform>();
    form->IsNew = true;
    form->vultabel(doc.get());
    // Nobody cancels the table dialog itself: the refused names dialog makes it end with mrCancel,
    // and no table is added.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(run.captions(), (QStringList{"Nieuwe tabel", "Namen assen opgeven"}));
    EXPECT_EQ(doc->Count(), 0);
}
