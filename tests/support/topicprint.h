#pragma once
// "Printer" of a window, followed onto paper: the picture the window hands to the print
// preview, and the page the preview prints of it into a PDF file, as on a machine
// without a printer (3 cm from the paper's left and top edge, 15 cm wide).
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QToolButton>

#include "formula/globals.h"
#include "plotting/filechooser.h"
#include "plotting/printpreview.h"
#include "shell/topicform.h"
#include "tests/support/pdfpages.h"
#include "tests/support/pictures.h"

// Fine enough that a line one pixel wide in the picture has pixels of its own colour.
inline constexpr int PrintoutDpi = 300;

struct TPrintout {
    QImage picture; // what the window handed to the preview
    QImage page;    // the first page of the PDF file, at PrintoutDpi
    QRect placed;   // where the picture lies on the page
};

// The page the print preview prints of picture.
inline QImage PrintPictureToPage(const QImage& picture)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("uit.pdf"));
    const TFileDialogAnswerer previous =
        SetFileDialogAnswerer([&](const TFileDialogRequest&) { return TFileDialogReply{true, pdf, 1}; });
    {
        Tprintbmpform form;
        form.SetPicture(picture);
        form.Relayout();
        form.PrintNow();
    }
    SetFileDialogAnswerer(previous);
    const std::vector<QImage> pages = PdfPages(pdf, PrintoutDpi);
    return pages.empty() ? QImage() : pages.front();
}

inline TPrintout FollowPrintout(const QImage& picture)
{
    TPrintout out;
    out.picture = picture;
    out.page = PrintPictureToPage(picture);
    out.placed = PixelsWhere(out.page, [](QColor c) { return c != QColor(Qt::white); });
    return out;
}

// Prints as the window's "Printer" does and follows the picture onto paper.
inline TPrintout PrintTopicWindow(TTopicForm& window)
{
    QImage picture;
    const auto saved = PicturePrinter();
    PicturePrinter() = [&](const QImage& p) { picture = p; };
    window.PrintWindow(); // what "Printer" (and a menu's "&Print") runs
    PicturePrinter() = saved;
    return FollowPrintout(picture);
}

// The commonest strongly coloured colour of a picture (its curves and fields); invalid
// when it has none.
inline QColor CommonestColour(const QImage& picture)
{
    std::map<QRgb, int> counts;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 100)
                ++counts[c.rgb()];
        }
    QRgb best = 0;
    int most = 0;
    for (const auto& [rgbValue, n] : counts)
        if (n > most) {
            most = n;
            best = rgbValue;
        }
    return most ? QColor::fromRgb(best) : QColor();
}

// The printout's page holds the picture 3 cm from the paper's left and top edge (a
// centimetre of 2.514 to the inch), 15 cm wide unless the page is too low for that, in
// the picture's proportion, with its commonest colour unchanged.
inline void ExpectPrintedAsPlaced(const TPrintout& out)
{
    ASSERT_FALSE(out.picture.isNull());
    ASSERT_FALSE(out.page.isNull());
    const double cm = 2.54 / PrinterCmDivisor;
    EXPECT_NEAR(out.placed.left(), CmToPixels(3 * cm, PrintoutDpi), 4);
    EXPECT_NEAR(out.placed.top(), CmToPixels(3 * cm, PrintoutDpi), 4);
    const double wide = CmToPixels(15 * cm, PrintoutDpi), high = wide * out.picture.height() / out.picture.width();
    EXPECT_NEAR(double(out.placed.width()) / out.placed.height(), double(out.picture.width()) / out.picture.height(),
        0.03) << "the picture's proportion";
    if (high < out.page.height() - CmToPixels(4, PrintoutDpi)) {
        EXPECT_NEAR(out.placed.width(), wide, 6);
    }
    const QColor colour = CommonestColour(out.picture);
    if (colour.isValid()) {
        EXPECT_GT(PixelsOf(out.page, colour), 0) << "the colour " << colour.name().toStdString() << " changed on paper";
    }
}
