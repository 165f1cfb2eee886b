#pragma once
// Complex values and the complex topic's evaluator: a second interpreter over the
// shared byte code whose stack holds complex numbers. The argument range of the
// logarithm, the square root and fractional powers is the document's cut,
// [CutAngle, CutAngleEnd). Code from a file is trusted in nothing: a stack under- or
// overflow, a missing constant slot or an unknown opcode gives undefined.
#include <cstdint>

#include "formula/extended.h"

class tcomplexobject;
class tfunctie;
struct TCompiledCode;

struct TComplex {
    Extended Re = 0;
    Extended Im = 0;
};

inline constexpr int ComplexStackSize = 26; // slot 0 is never used

// Modulus and argument, the argument brought into [cut, cutEnd) with one step. False
// (and nothing set) for a non-finite cut or value.
bool ComplexToPolar(const TComplex& w, Extended cutAngle, Extended cutAngleEnd, Extended& r, Extended& phi);

// w = f(z) with f's compiled code. Defined false and result (NoValue, NoValue) when
// undefined. Allocates nothing, throws nothing.
void ComplexEvaluate(const tfunctie& f, const TComplex& z, const tcomplexobject& doc, TComplex& result,
    bool& defined);
// The same on bare code and a cut.
void ComplexEvaluateCode(const TCompiledCode& code, const TComplex& z, Extended cutAngle, Extended cutAngleEnd,
    TComplex& result, bool& defined);

// True when every opcode of the code is one the evaluator computes (the definition
// dialog refuses the rest).
bool ComplexEvaluatorHandles(const TCompiledCode& code);

// Counts evaluations, for tests of how much a drawing computes.
extern std::uint64_t ComplexEvaluationCount;

// While one lives, "i" is a name of the formula language (code 160); it is removed
// however the owner of the outermost one ends.
class TComplexUnitName {
public:
    TComplexUnitName();
    ~TComplexUnitName();
    TComplexUnitName(const TComplexUnitName&) = delete;
    TComplexUnitName& operator=(const TComplexUnitName&) = delete;
};
