#pragma once
// A sequences document of the given lines, parsed and computed as OK in the definition
// dialog leaves it.
#include <memory>

#include <QStringList>

#include "extra/recurobject.h"
#include "formula/functie.h"

inline std::unique_ptr<trecurobject> SequenceDocument(
    const QStringList& lines, int indexMinimum = 1, bool parameters = false)
{
    auto d = trecurobject::Create();
    for (const QString& line : lines)
        d->Add(tfunctie::CreateFromText(line));
    d->IndexMinimum = indexMinimum;
    d->ParametersAllowed = parameters;
    d->ParseLines(TParamList(), TDisplayMemory());
    d->CollectActiveParameters();
    if (d->StartTerms())
        d->ExtendTerms(100);
    d->ComputeAutoYRange();
    return d;
}
