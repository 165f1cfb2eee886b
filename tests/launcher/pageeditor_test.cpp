// The page editor of the main window's authoring page: its bars and hints, the
// buttons a narrow screen has no room for, and the font boxes beside the editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextTable>
#include <QToolBar>
#include <QTest>
#include <QToolButton>

#include "formula/dialogs.h"
#include "launcher/editorbars.h"
#include "launcher/editordialogs.h"
#include "launcher/editortools.h"
#include "launcher/guidesettings.h"
#include "launcher/pageeditor.h"
#include "launcher/plan.h"
#include "launcher/programpaths.h"
#include "launcher/rvactions.h"
#include "launcher/starterform.h"
#include "launcher/starterlogic.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "formula/painting.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/pictures.h"

namespace {

// Guide, the launcher folder, the screen width, AuthoringMode and the action resource are shared
// by the process. The fixture sets them up for a test and clears or restores them after it.
class PageEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = Guide;
        Guide = TGuideSettings();
        SetLauncherFolder(dir.path());
        AuthoringMode = false;
        // The instance must be in place before Start builds a form, because the bars take their
        // actions from it.
        TrvActionsResource::SetInstance(&resource);
    }
    void TearDown() override
    {
        // The tests keep their form in a local variable, so it is gone before the actions are
        // withdrawn here.
        TrvActionsResource::SetInstance(nullptr);
        Guide = saved_;
        SetLauncherFolder(QString());
        SetLauncherScreenWidth(0);
        AuthoringMode = false;
    }
    // The screen width is set before the form is built. The form itself gets the same 1000 by 700
    // whatever the width, so hidden buttons follow from the screen and not from the window.
    std::unique_ptr<TstarterForm> Start(int screenWidth)
    {
        SetLauncherScreenWidth(screenWidth);
        // The argument matches the default AuthoringWord, and so the form starts in authoring
        // mode.
        auto form = std::make_unique<TstarterForm>(QStringList{"MARPEL"});
        form->resize(1000, 700);
        form->show();
        QApplication::processEvents();
        return form;
    }
    QTemporaryDir dir;
    TDialogScript dialogs;
    TFakeDesktop desktop;
    TrvActionsResource resource;

private:
    TGuideSettings saved_;
};

TEST_F(PageEditor, BarsHintsAndTheSixteenButtonsOfANarrowScreen)
{
    for (int width : {1024, 800}) {
        SCOPED_TRACE(width);
        auto form = Start(width);
        ASSERT_TRUE(AuthoringMode);
        ASSERT_TRUE(form->PageEditor);
        TEditorBars* bars = form->PageEditor->Bars();
        ASSERT_TRUE(bars);
        EXPECT_TRUE(form->Panel9->isAncestorOf(bars->ToolBar1));
        EXPECT_TRUE(form->Panel9->isAncestorOf(bars->RVRuler1));
        const QList<QToolButton*> narrow = bars->NarrowScreenButtons();
        ASSERT_EQ(narrow.size(), 16);
        // isHidden tells whether a button itself was hidden; one that merely falls outside the bar
        // does not count.
        for (QToolButton* b : narrow)
            EXPECT_EQ(b->isHidden(), width == 800) << b->objectName().toStdString();
        // These two are outside the narrow-screen list and stay at both widths.
        EXPECT_FALSE(bars->Button("TrvActionFontBold")->isHidden());
        EXPECT_FALSE(bars->Button("TrvActionTableDeleteTable")->isHidden());
        // The pack's own buttons with the Dutch hints; decrease indent has a short hint only.
        EXPECT_EQ(bars->Button("TrvActionNew")->defaultAction(), resource.Action("TrvActionNew"));
        EXPECT_EQ(resource.Action("TrvActionNew")->toolTip(), "Nieuw");
        EXPECT_EQ(resource.Action("TrvActionNew")->statusTip(), "Opent een nieuw blanco document");
        EXPECT_EQ(resource.Action("TrvActionIndentDec")->toolTip(), "Inspringen verkleinen");
        EXPECT_TRUE(resource.Action("TrvActionIndentDec")->statusTip().isEmpty());
        EXPECT_EQ(resource.Action("TrvActionFonts")->text(), "Lettertype... (Standard)");
        EXPECT_EQ(resource.ActionAs<TRichColorAction>("TrvActionFontColor")->Caller(),
            bars->Button("TrvActionFontColor"));
        // Building the bars and filling the font boxes must leave a fresh page unmodified.
        EXPECT_FALSE(form->EditorDocument->isModified());
    }
}

TEST_F(PageEditor, FontBoxesFollowTheCaretWithoutChangingThePageAndBeepOnBadInput)
{
    auto form = Start(1024);
    TEditorBars* bars = form->PageEditor->Bars();
    TRichEditor* editor = form->editor;
    TRichDocument* doc = form->EditorDocument.get();
    QFontComboBox* fonts = bars->cmbFont;
    ASSERT_GE(fonts->count(), 2);
    // The families come from the box itself, since installed fonts differ between machines; the
    // names in the inserted text are mere text.
    const QString a = fonts->itemText(0), b = fonts->itemText(1);
    QTextCursor c(doc);
    QTextCharFormat fa, fb;
    fa.setFontFamilies({a});
    fa.setFontPointSize(12);
    fb.setFontFamilies({b});
    fb.setFontPointSize(14);
    c.insertText("Arial twaalf", fa);
    c.insertText("Times veertien", fb);
    // Cleared after the inserts, so the later check concerns the caret moves alone.
    doc->setModified(false);
    QTextCursor at(doc);
    // The first text is 12 characters long, so position 4 lies in the 12-point run and position 18
    // in the 14-point run after it.
    at.setPosition(4);
    editor->setTextCursor(at);
    EXPECT_EQ(fonts->currentText(), a);
    EXPECT_EQ(bars->cmbFontSize->currentText(), "12");
    at.setPosition(18);
    editor->setTextCursor(at);
    EXPECT_EQ(fonts->currentText(), b);
    EXPECT_EQ(bars->cmbFontSize->currentText(), "14");
    EXPECT_FALSE(doc->isModified());

    // A widget has focus only in the active window, and the check on the editor's focus below
    // depends on that.
    QApplication::setActiveWindow(form.get());
    bars->cmbFontSize->setFocus();
    bars->cmbFontSize->setEditText("abc");
    // Called directly, as if the entry had been accepted. Text that is no number gives a beep,
    // stays in the box and sends the focus back to the editor.
    bars->Fonts->SizeClick();
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(bars->cmbFontSize->currentText(), "abc");
    EXPECT_TRUE(editor->hasFocus());
    fonts->setEditText("Onbekend Lettertype");
    bars->Fonts->FontClick();
    // The counter runs on from the first beep, so 2 means one more for the unknown font.
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_FALSE(doc->isModified());
    // A change of the page sets the changed flag.
    QTextCursor more(doc);
    more.insertText("x");
    EXPECT_TRUE(doc->isModified());
}

TEST_F(PageEditor, CtrlClickFollowsWebLinksOnlyAndThePageTakesThePlansColour)
{
    auto form = Start(1024);
    TRichEditor* editor = form->editor;
    QTextCursor c(form->EditorDocument.get());
    // The first link covers positions 0 to 6 and " en " runs to 10, where the second begins; the
    // clicks at 2 and 13 thus fall inside one link each.
    RichEdit::InsertLink(c, "https://example.org/les", "de les");
    c.insertText(" en ");
    RichEdit::InsertLink(c, "file:///etc/passwd", "een bestand");
    // The text must be laid out before caret rectangles can be turned into click points.
    QApplication::processEvents();
    auto clickAt = [&](int position, Qt::KeyboardModifiers keys) {
        QTextCursor at(form->EditorDocument.get());
        at.setPosition(position);
        // Two pixels right of the caret, so the click lands on the character after the position
        // and not on the border between two.
        const QPoint p = editor->cursorRect(at).center() + QPoint(2, 0);
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, keys, p);
    };
    clickAt(2, Qt::NoModifier);
    EXPECT_TRUE(desktop.opened.isEmpty()) << "a plain click edits";
    clickAt(2, Qt::ControlModifier);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl("https://example.org/les"));
    clickAt(13, Qt::ControlModifier);
    EXPECT_EQ(desktop.opened.size(), 1) << "a file is not opened";

    EXPECT_EQ(form->PageEditor->RVStyle1.TextStyles[1].Name, "Heading");
    EXPECT_EQ(form->PageEditor->RVStyle1.ParaStyles.value(1).Name, "Centered");
    // The plan's colour has to arrive in two places, the resource's default colour and the
    // editor's base colour.
    EXPECT_EQ(resource.DefaultColor, ColorFromTColor(CurrentPlan->ItemsColor, Qt::white));
    EXPECT_EQ(editor->palette().color(QPalette::Base), resource.DefaultColor);
}

// Only the link's own text is a link: what is typed after it, on its line or in a new
// paragraph, is ordinary text.
TEST_F(PageEditor, TypingPastALinkIsOrdinaryText)
{
    auto form = Start(1024);
    TRichEditor* editor = form->editor;
    editor->setFocus();
    QTest::keyClicks(editor, "Meer op ");
    // Replaces the running of the dialog, so no window waits for input. The reference cast throws
    // if a different dialog turns up.
    EditorDialogRunner = [](QDialog& d) {
        auto& link = dynamic_cast<THyperlinkDialog&>(d);
        link.text->setText("site");
        link.target->setText("https://www.voorbeeld.nl/");
        return int(QDialog::Accepted);
    };
    resource.Action("TrvActionInsertHyperlink")->ExecuteOn(*editor);
    // The runner is global and would otherwise answer the dialogs of later tests.
    EditorDialogRunner = nullptr;
    QTest::keyClick(editor, Qt::Key_End);
    // The new paragraph is split off directly behind the link, where Qt would carry the link's
    // format along.
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "Volgende");
    QTest::keyClick(editor, Qt::Key_Up);
    QTest::keyClick(editor, Qt::Key_End); // past the link again
    // A typed character normally takes the format of the one before it, here the last letter of
    // the link.
    QTest::keyClicks(editor, " nu");
    const TRichDocument& doc = *form->EditorDocument;
    ASSERT_EQ(doc.toPlainText(), "Meer op site nu\nVolgende");
    // Collects the text of the anchor fragments, so one stray linked space or letter changes the
    // result.
    QString linked;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                linked += it.fragment().text();
                EXPECT_EQ(it.fragment().charFormat().anchorHref(), "https://www.voorbeeld.nl/");
            }
    EXPECT_EQ(linked, "site");
    QTextCursor after(doc.findBlockByNumber(1));
    after.movePosition(QTextCursor::EndOfBlock);
    EXPECT_FALSE(after.charFormat().fontUnderline());
    EXPECT_FALSE(after.charFormat().isAnchor());
    // The block has a character format of its own, used when the paragraph is empty, and it must
    // be free of the link too.
    EXPECT_FALSE(doc.findBlockByNumber(1).charFormat().isAnchor());

    // Inside the link typing still changes the link's text.
    QTextCursor inside(doc.findBlockByNumber(0));
    // "Meer op " takes 8 characters, so 10 is two letters into the link.
    inside.setPosition(10); // "Meer op si|te"
    editor->setTextCursor(inside);
    QTest::keyClicks(editor, "x");
    QTextCursor x(doc.findBlockByNumber(0));
    // A cursor reports the format of the character before it; at 11 that is the x just typed.
    x.setPosition(11);
    EXPECT_TRUE(x.charFormat().isAnchor());
}

// In a table Tab goes to the next cell and Shift+Tab back; elsewhere Tab is a tab.
TEST_F(PageEditor, TabMovesBetweenTableCellsAndIsATabElsewhere)
{
    auto form = Start(1024);
    TRichEditor* editor = form->editor;
    editor->setFocus();
    QTextCursor c(form->EditorDocument.get());
    c.insertText("a");
    QTextTable* table = c.insertTable(2, 2);
    // The merge leaves three cells to visit: the wide one, then the two of the second row.
    table->mergeCells(0, 0, 1, 2); // the first row is one cell
    editor->setTextCursor(table->cellAt(0, 0).firstCursorPosition());
    // Gives column first and row second, the reverse of cellAt: QPoint(0, 1) is the left cell of
    // the second row.
    const auto cellOf = [&] {
        const QTextTableCell cell = table->cellAt(editor->textCursor());
        return QPoint(cell.column(), cell.row());
    };
    // Compared after the moves, to show that Tab put no character in a cell and added no row at
    // the last one.
    const QString before = form->EditorDocument->toPlainText();
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(cellOf(), QPoint(0, 1)); // past the merged place
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(cellOf(), QPoint(1, 1));
    QTest::keyClick(editor, Qt::Key_Tab); // the last cell: it stays
    EXPECT_EQ(cellOf(), QPoint(1, 1));
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cellOf(), QPoint(0, 1));
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cellOf(), QPoint(0, 0));
    EXPECT_EQ(form->EditorDocument->toPlainText(), before);

    QTextCursor outside(form->EditorDocument.get());
    // The document's end lies in the paragraph after the table, outside its cells.
    outside.movePosition(QTextCursor::End);
    editor->setTextCursor(outside);
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_TRUE(form->EditorDocument->toPlainText().endsWith(QLatin1Char('\t')));
}

TEST_F(PageEditor, PictureOfTheAuthoringPage)
{
    // The test has no checks of its own, so without a folder for the picture it is reported as
    // skipped and not as passed.
    if (PictureFolder().isEmpty())
        GTEST_SKIP() << "set PLOTMIRA_PICTURES to a folder to look at the picture";
    auto form = Start(1024);
    QTextCursor c(form->EditorDocument.get());
    c.insertText("Welkom bij de les over lijnen.");
    KeepPicture(form->grab(), "authoring-page.png");
}

} // namespace
