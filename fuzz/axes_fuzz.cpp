// The axes record read from arbitrary bytes, written back and read again, then
// ticked and drawn with whatever bounds and settings it held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "axes_fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
    if (size < 3)
        return 0;
    // First byte: the document version; next two: the drawing size.
    const int version = data[0] % 34;
    const int width = 1 + data[1] % 200, height = 1 + data[2] % 160;
    TStreamReader reader(QByteArray(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3)));
    std::unique_ptr<t_assen> axes;
    try {
        axes = t_assen::CreateFromStream(reader, version);
    } catch (const StreamError&) {
        return 0;
    }

    // What was read survives a write and a read byte for byte.
    QByteArray first, second;
    {
        TStreamWriter w(&first);
        axes->SaveToStream(w);
    }
    TStreamReader again(first);
    auto copy = t_assen::CreateFromStream(again, FileVersion);
    {
        TStreamWriter w(&second);
        copy->SaveToStream(w);
    }
    if (first != second || !again.atEnd())
        std::abort();

    bool logXUsed, logYUsed;
    axes->ComputeTicks(width, height, axes->XMin, axes->XMax, axes->YMin, axes->YMax, axes->LogX, axes->LogY,
        logXUsed, logYUsed);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TAxesMapping mapping;
    TAxesPlacement placement;
    axes->Draw(width, height, painter, axes->XMin, axes->XMax, axes->YMin, axes->YMax, axes->LogX, axes->LogY,
        mapping, placement);
    return 0;
}
