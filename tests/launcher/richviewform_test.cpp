// The rich-text editor window: its captions, file commands and their forms, the
// question of a modified document, a failed save, the font boxes and a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/savefile.h"
#include "launcher/editorbars.h"
#include "launcher/editortools.h"
#include "launcher/richviewform.h"
#include "launcher/rvactions.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/pictures.h"

namespace {

// Drives the editor window as a user would, through its commands, keys and boxes, and checks
// captions, file contents and the questions asked. The fixture replaces the outside world:
// EditorFileChooser hands out queued file names and keeps each request, TDialogScript answers the
// message boxes, and one TrvActionsResource serves the windows a test creates. A test queues its
// replies and answers before the command that needs them, then looks at the document, the bytes on
// disk and the number of requests or dialogs.
QByteArray FileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The members outlive the windows, which are locals of the test bodies, so a window can still
// reach the action resource while it is being destroyed.
class RichViewForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource is made current before a test body creates its first window, since the
        // windows take their shared actions from it.
        TrvActionsResource::SetInstance(&resource);
        EditorFileChooser = [this](const TEditorFileRequest& r) {
            requests << r;
            // Replies are used up in order. An empty queue gives a default reply, which the
            // commands take as Cancel; the check is needed because takeFirst may not be called on
            // an empty list.
            return replies.isEmpty() ? TEditorFileReply{} : replies.takeFirst();
        };
    }
    void TearDown() override
    {
        // The chooser captures this fixture and the resource is one of its members, so both
        // globals are reset before the fixture goes away.
        EditorFileChooser = nullptr;
        TrvActionsResource::SetInstance(nullptr);
    }
    void Type(Trichviewform& form, const QString& text)
    {
        // textCursor returns a copy. Setting it back moves the real caret behind the new text, so
        // a following call continues there.
        QTextCursor c = form.editor->textCursor();
        c.insertText(text);
        form.editor->setTextCursor(c);
    }
    TFakeDesktop desktop;
    TDialogScript dialogs;
    TrvActionsResource resource;
    QTemporaryDir dir;
    QList<TEditorFileRequest> requests;
    QList<TEditorFileReply> replies;
};

TEST_F(RichViewForm, CreatedWithAnEmptyUntitledDocumentAndOneSuffixPerFontAction)
{
    {
        // The inner block destroys this window before the second one is made, while the resource
        // and its actions live on.
        Trichviewform first(nullptr, {});
        EXPECT_EQ(first.windowTitle(), "Untitled.rvf (*) - RVF texteditor");
        EXPECT_FALSE(first.Document()->isModified());
        EXPECT_TRUE(first.FileName().isEmpty());
        EXPECT_EQ(resource.PrintTitle(), "Untitled.rvf");
    }
    // The second window meets actions that already carry their suffix. Adding it once per window
    // would give "Lettertype... (Standard) (Standard)".
    Trichviewform second(nullptr, {});
    EXPECT_EQ(resource.Action("TrvActionFonts")->text(), "Lettertype... (Standard)");
    EXPECT_EQ(resource.Action("TrvActionFontEx")->text(), "&Font... (Advanced)");
    QStringList menus;
    for (QAction* a : second.MainMenu1->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"Bestand", "Wijzig", "Paragraaf", "Lettertype", "Beeld", "Invoegen", "Tabel"}));
    // The window's own file commands sit on the main bar with the hints.
    QToolButton* open = second.Bars()->Button("TrvActionOpen");
    ASSERT_TRUE(open);
    // The button has to run the window's own action rather than the one of the same name in the
    // shared resource.
    EXPECT_EQ(open->defaultAction(), second.actOpen);
    EXPECT_EQ(second.actOpen->toolTip(), "Open");
    EXPECT_EQ(second.actOpen->statusTip(), "Opent een document van schijf");
    EXPECT_EQ(resource.Action("TrvActionTableCellBottomBorder")->toolTip(), "Rand Onder");
    EXPECT_EQ(resource.Action("TrvActionIndentDec")->statusTip(), "Verkleint inspringen in paragraaf");
}

// The window is 863 pixels wide where the screen has room; on a screen of 800 by 600 it
// fits, frame and title bar included.
TEST_F(RichViewForm, FitsTheScreensAvailableRoom)
{
    Trichviewform window(nullptr, {});
    const QRect room = window.screen()->availableGeometry();
    // On a wide screen the window would fit in any case and the checks below would prove nothing,
    // so the test stops here.
    ASSERT_LE(room.width(), 800) << "the test screen is the small one";
    window.show();
    // The window frame is measured after the show events have been handled; before that its size
    // need not include the frame.
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), room.width());
    EXPECT_LE(window.frameGeometry().height(), room.height());
    EXPECT_GE(window.frameGeometry().left(), room.left());
    EXPECT_GE(window.frameGeometry().top(), room.top());
    // The lower limit keeps a window that shrinks far more than needed from passing the checks
    // above.
    EXPECT_GE(window.width(), 700); // as wide as it may be
    KeepPicture(window.grab(), "launcher-rvfeditor-800.png");
}

// Three pairs of name and filter fix the rule: x.RVF with filter 1 gives the own form, y.rtf with
// filter 1 gives RTF, and z.txt with filter 0 gives the own form. So an .rvf name in either case
// wins over the filter, and otherwise the filter decides.
TEST_F(RichViewForm, SaveAsWritesTheOwnFormForRvfNamesAndRtfForTheRtfFilter)
{
    Trichviewform form(nullptr, {});
    Type(form, "een tekst");
    const QString upper = dir.filePath("x.RVF");
    replies << TEditorFileReply{upper, 1}; // the RTF filter, but an ".RVF" name
    ASSERT_TRUE(form.SaveAsClick());
    EXPECT_TRUE(FileBytes(upper).startsWith("PMRT"));
    EXPECT_EQ(form.windowTitle(), "RVF editor  x.RVF");
    EXPECT_FALSE(form.Document()->isModified());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].filters, QStringList({"RichView Format Files (*.rvf)", "Richview Format(*.rtf)"}));
    EXPECT_EQ(requests[0].filterIndex, 0);
    EXPECT_EQ(requests[0].defaultSuffix, "rvf");

    const QString rtf = dir.filePath("y.rtf");
    replies << TEditorFileReply{rtf, 1};
    ASSERT_TRUE(form.SaveAsClick());
    EXPECT_TRUE(FileBytes(rtf).startsWith("{\\rtf"));
    // A later plain save keeps writing RTF.
    Type(form, " meer");
    // SaveClick has to remember both name and form from the last save under a name. No reply is
    // queued, so asking again would end as a cancel.
    ASSERT_TRUE(form.SaveClick());
    EXPECT_TRUE(FileBytes(rtf).startsWith("{\\rtf"));
    EXPECT_TRUE(FileBytes(rtf).contains("meer"));
    EXPECT_EQ(requests.size(), 2) << "a plain save asks no name";

    // Another name with the own filter is the own form (the filter decides).
    const QString other = dir.filePath("z.txt");
    replies << TEditorFileReply{other, 0};
    ASSERT_TRUE(form.SaveAsClick());
    EXPECT_TRUE(FileBytes(other).startsWith("PMRT"));
    // Cancel: nothing written, nothing changed.
    Type(form, "!");
    // The queue is empty here, so the chooser returns its default reply. The name stays that of
    // the last successful save, and the document stays modified.
    EXPECT_FALSE(form.SaveAsClick());
    EXPECT_TRUE(form.Document()->isModified());
    EXPECT_EQ(form.FileName(), other);
}

TEST_F(RichViewForm, NewOnAModifiedDocumentAsksAndCancelKeepsEverything)
{
    Trichviewform form(nullptr, {});
    Type(form, "bewaard");
    const QString name = dir.filePath("a.rvf");
    replies << TEditorFileReply{name, 0};
    ASSERT_TRUE(form.SaveAsClick());
    Type(form, " en gewijzigd");

    // Answers are queued before the command, because NewClick shows its question and returns
    // within the one call.
    dialogs.answer(mrCancel);
    EXPECT_FALSE(form.NewClick());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Save file now?");
    EXPECT_EQ(dialogs.last().title, "File was modified");
    EXPECT_EQ(dialogs.last().type, mtConfirmation);
    EXPECT_EQ(form.Document()->toPlainText(), "bewaard en gewijzigd");
    EXPECT_EQ(form.FileName(), name);

    // Yes saves first and goes on only when the save went through.
    dialogs.answer(mrYes);
    EXPECT_TRUE(form.NewClick());
    EXPECT_TRUE(FileBytes(name).startsWith("PMRT"));
    // The bytes are loaded into a separate document, because the form's own one is empty by now.
    // This proves that the changed text was saved before it was cleared.
    TRichDocument saved;
    ASSERT_EQ(LoadRichDocument(saved, FileBytes(name)), TRichLoadResult::Ok);
    EXPECT_EQ(saved.toPlainText(), "bewaard en gewijzigd");
    EXPECT_TRUE(form.Document()->isEmpty());
    EXPECT_TRUE(form.FileName().isEmpty());
    EXPECT_EQ(form.windowTitle(), "RVF editor  untitled");

    // No: on without saving.
    Type(form, "weg");
    // The new document has no name, so saving it would need the chooser; with No the command goes
    // on without one.
    dialogs.answer(mrNo);
    EXPECT_TRUE(form.NewClick());
    EXPECT_TRUE(form.Document()->isEmpty());
}

TEST_F(RichViewForm, ClosingAModifiedDocumentAsksAndCancelKeepsTheWindowOpen)
{
    Trichviewform form(nullptr, {});
    // Visibility is what the test judges, so the window must be shown first; a refused close
    // leaves it visible.
    form.show();
    QApplication::processEvents();
    Type(form, "niet kwijtraken");
    dialogs.answer(mrCancel);
    form.actExit->trigger();
    QApplication::processEvents();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Document()->toPlainText(), "niet kwijtraken");
    // Esc asks the same.
    dialogs.answer(mrNo);
    // The key goes to the editor, which has the caret, and still has to close the window. The
    // count of 2 shows that this way out asks the question as well.
    QTest::keyClick(form.editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(RichViewForm, SavingIntoAFolderThatCannotBeWrittenShowsTheMessageAndStaysModified)
{
    Trichviewform form(nullptr, {});
    Type(form, "eerste versie");
    const QString folder = dir.filePath("alleenlezen");
    QDir().mkpath(folder);
    const QString name = QDir(folder).filePath("b.rvf");
    replies << TEditorFileReply{name, 0};
    ASSERT_TRUE(form.SaveAsClick());
    // The bytes of the good save are kept to show that a failed one leaves the old file whole.
    const QByteArray before = FileBytes(name);
    // The document must grow past the 64 bytes allowed below, or the save would succeed for a user
    // who may write into the folder anyway.
    Type(form, " met veel meer tekst erachter zodat het bestand groter wordt dan de grens");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        TFileSizeLimit full(64); // root may write into any folder: the disk is full for it
        // The limit ends with its block, so it does not touch the files handled afterwards.
        EXPECT_FALSE(form.SaveClick());
    }
    // Write access is given back so that the temporary folder can be emptied at the end. The
    // second attempt below therefore fails on the size limit alone.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Het bestand " + QDir::toNativeSeparators(name) + " kan niet worden bewaard.");
    EXPECT_EQ(FileBytes(name), before);
    EXPECT_TRUE(form.Document()->isModified());
    // Hidden files are listed too, since a temporary file may have a hidden name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"b.rvf"})) << "no temporary file left";

    // Save-if-needed does not go on after the failed save.
    dialogs.answer(mrYes);
    {
        TFileSizeLimit full(64);
        EXPECT_FALSE(form.NewClick());
    }
    EXPECT_FALSE(form.Document()->isEmpty());
}

TEST_F(RichViewForm, OpenShowsQuestionCellsInEditingModeAndTheFirstArgumentOpensItsFile)
{
    TRichDocument source;
    QTextCursor c(&source);
    c.insertText("Vraag");
    // The new block puts the table in a paragraph of its own below the heading text.
    c.insertBlock();
    QTextTable* t = RichEdit::InsertTable(c, 1, 2);
    TRVTableCellData(t, 0, 0).SetCellOptions(rvcRadio);
    TRVTableCellData(t, 0, 1).SetCellOptions(rvcRadio);
    // Runs after both cells have become radio cells, because it works on the radio cells it finds
    // in the table.
    TRVTableItemInfo(t).EnsureOneRadioSelected();
    // The capitals in the extension serve both ways of opening, through the command and through
    // the first argument.
    const QString name = dir.filePath("Vraag.RVF");
    ASSERT_TRUE(SaveBytesAtomically(name, SaveRichDocument(source)));

    Trichviewform form(nullptr, {});
    replies << TEditorFileReply{name, 0};
    ASSERT_TRUE(form.OpenClick());
    EXPECT_EQ(form.windowTitle(), "RVF editor  Vraag.RVF");
    EXPECT_FALSE(form.Document()->ReadingMode()) << "the marks show the answer key";
    ASSERT_EQ(form.Document()->Tables().size(), 1);
    EXPECT_EQ(TRVTableCellData(form.Document()->Tables()[0], 0, 0).rvcelloptions(), rvcRadio);
    // Loading fills the document, yet must not count as an edit, or closing it at once would ask
    // to save.
    EXPECT_FALSE(form.Document()->isModified());

    // The first argument names it (its extension in any case).
    Trichviewform started(nullptr, {name});
    started.show();
    // The file named by the argument is looked for after the window is shown and its events are
    // handled.
    QApplication::processEvents();
    EXPECT_EQ(started.windowTitle(), "RVF editor  Vraag.RVF");
    EXPECT_EQ(started.FileName(), name);
    EXPECT_TRUE(started.Document()->toPlainText().startsWith("Vraag"));
    started.hide();

    // An argument of another kind is left alone.
    Trichviewform plain(nullptr, {dir.filePath("plan.brv")});
    plain.show();
    QApplication::processEvents();
    EXPECT_TRUE(plain.FileName().isEmpty());
    plain.hide();
}

TEST_F(RichViewForm, FontBoxesApplyANameOrASizeToTheSelectionAlone)
{
    // How the boxes follow the caret and beep is the page editor's test; the
    // window's boxes are the same.
    Trichviewform form(nullptr, {});
    QFontComboBox* fonts = form.Bars()->cmbFont;
    // The first and last font stand for two different names, which takes at least two entries.
    ASSERT_GE(fonts->count(), 2);
    const QString a = fonts->itemText(0), b = fonts->itemText(fonts->count() - 1);
    QTextCursor c(form.Document());
    QTextCharFormat fa;
    fa.setFontFamilies({a});
    fa.setFontPointSize(14);
    c.insertText("eerstetweede", fa);
    QTextCursor word(form.Document());
    word.setPosition(0);
    // Selects positions 0 to 6, the letters "eerste". The rest follows without a blank, so a
    // change applied to the whole word would show up in "tweede".
    word.setPosition(6, QTextCursor::KeepAnchor);
    form.editor->setTextCursor(word);
    form.Bars()->cmbFontSize->setEditText("20");
    // setEditText only fills the box; the click method applies the value to the selection. The
    // font name below goes the same way and must leave the new size in place.
    form.Bars()->Fonts->SizeClick();
    fonts->setEditText(b);
    form.Bars()->Fonts->FontClick();
    QTextCursor probe(form.Document());
    // Position 3 lies inside the selected letters and position 9 inside the others, which keep
    // size 14 and the first font.
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 20);
    EXPECT_EQ(probe.charFormat().fontFamilies().toStringList().value(0), b);
    probe.setPosition(9);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 14);
    EXPECT_EQ(probe.charFormat().fontFamilies().toStringList().value(0), a);
    // No beep means that both typed values were accepted.
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(RichViewForm, Picture)
{
    Trichviewform form(nullptr, {});
    QTextCursor c(form.Document());
    // The text takes its formats from the editor's own sheet, styles 3 and 0, so the picture shows
    // the styles a user would see.
    c.insertText("Opdracht 1", Trichviewform::EditorStyleSheet().TextFormat(3));
    c.insertBlock();
    c.insertText("Kies het goede antwoord:", Trichviewform::EditorStyleSheet().TextFormat(0));
    c.insertBlock();
    QTextTable* t = RichEdit::InsertTable(c, 2, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText("ja");
    t->cellAt(1, 0).firstCursorPosition().insertText("nee");
    // The answers stand in the first column and the radio cells in the second, one for each row.
    TRVTableCellData(t, 0, 1).SetCellOptions(rvcRadio);
    TRVTableCellData(t, 1, 1).SetCellOptions(rvcRadio);
    TRVTableItemInfo(t).EnsureOneRadioSelected();
    form.show();
    QApplication::processEvents();
    // On a narrow screen 16 pixels are kept free: an available width of 800 gives a window of 784,
    // and from 879 on it has its full 863.
    EXPECT_EQ(form.size().width(), std::min(863, form.screen()->availableGeometry().width() - 16));
    KeepPicture(form.grab(), "richviewform.png");
    form.resize(800, 600);
    QApplication::processEvents();
    KeepPicture(form.grab(), "richviewform-800.png");
    form.hide();
}

} // namespace
