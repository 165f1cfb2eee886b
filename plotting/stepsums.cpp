#include "plotting/stepsums.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

#if defined(__x86_64__) && LDBL_MANT_DIG == 64
constexpr bool Known80Bit = true;
#else
constexpr bool Known80Bit = false;
#endif

struct TParts {
    std::uint64_t m; // significand, integer bit included
    int e;           // biased exponent
    bool negative;
};

TParts Parts(Extended v)
{
    unsigned char b[sizeof(Extended)] = {};
    std::memcpy(b, &v, 10);
    TParts p;
    std::memcpy(&p.m, b, 8);
    const unsigned se = b[8] | (b[9] << 8);
    p.e = static_cast<int>(se & 0x7fffu);
    p.negative = (se & 0x8000u) != 0;
    return p;
}

constexpr std::uint64_t Top = std::uint64_t(1) << 63;

// The next abscissas after a (a < hi), as many as the whole-number run can give up to
// room, each below hi: 0 when a, step or hi lie outside what it handles.
int Run(Extended a, Extended step, Extended hi, int room, Extended* xs, double* ds)
{
    if (room <= 0)
        return 0;
    const TParts pa = Parts(a), ps = Parts(step);
    // Normal numbers whose doubles are normal too, so that scaling is exact.
    constexpr int Bias = 16383;
    if (!(pa.m & Top) || !(ps.m & Top) || pa.e - Bias < -1000 || pa.e - Bias > 1000 || ps.e == 0x7fff)
        return 0;
    // The step in units of a's last digit: d whole units and a rest below one.
    const int shift = pa.e - ps.e;
    if (shift < 0 || shift > 63)
        return 0; // a step that leaves the exponent at once, or that is lost
    std::uint64_t d = ps.m >> shift;
    if (shift > 0) {
        const std::uint64_t rest = ps.m & ((std::uint64_t(1) << shift) - 1);
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        if (rest == half)
            return 0; // ties go to even: the amount alternates
        d += rest > half;
    }
    if (d == 0)
        return 0;
    // Steps that stay within the exponent: the rounded sum never reaches its edge.
    std::uint64_t limit;
    if (!pa.negative)
        limit = (~std::uint64_t(0) - pa.m) / d; // m + j d <= 2^64 - 1
    else
        limit = pa.m > Top + 1 ? (pa.m - Top - 1) / d : 0; // m - j d >= 2^63 + 1
    // And below hi.
    const TParts ph = Parts(hi);
    if (!pa.negative) {
        // hi > a > 0: hi of the same exponent limits the run; a larger one does not.
        if (ph.e == pa.e && !ph.negative) {
            const std::uint64_t below = (ph.m - pa.m - 1) / d; // m + j d < hi's significand
            if (below < limit)
                limit = below;
        } else if (ph.negative || ph.e < pa.e) {
            return 0;
        }
    } else if (ph.negative && hi != 0) {
        // a < hi < 0: |a_j| must stay above |hi|.
        if (ph.e == pa.e) {
            const std::uint64_t below = (pa.m - ph.m - 1) / d; // m - j d > hi's significand
            if (below < limit)
                limit = below;
        } else if (ph.e > pa.e) {
            return 0;
        }
    }
    const int n = static_cast<int>(limit < static_cast<std::uint64_t>(room) ? limit : room);
    // The significand has its top bit set: halved with the lost bit kept as a sticky
    // bit it converts as a signed number, rounded to nearest as Extended to double is.
    const double scale = std::ldexp(pa.negative ? -2.0 : 2.0, pa.e - Bias - 63);
    const unsigned short se = static_cast<unsigned short>(pa.e | (pa.negative ? 0x8000 : 0));
    const std::uint64_t delta = pa.negative ? -d : d;
    std::uint64_t m = pa.m;
    for (int j = 0; j < n; ++j) {
        m += delta;
        unsigned char* bytes = reinterpret_cast<unsigned char*>(xs + j);
        std::memcpy(bytes, &m, 8);
        std::memcpy(bytes + 8, &se, 2);
        ds[j] = static_cast<double>(static_cast<std::int64_t>((m >> 1) | (m & 1))) * scale;
    }
    return n;
}

// The walk's list: each next abscissa step(a), with runs written by run where it can.
template <class Step, class FastRun>
int Steps(Extended x, Extended hi, int size, Extended* xs, double* ds, Step step, FastRun run)
{
    xs[0] = x;
    ds[0] = static_cast<double>(x);
    int n = 1;
    if (!(x < hi))
        return n;
    for (Extended a = x; n < size;) {
        const int k = run(a, size - n, xs + n, ds + n);
        if (k > 0) {
            n += k;
            a = xs[n - 1];
            continue;
        }
        const Extended b = step(a);
        if (!(b > a))
            break;
        const bool last = !(b < hi);
        a = last ? hi : b;
        xs[n] = a;
        ds[n] = static_cast<double>(a);
        ++n;
        if (last)
            break;
    }
    return n;
}

} // namespace

int StepSums(Extended x, Extended step, Extended hi, int size, Extended* xs, double* ds)
{
    return Steps(x, hi, size, xs, ds, [step](Extended a) { return a + step; },
        [step, hi](Extended a, int room, Extended* x, double* d) {
            return Known80Bit ? Run(a, step, hi, room, x, d) : 0;
        });
}

int StepProducts(Extended x, Extended factor, Extended hi, int size, Extended* xs, double* ds)
{
    return Steps(x, hi, size, xs, ds, [factor](Extended a) { return a * factor; },
        [](Extended, int, Extended*, double*) { return 0; });
}
