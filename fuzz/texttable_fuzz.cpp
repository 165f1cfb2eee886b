// The text-table import on arbitrary bytes: every line that reads as two numbers
// becomes a row, the rest is skipped; the table function made of the rows evaluates
// and its record reads back.
#include <cstddef>
#include <cstdint>

#include <QBuffer>

#include "formula/functie.h"
#include "formula/stream.h"
#include "fuzz/fuzz_globals.h"
#include "graphwindow/texttable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    if (size > 1 << 16)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Extended minX = 0, maxX = 0;
    TImportRows rows = vertaalnaartabel(TableLinesFromBytes(bytes), minX, maxX);
    if (rows.empty())
        return 0;
    SortTableRows(rows);
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i - 1].X > rows[i].X)
            __builtin_trap();
    auto f = MakeTableFunction(rows);
    bool defined = false;
    for (const Extended x : {minX, maxX, (minX + maxX) / 2})
        (void)EvaluateFunction(*f, defined, x);
    QByteArray record;
    {
        TStreamWriter writer(&record);
        f->SaveToStream(writer);
    }
    TStreamReader reader(record);
    auto back = tfunctie::CreateFromStream(reader, FileVersion);
    if (!IsTableFunction(*back))
        __builtin_trap();
    return 0;
}
