/*
 * Draws formulas and parametric curves into small images and reads the pixels back to check where
 * the plotting code put them. Compiled turns text into a tfunctie with code, Picture holds the
 * canvas, and Column and Row work out the pixel at which a world point must appear under the fixed
 * numbers of ViewMapping. Two program-wide counters serve the cost checks: a replaced operator new
 * counts allocations, and the fixture Counted registers a callback that counts evaluations. Both
 * counters must be set to zero right before the plot that is measured. The last test plots through
 * the mapping that the axes drawing hands back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/kromme.h"
#include "plotting/plotfunction.h"
#include "plotting/textbox.h"

// Allocations while counting is on: plotting must allocate nothing per sample.
namespace {
// Atomic because operator new can be entered from any thread. The flag is on only around a
// measured plot, so allocations made elsewhere stay out of the count.
std::atomic<bool> CountAllocations{false};
std::atomic<long> Allocations{0};
} // namespace

// Replaces the global operator new for the whole test program, so allocations made inside the
// plotting code are seen too. Memory taken straight from malloc does not pass here and is not
// counted.
void* operator new(std::size_t size)
{
    if (CountAllocations)
        ++Allocations;
    // malloc(0) may return null, which would be mistaken for a lack of memory, while operator new
    // must give a real pointer for size 0. Hence the request for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The compiler may choose this sized form instead of the plain one. Both have to release with
// free, because the memory came from malloc.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// ViewMapping, Column and Row have the matching 40 and 200 written out, so another size here means
// changing those numbers as well.
constexpr int W = 400, H = 400;
const QRgb White = qRgb(255, 255, 255);

// A 400 x 400 view of -5..5 by -5..5: 40 pixels a unit, origin at (200, 200).
TAxesMapping ViewMapping()
{
    // YScale is negative because pixel rows count downwards: y = 5 gives row 0, and y = -5 gives
    // row 400, just below the last row.
    TAxesMapping m;
    m.XScale = 40;
    m.YScale = -40;
    m.XOffset = 200;
    m.YOffset = 200;
    return m;
}

QRgb Rgb(TColor c)
{
    return ColorFromTColor(c).rgb();
}

std::unique_ptr<t_assen> XYAxes()
{
    auto axes = t_assen::Create();
    axes->HorzName = "x";
    axes->VertName = "y";
    return axes;
}

// Parses first and compiles second, with `horz` as the name of the running variable: "x" for
// functions, "t" for the two formulas of a curve. The checks are EXPECT and not ASSERT because an
// ASSERT cannot be used in a function that returns a value, so a bad formula is reported and the
// caller carries on.
std::unique_ptr<tfunctie> Compiled(const QString& text, const QString& horz = "x")
{
    auto f = tfunctie::CreateFromText(text);
    auto axes = XYAxes();
    axes->HorzName = horz;
    EXPECT_TRUE(ParseFormula(*f, horz, "", "", "y", true, false, true, false)) << text.toStdString();
    CompileFunction(*f, *axes, false);
    EXPECT_TRUE(f->Compiled.HasCode()) << text.toStdString();
    return f;
}

struct Picture {
    QImage image{W, H, QImage::Format_RGB32};
    Picture() { image.fill(Qt::white); }

    // The view stays -5..5 whatever is passed; fromX and toX only narrow the stretch that is
    // drawn, and left and bottom are the margins in pixels.
    void Plot(const tfunctie& f, TColor colour = clBlue, Extended fromX = -5, Extended toX = 5, int left = 0,
        int bottom = 0)
    {
        // The painter lives only inside this method, so it has finished with the image before a
        // test reads pixels.
        QPainter p(&image);
        PlotFunction(f, W, H, left, bottom, p, -5, 5, -5, 5, ViewMapping(), false, false, colour, fromX, toX);
    }
    // Kept for looking at when PLOTMIRA_PICTURES names a folder.
    void Save(const char* name) const
    {
        const QByteArray dir = qgetenv("PLOTMIRA_PICTURES");
        if (!dir.isEmpty())
            image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    }
    // A point outside the image gives false instead of an invalid read, which lets Near probe
    // around a point at the border.
    bool Is(int x, int y, QRgb c) const { return x >= 0 && y >= 0 && x < W && y < H && image.pixel(x, y) == c; }
    // The colour within `r` pixels of (x, y).
    bool Near(int x, int y, QRgb c, int r = 1) const
    {
        // Searches a square of 2r + 1 pixels a side, nine pixels for the default r = 1, to allow
        // for rounding on steep stretches.
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (Is(x + dx, y + dy, c))
                    return true;
        return false;
    }
    // Both ends of the ranges are included and must lie inside the image, as pixel() is called
    // without a check. Rows run downwards, so the higher y comes first: Row(2) = 120 to Row(-2) =
    // 280.
    int Count(QRgb c, int x0 = 0, int x1 = W - 1, int y0 = 0, int y1 = H - 1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += image.pixel(x, y) == c;
        return n;
    }
};

// The column that ViewMapping gives for x, for example 40 * 1.5 + 200 = 260. Tests that change the
// mapping cannot use it.
int Column(Extended x)
{
    return RoundToPixel(40 * x + 200);
}
int Row(Extended y)
{
    return RoundToPixel(-40 * y + 200);
}

// Counts evaluations: a formula calling the defined function "[n]" that counts and
// gives its argument.
long Evaluations = 0;
Extended Counting(bool& defined, tfunctie*, Extended x)
{
    ++Evaluations;
    defined = true;
    return x;
}

// The name table is shared by the whole program, so "n" is added before each test and removed
// after it. Formulas that use [n] must be compiled in the test body, when the name is already
// known.
class Counted : public ::testing::Test {
protected:
    void SetUp() override
    {
        FunctionNameTable().Invoegen(TFunDesc::CreateCallback("n", nullptr, &Counting, 1, DefinedFunctionCode));
    }
    void TearDown() override { FunctionNameTable().VerwijderFunctie("n"); }
};

// Checks both ways: the points of the parabola are blue, and the blue pixels are near the
// parabola. The first check alone would also pass on an image that is blue all over.
TEST(PlotFunction, ParabolaLiesOnItsMappedPixelsAndNowhereElse)
{
    const auto f = Compiled("x^2");
    Picture pic;
    pic.Plot(*f);
    const QRgb blue = Rgb(clBlue);
    // Stops at 2.2 because 2.2^2 = 4.84 still fits under the top of the view at y = 5.
    for (Extended x = -2.2L; x <= 2.2L; x += 0.05L)
        EXPECT_TRUE(pic.Is(Column(x), Row(x * x), blue)) << double(x);
    EXPECT_TRUE(pic.Is(200, 200, blue)); // the turn at 0 is joined
    // Every blue pixel is within a pixel of the parabola.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pic.image.pixel(x, y) == blue) {
                // Turns the column back into x and allows for the slope, since a shift of one
                // column moves the curve |2x| rows. Column 280 gives x = 2, curve row 40 and slope
                // 5, so a blue pixel may be 6 rows off.
                const Extended wx = (x - 200) / 40.0L;
                const Extended rowOfCurve = -40 * wx * wx + 200;
                const Extended slope = std::fabs(2 * wx) + 1;
                ASSERT_LE(std::fabs(y - rowOfCurve), slope + 1) << x << "," << y;
            }
}

TEST(PlotFunction, PoleOfOneOverXBreaksTheLineAndMarksTheAsymptote)
{
    const auto f = Compiled("1/x");
    Picture pic;
    pic.Plot(*f);
    pic.Save("one_over_x");
    const QRgb blue = Rgb(clBlue), red = qRgb(255, 0, 0);
    for (Extended x : {-4.0L, -1.0L, -0.3L, 0.3L, 1.0L, 4.0L})
        EXPECT_TRUE(pic.Near(Column(x), Row(1 / x), blue)) << double(x);
    // No line joins the branches: near x = 0 the rows of |y| < 2 stay free of the graph.
    EXPECT_EQ(pic.Count(blue, 190, 210, Row(2), Row(-2)), 0);
    // A red dashed line at the pole: strokes of 10 rows every 20.
    int column = -1;
    // Looks in row 5, which falls inside the first stroke of the dashes, and keeps the last red
    // column found.
    for (int x = 195; x <= 205; ++x)
        if (pic.Is(x, 5, red))
            column = x;
    // Must stop here when no red was found, as column -1 would make the checks below meaningless.
    ASSERT_NE(column, -1);
    EXPECT_NEAR(column, 200, 1);
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(pic.Is(column, y, red), y % 20 < 10) << y;
}

TEST(PlotFunction, DomainFromXAndTheStartOfSqrt)
{
    auto f = Compiled("x+1");
    f->DomainFrom = 0;
    f->DomainTo = 2;
    const QRgb blue = Rgb(clBlue);
    Picture pic;
    pic.Plot(*f);
    // Column(0) is 200 and Column(2) is 280, so columns 0 to 198 and 282 onwards must be free of
    // blue. One column on either side is left as leeway.
    EXPECT_EQ(pic.Count(blue, 0, Column(0) - 2), 0);
    EXPECT_EQ(pic.Count(blue, Column(2) + 2, W - 1), 0);
    EXPECT_TRUE(pic.Is(Column(0.5L), Row(1.5L), blue));
    Picture limited;
    // The domain 0..2 and the plotted range 1..5 both apply, so the graph begins at x = 1, column
    // 240, although the formula is defined further left.
    limited.Plot(*f, clBlue, 1, 5);
    EXPECT_EQ(limited.Count(blue, 0, Column(1) - 2), 0);
    EXPECT_TRUE(limited.Is(Column(1.5L), Row(2.5L), blue));

    // sqrt starts at its domain edge.
    const auto s = Compiled("sqrt(x)");
    Picture root;
    root.Plot(*s);
    EXPECT_TRUE(root.Near(200, 200, blue));
    EXPECT_EQ(root.Count(blue, 0, 197), 0);
}

TEST(PlotFunction, FamilyOfFiveMembersInTheirColours)
{
    // The term 0x keeps x in the formula but adds nothing, so each member is a horizontal line in
    // one row. Member m has a = -2 + m, which puts the five lines at rows 280, 240, 200, 160 and
    // 120.
    auto f = Compiled("a+0x");
    f->SliderMode = false;
    f->GraphCount = 5;
    f->Parameters->Param(0).FamilyValue = -2;
    f->Parameters->Param(0).FamilyStep = 1;
    Picture pic;
    {
        // The extra braces end the painter before the pixels are read.
        QPainter p(&pic.image);
        PlotFunctionGraphs(*f, W, H, 0, 0, p, -5, 5, -5, 5, ViewMapping(), false, false,
            [](int m) { return CurveColours[m + 1]; });
    }
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(pic.Is(100, Row(m - 2), Rgb(CurveColours[m + 1])));
        EXPECT_TRUE(pic.Is(300, Row(m - 2), Rgb(CurveColours[m + 1])));
    }
    // Row 100 lies 20 rows above the highest member, so white here shows that nothing was drawn
    // beyond the five.
    EXPECT_TRUE(pic.Is(100, Row(2.5L), White));

    // Slider mode: one graph at the slider's value.
    f->SliderMode = true;
    f->Parameters->Param(0).SliderBegin = 3;
    Picture slider;
    {
        QPainter p(&slider.image);
        PlotFunctionGraphs(*f, W, H, 0, 0, p, -5, 5, -5, 5, ViewMapping(), false, false,
            [](int) { return clRed; });
    }
    EXPECT_TRUE(slider.Is(100, Row(3), Rgb(clRed)));
    // The red in row 80 equals all the red in the image, so no other member was drawn although
    // GraphCount is still 5.
    EXPECT_EQ(slider.Count(Rgb(clRed)), slider.Count(Rgb(clRed), 0, W - 1, Row(3), Row(3)));
}

TEST(PlotFunction, CircularCallsDrawNothing)
{
    auto f = tfunctie::CreateFromText("[g](x)+1");
    auto g = tfunctie::CreateFromText("[f](x)");
    f->SetName("f");
    g->SetName("g");
    // Both names must be set before this call, because each formula refers to the other by name.
    // The check on HasCode that follows makes sure that an empty picture comes from the circular
    // call and not from a formula without code.
    RegisterFunctionNames({f.get(), g.get()}, *XYAxes());
    ASSERT_TRUE(f->Compiled.HasCode());
    Picture pic;
    pic.Plot(*f);
    pic.Plot(*g);
    // Counting white instead of the absence of blue also catches a stray asymptote or any other
    // mark.
    EXPECT_EQ(pic.Count(White), W * H);
    // The names live in a shared table, so they have to go before f and g are destroyed.
    UnregisterAllFunctions();
}

TEST(PlotFunction, PointStyleSetsPixelsOnly)
{
    auto f = Compiled("20x");
    const QRgb blue = Rgb(clBlue);
    Picture lines;
    lines.Plot(*f);
    f->PlotStyle = 1;
    Picture points;
    points.Plot(*f);
    // The steep line is unbroken; its samples, 0.24 pixel apart, leave gaps of rows.
    const int rows = Row(-2) - Row(2) + 1;
    // Each row counts once, however many blue pixels it has. The formula climbs 20 rows a column,
    // so samples 0.24 pixel apart are about 4.8 rows apart and hit some 33 of the 161 rows,
    // between the bounds of 20 and 80.
    int lineRows = 0, pointRows = 0;
    for (int y = Row(2); y <= Row(-2); ++y) {
        lineRows += lines.Count(blue, 0, W - 1, y, y) > 0;
        pointRows += points.Count(blue, 0, W - 1, y, y) > 0;
    }
    EXPECT_EQ(lineRows, rows);
    EXPECT_LT(pointRows, rows / 2);
    EXPECT_GT(pointRows, rows / 8);
}

// The random and binary styles and the whole-number dots, their values computed a
// block at a time: every point lies on the graph, none where the formula is undefined,
// and the points reach across the whole range (no block lost at either end).
TEST(PlotFunction, RandomBinaryAndWholeNumberPointsLieOnTheGraph)
{
    const QRgb blue = Rgb(clBlue);
    const struct {
        const char* formula;
        int style;
        bool whole;
        Extended from; // left of this the formula is undefined
    } cases[] = {
        {"x^2/4-3", 2, false, -5},
        {"x^2/4-3", 3, false, -5},
        {"sqrt(x)*2-3", 2, false, 0},
        {"sqrt(x)*2-3", 3, false, 0},
        {"x^2/4-3", 0, true, -5},
        {"sqrt(x)*2-3", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.formula) + " style " + std::to_string(c.style) + (c.whole ? " whole" : ""));
        auto f = Compiled(c.formula);
        f->PlotStyle = c.style;
        f->WholeNumbers = c.whole;
        Picture pic;
        pic.Plot(*f);
        // The expected value is chosen by `from`: 0 means the square root, anything else the
        // parabola. A further formula in the table needs its own branch here.
        const auto y = [&](Extended x) { return c.from == 0 ? std::sqrt(x) * 2 - 3 : x * x / 4 - 3; };
        if (c.whole) {
            // A dot of radius 4 around each defined whole number, its centre blue.
            for (int k = -4; k <= 4; ++k)
                EXPECT_EQ(pic.Is(Column(k), Row(y(k)), blue), k >= c.from) << k;
            // The dots are several pixels wide, so the checks below, meant for points of a single
            // pixel, do not fit them.
            continue;
        }
        // Bit n of `bands` is set when a point was found in columns 40n to 40n + 39, which splits
        // the width into ten parts.
        int bands = 0, off = 0;
        for (int x = 0; x < W; ++x) {
            const Extended wx = (x - 200) / 40.0L;
            const int column = pic.Count(blue, x, x, 0, H - 1);
            if (column == 0)
                continue;
            bands |= 1 << (x / 40);
            // A point's pixel lies within a pixel of the graph at its column.
            for (int r = 0; r < H; ++r)
                if (pic.Is(x, r, blue)) {
                    // A column covers half a pixel, 0.0125, to either side of its x, so the
                    // graph's lowest and highest value over that width bound the rows. For the
                    // square root at column 220 this gives rows 263 and 264, and with one row of
                    // leeway 262 to 265 are accepted. The maximum with c.from keeps the left end
                    // out of the undefined part.
                    const Extended lo = std::min(y(std::max(wx - 0.0125L, c.from)), y(wx + 0.0125L));
                    const Extended hi = std::max(y(std::max(wx - 0.0125L, c.from)), y(wx + 0.0125L));
                    off += !(Row(hi) - 1 <= r && r <= Row(lo) + 1);
                }
            EXPECT_GE(wx, c.from - 0.025L) << "a point where the formula is undefined";
        }
        EXPECT_EQ(off, 0);
        // Drops the bands left of the domain. From -5 gives first = 0 and all ten bits; from 0
        // gives 201 / 40 = 5, so bits 5 to 9 remain, the value 992.
        const int first = static_cast<int>((Column(c.from) + 1) / 40);
        EXPECT_EQ(bands, ((1 << 10) - 1) & ~((1 << first) - 1)) << "every tenth of the defined range has points";
    }
}

TEST(PlotFunction, PaintersStateComesBackAndTheMarginsClip)
{
    const auto f = Compiled("x");
    Picture pic;
    QPainter p(&pic.image);
    // A colour and width unlike those of the plot, so that a pen which was not restored shows up.
    p.setPen(QPen(Qt::green, 3));
    PlotFunction(*f, W, H, 100, 50, p, -5, 5, -5, 5, ViewMapping(), false, false, clBlue, -5, 5);
    EXPECT_FALSE(p.hasClipping());
    EXPECT_EQ(p.pen().color(), QColor(Qt::green));
    EXPECT_EQ(p.pen().width(), 3);
    p.end();
    const QRgb blue = Rgb(clBlue);
    // Without clipping the line y = x would run on through the left margin of 100 and the bottom
    // margin of 50, for example at column 40, row 360.
    EXPECT_EQ(pic.Count(blue, 0, 98), 0);             // left of the margin
    EXPECT_EQ(pic.Count(blue, 0, W - 1, 351, H - 1), 0); // in the bottom margin
    EXPECT_GT(pic.Count(blue, 102, W - 1, 0, 348), 0);
}

TEST(PlotFunction, TablesMarkTheirPointsAndJoinThem)
{
    auto t = tfunctie::CreateEmpty();
    t->Tree = std::make_unique<teditnode>(enTable, QString());
    t->Compiled.Code = TCompiledCode::TableFunctionCode();
    // Pairs of x and y: (-3, -1), (-1, 2), (1, 0) and (3, 9).
    const Extended points[] = {-3, -1, -1, 2, 1, 0, 3, 9}; // the last point lies above the view
    t->Compiled.Constants = {0};
    // The points start at index 1, behind a leading 0, and NoValue follows the last one. That
    // makes ten entries against a ConstantCount of 9.
    for (Extended v : points)
        t->Compiled.Constants.push_back(v);
    t->Compiled.Constants.push_back(NoValue);
    t->Compiled.ConstantCount = 9;
    // The table is put together by hand, so first make sure that the program recognises it as one.
    ASSERT_TRUE(IsTableFunction(*t));
    t->PointsShown = true;
    const QRgb blue = Rgb(clBlue);

    Picture pic;
    {
        QPainter p(&pic.image);
        p.setBrush(Qt::blue);
        PlotFunction(*t, W, H, 0, 0, p, -5, 5, -5, 5, ViewMapping(), false, false, clBlue, -5, 5);
    }
    // Leaves out the fourth point, whose row of -160 is outside the image. Two columns right of
    // the centre the joining line has already moved to another row, so blue there comes from the
    // marker.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pic.Is(Column(points[2 * i]) + 2, Row(points[2 * i + 1]), blue)) << i; // a marker, not a line
    EXPECT_TRUE(pic.Is(Column(-2), Row(0.5L), blue));   // the segment between the first two points
    EXPECT_TRUE(pic.Is(Column(0), Row(1), blue));

    t->PointsOnly = true;
    Picture only;
    {
        QPainter p(&only.image);
        PlotFunction(*t, W, H, 0, 0, p, -5, 5, -5, 5, ViewMapping(), false, false, clBlue, -5, 5);
        EXPECT_FALSE(p.hasClipping());
    }
    EXPECT_TRUE(only.Is(Column(-3) + 3, Row(-1), blue));
    EXPECT_FALSE(only.Is(Column(-2), Row(0.5L), blue));
}

TEST_F(Counted, SampleCountsOfTheRandomBinaryAndWholeNumberStyles)
{
    auto f = Compiled("[n](x)");
    QImage image(640, 100, QImage::Format_RGB32);
    QPainter p(&image);
    // Exact counts, so a change in the sampling has to change them too. Style 2 takes a power of
    // two plus one, such as 2048 + 1; style 3 adds up doubling rounds, 2 + 4 + ... + 512 = 1022
    // for density 1 and 254 for density 0.
    const struct {
        int style, density;
        long samples;
    } cases[] = {{2, 1, 2049}, {2, 0, 513}, {2, 2, 32769}, {3, 1, 1022}, {3, 0, 2 + 4 + 8 + 16 + 32 + 64 + 128}};
    TAxesMapping m = ViewMapping();
    // Fits -5..5 to the 640 columns: 64 pixels a unit with x = 0 at column 320.
    m.XScale = 64;
    m.XOffset = 320;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.density);
        f->PlotStyle = c.style;
        f->PointDensity = c.density;
        Evaluations = 0;
        PlotFunction(*f, 640, 100, 0, 0, p, -5, 5, -5, 5, m, false, false, clBlue, -5, 5);
        EXPECT_EQ(Evaluations, c.samples);
    }
    f->PlotStyle = 0;
    f->WholeNumbers = true;
    Evaluations = 0;
    // The last number evaluated, 41, lies just past the end of the range at 40.5; from -2 that
    // makes 44 calls.
    PlotFunction(*f, 640, 100, 0, 0, p, -2.5L, 40.5L, -5, 5, m, false, false, clBlue, -2.5L, 40.5L);
    EXPECT_EQ(Evaluations, 44); // k = -2 .. 41
}

TEST_F(Counted, NothingIsAllocatedPerSample)
{
    auto f = Compiled("[n](x)*sin(x)");
    Picture pic;
    QPainter p(&pic.image);
    long allocations[3], samples[3];
    for (int density = 0; density <= 2; ++density) {
        f->PointDensity = density;
        Evaluations = 0;
        Allocations = 0;
        // Counting covers the plot call alone. The picture and painter already exist, and the
        // results are copied out after the flag is off, so the test's own work does not disturb
        // the number.
        CountAllocations = true;
        PlotFunction(*f, W, H, 10, 10, p, -5, 5, -5, 5, ViewMapping(), false, false, clBlue, -5, 5);
        CountAllocations = false;
        allocations[density] = Allocations;
        samples[density] = Evaluations;
    }
    // Shows first that the work really grew more than thirtyfold; without that, equal allocation
    // counts would prove nothing. The fixed set-up of a plot may allocate, so density 0 is the
    // yardstick, with 4 allocations to spare.
    EXPECT_GT(samples[2], 30 * samples[0]);
    EXPECT_LE(allocations[2], allocations[0] + 4) << allocations[0] << " " << allocations[2];
}

TEST_F(Counted, AbsurdViewsEndQuickly)
{
    const auto f = Compiled("[n](x)");
    const QRgb blue = Rgb(clBlue);
    {
        // A view narrower than the precision of its numbers: the step adds nothing, so
        // the walk ends after a few samples; y = 1e6 lies far above the view.
        Picture pic;
        QPainter p(&pic.image);
        TAxesMapping m = ViewMapping();
        // Spreads the width of 1e-9 over 400 columns and shifts x = 1e6 to column 0.
        m.XScale = 400 / 1e-9L;
        m.XOffset = -1e6L * m.XScale;
        Evaluations = 0;
        PlotFunction(*f, W, H, 0, 0, p, 1e6L, 1e6L + 1e-9L, -5, 5, m, false, false, clBlue, 1e6L, 1e6L + 1e-9L);
        p.end();
        EXPECT_LE(Evaluations, 2 * W) << Evaluations;
        EXPECT_EQ(pic.Count(blue), 0);
    }
    {
        // A logarithmic axis over -5..5: only the positive numbers have a place, and no
        // sample is taken left of 0.
        Picture pic;
        QPainter p(&pic.image);
        Evaluations = 0;
        PlotFunction(*f, W, H, 0, 0, p, -5, 5, -5, 5, ViewMapping(), true, false, clBlue, -5, 5);
        p.end();
        EXPECT_LE(Evaluations, 4 * W) << Evaluations;
        // The formula returns x itself, so with positive x alone there is nothing to draw below
        // row 200.
        EXPECT_EQ(pic.Count(blue, 0, W - 1, Row(0) + 1, H - 1), 0) << "no point below y = 0";
    }
    {
        // Whole numbers over a vast view (2e12 of them) are thinned to at most 100 000 dots.
        auto w = Compiled("[n](x)");
        w->WholeNumbers = true;
        Picture pic;
        QPainter p(&pic.image);
        Evaluations = 0;
        PlotFunction(*w, W, H, 0, 0, p, -1e12L, 1e12L, -5, 5, ViewMapping(), false, false, clBlue, -1e12L, 1e12L);
        p.end();
        // The lower bound guards against thinning far more than the limit asks for.
        EXPECT_GT(Evaluations, 50000);
        EXPECT_LE(Evaluations, 100001) << Evaluations;
    }
    {
        // Whole numbers near 1e20, where numbers lie 8 apart and adding 1 changes
        // nothing: the dots come to an end (the plot returns) and are drawn.
        auto w = Compiled("x/x");
        // x/x is 1 at any of these numbers, so the dots fall in row 160, inside the view, however
        // coarsely x is rounded.
        w->WholeNumbers = true;
        Picture pic;
        QPainter p(&pic.image);
        TAxesMapping m = ViewMapping();
        m.XScale = 0.4L;
        m.XOffset = -1e20L * m.XScale;
        PlotFunction(*w, W, H, 0, 0, p, 1e20L, 1e20L + 1000, -5, 5, m, false, false, clBlue, 1e20L, 1e20L + 1000);
        p.end();
        EXPECT_GT(pic.Count(blue), 0);
    }
}

TEST(PlotFunction, LogarithmicHorizontalAxis)
{
    const auto f = Compiled("x");
    // 0.1 .. 100 over 400 pixels: column = 400 / ln(1000) * (ln x - ln 0.1).
    TAxesMapping m = ViewMapping();
    // ln(1000) is about 6.908, so XScale is about 57.9 and XOffset about 133.3. That puts x = 1 at
    // column 133, x = 10 at 267 and x = 50 at 360.
    m.XScale = 400 / std::log(1000.0L);
    m.XOffset = -m.XScale * std::log(0.1L);
    m.YScale = -4;
    m.YOffset = 400;
    Picture pic;
    QPainter p(&pic.image);
    PlotFunction(*f, W, H, 0, 0, p, 0.1L, 100, 0, 100, m, true, false, clBlue, 0.1L, 100);
    p.end();
    const QRgb blue = Rgb(clBlue);
    for (Extended x : {1.0L, 10.0L, 50.0L})
        EXPECT_TRUE(pic.Near(RoundToPixel(m.XScale * std::log(x) + m.XOffset), RoundToPixel(-4 * x + 400), blue))
            << double(x);
}

// ---------------------------------------------------------------------------------

std::unique_ptr<tkromme> Curve(const QString& x, const QString& y, Extended tMin, Extended tMax)
{
    // Both formulas are compiled with t as their variable, and the range kept here is the one that
    // Plot passes on to PlotCurve.
    auto k = tkromme::Create();
    k->XFormula = Compiled(x, "t");
    k->YFormula = Compiled(y, "t");
    k->TMin = tMin;
    k->TMax = tMax;
    return k;
}

// Changing xMin and xMax does not change the mapping, which still belongs to -5..5.
void Plot(const tkromme& k, Picture& pic, Extended xMin = -5, Extended xMax = 5)
{
    QPainter p(&pic.image);
    PlotCurve(k, W, H, 0, 0, p, xMin, xMax, -5, 5, ViewMapping(), false, false, clBlue, k.TMin, k.TMax);
}

TEST(PlotCurve, CircleIsClosedAndOnItsPixels)
{
    // The range ends a little past a full turn of 6.28319, so the last stretch meets the start. A
    // radius of 3 is 120 pixels.
    const auto k = Curve("3cos(t)", "3sin(t)", 0, 6.2832L);
    Picture pic;
    Plot(*k, pic);
    pic.Save("circle");
    const QRgb blue = Rgb(clBlue);
    for (Extended t = 0; t < 6.2832L; t += 0.01L)
        ASSERT_TRUE(pic.Near(Column(3 * std::cos(t)), Row(3 * std::sin(t)), blue)) << double(t);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (pic.image.pixel(x, y) == blue) {
                ASSERT_NEAR(std::hypot(x - 200.0, y - 200.0), 120, 1.5) << x << "," << y;
            }
}

TEST(PlotCurve, PoleLeavesTheViewWithoutAJoiningLine)
{
    const auto k = Curve("1/t", "t", -2, 2);
    Picture pic;
    Plot(*k, pic);
    const QRgb blue = Rgb(clBlue);
    EXPECT_TRUE(pic.Near(Column(1), Row(1), blue));
    // The point of t = -0.5, on the other branch than the one before.
    EXPECT_TRUE(pic.Near(Column(-2), Row(-0.5L), blue));
    // A joining line would cross the middle of the picture around the origin.
    EXPECT_EQ(pic.Count(blue, 0, W - 1, Row(0.05L), Row(-0.05L)), 0);
}

// A curve sampled far more coarsely than it turns (the ellipse x = 3cos t, y = 2sin t
// over a vast t range) turns at nearly every sample: the walk still only moves
// forward and takes a bounded number of samples per pixel, and what it draws stays
// on and inside the ellipse.
TEST_F(Counted, CurvesOverVastTRangesTakeBoundedSamples)
{
    const QRgb blue = Rgb(clBlue);
    for (const Extended tMax : {1e12L, 1e16L})
        for (int density = 0; density <= 2; ++density) {
            SCOPED_TRACE(testing::Message() << double(tMax) << " density " << density);
            // The counting call sits in the x formula alone, so Evaluations counts the evaluations
            // of that formula.
            const auto k = Curve("3cos([n](t))", "2sin(t)", 0, tMax);
            k->XFormula->PointDensity = density;
            Evaluations = 0;
            Picture pic;
            Plot(*k, pic);
            EXPECT_LE(Evaluations, 2 * W * H + 100);
            EXPECT_GT(pic.Count(blue), 400);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (pic.image.pixel(x, y) == blue) {
                        // The half axes are 120 and 80 pixels, so the ellipse itself has the value
                        // 1. Straight lines between distant samples cut through the inside, which
                        // is why there is an upper bound only.
                        ASSERT_LE(std::hypot((x - 200) / 120.0, (y - 200) / 80.0), 1.03) << x << "," << y;
                    }
        }
}

// The stored record of such a curve draws quickly at every point density.
TEST(PlotCurve, StoredCurveOverAVastTRangeDrawsQuickly)
{
    QFile file(QStringLiteral(PLOTMIRA_TEST_DATA "/../../fuzz/corpus/kromme/slow-curve.kromme.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The record starts at the second byte; the lower seven bits of the first go along as a
    // separate argument.
    TStreamReader reader(bytes.mid(1));
    const auto k = tkromme::CreateFromStream(reader, bytes[0] & 0x7F);
    ASSERT_TRUE(k->XFormula && k->YFormula && k->XFormula->Compiled.HasCode() && k->YFormula->Compiled.HasCode());
    // Makes sure that the stored curve still has its vast range, without which the time limit
    // would say nothing.
    ASSERT_GT(k->TMax, 1e11L);
    QElapsedTimer clock;
    clock.start();
    for (int density = 0; density <= 2; ++density) {
        k->XFormula->PointDensity = density;
        Picture pic;
        Plot(*k, pic);
        EXPECT_GT(pic.Count(Rgb(clBlue)), 400) << density;
    }
    // The limit of three seconds is for the three densities together.
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(PlotCurve, EmptyViewGivesTheMessageAndDrawsNothing)
{
    const auto k = Curve("cos(t)", "sin(t)", 0, 6);
    // Has to exist before the plot, so that the message is caught by the script.
    TDialogScript dialogs;
    Picture pic;
    Plot(*k, pic, 0, 0);
    ASSERT_EQ(dialogs.messages(), QStringList{"Kan grafiek niet tekenen"});
    EXPECT_EQ(dialogs.last().type, mtInformation);
    EXPECT_EQ(pic.Count(White), W * H);

    // Random and binary styles do not apply to curves; undefined stretches only break.
    k->XFormula->PlotStyle = 2;
    // The view is valid again, so the picture stays white because of the style and not because of
    // the empty range.
    Plot(*k, pic);
    EXPECT_EQ(pic.Count(White), W * H);
    const auto root = Curve("sqrt(t)", "t", -4, 4);
    Plot(*root, pic);
    // For t below 0 the x formula is undefined, and since y = t, the lower half must stay empty.
    EXPECT_EQ(pic.Count(Rgb(clBlue), 0, W - 1, Row(-0.1L), H - 1), 0);
    EXPECT_TRUE(pic.Near(Column(2), Row(4), Rgb(clBlue)));
    // Still the one message of the empty view: the two later plots gave none.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

} // namespace

namespace {

// Graphs on axes drawn by the axes code, through the mapping that drawing gives.
TEST(PlotOnAxes, GraphsFollowTheMappingOfTheAxesDrawing)
{
    auto axes = XYAxes();
    const int w = 640, h = 480;
    const Extended x0 = -6, x1 = 6, y0 = -4, y1 = 8;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    bool logXUsed = false, logYUsed = false;
    axes->ComputeTicks(w, h, x0, x1, y0, y1, false, false, logXUsed, logYUsed);
    TAxesMapping m;
    TAxesPlacement place;
    // Draw fills in the mapping and the margins, and the plots below depend on both, so the test
    // cannot go on without them.
    ASSERT_TRUE(axes->Draw(w, h, p, x0, x1, y0, y1, false, false, m, place));

    struct Graph {
        const char* text;
        TColor colour;
    } graphs[] = {{"x^2-2", CurveColours[1]}, {"3sin(x)", CurveColours[2]}, {"4/(x-1)", CurveColours[3]},
        {"if(x<0; -x/2; sqrt(x))", CurveColours[6]}};
    std::vector<std::unique_ptr<tfunctie>> fs;
    p.setPen(QPen(Qt::black, 2));
    for (const Graph& g : graphs) {
        fs.push_back(Compiled(g.text));
        PlotFunction(*fs.back(), w, h, place.LeftMargin, place.BottomMargin, p, x0, x1, y0, y1, m, false, false,
            g.colour, x0, x1);
    }
    const auto circle = Curve("2cos(t)+3", "2sin(t)+5", 0, 6.2832L);
    PlotCurve(*circle, w, h, place.LeftMargin, place.BottomMargin, p, x0, x1, y0, y1, m, false, false,
        CurveColours[7], 0, 6.2832L);
    auto box = ttextbox::Create();
    box->Lines = {"y = x^2 - 2", "y = 3 sin x"};
    box->Relative = false;
    box->WorldX = -3.5L;
    box->WorldY = 6.5L;
    box->Draw(p, w, h, m, false, false);
    p.end();
    const QByteArray dir = qgetenv("PLOTMIRA_PICTURES");
    if (!dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + "/graphs_on_axes.png");

    // Column and Row do not hold here, as the margins shift and scale the view; the mapping from
    // Draw is used instead.
    const auto at = [&m](Extended x, Extended y) {
        return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
    };
    // Reads pixels without a bounds check, so the point asked for must lie at least one pixel
    // inside the image.
    const auto near = [&image](QPoint q, TColor c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(q.x() + dx, q.y() + dy) == Rgb(c))
                    return true;
        return false;
    };
    for (Extended x : {-2.5L, -1.0L, 0.5L, 2.0L}) {
        EXPECT_TRUE(near(at(x, x * x - 2), CurveColours[1])) << double(x);
        EXPECT_TRUE(near(at(x, 3 * std::sin(x)), CurveColours[2])) << double(x);
    }
    // One point for each branch of the if: -x/2 is 1 at x = -2, and sqrt(x) is 2 at x = 4.
    EXPECT_TRUE(near(at(-2, 1), CurveColours[6]));
    EXPECT_TRUE(near(at(4, 2), CurveColours[6]));
    // The rightmost point of the circle with centre (3, 5) and radius 2, reached at t = 0.
    EXPECT_TRUE(near(at(5, 5), CurveColours[7]));
    EXPECT_TRUE(box->Contains(at(-3.5L, 6.5L).x(), at(-3.5L, 6.5L).y()));
}

} // namespace
