#include "plotting/compilefun.h"

#include <functional>
#include <memory>

#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/parser.h"
#include "plotting/axes.h"

Extended CallUserFunction(bool& defined, tfunctie* f, Extended x)
{
    if (!f) {
        defined = false;
        return NoValue;
    }
    return EvaluateFunction(*f, defined, x);
}

namespace {

QString FormulaText(const tfunctie& f)
{
    return f.GetFormulaText().value_or(QString()).trimmed();
}

// The compiled code with its constant table cut to the slots it uses.
void TakeCode(tfunctie& f, TCompileOutput& out)
{
    f.Compiled = std::move(out.Code);
    if (f.Compiled.ConstantCount > 0)
        f.Compiled.Constants.resize(static_cast<std::size_t>(f.Compiled.ConstantCount) + 1);
    else
        f.Compiled.Constants.clear();
}

// Withdrawn entries stay alive, inert, until the program ends: code compiled while
// they were in the table (a copy of a function kept by a window, say) still names
// them, and must find an undefined value there rather than freed memory.
std::vector<std::unique_ptr<TFunDesc>>& RetiredEntries()
{
    static std::vector<std::unique_ptr<TFunDesc>> retired;
    return retired;
}

int Withdraw(const std::function<bool(const TFunDesc&)>& which)
{
    TNameTable& names = FunctionNameTable();
    int count = 0;
    for (int i = names.Count() - 1; i >= 0; --i) {
        if (!which(*names.Entry(i)))
            continue;
        TFunDesc* entry = names.Take(i);
        entry->Callback = nullptr;
        entry->CallbackData = nullptr;
        RetiredEntries().emplace_back(entry);
        ++count;
    }
    return count;
}

} // namespace

bool ParseFormula(tfunctie& f, const QString& horzName, const QString& thirdName, const QString& fourthName,
    const QString& vertName, bool allowParameters, bool requireEquation, bool allowEquation, bool allowEmpty)
{
    const QString text = FormulaText(f);
    f.Empty = text.isEmpty();
    f.Parameters.reset();
    f.References.clear();
    if (f.Empty) {
        f.Correct = allowEmpty;
        if (allowEmpty)
            f.Parameters = std::make_unique<TParamList>();
        return allowEmpty;
    }
    TCompileRules rules;
    rules.AllowEquation = allowEquation;
    rules.RequireEquation = requireEquation;
    rules.AllowParameters = allowParameters;
    TCompileOutput out;
    CompileFormula(text, TCompileNames{horzName, vertName, thirdName, fourthName}, rules, out);
    f.Correct = out.Ok;
    f.References = std::move(out.References);
    if (out.Parameters) {
        f.Parameters = std::make_unique<TParamList>();
        for (const QString& name : *out.Parameters)
            f.Parameters->Add(name);
    }
    return out.Ok;
}

void CompileFunction(tfunctie& f, const t_assen& axes, bool requireEquation)
{
    TCompileRules rules;
    rules.AllowEquation = true;
    rules.RequireEquation = requireEquation;
    rules.AllowParameters = true;
    TCompileOutput out;
    CompileFormula(FormulaText(f), TCompileNames{axes.HorzName, axes.VertName, axes.ThirdName, axes.FourthName},
        rules, out);
    f.References = std::move(out.References);
    if (!out.Ok) {
        f.Compiled.Clear();
        return;
    }
    TakeCode(f, out);
    // Slot i + 1 holds the i-th of the compiled (sorted) parameter names. The values
    // come by name, so a stored parameter list that does not match the text cannot
    // overwrite a literal's slot.
    if (out.Parameters && f.Parameters) {
        for (int i = 0; i < out.Parameters->size(); ++i)
            if (const tparam* p = f.Parameters->Find(out.Parameters->at(i)))
                f.Compiled.SetConstant(i + 1, p->ValueFor(f.SliderMode, 0));
    }
}

bool EvaluateConstantFormula(tfunctie& f, Extended& value)
{
    const QString text = f.GetFormulaText().value_or(QString());
    f.Empty = text.trimmed().isEmpty();
    bool result = false;
    if (f.Empty) {
        value = 0;
    } else {
        TCompileRules rules;
        rules.AllowEquation = true;
        rules.RequireEquation = false;
        rules.AllowParameters = false;
        TCompileOutput out;
        if (CompileFormula(text, TCompileNames{}, rules, out)) {
            TakeCode(f, out);
            bool defined = false;
            value = EvaluateFunction(f, defined, 0);
            f.Value = value;
            result = defined;
        }
    }
    f.Correct = result;
    return result;
}

void RegisterFunctionNames(const std::vector<tfunctie*>& functions, const t_assen& axes)
{
    for (tfunctie* f : functions)
        if (f)
            f->Referenced = false;
    UnregisterAllFunctions();

    TNameTable& names = FunctionNameTable();
    for (tfunctie* f : functions) {
        // Members of a family have no single value, so a family cannot be called.
        if (f && (f->ParameterCount() == 0 || f->SliderMode))
            names.Invoegen(TFunDesc::CreateCallback(f->Name, f, &CallUserFunction, 1, DefinedFunctionCode));
    }
    for (tfunctie* f : functions) {
        if (!f || IsTableFunction(*f))
            continue;
        CompileFunction(*f, axes, false);
        for (const TRef& ref : f->References)
            if (ref.Entry && ref.Entry->CallbackData)
                ref.Entry->CallbackData->Referenced = true;
    }
}

void UnregisterFunction(const tfunctie* f)
{
    if (f)
        Withdraw([f](const TFunDesc& e) { return e.Callback && e.CallbackData == f; });
}

void UnregisterAllFunctions()
{
    Withdraw([](const TFunDesc& e) { return e.Callback != nullptr; });
}
