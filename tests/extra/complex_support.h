#pragma once
// The value of a complex document's formula at z, as the window works it out.
#include "extra/complex.h"
#include "extra/complexobject.h"

inline TComplex ComplexAt(const tcomplexobject& doc, TComplex z, bool& defined)
{
    TComplex w;
    ComplexEvaluate(*doc.Formula, z, doc, w, defined);
    return w;
}
