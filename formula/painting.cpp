/*
 * Turns platform colour integers into QColor and back, trims label text, and draws rotated text,
 * erasable outlines and Delta labels through a QPainter. Nothing is kept between calls. Label
 * widths come from the font set on the painter at the time of the call, so the font must be chosen
 * before measuring or drawing. The quotient header takes its margin from GetLabelMargin and has
 * DrawDeltaName draw both lines.
 */
#include "formula/painting.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

QColor ColorFromTColor(TColor colour, const QColor& automatic)
{
    // These markers are positive numbers, so they must be caught before the byte split below,
    // which would turn clNone (0x1FFFFFFF) into white.
    if (colour == clAutomatic || colour == clNone || colour == clDefault)
        return automatic;
    if (colour < 0) {
        const QPalette pal = QApplication::palette();
        // The low byte is the system colour index: clBtnFace, 0x8000000F, gives 0x0F. An index not
        // listed falls back to the window colour.
        switch (static_cast<quint32>(colour) & 0xFF) {
        case 0x05: return pal.color(QPalette::Base);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte, so clCream, 0xF0FBFF, becomes red 255, green 251, blue 240.
    const auto u = static_cast<quint32>(colour);
    return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

// Alpha is dropped and the result is never negative, so a system colour that went through QColor
// comes back as a fixed RGB value.
TColor TColorFromColor(const QColor& colour)
{
    return static_cast<TColor>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

QString StrTrim(const QString& s)
{
    qsizetype end = s.size();
    // The end is trimmed first and then bounds the start, so an all-blank text gives an empty
    // result. Only the space character counts; tabs stay.
    while (end > 0 && s[end - 1] == ' ')
        --end;
    qsizetype start = 0;
    while (start < end && s[start] == ' ')
        ++start;
    return s.mid(start, end - start);
}

QString TrimBracketBlanks(const QString& s)
{
    if (!s.startsWith('['))
        return s;
    QString t = s;
    qsizetype i = 1;
    while (i < t.size() && t[i] == ' ')
        ++i;
    t.remove(1, i - 1);
    const qsizetype close = t.indexOf(']');
    if (close < 0)
        return t;
    // Stops at the "[" at index 0 at the latest, so the write below lands at index 1 or later and
    // never past the old "]".
    qsizetype last = close - 1;
    while (last > 0 && t[last] == ' ')
        --last;
    t[last + 1] = ']';
    return t;
}

void TextOutRotated(QPainter& painter, int x, int y, int angle, const QString& text)
{
    painter.save();
    QFont font = painter.font();
    font.setFamily(QStringLiteral("Arial"));
    painter.setFont(font);
    const QFontMetrics fm(font);
    painter.translate(x, y);
    // QPainter turns clockwise for positive angles, hence the minus sign. Translating first makes
    // (x, y) the pivot.
    painter.rotate(-angle);
    painter.drawText(0, fm.ascent(), text);
    painter.restore();
}

void DrawXorFrame(const QRect& r, QPainter& painter)
{
    painter.save();
    // With a black pen this operation inverts the pixels underneath, so a second pass brings them
    // back.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // QRect::right() is left + width - 1, so the far edges are computed from width and height
    // instead.
    const int l = r.left(), t = r.top(), rt = r.left() + r.width(), b = r.top() + r.height();
    // Each corner once, so the second pass undoes exactly the first.
    painter.drawLine(l, t, rt - 1, t);
    painter.drawLine(rt, t, rt, b - 1);
    painter.drawLine(rt, b, l + 1, b);
    painter.drawLine(l, b, l, t + 1);
    painter.restore();
}

bool PointInsideRect(int x, int y, int left, int top, int right, int bottom)
{
    // The product is negative only when x lies between the two sides: x = 5 with sides 10 and 2
    // gives -5 * 3 = -15. On an edge it is zero, which counts as outside.
    return static_cast<qint64>(x - left) * (x - right) < 0 && static_cast<qint64>(y - bottom) * (y - top) < 0;
}

int GetLabelMargin(const QPainter& painter)
{
    return QFontMetrics(painter.font()).horizontalAdvance(QLatin1Char('D')) * 3 / 2;
}

QString SymbolText(const QString& text)
{
    QString s = text;
    for (QChar& c : s) {
        if (c == QLatin1Char('D'))
            c = DeltaLetter;
        else if (c == QLatin1Char('p'))
            c = PiLetter;
    }
    return s;
}

int DeltaNameWidth(const QPainter& painter, const QString& name)
{
    // Must stay equal to the width DrawDeltaName returns, including the one-pixel gap.
    const QFontMetrics fm(painter.font());
    return fm.horizontalAdvance(DeltaLetter) + 1 + fm.horizontalAdvance(name);
}

int DrawDeltaName(QPainter& painter, int x, int y, const QString& name, bool rightToLeft)
{
    const QFontMetrics fm(painter.font());
    const int delta = fm.horizontalAdvance(DeltaLetter);
    const int nameWidth = fm.horizontalAdvance(name);
    // drawText expects a baseline, so the ascent is added to the top y.
    const int baseline = y + fm.ascent();
    if (rightToLeft) {
        painter.drawText(x, baseline, name);
        painter.drawText(x + nameWidth + 1, baseline, QString(DeltaLetter));
    } else {
        painter.drawText(x, baseline, QString(DeltaLetter));
        painter.drawText(x + delta + 1, baseline, name);
    }
    return delta + 1 + nameWidth;
}

void DrawDeltaQuotientHeader(QPainter& painter, const QRect& cell, const QString& yName, const QString& xName,
    bool rightToLeft, int widthAdjust, bool middleOfCell)
{
    const QFontMetrics fm(painter.font());
    const int offset = GetLabelMargin(painter) + widthAdjust;
    const int left = cell.left(), right = cell.left() + cell.width();
    const int bottom = cell.top() + cell.height();
    const int topWidth = fm.horizontalAdvance(yName) + offset;
    const int lowWidth = fm.horizontalAdvance(xName) + offset;
    const int topStart = std::max(left, (left + right - topWidth) / 2);
    const int lowStart = std::max(left, (left + right - lowWidth) / 2);
    // For a cell with top 10 and height 40 the default gives 50 / 2 = 25, and middleOfCell gives
    // 30. When half the bottom is not below the cell top, the cell's own middle is used.
    const int middle = !middleOfCell && bottom / 2 > cell.top() ? bottom / 2 : cell.top() + cell.height() / 2;
    DrawDeltaName(painter, topStart, cell.top(), yName, rightToLeft);
    DrawDeltaName(painter, lowStart, middle, xName, rightToLeft);
    // Both names are already drawn in the caller's pen; black applies to the dividing line alone.
    const QPen old = painter.pen();
    painter.setPen(Qt::black);
    painter.drawLine(std::min(topStart, lowStart), middle, std::min(topStart, lowStart) + std::max(topWidth, lowWidth),
        middle);
    painter.setPen(old);
}
