// The ".lp" reader on arbitrary bytes: a damaged file gives no document and never a
// crash; what was read is written as bytes that read back the same; its objective and
// lines go through the expression reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "extra/lpfile.h"
#include "extra/lpreader.h"
#include "fuzz/fuzz_globals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsWithDialogsOnce("lp_fuzz");
    const auto doc = t_lp::CreateFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!doc)
        return 0;
    const QByteArray written = doc->ToBytes();
    const auto again = t_lp::CreateFromBytes(written);
    if (!again || again->ToBytes() != written)
        std::abort();
    QStringList texts = doc->Constraints;
    texts.prepend(doc->Objective);
    for (const QString& text : texts) {
        std::unique_ptr<TLpDag> dag;
        bool ok = false;
        ParseLpExpression(text, dag, ok);
        if (dag->Root)
            (void)ClassifyLinearity(dag->Root);
    }
    return 0;
}
