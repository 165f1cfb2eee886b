#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "formula/numbertext.h"
#include "graphwindow/valuetables.h"
#include "plotting/tablestart.h"
#include "trace_support.h"

namespace {

// The current graph document for the scope of a test.
struct CurrentDocument {
    explicit CurrentDocument(std::unique_ptr<tfunctielijst> doc)
    {
        saved = std::move(CurrentGraphDocument);
        CurrentGraphDocument = std::move(doc);
        CurrentGraphDocument->RegisterFunctionNames();
        CurrentGraphDocument->CountGraphs();
    }
    ~CurrentDocument() { CurrentGraphDocument = std::move(saved); }
    std::unique_ptr<tfunctielijst> saved;
};

TEST(ValueTableStart, DefaultStartAndStepFromTheTickDistance)
{
    struct Case {
        Extended distance;
        Extended step;
    } cases[] = {{1, 1}, {0.5L, 0.1L}, {10, 10}, {0.1L, 0.1L}, {5, 1}, {6, 6}, {0.05L, 0.05L}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.distance));
        auto axes = t_assen::CreateCopy(*XYDocument()->Axes);
        axes->XMin = -2 * c.distance;
        axes->XMax = 6 * c.distance;
        axes->UserTicks = true;
        axes->HorzTickInterval = c.distance;
        axes->HorzTickOrigin = 0;
        axes->VertTickInterval = 1;
        const TValueTableStart t = DefaultTableStart(*axes, 300, 300);
        EXPECT_NEAR(static_cast<double>(t.Start), static_cast<double>(-2 * c.distance), 1e-12);
        EXPECT_NEAR(static_cast<double>(t.Step), static_cast<double>(c.step), 1e-12);
        EXPECT_TRUE(axes->HorzTicks.empty()); // the axes' own lists are left alone
    }
    // An axis too narrow for ticks: from its left bound in steps of 1.
    auto flat = XYDocument();
    flat->Axes->XMin = 2;
    flat->Axes->XMax = 2;
    const TValueTableStart t = DefaultTableStart(*flat->Axes, 300, 300);
    EXPECT_EQ(t.Start, 2);
    EXPECT_EQ(t.Step, 1);
}

TEST(ValueTableStart, ZoomingAtTheHeaderKeepsOrMovesTheClickedX)
{
    TValueTableStart t{0, 1};
    ASSERT_TRUE(ZoomTableAtHeader(t, 3, true));
    RoundTableStart(t);
    EXPECT_EQ(t.Start, 1.8L);
    EXPECT_EQ(t.Step, 0.1L);
    EXPECT_EQ(FixedText(t.Start + 2 * t.Step, 1), QStringLiteral("2.0")); // row 3 still shows 2

    ASSERT_TRUE(ZoomTableAtHeader(t, 1, false));
    RoundTableStart(t);
    EXPECT_EQ(t.Step, 1);
    EXPECT_EQ(t.Start, 3); // Round(1.8) + 1

    TValueTableStart fine{0, 1e-10L};
    EXPECT_FALSE(ZoomTableAtHeader(fine, 2, true));
    EXPECT_EQ(fine.Step, 1e-10L);
    TValueTableStart coarse{0, 1e10L};
    EXPECT_FALSE(ZoomTableAtHeader(coarse, 2, false));
    TValueTableStart tiny{0, 1e-12L};
    ASSERT_TRUE(ZoomTableAtHeader(tiny, 2, false));
    EXPECT_NEAR(static_cast<double>(tiny.Step), 1e-9, 1e-24);
}

TEST(ValueTableStart, KeysThatStepTheTable)
{
    struct Case {
        int key;
        bool first, last, vertical;
        int steps;
    } cases[] = {
        {Qt::Key_PageUp, false, false, true, -10},
        {Qt::Key_PageDown, false, false, false, 10},
        {Qt::Key_Up, true, false, true, -1},
        {Qt::Key_Up, false, false, true, 0},
        {Qt::Key_Down, false, true, true, 1},
        {Qt::Key_Left, true, false, false, -1},
        {Qt::Key_Left, true, false, true, 0},
        {Qt::Key_Right, false, true, false, 1},
        {Qt::Key_A, true, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableKeySteps(c.key, c.first, c.last, c.vertical), c.steps) << c.key;
}

TEST(ValueTableStart, HorizontalTableColumnsThatFit)
{
    tcellmat cells(2, std::vector<QString>(40, QStringLiteral("1234")));
    const auto width = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
    // Value columns 60 wide (the least), a 100-pixel label column: 8 fit in 600,
    // the 9th does not, and the count is then 9 - 1.
    THorizontalColumns shape = HorizontalTableColumns(cells, 40, 100, 600, width);
    EXPECT_EQ(shape.ColumnCount, 7);
    EXPECT_EQ(shape.ValueWidth, 70);
    // A wide cell later on widens every column.
    cells[1][2] = QStringLiteral("123456789");
    shape = HorizontalTableColumns(cells, 40, 100, 600, width);
    EXPECT_EQ(shape.ValueWidth, 100);
    EXPECT_EQ(shape.ColumnCount, 4); // the 6th x would end at 650

    // Everything fits: every x plus the label column.
    shape = HorizontalTableColumns(cells, 3, 10, 10000, width);
    EXPECT_EQ(shape.ColumnCount, 4);

    // A very wide cell just past the columns counted so far: the columns it widens
    // must still fit whole (100 + 2 * 210 <= 600), none cut off at the right edge.
    tcellmat jump(2, std::vector<QString>(40, QStringLiteral("1234")));
    jump[0][8] = QString(20, QLatin1Char('9'));
    shape = HorizontalTableColumns(jump, 40, 100, 600, width);
    EXPECT_EQ(shape.ValueWidth, 210);
    EXPECT_EQ(shape.ColumnCount, 3);
    // A wide screen and short numbers: the scan alone would count 18 columns of 70,
    // ending at 1290 in a grid 1260 wide.
    const tcellmat small(2, std::vector<QString>(40, QStringLiteral("12")));
    shape = HorizontalTableColumns(small, 40, 100, 1260, width);
    EXPECT_EQ(shape.ValueWidth, 70);
    EXPECT_EQ(shape.ColumnCount, 17);
}

TEST(ValueTableStart, HeaderTexts)
{
    TScopedProfile profile;
    auto f = Formula("a*x", "f", {{"a", 1, 0.5L, -2}}, false, 3);
    EXPECT_EQ(GraphColumnName(*f, 1), QStringLiteral("f_2"));
    EXPECT_EQ(GraphParameterTexts(*f, 2), QStringList({"a = 2"}));
    f->SliderMode = true;
    EXPECT_EQ(GraphColumnName(*f, 0), QStringLiteral("f"));
    EXPECT_EQ(GraphParameterTexts(*f, 2), QStringList({"a = - 2"}));
    const auto width = [](const QString& s) { return 10 * static_cast<int>(s.size()); };
    EXPECT_EQ(FitParameterLine("alpha", "2", 90, width), QStringLiteral("alpha = 2"));
    EXPECT_EQ(FitParameterLine("alphabet", "2", 90, width), QStringLiteral("alph..= 2"));
    EXPECT_EQ(ShortenToFit("hoogte", 35, width), QStringLiteral("hoo"));
    EXPECT_EQ(ShortenToFit("h", 5, width), QString());
}

struct TableForms : ::testing::Test {
    TScopedProfile profile;
    std::unique_ptr<CurrentDocument> current;
    void SetUp() override
    {
        auto doc = XYDocument();
        doc->Add(Formula("x^2", "f"));
        doc->Add(Formula("a*x", "g", {{"a", 1, 1}}, false, 2));
        current = std::make_unique<CurrentDocument>(std::move(doc));
    }
};

TEST_F(TableForms, VerticalTableHoldsEveryGraphFromTheFirstTick)
{
    TtabelForm form;
    form.resize(400, 400);
    form.show();
    form.StartRecord = TValueTableStart{-2, 1};
    SetValueTableDecimals(form.StartRecord);
    form.preparetabel(true);
    ASSERT_EQ(form.Table.Cols, 4); // x, f, g_1, g_2
    EXPECT_EQ(form.DrawGrid1->columnCount(), 4);
    EXPECT_EQ(form.DrawGrid1->rowCount(), form.Table.DataRows + 1);
    EXPECT_EQ(form.Table.Cells[0][0], QStringLiteral("- 2"));
    EXPECT_EQ(form.Table.Cells[1][0], QStringLiteral("4"));
    EXPECT_EQ(form.Table.Cells[2][3], QStringLiteral("1"));
    EXPECT_EQ(form.Table.Cells[3][3], QStringLiteral("2"));
    EXPECT_GE(form.PreferredWidth(), 155);

    // Stepping forward and back, by button and by key.
    form.Step(1);
    EXPECT_EQ(form.Table.Cells[0][0], QStringLiteral("- 1"));
    form.DrawGrid1->setCurrentCell(3, 1);
    QTest::keyClick(form.DrawGrid1, Qt::Key_PageDown);
    EXPECT_EQ(form.Table.Cells[0][0], QStringLiteral("9"));
    // A left click on the third x zooms in around it.
    form.StartRecord = TValueTableStart{0, 1};
    SetValueTableDecimals(form.StartRecord);
    form.preparetabel(false);
    const QPoint at = form.DrawGrid1->visualRect(form.DrawGrid1->model()->index(3, 0)).center();
    QTest::mouseClick(form.DrawGrid1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(form.StartRecord.Step, 0.1L);
    EXPECT_EQ(form.Table.Cells[0][2], QStringLiteral("2"));
    // "Schoon": the default start again.
    form.SpeedButton10Click();
    const TValueTableStart d = DefaultTableStart(*CurrentGraphDocument->Axes, form.width(), form.height());
    EXPECT_EQ(form.StartRecord.Start, d.Start);
    EXPECT_EQ(form.StartRecord.Step, d.Step);
}

TEST_F(TableForms, HorizontalTableHasOneRowPerGraph)
{
    Thorztabelform form;
    form.resize(900, 200);
    form.show();
    form.prepareform();
    EXPECT_EQ(form.DrawGrid1->rowCount(), 4);
    EXPECT_GT(form.DrawGrid1->columnCount(), 2);
    EXPECT_LE(form.DrawGrid1->columnCount(), 41);
    EXPECT_EQ(form.PreferredHeight(), 50 + 20 * 3 + form.ToolPanel->sizeHint().height());
    const Extended start = form.StartRecord.Start;
    form.Step(-1);
    EXPECT_EQ(form.StartRecord.Start, start - form.StartRecord.Step);
    form.SpeedButton10Click();
    EXPECT_EQ(form.StartRecord.Start, start);
}

// On a wide screen the horizontal table shows no column cut off at its right edge:
// the last one shown ends inside the grid, whatever the width.
TEST_F(TableForms, HorizontalTableShowsOnlyWholeColumns)
{
    for (int width : {800, 1190, 1205, 1216, 1280}) {
        QWidget host; // a child is not held to the size of the offscreen screen
        host.resize(1400, 300);
        auto* form = new Thorztabelform(&host);
        form->setGeometry(0, 0, width, 200);
        host.show();
        form->prepareform();
        QTableWidget* grid = form->DrawGrid1;
        const int last = grid->columnCount() - 1;
        ASSERT_GE(last, 3) << width;
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width()) << width;
    }
}

TEST_F(TableForms, StartValuesDialogAndHeldStepButtons)
{
    TtabelForm form;
    form.resize(300, 400);
    form.show();
    form.preparetabel(false);
    const TStartDialogRunner previous = SetStartDialogRunner([](Twaardenform& dialog) {
        dialog.StartRecord.Start = 0.5L;
        dialog.StartRecord.Step = 0.25L;
        SetValueTableDecimals(dialog.StartRecord);
        return true;
    });
    form.waardentabel();
    EXPECT_EQ(form.Table.Cells[0][1], QStringLiteral("0.75"));
    SetStartDialogRunner([](Twaardenform&) { return false; });
    form.waardentabel(); // cancelled: unchanged
    EXPECT_EQ(form.StartRecord.Start, 0.5L);
    SetStartDialogRunner(previous);

    // Held: nothing at once, one step per tick, the first after 200 ms and the next
    // ones every 20 ms; the click on release steps once more.
    form.Repeat->Press(1);
    EXPECT_EQ(form.Repeat->Timer->interval(), 200);
    EXPECT_TRUE(form.Repeat->Timer->isActive());
    EXPECT_EQ(form.StartRecord.Start, 0.5L);
    form.Repeat->Tick();
    EXPECT_EQ(form.Repeat->Timer->interval(), 20);
    form.Repeat->Tick();
    EXPECT_EQ(form.StartRecord.Start, 1);
    form.Repeat->Release();
    EXPECT_FALSE(form.Repeat->Timer->isActive());
    form.SpeedButton11->click();
    EXPECT_EQ(form.StartRecord.Start, 1.25L);
}

TEST_F(TableForms, ClosingDeletesTheFormLater)
{
    auto* form = new Thorztabelform;
    QPointer<Thorztabelform> guard(form);
    QSignalSpy closed(form, &TValueTableForm::Closed);
    form->show();
    form->SpeedButton1->click(); // "Sluiten"
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(guard); // still there until the events are handled
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

} // namespace
