// Table conversions and trend lines: the rows they give, the fitted coefficients
// against values computed independently (exact rational arithmetic, or the
// logarithms of the data taken to 40 digits), the formula texts and what the
// compiled formulas evaluate to.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "graphwindow/convert.h"
#include "graphwindow/fit.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "tests/plotting/graphdoc_support.h"

namespace {

using Points = std::initializer_list<std::pair<Extended, Extended>>;
// Marks an empty cell in the input and a row without value in the expected output. It is an
// ordinary number, not a NaN, so comparing with == finds it.
constexpr Extended N = NoValue;

// Reads the rows back from a real table function instead of building them by hand. The table is a
// temporary that is gone when the return statement ends; callers keep only the rows.
TTableRows Rows(Points points)
{
    return ReadTableRows(*Table(QStringLiteral("T"), points));
}

std::unique_ptr<tfunctielijst> Document()
{
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = QStringLiteral("x");
    doc->Axes->VertName = QStringLiteral("y");
    return doc;
}

// An undefined result comes back as NoValue whatever number EvaluateFunction returned, so one
// comparison covers both the value and whether there is one.
Extended At(const tfunctie& f, Extended x, bool* definedOut = nullptr)
{
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    if (definedOut)
        *definedOut = defined;
    return defined ? y : NoValue;
}

void ExpectRelative(Extended expected, Extended actual, Extended tolerance, const char* what)
{
    // The tolerance is relative above 1 and absolute below it. For an expected 2572374.9 and 1e-12
    // about 2.6e-6 is allowed; for an expected 0 the floor of 1 leaves the tolerance itself, where
    // a purely relative test would demand exactly 0.
    EXPECT_LE(std::fabs(actual - expected), tolerance * std::max<Extended>(1, std::fabs(expected)))
        << what << ": expected " << static_cast<double>(expected) << ", got " << static_cast<double>(actual);
}

} // namespace

// ---- conversions ----

struct ConversionCase {
    const char* name;
    TConversion conversion;
    // An initializer_list does not own its elements. It stays valid because the cases are
    // brace-initialised as aggregates, which keeps the backing arrays alive as long as the cases;
    // a constructor taking Points would leave it dangling.
    Points in;
    std::vector<std::pair<Extended, Extended>> out; // empty: "Tabel is niet geschikt"
};

// X values pass through unchanged. A row that gets no value is kept with the empty mark between
// good rows, but dropped at either end. An increase stands at the right-hand x of its pair:
// (1,1),(2,4) gives 3 at x = 2, so the first row never has one.
TEST(TableConversion, RowsOfEveryConversion)
{
    const Extended e = std::exp(1.0L);
    const ConversionCase cases[] = {
        {"1/y, a row with y = 0 keeps its x without value", TConversion::Reciprocal, {{1, 2}, {2, 0}, {3, 4}},
            {{1, 0.5L}, {2, N}, {3, 0.25L}}},
        {"1/y^2", TConversion::ReciprocalSquare, {{1, 2}, {2, -0.5L}, {3, 0}, {4, 1}},
            {{1, 0.25L}, {2, 4}, {3, N}, {4, 1}}},
        {"e^y; a value beyond the empty mark has none", TConversion::Exponential, {{0, 0}, {1, 1}, {2, 300}, {3, 2}},
            {{0, 1}, {1, e}, {2, N}, {3, e * e}}},
        {"ln y: trailing rows whose y is not positive go", TConversion::Logarithm, {{1, 1}, {2, e}, {3, -1}, {4, -2}},
            {{1, 0}, {2, 1}}},
        {"ln y: leading rows without value go", TConversion::Logarithm, {{1, 0}, {2, 1}, {3, e}},
            {{2, 0}, {3, 1}}},
        {"increases", TConversion::Increases, {{1, 1}, {2, 4}, {3, 9}, {4, 16}}, {{2, 3}, {3, 5}, {4, 7}}},
        {"increases skip rows next to an empty cell", TConversion::Increases, {{1, 1}, {2, N}, {3, 9}, {4, 16}, {5, 20}},
            {{4, 7}, {5, 4}}},
        {"one row left is not a table", TConversion::Logarithm, {{1, 5}, {2, -1}, {3, 0}}, {}},
        {"increases of two rows give one", TConversion::Increases, {{1, 1}, {2, 4}}, {}},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = ConvertTableRows(Rows(c.in), c.conversion);
        // No value comes back when fewer than two rows are left: of (1,5),(2,-1),(3,0) only x = 1
        // has a logarithm. The loop must go on here, since there are no rows to compare.
        if (c.out.empty()) {
            EXPECT_FALSE(rows.has_value());
            continue;
        }
        ASSERT_TRUE(rows.has_value());
        ASSERT_EQ(rows->size(), c.out.size());
        for (std::size_t i = 0; i < c.out.size(); ++i) {
            EXPECT_EQ((*rows)[i].X, c.out[i].first);
            if (c.out[i].second == N)
                EXPECT_EQ((*rows)[i].Y, N);
            else
                ExpectRelative(c.out[i].second, (*rows)[i].Y, 1e-15L, "y");
        }
    }
}

TEST(TableConversion, NewTableKeepsTextsFlagsAndEvaluates)
{
    TDialogScript dialogs;
    auto doc = Document();
    tfunctie* source = doc->Add(Table(QStringLiteral("A"), {{1, 2}, {2, 0}, {3, 4}}));
    // The two flags get opposite values, so a copy that mixes them up is noticed.
    source->PointsOnly = true;
    source->PointsShown = false;
    auto converted = ConvertTable(*source, TConversion::Reciprocal, *doc);
    ASSERT_TRUE(converted);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(IsTableFunction(*converted));
    EXPECT_EQ(converted->Name, QStringLiteral("B"));
    EXPECT_TRUE(converted->PointsOnly);
    EXPECT_FALSE(converted->PointsShown);
    const TTableRows rows = ReadTableRows(*converted);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].XText, QStringLiteral("1"));
    EXPECT_EQ(rows[0].YText, QStringLiteral("0.5"));
    EXPECT_EQ(rows[1].YText, QStringLiteral("*"));
    EXPECT_EQ(rows[2].YText, QStringLiteral("0.25"));
    // Constants: x1, y1, x2, y2, x3, y3 in slots 1..6, the end mark in slot 7.
    ASSERT_EQ(converted->Compiled.ConstantCount, 7);
    EXPECT_EQ(converted->Compiled.Constants[5], 3);
    EXPECT_EQ(converted->Compiled.Constants[6], 0.25L);
    // Slots are numbered from 1, so with a ConstantCount of 7 this is the last constant and not
    // one past the end.
    EXPECT_EQ(converted->Compiled.Constants[7], NoValue);
    EXPECT_EQ(At(*converted, 1), 0.5L);
    EXPECT_EQ(At(*converted, 3), 0.25L);

    tfunctie* added = AddNamedItem(*doc, std::move(converted), QStringLiteral("Omgekeerd"));
    EXPECT_EQ(doc->Count(), 2);
    EXPECT_EQ(added->Name, QStringLiteral("Omgekeerd"));
    EXPECT_TRUE(FormulaNameTaken(*doc, QStringLiteral("omgekeerd")));
    // Names are compared without regard to case. The third argument leaves one item out of the
    // search, so an item does not clash with its own name.
    EXPECT_FALSE(FormulaNameTaken(*doc, QStringLiteral("omgekeerd"), added));
    EXPECT_EQ(NameTakenMessage(QStringLiteral("A")), QStringLiteral("Naam A bestaat al. Kies andere naam"));
}

TEST(TableConversion, UnsuitableTableWarns)
{
    TDialogScript dialogs;
    auto doc = Document();
    tfunctie* source = doc->Add(Table(QStringLiteral("A"), {{1, -1}, {2, -2}}));
    // Neither y has a logarithm, so no rows remain. ConvertTable then returns null and shows the
    // warning itself; a caller need not add one.
    EXPECT_FALSE(ConvertTable(*source, TConversion::Logarithm, *doc));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Tabel is niet geschikt"));
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Waarschuwing"));
}

// ---- fits ----

struct FitCase {
    const char* name;
    TFitKind kind;
    Points points;
    // The meaning of the places depends on the kind: slope and intercept for a line, c0, c1, c2 in
    // rising powers for a parabola, A and G of A * G^x for an exponential, and c of c/x for a
    // hyperbola. Places a kind does not use must be 0.
    std::array<Extended, 3> expected;
    Extended tolerance;
};

// The scattered line by hand: the means are 2.5 and 2.75, the sum of products of the deviations is
// 5.5 and that of the squared x deviations 5, so a = 5.5 / 5 = 1.1 and b = 2.75 - 1.1 * 2.5 = 0.
TEST(TrendLines, CoefficientsMatchIndependentValues)
{
    const FitCase cases[] = {
        {"line through (1,2),(2,4),(3,6)", TFitKind::Line, {{1, 2}, {2, 4}, {3, 6}}, {2, 0, 0}, 1e-17L},
        {"two points give the line through them", TFitKind::Line, {{0, 1}, {1, 3}}, {2, 1, 0}, 1e-17L},
        {"scattered points: a = 11/10, b = 0", TFitKind::Line, {{1, 1}, {2, 3}, {3, 2}, {4, 5}}, {1.1L, 0, 0}, 1e-17L},
        {"points with equal y: the horizontal least-squares line", TFitKind::Line, {{1, 3}, {2, 3}, {4, 3}},
            {0, 3, 0}, 1e-17L},
        {"rows with an empty cell are skipped", TFitKind::Line, {{0, 1}, {N, 7}, {5, N}, {1, 3}}, {2, 1, 0}, 1e-17L},
        // c0, c1, c2 of the normal equations solved in rationals.
        {"parabola", TFitKind::Parabola, {{0, 1}, {1, 0.5L}, {2, 2}, {3, 4.5L}, {4, 9}},
            {34 / 35.0L, -8 / 7.0L, 11 / 14.0L}, 1e-15L},
        {"parabola over years keeps its digits", TFitKind::Parabola,
            {{2000, 3}, {2001, 5}, {2002, 4}, {2003, 8}, {2004, 12}}, {2572374.9142857143L, -2571.9L, 9 / 14.0L},
            1e-12L},
        {"exponential (1,2),(2,4),(3,8): A = 1, G = 2", TFitKind::Exponential, {{1, 2}, {2, 4}, {3, 8}}, {1, 2, 0},
            1e-15L},
        {"exponential of measured values", TFitKind::Exponential, {{0, 1.1L}, {1, 1.9L}, {2, 4.2L}, {3, 7.8L}},
            {1.057748281690506887L, 1.948319351798912489L, 0}, 1e-15L},
        {"exponential skips the points with y <= 0", TFitKind::Exponential, {{0, 3}, {1, -1}, {2, 0}, {3, 3}},
            {3, 1, 0}, 1e-15L},
        {"hyperbola (1,6),(2,3),(3,2): c = 6", TFitKind::Hyperbola, {{1, 6}, {2, 3}, {3, 2}}, {6, 0, 0}, 1e-17L},
        // c = sum(y/x) / sum(1/x^2) in rationals.
        {"hyperbola of measured values, a point at x = 0 unusable", TFitKind::Hyperbola,
            {{1, 5}, {2, 3.5L}, {4, 1.2L}, {-1, -7}, {0, 4}}, {253102299058221875.0L / 41658296553177088.0L, 0, 0},
            1e-15L},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TFitResult fit = FitRows(Rows(c.points), c.kind);
        ASSERT_TRUE(fit.Ok);
        // Ok alone is not enough: none of these sets may raise the separate Inaccurate flag, not
        // even the years around 2000, whose large terms nearly cancel.
        EXPECT_FALSE(fit.Inaccurate);
        for (int i = 0; i < 3; ++i)
            ExpectRelative(c.expected[static_cast<std::size_t>(i)], fit.C[static_cast<std::size_t>(i)], c.tolerance,
                "coefficient");
    }
}

// What counts is the number of different x values among the usable points: two for a line, three
// for a parabola. The x of 0.1 is chosen with care, as it has no exact binary form: rounding in
// the sums can leave a tiny spread, which must not pass for a real one.
TEST(TrendLines, RefusedWithoutEnoughSpread)
{
    struct Case {
        const char* name;
        TFitKind kind;
        Points points;
    } cases[] = {
        {"one point", TFitKind::Line, {{1, 1}}},
        {"all points at one x", TFitKind::Line, {{0.1L, 1}, {0.1L, 2}, {0.1L, 5}}},
        {"parabola through two x values", TFitKind::Parabola, {{1, 1}, {1, 2}, {2, 3}, {2, 5}}},
        {"parabola of two points", TFitKind::Parabola, {{1, 1}, {2, 3}}},
        {"exponential with one positive y", TFitKind::Exponential, {{1, 1}, {2, -3}, {3, 0}}},
        {"hyperbola with one usable point", TFitKind::Hyperbola, {{0, 1}, {2, 3}}},
        {"only empty cells", TFitKind::Line, {{N, 1}, {2, N}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(FitRows(Rows(c.points), c.kind).Ok);
    }

    TDialogScript dialogs;
    auto doc = Document();
    tfunctie* table = doc->Add(Table(QStringLiteral("A"), {{1, 1}}));
    // FitRows reports a refusal through Ok; FitTable turns it into a null result and one warning.
    EXPECT_FALSE(FitTable(*table, TFitKind::Line, *doc, false));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Niet genoeg waarnemingen\nFit niet mogelijk"));
}

// Terms with coefficient 0 are left out, a coefficient 1 is written, and a minus sign becomes the
// operator between terms. The texts also demand that rounding noise of the fit stays out of sight:
// (0,1),(1,0),(2,1),(3,4) must give 1, - 2 and + 1, which is (x - 1)^2 and so 9 at x = 4.
TEST(TrendLines, FormulaTextsAndValues)
{
    struct Case {
        const char* name;
        TFitKind kind;
        Points points;
        const char* text;
        std::vector<std::pair<Extended, Extended>> values; // of the compiled formula
    } cases[] = {
        {"no intercept part for b = 0", TFitKind::Line, {{1, 2}, {2, 4}, {3, 6}}, "y = 2 x", {{5, 10}}},
        {"positive intercept", TFitKind::Line, {{0, 1}, {1, 3}}, "y = 2 x + 1", {{2, 5}}},
        {"negative slope and intercept", TFitKind::Line, {{0, -1}, {1, -3}}, "y = - 2 x - 1", {{2, -5}}},
        {"horizontal line", TFitKind::Line, {{1, 3}, {2, 3}, {4, 3}}, "y = 3", {{10, 3}}},
        {"parabola with all terms", TFitKind::Parabola, {{0, 1}, {1, 0}, {2, 1}, {3, 4}},
            "y = 1 x ^(2) - 2 x + 1", {{4, 9}, {-1, 4}}},
        {"parabola without linear term", TFitKind::Parabola, {{-1, 3}, {0, 2}, {1, 3}}, "y = 1 x ^(2) + 2",
            {{2, 6}}},
        {"exponential", TFitKind::Exponential, {{1, 2}, {2, 4}, {3, 8}}, "y = 1 * 2 ^(x)", {{5, 32}, {0, 1}}},
        {"hyperbola", TFitKind::Hyperbola, {{1, 6}, {2, 3}, {3, 2}}, "y= ((6 ) / ( x))", {{4, 1.5L}}},
    };
    TDialogScript dialogs;
    auto doc = Document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is not added to the document, so the name A stays free there and the fitted
        // formula gets it in each case.
        auto table = Table(QStringLiteral("A"), c.points);
        auto f = FitTable(*table, c.kind, *doc, true);
        ASSERT_TRUE(f);
        // The compiler's text of the tree, blanks collapsed.
        EXPECT_EQ(f->GetFormulaText().value_or(QString()).simplified().toStdString(), c.text);
        EXPECT_EQ(f->Name, QStringLiteral("A"));
        EXPECT_TRUE(f->Correct);
        for (const auto& [x, y] : c.values)
            ExpectRelative(y, At(*f, x), 1e-15L, "value");
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}
