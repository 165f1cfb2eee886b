/*
 * Paints small toolbar pictures from lines, rectangles, ellipses and polygons. An icon request
 * asks for the glyph, which prepares a transparent pixmap and passes its painter to one switch
 * over the buttons; a few helpers draw the shapes that several pictures share. Pen and brush stay
 * set on the painter from one step to the next, so a step sets what it needs before drawing, and
 * later shapes cover earlier ones.
 */
#include "graphwindow/toolbaricons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The coordinates below are literal numbers for a side of 20. Another value here would resize the
// pixmap and the box of the question mark, but not scale the shapes.
constexpr int S = 20;

const QColor Ink(40, 40, 40);
const QColor Blue(0, 0, 200);
const QColor Red(210, 0, 0);
const QColor Green(0, 140, 0);
const QColor Paper(255, 255, 240);

void Axes(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    p.drawLine(2, 14, 18, 14);
    p.drawLine(5, 2, 5, 18);
}

// The control points pull the line up first and then down, so it passes close to (10, 10) halfway.
// The brush is cleared because drawPath also fills an open path, which would colour the area
// between the curve and its chord.
void Curve(QPainter& p, const QColor& colour)
{
    QPainterPath path;
    path.moveTo(2, 16);
    path.cubicTo(7, -2, 12, 22, 18, 4);
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Magnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(Ink, 1.6));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    // The lens has centre (8, 8) and radius 5.5. The handle starts about 6.4 from that centre, and
    // its round cap of 1.5 reaches back to close the gap.
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 12.5), QPointF(17.5, 17.5));
    p.setPen(QPen(Ink, 1.6));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    if (plus)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
}

void Draw(QPainter& p, TToolbarButton button)
{
    switch (button) {
    case tbClear: // a graph struck through
        Axes(p);
        Curve(p, Blue);
        p.setPen(QPen(Red, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(3, 3, 17, 17);
        p.drawLine(17, 3, 3, 17);
        break;
    case tbOpen: { // an opened folder
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(230, 190, 80));
        p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(7, 5), QPoint(9, 7), QPoint(16, 7), QPoint(16, 16), QPoint(2, 16)}));
        p.setBrush(QColor(250, 215, 110));
        // The front flap comes second to cover the back; both share the bottom edge from (2, 16)
        // to (16, 16).
        p.drawPolygon(QPolygon({QPoint(5, 10), QPoint(19, 10), QPoint(16, 16), QPoint(2, 16)}));
        break;
    }
    case tbSave: // a diskette
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(2, 2, 16, 16);
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 10, 6);
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(5, 11, 10, 7);
        break;
    case tbClipboard:
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(3, 3, 14, 16);
        p.setBrush(Paper);
        p.drawRect(5, 5, 10, 12);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(7, 1, 6, 4);
        p.setPen(QPen(Blue, 1.2));
        p.drawLine(6, 14, 9, 9);
        p.drawLine(9, 9, 14, 12);
        break;
    case tbPrinter:
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(5, 2, 10, 7);
        p.setBrush(QColor(170, 170, 170));
        // The body overlaps the end of the upper sheet at y = 8 to 9, and the lower sheet is drawn
        // after it so that it seems to come out.
        p.drawRect(2, 8, 16, 7);
        p.setBrush(Qt::white);
        p.drawRect(5, 13, 10, 5);
        p.setPen(QPen(Green, 1));
        p.drawPoint(15, 10);
        break;
    case tbAxes: // axes with ticks and a set of bounds
        Axes(p);
        p.setPen(QPen(Ink, 1));
        // Ticks stand at x = 8, 11, 14, 17 and y = 3, 6, 9, one pixel to either side of the axis
        // lines at y = 14 and x = 5.
        for (int x = 8; x <= 17; x += 3)
            p.drawLine(x, 13, x, 15);
        for (int y = 3; y <= 11; y += 3)
            p.drawLine(4, y, 6, y);
        break;
    case tbSquare: // equal units: a square grid
        p.setPen(QPen(QColor(150, 150, 150), 1));
        // k takes 3, 10 and 17. The outer lines fall under the dark frame drawn next, so only the
        // middle ones show and make two by two squares.
        for (int k = 3; k <= 17; k += 7) {
            p.drawLine(k, 3, k, 17);
            p.drawLine(3, k, 17, k);
        }
        p.setPen(QPen(Ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(3, 3, 14, 14);
        break;
    case tbZoomIn: Magnifier(p, true); break;
    case tbZoomOut: Magnifier(p, false); break;
    case tbDrag: { // four-way arrows
        p.setPen(QPen(Ink, 1.4));
        p.drawLine(10, 2, 10, 18);
        p.drawLine(2, 10, 18, 10);
        p.setBrush(Ink);
        p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(7, 5), QPoint(13, 5)}));
        p.drawPolygon(QPolygon({QPoint(10, 19), QPoint(7, 15), QPoint(13, 15)}));
        p.drawPolygon(QPolygon({QPoint(1, 10), QPoint(5, 7), QPoint(5, 13)}));
        p.drawPolygon(QPolygon({QPoint(19, 10), QPoint(15, 7), QPoint(15, 13)}));
        break;
    }
    case tbOriginal: { // back to the start: a house
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(240, 220, 180));
        p.drawRect(5, 9, 10, 8);
        // The roof is drawn after the walls to hide their top edge at y = 9.
        p.setBrush(Red);
        p.drawPolygon(QPolygon({QPoint(2, 10), QPoint(10, 2), QPoint(18, 10)}));
        p.setBrush(QColor(120, 80, 40));
        p.drawRect(9, 12, 3, 5);
        break;
    }
    case tbAnimation: // a play sign before a curve
        Curve(p, QColor(150, 150, 230));
        // Without this the triangle would get an outline in the pen left by the curve.
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawPolygon(QPolygon({QPoint(5, 5), QPoint(15, 10), QPoint(5, 15)}));
        break;
    case tbIncrease: // bars up and down
        Axes(p);
        p.setPen(QPen(Green, 1));
        p.setBrush(QColor(0, 255, 0));
        // Both green bars end on the axis, as 7 + 7 and 4 + 10 give 14; the red one starts at 14
        // and hangs below it.
        p.drawRect(6, 7, 3, 7);
        p.drawRect(9, 4, 3, 10);
        p.setPen(QPen(QColor(128, 0, 128), 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(12, 14, 3, 3);
        break;
    case tbTrace: // a point on a graph
        Axes(p);
        Curve(p, Blue);
        p.setPen(QPen(Red, 1));
        p.setBrush(Red);
        // The dot lies on the curve, whose halfway point is about (9.6, 10). Moving the curve
        // means moving the dot too.
        p.drawEllipse(QPointF(10, 10), 2.6, 2.6);
        break;
    case tbTraceCurve: { // a point on a loop
        p.setPen(QPen(Blue, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(3, 4, 14, 11));
        p.setPen(QPen(Red, 1));
        p.setBrush(Red);
        // The loop's rectangle runs from x = 3 to 17 and is centred on y = 9.5, so this is its
        // rightmost point.
        p.drawEllipse(QPointF(17, 9.5), 2.4, 2.4);
        break;
    }
    case tbTraceCurveTable: // a small table
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(2, 3, 16, 14);
        p.drawLine(9, 3, 9, 17);
        // Row lines at y = 7, 11 and 15; the dot below sits in the middle of the left cell between
        // the first two.
        for (int y = 7; y < 17; y += 4)
            p.drawLine(2, y, 18, y);
        p.setPen(QPen(Red, 1));
        p.setBrush(Red);
        p.drawEllipse(QPointF(5.5, 9), 1.5, 1.5);
        break;
    case tbValues: { // a value and a slope at a point
        Axes(p);
        Curve(p, Blue);
        p.setPen(QPen(Red, 1.4));
        p.drawLine(4, 15, 17, 3);
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        // The dotted line drops from the graph to the x axis at y = 14.
        p.drawLine(10, 9, 10, 14);
        break;
    }
    case tbList: // lines of a list
        p.setPen(QPen(Ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(2, 2, 16, 16);
        for (int y = 6; y <= 15; y += 3) {
            p.setPen(QPen(Blue, 1.4));
            p.drawLine(4, y, 6, y);
            p.setPen(QPen(Ink, 1));
            p.drawLine(8, y, 16, y);
        }
        break;
    case tbEditor: { // a note with a pencil
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(2, 2, 12, 16);
        for (int y = 6; y <= 14; y += 3)
            p.drawLine(4, y, 11, y);
        p.setPen(QPen(QColor(200, 120, 0), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(17, 4, 10, 14);
        break;
    }
    case tbHelp: {
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
        QFont font(QStringLiteral("Arial"));
        // A size in pixels keeps the sign inside the disc whatever the screen's resolution. Disc
        // and text box share the centre (10, 10).
        font.setPixelSize(14);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, S, S), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case tbClose: { // a door with an arrow out
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(3, 2, 9, 16);
        p.setPen(QPen(Red, 2));
        p.drawLine(9, 10, 18, 10);
        p.drawLine(18, 10, 15, 7);
        p.drawLine(18, 10, 15, 13);
        break;
    }
    // A value without a picture leaves the pixmap fully transparent, yet not null, so it would
    // still give an icon.
    default: break;
    }
}

} // namespace

QPixmap ToolbarGlyph(TToolbarButton button)
{
    if (button == tbFormula || button == tbTable || button == tbCurve)
        return QPixmap();
    QPixmap pixmap(S, S);
    // A new QPixmap holds undefined pixels, so it is cleared before the painter starts.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    Draw(p, button);
    return pixmap;
}

QIcon ToolbarIcon(TToolbarButton button)
{
    // A button with a caption gets a null icon, which a caller can tell by isNull.
    const QPixmap glyph = ToolbarGlyph(button);
    return glyph.isNull() ? QIcon() : QIcon(glyph);
}
