// Level curves without a window: the grid and its extremes, the levels and their
// colours, the tracer on circles, saddles and straight lines, cells with corners on
// the level, and the read-out text.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "analysis/xylevels.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/compilefun.h"
#include "plotting/topicdocs.h"
#include "xy_support.h"

namespace {

std::unique_ptr<txyobject> Surface(const QString& formula)
{
    return SurfaceDocument(formula);
}

TLevelGrid GridOf(const txyobject& d, int n = 50)
{
    TLevelGrid g;
    g.Update(*d.Formula, TViewBounds{d.XFrom, d.XTo, d.YFrom, d.YTo}, n);
    return g;
}

// How often each end point occurs (rounded), and whether any lies on the border.
struct Ends {
    std::map<std::pair<long, long>, int> count;
    bool onBorder = false;
};
Ends EndsOf(const std::vector<TLevelSegment>& segments)
{
    Ends e;
    for (const TLevelSegment& s : segments) {
        for (auto [u, v] : {std::pair{s.u0, s.v0}, std::pair{s.u1, s.v1}}) {
            ++e.count[{std::lround(u * 1e7), std::lround(v * 1e7)}];
            if (u < 1e-9 || v < 1e-9 || u > 1 - 1e-9 || v > 1 - 1e-9)
                e.onBorder = true;
        }
    }
    return e;
}

TEST(LevelGrid, ExtremesLevelsAndColoursOfTheParaboloid)
{
    const auto d = Surface(QStringLiteral("x^2+y^2"));
    const TLevelGrid g = GridOf(*d);
    const double c0 = 2 * (2.0 / 49) * (2.0 / 49);
    EXPECT_NEAR(g.Smallest, c0, 1e-15);
    EXPECT_DOUBLE_EQ(g.Largest, 8);
    const TLevelSteps steps = LevelSteps(*d, g, 8);
    EXPECT_EQ(steps.First, g.Smallest);
    EXPECT_DOUBLE_EQ(steps.Step, (8 - g.Smallest) / 8);
    const QColor blue(0, 0, 255), green(0, 128, 0), lime(0, 255, 0);
    const QColor expected[8] = {blue, blue, blue, green, green, green, lime, lime};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(LevelColour(k, 8), expected[k]) << k;

    // Given texts take the document's start and step.
    d->FirstLevelText = QStringLiteral("1");
    d->FirstLevel = 1;
    d->LevelStepText = QStringLiteral("0.5");
    d->LevelStep = 0.5L;
    EXPECT_DOUBLE_EQ(LevelSteps(*d, g, 8).First, 1);
    EXPECT_DOUBLE_EQ(LevelSteps(*d, g, 8).Step, 0.5);
}

TEST(LevelGrid, UndefinedPointsCountForNothingAndTheSizeIsHeld)
{
    const auto d = Surface(QStringLiteral("ln(x)"));
    const TLevelGrid g = GridOf(*d, 70);
    EXPECT_EQ(g.N, 50);
    EXPECT_EQ(g.At(0, 0), TLevelGrid::Undefined);
    EXPECT_NEAR(g.Largest, std::log(2.0), 1e-12);
    EXPECT_NEAR(g.Smallest, std::log(2.0 / 49), 1e-12);
    // The hole is left out: no piece reaches into the left half.
    for (const TLevelSegment& s : TraceLevel(g, 0))
        EXPECT_GT(std::min(s.u0, s.u1), 0.49);
}

TEST(LevelTracer, ParaboloidGivesClosedCirclesInsideAndCornerArcsAbove4)
{
    const auto d = Surface(QStringLiteral("x^2+y^2"));
    const TLevelGrid g = GridOf(*d);
    const TLevelSteps steps = LevelSteps(*d, g, 8);
    for (int k = 1; k <= 3; ++k) {
        const double c = steps.First + k * steps.Step;
        const auto pieces = TraceLevel(g, c);
        ASSERT_FALSE(pieces.empty()) << k;
        const Ends e = EndsOf(pieces);
        EXPECT_FALSE(e.onBorder) << k;
        for (const auto& [point, n] : e.count)
            EXPECT_EQ(n % 2, 0) << "level " << k << " is open at " << point.first << "," << point.second;
        // On the circle of radius sqrt(c), within the interpolation's error.
        for (const TLevelSegment& s : pieces)
            EXPECT_NEAR(std::hypot(4 * s.u0 - 2, 4 * s.v0 - 2), std::sqrt(c), 0.01);
    }
    for (int k = 5; k <= 7; ++k) {
        const double c = steps.First + k * steps.Step;
        const auto pieces = TraceLevel(g, c);
        ASSERT_FALSE(pieces.empty()) << k;
        EXPECT_TRUE(EndsOf(pieces).onBorder) << k;
        for (const TLevelSegment& s : pieces)
            EXPECT_GT(std::hypot(s.u0 - 0.5, s.v0 - 0.5), 0.5) << k; // outside the inscribed circle
    }
    // The lowest level is the smallest grid value: at most a few edges at its points.
    EXPECT_LE(TraceLevel(g, steps.First).size(), 8u);
}

TEST(LevelTracer, SaddleOfXYAtZeroIsACrossInTheOriginsCell)
{
    const auto d = Surface(QStringLiteral("x*y"));
    const TLevelGrid g = GridOf(*d);
    const double h = 1.0 / 49, mid = 24.5 * h;
    std::vector<TLevelSegment> inCell;
    for (const TLevelSegment& s : TraceLevel(g, 0)) {
        // Every piece of level 0 lies on one of the axes.
        EXPECT_TRUE((std::fabs(s.u0 - mid) < 1e-12 && std::fabs(s.u1 - mid) < 1e-12)
            || (std::fabs(s.v0 - mid) < 1e-12 && std::fabs(s.v1 - mid) < 1e-12));
        const double cu = (s.u0 + s.u1) / 2, cv = (s.v0 + s.v1) / 2;
        if (cu > 24 * h && cu < 25 * h && cv > 24 * h && cv < 25 * h)
            inCell.push_back(s);
    }
    ASSERT_EQ(inCell.size(), 2u);
    const bool firstHorizontal = inCell[0].v0 == inCell[0].v1;
    const TLevelSegment& across = firstHorizontal ? inCell[0] : inCell[1];
    const TLevelSegment& up = firstHorizontal ? inCell[1] : inCell[0];
    EXPECT_NEAR(across.v0, mid, 1e-12);
    EXPECT_NEAR(std::fabs(across.u1 - across.u0), h, 1e-12);
    EXPECT_NEAR(up.u0, mid, 1e-12);
    EXPECT_NEAR(std::fabs(up.v1 - up.v0), h, 1e-12);
}

TEST(LevelTracer, PlaneGivesStraightPiecesOfEightSegments)
{
    const auto d = Surface(QStringLiteral("x+y"));
    const TLevelGrid g = GridOf(*d);
    for (double c : {-3.0, -0.3, 0.7, 2.5}) {
        const auto pieces = TraceLevel(g, c);
        ASSERT_FALSE(pieces.empty()) << c;
        EXPECT_EQ(pieces.size() % 8, 0u) << c;
        for (const TLevelSegment& s : pieces) {
            EXPECT_NEAR(4 * s.u0 - 2 + 4 * s.v0 - 2, c, 1e-9);
            EXPECT_NEAR(4 * s.u1 - 2 + 4 * s.v1 - 2, c, 1e-9);
        }
    }
}

TEST(LevelTracer, CornersOnTheLevelGiveFinitePieces)
{
    // Every 2 x 2 grid of the values 0, 1, 2 at level 1: corners equal to the level,
    // edges along it, diagonals and saddles. Pieces stay finite and inside a sane range.
    TLevelGrid g;
    g.N = 2;
    int withPieces = 0;
    for (int code = 0; code < 81; ++code) {
        int rest = code;
        g.Values.clear();
        for (int k = 0; k < 4; ++k) {
            g.Values.push_back(rest % 3);
            rest /= 3;
        }
        const auto pieces = TraceLevel(g, 1);
        withPieces += !pieces.empty();
        for (const TLevelSegment& s : pieces)
            for (double v : {s.u0, s.v0, s.u1, s.v1})
                ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 1e6) << code;
    }
    EXPECT_GT(withPieces, 40);
    // An edge whose two ends lie on the level is drawn along it.
    g.Values = {1, 1, 2, 2};
    const auto edge = TraceLevel(g, 1);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge[0].v0, 0);
    EXPECT_EQ(edge[0].v1, 0);
}

TEST(LevelReadout, NumbersWithTheProgramsSeparatorAndABlankAfterMinus)
{
    const struct {
        char separator;
        const char* text;
    } cases[] = {{',', "(1,00; - 0,50; - 0,50)"}, {'.', "(1.00; - 0.50; - 0.50)"}};
    for (const auto& c : cases) {
        SetDecimalSeparator(QLatin1Char(c.separator));
        EXPECT_EQ(LevelReadout(1, -0.5L, -0.5L, 2), QString::fromLatin1(c.text));
    }
    SetDecimalSeparator(QLatin1Char('.'));
    EXPECT_EQ(LevelReadout(0.125L, 3, -12.5L, 3), QStringLiteral("(0.125; 3.000; - 12.500)"));
}

// One cell worked by hand (corners A, B, C, D = lower left, lower right, upper left,
// upper right): the ends of its pieces, where the first piece starts, and every point
// on the bilinear level F(s, t) = c.
TEST(LevelTracer, PiecesOfOneCellWorkedByHand)
{
    using Point = std::pair<long, long>;
    auto at = [](double u, double v) { return Point{std::lround(u * 1e7), std::lround(v * 1e7)}; };
    const struct {
        const char* what;
        std::array<double, 4> abcd;
        double c;
        size_t segments;
        std::set<Point> ends;
        std::optional<Point> first;
    } cases[] = {
        {"bottom and top, equal steps: from the top", {0, 2, 0, 2}, 1, 8, {at(0.5, 0), at(0.5, 1)}, at(0.5, 1)},
        {"bottom and top, steeper bottom: from the bottom", {0, 4, 0, 2}, 1, 8, {at(0.25, 0), at(0.5, 1)},
            at(0.25, 0)},
        {"left and right, steeper left: from the left", {0, 0, 4, 2}, 1, 8, {at(0, 0.25), at(1, 0.5)},
            at(0, 0.25)},
        {"corner A, s advances from the left edge", {0, 2, 2, 2}, 1, 8, {at(0, 0.5), at(0.5, 0)}, at(0, 0.5)},
        {"saddle through its centre", {0, 2, 2, 0}, 1, 2, {at(0, 0.5), at(1, 0.5), at(0.5, 0), at(0.5, 1)},
            std::nullopt},
        {"saddle below the centre: corners A and D", {0, 2, 2, 0}, 0.5, 16,
            {at(0.25, 0), at(0, 0.25), at(0.75, 1), at(1, 0.75)}, std::nullopt},
        {"saddle above the centre: corners B and C", {0, 2, 2, 0}, 1.5, 16,
            {at(0.75, 0), at(1, 0.25), at(0, 0.75), at(0.25, 1)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLevelGrid g;
        g.N = 2;
        g.Values.assign(c.abcd.begin(), c.abcd.end());
        const auto pieces = TraceLevel(g, c.c);
        ASSERT_EQ(pieces.size(), c.segments);
        const auto [A, B, C, D] = c.abcd;
        for (const TLevelSegment& s : pieces)
            for (auto [u, v] : {std::pair{s.u0, s.v0}, std::pair{s.u1, s.v1}})
                EXPECT_NEAR(A + (B - A) * u + (C - A) * v + (A - B - C + D) * u * v, c.c, 1e-12) << u << "," << v;
        std::set<Point> ends;
        for (const auto& [point, n] : EndsOf(pieces).count)
            if (n % 2)
                ends.insert(point);
        EXPECT_EQ(ends, c.ends);
        if (c.first) {
            EXPECT_EQ(at(pieces[0].u0, pieces[0].v0), *c.first);
        }
    }
}

} // namespace
