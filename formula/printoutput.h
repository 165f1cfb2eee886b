#pragma once
// Where a print goes. On a machine without a printer every print is a PDF file: each
// such print asks for its file and proposes a name that no file has yet, so that an
// earlier printout is never replaced unasked, and the proposal is a name every file
// system takes as it stands (a document's title may hold a colon or a whole path).
#include <functional>

#include <QString>

class QPainter;
class QPrinter;

// Whether the machine has a printer; tests put their own answer here.
std::function<bool()>& PrinterPresent();
bool HasPrinter();

// Whether `printer` prints on paper, rather than into a file.
bool PrintsOnPaper(const QPrinter& printer);

// `title` as a file's base name: the characters of folders, drives and wildcards
// (/ \ : * ? " < > |) and control characters become blanks, a run of blanks one, and
// no blank or dot is left at either end; nothing left gives "Afdruk".
QString FileTitle(const QString& title);

// folder/base.pdf, else "base (2).pdf", "base (3).pdf" ...: the first no file has.
QString FreePdfPath(const QString& folder, const QString& base);

// The proposal after a print went into `last`: a free name beside it, on the same base
// without an earlier " (n)".
QString NextPdfProposal(const QString& last);

// Prepares a painter for printing: pictures go to the page without loss, so a thin
// coloured line keeps its colour.
void PreparePrintPainter(QPainter& painter);
