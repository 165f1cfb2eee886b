#pragma once
// Platform colours and the small canvas and text helpers shared by the drawing code.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

// A platform colour: int32 with the bytes blue, green, red (0x00BBGGRR), as stored
// in files. Negative values 0x800000nn are system colours; 0x7FFFFFFF is "automatic".
using TColor = qint32;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor clAutomatic = 0x7FFFFFFF;
// System colours, resolved through the application palette.
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
inline constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0x80000018u);

// The one conversion from a platform colour to QColor; "automatic", clNone and
// clDefault give `automatic`.
QColor ColorFromTColor(TColor colour, const QColor& automatic = Qt::black);
TColor TColorFromColor(const QColor& colour);

// Trailing and leading blanks removed.
QString StrTrim(const QString& s);
// Only for a text that begins with "[": blanks after "[" removed, and a "]" written
// right after the last non-blank before the first "]"; the rest stays
// ("[ ab  ]" gives "[ab] ]"), since names are compared up to the first "]".
QString TrimBracketBlanks(const QString& s);

inline int MinOf(int a, int b) { return a < b ? a : b; }
inline int MaxOf(int a, int b) { return a > b ? a : b; }

// Text at (x, y) (its top-left corner before rotation) turned `angle` degrees
// anticlockwise in the painter's font with the face "Arial"; 90 reads bottom to top.
void TextOutRotated(QPainter& painter, int x, int y, int angle, const QString& text);
// Rubber-band outline drawn with not-xor: drawing the same frame twice restores
// the picture. Works on painters over a QImage.
void DrawXorFrame(const QRect& r, QPainter& painter);
// Strictly inside, whatever the order of the corners; the rectangle is given by
// its Left, Top, Right, Bottom values.
bool PointInsideRect(int x, int y, int left, int top, int right, int bottom);
inline bool PointInsideRect(int x, int y, const QRect& r)
{
    return PointInsideRect(x, y, r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}
// Width of "D" in the painter's font, times 3, divided by 2.
int GetLabelMargin(const QPainter& painter);

// ---- Greek letters of the old Symbol-font labels ----
// The labels were written as Latin letters in the Symbol font ("D" for the step
// sign, "p" for pi); here they are the Unicode letters in the painter's own font.
inline constexpr QChar DeltaLetter = QChar(0x0394); // the Symbol font's "D"
inline constexpr QChar PiLetter = QChar(0x03C0);    // the Symbol font's "p"
// `text` with every "D" written as Delta and every "p" as pi; other letters stay.
QString SymbolText(const QString& text);

// A Delta followed, one pixel after it, by `name` (Delta-x, Delta-y) with its top at
// y. Right-to-left puts the name first and the Delta after it, so that the label
// reads the same way from the right. Returns the width drawn.
int DrawDeltaName(QPainter& painter, int x, int y, const QString& name, bool rightToLeft = false);
int DeltaNameWidth(const QPainter& painter, const QString& name);
// The header "Delta-y over Delta-x" in a table cell: each line is centred over the
// width of its name + GetLabelMargin (never left of the cell), the upper at the cell
// top, the lower and the dividing line (black, from the smaller start, as long as
// the wider) at half the cell's bottom.
// `widthAdjust` is added to both widths; `middleOfCell` puts the lower line at half
// the cell's own height.
void DrawDeltaQuotientHeader(QPainter& painter, const QRect& cell, const QString& yName, const QString& xName,
    bool rightToLeft = false, int widthAdjust = 0, bool middleOfCell = false);
