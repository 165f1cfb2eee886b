#pragma once
// Value tables of the table windows: a first column of x (or t) values from a start
// with a step, and one column per graph (every family member counts as a graph), or
// the x(t) and y(t) columns of a parametric curve. These routines compute the values,
// turn them into cell texts with the decimals the values need, and size the columns;
// the windows draw the grids and their header lines.
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "formula/extended.h"

class QComboBox;
class QTableWidget;
class tfunctie;
class tfunctielijst;
class tkromme;

// Where a table starts and how far apart its rows lie; each table window keeps one.
struct TValueTableStart {
    Extended Start = 0;
    Extended Step = 1;
    int StartDecimals = 0;
    int StepDecimals = 0;
    int Decimals = 0; // decimals to which the x values and the start are rounded
};

using tintmat = std::vector<int>;
using tcellmat = std::vector<std::vector<QString>>;      // [column][row]
using textendedmat = std::vector<std::vector<Extended>>; // [column][row]; NoValue: undefined

// 11 up to 5e-10 in magnitude (and for 0), 10 below 5e-9, 9 below 5e-8, 8 up to 5e-7,
// otherwise DecimalsToShow.
int DecimalsForValue(Extended x);
void SetValueTableDecimals(TValueTableStart& t);
// One zoom step finer at x row r (from 1 for the first x): a tenth of the step, the
// start moved so that the x of row r stays. False, and nothing changed, once the step
// is 1e-10 or less.
bool FinerTableStep(TValueTableStart& t, int r);
// The step one zoom step coarser: a single digit ten times as large, from a step first
// lifted to at least 1e-10 in size. False, and nothing changed, once the step is 1e10
// or more.
bool CoarserTableStep(Extended& step, Extended& coarser);

// The grid a table is shown in: it measures texts in the font it draws with and
// takes the shape the routines compute.
class TValueTableGrid {
public:
    virtual ~TValueTableGrid() = default;
    virtual int TextWidth(const QString& text) const = 0;
    virtual int Width() const = 0;
    virtual void SetHeaderRowHeight(int pixels) = 0; // row 0 holds the header lines
    virtual void SetColumnCount(int count) = 0;
    virtual void SetColumnWidth(int column, int pixels) = 0;
};

// A QTableWidget as the grid.
class TTableWidgetGrid : public TValueTableGrid {
public:
    explicit TTableWidgetGrid(QTableWidget* table) : table_(table) {}
    int TextWidth(const QString& text) const override;
    int Width() const override;
    void SetHeaderRowHeight(int pixels) override;
    void SetColumnCount(int count) override;
    void SetColumnWidth(int column, int pixels) override;

private:
    QTableWidget* table_;
};

// What a table shows: every graph of a document (formula and member per graph), one
// formula with its members, or one parametric curve. The formulas are not owned; their
// constants are written with each member's parameter values before evaluation.
struct TValueTableItem {
    enum TKind { AllGraphs, Formula, Curve };
    TKind Kind = AllGraphs;
    std::vector<std::pair<tfunctie*, int>> Graphs; // AllGraphs: (formula, member) per column
    int MaxParameterCount = 0;                     // AllGraphs: the most parameters of a formula
    tfunctie* F = nullptr;                         // Formula
    tkromme* C = nullptr;                          // Curve
    QString HorzName, VertName;                    // the axes' variable names

    static TValueTableItem ForGraphs(std::vector<std::pair<tfunctie*, int>> graphs, int maxParameterCount,
        const QString& horzName);
    static TValueTableItem ForFormula(tfunctie& f, const QString& horzName);
    static TValueTableItem ForCurve(tkromme& c, const QString& horzName, const QString& vertName);
    // Item -1: every graph of the document; another index: that formula or curve. An
    // index that names no item gives a table of the x column alone.
    static TValueTableItem FromDocument(tfunctielijst& document, int item);
};

// One table: cells and values per column, the header rows above the data, the widths
// that the x texts and the headers need, and the parameter lines of each column's header.
struct TValueTable {
    tcellmat Cells;
    textendedmat Values;
    int Cols = 0;
    int DataRows = 0;
    int HeaderRows = 0;
    tintmat HeaderWidths;                   // ComputeValueTable
    std::vector<QStringList> ParameterTexts; // per column: "a = 2", ... (formula columns)
    tintmat Widths;                          // FormatValueTable: what each column needs
    tintmat ColumnWidths;                    // FormatValueTable: what the grid gets
};

// Largest number of data rows a table holds, whatever the grid offers.
inline constexpr int MaxValueTableRows = 10000;

// Fills the x column and every value of `item` for a grid of `rows` rows. A step of 0
// or a start or step that is not a number makes no table (false, no columns).
bool ComputeValueTable(TValueTable& table, int rows, const TValueTableStart& t, const TValueTableItem& item,
    TValueTableGrid* grid, bool adjustGrid);
// The same for CurrentGraphDocument's item `item` (-1: every graph); false without a
// document.
bool ComputeValueTable(TValueTable& table, int rows, const TValueTableStart& t, int item, TValueTableGrid* grid,
    bool adjustGrid);
// Turns the values into cell texts and sizes the columns; with adjustGrid the grid
// takes the columns.
void FormatValueTable(TValueTable& table, const TValueTableStart& t, TValueTableGrid* grid, bool adjustGrid);

// The text of one value cell before trailing zeros go: "****" for no value, else the
// value with `decimals` decimals, or at most 9 characters when that is too long.
QString ValueCellText(Extended v, int decimals);

// Empties the remembered start and step texts of formula and curve tables and sets
// their values to NoValue.
void ClearValueTableStarts();

// The function templates of the differential-equation dialogs; each item carries the
// number of ";" in it.
void FillFunctionTemplates(QComboBox* box);
