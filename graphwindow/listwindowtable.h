#pragma once
// What the list window decides without a window: the start and step of its value
// table (one record for formulas, one for curves, and the one in use), stepping and
// zooming that table, the point a table cell stands for, and what deleting the
// active item would do.
#include <optional>

#include <QString>

#include "formula/extended.h"
#include "plotting/valuetable.h"

class tfunctielijst;
class tkromme;

class TListTableState {
public:
    TListTableState() { Reset(); }

    TValueTableStart FormulaRecord;
    TValueTableStart CurveRecord;
    TValueTableStart InUse; // a copy of the record of the active kind
    bool CurveActive = false;

    // Every record to NoValue: the next table takes the default start values.
    void Reset();
    TValueTableStart& KindRecord() { return CurveActive ? CurveRecord : FormulaRecord; }
    // Default start values for the active item when its kind has none: the first two
    // automatic ticks over the x range (formula) or the t range (curve); a step of 1
    // for tick distances between 0.3 and 5, else the distance. Then the record in use
    // is the kind's.
    void bepaalstartwaarden(const tfunctielijst& document, int activeIndex);
    // The active item changed kind (or was made active): the record in use follows.
    void TakeKind(bool curve);
    // Start and Step rounded to their decimals; the kind's record takes them.
    void RoundAndKeep();

    void Step(int steps);
    // A click on the x column at row r (from 1 for the first x): finer (left) or
    // coarser (right, or Ctrl with left), keeping the clicked x in its row. False when
    // the step is at its limit.
    bool ZoomAt(int r, bool finer);
    // "Origineel": the start and step last confirmed in the start-values dialog for
    // this kind when the table has left them, otherwise the default start values.
    void Original();

private:
    void keep() { KindRecord() = InUse; }
};

// The point table row `row` (from 0) stands for, for member `column` (below 0
// counts as 0) of the active formula, or on the active curve: (x, y), or (x(t), y(t))
// for t in the curve's range. Missing values are NoValue; an invisible item has none.
struct TTablePoint {
    Extended X = NoValue, Y = NoValue;
};
TTablePoint TablePointAt(tfunctielijst& document, int activeIndex, const TValueTableStart& t, int row, int column);

// What the Delete key does to the active item.
enum class TDeleteKind { Nothing, InUse, Table, Formula, Curve };
TDeleteKind DeleteKindFor(const tfunctielijst& document, int activeIndex);
// The question asked (or, for InUse, the warning shown) before deleting.
QString DeleteQuestion(TDeleteKind kind);

namespace ListMessage {
inline const QString InUse =
    QStringLiteral("Functie is in gebruik bij andere functie.\nDe functie kan niet worden verwijderd");
inline const QString DeleteTable = QStringLiteral("Deze tabel echt verwijderen?");
inline const QString DeleteFormula = QStringLiteral("Dit voorschrift echt verwijderen?");
inline const QString DeleteCurve = QStringLiteral("Deze kromme echt verwijderen?");
inline const QString DeleteAll = QStringLiteral("Wil je alle voorschriften echt verwijderen?");
inline const QString LineWidthCaption = QStringLiteral("Geef lijndikte grafiek");
inline const QString LineWidthPrompt = QStringLiteral("Lijndikte");
} // namespace ListMessage

// A line width typed in the dialog: a whole number from 1 to 9, else none.
std::optional<int> LineWidthFromText(const QString& text);
