// The compiler on arbitrary text: it must answer with a flag and a message, never crash
// or hang, leave no variable in the name table, and only produce code whose slots,
// jumps and inline lengths stay inside the code and the constant table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formula/funtab.h"
#include "formula/parser.h"

namespace {

Extended Identity(bool& defined, tfunctie*, Extended x)
{
    defined = true;
    return x;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Walks code[begin, end) the way the interpreter reads it.
void Validate(const TCompiledCode& c, std::size_t begin, std::size_t end, int depth)
{
    Check(depth < 400);
    std::size_t i = begin;
    while (i < end) {
        const std::uint8_t op = c.Code[i];
        Check(op != Op::End);
        if (op == Op::JumpIfZero || op == Op::Jump) {
            Check(i + 1 < end);
            Check(i + c.Code[i + 1] + 1 <= end);
            i += 2;
        } else if (op == Op::Grad || op == Op::Area) {
            Check(i + 1 < end);
            const std::size_t close = i + 1 + c.Code[i + 1];
            Check(close < end && c.Code[close] == op);
            Validate(c, i + 2, close, depth + 1);
            i = close + 1;
        } else {
            if (op >= Op::FirstConstant && op <= Op::LastConstant)
                Check(op <= c.ConstantCount);
            if (op >= Op::FirstCall && op <= Op::LastCall) {
                const int slot = op - Op::FirstCall;
                Check(slot >= c.FirstReferenceSlot && slot <= c.ConstantCount);
                Check(c.Reference(slot) != nullptr);
            }
            ++i;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] {
        FunctionNameTable().Invoegen(TFunDesc::CreateCallback("f", nullptr, &Identity, 1, DefinedFunctionCode));
        return true;
    }();
    (void)once;
    if (size == 0)
        return 0;
    // The first byte picks the rules and the variable names.
    const std::uint8_t mode = data[0];
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TCompileNames names;
    names.Horizontal = (mode & 1) ? QStringLiteral("t") : QStringLiteral("x");
    names.Vertical = QStringLiteral("y");
    if (mode & 2) {
        names.Third = QStringLiteral("u");
        names.Fourth = QStringLiteral("v");
    }
    TCompileRules rules;
    rules.AllowEquation = !(mode & 4);
    rules.RequireEquation = (mode & 8) != 0;
    rules.AllowParameters = !(mode & 16);
    if (mode & 32) {
        rules.DomainFrom = -1;
        rules.DomainTo = 1;
    }
    const TCompileOutput out = CompileFormula(text, names, rules);
    for (int i = 0; i < FunctionNames->Count(); ++i) {
        const int code = FunctionNames->Entry(i)->Code;
        Check(code < 100 || code > 103);
    }
    Check(out.Message.size() <= MaxMessageLength);
    if (out.Ok) {
        const auto& c = out.Code;
        Check(!c.Code.empty() && c.Code.back() == Op::End);
        Check(c.ConstantCount >= 0 && c.ConstantCount <= MaxCodeSlot);
        Validate(c, 0, c.Code.size() - 1, 0);
    } else {
        Check(out.Code.Code.empty() && out.Code.ConstantCount == 0);
    }
    bool ok = true;
    EvaluateConstantExpression(text, ok);
    return 0;
}
