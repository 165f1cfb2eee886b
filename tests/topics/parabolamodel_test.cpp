/*
 * Checks the parabola fixed by a vertex and a second point: its coefficients, the displayed forms,
 * its zeros, and the dots shown when the numbers become too large for an exact form. A model has
 * to be given its points with bepaal before anything is read from it. Shown flattens a display
 * tree to one line of text, so that the expected forms can stand in tables.
 */
#include <gtest/gtest.h>

#include "../support/profilescope.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "topics/parabolamodel.h"

namespace {

// What a display shows: texts as they are, (num/den), ^exponent and √radicand.
QString Shown(const teditnode* n)
{
    if (n->Kind == enText)
        return n->Text;
    QString s;
    // The slash follows a fraction's first child, the numerator, so a fraction with children 1 and
    // 4 becomes "(1/4)".
    for (int i = 0; i < n->Count(); ++i)
        s += Shown(n->Child(i)) + (n->Kind == enFraction && i == 0 ? "/" : "");
    switch (n->Kind) {
    case enFraction:
        return "(" + s + ")";
    case enPower:
        return "^" + s;
    case enSquareRoot:
        return QStringLiteral("√") + s;
    default:
        return s;
    }
}

// Gives a std::string, which compares with the tables' plain texts and is readable in a failure
// message.
std::string Shown(const std::unique_ptr<tfunctie>& f)
{
    return Shown(f->Tree.get()).toStdString();
}

class ParabolaModel : public ::testing::Test {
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

// The rule is n = outside^2 * inside with outside as large as possible: 180 = 6^2 * 5. Zero gives
// 0 and 1, and a negative number keeps its sign on the inside part. The last rows are near or at
// the end of the 64-bit range, where a slow search or an overflow would show.
TEST(SplitSquareRoot, LargestSquareOutside)
{
    struct TCase {
        qint64 n, outside, inside;
    };
    const TCase cases[] = {{8, 2, 2}, {12, 2, 3}, {18, 3, 2}, {7, 1, 7}, {16, 4, 1}, {0, 0, 1}, {2, 1, 2},
        {180, 6, 5}, {768, 16, 3}, {1000003LL * 1000003LL * 2, 1000003, 2}, {-8, 2, -2},
        {9223372036854775807LL, 7, 188232082384791343LL}};
    for (const TCase& c : cases) {
        // Starts at values that no row expects, so an output left unset is noticed.
        qint64 o = -1, i = -1;
        SplitSquareRoot(c.n, o, i);
        EXPECT_EQ(o, c.outside) << c.n;
        EXPECT_EQ(i, c.inside) << c.n;
    }
}

TEST_F(ParabolaModel, FormsZerosAndApproximations)
{
    struct TCase {
        QPoint v, q;
        double a, b, c;
        const char *standard, *vertex, *count, *smaller, *larger, *approx;
    };
    // The first point is the vertex, so A = (qy - vy) / (qx - vx)^2. For (2, 3) and (4, 2) that is
    // -1/4, which gives B = 1 and C = 2; the zeros are 2 ± √(3 / (1/4)) = 2 ± √12 = 2 ± 2√3.
    const TCase cases[] = {
        {{0, 0}, {1, 1}, 1, 0, 0, "y = x^2", "y = ( x )^2", "Een nulpunt", "", "x = 0", ""},
        // One zero away from the origin, so that no other branch can give its text.
        {{3, 0}, {4, 2}, 2, -12, 18, "y = 2x^2- 12 x + 18", "y = 2( x - 3)^2", "Een nulpunt", "", "x = 3", ""},
        {{1, -4}, {3, 0}, 1, -2, -3, "y = x^2- 2 x - 3", "y = ( x - 1)^2- 4", "Twee nulpunten", "x = - 1",
            "x = 3", "x = - 1,00  en  x = 3,00"},
        {{0, -2}, {1, -1}, 1, 0, -2, "y = x^2- 2", "y = ( x )^2- 2", "Twee nulpunten", "x = - √2", "x = √2",
            "x = - 1,41  en  x = 1,41"},
        {{0, 1}, {1, 2}, 1, 0, 1, "y = x^2+ 1", "y = ( x )^2+ 1", "Geen nulpunten", "", "", ""},
        // A falling parabola with fractions: A = -1/4 through (2, 3) and (4, 2).
        {{2, 3}, {4, 2}, -0.25, 1, 2, "y = - (1/4)x^2+  x + 2", "y = - (1/4)( x - 2)^2+ 3", "Twee nulpunten",
            "x = 2- 2√3", "x = 2+ 2√3", "x = - 1,46  en  x = 5,46"},
        // A rational pair with a fraction: vertex (1, -1), A = 4 gives 1/2 and 3/2.
        {{1, -1}, {2, 3}, 4, -8, 3, "y = 4x^2- 8 x + 3", "y = 4( x - 1)^2- 1", "Twee nulpunten", "x = (1/2)",
            "x = (3/2)", "x = 0,50  en  x = 1,50"},
    };
    for (const TCase& c : cases) {
        TParabolaModel m;
        m.bepaal(c.v, c.q);
        SCOPED_TRACE(c.standard);
        ASSERT_TRUE(m.Exists);
        EXPECT_TRUE(m.Exact);
        EXPECT_NEAR(double(m.A), c.a, 1e-12);
        EXPECT_NEAR(double(m.B), c.b, 1e-12);
        EXPECT_NEAR(double(m.C), c.c, 1e-12);
        EXPECT_EQ(Shown(m.StandardForm()), c.standard);
        EXPECT_EQ(Shown(m.VertexForm()), c.vertex);
        EXPECT_EQ(m.ZeroCountText(), c.count);
        // An empty text means that this zero is not checked. ZeroDisplay(1) is the larger zero, or
        // the sole one, and ZeroDisplay(2) the smaller.
        if (*c.smaller) {
            EXPECT_EQ(Shown(m.ZeroDisplay(2)), c.smaller);
        }
        if (*c.larger) {
            EXPECT_EQ(Shown(m.ZeroDisplay(1)), c.larger);
        }
        EXPECT_EQ(m.Approximations().toStdString(), c.approx);
    }
}

TEST_F(ParabolaModel, NoParabolaAndTheOtherPrefix)
{
    TParabolaModel m;
    // Two points above each other fit no parabola with a vertex, so A holds NoValue and there are
    // no zeros.
    m.bepaal({2, 1}, {2, 5});
    EXPECT_FALSE(m.Exists);
    EXPECT_EQ(m.A, NoValue);
    EXPECT_EQ(m.ZeroCount(), 0);

    // The same model is used again, so a failed bepaal must not affect the next one. With this
    // prefix, y stands at the end of the equation.
    m.Yis = 1;
    m.bepaal({1, -4}, {3, 0});
    EXPECT_EQ(Shown(m.StandardForm()), " x^2- 2 x - 3= y");
}

TEST_F(ParabolaModel, HugeViewsShowDotsButKeepTheApproximations)
{
    // Points at the far corners of a view of +-100000: the products pass 32 bits
    // (and some pass 64 bits), which must neither overflow nor hang.
    const QPoint corners[] = {{-100000, -100000}, {100000, 100000}, {-100000, 100000}, {100000, -100000},
        {1, 100000}, {99999, -99999}};
    for (QPoint v : corners)
        for (QPoint q : corners) {
            if (v.x() == q.x())
                continue;
            TParabolaModel m;
            m.bepaal(v, q);
            ASSERT_TRUE(m.Exists);
            // Dots appear exactly when the model says its numbers are not exact.
            EXPECT_EQ(Shown(m.StandardForm()) == "....", !m.Exact);
            // The parabola opens towards q: it crosses the axis when the vertex lies on the other
            // side (a level line shows no zeros).
            const bool twoZeros = q.y() != v.y() && (v.y() < 0) == (q.y() > v.y());
            EXPECT_EQ(m.ZeroCount(), twoZeros ? 2 : 0);
            EXPECT_EQ(m.Approximations().contains(" en "), twoZeros) << m.Approximations().toStdString();
        }
    TParabolaModel m;
    // The zeros lie 199999 / √2 = 141420.65 on either side of x = -100000, which gives the two
    // values expected below.
    m.bepaal({-100000, 100000}, {99999, -100000}); // A = -200000 / 199999^2
    EXPECT_FALSE(m.Exact);
    EXPECT_EQ(Shown(m.VertexForm()), "....");
    EXPECT_EQ(Shown(m.ZeroDisplay(1)), "....");
    EXPECT_EQ(m.Approximations().toStdString(), "x = - 241420,65  en  x = 41420,65");
}

TEST(ParabolaFunction, FixedCodeEvaluatesTheThreeConstants)
{
    auto f = NewParabolaFunction();
    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*f, defined, 3), 9); // starts as x^2
    SetParabolaConstants(*f, 2, -3, 1);
    // The constants go in as A, B, C: 2 * 4 - 3 * 2 + 1 = 3. The function is changed in place,
    // without building a new one.
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), 3);
    EXPECT_TRUE(defined);
}

} // namespace
