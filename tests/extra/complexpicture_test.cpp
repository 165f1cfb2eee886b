// The two planes of the complex topic: how much a grid computes, where the images
// land, the colours, "Schoon", square axes and single image points.
#include <gtest/gtest.h>

#include "extra/complex.h"
#include "extra/complexobject.h"
#include "extra/complexpicture.h"
#include "formula/functie.h"
#include "plotting/axes.h"

namespace {

// Tests the drawing of both planes without a window, each at 400 by 400 pixels. Adding a figure
// stores it and paints it at once, and Redraw paints the stored figures again, so results are
// judged by comparing images, counting evaluations and looking for a colour near an expected
// pixel. The picture works on the document through a plain pointer, so the fixture's doc has to
// outlive the drawing.
const QSize Size(400, 400);

struct ComplexPicture : ::testing::Test {
    void SetUp() override
    {
        doc = tcomplexobject::CreateDefault();
        picture.Document = doc.get();
        picture.TakeViews();
        picture.Redraw(Size, Size);
    }
    // The search covers a square: a reach of 2 looks at 25 pixels, 0 at exactly one. Positions
    // outside the image are skipped.
    bool ColourNear(const QImage& image, QPoint at, QColor colour, int reach) const
    {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy) {
                const QPoint q = at + QPoint(dx, dy);
                if (image.rect().contains(q) && image.pixelColor(q) == colour)
                    return true;
            }
        return false;
    }
    std::unique_ptr<tcomplexobject> doc;
    TComplexPicture picture;
};

} // namespace

TEST_F(ComplexPicture, GridComputesEighteenLinesOfFiftyOneSamples)
{
    // The counter is shared and keeps running, so only differences mean anything.
    const std::uint64_t before = ComplexEvaluationCount;
    picture.AddGrid();
    EXPECT_EQ(ComplexEvaluationCount - before, 18u * 51u);
    // Under z² the line x = 0.8 maps onto u = 0.64 − v²/2.56: through (−0.36, 1.6).
    EXPECT_TRUE(ColourNear(picture.WImage, picture.WPixel(-0.36L, 1.6L), QColor(0x80, 0, 0x80), 2));
    // The source of that image point: (0.8 + i)² = 0.64 - 1 + 1.6i.
    EXPECT_TRUE(ColourNear(picture.ZImage, picture.ZPixel(0.8L, 1), QColor(0x80, 0, 0x80), 0));
    // A redraw draws the grid again, at the slider's multiplier.
    picture.Multiplier = 3;
    const std::uint64_t again = ComplexEvaluationCount;
    picture.Redraw(Size, Size);
    // A line takes 50 steps times the multiplier plus its first point: 3 × 50 + 1 = 151.
    EXPECT_EQ(ComplexEvaluationCount - again, 18u * 151u);
}

TEST_F(ComplexPicture, ClearLeavesTheAxesAndMouseFiguresTakeTheColourTable)
{
    const QImage axesOnly = picture.WImage;
    picture.AddRectangle(-1, -1, 1, 1, picture.NextColour());
    picture.AddEllipse(-2, -1, 2, 1, clTeal);
    picture.AddPolarGrid();
    EXPECT_NE(picture.WImage, axesOnly);
    EXPECT_EQ(picture.Figures.size(), 3u);
    picture.Clear(Size, Size);
    EXPECT_TRUE(picture.Figures.empty());
    EXPECT_EQ(picture.WImage, axesOnly);
    // Clear restarts the colours too, although one was taken above.
    EXPECT_EQ(picture.NextColour(), clBlue);
    picture.ColourCounter = 16;
    EXPECT_EQ(picture.NextColour(), clTeal);
}

TEST_F(ComplexPicture, UndefinedImagesDrawNothingAndPointsOnlyDrawsPixels)
{
    doc->Formula = tfunctie::CreateFromText(QString());
    doc->CompileFormula();
    const QImage axesOnly = picture.WImage;
    picture.AddGrid();
    EXPECT_EQ(picture.WImage, axesOnly);
    TComplex w;
    EXPECT_FALSE(picture.Image(1, 1, w));

    doc->Formula = tfunctie::CreateCopy(*tcomplexobject::CreateDefault()->Formula);
    doc->CompileFormula();
    picture.Figures.clear();
    picture.PointsOnly = true;
    picture.AddSegment(0, 0, 2, 0, clRed); // images on the positive real axis 0..4
    int red = 0;
    for (int x = 0; x < Size.width(); ++x)
        for (int y = 0; y < Size.height(); ++y)
            red += picture.WImage.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 5);
    // There are 51 samples of one pixel each, and samples sharing a pixel only lower the count.
    EXPECT_LE(red, 51);
}

TEST_F(ComplexPicture, SquareAxesKeepAZeroBottom)
{
    picture.ZView = {-4, 4, 0, 3};
    picture.MakeSquare(1, QSize(400, 200), QSize(400, 200));
    EXPECT_EQ(picture.ZView.YMin, 0);
    // At 400 by 200 pixels, 8 units across go with 4 units up, so the top becomes 4.
    EXPECT_NEAR(double(picture.ZView.YMax), 4, 1e-12);
    EXPECT_NEAR(double(picture.WView.YMin), -8, 1e-12);
    EXPECT_NEAR(double(picture.WView.YMax), 8, 1e-12);
}
