/*
 * Turns an edit tree into pixels in two passes. LayoutTree hands font sizes down from the root and
 * builds each node's Box from its children's boxes, then DrawTree paints from those boxes without
 * measuring the tree again. So a tree must be laid out after an edit and before it is drawn or
 * asked for its cursor, with the same metrics and names in both passes. Several widths are
 * computed once for layout and again for drawing, and the two formulas have to stay equal.
 * CursorShape reads the same boxes to find where the caret stands.
 */
#include "formula/formulelayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "formula/editnode.h"

namespace {

// Fonts are sized in pixels from their point size at 96 dots per inch, so a formula
// measures the same on the screen, on an off-screen image and in a printout picture.
int PixelsOfPoints(int points) { return std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))); }

// Halves go to the even neighbour, like every other pixel coordinate.
int Half(int value)
{
    // Examples: 3 gives q = 1, which is odd, so the result is 2; 5 gives q = 2, which is even and
    // stays; -3 gives -2.
    const int q = value / 2;
    if (value % 2 == 0)
        return q;
    // value = 2q + 1 (or 2q - 1 when negative): the even one of q and q + sign.
    const int other = value > 0 ? q + 1 : q - 1;
    return (q % 2 == 0) ? q : other;
}

bool IsAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// These characters take the width of a 'W' whatever glyph is drawn for them. MeasureText and
// drawRun both rely on that, so a character added here needs its own branch in drawRun as well.
bool IsWideSymbol(QChar c)
{
    const ushort u = c.unicode();
    return u == 29 || u == 30 || u == 42 || u == 45 || u == 255;
}

// The letters the symbol characters stand for, drawn in the normal font.
QChar SymbolLetter(QChar c)
{
    // Called only for 29, 30 and 255, so the default branch means 255.
    switch (c.unicode()) {
    case 29: return QChar(0x0394); // capital delta
    case 30: return QChar(0x03C0); // pi
    default: return QChar(0x03C6); // phi
    }
}

struct MetricsCache {
    std::map<int, QFontMetrics> bySize;
};

} // namespace

// ---------------------------------------------------------------------------

TFormulaMetrics::TFormulaMetrics(const QFont& font) : font_(font)
{
    // QFont reports -1 for whichever of the two sizes was not set, so a font given in pixels is
    // turned back into points here: 16 pixels become 12 points.
    if (font.pointSize() > 0)
        baseSize_ = font.pointSize();
    else if (font.pixelSize() > 0)
        baseSize_ = static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
    else
        baseSize_ = 12;
    baseSize_ = std::max(baseSize_, 1);
    // The gaps derive from the base size and are whole-number thirds, so LineHeight and BlankWidth
    // must be set before them. A blank width of 8 gives a horizontal gap of 2.
    LineHeight = TextHeight(baseSize_);
    BlankWidth = WordWidth(baseSize_, QStringLiteral("  "));
    HorizontalGap = BlankWidth / 3;
    VerticalGap = LineHeight / 3;
}

QFont TFormulaMetrics::Font(int pointSize) const
{
    QFont f = font_;
    f.setPixelSize(PixelsOfPoints(pointSize));
    return f;
}

int TFormulaMetrics::TextHeight(int pointSize) const { return QFontMetrics(Font(pointSize)).height(); }

int TFormulaMetrics::CharWidth(int pointSize, QChar c) const
{
    return QFontMetrics(Font(pointSize)).horizontalAdvance(c);
}

int TFormulaMetrics::WordWidth(int pointSize, const QString& word) const
{
    return QFontMetrics(Font(pointSize)).horizontalAdvance(word);
}

// The advance of a text as drawRun will paint it. Runs of ASCII letters are measured as whole
// words, because kerning can make a word narrower than the sum of its letters; other characters
// count one by one. If the splitting differs from drawRun's, selections and the caret drift away
// from the glyphs.
int TFormulaMetrics::MeasureText(int pointSize, const QString& text) const
{
    const QFontMetrics fm(Font(pointSize));
    const int wide = fm.horizontalAdvance(QLatin1Char('W'));
    int width = 0;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (IsWideSymbol(c)) {
            width += wide;
            ++i;
        } else if (IsAsciiLetter(c)) {
            qsizetype j = i;
            while (j < text.size() && IsAsciiLetter(text[j]))
                ++j;
            width += fm.horizontalAdvance(text.mid(i, j - i));
            i = j;
        } else {
            width += fm.horizontalAdvance(c);
            ++i;
        }
    }
    return width;
}

// ---------------------------------------------------------------------------
// Layout

void MoveNode(teditnode* node, int dx, int dy)
{
    // Shifts the node and its whole subtree, since boxes hold absolute coordinates. Width and
    // Height do not depend on position and stay as they are.
    node->Box.Left += dx;
    node->Box.Right += dx;
    node->Box.Top += dy;
    node->Box.Bottom += dy;
    for (int i = 0; i < node->Count(); ++i)
        MoveNode(node->Child(i), dx, dy);
}

// Resets only the boxes; Width, Height and FontSize keep their old values until layout overwrites
// them.
void ClearLayout(teditnode* node)
{
    node->Box = TEditRect();
    for (int i = 0; i < node->Count(); ++i)
        ClearLayout(node->Child(i));
}

namespace {

// Computes sizes and boxes for one tree. It holds references to the metrics and names, so both
// must outlive it.
class Layouter {
public:
    Layouter(const TFormulaMetrics& m, const TLayoutNames& names, int rootSize) : m_(m), names_(names), rootSize_(rootSize) {}

    // px is the left edge and py the line the node is built on. Mode 0 leaves the node where its
    // kind puts it, mode 1 then shifts the subtree until the top of its Box is at baseline, and
    // mode 2 does the same with the bottom.
    void layout(teditnode* n, int px, int py, int mode, int baseline);

private:
    void layoutRow(teditnode* n, int px, int py, int baseline);
    // Cell height of a font scaled so that its cell is `height` pixels high.
    QFont fontOfHeight(int height) const;

    const TFormulaMetrics& m_;
    const TLayoutNames& names_;
    int rootSize_;
};

QFont Layouter::fontOfHeight(int height) const
{
    QFont f = m_.Font(rootSize_);
    const int px = f.pixelSize();
    const int cell = std::max(1, QFontMetrics(f).height());
    // Scales in proportion: if 16 pixels give a cell of 19, a height of 38 asks for 38 * 16 / 19 =
    // 32 pixels. The lower limit of 1 keeps the size valid for a row of height 0.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * px / cell))));
    return f;
}

// Places the children side by side on one baseline and wraps the box around them. Each child
// starts at the right edge of the one before, so left neighbours have their final box when a power
// or subscript looks at them. Without children the box has no height and lies at py.
void Layouter::layoutRow(teditnode* n, int px, int py, int baseline)
{
    TEditRect box{px, py, px, py};
    // A table keeps room on its left for the two row names, so its points start after the wider
    // one plus 10 pixels. DrawTable output in draw uses the same font size for them.
    if (n->Kind == enTable)
        box.Right += std::max(m_.MeasureText(n->FontSize, names_.HorzName), m_.MeasureText(n->FontSize, names_.VertName)) + 10;
    for (int i = 0; i < n->Count(); ++i) {
        teditnode* c = n->Child(i);
        layout(c, box.Right, baseline, 0, baseline);
        box.Right = c->Box.Right;
        box.Top = std::min(box.Top, c->Box.Top);
        box.Bottom = std::max(box.Bottom, c->Box.Bottom);
    }
    n->Box = box;
    n->Width = box.Right - box.Left;
    n->Height = box.Bottom - box.Top;
}

void Layouter::layout(teditnode* n, int px, int py, int mode, int baseline)
{
    // These distances come from the base size and do not shrink inside smaller exponents or
    // indices.
    const int H = m_.LineHeight, W2 = m_.BlankWidth, G = m_.VerticalGap, W3 = m_.HorizontalGap;
    // The parent, or LayoutTree for the root, sets FontSize afresh before this call, so the
    // reduction does not add up over repeated layouts. A power inside a power does shrink twice:
    // 12, 10, 8, as long as the minimum allows it.
    if (n->Kind == enPower)
        n->FontSize = std::max(n->FontSize - 2, MinFormulaFontSize);
    // Unlike a power, these kinds keep their own size and pass a smaller one to their children.
    const bool lowered = n->Kind == enLogBaseAfter || n->Kind == enLogBaseBefore || n->Kind == enSubscript;
    const int childSize = lowered ? std::max(n->FontSize - 3, MinFormulaFontSize) : n->FontSize;
    for (int i = 0; i < n->Count(); ++i)
        n->Child(i)->FontSize = childSize;
    // Must follow the loop above, which has just given the index the same size as the radicand.
    if (n->Kind == enNthRoot && n->Count() > 0)
        n->First()->FontSize = std::max(n->FontSize - 3, MinFormulaFontSize);

    switch (n->Kind) {
    case enText: {
        // An empty text still gets a width, so that its placeholder square has room and the box
        // can be hit.
        n->Width = n->Text.isEmpty() ? 2 * W2 : m_.MeasureText(n->FontSize, n->Text);
        n->Height = m_.TextHeight(n->FontSize);
        n->Box = {px, py - n->Height, px + n->Width, py};
        break;
    }
    case enFraction: {
        // Without exactly two children there is no numerator and denominator to stack, so the node
        // becomes a plain row; draw tests the same count before it paints the bar.
        if (n->Count() != 2) {
            layoutRow(n, px, py, baseline);
            break;
        }
        teditnode* num = n->Child(0);
        teditnode* den = n->Child(1);
        layout(den, px, py, 0, py);
        layout(num, px, py, 0, py);
        n->Width = std::max(num->Width, den->Width) + 2 * W3;
        n->Height = num->Height + den->Height + G;
        // Both parts were built at py and are now centred and moved apart. With py = 100, G = 6
        // and parts 15 high, the denominator takes 94 to 109 and the numerator 73 to 88, which
        // leaves a gap of G for the bar and a total height of 36.
        MoveNode(den, Half(n->Width - den->Width), (py - G) - den->Box.Top);
        MoveNode(num, Half(n->Width - num->Width), (py - 2 * G) - num->Box.Bottom);
        n->Box = {px, num->Box.Top, px + n->Width, den->Box.Bottom};
        break;
    }
    case enTablePoint: {
        n->Height = 2 * H + 2 * G;
        const QString xt = n->XText.isEmpty() ? QStringLiteral("*") : n->XText;
        const QString yt = n->YText.isEmpty() ? QStringLiteral("*") : n->YText;
        // Measured at the root's size, not the node's, because DrawTablePoint paints with the base
        // size.
        n->Width = std::max(m_.MeasureText(rootSize_, xt), m_.MeasureText(rootSize_, yt)) + 2 * W3;
        // A point hangs down from py, while a text stands on it.
        n->Box = {px, py, px + n->Width, py + n->Height};
        break;
    }
    default: {
        layoutRow(n, px, py, baseline);
        teditnode* parent = n->Parent;
        const int index = parent ? parent->IndexOf(n) : -1;
        // The base of a power or subscript is not its child but the sibling to its left; it is
        // null for a first child or the root.
        teditnode* before = index > 0 ? parent->Child(index - 1) : nullptr;
        switch (n->Kind) {
        case enSquareRoot: {
            n->Height += G;
            // The column for the radical sign grows with the height: 20 pixels high with W2 = 8
            // gives 16 + 5 = 21. Draw works it out again from the box, so both formulas must
            // change together.
            const int d = 2 * W2 + n->Height / 4;
            n->Width += d + W3;
            for (int i = 0; i < n->Count(); ++i)
                MoveNode(n->Child(i), d, 0);
            n->Box.Right += d + W3 + 3;
            n->Box.Top -= G;
            break;
        }
        case enNthRoot: {
            if (n->Count() != 2)
                break;
            // This local index is the small root index and hides the sibling position of the same
            // name above.
            teditnode* index = n->Child(0);
            teditnode* radicand = n->Child(1);
            const int h = std::max(index->Width, radicand->Height) + 2 * W2;
            n->Width = radicand->Width + h + W3;
            n->Height = index->Height + radicand->Height;
            // The radicand starts h to the right of px, and the index sits above its top, centred
            // in that column. With an index 8 wide, a radicand 15 high and W2 = 8, h is 31, so the
            // radicand moves 23 and the index 11.
            MoveNode(radicand, h - index->Width, py - radicand->Box.Bottom);
            MoveNode(index, (h - index->Width) / 2, -radicand->Height);
            n->Box = {px, py - n->Height, px + n->Width, py};
            break;
        }
        case enPower:
        case enLogBaseBefore:
            // The exponent is raised until it overlaps its base by G, then the box is stretched
            // down to the base's bottom. With a base from 85 to 100, G = 5 and an exponent 12
            // high, the exponent takes 78 to 90 and the box 78 to 100, a height of 22. A further
            // power placed after it thus climbs above this one.
            if (before) {
                n->Height += before->Height - G;
                MoveNode(n, 0, (before->Box.Top + G) - n->Box.Bottom);
                n->Box.Bottom = before->Box.Bottom;
            } else if (n->Kind == enLogBaseBefore && n->Count() > 0) {
                // With nothing on the left to align to, the first child rises by half a text line
                // and the box grows upwards to take it in.
                MoveNode(n->First(), 0, -(m_.TextHeight(n->FontSize) / 2));
                n->Box.Top = std::min(n->Box.Top, n->First()->Box.Top);
                n->Height = n->Box.Bottom - n->Box.Top;
            }
            break;
        case enBrackets:
        case enAbsolute: {
            // The bracket's width depends on the height of the content, so this has to wait until
            // layoutRow has set Height. Absolute bars reserve the width of a '(' too.
            const int b = QFontMetrics(fontOfHeight(n->Height)).horizontalAdvance(QLatin1Char('('));
            n->Width += 2 * b;
            n->Box.Right += 2 * b;
            for (int i = 0; i < n->Count(); ++i)
                MoveNode(n->Child(i), b, 0);
            break;
        }
        case enTable:
            // The points hang below the row's line, so a text that opens the row is lowered to
            // stand beside them: from one line above py to the second line below it.
            if (parent && parent->First() && parent->First()->Kind == enText)
                MoveNode(parent->First(), 0, 2 * H);
            break;
        case enLogBaseAfter:
        case enSubscript:
            if (before) {
                // The children rise by G but the box top stays, and mode 1 then puts that top on
                // the baseline. With a baseline of 100, G = 6 and a child 15 high, the box ends up
                // at 100 to 109 and the child at 94 to 109, so the letters reach G into the line.
                for (int i = 0; i < n->Count(); ++i)
                    MoveNode(n->Child(i), 0, -G);
                n->Height -= G;
                n->Box.Bottom -= G;
                mode = 1;
            }
            // A small gap after a subscript, so that a closing bracket after it
            // does not touch its last letter.
            if (n->Kind == enSubscript) {
                n->Width += W3;
                n->Box.Right += W3;
            }
            break;
        default:
            break;
        }
        break;
    }
    }
    // Runs after the kind's own placement, because only then is the final top or bottom known.
    if (mode == 1)
        MoveNode(n, 0, baseline - n->Box.Top);
    else if (mode == 2)
        MoveNode(n, 0, baseline - n->Box.Bottom);
}

} // namespace

void LayoutTree(teditnode* root, const TFormulaMetrics& metrics, int left, int top, const TLayoutNames& names)
{
    if (!root)
        return;
    // Clears the old boxes first, so that nothing is read from the previous layout.
    ClearLayout(root);
    root->FontSize = metrics.BaseSize();
    Layouter l(metrics, names, metrics.BaseSize());
    // The tree is built upwards from `top` and mode 1 then brings it down: a root 20 high with top
    // = 10 is first at -10 to 10 and ends at 10 to 30.
    l.layout(root, left, top, 1, top);
    // The root's own row may start right of `left` only through a table header.
    if (root->Box.Left != left)
        MoveNode(root, left - root->Box.Left, 0);
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// Paints the column's left border and its two values, centred, with "*" for a missing one. The
// lower value's cell starts one line height above the bottom, matching the height given in layout.
void DrawTablePoint(QPainter& p, const teditnode* n, const TFormulaMetrics& m, bool white)
{
    const TEditRect& b = n->Box;
    const QColor ink = white ? QColor(Qt::white) : QColor(Qt::black);
    p.setPen(QPen(ink, 1));
    p.drawLine(b.Left, b.Top, b.Left, b.Bottom);
    const QFont f = m.Font(m.BaseSize());
    const QFontMetrics fm(f);
    p.setFont(f);
    const QString xt = n->XText.isEmpty() ? QStringLiteral("*") : n->XText;
    const QString yt = n->YText.isEmpty() ? QStringLiteral("*") : n->YText;
    const int cx = (b.Left + b.Right) / 2;
    p.drawText(cx - m.MeasureText(m.BaseSize(), xt) / 2, b.Top + fm.ascent(), xt);
    p.drawText(cx - m.MeasureText(m.BaseSize(), yt) / 2, b.Bottom - m.LineHeight + fm.ascent(), yt);
}

// Walks the laid-out tree and paints it. The white flag passes down from a selected node, so that
// everything inside it is drawn light on black.
class Drawer {
public:
    Drawer(QPainter& p, const TFormulaMetrics& m, const QColor& bg, const TLayoutNames& names)
        : p_(p), m_(m), bg_(bg), names_(names) {}

    void draw(const teditnode* n, bool white);
    // Set as soon as some selection mark is painted, and handed back by DrawTree.
    bool selectionDrawn = false;

private:
    void line(int x1, int y1, int x2, int y2, const QColor& c)
    {
        p_.setPen(QPen(c, 1));
        p_.drawLine(x1, y1, x2, y2);
    }
    void polyline(const std::vector<QPoint>& pts, const QColor& c)
    {
        p_.setPen(QPen(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p_.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
    // Right and bottom are exclusive, and an empty or reversed area paints nothing.
    void fill(int l, int t, int r, int b, const QColor& c)
    {
        if (r > l && b > t)
            p_.fillRect(l, t, r - l, b - t, c);
    }
    void drawText(const teditnode* n, const QColor& fg, const QColor& selBg, const QColor& selFg);
    int drawRun(const QString& text, int size, int x, int top, const QColor& fg);
    // Has to give the same font as Layouter::fontOfHeight, or brackets no longer fit the room kept
    // for them.
    QFont fontOfHeight(int height) const
    {
        QFont f = m_.Font(m_.BaseSize());
        const int px = f.pixelSize();
        const int cell = std::max(1, QFontMetrics(f).height());
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * px / cell))));
        return f;
    }

    QPainter& p_;
    const TFormulaMetrics& m_;
    QColor bg_;
    const TLayoutNames& names_;
};

// Draws `text` from x with its cell top at `top`; returns the x after it.
int Drawer::drawRun(const QString& text, int size, int x, int top, const QColor& fg)
{
    const QFont font = m_.Font(size);
    const QFontMetrics fm(font);
    p_.setFont(font);
    p_.setPen(fg);
    // Every branch below must advance x by what MeasureText counts for the same characters.
    const int wide = fm.horizontalAdvance(QLatin1Char('W'));
    const int baseline = top + fm.ascent();
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        if (u == 29 || u == 30 || u == 255) {
            const QChar letter = SymbolLetter(c);
            const int w = fm.horizontalAdvance(letter);
            const int lift = (u == 29) ? 0 : 2;
            p_.drawText(x + (wide - w) / 2, baseline - lift, QString(letter));
            x += wide;
            ++i;
        } else if (u == '*') {
            // Lowered, so that it stands in the middle of the line.
            const int w = fm.horizontalAdvance(QLatin1Char('*'));
            p_.drawText(x + (wide - w) / 2, baseline + 2, QStringLiteral("*"));
            x += wide;
            ++i;
        } else if (u == '-') {
            // A minus as long as a plus and on the height of its bar, in the middle
            // of the room a minus takes.
            const QRect plus = fm.tightBoundingRect(QStringLiteral("+"));
            const int y = baseline + plus.top() + plus.height() / 2;
            // Leaves at least two pixels free on each side, so neighbouring signs do not touch.
            // With wide = 15 and a plus 9 wide, the bar is 9 long and starts 3 in; the end is x0 +
            // len - 1 because drawLine includes its last point.
            const int len = std::min(plus.width(), wide - 4);
            const int x0 = x + (wide - len) / 2;
            p_.setPen(QPen(fg, std::max(1, fm.lineWidth())));
            p_.drawLine(x0, y, x0 + len - 1, y);
            // The bar may have used a thicker pen, so the plain one is put back for the characters
            // that follow.
            p_.setPen(fg);
            x += wide;
            ++i;
        } else if (IsAsciiLetter(c)) {
            qsizetype j = i;
            while (j < text.size() && IsAsciiLetter(text[j]))
                ++j;
            const QString word = text.mid(i, j - i);
            p_.drawText(x, baseline, word);
            x += fm.horizontalAdvance(word);
            i = j;
        } else {
            p_.drawText(x, baseline, QString(c));
            x += fm.horizontalAdvance(c);
            ++i;
        }
    }
    return x;
}

// A partly selected text is painted in three pieces, before, inside and after the selection, each
// starting at its measured offset.
void Drawer::drawText(const teditnode* n, const QColor& fg, const QColor& selBg, const QColor& selFg)
{
    const int top = n->Box.Bottom - m_.TextHeight(n->FontSize);
    if (!n->PartlySelected) {
        drawRun(n->Text, n->FontSize, n->Box.Left, top, fg);
        return;
    }
    const int len = static_cast<int>(n->Text.size());
    // The ends may come in either order or lie beyond the text: 5 and 2 in a text of 4 characters
    // become 2 to 4.
    const int s = std::clamp(std::min(n->SelStart, n->SelEnd), 0, len);
    const int e = std::clamp(std::max(n->SelStart, n->SelEnd), 0, len);
    const int x0 = n->Box.Left;
    const int x1 = x0 + m_.OffsetOf(n->FontSize, n->Text, s);
    const int x2 = x0 + m_.OffsetOf(n->FontSize, n->Text, e);
    fill(x1, n->Box.Top, x2, n->Box.Bottom, selBg);
    drawRun(n->Text.left(s), n->FontSize, x0, top, fg);
    drawRun(n->Text.mid(s, e - s), n->FontSize, x1, top, selFg);
    drawRun(n->Text.mid(e), n->FontSize, x2, top, fg);
    selectionDrawn = true;
}

void Drawer::draw(const teditnode* n, bool white)
{
    const TEditRect& b = n->Box;
    const int W2 = m_.BlankWidth, W3 = m_.HorizontalGap, G = m_.VerticalGap, H = m_.LineHeight;
    // The black goes down before the children are drawn, otherwise it would cover them.
    if (n->Selected) {
        fill(b.Left, b.Top, b.Right, b.Bottom, Qt::black);
        white = true;
        selectionDrawn = true;
    }
    QColor ink = white ? QColor(Qt::white) : QColor(Qt::black);

    if (n->Kind == enTablePoint) {
        DrawTablePoint(p_, n, m_, white);
        return;
    }
    if (n->Kind == enText) {
        if (n->Text.isEmpty()) {
            const int side = 2 * W3;
            const QColor c = (n->Selected || n->PartlySelected) ? bg_ : QColor(Qt::black);
            fill((b.Left + b.Right) / 2 - side / 2, (b.Top + b.Bottom) / 2 - side / 2,
                (b.Left + b.Right) / 2 - side / 2 + side, (b.Top + b.Bottom) / 2 - side / 2 + side, c);
            if (n->PartlySelected)
                selectionDrawn = true;
        } else {
            // Inside an already black area the selected part is inverted once more, black on
            // white, so it still stands out.
            drawText(n, ink, white ? QColor(Qt::white) : QColor(Qt::black), white ? QColor(Qt::black) : QColor(Qt::white));
        }
        return;
    }

    for (int i = 0; i < n->Count(); ++i)
        draw(n->Child(i), white);

    const bool strips = n->PartlySelected &&
        (n->Kind == enSquareRoot || n->Kind == enNthRoot || n->Kind == enBrackets || n->Kind == enAbsolute) && n->Count() > 0;
    // When such a structure is partly selected, its sign is marked rather than its content: red
    // beside the first child, with the sign drawn over it in white by the switch below.
    if (strips) {
        const teditnode* first = n->First();
        fill(b.Left, b.Top, first->Box.Left, b.Bottom, Qt::red);
        if (n->Kind != enSquareRoot)
            fill(first->Box.Right, b.Top, b.Right, b.Bottom, Qt::red);
        ink = Qt::white;
        selectionDrawn = true;
    }

    switch (n->Kind) {
    case enSquareRoot: {
        const int height = b.Bottom - b.Top;
        // Equals the shift layout gave the children, so the rising stroke ends at the radicand's
        // left edge.
        const int d = 2 * W2 + height / 4;
        const int r = n->Count() > 0 ? n->First()->Height : height;
        // The sign starts with a short rising stroke at half the radicand's height,
        // as a radical is written, runs down to the bottom and up over the radicand.
        const int mid = b.Bottom - r / 2;
        polyline({{b.Left + 1, mid + 1}, {b.Left + d / 4, mid - 2}, {b.Left + d / 2, b.Bottom}, {b.Left + d, b.Top},
                     {b.Right - W3, b.Top}, {b.Right - W3, b.Bottom - r + 2}},
            ink);
        break;
    }
    case enNthRoot: {
        if (n->Count() != 2)
            break;
        const int r = n->Child(1)->Height;
        const int w = n->Child(1)->Width;
        // The sign's lowest point lies about halfway across its column. For a box from 0 to 63, w
        // = 30 and W3 = 2, foot is 16 and the stroke rises to 31, where the radicand starts.
        const int foot = (b.Left + b.Right - w) / 2;
        const int mid = b.Bottom - r / 2;
        polyline({{b.Left + 1, mid + 1}, {(b.Left + foot) / 2, mid - 2}, {foot, b.Bottom}, {b.Right - w - W3, b.Top},
                     {b.Right - W3, b.Top}, {b.Right - W3, b.Top + 2 * W3}},
            ink);
        break;
    }
    case enFraction:
        if (n->Count() == 2) {
            // Layout left G between the two parts, so half of it above the denominator is the
            // middle.
            const int y = n->Child(1)->Box.Top - G / 2;
            line(b.Left + W3, y, b.Right - W3, y, ink);
        }
        break;
    case enBrackets:
    case enAbsolute: {
        // The box height is the height layout used to choose the bracket font, so the glyphs fill
        // the box from top to bottom.
        const QFont f = fontOfHeight(b.Bottom - b.Top);
        const QFontMetrics fm(f);
        p_.setFont(f);
        p_.setPen(ink);
        const QString open = n->Kind == enBrackets ? QStringLiteral("(") : QStringLiteral("|");
        const QString close = n->Kind == enBrackets ? QStringLiteral(")") : QStringLiteral("|");
        p_.drawText(b.Left, b.Top + fm.ascent(), open);
        // Aligned to the right edge by its own width, which for a bar can differ from the room
        // reserved.
        p_.drawText(b.Right - fm.horizontalAdvance(close), b.Top + fm.ascent(), close);
        break;
    }
    case enTable: {
        // The points are two lines plus two gaps high, so the middle runs between the upper and
        // the lower values.
        const int y = (b.Top + b.Bottom) / 2;
        line(b.Left, y, b.Right, y, ink);
        const QFont f = m_.Font(n->FontSize);
        const QFontMetrics fm(f);
        p_.setFont(f);
        p_.setPen(ink);
        p_.drawText(b.Left, b.Top + fm.ascent(), names_.HorzName);
        p_.drawText(b.Left, b.Bottom - H + fm.ascent(), names_.VertName);
        break;
    }
    default:
        break;
    }
    (void)H;
}

} // namespace

// Paints a tree that LayoutTree has placed and returns whether a selection was shown. The
// background colour is used only for the placeholder of a selected empty text; the area itself is
// not cleared.
bool DrawTree(QPainter& painter, const teditnode* root, const TFormulaMetrics& metrics, const QColor& background,
    const TLayoutNames& names)
{
    if (!root)
        return false;
    painter.save();
    // Without smoothing, the one-pixel bars and radical strokes stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Drawer d(painter, metrics, background, names);
    d.draw(root, false);
    painter.restore();
    return d.selectionDrawn;
}

// ---------------------------------------------------------------------------

TCursorShape CursorShape(const teditnode* root, const TFormulaMetrics& metrics)
{
    TCursorShape s;
    if (!root)
        return s;
    const teditnode* n = root;
    // Follows the cursor path to its last node. The guard ends the walk even if the links were to
    // form a loop.
    for (int guard = 0; n->CursorChild && guard <= MaxEditTreeDepth * 4; ++guard)
        n = n->CursorChild;
    const TEditRect& b = n->Box;
    if (n->Kind == enText) {
        // The stored position may lie beyond the text, so it is limited before it is measured.
        const int pos = std::clamp(n->CursorPos, 0, static_cast<int>(n->Text.size()));
        s.X = b.Left + (n->Text.isEmpty() ? 0 : metrics.OffsetOf(n->FontSize, n->Text, pos));
        s.Bottom = b.Bottom - 2;
        s.Top = b.Bottom - n->Height;
    } else {
        // A structure has no character position; the caret stands before or after it at the full
        // height of its box.
        s.X = n->CursorAtFront ? b.Left : b.Right;
        s.Top = b.Top;
        s.Bottom = b.Bottom;
    }
    s.UnderY = b.Bottom;
    s.UnderLeft = b.Left;
    s.UnderRight = b.Right;
    s.Valid = true;
    return s;
}
