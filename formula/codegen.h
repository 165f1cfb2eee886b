#pragma once
// Writes the byte code of a simplified expression graph.
#include <cstdint>
#include <vector>

struct TFunDesc;

// One call of another defined function found while generating code. Kept in memory
// only; the document registration reads Entry to mark the called function.
struct TRef {
    std::int32_t Position = 0;       // the call's opcode in the code being generated
    const TFunDesc* Entry = nullptr; // the called function's name-table entry
};
using TRefList = std::vector<TRef>;
