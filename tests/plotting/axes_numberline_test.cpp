/*
 * Draws number lines and slope markers into a small in-memory image, then checks the pixels and
 * the fields that drawing fills in. A number line gets its ticks from AutoDivide or by hand before
 * Draw, which recomputes First and Step when equal parts are on. Expected positions follow from
 * the linear map of values to pixels, and text is measured with the painter's font on the same
 * image. The last test asserts nothing and only saves a picture when an environment variable names
 * a folder.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "formula/globals.h"
#include "plotting/numberline.h"

namespace {

// The image is declared before the painter and so destroyed after it; a QPainter must not outlive
// the device it paints on.
struct Canvas {
    QImage image{400, 300, QImage::Format_RGB32};
    QPainter painter;
    Canvas()
    {
        // A new QImage has undefined pixels, so without this fill the checks for untouched pixels
        // would mean nothing.
        image.fill(Qt::white);
        painter.begin(&image);
    }
    bool black(int x, int y) const { return image.pixelColor(x, y) == QColor(Qt::black); }
};

t_as horizontalLine(Extended min, Extended max, int x1, int x2, int row)
{
    t_as line;
    line.Min = min;
    line.Max = max;
    line.Horizontal = true;
    line.X1 = x1;
    line.X2 = x2;
    line.Y1 = line.Y2 = row;
    return line;
}

TEST(NumberLine, EqualPartsWhateverAutoDivideChose)
{
    Canvas c;
    t_as line = horizontalLine(0, 2, 40, 360, 100);
    line.AutoDivide(c.painter, true);
    // Replaces whatever AutoDivide chose. Draw then derives First 0 and Step (2 - 0) / 4 = 0.5,
    // and 320 pixels in four parts give marks at 40, 120, 200, 280 and 360.
    line.Divisions = 4;
    line.Draw(c.painter, true, true, "");
    EXPECT_EQ(line.First, 0);
    EXPECT_EQ(line.Step, 0.5L);
    // Five 2-pixel marks below the line at equal distances.
    for (int k = 0; k <= 4; ++k)
        EXPECT_TRUE(c.black(40 + k * 80, 101)) << k;
    // Halfway between the first two marks: a blank pixel shows that row 101 holds separate marks
    // and not the line itself.
    EXPECT_FALSE(c.black(80, 101));
    EXPECT_EQ(line.TextHeight, QFontMetrics(c.painter.font(), &c.image).height());
}

TEST(NumberLine, TickLabels)
{
    EXPECT_EQ(t_as::TickLabel(1e-12L), "0");
    EXPECT_EQ(t_as::TickLabel(-1e-12L), "0");
    EXPECT_EQ(t_as::TickLabel(0.5L), "0.5");
    EXPECT_EQ(t_as::TickLabel(-2), "- 2");
}

TEST(NumberLine, AutoDivideSplitsAtZeroAndRetriesWhenLabelsDoNotFit)
{
    Canvas c;
    // [0, 1000] on 300 pixels: the share [0, 1000] wants five ticks, a step of 300.
    t_as wide = horizontalLine(0, 1000, 50, 350, 100);
    wide.AutoDivide(c.painter, true);
    EXPECT_EQ(wide.First, 0);
    // Three steps of 300 end at 900; a fourth would pass Max, so the last tick stays short of
    // 1000.
    EXPECT_EQ(wide.Step, 300);
    EXPECT_EQ(wide.Divisions, 3);

    // On 40 pixels the labels do not fit: with Retry fewer ticks are tried.
    t_as once = horizontalLine(0, 1000, 50, 90, 100);
    once.AutoDivide(c.painter, false);
    t_as retried = horizontalLine(0, 1000, 50, 90, 100);
    retried.AutoDivide(c.painter, true);
    // Only the order is compared, because the number of labels that fit depends on the font in
    // use.
    EXPECT_LT(retried.Divisions, once.Divisions);
    EXPECT_GT(retried.Step, once.Step);

    // Small ranges step by one from the whole number above the minimum.
    t_as small = horizontalLine(-3.5L, 4, 50, 350, 100);
    small.AutoDivide(c.painter, true);
    EXPECT_EQ(small.Step, 1);
    EXPECT_EQ(small.First, -2);

    // A range too narrow to divide gives a single tick.
    t_as flat = horizontalLine(2, 2, 50, 350, 100);
    flat.AutoDivide(c.painter, true);
    EXPECT_EQ(flat.Divisions, 0);
}

TEST(NumberLine, LabelWidthMeasuresTheLabelsDrawn)
{
    Canvas c;
    const QFontMetrics fm(c.painter.font(), &c.image);
    t_as line = horizontalLine(0, 10, 50, 350, 100);
    // Switched off so that First, Step and Divisions are used as set here and not recomputed from
    // Min and Max.
    line.EqualParts = false;
    line.First = 2.5L;
    line.Step = 2.5L;
    line.Divisions = 3;
    // The labels are 2.5, 5, 7.5 and 10. The single digit 5 is narrower than 2.5, so it cannot
    // decide the width.
    const int widest = std::max({fm.horizontalAdvance("2.5"), fm.horizontalAdvance("7.5"), fm.horizontalAdvance("10")});
    EXPECT_EQ(line.LabelWidth(c.painter), widest + fm.horizontalAdvance("hh"));
    line.Draw(c.painter, false, false, "");
    EXPECT_TRUE(c.black(50 + 75, 101)); // first tick at First, not at Min
    EXPECT_FALSE(c.black(50, 101));
}

TEST(NumberLine, VerticalLineWithLabelsAndCaption)
{
    Canvas c;
    t_as line;
    line.Min = 0;
    line.Max = 4;
    line.Divisions = 4;
    line.X1 = line.X2 = 200;
    line.Y1 = 40;
    line.Y2 = 240;
    line.Draw(c.painter, true, true, "bedrag");
    // Min lies at the bottom, at Y2, and each part takes 200 / 4 = 50 pixels upwards.
    for (int k = 0; k <= 4; ++k)
        EXPECT_TRUE(c.black(199, 240 - k * 50)) << k;
    int dark = 0;
    // Stopping before column 190 keeps the line at 200 and the marks at 199 out of the count.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 190; ++x)
            dark += qGray(c.image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50); // labels and the rotated caption left of the line
}

TEST(SlopeMarker, PointsAlongTheSlopeAndClampsFarPoints)
{
    const struct {
        Extended slope;
        bool forward;
        // Pixel rows grow downwards, so a rising slope has a negative tipDy. NoValue as slope
        // means vertical, with the tip up.
        int tipDx, tipDy; // direction of the tip in pixels
    } cases[] = {{0, true, 1, 0}, {0, false, -1, 0}, {1, true, 1, -1}, {NoValue, true, 0, -1}};
    for (const auto& c : cases) {
        Canvas canvas;
        ttriangle marker;
        marker.Mapping.XScale = 40;
        marker.Mapping.YScale = -40;
        marker.Mapping.XOffset = 200;
        marker.Mapping.YOffset = 150;
        marker.Slope = c.slope;
        marker.Forward = c.forward;
        marker.Visible = true;
        marker.Size = 30;
        marker.Draw(canvas.painter);
        EXPECT_EQ(marker.PixelX, 200);
        EXPECT_EQ(marker.PixelY, 150);
        const QColor lime(0, 255, 0);
        // Lime just behind the tip, 4/3 * Size = 40 pixels away; nothing on the other side.
        const int len = 40 * 3 / 4;
        // On the diagonal 30 * 7 / 10 = 21 pixels per axis is close to 30 / sqrt(2), so this probe
        // also lies about 30 pixels from the centre.
        const int ax = c.tipDx == 0 ? 0 : (c.tipDy == 0 ? len : len * 7 / 10);
        const int ay = c.tipDy == 0 ? 0 : (c.tipDx == 0 ? len : len * 7 / 10);
        EXPECT_EQ(canvas.image.pixelColor(200 + c.tipDx * ax, 150 + c.tipDy * ay), lime) << static_cast<double>(c.slope);
        EXPECT_NE(canvas.image.pixelColor(200 - c.tipDx * ax, 150 - c.tipDy * ay), lime);
        if (c.slope == 0) {
            const int tip = c.forward ? 240 : 160;
            EXPECT_NE(canvas.image.pixelColor(tip - c.tipDx * 2, 150), QColor(Qt::white));
            EXPECT_EQ(canvas.image.pixelColor(tip + c.tipDx * 3, 150), QColor(Qt::white));
        }
    }

    Canvas canvas;
    ttriangle far;
    far.Mapping.XScale = 40;
    far.Mapping.YScale = -40;
    // Both coordinates map to 4e7 (1e6 * 40 and -1e6 * -40), so both clamp to 16000, far outside
    // the image, which must stay white.
    far.X = 1e6L;
    far.Y = -1e6L;
    far.Visible = true;
    far.Size = 30;
    far.Draw(canvas.painter);
    EXPECT_EQ(far.PixelX, 16000);
    EXPECT_EQ(far.PixelY, 16000);
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(canvas.image, white);

    ttriangle hidden;
    hidden.Mapping = far.Mapping;
    hidden.Size = 30;
    hidden.Draw(canvas.painter); // not visible: position only
    EXPECT_EQ(canvas.image, white);
}

} // namespace

namespace {

TEST(NumberLine, SavePicture)
{
    const QByteArray dir = qgetenv("PLOTMIRA_PICTURES");
    if (dir.isEmpty())
        GTEST_SKIP() << "set PLOTMIRA_PICTURES to a folder to look at the picture";
    Canvas c;
    t_as h = horizontalLine(0, 1000, 60, 380, 250);
    h.AutoDivide(c.painter, true);
    h.Draw(c.painter, true, true, "jaar");
    t_as v;
    v.Min = -50;
    v.Max = 200;
    v.X1 = v.X2 = 60;
    v.Y1 = 20;
    v.Y2 = 250;
    // Keeps the ticks AutoDivide finds for -50 to 200; equal parts would replace them when
    // drawing.
    v.EqualParts = false;
    v.AutoDivide(c.painter, true);
    v.Draw(c.painter, true, true, "bedrag");
    ttriangle m;
    m.Mapping.XScale = 40;
    m.Mapping.YScale = -40;
    m.Mapping.XOffset = 200;
    m.Mapping.YOffset = 120;
    m.Slope = 0.5L;
    m.Visible = m.Forward = true;
    m.Size = 16;
    m.Draw(c.painter);
    c.painter.end();
    c.image.save(QString::fromLocal8Bit(dir) + "/numberline.png");
}

} // namespace
