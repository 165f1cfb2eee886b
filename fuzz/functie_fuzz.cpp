// One defined-function record on arbitrary bytes: the first byte picks the file
// version (0..30), the rest is the record. Reading fails by StreamError only; what
// is read is written in the current layout, and that writes itself back unchanged.
// The stored code is run too: it is untrusted, and evaluating it must stay safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formula/functie.h"
#include "formula/stream.h"

namespace {
QByteArray Save(const tfunctie& f)
{
    QByteArray out;
    TStreamWriter w(&out);
    f.SaveToStream(w);
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int version = data[0] % 31;
    TStreamReader r(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    std::unique_ptr<tfunctie> f;
    try {
        f = tfunctie::CreateFromStream(r, version);
    } catch (const StreamError&) {
        return 0;
    }
    (void)f->GetFormulaText();
    f->CheckEmpty();
    (void)IsComplexFunction(*f);
    f->SetParameterConstants(2);
    for (Extended x : {-1.0L, 0.0L, 0.5L, 2.0L}) {
        bool defined = false;
        (void)EvaluateFunction(*f, defined, x);
    }

    const QByteArray once = Save(*f);
    TStreamReader again(once);
    std::unique_ptr<tfunctie> g;
    try {
        g = tfunctie::CreateFromStream(again, 30);
    } catch (const StreamError&) {
        std::abort(); // what the writer wrote must read back
    }
    if (!again.atEnd() || Save(*g) != once)
        std::abort();
    (void)tfunctie::CreateCopy(*g);
    return 0;
}
