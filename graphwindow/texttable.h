#pragma once
// A table of measured values read from a text file (one x and one y a line) and the
// table function a document keeps for it.
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "formula/extended.h"

class tfunctie;

// One row as read, with the texts the two numbers came from.
struct TImportRow {
    Extended X = 0, Y = 0;
    QString XText, YText;
};
using TImportRows = std::vector<TImportRow>;

// Bounds of an import: larger files and tables are refused as damaged.
inline constexpr qint64 MaxTableFileBytes = 8 * 1024 * 1024;
inline constexpr int MaxTableRows = 100000;

// The lines of a text file's bytes (one byte a character, as the program's files are
// written); line ends "\n", "\r\n" or "\r".
QStringList TableLinesFromBytes(const QByteArray& bytes);

// The rows of the lines that hold two numbers: blanks, then the x text (digits, ",",
// "-", "."), one separator character, then the y text. Lines that do not read are
// skipped. minX/maxX follow the rows' x (NoValue and -NoValue without rows).
TImportRows vertaalnaartabel(const QStringList& lines, Extended& minX, Extended& maxX);

// Rows in ascending x; rows with equal x keep no particular order.
void SortTableRows(TImportRows& rows);

// The table function of the rows in the form the table dialog makes: a list node
// "tabellijst" with one "tabeltype" node holding a point node per row; constants
// x1, y1, x2, y2, ..., NoValue; the table code; drawn as a line.
std::unique_ptr<tfunctie> MakeTableFunction(const TImportRows& rows);

// The name a table imported from `fileName` gets: the file name without its folder,
// cut before its first "." (empty when it has none), at most 20 characters.
QString TableNameFromFile(const QString& fileName);
