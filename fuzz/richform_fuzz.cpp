// The rich-text layer's own form read from arbitrary bytes; what it reads is built
// into a document, saved, and must read back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QApplication>

#include "formula/globals.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "richform_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        InitProgramGlobals();
        RegisterLessonControlClasses();
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TRichDocument doc;
    if (LoadRichDocument(doc, bytes) != TRichLoadResult::Ok)
        return 0;
    const QByteArray saved = SaveRichDocument(doc);
    TRichDocument back;
    if (LoadRichDocument(back, saved) != TRichLoadResult::Ok || SaveRichDocument(back) != saved)
        std::abort(); // what the layer writes it must read back unchanged
    return 0;
}
