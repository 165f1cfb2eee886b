/*
 * Walks an interval strip by strip, adds up the area under a formula by six rules and prepares the
 * antiderivative drawn beside those sums. A caller starts a TAreaRun, then repeats three steps:
 * take a strip with Next, hand it to Add of a summing class, and call Advance until it answers
 * true. Both summing classes read the function through TStripAhead, which keeps values of coming
 * strips between calls, so Reset has to come before a new run.
 */
#include "topics/areamodel.h"

#include <cmath>

#include "formula/bytecode.h"
#include "formula/functie.h"

Extended TAreaRandom::Next()
{
    if (Override)
        return Override();
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

bool CountFromStep(Extended a0, Extended a1, Extended h, int& count)
{
    // The negated test also refuses a step that is not a number, and it keeps zero out of the
    // division below.
    if (!(std::fabs(h) > MinAreaStep))
        return false;
    const Extended q = (a1 - a0) / h;
    const Extended frac = q - std::trunc(q);
    // From 0 to 2 with step 0.5, q is 4 and the count 4; with step 0.3, q is about 6.67 and is
    // refused. The sign test refuses a step pointing away from a1, and the 1e9 limit keeps the
    // cast within int.
    if (frac < 1e-10L && std::round(a1 - a0) / h > 0 && q < 1e9L) {
        count = static_cast<int>(std::round(q));
        return true;
    }
    return false;
}

Extended TrapeziumZero(Extended a, Extended w, Extended fa, Extended fb)
{
    // Values 1 and -3 over width 2 give s = 4, so the crossing lies at a + 0.5. Two zero values
    // return a instead of dividing by zero.
    const Extended s = std::fabs(fa) + std::fabs(fb);
    return s == 0 ? a : a + std::fabs(fa) / s * w;
}

TParabola SimpsonParabola(Extended a, Extended w, Extended fa, Extended fm, Extended fb)
{
    TParabola p;
    const Extended m = StripMiddle({a, w});
    // The second difference gives A, the slope over the strip gives B, and the middle point fixes
    // C. Values 0, 1, 4 on a strip from 0 to 2 give A = 1, B = 0, C = 0.
    p.A = 2 * (fa + fb - 2 * fm) / (w * w);
    p.B = (fb - fa) / w - 2 * p.A * m;
    p.C = fm - p.A * m * m - p.B * m;
    return p;
}

std::vector<int> SimpsonColumns(const TParabola& p, const TAxesMapping& m, int xa, int xb)
{
    std::vector<int> rows;
    if (xb < xa)
        return rows;
    const Extended u = m.XUnitsPerPixel, l = m.XAtLeftEdge;
    // Filling x = u * column + l into the parabola, and then y into the vertical mapping, gives
    // one quadratic in the column number, so the loop needs no conversion per column.
    const Extended p2 = p.A * u * u * m.YScale;
    const Extended p1 = (2 * p.A * u * l + p.B * u) * m.YScale;
    const Extended p0 = (p.A * l * l + p.B * l + p.C) * m.YScale + m.YOffset;
    rows.reserve(static_cast<size_t>(xb - xa + 1));
    for (int x = xa; x <= xb; ++x)
        rows.push_back(RoundToPixel(p2 * x * x + p1 * x + p0));
    return rows;
}

void TAreaRun::Start(Extended a0, Extended a1, Extended h)
{
    A0 = a0;
    A1 = a1;
    A = a0;
    Forward = a1 > a0;
    // The sign of h is ignored: the direction comes from a0 and a1 alone, so H points towards A1.
    H = Forward ? std::fabs(h) : -std::fabs(h);
}

TAreaStrip TAreaRun::Next(TAreaRandom& random) const
{
    return NextOfWidth(RandomStep ? random.Next() * H : H);
}

TAreaStrip TAreaRun::NextOfWidth(Extended w0) const
{
    TAreaStrip s{A, w0};
    // From 0 to 1 with step 0.3, the strip at 0.9 would pass 1 and is cut to width 0.1.
    if (Forward ? A + w0 > A1 : A + w0 < A1)
        s.W = A1 - A;
    return s;
}

bool TAreaRun::Advance(const TAreaStrip& s)
{
    A = s.A + s.W;
    // Adding up steps leaves rounding errors, so landing within 1e-15 of A1 counts as arrived;
    // otherwise a sliver of a strip would follow.
    return std::fabs(A1 - A) < 1e-15L;
}

TStripValues EvaluateStrip(const tfunctie& f, const TAreaStrip& s)
{
    TStripValues v;
    v.Fa = EvaluateFunction(f, v.DefA, s.A);
    v.Fm = EvaluateFunction(f, v.DefM, StripMiddle(s));
    v.Fb = EvaluateFunction(f, v.DefB, s.A + s.W);
    return v;
}

Extended StripMiddle(const TAreaStrip& s)
{
    return (2 * s.A + s.W) / 2;
}

Extended SimpsonArea(Extended fa, Extended fm, Extended fb, Extended w)
{
    return (fa + 4 * fm + fb) * w / 6;
}

namespace {

// Begin, middle and end of strip k of a batch.
TStripValues StripValuesOf(const TSampleBatch& b, int k)
{
    TStripValues v;
    v.Fa = b.Y(3 * k);
    v.DefA = b.Defined(3 * k);
    v.Fm = b.Y(3 * k + 1);
    v.DefM = b.Defined(3 * k + 1);
    v.Fb = b.Y(3 * k + 2);
    v.DefB = b.Defined(3 * k + 2);
    return v;
}

} // namespace

void TStripAhead::Clear()
{
    batch_.Clear();
    f_ = nullptr;
    at_ = count_ = 0;
}

TStripValues TStripAhead::Values(const tfunctie& f, const TAreaRun* run, const TAreaStrip& s)
{
    if (!run || run->RandomStep)
        return EvaluateStrip(f, s);
    // Fetched values count only for the same function object and bit-equal ends. The function is
    // compared by address, so a formula changed in place goes unnoticed until Clear.
    const bool fetched = at_ < count_ && f_ == &f && SameBits(batch_.X(3 * at_), s.A)
        && SameBits(batch_.X(3 * at_ + 2), s.A + s.W);
    if (!fetched) {
        // The strips as the run will take them, from this one on, to its end or a lot.
        batch_.Clear();
        count_ = 0;
        // A copy walks ahead; the caller's run stays at its own strip.
        TAreaRun ahead = *run;
        for (TAreaStrip t = s;; t = ahead.NextOfWidth(ahead.H)) {
            batch_.Add(t.A);
            batch_.Add(StripMiddle(t));
            batch_.Add(t.A + t.W);
            ++count_;
            if (ahead.Advance(t) || batch_.Size() + 3 > TSampleBatch::Chunk)
                break;
        }
        batch_.Evaluate(f);
        f_ = &f;
        at_ = 0;
    }
    return StripValuesOf(batch_, at_++);
}

TSingleStrip TSingleRuleSum::Add(const tfunctie& f, const TAreaStrip& s, bool forward, TAreaRandom& random,
    const TAreaRun* run)
{
    TSingleStrip r;
    bool d = false;
    const Extended a = s.A;
    if (Rule == TAreaRule::Random) {
        r.E = EvaluateFunction(f, d, a + random.Next() * s.W);
    } else {
        const TStripValues v = Ahead.Values(f, run, s);
        switch (Rule) {
        // In a backward run the strip begins at its right end, so the left value is Fb.
        case TAreaRule::Links: r.E = forward ? v.Fa : v.Fb; d = forward ? v.DefA : v.DefB; break;
        case TAreaRule::Midden: r.E = v.Fm; d = v.DefM; break;
        case TAreaRule::Rechts: r.E = forward ? v.Fb : v.Fa; d = forward ? v.DefB : v.DefA; break;
        case TAreaRule::Random: break;
        case TAreaRule::Trapezium:
            // A value after an undefined one is not taken.
            r.Fa = v.Fa;
            d = v.DefA;
            if (d) {
                r.Fb = v.Fb;
                d = v.DefB;
                r.E = (r.Fa + r.Fb) / 2;
            }
            break;
        case TAreaRule::Simpson:
            r.E = r.Fa = v.Fa;
            d = v.DefA;
            if (d) {
                r.Fm = v.Fm;
                d = v.DefM;
            }
            if (d) {
                r.Fb = v.Fb;
                d = v.DefB;
            }
            break;
        }
    }
    r.Defined = d;
    // Once Sum is NoValue it stays so until Reset. A sum too large for a double ends up there too.
    if (d && Sum != NoValue) {
        Sum += Rule == TAreaRule::Simpson ? SimpsonArea(r.Fa, r.Fm, r.Fb, s.W) : r.E * s.W;
        if (!std::isfinite(static_cast<double>(Sum)))
            Sum = NoValue;
    } else {
        Sum = NoValue;
    }
    return r;
}

void TAreaFunctions::Reset(const std::array<bool, AreaRuleCount>& on)
{
    Ahead.Clear();
    On = on;
    Sums.fill(0);
    Failed.fill(false);
}

std::array<bool, AreaRuleCount> TAreaFunctions::Add(const tfunctie& f, const TAreaStrip& s, TAreaRandom& random,
    const TAreaRun* run)
{
    std::array<bool, AreaRuleCount> took{};
    const TStripValues v = Ahead.Values(f, run, s);
    for (int i = 0; i < AreaRuleCount; ++i) {
        if (!On[i])
            continue;
        bool def = false;
        Extended area = 0;
        switch (static_cast<TAreaRule>(i)) {
        case TAreaRule::Links: def = v.DefA; area = v.Fa * s.W; break;
        case TAreaRule::Midden: def = v.DefM; area = v.Fm * s.W; break;
        case TAreaRule::Rechts: def = v.DefB; area = v.Fb * s.W; break;
        case TAreaRule::Random: area = EvaluateFunction(f, def, s.A + random.Next() * s.W) * s.W; break;
        case TAreaRule::Trapezium: def = v.DefA && v.DefB; area = (v.Fa + v.Fb) / 2 * s.W; break;
        case TAreaRule::Simpson: def = v.DefA && v.DefM && v.DefB; area = SimpsonArea(v.Fa, v.Fm, v.Fb, s.W); break;
        }
        // One rule can stop while others go on: for 1/x on a strip from -1 to 1 the middle is
        // undefined, so Midden and Simpson stop but Trapezium continues. Overflow also sets
        // Failed, and the sum keeps its last good value.
        if (!def || !std::isfinite(static_cast<double>(Sums[i] + area))) {
            On[i] = false;
            Failed[i] = true;
            continue;
        }
        Sums[i] += area;
        took[i] = true;
    }
    return took;
}

TShiftedPrimitive ShiftPrimitive(const tfunctie& primitive, Extended x0, bool adjust)
{
    TShiftedPrimitive r;
    r.F = tfunctie::CreateCopy(primitive);
    if (adjust) {
        bool d = false;
        const Extended c = EvaluateFunction(primitive, d, x0);
        if (d)
            r.C = c;
    }
    if (r.C == 0)
        return r;
    TCompiledCode& code = r.F->Compiled;
    const int k = code.ConstantCount + 1;
    std::vector<std::uint8_t> bytes(code.Code.begin(), code.Code.end());
    if (k > MaxCodeSlot || bytes.empty() || bytes.back() != Op::End) {
        r.Shift = r.C; // no slot left: the drawing subtracts
        return r;
    }
    code.ConstantCount = k;
    code.SetConstant(k, r.C);
    // The operand and the Minus go before End, so the code computes F(x) and then takes off
    // constant k. Shift stays 0 here, or the drawing would subtract the constant twice.
    bytes.insert(bytes.end() - 1, {static_cast<std::uint8_t>(k), Op::Minus});
    code.Code = std::move(bytes);
    return r;
}

TAxesMapping ShiftedMapping(const TAxesMapping& m, Extended shift)
{
    TAxesMapping s = m;
    // With YScale -40, YOffset 200 and shift 2 the offset becomes 280, so y = 2 lands on row 200,
    // where the plain mapping puts 0.
    s.YOffset = m.YOffset - m.YScale * shift;
    s.YAtTopEdge = m.YAtTopEdge + shift;
    return s;
}
