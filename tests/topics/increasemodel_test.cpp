/*
 * Tests the increase diagram without a window: TIncreaseModel turns a function, a view and a pixel
 * mapping into bars, and DrawIncreaseDiagram paints those bars on an image. Steps takes the first
 * x from FirstX, goes through the view by Dx, leaves out steps with an undefined end, and also
 * reports the largest absolute increase. The painting tests read single pixels or compare whole
 * images. The table texts come from the same model, which is why its Dx and average setting carry
 * over from one check to the next within a test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "compiledformula.h"
#include "samplecases.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "topics/increasemodel.h"

namespace {

// The table texts are expected with a decimal comma, and the separator is global, so it is saved
// before and restored after each test.
class IncreaseModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(saved_); }
    QChar saved_;
};

// A view of [-3, 3] x [-6, 6] on 600 by 600 pixels.
TAxesMapping Mapping()
{
    // Pixel column = 300 + 100x and pixel row = 300 - 50y, so x = -3 is column 0 and y = 6 is row
    // 0. The units per pixel are the reciprocals of the scales, and the edge values follow from
    // the offsets; change one and the others must change with it.
    TAxesMapping m;
    m.XScale = 100;
    m.XOffset = 300;
    m.XUnitsPerPixel = 0.01L;
    m.XAtLeftEdge = -3;
    m.YScale = -50;
    m.YOffset = 300;
    m.YUnitsPerPixel = -0.02L;
    m.YAtTopEdge = 6;
    return m;
}

TEST_F(IncreaseModel, StepsOfASquareAndTheirColours)
{
    auto f = CompiledFormula("x^2");
    TIncreaseModel model;
    model.Begin = -3;
    const TViewBounds view{-3, 3, -6, 6};
    for (bool average : {false, true}) {
        for (Extended dx : {1.0L, 0.5L}) {
            model.Dx = dx;
            model.SetAverage(average);
            Extended largest = 0;
            auto bars = model.Steps(*f, view, Mapping(), largest);
            ASSERT_FALSE(bars.empty());
            EXPECT_EQ(bars.front().X, -3);
            for (const auto& b : bars) {
                const Extended inc = (b.X + dx) * (b.X + dx) - b.X * b.X;
                EXPECT_NEAR(static_cast<double>(b.Inc), static_cast<double>(inc), 1e-12);
                EXPECT_EQ(b.Colour, inc >= 0 ? clLime : clRed);
                // Averaging affects only the drawn end, while Inc stays the plain difference. From
                // -3 with dx = 0.5 the increase is 6.25 - 9 = -2.75; the average of -5.5 puts the
                // end at row 300 + 275 = 575.
                EXPECT_EQ(b.Pe, RoundToPixel(300 - 50 * (average ? inc / dx : inc)));
                EXPECT_EQ(b.Axis, 300);
            }
            if (dx == 1) {
                std::vector<double> incs;
                // Only the six steps from -3 to 2 are compared. A seventh starts on the right
                // edge.
                for (size_t i = 0; i < 6; ++i)
                    incs.push_back(static_cast<double>(bars[i].Inc));
                EXPECT_EQ(incs, (std::vector<double>{-5, -3, -1, 1, 3, 5}));
            }
        }
    }
}

TEST_F(IncreaseModel, DrawnBarsAreRedBelowAndLimeAboveTheAxis)
{
    auto f = CompiledFormula("x^2");
    TIncreaseModel model;
    model.Begin = -3;
    Extended largest = 0;
    auto bars = model.Steps(*f, {-3, 3, -6, 6}, Mapping(), largest);
    EXPECT_EQ(largest, 7); // the last step, from 3 to 4, reaches past the edge
    QImage img(600, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The painter lives in a block of its own, so it has finished with the image before the
        // pixels are read.
        QPainter p(&img);
        DrawIncreaseDiagram(p, bars, TIncreaseStyle::Bars, false, 1, 100, 2);
    }
    // Bar of -5 from x = -3 to -2 (columns 0..100), of +5 from 2 to 3 (500..600).
    EXPECT_EQ(img.pixelColor(50, 300 + 200), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(550, 300 - 200), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(50, 300 - 20), QColor(Qt::white));
}

TEST_F(IncreaseModel, ZeroIncreaseInBarsIsTheShortLine)
{
    auto f = CompiledFormula("2");
    TIncreaseModel model;
    model.Begin = -3;
    Extended largest = 1;
    auto bars = model.Steps(*f, {-3, 3, -6, 6}, Mapping(), largest);
    ASSERT_FALSE(bars.empty());
    QImage img(600, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        DrawIncreaseDiagram(p, bars, TIncreaseStyle::Bars, false, 1, 100, 2);
    }
    // y = 2 sits on row 200; the line is one row above it, between the dots.
    EXPECT_EQ(img.pixelColor(150, 199), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(150, 250), QColor(Qt::white));
}

// Steps drawn together give the picture of the same steps drawn one call each, in every
// style, when neighbours repeat one another exactly or differ in one thing only.
TEST_F(IncreaseModel, RepeatedStepsLeaveThePictureOfStepByStep)
{
    const TIncreaseBar base{0.5L, 1, 2, 1, 40, 60, 40, 30, 80, clLime};
    // Each variant twice between repeats of the base, so a variant taken for a repeat
    // would leave pixels out.
    std::vector<TIncreaseBar> variants(5, base);
    // Each variant changes a single field of the base, so leaving any one of these fields out of
    // the comparison of neighbours would show up in the image.
    variants[0].Py = 63;
    variants[1].Pe = 20;
    variants[2].Inc = -1;
    variants[3].Px2 = 45;
    variants[4].Axis = 90;
    std::vector<TIncreaseBar> bars{base, base};
    for (const TIncreaseBar& v : variants)
        bars.insert(bars.end(), {v, v, base});
    // No increase: the short line reaches a column the wide bar leaves; another colour
    // last, where nothing covers it.
    TIncreaseBar wide = base, flat = base, red = base;
    wide.Px2 = flat.Px2 = 45;
    flat.Inc = 0;
    red.Colour = clRed;
    bars.insert(bars.end(), {wide, flat, flat, base, red, red});
    for (TIncreaseStyle style : {TIncreaseStyle::Bars, TIncreaseStyle::Arrows, TIncreaseStyle::Staircase}) {
        QImage together(120, 100, QImage::Format_RGB32), oneByOne(120, 100, QImage::Format_RGB32);
        together.fill(Qt::white);
        oneByOne.fill(Qt::white);
        {
            QPainter p(&together);
            DrawIncreaseDiagram(p, bars, style, false, 0.01L, 100, 2);
        }
        {
            QPainter p(&oneByOne);
            // Each call gets a list of one bar, so there is no neighbour to compare it with and it
            // is drawn in full. That makes this image the reference.
            for (const TIncreaseBar& one : bars)
                DrawIncreaseDiagram(p, {one}, style, false, 0.01L, 100, 2);
        }
        EXPECT_EQ(together, oneByOne) << int(style);
    }
}

TEST_F(IncreaseModel, StepFieldAndStyleChoices)
{
    TIncreaseModel model;
    // A step of 0.0001 or a negative one is refused and leaves Dx at its old value of 1; 0.00011
    // is just large enough.
    EXPECT_FALSE(model.SetStep(0.0001L));
    EXPECT_FALSE(model.SetStep(-1));
    EXPECT_EQ(model.Dx, 1);
    EXPECT_TRUE(model.SetStep(0.00011L));
    EXPECT_EQ(model.Dx, 0.00011L);

    model.Style = TIncreaseStyle::Staircase;
    // A staircase can't show averages, so switching them on moves that style to arrows. Bars can
    // show both and stay as they are.
    model.SetAverage(true);
    EXPECT_EQ(model.Style, TIncreaseStyle::Arrows);
    EXPECT_FALSE(model.StaircaseEnabled());
    model.SetAverage(false);
    EXPECT_TRUE(model.StaircaseEnabled());
    model.Style = TIncreaseStyle::Bars;
    model.SetAverage(true);
    EXPECT_EQ(model.Style, TIncreaseStyle::Bars);
}

TEST_F(IncreaseModel, FarLeftBeginStartsAtTheView)
{
    auto f = CompiledFormula("x");
    TIncreaseModel model;
    model.Begin = -1e6;
    model.Dx = 0.001L;
    // Walking from -1e6 to the view would take almost a thousand million steps, so FirstX jumps to
    // the last multiple of Dx, counted from Begin, that lies left of the edge. The 1e-9 leaves
    // room for rounding in that sum.
    const Extended first = model.FirstX(-3);
    EXPECT_GE(first, -3.001L - 1e-9L);
    EXPECT_LT(first, -3.0L);
    Extended largest = 0;
    auto bars = model.Steps(*f, {-3, 3, -6, 6}, Mapping(), largest);
    // Six units at 0.001 make 6000 steps, plus a few at the edges.
    EXPECT_GT(bars.size(), 6000u);
    EXPECT_LT(bars.size(), 6010u);
    // A view of 100000 steps or more has no diagram.
    model.Dx = 0.00006L;
    EXPECT_TRUE(model.Steps(*f, {-3, 3, -6, 6}, Mapping(), largest).empty());
}

// The steps are evaluated a lot at a time; every bar and the largest increase are what
// one evaluation per end gives.
TEST_F(IncreaseModel, StepsEqualOneEvaluationPerEnd)
{
    const TViewBounds view{-3, 3, -6, 6};
    const struct {
        Extended begin, dx;
    } steps[] = {{-2, 0.5L}, {-3, 0.1L}, {0.05L, 0.001L}};
    for (const TSampleCase& c : SampleCases()) {
        auto f = SampleFormula(c);
        for (const auto& st : steps) {
            SCOPED_TRACE(QStringLiteral("%1, dx %2").arg(c.text).arg(double(st.dx)).toStdString());
            TIncreaseModel model;
            model.Begin = st.begin;
            model.Dx = st.dx;
            // A value that no absolute increase can have: the model must overwrite it, with 0 if
            // there are no bars at all.
            Extended largest = -1;
            const auto bars = model.Steps(*f, view, Mapping(), largest);
            size_t k = 0;
            Extended expectLargest = 0;
            const Extended x0 = model.FirstX(view.XMin);
            for (long i = 0; x0 + i * st.dx < view.XMax + st.dx; ++i) {
                // x is computed afresh from the index. Adding dx again and again would collect
                // rounding errors and break the comparison of bits.
                const Extended x = x0 + i * st.dx;
                bool d1 = false, d2 = false;
                const Extended y1 = EvaluateFunction(*f, d1, x), y2 = EvaluateFunction(*f, d2, x + st.dx);
                // One undefined end is enough to drop the step, so k counts only the bars that the
                // model should hold.
                if (!d1 || !d2)
                    continue;
                ASSERT_LT(k, bars.size());
                const TIncreaseBar& b = bars[k++];
                EXPECT_TRUE(SameBits(b.X, x) && SameBits(b.Y1, y1) && SameBits(b.Y2, y2)
                    && SameBits(b.Inc, y2 - y1))
                    << double(x);
                expectLargest = std::max(expectLargest, std::fabs(y2 - y1));
            }
            EXPECT_EQ(k, bars.size());
            EXPECT_TRUE(SameBits(largest, expectLargest));
        }
    }
}

TEST_F(IncreaseModel, TableRowsAndDecimals)
{
    auto f = CompiledFormula("x^2");
    TIncreaseModel model;
    // "Origineel" with xmin -3,5: the table starts at -3.
    EXPECT_EQ(model.RowX(-3.5L, 1), -3);
    EXPECT_EQ(model.RowX(-3.5L, 3), -1);
    // Far beyond 32 bits the row stays a multiple of Dx.
    EXPECT_EQ(model.RowX(1e12L + 0.5L, 2), 1e12L + 1);
    EXPECT_EQ(model.CellText(*f, -3, 1, 0, 2), "-  3");
    EXPECT_EQ(model.CellText(*f, -3, 1, 1, 2), "9");
    int sign = 0;
    // Column 2 is the increase from the row's x to the next: f(-2) - f(-3) = 4 - 9 = -5. The sign
    // is also handed back separately.
    EXPECT_EQ(model.CellText(*f, -3, 1, 2, 2, &sign), "-  5");
    EXPECT_EQ(sign, -1);
    model.SetAverage(true);
    model.Dx = 2;
    // (f(2) - f(0)) / 2 = 2; without averaging the cell would hold 4.
    EXPECT_EQ(model.CellText(*f, 0, 1, 2, 2, &sign), "2");
    EXPECT_EQ(sign, 1);
    auto root = CompiledFormula("sqrt(x)");
    EXPECT_EQ(model.CellText(*root, -2, 1, 1, 2), "****");
    // The step ends at 0, where the root exists, but its start at -2 is undefined and that alone
    // makes the increase unknown.
    EXPECT_EQ(model.CellText(*root, -2, 1, 2, 2), "****");

    EXPECT_GE(TIncreaseModel::TableDecimals(1, 5, true), 4);
    EXPECT_EQ(TIncreaseModel::TableDecimals(1, 5, false), 2);
    // With two decimals the x values of neighbouring rows 0,001 apart would look the same.
    EXPECT_EQ(TIncreaseModel::TableDecimals(0.001L, 5, false), 3);
    EXPECT_EQ(TIncreaseModel::TableRows(200), 9);

    model.Dx = 1;
    // Pixel 140 is x = (140 - 300) / 100 = -1,6. Truncating would give -1; the start goes to -2.
    EXPECT_EQ(model.StartAtPixel(140, Mapping()), -2); // x = -1,6
}

} // namespace
