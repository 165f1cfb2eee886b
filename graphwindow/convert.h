#pragma once
// Tables of points as the conversion and fit commands see them, and the conversion
// of a table into a new one by a transformation of its y values (1/y, 1/y², e^y,
// ln y, or the increases from row to row). No window here: the dialogs of the
// graph window call these.
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "formula/extended.h"
#include "graphwindow/texttable.h"

class tfunctie;
class tfunctielijst;

// The rows of a table are those of an imported text table (NoValue marks an empty cell).
using TTableRows = TImportRows;

// The rows of a table function, in table order (empty for any other function).
TTableRows ReadTableRows(const tfunctie& table);

// A new table function holding `rows` (as MakeTableFunction makes it), nameless, with
// the display flags of `pattern`.
std::unique_ptr<tfunctie> MakeTableLike(const TTableRows& rows, const tfunctie& pattern);

// The buttons' tags.
enum class TConversion { Reciprocal = 1, ReciprocalSquare = 2, Exponential = 3, Logarithm = 4, Increases = 5 };

namespace ConvertMessage {
inline const QString NotSuitable = QStringLiteral("Tabel is niet geschikt");
}

// The converted rows: each keeps its x and x text, its y text is FormatValue of the
// new y ("*" when it has none). Trailing rows without x or y and leading rows
// without y are removed; nullopt when at most one row is left.
std::optional<TTableRows> ConvertTableRows(const TTableRows& rows, TConversion conversion);

// The converted table as a new, unnamed-yet item: the next free name of `document`
// and the source's display flags; null (after the warning "Tabel is niet geschikt")
// when the result has at most one row.
std::unique_ptr<tfunctie> ConvertTable(const tfunctie& source, TConversion conversion, const tfunctielijst& document);

// Whether a formula item of `document` other than `except` bears `name` (without
// regard to case). Curves do not count.
bool FormulaNameTaken(const tfunctielijst& document, const QString& name, const tfunctie* except = nullptr);
// "Naam " + name + " bestaat al. Kies andere naam"
QString NameTakenMessage(const QString& name);

// Adds a new item named `name` (cut to the longest name) to `document`, recomputes
// the automatic ranges and enters the function names. Returns the item.
tfunctie* AddNamedItem(tfunctielijst& document, std::unique_ptr<tfunctie> item, const QString& name);
