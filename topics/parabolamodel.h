#pragma once
// The parabola through a vertex and a second grid point, without a window: the
// coefficients as fractions and numbers, the standard and vertex forms, the exact
// zeros (fractions and square roots) and their two-decimal approximations.
//
// As in the line window, the exact values are computed in 64 bits with checked
// products; a value that does not fit the 32-bit fraction routines makes the exact
// displays show "...." while the approximations stay.
#include <memory>

#include <QPoint>
#include <QString>

#include "formula/extended.h"

class teditnode;
class tfunctie;

// N = Outside^2 * Inside with Outside as large as possible (for N < 0 the sign stays
// inside); a perfect square gives (root, 1).
void SplitSquareRoot(qint64 n, qint64& outside, qint64& inside);

// One exact zero: Int + Root * sqrt(Radicand), each fraction reduced.
struct TExactZero {
    qint64 IntNum = 0, IntDen = 1;
    qint64 RootNum = 0, RootDen = 1;
    qint64 Radicand = 0;
};
// The zero written into `parent` ("0" when both parts are 0).
void AddZeroNodes(const TExactZero& zero, teditnode* parent);

class TParabolaModel {
public:
    QString HorzName = QStringLiteral("x");
    QString VertName = QStringLiteral("y");
    int Yis = 0; // the profile's formula prefix; 1 puts the name at the end

    // Computes everything below for vertex v and second point q. With q straight
    // above, below or on v there is no parabola: Exists is false and A is NoValue.
    void bepaal(QPoint v, QPoint q);

    bool Exists = false;
    Extended A = 0, B = 0, C = 0;
    qint64 kNum = 1, kDen = 1, bNum = 0, bDen = 1, cNum = 0, cDen = 1;
    qint64 shiftNum = 0, shiftDen = 1, topNum = 0, topDen = 1;
    TExactZero Zero1, Zero2; // Zero1 the larger
    bool Exact = true;       // every exact value fits the 32-bit routines

    // 2, 1 or 0 zeros (decided exactly, not by a rounded discriminant).
    int ZeroCount() const;
    QString ZeroCountText() const; // "Twee nulpunten", "Een nulpunt", "Geen nulpunten"

    std::unique_ptr<tfunctie> StandardForm() const;
    std::unique_ptr<tfunctie> VertexForm() const;
    // H = the smaller (which 2) or the larger / only zero (which 1).
    std::unique_ptr<tfunctie> ZeroDisplay(int which) const;
    // "x = - 1,41  en  x = 1,41"; empty without two zeros.
    QString Approximations() const;

private:
    QPoint v_, q_;
};

// The code of the picture's formula c1 * x^2 + c2 * x + c3 with the constants in slots
// 1 to 3 (start 1, 0, 0).
std::unique_ptr<tfunctie> NewParabolaFunction();
void SetParabolaConstants(tfunctie& f, Extended a, Extended b, Extended c);
