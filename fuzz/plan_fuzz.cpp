// The lesson-plan reader (.brv) on arbitrary bytes: a damaged file never crashes and
// leaves a usable plan; whatever was read is written as a file that reads back as the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "formula/dialogs.h"
#include "launcher/plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "plan_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // the warnings build their dialogs
        SetDialogAnswerer([](const TDialogRequest&) { return TDialogReply{mrOk, {}, {}}; });
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto plan = tstartplanning::FromBytes(bytes);
    if (!plan->Root)
        std::abort();
    const QByteArray written = plan->SaveToBytes();
    bool ok = false;
    auto again = tstartplanning::FromBytes(written, &ok);
    if (!ok || again->SaveToBytes() != written) {
        std::fprintf(stderr, "a written plan does not read back as the same bytes\n");
        std::abort();
    }
    return 0;
}
