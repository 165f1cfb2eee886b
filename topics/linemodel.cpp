/*
 * Turns two integer points into reduced fractions and those into display formulas, and decides
 * what a drag does to the points. Slope, Intercept and Zero compute exactly in 64 bits; the
 * display methods first sort out vertical and horizontal lines, whose divisor would be zero, and
 * then check Fits before narrowing to 32 bits. HitTest chooses the drag kind, MovedOther checks a
 * whole-line move without changing anything, and Drop is the step that commits it. Point order
 * does not affect the line, so SortPoints may swap the points between calls.
 */
#include "topics/linemodel.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"

namespace {
const QString Dots = QStringLiteral("....");

std::unique_ptr<tfunctie> TextDisplay(const QString& text)
{
    return tfunctie::CreateFromText(text);
}

// Narrows to int, so callers check Fits first.
QString QuotientText(const TFraction& f)
{
    return FormatQuotient(int(f.Num), int(f.Den), 2);
}

// Expects a reduced fraction: 6/3 counts as whole only once it is 2/1. A denominator of -1 is
// accepted because the sign may sit there.
bool WholeNumber(const TFraction& f)
{
    return f.Num == 0 || f.Den == 1 || f.Den == -1;
}

// A value behind `prefix`: a fraction (or its cut-off decimal), else the whole
// number; "...." when it does not fit.
std::unique_ptr<tfunctie> ValueDisplay(const TFraction& f, bool fractionMode, const QString& prefix)
{
    if (!f.Fits())
        return TextDisplay(Dots);
    // Multiplying replaces a division here, since the denominator is 1 or -1 or the numerator is
    // 0: 2/-1 gives 2 * -1 = -2.
    if (WholeNumber(f))
        return TextDisplay(prefix + LineNumberText(f.Num * f.Den));
    if (!fractionMode)
        return TextDisplay(prefix + QuotientText(f));
    auto display = tfunctie::CreateFromText(prefix);
    teditnode* root = display->Tree.get();
    if (prefix.isEmpty() && root->Count() > 0)
        root->Delete(0); // the fraction alone
    AddFractionNodes(qint32(f.Num), qint32(f.Den), root, false, true);
    return display;
}
} // namespace

bool TFraction::Fits() const
{
    // The limit is the same on both sides, so -2147483648 does not fit, and a part that fits can
    // be negated in 32 bits.
    constexpr qint64 limit = std::numeric_limits<qint32>::max();
    return std::llabs(Num) <= limit && std::llabs(Den) <= limit && Den != 0;
}

TFraction ReducedFraction(qint64 num, qint64 den)
{
    ReduceFraction64(num, den);
    return {num, den};
}

QString LineNumberText(qint64 v)
{
    const QString s = QString::number(v);
    // No profile counts as left to right. Otherwise 12 is written as "21".
    if (!CurrentProfile || CurrentProfile->left_to_right)
        return s;
    QString reversed;
    ReverseText(s, reversed);
    return reversed;
}

void TLineModel::SetPoints(QPoint p1, QPoint p2)
{
    X1 = p1.x();
    Y1 = p1.y();
    X2 = p2.x();
    Y2 = p2.y();
}

TFraction TLineModel::Slope() const
{
    return ReducedFraction(qint64(Y2) - Y1, qint64(X2) - X1);
}

// Solves b = Y1 - (dy / dx) * X1 over the common denominator dx. For (1, 1) and (3, 5) that is (-4
// * 1 + 2 * 1) / 2 = -1. With coordinates up to 1e9 the sum stays within 4e18, which 64 bits hold.
TFraction TLineModel::Intercept() const
{
    const qint64 dx = qint64(X2) - X1, dy = qint64(Y2) - Y1;
    return ReducedFraction(-dy * X1 + dx * Y1, dx);
}

// Solves X1 - Y1 * dx / dy over the denominator dy. For (1, 1) and (3, 5) that is (1 * -2 + 4 * 1)
// / 4 = 1/2.
TFraction TLineModel::Zero() const
{
    const qint64 dy = qint64(Y2) - Y1;
    return ReducedFraction(qint64(Y1) * (qint64(X1) - X2) + dy * X1, dy);
}

std::unique_ptr<tfunctie> TLineModel::FormulaDisplay() const
{
    if (Vertical())
        return TextDisplay(HorzName + QStringLiteral(" = ") + LineNumberText(X1) + QStringLiteral(" "));
    const QString start = VertName + QStringLiteral(" = ");
    const qint64 dx = qint64(X2) - X1, dy = qint64(Y2) - Y1;
    const TFraction b = Intercept();
    if (Horizontal())
        return TextDisplay(start + LineNumberText(Y1));
    const TFraction a = Slope();
    // One part that does not fit replaces the whole formula, so a half-correct one is never shown.
    if (!a.Fits() || !b.Fits())
        return TextDisplay(Dots);
    if (FractionMode) {
        auto display = tfunctie::CreateFromText(start);
        teditnode* root = display->Tree.get();
        AddFractionNodes(qint32(a.Num), qint32(a.Den), root, false, false);
        teditnode::CreateNode(enText, HorzName + QStringLiteral(" "), root, true);
        AddFractionNodes(qint32(b.Num), qint32(b.Den), root, true, true);
        return display;
    }
    QString text = start;
    // Equal leg lengths mean slope 1 or -1, where only the name is written: (3, 3) and (4, 4) give
    // "y = x".
    if (std::llabs(dy) != std::llabs(dx))
        text += QuotientText(a) + QStringLiteral(" ") + HorzName;
    else if (dy == dx)
        text += HorzName;
    else
        text += QStringLiteral("- ") + HorzName;
    // A zero start number is left out. A negative one gets only a blank in front, because its own
    // text brings the minus.
    if (b.Num != 0) {
        // The sign stands apart from the number, as in the fraction form.
        const bool positive = (b.Num > 0) == (b.Den > 0);
        text += positive ? QStringLiteral(" + ") : QStringLiteral(" ");
        text += QuotientText(b);
    }
    return TextDisplay(text);
}

std::unique_ptr<tfunctie> TLineModel::StartDisplay() const
{
    if (Vertical())
        return TextDisplay(Dots);
    return ValueDisplay(Intercept(), FractionMode, QString());
}

std::unique_ptr<tfunctie> TLineModel::SlopeDisplay() const
{
    if (Vertical())
        return TextDisplay(Dots);
    return ValueDisplay(Slope(), FractionMode, QString());
}

std::unique_ptr<tfunctie> TLineModel::ZeroDisplay() const
{
    if (Vertical())
        return TextDisplay(Dots);
    // A horizontal line has dy = 0 and no single zero: none when it lies off the axis, all numbers
    // when Y1 is 0.
    if (Horizontal())
        return TextDisplay(Y1 != 0 ? QStringLiteral("Geen nulpunt") : QStringLiteral("Alle getallen"));
    return ValueDisplay(Zero(), FractionMode, HorzName + QStringLiteral(" = "));
}

// Gives the decimal text whatever FractionMode says; the window uses it only in decimal mode.
QString TLineModel::SlopeLabel() const
{
    const TFraction a = Slope();
    return a.Fits() ? QuotientText(a) : Dots;
}

void TLineModel::PullInto(const TViewBounds& view)
{
    // In a view from -5 to 5, 8 becomes 4 and -9 becomes -4, while 5 itself stays. The clamp keeps
    // the conversion to int in range for huge bounds.
    const auto pull = [](int& v, Extended lo, Extended hi) {
        Extended w = v;
        if (w < lo)
            w = RoundHalfEven(lo + 1);
        else if (w > hi)
            w = RoundHalfEven(hi - 1);
        v = int(std::clamp<Extended>(w, -1e9L, 1e9L));
    };
    pull(X1, view.XMin, view.XMax);
    pull(X2, view.XMin, view.XMax);
    pull(Y1, view.YMin, view.YMax);
    pull(Y2, view.YMin, view.YMax);
}

// Swaps x and y together so each point stays whole. Points with equal x keep their order.
void TLineModel::SortPoints()
{
    if (X1 > X2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
}

TLineModel::TDrag TLineModel::HitTest(QPoint press, QPoint p1, QPoint p2, int radius, bool modifier)
{
    const auto hit = [&](QPoint p) {
        // The grab area is a square, not a circle: with radius 3 a press up to 8 pixels away in
        // both directions counts. Where two areas overlap, point 1 wins.
        return std::abs(press.x() - p.x()) < 3 * radius && std::abs(press.y() - p.y()) < 3 * radius;
    };
    if (hit(p1))
        return modifier ? TDrag::Line1 : TDrag::Point1;
    if (hit(p2))
        return modifier ? TDrag::Line2 : TDrag::Point2;
    return TDrag::None;
}

bool TLineModel::MovedOther(TDrag drag, QPoint g, const TViewBounds& view, QPoint& other) const
{
    if (drag != TDrag::Line1 && drag != TDrag::Line2)
        return false;
    // The other point gets the same shift as the dragged one: dragging (3, 3) to (1, 2) takes (4,
    // 4) to (2, 3).
    const QPoint from = drag == TDrag::Line1 ? Point1() : Point2();
    const QPoint to = drag == TDrag::Line1 ? Point2() : Point1();
    // In 64 bits: points far apart near the clamp would overflow an int.
    const qint64 x = qint64(to.x()) + g.x() - from.x();
    const qint64 y = qint64(to.y()) + g.y() - from.y();
    // Checked before the narrowing to int below; on refusal the output argument is left unset.
    // Only the other point is tested here, not g.
    if (x < view.XMin || x > view.XMax || y < view.YMin || y > view.YMax || std::llabs(x) > 1000000000
        || std::llabs(y) > 1000000000)
        return false;
    other = QPoint(int(x), int(y));
    return true;
}

// A single-point drag takes g as given and returns true even when g is the old place. A refused
// whole-line move returns false with both points untouched.
bool TLineModel::Drop(TDrag drag, QPoint g, const TViewBounds& view)
{
    QPoint other;
    switch (drag) {
    case TDrag::Point1:
        SetPoints(g, Point2());
        return true;
    case TDrag::Point2:
        SetPoints(Point1(), g);
        return true;
    case TDrag::Line1:
        if (!MovedOther(drag, g, view, other))
            return false;
        SetPoints(g, other);
        return true;
    case TDrag::Line2:
        // The dragged point keeps its number, so here g becomes point 2; a changed left-right
        // order is settled by SortPoints at the next drawing.
        if (!MovedOther(drag, g, view, other))
            return false;
        SetPoints(other, g);
        return true;
    case TDrag::None:
        break;
    }
    return false;
}
