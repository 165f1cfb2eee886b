/*
 * Drives the start-and-step dialog of a value table as a table window would, then checks what it
 * shows, returns and remembers. Run fills a new dialog from a record, types, clicks OK and copies
 * the record back after acceptance. Accepted texts and values also land in globals, one set for
 * formula tables and one for curve tables, and a later dialog prefers them to its own record.
 * Because of these globals the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/tablestart.h"
#include "plotting/valuetable.h"
#include "tests/support/pictures.h"

namespace {

struct StartValues : ::testing::Test {
    void SetUp() override { ClearValueTableStarts(); }
    void TearDown() override
    {
        ClearValueTableStarts();
        // The separator is global too; one test switches it to a comma, which would otherwise
        // change the texts later tests expect.
        SetDecimalSeparator('.');
    }

    // What a table window does: its record in, dozetten, the pupil's texts, OK.
    // Returns the dialog's answer and leaves the record as the window keeps it.
    bool Run(TValueTableStart& record, bool forCurve, const QString& start, const QString& step)
    {
        // Each run has a form of its own, so what carries over to the next run comes from the
        // record or the globals.
        Twaardenform form;
        form.StartRecord = record;
        form.ForCurve = forCurve;
        form.dozetten();
        // Read before any typing, so these are the texts dozetten chose.
        shownStart = form.numberedit1->text();
        shownStep = form.numberedit2->text();
        form.show();
        // A null string leaves the field untouched; other text replaces the selected contents.
        if (!start.isNull()) {
            form.numberedit1->selectAll();
            QTest::keyClicks(form.numberedit1, start);
        }
        if (!step.isNull()) {
            form.numberedit2->selectAll();
            QTest::keyClicks(form.numberedit2, step);
        }
        // Noted before the click, so a test can tell a disabled button from an OK that was clicked
        // and refused.
        okEnabled = form.OKbtn->isEnabled();
        QTest::mouseClick(form.OKbtn, Qt::LeftButton);
        stillOpen = form.isVisible();
        if (form.result() == QDialog::Accepted)
            record = form.StartRecord;
        return form.result() == QDialog::Accepted;
    }

    TDialogScript dialogs;
    QString shownStart, shownStep;
    bool okEnabled = false;
    bool stillOpen = false;
};

TEST_F(StartValues, FirstShowsTheTablesOwnStartAndStep)
{
    TValueTableStart whole; // 0 and 1: no decimals
    SetValueTableDecimals(whole);
    Twaardenform form;
    form.StartRecord = whole;
    form.dozetten();
    EXPECT_EQ(form.numberedit1->text(), "0");
    EXPECT_EQ(form.numberedit2->text(), "1");
    EXPECT_TRUE(form.OKbtn->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Startwaarden tabel");
    EXPECT_EQ(form.Label1->text(), "Begin");
    EXPECT_EQ(form.Label2->text(), "Stap");
    EXPECT_EQ(form.BitBtn1->text(), "Annuleren");

    TValueTableStart record;
    record.Start = -2.25L;
    record.Step = 0.5L;
    SetValueTableDecimals(record);
    ASSERT_TRUE(Run(record, false, QString(), QString()));
    EXPECT_EQ(shownStart, "-2.25");
    EXPECT_EQ(shownStep, "0.5");
    EXPECT_EQ(record.Start, -2.25L);
    EXPECT_EQ(TableStartText, "-2.25"); // OK remembers even untouched texts
}

TEST_F(StartValues, TypedTextsAreRememberedPerKindOfTable)
{
    SetDecimalSeparator(',');
    TValueTableStart formula;
    SetValueTableDecimals(formula);
    ASSERT_TRUE(Run(formula, false, "2,5", "0,5"));
    EXPECT_EQ(formula.Start, 2.5L);
    EXPECT_EQ(formula.Step, 0.5L);
    // The record came in as 0 and 1 without decimals; accepting 2,5 and 0,5 makes this 1.
    EXPECT_EQ(formula.Decimals, 1);
    EXPECT_EQ(TableStartText, "2,5");
    EXPECT_EQ(TableStepText, "0,5");
    EXPECT_EQ(TableStartValue, 2.5L);
    EXPECT_EQ(TableStepValue, 0.5L);
    EXPECT_EQ(CurveTableStartValue, NoValue);

    // Every later formula table opens with them; a curve table keeps its own.
    TValueTableStart other;
    other.Start = 7;
    // The 7 in the record loses to the remembered 2,5.
    ASSERT_TRUE(Run(other, false, QString(), QString()));
    EXPECT_EQ(shownStart, "2,5");
    EXPECT_EQ(shownStep, "0,5");
    EXPECT_EQ(other.Start, 2.5L);
    TValueTableStart curve;
    curve.Start = -1;
    SetValueTableDecimals(curve);
    ASSERT_TRUE(Run(curve, true, QString(), "0,25"));
    EXPECT_EQ(shownStart, "-1");
    EXPECT_EQ(CurveTableStepText, "0,25");
    // The start was not typed, yet OK stores the shown -1 for curve tables.
    EXPECT_EQ(CurveTableStartValue, -1);
    EXPECT_EQ(TableStepText, "0,5");

    // An expression is remembered as typed and shown again as typed.
    ASSERT_TRUE(Run(other, false, "1/3", QString()));
    EXPECT_EQ(TableStartText, "1/3");
    EXPECT_NEAR(static_cast<double>(other.Start), 1.0 / 3, 1e-15);
    Run(other, false, QString(), QString());
    EXPECT_EQ(shownStart, "1/3");
}

TEST_F(StartValues, OkOnlyWithTwoNumbersAndNeverWithStepZero)
{
    TValueTableStart record;
    record.Start = 4;
    SetValueTableDecimals(record);
    // Expressions such as 1/4 count as numbers; unfinished ones such as 2* and empty fields do
    // not.
    const struct {
        const char* start;
        const char* step;
        bool enabled;
    } fields[] = {{"abc", "1", false}, {"1", "", false}, {"", "2", false}, {"2*", "1", false}, {"-3", "0,5", true}, {"2p", "1/4", true}};
    for (const auto& f : fields) {
        Twaardenform form;
        form.StartRecord = record;
        form.dozetten();
        form.numberedit1->setText(f.start);
        form.numberedit2->setText(f.step);
        EXPECT_EQ(form.OKbtn->isEnabled(), f.enabled) << f.start << " " << f.step;
    }

    // A step of 0 is a number, but no table: a warning, and the dialog stays open.
    EXPECT_FALSE(Run(record, false, "1", "0"));
    // The zero check waits for the click; typing 0 leaves OK enabled.
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "De stap mag niet 0 zijn.");
    EXPECT_EQ(dialogs.last().type, mtWarning);
    EXPECT_EQ(record.Start, 4); // the window's record is untouched
    EXPECT_TRUE(TableStartText.isEmpty());
    // 1-1 is refused as well, so the check looks at the value and not at the text.
    EXPECT_FALSE(Run(record, false, "1", "1-1"));
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST_F(StartValues, Picture)
{
    TValueTableStart record;
    record.Start = -2.5L;
    record.Step = 0.25L;
    SetValueTableDecimals(record);
    Twaardenform form;
    form.StartRecord = record;
    form.dozetten();
    form.show();
    // The second comma makes this no number, so the picture shows the dialog with OK disabled.
    form.numberedit2->setText("0,2,");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.OKbtn->isEnabled());
    KeepPicture(form.grab(), QStringLiteral("tables_startvalues.png"));
}

} // namespace
