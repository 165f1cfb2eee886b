// A lesson file of arbitrary bytes: read (with its warnings answered), its question
// list built, and the first pages loaded as the assignment window loads them.
#include <cstddef>
#include <cstdint>

#include <QApplication>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "richtext/embeddedcontrols.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "shell/lesson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "lesson_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        InitProgramGlobals();
        RegisterLessonControlClasses();
        SetDialogAnswerer([](const TDialogRequest& request) { return TDialogReply{request.defaultResult, {}, {}}; });
        return true;
    }();
    (void)ready;
    tles lesson;
    lesson.LoadFromBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    lesson.BuildQuestionList();
    int pages = 0;
    for (tquestion* q : lesson.Questions) {
        if (++pages > 4)
            break;
        TRichDocument page;
        LoadAnyRichDocument(page, q->WorkingRvf.Bytes);
        ResetQuestion(*q);
    }
    return 0;
}
