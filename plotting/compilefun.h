#pragma once
// Connects a document's defined functions with the compiler and the interpreter:
// checking a formula and setting up its parameters, compiling it against the axes'
// variable names, the value of a formula without variables, and making functions
// callable from each other's formulas through the function-name table.
#include <vector>

#include <QString>

#include "formula/extended.h"

class tfunctie;
class t_assen;

// The evaluator of every defined-function entry of the name table (the entry's
// CallbackData is f). Calls nested beyond the interpreter's depth limit, as circular
// definitions make them, are undefined.
Extended CallUserFunction(bool& defined, tfunctie* f, Extended x);

// Checks f's formula with the given variable names and gives it a fresh parameter
// list (every parameter at its defaults). Sets Empty and Correct; the code made here
// is not kept.
bool ParseFormula(tfunctie& f, const QString& horzName, const QString& thirdName, const QString& fourthName,
    const QString& vertName, bool allowParameters, bool requireEquation, bool allowEquation, bool allowEmpty);

// Compiles f's formula into its code and constants with the four variable names of
// `axes` (no code when it does not compile). The parameters keep their values and the
// parameter slots are filled from them (slider values in slider mode, the first
// family member otherwise); callers drawing a family member write its values after.
void CompileFunction(tfunctie& f, const t_assen& axes, bool requireEquation);

// Compiles f's formula without variables or parameters, keeps the code in f and
// evaluates it. True when that gave a defined value; sets Correct and Value.
bool EvaluateConstantFormula(tfunctie& f, Extended& value);

// Enters the functions of a document (in document order) in FunctionNames and
// compiles them against `axes`: every earlier defined-function entry is withdrawn,
// every function without family parameters gets the entry "[name]", every function
// that is not a table is compiled, and the functions that others call are marked
// Referenced. All entries are made before any function is compiled, so a function
// may call one that comes later.
void RegisterFunctionNames(const std::vector<tfunctie*>& functions, const t_assen& axes);

// Withdraws the entry of one function (the graph window deletes a function).
void UnregisterFunction(const tfunctie* f);
// Withdraws every defined-function entry.
void UnregisterAllFunctions();
