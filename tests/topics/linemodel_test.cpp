/*
 * Tests the line model without a window: the four displays it builds from two points, and the
 * rules for moving those points. The displays come back as formula trees, which the Shown helpers
 * flatten to plain text for comparison. Their outcome depends on the points, on FractionMode and
 * on the decimal separator and reading direction, which the fixture fixes for each test. The drag
 * tests run as one sequence on a single model, so each step starts from the points the last
 * accepted one left.
 */
#include <gtest/gtest.h>

#include "../support/profilescope.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "topics/linemodel.h"

namespace {

// What a display shows: texts as they are, a fraction as (num/den).
QString Shown(const teditnode* n)
{
    if (n->Kind == enText)
        return n->Text;
    QString s;
    for (int i = 0; i < n->Count(); ++i)
        s += Shown(n->Child(i)) + (n->Kind == enFraction && i == 0 ? "/" : "");
    return n->Kind == enFraction ? "(" + s + ")" : s;
}

QString Shown(const std::unique_ptr<tfunctie>& f)
{
    return Shown(f->Tree.get());
}

class LineModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
    }
    void TearDown() override { SetDecimalSeparator(saved_); }
    TProfileScope scope;
    QChar saved_;
};

TEST_F(LineModel, DisplaysInBothModes)
{
    struct TCase {
        QPoint p1, p2;
        bool fraction;
        const char *formula, *start, *slope, *zero;
    };
    // The rows cover ordinary, horizontal, vertical and single-point lines. For (1, 2) and (3, -1)
    // the slope is -3/2, the start number 2 + 3/2 = 7/2 and the zero 7/3. A decimal that ends,
    // such as 1,5, gets no dots. Minus signs touch whole numbers but stand apart from fractions
    // and decimals.
    const TCase cases[] = {
        {{0, 0}, {3, 2}, false, "y = 0,66... x", "0", "0,66...", "x = 0"},
        {{0, 0}, {3, 2}, true, "y = (2/3)x ", "0", "(2/3)", "x = 0"},
        {{0, 2}, {4, 2}, true, "y = 2", "2", "0", "Geen nulpunt"},
        {{0, 2}, {4, 2}, false, "y = 2", "2", "0", "Geen nulpunt"},
        {{-1, 0}, {3, 0}, true, "y = 0", "0", "0", "Alle getallen"},
        {{1, 1}, {1, 4}, true, "x = 1 ", "....", "....", "...."},
        {{2, 2}, {2, 2}, false, "x = 2 ", "....", "....", "...."}, // one point: no line
        {{1, 2}, {3, -1}, true, "y = - (3/2)x + (7/2)", "(7/2)", "- (3/2)", "x = (7/3)"},
        {{1, 2}, {3, -1}, false, "y = - 1,5 x + 3,5", "3,5", "- 1,5", "x = 2,33..."},
        {{0, 3}, {1, 4}, true, "y = x + 3", "3", "1", "x = -3"},
        {{0, -3}, {1, -4}, false, "y = - x - 3", "-3", "-1", "x = -3"},
        {{0, -3}, {2, 1}, false, "y = 2 x - 3", "-3", "2", "x = 1,5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.formula);
        TLineModel m;
        m.SetPoints(c.p1, c.p2);
        m.FractionMode = c.fraction;
        EXPECT_EQ(Shown(m.FormulaDisplay()), c.formula);
        EXPECT_EQ(Shown(m.StartDisplay()), c.start);
        EXPECT_EQ(Shown(m.SlopeDisplay()), c.slope);
        EXPECT_EQ(Shown(m.ZeroDisplay()), c.zero);
    }
}

TEST_F(LineModel, RightToLeftNumbersAndValuesBeyondThirtyTwoBits)
{
    scope.profile.left_to_right = false;
    TLineModel m;
    m.SetPoints({0, -12}, {1, -12});
    // Right to left, the digits of 12 are reversed while the minus sign stays in front.
    EXPECT_EQ(Shown(m.FormulaDisplay()), "y = -21");
    EXPECT_EQ(Shown(m.StartDisplay()), "-21");
    scope.profile.left_to_right = true;

    // Points near the clamp: the start number and the zero need more than 32 bits.
    m.SetPoints({1, 1000000000}, {1000000000, -999999999});
    // The rise of -1999999999 still fits in 32 bits. The start number needs a numerator near 10^18
    // over 999999999, so it turns into dots and takes the whole formula with it. No mode was set,
    // so a new model starts with fractions.
    EXPECT_EQ(Shown(m.SlopeDisplay()), "- (1999999999/999999999)");
    EXPECT_EQ(Shown(m.StartDisplay()), "....");
    EXPECT_EQ(Shown(m.ZeroDisplay()), "....");
    EXPECT_EQ(Shown(m.FormulaDisplay()), "....");
    m.FractionMode = false;
    // The value is just past 2, about 2,000000001: the zeros are dropped and the dots show that it
    // is not exact.
    EXPECT_EQ(Shown(m.SlopeDisplay()), "- 2...");
    EXPECT_EQ(Shown(m.FormulaDisplay()), "....");
}

TEST_F(LineModel, PullSortAndDrags)
{
    const TViewBounds view{-5, 5, -5, 5};
    TLineModel m;
    m.SetPoints({9, -8}, {3, 3});
    m.PullInto(view);
    // A point outside lands one unit within the bounds, so 9 becomes 4 and -8 becomes -4. A point
    // already inside stays put.
    EXPECT_EQ(m.Point1(), QPoint(4, -4));
    EXPECT_EQ(m.Point2(), QPoint(3, 3));
    m.SortPoints(); // point 1 is the left one
    EXPECT_EQ(m.Point1(), QPoint(3, 3));
    EXPECT_EQ(m.Point2(), QPoint(4, -4));

    using D = TLineModel::TDrag;
    const QPoint p1(100, 100), p2(130, 100);
    // The offsets are 8 each way and the limit is 3 times 3 = 9, tested per axis: the straight
    // distance, about 11,3, would be too far.
    EXPECT_EQ(TLineModel::HitTest({108, 92}, p1, p2, 3, false), D::Point1);
    EXPECT_EQ(TLineModel::HitTest({109, 100}, p1, p2, 3, false), D::None); // 3r is outside
    EXPECT_EQ(TLineModel::HitTest({131, 101}, p1, p2, 3, true), D::Line2);
    EXPECT_EQ(TLineModel::HitTest({101, 101}, p1, p2, 3, true), D::Line1);

    // Dragging point 2 over point 1: after sorting the former point 2 is point 1.
    m.SetPoints({0, 0}, {2, 1});
    EXPECT_TRUE(m.Drop(D::Point2, {-3, 1}, view));
    m.SortPoints();
    EXPECT_EQ(m.Point1(), QPoint(-3, 1));
    EXPECT_EQ(m.Point2(), QPoint(0, 0));

    // The whole line by point 1; a move that takes point 2 out of view keeps the line.
    QPoint other;
    // The shift is (2, 1), taking the other point from (0, 0) to (2, 1). MovedOther only
    // calculates; the model still has its old points for the next calls.
    EXPECT_TRUE(m.MovedOther(D::Line1, {-1, 2}, view, other));
    EXPECT_EQ(other, QPoint(2, 1));
    EXPECT_TRUE(m.MovedOther(D::Line1, {-4, 5}, view, other)); // bounds included
    // A shift of (6, 1) would put the other point at x = 6, beyond the bound of 5.
    EXPECT_FALSE(m.MovedOther(D::Line1, {3, 2}, view, other));
    EXPECT_FALSE(m.Drop(D::Line1, {3, 2}, view));
    EXPECT_EQ(m.Point1(), QPoint(-3, 1));
    EXPECT_TRUE(m.Drop(D::Line2, {4, -4}, view));
    // Point 2 moved by (4, -4), so point 1 goes from (-3, 1) to (1, -3).
    EXPECT_EQ(m.Point1(), QPoint(1, -3));
    EXPECT_EQ(m.Point2(), QPoint(4, -4));
    // Far points near the clamp do not overflow.
    m.SetPoints({-1000000000, 0}, {1000000000, 0});
    const TViewBounds huge{-1e12L, 1e12L, -1e12L, 1e12L};
    // The other point would reach x = 3000000000. The view has room for that but a 32-bit
    // coordinate does not, so the move is refused.
    EXPECT_FALSE(m.MovedOther(D::Line1, {1000000000, 0}, huge, other));
}

} // namespace
