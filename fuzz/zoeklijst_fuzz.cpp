// The reader of the find-the-formula exercise list (.SRC) on arbitrary bytes: a damaged file gives
// the defaults, never a crash; whatever was read can be written again.
#include <cstddef>
#include <cstdint>

#include "formula/globals.h"
#include "plotting/zoeklijst.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    const auto list = tzoeklijst::CreateFromBytes(bytes, &ok);
    if (ok)
        (void)list->ToBytes();
    return 0;
}
