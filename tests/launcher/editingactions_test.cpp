// The launcher's shared editing actions: every action's caption, category,
// shortcut and enabled state, the dialogs they open, the colour picker, the ruler
// and the font boxes.
#include <gtest/gtest.h>

#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "launcher/editorbars.h"
#include "launcher/editordialogs.h"
#include "launcher/editortools.h"
#include "launcher/rvactions.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "richtext/richviewer.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/pdfpages.h"
#include "tests/support/pictures.h"
#include "tests/support/twopages.h"

namespace {

// Most tests here place the caret or a selection in a small document, trigger an action by its
// class name and then read the document back. Dialogs don't wait for a user: EditorDialogRunner is
// called with the dialog, fills it in and returns its result, while EditorFileChooser does the
// same for file names. Message boxes go to the dialog script and beeps are counted by the fake
// desktop. The actions work on whichever editor was last given to SetEditor, so a test that
// changes it must set it back.
class EditingActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.SetRichDocument(&doc);
        QTextCursor c(&doc);
        c.insertText("tekst met woorden");
        // The table gets a block of its own, so the first paragraph stays plain text outside any
        // table.
        c.insertBlock();
        table = RichEdit::InsertTable(c, 2, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText("a");
        // Drops the undo steps of the set-up. Undo therefore starts disabled, as the table of
        // actions expects, and undo in a test can't take away the starting text.
        editor.ClearUndo();
        resource.ActionList1().Attach(&editor);
        resource.ActionList1().SetEditor(&editor);
    }
    // The runner is global and often holds references to locals of the test body, so it must not
    // stay behind for the next test.
    void TearDown() override { EditorDialogRunner = nullptr; }
    void CaretOutside()
    {
        QTextCursor c(&doc);
        // Position 2 lies in the word "tekst", before the table and before the first match the
        // search test looks for.
        c.setPosition(2);
        editor.setTextCursor(c);
        // Moving the caret here is followed by an explicit update, so the enabled states read next
        // belong to the new position.
        resource.ActionList1().UpdateActions();
    }
    void CaretInCell(int row, int column)
    {
        editor.setTextCursor(table->cellAt(row, column).firstCursorPosition());
        resource.ActionList1().UpdateActions();
    }
    // trigger() returns after the action and its dialog are done, so a test may check the document
    // on the next line.
    void Run(const char* className) { resource.Action(QLatin1String(className))->trigger(); }
    // Answers the next dialog: fill gets it, then OK.
    template <class D>
    void Answer(std::function<void(D&)> fill)
    {
        // The runner keeps its own copy of fill and stays installed until it is replaced, so one
        // Answer serves several runs of the same action. Both results are cast to int because a
        // lambda's return statements must agree on one type.
        EditorDialogRunner = [fill](QDialog& d) {
            auto* dialog = dynamic_cast<D*>(&d);
            EXPECT_TRUE(dialog) << "another dialog than expected";
            // With an unexpected dialog the test is marked as failed and the dialog rejected, so
            // fill is not called on a null pointer.
            if (!dialog)
                return int(QDialog::Rejected);
            fill(*dialog);
            return int(QDialog::Accepted);
        };
    }
    TFakeDesktop desktop;
    TDialogScript dialogs;
    TrvActionsResource resource;
    // Declared before the editor, so it is destroyed after it and the editor still has its
    // document while it goes.
    TRichDocument doc;
    TRichEditor editor;
    // Belongs to the document; the fixture only keeps the pointer.
    QTextTable* table = nullptr;
};

TEST_F(EditingActions, EveryActionHasItsCaptionCategoryShortcutAndEnabledState)
{
    struct TRow {
        const char* name;
        const char* category;
        const char* caption;
        QKeySequence shortcut;
        bool outside, inside; // enabled with the caret outside and inside a table, nothing selected
    };
    const QKeySequence none;
    // Alt with the 5 of the numeric keypad. Without the keypad modifier it would be a different
    // key sequence and the comparison would fail.
    const QKeySequence altNum5(Qt::AltModifier | Qt::KeypadModifier | Qt::Key_5);
    // The two flags hold for a caret without a selection, right after the undo history was cleared
    // and before any search. That is why cut, copy, undo, redo and find next are off in both
    // places. Splitting cells is off here too; its own test runs it on a merged cell.
    const TRow rows[] = {
        {"TrvActionNew", "RVE File", "Nieuw", QKeySequence("Ctrl+N"), true, true},
        {"TrvActionOpen", "RVE File", "Open...", QKeySequence("Ctrl+O"), true, true},
        {"TrvActionSave", "RVE File", "Opslaan", QKeySequence("Ctrl+S"), true, true},
        {"TrvActionSaveAs", "RVE File", "Opslaan Als...", none, true, true},
        {"TrvActionPrintPreview", "RVE File", "Afdrukvoorbeeld", none, true, true},
        {"TrvActionPrint", "RVE File", "Afdrukken...", QKeySequence("Ctrl+P"), true, true},
        {"TrvActionQuickPrint", "RVE File", "Print", none, true, true},
        {"TrvActionPageSetup", "RVE File", "Pagina Instellingen...", none, true, true},
        {"TrvActionCut", "RVE Edit", "Knip", QKeySequence("Ctrl+X"), false, false},
        {"TrvActionCopy", "RVE Edit", "Kopieer", QKeySequence("Ctrl+C"), false, false},
        {"TrvActionPaste", "RVE Edit", "Plakken", QKeySequence("Ctrl+V"), true, true},
        {"TrvActionPasteSpecial", "RVE Edit", "Plakken Speciaal...", none, true, true},
        {"TrvActionSelectAll", "RVE Edit", "Selecteer Alles", QKeySequence("Ctrl+A"), true, true},
        {"TrvActionUndo", "RVE Edit", "Ongedaan maken", QKeySequence("Ctrl+Z"), false, false},
        {"TrvActionRedo", "RVE Edit", "Opnieuw uitvoeren", QKeySequence("Ctrl+Y"), false, false},
        {"TrvActionFind", "RVE Edit", "Zoek...", QKeySequence("Ctrl+F"), true, true},
        {"TrvActionFindNext", "RVE Edit", "Zoek Volgende", QKeySequence("F3"), false, false},
        {"TrvActionReplace", "RVE Edit", "Vervang...", QKeySequence("Ctrl+H"), true, true},
        {"TrvActionCharCase", "RVE Edit", "Character Case", QKeySequence("Shift+F3"), true, true},
        {"TrvActionParagraph", "RVE Paragraph", "Paragraaf...", none, true, true},
        {"TrvActionIndentInc", "RVE Paragraph", "Inspringen vergroten", none, true, true},
        {"TrvActionIndentDec", "RVE Paragraph", "Inspringen verkleinen", none, true, true},
        {"TrvActionWordWrap", "RVE Paragraph", "Afbreken woorden", none, true, true},
        {"TrvActionAlignLeft", "RVE Paragraph", "Links uitlijnen", none, true, true},
        {"TrvActionAlignRight", "RVE Paragraph", "Rechts uitlijnen", none, true, true},
        {"TrvActionAlignCenter", "RVE Paragraph", "Centreren", none, true, true},
        {"TrvActionAlignJustify", "RVE Paragraph", "Uitvullen", none, true, true},
        {"TrvActionParaColor", "RVE Paragraph", "Paragraaf Achtergrond Kleur...", none, true, true},
        {"TrvActionLineSpacing100", "RVE Paragraph", "Enkele regelruimte", none, true, true},
        {"TrvActionLineSpacing150", "RVE Paragraph", "1.5 Regelruimte", none, true, true},
        {"TrvActionLineSpacing200", "RVE Paragraph", "Dubbele regelruimte", none, true, true},
        {"TrvActionParaBorder", "RVE Paragraph", "Paragraaf Randen en achtergrond...", none, true, true},
        {"TrvActionFonts", "RVE Text", "Lettertype...", none, true, true},
        {"TrvActionFontEx", "RVE Text", "&Font...", none, true, true},
        {"TrvActionFontBold", "RVE Text", "Vet", QKeySequence("Ctrl+B"), true, true},
        {"TrvActionFontItalic", "RVE Text", "Schuin", QKeySequence("Ctrl+I"), true, true},
        {"TrvActionFontUnderline", "RVE Text", "Onderstreept", QKeySequence("Ctrl+U"), true, true},
        {"TrvActionFontStrikeout", "RVE Text", "Doorhalen", none, true, true},
        {"TrvActionFontGrow", "RVE Text", "Vergroot lettertype", none, true, true},
        {"TrvActionFontShrink", "RVE Text", "Verklein lettertype", none, true, true},
        {"TrvActionFontGrowOnePoint", "RVE Text", "Vergroot letterype met 1 punt", none, true, true},
        {"TrvActionFontShrinkOnePoint", "RVE Text", "Verklein letterype met 1 punt", none, true, true},
        {"TrvActionFontAllCaps", "RVE Text", "Alleen Hoofdletters", none, true, true},
        {"TrvActionFontOverline", "RVE Text", "Bovenstreep", none, true, true},
        {"TrvActionFontColor", "RVE Text", "Tekst Kleur...", none, true, true},
        {"TrvActionFontBackColor", "RVE Text", "Tekst Achtergrond kleur...", none, true, true},
        {"TrvActionInsertTable", "RVE Table", "Invoegen Tabel...", none, true, true},
        {"TrvActionTableInsertRowsAbove", "RVE Table", "Invoegen rij Boven", none, false, true},
        {"TrvActionTableInsertRowsBelow", "RVE Table", "Invoegen rij Onder", none, false, true},
        {"TrvActionTableInsertColLeft", "RVE Table", "Invoegen kolom Links", none, false, true},
        {"TrvActionTableInsertColRight", "RVE Table", "Invoegen kolom Rechts", none, false, true},
        {"TrvActionTableDeleteRows", "RVE Table", "Verwijder Rijen", none, false, true},
        {"TrvActionTableDeleteCols", "RVE Table", "Verwijder Kolommen", none, false, true},
        {"TrvActionTableDeleteTable", "RVE Table", "Verwijder tabel", none, false, true},
        {"TrvActionTableMergeCells", "RVE Table", "Cellen Samenvoegen", none, false, false},
        {"TrvActionTableSplitCells", "RVE Table", "Cellen Splitsen...", none, false, false},
        {"TrvActionTableSelectTable", "RVE Table", "Selecteer tabel", altNum5, false, true},
        {"TrvActionTableSelectRows", "RVE Table", "Selecteer rijen", none, false, true},
        {"TrvActionTableSelectCols", "RVE Table", "Selecteer kolommen", none, false, true},
        {"TrvActionTableSelectCell", "RVE Table", "Selecteer cel", none, false, true},
        {"TrvActionTableCellVAlignTop", "RVE Table", "Celuitlijning boven", none, false, true},
        {"TrvActionTableCellVAlignMiddle", "RVE Table", "Celuitlijning Midden", none, false, true},
        {"TrvActionTableCellVAlignBottom", "RVE Table", "Celuitlijning  Onder", none, false, true},
        {"TrvActionTableCellVAlignDefault", "RVE Table", "Standaard verticale celuitlijning", none, false, true},
        {"TrvActionTableProperties", "RVE Table", "Tabel Bewerken...", none, false, true},
        {"TrvActionTableGrid", "RVE Table", "Toon tabel lijnen", none, true, true},
        {"TrvActionTableCellLeftBorder", "RVE Table", "Rand Links", none, false, true},
        {"TrvActionTableCellRightBorder", "RVE Table", "Rand Rechts", none, false, true},
        {"TrvActionTableCellTopBorder", "RVE Table", "Rand Boven", none, false, true},
        {"TrvActionTableCellBottomBorder", "RVE Table", "Rand Onder", none, false, true},
        {"TrvActionTableCellAllBorders", "RVE Table", "Alle randen", none, false, true},
        {"TrvActionTableCellNoBorders", "RVE Table", "Geen randen", none, false, true},
        {"TrvActionsTableCellRadio", "RVE Table", "Multiple choice", none, false, true},
        {"TrvActionsTableCellCheck", "RVE Table", "Vink vraag", none, false, true},
        {"TrvActionsTableCellDefault", "RVE Table", "Normale cel", none, false, true},
        {"TrvActionTableCellChecked", "RVE Table", "", none, false, true},
        {"TrvActionTableNoGrids", "RVE Table", "Geen randen tabel en geen randen cellen", none, false, true},
        {"TrvActionColor", "RVE Miscellaneous", "Achtergrond kleur ...", none, true, true},
        {"TrvActionFillColor", "RVE Miscellaneous", "Vul kleur...", none, true, true},
        {"TrvActionInsertPageBreak", "RVE Miscellaneous", "Invoegen Pagina einde", QKeySequence("Ctrl+Return"), true, true},
        {"TrvActionRemovePageBreak", "RVE Miscellaneous", "Verwijder pagina einde", none, false, false},
        {"TrvActionItemProperties", "RVE Miscellaneous", "Object Eigenschappen...", QKeySequence("Alt+Return"), true, true},
        {"TrvActionBackground", "RVE Miscellaneous", "Achtergrond...", none, true, true},
        {"TrvActionShowSpecialCharacters", "RVE Miscellaneous", "Show Special Characters", none, true, true},
        {"TrvActionInsertFile", "RVE Insert", "Invoegen Bestand...", none, true, true},
        {"TrvActionInsertPicture", "RVE Insert", "Illustratie...", none, true, true},
        {"TrvActionInsertHLine", "RVE Insert", "Horizontale Lijn", none, true, true},
        {"TrvActionInsertHyperlink", "RVE Insert", "Hypertekst Link...", none, true, true},
        {"TrvActionInsertSymbol", "RVE Insert", "Symbool...", none, true, true},
        {"TrvActionParaList", "RVE List", "Opsommingstekens en nummering...", none, true, true},
        {"TrvActionParaBullets", "RVE List", "Opsommingstekens", none, true, true},
        {"TrvActionParaNumbering", "RVE List", "Nummering", none, true, true},
        {"TrvActionTextRTL", "RVE BiDi", "Right to Left Text", none, false, false},
        {"TrvActionTextLTR", "RVE BiDi", "Left to Right Text", none, false, false},
        {"TrvActionParaRTL", "RVE BiDi", "Right to Left", none, true, true},
        {"TrvActionParaLTR", "RVE BiDi", "Left to Right", none, true, true},
    };
    // Collects the names that have a row, for the check in the other direction after the loop.
    std::set<QString> listed;
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.name);
        listed.insert(QLatin1String(r.name));
        TRichAction* a = resource.Action(QLatin1String(r.name));
        // Stops the test at a name without an action, since the lines below use the pointer.
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption));
        EXPECT_EQ(resource.Category(r.name), QLatin1String(r.category));
        EXPECT_EQ(a->shortcut(), r.shortcut);
        CaretOutside();
        EXPECT_EQ(a->isEnabled(), r.outside) << "outside a table";
        // Cell (1, 1) is empty and unmerged, so the second state depends on being in a table and
        // not on any content there.
        CaretInCell(1, 1);
        EXPECT_EQ(a->isEnabled(), r.inside) << "inside a table";
    }
    // The export entry needs converters this system does not have; nothing else is left out.
    for (TRichAction* a : resource.ActionList1().Actions())
        EXPECT_TRUE(listed.count(a->ClassName())) << a->ClassName().toStdString() << " has no row";
    EXPECT_FALSE(resource.Action("TrvActionExport"));
}

TEST_F(EditingActions, NewAndOpenAskBeforeAModifiedPageGoesAndAnUnreadableFileChangesNothing)
{
    doc.setModified(true);
    // Cancel must stop the action before the page is cleared. The question says "Untitled.rvf"
    // because the document has no file name yet.
    dialogs.answer(mrCancel);
    Run("TrvActionNew");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Wijzigingen in Untitled.rvf bewaren?");
    EXPECT_TRUE(doc.toPlainText().startsWith("tekst met woorden"));

    QTemporaryDir dir;
    const QString junk = dir.filePath("kapot.rvf");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-- geen document --");
    f.close();
    // Hands the unreadable file to the open action and checks on the way that it asks for a name
    // to open, not to save.
    EditorFileChooser = [&](const TEditorFileRequest& r) {
        EXPECT_FALSE(r.save);
        return TEditorFileReply{junk, 0};
    };
    // "No" answers the question about the changes, which are still unsaved. The box after it is
    // the message that the file can't be read, and that is the one last() returns.
    dialogs.answer(mrNo);
    Run("TrvActionOpen");
    EditorFileChooser = nullptr;
    EXPECT_EQ(dialogs.last().text, "Het bestand kapot.rvf kan niet worden gelezen.");
    EXPECT_TRUE(doc.toPlainText().startsWith("tekst met woorden"));
    // The editor must not take over the name of a file it failed to read, or a later save would be
    // aimed at that file.
    EXPECT_TRUE(TRichSaveAction::FileNameOf(editor).isEmpty());

    // The document still counts as modified after the failed open, so New asks again and this time
    // may go on.
    dialogs.answer(mrNo);
    Run("TrvActionNew");
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(editor.palette().color(QPalette::Base), resource.DefaultColor);
}

TEST_F(EditingActions, ParagraphAndBorderDialogsChangeEveryParagraphOfTheSelection)
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    QTextCursor start(&doc);
    start.setPosition(0);
    // A block's length includes its separator: "tekst met woorden" has 17 characters and length
    // 18. Subtracting 1 ends the selection at the end of the text and keeps the next block out of
    // it.
    start.setPosition(doc.firstBlock().length() - 1, QTextCursor::KeepAnchor);
    editor.setTextCursor(start);
    Answer<TParagraphDialog>([](TParagraphDialog& d) {
        // The entry is looked up by its value, so the order of the entries in the box may change
        // without breaking the test.
        d.alignment->setCurrentIndex(d.alignment->findData(int(Qt::AlignRight)));
        d.left->setValue(30);
        // A negative first-line indent hangs: with 30 on the left the first line starts at 20 and
        // the others at 30.
        d.first->setValue(-10);
        d.spacing->setCurrentIndex(d.spacing->findData(150));
    });
    Run("TrvActionParagraph");
    const QTextBlockFormat f = doc.firstBlock().blockFormat();
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(f.leftMargin(), 30);
    EXPECT_EQ(f.textIndent(), -10);
    // The spacing 150 is a percentage of the line height, so the type has to be checked along with
    // the number.
    EXPECT_EQ(f.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(f.lineHeight(), 150);
    // What the dialog shows next time is what it set.
    const TParagraphValues back = ReadParagraph(editor.textCursor());
    EXPECT_EQ(back.leftIndent, 30);
    EXPECT_EQ(back.lineSpacing, 150);

    Answer<TParaBorderDialog>([](TParaBorderDialog& d) {
        d.width->setValue(2);
        // Only left and right are switched off. The expected sides, top and bottom, thus depend on
        // both being on when the dialog opens.
        d.left->setChecked(false);
        d.right->setChecked(false);
        d.background->SetColour(Qt::yellow);
    });
    Run("TrvActionParaBorder");
    const TBorderValues b = ReadBorders(editor.textCursor());
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.sides, RichProp::BorderTop | RichProp::BorderBottom);
    EXPECT_EQ(b.background, QColor(Qt::yellow));
    // One undo step for each dialog.
    doc.undo();
    // One undo removes the border, while the margin from the earlier paragraph dialog stays. If
    // the two shared a step, the margin would be gone as well.
    EXPECT_EQ(ReadBorders(editor.textCursor()).width, 0);
    EXPECT_EQ(doc.firstBlock().blockFormat().leftMargin(), 30);
}

TEST_F(EditingActions, FontListTableAndLinkDialogs)
{
    QTextCursor word(&doc);
    word.setPosition(0);
    // Positions 0 to 5 cover "tekst". A cursor's charFormat() is that of the character before it,
    // so 3 probes inside the word and 8 inside "met".
    word.setPosition(5, QTextCursor::KeepAnchor);
    editor.setTextCursor(word);
    Answer<TFontExDialog>([](TFontExDialog& d) {
        d.bold->setChecked(true);
        d.overline->setChecked(true);
        // Typed as text, the way a user enters a size that needn't be in the list.
        d.size->setEditText("18");
        d.position->setCurrentIndex(d.position->findData(int(QTextCharFormat::AlignSuperScript)));
        d.colour->SetColour(Qt::red);
    });
    Run("TrvActionFontEx");
    QTextCursor probe(&doc);
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(probe.charFormat().fontOverline());
    EXPECT_EQ(probe.charFormat().fontPointSize(), 18);
    EXPECT_EQ(probe.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::red));
    probe.setPosition(8); // outside the selection nothing changed
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

    // Text in a family this system lacks: the dialog shows its stand-in and, confirmed
    // unchanged, leaves the text's own family.
    QTextCharFormat old;
    old.setFontFamilies({QStringLiteral("MS Sans Serif")});
    word.mergeCharFormat(old);
    editor.setTextCursor(word);
    QString shownFamily;
    // This answer only reads the dialog and then confirms it. The family must survive that, so the
    // dialog may not write back the font it merely shows.
    Answer<TFontExDialog>([&](TFontExDialog& d) { shownFamily = d.family->currentFont().family(); });
    Run("TrvActionFontEx");
    EXPECT_NE(shownFamily, "MS Sans Serif");
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontFamilies().toStringList(), QStringList{"MS Sans Serif"});

    CaretOutside();
    Answer<TListDialog>([](TListDialog& d) { d.styles->setCurrentRow(4); }); // 1. 2. 3.
    Run("TrvActionParaList");
    ASSERT_TRUE(editor.textCursor().currentList());
    EXPECT_EQ(editor.textCursor().currentList()->format().style(), QTextListFormat::ListDecimal);
    // Choosing the same style again keeps the list (a toggle would remove it).
    Run("TrvActionParaList");
    EXPECT_TRUE(editor.textCursor().currentList());
    // Row 0 is the choice without a list, the way to remove one through this dialog.
    Answer<TListDialog>([](TListDialog& d) { d.styles->setCurrentRow(0); });
    Run("TrvActionParaList");
    EXPECT_FALSE(editor.textCursor().currentList());

    QTextCursor end(&doc);
    // The end of the document lies outside the first table, so the new table isn't nested in it.
    // The check against the fixture's table confirms that the caret has moved into the new one.
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    Answer<TInsertTableDialog>([](TInsertTableDialog& d) {
        d.rows->setValue(3);
        d.columns->setValue(4);
        d.border->setValue(0);
    });
    Run("TrvActionInsertTable");
    QTextTable* inserted = editor.textCursor().currentTable();
    ASSERT_TRUE(inserted);
    EXPECT_NE(inserted, table);
    EXPECT_EQ(inserted->rows(), 3);
    EXPECT_EQ(inserted->columns(), 4);
    EXPECT_EQ(inserted->format().border(), 0);

    editor.setTextCursor(end);
    // The document has grown by a table, so the cursor is moved to the end once more before the
    // link is inserted there.
    end.movePosition(QTextCursor::End);
    editor.setTextCursor(end);
    Answer<THyperlinkDialog>([](THyperlinkDialog& d) {
        EXPECT_TRUE(d.text->isEnabled()); // nothing selected: the text is typed here
        d.text->setText("de site");
        // The spaces around the address are deliberate: the link read back below must have lost
        // them.
        d.target->setText("  https://example.org/les  ");
    });
    Run("TrvActionInsertHyperlink");
    QTextCursor link(&doc);
    // Two positions before the caret lies within "de site", so the link is read from the inserted
    // text itself and not from its edge.
    link.setPosition(editor.textCursor().position() - 2);
    EXPECT_EQ(RichEdit::LinkAt(link), "https://example.org/les");
    EXPECT_TRUE(doc.toPlainText().endsWith("de site"));
}

TEST_F(EditingActions, SplitCellsKeepsColumnsOrRowsTogetherAsAsked)
{
    // Each case starts from a 2 by 2 table merged into one cell. Columns and rows together give
    // four single cells; with one of them switched off, the cells keep their span of 2 in the
    // other direction.
    struct TCase {
        bool columns, rows;
        int spanOfFirst[2]; // row span, column span of the top-left cell after the split
        int spanOfRight[2]; // of the cell at (0, 1)
    } cases[] = {
        {true, true, {1, 1}, {1, 1}},
        {true, false, {2, 1}, {2, 1}}, // split into its columns, each column still two rows high
        {false, true, {1, 2}, {1, 1}}, // split into its rows, each row still two columns wide
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(testing::Message() << k.columns << k.rows);
        // Every case gets its own document and editor, so no split or undo step carries over. The
        // document comes first here as well, to outlive its editor.
        TRichDocument d;
        TRichEditor e;
        e.SetRichDocument(&d);
        QTextCursor c(&d);
        QTextTable* t = RichEdit::InsertTable(c, 2, 2);
        t->mergeCells(0, 0, 2, 2);
        e.setTextCursor(t->cellAt(0, 0).firstCursorPosition());
        // Points the shared actions at this case's editor; otherwise the split would run on the
        // fixture's document.
        resource.ActionList1().Attach(&e);
        resource.ActionList1().SetEditor(&e);
        Answer<TSplitCellsDialog>([&](TSplitCellsDialog& dlg) {
            EXPECT_TRUE(dlg.columns->isEnabled());
            dlg.columns->setChecked(k.columns);
            dlg.rows->setChecked(k.rows);
        });
        Run("TrvActionTableSplitCells");
        EXPECT_EQ(t->cellAt(0, 0).rowSpan(), k.spanOfFirst[0]);
        EXPECT_EQ(t->cellAt(0, 0).columnSpan(), k.spanOfFirst[1]);
        // When only the rows are split, (0, 1) still belongs to the wide cell at (0, 0) and has no
        // span of its own to compare. The second row is checked instead, and spanOfRight goes
        // unused in that case.
        if (k.rows && !k.columns) {
            EXPECT_EQ(t->cellAt(1, 0).columnSpan(), 2);
        } else {
            EXPECT_EQ(t->cellAt(0, 1).rowSpan(), k.spanOfRight[0]);
            EXPECT_EQ(t->cellAt(0, 1).columnSpan(), k.spanOfRight[1]);
        }
        d.undo();
        // A single undo must bring back the merged cell with both spans at 2, not just part of the
        // split.
        EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 2) << "one undo step";
        EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
        // Gives the actions back to the fixture's editor before this case's editor is destroyed at
        // the end of the loop body.
        resource.ActionList1().SetEditor(&editor);
    }
}

TEST_F(EditingActions, FindAndReplace)
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    // The document now holds "woorden" twice and "Woorden" once: two matches when case counts,
    // three when it doesn't. The numbers below rest on this.
    c.insertText(" Woorden woorden");
    CaretOutside();
    EditorDialogRunner = [](QDialog& d) {
        // Casting to a reference throws when another dialog opens, so the test can't go on with
        // the wrong type.
        auto& f = dynamic_cast<TFindReplaceDialog&>(d);
        f.text->setText("woorden");
        f.matchCase->setChecked(true);
        // The dialog selects the first match itself, and that selection remains in the editor
        // after the dialog closes.
        EXPECT_TRUE(f.FindNext());
        return int(QDialog::Accepted);
    };
    Run("TrvActionFind");
    EXPECT_EQ(editor.textCursor().selectedText(), "woorden");
    const int first = editor.textCursor().selectionStart();
    // Find next goes on with the dialog's text and case.
    resource.ActionList1().UpdateActions();
    ASSERT_TRUE(resource.Action("TrvActionFindNext")->isEnabled());
    Run("TrvActionFindNext");
    EXPECT_GT(editor.textCursor().selectionStart(), first);
    EXPECT_EQ(editor.textCursor().selectedText(), "woorden");
    // Both matches have been visited, so this search finds nothing and beeps instead of starting
    // again from the top.
    Run("TrvActionFindNext");
    EXPECT_EQ(desktop.beeps, 1) << "no third match with that case";

    EditorDialogRunner = [](QDialog& d) {
        auto& f = dynamic_cast<TFindReplaceDialog&>(d);
        f.text->setText("woorden");
        f.replacement->setText("zinnen");
        f.matchCase->setChecked(false);
        // Without matching case the capitalised word is replaced as well, which makes three.
        EXPECT_EQ(f.ReplaceAllMatches(), 3);
        return int(QDialog::Accepted);
    };
    Run("TrvActionReplace");
    EXPECT_EQ(doc.toPlainText().count("zinnen"), 3);
    doc.undo();
    EXPECT_EQ(doc.toPlainText().count("zinnen"), 0) << "all replacements are one undo step";
}

TEST_F(EditingActions, BackgroundSymbolAndPasteSpecial)
{
    // Only the colour is set, so the picture must stay empty: the dialog may change one without
    // inventing the other.
    Answer<TBackgroundDialog>([](TBackgroundDialog& d) { d.colour->SetColour(QColor(255, 240, 200)); });
    Run("TrvActionBackground");
    EXPECT_EQ(doc.PageColor(), QColor(255, 240, 200));
    EXPECT_TRUE(doc.BackgroundPicture().isEmpty());

    CaretOutside();
    Answer<TSymbolDialog>([](TSymbolDialog& d) { d.SelectCode(0x03C0); }); // pi
    Run("TrvActionInsertSymbol");
    EXPECT_TRUE(doc.toPlainText().contains(QChar(0x03C0)));

    // The clipboard takes ownership of the data in setMimeData, so the test doesn't delete it.
    auto* data = new QMimeData;
    data->setHtml("<b>vet</b>");
    data->setText("platte tekst");
    data->setData("text/rtf", "{\\rtf1 {\\b rtf tekst}}");
    QApplication::clipboard()->setMimeData(data);
    EditorDialogRunner = [](QDialog& d) {
        auto& p = dynamic_cast<TPasteSpecialDialog&>(d);
        EXPECT_EQ(p.forms->count(), 2); // RTF and text; html is no form of the editors
        // Row 1 is the plain text. Since each form on the clipboard has different words, the text
        // found in the document afterwards shows which form was pasted.
        p.forms->setCurrentRow(1);
        EXPECT_EQ(p.Form(), TPasteForm::Text);
        return int(QDialog::Accepted);
    };
    CaretOutside();
    Run("TrvActionPasteSpecial");
    EXPECT_TRUE(doc.toPlainText().contains("platte tekst"));
    EXPECT_FALSE(doc.toPlainText().contains("rtf tekst"));

    QApplication::clipboard()->clear();
    // Fails the test if a dialog opens at all: with nothing to paste the action has to beep and
    // stop.
    EditorDialogRunner = [](QDialog&) {
        ADD_FAILURE() << "no dialog with an empty clipboard";
        return 0;
    };
    Run("TrvActionPasteSpecial");
    EXPECT_EQ(desktop.beeps, 1);
}

TEST_F(EditingActions, ShowSpecialCharactersAndCharacterCase)
{
    // The set-up changed the document, so the flag is cleared first; otherwise the check below
    // would say nothing about the action.
    doc.setModified(false);
    const QString before = doc.toHtml();
    Run("TrvActionCharCase");
    // With nothing selected the action has no text to change and must leave both the content and
    // the modified flag alone.
    EXPECT_EQ(doc.toHtml(), before);
    EXPECT_FALSE(doc.isModified());
    Run("TrvActionShowSpecialCharacters");
    EXPECT_TRUE(doc.defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    // The action is a toggle, so a second run has to clear the flag the first one set.
    Run("TrvActionShowSpecialCharacters");
    EXPECT_FALSE(doc.defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
}

TEST_F(EditingActions, PrintedQuestionPageHoldsTextAndMarksAndPreviewOpens)
{
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText("Kies het goede antwoord");
    c.insertBlock();
    QTextTable* question = RichEdit::InsertTable(c, 1, 2);
    question->cellAt(0, 0).firstCursorPosition().insertText("Ja");
    question->cellAt(0, 1).firstCursorPosition().insertText("Nee");
    editor.setTextCursor(question->cellAt(0, 0).firstCursorPosition());
    QTextCursor both = editor.textCursor();
    // The selection runs from the first cell to the end of the second, so that both answers become
    // radio cells in one go.
    both.setPosition(question->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
    editor.setTextCursor(both);
    resource.ActionList1().UpdateActions();
    Run("TrvActionsTableCellRadio");
    // Everything below draws these marks, so the test stops here if the cell didn't take the
    // option.
    ASSERT_EQ(TRVTableCellData(question, 0, 0).rvcelloptions(), rvcRadio);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("pagina.pdf");
    // Asserts that printing asks for a file to save and names the PDF inside the temporary folder.
    EditorFileChooser = [&](const TEditorFileRequest& r) {
        EXPECT_TRUE(r.save);
        return TEditorFileReply{pdf, 0};
    };
    {
        // Without a printer the pages go into the PDF file the user names.
        TNoPrinterScope noPrinter;
        Run("TrvActionQuickPrint");
    }
    EditorFileChooser = nullptr;
    const QPageLayout layout = resource.Printer().pageLayout();
    EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).left(), 20, 0.01);
    EXPECT_NEAR(layout.margins(QPageLayout::Millimeter).top(), 20, 0.01);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 2000);

    // Pages are drawn as printing draws them: the radio marks are on them.
    auto render = [&] {
        QImage page(800, 1000, QImage::Format_RGB32);
        page.fill(Qt::white);
        doc.setPageSize(QSizeF(600, 900));
        QPainter p(&page);
        RenderRichPage(doc, p, 0, false);
        return page;
    };
    const QImage withMarks = render();
    // Both cells lose their option and nothing else changes between the two drawings, so any
    // difference in the images comes from the marks.
    TRVTableCellData(question, 0, 0).SetCellOptions(rvcCDefault);
    TRVTableCellData(question, 0, 1).SetCellOptions(rvcCDefault);
    EXPECT_NE(withMarks, render());

    int pages = 0;
    EditorDialogRunner = [&](QDialog& d) {
        auto* preview = dynamic_cast<QPrintPreviewDialog*>(&d);
        EXPECT_TRUE(preview);
        if (!preview)
            return 0;
        // Connected before the preview is shown, so its first request to paint is counted. The
        // short wait lets the event loop deliver that request before the window closes.
        QObject::connect(preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter*) { ++pages; });
        preview->show();
        QTest::qWait(50);
        preview->close();
        return 0;
    };
    Run("TrvActionPrintPreview");
    EXPECT_GE(pages, 1);
}

// Without a printer each print, quick or through the dialog, proposes a PDF file beside
// the document that no file has yet: an earlier printout is never replaced unasked. The
// dialog's page range and copies reach the paper.
TEST_F(EditingActions, EveryPrintToAFileProposesANewOneAndHonoursRangeAndCopies)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    // Adds text in two colours, one for each page, so a printed page can later be recognised by
    // its pixels.
    FillTwoPages(doc, QTextCursor(doc.rootFrame()->lastCursorPosition()));
    // The document's file name decides where the PDF is proposed: "les 1.rvf" leads to "les 1.pdf"
    // in the same folder.
    resource.ActionAs<TRichSaveAction>(QStringLiteral("TrvActionSave"))->SetFileName(editor, dir.filePath("les 1.rvf"));
    QStringList proposed;
    // Accepts each proposal unchanged and writes it down, so the order and numbering of the names
    // can be compared.
    EditorFileChooser = [&](const TEditorFileRequest& r) {
        proposed << r.fileName;
        return TEditorFileReply{r.fileName, 0};
    };
    Run("TrvActionQuickPrint");
    // Kept in full, because the later prints are checked against these bytes to show that the
    // first file wasn't touched.
    const QByteArray first = ReadWholeFile(dir.filePath("les 1.pdf"));
    ASSERT_TRUE(first.startsWith("%PDF"));
    Run("TrvActionQuickPrint");
    EditorFileChooser = nullptr;
    // The first name is free and used as it is. It then exists, so the second print moves on to
    // "(2)", and the dialog further down to "(3)".
    EXPECT_EQ(proposed, QStringList({dir.filePath("les 1.pdf"), dir.filePath("les 1 (2).pdf")}));
    EXPECT_EQ(ReadWholeFile(dir.filePath("les 1.pdf")), first);
    EXPECT_EQ(PdfPages(dir.filePath("les 1 (2).pdf")).size(), 2u);

    // "Afdrukken...": the dialog starts with the next free file; "2 tot 2", two copies.
    QString dialogFile;
    EditorDialogRunner = [&](QDialog& d) {
        auto* dialog = dynamic_cast<QPrintDialog*>(&d);
        EXPECT_TRUE(dialog);
        if (!dialog)
            return int(QDialog::Rejected);
        // Read before anything is changed, so this is the file the action itself put into the
        // printer settings.
        dialogFile = dialog->printer()->outputFileName();
        dialog->printer()->setPrintRange(QPrinter::PageRange);
        dialog->printer()->setFromTo(2, 2);
        dialog->printer()->setCopyCount(2);
        return int(QDialog::Accepted);
    };
    Run("TrvActionPrint");
    EditorDialogRunner = nullptr;
    EXPECT_EQ(dialogFile, dir.filePath("les 1 (3).pdf"));
    const std::vector<QImage> pages = PdfPages(dialogFile);
    // One page from the range times two copies gives two pages. Printing the whole document once
    // would give two as well, so the colours decide below that both are page two.
    ASSERT_EQ(pages.size(), 2u);
    for (const QImage& page : pages) {
        EXPECT_GT(PixelsOf(page, PageTwoColour()), 50);
        EXPECT_EQ(PixelsOf(page, PageOneColour()), 0);
    }
    EXPECT_EQ(ReadWholeFile(dir.filePath("les 1.pdf")), first);
}

TEST_F(EditingActions, ColourPickerPressesTheButtonThatOpenedIt)
{
    QWidget window;
    TEditorBars bars(&editor, resource, &window);
    QToolButton* button = bars.Button("TrvActionFontColor");
    ASSERT_TRUE(button);
    auto* action = resource.ActionAs<TRichColorAction>("TrvActionFontColor");
    // The action must know its button beforehand, because it presses that button while the picker
    // is open.
    EXPECT_EQ(action->Caller(), button);
    bool downWhileShown = false;
    // PickColour is static and shared by all colour actions, so the old function is kept and put
    // back right after the trigger.
    const auto previous = TRichColorAction::PickColour;
    TRichColorAction::PickColour = [&](const QColor&, QWidget* caller) {
        // Looks at the button during the choice, the only moment it should be down; afterwards it
        // must be up again.
        downWhileShown = button->isDown() && caller == button;
        return QColor(Qt::blue);
    };
    QTextCursor c(&doc);
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    action->trigger();
    TRichColorAction::PickColour = previous;
    EXPECT_TRUE(downWhileShown);
    EXPECT_FALSE(button->isDown());
    QTextCursor probe(&doc);
    probe.setPosition(2);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::blue));

    // The popup itself: a click on a swatch is the choice.
    const QColor swatch = TColorPickerPopup::Colours().at(5);
    // Pick waits until its popup closes, so the choice is queued first and made from within that
    // wait.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<TColorPickerPopup*>(QApplication::activePopupWidget());
        ASSERT_TRUE(popup);
        popup->Choose(swatch);
    });
    EXPECT_EQ(TColorPickerPopup::Pick(Qt::black, button), swatch);
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Closing without a choice gives an invalid colour, which a caller can tell apart from every
    // real one, black included.
    EXPECT_FALSE(TColorPickerPopup::Pick(Qt::black, button).isValid()) << "closed without a choice";
}

TEST_F(EditingActions, RulerShowsTheCaretParagraphsIndentsAndTabs)
{
    TRichRuler ruler;
    EXPECT_DOUBLE_EQ(ruler.LeftMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler.RightMargin, 2.54);
    EXPECT_DOUBLE_EQ(ruler.TabWidth, 1.27);
    // Pixels per centimetre at 96 dots per inch, about 37.8. The format stores pixels while the
    // marks are in centimetres.
    const double ppcm = 96 / 2.54;
    QTextBlockFormat f;
    f.setLeftMargin(2 * ppcm);
    // The first line is stored relative to the left margin: 2 cm minus 1 cm puts its mark at 1 cm
    // from the edge.
    f.setTextIndent(-ppcm);
    f.setRightMargin(0.5 * ppcm);
    f.setTabPositions({QTextOption::Tab(3 * ppcm, QTextOption::LeftTab)});
    const TRulerMarks m = RulerMarksOf(f, 6.0, 1.27, ppcm);
    EXPECT_NEAR(m.leftIndent, 2, 1e-9);
    EXPECT_NEAR(m.firstIndent, 1, 1e-9);
    EXPECT_NEAR(m.rightIndent, 0.5, 1e-9);
    ASSERT_EQ(m.tabs.size(), 1);
    EXPECT_NEAR(m.tabs[0], 3, 1e-9);
    // Default stops follow the last own one: 3.81 and 5.08 on a 6 cm line.
    ASSERT_EQ(m.defaultTabs.size(), 2);
    // Default stops are multiples of 1.27. Those at 1.27 and 2.54 fall before the own tab at 3 and
    // are dropped, and 6.35 lies beyond the 6 cm line, which leaves these two.
    EXPECT_NEAR(m.defaultTabs[0], 3.81, 1e-9);
    EXPECT_NEAR(m.defaultTabs[1], 5.08, 1e-9);

    // Dragging the left indent marker moves the caret paragraph's indent.
    TRichDocument d; // outlives the editor
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* r = new TRichRuler(&window);
    auto* e = new TRichEditor(&window);
    layout->addWidget(r);
    layout->addWidget(e);
    e->SetRichDocument(&d);
    QTextCursor(&d).insertText("regel");
    r->SetEditor(e);
    window.resize(600, 300);
    window.show();
    // The layout gives the ruler its width only when the window is shown and its events are
    // handled; the positions asked for next depend on that width.
    QApplication::processEvents();
    const int x0 = r->XOf(0);
    const int x1 = r->XOf(2);
    // Presses 2 pixels above the lower edge, where the marker of the left indent is taken hold of.
    // The drag then goes from 0 to 2 cm.
    QTest::mousePress(r, Qt::LeftButton, {}, QPoint(x0, r->height() - 2));
    QTest::mouseMove(r, QPoint(x1, r->height() - 2));
    QTest::mouseRelease(r, Qt::LeftButton, {}, QPoint(x1, r->height() - 2));
    // Uses the ruler's own resolution, not the 96 of the calculation above, because this ruler is
    // a real widget. The tolerance allows for the mouse moving in whole pixels.
    EXPECT_NEAR(e->textCursor().blockFormat().leftMargin() / (r->logicalDpiX() / 2.54), 2, 0.05);
    EXPECT_NEAR(r->Marks().leftIndent, 2, 0.05);
    // The first-line indent is relative, so it has to become about minus 2 cm when the left indent
    // grows by 2; otherwise the first line would move along.
    EXPECT_NEAR(r->Marks().firstIndent, 0, 0.05) << "the first line stays where it was";
}

} // namespace

namespace {

// Checks nothing: it draws the dialogs and keeps the pictures for someone to look at. Without a
// folder to put them in it is skipped.
TEST(EditorDialogs, Pictures)
{
    if (PictureFolder().isEmpty())
        GTEST_SKIP() << "PLOTMIRA_PICTURES names no folder";
    TRichDocument doc;
    TRichEditor editor;
    editor.SetRichDocument(&doc);
    // Handling the events between show and grab lets the layout settle, so the picture has the
    // dialog in its final form.
    auto keep = [](QDialog& d, const char* name) {
        d.show();
        QApplication::processEvents();
        KeepPicture(d.grab(), QString::fromLatin1(name));
        d.hide();
    };
    TParagraphDialog paragraph(TParagraphValues{});
    keep(paragraph, "dialog-paragraph.png");
    TParaBorderDialog borders(TBorderValues{});
    keep(borders, "dialog-borders.png");
    TFontExDialog font(ReadFont(editor.textCursor()));
    keep(font, "dialog-font.png");
    TListDialog list(QTextListFormat::ListDecimal);
    keep(list, "dialog-list.png");
    TInsertTableDialog table;
    keep(table, "dialog-table.png");
    // The last argument chooses the form with replacement; the picture is named after it.
    TFindReplaceDialog find(editor, TFindValues{}, true);
    keep(find, "dialog-replace.png");
    TBackgroundDialog background(TBackgroundValues{});
    keep(background, "dialog-background.png");
    // Braces are needed here: with round brackets around QString() the line would declare a
    // function and not a dialog.
    TSymbolDialog symbol{QString()};
    keep(symbol, "dialog-symbol.png");
    // Shown and grabbed by hand, because the helper above takes a QDialog.
    TColorPickerPopup popup(Qt::red, true);
    popup.show();
    QApplication::processEvents();
    KeepPicture(popup.grab(), "colour-popup.png");
}

} // namespace
