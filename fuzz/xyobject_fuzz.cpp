// The reader of the two-variable document (.xy) on arbitrary bytes: a damaged file gives
// the defaults, never a crash; whatever was read can be written again.
#include <cstddef>
#include <cstdint>

#include "formula/globals.h"
#include "plotting/topicdocs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    auto doc = txyobject::CreateFromBytes(bytes, &ok);
    (void)doc->ToBytes();
    (void)txyobject::CreateCopy(*doc)->ToBytes();
    return 0;
}
