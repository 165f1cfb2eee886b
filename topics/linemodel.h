#pragma once
// The straight line through two grid points, without a window: the four displays
// (formula, start number, slope, zero) as fractions or cut-off decimals, the
// snapping of the points into the view and the drags of the line window.
//
// Fractions are computed in 64 bits; a value that does not fit the 32-bit fraction
// and quotient routines shows "...." in its display.
#include <memory>

#include <QPoint>
#include <QString>

#include "plotting/viewgeometry.h"

class tfunctie;

// A reduced fraction; Fits when both parts fit the 32-bit routines.
struct TFraction {
    qint64 Num = 0, Den = 1;
    bool Fits() const;
};
// Reduced as ReduceFraction does (a negative sign ends on the denominator), in 64 bits.
TFraction ReducedFraction(qint64 num, qint64 den);

// A whole number as the line window writes it: digits reversed for right-to-left
// reading (profile switch "left_to_right" off), a leading minus kept in front.
QString LineNumberText(qint64 v);

class TLineModel {
public:
    int X1 = 3, Y1 = 3, X2 = 4, Y2 = 4;
    QString HorzName = QStringLiteral("x");
    QString VertName = QStringLiteral("y");
    bool FractionMode = true; // "Breuk"; false: "Kommagetal"

    QPoint Point1() const { return {X1, Y1}; }
    QPoint Point2() const { return {X2, Y2}; }
    void SetPoints(QPoint p1, QPoint p2);

    bool Vertical() const { return X1 == X2; }
    bool Horizontal() const { return Y1 == Y2; }
    TFraction Slope() const;     // dy/dx (not for a vertical line)
    TFraction Intercept() const; // the value at 0
    TFraction Zero() const;      // the x where y is 0 (not for a horizontal line)

    // The displays, each a new formula for a read-only formula control.
    std::unique_ptr<tfunctie> FormulaDisplay() const; // "Voorschrift"
    std::unique_ptr<tfunctie> StartDisplay() const;   // "Startgetal"
    std::unique_ptr<tfunctie> SlopeDisplay() const;   // "Hellingsgetal"
    std::unique_ptr<tfunctie> ZeroDisplay() const;    // "Nulpunt"
    // The decimal label of the slope-number triangle.
    QString SlopeLabel() const;

    // A coordinate outside the view is pulled one unit inside it (as the window does
    // with the points it finds when it opens).
    void PullInto(const TViewBounds& view);
    // Point 1 becomes the left one.
    void SortPoints();

    // The drags: which point the press hit (pixel positions p1, p2, point radius r),
    // and with a modifier held the whole line moves by that point.
    enum class TDrag { None, Point1, Point2, Line1, Line2 };
    static TDrag HitTest(QPoint press, QPoint p1, QPoint p2, int radius, bool modifier);
    // Where the other point goes when the line moves by the dragged point to g; false
    // when it would leave the view (bounds included).
    bool MovedOther(TDrag drag, QPoint g, const TViewBounds& view, QPoint& other) const;
    // The drop at g; a whole-line move that would leave the view keeps the line.
    // True when the points changed.
    bool Drop(TDrag drag, QPoint g, const TViewBounds& view);
};
