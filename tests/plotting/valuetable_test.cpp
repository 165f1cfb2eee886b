/*
 * Checks how a value table is computed, turned into texts and fitted to a grid. ComputeValueTable
 * fills the x column, values, header sizes and parameter texts from a formula, a curve, a list of
 * graphs or the current document; FormatValueTable then makes the value texts and column widths,
 * so it has to come second. FakeGrid replaces the real grid with a fixed character width, which
 * makes expected widths simple multiples of 7. The decimal separator, ManyDecimals, the current
 * document and the table starts are global, so tests that change the first three put them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QComboBox>
#include <QStringList>
#include <QTableWidget>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/parser.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/valuetable.h"

// Stands outside the unnamed namespace because googletest finds it by the argument's type, and
// QString lives in the global namespace. With it, failed comparisons show readable text.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Seven pixels a character; records what the routines set.
class FakeGrid : public TValueTableGrid {
public:
    explicit FakeGrid(int width = 1000) : width_(width) {}
    int TextWidth(const QString& text) const override { return 7 * static_cast<int>(text.size()); }
    int Width() const override { return width_; }
    void SetHeaderRowHeight(int pixels) override { headerHeight = pixels; }
    // Forgets earlier widths; -1 marks a column whose width was not set.
    void SetColumnCount(int count) override { columns.assign(count, -1); }
    // `at` throws when a width is set for a column outside the last SetColumnCount, so a wrong
    // order of calls doesn't go unnoticed.
    void SetColumnWidth(int column, int pixels) override { columns.at(column) = pixels; }
    int headerHeight = -1;
    std::vector<int> columns;

private:
    int width_;
};

// Puts back a point whatever the separator was before, since the other tests expect texts with a
// point. Being a destructor, it also runs when an ASSERT leaves the test early.
struct SeparatorGuard {
    explicit SeparatorGuard(QChar c) { SetDecimalSeparator(c); }
    ~SeparatorGuard() { SetDecimalSeparator('.'); }
};

// A formula compiled against `var`, with its parameters (in the compiler's order).
std::unique_ptr<tfunctie> Formula(const QString& text, const QString& name = "f", const QString& var = "x")
{
    auto f = tfunctie::CreateFromText(text);
    const TCompileOutput out = CompileFormula(text, TCompileNames{var, "y", "", ""});
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(out.Ok) << text.toStdString() << ": " << out.Message.toStdString();
    f->Compiled = out.Code;
    // A formula without parameters gets no parameter list here.
    if (out.Parameters && !out.Parameters->isEmpty()) {
        f->Parameters = std::make_unique<TParamList>();
        for (const QString& p : *out.Parameters)
            f->Parameters->Add(p);
    }
    f->SetName(name);
    f->Correct = out.Ok;
    return f;
}

// The decimals are derived from Start and Step, so both must be set before SetValueTableDecimals.
TValueTableStart Start(Extended start, Extended step)
{
    TValueTableStart t;
    t.Start = start;
    t.Step = step;
    SetValueTableDecimals(t);
    return t;
}

QStringList Column(const TValueTable& table, int c)
{
    QStringList out;
    for (const QString& s : table.Cells[c])
        out << s;
    return out;
}

// A table with the given value columns (column 0 holds 0, 1, 2, ...), formatted.
TValueTable Formatted(const std::vector<std::vector<Extended>>& columns, Extended step = 1)
{
    // The first column sets the number of rows, so there must be at least one column and all
    // should be equally long.
    TValueTable table;
    table.Cols = static_cast<int>(columns.size()) + 1;
    table.DataRows = static_cast<int>(columns.front().size());
    table.Values.push_back({});
    table.Cells.push_back({});
    for (int k = 0; k < table.DataRows; ++k) {
        table.Values[0].push_back(k);
        table.Cells[0].push_back(QString::number(k));
    }
    for (const auto& col : columns) {
        table.Values.push_back(col);
        // Makes one empty text per value, for FormatValueTable to fill in.
        table.Cells.emplace_back(col.size());
    }
    // Zero header widths leave the column widths to the cell texts.
    table.HeaderWidths.assign(table.Cols, 0);
    FakeGrid grid;
    FormatValueTable(table, Start(0, step), &grid, false);
    return table;
}

TEST(ValueTableDecimals, DecimalsForValueAndTheRecord)
{
    const struct {
        Extended x;
        int decimals;
    } cases[] = {
        {0, 11}, {4e-10L, 11}, {5e-10L, 11}, {1e-9L, 10}, {5e-9L, 9}, {1e-8L, 9}, {5e-8L, 8}, {1e-7L, 8},
        {5e-7L, 8}, {-1e-7L, 8}, {0.5L, 1}, {0.25L, 2}, {1, 0}, {2.5L, 1}, {100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalsForValue(c.x), c.decimals) << static_cast<double>(c.x);

    const TValueTableStart t = Start(0.5L, 1);
    EXPECT_EQ(t.StartDecimals, 1);
    EXPECT_EQ(t.StepDecimals, 0);
    EXPECT_EQ(t.Decimals, 1);
}

TEST(ValueTableXColumn, RowsFromStartAndStepRoundedToTheDecimals)
{
    auto f = Formula("x");
    const struct {
        Extended start, step;
        QStringList texts;
    } cases[] = {
        {0.5L, 1, {"0.5", "1.5", "2.5", "3.5"}},
        {0, 0.1L, {"0", "0.1", "0.2", "0.3"}},
        {-0.3L, 0.1L, {"- 0.3", "- 0.2", "- 0.1", "0"}}, // 3 * 0.1 - 0.3 is 0, not 5E-17
        {1.0L / 3, 1, {"0.33", "1.33", "2.33", "3.33"}},
        {-2, 0.00001L, {"- 2", "- 1.99999", "- 1.99998", "- 1.99997"}},
        {0, 0.00001L, {"0", "1E-5", "2E-5", "3E-5"}}, // an exponent keeps its minus as it is
    };
    for (const auto& c : cases) {
        TValueTable table;
        FakeGrid grid;
        const TValueTableStart t = Start(c.start, c.step);
        // Seven rows, less two header rows and one more, leave the four data rows whose texts are
        // listed.
        ASSERT_TRUE(ComputeValueTable(table, 7, t, TValueTableItem::ForFormula(*f, "x"), &grid, true));
        FormatValueTable(table, t, &grid, true);
        EXPECT_EQ(Column(table, 0), c.texts) << static_cast<double>(c.start);
        if (c.start == 1.0L / 3) {
            // The start 1/3 is shown with two decimals, so the second row is evaluated at 1.33 and
            // not at 1.3333...
            EXPECT_EQ(table.Values[0][1], 1.33L); // the x evaluated is the x shown
        }
    }
    SeparatorGuard comma(',');
    TValueTable table;
    // No FormatValueTable follows: the x texts are already made while computing. The grid may be
    // null here.
    ComputeValueTable(table, 7, Start(0.5L, 0.25L), TValueTableItem::ForFormula(*f, "x"), nullptr, false);
    EXPECT_EQ(table.Cells[0][1], "0,75");
}

TEST(ValueTableXColumn, StepZeroOrNoNumberMakesNoTable)
{
    auto f = Formula("x");
    for (const auto& [start, step] : {std::pair<Extended, Extended>{0, 0}, {0, NAN}, {INFINITY, 1}, {0, -INFINITY}}) {
        TValueTable table;
        // A leftover count shows that a refused table is set back to zero columns, which the
        // FormatValueTable call below relies on.
        table.Cols = 5;
        EXPECT_FALSE(ComputeValueTable(table, 10, Start(start, step), TValueTableItem::ForFormula(*f, "x"), nullptr, false));
        EXPECT_EQ(table.Cols, 0);
        FormatValueTable(table, Start(start, step), nullptr, false); // nothing to do, no fault
    }
    // A falling table is a table.
    TValueTable table;
    EXPECT_TRUE(ComputeValueTable(table, 7, Start(1, -0.5L), TValueTableItem::ForFormula(*f, "x"), nullptr, false));
    // Fourth row: 1 + 3 * -0.5 = -0.5.
    EXPECT_EQ(table.Values[0][3], -0.5L);
}

TEST(ValueTableCells, TextsOfSingleValues)
{
    // Decimals give way so that a text keeps to nine characters, the separator included:
    // 1234567.25 has room for one decimal, and its half rounds up to .3. The minus is still
    // attached here; the blank after it comes with the formatting of a column.
    const struct {
        Extended v;
        int decimals;
        const char* text;
    } cases[] = {
        {NoValue, 2, "****"},
        {1.5L, 2, "1.50"},
        {-1.5L, 2, "-1.50"},
        {123456789.25L, 2, "123456789"}, // nine digits: no decimals
        {1234.567891L, 6, "1234.5679"},  // four digits, six asked: nine characters
        {12345678.4L, 0, "12345678"},
        {1234567.25L, 2, "1234567.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueCellText(c.v, c.decimals), c.text) << static_cast<double>(c.v);
}

TEST(ValueTableCells, ColumnsLoseOnlyTheZerosAllTheirDecimalsShare)
{
    // In the second column 0.25 has no zero to lose, so all keep two decimals. In the last, 2.125
    // becomes 2.13 and holds the others at two, while 123456789 has no decimals to count.
    const TValueTable t = Formatted({
        {1.5L, 2, 2.5L, 3},             // 1.50 2.00 ...: one zero goes from all
        {-1.5L, NoValue, 2, 0.25L},     // a minus gets a blank; **** takes no part
        {1, 2, 3, 4},                   // whole numbers lose the separator
        {123456789.25L, 1, 2.125L, 3},  // a nine-digit value has no separator
    });
    EXPECT_EQ(Column(t, 1), QStringList({"1.5", "2.0", "2.5", "3.0"}));
    EXPECT_EQ(Column(t, 2), QStringList({"- 1.50", "****", "2.00", "0.25"}));
    EXPECT_EQ(Column(t, 3), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(t, 4), QStringList({"123456789", "1.00", "2.13", "3.00"}));

    // Step 0.01 asks for four decimals at least.
    const TValueTable fine = Formatted({{1, 2.5L, 3.125L, 4}}, 0.01L);
    // With four decimals 3.125 reads 3.1250; the one zero that all four texts share goes, and
    // three decimals remain.
    EXPECT_EQ(Column(fine, 1), QStringList({"1.000", "2.500", "3.125", "4.000"}));

    // A column without a value keeps the least width.
    const TValueTable empty = Formatted({{NoValue, NoValue, NoValue, NoValue}});
    EXPECT_EQ(Column(empty, 1), QStringList({"****", "****", "****", "****"}));
    // Four asterisks measure only 28 pixels, so the 40 is the minimum.
    EXPECT_EQ(empty.Widths[1], 40);
}

TEST(ValueTableCells, ThreeColumnsShareTheSmallerDecimalsAndManyDecimalsAddsThree)
{
    // Spreads 1 and 0.002 ask for 2 and 3 decimals; the pair shows 2.
    const TValueTable pair = Formatted({{0.5L, 1, 1.25L, 1.5L}, {0.121L, 0.122L, 0.123L, 0.1225L}});
    EXPECT_EQ(Column(pair, 2), QStringList({"0.12", "0.12", "0.12", "0.12"}));
    EXPECT_EQ(Column(pair, 1), QStringList({"0.50", "1.00", "1.25", "1.50"}));

    // Switched on only around the call, because the setting is global and later tables expect it
    // off.
    ManyDecimals = true;
    // The extra decimals are all zeros here and are dropped again, down to the one that 4.5 needs.
    const TValueTable many = Formatted({{1, 2, 3, 4.5L}});
    ManyDecimals = false;
    EXPECT_EQ(Column(many, 1), QStringList({"1.0", "2.0", "3.0", "4.5"}));
    const TValueTable manyFine = Formatted({{0.1L, 0.10001L, 0.1001L, 0.10004L}}); // spread 0.0001 gives 4
    EXPECT_EQ(Column(manyFine, 1), QStringList({"0.1000", "0.1000", "0.1001", "0.1000"}));
    ManyDecimals = true;
    // Four decimals plus three make seven: 0.1000100, 0.1001000, 0.1000400. All end in two zeros,
    // which go, so five decimals remain and 0.10001 can be told from 0.1.
    const TValueTable manyFine2 = Formatted({{0.1L, 0.10001L, 0.1001L, 0.10004L}});
    ManyDecimals = false;
    EXPECT_EQ(Column(manyFine2, 1), QStringList({"0.10000", "0.10001", "0.10010", "0.10004"}));
}

TEST(ValueTableShape, AllGraphsOfADocumentWithAFamily)
{
    auto family = Formula("a*x+b", "f");
    family->SliderMode = false;
    family->GraphCount = 3;
    // The first number is the value for member 0, the second the slider's value and the third the
    // step between members.
    family->Parameters->Param(0) = tparam{1, 1, 2, -5, 5};  // a: 1, 3, 5
    family->Parameters->Param(1) = tparam{-1, 1, 0, -5, 5}; // b: -1 always
    auto single = Formula("x^2", "g");
    // Each pair is a formula and the number of its member; each pair becomes one column after the
    // x column.
    const std::vector<std::pair<tfunctie*, int>> graphs = {
        {family.get(), 0}, {family.get(), 1}, {family.get(), 2}, {single.get(), 0}};

    // Ten rows less four header rows and one more leave 5. Six would leave 1, but a table gets at
    // least four data rows.
    for (const auto& [rows, dataRows] : {std::pair{10, 5}, std::pair{6, 4}}) {
        TValueTable table;
        FakeGrid grid;
        ASSERT_TRUE(ComputeValueTable(table, rows, Start(0, 1), TValueTableItem::ForGraphs(graphs, 2, "tijd"), &grid, true));
        EXPECT_EQ(table.HeaderRows, 4);
        // Four header rows of 20 pixels: two, plus one for each of the two parameters.
        EXPECT_EQ(grid.headerHeight, 80);
        EXPECT_EQ(table.DataRows, dataRows);
        EXPECT_EQ(table.Cols, 5);
    }
    TValueTable table;
    FakeGrid grid;
    ComputeValueTable(table, 10, Start(0, 1), TValueTableItem::ForGraphs(graphs, 2, "tijd"), &grid, true);
    // Values per member at x = 2.
    EXPECT_EQ(table.Values[1][2], 1);
    EXPECT_EQ(table.Values[2][2], 5);
    EXPECT_EQ(table.Values[3][2], 9);
    EXPECT_EQ(table.Values[4][2], 4);
    EXPECT_EQ(table.ParameterTexts[2], QStringList({"a = 3", "b = - 1"}));
    EXPECT_TRUE(table.ParameterTexts[4].isEmpty());
    // Header widths: the x name; a family's name + "100" or its widest parameter line;
    // nothing for a plain formula among all graphs.
    EXPECT_EQ(table.HeaderWidths, (tintmat{28, 49, 49, 49, 0}));

    FormatValueTable(table, Start(0, 1), &grid, true);
    EXPECT_EQ(Column(table, 4), QStringList({"0", "1", "4", "9", "16"}));
    EXPECT_EQ(Column(table, 1), QStringList({"- 1", "0", "1", "2", "3"}));
    EXPECT_EQ(grid.columns.size(), 5u);
}

TEST(ValueTableShape, OneFormulaWithItsMembersOrItsSlider)
{
    auto f = Formula("a*x", "hoogte");
    f->SliderMode = false;
    f->GraphCount = 3;
    f->Parameters->Param(0) = tparam{-1, 7, 2, -5, 5}; // a: -1, 1, 3; slider at 7
    TValueTable table;
    FakeGrid grid;
    ASSERT_TRUE(ComputeValueTable(table, 10, Start(1, 1), TValueTableItem::ForFormula(*f, "x"), &grid, false));
    EXPECT_EQ(table.Cols, 4);
    EXPECT_EQ(table.HeaderRows, 3);
    // With the last argument false the grid's header is left alone, though the text is still
    // measured with it.
    EXPECT_EQ(grid.headerHeight, -1); // not adjusted
    EXPECT_EQ(table.Values[1][0], -1);
    // Member 2 has a = 3, and the second row is x = 2.
    EXPECT_EQ(table.Values[3][1], 6);
    EXPECT_EQ(table.ParameterTexts[1], QStringList({"a = - 1"}));
    EXPECT_EQ(table.HeaderWidths[1], 63); // "hoogte100"

    f->SliderMode = true; // one graph at the slider's value, whatever GraphCount says
    ComputeValueTable(table, 10, Start(1, 1), TValueTableItem::ForFormula(*f, "x"), &grid, false);
    EXPECT_EQ(table.Cols, 2);
    // The slider's value 7 times x = 2. The same table object is filled again, so nothing of the
    // four earlier columns may remain.
    EXPECT_EQ(table.Values[1][1], 14);
    EXPECT_EQ(table.ParameterTexts[1], QStringList({"a = 7"}));

    // A formula without parameters: two header rows, its name still measured.
    auto g = Formula("sqrt(x)", "g");
    ComputeValueTable(table, 7, Start(-2, 1), TValueTableItem::ForFormula(*g, "x"), &grid, false);
    EXPECT_EQ(table.HeaderRows, 2);
    EXPECT_EQ(table.HeaderWidths[1], 28);
    FormatValueTable(table, Start(-2, 1), &grid, false);
    // x runs -2, -1, 0, 1; the root of a negative number has no value and shows asterisks, without
    // stopping the table.
    EXPECT_EQ(Column(table, 1), QStringList({"****", "****", "0", "1"}));
}

TEST(ValueTableShape, CurveGivesXAndYColumnsPerMember)
{
    tkromme c;
    c.XFormula = Formula("a*t", "", "t");
    c.YFormula = Formula("t^2+a", "", "t");
    // Both formulas have their own `a`, so the curve counts two parameter entries despite the
    // shared name. They are set before CollectParameters gathers them.
    c.XFormula->Parameters->Param(0) = tparam{1, 1, 1, -5, 5};
    c.YFormula->Parameters->Param(0) = tparam{1, 1, 1, -5, 5};
    c.CollectParameters();
    c.SliderMode = false;
    c.GraphCount = 2;
    TValueTable table;
    FakeGrid grid;
    ASSERT_TRUE(ComputeValueTable(table, 8, Start(0, 0.5L), TValueTableItem::ForCurve(c, "x", "y"), &grid, true));
    // One column for t, then an x and a y column for each of the two members.
    EXPECT_EQ(table.Cols, 5);
    EXPECT_EQ(table.HeaderRows, 2); // two parameter entries: (2 + 3) div 2
    EXPECT_EQ(table.DataRows, 5);
    // "x(t)" and "y(t)" take 28 each; the columns of the second member measure 0.
    EXPECT_EQ(table.HeaderWidths, (tintmat{21, 28, 28, 0, 0})); // "0.5" is wider than "x"
    // t = 1: member 0 has a = 1, member 1 has a = 2.
    EXPECT_EQ(table.Values[0][2], 1);
    EXPECT_EQ(table.Values[1][2], 1);
    EXPECT_EQ(table.Values[2][2], 2);
    EXPECT_EQ(table.Values[3][2], 2);
    EXPECT_EQ(table.Values[4][2], 3);

    FormatValueTable(table, Start(0, 0.5L), &grid, true);
    EXPECT_EQ(Column(table, 0), QStringList({"0", "0.5", "1", "1.5", "2"}));
    // Member 0 gives t^2 + 1. Both 1.25 and 3.25 need two decimals, so the whole column keeps
    // them.
    EXPECT_EQ(Column(table, 2), QStringList({"1.00", "1.25", "2.00", "3.25", "5.00"}));

    // In slider mode one member; without parameters one header row.
    c.SliderMode = true;
    ComputeValueTable(table, 8, Start(0, 1), TValueTableItem::ForCurve(c, "x", "y"), &grid, true);
    EXPECT_EQ(table.Cols, 3);
    tkromme plain;
    plain.XFormula = Formula("t", "", "t");
    plain.YFormula = Formula("2*t", "", "t");
    ComputeValueTable(table, 8, Start(0, 1), TValueTableItem::ForCurve(plain, "x", "y"), &grid, true);
    EXPECT_EQ(table.HeaderRows, 1);
    // Without parameters the header takes (0 + 3) div 2 = 1 row, so 8 - 1 - 1 = 6 data rows
    // remain.
    EXPECT_EQ(table.DataRows, 6);
    EXPECT_EQ(table.Values[2][3], 6);
}

TEST(ValueTableShape, ItemsOfTheCurrentGraphDocument)
{
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = "tijd";
    doc->Axes->VertName = "afstand";
    auto hidden = Formula("100*x", "h");
    // Left out of the table of all graphs, yet it keeps its place in the list: the item numbers
    // below count it as 0.
    hidden->Visible = false;
    doc->Add(std::move(hidden));
    auto family = Formula("a*x", "f");
    family->SliderMode = false;
    family->GraphCount = 2;
    family->Parameters->Param(0) = tparam{2, 1, 1, -5, 5}; // a: 2, 3
    doc->Add(std::move(family));
    auto curve = std::make_unique<tkromme>();
    curve->XFormula = Formula("t", "", "t");
    curve->YFormula = Formula("t+1", "", "t");
    curve->CollectParameters();
    doc->Add(std::move(curve));
    doc->Add(Formula("x+1", "g"));
    // The document is handed over and becomes the global current one, so the test sets it back to
    // null at the end.
    ReplaceCurrentGraphDocument(std::move(doc));

    TValueTable table;
    FakeGrid grid;
    // Item -1 stands for all graphs of the document; other numbers pick a single item by its
    // place.
    ASSERT_TRUE(ComputeValueTable(table, 7, Start(1, 1), -1, &grid, true));
    EXPECT_EQ(table.Cols, 4); // two members of f and g; no hidden formula, no curve
    EXPECT_EQ(table.HeaderRows, 3);
    EXPECT_EQ(table.Values[1][0], 2);
    EXPECT_EQ(table.Values[2][0], 3);
    EXPECT_EQ(table.Values[3][0], 2);
    EXPECT_EQ(table.HeaderWidths[0], 28); // "tijd"

    ASSERT_TRUE(ComputeValueTable(table, 7, Start(1, 1), 2, &grid, true));
    EXPECT_EQ(table.Cols, 3);
    // Second row, t = 2: y = t + 1 = 3.
    EXPECT_EQ(table.Values[2][1], 3);
    EXPECT_EQ(table.HeaderWidths[2], 70); // "afstand(t)"
    ASSERT_TRUE(ComputeValueTable(table, 7, Start(1, 1), 0, &grid, true)); // a hidden item shown on its own
    EXPECT_EQ(table.Values[1][0], 100);
    ASSERT_TRUE(ComputeValueTable(table, 7, Start(1, 1), 9, &grid, true));
    // A number past the last item still succeeds, with only the x column.
    EXPECT_EQ(table.Cols, 1);

    // Without a current document there is nothing to compute, and the call returns false instead
    // of an empty table.
    ReplaceCurrentGraphDocument(nullptr);
    EXPECT_FALSE(ComputeValueTable(table, 7, Start(1, 1), -1, &grid, true));
}

TEST(ValueTableGrid, ColumnWidthsFillTheGridOrKeepTheirOwn)
{
    // The own widths 40, 50 and 60 add up to 150, and each gets at least 10 more. At 200 the equal
    // layout would need 215, so the columns get 15 extra each, 195 in all.
    const struct {
        int gridWidth;
        tintmat columns;
    } cases[] = {
        {1000, {70, 70, 70}}, // (60 + 10) * 3 + 5 < 1000: all as wide as the widest
        {200, {55, 65, 75}},  // 30 + 150 < 200: the room left shared out
        {150, {50, 60, 70}},  // no room: each its own
    };
    for (const auto& c : cases) {
        TValueTable table;
        table.Cols = 3;
        table.DataRows = 1;
        table.Values = {{0}, {NoValue}, {NoValue}};
        table.Cells = {{""}, {""}, {""}};
        table.HeaderWidths = {40, 50, 60};
        FakeGrid grid(c.gridWidth);
        FormatValueTable(table, Start(0, 1), &grid, true);
        EXPECT_EQ(table.Widths, (tintmat{40, 50, 60}));
        EXPECT_EQ(grid.columns, c.columns) << c.gridWidth;
    }

    // A real grid takes the columns and the header row's height.
    QTableWidget widget;
    widget.resize(400, 300);
    TTableWidgetGrid grid(&widget);
    auto f = Formula("x/3");
    TValueTable table;
    ComputeValueTable(table, 8, Start(0, 1), TValueTableItem::ForFormula(*f, "x"), &grid, true);
    FormatValueTable(table, Start(0, 1), &grid, true);
    EXPECT_EQ(widget.columnCount(), 2);
    EXPECT_EQ(widget.rowHeight(0), 40);
    // Compared with the table's own figure, since the real text width depends on the font.
    EXPECT_EQ(widget.columnWidth(1), table.ColumnWidths[1]);
    EXPECT_GT(table.Widths[1], 0);
}

TEST(ValueTableStarts, ClearingAndFunctionTemplates)
{
    // Some texts and values are filled beforehand, for the table and for the curve table, so that
    // clearing has something to undo.
    TableStartText = "2,5";
    CurveTableStepText = "1";
    TableStepValue = 3;
    CurveTableStartValue = 0;
    ClearValueTableStarts();
    EXPECT_TRUE(TableStartText.isEmpty() && TableStepText.isEmpty());
    EXPECT_TRUE(CurveTableStartText.isEmpty() && CurveTableStepText.isEmpty());
    // The direct comparison works because NoValue is an ordinary number; a NaN would never equal
    // itself.
    EXPECT_EQ(TableStartValue, NoValue);
    EXPECT_EQ(TableStepValue, NoValue);
    EXPECT_EQ(CurveTableStartValue, NoValue);
    EXPECT_EQ(CurveTableStepValue, NoValue);

    QComboBox box;
    // An old entry must disappear: the count below is 19, not 20.
    box.addItem("oud");
    FillFunctionTemplates(&box);
    ASSERT_EQ(box.count(), 19);
    QStringList texts;
    QList<int> separators;
    for (int i = 0; i < box.count(); ++i) {
        texts << box.itemText(i);
        separators << box.itemData(i).toInt();
    }
    EXPECT_EQ(texts, QStringList({"abs(   )", "arccos(  )", "arcsin(  )", "arctan(  )", "area( ; ; ; )", "bin( ; )",
                         "bl(  )", "cosh(  )", "fac(   )", "grad( ; ;  )", "if(  ;  ;  )", "int(  )", "max( ; ; )",
                         "min( ; ; )", "norm( ; ; )", "rat(  )", "sgn(  )", "sinh(  )", "tanh(  )"}));
    // Each item's data holds the number of semicolons in its template, for example 3 for "area( ;
    // ; ; )".
    EXPECT_EQ(separators, QList<int>({0, 0, 0, 0, 3, 1, 0, 0, 0, 2, 2, 0, 2, 2, 2, 0, 0, 0, 0}));
    // No template is chosen, so the box shows its placeholder; an editable box shows the same word
    // in its edit line.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.placeholderText(), "Functies");
    EXPECT_EQ(box.toolTip(), "Functies");
    QComboBox editable;
    editable.setEditable(true);
    FillFunctionTemplates(&editable);
    EXPECT_EQ(editable.currentText(), "Functies");
}

} // namespace
