// The complex evaluator. Every operation checks its operands on the stack before it
// touches them, so damaged code ends as undefined instead of reading outside it.
#include "extra/complex.h"

#include <cmath>
#include <complex>

#include "extra/complexobject.h"
#include "formula/bytecode.h"
#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/globals.h"

// Runs compiled formula bytecode on complex operands with a small stack machine, and converts
// complex numbers to polar form with the angle measured from a chosen cut. ComplexEvaluate takes
// the code from a function and the cut from a document; ComplexEvaluateCode counts the call and
// reports NoValue when the run fails; Evaluate does the run. A failure travels as a false return
// from the arithmetic helpers to Evaluate, which stops there. The cut shapes logarithms, roots and
// powers, through ComplexToPolar. Apart from the run, ComplexEvaluatorHandles judges code by its
// opcodes, and TComplexUnitName keeps the name i registered while a guard lives.
std::uint64_t ComplexEvaluationCount = 0;

namespace {

constexpr Extended TwoPi = 6.283185307179586476925286766559L;
constexpr Extended PiValue = 3.141592653589793238462643383280L;
// Div compares this with a squared modulus, so a divisor smaller than about 1e-15 counts as zero
// there. Ln and the rational power compare it with the modulus itself.
constexpr Extended Tiny = 1e-30L;
constexpr Extended Huge = 1e100L;

// Adds the absolute parts instead of taking the modulus, which saves a square root. {6e99, 6e99}
// sums to 1.2e100 and is too big, although each part is below Huge.
bool TooBig(const TComplex& c)
{
    // NaN fails the comparison too.
    return !(std::fabs(c.Re) + std::fabs(c.Im) <= Huge);
}

// The operands may be the variable that receives the product, as in a = Mul(a, a): the result is
// complete before it is assigned.
TComplex Mul(const TComplex& a, const TComplex& b)
{
    return {a.Re * b.Re - a.Im * b.Im, a.Im * b.Re + a.Re * b.Im};
}

// Multiplies above and below by the conjugate of b. For (1+2i)/(3+4i) d is 25 and the result
// 0.44+0.08i. On failure out keeps its old value.
bool Div(const TComplex& a, const TComplex& b, TComplex& out)
{
    const Extended d = b.Re * b.Re + b.Im * b.Im;
    // Written as a negation so that a NaN divisor fails as well.
    if (!(d > Tiny))
        return false;
    out = {(a.Re * b.Re + a.Im * b.Im) / d, (a.Im * b.Re - a.Re * b.Im) / d};
    return true;
}

// e^w; the transcendental parts in double, which is ample for a drawing.
bool Exp(const TComplex& w, TComplex& out)
{
    // e^20 is about 4.9e8; anything larger is undefined. The negated test also refuses a NaN real
    // part.
    if (!(w.Re <= 20))
        return false;
    // Below e^-20, about 2e-9, the value is taken as exactly 0 whatever the imaginary part.
    if (w.Re < -20) {
        out = {0, 0};
        return true;
    }
    const double m = std::exp(double(w.Re));
    out = {m * std::cos(double(w.Im)), m * std::sin(double(w.Im))};
    return true;
}

// e^(i w)
bool ExpI(const TComplex& w, TComplex& out)
{
    // The modulus of e^(i w) is e^(-Im w), so the limits of Exp apply here with the sign turned
    // round.
    if (!(w.Im >= -20))
        return false;
    if (w.Im > 20) {
        out = {0, 0};
        return true;
    }
    const double m = std::exp(-double(w.Im));
    out = {m * std::cos(double(w.Re)), m * std::sin(double(w.Re))};
    return true;
}

// With a = e^(iz) and b = e^(-iz) the cosine is (a+b)/2 and the sine (a-b)/(2i); dividing by i
// swaps the parts and changes one sign. Both exponentials must succeed, so an imaginary part
// beyond 20 on either side makes sine and cosine undefined.
bool SinCos(const TComplex& z, TComplex& sine, TComplex& cosine)
{
    TComplex a, b;
    if (!ExpI(z, a) || !ExpI({-z.Re, -z.Im}, b))
        return false;
    sine = {(a.Im - b.Im) / 2, (b.Re - a.Re) / 2};
    cosine = {(a.Re + b.Re) / 2, (a.Im + b.Im) / 2};
    return true;
}

// The same scheme with e^z and e^(-z); here it is the real part that must stay within -20 to 20.
bool SinhCosh(const TComplex& z, TComplex& sh, TComplex& ch)
{
    TComplex a, b;
    if (!Exp(z, a) || !Exp({-z.Re, -z.Im}, b))
        return false;
    sh = {(a.Re - b.Re) / 2, (a.Im - b.Im) / 2};
    ch = {(a.Re + b.Re) / 2, (a.Im + b.Im) / 2};
    return true;
}

// The range of angles a result may have: From belongs to it, To does not. ComplexToPolar shifts by
// whole turns, which fits a range one turn wide.
struct TCut {
    Extended From, To;
};

// ln r + i phi, with phi inside the cut's range. With a cut from 0 to 2 pi, ln(-1) is pi i; with
// one from 2 pi to 4 pi it is 3 pi i. A modulus under Tiny has no logarithm.
bool Ln(const TComplex& z, const TCut& cut, TComplex& out)
{
    Extended r, phi;
    if (!ComplexToPolar(z, cut.From, cut.To, r, phi) || r < Tiny)
        return false;
    out = {Extended(std::log(double(r))), phi};
    return true;
}

// Wider than TooBig: values between a power's steps may pass Huge as long as they stay finite.
bool Finite(const TComplex& c)
{
    return std::isfinite(c.Re) && std::isfinite(c.Im);
}

// a^|n| by squaring (square the base, multiply into r for every 1 bit, lowest first).
// Only a value that leaves Extended's range fails on the way: whether the result is a
// value is the loop's check of the result.
bool PositivePower(TComplex a, std::uint64_t k, TComplex& out)
{
    // Starting at 1 makes k = 0 give 1. For k = 13, binary 1101, r takes in a, a^4 and a^8.
    TComplex r{1, 0};
    while (k) {
        if (k & 1) {
            r = Mul(r, a);
            if (!Finite(r))
                return false;
        }
        k >>= 1;
        // No squaring after the last bit: that square is not needed, and its overflow would reject
        // a result that is itself in range.
        if (k) {
            a = Mul(a, a);
            if (!Finite(a))
                return false;
        }
    }
    out = r;
    return true;
}

// a^n; n may be negative. A negative power divides 1 by the positive one and fails only
// on a zero divisor: a small base gives a large value, a large one a small value (down to
// 0 by underflow), so a base beyond 1 is inverted first to keep the power in range.
bool WholePower(const TComplex& a, std::int64_t n, TComplex& out)
{
    // Negating in unsigned arithmetic also works for the most negative n, where -n would overflow.
    const std::uint64_t k = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    if (n >= 0)
        return PositivePower(a, k, out);
    const auto reciprocal = [](const TComplex& c, TComplex& inverse) {
        const Extended d = c.Re * c.Re + c.Im * c.Im;
        // Refuses a squared modulus that underflowed to 0, overflowed or is NaN. Tiny is not used
        // here, so small bases still have negative powers.
        if (!(d > 0) || !std::isfinite(d))
            return false;
        inverse = {c.Re / d, -c.Im / d};
        return Finite(inverse);
    };
    TComplex r;
    // 10^-5 is computed as 0.1^5, while 0.5^-3 is computed as 1/0.125 = 8.
    if (std::fabs(a.Re) + std::fabs(a.Im) > 1) {
        TComplex inverse;
        return reciprocal(a, inverse) && PositivePower(inverse, k, out);
    }
    return PositivePower(a, k, r) && reciprocal(r, out);
}

// a^b through the cut: exp(b ln a).
bool GeneralPower(const TComplex& a, const TComplex& b, const TCut& cut, TComplex& out)
{
    // Zero has no logarithm, so it fails as a base here. The limit of Exp holds too: 10 to the
    // power 9.5 needs e^21.9 and is undefined.
    TComplex l;
    if (!Ln(a, cut, l))
        return false;
    return Exp(Mul(b, l), out);
}

// rintl is nearbyint in the rounding mode the program keeps, without the library call
// that saves and restores the floating-point state for every value.
bool FitsWhole(Extended v) { return std::fabs(v) < 2147483648.0L && v == __builtin_rintl(v); }

using CZ = std::complex<long double>;
CZ ToStd(const TComplex& c) { return {c.Re, c.Im}; }
TComplex FromStd(const CZ& c) { return {c.real(), c.imag()}; }

// Succeeds when the code leaves exactly one value; result is written only then.
bool Evaluate(const TCompiledCode& code, const TComplex& z, const TCut& cut, TComplex& result)
{
    // A cut that is not finite fails every formula, also one that never uses an angle.
    if (!std::isfinite(cut.From) || !std::isfinite(cut.To))
        return false;
    // Slot 0 stays unused: sp is the index of the top value and 0 means empty, so the stack holds
    // at most ComplexStackSize - 1 values.
    TComplex s[ComplexStackSize];
    bool isE[ComplexStackSize] = {}; // the slot holds the constant e as pushed by its opcode
    int sp = 0;
    const std::size_t n = code.Code.size();
    const std::uint8_t* ops = code.Code.data();
    for (std::size_t pc = 0; pc < n && ops[pc] != Op::End; ++pc) {
        const std::uint8_t op = ops[pc];
        auto push = [&](const TComplex& v, bool e = false) {
            if (sp + 1 >= ComplexStackSize)
                return false;
            ++sp;
            s[sp] = v;
            isE[sp] = e;
            return true;
        };
        bool ok = true;
        if (op >= Op::FirstConstant && op <= Op::LastConstant) {
            // The opcode is itself the index into Constants. It is checked against both the stated
            // count and the real size, since the two can disagree in damaged code.
            ok = op <= code.ConstantCount && op < int(code.Constants.size())
                && push({code.Constants[op], 0});
        } else {
            switch (op) {
            case Op::X:
                ok = push(z);
                break;
            case Op::ComplexUnit:
            case Op::Third:
                ok = push({0, 1});
                break;
            case Op::E:
                // The flag marks the constant, not the value: a number that happens to equal e is
                // treated as an ordinary base.
                ok = push({Extended(std::exp(1.0L)), 0}, true);
                break;
            case Op::Pi:
                ok = push({PiValue, 0});
                break;
            case Op::Plus:
            case Op::Minus:
            case Op::Times:
            case Op::Divide:
            case Op::Fraction:
            case Op::Divide2:
            case Op::Power: {
                if (sp < 2) {
                    ok = false;
                    break;
                }
                // Copies, because r below refers to the slot that held a and is written while the
                // operands are still needed.
                const TComplex a = s[sp - 1], b = s[sp];
                const bool baseIsE = isE[sp - 1];
                --sp;
                TComplex& r = s[sp];
                // Each result clears the flag, or 2*e would later be taken for e itself.
                isE[sp] = false;
                switch (op) {
                case Op::Plus:
                    r = {a.Re + b.Re, a.Im + b.Im};
                    break;
                case Op::Minus:
                    r = {a.Re - b.Re, a.Im - b.Im};
                    break;
                case Op::Times:
                    r = Mul(a, b);
                    break;
                // The first matching way wins. 2^3 is multiplied out and does not depend on the
                // cut; 2^0.5 goes through Ln and does.
                case Op::Power:
                    if (baseIsE)
                        ok = Exp(b, r); // e^b is the exponential, whatever the cut
                    else if (b.Im == 0 && FitsWhole(b.Re))
                        ok = std::fabs(b.Re) >= Tiny && WholePower(a, std::int64_t(b.Re), r);
                    else
                        ok = GeneralPower(a, b, cut, r);
                    break;
                default:
                    ok = Div(a, b, r);
                    break;
                }
                break;
            }
            case Op::RationalPower: {
                // base, denominator, numerator on top
                if (sp < 3) {
                    ok = false;
                    break;
                }
                const TComplex a = s[sp - 2];
                // Only the real parts count, rounded to whole numbers.
                const Extended qv = __builtin_rintl(s[sp - 1].Re), pv = __builtin_rintl(s[sp].Re);
                const bool baseIsE = isE[sp - 2];
                sp -= 2;
                isE[sp] = false;
                TComplex& r = s[sp];
                // The denominator must be at least 1, so the sign of the exponent sits in the
                // numerator. NaN fails both tests.
                if (!(std::fabs(pv) < 2147483648.0L) || !(qv >= 1 && qv < 2147483648.0L)) {
                    ok = false;
                } else if (pv == 0) {
                    r = {1, 0};
                } else if (baseIsE) {
                    ok = Exp({pv / qv, 0}, r);
                } else if (qv == 1) {
                    ok = WholePower(a, std::int64_t(pv), r);
                } else {
                    Extended m, phi;
                    // A base of about zero has no angle worth using: a negative power is
                    // undefined, a positive one is 0.
                    if (!ComplexToPolar(a, cut.From, cut.To, m, phi) || (m < Tiny && pv < 0)) {
                        ok = false;
                    } else if (m < Tiny) {
                        r = {0, 0};
                    } else {
                        // One root is chosen, by the cut: (-8)^(1/3) with a cut from 0 has modulus
                        // 2 and angle pi/3, so it is about 1+1.73i and not -2.
                        const Extended k = pv / qv;
                        const double mk = std::pow(double(m), double(k));
                        const double t = double(phi * k);
                        r = {mk * std::cos(t), mk * std::sin(t)};
                    }
                }
                break;
            }
            default: {
                if (sp < 1) {
                    ok = false;
                    break;
                }
                TComplex& v = s[sp];
                const bool wasE = isE[sp];
                // Cleared for unary plus too, so ln(+e) goes through the cut while ln(e) is
                // exactly 1.
                isE[sp] = false;
                // v is the stack slot, overwritten in place; a keeps the operand.
                const TComplex a = v;
                TComplex sn, cs;
                switch (op) {
                case Op::Negate:
                    v = {-a.Re, -a.Im};
                    break;
                case Op::UnaryPlus:
                    break;
                case Op::Abs:
                    v = {std::sqrt(a.Re * a.Re + a.Im * a.Im), 0};
                    break;
                case Op::Sqr:
                    v = {a.Re * a.Re - a.Im * a.Im, 2 * a.Re * a.Im};
                    break;
                case Op::Exp:
                    ok = Exp(a, v);
                    break;
                case Op::Sinh:
                case Op::Cosh:
                case Op::Tanh:
                case Op::Coth:
                    ok = SinhCosh(a, sn, cs);
                    // sn and cs have no usable values when SinhCosh fails.
                    if (ok)
                        switch (op) {
                        case Op::Sinh:
                            v = sn;
                            break;
                        case Op::Cosh:
                            v = cs;
                            break;
                        case Op::Tanh:
                            ok = Div(sn, cs, v);
                            break;
                        default:
                            ok = Div(cs, sn, v);
                            break;
                        }
                    break;
                case Op::Sin:
                case Op::Cos:
                case Op::Tan:
                case Op::Cot:
                case Op::Sec:
                case Op::Cosec:
                    ok = SinCos(a, sn, cs);
                    if (ok)
                        switch (op) {
                        case Op::Sin:
                            v = sn;
                            break;
                        case Op::Cos:
                            v = cs;
                            break;
                        case Op::Tan:
                            // Near a pole the cosine falls under the limit in Div and the value
                            // becomes undefined instead of huge.
                            ok = Div(sn, cs, v);
                            break;
                        case Op::Cot:
                            ok = Div(cs, sn, v);
                            break;
                        case Op::Sec:
                            ok = Div({1, 0}, cs, v);
                            break;
                        default:
                            ok = Div({1, 0}, sn, v);
                            break;
                        }
                    break;
                case Op::Ln:
                    // The compiler writes e^b as exp(b ln e): the exponential, not a
                    // power through the cut.
                    if (wasE)
                        v = {1, 0};
                    else
                        ok = Ln(a, cut, v);
                    break;
                case Op::Log10: {
                    ok = Ln(a, cut, v);
                    const Extended ln10 = 2.302585092994045684017991454684L;
                    // If Ln failed, v still holds the operand; its scaled value is dropped because
                    // ok is false.
                    v = {v.Re / ln10, v.Im / ln10};
                    break;
                }
                case Op::Sqrt: {
                    Extended r, phi;
                    ok = ComplexToPolar(a, cut.From, cut.To, r, phi);
                    if (ok) {
                        // Halving the angle makes the cut choose the root: with a cut from 2 pi,
                        // sqrt(4) has angle 2 pi, halved to pi, and gives -2. Zero passes and
                        // gives 0.
                        const Extended m = std::sqrt(r);
                        v = {m * std::cos(phi / 2), m * std::sin(phi / 2)};
                    }
                    break;
                }
                // The inverse functions on their principal branches.
                case Op::Arcsin:
                    v = FromStd(std::asin(ToStd(a)));
                    break;
                case Op::Arccos:
                    v = FromStd(std::acos(ToStd(a)));
                    break;
                case Op::Arctan:
                case Op::Arccot:
                    ok = !(a.Re == 0 && std::fabs(a.Im) == 1); // the poles at ±i
                    v = FromStd(std::atan(ToStd(a)));
                    // arccot z = pi/2 - arctan z, so arccot(-1) is 3 pi/4 and not -pi/4.
                    if (op == Op::Arccot)
                        v = {PiValue / 2 - v.Re, -v.Im};
                    break;
                default:
                    ok = false; // min, max, calls, comparisons, jumps and every other byte
                    break;
                }
                break;
            }
            }
        }
        // ok comes first because a failed step may leave the stack empty. The size is checked
        // after each opcode, so 1e60*1e60/1e60 is undefined although the end result would fit.
        if (!ok || TooBig(s[sp]))
            return false;
    }
    // Rejects empty code and code that leaves operands over.
    if (sp != 1)
        return false;
    result = s[1];
    return true;
}

} // namespace

// Gives the modulus and the angle, brought into the range from cutAngle up to but not including
// cutAngleEnd. Zero is accepted, with modulus 0 and an angle without meaning, so callers that need
// a nonzero value test r. On failure r and phi are untouched.
bool ComplexToPolar(const TComplex& w, Extended cutAngle, Extended cutAngleEnd, Extended& r, Extended& phi)
{
    if (!std::isfinite(cutAngle) || !std::isfinite(cutAngleEnd) || !std::isfinite(w.Re) || !std::isfinite(w.Im))
        return false;
    Extended p;
    // On the imaginary axis the quotient below would divide by zero. The second condition keeps
    // small numbers off the axis out: 1e-40 + 1e-40i still gets pi/4 from the arctangent, which
    // spans only the right half-plane and needs pi added for the left.
    if (std::fabs(w.Re) < Tiny && std::fabs(w.Im) >= 1000 * std::fabs(w.Re))
        p = w.Im > 0 ? PiValue / 2 : -PiValue / 2;
    else
        p = std::atan(w.Im / w.Re) + (w.Re < 0 ? PiValue : 0);
    // One reduction step, never a loop: a huge cut from a file must not hang.
    p = cutAngle + std::fmod(p - cutAngle, TwoPi);
    // fmod keeps the sign of its first operand, so p can land below the cut: angle pi with a cut
    // at 2 pi comes back as pi and becomes 3 pi here.
    if (p < cutAngle)
        p += TwoPi;
    // Rounding can put p exactly on the end, which belongs to the next turn.
    if (p >= cutAngleEnd)
        p -= TwoPi;
    if (p < cutAngle) // rounding at the seam
        p = cutAngle;
    r = std::sqrt(w.Re * w.Re + w.Im * w.Im);
    phi = p;
    return true;
}

void ComplexEvaluateCode(const TCompiledCode& code, const TComplex& z, Extended cutAngle, Extended cutAngleEnd,
    TComplex& result, bool& defined)
{
    // Counts every call, also those that end undefined.
    ++ComplexEvaluationCount;
    defined = false;
    result = {NoValue, NoValue};
    TComplex r;
    if (Evaluate(code, z, {cutAngle, cutAngleEnd}, r)) {
        defined = true;
        result = r;
    }
}

void ComplexEvaluate(const tfunctie& f, const TComplex& z, const tcomplexobject& doc, TComplex& result, bool& defined)
{
    ComplexEvaluateCode(f.Compiled, z, doc.CutAngle, doc.CutAngleEnd, result, defined);
}

// Looks at opcodes alone, not at stack depth or constants, so accepted code can still evaluate to
// undefined. Bytes after End are not judged, as Evaluate does not run them.
bool ComplexEvaluatorHandles(const TCompiledCode& code)
{
    if (!code.HasCode())
        return false;
    for (std::uint8_t op : code.Code) {
        if (op == Op::End)
            return true;
        // The ranges rely on the numeric order of the opcodes. This list and the switches in
        // Evaluate must change together.
        const bool known = (op >= Op::FirstConstant && op <= Op::LastConstant) || op == Op::X || op == Op::Third
            || (op >= Op::Minus && op <= Op::Power) || op == Op::Arctan || op == Op::Arccot
            || (op >= Op::Abs && op <= Op::Sqr) || op == Op::Arcsin || op == Op::Arccos
            || op == Op::Negate || op == Op::ComplexUnit || op == Op::UnaryPlus || op == Op::E || op == Op::Pi
            || op == Op::Fraction || op == Op::RationalPower || op == Op::Divide2;
        if (!known)
            return false;
    }
    return true;
}

namespace {
// Guards nest (the topic's, a dialog's OK, a document being read): the name goes only
// when the outermost one ends.
int ComplexUnitNameDepth = 0;
} // namespace

TComplexUnitName::TComplexUnitName()
{
    // Postfix, so the outermost guard alone sees 0 and adds the name. The depth is counted even
    // without a FunctionNames table, which keeps constructor and destructor in balance.
    if (ComplexUnitNameDepth++ == 0 && FunctionNames)
        FunctionNames->Toevoegendomein(QStringLiteral("i"), ComplexUnitCode);
}

TComplexUnitName::~TComplexUnitName()
{
    // Prefix, so the name goes when the count is back at 0, in whatever order the guards end.
    if (--ComplexUnitNameDepth == 0 && FunctionNames)
        FunctionNames->verwijderdomein(ComplexUnitCode);
}
