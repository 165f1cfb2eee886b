/*
 * Builds a panel of small buttons that type into a formula editor. Each key definition becomes a
 * button showing either its caption or a picture drawn here for its command number. A click goes
 * through one handler, which sends a command or the caption text to the target editor, then
 * notifies the owner and finally may return the focus to the editor.
 */
#include "plotting/keypad.h"

#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "formula/formule.h"
#include "formula/formuleedit.h"

namespace {

constexpr int KeyWidth = 34;
constexpr int KeyHeight = 26;
// A picture of 22 pixels leaves 2 pixels above and below in a key 26 high, and 6 on either side in
// its width of 34.
constexpr int IconSize = 22;

QFont KeyFont()
{
    QFont f(QStringLiteral("Arial"));
    // Set in pixels because the keys have a fixed pixel size; a point size would grow with the
    // screen resolution and could overflow them.
    f.setPixelSize(13);
    f.setBold(true);
    return f;
}

// A small empty box, the place holder of the pictures.
void Box(QPainter& p, qreal x, qreal y, qreal w, qreal h)
{
    // The dotted grey pen is undone on return, so the solid black strokes drawn after a box keep
    // the caller's pen.
    p.save();
    p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
    p.drawRect(QRectF(x, y, w, h));
    p.restore();
}

// Traces the sign in one stroke: a short tick, down to the bottom, up to the top and along the
// bar. For x 2, top 4, bottom 19, right 21, mid is 12.5 and the points are (2, 12.5), (4, 11.5),
// (6.5, 19), (9, 4) and (21, 4).
void DrawRadical(QPainter& p, qreal x, qreal top, qreal bottom, qreal right)
{
    QPainterPath path;
    const qreal mid = (top + bottom) / 2 + 1;
    path.moveTo(x, mid);
    path.lineTo(x + 2, mid - 1);
    path.lineTo(x + 4.5, bottom);
    path.lineTo(x + 7, top);
    path.lineTo(right, top);
    p.drawPath(path);
}

} // namespace

QIcon KeypadIcon(int tag)
{
    QPixmap pm(IconSize, IconSize);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.4);
    p.setPen(pen);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    switch (tag) {
    case FormulaCommand::Fraction:
        Box(p, 7, 2, 8, 7);
        p.drawLine(QPointF(4, 11), QPointF(18, 11));
        Box(p, 7, 13, 8, 7);
        break;
    case FormulaCommand::Power:
        Box(p, 3, 9, 9, 10);
        Box(p, 13, 2, 6, 6);
        break;
    case FormulaCommand::NthRoot:
        p.save();
        p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
        p.drawRect(QRectF(1, 3, 5, 5));
        p.restore();
        DrawRadical(p, 2, 5, 19, 21);
        Box(p, 11, 8, 8, 9);
        break;
    case FormulaCommand::SquareRoot:
        DrawRadical(p, 2, 4, 19, 21);
        Box(p, 11, 7, 8, 10);
        break;
    case FormulaCommand::Absolute:
        p.drawLine(QPointF(4, 3), QPointF(4, 19));
        p.drawLine(QPointF(18, 3), QPointF(18, 19));
        Box(p, 7, 6, 8, 10);
        break;
    case FormulaCommand::Brackets:
        // Arc angles count in sixteenths of a degree, anticlockwise from three o'clock: 100 to 260
        // degrees gives the left bracket, -80 to 80 the right one.
        p.drawArc(QRectF(2, 2, 8, 18), 100 * 16, 160 * 16);
        p.drawArc(QRectF(12, 2, 8, 18), -80 * 16, 160 * 16);
        Box(p, 7, 6, 8, 10);
        break;
    case FormulaCommand::Square:
    case FormulaCommand::Cube:
        Box(p, 3, 8, 10, 11);
        p.drawText(QRectF(13, 0, 9, 11), Qt::AlignCenter,
            tag == FormulaCommand::Cube ? QStringLiteral("3") : QStringLiteral("2"));
        break;
    case FormulaCommand::LogBaseBefore:
        p.drawText(QRectF(5, 3, 17, 14), Qt::AlignCenter, QStringLiteral("log"));
        p.save();
        p.setPen(QPen(QColor(90, 90, 90), 1, Qt::DotLine));
        p.drawRect(QRectF(0, 2, 5, 5));
        p.restore();
        break;
    case FormulaCommand::Clear: {
        // A small eraser.
        QPainterPath eraser;
        eraser.moveTo(3, 14);
        eraser.lineTo(11, 5);
        eraser.lineTo(19, 12);
        eraser.lineTo(12, 19);
        eraser.lineTo(7, 19);
        eraser.closeSubpath();
        // Filled before the outline is drawn, otherwise the fill would cover the inner half of the
        // line.
        p.fillPath(eraser, QColor(230, 120, 120));
        p.drawPath(eraser);
        p.drawLine(QPointF(7, 10), QPointF(14, 16));
        p.drawLine(QPointF(12, 19), QPointF(20, 19));
        break;
    }
    default:
        // A null icon tells AddKey that there is no picture for this tag, and it falls back to the
        // caption.
        return QIcon();
    }
    p.end();
    return QIcon(pm);
}

TKeypad::TKeypad(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(4, 4, 4, 4);
    grid_->setSpacing(2);
}

TKeyButton* TKeypad::AddKey(const TKeyDef& def)
{
    // The panel is the Qt parent and deletes the button; keys_ only refers to it.
    auto* b = new TKeyButton(this);
    b->setObjectName(QString::fromLatin1(def.Name));
    b->Tag = def.Tag;
    b->setFont(KeyFont());
    b->setFixedSize(KeyWidth, KeyHeight);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus); // the editor keeps the keyboard
    // A caption wins over a picture: the tag's icon is tried only when the caption is empty.
    const QIcon icon = def.Caption.isEmpty() ? KeypadIcon(def.Tag) : QIcon();
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(IconSize, IconSize));
    } else {
        b->setText(def.Caption);
    }
    b->Caption = def.Caption;
    if (!def.Hint.isEmpty())
        b->setToolTip(def.Hint);
    grid_->addWidget(b, def.Row, def.Col);
    connect(b, &QToolButton::clicked, this, [this, b] { Press(*b); });
    keys_.push_back(b);
    return b;
}

void TKeypad::AddKeys(const std::vector<TKeyDef>& defs)
{
    for (const TKeyDef& d : defs)
        AddKey(d);
}

TKeyButton* TKeypad::Key(const QString& name) const
{
    // With duplicate names the key added first is found.
    for (TKeyButton* b : keys_)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void TKeypad::SetCaption(TKeyButton& key, const QString& caption)
{
    // Both are set because Press inserts the stored Caption, not the text on the button; for a key
    // with a nonzero tag only the face changes, as its command stays the same.
    key.Caption = caption;
    key.setText(caption);
}

void TKeypad::Press(TKeyButton& key)
{
    if (Target) {
        // Tag 0 marks a plain text key: one with caption "x" inserts "x", while any other tag runs
        // as a command and its caption is ignored.
        if (key.Tag != 0)
            Target->ExecuteCommand(key.Tag);
        else
            Target->InsertText(key.Caption);
    }
    // Runs after the editor has changed, and also when there is no target.
    if (AfterPress)
        AfterPress(key);
    // Comes last so that the editor ends up with the focus even if the callback moved it; Target
    // is tested again because the callback may have changed it.
    if (Target && FocusEditor)
        Target->setFocus();
}
