// The reader of the complex document (.cmp) on arbitrary bytes: a refused or damaged
// file gives no document, never a crash; a document read evaluates its formula, is
// copied and written again.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "fuzz/fuzz_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto doc = tcomplexobject::CreateFromBytes(bytes);
    if (!doc)
        return 0;
    TComplex w;
    bool defined = false;
    ComplexEvaluate(*doc->Formula, {0.5, -1.5}, *doc, w, defined);
    (void)doc->ToBytes();
    (void)tcomplexobject::CreateCopy(*doc)->ToBytes();
    return 0;
}
