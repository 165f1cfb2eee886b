#pragma once
// The fixed rows of the item editor's three choice boxes, as plain data: the parts
// of the graphing program, the parts of the statistics program and the program
// kinds. A row's number is what the item stores.
#include <span>

#include <QString>

struct TPartRow {
    const char* caption; // UTF-8, as shown (the statistics rows keep their leading blanks)
    int number;
};

// The 22 parts of the graphing program with their topic codes.
std::span<const TPartRow> GraphingParts();
// The 79 parts of the statistics program; blanks in front tell the level.
std::span<const TPartRow> StatisticsParts();
// The program choice as the form lists it (14 rows, numbered by their index); the
// box leaves out the map row.
std::span<const TPartRow> ProgramKindRows();
inline constexpr int MapKindRow = 9;

QString PartCaption(const TPartRow& row);

// The file filters of the item editor's two document fields.
extern const char* const GraphingDocumentFilter;
extern const char* const StatisticsDocumentFilter;
