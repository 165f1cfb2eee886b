// The graph-document reader (.grf) on arbitrary bytes: a damaged file never crashes
// and always leaves a usable document; whatever was read is written as a file that
// reads back as the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "plotting/functielijst.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "grf_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // the warnings build their dialogs
        InitProgramGlobals();
        SetDialogAnswerer([](const TDialogRequest&) { return TDialogReply{mrOk, {}, {}}; });
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto doc = tfunctielijst::CreateFromBytes(bytes, QStringLiteral("fuzz.grf"));
    if (!doc->Axes)
        std::abort();
    const QByteArray written = doc->ToBytes();
    auto again = tfunctielijst::CreateFromBytes(written);
    if (again->ToBytes() != written) {
        std::fprintf(stderr, "a written document does not read back as the same bytes\n");
        std::abort();
    }
    (void)tfunctielijst::CreateCopy(*doc)->ToBytes();
    LetterSizeOffset = 0;
    return 0;
}
