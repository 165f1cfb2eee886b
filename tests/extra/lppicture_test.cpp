/*
 * Checks the picture drawn for linear models in two variables, from the numbers behind it down to
 * single pixels. The solve helper takes a model through translation, SolveLp and BuildLpPicture;
 * the tests then compare corners, ranges and axis names, or hand the data to a TLpPainter. Once
 * Paint has drawn an image, PixelOf turns model coordinates into pixels, so colours can be read at
 * points whose place in the model is known. The flood fill is tested apart from this, on small
 * images.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "extra/lpfile.h"
#include "extra/lppicture.h"
#include "formula/dialogs.h"
#include "../support/pictures.h"

namespace {

struct Solved {
    TLpModel model;
    TLpSolution s;
    vecr copy;
    std::optional<TLpPictureData> data;
};

std::unique_ptr<Solved> solve(const QString& objective, const QStringList& lines, bool minimum)
{
    TDialogScript dialogs;
    auto r = std::make_unique<Solved>();
    EXPECT_TRUE(r->model.vertaalmodel(objective, lines, minimum));
    r->copy = r->model.ObjectiveCoefficients;
    // SolveLp overwrites the cost vector it is given, so it works on c, and r->copy still holds
    // the objective's own coefficients for BuildLpPicture.
    vecr c = r->copy;
    SolveLp(r->model.VariableCount(), r->model.LpMatrix.RowCount, r->model.RowRelation, r->model.LpMatrix, c, r->s);
    EXPECT_TRUE(r->s.Optimal);
    r->data = BuildLpPicture(r->model, r->s, r->copy, minimum);
    return r;
}

// Thresholds instead of an exact colour; white and the gray of the region fail on their green and
// blue parts.
bool IsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

// The runs of red pixels along one row: their widths.
std::vector<int> RedRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (IsRed(image.pixel(x, y)))
            ++run;
        else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the right edge has no pixel after it to close it, so it is added here.
    if (run)
        runs.push_back(run);
    return runs;
}

} // namespace

TEST(LpPicture, DefaultModelCornersViewAndColours)
{
    const auto doc = t_lp::CreateDefault();
    const auto r = solve(doc->Objective, doc->Constraints, true);
    ASSERT_TRUE(r->data);
    const TLpPictureData& d = *r->data;
    // The corners of the feasible region: (0, 6) from 6720/1120, (2/3, 4) where energy and protein
    // meet, (3.6, 1.8) where protein and vitamin meet, and (9, 0) from 0.9/0.1.
    const std::vector<std::pair<double, double>> corners = {{0, 6}, {2.0 / 3, 4}, {3.6, 1.8}, {9, 0}};
    for (const auto& [x, y] : corners) {
        const bool kept = std::any_of(d.Points.begin(), d.Points.end(),
            [&](const tpunt& p) { return std::fabs(double(p.x) - x) < 1e-9 && std::fabs(double(p.y) - y) < 1e-9; });
        EXPECT_TRUE(kept) << x << ", " << y;
    }
    // Each range ends a tenth beyond the farthest corner on its axis: 1.1 * 9 and 1.1 * 6.
    EXPECT_NEAR(double(d.XMax), 9.9, 1e-9);
    EXPECT_NEAR(double(d.YMax), 6.6, 1e-9);
    EXPECT_EQ(d.XMin, 0);
    EXPECT_EQ(d.YMin, 0);
    EXPECT_EQ(d.HorzName, QStringLiteral("rijst"));
    EXPECT_EQ(d.VertName, QStringLiteral("soja"));
    EXPECT_TRUE(d.ResultText.startsWith(QStringLiteral("De minimale waarde van de doelfunctie  = 2.466667\r")));

    TLpPainter painter(d);
    QImage image(600, 500, QImage::Format_RGB32);
    painter.Paint(image, QFont(QStringLiteral("Arial"), 9), false);
    KeepPicture(image, QStringLiteral("lp-default.png"));
    // (5, 5) meets all three constraints and must be gray; (0.5, 0.5) gives only 0.2 of the 0.9
    // vitamin and stays white.
    EXPECT_EQ(image.pixel(painter.PixelOf(5, 5)) & 0xFFFFFF, 0xC0C0C0u);
    EXPECT_EQ(image.pixel(painter.PixelOf(0.5, 0.5)) & 0xFFFFFF, 0xFFFFFFu);
    // The objective line touches the region at the optimum.
    const QPoint optimum = painter.PixelOf(2.0 / 3, 4);
    // One pixel of play on each side, because rounding may put the line just beside the computed
    // point.
    bool red = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            red = red || IsRed(image.pixel(optimum + QPoint(dx, dy)));
    EXPECT_TRUE(red);
    EXPECT_EQ(RedRuns(image, optimum.y()).size(), 1u);

    QImage withIsolines(600, 500, QImage::Format_RGB32);
    painter.Paint(withIsolines, QFont(QStringLiteral("Arial"), 9), true);
    KeepPicture(withIsolines, QStringLiteral("lp-isolines.png"));
    EXPECT_EQ(RedRuns(withIsolines, painter.PixelOf(0, 0.2).y()).size(), 5u);
}

TEST(LpPicture, AxesFollowColumnsAndIsolinesFollowTheObjective)
{
    // The first variable alone: vertical isolines, the middle one twice as wide.
    {
        // The objective has no y term, so its lines are vertical and two different pixel rows must
        // show the same runs.
        const auto r = solve(QStringLiteral("x"), {QStringLiteral("x >= 2"), QStringLiteral("x + y <= 8")}, true);
        ASSERT_TRUE(r->data);
        TLpPainter painter(*r->data);
        QImage image(600, 500, QImage::Format_RGB32);
        painter.Paint(image, QFont(QStringLiteral("Arial"), 9), true);
        KeepPicture(image, QStringLiteral("lp-vertical.png"));
        const std::vector<int> top = RedRuns(image, 100), lower = RedRuns(image, 300);
        EXPECT_EQ(top, lower);
        ASSERT_EQ(top.size(), 5u);
        EXPECT_EQ(top[2], 2);
        EXPECT_EQ(top[0], 1);
    }
    // The report sorts the names; the picture keeps the columns: y first, so horizontal.
    {
        const auto r = solve(QStringLiteral("3y+2x"), {QStringLiteral("x + y <= 4")}, false);
        ASSERT_TRUE(r->data);
        EXPECT_EQ(r->data->HorzName, QStringLiteral("y"));
        EXPECT_EQ(r->data->VertName, QStringLiteral("x"));
    }
    // Only the origin is feasible: both ranges are 0 to 1.
    {
        // Variables are not negative, so x + y <= 0 leaves a region without size; a range of 0
        // would give no scale.
        const auto r = solve(QStringLiteral("x + y"), {QStringLiteral("x + y <= 0")}, false);
        ASSERT_TRUE(r->data);
        EXPECT_EQ(r->data->XMax, 1);
        EXPECT_EQ(r->data->YMax, 1);
    }
}

TEST(LpPicture, FloodFillStopsAtBlackAndMovesOffABlackSeed)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        p.drawRect(2, 2, 10, 10); // pixels 2..12
    }
    FloodFillUpToBlack(image, QPoint(2, 5), Qt::gray); // on the border: moves inside or out
    const QRgb gray = QColor(Qt::gray).rgb();
    const bool inside = image.pixel(7, 7) == gray, outside = image.pixel(0, 0) == gray;
    // Either side may be filled, but not both: equal results would mean a leak through the border
    // or no fill at all.
    EXPECT_NE(inside, outside);
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0u);

    // Without a pixel that is not black the seed has nowhere to go; the call must still return and
    // leave the seed black.
    QImage black(10, 10, QImage::Format_RGB32);
    black.fill(Qt::black);
    FloodFillUpToBlack(black, QPoint(5, 5), Qt::gray);
    EXPECT_EQ(black.pixel(5, 5) & 0xFFFFFF, 0u);
}
