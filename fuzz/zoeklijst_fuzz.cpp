// The reader of the find-the-formula exercise list (.SRC) on arbitrary bytes: a damaged file gives
// the defaults, never a crash; whatever was read can be written again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_globals.h"
#include "plotting/zoeklijst.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    const auto list = tzoeklijst::CreateFromBytes(bytes, &ok);
    if (ok)
        (void)list->ToBytes();
    return 0;
}
