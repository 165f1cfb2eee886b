#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "richtext/richviewer.h"
#include "tests/support/pdfpages.h"
#include "tests/support/pictures.h"
#include "tests/support/twopages.h"

namespace {

// The pages a print draws follow the dialog's page range and copies.
TEST(RichPrinting, PlanFollowsPageRangeAndCopies)
{
    const struct {
        int pages, from, to, copies;
        bool collate;
        TRichPrintPlan plan;
    } cases[] = {
        {3, 0, 0, 1, true, {0, 1, 2}},          // everything
        {3, 2, 2, 1, true, {1}},                // "2 tot 2"
        {3, 2, 3, 2, true, {1, 2, 1, 2}},       // two copies, collated
        {3, 2, 3, 2, false, {1, 1, 2, 2}},      // two copies, page by page
        {3, 1, 9, 1, true, {0, 1, 2}},          // a range past the end stops at the last page
        {3, 5, 9, 1, true, {}},                 // a range wholly past the end prints nothing
        {0, 0, 0, 2, true, {0, 0}},             // an empty document is one page
    };
    for (const auto& c : cases) {
        QPrinter printer;
        printer.setOutputFileName(QStringLiteral("/tmp/unused.pdf"));
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        ASSERT_FALSE(printer.supportsMultipleCopies()) << "a PDF file makes no copies of its own";
        EXPECT_EQ(RichPrintPlan(c.pages, &printer), c.plan) << c.pages << " " << c.from << "-" << c.to << " x" << c.copies;
    }
    EXPECT_EQ(RichPrintPlan(2, nullptr), TRichPrintPlan({0, 1}));
}

// On paper: "2 tot 2" twice gives two pages, each page 2 and none page 1, its text within
// the printer's margins and its picture's thin line in its own colour.
TEST(RichPrinting, PdfHoldsTheChosenPagesAsOftenAsAsked)
{
    TRichDocument doc;
    FillTwoPages(doc, QTextCursor(&doc));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tekst.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(pdf);
    printer.setPageMargins(QMarginsF(30, 25, 20, 20), QPageLayout::Millimeter);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 2);
    printer.setCopyCount(2);
    PrintRichDocument(doc, &printer, true);
    const std::vector<QImage> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const QImage& page : pages) {
        const QRect blue = PixelsWhere(page, [](QColor c) { return c.blue() > 150 && c.red() < 80 && c.green() < 80; });
        const QRect red = PixelsWhere(page, [](QColor c) { return c.red() > 150 && c.blue() < 80 && c.green() < 80; });
        ASSERT_FALSE(blue.isNull());
        EXPECT_TRUE(red.isNull());
        EXPECT_GE(blue.left(), CmToPixels(3) - 1);
        EXPECT_LT(blue.left(), CmToPixels(3.5));
        EXPECT_GE(blue.top(), CmToPixels(2.5) - 1);
        EXPECT_GT(PixelsOf(page, ThinLineColour()), 100) << "the picture's line keeps its colour";
    }
    KeepPicture(pages[0], QStringLiteral("richtext_pdf_page.png"));
}

} // namespace

namespace {
// A document shown in an editor prints the same pages as on its own.
TEST(RichPrinting, DocumentInAnEditorPrintsItsText)
{
    TRichDocument doc;
    TRichEditor editor;
    editor.SetRichDocument(&doc);
    FillTwoPages(doc, QTextCursor(&doc));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tekst.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(pdf);
    PrintRichDocument(doc, &printer, true);
    const std::vector<QImage> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_GT(PixelsOf(pages[0], PageOneColour()), 50);
    EXPECT_GT(PixelsOf(pages[1], PageTwoColour()), 50);
    KeepPicture(pages[0], QStringLiteral("richtext_editor_page.png"));
}
} // namespace
