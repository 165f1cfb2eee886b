#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include "formula/printoutput.h"
#include "tests/support/pdfpages.h"

namespace {

// A proposed PDF name is one every file system takes as it stands.
TEST(PrintOutput, FileTitleKeepsTheTitleWithoutWhatFileSystemsRefuse)
{
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Plotmira:  Lineair programmeren", "Plotmira Lineair programmeren"},
        {"/home/leerling/modellen/fabriek.lp", "home leerling modellen fabriek.lp"},
        {"C:\\lessen\\les 1?", "C lessen les 1"},
        {"a*b<c>d|e\"f", "a b c d e f"},
        {"  ..verborgen.  ", "verborgen"},
        {"regel\neen\ttwee", "regel een twee"},
        {"Opgaven 3 (deel 2)", "Opgaven 3 (deel 2)"},
        {"", "Afdruk"},
        {":/\\", "Afdruk"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.file)) << c.title;
}

TEST(PrintOutput, ProposalsNeverNameAFileThatExists)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    EXPECT_EQ(FreePdfPath(dir.path(), "les"), d.filePath("les.pdf"));
    for (const char* taken : {"les.pdf", "les (2).pdf", "les (4).pdf"}) {
        QFile f(d.filePath(taken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FreePdfPath(dir.path(), "les"), d.filePath("les (3).pdf"));
    // After a print into "les (2).pdf" or "les.pdf" the next free one on the same base.
    EXPECT_EQ(NextPdfProposal(d.filePath("les (2).pdf")), d.filePath("les (3).pdf"));
    EXPECT_EQ(NextPdfProposal(d.filePath("les.pdf")), d.filePath("les (3).pdf"));
    EXPECT_EQ(NextPdfProposal(d.filePath("nieuw.pdf")), d.filePath("nieuw.pdf"));
    EXPECT_EQ(QFileInfo(FreePdfPath(QString(), "x")).absolutePath(), QDir::homePath());
}

// A printer that writes a file never counts as paper; a printer of the machine does
// only when the machine has one.
TEST(PrintOutput, OnlyAMachinePrinterPrintsOnPaper)
{
    QPrinter pdf;
    pdf.setOutputFileName(QStringLiteral("/tmp/x.pdf"));
    QPrinter native;
    native.setOutputFormat(QPrinter::NativeFormat);
    {
        TNoPrinterScope none;
        EXPECT_FALSE(HasPrinter());
        EXPECT_FALSE(PrintsOnPaper(pdf));
        EXPECT_FALSE(PrintsOnPaper(native));
    }
    const auto saved = PrinterPresent();
    PrinterPresent() = [] { return true; };
    EXPECT_FALSE(PrintsOnPaper(pdf));
    EXPECT_EQ(PrintsOnPaper(native), native.outputFormat() == QPrinter::NativeFormat);
    PrinterPresent() = saved;
}

} // namespace
