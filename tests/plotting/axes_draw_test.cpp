/*
 * Draws coordinate axes on images in memory and checks the mapping, the tick data and the pixels
 * that result. The helper draw() sets up the axes, computes the ticks and then draws, and hands
 * back the image together with the mapping and placement that drawing filled in. Tests turn axis
 * values into pixels with that mapping and look in the image at those spots. Ticks have to exist
 * before drawing, because drawing gives them their pixel and decides which labels stay visible.
 * Sizes that depend on the font are measured when the tests run, so they are not tied to one font.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "formula/globals.h"
#include "plotting/axes.h"
#include "plotting/ticks.h"

namespace {

// The result of one drawing. The mapping m and placement p are filled in by Draw, ok is its return
// value, and H is the height of a text line, the unit in which margins and label areas are
// expressed.
struct Drawn {
    std::unique_ptr<t_assen> axes;
    QImage image;
    TAxesMapping m;
    TAxesPlacement p;
    bool ok = false;
    int H = 0;
};

// Ticks and axes for [x0, x1] x [y0, y1] on a white image, as a window draws them.
Drawn draw(int w, int h, Extended x0, Extended x1, Extended y0, Extended y1,
    const std::function<void(t_assen&)>& setUp = {}, bool logX = false, bool logY = false, bool computeTicks = true)
{
    Drawn d;
    d.axes = t_assen::Create();
    d.axes->HorzName = "x";
    d.axes->VertName = "y";
    d.axes->GridStyle = gsNone;
    // Runs before the ticks are computed, so it can choose grid style, names and pi modes, or add
    // ticks of its own.
    if (setUp)
        setUp(*d.axes);
    d.image = QImage(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before pixels can be counted.
    d.image.fill(Qt::white);
    bool lx, ly;
    // Without this step the axes keep just the ticks that setUp put in.
    if (computeTicks)
        d.axes->ComputeTicks(w, h, x0, x1, y0, y1, logX, logY, lx, ly);
    QPainter painter(&d.image);
    d.H = QFontMetrics(painter.font(), &d.image).height();
    d.ok = d.axes->Draw(w, h, painter, x0, x1, y0, y1, logX, logY, d.m, d.p);
    return d;
}

// Asks for pure black, so it finds solid lines and marks but not the softened edges of letters.
bool isBlack(const QImage& img, int x, int y) { return img.pixelColor(x, y) == QColor(Qt::black); }

// Counts pixels darker than middle grey. Silver (192) and gray (128) grid lines fall outside the
// count, and black text falls inside it. The area is first cut to the image, so a rectangle may
// stick out over the edge.
int darkPixels(const QImage& img, const QRect& r)
{
    int n = 0;
    const QRect in = r.intersected(img.rect());
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

int pixelsOf(const QImage& img, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// Metrics of the font a painter on an image starts with.
QFontMetrics probeMetrics()
{
    // One pixel is enough: the image only serves as the device whose resolution the font is
    // measured for.
    static QImage probe(1, 1, QImage::Format_RGB32);
    QPainter p(&probe);
    return QFontMetrics(p.font(), &probe);
}

// Measures the texts again apart from the drawing code, so the left margin can be checked against
// it; without ticks it is 0.
int widestVertLabel(const t_assen& a)
{
    int widest = 0;
    for (const tstreep& t : a.VertTicks)
        widest = std::max(widest, probeMetrics().horizontalAdvance(t.LabelText));
    return widest;
}

TEST(AxesMapping, PlacementAndMappingOfTypicalRanges)
{
    // An axis goes to the border when zero lies outside the range or on its lower end. The last
    // row has zero inside, but only about 8 pixels from the left (0.2 / 10.2 * 400), and there too
    // the axis moves to the border.
    const struct {
        Extended x0, x1, y0, y1;
        bool atBottom, atLeft;
    } cases[] = {
        {-5, 5, -10, 10, false, false},
        {1, 10, -5, 5, false, true},
        {-5, 5, 100, 110, true, false},
        {0, 10, 0, 10, true, true},
        {-5, 5, 1, 10, true, false},
        {-0.2L, 10, -3, 3, false, true},
    };
    for (const auto& c : cases) {
        // Makes one number out of the two lower bounds to tell the rows apart: -5 and -10 give
        // -5010.
        SCOPED_TRACE(static_cast<double>(c.x0) * 1000 + static_cast<double>(c.y0));
        const Drawn d = draw(400, 300, c.x0, c.x1, c.y0, c.y1);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.p.HorzAxisAtBottom, c.atBottom);
        EXPECT_EQ(d.p.VertAxisAtLeft, c.atLeft);
        // Two and a half text lines, rounded down: a line height of 15 gives 37.
        EXPECT_EQ(d.p.BottomMargin, c.atBottom ? (5 * d.H) / 2 : 0);
        // Room for the widest label, two line heights and 4 pixels; with the axis inside the plot
        // no margin is kept.
        if (c.atLeft)
            EXPECT_EQ(d.p.LeftMargin, widestVertLabel(*d.axes) + 2 * d.H + 4);
        else
            EXPECT_EQ(d.p.LeftMargin, 0);
        // The bounds land on the edges of the plot area, and back.
        const TAxesMapping& m = d.m;
        EXPECT_NEAR(static_cast<double>(m.XScale * c.x0 + m.XOffset), d.p.LeftMargin, 1e-9);
        EXPECT_NEAR(static_cast<double>(m.XScale * c.x1 + m.XOffset), 400, 1e-9);
        EXPECT_NEAR(static_cast<double>(m.YScale * c.y1 + m.YOffset), 0, 1e-9);
        EXPECT_NEAR(static_cast<double>(m.YScale * c.y0 + m.YOffset), 300 - d.p.BottomMargin, 1e-9);
        // Pixel rows count downward while y grows upward, so the vertical scale is negative.
        EXPECT_LT(m.YScale, 0);
        EXPECT_NEAR(static_cast<double>(m.XScale * m.XUnitsPerPixel), 1, 1e-15);
        EXPECT_NEAR(static_cast<double>(m.YScale * m.YUnitsPerPixel), 1, 1e-15);
        // The left edge means the edge of the image, not of the plot area, so with a left margin
        // this value lies below x0.
        EXPECT_NEAR(static_cast<double>(m.XScale * m.XAtLeftEdge + m.XOffset), 0, 1e-9);
        EXPECT_EQ(m.YAtTopEdge, c.y1);
    }
    // Both axes inside, so no margins: 400 pixels over 10 units gives 40, 300 over 20 gives -15,
    // and zero falls in the middle at (200, 150).
    const Drawn d = draw(400, 300, -5, 5, -10, 10);
    EXPECT_EQ(d.m.XScale, 40);
    EXPECT_EQ(d.m.XOffset, 200);
    EXPECT_EQ(d.m.YScale, -15);
    EXPECT_EQ(d.m.YOffset, 150);
    EXPECT_EQ(d.m.XAtLeftEdge, -5);
}

TEST(AxesMapping, LogarithmicAxesMapTheNaturalLogarithm)
{
    const Drawn d = draw(400, 300, 1, 100, -1, 1, {}, true);
    ASSERT_TRUE(d.ok);
    // On a logarithmic axis the scale is pixels per unit of natural logarithm: from 1 to 100 that
    // is the plot width divided by ln 100.
    EXPECT_NEAR(static_cast<double>(d.m.XScale), (400.0 - d.p.LeftMargin) / std::log(100.0), 1e-9);
    for (const tstreep& t : d.axes->HorzTicks) {
        if (t.Value == 10) {
            EXPECT_EQ(t.Pixel, RoundToPixel(d.m.XScale * std::log(10.0L) + d.m.XOffset));
        }
    }
}

// Covers an empty range, one that is too narrow, one that runs backwards, logarithmic axes from
// zero or below, and an infinite end. A refusal must leave the image untouched and the mapping
// neutral, so that a caller who goes on using it does not divide by zero.
TEST(AxesMapping, RangesThatCannotBeDrawnAreRefused)
{
    const struct {
        Extended x0, x1;
        bool logX;
    } cases[] = {{2, 2, false}, {0, 1e-11L, false}, {5, 1, false}, {0, 100, true}, {-1, 100, true},
        {1, std::numeric_limits<Extended>::infinity(), false}};
    for (const auto& c : cases) {
        const Drawn d = draw(400, 300, c.x0, c.x1, -1, 1, {}, c.logX);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(pixelsOf(d.image, Qt::white), 400 * 300);
        EXPECT_EQ(d.m.XScale, 1); // the neutral mapping
    }
    // Too small to hold the labels.
    EXPECT_FALSE(draw(20, 300, 1, 10, -1, 1).ok);
}

TEST(AxesPicture, LinesTicksAndLabelsSitWhereTheMappingSays)
{
    const Drawn d = draw(500, 300, -5, 5, -10, 10);
    // Zero maps to the offset itself, so the two offsets are the column and the row where the axes
    // cross.
    const int col = RoundToPixel(d.m.XOffset), row = RoundToPixel(d.m.YOffset);
    for (int y = 0; y < 300; y += 7)
        EXPECT_TRUE(isBlack(d.image, col, y)) << y;
    for (int x = 0; x < 500; x += 7)
        EXPECT_TRUE(isBlack(d.image, x, row)) << x;

    // Counted so that the checks inside the loop cannot pass merely because no tick was labelled.
    int labelled = 0;
    for (const tstreep& t : d.axes->HorzTicks) {
        EXPECT_EQ(t.Pixel, RoundToPixel(d.m.XScale * t.Value + d.m.XOffset));
        if (!t.LabelVisible || t.LabelText.isEmpty())
            continue;
        ++labelled;
        EXPECT_TRUE(isBlack(d.image, t.Pixel, row - 3)) << t.Pixel; // the mark above the axis
        EXPECT_GT(darkPixels(d.image, QRect(t.LabelStart, row + 1, t.LabelWidth + 1, d.H)), 0) << t.Pixel;
    }
    EXPECT_GE(labelled, 8);
    for (const tstreep& t : d.axes->VertTicks) {
        EXPECT_EQ(t.Pixel, RoundToPixel(d.m.YScale * t.Value + d.m.YOffset));
        // The vertical axis has its marks to the right of the line, and its labels to the left.
        EXPECT_TRUE(isBlack(d.image, col + 3, t.Pixel));
        if (t.LabelVisible && !t.LabelText.isEmpty()) {
            EXPECT_GT(darkPixels(d.image, QRect(col - t.LabelWidth - 2, t.LabelStart, t.LabelWidth, d.H)), 0);
        }
    }
    // Nothing between the labels in an empty quadrant.
    EXPECT_EQ(darkPixels(d.image, QRect(col + 10, 10, 150, row - 60)), 0);
}

// The dark pixels of a text drawn whole in the default font.
int darkPixelsOfText(const QString& text)
{
    const QFontMetrics fm = probeMetrics();
    // The extra 8 pixels leave 4 on either side, so strokes reaching beyond the text's advance
    // width are counted as well.
    QImage alone(fm.horizontalAdvance(text) + 8, fm.height(), QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter p(&alone);
    p.drawText(4, fm.ascent(), text);
    p.end();
    return darkPixels(alone, alone.rect());
}

// Axes crossing in the middle put the end labels on the picture's edges: each is
// moved inward just enough to show whole, minus sign and all.
TEST(AxesPicture, LabelsAtThePicturesEdgeShowWhole)
{
    const Drawn d = draw(800, 600, -5, 5, -5, 5);
    const int col = RoundToPixel(d.m.XOffset), row = RoundToPixel(d.m.YOffset);
    const tstreep* left = nullptr;
    const tstreep* right = nullptr;
    for (const tstreep& t : d.axes->HorzTicks) {
        if (!t.LabelVisible || t.LabelText.isEmpty())
            continue;
        EXPECT_GE(t.LabelStart, 0) << t.LabelText.toStdString();
        EXPECT_LE(t.LabelStart + t.LabelWidth, 800) << t.LabelText.toStdString();
        // Ticks run from low to high, so the first visible label is the leftmost and the last one
        // found is the rightmost.
        if (!left)
            left = &t;
        right = &t;
    }
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->Value, -5);
    // The tick at -5 is at pixel 0; a label centred there would lose its left half, so it is
    // pushed right until it starts at 0.
    EXPECT_EQ(left->LabelStart, 0);
    // The area is a little wider than the label. An equal count of dark pixels means that nothing
    // of the text is cut off and that nothing else is drawn through it.
    for (const tstreep* t : {left, right})
        EXPECT_EQ(darkPixels(d.image, QRect(t->LabelStart - 2, row + 1, t->LabelWidth + 4, d.H)),
            darkPixelsOfText(t->LabelText))
            << t->LabelText.toStdString();

    for (const tstreep& t : d.axes->VertTicks) {
        EXPECT_GE(t.LabelStart, 0);
        EXPECT_LE(t.LabelStart + d.H, 600);
    }
    const tstreep& bottom = d.axes->VertTicks.front();
    ASSERT_EQ(bottom.Value, -5);
    // The lowest tick is on the bottom edge, so its label is moved up until it ends exactly at row
    // 600.
    EXPECT_EQ(bottom.LabelStart + d.H, 600);
    EXPECT_EQ(darkPixels(d.image, QRect(col - bottom.LabelWidth - 4, bottom.LabelStart, bottom.LabelWidth + 3, d.H)),
        darkPixelsOfText(bottom.LabelText));
}

TEST(AxesPicture, BorderAxesBreakMarkZeroLineAndCornerZero)
{
    // y from 100: the horizontal axis at the bottom, the vertical one broken.
    const Drawn high = draw(400, 300, -5, 5, 100, 110);
    const int axisCol = RoundToPixel(high.m.XOffset), e = 300 - high.p.BottomMargin;
    // Looks in a block of 3 by 3 pixels, because a slanting line may pass one pixel beside the
    // expected point.
    auto near = [&](int x, int y) { return darkPixels(high.image, QRect(x - 1, y - 1, 3, 3)) > 0; };
    // The break mark swings 5 pixels to the left and then 5 to the right, between two and one line
    // heights above the bottom axis.
    EXPECT_TRUE(near(axisCol - 5, e - 2 * high.H + 3));
    EXPECT_TRUE(near(axisCol + 5, e - high.H));
    EXPECT_TRUE(isBlack(high.image, axisCol, 5));
    EXPECT_TRUE(isBlack(high.image, axisCol, e - 3));
    // The line leaves the axis column for the mark.
    int offAxis = 0;
    for (int y = e - 2 * high.H + 2; y <= e - high.H + 1; ++y)
        offAxis += !isBlack(high.image, axisCol, y);
    // More than half a line height of rows must be free of black in the axis column, otherwise the
    // axis would run straight on through the mark.
    EXPECT_GT(offAxis, high.H / 2);
    // The tick at zero of the horizontal axis is labelled: the axes do not meet there.
    for (const tstreep& t : high.axes->HorzTicks) {
        if (t.Value == 0) {
            EXPECT_EQ(t.LabelText, "0");
        }
    }

    // x from 0 and y from 0: both axes at the border and one "0" at the corner.
    const Drawn corner = draw(400, 300, 0, 10, 0, 10);
    const int w0 = probeMetrics().horizontalAdvance("0");
    const int bottom = 300 - corner.p.BottomMargin;
    // The single zero stands to the left of the vertical axis and below the horizontal one.
    EXPECT_GT(darkPixels(corner.image, QRect(corner.p.LeftMargin - w0 - 3, bottom, w0 + 1, corner.H)), 0);
    // Ranges that start at 1 have no zero at the corner, so the same spot must stay empty.
    const Drawn noCorner = draw(400, 300, 1, 10, 1, 10);
    EXPECT_EQ(darkPixels(noCorner.image, QRect(noCorner.p.LeftMargin - w0 - 3, 300 - noCorner.p.BottomMargin, w0 + 1,
                  noCorner.H)),
        0);

    // x from -0.2 in a narrow area: axis at the border, a zero line at x = 0 with the
    // vertical tick marks on it.
    const Drawn narrow = draw(200, 200, -0.2L, 10, -3, 3);
    ASSERT_TRUE(narrow.p.VertAxisAtLeft);
    // The axis is at the border while x = 0 lies a little further to the right, so zero gets a
    // line of its own.
    const int zero = RoundToPixel(narrow.m.XOffset);
    EXPECT_GT(zero, narrow.p.LeftMargin);
    for (int y = 0; y < 200; y += 9)
        EXPECT_TRUE(isBlack(narrow.image, zero, y)) << y;
    for (const tstreep& t : narrow.axes->VertTicks) {
        // With the horizontal axis inside the plot there is no bottom margin, so y = -3 falls on
        // row 200, just past the last row of the image.
        if (t.Pixel < 200) {
            EXPECT_TRUE(isBlack(narrow.image, zero + 3, t.Pixel)) << t.Pixel;
        }
    }
    // x from 1 to 10: no zero line left of the plot.
    const Drawn right = draw(400, 300, 1, 10, -5, 5);
    // Zero would be left of the plot area here, where a line would run through the labels.
    EXPECT_LT(right.m.XOffset, right.p.LeftMargin);
}

TEST(AxesPicture, ThinnedHorizontalLabelsLoseTheirMarkVerticalOnesKeepIt)
{
    // Puts 19 ticks on each axis. Horizontal ones are at most 20 pixels apart (0.5 of a range of
    // 10 over 400 pixels) with labels just above 1000, too wide to fit them all; vertical ones are
    // at most 15 pixels apart.
    auto crowd = [](t_assen& a) {
        for (int i = 1; i < 20; ++i) {
            tstreep t;
            t.Value = i * 0.5L;
            t.LabelText = QString::number(i * 0.5 + 1000.125);
            a.HorzTicks.push_back(t);
            tstreep v;
            v.Value = i * 0.25L;
            v.LabelText = " " + QString::number(i);
            a.VertTicks.push_back(v);
        }
    };
    // The last argument keeps the hand-made ticks; computing them would not give this crowding.
    const Drawn d = draw(400, 300, 0, 10, 0, 5, crowd, false, false, false);
    ASSERT_TRUE(d.ok);
    const int tickRow = 300 - d.p.BottomMargin;
    int hidden = 0, shown = 0;
    for (const tstreep& t : d.axes->HorzTicks) {
        (t.LabelVisible ? shown : hidden)++;
        // On the horizontal axis the mark goes together with its label: there is one exactly where
        // the label is visible.
        EXPECT_EQ(isBlack(d.image, t.Pixel, tickRow - 3), t.LabelVisible) << t.Pixel;
    }
    EXPECT_GT(hidden, 0);
    EXPECT_GT(shown, 1);
    // Kept labels do not run into each other.
    const tstreep* prev = nullptr;
    for (const tstreep& t : d.axes->HorzTicks)
        if (t.LabelVisible) {
            if (prev) {
                // At least 5 pixels stay free between one kept label and the next.
                EXPECT_GE(t.LabelStart - 5, prev->LabelEnd);
            }
            prev = &t;
        }
    hidden = 0;
    for (const tstreep& t : d.axes->VertTicks) {
        hidden += !t.LabelVisible;
        // Here the mark has to be there whether or not its label was dropped.
        EXPECT_TRUE(isBlack(d.image, d.p.LeftMargin + 3, t.Pixel)) << t.Pixel;
    }
    EXPECT_GT(hidden, 0);
}

TEST(PiTicks, QuarterMultiplesAndOverlapRules)
{
    const Drawn d = draw(500, 300, -4, 4, -3, 3, [](t_assen& a) { a.HorzPiMode = pmQuarterPi; });
    QStringList labels;
    for (const tstreep& t : d.axes->HorzPiTicks) {
        labels << t.LabelText;
        // Pi ticks leave Value at 0 and keep their place on the axis in PixelPos, so the mapping
        // has to be applied to that field.
        EXPECT_EQ(t.Value, 0);
        EXPECT_EQ(t.Pixel, RoundToPixel(t.PixelPos * d.m.XScale + d.m.XOffset));
    }
    // The range ends at 4, so 5/4 pi (3.93) still fits and 6/4 pi (4.71) does not. Zero gets no pi
    // label.
    EXPECT_EQ(labels.join(' '), "-5/4p -p -3/4p -1/2p -1/4p 1/4p 1/2p 3/4p p 5/4p");
    // Rule 0: no ordinary label left under a pi label.
    for (const tstreep& o : d.axes->HorzTicks) {
        if (o.LabelVisible) {
            // Two labels overlap when each starts before the other ends; labels that merely touch
            // are allowed.
            for (const tstreep& p : d.axes->HorzPiTicks)
                EXPECT_FALSE(o.LabelStart < p.LabelEnd && p.LabelStart < o.LabelEnd) << o.LabelText.toStdString();
        }
    }
    EXPECT_GT(pixelsOf(d.image, QColor(128, 0, 128)), 0); // pi marks in purple

    const Drawn single = draw(500, 300, -4, 4, -5, 5, [](t_assen& a) {
        a.HorzPiMode = pmSixthPi;
        a.VertPiMode = pmSinglePi;
        a.HorzPiOverlap = poHidePi;
    });
    // The range from -5 to 5 contains -pi as well, but this mode gives the one tick at +pi only.
    ASSERT_EQ(single.axes->VertPiTicks.size(), 1u);
    EXPECT_EQ(single.axes->VertPiTicks[0].LabelText, "p");
    EXPECT_NEAR(static_cast<double>(single.axes->VertPiTicks[0].PixelPos), M_PI, 1e-15);
    // Rule 1: the pi labels give way.
    for (const tstreep& p : single.axes->HorzPiTicks) {
        // Hidden pi labels are skipped, since they may overlap; those still visible must be clear
        // of the ordinary ones.
        if (p.LabelVisible) {
            for (const tstreep& o : single.axes->HorzTicks)
                EXPECT_FALSE(o.LabelStart < p.LabelEnd && p.LabelStart < o.LabelEnd);
        }
    }

    // Rule 2 on the vertical axis: its ticks become the pi ticks; the horizontal
    // axis keeps its ordinary ticks beside its pi ticks.
    const Drawn only = draw(500, 300, -4, 4, -7, 7, [](t_assen& a) {
        a.HorzPiMode = pmHalfPi;
        a.VertPiMode = pmPi;
        a.VertPiOverlap = poPiOnly;
    });
    QStringList vert;
    for (const tstreep& t : only.axes->VertTicks)
        vert << t.LabelText;
    // Two pi is 6.28 and fits within 7. The ordinary numbers are gone from the list, and zero has
    // no tick either.
    EXPECT_EQ(vert.join(' '), "-2p -p p 2p");
    EXPECT_TRUE(only.axes->VertPiTicks.empty());
    EXPECT_FALSE(only.axes->HorzPiTicks.empty());
    bool ordinary = false;
    for (const tstreep& t : only.axes->HorzTicks)
        ordinary = ordinary || t.LabelText == "1";
    EXPECT_TRUE(ordinary);
    for (const tstreep& t : only.axes->VertTicks)
        EXPECT_EQ(t.Pixel, RoundToPixel(t.PixelPos * only.m.YScale + only.m.YOffset));
}

TEST(AxesGrid, StylesAndTheGridSwitch)
{
    const QColor silver(192, 192, 192), gray(128, 128, 128);
    const Drawn lines = draw(400, 300, -5, 5, -10, 10, [](t_assen& a) { a.GridStyle = gsLines; });
    EXPECT_GT(pixelsOf(lines.image, silver), 1000);
    // The size and range are the same in the next two drawings, so this tick's column can be
    // looked up in their images too. Row 5 is well away from the horizontal axis and its labels.
    const tstreep& t = lines.axes->HorzTicks.front();
    EXPECT_EQ(lines.image.pixelColor(t.Pixel, 5), silver);

    const Drawn off = draw(400, 300, -5, 5, -10, 10, [](t_assen& a) {
        a.GridStyle = gsLines;
        a.GridLinesAllowed = false;
    });
    // The switch wins over the style: lines are chosen, but none is drawn.
    EXPECT_NE(off.image.pixelColor(t.Pixel, 5), silver);

    const Drawn dots = draw(400, 300, -5, 5, -10, 10, [](t_assen& a) { a.GridStyle = gsDots; });
    // With dots no silver line may remain in the tick's column.
    EXPECT_NE(dots.image.pixelColor(t.Pixel, 5), silver);
    const int col = RoundToPixel(dots.m.XOffset);
    // Black single pixels in an otherwise empty quadrant.
    EXPECT_GT(darkPixels(dots.image, QRect(col + 10, 10, 150, 80)), 20);

    // A logarithmic axis also draws grid lines in the darker gray.
    const Drawn log = draw(400, 300, 1, 100, -1, 1, [](t_assen& a) { a.GridStyle = gsLines; }, true);
    EXPECT_GT(pixelsOf(log.image, gray), 500);
}

// Draw may change the pen and font while it works, but has to hand the painter back as it got it.
// The red pen of width 3 and the font of 9 points differ from what the axes need, so a forgotten
// restore shows.
TEST(AxesPicture, PainterStateAndLetterSize)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(QPen(Qt::red, 3));
    auto a = t_assen::Create();
    bool lx, ly;
    a->ComputeTicks(400, 300, -5, 5, 100, 110, false, false, lx, ly);
    TAxesMapping m;
    TAxesPlacement p;
    ASSERT_TRUE(a->Draw(400, 300, painter, -5, 5, 100, 110, false, false, m, p));
    EXPECT_EQ(painter.font(), font);
    EXPECT_EQ(painter.pen(), QPen(Qt::red, 3));
    // This is a global setting, so it is put back to 0 right after the drawing, before the
    // expectations and other tests.
    LetterSizeOffset = 6;
    TAxesPlacement larger;
    a->Draw(400, 300, painter, -5, 5, 100, 110, false, false, m, larger);
    LetterSizeOffset = 0;
    // The bottom margin is counted in line heights, so larger letters have to make it grow.
    EXPECT_GT(larger.BottomMargin, p.BottomMargin);
    EXPECT_EQ(painter.font(), font);
}

TEST(AxesPicture, SaveTypicalPictures)
{
    // Pictures are written only when the variable names a folder; otherwise the test is skipped
    // and leaves no files.
    const QByteArray dir = qgetenv("PLOTMIRA_PICTURES");
    if (dir.isEmpty())
        GTEST_SKIP() << "set PLOTMIRA_PICTURES to a folder to look at the pictures";
    draw(500, 400, -5, 5, -4, 6, [](t_assen& a) { a.GridStyle = gsLines; })
        .image.save(QString::fromLocal8Bit(dir) + "/axes_typical.png");
    draw(500, 400, 0, 10, 0, 100, [](t_assen& a) {
        a.GridStyle = gsDots;
        a.HorzName = "tijd";
        a.VertName = "afstand";
        a.HorzUnit = "sec";
        a.VertUnit = "m";
    }).image.save(QString::fromLocal8Bit(dir) + "/axes_units.png");
    draw(500, 400, -7, 7, 100, 110, [](t_assen& a) {
        a.HorzPiMode = pmHalfPi;
        a.GridStyle = gsLines;
    }).image.save(QString::fromLocal8Bit(dir) + "/axes_pi.png");
    draw(500, 400, 0.5L, 1000, 1, 1000, [](t_assen& a) { a.GridStyle = gsLines; }, true, true)
        .image.save(QString::fromLocal8Bit(dir) + "/axes_log.png");
}

TEST(AxesPreview, CrossUnitsAndNames)
{
    QImage image(180, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto a = t_assen::Create();
    a->HorzName = "tijd";
    a->VertName = "y";
    a->HorzUnit = "sec";
    a->UserTicks = true;
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&image);
        DrawAxesPreview(p, 180, 120, *a);
    }
    EXPECT_TRUE(isBlack(image, 30, 10));  // vertical axis at a sixth of the width
    EXPECT_TRUE(isBlack(image, 100, 90)); // horizontal axis at three quarters of the height
    // The first of the user ticks is a seventh of the way along the axis: 150 / 7 is 21 in whole
    // pixels, plus 30 gives column 51. Row 87 is 3 above the axis, where the mark is.
    EXPECT_TRUE(isBlack(image, (180 - 30) * 1 / 7 + 30, 87)); // a user tick mark
    EXPECT_GT(darkPixels(image, QRect(60, 92, 120, 28)), 10);  // name and unit below the axis
}

} // namespace
