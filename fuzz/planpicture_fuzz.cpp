// The test a picture file must pass before a plan keeps it, on arbitrary bytes: it
// never crashes, and a picture it takes is saved in a plan that reads back whole with
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "formula/dialogs.h"
#include "launcher/pictureform.h"
#include "launcher/plan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "planpicture_fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        SetDialogAnswerer([](const TDialogRequest&) { return TDialogReply{mrOk, {}, {}}; });
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (bool asBitmap : {true, false}) {
        if (!PlanPictureFits(bytes, asBitmap))
            continue;
        tstartplanning plan;
        if (asBitmap)
            plan.LeftPictureBmp = bytes;
        else
            plan.LeftPictureJpeg = std::make_unique<tjpegplaatje>(tjpegplaatje{bytes});
        bool ok = false;
        auto again = tstartplanning::FromBytes(plan.SaveToBytes(), &ok);
        const bool same = asBitmap ? again->LeftPictureBmp && *again->LeftPictureBmp == bytes
                                   : again->LeftPictureJpeg && again->LeftPictureJpeg->Bytes == bytes;
        if (!ok || !same) {
            std::fprintf(stderr, "a picture the plan took does not read back\n");
            std::abort();
        }
    }
    return 0;
}
