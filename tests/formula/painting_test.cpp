/*
 * Checks colour conversion, text trimming and drawing helpers, then the start values of the
 * program's globals. Drawing goes to an image in memory and is judged by reading its pixels, so no
 * window is needed. A painter has to be finished before its image is read.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "formula/painting.h"

namespace {

TEST(Colours, BgrByteOrderAndAutomatic)
{
    EXPECT_EQ(ColorFromTColor(clBlue), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromTColor(clRed), QColor(255, 0, 0));
    // The lowest byte is red: 0x123456 splits into red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(ColorFromTColor(0x123456), QColor(0x56, 0x34, 0x12));
    // The automatic colour has no value of its own and yields the second argument.
    EXPECT_EQ(ColorFromTColor(clAutomatic, Qt::green), QColor(Qt::green));
    EXPECT_EQ(TColorFromColor(QColor(0x56, 0x34, 0x12)), 0x123456);
}

TEST(TextHelpers, TrimRules)
{
    EXPECT_EQ(StrTrim("  a b  "), "a b");
    EXPECT_EQ(StrTrim("    "), "");
    EXPECT_EQ(TrimBracketBlanks("[ ab  ]"), "[ab] ]");
    EXPECT_EQ(TrimBracketBlanks("[ab]"), "[ab]");
    EXPECT_EQ(TrimBracketBlanks(" [a ]"), " [a ]");
}

TEST(CanvasHelpers, PointInsideRectIsStrict)
{
    EXPECT_FALSE(PointInsideRect(0, 0, 0, 0, 10, 10));
    EXPECT_FALSE(PointInsideRect(10, 5, 0, 0, 10, 10));
    // The corners may come in either order, but a point on the edge counts as outside.
    EXPECT_TRUE(PointInsideRect(5, 5, 10, 10, 0, 0));
    EXPECT_TRUE(PointInsideRect(5, 5, 0, 0, 10, 10));
}

TEST(CanvasHelpers, XorFrameTwiceRestoresEveryPixel)
{
    // Filled with a different colour at each position, so that a pixel restored wrongly cannot go
    // unnoticed. The factors keep each channel below 256: 39 * 6 is 234.
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x + y) * 3));
    const QImage before = image.copy();
    {
        // The inner block ends the painter before the image is compared.
        QPainter p(&image);
        DrawXorFrame(QRect(QPoint(5, 4), QPoint(30, 20)), p);
    }
    EXPECT_NE(image, before);
    EXPECT_NE(image.pixel(5, 4), before.pixel(5, 4));
    {
        QPainter p(&image);
        DrawXorFrame(QRect(QPoint(5, 4), QPoint(30, 20)), p);
    }
    EXPECT_EQ(image, before);
}

TEST(CanvasHelpers, RotatedTextAndLabelMargin)
{
    QImage image(60, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont f("Arial");
    // A size in pixels keeps the text height independent of the screen's resolution.
    f.setPixelSize(14);
    p.setFont(f);
    EXPECT_EQ(GetLabelMargin(p), QFontMetrics(f).horizontalAdvance('D') * 3 / 2);
    TextOutRotated(p, 20, 100, 90, "Vertical");
    p.end();
    // Text read bottom to top lies above (20, 100) and right of x = 20.
    int minY = 1000, maxY = -1, minX = 1000;
    // Finds the bounds of the dark pixels. If nothing was drawn, minY stays 1000 and the height
    // check below fails.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                minX = std::min(minX, x);
            }
    EXPECT_LE(maxY, 100);
    EXPECT_GT(100 - minY, 30);
    // Allows the ink to start one pixel left of the given x.
    EXPECT_GE(minX, 19);
}

} // namespace

#include "formula/globals.h"

namespace {

TEST(ProgramGlobals, StartValues)
{
    // Resets the shared globals first, so that values left by other tests do not count.
    InitProgramGlobals();
    EXPECT_EQ(FileVersion, 30);
    EXPECT_EQ(TableStepValue, NoValue);
    EXPECT_EQ(StepDecimals, 2);
    EXPECT_EQ(StartTopicCode, -1);
    EXPECT_EQ(ToolbarButtonSet.count(), 23u);
    // With a count of 23, these bits fit numbering that starts at 1, leaving bit 0 unused.
    EXPECT_TRUE(ToolbarButtonSet.test(1) && ToolbarButtonSet.test(23) && !ToolbarButtonSet.test(24));
    EXPECT_EQ(PowerOfTen(0), 1.0L);
    EXPECT_EQ(PowerOfTen(3), 1000.0L);
    EXPECT_EQ(PowerOfTen(40), 1e40L);   // correctly rounded, also beyond 1e27
    EXPECT_EQ(PowerOfTen(-40), 1e-40L);
    EXPECT_EQ(PowerOfTen(-1), 0.1L);
    EXPECT_EQ(CurveColours[1], clBlue);
    EXPECT_EQ(CurveColours[16], clBlack);
    EXPECT_EQ(PrinterCmDivisor, 2.514L);
    ASSERT_NE(SymbolFont, nullptr);
}

} // namespace
