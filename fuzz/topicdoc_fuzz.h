#pragma once
// One body for the fuzz targets of the topic documents: the reader on arbitrary bytes.
// A damaged file gives the defaults, never a crash; whatever was read can be written
// again, and so can a copy of it where the document has one.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "fuzz/fuzz_globals.h"

template <class TDocument>
int FuzzTopicDocument(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool ok = false;
    auto doc = TDocument::CreateFromBytes(bytes, &ok);
    (void)doc->ToBytes();
    if constexpr (requires { TDocument::CreateCopy(*doc); })
        (void)TDocument::CreateCopy(*doc)->ToBytes();
    return 0;
}
