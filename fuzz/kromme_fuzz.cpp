// Curve and text-box records read from arbitrary bytes, written back and read again;
// then the text box drawn and the curve plotted on a small picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "plotting/kromme.h"
#include "plotting/textbox.h"

namespace {

// Works for any record with SaveToStream and a static CreateFromStream. It compares two written
// forms, not the input, because the input may be in an older version's layout while both writes
// use the current one.
template <typename Record>
void CheckRoundTrip(Record& record)
{
    QByteArray first, second;
    {
        TStreamWriter w(&first);
        record.SaveToStream(w);
    }
    TStreamReader again(first);
    auto copy = Record::CreateFromStream(again, FileVersion);
    {
        TStreamWriter w(&second);
        copy->SaveToStream(w);
    }
    // The atEnd test catches a reader that stops short of what the writer produced, which equal
    // bytes alone would not prove.
    if (first != second || !again.atEnd())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        // Qt reads the platform name while the application is constructed, so this must come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kromme_fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    // First byte: the document version; its top bit chooses the record kind.
    const int version = (data[0] & 0x7F) % 34;
    // For example, 0xA3 selects a text box, and its low bits 35 give version 1.
    const bool textBox = (data[0] & 0x80) != 0;
    TStreamReader reader(QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));

    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Declared after image, so it is destroyed first; a painter must not outlive its device.
    QPainter painter(&image);
    TAxesMapping mapping;
    // Matches the plot bounds below: 60 ± 6 * 10 spans the width 0..120, and 45 ± 4.5 * 10 the
    // height 0..90.
    mapping.XScale = 10;
    mapping.YScale = -10;
    mapping.XOffset = 60;
    mapping.YOffset = 45;
    try {
        if (textBox) {
            auto box = ttextbox::CreateFromStream(reader, version);
            CheckRoundTrip(*box);
            // The version's low bits double as the two flags, so version 3 sets both.
            box->Draw(painter, 120, 90, mapping, version & 1, version & 2);
            // A second draw covers the zero-width case.
            box->Draw(painter, 0, 90, mapping, false, false);
        } else {
            auto curve = tkromme::CreateFromStream(reader, version);
            CheckRoundTrip(*curve);
            auto copy = tkromme::CreateCopy(*curve);
            for (int i = 0; i < copy->ParameterCount(); ++i)
                (void)copy->ParameterAt(i);
            // TMin and TMax come straight from the record, so the plot has to cope with whatever
            // range was stored.
            PlotCurve(*curve, 120, 90, 0, 0, painter, -6, 6, -4.5L, 4.5L, mapping, false, false, clBlue,
                curve->TMin, curve->TMax);
        }
    } catch (const StreamError&) {
    }
    return 0;
}
