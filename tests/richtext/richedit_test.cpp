// The editing operations on small documents, without a window: what each leaves
// in the formats, and that undo takes it back.
#include <functional>

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include "richsample.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"

namespace {
using namespace RichEdit;

// "eerste alinea", "tweede alinea", then a 3 by 3 table of a..i, then "slot".
struct TFixture {
    TRichDocument doc;
    // The document owns the table. This pointer only serves to address cells, so it may be used
    // only as long as the table is in the document.
    QTextTable* table = nullptr;
    TFixture()
    {
        // Recording must be on while a case runs, because the undo loop relies on the recorded
        // steps.
        doc.setUndoRedoEnabled(true);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("eerste alinea"));
        c.insertBlock();
        c.insertText(QStringLiteral("tweede alinea"));
        c.insertBlock();
        table = InsertTable(c, 3, 3);
        const char* texts = "abcdefghi";
        // Filled row by row: i = 5 goes to row 5 / 3 = 1, column 5 % 3 = 2, so that cell holds
        // "f". The checks after merges, insertions and deletions rely on this order.
        for (int i = 0; i < 9; ++i)
            table->cellAt(i / 3, i % 3).firstCursorPosition().insertText(QString(QChar(texts[i])));
        // This position is still inside the last cell, behind "i". Only the step to the next block
        // leaves the table; without it "slot" would be added to that cell.
        QTextCursor after = table->lastCursorPosition();
        after.movePosition(QTextCursor::NextBlock);
        after.insertText(QStringLiteral("slot"));
        // Building the document is not to be undone. With empty stacks, undoing until nothing is
        // left stops at this content and not at an empty document.
        doc.clearUndoRedoStacks();
    }
    // The search runs from the start of the document and returns the first match as a selection,
    // with the cursor at its end. "alinea" therefore means the one in the first paragraph. A word
    // that is not there gives a null cursor.
    QTextCursor Select(const QString& word)
    {
        return doc.find(word);
    }
    // The anchor is at the start of the first cell and the position at the end of the second. With
    // the two ends in different cells, Qt takes the selection as a rectangle of whole cells and
    // not as running text.
    QTextCursor Cells(int r0, int c0, int r1, int c1)
    {
        QTextCursor c(&doc);
        c.setPosition(table->cellAt(r0, c0).firstPosition());
        c.setPosition(table->cellAt(r1, c1).lastPosition(), QTextCursor::KeepAnchor);
        return c;
    }
    // Gives a bare cursor at the start of the cell, without a selection, for operations that work
    // on the cell the cursor is in.
    QTextCursor InCell(int r, int c) { return table->cellAt(r, c).firstCursorPosition(); }
    // Both ends lie in the same cell, so this is a plain text selection. After a merge the range
    // spans all paragraphs of the merged cell, and the plain text separates them with newlines.
    QString CellText(int r, int c)
    {
        QTextCursor cursor(&doc);
        const QTextTableCell cell = table->cellAt(r, c);
        cursor.setPosition(cell.firstPosition());
        cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        return cursor.selection().toPlainText();
    }
    // charFormat() describes the character before the cursor, and a match leaves the cursor at its
    // end. For "eerste" this is thus the format of its last letter, not of the whole word.
    QTextCharFormat CharAt(const QString& word) { return doc.find(word).charFormat(); }
    QTextBlockFormat BlockOf(const QString& word) { return doc.find(word).blockFormat(); }
};

// One row of the table test: run changes a fresh fixture and check reads the result from the same
// fixture before anything is undone.
struct TOpCase {
    // Given to SCOPED_TRACE, so a failure inside one of the lambdas tells which case it belongs
    // to.
    const char* name;
    std::function<void(TFixture&)> run;
    std::function<void(TFixture&)> check;
};

TEST(RichEditOperations, EachLeavesItsFormatAndUndoRestores)
{
    const TOpCase cases[] = {
        {"bold", [](TFixture& f) { auto c = f.Select("eerste"); ToggleCharStyle(c, TCharStyle::Bold); },
            [](TFixture& f) {
                EXPECT_EQ(f.CharAt("eerste").fontWeight(), QFont::Bold);
                // The second word of the same paragraph shows that the style stayed within the
                // selection.
                EXPECT_NE(f.CharAt("alinea").fontWeight(), QFont::Bold);
            }},
        {"all capitals and overline",
            [](TFixture& f) {
                auto c = f.Select("eerste");
                ToggleCharStyle(c, TCharStyle::AllCaps);
                // The cursor still has its selection after the first toggle, so both styles land
                // on the same word and the second must leave the first in place.
                ToggleCharStyle(c, TCharStyle::Overline);
            },
            [](TFixture& f) {
                EXPECT_EQ(f.CharAt("eerste").fontCapitalization(), QFont::AllUppercase);
                EXPECT_TRUE(f.CharAt("eerste").fontOverline());
            }},
        {"grow and shrink follow the size list",
            [](TFixture& f) {
                auto c = f.Select("eerste");
                SetFontSize(c, 12);
                // Growing goes to the next size in the list, so 12 becomes 14 and not 13.
                GrowFont(c, true);
                c = f.Select("tweede");
                SetFontSize(c, 12);
                // The one-point variant ignores the list: 12 becomes 11.
                GrowFontOnePoint(c, false);
            },
            [](TFixture& f) {
                EXPECT_EQ(f.CharAt("eerste").fontPointSize(), 14);
                EXPECT_EQ(f.CharAt("tweede").fontPointSize(), 11);
            }},
        {"font name alone keeps the size",
            [](TFixture& f) {
                auto c = f.Select("eerste");
                SetFontSize(c, 18);
                // The size is set first, so that a name change that replaced the whole character
                // format would lose the 18 and fail the check.
                SetFontName(c, QStringLiteral("Courier New"));
            },
            [](TFixture& f) {
                EXPECT_EQ(f.CharAt("eerste").fontFamilies().toStringList(), QStringList{"Courier New"});
                EXPECT_EQ(f.CharAt("eerste").fontPointSize(), 18);
            }},
        {"colours", [](TFixture& f) {
                auto c = f.Select("eerste");
                SetTextColour(c, Qt::red);
                SetTextBackColour(c, Qt::yellow);
            },
            [](TFixture& f) {
                EXPECT_EQ(f.CharAt("eerste").foreground().color(), QColor(Qt::red));
                EXPECT_EQ(f.CharAt("eerste").background().color(), QColor(Qt::yellow));
            }},
        {"line spacing 150 on both paragraphs",
            [](TFixture& f) {
                QTextCursor c(&f.doc);
                // "eerste alinea" takes positions 0 to 12, so the selection ends at 14, the start
                // of the second paragraph, with none of its letters selected. That paragraph must
                // still count as selected.
                c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                SetLineSpacing(c, 150);
            },
            [](TFixture& f) {
                for (const char* w : {"eerste", "tweede"}) {
                    EXPECT_EQ(f.BlockOf(w).lineHeight(), 150) << w;
                    EXPECT_EQ(f.BlockOf(w).lineHeightType(), QTextBlockFormat::ProportionalHeight) << w;
                }
                // The property has to be absent, not merely zero, for a paragraph outside the
                // selection.
                EXPECT_FALSE(f.BlockOf("slot").hasProperty(QTextFormat::LineHeight));
            }},
        {"indent stops at its limit", [](TFixture& f) {
                auto c = f.Select("eerste");
                // Twenty steps are meant to go past the limit; the margin must end exactly on
                // IndentLimit.
                for (int i = 0; i < 20; ++i)
                    ChangeIndent(c, true);
                c = f.Select("tweede");
                // This paragraph has no margin to give back, so decreasing must leave 0 and not a
                // negative value.
                ChangeIndent(c, false);
            },
            [](TFixture& f) {
                EXPECT_EQ(f.BlockOf("eerste").leftMargin(), IndentLimit);
                EXPECT_EQ(f.BlockOf("tweede").leftMargin(), 0);
            }},
        {"alignment, colour, border and direction of a paragraph",
            [](TFixture& f) {
                auto c = f.Select("tweede");
                SetAlignment(c, Qt::AlignRight);
                SetParagraphColour(c, Qt::cyan);
                // The sides are flags joined with |, and the check compares the whole value, so an
                // extra side would fail as well.
                SetParagraphBorder(c, 2, Qt::blue, RichProp::BorderTop | RichProp::BorderBottom);
                SetParagraphDirection(c, Qt::RightToLeft);
            },
            [](TFixture& f) {
                const QTextBlockFormat b = f.BlockOf("tweede");
                EXPECT_EQ(b.alignment(), Qt::AlignRight);
                EXPECT_EQ(b.background().color(), QColor(Qt::cyan));
                EXPECT_EQ(b.doubleProperty(RichProp::BlockBorderWidth), 2);
                EXPECT_EQ(b.intProperty(RichProp::BlockBorderSides), RichProp::BorderTop | RichProp::BorderBottom);
                EXPECT_EQ(b.layoutDirection(), Qt::RightToLeft);
            }},
        {"text direction puts embedding marks around the selection",
            [](TFixture& f) { auto c = f.Select("tweede"); SetTextDirection(c, Qt::RightToLeft); },
            [](TFixture& f) {
                // The direction is kept as characters in the text: U+202B opens a right-to-left
                // embedding and U+202C closes it. The paragraph grows from 13 to 15 characters,
                // and " alinea" stays outside the marks.
                EXPECT_EQ(f.doc.findBlockByNumber(1).text(), QString(QChar(0x202B)) + "tweede" + QChar(0x202C) + " alinea");
            }},
        {"a numbered list of two paragraphs",
            [](TFixture& f) {
                QTextCursor c(&f.doc);
                // As with line spacing, the selection only touches the start of the second
                // paragraph, yet both paragraphs must become items.
                c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
                ToggleList(c, QTextListFormat::ListDecimal);
            },
            [](TFixture& f) {
                QTextList* list = f.doc.findBlockByNumber(0).textList();
                // A failed ASSERT leaves only this lambda, which protects the uses of list below;
                // the undo comparison in the loop still runs.
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->format().style(), QTextListFormat::ListDecimal);
                EXPECT_EQ(list->count(), 2);
                // Both blocks must point to the same list object. Two lists of one item each would
                // number both paragraphs 1.
                EXPECT_EQ(f.doc.findBlockByNumber(1).textList(), list);
            }},
        {"a link's target", [](TFixture& f) {
                auto c = f.Select("slot");
                InsertLink(c, QStringLiteral("https://voorbeeld.nl/les"));
            },
            [](TFixture& f) {
                // The word is still found by its own text, so the link was laid on the selected
                // word and did not replace it with the address.
                EXPECT_TRUE(f.CharAt("slot").isAnchor());
                EXPECT_EQ(f.CharAt("slot").anchorHref(), "https://voorbeeld.nl/les");
            }},
        {"a symbol and a page break", [](TFixture& f) {
                QTextCursor c = f.Select("slot");
                // Dropping the selection leaves the cursor behind the "t", so the symbol follows
                // the word, as "slotπ".
                c.clearSelection();
                InsertSymbol(c, U'π');
                InsertPageBreak(c);
            },
            [](TFixture& f) {
                EXPECT_TRUE(f.doc.toPlainText().contains(QStringLiteral("slotπ")));
                // The break is read from the format of the paragraph that starts the new page,
                // which is now the last block.
                EXPECT_EQ(f.doc.lastBlock().blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
            }},
        {"a merged 2 by 2 holding both texts", [](TFixture& f) { auto c = f.Cells(0, 0, 1, 1); EXPECT_TRUE(MergeCells(c)); },
            [](TFixture& f) {
                const QTextTableCell cell = f.table->cellAt(0, 0);
                EXPECT_EQ(cell.rowSpan(), 2);
                EXPECT_EQ(cell.columnSpan(), 2);
                // The merged cell covers rows 0 and 1 of columns 0 and 1, which held a, b, d and
                // e. Only their presence is checked, not their order.
                const QString text = f.CellText(0, 0);
                for (const char* t : {"a", "b", "d", "e"})
                    EXPECT_TRUE(text.contains(QLatin1String(t))) << text.toStdString();
            }},
        {"two rows below and a column left", [](TFixture& f) {
                auto c = f.InCell(1, 1);
                // Two rows below row 1 make five in all, and move "g" from row 2 to row 4.
                EXPECT_TRUE(InsertRows(c, true, 2));
                c = f.InCell(0, 0);
                // A column to the left of column 0 moves every old cell one to the right, so "a"
                // is now at (0, 1) and "g" at (4, 1).
                EXPECT_TRUE(InsertColumns(c, false));
            },
            [](TFixture& f) {
                EXPECT_EQ(f.table->rows(), 5);
                EXPECT_EQ(f.table->columns(), 4);
                EXPECT_EQ(f.CellText(0, 1), "a");
                EXPECT_EQ(f.CellText(4, 1), "g");
                EXPECT_EQ(f.table->format().columnWidthConstraints().size(), 0);
            }},
        {"delete the selected rows, then columns", [](TFixture& f) {
                // The selection covers one column but touches rows 0 and 1. Both go in full, and
                // g, h, i becomes row 0.
                auto c = f.Cells(0, 1, 1, 1);
                EXPECT_TRUE(DeleteRows(c));
                // A cursor without a selection deletes just its own column, the one with "i".
                c = f.InCell(0, 2);
                EXPECT_TRUE(DeleteColumns(c));
            },
            [](TFixture& f) {
                EXPECT_EQ(f.table->rows(), 1);
                EXPECT_EQ(f.table->columns(), 2);
                EXPECT_EQ(f.CellText(0, 0), "g");
                EXPECT_EQ(f.CellText(0, 1), "h");
            }},
        {"cell alignment and borders of the selection", [](TFixture& f) {
                auto c = f.Cells(0, 0, 0, 1);
                SetCellVAlign(c, QTextCharFormat::AlignBottom);
                ToggleCellBorders(c, RichProp::BorderLeft);
            },
            [](TFixture& f) {
                for (int col = 0; col < 3; ++col) {
                    const QTextCharFormat cf = f.table->cellAt(0, col).format();
                    // Columns 0 and 1 were selected. Comparing with this flag also requires that
                    // column 2 got neither the alignment nor the border.
                    const bool selected = col < 2;
                    EXPECT_EQ(cf.verticalAlignment() == QTextCharFormat::AlignBottom, selected) << col;
                    EXPECT_EQ(cf.doubleProperty(QTextFormat::TableCellLeftBorder) == 1.0, selected) << col;
                }
            }},
        {"replace all", [](TFixture& f) { EXPECT_EQ(ReplaceAll(f.doc, "alinea", "regel"), 2); },
            [](TFixture& f) {
                EXPECT_EQ(f.doc.findBlockByNumber(0).text(), "eerste regel");
                EXPECT_EQ(f.doc.findBlockByNumber(1).text(), "tweede regel");
            }},
    };
    for (const TOpCase& op : cases) {
        SCOPED_TRACE(op.name);
        // Each case gets its own fixture, so no case depends on what an earlier one left behind.
        TFixture f;
        const QString before = f.doc.toHtml();
        op.run(f);
        op.check(f);
        // A case may record several steps, as the indent case does with its repeated calls, so
        // undo runs until the stack is empty.
        while (f.doc.isUndoAvailable())
            f.doc.undo();
        // Comparing the HTML covers text, formats and table structure at once; as std::string a
        // difference is printed readably.
        EXPECT_EQ(f.doc.toHtml().toStdString(), before.toStdString()) << "undo restores the document";
    }
}

TEST(RichEditOperations, TogglesAndGuards)
{
    TFixture f;
    auto c = f.Select("eerste");
    ToggleCharStyle(c, TCharStyle::Bold);
    // The selection is now entirely bold, so the same call takes the style away.
    ToggleCharStyle(c, TCharStyle::Bold);
    EXPECT_NE(f.CharAt("eerste").fontWeight(), QFont::Bold);
    // A selection only partly bold becomes all bold.
    c = f.Select("eerste");
    ToggleCharStyle(c, TCharStyle::Bold);
    // This wider selection starts with the bold word and ends in normal text. Had the toggle
    // looked only at the start, it would have removed the bold.
    c = f.doc.find("eerste alinea");
    ToggleCharStyle(c, TCharStyle::Bold);
    EXPECT_EQ(f.CharAt("alinea").fontWeight(), QFont::Bold);

    // Lists: the same style again removes it.
    c = f.Select("slot");
    ToggleList(c, QTextListFormat::ListDisc);
    EXPECT_NE(f.doc.lastBlock().textList(), nullptr);
    ToggleList(c, QTextListFormat::ListDisc);
    EXPECT_EQ(f.doc.lastBlock().textList(), nullptr);

    // Table operations outside a table, or without a merge, change nothing.
    f.doc.clearUndoRedoStacks();
    // "slot" lies behind the table, so the table operations find no table at the cursor.
    c = f.Select("slot");
    EXPECT_FALSE(InsertRows(c, true));
    EXPECT_FALSE(MergeCells(c));
    c = f.InCell(1, 1);
    // A single cell without a selection has nothing to merge with, and as it spans one row and one
    // column there is nothing to split either.
    EXPECT_FALSE(CanMergeCells(c));
    EXPECT_FALSE(SplitCell(c));
    // These bytes are no image format, so the picture must be refused before anything is inserted.
    EXPECT_FALSE(InsertPicture(f.doc, c, QByteArray("geen plaatje")));
    // The stacks were emptied before the refused calls, so even an empty step recorded by one of
    // them would show here.
    EXPECT_FALSE(f.doc.isUndoAvailable()) << "nothing was changed";

    // Deleting every row removes the table with its text.
    c = f.Cells(0, 0, 2, 0);
    // Only column 0 is selected, but it touches all three rows, so no row remains. f.table is not
    // used after this call.
    EXPECT_TRUE(DeleteRows(c));
    EXPECT_TRUE(f.doc.Tables().isEmpty());
    // The three blocks left are the two paragraphs and the one with "slot".
    EXPECT_EQ(f.doc.blockCount(), 3) << f.doc.toPlainText().toStdString();
}

TEST(RichEditOperations, SelectionsAndFind)
{
    TFixture f;
    auto c = f.InCell(1, 1);
    ASSERT_TRUE(SelectInTable(c, TTableSelect::Rows));
    TCellRange r = SelectedCells(c);
    // The range is a start and a count in each direction: from row 1 one row, from column 0 three
    // columns.
    EXPECT_EQ(std::tuple(r.firstRow, r.rows, r.firstColumn, r.columns), std::tuple(1, 1, 0, 3));
    // The cursor now selects a whole row, so a fresh one in the middle cell is needed to ask for
    // just its column.
    c = f.InCell(1, 1);
    ASSERT_TRUE(SelectInTable(c, TTableSelect::Columns));
    r = SelectedCells(c);
    EXPECT_EQ(std::tuple(r.firstRow, r.rows, r.firstColumn, r.columns), std::tuple(0, 3, 1, 1));
    // Called with the column still selected: the selection must widen to the whole table, whatever
    // was selected before.
    ASSERT_TRUE(SelectInTable(c, TTableSelect::Table));
    r = SelectedCells(c);
    EXPECT_EQ(std::tuple(r.rows, r.columns), std::tuple(3, 3));

    QTextCursor find(&f.doc);
    ASSERT_TRUE(FindText(find, "alinea"));
    EXPECT_EQ(find.block().blockNumber(), 0);
    // Replaces the match that FindText selected and goes on to the next one, which the cursor then
    // holds.
    ASSERT_TRUE(ReplaceNext(find, "alinea", "zin"));
    EXPECT_EQ(find.block().blockNumber(), 1) << "the next match is selected";
    // False means that no further match follows, not that nothing was replaced: the count of two
    // below shows that this call did replace the second match.
    EXPECT_FALSE(ReplaceNext(find, "alinea", "zin"));
    EXPECT_EQ(f.doc.toPlainText().count("zin"), 2);
}

// New cells beside question cells are ordinary; merges and kinds in one step.
TEST(RichEditQuestionCells, NewCellsAreOrdinaryAndKindsAreOneStep)
{
    TRichDocument doc;
    doc.setUndoRedoEnabled(true);
    doc.SetReadingMode(true);
    QTextCursor c(&doc);
    QTextTable* table = InsertQuestionTable(c);
    // Checked answers: the radio cells show right or wrong fills.
    TRVTableItemInfo(table).MarkControlled();
    doc.clearUndoRedoStacks();

    QTextCursor at = table->cellAt(0, 1).firstCursorPosition();
    ASSERT_TRUE(InsertRows(at, false));
    // The cursor moved down with its cell and is now at (1, 1), so the new column becomes column 2
    // and the table is 4 by 4.
    ASSERT_TRUE(InsertColumns(at, true));
    for (int col = 0; col < 4; ++col) {
        const TRVTableCellData cell(table, 0, col);
        // Row 0 is new and lies against the radio cells, whose kind, values and look must not be
        // copied into it.
        EXPECT_EQ(cell.rvcelloptions(), rvcCDefault) << col;
        EXPECT_FALSE(cell.rvchecked() || cell.rvselected() || cell.RVcontrolled()) << col;
        EXPECT_FALSE(cell.Cell().format().hasProperty(QTextFormat::BackgroundBrush)) << "no right/wrong fill";
        EXPECT_FALSE(cell.Cell().format().hasProperty(QTextFormat::TableCellLeftPadding)) << "no strip";
    }
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(TRVTableCellData(table, row, 2).rvcelloptions(), rvcCDefault) << row;
    // The old cells keep what they were.
    EXPECT_EQ(TRVTableCellData(table, 1, 1).rvcelloptions(), rvcRadio);
    EXPECT_TRUE(TRVTableCellData(table, 1, 1).rvchecked());

    // Merge two ranked-choice cells, then split: the cells split off are ordinary.
    QTextCursor sel(&doc);
    // The ranked-choice row moved from row 2 to row 3. Its columns 0 and 1 are old cells, column 2
    // is the new one.
    sel.setPosition(table->cellAt(3, 0).firstPosition());
    sel.setPosition(table->cellAt(3, 1).lastPosition(), QTextCursor::KeepAnchor);
    ASSERT_TRUE(MergeCells(sel));
    ASSERT_TRUE(SplitCell(sel));
    // The cell that keeps the top left place also keeps the kind of the merged cell.
    EXPECT_EQ(TRVTableCellData(table, 3, 0).rvcelloptions(), rvcmulti);
    EXPECT_EQ(TRVTableCellData(table, 3, 1).rvcelloptions(), rvcCDefault);
}

TEST(RichEditQuestionCells, AttributeCopyLeavesTheQuestionValues)
{
    TRichDocument doc;
    QTextCursor c(&doc);
    QTextTable* table = InsertQuestionTable(c);
    // A TRVTableCellData is a short-lived view of one cell: what is set through it is read back
    // through another one made for the same cell.
    TRVTableCellData(table, 0, 1).SetOwnColour(QColor(200, 200, 255));
    QTextCursor at = table->cellAt(0, 1).firstCursorPosition();
    SetCellVAlign(at, QTextCharFormat::AlignBottom);
    // The key radio cell's attributes onto an ordinary cell, and onto a tick cell.
    CopyCellAttributes(table, 0, 1, 1, 2);
    CopyCellAttributes(table, 0, 1, 1, 1);
    const TRVTableCellData ordinary(table, 1, 2), tick(table, 1, 1);
    EXPECT_EQ(ordinary.rvcelloptions(), rvcCDefault);
    EXPECT_FALSE(ordinary.rvchecked() || ordinary.rvselected());
    EXPECT_FALSE(ordinary.Cell().format().hasProperty(QTextFormat::TableCellLeftPadding)) << "no strip";
    EXPECT_EQ(ordinary.OwnColour(), QColor(200, 200, 255));
    EXPECT_EQ(ordinary.Cell().format().verticalAlignment(), QTextCharFormat::AlignBottom);
    EXPECT_EQ(tick.rvcelloptions(), rvcCheck) << "the target keeps its kind";
    EXPECT_FALSE(tick.rvchecked());
    // The left padding is the 2 of the table's own cell padding plus the strip for the mark, which
    // the tick cell must not lose when the other attributes are copied.
    EXPECT_EQ(tick.Cell().format().doubleProperty(QTextFormat::TableCellLeftPadding), 2 + QuestionMarkStrip);
}

TEST(RichEditQuestionCells, MultipleChoiceOnThreeCellsThenOrdinary)
{
    TRichDocument doc;
    doc.setUndoRedoEnabled(true);
    doc.SetReadingMode(false);
    QTextCursor c(&doc);
    QTextTable* table = InsertTable(c, 2, 3);
    // Inserting the table is left out of the undo history, so the undo below cannot remove it and
    // the table pointer stays usable.
    doc.clearUndoRedoStacks();
    const QString before = doc.toHtml();

    QTextCursor sel(&doc);
    sel.setPosition(table->cellAt(1, 0).firstPosition());
    sel.setPosition(table->cellAt(1, 2).lastPosition(), QTextCursor::KeepAnchor);
    // One call turns all three selected cells into a single radio group, and it must be one undo
    // step.
    ASSERT_TRUE(SetCellKind(sel, rvcRadio));
    for (int col = 0; col < 3; ++col) {
        const TRVTableCellData cell(table, 1, col);
        EXPECT_EQ(cell.rvcelloptions(), rvcRadio);
        EXPECT_EQ(cell.rvchecked(), col == 0) << "the first in row order is key and choice";
        EXPECT_EQ(cell.rvselected(), col == 0);
        // The row above was not selected and must stay ordinary.
        EXPECT_EQ(TRVTableCellData(table, 0, col).rvcelloptions(), rvcCDefault);
    }
    doc.undo();
    EXPECT_EQ(doc.toHtml(), before) << "one undo restores all three";
    // The radio cells are needed again for the second half of the test.
    doc.redo();

    QTextCursor first = table->cellAt(1, 0).firstCursorPosition();
    // Takes the cell that is both key and choice out of the group, which would leave the other two
    // radio cells without either.
    ASSERT_TRUE(SetCellKind(first, rvcCDefault));
    const TRVTableCellData was(table, 1, 0);
    EXPECT_EQ(was.rvcelloptions(), rvcCDefault);
    EXPECT_TRUE(was.rvchecked() && was.rvselected()) << "an ordinary cell keeps its values";
    EXPECT_TRUE(TRVTableCellData(table, 1, 1).rvchecked() && TRVTableCellData(table, 1, 1).rvselected())
        << "the next radio cell becomes key and choice";
    // Only the first remaining radio cell takes over, so the group still has exactly one key.
    EXPECT_FALSE(TRVTableCellData(table, 1, 2).rvchecked());
}
} // namespace
