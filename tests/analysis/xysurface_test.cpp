// The surface of a function of two variables without a window: projection, extent
// and scales, painter's order, the colour of the triangles, the point of z = 0 under
// a pixel, undefined values and the kept grid.
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QPainter>

#include "analysis/xysurface.h"
#include "formula/functie.h"
#include "plotting/compilefun.h"
#include "plotting/topicdocs.h"
#include "xy_support.h"

namespace {

std::unique_ptr<txyobject> Surface(const QString& formula)
{
    return SurfaceDocument(formula);
}

struct Drawing {
    QImage image;
    TSurfaceStats stats;
    TSurfaceProjection view;
    TSurfaceGrid grid;
};

Drawing Draw(const txyobject& d, double phi, double theta, TSurfaceOptions options, int w = 400, int h = 300)
{
    Drawing out;
    out.image = QImage(w, h, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    out.view = TSurfaceProjection(TSurfaceBox::Of(d), phi, theta, w, h);
    out.grid.Update(*d.Formula, TSurfaceBox::Of(d), d.XSteps, d.YSteps);
    QPainter p(&out.image);
    out.stats = DrawSurface(p, w, h, out.grid, out.view, options);
    return out;
}

int CountColour(const QImage& image, const QColor& c)
{
    int n = 0;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

TEST(SurfaceProjection, DefaultBoxFillsThePictureWithItsOwnScales)
{
    const TSurfaceProjection v(TSurfaceBox{}, 30, 60, 546, 966);
    EXPECT_NEAR(v.WMin, -2.7320508, 1e-7);
    EXPECT_NEAR(v.WMax, 2.7320508, 1e-7);
    EXPECT_NEAR(v.HMin, -1.3660254, 1e-7);
    EXPECT_NEAR(v.HMax, 8.2942286, 1e-7);
    EXPECT_NEAR(v.Sx, 546 / 5.4641016, 1e-6);
    EXPECT_NEAR(v.Sy, 966 / 9.6602540, 1e-6);
    // The box's corners reach the picture's edges.
    EXPECT_EQ(v.Pixel(2, 2, 0).y(), 966);        // the lowest corner
    EXPECT_EQ(v.Pixel(-2, -2, 8).y(), 0);        // the highest
    EXPECT_EQ(v.Pixel(2, -2, 0).x(), 0);         // w smallest
    EXPECT_EQ(v.Pixel(-2, 2, 0).x(), 546);       // w largest
}

TEST(SurfaceProjection, APixelMapsOntoZeroAndBackWithinOnePixel)
{
    struct Case {
        double phi, theta;
    };
    for (const Case c : {Case{30, 60}, Case{-30, 60}, Case{75, 120}, Case{0, 10}, Case{-90, 170}}) {
        const TSurfaceProjection v(TSurfaceBox{}, c.phi, c.theta, 500, 400);
        for (const QPoint px : {QPoint(10, 20), QPoint(250, 200), QPoint(480, 390)}) {
            const auto ground = v.PointOnGround(px.x(), px.y());
            ASSERT_TRUE(ground) << c.phi << " " << c.theta;
            const QPoint back = v.Pixel(ground->x(), ground->y(), 0);
            EXPECT_LE(std::abs(back.x() - px.x()), 1) << c.phi << " " << c.theta;
            EXPECT_LE(std::abs(back.y() - px.y()), 1) << c.phi << " " << c.theta;
        }
    }
    // Seen edge-on the plane has no point under the mouse.
    EXPECT_FALSE(TSurfaceProjection(TSurfaceBox{}, 30, 90, 500, 400).PointOnGround(100, 100));
}

TEST(SurfacePaintOrder, RowsAndColumnsRunBackToFrontForEveryAngle)
{
    const auto d = Surface(QStringLiteral("x^2+y^2"));
    EXPECT_EQ(Draw(*d, 30, 60, {}).stats.RowOrder.front(), 0);   // y = -2 first
    EXPECT_EQ(Draw(*d, -30, 60, {}).stats.RowOrder.front(), 20); // y = 2 first
    EXPECT_EQ(Draw(*d, 0, 60, {}).stats.RowOrder.front(), 20);

    // Farther points come first: their distance along the viewer's horizontal
    // direction never decreases along the order, also for angles beyond -90..90.
    for (double phi : {30.0, -30.0, 89.0, 120.0, -150.0, 200.0, 300.0}) {
        const TPaintOrder o = PaintOrder(phi, 10, 20);
        const double c = std::cos(phi * M_PI / 180), s = std::sin(phi * M_PI / 180);
        for (size_t k = 1; k < o.Rows.size(); ++k)
            EXPECT_GE((o.Rows[k] - o.Rows[k - 1]) * s, -1e-12) << phi;
        for (size_t k = 1; k < o.Columns.size(); ++k)
            EXPECT_GE((o.Columns[k] - o.Columns[k - 1]) * c, -1e-12) << phi;
    }
}

TEST(SurfaceColour, UpperSideBlueUndersideGreen)
{
    // A flat triangle, either winding: its upper side is seen from above only.
    const TWorldPoint a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    const TWorldPoint above = TSurfaceProjection(TSurfaceBox{}, 30, 60, 1, 1).Viewer();
    const TWorldPoint below = TSurfaceProjection(TSurfaceBox{}, 30, 120, 1, 1).Viewer();
    EXPECT_EQ(TriangleColour(a, b, c, above), QColor(0, 0, 255));
    EXPECT_EQ(TriangleColour(a, c, b, above), QColor(0, 0, 255));
    EXPECT_EQ(TriangleColour(a, b, c, below), QColor(0, 128, 0));

    // The bowl x^2 + y^2: from above its far wall shows its upper side in blue, the
    // near wall its outside in green; from below the outside shows green.
    const auto d = Surface(QStringLiteral("x^2+y^2"));
    const Drawing top = Draw(*d, 30, 60, {false, false, false, true});
    const Drawing under = Draw(*d, 30, 120, {false, false, false, true});
    EXPECT_EQ(top.image.pixelColor(top.view.Pixel(-1.8, -1.8, 6.48)), QColor(0, 0, 255));
    EXPECT_EQ(top.image.pixelColor(top.view.Pixel(1, 1, 2)), QColor(0, 128, 0));
    EXPECT_EQ(under.image.pixelColor(under.view.Pixel(1, 1, 2)), QColor(0, 128, 0));
    EXPECT_EQ(under.image.pixelColor(under.view.Pixel(-1, -1, 2)), QColor(0, 128, 0));
}

TEST(SurfaceDrawing, OptionsChooseWhatIsDrawn)
{
    const auto d = Surface(QStringLiteral("x^2+y^2"));
    // Only the triangles: nothing black inside the frame.
    const Drawing filled = Draw(*d, 30, 60, {false, false, false, true});
    EXPECT_EQ(filled.stats.Lines, 0);
    EXPECT_EQ(filled.stats.Triangles, 2 * 10 * 20);
    EXPECT_EQ(CountColour(filled.image, QColor(Qt::black)), 0);
    // Both line sets, no fill: two segments of each kind per cell.
    const Drawing lines = Draw(*d, 30, 60, {true, true, false, false});
    EXPECT_EQ(lines.stats.Triangles, 0);
    EXPECT_EQ(lines.stats.Lines, 4 * 10 * 20);
    // The axes end in a red dot at the origin's pixel.
    const Drawing axes = Draw(*d, 30, 60, {false, false, true, false});
    EXPECT_EQ(axes.image.pixelColor(axes.view.Pixel(0, 0, 0)), QColor(Qt::red));
}

TEST(SurfaceDrawing, UndefinedValuesLeaveAHoleWithoutLinesToTheCorner)
{
    // ln(x) over -2..2: defined for the columns x = 0.4 .. 2 (i = 6 .. 10).
    const auto d = Surface(QStringLiteral("ln(x)"));
    d->ZFrom = -2;
    d->ZTo = 1;
    const Drawing r = Draw(*d, 30, 60, {true, true, false, true});
    EXPECT_EQ(r.stats.Triangles, 2 * 4 * 20);
    EXPECT_EQ(r.stats.Lines, 2 * 4 * 20 + 9 * 20);
    // Every drawn pixel lies within the pixels of the defined points.
    QRect defined;
    for (int j = 0; j <= 20; ++j)
        for (int i = 6; i <= 10; ++i) {
            const QPoint p = r.view.Pixel(r.grid.X(i), r.grid.Y(j), r.grid.Z[size_t(r.grid.Index(i, j))]);
            defined = defined.united(QRect(p, QSize(1, 1)));
        }
    defined.adjust(-1, -1, 1, 1);
    for (int y = 1; y < r.image.height() - 1; ++y)
        for (int x = 1; x < r.image.width() - 1; ++x)
            if (r.image.pixelColor(x, y) != QColor(Qt::white))
                ASSERT_TRUE(defined.contains(x, y)) << x << "," << y;
}

TEST(SurfaceGrid, ValuesAreKeptUntilTheFormulaBoxOrCountsChange)
{
    const auto d = Surface(QStringLiteral("x*y"));
    TSurfaceGrid g;
    g.Update(*d->Formula, TSurfaceBox::Of(*d), 10, 20);
    EXPECT_DOUBLE_EQ(g.Z[size_t(g.Index(10, 0))], 2.0 * -2.0);
    TSurfaceBox taller = TSurfaceBox::Of(*d);
    taller.ZTo = 20;
    g.Update(*d->Formula, taller, 10, 20);
    EXPECT_EQ(g.Computations, 1);
    g.Update(*d->Formula, taller, 12, 20);
    EXPECT_EQ(g.Computations, 2);
    // Counts beyond the surface's limit draw with 100 steps.
    g.Update(*d->Formula, taller, 150, 1);
    EXPECT_EQ(g.Nx, 100);
    EXPECT_EQ(g.Ny, 2);
    EXPECT_EQ(g.Z.size(), size_t(101 * 3));
}

} // namespace
