/*
 * Turns the text of a one-line edit into a number and back, and steps that number by key or spin
 * button. A changed text fires textChanged, which leads through onTextChanged to Evaluate; that
 * judges the text, updates value, correct and the colour, and then OnChange goes out. A step
 * starts from value, writes a new text and so takes the same path, with m_changeCount telling
 * whether OnChange was already raised. The automatic flag cuts this path for setters that know the
 * value beforehand, so they must fill in value and correct themselves.
 */
#include "formula/numberedit.h"

#include <charconv>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/parser.h"
#include "formula/platform.h"

namespace {

constexpr QChar PiSign(30); // the pi sign of the formula texts
constexpr int SpinWidth = 15;
constexpr int BorderWidth = 1;

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A number in the plain float syntax with `sep` as its decimal separator: an
// optional sign, digits with at most one separator, an optional exponent.
bool ParsePlainNumber(const QString& s, QChar sep, Extended& value)
{
    // The number is rebuilt in ASCII with a point, because std::from_chars knows no other
    // separator. It also refuses a leading plus, so only a minus is copied.
    std::string ascii;
    ascii.reserve(s.size());
    int i = 0;
    const int n = int(s.size());
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    // Digits on both sides of the separator are counted together, so "5," and ",5" pass while a
    // lone sign or separator fails.
    int digits = 0;
    while (i < n && IsAsciiDigit(s[i])) {
        ascii += char(s[i].unicode());
        ++i;
        ++digits;
    }
    if (i < n && s[i] == sep) {
        ascii += '.';
        ++i;
        while (i < n && IsAsciiDigit(s[i])) {
            ascii += char(s[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            ascii += char(s[i++].unicode());
        int expDigits = 0;
        while (i < n && IsAsciiDigit(s[i])) {
            ascii += char(s[i].unicode());
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Leftover characters mean this is no plain number: 2/3 stops at the slash, and Evaluate then
    // tries it as an expression.
    if (i != n)
        return false;
    long double v = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (end != ascii.data() + ascii.size())
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large for any value (the caller refuses it), or too small to be other than 0.
        const auto e = ascii.find('e');
        // from_chars reports overflow and underflow with the same error and leaves v untouched, so
        // the sign of the exponent decides: 1e-6000 becomes 0, -1e6000 becomes -NoValue.
        const bool negativeExponent = e != std::string::npos && e + 1 < ascii.size() && ascii[e + 1] == '-';
        v = negativeExponent ? 0.0L : (ascii[0] == '-' ? -NoValue : NoValue);
    } else if (ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

// Looks for either separator, whatever DecimalSeparator() says, since Evaluate accepts both and
// leaves the text as it was. A comma wins over a point; -1 means neither is there.
int SeparatorIndex(const QString& t)
{
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    return int(comma >= 0 ? comma : t.indexOf(QLatin1Char('.')));
}

// The exponent is held between -40 and 40, so a caret fifty places behind the separator still
// gives a step of 1e-40.
Extended TenTo(int k)
{
    return PowerOfTen(std::clamp(k, -40, 40));
}

} // namespace

QString FormatNumber(Extended x)
{
    const Extended ax = std::fabs(x);
    if (ax < 5e-12L)
        return QStringLiteral("0");
    const QChar sep = DecimalSeparator();
    const QString general = GeneralText(x);
    const qsizetype at = general.indexOf(sep);
    // Without a separator the text is a whole number, NAN, INF or a bare exponent form such as
    // 1E20, and it is returned as it stands.
    if (at < 0)
        return general;
    // k is the 1-based place of the separator with the minus left out. For 12.3456789 it is 3,
    // which gives 7 - 3 = 4 decimals and the text 12.3457; from five digits before the separator
    // on, no decimals are left.
    const int k = int(at) + 1 - (x < 0 ? 1 : 0);
    int decimals;
    if (k > 5)
        decimals = 0;
    else if (ax > 0.5L)
        decimals = 7 - k;
    else if (ax > 0.05L)
        decimals = 6;
    else
        decimals = 7;
    // Works on the absolute value, because the sign is put in front afterwards with its blank.
    QString t = FixedText(ax, decimals);
    if (t.contains(sep)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(1);
    }
    if (x < 0)
        t.prepend(QStringLiteral("- "));
    return t;
}

tnumberedit::tnumberedit(QWidget* parent) : QLineEdit(parent)
{
    // As long as this is false, step() does nothing, so a new field has to be given a text or
    // value before its arrows work.
    correct = false; // nothing read yet
    m_spin = new QWidget(this);
    m_spin->setFixedWidth(SpinWidth);
    m_up = new QToolButton(m_spin);
    m_down = new QToolButton(m_spin);
    for (QToolButton* b : {m_up, m_down}) {
        // Without this a click on a button would take the keyboard focus away from the field.
        b->setFocusPolicy(Qt::NoFocus);
        // A button held down keeps sending clicked, and each of these makes one full step.
        b->setAutoRepeat(true);
        b->setIconSize(QSize(7, 7));
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &tnumberedit::StepUp);
    connect(m_down, &QToolButton::clicked, this, &tnumberedit::StepDown);
    m_spin->hide();
    connect(this, &QLineEdit::textChanged, this, &tnumberedit::onTextChanged);
    setFixedHeight(fieldHeight());
}

// The font's own height plus a quarter of the smaller of the two font heights, plus 6 pixels. With
// 16 for this font and 20 for the application's: 16 + 4 + 6 = 26.
int tnumberedit::fieldHeight() const
{
    const int own = QFontMetrics(font()).height();
    const int system = QFontMetrics(QApplication::font()).height();
    return own + std::min(system, own) / 4 + 4 * BorderWidth + 2;
}

QSize tnumberedit::sizeHint() const
{
    return QSize(QLineEdit::sizeHint().width(), fieldHeight());
}

QSize tnumberedit::minimumSizeHint() const
{
    return QSize(QLineEdit::minimumSizeHint().width(), fieldHeight());
}

void tnumberedit::setKanleeg(bool on)
{
    m_kanleeg = on;
    // Whether an empty text is correct may just have changed, so correct and the colour are worked
    // out again; OnChange is not raised.
    Evaluate();
}

void tnumberedit::setTospin(bool on)
{
    m_tospin = on;
    // The margin keeps the text from running under the buttons. It is cleared first because
    // changeEvent calls this again when the layout direction flips and the margin has to change
    // sides.
    setTextMargins(0, 0, 0, 0);
    if (on) {
        if (layoutDirection() == Qt::RightToLeft)
            setTextMargins(SpinWidth, 0, 0, 0);
        else
            setTextMargins(0, 0, SpinWidth, 0);
    }
    m_spin->setVisible(on);
    placeSpin();
}

// Blocks typing, cutting, pasting and dropping, but not stepping: step() looks at isReadOnly() and
// not at this flag.
void tnumberedit::setEditorEnabled(bool on)
{
    m_editorEnabled = on;
    setAcceptDrops(on);
}

void tnumberedit::placeSpin()
{
    const int h = height();
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - SpinWidth;
    m_spin->setGeometry(x, 0, SpinWidth, h);
    m_up->setGeometry(0, 0, SpinWidth, h / 2);
    // The lower button takes the odd pixel: a height of 25 is split into 12 and 13.
    m_down->setGeometry(0, h / 2, SpinWidth, h - h / 2);
}

void tnumberedit::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    placeSpin();
}

void tnumberedit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        setFixedHeight(fieldHeight());
    else if (e->type() == QEvent::LayoutDirectionChange)
        setTospin(m_tospin);
}

void tnumberedit::setColourFor(bool ok)
{
    // The old flag is put back instead of false, so a call made while automatic was already set
    // does not switch evaluation on again.
    const bool saved = automatic;
    automatic = true;
    QPalette p = palette();
    p.setColor(QPalette::Base, ok ? Qt::white : Qt::red);
    setPalette(p);
    automatic = saved;
}

void tnumberedit::setTextSilently(const QString& t)
{
    const bool saved = automatic;
    // textChanged arrives while setText is still running, so onTextChanged sees the flag and
    // returns at once.
    automatic = true;
    setText(t);
    automatic = saved;
}

void tnumberedit::Evaluate()
{
    QString s = text().trimmed();
    // Blanks inside the text go too, which lets the "- 12,5" written by FormatNumber be read back.
    s.remove(QLatin1Char(' '));
    if (s.isEmpty()) {
        // An empty text leaves value at its previous number, even when it counts as correct.
        correct = m_kanleeg;
        setColourFor(correct);
        return;
    }
    s.replace(QLatin1Char('p'), PiSign);
    const QChar sep = DecimalSeparator();
    // Only the first foreign separator is changed. In "1.2.3" the second one stays and makes the
    // plain parse fail.
    if (sep == QLatin1Char('.')) {
        const qsizetype at = s.indexOf(QLatin1Char(','));
        if (at >= 0)
            s[at] = QLatin1Char('.');
    } else {
        const qsizetype at = s.indexOf(QLatin1Char('.'));
        if (at >= 0)
            s[at] = QLatin1Char(',');
    }
    correct = true;
    m_plainNumber = true;
    Extended number = 0;
    if (ParsePlainNumber(s, sep, number)) {
        value = number;
        // A plain number above 1e10 is still stored in value, but marked wrong.
        if (std::fabs(number) > 1e10L) {
            correct = false;
            m_plainNumber = false;
        }
    } else {
        m_plainNumber = false;
        bool ok = true;
        value = EvaluateConstantExpression(s, ok);
        correct = ok;
        if (!ok)
            value = NoValue;
    }
    setColourFor(correct);
}

void tnumberedit::onTextChanged()
{
    // A disabled field is not evaluated from here either, which is one reason why SetNumberText
    // and SetExpressionText call Evaluate themselves. The other is that setting an identical text
    // fires no textChanged.
    if (automatic || !isEnabled())
        return;
    Evaluate();
    ++m_changeCount;
    emit OnChange();
}

// Afterwards value is the number read back from the rounded text, whereas AssignValue keeps x in
// full precision.
void tnumberedit::SetNumberText(Extended x)
{
    setText(FormatNumber(x));
    Evaluate();
}

void tnumberedit::SetExpressionText(const QString& t)
{
    setText(t);
    Evaluate();
}

void tnumberedit::SetFixedValue(int digits, Extended x)
{
    QString t = FixedText(x, digits);
    const QChar sep = DecimalSeparator();
    if (t.contains(sep)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(1);
    }
    setTextSilently(t);
    // value keeps all digits of x although the text shows only the rounded ones.
    value = x;
    correct = true;
    setColourFor(true);
}

void tnumberedit::AssignValue(Extended x)
{
    value = x;
    setTextSilently(FormatNumber(x));
    correct = true;
    setColourFor(true);
}

bool tnumberedit::IsBlank() const
{
    for (QChar c : text())
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Besides returning the step this records m_caretOffset, which step() needs to put the caret back,
// so it must run before the text is replaced. A fixed increment or an expression leaves the offset
// as it was.
Extended tnumberedit::GetIncrement()
{
    if (m_increment != 0)
        return m_increment;
    if (!m_plainNumber)
        return 1;
    const QString t = text();
    const int i = cursorPosition();
    const int sep = SeparatorIndex(t);
    if (sep < 0) {
        // The digit right of the caret changes; at the end of the text the tenths.
        // Counting the digits (not the characters) keeps this right for "- 12".
        int k = 0;
        for (int j = i; j < t.size(); ++j)
            k += IsAsciiDigit(t[j]) ? 1 : 0;
        m_caretOffset = int(t.size()) - i;
        // In "1234" with the caret after the 2, two digits follow, so the step is 0.1 * 100 = 10
        // and the 3 changes.
        return 0.1L * TenTo(k);
    }
    const int s = sep + 1; // 1-based position of the separator
    // Behind the separator the digit left of the caret changes: in "2,50" with the caret at the
    // end, i - s is 2 and the step is 0.01. Directly behind the separator it is 1.
    if (i >= s) {
        m_caretOffset = -(i - s);
        return TenTo(-(i - s));
    }
    int m = 0;
    // Before the separator the digit left of the caret changes as well: in "12,5" a caret after
    // the 1 counts two digits and steps by 10. A caret at the very start is treated as standing
    // after the first character.
    for (int pos = std::max(i, 1); pos <= s - 1; ++pos)
        m += IsAsciiDigit(t[pos - 1]) ? 1 : 0;
    m_caretOffset = m;
    return 0.1L * TenTo(m);
}

void tnumberedit::StepUp()
{
    step(+1);
}

void tnumberedit::StepDown()
{
    step(-1);
}

void tnumberedit::step(int direction)
{
    if (isReadOnly()) {
        Platform().Beep();
        return;
    }
    if (!correct)
        return;
    const int before = m_changeCount;
    // setText normally raises OnChange through onTextChanged. If the new text equals the old one
    // or automatic is set, nothing was raised and the count is unchanged, so the signal is sent
    // here.
    auto raiseOnce = [&] {
        if (m_changeCount == before) {
            ++m_changeCount;
            emit OnChange();
        }
    };
    // Steps shrink near 0 and 1 so that neither is reached: going up 0.8, 0.9, 0.91 to 0.95, then
    // 0.951 to 0.995, where it stops; going down it mirrors this and stops at 0.001. SetNumberText
    // rereads the text each time, so rounding errors do not pile up.
    if (kans) {
        const Extended v = value;
        Extended next = v;
        if (direction > 0) {
            if (v < 0.85L)
                next = v + 0.1L;
            else if (v < 0.95L)
                next = v + 0.01L;
            else if (v < 0.995L)
                next = v + 0.001L;
        } else {
            if (v > 0.15L)
                next = v - 0.1L;
            else if (v > 0.015L)
                next = v - 0.01L;
            else if (v > 0.0015L)
                next = v - 0.001L;
        }
        if (next != v) {
            SetNumberText(next);
            raiseOnce();
        }
        return;
    }

    const Extended increment = GetIncrement();
    const Extended next = value + direction * increment;
    const QString old = text();
    const int oldSep = SeparatorIndex(old);
    // A text with a separator keeps its number of decimals, so 2,49 plus 0,01 shows as 2,50 and
    // not 2,5.
    if (oldSep >= 0) {
        int decimals = 0;
        while (oldSep + 1 + decimals < old.size() && IsAsciiDigit(old[oldSep + 1 + decimals]))
            ++decimals;
        setText(FixedText(next, decimals));
        Evaluate();
    } else {
        SetNumberText(next);
    }
    raiseOnce();

    const QString now = text();
    const int sep = SeparatorIndex(now);
    // The caret is placed relative to the separator or the end, so it stays with its digit when
    // the front grows: "9,9" stepped by 1 with the caret after the first 9 becomes "10,9" with the
    // caret after the 0.
    const int caret = sep >= 0 ? sep + 1 - m_caretOffset : int(now.size()) - m_caretOffset;
    setCursorPosition(std::clamp(caret, 0, int(now.size())));
}

void tnumberedit::keyPressEvent(QKeyEvent* e)
{
    // Keypad keys carry a modifier of their own; dropping it lets keypad arrows step as well.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && e->key() == Qt::Key_Up) {
        StepUp();
        return;
    }
    if (mods == Qt::NoModifier && e->key() == Qt::Key_Down) {
        StepDown();
        return;
    }
    if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Undo)
        || e->matches(QKeySequence::Redo) || e->matches(QKeySequence::Delete)) {
        if (!editingAllowed()) {
            // Accepted without doing anything, so the shortcut does not travel on to a parent
            // widget.
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (mods == Qt::ControlModifier && e->key() == Qt::Key_P) {
        if (!editingAllowed()) {
            Platform().Beep();
            return;
        }
        insert(QStringLiteral("p"));
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QLineEdit::keyPressEvent(e); // the dialog's default button takes it
        return;
    }
    const QString typed = e->text();
    if (typed.size() == 1 && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QChar c = typed[0];
        const bool erase = c == QLatin1Char('\b') || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
        if (!m_editorEnabled && (c.isPrint() || erase)) {
            Platform().Beep();
            return;
        }
        if (c.isPrint()) {
            const QChar sep = DecimalSeparator();
            if (c == QLatin1Char(',') || c == QLatin1Char('.'))
                c = sep;
            else if (c == QLatin1Char('P'))
                c = QLatin1Char('p');
            // An "e" is refused here although ParsePlainNumber reads exponents; such a text can
            // only come in by pasting, dropping or from the program.
            const bool accepted = c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('/')
                || IsAsciiDigit(c) || c == QLatin1Char('p') || c == sep;
            if (!accepted || isReadOnly()) {
                Platform().Beep();
                return;
            }
            insert(QString(c));
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void tnumberedit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A click keeps the caret where the mouse put it, since GetIncrement picks the step from that
    // place.
    if (AutoSelect && QGuiApplication::mouseButtons() == Qt::NoButton)
        selectAll();
}

void tnumberedit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    if (!editingAllowed()) {
        for (QAction* a : menu->actions()) {
            // The actions are recognised by Qt's object names because their visible texts are
            // translated.
            const QString name = a->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-paste")
                || name == QLatin1String("edit-delete") || name == QLatin1String("edit-undo")
                || name == QLatin1String("edit-redo"))
                a->setEnabled(false);
        }
    }
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}
