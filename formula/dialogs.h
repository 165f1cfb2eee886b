#pragma once
// The program's Dutch message box and its two free-text input dialogs.
//
// Test seam (every window's tests use it)
// ---------------------------------------
// Every dialog of this module passes through one answerer before it would run
// modally. Without an answerer the real modal dialog is shown. With one, the
// dialog is still built (title, buttons and captions exactly as the user would
// see them) but never shown; the answerer is handed a TDialogRequest and returns
// the TDialogReply the user would have given.
//
// The easy way in a test is TDialogScript, which installs itself for its scope,
// records every dialog and answers from a queue:
//
//     TDialogScript dialogs;                 // installed until the end of the scope
//     dialogs.answer(mrNo);                  // next message box: press "Nee"
//     dialogs.answerText("12");              // next input query: type "12", press OK
//     window.doSomething();
//     EXPECT_EQ(dialogs.shown().size(), 2);
//     EXPECT_EQ(dialogs.last().text, "Kies h <> 0");
//
// With an empty queue TDialogScript presses the dialog's default button (OK,
// else Yes; OK with the text unchanged for the input dialogs), so a test that
// only wants to see which messages appeared needs no answers.
// A custom answerer can be installed with SetDialogAnswerer (it returns the
// previous one, to be restored).
#include <functional>
#include <initializer_list>

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDialog;
class QFont;
class QWidget;

enum TMsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// The buttons, in the order in which they appear on the box.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };

class TMsgDlgButtons {
public:
    constexpr TMsgDlgButtons() = default;
    constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
    {
        for (TMsgDlgBtn b : buttons)
            m_bits |= 1u << b;
    }
    constexpr bool contains(TMsgDlgBtn b) const { return (m_bits >> b) & 1u; }
    constexpr bool isEmpty() const { return m_bits == 0; }

private:
    unsigned m_bits = 0;
};

// Modal results; the numbers are those the callers compare with.
enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10
};

enum class TDialogKind { Message, InputQuery, InputLines };

struct TDialogButtonInfo {
    QString caption; // as shown, e.g. "Ja", "Annuleer"
    int result;      // the modal result it gives
};

struct TDialogRequest {
    TDialogKind kind = TDialogKind::Message;
    TMsgDlgType type = mtCustom;    // message boxes only
    QString title;                  // the window title as shown
    QString text;                   // the message, or the prompt of an input dialog
    QList<TDialogButtonInfo> buttons;
    int defaultResult = mrNone;     // what Enter gives
    int escapeResult = mrNone;      // what Esc gives (mrNone: Esc does nothing)
    QString value;                  // InputQuery: the start text
    QStringList lines;              // InputLines: the start lines
    QDialog* dialog = nullptr;      // the built form, not shown; valid during the call only
};

struct TDialogReply {
    int result = mrNone;  // the modal result (mrOk, mrNo, ...); mrCancel also for the close box
    QString value;        // InputQuery with mrOk: the typed text
    QStringList lines;    // InputLines with mrOk: the memo's lines
};

using TDialogAnswerer = std::function<TDialogReply(const TDialogRequest&)>;

// Installs an answerer (an empty one restores the real modal dialogs); returns the previous one.
TDialogAnswerer SetDialogAnswerer(TDialogAnswerer answerer);

// Scoped scripted answers for tests; see the top of this file.
class TDialogScript {
public:
    TDialogScript();
    ~TDialogScript();
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    TDialogScript& answer(int modalResult);               // message box: press that button
    TDialogScript& answerText(const QString& value);      // input query: OK with this text
    TDialogScript& answerLines(const QStringList& lines); // input lines: OK with these lines
    TDialogScript& cancel();                              // input dialog: Cancel

    const QList<TDialogRequest>& shown() const { return m_shown; } // their `dialog` is gone
    const TDialogRequest& last() const { return m_shown.last(); }
    QStringList messages() const; // the texts of all dialogs shown, in order
    int pending() const { return int(m_queue.size()); }

private:
    TDialogReply reply(const TDialogRequest& request);
    QList<TDialogRequest> m_shown;
    QList<TDialogReply> m_queue;
    TDialogAnswerer m_previous;
};

// The two programs caption their boxes differently: the launcher also turns "Abort"
// into "Annuleer", keeps the platform's "&All" and leaves a custom box untitled.
// Each main chooses its table before the first dialog; the graphing one is the default.
enum class TDialogCaptions { Graphing, Launcher };
void UseDialogCaptions(TDialogCaptions table);
TDialogCaptions DialogCaptions();

// Shows the message box modally and returns the modal result of the button pressed.
// The title follows the type ("Waarschuwing", "Fout", "Informatie", "Bevestiging");
// a custom box has the application's title. A non-empty caption replaces it.
int ShowMessageDialog(const QString& msg, const QString& caption, TMsgDlgType type,
    TMsgDlgButtons buttons, int helpContext = 0);

// The message box, not shown; the caller runs it with RunMessageDialog (so that
// tests can answer it) and deletes it. Left/Top >= 0 place its edges there,
// otherwise it is centred on the screen.
QDialog* BuildMessageDialog(const QString& msg, const QString& title, TMsgDlgType type,
    TMsgDlgButtons buttons, int helpContext, int left, int top);

// Runs a form made by BuildMessageDialog through the answerer or modally.
int RunMessageDialog(QDialog* form);

// True and the edited value on OK; false and value unchanged otherwise.
bool InputQueryDialog(const QString& caption, const QString& prompt, QString& value);
// True on OK, and lines then holds the memo's lines; false leaves lines unchanged.
bool InputLinesDialog(const QString& caption, const QString& prompt, QStringList& lines);

// The rules every dialog of both programs follows, installed once by each main
// (and by the tests' main) on the application:
// - Enter presses the push button that has the focus; with the focus elsewhere, a
//   widget that gives Enter a meaning of its own (the formula editor, a grid, a
//   number field that applies on Enter) keeps it, and otherwise the dialog's default
//   button takes it: the one the dialog marked as default, else its "OK" button.
// - Esc is the dialog's Cancel (the platform's reject).
// - A dialog or box opens above the window the user works in (see DialogOwner), and
//   above the program's stay-on-top windows while one of them is shown.
void InstallDialogRules();

// The window a dialog that opens now belongs to: the modal dialog in front, else the
// active window, else the topmost visible window of the program (a stay-on-top one
// first). `except` (the dialog itself) is never the answer; may be null.
QWidget* DialogOwner(const QWidget* except = nullptr);

// x: the average width of the 52 letters A..Z, a..z in the font (total / 52); y: their height.
void GetAverageCharSize(const QFont& font, QPoint& size);
