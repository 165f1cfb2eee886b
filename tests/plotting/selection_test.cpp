/*
 * Drives the dialog that lists a document's formulas, tables and curves, one grid row per item.
 * The tests start from the same three-item document, open the dialog on it or on a copy, and work
 * it by clicks or direct calls. The checks then read the document itself, since the dialog holds a
 * pointer to it and its changes land there. Editors opened from the dialog are answered by
 * scripts, which must be queued before the call that opens them.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "defdialogs_support.h"
#include "formula/dialogs.h"
#include "formula/numberedit.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/kromme.h"
#include "plotting/selection.h"
#include "plotting/tableinput.h"

namespace {

QString Text(const tfunctie& f) { return f.GetFormulaText().value_or(QString()).trimmed(); }

// Adds a table of one point; the returned pointer is owned by doc. Number and text are filled in
// separately because the record stores both.
tfunctie* AddTable(tfunctielijst& doc, const QString& name, Extended x, Extended y)
{
    auto table = tfunctie::CreateEmpty();
    table->Compiled.Code = TCompiledCode::TableFunctionCode();
    ttabellist rows;
    auto r = std::make_unique<ttabelrec>();
    r->X = x;
    r->Y = y;
    r->XText = QString::number(double(x));
    r->YText = QString::number(double(y));
    rows.Add(std::move(r));
    StoreTableRows(*table, rows);
    table->SetName(name);
    return doc.Add(std::move(table));
}

// Items by index: 0 is formula A, 1 is table T, 2 is the curve. The tests address rows and items
// by these numbers and count on a total of 3.
struct Selection : ::testing::Test {
    void SetUp() override
    {
        doc = XYDocument();
        AddFormula(*doc, QStringLiteral("y = x+1"), QStringLiteral("A"));
        AddTable(*doc, QStringLiteral("T"), 2, 3);
        auto c = tkromme::Create();
        c->XFormula = tfunctie::CreateFromText(QStringLiteral("cos(t)"));
        c->YFormula = tfunctie::CreateFromText(QStringLiteral("sin(t)"));
        c->TMinText = QStringLiteral("0");
        c->TMaxText = QStringLiteral("3");
        c->TMax = 3;
        doc->Add(std::move(c));
    }
    // CurrentGraphDocument is global, so a document left there by one test would still be present
    // in the next.
    void TearDown() override { CurrentGraphDocument.reset(); }

    std::unique_ptr<Tselectieform> Open(tfunctielijst& document)
    {
        auto form = std::make_unique<Tselectieform>();
        form->Document = &document;
        form->resize(560, 380);
        form->show();
        return form;
    }
    void Click(Tselectieform& form, int row, int x)
    {
        // Rows differ in height, so y is the middle of the row asked for; x alone then decides
        // whether the picture is hit.
        const QRect cell = form.DrawGrid1->CellRect(0, row);
        QTest::mouseClick(form.DrawGrid1->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
    }

    TDialogProfile scope;
    TDialogScript dialogs;
    std::unique_ptr<tfunctielijst> doc;
};

} // namespace

TEST_F(Selection, RowsPerItemAndTheCheckPictureSwitchesVisibility)
{
    auto form = Open(*doc);
    EXPECT_EQ(form->windowTitle(), "Wijzigen voorschriften en tabellen");
    ASSERT_FALSE(form->DrawGrid1->isHidden());
    EXPECT_EQ(form->DrawGrid1->RowCount(), 3);
    EXPECT_GT(form->DrawGrid1->RowHeight(2), form->DrawGrid1->RowHeight(0)); // a curve has two lines

    const int C = form->CheckWidth();
    Click(*form, 1, 60); // in the row, off the picture: selects only
    EXPECT_EQ(form->DrawGrid1->Row(), 1);
    EXPECT_TRUE(doc->Function(1)->Visible);
    Click(*form, 0, C / 2);
    EXPECT_FALSE(doc->Function(0)->Visible);
    Click(*form, 2, C / 2);
    EXPECT_FALSE(doc->Curve(2)->Visible);
    Click(*form, 0, C / 2);
    EXPECT_TRUE(doc->Function(0)->Visible);

    // Read right to left the pictures stand at the right edge.
    scope.profile.left_to_right = false;
    // Taken after the reading direction changed. Item 1 is still visible, since its earlier click
    // only selected the row: the first click below must leave it so and the second must hide it.
    const QRect cell = form->DrawGrid1->CellRect(0, 1);
    Click(*form, 1, C / 2);
    EXPECT_TRUE(doc->Function(1)->Visible);
    Click(*form, 1, cell.right() - 5);
    EXPECT_FALSE(doc->Function(1)->Visible);
}

TEST_F(Selection, DeletingEveryItemLeavesAnEmptyHiddenGrid)
{
    auto form = Open(*doc);
    // The arguments are column, row. Removing the table in the middle moves the curve from index 2
    // to 1.
    form->DrawGrid1->SetCurrentCell(0, 1);
    form->Button2Click();
    ASSERT_EQ(doc->Count(), 2);
    EXPECT_EQ(doc->Function(0)->Name, "A");
    EXPECT_TRUE(doc->IsCurve(1));
    form->Button2->click();
    form->Button2->click();
    EXPECT_EQ(doc->Count(), 0);
    EXPECT_TRUE(form->DrawGrid1->isHidden());
    form->Button2->click(); // nothing left: nothing happens
    form->Button3->click();
    EXPECT_EQ(doc->Count(), 0);

    auto empty = XYDocument();
    auto second = Open(*empty);
    EXPECT_TRUE(second->DrawGrid1->isHidden());
}

TEST_F(Selection, TheTableDialogWorksOnTheDialogsCopy)
{
    // The graph window hands the dialog a copy of its document.
    CurrentGraphDocument = std::move(doc);
    tfunctielijst& live = *CurrentGraphDocument;
    // Empty texts and equal bounds make it visible later which document had its bounds filled in.
    live.Axes->YMinText.clear();
    live.Axes->YMaxText.clear();
    live.Axes->YMin = live.Axes->YMax = 0;
    std::unique_ptr<tfunctielijst> copy = tfunctielijst::CreateCopy(live);
    auto form = Open(*copy);
    // Once A is deleted the table moves up to row 0, and the name A is free in the copy while the
    // live document still uses it. A name check against the live document would refuse the rename
    // below.
    form->DrawGrid1->SetCurrentCell(0, 0);
    form->Button2Click(); // formula A goes from the copy

    TDefinitionDialogScript run;
    run.then([&copy](TDefinitionDialog& d) {
        auto& table = dynamic_cast<Ttabelinform&>(d);
        EXPECT_EQ(table.Document, copy.get());
        table.Edit1->setText(QStringLiteral("A")); // free in the copy
        table.Rows->Rec(0)->Y = 40;
        EXPECT_TRUE(table.ClickOk());
    });
    form->DrawGrid1->SetCurrentCell(0, 0);
    form->DrawGrid1DblClick();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(copy->Function(0)->Name, "A");
    EXPECT_GE(copy->Axes->YMax, 40); // the copy's empty bounds were filled
    form->ClickCancel();

    // Cancel: the graph window drops the copy; its own document is as it was.
    copy.reset();
    ASSERT_EQ(live.Count(), 3);
    EXPECT_EQ(live.Function(0)->Name, "A");
    EXPECT_EQ(Text(*live.Function(0)), "y = x+1");
    EXPECT_EQ(live.Function(1)->Name, "T");
    EXPECT_EQ(live.Function(1)->Compiled.Constants, (tgetalarray{0, 2, 3, NoValue}));
    EXPECT_EQ(live.Axes->YMaxText, "");
    EXPECT_EQ(live.Axes->YMax, 0);
}

TEST_F(Selection, FormulasAndCurvesOpenInTheirDialogs)
{
    auto form = Open(*doc);
    TDefinitionDialogScript run;
    // Scripts answer in the order queued: first the formula dialog opened by the button, then the
    // curve dialog opened by the double click.
    run.then([](TDefinitionDialog& d) {
        auto& f = dynamic_cast<Tdefform3&>(d);
        EXPECT_EQ(f.windowTitle(), "Wijzig voorschrift");
        EXPECT_EQ(f.Edit1->text(), "A");
        TypeFormula(*f.Formule1, QStringLiteral("y = 2x"));
        f.Edit1->setText(QStringLiteral("F"));
        EXPECT_TRUE(f.ClickOk());
    });
    run.then([](TDefinitionDialog& d) {
        auto& c = dynamic_cast<TtweefunForm&>(d);
        EXPECT_EQ(c.windowTitle(), "Invoer voorschrift");
        EXPECT_EQ(c.numberedit2->text(), "3");
        TypeFormula(*c.formule1, QStringLiteral("2*cos(t)"));
        EXPECT_TRUE(c.ClickOk());
    });
    form->DrawGrid1->SetCurrentCell(0, 0);
    form->Button3->click();
    form->DrawGrid1->SetCurrentCell(0, 2);
    form->DrawGrid1DblClick();
    ASSERT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->Function(0)->Name, "F");
    EXPECT_EQ(Text(*doc->Function(0)), "y = 2x");
    EXPECT_EQ(Text(*doc->Curve(2)->XFormula), "2*cos(t)");
    // Zero pending shows that both dialogs did open.
    EXPECT_EQ(run.pending(), 0);
}
