// The shared field readers on arbitrary bytes: they must fail by StreamError only.
#include <cstddef>
#include <cstdint>

#include "formula/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TStreamReader r(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        while (!r.atEnd()) {
            // Each pass consumes at least this selector byte, so the loop ends. The bytes 5, 3, a,
            // b, c reach the default case: 3 is the length, then three bytes are read.
            switch (r.readByte() % 6) {
            case 0: ReadShortString(r); break;
            case 1: ReadPChar(r); break;
            case 2: ReadStringList(r); break;
            case 3: r.readExtended(); break;
            case 4: r.readInt32(); break;
            default: r.readBytes(r.readByte()); break;
            }
        }
    } catch (const StreamError&) {
    }
    // A StreamError ends the input normally; another exception escapes to the fuzzer.
    return 0;
}
