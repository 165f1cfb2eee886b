// The trace, the zoom, the sliders, the value tables and the list window on the
// graph window itself.
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>

#include "formula/dialogs.h"
#include "graphwindow/listwindow.h"
#include "graphwindow/registration.h"
#include "graphwindow/sliders.h"
#include "graphwindow/tracekromme.h"
#include "graphwindow/valuetables.h"
#include "plotting/sliderframe.h"
#include "tests/graphwindow/window_support.h"

namespace {

QColor C(TColor c)
{
    return ColorFromTColor(c);
}

// Lets the window catch up after an action. processEvents does not carry out deleteLater when no
// event loop is running, so those events are sent separately; the last call handles what the
// deletions themselves have posted. Without it, checks on closed windows would still find them
// alive.
void Settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// y = x^2 - 2 and y = x on x -5..5, y -5..5.
std::unique_ptr<tfunctielijst> TwoFormulas()
{
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x^2 - 2"), QStringLiteral("f")));
    doc->Add(Formula(QStringLiteral("y = x"), QStringLiteral("g")));
    return doc;
}

// Looks for one pixel of pure yellow, the sign that a trace label was painted there. The rectangle
// may reach outside the image, so each point is checked before it is read.
bool HasYellow(const QImage& labels, const QRect& r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (labels.rect().contains(x, y) && labels.pixelColor(x, y).rgb() == QColor(255, 255, 0).rgb())
                return true;
    return false;
}

// The profile is a member and the windows are locals of the test bodies, so the profile outlives
// each window. SetUp runs before the body, so the registration is done before the first window is
// made.
struct GraphWindow : ::testing::Test {
    TTestProfile profile;
    void SetUp() override { RegisterGraphWindow(); }
};

TEST_F(GraphWindow, TraceFollowsThePickedGraphWithItsReadout)
{
    TTestWindow w(TwoFormulas());
    tfunctie* f = CurrentGraphDocument->Function(0);
    tfunctie* g = CurrentGraphDocument->Function(1);
    // The button picks at the centre: x = 0, y = 0 lies on g.
    w->tracebutton->click();
    ASSERT_TRUE(w->tracebutton->isChecked());
    // At x = 0 the value of f is -2 and that of g is 0, so the centre is nearest to g.
    EXPECT_EQ(TracedFunction, g);
    EXPECT_TRUE(w->Trace1->menuAction()->isChecked());

    // A click near f's graph at x = 2 picks f; a move then labels it.
    const QPoint onF = w.PixelOf(2, 2.2L);
    // At x = 2 both formulas give 2. PickNearestGraph lets the earlier item win a tie, which is f
    // at index 0; keep that in mind when changing the formulas or their order.
    w->PaintBox1MouseDown(Qt::LeftButton, {}, onF.x(), onF.y());
    w->PaintBox1MouseUp(Qt::LeftButton, onF.x(), onF.y());
    EXPECT_EQ(TracedFunction, f);
    // In steps of a tenth of the tick distance the column's x is -1.5 exactly.
    w->Stapjes1->trigger();
    // The step is a tenth of the tick distance, so ticks lie 1 apart in this view.
    ASSERT_EQ(w->TraceStep, 0.1L);
    const QPoint column = w.PixelOf(-1.5L, 0) + QPoint(1, 0);
    // The pointer is one pixel to the right of -1.5, so the readout is exact only because x snaps
    // back to a multiple of 0.1.
    w->PaintBox1MouseMove(Qt::NoButton, column.x(), column.y());
    ASSERT_TRUE(w->TraceLabelShown);
    // The readout is computed again from the window's own view, metrics and font instead of being
    // read from the screen. With x = -1.5 it gives 2.25 - 2 = 0.25.
    const auto label = OneFunctionLabel(*f, 0, w->TraceView(), column.x(), w->TraceMetrics(),
        TextWidthOf(w->PaintBox1->font()));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text, QStringLiteral("f:(- 1.50; 0.25)"));
    EXPECT_TRUE(HasYellow(w->ScreenLabels, w->LabelSaveRect));
    // The label lies over the back buffer, never in it.
    EXPECT_FALSE(HasYellow(w->BackBuffer, w->LabelSaveRect));

    // Left of the plotting area the label goes until the mouse comes back.
    w->LeftMargin = 30;
    // With the margin set to 30, x = 10 lies outside the plotting area. The label goes, but the
    // button is still down, so a second click is needed to stop tracing.
    w->PaintBox1MouseMove(Qt::NoButton, 10, column.y());
    EXPECT_FALSE(w->TraceOn);
    EXPECT_FALSE(w->TraceLabelShown);

    // The button up again: off.
    w->tracebutton->click();
    EXPECT_EQ(TracedFunction, nullptr);
    EXPECT_FALSE(w->TraceOn);
}

TEST_F(GraphWindow, TraceOfAllGraphsAtOnce)
{
    TTestWindow w(TwoFormulas());
    // Set before the button is pressed, so that tracing starts with all graphs and no single one
    // has to be picked.
    CurrentGraphDocument->TraceTogether = true;
    w->tracebutton->click();
    const QPoint column = w.PixelOf(1, 0);
    w->PaintBox1MouseMove(Qt::NoButton, column.x(), column.y());
    EXPECT_TRUE(w->TraceLabelShown);
    const TTraceLabels labels = AllFunctionsLabels(*CurrentGraphDocument, w->TraceView(), column.x(),
        w->TraceMetrics(), TextWidthOf(w->PaintBox1->font()));
    ASSERT_EQ(labels.Entries.size(), 2u);
    // At x = 1 the values are 1 for g and 1 - 2 = -1 for f. The highest comes first, the reverse
    // of the document order.
    EXPECT_EQ(labels.Entries[0].Text, QStringLiteral(" g:(1.00; 1.00)"));
    EXPECT_EQ(labels.Entries[1].Text, QStringLiteral(" f:(1.00; - 1.00)"));
    // Ten pixel rows from the top of the first label are enough to find its background.
    EXPECT_TRUE(HasYellow(w->ScreenLabels, QRect(labels.Left, labels.Entries[0].Top, labels.Width, 10)));
}

TEST_F(GraphWindow, ZoomButtonsRubberBandAndOriginal)
{
    TTestWindow w(TwoFormulas());
    TDialogScript dialogs;
    w->Speedzoomuit21->click(); // "Inzoomen"
    // Zooming in halves the range about the centre: -5..5 becomes -2.5..2.5.
    EXPECT_EQ(w->View.XMin, -2.5L);
    EXPECT_EQ(w->View.YMax, 2.5L);
    w->Speeduitzoomen1->click(); // "Uitzoomen"
    w->Speeduitzoomen1->click();
    // Each step out doubles the range, so two steps go from -2.5 through -5 to -10. The base of
    // the scroll bars has to follow, as scrolling is measured from it.
    EXPECT_EQ(w->View.XMin, -10);
    EXPECT_EQ(w->ScrollBase.XMin, -10);
    w->SpeedButton1->click(); // "Origineel"
    EXPECT_EQ(w->View.XMin, -5);
    EXPECT_EQ(w->View.XMax, 5);

    // The range is set directly, past the buttons, to get a width of 1.1e10. The refused zoom must
    // give its message and leave the view as it was, and the scripted dialogs catch the message so
    // that the test does not wait for a user.
    w->View = {-6e9L, 5e9L, -5, 5};
    w->Speeduitzoomen1->click();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Gebied te groot. Kan niet zoomen")});
    EXPECT_EQ(w->View.XMin, -6e9L);
    w->SpeedButton1->click();

    // A rubber band of 15 pixels is not shown; a larger one is, and a press inside zooms.
    const QPoint from = w.PixelOf(-2, 2);
    w->PaintBox1MouseDown(Qt::LeftButton, {}, from.x(), from.y());
    // The band is 40 pixels high but only 15 wide, so one side that is too small is enough to keep
    // it hidden.
    w->PaintBox1MouseMove(Qt::LeftButton, from.x() + 15, from.y() + 40);
    EXPECT_FALSE(w->ZoomRectShown);
    const QPoint to = w.PixelOf(1, -1);
    w->PaintBox1MouseMove(Qt::LeftButton, to.x(), to.y());
    EXPECT_TRUE(w->ZoomRectShown);
    EXPECT_TRUE(w->ZoomRectDrawn);
    w->PaintBox1MouseUp(Qt::LeftButton, to.x(), to.y());
    const QPoint inside = w.PixelOf(0, 0);
    // Letting go of the button leaves the band standing; this second press, inside it, carries out
    // the zoom.
    w->PaintBox1MouseDown(Qt::LeftButton, {}, inside.x(), inside.y());
    // The corners were rounded to whole pixels, so the new bounds match -2..1 and -1..2 only to
    // within a small tolerance.
    EXPECT_NEAR(static_cast<double>(w->View.XMin), -2, 0.05);
    EXPECT_NEAR(static_cast<double>(w->View.XMax), 1, 0.05);
    EXPECT_NEAR(static_cast<double>(w->View.YMin), -1, 0.05);
    EXPECT_NEAR(static_cast<double>(w->View.YMax), 2, 0.05);
    EXPECT_FALSE(w->ZoomRectShown);
}

TEST_F(GraphWindow, ScrollBarsAndDragging)
{
    TTestWindow w(TwoFormulas());
    w->Schuifbalken1->trigger();
    ASSERT_FALSE(w->ScrollBar1->isHidden());
    // A value of 100 shifts the view by 15, one and a half times its width of 10: -5 + 15 = 10.
    w->ScrollBar1->setValue(100);
    EXPECT_EQ(w->View.XMin, 10);
    EXPECT_EQ(w->View.XMax, 20);
    w->ScrollBar1->setValue(-100);
    // The shift is measured from the base range and not from the last position: -5 - 15 = -20,
    // although the view just stood at 10.
    EXPECT_EQ(w->View.XMin, -20);
    w->ScrollBar1->setValue(0);
    w->ScrollBar3->setValue(100);
    // The vertical bar works the other way round: a higher value moves the view down.
    EXPECT_EQ(w->View.YMin, -20);

    w->SpeedButton1->click();
    w->sleepbutton->click(); // "Slepen grafiek"
    // The trace is switched off so that a traced function found after the press could only come
    // from the press itself.
    w->tracebutton->setChecked(false);
    const QPoint a = w.PixelOf(0, 0);
    const QPoint b = w.PixelOf(1, 2);
    w->PaintBox1MouseDown(Qt::LeftButton, {}, a.x(), a.y());
    EXPECT_EQ(TracedFunction, nullptr); // a press in drag mode never picks a graph
    w->PaintBox1MouseMove(Qt::LeftButton, b.x(), b.y());
    w->PaintBox1MouseUp(Qt::LeftButton, b.x(), b.y());
    // The graph follows the pointer 1 to the right and 2 up, so the bounds move the opposite way:
    // -5 - 1 = -6 and 5 - 2 = 3.
    EXPECT_NEAR(static_cast<double>(w->View.XMin), -6, 0.05); // to the pixel
    EXPECT_NEAR(static_cast<double>(w->View.YMax), 3, 0.05);
    EXPECT_FALSE(w->Dragging);
}

TEST_F(GraphWindow, SliderRedrawsTheGraphAndTheTable)
{
    auto doc = SquareDocument();
    auto f = Formula(QStringLiteral("y = a*x"), QStringLiteral("f"));
    f->Parameters = std::make_unique<TParamList>();
    f->Parameters->Add(QStringLiteral("a")).SliderBegin = 1;
    doc->Add(std::move(f));
    TTestWindow w(std::move(doc));
    ASSERT_TRUE(w->Sliders);
    TFrame1* frame = w->Sliders->Frame4;
    ASSERT_FALSE(frame->isHidden());
    EXPECT_EQ(frame->Label1->text(), QStringLiteral("a"));
    w->Verttabel1->trigger();
    Settle();
    auto* table = qobject_cast<TtabelForm*>(w->VerticalTableWindow.data());
    ASSERT_TRUE(table);
    // Finds the row by the text of x instead of by its number, so the test does not depend on
    // where the table starts. An x that is not there gives an empty string, which fails the
    // comparison.
    const auto cellAtX = [&](const QString& x) {
        for (std::size_t k = 0; k < table->Table.Cells[0].size(); ++k)
            if (table->Table.Cells[0][k] == x)
                return table->Table.Cells[1][k];
        return QString();
    };
    EXPECT_EQ(cellAtX(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(2, 2), C(clBlue)));

    // Changing the text is enough: the parameter, the table and the drawing are checked right
    // after it, without Settle, so they must be updated within this call.
    frame->Edit1->setText(QStringLiteral("-2"));
    EXPECT_EQ(CurrentGraphDocument->Function(0)->Parameters->Param(0).SliderBegin, -2);
    EXPECT_EQ(cellAtX(QStringLiteral("2")), QStringLiteral("- 4"));
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(2, -4), C(clBlue)));
    // With a = -2 the value at x = 2 is -4, so blue left at (2, 2) would mean that the old line
    // was not erased.
    EXPECT_FALSE(ColourNear(w->CleanImage, w.PixelOf(2, 2), C(clBlue)));
}

TEST_F(GraphWindow, ValueTablesDockAndOnlyOneExists)
{
    TTestWindow w(TwoFormulas());
    w->Verttabel1->trigger();
    Settle();
    ASSERT_TRUE(w->VerticalTableWindow);
    EXPECT_EQ(w->VerticalTableWindow->parentWidget(), w->tabelPanel);
    EXPECT_FALSE(w->tabelPanel->isHidden());
    auto* vertical = qobject_cast<TtabelForm*>(w->VerticalTableWindow.data());
    ASSERT_TRUE(vertical);
    // One column for x and one for each of the two formulas.
    EXPECT_EQ(vertical->Table.Cols, 3);
    EXPECT_EQ(vertical->DrawGrid1->columnCount(), 3);
    // A double click on its tool bar floats it beside the window, another docks it again.
    QTest::mouseDClick(vertical->ToolPanel, Qt::LeftButton);
    EXPECT_TRUE(vertical->isWindow());
    EXPECT_TRUE(w->tabelPanel->isHidden());
    QTest::mouseDClick(vertical->ToolPanel, Qt::LeftButton);
    EXPECT_EQ(vertical->parentWidget(), w->tabelPanel);
    EXPECT_FALSE(w->tabelPanel->isHidden());

    w->horizonTabel->trigger();
    Settle();
    // Opening the horizontal table closes the vertical one. The pointer is empty only after Settle
    // has delivered the deferred deletion.
    EXPECT_FALSE(w->VerticalTableWindow);
    EXPECT_TRUE(w->tabelPanel->isHidden());
    ASSERT_TRUE(w->HorizontalTableWindow);
    EXPECT_EQ(w->HorizontalTableWindow->parentWidget(), w->horzPanel);
    auto* horizontal = qobject_cast<Thorztabelform*>(w->HorizontalTableWindow.data());
    ASSERT_TRUE(horizontal);
    // Here the graphs run along the rows: one row for x and one for each formula.
    EXPECT_EQ(horizontal->DrawGrid1->rowCount(), 3);

    // "Sluiten": the table goes, its panel is hidden, nothing refers to it.
    horizontal->SpeedButton1->click();
    Settle();
    EXPECT_FALSE(w->HorizontalTableWindow);
    EXPECT_TRUE(w->horzPanel->isHidden());
    // Redrawing afterwards is safe.
    w->updategrafieken(false);
}

// The table's red point: none before a cell is chosen; then on the chosen cell of the
// item selected, and it moves with the item when another row is clicked.
TEST_F(GraphWindow, ListTablePointFollowsTheSelectedItemAndCell)
{
    TTestWindow w(TwoFormulas());
    // The button toggles the list, so it is clicked only when no list is open yet; otherwise the
    // click would close it.
    if (!w->ListWindow)
        w->SpeedButton6->click();
    Settle();
    auto* list = qobject_cast<Tlijstform*>(w->ListWindow.data());
    ASSERT_TRUE(list);
    // Clicks with a real mouse event in the middle of a cell. A failing ASSERT leaves only this
    // lambda, not the test around it.
    const auto clickCell = [](QTableWidget* grid, int row, int column) {
        const QRect r = grid->visualRect(grid->model()->index(row, column));
        ASSERT_TRUE(r.isValid());
        // The list reads the pointer's place (to tell the check box strip from the rest).
        QCursor::setPos(grid->viewport()->mapToGlobal(r.center()));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        Settle();
    };
    clickCell(list->DrawGrid1, 1, 0); // g: y = x
    QTest::mouseClick(list->SpeedButton5, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(list->TableShown());
    EXPECT_FALSE(w->ListPointShown); // no cell chosen yet: no point at the origin

    // Choosing a cell is what makes the point appear; g is y = x, so both coordinates must be
    // equal.
    clickCell(list->DrawGrid2, 3, 1);
    ASSERT_TRUE(w->ListPointShown);
    const Extended x = w->ListPoint.X;
    EXPECT_EQ(w->ListPoint.Y, x);

    clickCell(list->DrawGrid1, 0, 0); // f: y = x^2 - 2
    EXPECT_EQ(ActiveItemIndex, 0);
    ASSERT_TRUE(w->ListPointShown);
    // The chosen row stays when another item is selected, so x is unchanged and only y is computed
    // again, now as x * x - 2.
    EXPECT_EQ(w->ListPoint.X, x);
    EXPECT_EQ(w->ListPoint.Y, x * x - 2);

    QTest::mouseClick(list->SpeedButton5, Qt::LeftButton); // table hidden: no point
    Settle();
    EXPECT_FALSE(w->ListPointShown);
}

// The horizontal table shows only whole columns: the last one shown ends inside the
// grid, at 1280 and at 800 pixels, with long numbers and a family.
TEST_F(GraphWindow, HorizontalTableShowsNoColumnCutInHalf)
{
    // Document and window are built anew for each size, because the window takes over the
    // document.
    for (const QSize size : {QSize(1280, 1000), QSize(790, 560)}) {
        auto doc = TwoFormulas();
        doc->Add(Formula(QStringLiteral("y = sqrt(x + 5.3)"), QStringLiteral("h")));
        doc->Add(Family(QStringLiteral("y = a*x/7"), QStringLiteral("k"), QStringLiteral("a"), 1, 1, 3));
        auto slider = Family(QStringLiteral("y = b*sin(x)"), QStringLiteral("s"), QStringLiteral("b"), 1, 1, 1);
        // In slider mode the parameter takes its value from a slider instead of giving a family of
        // graphs.
        slider->SliderMode = true;
        doc->Add(std::move(slider));
        TTestWindow w(std::move(doc), size);
        if (!w->ListWindow)
            w->SpeedButton6->click();
        w->horizonTabel->trigger();
        Settle();
        auto* horizontal = qobject_cast<Thorztabelform*>(w->HorizontalTableWindow.data());
        ASSERT_TRUE(horizontal);
        QTableWidget* grid = horizontal->DrawGrid1;
        const int last = grid->columnCount() - 1;
        // Asks for at least four columns, so that an almost empty table cannot pass the width
        // check below.
        ASSERT_GE(last, 3) << size.width();
        // The right edge of the last column is its position plus its width; beyond the viewport it
        // would be cut off.
        EXPECT_LE(grid->columnViewportPosition(last) + grid->columnWidth(last), grid->viewport()->width())
            << size.width();
        if (const QByteArray dir = qgetenv("PLOTMIRA_SCREENSHOTS"); !dir.isEmpty())
            w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/horizontal_table_%1.png").arg(size.width()));
    }
}

TEST_F(GraphWindow, ListWindowListsSelectsTogglesAndDeletes)
{
    auto doc = TwoFormulas();
    doc->Add(Table(QStringLiteral("T"), {{-4, 1}, {0, 2}, {2, 4}}));
    TTestWindow w(std::move(doc));
    if (!w->ListWindow)
        w->SpeedButton6->click();
    Settle();
    auto* list = qobject_cast<Tlijstform*>(w->ListWindow.data());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->parentWidget(), w->Panel1);
    EXPECT_TRUE(w->SpeedButton6->isChecked());
    ASSERT_EQ(list->DrawGrid1->rowCount(), 3);
    QTest::mouseDClick(list->Panel4, Qt::LeftButton);
    EXPECT_TRUE(list->isWindow());
    EXPECT_FALSE(CurrentGraphDocument->ListDocked);
    QTest::mouseDClick(list->Panel4, Qt::LeftButton);
    EXPECT_EQ(list->parentWidget(), w->Panel1);
    EXPECT_TRUE(CurrentGraphDocument->ListDocked);

    // Row numbers in the list are item indices in the document, so row 1 makes g the active item.
    list->DrawGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(ActiveItemIndex, 1);
    EXPECT_EQ(ActiveFunction, CurrentGraphDocument->Function(1));

    // The check box strip hides and shows the graph.
    list->ListPressed(Qt::LeftButton, {}, 1, 3);
    EXPECT_FALSE(CurrentGraphDocument->Function(1)->Visible);
    // Near (4, 4) there is only the line of g: f has the value 14 there, far above the view.
    EXPECT_FALSE(ColourNear(w->CleanImage, w.PixelOf(4, 4), C(CurrentGraphDocument->Function(1)->DrawColour)));
    list->ListPressed(Qt::LeftButton, {}, 1, 3);
    EXPECT_TRUE(CurrentGraphDocument->Function(1)->Visible);

    // The table of the active formula; its selected cell is marked on the graph.
    list->SpeedButton5->click();
    ASSERT_TRUE(list->TableShown());
    EXPECT_TRUE(CurrentGraphDocument->TablePanelShown);
    ASSERT_GE(list->Table.Cols, 2);
    list->DrawGrid2->setCurrentCell(2, 1);
    EXPECT_TRUE(w->ListPointShown);
    // Grid row 2 belongs to the x at index 1, so the grid is one row ahead of the stored values.
    const Extended x = list->Table.Values[0][1];
    EXPECT_EQ(w->ListPoint.X, x);
    EXPECT_EQ(w->ListPoint.Y, x);

    // Colour and line width of the active item.
    Tlijstform::SetColourChooser([](const QColor&) { return QColor(Qt::red); });
    // The replaced chooser returns red at once, without a dialog. It belongs to the class and not
    // to this list, so it is emptied afterwards, or later tests would get it too.
    list->Kleur1Click();
    EXPECT_EQ(CurrentGraphDocument->Function(1)->OwnColour, clRed);
    Tlijstform::SetColourChooser({});
    {
        TDialogScript dialogs;
        dialogs.answerText(QStringLiteral("10"));
        list->Lijndiktegrafiek1Click();
        // The answer 10 is not taken over and the width reads -1; the answer 4 after it is stored.
        EXPECT_EQ(CurrentGraphDocument->Function(1)->LineWidth, -1);
        dialogs.answerText(QStringLiteral("4"));
        list->Lijndiktegrafiek1Click();
        EXPECT_EQ(CurrentGraphDocument->Function(1)->LineWidth, 4);
        EXPECT_EQ(dialogs.last().title, QStringLiteral("Geef lijndikte grafiek"));
    }

    // Deleting the active formula while it is traced: asked, removed, nothing dangles.
    w->tracebutton->click();
    const QPoint onG = w.PixelOf(1, 1);
    w->PaintBox1MouseDown(Qt::LeftButton, {}, onG.x(), onG.y());
    // Makes sure that the function about to be deleted is the traced one; otherwise the checks
    // after the deletion would prove nothing.
    ASSERT_EQ(TracedFunction, CurrentGraphDocument->Function(1));
    list->DrawGrid1->setCurrentCell(1, 0);
    {
        TDialogScript dialogs;
        dialogs.answer(mrNo);
        // The answer No must leave all three items in place; the second attempt, answered Yes,
        // removes one.
        list->DeleteActive();
        EXPECT_EQ(CurrentGraphDocument->Count(), 3);
        dialogs.answer(mrYes);
        list->DeleteActive();
        EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Dit voorschrift echt verwijderen?"));
    }
    EXPECT_EQ(CurrentGraphDocument->Count(), 2);
    EXPECT_EQ(TracedFunction, nullptr);
    // After item 1 is gone the selection moves to the item before it.
    EXPECT_EQ(ActiveItemIndex, 0);
    // A mouse move makes the window use its trace state again, so a pointer to the deleted
    // function would show up here.
    w->PaintBox1MouseMove(Qt::NoButton, onG.x(), onG.y());
    EXPECT_EQ(list->DrawGrid1->rowCount(), 2);
    Tlijstform::SetColourChooser({});
}

TEST_F(GraphWindow, DeletingTheLastItemClosesTheList)
{
    auto doc = SquareDocument();
    doc->Add(Table(QStringLiteral("T"), {{-4, 1}, {0, 2}, {2, 4}}));
    TTestWindow w(std::move(doc));
    if (!w->ListWindow)
        w->SpeedButton6->click();
    Settle();
    // The list deletes itself during this test. A QPointer becomes null when that happens, where a
    // plain pointer would be left dangling.
    QPointer<TGraphListWindow> list = w->ListWindow;
    ASSERT_TRUE(list);
    TDialogScript dialogs;
    dialogs.answer(mrYes);
    qobject_cast<Tlijstform*>(list.data())->DeleteActive();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Deze tabel echt verwijderen?")});
    // The list is deleted later, not inside DeleteActive, so the checks below need the events to
    // run first.
    Settle();
    EXPECT_FALSE(list);
    EXPECT_FALSE(w->ListWindow);
    EXPECT_FALSE(w->SpeedButton6->isChecked());
    EXPECT_EQ(CurrentGraphDocument->Count(), 0);
    EXPECT_EQ(ActiveItemIndex, -1);
}

TEST_F(GraphWindow, DeletingEverythingFromTheList)
{
    TTestWindow w(TwoFormulas());
    if (!w->ListWindow)
        w->SpeedButton6->click();
    Settle();
    QPointer<TGraphListWindow> list = w->ListWindow;
    ASSERT_TRUE(list);
    TDialogScript dialogs;
    dialogs.answer(mrYes);
    qobject_cast<Tlijstform*>(list.data())->SpeedButton8->click(); // "Verwijder alles"
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Wil je alle voorschriften echt verwijderen?")});
    Settle();
    EXPECT_FALSE(list);
    // The document itself remains, only without items, so code that asks for its count keeps
    // working.
    ASSERT_TRUE(CurrentGraphDocument);
    EXPECT_EQ(CurrentGraphDocument->Count(), 0);
    EXPECT_EQ(ActiveItemIndex, -1);
    EXPECT_EQ(ActiveFunction, nullptr);
    w->tracebutton->click(); // nothing left to trace, nothing to crash on
    EXPECT_EQ(TracedFunction, nullptr);
}

TEST_F(GraphWindow, CurveTraceSliderAndItsTable)
{
    auto doc = SquareDocument();
    doc->Add(Curve(QStringLiteral("3cos(t)"), QStringLiteral("2sin(t)"), 0, 6));
    TTestWindow w(std::move(doc));
    // Making the curve the active item is what sets CurveToTrace, which the trace button needs.
    w->maakactievefunctie(0);
    ASSERT_EQ(CurveToTrace, CurrentGraphDocument->Curve(0));
    w->SpeedButton7->click(); // "Trace kromme"
    ASSERT_TRUE(w->CurveSliderShown());
    EXPECT_TRUE(w->SpeedButton9->isEnabled());
    // The slider starts halfway the range of t: (0 + 6) / 2 = 3.
    EXPECT_EQ(w->Sliders->CurveSliderValue(), 3);
    EXPECT_TRUE(w->CurvePointShown);
    EXPECT_NEAR(static_cast<double>(w->CurvePoint.X), 3 * std::cos(3.0), 1e-12);

    w->SpeedButton9->click(); // "Tabel bij trace kromme"
    auto* table = qobject_cast<Ttracekrommeform*>(w->CurveTableWindow.data());
    ASSERT_TRUE(table);
    w->Sliders->Framekromme->Edit1->setText(QStringLiteral("0"));
    EXPECT_EQ(table->DrawGrid1->item(1, 1)->text(), QStringLiteral("3"));
    // At t = 0 dx/dt = -3 * sin(0) = 0, so dy/dx cannot be computed, while x(t) in row 1 is 3.
    EXPECT_EQ(table->DrawGrid1->item(5, 1)->text(), QStringLiteral("****")); // vertical tangent
    table->close();
    Settle();
    EXPECT_FALSE(w->CurveTableWindow);
    // Closing the table by its own window must also release the button in the toolbar.
    EXPECT_FALSE(w->SpeedButton9->isChecked());

    w->SpeedButton7->click(); // up: no slider, no table button
    EXPECT_FALSE(w->CurveSliderShown());
    EXPECT_FALSE(w->SpeedButton9->isEnabled());

    // The curve taken out of the document behind the trace's back: the next redraw
    // puts the slider and its table away, and moving it reads no freed curve.
    w->SpeedButton7->click();
    w->SpeedButton9->click();
    ASSERT_TRUE(w->CurveTableWindow);
    w->Sliders->Framekromme->Edit1->setText(QStringLiteral("1"));
    // The document deletes the curve without telling the window, so the slider and its table are
    // still open and CurveToTrace refers to a curve that is gone.
    CurrentGraphDocument->Delete(0);
    w->Sliders->Framekromme->Edit1->setText(QStringLiteral("2"));
    // Moving the slider already hides the point; the slider and the table go at the redraw that
    // follows.
    EXPECT_FALSE(w->CurvePointShown);
    w->updategrafieken(false);
    Settle();
    EXPECT_FALSE(w->CurveSliderShown());
    EXPECT_FALSE(w->CurveTableWindow);
}

TEST_F(GraphWindow, PictureOfATraceWithAValueTableDocked)
{
    auto doc = TwoFormulas();
    doc->Add(Family(QStringLiteral("y = a*x + 1"), QStringLiteral("h"), QStringLiteral("a"), -1, 0.5L, 2));
    TTestWindow w(std::move(doc), QSize(1000, 650));
    w->Verttabel1->trigger();
    Settle();
    w->tracebutton->click();
    // At x = 1.8 the value of f is 1.24, close to the click at 1.2, while g has 1.8.
    const QPoint onF = w.PixelOf(1.8L, 1.2L);
    w->PaintBox1MouseDown(Qt::LeftButton, {}, onF.x(), onF.y());
    w->PaintBox1MouseUp(Qt::LeftButton, onF.x(), onF.y());
    w->PaintBox1MouseMove(Qt::NoButton, onF.x(), onF.y());
    Settle();
    ASSERT_TRUE(w->TraceLabelShown);
    const QImage picture = w->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    if (const QByteArray dir = qgetenv("PLOTMIRA_SCREENSHOTS"); !dir.isEmpty())
        picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/trace_with_table.png"));

    // The list with its table, a curve active, all graphs traced at once.
    CurrentGraphDocument->Add(Curve(QStringLiteral("3cos(t)"), QStringLiteral("2sin(t)"), 0, 6.28L));
    // The curve was added straight to the document, and the mode changes while tracing is on, so
    // the window has to cope with both at its next update.
    CurrentGraphDocument->TraceTogether = true;
    w->horizonTabel->trigger();
    w->updatelijst(true);
    Settle();
    auto* list = qobject_cast<Tlijstform*>(w->ListWindow.data());
    ASSERT_TRUE(list);
    list->SpeedButton5->click();
    list->DrawGrid1->setCurrentCell(2, 0);
    // Column 2 is the second member of the family, so a cell beyond the first graph gets selected
    // too.
    list->DrawGrid2->setCurrentCell(3, 2);
    w->PaintBox1MouseMove(Qt::NoButton, onF.x(), onF.y());
    Settle();
    EXPECT_EQ(list->Table.Cols, 3); // x and the two members of h
    if (const QByteArray dir = qgetenv("PLOTMIRA_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/list_and_horizontal_table.png"));
}

} // namespace
