// The complex evaluator on arbitrary code, constants, argument and cut: undefined or
// a value, never a crash, a read outside the code or a hang.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "extra/complex.h"
#include "formula/bytecode.h"
#include "fuzz/fuzz_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    // Header: constant count byte, then z, cut as doubles; then constants (8 bytes
    // each, as many as the count says and the input holds); the rest is code.
    if (size < 1 + 3 * sizeof(double))
        return 0;
    const int count = data[0] % 40;
    double head[3];
    std::memcpy(head, data + 1, sizeof head);
    std::size_t pos = 1 + sizeof head;
    std::vector<Extended> constants{0};
    for (int k = 0; k < count && pos + sizeof(double) <= size; ++k, pos += sizeof(double)) {
        double c;
        std::memcpy(&c, data + pos, sizeof c);
        constants.push_back(c);
    }
    TCompiledCode code;
    code.Code = std::vector<std::uint8_t>(data + pos, data + size);
    code.Constants = constants;
    code.ConstantCount = count;
    TComplex w;
    bool defined = false;
    ComplexEvaluateCode(code, {head[0], head[1]}, head[2], Extended(head[2]) + 6.283185307179586L, w, defined);
    (void)ComplexEvaluatorHandles(code);
    return 0;
}
