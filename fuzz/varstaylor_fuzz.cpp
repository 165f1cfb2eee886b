// The power-series evaluator on arbitrary code and constants, as a damaged document
// could hold them: it must end, read nothing outside its tables and give at most 33
// finite coefficients or none.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "analysis/varstaylor.h"
#include "formula/bytecode.h"

// Layout: constant count in the table, ConstantCount as stored, the constants (10 bytes
// each), the expansion point (10 bytes), then the code bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 12)
        return 0;
    const std::size_t constants = data[0] % 40;
    std::size_t pos = 2;
    if (size < pos + 10 * (constants + 1))
        return 0;
    TCompiledCode code;
    code.Constants.push_back(0);
    for (std::size_t i = 0; i < constants; ++i, pos += 10)
        code.Constants.push_back(ExtendedFromBytes(data + pos));
    code.ConstantCount = data[1] % 48;
    const Extended x0 = ExtendedFromBytes(data + pos);
    pos += 10;
    // The cost grows with the code's length, about a composition of 33 coefficients
    // per operation; a kilobyte of code is far beyond any formula and keeps one input
    // well inside the fuzzer's time limit under the sanitizers.
    code.Code.assign(data + pos, data + std::min(size, pos + 1024));

    for (Extended at : {x0, Extended(0), Extended(1), Extended(-0.5L)}) {
        const taylorpolynoom s = EvaluateSeriesCode(code, at);
        if (s.size() > std::size_t(SeriesLength))
            std::abort();
        for (Extended c : s)
            if (!std::isfinite(c))
                std::abort();
    }
    return 0;
}
