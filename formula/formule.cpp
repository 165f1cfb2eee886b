/*
 * Ties the edit tree, the editor and the layout pass together in one Qt widget. Keys, commands and
 * clicks go to editor_; AfterEdit then lays the tree out again if editor_.Changed is set, shows
 * the cursor and reports the change to the host. UpdateLayout measures the tree and sizes the
 * widget, and its results must be up to date before anything is drawn. Painting draws the tree
 * into bitmap_, copies that to the screen and puts the cursor on top.
 */
#include "formula/formule.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

QFont DefaultFormulaFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    return f;
}

} // namespace

Tformule::Tformule(QWidget* parent) : QWidget(parent), editor_(*this)
{
    // The function must exist before setFont: a font change reaches changeEvent, whose
    // UpdateLayout walks the tree.
    function_ = tfunctie::CreateFromText(QString(), this);
    setFont(DefaultFormulaFont());
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole widget itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(20, 25);
    blinkTimer_.setInterval(500);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] { Blink(); });
    UpdateLayout();
}

Tformule::~Tformule() = default;

// Switching off hides the cursor at once. Switching on starts the blinking only with the focus;
// otherwise focusInEvent starts it later.
void Tformule::setKanchange(bool on)
{
    editor_.kanchange = on;
    if (!on) {
        blinkTimer_.stop();
        cursorShown_ = false;
    } else if (hasFocus()) {
        blinkTimer_.start();
    }
    update();
}

// Swaps the tree but keeps the function around it. A null root becomes an empty text tree, so
// GetRoot stays usable. Nothing is laid out here; SetTree does that afterwards.
void Tformule::ReplaceRoot(std::unique_ptr<teditnode> root)
{
    function_->Tree = root ? std::move(root) : MakeTextTree(QString());
    SetTreeOwner(GetRoot(), this);
}

void Tformule::ClearFormula()
{
    function_ = tfunctie::CreateFromText(QString(), this);
    SetTreeOwner(GetRoot(), this);
}

void Tformule::SetFunction(std::unique_ptr<tfunctie> f)
{
    // Cleared while the old tree still exists, since the next assignment frees it.
    editor_.ClearSelection();
    function_ = f ? std::move(f) : tfunctie::CreateFromText(QString(), this);
    if (!function_->Tree)
        function_->Tree = MakeTextTree(QString());
    SetTreeOwner(GetRoot(), this);
    editor_.Selection = tselection();
    UpdateLayout();
    update();
}

void Tformule::SetCopyWithPrefix(const tfunctie& source, const QString& text)
{
    std::unique_ptr<tfunctie> copy = tfunctie::CreateCopy(source);
    if (!copy->Tree)
        copy->Tree = MakeTextTree(QString());
    // The prefix needs a list to stand in. A root that is, say, a single fraction is wrapped in a
    // new list and ends up as its second child, behind the text.
    if (copy->Tree->Kind != enList) {
        auto list = std::make_unique<teditnode>(enList, QStringLiteral("hoofdlijst"));
        list->Add(std::move(copy->Tree));
        copy->Tree = std::move(list);
    }
    copy->Tree->Insert(0, std::make_unique<teditnode>(enText, text));
    SetFunction(std::move(copy));
}

void Tformule::SetTree(std::unique_ptr<teditnode> root)
{
    editor_.ClearSelection();
    ReplaceRoot(std::move(root));
    editor_.Selection = tselection();
    UpdateLayout();
    update();
}

// The parameter order differs from CreateSubstitutedCopy: source comes third, the y strings run
// index, symbol, name, and xIndex is last. The names are all QString, so the compiler notices no
// mix-up.
void Tformule::SetSubstitutedTree(const QString& xName, const QString& xSymbol, const teditnode& source,
    const QString& yIndex, const QString& ySymbol, const QString& yName, const QString& xIndex)
{
    // The copy is complete before SetTree frees the shown tree, so source may belong to that tree.
    SetTree(CreateSubstitutedCopy(source, xName, xSymbol, xIndex, yName, ySymbol, yIndex));
}

bool Tformule::IsEmpty() const { return function_->CheckEmpty(); }

// ---------------------------------------------------------------------------

void Tformule::ExecuteCommand(int command)
{
    editor_.ExecuteCommand(command);
    AfterEdit();
}

void Tformule::InsertText(const QString& text)
{
    editor_.InsertText(text);
    AfterEdit();
}

void Tformule::Undo()
{
    editor_.Undo();
    AfterEdit();
}

// Runs after every command, key and click passed to the editor, also when only the cursor moved.
// OnChange comes last, so the host finds the new layout in place and Changed already reset.
void Tformule::AfterEdit()
{
    const bool changed = editor_.Changed;
    if (changed) {
        UpdateLayout();
        editor_.Changed = false;
    }
    // A moved cursor shows at once.
    cursorShown_ = editor_.kanchange && hasFocus();
    // Starting a running timer begins its 500 ms anew, so the cursor stays visible for a full
    // interval after each key.
    if (blinkTimer_.isActive())
        blinkTimer_.start();
    update();
    if (changed && OnChange)
        OnChange(*this);
}

// ---------------------------------------------------------------------------
// Layout and pictures

void Tformule::MeasureFont() { metrics_ = std::make_unique<TFormulaMetrics>(font()); }

// Measures the font, lays out the tree from (2, 2) and fits bitmap and widget to it. A root of 40
// by 20 gives 48 by 26. onchangemeasures is called only when the bitmap size differs, and before
// the widget itself is resized.
void Tformule::UpdateLayout()
{
    MeasureFont();
    SetTreeOwner(GetRoot(), this);
    LayoutTree(GetRoot(), *metrics_, 2, 2, {HorzName, VertName});
    const QSize size(GetRoot()->Width + 8, GetRoot()->Height + 6);
    if (bitmap_.size() != size) {
        bitmap_ = QImage(size, QImage::Format_RGB32);
        bitmap_.fill(ColorFromTColor(Color, Qt::white));
        if (onchangemeasures)
            onchangemeasures(*this);
    }
    // Keeps the right edge in place: at x 100 and width 50, a new width of 80 moves the left edge
    // to 70.
    if (RightToLeft) {
        const int right = x() + width();
        setGeometry(right - size.width(), y(), size.width(), size.height());
    } else {
        resize(size);
    }
    // sizeHint returns the bitmap size, so a surrounding layout has to be told to ask again.
    updateGeometry();
}

int Tformule::GetFormulaWidth() const
{
    if (ShowNameLabel)
        return QFontMetrics(font()).horizontalAdvance(function_->Name + QStringLiteral(":")) + GetRoot()->Width + 2;
    return GetRoot()->Width + 6;
}

int Tformule::GetFormulaHeight() const { return GetRoot()->Height + 6; }

// For a function named f, a negative index gives "f: " and index 0 gives "f_1: ", counting from
// one.
QString Tformule::LabelText(int index) const
{
    if (index < 0)
        return function_->Name + QStringLiteral(": ");
    return function_->Name + QStringLiteral("_") + QString::number(index + 1) + QStringLiteral(": ");
}

// Draws a picture without frame or cursor, from the sizes of the last layout. It leaves bitmap_ at
// a size of its own; RenderFrameAndTree makes it anew at the next paint.
void Tformule::RenderBitmap(TColor labelColour, int index)
{
    int labelWidth = 0;
    QString label;
    if (ShowNameLabel) {
        label = LabelText(index);
        labelWidth = QFontMetrics(font()).horizontalAdvance(label) + 2;
    }
    bitmap_ = QImage(GetRoot()->Width + 6 + labelWidth, GetRoot()->Height + 6, QImage::Format_RGB32);
    bitmap_.fill(ColorFromTColor(Color, Qt::white));
    QPainter p(&bitmap_);
    if (ShowNameLabel) {
        p.fillRect(0, 0, labelWidth, bitmap_.height(), Qt::white);
        p.setFont(font());
        p.setPen(ColorFromTColor(labelColour, Qt::black));
        p.drawText(2, 2 + QFontMetrics(font()).ascent(), label);
        // The layout knows nothing of the label, so the origin moves right and the tree keeps its
        // own coordinates.
        p.translate(labelWidth, 0);
    }
    selectionActive_ = DrawTree(p, GetRoot(), *metrics_, ColorFromTColor(Color, Qt::white), {HorzName, VertName});
}

void Tformule::RenderFrameAndTree()
{
    const QSize size(GetRoot()->Width + 8, GetRoot()->Height + 6);
    if (bitmap_.size() != size)
        bitmap_ = QImage(size, QImage::Format_RGB32);
    const QColor back = ColorFromTColor(Color, Qt::white);
    // Without a border the top and left lines take the background colour and vanish; the grey
    // right and bottom lines remain.
    const QColor pen = border ? ColorFromTColor(bordercolor, Qt::black) : back;
    bitmap_.fill(back);
    QPainter p(&bitmap_);
    const int w = bitmap_.width(), h = bitmap_.height();
    if (Correct) {
        p.setPen(pen);
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(QColor(Qt::gray));
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.drawLine(0, h - 1, w - 1, h - 1);
    } else {
        p.setPen(QColor(Qt::red));
        // drawRect with a thin pen covers one pixel more than the given size, so the minus one
        // keeps the right and bottom lines inside the bitmap.
        p.drawRect(0, 0, w - 1, h - 1);
    }
    selectionActive_ = DrawTree(p, GetRoot(), *metrics_, back, {HorzName, VertName});
}

// ---------------------------------------------------------------------------
// Painting

void Tformule::paintEvent(QPaintEvent*)
{
    // Catches a change that did not pass through AfterEdit, so the tree is never drawn with old
    // sizes.
    if (editor_.Changed) {
        UpdateLayout();
        editor_.Changed = false;
    }
    selectionActive_ = false;
    // Asked before drawing, because the frame is chosen by Correct. Without a handler the formula
    // counts as correct.
    if (Oncorrect)
        Oncorrect(*this);
    else
        Correct = true;
    RenderFrameAndTree();
    QPainter p(this);
    // The widget may be larger than the bitmap, and as an opaque widget it must paint every pixel.
    p.fillRect(rect(), ColorFromTColor(Color, Qt::white));
    p.drawImage(0, 0, bitmap_);
    // DrawTree has just set selectionActive_, so a selection hides the cursor.
    if (cursorShown_ && !selectionActive_ && editor_.kanchange) {
        const TCursorShape c = CursorShape(GetRoot(), *metrics_);
        if (c.Valid) {
            p.setPen(QPen(QColor(Qt::blue), 1));
            p.drawLine(c.X, c.Top, c.X, c.Bottom);
            p.drawLine(c.UnderLeft, c.UnderY, c.UnderRight, c.UnderY);
        }
    }
    if (OnPaint)
        OnPaint(*this);
}

void Tformule::Blink()
{
    // The timer stops itself here once focus or editing is gone.
    if (!hasFocus() || !editor_.kanchange) {
        blinkTimer_.stop();
        cursorShown_ = false;
    } else {
        cursorShown_ = !cursorShown_;
    }
    update();
}

void Tformule::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (editor_.kanchange) {
        cursorShown_ = true;
        blinkTimer_.start();
    }
    update();
}

void Tformule::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    blinkTimer_.stop();
    cursorShown_ = false;
    update();
}

void Tformule::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        UpdateLayout();
        update();
    }
}

// ---------------------------------------------------------------------------
// Keys

void Tformule::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // The dialog's own keys (OK, Cancel, next field) pass on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
        key == Qt::Key_Backtab) {
        e->ignore();
        return;
    }
    // From here on keys are kept from the parent, even when editing is off and nothing is done
    // with them.
    e->accept();
    if (!editor_.kanchange)
        return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    // These shortcuts return before OnKeyDown is called; other Ctrl combinations go on to the host
    // and the switch below.
    if (mods & Qt::ControlModifier) {
        int command = 0;
        switch (key) {
        case Qt::Key_B: command = FormulaCommand::Fraction; break;
        case Qt::Key_W: command = FormulaCommand::SquareRoot; break;
        case Qt::Key_9:
        case Qt::Key_ParenLeft: command = FormulaCommand::Brackets; break;
        case Qt::Key_P: command = FormulaCommand::Pi; break;
        case Qt::Key_Z: command = FormulaCommand::Undo; break;
        // The right Windows key; desktops often keep it for themselves, the keypad
        // command stays the dependable way.
        case Qt::Key_Super_R:
        case Qt::Key_Meta: command = FormulaCommand::Absolute; break;
        default: break;
        }
        if (command) {
            ExecuteCommand(command);
            return;
        }
    }
    if (OnKeyDown) {
        OnKeyDown(*this, e);
        // A handler that calls ignore() on the event takes the key away from the editor, and Qt
        // then offers it to the parent.
        if (!e->isAccepted())
            return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    bool handled = true;
    switch (key) {
    case Qt::Key_Left: editor_.Key(shift ? TEditKey::ShiftLeft : TEditKey::Left); break;
    case Qt::Key_Right: editor_.Key(shift ? TEditKey::ShiftRight : TEditKey::Right); break;
    case Qt::Key_Up: editor_.Key(TEditKey::Up); break;
    case Qt::Key_Down: editor_.Key(TEditKey::Down); break;
    case Qt::Key_Home: editor_.Key(TEditKey::Home); break;
    case Qt::Key_End: editor_.Key(TEditKey::End); break;
    case Qt::Key_Delete: editor_.Key(TEditKey::Delete); break;
    // Goes in as character 8 and counts as handled, so the same character in e->text() is not sent
    // a second time.
    case Qt::Key_Backspace: editor_.KeyPress(QChar(8)); break;
    default: handled = false; break;
    }
    if (!handled && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QChar c : e->text())
            editor_.KeyPress(c);
    }
    AfterEdit();
}

// ---------------------------------------------------------------------------
// Mouse

void Tformule::mousePressEvent(QMouseEvent* e)
{
    // Comes before the editing check, so the host also hears clicks on a formula that cannot be
    // edited.
    if (onmousedown)
        onmousedown(*this, e);
    if (!editor_.kanchange)
        return;
    if (focusPolicy() != Qt::NoFocus) {
        setFocus(Qt::MouseFocusReason);
        // Another control kept the focus (its own check refused to let go).
        if (window()->focusWidget() != this)
            return;
    }
    editor_.PlaceCursor(e->position().toPoint(), *metrics_);
    dragging_ = true;
    dragStart_ = e->position().toPoint();
    lastMouse_ = QPoint(-1, -1);
    AfterEdit();
}

void Tformule::mouseMoveEvent(QMouseEvent* e)
{
    if (!dragging_ || !editor_.kanchange)
        return;
    const QPoint p = e->position().toPoint();
    lastMouse_ = p;
    // A move of up to 3 pixels from the press still counts as a click; the fourth starts a
    // selection.
    if (std::abs(p.x() - dragStart_.x()) > 3 || std::abs(p.y() - dragStart_.y()) > 3) {
        // Normalizing loses the direction of the drag, so it is passed separately: from x 50 to x
        // 20 gives false.
        editor_.SelectByRect(QRect(dragStart_, p).normalized(), p.x() > dragStart_.x(), *metrics_);
        cursorShown_ = false;
        repaint();
    }
}

void Tformule::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void Tformule::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Without a handler the base class treats the second click as another press, which places the
    // cursor again.
    if (ondblclick)
        ondblclick(*this);
    else
        QWidget::mouseDoubleClickEvent(e);
}
