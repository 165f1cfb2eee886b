/*
 * Decides whether a print goes to paper or to a file, and makes the file names for the second
 * case. A title is first cleaned into a base name, then numbered until no file has it; the next
 * proposal repeats both steps on the file just written.
 */
#include "formula/printoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

std::function<bool()>& PrinterPresent()
{
    static std::function<bool()> present = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    return present;
}

bool HasPrinter()
{
    // An empty function counts as no printer; calling it would throw.
    return PrinterPresent() && PrinterPresent()();
}

bool PrintsOnPaper(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() && HasPrinter();
}

QString FileTitle(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : title) {
        const bool bad = c.unicode() < 32 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += bad ? QLatin1Char(' ') : c;
    }
    name = name.simplified();
    // Blanks and dots are removed in one loop because they can alternate: ". .a" has to end as
    // "a".
    while (!name.isEmpty() && (name.front() == QLatin1Char('.') || name.front() == QLatin1Char(' ')))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back() == QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Afdruk") : name;
}

QString FreePdfPath(const QString& folder, const QString& base)
{
    const QDir dir(folder.isEmpty() ? QDir::homePath() : folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    // Counting starts at 2 because the plain name is the first: with a.pdf and "a (2).pdf" present
    // the answer is "a (3).pdf".
    for (int n = 2; QFileInfo::exists(path) && n < 100000; ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QString NextPdfProposal(const QString& last)
{
    const QFileInfo info(last);
    QString base = info.completeBaseName();
    static const QRegularExpression numbered(QStringLiteral("^(.*\\S) \\(\\d+\\)$"));
    const QRegularExpressionMatch m = numbered.match(base);
    // Without this step, printing after "a (2).pdf" would propose "a (2) (2).pdf".
    if (m.hasMatch())
        base = m.captured(1);
    return FreePdfPath(info.absolutePath(), FileTitle(base));
}

void PreparePrintPainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
}
