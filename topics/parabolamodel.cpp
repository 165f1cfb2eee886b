/*
 * Derives a parabola from its vertex and a second grid point, as numbers, exact fractions, formula
 * trees and zeros. bepaal has to run first, since it fills the fields that the const methods read.
 * Numbers and checked fractions come separately from the same points, so an overflow clears Exact
 * and turns the trees into dots while ZeroCount and Approximations keep working. The last two
 * functions make a separate postfix formula whose constants can change without new code.
 */
#include "topics/parabolamodel.h"

#include <cmath>
#include <cstdlib>

#include "formula/bytecode.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "topics/linemodel.h"

namespace {
const QString Dots = QStringLiteral("....");

// Checked 64-bit arithmetic: a result that does not fit clears `ok`.
qint64 Mul(qint64 a, qint64 b, bool& ok)
{
    qint64 r = 0;
    // The builtin stores the wrapped product even on overflow, and ok is only ever cleared, so a
    // chain of calls can share one flag tested at the end.
    if (__builtin_mul_overflow(a, b, &r))
        ok = false;
    return r;
}
qint64 Add(qint64 a, qint64 b, bool& ok)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        ok = false;
    return r;
}

// Leaves out -2147483648, so the negative of a fitting value fits too.
bool Fits32(qint64 v)
{
    return v >= -2147483647LL && v <= 2147483647LL;
}

bool Fits(qint64 num, qint64 den)
{
    return Fits32(num) && Fits32(den) && den != 0;
}

void Fraction(qint64 num, qint64 den, qint64& outNum, qint64& outDen)
{
    ReduceFraction64(num, den);
    outNum = num;
    outDen = den;
}

// The casts keep the value only if Fits accepted it; the form builders therefore return Dots first
// when Exact is false.
void AddFraction(teditnode* root, qint64 num, qint64 den, bool plus, bool one)
{
    AddFractionNodes(qint32(num), qint32(den), root, plus, one);
}

QString ApproxText(Extended x)
{
    // A blank after a leading minus, as the exact forms write it.
    const QString s = FixedText(x, 2);
    return s.startsWith(QLatin1Char('-')) ? QStringLiteral("- ") + s.mid(1) : s;
}
} // namespace

void SplitSquareRoot(qint64 n, qint64& outside, qint64& inside)
{
    const bool negative = n < 0;
    // |n| as unsigned so that the smallest 64-bit value does not overflow.
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const auto root = static_cast<unsigned long long>(std::llround(std::sqrt(static_cast<long double>(rest))));
    // 0 leaves here as (0, 1). A negative square goes on, so -4 ends as (2, -1).
    if (!negative && root * root == rest) {
        outside = qint64(root);
        inside = 1;
        return;
    }
    // Trial division up to the cube root: what is left then has at most two prime
    // factors, so it is either a square of a prime or square-free.
    unsigned long long out = 1, in = 1;
    // The bound shrinks with rest. For n = 72, p = 2 divides three times, giving out = 2, in = 2
    // and rest = 9; that ends the loop, and 9 = 3 * 3 makes the result 6 and 2.
    for (unsigned long long p = 2; p * p * p <= rest; ++p) {
        if (rest % p != 0)
            continue;
        int e = 0;
        while (rest % p == 0) {
            rest /= p;
            ++e;
        }
        for (int i = 0; i < e / 2; ++i)
            out *= p;
        if (e % 2 == 1)
            in *= p;
    }
    if (rest > 1) {
        const auto q = static_cast<unsigned long long>(std::llround(std::sqrt(static_cast<long double>(rest))));
        if (q * q == rest)
            out *= q;
        else
            in *= rest;
    }
    outside = qint64(out);
    inside = negative ? -qint64(in) : qint64(in);
}

void AddZeroNodes(const TExactZero& zero, teditnode* parent)
{
    if (zero.IntNum == 0 && zero.RootNum == 0) {
        teditnode::CreateNode(enText, QStringLiteral("0"), parent, true);
        return;
    }
    AddFraction(parent, zero.IntNum, zero.IntDen, false, true);
    if (zero.RootNum != 0)
        AddFraction(parent, zero.RootNum, zero.RootDen, zero.IntNum != 0, false);
    if (zero.Radicand != 0) {
        teditnode* root = teditnode::CreateNode(enSquareRoot, QStringLiteral("wortel"), parent, true);
        teditnode::CreateNode(enText, LineNumberText(zero.Radicand), root, true);
    }
}

// Works from y = k(x - a)^2 + b with vertex (a, b) and k = dy / dx^2. For v = (1, -4) and q = (2,
// -3), k is 1, the standard coefficients are 1, -2, -3 and the zeros 3 and -1.
void TParabolaModel::bepaal(QPoint v, QPoint q)
{
    v_ = v;
    q_ = q;
    const qint64 a = v.x(), b = v.y();
    // This return leaves the other fields as an earlier call set them, so Exists must be read
    // first.
    if (q.x() == v.x()) {
        Exists = false;
        A = NoValue;
        return;
    }
    Exists = true;
    const qint64 dx = qint64(q.x()) - a, dy = qint64(q.y()) - b;
    // The numbers straight from the points, so that they stay right when the
    // fractions do not fit.
    A = Extended(dy) / (Extended(dx) * dx);
    B = -2 * A * a;
    C = A * a * a + b;

    bool ok = true;
    Fraction(dy, Mul(dx, dx, ok), kNum, kDen);
    Fraction(Mul(Mul(-2, kNum, ok), a, ok), kDen, bNum, bDen);
    Fraction(Add(Mul(kNum, Mul(a, a, ok), ok), Mul(kDen, b, ok), ok), kDen, cNum, cDen);
    shiftNum = -a;
    shiftDen = 1;
    topNum = b;
    topDen = 1;

    // The zeros are a +- sqrt(-b / k), which equals a +- sqrt(d) / kNum and so needs the root of
    // an integer only. With b = -1 and k = 1/2, d is 2 and the zeros lie sqrt(2) from a.
    const qint64 d = ok ? Mul(Mul(-b, kDen, ok), kNum, ok) : 0;
    if (ok && d >= 0) {
        qint64 s = 0, r = 0;
        SplitSquareRoot(d, s, r);
        // A rational root merges with a into one fraction; otherwise a and the root part stay
        // apart.
        if (r == 1) {
            const qint64 ka = Mul(kNum, a, ok);
            Zero1 = {};
            Zero2 = {};
            Fraction(Add(ka, s, ok), kNum, Zero1.IntNum, Zero1.IntDen);
            Fraction(Add(ka, -s, ok), kNum, Zero2.IntNum, Zero2.IntDen);
        } else {
            Zero1 = {a, 1, 0, 1, r};
            Zero2 = Zero1;
            Fraction(s, kNum, Zero1.RootNum, Zero1.RootDen);
            Fraction(-s, kNum, Zero2.RootNum, Zero2.RootDen);
        }
    }
    const auto zeroFits = [](const TExactZero& z) {
        return Fits(z.IntNum, z.IntDen) && Fits(z.RootNum, z.RootDen) && Fits32(z.Radicand);
    };
    // Without zeros, Zero1 and Zero2 may still hold an earlier parabola's values, so they must not
    // decide Exact.
    Exact = ok && Fits(kNum, kDen) && Fits(bNum, bDen) && Fits(cNum, cDen) && Fits32(shiftNum) && Fits32(topNum)
        && (ZeroCount() == 0 || (zeroFits(Zero1) && zeroFits(Zero2)));
}

int TParabolaModel::ZeroCount() const
{
    if (!Exists || q_.y() == v_.y())
        return 0; // no parabola, or the level line the window shows instead
    // The sign of -b / A: A's sign is the sign of q.y - v.y.
    const qint64 b = v_.y(), dy = qint64(q_.y()) - v_.y();
    if (b == 0)
        return 1;
    // Two zeros need a vertex below the axis with the curve opening upward, or above it opening
    // downward.
    return ((b < 0) == (dy > 0)) ? 2 : 0;
}

QString TParabolaModel::ZeroCountText() const
{
    switch (ZeroCount()) {
    case 2:
        return QStringLiteral("Twee nulpunten");
    case 1:
        return QStringLiteral("Een nulpunt");
    default:
        return QStringLiteral("Geen nulpunten");
    }
}

namespace {
// Pairs with FormEnd: exactly one of the two writes VertName, in front or, with Yis 1, behind.
std::unique_ptr<tfunctie> FormStart(const TParabolaModel& m)
{
    return tfunctie::CreateFromText(m.Yis == 1 ? QStringLiteral(" ") : m.VertName + QStringLiteral(" = "));
}

void FormEnd(const TParabolaModel& m, teditnode* root)
{
    if (m.Yis == 1)
        teditnode::CreateNode(enText, QStringLiteral("= ") + m.VertName, root, true);
}

void AddSquare(teditnode* root)
{
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), root, true);
    teditnode::CreateNode(enText, QStringLiteral("2"), power, true);
}
} // namespace

std::unique_ptr<tfunctie> TParabolaModel::StandardForm() const
{
    if (!Exact)
        return tfunctie::CreateFromText(Dots);
    auto f = FormStart(*this);
    teditnode* root = f->Tree.get();
    AddFraction(root, kNum, kDen, false, false);
    teditnode::CreateNode(enText, HorzName, root, true);
    AddSquare(root);
    // A zero b or c drops its whole term.
    if (bNum != 0) {
        AddFraction(root, bNum, bDen, true, false);
        teditnode::CreateNode(enText, QStringLiteral(" ") + HorzName + QStringLiteral(" "), root, true);
    }
    if (cNum != 0)
        AddFraction(root, cNum, cDen, true, true);
    FormEnd(*this, root);
    return f;
}

std::unique_ptr<tfunctie> TParabolaModel::VertexForm() const
{
    if (!Exact)
        return tfunctie::CreateFromText(Dots);
    auto f = FormStart(*this);
    teditnode* root = f->Tree.get();
    AddFraction(root, kNum, kDen, false, false);
    teditnode::CreateNode(enText, QStringLiteral("( ") + HorzName + QStringLiteral(" "), root, true);
    AddFraction(root, shiftNum, shiftDen, true, true);
    teditnode::CreateNode(enText, QStringLiteral(")"), root, true);
    AddSquare(root);
    if (topNum != 0)
        AddFraction(root, topNum, topDen, true, true);
    FormEnd(*this, root);
    return f;
}

// Meaningful only when ZeroCount() is above 0, because Exact does not check the zeros otherwise.
std::unique_ptr<tfunctie> TParabolaModel::ZeroDisplay(int which) const
{
    if (!Exact)
        return tfunctie::CreateFromText(Dots);
    auto f = tfunctie::CreateFromText(HorzName + QStringLiteral(" = "));
    AddZeroNodes(which == 2 ? Zero2 : Zero1, f->Tree.get());
    return f;
}

QString TParabolaModel::Approximations() const
{
    // Two zeros also guarantee that -v.y / A is positive, so the root below is real.
    if (ZeroCount() != 2)
        return {};
    // a -+ sqrt(-b / A): the same zeros as (-B -+ sqrt(B^2 - 4AC)) / 2A, without
    // cancelling in the discriminant.
    const Extended s = std::sqrt(-Extended(v_.y()) / A);
    const Extended smaller = v_.x() - s, larger = v_.x() + s;
    return QStringLiteral("%1 = %2  en  %1 = %3").arg(HorzName, ApproxText(smaller), ApproxText(larger));
}

std::unique_ptr<tfunctie> NewParabolaFunction()
{
    auto f = tfunctie::CreateEmpty();
    // In postfix order, with 1 to 3 naming constant slots: slot 3, then 2 * X, then X * (1 * X),
    // then two additions. Constants 1, -2, -3 at x = 3 give -3 + (-6 + 9) = 0.
    f->Compiled.Code = {3, 2, Op::X, Op::Times, Op::X, 1, Op::X, Op::Times, Op::Times, Op::Plus, Op::Plus, Op::End};
    f->Compiled.ConstantCount = 3;
    f->Compiled.Constants = {0, 1, 0, 0};
    f->Correct = true;
    f->Empty = false;
    return f;
}

// The order must match the slots used in NewParabolaFunction: a goes with x^2, b with x, and c
// stands alone.
void SetParabolaConstants(tfunctie& f, Extended a, Extended b, Extended c)
{
    f.Compiled.SetConstant(1, a);
    f.Compiled.SetConstant(2, b);
    f.Compiled.SetConstant(3, c);
}
