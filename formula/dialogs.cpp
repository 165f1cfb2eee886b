/*
 * Builds the message box and the two input dialogs, and steers Enter, Esc and window order for the
 * application's dialogs. A builder makes the widgets and fills a TDialogRequest that describes
 * them; the form then either runs modally or goes, unshown, to the installed answerer, and the
 * caller reads the result and deletes the form. The answerer and the caption table are shared
 * state of the module, and captions are read while a form is being built, so the table must be
 * chosen before that. Separately, an event filter on the application marks a dialog's buttons when
 * it is first shown and later turns key presses into clicks on them.
 */
#include "formula/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDebug>

#include "formula/helppages.h"

namespace {

// Empty means that dialogs run modally; RunProgramDialog tests this before each run.
TDialogAnswerer g_answerer;

// One row of the button table. BuildMessageDialog walks the table and not the caller's set, so the
// row order is the order on the box: a set written as {mbCancel, mbYes} still shows "Ja" before
// "Annuleer".
struct TButtonDef {
    TMsgDlgBtn button;
    const char* caption;
    // The number given to done() on a click; mrNone for the help button, which leaves the box
    // open.
    int result;
};

// The platform's captions translated to Dutch where the program translates them;
// "OK", "&Help" and the "to all" captions stay as they are.
constexpr TButtonDef ButtonDefs[] = {
    {mbYes, "Ja", mrYes},
    {mbNo, "Nee", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Annuleer", mrCancel},
    {mbAbort, "Abort", mrAbort},
    {mbRetry, "Opnieuw", mrRetry},
    {mbIgnore, "Laat maar", mrIgnore},
    {mbAll, "Alles", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},
};

// Read when a title or button text is made, so a box that is already built keeps its old captions
// after a change.
TDialogCaptions g_captions = TDialogCaptions::Graphing;

// The caption a button shows under the chosen table.
QString ButtonCaption(const TButtonDef& def)
{
    // The launcher differs in two captions; its other buttons fall through to the shared table.
    if (g_captions == TDialogCaptions::Launcher) {
        if (def.button == mbAbort)
            return QStringLiteral("Annuleer");
        if (def.button == mbAll)
            return QStringLiteral("&All");
    }
    return QString::fromLatin1(def.caption);
}

QString TitleForType(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Waarschuwing");
    case mtError: return QStringLiteral("Fout");
    case mtInformation: return QStringLiteral("Informatie");
    case mtConfirmation: return QStringLiteral("Bevestiging");
    case mtCustom: break;
    }
    // The empty title survives BuildMessageDialog too, because that asks again with mtCustom and
    // gets the same answer.
    if (g_captions == TDialogCaptions::Launcher)
        return QString();
    QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

// Sets has to false for a custom box; the pixmap returned then is a mere filler that the caller
// must not show.
QStyle::StandardPixmap IconForType(TMsgDlgType type, bool& has)
{
    has = true;
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case mtCustom: break;
    }
    has = false;
    return QStyle::SP_MessageBoxInformation;
}

// The width a window needs for its whole title beside the title bar's buttons, so
// that a short message does not cut its title off.
int TitleWidth(const QWidget* w)
{
    // Window managers draw titles in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    // The larger of the two heights, in case the style's title bar is lower than the bold text.
    // With a bar of 20 pixels the title gets 5 * 20 + 24 = 124 pixels on top of its text.
    const int bar = std::max(w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), fm.height());
    // Room for the window's icon, up to three title bar buttons and the margins.
    return fm.horizontalAdvance(w->windowTitle()) + 5 * bar + 24;
}

// Uses the widget's present width and height, so the size must be final before the call. Without a
// screen the position stays as it was.
void CentreOnScreen(QWidget* w)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out panels and task bars where the platform reports them.
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

// Common to the three dialogs: what the answerer needs to know, the results of
// Enter and Esc, and a close box that answers Cancel.
class TProgramDialog : public QDialog {
public:
    explicit TProgramDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    // Filled by the builders. The Esc handling below reads escapeResult from it, and
    // RunProgramDialog hands a copy to the answerer.
    TDialogRequest request;

    // QDialog's own reject would end with 0, which is mrNone here; callers expect mrCancel (2).
    void reject() override { done(mrCancel); } // close box

protected:
    // Plain Esc ends with the request's escape result. With mrNone the key is still accepted, so
    // it neither closes the box nor reaches QDialog, which would call reject.
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            if (request.escapeResult != mrNone)
                done(request.escapeResult);
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// BuildInputForm sets exactly one of the two pointers and the other stays null. Both widgets are
// children of the form and go with it.
class TInputForm : public TProgramDialog {
public:
    QLineEdit* edit = nullptr;
    QPlainTextEdit* memo = nullptr;
};

// a * b / c rounded to the nearest whole number; the product is taken in double, so it cannot
// overflow an int. 50 * 7 / 4 = 87.5 gives 88. c must not be 0.
int MulDivRound(int a, int b, int c)
{
    return qRound(double(a) * b / c);
}

// An empty memo gives no lines at all, "a\nb\n" gives two, and a lone line break gives one empty
// line.
QStringList MemoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line break does not start another line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Lays the form out in units of a quarter of the average letter width and an eighth of the font
// height, so it grows with the font. With letters of 7 by 16 pixels the single-line form is 180 *
// 7 / 4 = 315 wide and 63 * 16 / 8 = 126 high. The form has no parent; the caller deletes it.
TInputForm* BuildInputForm(const QString& caption, const QString& prompt, bool multiLine)
{
    auto* form = new TInputForm;
    form->setWindowTitle(caption);
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Must come before the measuring below, which takes the form's own font.
    form->setFont(QApplication::font());
    QPoint avg;
    GetAverageCharSize(form->font(), avg);
    auto hx = [&](int units) { return MulDivRound(units, avg.x(), 4); };
    auto vy = [&](int units) { return MulDivRound(units, avg.y(), 8); };

    form->setFixedSize(hx(180), vy(multiLine ? 113 : 63));

    auto* label = new QLabel(prompt, form);
    label->move(hx(8), vy(8));
    label->adjustSize();

    QWidget* input;
    if (multiLine) {
        form->memo = new QPlainTextEdit(form);
        form->memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        form->memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        form->memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The height of 80 is in pixels; the other measures here are scaled units.
        form->memo->setGeometry(label->x(), vy(19), hx(164), 80);
        // At most 255 characters, as the single-line edit.
        QPlainTextEdit* memo = form->memo;
        // Setting the shortened text fires textChanged again; that nested call finds 255
        // characters and stops, so the recursion ends after one level.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
            const QString text = memo->toPlainText();
            if (text.size() > 255) {
                QTextCursor c = memo->textCursor();
                // Replacing the text resets the cursor, so its place is kept first, cut to the new
                // end: a cursor at 300 comes back at 255.
                const int pos = std::min<int>(c.position(), 255);
                memo->setPlainText(text.left(255));
                c = memo->textCursor();
                c.setPosition(pos);
                memo->setTextCursor(c);
            }
        });
        input = memo;
    } else {
        form->edit = new QLineEdit(form);
        form->edit->setMaxLength(255);
        form->edit->setGeometry(label->x(), vy(19), hx(164), form->edit->sizeHint().height());
        input = form->edit;
    }

    const int buttonTop = vy(multiLine ? 91 : 41);
    auto* ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setGeometry(hx(38), buttonTop, hx(50), vy(14));
    ok->setAutoDefault(true);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, form, [form] { form->done(mrOk); });
    auto* cancel = new QPushButton(QStringLiteral("Annuleer"), form);
    cancel->setGeometry(hx(92), buttonTop, hx(50), vy(14));
    cancel->setAutoDefault(true);
    QObject::connect(cancel, &QPushButton::clicked, form, [form] { form->done(mrCancel); });

    input->setFocus();
    CentreOnScreen(form);

    // The start text or lines are missing here, since the caller fills the input first and then
    // copies them into the request.
    TDialogRequest& r = form->request;
    r.kind = multiLine ? TDialogKind::InputLines : TDialogKind::InputQuery;
    r.title = caption;
    r.text = prompt;
    r.buttons = {{QStringLiteral("OK"), mrOk}, {QStringLiteral("Annuleer"), mrCancel}};
    r.defaultResult = mrOk;
    r.escapeResult = mrCancel;
    return form;
}

// Runs a built dialog: through the answerer when one is installed (after putting
// the answered text into the form, so that it is read back as typed), else modally.
int RunProgramDialog(TProgramDialog* form)
{
    if (!g_answerer)
        return form->exec();
    // A copy, so that the pointer to the form is seen by the answerer and does not stay behind in
    // the form's own request.
    TDialogRequest request = form->request;
    request.dialog = form;
    const TDialogReply reply = g_answerer(request);
    // Other results leave the input untouched. The answered text goes through the real widgets, so
    // the limit of 255 characters applies to it as to typed text.
    if (reply.result == mrOk) {
        if (auto* input = dynamic_cast<TInputForm*>(form)) {
            if (input->edit)
                input->edit->setText(reply.value);
            if (input->memo)
                input->memo->setPlainText(reply.lines.join(QLatin1Char('\n')));
        }
    }
    // The form was never run, so its own result() says nothing; callers must use this return
    // value.
    return reply.result;
}

// Marks on a dialog's buttons, set when the dialog is first shown: its default button
// is kept apart from the platform's own, which moves to whichever auto-default button
// had the focus last.
const char* const DefaultMark = "dialogDefaultButton";
const char* const CancelMark = "dialogCancelButton";
// Keeps a dialog that is hidden and shown again from being marked anew, when the platform's
// default may already have moved to another button.
const char* const RulesApplied = "dialogRulesApplied";

// The search goes through all descendants, including those of child windows; comparing window()
// drops the buttons that belong to another dialog.
QList<QPushButton*> OwnButtons(QDialog* dialog)
{
    QList<QPushButton*> own;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->window() == dialog)
            own.append(b);
    return own;
}

// Compares without the mnemonic sign and ignoring case, so "&Cancel" matches "Cancel".
bool CaptionIs(const QPushButton* b, std::initializer_list<const char*> captions)
{
    const QString text = b->text().remove(QLatin1Char('&'));
    for (const char* c : captions)
        if (text.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The default button as the dialog was first shown, and its cancel button
// ("Annuleren"), which Esc stands for.
void MarkButtons(QDialog* dialog)
{
    const QList<QPushButton*> buttons = OwnButtons(dialog);
    QPushButton* chosen = nullptr;
    QPushButton* cancel = nullptr;
    for (QPushButton* b : buttons)
        if (b->isDefault() && !chosen)
            chosen = b;
    // A second pass, because a button set as default must win over an "OK" that stands before it.
    // "OK" counts when the first pass found nothing.
    for (QPushButton* b : buttons) {
        if (!chosen && CaptionIs(b, {"OK"}))
            chosen = b;
        if (!cancel && CaptionIs(b, {"Annuleren", "Annuleer", "Cancel"}))
            cancel = b;
    }
    if (chosen) {
        chosen->setDefault(true);
        chosen->setProperty(DefaultMark, true);
    }
    // The message boxes answer Esc with their own escape result.
    if (cancel && !dynamic_cast<TProgramDialog*>(dialog))
        cancel->setProperty(CancelMark, true);
}

// A button without the property reads as false; null when no button carries the mark.
QPushButton* MarkedButton(QDialog* dialog, const char* mark)
{
    for (QPushButton* b : OwnButtons(dialog))
        if (b->property(mark).toBool())
            return b;
    return nullptr;
}

// The dialog about to open is passed as the exception, so that its own flag does not count as a
// reason to stay on top.
bool StayOnTopWindowShown(const QWidget* except)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

// A dialog about to appear: its default button, and the window it opens over.
void DialogShowing(QDialog* dialog)
{
    if (!dialog->property(RulesApplied).toBool()) {
        dialog->setProperty(RulesApplied, true);
        MarkButtons(dialog);
    }
    // Both the transient parent and the stay-on-top flag are set on the native window; without one
    // there is nothing to do.
    QWindow* handle = dialog->windowHandle();
    if (!handle)
        return;
    // A dialog whose parent is visible keeps the window it has; an owner is sought when the parent
    // is missing or hidden.
    const QWidget* parent = dialog->parentWidget();
    if (!parent || !parent->window()->isVisible()) {
        if (QWidget* owner = DialogOwner(dialog))
            if (QWindow* ownerHandle = owner->window()->windowHandle())
                handle->setTransientParent(ownerHandle);
    }
    // The window is not mapped yet, so its flags still reach the window manager.
    if (dialog->isModal() && !dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        handle->setFlag(Qt::WindowStaysOnTopHint, StayOnTopWindowShown(dialog));
}

// Enter and Esc in a dialog; true when the key is taken here.
bool DialogKey(QObject* receiver, const QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && e->key() != Qt::Key_Escape)
        return false;
    // The Enter key of the numeric pad carries the keypad modifier, which must not count;
    // Shift+Enter and the like are left to the widgets.
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The native window receives a key before the widget does and is no QWidget, so that first
    // delivery passes through here untouched.
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w)
        return false;
    auto* dialog = qobject_cast<QDialog*>(w->window());
    if (!dialog)
        return false;
    if (!enter) {
        // Esc that no widget kept is the cancel button's click; without one the
        // dialog's own reject (the message boxes answer their escape result).
        QPushButton* cancel = w == dialog ? MarkedButton(dialog, CancelMark) : nullptr;
        if (!cancel || !cancel->isVisible() || !cancel->isEnabled())
            return false;
        // A click and not reject(), so that whatever is connected to the button runs as if the
        // user had pressed it.
        cancel->click();
        return true;
    }
    // The focused button gets Enter ahead of the dialog's default one. A disabled button still
    // uses up the key, so the press does not travel on to the default button.
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (w != dialog)
        return false; // the focused widget and its parents see it first
    QPushButton* byDefault = MarkedButton(dialog, DefaultMark);
    if (byDefault && byDefault->isVisible() && byDefault->isEnabled())
        byDefault->click();
    // Taken even when nothing was clicked; otherwise QDialog would handle Enter itself and press
    // the platform's current default button.
    return true;
}

// Being installed on the application, it sees events before their receivers do. A true result
// stops a key there, while a Show event is passed on after the preparation.
class TDialogRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return DialogKey(watched, static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            // A dialog embedded in another widget is no window of its own and is left alone.
            if (dialog && dialog->isWindow())
                DialogShowing(dialog);
        }
        return false;
    }
};

} // namespace

// Needs an existing QApplication, which then owns the filter. Further calls do nothing, so a key
// is not handled by two filters.
void InstallDialogRules()
{
    static TDialogRules* rules = nullptr;
    if (rules || !qApp)
        return;
    rules = new TDialogRules(qApp);
    qApp->installEventFilter(rules);
}

// Null when the program has no visible, unminimised window besides the exception; callers must
// test for that.
QWidget* DialogOwner(const QWidget* except)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != except)
        return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active != except)
        return active;
    QWidget* topmost = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isVisible() || w->isMinimized())
            continue;
        // A stay-on-top window ends the search at once; an ordinary one is remembered and used if
        // none follows. With an ordinary window first in the list and a stay-on-top one second,
        // the second is returned.
        if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return w;
        if (!topmost)
            topmost = w;
    }
    return topmost;
}

// The old answerer is moved out before the new one goes in. The result is empty when dialogs were
// running modally.
TDialogAnswerer SetDialogAnswerer(TDialogAnswerer answerer)
{
    TDialogAnswerer previous = std::move(g_answerer);
    g_answerer = std::move(answerer);
    return previous;
}

// The answerer holds a pointer to this object. Scripts may be nested, but must end in reverse
// order, because each puts back the answerer it found.
TDialogScript::TDialogScript()
{
    m_previous = SetDialogAnswerer([this](const TDialogRequest& r) { return reply(r); });
}

TDialogScript::~TDialogScript()
{
    SetDialogAnswerer(std::move(m_previous));
}

// Carries no text: mrOk queued here for an input dialog would empty its field, so answerText or
// answerLines is the one to use there.
TDialogScript& TDialogScript::answer(int modalResult)
{
    m_queue.append(TDialogReply{modalResult, {}, {}});
    return *this;
}

TDialogScript& TDialogScript::answerText(const QString& value)
{
    m_queue.append(TDialogReply{mrOk, value, {}});
    return *this;
}

TDialogScript& TDialogScript::answerLines(const QStringList& lines)
{
    m_queue.append(TDialogReply{mrOk, {}, lines});
    return *this;
}

TDialogScript& TDialogScript::cancel()
{
    m_queue.append(TDialogReply{mrCancel, {}, {}});
    return *this;
}

QStringList TDialogScript::messages() const
{
    QStringList texts;
    for (const TDialogRequest& r : m_shown)
        texts.append(r.text);
    return texts;
}

// Called in place of a modal run. It records the request, then takes the oldest queued answer or,
// with an empty queue, makes one up from the request's defaults.
TDialogReply TDialogScript::reply(const TDialogRequest& request)
{
    TDialogRequest recorded = request;
    // The form is deleted once its caller is done, while the record lives on in the script.
    recorded.dialog = nullptr;
    m_shown.append(recorded);
    if (m_queue.isEmpty()) {
        TDialogReply r{request.defaultResult, request.value, request.lines};
        // A box without OK or Yes has no default result; its first button is pressed instead. For
        // {mbNo, mbCancel} that is "Nee", so mrNo.
        if (r.result == mrNone && !request.buttons.isEmpty())
            r.result = request.buttons.first().result;
        return r;
    }
    TDialogReply r = m_queue.takeFirst();
    bool known = r.result == mrCancel; // the close box always answers Cancel
    for (const TDialogButtonInfo& b : request.buttons)
        known = known || b.result == r.result;
    // An answer that fits no button is reported but still returned, so the calling code does see
    // that number.
    if (!known)
        qWarning("TDialogScript: answer %d is not a button of the dialog \"%s\"", r.result,
            qPrintable(request.text));
    return r;
}

void UseDialogCaptions(TDialogCaptions table)
{
    g_captions = table;
}

TDialogCaptions DialogCaptions()
{
    return g_captions;
}

// Creates the box and its matching request together, so that the answerer is told the same title,
// captions and results as a user would see. A help context matters just for the help button.
QDialog* BuildMessageDialog(const QString& msg, const QString& title, TMsgDlgType type,
    TMsgDlgButtons buttons, int helpContext, int left, int top)
{
    auto* form = new TProgramDialog;
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    form->setWindowTitle(title.isEmpty() ? TitleForType(mtCustom) : title);
    TDialogRequest& r = form->request;
    r.kind = TDialogKind::Message;
    r.type = type;
    r.title = form->windowTitle();
    r.text = msg;

    auto* outer = new QVBoxLayout(form);
    auto* body = new QHBoxLayout;
    bool hasIcon = false;
    const QStyle::StandardPixmap pixmap = IconForType(type, hasIcon);
    if (hasIcon) {
        auto* icon = new QLabel(form);
        const int extent = form->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, form);
        icon->setPixmap(form->style()->standardIcon(pixmap, nullptr, form).pixmap(extent, extent));
        icon->setAlignment(Qt::AlignTop);
        body->addWidget(icon);
        body->addSpacing(8);
    }
    // Messages break their lines with CR (as the program's texts are written);
    // the label breaks only at LF.
    QString shown = msg;
    // The pairs go first; replacing single CRs before them would turn one CR LF into two line
    // breaks.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto* text = new QLabel(shown, form);
    // Without this the label might take a message with angle brackets for rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(false);
    text->setObjectName(QStringLiteral("message"));
    body->addWidget(text, 1);
    outer->addLayout(body);
    outer->addSpacing(8);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* defaultButton = nullptr;
    for (const TButtonDef& def : ButtonDefs) {
        if (!buttons.contains(def.button))
            continue;
        // Auto-default: Enter presses the button that has the focus (Tab moves it),
        // the default button only while no other one has it.
        auto* b = new QPushButton(ButtonCaption(def), form);
        b->setAutoDefault(true);
        row->addWidget(b);
        // Help opens its topic and leaves the box open. It is not listed in the request, so a
        // script cannot choose it, and it does not become the default.
        if (def.button == mbHelp) {
            QObject::connect(b, &QPushButton::clicked, form, [helpContext] { ShowHelpTopic(helpContext); });
            continue;
        }
        const int result = def.result;
        QObject::connect(b, &QPushButton::clicked, form, [form, result] { form->done(result); });
        r.buttons.append({b->text(), result});
        // OK wins over Yes wherever they stand. The default result set below follows the same
        // order and must be changed along with this.
        if (def.button == mbOK || (def.button == mbYes && !buttons.contains(mbOK)))
            defaultButton = b;
    }
    row->addStretch(1);
    outer->addLayout(row);

    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    r.defaultResult = buttons.contains(mbOK) ? mrOk : buttons.contains(mbYes) ? mrYes : mrNone;
    // The order is Cancel, No, OK: a box with Yes and No answers Esc with mrNo, and one with only
    // Yes ignores Esc. The close box gives mrCancel in all these cases.
    r.escapeResult = buttons.contains(mbCancel) ? mrCancel
        : buttons.contains(mbNo)                ? mrNo
        : buttons.contains(mbOK)                ? mrOk
                                                : mrNone;

    // Font sizes follow the screen's resolution through Qt's own scaling, so the
    // box needs no scaling of its own.
    form->adjustSize();
    form->setFixedSize(form->sizeHint().expandedTo(QSize(TitleWidth(form), 0)));
    // Comes after the fixed size, which the centring depends on. An edge given by the caller then
    // replaces its coordinate separately: left 100 with top -1 keeps the centred height.
    CentreOnScreen(form);
    QPoint pos = form->pos();
    if (left >= 0)
        pos.setX(left);
    if (top >= 0)
        pos.setY(top);
    form->move(pos);
    return form;
}

// A dialog that was not built here has no request to hand over, so it runs modally even when an
// answerer is installed.
int RunMessageDialog(QDialog* form)
{
    if (auto* dialog = dynamic_cast<TProgramDialog*>(form))
        return RunProgramDialog(dialog);
    return form->exec();
}

int ShowMessageDialog(const QString& msg, const QString& caption, TMsgDlgType type,
    TMsgDlgButtons buttons, int helpContext)
{
    const QString title = caption.isEmpty() ? TitleForType(type) : caption;
    QDialog* form = BuildMessageDialog(msg, title, type, buttons, helpContext, -1, -1);
    const int result = RunMessageDialog(form);
    delete form;
    return result;
}

bool InputQueryDialog(const QString& caption, const QString& prompt, QString& value)
{
    TInputForm* form = BuildInputForm(caption, prompt, false);
    form->edit->setText(value);
    form->edit->selectAll();
    // Read back from the field and not copied from value, so that the request shows the text after
    // the cut to 255 characters.
    form->request.value = form->edit->text();
    const bool ok = RunProgramDialog(form) == mrOk;
    if (ok)
        value = form->edit->text();
    delete form;
    return ok;
}

bool InputLinesDialog(const QString& caption, const QString& prompt, QStringList& lines)
{
    TInputForm* form = BuildInputForm(caption, prompt, true);
    form->memo->setPlainText(lines.join(QLatin1Char('\n')));
    // The lines also pass through the memo first: {"a", ""} becomes "a" with a final line break
    // and is reported as the single line "a".
    form->request.lines = MemoLines(form->memo);
    const bool ok = RunProgramDialog(form) == mrOk;
    if (ok)
        lines = MemoLines(form->memo);
    delete form;
    return ok;
}

// The whole alphabet is measured as one string, and the division drops the remainder: a total of
// 371 pixels gives 371 / 52 = 7.
void GetAverageCharSize(const QFont& font, QPoint& size)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics fm(font);
    size = QPoint(fm.horizontalAdvance(letters) / 52, fm.height());
}
