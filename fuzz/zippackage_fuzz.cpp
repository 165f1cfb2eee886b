// The update-package reader on arbitrary bytes: an archive is refused or every entry it
// lets through keeps to the limits and reads back within its declared size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "launcher/zipfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TZipLimits limits{50, 1 << 20, 4 << 20};
    auto package = TZipPackage::Open(bytes, limits);
    if (!package)
        return 0;
    if (package->Entries().size() > limits.maxEntries)
        std::abort();
    for (int i = 0; i < package->Entries().size(); ++i) {
        const TZipEntryInfo& entry = package->Entries()[i];
        if (entry.name.isEmpty() || entry.name.startsWith(QLatin1Char('/')) || entry.size > limits.maxEntryBytes)
            std::abort();
        QByteArray content;
        if (package->Read(i, content) && content.size() != entry.size)
            std::abort();
    }
    return 0;
}
