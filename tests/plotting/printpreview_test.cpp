/*
 * Checks how a picture is placed on a printed page and what then arrives on paper. The first tests
 * work on TPrintPlacement alone: picture size, printer resolution and page size go in, Layout
 * derives the page and picture rectangles and the centimetres, and PrintTarget turns those into
 * printer pixels. The later ones run the form Tprintbmpform without a printer, so that each print
 * becomes a PDF file, and several of them measure the rendered page. The file question, the data
 * folder and the set-up runner are program-wide, so a test that replaces one must put it back.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "formula/globals.h"
#include "plotting/filechooser.h"
#include "plotting/printpreview.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "tests/support/pdfpages.h"
#include "tests/support/pictures.h"

namespace {

// A4 at 600 dpi: 238 pixels per cm.
TPrintPlacement a4Placement(QSize picture)
{
    // The picture and the printer must be known before Layout, which works out the rectangles from
    // them.
    TPrintPlacement pl;
    pl.SourceRect = QRect(QPoint(0, 0), picture);
    pl.SetPrinter(600, 600, QSize(4800, 6800));
    pl.Layout(640, 720, 40);
    return pl;
}

TEST(PrintPlacement, PixelsPerCmUseTheProgramsDivisor)
{
    // The divisor is 2.514 and the fraction is dropped: 600 / 2.514 = 238.66 gives 238, and 96 /
    // 2.514 = 38.19 gives 38. With 2.54 the first would be 236.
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
    // The height follows from the picture's own 300 by 200: 15 cm wide makes 10 cm high.
    EXPECT_NEAR(static_cast<double>(pl.PicHeight), 10, 0.05);
    EXPECT_NEAR(static_cast<double>(pl.PosX), 3, 0.05);
    const QRect target = pl.PrintTarget(false, 0);
    // In printer pixels 3 cm is 714, 15 cm is 3570 and 10 cm is 2380.
    EXPECT_NEAR(target.left(), 3 * 238, 3);
    EXPECT_NEAR(target.width(), 15 * 238, 3);
    EXPECT_NEAR(target.height(), 10 * 238, 3);
}

TEST(PrintPlacement, TallPictureShrinksToThePageHeight)
{
    TPrintPlacement pl = a4Placement(QSize(100, 1000));
    // At 15 cm wide this picture would be 150 cm high. It is fitted to the page height less 10
    // pixels at top and bottom instead, and the width shrinks along with it.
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
    // Far past the paper, so that the result depends on the stop at the edge and not on the
    // distance dragged.
    pl.DragTo(centre + QPoint(2000, 0));
    pl.EndDrag();
    const int innerRight = pl.PageRect.left() + pl.PageRect.width() - 10;
    EXPECT_LE(pl.ImageRect.left() + pl.ImageRect.width(), innerRight + 1);
    // The position in centimetres has to follow the dragged rectangle, since the print is placed
    // by it.
    EXPECT_GT(static_cast<double>(pl.PosX), 3);
}

TEST(PrintPlacement, CornerKeepsAspectEdgeStretches)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    const double aspect = static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height();
    const QRect f = pl.FrameRect;
    // Uses left + width, as QRect::right() is one pixel less.
    const QPoint corner(f.left() + f.width(), f.top() + f.height());
    ASSERT_TRUE(pl.BeginDrag(corner));
    EXPECT_EQ(pl.DragState(), TPrintPlacement::dsBottomRight);
    // The mouse moves sideways only, so the height can change only because the corner keeps the
    // proportion.
    pl.DragTo(corner - QPoint(60, 0));
    pl.EndDrag();
    EXPECT_NEAR(static_cast<double>(pl.ImageRect.width()) / pl.ImageRect.height(), aspect, 0.03);
    EXPECT_DOUBLE_EQ(static_cast<double>(pl.StretchFactor), 1.0);

    // The first drag changed the frame, so the handles must be read again; the old rectangle no
    // longer matches.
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
    // Read while the drag is still going on: the mouse is 5 pixels from the left edge, yet the
    // frame stays at 40 or more.
    EXPECT_GE(pl.DragFrame().width(), 40);
}

TEST(PrintPlacement, NamePushesThePictureDown)
{
    TPrintPlacement pl = a4Placement(QSize(300, 200));
    pl.PosY = 0;
    const QRect plain = pl.PrintTarget(false, 50);
    const QRect named = pl.PrintTarget(true, 50);
    EXPECT_EQ(plain.top(), 0);
    // The picture moves down by twice the 50 passed for the name, while without a name that number
    // has no effect. The height stays the same, so the picture is shifted and not squeezed.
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
    // A quarter of the resolution and of the page size keeps the paper the same size in
    // centimetres. Layout has to run again after the printer changes.
    pl.SetPrinter(150, 150, page.size());
    pl.Layout(640, 720, 40);
    {
        QPainter p(&page);
        pl.PaintPrinted(p, picture, QString());
    }
    const QRect target = pl.PrintTarget(false, 0);
    EXPECT_EQ(page.pixelColor(target.center()), QColor(Qt::red));
    // The corner is black although the picture is red, because a border is drawn along the edge of
    // the target.
    EXPECT_EQ(page.pixelColor(target.topLeft()), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(target.topLeft() - QPoint(3, 3)), QColor(Qt::white));
    // 150 / 2.514 gives 59 pixels a centimetre, so the left edge is expected at 177.
    EXPECT_NEAR(target.left(), static_cast<int>(3 * TPrintPlacement::PixelsPerCm(150)), 2);
}

// A picture of thin coloured lines on white, each colour of its own.
QImage LinesPicture()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The lines run from edge to edge, so the pixels that are not white span the whole picture in
    // spite of its white ground.
    p.fillRect(0, 60, 300, 2, QColor(0, 0, 255));
    p.fillRect(0, 120, 300, 2, QColor(128, 0, 128));
    p.fillRect(150, 0, 2, 200, QColor(255, 0, 0));
    return picture;
}

// Answers the PDF file question with the names given, one per print, and keeps what was
// asked; an empty name cancels.
struct TPdfAnswers {
    // Takes over the program-wide file question for as long as the object lives and gives the
    // previous answerer back at the end. The lambda holds `this`, so the object must not be copied
    // or moved meanwhile.
    explicit TPdfAnswers(std::vector<QString> names) : names_(std::move(names))
    {
        previous_ = SetFileDialogAnswerer([this](const TFileDialogRequest& request) {
            asked.push_back(request);
            // Once the names are used up the answer is an empty name, which counts as cancelled,
            // so an unexpected extra print fails instead of repeating a file.
            const QString name = next_ < names_.size() ? names_[next_++] : QString();
            return TFileDialogReply{!name.isEmpty(), name, 1};
        });
    }
    ~TPdfAnswers() { SetFileDialogAnswerer(previous_); }
    std::vector<TFileDialogRequest> asked;

private:
    std::vector<QString> names_;
    size_t next_ = 0;
    TFileDialogAnswerer previous_;
};

// The page shows the picture 3 cm from the paper's left and top edge (whatever margins
// the printer has), 15 cm wide, its thin lines in their own colours.
TEST(PrintPreview, PicturePrintsLosslessFromThePapersEdge)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("uit.pdf");
    TPdfAnswers answers({pdf});
    Tprintbmpform form;
    form.SetPicture(LinesPicture());
    // Wide margins on purpose: if the position were counted from the printable area, the picture
    // would start at 5 cm instead of 3.
    form.Printer().setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    form.Placement().PosX = form.Placement().PosY = 3;
    form.Placement().PicWidth = 15;
    // Needed after setting the placement by hand, so that the rectangles agree with the new
    // centimetres.
    form.Relayout();
    EXPECT_EQ(PrinterPixelsPerCmX, TPrintPlacement::PixelsPerCm(form.Printer().logicalDpiX()));
    // The preview's page is the paper, in the paper's proportion.
    EXPECT_NEAR(double(form.Placement().PageRect.width()) / form.Placement().PageRect.height(), 21.0 / 29.7, 0.01);
    ASSERT_TRUE(form.PrintNow());
    const std::vector<QImage> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const QImage& page = pages[0];
    EXPECT_NEAR(page.width(), CmToPixels(21), 2);
    const QRect picture = PixelsWhere(page, [](QColor c) { return c != QColor(Qt::white); });
    // 2.514 instead of 2.54 to the inch: a centimetre of the program is 1 % longer.
    const double cm = 2.54 / PrinterCmDivisor;
    // `cm` is 2.54 / 2.514, about 1.0103, so 3 cm measures about 3.03 and 15 cm about 15.16 on the
    // paper.
    EXPECT_NEAR(picture.left(), CmToPixels(3 * cm), 2);
    EXPECT_NEAR(picture.top(), CmToPixels(3 * cm), 2);
    EXPECT_NEAR(picture.width(), CmToPixels(15 * cm), 3);
    EXPECT_NEAR(picture.height(), CmToPixels(10 * cm), 3);
    for (QColor thin : {QColor(0, 0, 255), QColor(128, 0, 128), QColor(255, 0, 0)})
        EXPECT_GT(PixelsOf(page, thin), 50) << thin.name().toStdString();
    KeepPicture(page, QStringLiteral("printpreview_page.png"));
    form.resize(500, 600);
    KeepPicture(form.grab(), QStringLiteral("printpreview.png"));
}

// Without a printer every print asks for its file, proposing one that does not exist
// yet; an earlier printout stays as it was, and a cancelled question prints nothing.
TEST(PrintPreview, EveryPrintToAFileAsksAndNeverReplacesTheLastOne)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    // DataFolder is a global and is where the first proposal is made, so it is pointed at the
    // temporary folder and put back after the prints.
    const QString savedFolder = DataFolder;
    DataFolder = dir.path();
    QDir(dir.path()).mkdir(QStringLiteral("elders"));
    const QString chosen = dir.filePath("elders/blad.pdf");
    TPdfAnswers answers({dir.filePath("Afdruk.pdf"), dir.filePath("Afdruk (2).pdf"), chosen, QString()});
    Tprintbmpform form;
    form.SetPicture(LinesPicture());
    form.Relayout();
    ASSERT_TRUE(form.PrintNow());
    // Kept before the later prints, to compare byte for byte at the end.
    const QByteArray first = ReadWholeFile(dir.filePath("Afdruk.pdf"));
    ASSERT_TRUE(first.startsWith("%PDF"));
    ASSERT_TRUE(form.PrintNow());
    ASSERT_TRUE(form.PrintNow());
    EXPECT_FALSE(form.PrintNow()); // cancelled
    DataFolder = savedFolder;
    ASSERT_EQ(answers.asked.size(), 4u);
    // The first three proposals take the next free number in the data folder. The fourth moves to
    // the folder of the last file chosen, where blad.pdf exists by then, so it becomes "blad
    // (2).pdf".
    const QString proposed[] = {dir.filePath("Afdruk.pdf"), dir.filePath("Afdruk (2).pdf"),
        dir.filePath("Afdruk (3).pdf"), dir.filePath("elders/blad (2).pdf")};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(answers.asked[i].Kind, TFileDialogKind::Save) << i;
        EXPECT_EQ(QFileInfo(answers.asked[i].FileName).absoluteFilePath(), QFileInfo(proposed[i]).absoluteFilePath()) << i;
    }
    EXPECT_EQ(ReadWholeFile(dir.filePath("Afdruk.pdf")), first);
    EXPECT_TRUE(ReadWholeFile(dir.filePath("Afdruk (2).pdf")).startsWith("%PDF"));
    EXPECT_TRUE(ReadWholeFile(chosen).startsWith("%PDF"));
    // Subfolders are not searched: the third print went to "elders" and the cancelled one left no
    // file, so two remain.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).size(), 2);
}

// "Setup" is the printer set-up: printer (a PDF file without one), paper and orientation;
// it prints nothing, and its buttons say "OK" and "Annuleren".
TEST(PrintPreview, SetupSetsPaperAndOrientationAndPrintsNothing)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    TPdfAnswers answers({dir.filePath("liggend.pdf")});
    Tprintbmpform form;
    form.SetPicture(LinesPicture());
    form.Relayout();
    QPushButton* setup = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Setup"))
            setup = b;
    ASSERT_NE(setup, nullptr);
    const auto savedRunner = PrinterSetupRunner();
    QStringList printers;
    bool landscape = false;
    // Stands in for the user: it fills in the same choices at both clicks, and `landscape` decides
    // whether the dialog ends with OK or is cancelled. It refers to local variables, so the old
    // runner must be back before the test ends.
    PrinterSetupRunner() = [&](TPrinterSetupDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Printerinstelling"));
        EXPECT_EQ(d.OkButton->text(), QStringLiteral("OK"));
        EXPECT_EQ(d.CancelButton->text(), QStringLiteral("Annuleren"));
        for (int i = 0; i < d.PrinterBox->count(); ++i)
            printers << d.PrinterBox->itemText(i);
        d.PaperBox->setCurrentIndex(d.PaperBox->findText(QPageSize(QPageSize::A5).name()));
        d.Landscape->setChecked(true);
        KeepPicture(d.grab(), QStringLiteral("printer_setup.png"));
        return landscape ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    setup->click(); // cancelled: nothing changes
    // Still portrait, although landscape was ticked in the cancelled dialog.
    EXPECT_LT(static_cast<double>(form.Placement().PageAspect), 1);
    landscape = true;
    setup->click();
    PrinterSetupRunner() = savedRunner;
    // One entry for each of the two times that the dialog opened.
    EXPECT_EQ(printers, QStringList({"PDF-bestand", "PDF-bestand"}));
    EXPECT_TRUE(answers.asked.empty()) << "the set-up printed";
    // A5 on its side is 21.0 by 14.8 cm, a proportion of about 1.42.
    EXPECT_NEAR(static_cast<double>(form.Placement().PageAspect), 21.0 / 14.8, 0.01);
    ASSERT_TRUE(form.PrintNow());
    const std::vector<QImage> pages = PdfPages(dir.filePath("liggend.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width(), CmToPixels(21), 2);
    EXPECT_NEAR(pages[0].height(), CmToPixels(14.8), 2);
}

// Without a printer the preview asks for a PDF file; a name typed without an
// extension gets ".pdf", one with an extension (or a dotted folder) is kept.
TEST(PrintPreview, WithoutAPrinterPrintsToAPdfFileWithItsExtension)
{
    TNoPrinterScope noPrinter;
    QTemporaryDir dir;
    // The dot in the folder name must not be taken for the start of an extension.
    QDir(dir.path()).mkdir(QStringLiteral("map.v2"));
    const struct {
        QString typed, written;
    } cases[] = {
        {dir.filePath("blad"), dir.filePath("blad.pdf")},
        {dir.filePath("map.v2/blad"), dir.filePath("map.v2/blad.pdf")},
        {dir.filePath("blad.PDF"), dir.filePath("blad.PDF")},
    };
    for (const auto& c : cases) {
        TPdfAnswers answers({c.typed});
        Tprintbmpform form;
        form.SetPicture(LinesPicture());
        ASSERT_TRUE(form.PrintNow()) << c.typed.toStdString();
        ASSERT_EQ(answers.asked.size(), 1u);
        // The size of a file that does not exist is 0, so this also shows that the file was
        // written under the expected name.
        EXPECT_GT(QFileInfo(c.written).size(), 500) << c.written.toStdString();
    }
}

} // namespace
