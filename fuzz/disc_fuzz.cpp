// The reader of the sequence document (.disc) on arbitrary bytes: a refused or
// damaged file gives no document, never a crash; a document read is parsed and
// computed, and can be copied, computed further and written again.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "extra/recurobject.h"
#include "fuzz/fuzz_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto doc = trecurobject::CreateFromBytes(bytes);
    if (!doc)
        return 0;
    doc->ExtendTerms(1000);
    doc->ComputeAutoYRange();
    (void)doc->ToBytes();
    auto copy = trecurobject::CreateCopy(*doc);
    copy->Prepare();
    (void)copy->ToBytes();
    return 0;
}
