#pragma once
// The conclusion of a solved linear programme as RTF text, one list entry per line:
// the one source that the report window shows, saves, copies and prints.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "extra/lpmodel.h"
#include "extra/lpsolve.h"

// Text made safe inside RTF: "\", "{" and "}" escaped, characters above 127 as
// \'xx (Windows-1252) or, without a code there, \uN?.
QString RtfEscape(const QString& text);

// Writes the report of an optimal solution. Sorts model.VariableNames by name
// (without regard to case) and leaves them sorted; each keeps its column.
// reducedCosts: the solver's final reduced costs (1..T). The constraint table is
// written only with shadowPrices. Ends with two "}" (the caller adds the last one).
QStringList maakoplossing(TLpModel& model, const TLpSolution& solution, const vecr& reducedCosts, bool minimum,
    bool shadowPrices);

// The report's lines as the bytes of an RTF file: lines joined by CR LF, the
// closing "}" added.
QByteArray LpReportBytes(const QStringList& reportLines);
