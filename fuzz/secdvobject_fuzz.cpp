// The reader of the second-order equation document (.2de) on arbitrary bytes: a damaged file gives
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
    auto doc = tsecdvobject::CreateFromBytes(bytes, &ok);
    (void)doc->ToBytes();
    return 0;
}
