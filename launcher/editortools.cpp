/*
 * Draws and drives a paragraph ruler, asks for a colour in a popup, and ties a font box and a size
 * box to a rich-text editor. The ruler keeps no copy of the indents: Marks reads them from the
 * caret's paragraph when needed, and a drag writes them back through ApplyDrag. The popup holds
 * its caller inside Pick with a local event loop that ends on Closed. For the font boxes, the
 * editor's format signal leads to CurTextStyleChanged and the user's choices to FontClick and
 * SizeClick; m_updating keeps the first path from writing to the document.
 */
#include "launcher/editortools.h"

#include <cmath>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEventLoop>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/platform.h"
#include "launcher/rvactions.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"

// Ruler ---------------------------------------------------------------------------------

double PixelsPerCm(const QWidget* widget)
{
    // At 96 dpi, also the fallback without a widget, a centimetre is about 37.8 pixels.
    return (widget ? widget->logicalDpiX() : 96) / 2.54;
}

TRulerMarks RulerMarksOf(const QTextBlockFormat& f, double widthCm, double tabWidthCm, double ppcm)
{
    TRulerMarks m;
    // The pixel margin and the indent level both push the text right, so the marker needs their
    // sum.
    m.leftIndent = (f.leftMargin() + f.indent() * RichEdit::IndentStep) / ppcm;
    // textIndent counts from the left indent and is negative for a hanging first line, which then
    // puts this mark left of leftIndent.
    m.firstIndent = m.leftIndent + f.textIndent() / ppcm;
    m.rightIndent = f.rightMargin() / ppcm;
    double last = 0;
    for (const QTextOption::Tab& t : f.tabPositions()) {
        m.tabs << t.position / ppcm;
        // Keeps the furthest stop, whatever the order of the list.
        last = std::max(last, t.position / ppcm);
    }
    // Default stops lie on multiples of tabWidthCm past the last own stop. With a stop at 3 cm and
    // a width of 1.27, floor(2.36) + 1 = 3 gives 3.81 first. The 1e-9 keeps a stop that sits on a
    // multiple, such as 2.54, from being repeated through rounding, and leaves out a stop on the
    // right edge itself. A width of zero must stay out, as the loop would not advance.
    if (tabWidthCm > 0)
        for (double x = (std::floor(last / tabWidthCm + 1e-9) + 1) * tabWidthCm; x < widthCm - 1e-9; x += tabWidthCm)
            m.defaultTabs << x;
    return m;
}

TRichRuler::TRichRuler(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);
}

QSize TRichRuler::sizeHint() const
{
    return QSize(400, fontMetrics().height() + 12);
}

void TRichRuler::SetEditor(TRichEditor* editor)
{
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (!editor)
        return;
    auto repaint = [this] { update(); };
    connect(editor, &QTextEdit::cursorPositionChanged, this, repaint);
    connect(editor, &QTextEdit::textChanged, this, repaint);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    update();
}

namespace {
// Where the text's left edge and its width lie, in the ruler's pixels.
struct TTextArea {
    int origin = 0;
    int width = 0;
};
// Maps both widgets to their window, so the ruler need not line up with the editor. With the
// viewport 30 pixels to the right of the ruler, a document margin of 4 and a scroll of 10, the
// origin is 24. A text width that is not positive means no fixed wrap width, and the viewport's
// width stands in.
TTextArea TextAreaOf(const TRichRuler* ruler, const TRichEditor* editor)
{
    if (!editor)
        return {0, ruler->width()};
    const int margin = int(editor->document()->documentMargin());
    const QPoint topLeft = editor->viewport()->mapTo(editor->window(), QPoint(0, 0));
    const QPoint mine = ruler->mapTo(ruler->window(), QPoint(0, 0));
    TTextArea a;
    a.origin = topLeft.x() - mine.x() + margin - editor->horizontalScrollBar()->value();
    const qreal textWidth = editor->document()->textWidth();
    a.width = int(textWidth > 0 ? textWidth : editor->viewport()->width()) - 2 * margin;
    return a;
}
} // namespace

int TRichRuler::XOf(double cm) const
{
    return TextAreaOf(this, m_editor).origin + int(std::lround(cm * PixelsPerCm(this)));
}

double TRichRuler::CmAt(int x) const
{
    // Inverse of XOf, except that XOf rounds to whole pixels.
    return (x - TextAreaOf(this, m_editor).origin) / PixelsPerCm(this);
}

TRulerMarks TRichRuler::Marks() const
{
    const TTextArea area = TextAreaOf(this, m_editor);
    const double ppcm = PixelsPerCm(this);
    const QTextBlockFormat f = m_editor ? m_editor->textCursor().blockFormat() : QTextBlockFormat();
    return RulerMarksOf(f, area.width / ppcm, TabWidth, ppcm);
}

void TRichRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TTextArea area = TextAreaOf(this, m_editor);
    const double ppcm = PixelsPerCm(this);
    const int h = height();
    p.fillRect(rect(), palette().color(QPalette::Button));
    // The margins grey, the text area white.
    const QRect text(area.origin, 3, area.width, h - 6);
    p.fillRect(QRect(int(area.origin - LeftMargin * ppcm), 3, int(LeftMargin * ppcm), h - 6), QColor(200, 200, 200));
    p.fillRect(QRect(area.origin + area.width, 3, int(RightMargin * ppcm), h - 6), QColor(200, 200, 200));
    p.fillRect(text, Qt::white);
    p.setPen(palette().color(QPalette::Text));
    QFont small = font();
    // A font set in pixels reports a point size of -1; the floor of 6 covers that as well as very
    // small fonts.
    small.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.75));
    p.setFont(small);
    // Steps in half centimetres: half = 3 is 1.5 cm and gets a tick, half = 4 gets the label 2.
    // Positions are computed from half each time, so rounding does not add up.
    for (int half = 1; half * ppcm / 2 < area.width; ++half) {
        const int x = area.origin + int(std::lround(half * ppcm / 2));
        if (half % 2 == 0)
            p.drawText(QRect(x - 10, 3, 20, h - 6), Qt::AlignCenter, QString::number(half / 2));
        else
            p.drawLine(x, h / 2 - 2, x, h / 2 + 2);
    }
    const TRulerMarks m = Marks();
    p.setPen(Qt::gray);
    for (double t : m.defaultTabs) {
        const int x = XOf(t);
        p.drawLine(x, h - 4, x, h - 1);
    }
    p.setPen(QPen(Qt::black, 2));
    for (double t : m.tabs) {
        const int x = XOf(t);
        p.drawLine(x, h - 8, x, h - 2);
        p.drawLine(x, h - 2, x + 5, h - 2);
    }
    // Indent markers: first line on top, left below, right on the right.
    auto triangle = [&](int x, bool down) {
        QPolygon poly;
        if (down)
            poly << QPoint(x - 4, 0) << QPoint(x + 4, 0) << QPoint(x, 5);
        else
            poly << QPoint(x - 4, h - 1) << QPoint(x + 4, h - 1) << QPoint(x, h - 6);
        p.setPen(Qt::black);
        p.setBrush(QColor(220, 220, 220));
        p.drawPolygon(poly);
    };
    triangle(XOf(m.firstIndent), true);
    triangle(XOf(m.leftIndent), false);
    // The right indent counts inward from the right edge, so it cannot go through XOf.
    triangle(area.origin + area.width - int(std::lround(m.rightIndent * ppcm)), false);
}

void TRichRuler::mousePressEvent(QMouseEvent* event)
{
    if (!m_editor || m_editor->isReadOnly() || event->button() != Qt::LeftButton)
        return;
    const TRulerMarks m = Marks();
    const TTextArea area = TextAreaOf(this, m_editor);
    const int x = event->position().toPoint().x();
    const bool top = event->position().y() < height() / 2;
    const int right = area.origin + area.width - int(std::lround(m.rightIndent * PixelsPerCm(this)));
    // The first-line and left markers often share an x; the top half of the ruler then takes the
    // first line and the bottom half the left indent. This test must come before the left one,
    // which accepts any height. Each marker catches presses up to 5 pixels away.
    if (std::abs(x - XOf(m.firstIndent)) <= 5 && top)
        m_drag = TDrag::First;
    else if (std::abs(x - XOf(m.leftIndent)) <= 5)
        m_drag = TDrag::Left;
    else if (std::abs(x - right) <= 5)
        m_drag = TDrag::Right;
    else
        m_drag = TDrag::None;
}

void TRichRuler::mouseMoveEvent(QMouseEvent* event)
{
    // Each move writes to the document, so the text follows the drag live.
    if (m_drag != TDrag::None)
        ApplyDrag(event->position().toPoint().x());
}

void TRichRuler::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag != TDrag::None)
        ApplyDrag(event->position().toPoint().x());
    m_drag = TDrag::None;
}

// Turns the pointer's x into a block format for the marker held in m_drag. Only the properties set
// on f are merged, so the paragraph's other formatting stays. With a selection the merge reaches
// every paragraph in it, with values worked out from the caret's paragraph.
void TRichRuler::ApplyDrag(int x)
{
    if (!m_editor)
        return;
    const double ppcm = PixelsPerCm(this);
    const TTextArea area = TextAreaOf(this, m_editor);
    // The inner max keeps the upper bound from dropping below zero, as clamp requires ordered
    // bounds.
    const qreal px = std::clamp<qreal>((x - area.origin), 0, std::max(0, area.width - 10));
    QTextCursor c = m_editor->textCursor();
    const QTextBlockFormat old = c.blockFormat();
    const qreal left = old.leftMargin() + old.indent() * RichEdit::IndentStep;
    QTextBlockFormat f;
    switch (m_drag) {
    // Negative when dragged left of the indent: left 40 and pointer 10 give -30, a hanging first
    // line.
    case TDrag::First: f.setTextIndent(px - left); break;
    case TDrag::Left:
        // The first line keeps its place, as on a paper ruler.
        f.setIndent(0);
        f.setLeftMargin(px);
        f.setTextIndent(left + old.textIndent() - px);
        break;
    case TDrag::Right: f.setRightMargin(std::clamp<qreal>(area.origin + area.width - x, 0, area.width - 10)); break;
    case TDrag::None: return;
    }
    Q_UNUSED(ppcm);
    c.mergeBlockFormat(f);
    update();
}

// Colour picker popup -------------------------------------------------------------------

const QList<QColor>& TColorPickerPopup::Colours()
{
    // Built once, at the first call. The order is the grid order, eight colours to a row.
    static const QList<QColor> colours = [] {
        QList<QColor> list;
        const char* const names[] = {"#000000", "#993300", "#333300", "#003300", "#003366", "#000080", "#333399", "#333333",
            "#800000", "#FF6600", "#808000", "#008000", "#008080", "#0000FF", "#666699", "#808080",
            "#FF0000", "#FF9900", "#99CC00", "#339966", "#33CCCC", "#3366FF", "#800080", "#969696",
            "#FF00FF", "#FFCC00", "#FFFF00", "#00FF00", "#00FFFF", "#00CCFF", "#993366", "#C0C0C0",
            "#FF99CC", "#FFCC99", "#FFFF99", "#CCFFCC", "#CCFFFF", "#99CCFF", "#CC99FF", "#FFFFFF"};
        for (const char* n : names)
            list << QColor(QLatin1String(n));
        return list;
    }();
    return colours;
}

TColorPickerPopup::TColorPickerPopup(const QColor& start, bool allowNone, QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    // Pick keeps the popup on the stack, so Qt must not delete it on closing.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    if (allowNone) {
        auto* none = new QPushButton(QStringLiteral("Geen kleur"), this);
        none->setObjectName(QStringLiteral("none"));
        connect(none, &QPushButton::clicked, this, [this] { Choose(QColor(0, 0, 0, 0)); });
        layout->addWidget(none);
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    int i = 0;
    for (const QColor& c : Colours()) {
        auto* b = new QToolButton(this);
        b->setFixedSize(18, 18);
        b->setAutoRaise(true);
        QPixmap swatch(12, 12);
        swatch.fill(c);
        b->setIcon(QIcon(swatch));
        b->setToolTip(c.name());
        b->setCheckable(true);
        // An invalid colour reads as black, hence the isValid test. rgb() leaves out alpha, so a
        // half-transparent red start still marks the red swatch.
        b->setChecked(start.isValid() && c.rgb() == start.rgb());
        connect(b, &QToolButton::clicked, this, [this, c] { Choose(c); });
        // Eight columns: the tenth colour, i = 9, lands in row 1, column 1.
        grid->addWidget(b, i / 8, i % 8);
        ++i;
    }
    layout->addLayout(grid);
    auto* more = new QPushButton(QStringLiteral("Meer kleuren..."), this);
    more->setObjectName(QStringLiteral("more"));
    connect(more, &QPushButton::clicked, this, [this, start] {
        // Hiding emits Closed before the dialog opens, and the end of this handler emits it again;
        // a directly connected listener sees the old m_chosen the first time. Pick is not hurt:
        // its loop cannot return until this handler has, and by then m_chosen is set. Cancelling
        // the dialog yields an invalid colour.
        hide();
        const QColor c = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), parentWidget());
        m_chosen = c;
        emit Closed();
    });
    layout->addWidget(more);
}

void TColorPickerPopup::Choose(const QColor& colour)
{
    // Must precede hide(), which emits Closed at once, so that listeners find the new colour.
    m_chosen = colour;
    hide();
}

void TColorPickerPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Every way of closing passes here, also a click outside the popup, which leaves m_chosen
    // invalid.
    emit Closed();
}

QColor TColorPickerPopup::Pick(const QColor& start, QWidget* caller, bool allowNone)
{
    TColorPickerPopup popup(start, allowNone, caller ? caller->window() : nullptr);
    // The size must be settled before the clamping below uses it.
    popup.adjustSize();
    QPoint at = caller ? caller->mapToGlobal(QPoint(0, caller->height())) : QCursor::pos();
    if (const QScreen* screen = caller ? caller->screen() : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Shifts the popup left when it would run off the screen: with edges 0 and 1919 and a
        // width of 180, x = 1850 becomes 1739. For a popup wider than the screen the max keeps the
        // bounds ordered and the left edge visible.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup.width())));
        at.setY(std::clamp(at.y(), avail.top(), std::max(avail.top(), avail.bottom() - popup.height())));
    }
    popup.move(at);
    QEventLoop loop;
    // Queued, so that the quit is handled inside exec(); a quit arriving before exec() starts
    // would be lost.
    connect(&popup, &TColorPickerPopup::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    popup.show();
    loop.exec();
    return popup.m_chosen;
}

// Font boxes ------------------------------------------------------------------------------

TFontBoxes::TFontBoxes(QFontComboBox* fontBox, QComboBox* sizeBox, QObject* parent)
    : QObject(parent), m_font(fontBox), m_size(sizeBox)
{
    m_font->setEditable(true);
    m_font->setInsertPolicy(QComboBox::NoInsert);
    m_font->setCompleter(nullptr); // no auto-completion: a typed name is taken as typed
    m_font->setMaxVisibleItems(20);
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->setCompleter(nullptr);
    m_size->setMaxVisibleItems(20);
    // activated fires only on the user's choice, not when code sets the index. returnPressed adds
    // typed text that matches no item.
    connect(m_font, &QComboBox::activated, this, &TFontBoxes::FontClick);
    connect(m_font->lineEdit(), &QLineEdit::returnPressed, this, &TFontBoxes::FontClick);
    connect(m_size, &QComboBox::activated, this, &TFontBoxes::SizeClick);
    connect(m_size->lineEdit(), &QLineEdit::returnPressed, this, &TFontBoxes::SizeClick);
}

void TFontBoxes::SetEditor(TRichEditor* editor)
{
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (editor)
        connect(editor, &QTextEdit::currentCharFormatChanged, this, &TFontBoxes::CurTextStyleChanged);
}

// Scalable fonts, and those reporting no sizes, get the standard list; a bitmap font offers just
// its own sizes.
QList<int> TFontBoxes::SizesFor(const QString& family)
{
    QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty() || QFontDatabase::isSmoothlyScalable(family))
        sizes = QFontDatabase::standardSizes();
    return sizes;
}

void TFontBoxes::FillSizes(const QString& family)
{
    // Clearing and refilling the list changes the edit text, so the size shown is saved first and
    // put back afterwards.
    const QString text = m_size->currentText();
    const QSignalBlocker block(m_size);
    m_size->clear();
    for (int s : SizesFor(family))
        m_size->addItem(QString::number(s));
    m_size->setEditText(text);
}

void TFontBoxes::CurTextStyleChanged()
{
    if (!m_editor)
        return;
    // While this is set, FontClick refills the sizes and returns, so following the caret neither
    // applies a font nor takes the focus.
    m_updating = true;
    const QTextCharFormat f = m_editor->textCursor().charFormat();
    const QStringList families = f.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? f.font().family() : families.first();
    {
        const QSignalBlocker block(m_font);
        const int index = m_font->findText(family, Qt::MatchFixedString);
        if (index >= 0)
            m_font->setCurrentIndex(index);
        // Shows the text's own family name even if it is not installed and no item matched.
        m_font->setEditText(family);
    }
    FontClick();
    // Comes after FontClick, whose refill puts the previous size text back. A format without a
    // point size of its own reports 0 and falls back to its font's size.
    const qreal size = f.fontPointSize() > 0 ? f.fontPointSize() : f.font().pointSizeF();
    m_size->setEditText(QString::number(size));
    m_updating = false;
}

void TFontBoxes::FontClick()
{
    const QString name = m_font->currentText().trimmed();
    FillSizes(name);
    if (m_updating)
        return;
    // MatchFixedString ignores case, so typing "arial" finds "Arial", and the list's spelling is
    // what gets applied.
    const int index = m_font->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        Platform().Beep();
    } else {
        {
            const QSignalBlocker block(m_font);
            m_font->setCurrentIndex(index);
        }
        if (m_action && m_editor)
            m_action->ApplyFontName(*m_editor, m_font->itemText(index));
    }
    // Typing continues in the editor, also after a beep.
    if (m_editor)
        m_editor->setFocus();
}

void TFontBoxes::SizeClick()
{
    if (m_updating)
        return;
    bool ok = false;
    const int size = m_size->currentText().trimmed().toInt(&ok);
    // toInt refuses "10.5" or an empty box, which beeps just like a number outside 1 to 1638.
    // Without an action or editor a good size is silently dropped.
    if (!ok || size < 1 || size > 1638)
        Platform().Beep();
    else if (m_action && m_editor)
        m_action->ApplyFontSize(*m_editor, size);
    if (m_editor)
        m_editor->setFocus();
}
