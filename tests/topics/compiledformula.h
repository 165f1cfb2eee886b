#pragma once
// A formula in x compiled for evaluation, as the topic windows get it.
#include <memory>

#include "formula/functie.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"

inline std::unique_ptr<tfunctie> CompiledFormula(const QString& text)
{
    auto f = tfunctie::CreateFromText(text);
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    CompileFunction(*f, *axes, false);
    return f;
}
