/*
 * Turns a choice of two formula items into a new formula that calls both by name. TSumSelection
 * keeps the ticked rows in the order of ticking, and MakeSumGraph takes its text, compiles it on
 * the document's axes and gives it a free name. The selection stores row indexes, so the items of
 * the copy must keep their places while it is in use.
 */
#include "graphwindow/sumgraph.h"

#include <algorithm>

#include "formula/functie.h"
#include "graphwindow/convert.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"

TSumSelection::TSumSelection(tfunctielijst& copy, bool difference) : copy_(copy), difference_(difference)
{
    // Clears the flags the copy brought along, so that at the start visible means ticked and
    // nothing is.
    for (int i = 0; i < copy.Count(); ++i)
        if (tfunctie* f = copy.Function(i))
            f->Visible = false;
}

bool TSumSelection::Ticked(int row) const
{
    return std::find(order_.begin(), order_.end(), row) != order_.end();
}

void TSumSelection::Toggle(int row)
{
    if (row < 0 || row >= copy_.Count())
        return;
    // Rows without a formula, such as curves, are refused here, so FormulaText can use the stored
    // rows without a null test.
    tfunctie* f = copy_.Function(row);
    if (!f)
        return;
    const auto at = std::find(order_.begin(), order_.end(), row);
    // Unticking the first item moves the second up: after ticking 4 and then 1, removing 4 makes
    // row 1 the minuend. A third tick is accepted, but OkEnabled is then false.
    if (at != order_.end())
        order_.erase(at);
    else
        order_.push_back(row);
    f->Visible = Ticked(row);
}

QString TSumSelection::Caption() const
{
    if (!difference_)
        return QStringLiteral("Somgrafiek. Kies twee voorschriften of tabellen");
    switch (TickedCount()) {
    case 0:
        return QStringLiteral("Verschilgrafiek. Kies de eerste");
    case 1:
        return QStringLiteral("Verschilgrafiek. Kies de tweede");
    case 2:
        return QStringLiteral("Verschilgrafiek");
    default:
        return QStringLiteral("Verschilgrafiek. Te veel gekozen");
    }
}

QString TSumSelection::FormulaText(const QString& vertName) const
{
    if (!OkEnabled())
        return QString();
    const tfunctie* a = copy_.Function(order_[0]);
    const tfunctie* b = copy_.Function(order_[1]);
    return vertName + QStringLiteral(" = [") + a->Name + QStringLiteral("]")
        + (difference_ ? QStringLiteral(" - ") : QStringLiteral(" + ")) + QStringLiteral("[") + b->Name
        + QStringLiteral("]");
}

QString SumGraphName(const tfunctielijst& document, bool difference)
{
    const QString base = difference ? QStringLiteral("Verschil") : QStringLiteral("Som");
    QString name = base;
    // A, B, ..., Z, then AA, AB, ...: a name is always found, the document being finite.
    for (int k = 0; FormulaNameTaken(document, name.left(tfunctie::MaxNameLength)); ++k) {
        QString suffix;
        // Letters are made from the last to the first; the - 1 makes AA follow Z. For k = 26 the
        // remainder gives A, n becomes 0 and gives another A; k = 27 gives AB.
        for (int n = k; ; n = n / 26 - 1) {
            suffix.prepend(QChar('A' + n % 26));
            if (n < 26)
                break;
        }
        name = base + suffix;
    }
    return name.left(tfunctie::MaxNameLength);
}

std::unique_ptr<tfunctie> MakeSumGraph(const TSumSelection& selection, const tfunctielijst& document,
    bool equationRequired)
{
    if (!selection.OkEnabled() || !document.Axes)
        return nullptr;
    auto f = tfunctie::CreateFromText(selection.FormulaText(document.Axes->VertName));
    CompileFunction(*f, *document.Axes, equationRequired);
    // Read after compiling, as it depends on the result. A formula that fails to compile is still
    // returned, with Correct false, so a non-null result alone does not mean it can be drawn.
    f->Correct = f->Compiled.HasCode();
    f->SetName(SumGraphName(document, selection.Difference()));
    return f;
}
