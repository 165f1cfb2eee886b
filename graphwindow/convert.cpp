/*
 * Reads the point nodes of a table item into plain rows, transforms the y values and builds a new
 * table item from the result. ConvertTable runs the whole chain: ReadTableRows, ConvertTableRows,
 * then MakeTableLike, with a warning and null when too little is left. The source table is not
 * changed, and the new item is not yet part of the document; AddNamedItem is the separate step
 * that hands an item over. Throughout, NoValue stands for an empty cell, and a result that cannot
 * be held is turned into it.
 */
#include "graphwindow/convert.h"

#include <cmath>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/numbertext.h"
#include "plotting/functielijst.h"

namespace {

// Not-a-number fails both comparisons and so counts as no value too.
bool HasValue(Extended v)
{
    return v < NoValue && v > -NoValue;
}

// A transformed value that cannot be held (infinite, not a number or beyond the
// mark of an empty cell) is no value.
Extended Held(Extended v)
{
    return std::isfinite(v) && std::fabs(v) < NoValue ? v : NoValue;
}

Extended Transformed(Extended y, TConversion conversion)
{
    if (!HasValue(y))
        return NoValue;
    switch (conversion) {
    case TConversion::Reciprocal:
        return y == 0 ? NoValue : Held(1 / y);
    case TConversion::ReciprocalSquare:
        // For a very small y the square can underflow to 0; the quotient is then infinite and Held
        // turns it into NoValue.
        return y == 0 ? NoValue : Held(1 / (y * y));
    case TConversion::Exponential:
        return Held(std::exp(y));
    case TConversion::Logarithm:
        return y > 0 ? Held(std::log(y)) : NoValue;
    // An increase needs the row before it, so ConvertTableRows works it out itself.
    case TConversion::Increases:
        break;
    }
    return NoValue;
}

// The table node is accepted as the root itself or as the root's first child; anything else gives
// null, from which ReadTableRows makes an empty result.
const teditnode* TableNode(const tfunctie& f)
{
    const teditnode* root = f.Tree.get();
    if (!root)
        return nullptr;
    if (root->Kind == enTable)
        return root;
    if (root->Count() > 0 && root->First()->Kind == enTable)
        return root->First();
    return nullptr;
}

} // namespace

TTableRows ReadTableRows(const tfunctie& table)
{
    TTableRows rows;
    const teditnode* node = TableNode(table);
    if (!node)
        return rows;
    rows.reserve(static_cast<std::size_t>(node->Count()));
    for (int i = 0; i < node->Count(); ++i) {
        const teditnode* p = node->Child(i);
        if (p->Kind != enTablePoint)
            continue;
        rows.push_back(TImportRow{p->XValue, p->YValue, p->XText, p->YText});
    }
    return rows;
}

std::unique_ptr<tfunctie> MakeTableLike(const TTableRows& rows, const tfunctie& pattern)
{
    auto f = MakeTableFunction(rows);
    f->PointsShown = pattern.PointsShown;
    f->PointsOnly = pattern.PointsOnly;
    f->PlotStyle = pattern.PlotStyle;
    return f;
}

std::optional<TTableRows> ConvertTableRows(const TTableRows& rows, TConversion conversion)
{
    TTableRows out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TImportRow row;
        row.X = rows[i].X;
        row.XText = rows[i].XText;
        if (conversion == TConversion::Increases) {
            if (i == 0) {
                // The first row has no predecessor and gets an empty y, which the trimming of
                // leading rows removes. The y values 2, 5, 9 become *, 3, 4, and two rows remain.
                row.Y = NoValue;
            } else if (HasValue(rows[i].Y) && HasValue(rows[i - 1].Y)) {
                row.Y = Held(rows[i].Y - rows[i - 1].Y);
            } else {
                // A gap on either side drops the row altogether, while the other conversions keep
                // it with "*".
                continue;
            }
        } else {
            row.Y = Transformed(rows[i].Y, conversion);
        }
        row.YText = HasValue(row.Y) ? FormatValue(-1, row.Y) : QStringLiteral("*");
        out.push_back(std::move(row));
    }
    // If no row has a value this empties `out`; the leading scan then stops at once and the size
    // test returns nullopt.
    while (!out.empty() && (!HasValue(out.back().X) || !HasValue(out.back().Y)))
        out.pop_back();
    std::size_t lead = 0;
    while (lead < out.size() && !HasValue(out[lead].Y))
        ++lead;
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(lead));
    if (out.size() <= 1)
        return std::nullopt;
    return out;
}

std::unique_ptr<tfunctie> ConvertTable(const tfunctie& source, TConversion conversion, const tfunctielijst& document)
{
    const std::optional<TTableRows> rows = ConvertTableRows(ReadTableRows(source), conversion);
    if (!rows) {
        ShowMessageDialog(ConvertMessage::NotSuitable, QString(), mtWarning, {mbOK});
        return nullptr;
    }
    auto table = MakeTableLike(*rows, source);
    table->SetName(document.NextFunctionName());
    return table;
}

bool FormulaNameTaken(const tfunctielijst& document, const QString& name, const tfunctie* except)
{
    for (int i = 0; i < document.Count(); ++i) {
        const tfunctie* f = document.Function(i);
        if (f && f != except && f->Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString NameTakenMessage(const QString& name)
{
    return QStringLiteral("Naam ") + name + QStringLiteral(" bestaat al. Kies andere naam");
}

// The automatic ranges and the function names are renewed after Add, so that they take in the new
// item. The document owns it from then on; the returned pointer is only for use.
tfunctie* AddNamedItem(tfunctielijst& document, std::unique_ptr<tfunctie> item, const QString& name)
{
    item->SetName(name);
    tfunctie* added = document.Add(std::move(item));
    document.ComputeAutoRange();
    document.RegisterFunctionNames();
    return added;
}
