#pragma once
// Printouts as a person sees them: a PDF file's pages rendered to pictures (by
// pdftoppm), and the pixel questions the print tests ask of a page.
#include <functional>
#include <vector>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include "formula/printoutput.h"

// The pages of `pdf` at `dpi` pixels per inch, in order; none when it cannot be read.
inline std::vector<QImage> PdfPages(const QString& pdf, int dpi = 100)
{
    std::vector<QImage> pages;
    QTemporaryDir dir;
    if (QProcess::execute(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("p"))})
        != 0)
        return pages;
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

// A file's bytes (none when it cannot be read): to see that a printout stayed as it was.
inline QByteArray ReadWholeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Centimetres on a page rendered at dpi, in pixels.
inline double CmToPixels(double cm, int dpi = 100)
{
    return cm / 2.54 * dpi;
}

// The smallest rectangle holding every pixel for which `wanted` holds (null: none).
inline QRect PixelsWhere(const QImage& page, const std::function<bool(QColor)>& wanted)
{
    int l = page.width(), t = page.height(), r = -1, b = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if (wanted(QColor::fromRgb(line[x]))) {
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
    }
    return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// How many pixels have exactly this colour.
inline int PixelsOf(const QImage& page, QColor colour)
{
    int n = 0;
    const QRgb want = colour.rgb() | 0xff000000u;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            n += (line[x] | 0xff000000u) == want;
    }
    return n;
}

inline bool IsDark(QColor c)
{
    return c.red() < 80 && c.green() < 80 && c.blue() < 80;
}

// Tests print as on a machine without a printer, whatever this machine has.
class TNoPrinterScope {
public:
    TNoPrinterScope() : saved_(PrinterPresent()) { PrinterPresent() = [] { return false; }; }
    ~TNoPrinterScope() { PrinterPresent() = saved_; }
    TNoPrinterScope(const TNoPrinterScope&) = delete;
    TNoPrinterScope& operator=(const TNoPrinterScope&) = delete;

private:
    std::function<bool()> saved_;
};
