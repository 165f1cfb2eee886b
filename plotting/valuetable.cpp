/*
 * Builds a table of values in two stages and steps its start and step finer or coarser. A
 * TValueTableItem says what the columns are; ComputeValueTable takes it, sizes the table, fills
 * the x column and evaluates each graph at those x values. FormatValueTable must come after it,
 * since it turns the stored values into texts and derives the column widths. SetValueTableDecimals
 * belongs before both, because the x values are rounded to the decimals it stores. Evaluation
 * writes parameter values into the formulas themselves, so these are shared, changing state, and
 * keep the last member's constants afterwards.
 */
#include "plotting/valuetable.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QTableWidget>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"

namespace {

int textWidth(const TValueTableGrid* grid, const QString& text)
{
    // Without a grid the application font stands in, so a table can be computed and formatted with
    // no widget at all.
    if (grid)
        return grid->TextWidth(text);
    return QFontMetrics(QApplication::font()).horizontalAdvance(text);
}

bool present(Extended v)
{
    // NaN fails this comparison and infinity is not below NoValue, so both count as no value, like
    // NoValue itself.
    return std::fabs(v) < NoValue;
}

// A blank after a leading minus. A minus inside an exponent ("1E-5") stays as it is.
QString spacedMinus(QString s)
{
    // The second test makes a repeated call harmless: "-2" becomes "- 2", and "- 2" comes back
    // unchanged.
    if (s.startsWith('-') && !s.startsWith(QStringLiteral("- ")))
        s.insert(1, ' ');
    return s;
}

// The graphs one formula or curve draws: one in slider mode or without parameters,
// else its family, at most as many as a family may have (as the document counts them).
int membersOf(bool sliderMode, bool hasParameters, int graphCount)
{
    if (sliderMode || !hasParameters)
        return 1;
    // A count of 0 or less gives no members, which for a formula leaves the x column alone.
    return std::clamp(graphCount, 0, tfunctie::MaxGraphCount);
}

int formulaMembers(const tfunctie& f)
{
    return membersOf(f.SliderMode, f.ParameterCount() > 0, f.GraphCount);
}

// Every parameter of f gets the value of graph `member` into its constant slot; the
// sliders' values when `sliderMode`.
void setParameters(tfunctie& f, bool sliderMode, int member)
{
    // Parameters are numbered from 0 and constant slots from 1, hence u + 1. The constants stay in
    // f until the next write, so this must run before each member is evaluated.
    for (int u = 0; u < f.ParameterCount(); ++u)
        f.Compiled.SetConstant(u + 1, f.Parameters->Param(u).ValueFor(sliderMode, member));
}

Extended evaluate(const tfunctie* f, Extended x)
{
    if (!f)
        return NoValue;
    bool defined = false;
    const Extended v = EvaluateFunction(*f, defined, x);
    // A result that is defined but not below NoValue in size is also stored as NoValue, so later
    // steps need only one test for an empty cell.
    return defined && present(v) ? v : NoValue;
}

} // namespace

int DecimalsForValue(Extended x)
{
    const Extended a = std::fabs(x);
    if (a <= 5e-10L)
        return 11;
    if (a < 5e-9L)
        return 10;
    if (a < 5e-8L)
        return 9;
    if (a <= 5e-7L)
        return 8;
    return DecimalsToShow(x);
}

void SetValueTableDecimals(TValueTableStart& t)
{
    t.StartDecimals = DecimalsForValue(t.Start);
    t.StepDecimals = DecimalsForValue(t.Step);
    t.Decimals = std::max(t.StartDecimals, t.StepDecimals);
}

bool FinerTableStep(TValueTableStart& t, int r)
{
    // Written as a negated "greater than" so that a NaN step is refused too.
    if (!(std::fabs(t.Step) > 1e-10L))
        return false;
    // The start must move before the step shrinks, as it uses the old step. With start 0, step 1
    // and r = 3 the x is 2; the start becomes 1.8 and the step 0.1, and row 3 is again 1.8 + 2 *
    // 0.1 = 2. The decimals in t are left alone and need SetValueTableDecimals afterwards.
    t.Start += (r - 1) * 0.9L * t.Step;
    t.Step /= 10;
    return true;
}

bool CoarserTableStep(Extended& step, Extended& coarser)
{
    if (!(std::fabs(step) < 1e10L))
        return false;
    // The caller's own step is lifted here, keeping its sign; 0 becomes +1e-10. Otherwise step
    // stays as it was and the new value goes to coarser only: 0.2 gives 2.
    if (std::fabs(step) < 1e-10L)
        step = step < 0 ? -1e-10L : 1e-10L;
    coarser = RoundToOneDigit(10 * step);
    return true;
}

// ---------------------------------------------------------------------------------

int TTableWidgetGrid::TextWidth(const QString& text) const
{
    return table_->fontMetrics().horizontalAdvance(text);
}

int TTableWidgetGrid::Width() const
{
    return table_->width();
}

void TTableWidgetGrid::SetHeaderRowHeight(int pixels)
{
    // A height can only be set on a row that exists; on an empty table the call would have no
    // effect.
    if (table_->rowCount() < 1)
        table_->setRowCount(1);
    table_->setRowHeight(0, pixels);
}

void TTableWidgetGrid::SetColumnCount(int count)
{
    table_->setColumnCount(count);
}

void TTableWidgetGrid::SetColumnWidth(int column, int pixels)
{
    table_->setColumnWidth(column, pixels);
}

// ---------------------------------------------------------------------------------

TValueTableItem TValueTableItem::ForGraphs(std::vector<std::pair<tfunctie*, int>> graphs, int maxParameterCount,
    const QString& horzName)
{
    TValueTableItem item;
    item.Kind = AllGraphs;
    item.Graphs = std::move(graphs);
    item.MaxParameterCount = maxParameterCount;
    item.HorzName = horzName;
    return item;
}

TValueTableItem TValueTableItem::ForFormula(tfunctie& f, const QString& horzName)
{
    TValueTableItem item;
    item.Kind = Formula;
    item.F = &f;
    item.HorzName = horzName;
    return item;
}

TValueTableItem TValueTableItem::ForCurve(tkromme& c, const QString& horzName, const QString& vertName)
{
    TValueTableItem item;
    item.Kind = Curve;
    item.C = &c;
    item.HorzName = horzName;
    item.VertName = vertName;
    return item;
}

TValueTableItem TValueTableItem::FromDocument(tfunctielijst& document, int item)
{
    const QString horz = document.Axes ? document.Axes->HorzName : QString();
    const QString vert = document.Axes ? document.Axes->VertName : QString();
    if (item == -1) {
        std::vector<std::pair<tfunctie*, int>> graphs;
        const int count = document.CountGraphs();
        for (int g = 0; g < count; ++g) {
            int itemIndex = 0, member = 0;
            // A graph for which no formula is found gets no column, so the table can have fewer
            // columns than CountGraphs reports.
            if (tfunctie* f = document.GraphAt(g, itemIndex, member))
                graphs.emplace_back(f, member);
        }
        return ForGraphs(std::move(graphs), document.MaxParameterCount(), horz);
    }
    if (item >= 0 && item < document.Count()) {
        if (tfunctie* f = document.Function(item))
            return ForFormula(*f, horz);
        if (tkromme* c = document.Curve(item))
            return ForCurve(*c, horz, vert);
    }
    return ForGraphs({}, 0, horz);
}

// ---------------------------------------------------------------------------------

bool ComputeValueTable(TValueTable& table, int rows, const TValueTableStart& t, int item, TValueTableGrid* grid,
    bool adjustGrid)
{
    if (!CurrentGraphDocument) {
        table = TValueTable();
        return false;
    }
    return ComputeValueTable(table, rows, t, TValueTableItem::FromDocument(*CurrentGraphDocument, item), grid,
        adjustGrid);
}

bool ComputeValueTable(TValueTable& table, int rows, const TValueTableStart& t, const TValueTableItem& item,
    TValueTableGrid* grid, bool adjustGrid)
{
    // The old contents go first, so a refused request leaves an empty table with Cols 0 instead of
    // the previous one.
    table = TValueTable();
    // A step of 0 would give a table of one x repeated; it is refused, as is a start
    // or step that is no number.
    if (!(t.Step != 0) || !std::isfinite(t.Step) || !std::isfinite(t.Start))
        return false;

    // 1. Shape.
    int cols = 1;
    // Header lines all share grid row 0; this counts text lines of 20 pixels each, not grid rows.
    int headerRows = 1;
    switch (item.Kind) {
    case TValueTableItem::AllGraphs:
        cols = static_cast<int>(item.Graphs.size()) + 1;
        headerRows = std::max(item.MaxParameterCount, 0) + 2;
        break;
    case TValueTableItem::Formula:
        if (!item.F)
            return false;
        cols = formulaMembers(*item.F) + 1;
        headerRows = 2 + item.F->ParameterCount();
        break;
    case TValueTableItem::Curve: {
        if (!item.C)
            return false;
        const tkromme& c = *item.C;
        const int parameters = static_cast<int>(c.Parameters.size());
        cols = 2 * membersOf(c.SliderMode, parameters > 0, c.GraphCount) + 1;
        // One line plus one for every two parameters, rounded up: 1 or 2 parameters give 2 lines,
        // 3 or 4 give 3.
        headerRows = parameters > 0 ? (parameters + 3) / 2 : 1;
        break;
    }
    }
    table.Cols = cols;
    table.HeaderRows = headerRows;

    // 2, 3.
    if (adjustGrid && grid)
        grid->SetHeaderRowHeight(20 * headerRows);
    // The header lines and one more row are taken off the grid's rows: 30 rows with 3 header lines
    // leave 26. At least 4 rows are made even when the grid is smaller.
    const int dataRows = std::clamp(rows - headerRows - 1, 4, MaxValueTableRows);
    table.DataRows = dataRows;
    table.HeaderWidths.assign(cols, 0);
    table.Cells.assign(cols, std::vector<QString>(dataRows));
    // Starting from NoValue means a column that is skipped below still shows as undefined instead
    // of as zeros.
    table.Values.assign(cols, std::vector<Extended>(dataRows, NoValue));
    table.ParameterTexts.assign(cols, QStringList());
    tintmat& widths = table.HeaderWidths;

    // 4, 5. The x column.
    widths[0] = textWidth(grid, item.HorzName);
    const QChar sep = DecimalSeparator();
    for (int k = 0; k < dataRows; ++k) {
        // Each x is computed from k, not by adding to the previous one, so rounding errors do not
        // pile up down the table. The next test turns the tiny remainder left where x should be 0
        // into a real 0.
        Extended x = k * t.Step + t.Start;
        if (std::fabs(x) < 1e-15L)
            x = 0;
        const QString s = GeneralText(x);
        const qsizetype at = s.indexOf(sep);
        // Counts the digits after the separator: "0.125" has 3. Texts with an exponent are left
        // alone. If Decimals is still its default 0, every x with a fraction shown this way is
        // rounded to a whole number.
        if (at >= 0 && !s.contains('E') && s.size() - at - 1 > t.Decimals) {
            Extended rounded;
            QString message;
            // Rounding goes through the text so that the x used for evaluation is the number the
            // table shows. If the text cannot be read back, the unrounded x stays.
            if (TextToValue(FixedText(x, t.Decimals), rounded, message))
                x = rounded;
        }
        table.Values[0][k] = x;
        table.Cells[0][k] = GeneralText(x);
        widths[0] = std::max(widths[0], textWidth(grid, table.Cells[0][k]));
    }
    const std::vector<Extended>& xs = table.Values[0];

    // 6. A curve: x(t) and y(t) per member.
    if (item.Kind == TValueTableItem::Curve) {
        tkromme& c = *item.C;
        const bool hasParameters = !c.Parameters.empty();
        // Member m owns columns 2m + 1 for x(t) and 2m + 2 for y(t), after the shared t column.
        for (int m = 0; 2 * m + 2 < cols; ++m) {
            if (hasParameters) {
                for (tfunctie* f : {c.XFormula.get(), c.YFormula.get()})
                    if (f)
                        setParameters(*f, c.SliderMode, m);
            }
            for (int k = 0; k < dataRows; ++k) {
                table.Values[2 * m + 1][k] = evaluate(c.XFormula.get(), xs[k]);
                table.Values[2 * m + 2][k] = evaluate(c.YFormula.get(), xs[k]);
            }
        }
        widths[1] = textWidth(grid, item.HorzName + QStringLiteral("(t)"));
        widths[2] = textWidth(grid, item.VertName + QStringLiteral("(t)"));
        return true;
    }

    // 7. Formula columns.
    for (int c = 1; c < cols; ++c) {
        tfunctie* f = nullptr;
        int member = 0;
        if (item.Kind == TValueTableItem::AllGraphs) {
            f = item.Graphs[c - 1].first;
            member = item.Graphs[c - 1].second;
        } else {
            f = item.F;
            member = c - 1;
        }
        if (!f)
            continue;
        const bool hasParameters = f->ParameterCount() > 0;
        // The added "100" reserves room for a number behind the name. In a table of all graphs, a
        // formula without parameters reserves no header width here.
        if (item.Kind == TValueTableItem::Formula || hasParameters)
            widths[c] = textWidth(grid, f->Name + QStringLiteral("100"));
        if (hasParameters) {
            for (int u = 0; u < f->ParameterCount(); ++u) {
                const Extended v = f->Parameters->Param(u).ValueFor(f->SliderMode, member);
                // Several columns can point to the same formula, so its constants are set again
                // for each column, before the values of that column are evaluated.
                f->Compiled.SetConstant(u + 1, v);
                const QString text = f->Parameters->Name(u).left(4) + QStringLiteral(" = ") + spacedMinus(GeneralText(v));
                table.ParameterTexts[c] << text;
                widths[c] = std::max(widths[c], textWidth(grid, text));
            }
        }
        for (int k = 0; k < dataRows; ++k)
            table.Values[c][k] = evaluate(f, xs[k]);
    }
    return true;
}

QString ValueCellText(Extended v, int decimals)
{
    if (!present(v))
        return QStringLiteral("****");
    QString s = FixedText(v, decimals);
    // The whole part is measured first and decimals fill what is left. 1234.56789 with 5 decimals
    // has 10 characters; "1235" has 4, so 4 decimals are used, giving "1234.5679". From 8
    // characters on, the whole number is kept without decimals. A minus sign counts as a
    // character.
    if (s.size() > 8) {
        s = FixedText(v, 0);
        if (s.size() < 8)
            s = FixedText(v, 8 - static_cast<int>(s.size()));
    }
    return s;
}

void FormatValueTable(TValueTable& table, const TValueTableStart& t, TValueTableGrid* grid, bool adjustGrid)
{
    const int cols = table.Cols;
    const int rows = table.DataRows;
    if (static_cast<int>(table.Cells.size()) < cols || static_cast<int>(table.Values.size()) < cols)
        return;
    const QChar sep = DecimalSeparator();

    // 1-4. Decimals per column from the spread of its values.
    std::vector<int> decimals(cols, 0);
    // The step sets a lower bound for the decimals of each column that has values, whatever their
    // spread.
    const int base = DecimalExponent(t.Step) + 2;
    for (int c = 1; c < cols; ++c) {
        bool any = false;
        Extended lo = 0, hi = 0;
        for (Extended v : table.Values[c]) {
            if (!present(v))
                continue;
            if (!any) {
                lo = hi = v;
                any = true;
            } else {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        if (!any)
            continue;
        int d = DecimalExponent(hi - lo);
        if (ManyDecimals)
            d += 3;
        else
            d = std::max(d, 2);
        decimals[c] = std::max(d, base);
        if (ManyDecimals && decimals[c] <= 4)
            decimals[c] = 4;
    }
    // With two value columns, such as x(t) and y(t), both take the smaller number of decimals so
    // that they match.
    if (cols == 3) {
        const int smaller = std::min(decimals[1], decimals[2]);
        decimals[1] = decimals[2] = smaller;
    }

    // 5, 6. Cell texts, then the zeros every decimal cell of a column has in common.
    for (int c = 1; c < cols; ++c) {
        std::vector<QString>& cells = table.Cells[c];
        cells.resize(rows);
        for (int k = 0; k < rows; ++k)
            cells[k] = ValueCellText(table.Values[c][k], decimals[c]);
        // Each pass takes one character off every decimal cell, and only if all of them end in 0.
        // "1.50" and "2.00" become "1.5" and "2.0", then it stops. "3.00" and "4.00" go on to "3."
        // and "4.", where the separator ends it. Whole numbers and "****" are not touched, so
        // "100" keeps its zeros; a column of only those ends through shortened.
        for (;;) {
            bool shortened = false;
            bool allZero = true;
            for (const QString& s : cells)
                if (s.contains(sep) && !s.endsWith('0')) {
                    allZero = false;
                    break;
                }
            if (!allZero)
                break;
            for (QString& s : cells)
                if (s.contains(sep)) {
                    s.chop(1);
                    shortened = true;
                }
            if (!shortened)
                break;
        }
        for (QString& s : cells)
            if (s.endsWith(sep))
                s.chop(1);
    }

    // 7, 8. Minus signs and widths.
    table.Widths.assign(cols, 0);
    for (int c = 0; c < cols; ++c) {
        int w = std::max(c < static_cast<int>(table.HeaderWidths.size()) ? table.HeaderWidths[c] : 0, 40);
        for (QString& s : table.Cells[c]) {
            // The x column is included. Its texts are not rebuilt here, so formatting a table
            // twice relies on spacedMinus adding no second blank.
            s = spacedMinus(s);
            w = std::max(w, textWidth(grid, s));
        }
        table.Widths[c] = w;
    }

    // 9. Column widths for the grid: all as wide as the widest when they fit, else the
    // room left shared out, else each its own width.
    table.ColumnWidths.assign(cols, 0);
    // Without a grid the width is 0, both tests below fail, and each column gets its own width
    // plus 10.
    const int gridWidth = grid ? grid->Width() : 0;
    const int widest = cols > 0 ? *std::max_element(table.Widths.begin(), table.Widths.end()) : 0;
    long long sum = 0;
    for (int w : table.Widths)
        sum += w;
    for (int c = 0; c < cols; ++c) {
        // Widths 40, 40 and 100 in a grid of 300: equal columns need 110 * 3 + 5 = 335 and do not
        // fit, but 30 + 180 = 210 does. The 85 pixels left add 28.33 to each column, giving 78, 78
        // and 138.
        if (static_cast<long long>(widest + 10) * cols + 5 < gridWidth)
            table.ColumnWidths[c] = widest + 10;
        else if (10LL * cols + sum < gridWidth)
            table.ColumnWidths[c] = static_cast<int>(RoundHalfEven(
                static_cast<Extended>(gridWidth - 5 - sum - 10LL * cols) / cols + table.Widths[c] + 10));
        else
            table.ColumnWidths[c] = table.Widths[c] + 10;
    }
    if (adjustGrid && grid) {
        // The columns must exist before their widths can be set.
        grid->SetColumnCount(cols);
        for (int c = 0; c < cols; ++c)
            grid->SetColumnWidth(c, table.ColumnWidths[c]);
    }
}

void ClearValueTableStarts()
{
    TableStartText.clear();
    TableStepText.clear();
    CurveTableStartText.clear();
    CurveTableStepText.clear();
    TableStartValue = NoValue;
    TableStepValue = NoValue;
    CurveTableStartValue = NoValue;
    CurveTableStepValue = NoValue;
}

void FillFunctionTemplates(QComboBox* box)
{
    static const struct {
        const char* text;
        int separators;
    } templates[] = {
        {"abs(   )", 0}, {"arccos(  )", 0}, {"arcsin(  )", 0}, {"arctan(  )", 0}, {"area( ; ; ; )", 3},
        {"bin( ; )", 1}, {"bl(  )", 0}, {"cosh(  )", 0}, {"fac(   )", 0}, {"grad( ; ;  )", 2},
        {"if(  ;  ;  )", 2}, {"int(  )", 0}, {"max( ; ; )", 2}, {"min( ; ; )", 2}, {"norm( ; ; )", 2},
        {"rat(  )", 0}, {"sgn(  )", 0}, {"sinh(  )", 0}, {"tanh(  )", 0},
    };
    box->clear();
    // The separator count travels as the item's user data, so a reader of the box need not parse
    // the text.
    for (const auto& t : templates)
        box->addItem(QString::fromLatin1(t.text), t.separators);
    const QString caption = QStringLiteral("Functies");
    if (box->isEditable()) {
        // Deselecting comes first, since changing the index of an editable box also replaces its
        // edit text and would wipe the caption. In the other branch the placeholder shows only
        // while no item is selected.
        box->setCurrentIndex(-1);
        box->setEditText(caption);
    } else {
        box->setPlaceholderText(caption);
        box->setCurrentIndex(-1);
    }
    box->setToolTip(caption);
}
