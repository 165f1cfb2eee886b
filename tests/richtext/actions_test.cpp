// The editing actions: the question-cell actions, enabled tests, colour and save
// notifications, and the context menu put together by class.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontDialog>
#include <QTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>

#include "formula/dialogs.h"
#include "richsample.h"
#include "richtext/richactions.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "richtext/rtfreader.h"

namespace {

// Gives each test a fresh document with the word "tekst" and a 3 x 3 table below it, shown in an
// editor with the action list attached. Tests place the selection or caret, trigger actions found
// by name, and then inspect the cells, the text or the menu.
class RichActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor.SetRichDocument(&doc);
        QTextCursor c(&doc);
        c.insertText("tekst");
        c.insertBlock();
        table = RichEdit::InsertTable(c, 3, 3);
        // Building the document must not be undoable, otherwise the tests could not tell whether
        // an action left exactly one undo step.
        editor.ClearUndo();
        AddEditingActions(list);
        list.Attach(&editor);
    }
    // Selects the block of cells between two corners: a cursor that spans table cells selects
    // whole cells, so (1,0) to (1,2) is the middle row. The enabled states are refreshed here
    // because they depend on the selection.
    void Select(int r0, int c0, int r1, int c1)
    {
        QTextCursor c(&doc);
        c.setPosition(table->cellAt(r0, c0).firstPosition());
        c.setPosition(table->cellAt(r1, c1).lastPosition(), QTextCursor::KeepAnchor);
        editor.setTextCursor(c);
        list.UpdateActions();
    }
    // Puts a bare caret in one cell, for actions that work on the caret's cell without a
    // selection.
    void CaretIn(int r, int c)
    {
        editor.setTextCursor(table->cellAt(r, c).firstCursorPosition());
        list.UpdateActions();
    }
    // Builds the context menu without showing it and returns its labels in order, with "-" for a
    // separator. The texts are copied before the menu is destroyed.
    QStringList Menu()
    {
        QMenu menu;
        BuildContextMenu(menu, list, editor);
        QStringList entries;
        for (QAction* a : menu.actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return entries;
    }
    // Declared before the editor and the list, which refer to it directly or through the editor.
    // Members are destroyed in reverse order, so the document goes last.
    TRichDocument doc;
    TRichEditor editor;
    TRichActionList list;
    // Owned by the document; valid as long as the table stays in it.
    QTextTable* table = nullptr;
};

TEST_F(RichActions, MultipleChoiceOnThreeCellsIsOneUndoStep)
{
    Select(1, 0, 1, 2);
    TRichAction* radio = list.Find("TrvActionsTableCellRadio");
    ASSERT_TRUE(radio);
    EXPECT_EQ(radio->text(), "Multiple choice");
    EXPECT_FALSE(radio->icon().isNull());
    EXPECT_TRUE(list.Find("TrvActionsTableCellDefault")->icon().isNull());
    // A disabled action ignores trigger(), so without this stop the checks below would fail for a
    // misleading reason.
    ASSERT_TRUE(radio->isEnabled());
    radio->trigger();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(TRVTableCellData(table, 1, c).rvcelloptions(), rvcRadio);
        // Exactly one cell of the group is checked at the start, the leftmost.
        EXPECT_EQ(TRVTableCellData(table, 1, c).rvchecked(), c == 0);
    }
    // A single undo has to restore all three cells, and nothing may be left to undo after it.
    doc.undo();
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(TRVTableCellData(table, 1, c).rvcelloptions(), rvcCDefault);
        EXPECT_FALSE(TRVTableCellData(table, 1, c).rvchecked());
    }
    EXPECT_FALSE(doc.isUndoAvailable()) << "all in one step";

    // The tick action on the caret's cell, the inert action changes nothing.
    CaretIn(2, 2);
    list.Find("TrvActionsTableCellCheck")->trigger();
    EXPECT_EQ(TRVTableCellData(table, 2, 2).rvcelloptions(), rvcCheck);
    TRichAction* checked = list.Find("TrvActionTableCellChecked");
    ASSERT_TRUE(checked);
    EXPECT_TRUE(checked->text().isEmpty());
    EXPECT_TRUE(checked->isEnabled());
    // The HTML of the whole document is compared, so a change in text or formatting outside the
    // cell would show as well.
    const QString before = doc.toHtml();
    checked->trigger();
    EXPECT_EQ(doc.toHtml(), before);
}

TEST_F(RichActions, EnabledTests)
{
    // A new cursor stands at the start of "tekst": outside the table, without a selection and with
    // an empty undo stack. That is why the table actions, cut and undo are all disabled, while
    // bold is not.
    editor.setTextCursor(QTextCursor(&doc));
    list.UpdateActions();
    for (const char* name : {"TrvActionsTableCellRadio", "TrvActionTableInsertRowsAbove", "TrvActionTableMergeCells",
             "TrvActionUndo", "TrvActionCut", "TrvActionTableCellChecked"})
        EXPECT_FALSE(list.Find(name)->isEnabled()) << name;
    EXPECT_TRUE(list.Find("TrvActionFontBold")->isEnabled());
    Select(0, 0, 1, 1);
    EXPECT_TRUE(list.Find("TrvActionTableMergeCells")->isEnabled());
    EXPECT_FALSE(list.Find("TrvActionTableSplitCells")->isEnabled());

    // These two are not among the actions that AddEditingActions supplies, so they are made here
    // and asked directly. The 2 x 2 selection is still in place, and the ranked choice refuses
    // even that.
    TrvActionsTableCellMultimc ranked;
    TrvActionTableHintTable hint;
    EXPECT_FALSE(ranked.IsEnabledFor(editor)) << "ranked choice is never enabled";
    EXPECT_EQ(ranked.text(), "Ranked choices");
    editor.setTextCursor(QTextCursor(&doc));
    // The table-name action is enabled outside a table too.
    EXPECT_TRUE(hint.IsEnabledFor(editor));

    // The table-name action edits the hint as typed.
    CaretIn(0, 0);
    // Must exist before the trigger, since it supplies the typed answer and records the title and
    // text of the dialog.
    TDialogScript script;
    script.answerText("eigen tekst");
    list.Add(new TrvActionTableHintTable)->trigger();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.last().title, "Naam item");
    EXPECT_EQ(script.last().text, "Naam in ladrix");
    EXPECT_EQ(TRVTableItemInfo(table).Hint(), "eigen tekst");
}

// "Lettertype..." over text in a family this system lacks: confirmed unchanged, the text
// keeps its family and size; a new size is all that changes when only the size is new.
TEST_F(RichActions, TheFontDialogChangesOnlyWhatWasChosen)
{
    QTextCursor word(&doc);
    word.setPosition(0);
    word.insertText("oud ", [] {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("MS Sans Serif")});
        f.setFontPointSize(13);
        return f;
    }());
    word.setPosition(1);
    editor.setTextCursor(word);
    // Zero means that the dialog is accepted as it opened. The lambda below reads this variable
    // when the timer fires.
    int newSize = 0;
    const auto answer = [&] {
        // The dialog is modal and holds up trigger() until it closes, so its answer is queued
        // beforehand and runs in the dialog's own event loop. One call answers one dialog.
        QTimer::singleShot(0, [&] {
            auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(fd);
            if (newSize) {
                // Starts from the font the dialog holds, so the size is the only thing that
                // differs.
                QFont f = fd->currentFont();
                f.setPointSize(newSize);
                fd->setCurrentFont(f);
            }
            fd->accept();
        });
    };
    // Reads the format through a separate cursor, leaving the editor's caret alone. charFormat()
    // looks at the character before the position, so position 2 gives the "u" of "oud ".
    const auto formatAt = [&](int position) {
        QTextCursor probe(&doc);
        probe.setPosition(position);
        return probe.charFormat();
    };
    answer();
    list.Find("TrvActionFonts")->trigger();
    EXPECT_EQ(formatAt(2).fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
    EXPECT_EQ(formatAt(2).fontPointSize(), 13);
    newSize = 20;
    answer();
    list.Find("TrvActionFonts")->trigger();
    // The caret has no selection, and a format chosen at a bare caret can live in the cursor and
    // not in the text. The editor's own cursor is therefore read here.
    EXPECT_EQ(editor.textCursor().charFormat().fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
    EXPECT_EQ(editor.textCursor().charFormat().fontPointSize(), 20);
}

// The table section of the context menu, in its order, by what the list holds.
TEST_F(RichActions, ContextMenuOfATable)
{
    CaretIn(1, 1);
    const QStringList caret = Menu();
    // The separators are compared too, so the grouping is fixed along with the order. With only a
    // caret, deleting, filling and merging are absent from the menu.
    const QStringList expected = {"Knip", "Kopieer", "Plakken", "-", "Lettertype...", "-", "Multiple choice",
        "Vink vraag", "Normale cel", "Selecteer cel", "-", "Invoegen rij Boven", "Invoegen rij Onder", "-",
        "Invoegen kolom Links", "Invoegen kolom Rechts", "-", "Cellen Splitsen...", "Tabel Bewerken...", "-",
        "Hypertekst Link..."};
    EXPECT_EQ(caret, expected) << caret.join(" | ").toStdString();

    // A whole column selected: its deletion, the fill colour and the merge show.
    Select(0, 1, 2, 1);
    const QStringList column = Menu();
    EXPECT_TRUE(column.contains("Verwijder Kolommen"));
    EXPECT_FALSE(column.contains("Verwijder Rijen"));
    EXPECT_TRUE(column.contains("Vul kleur..."));
    EXPECT_TRUE(column.contains("Cellen Samenvoegen"));
    EXPECT_FALSE(column.contains("Cellen Splitsen..."));
    Select(1, 0, 1, 2);
    EXPECT_TRUE(Menu().contains("Verwijder Rijen"));

    // A list with the two other actions shows them in their places.
    list.Add(new TrvActionsTableCellMultimc);
    list.Add(new TrvActionTableHintTable);
    CaretIn(0, 0);
    // "Ranked choices" must appear although its action is never enabled, so this entry does not
    // depend on the enabled state.
    const QStringList all = Menu();
    const qsizetype at = all.indexOf("Vink vraag");
    // indexOf gives -1 when the label is missing, which would make the slice below meaningless.
    ASSERT_GE(at, 0);
    EXPECT_EQ(all.mid(at, 5), QStringList({"Vink vraag", "Ranked choices", "Normale cel", "Selecteer cel", "Naam in ladrix"}));

    // Outside a table there is no table section.
    editor.setTextCursor(QTextCursor(&doc));
    EXPECT_FALSE(Menu().contains("Multiple choice"));
}

// A right click in an attached editor opens the menu of the list.
TEST_F(RichActions, RightClickOpensTheListsMenu)
{
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    CaretIn(1, 1);
    QStringList shown;
    // The menu holds up sendEvent until it closes. The timer fires while it is open, collects the
    // labels and closes it; if no menu has opened, shown stays empty and the check fails.
    QTimer::singleShot(50, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator())
                    shown << a->text();
            menu->close();
        }
    });
    // The event goes to the viewport, the widget that receives mouse events in a scrolling editor,
    // and carries both the local and the screen position.
    const QPoint at = editor.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor.viewport(), &event);
    EXPECT_TRUE(shown.contains("Multiple choice")) << shown.join(" | ").toStdString();
    EXPECT_EQ(list.Editor(), &editor);
}

TEST_F(RichActions, ColourPickerAndSaveNotifications)
{
    auto* colour = list.FindAs<TRichColorAction>("TrvActionFontColor");
    ASSERT_TRUE(colour);
    QStringList events;
    QObject::connect(colour, &TRichColorAction::PickerShown, [&] { events << "shown"; });
    QObject::connect(colour, &TRichColorAction::PickerHidden, [&] { events << "hidden"; });
    // The picker is shared by all colour actions. It is put back right after the trigger, because
    // the replacement refers to a local variable of this test.
    const auto oldPick = TRichColorAction::PickColour;
    TRichColorAction::PickColour = [&](const QColor&, QWidget*) {
        events << "picking";
        return QColor(Qt::red);
    };
    // find() returns a cursor with the word selected, so the colour applies to the whole word.
    editor.setTextCursor(doc.find("tekst"));
    colour->trigger();
    TRichColorAction::PickColour = oldPick;
    // "picking" stands in the middle, so the signals must enclose the call to the picker.
    EXPECT_EQ(events, QStringList({"shown", "picking", "hidden"}));
    EXPECT_EQ(doc.find("tekst").charFormat().foreground().color(), QColor(Qt::red));

    auto* save = list.FindAs<TRichSaveAction>("TrvActionSave");
    ASSERT_TRUE(save);
    QStringList files;
    // Another editor would add an empty string, so comparing the first entry checks both the
    // sender's editor and the file name.
    QObject::connect(save, &TRichSaveAction::DocumentFileChanged,
        [&](TRichEditor* e, const QString& name, bool) { files << (e == &editor ? name : QString()); });
    QTemporaryDir dir;
    const QString rtf = dir.filePath("les.rtf");
    ASSERT_TRUE(save->SaveTo(editor, rtf));
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first(), rtf);
    QFile written(rtf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file name ends in .rtf, and the content must really be in that format.
    EXPECT_TRUE(LooksLikeRtf(written.readAll()));
    EXPECT_FALSE(doc.isModified());
    // Marked as modified again, so the failed save can be seen to leave the mark alone. It must
    // not send a notification either: the count stays 1.
    doc.setModified(true);
    EXPECT_FALSE(save->SaveTo(editor, dir.filePath("geen/map/les.pmrt"))) << "a failed save is no success";
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(files.size(), 1);
    TDialogScript script;
    // An answer is ready in case a dialog does appear, and the empty record then proves that none
    // did. The save must go to les.rtf: had the failed path become the document's name, saving
    // would fail again and the document would stay modified.
    script.answer(mrOk);
    save->trigger();
    EXPECT_TRUE(script.shown().isEmpty()) << "saved under its name without asking";
    EXPECT_FALSE(doc.isModified());
}
} // namespace
