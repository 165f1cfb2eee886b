#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "formula/globals.h"
#include "plotting/filechooser.h"
#include "plotting/printpreview.h"
#include "tests/support/pictures.h"

namespace {

// A4 at 600 dpi: 238 pixels per cm.
TPrintPlacement a4Placement(QSize picture)
{
    TPrintPlacement pl;
    pl.SourceRect = QRect(QPoint(0, 0), picture);
    pl.SetPrinter(600, 600, QSize(4800, 6800));
    pl.Layout(640, 720, 40);
    return pl;
}

TEST(PrintPlacement, PixelsPerCmUseTheProgramsDivisor)
{
    EXPECT_EQ(TPrintPlacement::PixelsPerCm(600), 238);
    EXPECT_EQ(TPrintPlacement::PixelsPerCm(300), 119);
    EXPECT_EQ(TPrintPlacement::PixelsPerCm(96), 38);
}

TEST(PrintPlacement, PageInProportionAndPictureInCentimetres)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    // The page keeps its aspect inside the area above the panel.
    EXPECT_NEAR(static_cast<double>(pl.PageRect.width()) / pl.PageRect.height(), 4800.0 / 6800.0, 0.01);
    EXPECT_EQ(pl.PageRect.top(), 5);
    EXPECT_NEAR(static_cast<double>(pl.PicWidth), 15, 0.05);
    EXPECT_NEAR(static_cast<double>(pl.PicHeight), 10, 0.05);
    EXPECT_NEAR(static_cast<double>(pl.PosX), 3, 0.05);
    const QRect target = pl.PrintTarget(false, 0);
    EXPECT_NEAR(target.left(), 3 * 238, 3);
    EXPECT_NEAR(target.width(), 15 * 238, 3);
    EXPECT_NEAR(target.height(), 10 * 238, 3);
}

TEST(PrintPlacement, TallPictureShrinksToThePageHeight)
{
    TPrintPlacement pl = a4Placement(QSize(100, 1000));
    const int innerH = pl.PageRect.height() - 20;
    EXPECT_EQ(pl.ImageRect.height(), innerH);
    EXPECT_NEAR(static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height(), 0.1, 0.01);
    EXPECT_LT(static_cast<double>(pl.PicWidth), 15);
}

TEST(PrintPlacement, MoveStopsAtThePageEdge)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    const QPoint centre = pl.ImageRect.center();
    ASSERT_TRUE(pl.BeginDrag(centre));
    EXPECT_EQ(pl.DragState(), TPrintPlacement::dsMove);
    pl.DragTo(centre + QPoint(2000, 0));
    pl.EndDrag();
    const int innerRight = pl.PageRect.left() + pl.PageRect.width() - 10;
    EXPECT_LE(pl.ImageRect.left() + pl.ImageRect.width(), innerRight + 1);
    EXPECT_GT(static_cast<double>(pl.PosX), 3);
}

TEST(PrintPlacement, CornerKeepsAspectEdgeStretches)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    const double aspect = static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height();
    const QRect f = pl.FrameRect;
    const QPoint corner(f.left() + f.width(), f.top() + f.height());
    ASSERT_TRUE(pl.BeginDrag(corner));
    EXPECT_EQ(pl.DragState(), TPrintPlacement::dsBottomRight);
    pl.DragTo(corner - QPoint(60, 0));
    pl.EndDrag();
    EXPECT_NEAR(static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height(), aspect, 0.03);
    EXPECT_DOUBLE_EQ(static_cast<double>(pl.StretchFactor), 1.0);

    const QRect g = pl.FrameRect;
    const QPoint right(g.left() + g.width(), pl.HandleMid.y());
    ASSERT_TRUE(pl.BeginDrag(right));
    EXPECT_EQ(pl.DragState(), TPrintPlacement::dsRight);
    pl.DragTo(right + QPoint(40, 0));
    pl.EndDrag();
    EXPECT_GT(static_cast<double>(pl.StretchFactor), 1.1);
    EXPECT_GT(static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height(), aspect * 1.1);
}

TEST(PrintPlacement, FrameNeverBelowFortyPixels)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    const QRect f = pl.FrameRect;
    ASSERT_TRUE(pl.BeginDrag(QPoint(f.left() + f.width(), pl.HandleMid.y())));
    pl.DragTo(QPoint(f.left() + 5, pl.HandleMid.y()));
    EXPECT_GE(pl.DragFrame().width(), 40);
}

TEST(PrintPlacement, NamePushesThePictureDown)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    pl.PosY = 0;
    const QRect plain = pl.PrintTarget(false, 50);
    const QRect named = pl.PrintTarget(true, 50);
    EXPECT_EQ(plain.top(), 0);
    EXPECT_EQ(named.top(), 100);
    EXPECT_EQ(named.height(), plain.height());
}

TEST(PrintPreview, PrintsThePictureWhereThePlacementSays)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    TPrintPlacement pl = a4Placement(picture.size());
    // A page of 600 dpi as an image: the red picture sits inside the target.
    QImage page(4800 / 4, 6800 / 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    pl.SetPrinter(150, 150, page.size());
    pl.Layout(640, 720, 40);
    {
        QPainter p(&page);
        pl.PaintPrinted(p, picture, QString());
    }
    const QRect target = pl.PrintTarget(false, 0);
    EXPECT_EQ(page.pixelColor(target.center()), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(target.topLeft()), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(target.topLeft() - QPoint(3, 3)), QColor(Qt::white));
    EXPECT_NEAR(target.left(), static_cast<int>(3 * TPrintPlacement::PixelsPerCm(150)), 2);
}

TEST(PrintPreview, PrintsToPdf)
{
    QTemporaryDir dir;
    Tprintbmpform form;
    QImage picture(200, 120, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    form.SetPicture(picture);
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(dir.filePath("out.pdf"));
    form.Relayout();
    EXPECT_EQ(PrinterPixelsPerCmX, TPrintPlacement::PixelsPerCm(form.Printer().logicalDpiX()));
    ASSERT_TRUE(form.PrintNow());
    QFile pdf(dir.filePath("out.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // One page, holding the picture as an image of its own pixel size.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));
    EXPECT_TRUE(bytes.contains("/Width 200")) << "the picture's width in pixels";
    EXPECT_TRUE(bytes.contains("/Height 120")) << "the picture's height in pixels";
    form.resize(500, 600);
    KeepPicture(form.grab(), QStringLiteral("printpreview.png"));
}

// Without a printer the preview asks for a PDF file; a name typed without an
// extension gets ".pdf", one with an extension (or a dotted folder) is kept.
TEST(PrintPreview, WithoutAPrinterPrintsToAPdfFileWithItsExtension)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("map.v2"));
    const struct {
        QString typed, written;
    } cases[] = {
        {dir.filePath("blad"), dir.filePath("blad.pdf")},
        {dir.filePath("map.v2/blad"), dir.filePath("map.v2/blad.pdf")},
        {dir.filePath("blad.PDF"), dir.filePath("blad.PDF")},
    };
    for (const auto& c : cases) {
        std::vector<TFileDialogRequest> asked;
        const TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest& request) {
            asked.push_back(request);
            return TFileDialogReply{true, c.typed, 1};
        });
        Tprintbmpform form;
        QImage picture(200, 120, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        form.SetPicture(picture);
        const bool printed = form.PrintNow();
        SetFileDialogAnswerer(previous);
        ASSERT_TRUE(printed) << c.typed.toStdString();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Kind, TFileDialogKind::Save);
        EXPECT_GT(QFileInfo(c.written).size(), 500) << c.written.toStdString();
    }
}

} // namespace
