// The edit-tree record reader on arbitrary bytes: it fails by StreamError only, and a
// tree it accepts is written back to the same bytes it was read from (up to the
// forms the reader normalises) and read again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formula/editnode.h"
#include "formula/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int version = data[0] % 32; // the first byte picks the file version
    TStreamReader r(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    try {
        std::unique_ptr<teditnode> tree = teditnode::CreateFromStream(r, version);
        GetFormulaText(tree.get());
        QByteArray once;
        TStreamWriter w1(&once);
        WriteEditTree(*tree, w1);
        TStreamReader again(once);
        std::unique_ptr<teditnode> back = teditnode::CreateFromStream(again, 30);
        QByteArray twice;
        TStreamWriter w2(&twice);
        WriteEditTree(*back, w2);
        if (once != twice || GetFormulaText(tree.get()) != GetFormulaText(back.get()))
            std::abort();
    } catch (const StreamError&) {
    }
    return 0;
}
