/*
 * Checks the question cells of a table: their kinds, the key and the choice each can hold, how
 * presses change these, how answers are counted and how a checked cell is coloured and laid out.
 * The tests build a small table with TTable, act on it through TRVTableItemInfo or
 * TRVTableCellData, and mostly compare the outcome as one string from Flags(). Both classes work
 * on the table in the document, so an object made before a press still fits after it. Presses are
 * given as row, column, horizontal place in the cell and whether the document is being edited.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextTable>

#include "richsample.h"

namespace {

// A one-row or small table of given cell kinds; flags as "k" (key), "s" (choice),
// "ks" (both) or "" per cell.
struct TTable {
    // Owns the table, so the pointer below is good only as long as this document lives.
    TRichDocument doc;
    QTextTable* table = nullptr;
    // The number of kinds must be a multiple of rows, since the columns come from a whole
    // division: 4 kinds in 2 rows give 2 columns. Cells are filled row by row. The flags may be
    // fewer than the kinds; the cells left over get neither key nor choice.
    TTable(int rows, const std::vector<trvcelloptions>& kinds, const std::vector<const char*>& flags = {})
    {
        QTextCursor c(&doc);
        const int cols = int(kinds.size()) / rows;
        table = c.insertTable(rows, cols);
        for (int i = 0; i < int(kinds.size()); ++i) {
            TRVTableCellData cell(table, i / cols, i % cols);
            cell.SetCellOptions(kinds[size_t(i)]);
            const QString f = i < int(flags.size()) ? QString::fromLatin1(flags[size_t(i)]) : QString();
            // Both flags are written even when false, so a cell's state never depends on what
            // SetCellOptions leaves behind.
            cell.SetChecked(f.contains('k'));
            cell.SetSelected(f.contains('s'));
        }
    }
    TRVTableCellData Cell(int i) const { return TRVTableCellData(table, i / table->columns(), i % table->columns()); }
    // One entry per cell, row by row, with commas between them: "k,s," is three cells, the first
    // with the key, the second chosen and the last with neither. Three empty cells give ",,".
    QString Flags() const
    {
        QStringList out;
        for (int i = 0; i < table->rows() * table->columns(); ++i)
            out << QString("%1%2").arg(Cell(i).rvchecked() ? "k" : "").arg(Cell(i).rvselected() ? "s" : "");
        return out.join(',');
    }
};

TEST(QuestionCells, NewCellsAreOrdinaryAndCarryNothing)
{
    TTable t(2, {rvcCDefault, rvcCDefault, rvcCDefault, rvcCDefault});
    // The appended row is checked along with the others, so rows added later must start out just
    // as plain.
    t.table->appendRows(1);
    for (const TRVTableCellData& cell : TRVTableItemInfo(t.table).Cells()) {
        EXPECT_EQ(cell.rvcelloptions(), rvcCDefault);
        EXPECT_FALSE(cell.rvchecked() || cell.rvselected() || cell.RVcontrolled());
        // The property must be absent, not merely stored with the default value.
        EXPECT_FALSE(cell.Cell().format().hasProperty(RichProp::CellOptions));
    }
    EXPECT_FALSE(TRVTableItemInfo(t.table).HasQuestionCells());
}

TEST(QuestionCells, CheckingCountsEveryTickCellAndTheRadioGroupOnce)
{
    struct TCase {
        const char* what;
        std::vector<trvcelloptions> kinds;
        std::vector<const char*> flags;
        // A tick cell is right when its choice equals its key, so {"ks", "", "s"} gives two right
        // and one wrong. All radio cells together give one answer.
        int right, wrong;
        // True as soon as some cell is chosen, even one that takes no part in the count, as the
        // last case shows.
        bool answered;
    } cases[] = {
        {"three radio cells, none chosen", {rvcRadio, rvcRadio, rvcRadio}, {"", "k", ""}, 0, 1, false},
        {"the right radio choice", {rvcRadio, rvcRadio, rvcRadio}, {"", "ks", ""}, 1, 0, true},
        {"a wrong radio choice: one wrong for the group", {rvcRadio, rvcRadio, rvcRadio}, {"s", "k", ""}, 0, 1, true},
        {"each tick cell one answer", {rvcCheck, rvcCheck, rvcCheck}, {"ks", "", "s"}, 2, 1, true},
        {"ticks and radios together", {rvcCheck, rvcRadio, rvcRadio}, {"k", "s", "k"}, 0, 2, true},
        {"ordinary and ranked-choice cells take no part", {rvcCDefault, rvcmulti, rvcmulti}, {"s", "k", "s"}, 0, 0, true},
    };
    for (const TCase& c : cases) {
        TTable t(1, c.kinds, c.flags);
        // Starting values other than zero show whether CheckAnswers adds to its arguments or
        // overwrites them.
        int right = 10, wrong = 20; // the counts grow from what they were
        EXPECT_EQ(TRVTableItemInfo(t.table).CheckAnswers(right, wrong), c.answered) << c.what;
        EXPECT_EQ(right - 10, c.right) << c.what;
        EXPECT_EQ(wrong - 20, c.wrong) << c.what;
    }
}

TEST(QuestionCells, PressesInReadingMode)
{
    // Radio: a press in the strip chooses; a second press on the chosen cell
    // changes nothing; a press beyond the strip starts no choice.
    TTable radio(1, {rvcRadio, rvcRadio, rvcRadio}, {"k", "", ""});
    const TRVTableItemInfo info(radio.table);
    EXPECT_TRUE(info.MouseDownOnCell(0, 1, 10, false).consumed);
    EXPECT_EQ(radio.Flags(), "k,s,");
    EXPECT_TRUE(info.MouseDownOnCell(0, 1, 10, false).consumed);
    EXPECT_EQ(radio.Flags(), "k,s,");
    // 24.5 still falls in the strip and 25, tried next, no longer does, so the two presses pin
    // down its edge.
    EXPECT_TRUE(info.MouseDownOnCell(0, 2, 24.5, false).consumed);
    EXPECT_EQ(radio.Flags(), "k,,s");
    EXPECT_FALSE(info.MouseDownOnCell(0, 0, 25, false).consumed);
    EXPECT_EQ(radio.Flags(), "k,,s");

    // Tick: toggles, and with the answers checked it stays but repaints.
    TTable tick(1, {rvcCheck});
    const TRVTableItemInfo tickInfo(tick.table);
    tickInfo.MouseDownOnCell(0, 0, 3, false);
    EXPECT_EQ(tick.Flags(), "s");
    tickInfo.MouseDownOnCell(0, 0, 3, false);
    EXPECT_EQ(tick.Flags(), "");
    // From here on a press is still consumed and asks for a repaint, but the choice no longer
    // changes.
    tick.Cell(0).SetControlled(true);
    const auto press = tickInfo.MouseDownOnCell(0, 0, 3, false);
    EXPECT_TRUE(press.consumed && press.repaint);
    EXPECT_EQ(tick.Flags(), "");

    // A checked radio cell refuses the press.
    TTable checked(1, {rvcRadio, rvcRadio}, {"k", ""});
    // Only the pressed cell is marked as checked, and that is enough to keep its choice empty.
    checked.Cell(1).SetControlled(true);
    TRVTableItemInfo(checked.table).MouseDownOnCell(0, 1, 5, false);
    EXPECT_EQ(checked.Flags(), "k,");

    // Ordinary cells are not question cells.
    TTable plain(1, {rvcCDefault});
    EXPECT_FALSE(TRVTableItemInfo(plain.table).MouseDownOnCell(0, 0, 5, false).consumed);
}

TEST(QuestionCells, PressesInEditingModeSetTheKey)
{
    TTable t(1, {rvcRadio, rvcRadio, rvcCheck, rvcmulti}, {"ks", "", "ks", "ks"});
    const TRVTableItemInfo info(t.table);
    // The key moves to the pressed radio cell and every other question cell loses its key.
    const auto first = info.MouseDownOnCell(0, 1, 4, true);
    EXPECT_TRUE(first.consumed && first.repaint);
    // The other cells lose their choice along with the key: "ks" in the first, third and fourth
    // cell all become empty.
    EXPECT_EQ(t.Flags(), ",ks,,");
    // Pressed again: its key is emptied, shown only at the next repaint.
    const auto second = info.MouseDownOnCell(0, 1, 4, true);
    EXPECT_TRUE(second.consumed);
    EXPECT_FALSE(second.repaint);
    EXPECT_EQ(t.Flags(), ",,,");
    // A tick cell's key and choice move together.
    info.MouseDownOnCell(0, 2, 4, true);
    // The key had been emptied everywhere before this press, so the tick cell is the only one with
    // flags.
    EXPECT_EQ(t.Flags(), ",,ks,");
}

TEST(QuestionCells, RankedChoiceCellsMarkOnePerRowInEitherMode)
{
    for (bool editing : {false, true}) {
        TTable t(1, {rvcmulti, rvcmulti, rvcmulti});
        const TRVTableItemInfo info(t.table);
        // Unlike a radio or tick cell, a ranked-choice cell still takes presses when it is marked
        // as checked.
        t.Cell(1).SetControlled(true);
        // 80 lies far beyond the strip that limits the presses on radio cells. Key and choice move
        // together, and a second press on the marked cell empties both.
        info.MouseDownOnCell(0, 0, 80, editing); // anywhere in the cell
        EXPECT_EQ(t.Flags(), "ks,,") << editing;
        info.MouseDownOnCell(0, 1, 50, editing);
        EXPECT_EQ(t.Flags(), ",ks,") << editing;
        info.MouseDownOnCell(0, 1, 50, editing);
        EXPECT_EQ(t.Flags(), ",,") << editing;
    }
}

// A surplus choice is removed, as in the first case. With no radio cell chosen, the first one gets
// both key and choice, and the tick cell before it is left alone. A table without radio cells
// stays as it was.
TEST(QuestionCells, EnsureOneRadioSelected)
{
    struct TCase {
        std::vector<trvcelloptions> kinds;
        std::vector<const char*> flags;
        const char* expected;
    } cases[] = {
        {{rvcRadio, rvcRadio, rvcRadio}, {"", "ks", "s"}, ",ks,"},
        {{rvcCheck, rvcRadio, rvcRadio}, {"", "", ""}, ",ks,"},
        {{rvcCheck, rvcCDefault}, {"s", ""}, "s,"},
    };
    for (const TCase& c : cases) {
        TTable t(1, c.kinds, c.flags);
        TRVTableItemInfo(t.table).EnsureOneRadioSelected();
        EXPECT_EQ(t.Flags(), c.expected);
    }
}

TEST(QuestionCells, CheckedCellsShowRightAndWrongOnlyWhenRead)
{
    TTable t(1, {rvcCheck, rvcCheck, rvcRadio, rvcRadio, rvcRadio, rvcCheck}, {"", "k", "ks", "s", "", ""});
    t.Cell(5).SetOwnColour(QColor(10, 20, 30));
    TRVTableItemInfo(t.table).MarkControlled();
    // Reads the fill from the cell's format, with "-" for no fill, so no painting is needed.
    auto fill = [&](int i) {
        const QBrush b = t.Cell(i).Cell().format().background();
        return b.style() == Qt::NoBrush ? QString("-") : b.color().name();
    };
    EXPECT_EQ(fill(0), "#00ff00") << "a tick cell whose choice equals its key, both false, is right";
    // The cell is in the key but was not chosen, which counts as wrong.
    EXPECT_EQ(fill(1), "#ff0000");
    EXPECT_EQ(fill(2), "#00ff00");
    EXPECT_EQ(fill(3), "#ff0000") << "chosen but not in the key";
    EXPECT_EQ(fill(4), "-") << "an unchosen radio cell has no fill";
    EXPECT_EQ(fill(5), "#0a141e") << "a cell with its own colour keeps it";

    t.doc.SetReadingMode(false);
    // Brings the fills in line with the mode just set; the fill of the first cell is gone
    // afterwards.
    RefreshQuestionCells(&t.doc);
    EXPECT_EQ(fill(0), "-") << "editing mode fills nothing";
    EXPECT_EQ(fill(5), "#0a141e");

    t.doc.SetReadingMode(true);
    TRVTableItemInfo(t.table).ClearPupilAnswers();
    EXPECT_EQ(fill(0), "-");
    // Clearing takes away the choices and leaves the key: the third cell goes from "ks" to "k" and
    // the fourth from "s" to nothing.
    EXPECT_EQ(t.Flags(), ",k,k,,,");
}

TEST(QuestionCells, ContentOfAQuestionCellStartsRightOfItsStrip)
{
    // The ordinary cell is the yardstick: borders and padding that both cells share cancel out in
    // the difference, and the strip is left.
    TTable t(1, {rvcCheck, rvcCDefault});
    t.table->cellAt(0, 0).firstCursorPosition().insertText("a");
    t.table->cellAt(0, 1).firstCursorPosition().insertText("b");
    t.doc.setTextWidth(400);
    QAbstractTextDocumentLayout* layout = t.doc.documentLayout();
    auto contentOffset = [&](int col) {
        return layout->blockBoundingRect(t.table->cellAt(0, col).firstCursorPosition().block()).left()
            - LayoutCellGeometry(t.table)[col].rect.left();
    };
    EXPECT_DOUBLE_EQ(contentOffset(0) - contentOffset(1), QuestionMarkStrip);
    // The mark sits 3 pixels into the strip, centred on the cell's height.
    const QRectF cell = LayoutCellGeometry(t.table)[0].rect;
    EXPECT_EQ(QuestionMarkOrigin(rvcCheck, cell).x(), std::floor(cell.left()) + 3);
    // Centred on the height: 20 plus half of what 30 leaves beside a mark 16 high is 27.
    EXPECT_EQ(QuestionMarkOrigin(rvcCheck, QRectF(10, 20, 50, 30)), QPointF(13, 27));
    // A ranked-choice mark starts 15 pixels in and not 3. The odd pixel of height leaves y at 27,
    // so the place stays on whole pixels.
    EXPECT_EQ(QuestionMarkOrigin(rvcmulti, QRectF(10, 20, 50, 31)), QPointF(25, 27));
    // Back to an ordinary cell: the strip goes.
    t.Cell(0).SetCellOptions(rvcCDefault);
    EXPECT_DOUBLE_EQ(contentOffset(0), contentOffset(1));
}

TEST(QuestionCells, MergedAwayPositionsAreSkipped)
{
    TTable t(2, {rvcCheck, rvcCheck, rvcCheck, rvcCheck});
    // The first row becomes one cell over both columns, so the table has three cells in four
    // positions.
    t.table->mergeCells(0, 0, 1, 2);
    EXPECT_EQ(TRVTableItemInfo(t.table).Cells().size(), 3);
    EXPECT_FALSE(TRVTableCellData(t.table, 0, 1).IsValid());
    int right = 0, wrong = 0;
    TRVTableItemInfo(t.table).CheckAnswers(right, wrong);
    // A tick cell with neither key nor choice counts as right, so each cell gives one. Counting
    // the merged position as well would give 4.
    EXPECT_EQ(right, 3);
}

} // namespace
