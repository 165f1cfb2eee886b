// The interpreter on arbitrary code and constants, as a damaged document could hold
// them: it must end, give a finite value or NoValue, and touch nothing outside its tables;
// the batch entry gives what the double entry gives.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formula/bytecode.h"
#include "formula/funtab.h"
#include "formula/interpreter.h"

namespace {

// Calls from the code land on the same code again, so circles and deep nesting are fuzzed.
const TCompiledCode* Current = nullptr;

Extended CallSelf(bool& defined, tfunctie*, Extended x)
{
    return EvaluateCode(*Current, TEvalDomain{}, defined, x);
}

} // namespace

// Layout: flags, constant count in the table, ConstantCount as stored, the constants
// (10 bytes each), the argument (10 bytes), then the code bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 13)
        return 0;
    const std::uint8_t flags = data[0];
    const std::size_t constants = data[1] % 48;
    std::size_t pos = 3;
    if (size < pos + 10 * (constants + 1))
        return 0;

    TCompiledCode code;
    code.Constants.push_back(0);
    for (std::size_t i = 0; i < constants; ++i, pos += 10)
        code.Constants.push_back(ExtendedFromBytes(data + pos));
    code.ConstantCount = data[2] % 64;
    const Extended x = ExtendedFromBytes(data + pos);
    pos += 10;
    code.Code.assign(data + pos, data + size);

    static TFunDesc entry;
    entry.Code = DefinedFunctionCode;
    entry.Callback = CallSelf;
    if (flags & 8)
        for (int slot = 1; slot <= MaxCodeSlot; ++slot)
            code.SetReference(slot, &entry);
    Current = &code;

    SequenceTables.assign(2, tsysteem());
    SequenceTables[1].Low = 1;
    SequenceTables[1].High = (flags & 16) ? 500 : 20; // 500 lies beyond the stored values

    TEvalDomain domain;
    domain.WholeNumbers = flags & 1;
    domain.PointsOnly = flags & 2;
    if (flags & 4) {
        domain.DomainFrom = -10;
        domain.DomainTo = 10;
    }
    const Extended xs[] = {x, 0, 1, -2.5L};
    for (Extended at : xs) {
        bool defined = true;
        const Extended v = EvaluateCode(code, domain, defined, at);
        if (defined ? !std::isfinite(v) : v != NoValue)
            std::abort();
    }
    // The batch entry gives what the double entry gives, value for value.
    const double ds[] = {static_cast<double>(x), 0, 1, -2.5, static_cast<double>(x) / 3, -static_cast<double>(x)};
    constexpr int count = sizeof ds / sizeof ds[0];
    double ys[count];
    bool batchDefined[count];
    EvaluateCodeBatch(code, domain.DomainFrom, domain.DomainTo, domain.WholeNumbers, domain.PointsOnly, ds, ys,
        batchDefined, count);
    for (int i = 0; i < count; ++i) {
        bool defined = true;
        const double v = EvaluateCodeDouble(code, domain.DomainFrom, domain.DomainTo, domain.WholeNumbers,
            domain.PointsOnly, defined, ds[i]);
        if (defined != batchDefined[i] || std::memcmp(&v, &ys[i], sizeof v) != 0) {
            std::fprintf(stderr, "the batch entry differs at %g: %.17g against %.17g\n", ds[i], ys[i], v);
            std::abort();
        }
    }
    Current = nullptr;
    return 0;
}
