/*
 * Checks the message, text and multi-line input dialogs and the choice of the window they belong
 * to. Dialogs are answered in two ways. A TDialogScript takes the place of the user, hands out
 * queued replies and records each request; without one the real modal loop runs, and a timer set
 * beforehand presses the keys or buttons. That timer must be set before the call that opens the
 * box, because the call doesn't return until the box closes. The answerer, the caption table and
 * the application's display name are shared by the whole program, so tests that change them put
 * them back.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "formula/dialogs.h"

namespace {

// Runs `act` on the modal dialog as soon as the real modal loop shows it.
void WhenModal(std::function<void(QWidget*)> act)
{
    // The timer lives on the heap because this function returns before the dialog is even opened.
    // It polls every 5 ms until a modal widget exists and then removes itself.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before acting: the action can process events, and a timer still running
            // could then fire a second time on the same dialog.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(5);
}

// Keeps the order of the request, so comparing the result also checks the order of the buttons.
QStringList Captions(const TDialogRequest& r)
{
    QStringList c;
    for (const TDialogButtonInfo& b : r.buttons)
        c << b.caption;
    return c;
}

// Compares the whole text, including any "&" for a shortcut key, and gives null when no button
// matches.
QPushButton* ButtonWithText(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST(MessageDialog, TitlesAndDutchCaptionsInSetOrder)
{
    struct Case {
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        QString title;
        QStringList captions;
        int enter, escape;
    };
    // The order in which a set is written doesn't matter: Cancel, No, Yes still shows as Ja, Nee,
    // Annuleer. Enter picks OK or Yes. Escape picks Cancel if there is one, else No, else OK. Sets
    // with none of these have no button for either key and give mrNone.
    const Case cases[] = {
        {mtWarning, {mbOK}, "Waarschuwing", {"OK"}, mrOk, mrOk},
        {mtError, {mbOK, mbCancel}, "Fout", {"OK", "Annuleer"}, mrOk, mrCancel},
        {mtInformation, {mbCancel, mbNo, mbYes}, "Informatie", {"Ja", "Nee", "Annuleer"}, mrYes, mrCancel},
        {mtConfirmation, {mbYes, mbNo}, "Bevestiging", {"Ja", "Nee"}, mrYes, mrNo},
        {mtWarning, {mbAbort, mbRetry, mbIgnore, mbAll}, "Waarschuwing",
            {"Abort", "Opnieuw", "Laat maar", "Alles"}, mrNone, mrNone},
        {mtWarning, {mbNoToAll, mbYesToAll}, "Waarschuwing", {"N&o to All", "Yes to &All"}, mrNone, mrNone},
    };
    for (const Case& c : cases) {
        TDialogScript dialogs;
        // The empty caption makes the title follow from the message type.
        ShowMessageDialog("Tekst", "", c.type, c.buttons, 0);
        ASSERT_EQ(dialogs.shown().size(), 1);
        const TDialogRequest& r = dialogs.last();
        EXPECT_EQ(r.kind, TDialogKind::Message);
        EXPECT_EQ(r.title, c.title);
        EXPECT_EQ(r.text, "Tekst");
        EXPECT_EQ(Captions(r), c.captions) << c.title.toStdString();
        EXPECT_EQ(r.defaultResult, c.enter) << c.captions.join(',').toStdString();
        EXPECT_EQ(r.escapeResult, c.escape) << c.captions.join(',').toStdString();
    }
}

TEST(MessageDialog, ScriptAnswersInOrderAndDefaultsToTheDefaultButton)
{
    TDialogScript dialogs;
    // Two answers for four boxes: the first two calls use them up in order, the last two fall back
    // on the default button, Yes and then OK.
    dialogs.answer(mrNo).answer(mrCancel);
    EXPECT_EQ(ShowMessageDialog("een", "", mtInformation, {mbYes, mbNo, mbCancel}), mrNo);
    EXPECT_EQ(ShowMessageDialog("twee", "", mtInformation, {mbYes, mbNo, mbCancel}), mrCancel);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(ShowMessageDialog("drie", "", mtInformation, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(ShowMessageDialog("vier", "", mtWarning, {mbOK}), mrOk);
    // The record covers scripted and defaulted boxes alike.
    EXPECT_EQ(dialogs.messages(), QStringList({"een", "twee", "drie", "vier"}));
}

TEST(MessageDialog, ScriptsNestAndRestoreThePreviousAnswerer)
{
    TDialogScript outer;
    outer.answer(mrNo);
    {
        // The inner script takes all boxes while it exists, and its end puts the outer one back.
        // The outer's queued mrNo is still unused then and answers the next box.
        TDialogScript inner;
        inner.answer(mrCancel);
        EXPECT_EQ(ShowMessageDialog("binnen", "", mtWarning, {mbYes, mbNo, mbCancel}), mrCancel);
        EXPECT_EQ(outer.shown().size(), 0);
    }
    EXPECT_EQ(ShowMessageDialog("buiten", "", mtWarning, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(outer.messages(), QStringList({"buiten"}));
}

TEST(MessageDialog, CustomTypeHasTheApplicationTitleAndCaptionWins)
{
    TDialogScript dialogs;
    QGuiApplication::setApplicationDisplayName("Plotmira");
    ShowMessageDialog("a", "", mtCustom, {mbOK});
    EXPECT_EQ(dialogs.last().title, "Plotmira");
    ShowMessageDialog("b", "Eigen titel", mtWarning, {mbOK});
    EXPECT_EQ(dialogs.last().title, "Eigen titel");
    // The display name is global to the application; left set, it would show up in later tests.
    QGuiApplication::setApplicationDisplayName(QString());
}

TEST(MessageDialog, BuiltFormIsPlacedAndShowsTheText)
{
    // Building and running are separate steps: the form can be inspected before it is shown, and
    // it remains the caller's to delete after the run.
    QDialog* form = BuildMessageDialog("Het bestand is opgeslagen", "Informatie", mtInformation, {mbOK}, 0, 30, 40);
    EXPECT_EQ(form->windowTitle(), "Informatie");
    EXPECT_EQ(form->pos(), QPoint(30, 40));
    auto* label = form->findChild<QLabel*>("message");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Het bestand is opgeslagen");
    // The script is needed only from here on, since building a form asks for no answer.
    TDialogScript dialogs;
    EXPECT_EQ(RunMessageDialog(form), mrOk);
    EXPECT_EQ(dialogs.messages(), QStringList({"Het bestand is opgeslagen"}));
    delete form;
}

// Without an answerer the real modal box runs: keys, buttons and the close box.
TEST(MessageDialog, RealModalBoxKeysButtonsAndCloseBox)
{
    struct Case {
        const char* what;
        TMsgDlgButtons buttons;
        std::function<void(QWidget*)> act;
        int expected;
    };
    // The key is captured by value, because the returned function runs long after this call has
    // ended.
    auto key = [](Qt::Key k) { return [k](QWidget* w) { QTest::keyClick(w, k); }; };
    // As a user types: each key goes to the widget that has the focus.
    auto keys = [](std::vector<Qt::Key> ks) {
        return [ks](QWidget* w) {
            for (Qt::Key k : ks) {
                // Looked up again for every key, since a Tab moves the focus. When the focus is
                // outside the dialog, the key goes to the dialog itself.
                QWidget* target = QApplication::focusWidget();
                QTest::keyClick(target && w->isAncestorOf(target) ? target : w, k);
            }
        };
    };
    auto click = [](const char* caption) {
        return [caption](QWidget* w) {
            QPushButton* b = ButtonWithText(w, caption);
            ASSERT_NE(b, nullptr) << caption;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    // The close box gives mrCancel even for a Yes/No box, where Esc gives mrNo. Focus starts on
    // the first button and wraps around: with two buttons, two Tabs lead back to Ja. Both the
    // Return key and the keypad's Enter are tried.
    const Case cases[] = {
        {"Nee pressed", {mbYes, mbNo, mbCancel}, click("Nee"), mrNo},
        {"Annuleer pressed", {mbOK, mbCancel}, click("Annuleer"), mrCancel},
        {"Enter with OK", {mbOK, mbCancel}, key(Qt::Key_Return), mrOk},
        {"Enter with Yes", {mbYes, mbNo}, key(Qt::Key_Return), mrYes},
        {"Esc with Cancel", {mbYes, mbNo, mbCancel}, key(Qt::Key_Escape), mrCancel},
        {"Esc with No", {mbYes, mbNo}, key(Qt::Key_Escape), mrNo},
        {"Esc with OK only", {mbOK}, key(Qt::Key_Escape), mrOk},
        {"close box", {mbYes, mbNo}, [](QWidget* w) { w->close(); }, mrCancel},
        // Enter presses the button Tab put the focus on, not the default one.
        {"Tab Enter on Ja/Nee", {mbYes, mbNo}, keys({Qt::Key_Tab, Qt::Key_Return}), mrNo},
        {"Tab Tab Enter on Ja/Nee/Annuleer", {mbYes, mbNo, mbCancel}, keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter}),
            mrCancel},
        {"Tab Enter on OK/Annuleer", {mbOK, mbCancel}, keys({Qt::Key_Tab, Qt::Key_Return}), mrCancel},
        {"Tab Tab Enter back on Ja", {mbYes, mbNo}, keys({Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}), mrYes},
        {"Tab Esc on Ja/Nee", {mbYes, mbNo}, keys({Qt::Key_Tab, Qt::Key_Escape}), mrNo},
    };
    for (const Case& c : cases) {
        // Set anew for every case, as each timer serves one dialog.
        WhenModal(c.act);
        EXPECT_EQ(ShowMessageDialog("Doorgaan?", "", mtInformation, c.buttons), c.expected) << c.what;
    }
}

TEST(MessageDialog, EscWithoutAnEscapeButtonKeepsTheBoxOpen)
{
    // This set has no button that Esc could stand for, so the key must leave the box open; only
    // the click on "Opnieuw" ends the modal loop and gives mrRetry.
    WhenModal([](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(ButtonWithText(w, "Opnieuw"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessageDialog("Fout bij lezen", "", mtError, {mbAbort, mbRetry, mbIgnore}), mrRetry);
}

TEST(InputQueryDialog, RealDialogOkAndEsc)
{
    // Serves as both the proposed text and the result, and changes only when the dialog is
    // confirmed. The later cancelled rounds therefore still find "Anna".
    QString value = "oud";
    WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Naam leerling");
        auto* edit = w->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // The old text is selected when the dialog opens, so typing replaces it instead of adding
        // to it.
        EXPECT_EQ(edit->selectedText(), "oud");
        EXPECT_EQ(edit->maxLength(), 255);
        QTest::keyClicks(edit, "Anna"); // replaces the selected text
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(InputQueryDialog("Naam leerling", "Geef je naam", value));
    EXPECT_EQ(value, "Anna");

    WhenModal([](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(), "Bert");
        // Esc is sent to the edit, which has the focus, and must reach the dialog from there.
        QTest::keyClick(w->findChild<QLineEdit*>(), Qt::Key_Escape);
    });
    EXPECT_FALSE(InputQueryDialog("Naam leerling", "Geef je naam", value));
    EXPECT_EQ(value, "Anna");

    WhenModal([](QWidget* w) { w->close(); });
    EXPECT_FALSE(InputQueryDialog("Naam leerling", "Geef je naam", value));
    EXPECT_EQ(value, "Anna");

    // Tab to "Annuleer" and Enter cancels, typed text or not.
    WhenModal([](QWidget* w) {
        QTest::keyClicks(w->findChild<QLineEdit*>(), "Cor");
        // From the edit the first Tab reaches "OK" and the second "Annuleer", so the keys go to
        // whichever widget has the focus at that moment.
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return})
            QTest::keyClick(QApplication::focusWidget(), k);
    });
    EXPECT_FALSE(InputQueryDialog("Naam leerling", "Geef je naam", value));
    EXPECT_EQ(value, "Anna");
}

TEST(InputQueryDialog, ScriptedAnswersAndRecord)
{
    TDialogScript dialogs;
    // One text and one cancel are queued for three calls; the third finds the queue empty.
    dialogs.answerText("3").cancel();
    QString width = "1";
    EXPECT_TRUE(InputQueryDialog("Geef lijndikte assen", "Lijndikte", width));
    EXPECT_EQ(width, "3");
    EXPECT_FALSE(InputQueryDialog("Geef lijndikte assen", "Lijndikte", width));
    EXPECT_EQ(width, "3");
    // An empty queue presses OK and keeps the text.
    EXPECT_TRUE(InputQueryDialog("Geef lijndikte assen", "Lijndikte", width));
    EXPECT_EQ(width, "3");
    ASSERT_EQ(dialogs.shown().size(), 3);
    // The second request, the cancelled one. Its value is the text offered at opening, "3" from
    // the first call, not an answer.
    const TDialogRequest& r = dialogs.shown()[1];
    EXPECT_EQ(r.kind, TDialogKind::InputQuery);
    EXPECT_EQ(r.title, "Geef lijndikte assen");
    EXPECT_EQ(r.text, "Lijndikte");
    EXPECT_EQ(r.value, "3");
    EXPECT_EQ(Captions(r), QStringList({"OK", "Annuleer"}));
    // The answer passes through the edit, so the 255-character limit holds.
    dialogs.answerText(QString(300, 'a'));
    // Of the 300 characters offered, the edit keeps the first 255.
    EXPECT_TRUE(InputQueryDialog("t", "p", width));
    EXPECT_EQ(width.size(), 255);
}

TEST(InputLinesDialog, LinesOnOkOnlyAndEmptyMemoGivesNoLines)
{
    QStringList lines = {"eerste", "tweede"};
    WhenModal([](QWidget* w) {
        auto* memo = w->findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memo->toPlainText(), "eerste\ntweede");
        EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        memo->clear();
        QTest::mouseClick(ButtonWithText(w, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(InputLinesDialog("Geef tekst", "Tekstinvoer", lines));
    // A cleared memo has to give an empty list, not a list with one empty line.
    EXPECT_TRUE(lines.isEmpty());

    lines = {"blijft"};
    WhenModal([](QWidget* w) {
        w->findChild<QPlainTextEdit*>()->setPlainText("weg");
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputLinesDialog("Geef tekst", "Tekstinvoer", lines));
    EXPECT_EQ(lines, QStringList({"blijft"}));

    TDialogScript dialogs;
    // An empty line between others is kept, unlike an empty memo as a whole.
    dialogs.answerLines({"a", "", "b"});
    EXPECT_TRUE(InputLinesDialog("Geef tekst", "Tekstinvoer", lines));
    EXPECT_EQ(lines, QStringList({"a", "", "b"}));
    EXPECT_EQ(dialogs.last().kind, TDialogKind::InputLines);
    // The request holds the lines that were offered, while the caller's list already holds the
    // answer.
    EXPECT_EQ(dialogs.last().lines, QStringList({"blijft"}));
}

TEST(InputDialogs, SizedInDialogUnitsOfTheFont)
{
    QPoint avg;
    // A horizontal dialog unit is a quarter of the average character width, a vertical one an
    // eighth of the height. With characters of 8 by 16 the query dialog of 180 by 63 units becomes
    // 360 by 126 pixels, the lines dialog 360 by 226, and the OK button stands at (76, 82).
    GetAverageCharSize(QApplication::font(), avg);
    ASSERT_GT(avg.x(), 0);
    ASSERT_GT(avg.y(), 0);
    QSize query, lines;
    QPoint okPos;
    {
        // Here only for its scope: its end puts the earlier answerer back, so the functions below,
        // which refer to local variables, don't stay in use after the test.
        TDialogScript dialogs;
        SetDialogAnswerer([&](const TDialogRequest& r) {
            // Measured inside the answerer, where the dialog is known to exist; cancelling then
            // ends it without a result.
            query = r.dialog->size();
            okPos = ButtonWithText(r.dialog, "OK")->pos();
            return TDialogReply{mrCancel, {}, {}};
        });
        QString v;
        InputQueryDialog("t", "p", v);
        SetDialogAnswerer([&](const TDialogRequest& r) {
            lines = r.dialog->size();
            return TDialogReply{mrCancel, {}, {}};
        });
        QStringList l;
        InputLinesDialog("t", "p", l);
    }
    EXPECT_EQ(query, QSize(qRound(180 * avg.x() / 4.0), qRound(63 * avg.y() / 8.0)));
    EXPECT_EQ(lines, QSize(qRound(180 * avg.x() / 4.0), qRound(113 * avg.y() / 8.0)));
    EXPECT_EQ(okPos, QPoint(qRound(38 * avg.x() / 4.0), qRound(41 * avg.y() / 8.0)));
}

} // namespace

// A short message keeps its whole title: the box is as wide as the title beside the
// title bar's buttons (in both programs' caption tables).
TEST(MessageDialog, ShortMessagesKeepTheirWholeTitle)
{
    // Measures with the font the style uses for title bars, in bold, as a title takes more room in
    // bold than in the message font.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    const QFontMetrics title(bold);
    // A window manager's title bar: the window's icon, three buttons, the margins
    // (measured under openbox: "Waarschuwing" was cut off below that).
    const int buttons = 5 * title.height();
    const struct {
        const char* text;
        const char* caption;
        TMsgDlgType type;
        const char* title;
    } cases[] = {
        {"Geen oplossing.", "", mtWarning, "Waarschuwing"},
        {"Fout bij laden", "", mtWarning, "Waarschuwing"},
        {"Nee", "", mtConfirmation, "Bevestiging"},
        {"OK", "Toelichting op LP-probleem", mtInformation, "Toelichting op LP-probleem"},
    };
    // Both caption tables are tried, because the required width depends on the title that each one
    // supplies.
    for (TDialogCaptions table : {TDialogCaptions::Graphing, TDialogCaptions::Launcher}) {
        UseDialogCaptions(table);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            TDialogScript script;
            // First checks which title the program chooses for the box; the form built next gets
            // that title directly, so that its width can be measured.
            ShowMessageDialog(QString::fromUtf8(c.text), QString::fromUtf8(c.caption), c.type, {mbOK});
            ASSERT_EQ(script.last().title, QString::fromUtf8(c.title));
            QDialog* form = BuildMessageDialog(QString::fromUtf8(c.text), QString::fromUtf8(c.title), c.type,
                {mbOK}, 0, -1, -1);
            EXPECT_GE(form->width(), title.horizontalAdvance(QString::fromUtf8(c.title)) + buttons);
            delete form;
        }
    }
    // The chosen table holds for the whole program, and the other tests count on this one.
    UseDialogCaptions(TDialogCaptions::Graphing);
}

// A box belongs to the window the user works in: the modal dialog in front, else the
// active window, else a shown stay-on-top window before the others.
TEST(DialogOwner, TheActiveWindowThenTheTopmost)
{
    QWidget plain, onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    plain.show();
    onTop.show();
    plain.activateWindow();
    // Activation is handled by the window system and takes time; without the wait DialogOwner
    // could still see no active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plain));
    EXPECT_EQ(DialogOwner(), &plain);
    // The window passed in is left out of the choice, so the stay-on-top window comes next. Once
    // hidden, it no longer qualifies.
    EXPECT_EQ(DialogOwner(&plain), &onTop);
    onTop.hide();
    EXPECT_NE(DialogOwner(&plain), &onTop);
}

// A parentless box opened while a stay-on-top window is shown goes above it and is
// transient for the active window.
TEST(DialogOwner, RealBoxAboveAStayOnTopWindow)
{
    QWidget main, onTop(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    main.show();
    onTop.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    bool above = false;
    QWindow* owner = nullptr;
    // Fires as soon as the box's modal loop handles events. Capturing by reference works because
    // ShowMessageDialog doesn't return before the box is closed, so the locals still exist.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // Read from the native window, since that is what the window manager stacks. Without the
        // same flag the box could open underneath the stay-on-top window.
        above = box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        owner = box->windowHandle()->transientParent();
        QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessageDialog(QStringLiteral("Gebied te klein. Kan niet zoomen"), QString(), mtWarning, {mbOK}), mrOk);
    EXPECT_TRUE(above);
    EXPECT_EQ(owner, main.windowHandle());

    // Without a stay-on-top window shown the box is an ordinary one.
    onTop.hide();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        above = box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
        // Closes the box without a button; only the flag matters in this half, so the result is
        // ignored.
        box->reject();
    });
    ShowMessageDialog(QStringLiteral("Geen oplossing."), QString(), mtWarning, {mbOK});
    EXPECT_FALSE(above);
}
