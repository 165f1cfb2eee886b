#pragma once
// A complete two-variable document with formula `formula` over x and y, the
// default box and counts.
#include <memory>

#include "formula/functie.h"
#include "plotting/compilefun.h"
#include "plotting/topicdocs.h"

inline std::unique_ptr<txyobject> SurfaceDocument(const QString& formula)
{
    auto d = txyobject::Create();
    d->Formula = tfunctie::CreateFromText(formula);
    CompileFunction(*d->Formula, *d->Axes, false);
    d->Complete = true;
    return d;
}
