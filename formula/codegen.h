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

class TDag;
struct TCompiledCode;

// Why code could not be generated.
enum class TCodegenResult {
    Ok,
    VerticalVariable, // the vertical variable occurs in the code
    TooComplex,       // more than 31 slots, or a jump or inline function beyond one byte
};

// Writes the code of the graph's root with its terminating NUL into code.Code.
// code.ConstantCount enters as the number of parameters and leaves as the number of
// used slots; literals go to new slots in the order met, then one reference slot per
// distinct called function (from code.FirstReferenceSlot on; the slot itself holds 0,
// the entry is kept in code.SlotReferences). Every call adds a TRef to `references`.
// code.Constants must have room for the slots (the compiler gives it 300 elements).
TCodegenResult GenerateCode(const TDag& graph, TCompiledCode& code, TRefList& references);
