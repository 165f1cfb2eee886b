// The RTF reader on arbitrary bytes (made to start as RTF), then the document it
// gives saved in the layer's own form and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>

#include "formula/globals.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/rtfreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "rtf_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!LooksLikeRtf(bytes))
        bytes.prepend("{\\rtf1 ");
    TRichDocument doc;
    if (!LoadRtfDocument(doc, bytes))
        return 0;
    const QByteArray saved = SaveRichDocument(doc);
    TRichDocument back;
    if (LoadRichDocument(back, saved) != TRichLoadResult::Ok || SaveRichDocument(back) != saved)
        std::abort();
    return 0;
}
