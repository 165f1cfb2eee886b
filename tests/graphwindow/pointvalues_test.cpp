// Values and slopes at a typed point of known formulas and curves.
#include <gtest/gtest.h>

#include "formula/functie.h"
#include "graphwindow/pointvalues.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/kromme.h"

namespace {

// Builds a compiled function of the given variable, with y as the vertical name. The expectations
// don't stop the helper, so a text that fails to parse or compile is reported and the function is
// still returned.
std::unique_ptr<tfunctie> Formula(const QString& text, const QString& x = QStringLiteral("x"))
{
    auto f = tfunctie::CreateFromText(text);
    t_assen axes;
    axes.HorzName = x;
    axes.VertName = QStringLiteral("y");
    EXPECT_TRUE(ParseFormula(*f, x, QString(), QString(), QStringLiteral("y"), true, false, true, false));
    CompileFunction(*f, axes, false);
    EXPECT_TRUE(f->Compiled.HasCode()) << text.toStdString();
    return f;
}

} // namespace

TEST(ValuesAtPoint, FormulaValueAndForwardSlope)
{
    // The decimals apply to the value alone: 0.5 squared is 0.25 with two and 0.25000 with five,
    // while the slope keeps four decimals in both rows. Four dots stand for a value or slope that
    // can't be given, and a valid value can stand beside an undefined slope.
    struct Case {
        const char* formula;
        bool valid;
        Extended x;
        int decimals;
        const char* value;
        const char* slope;
    } cases[] = {
        {"y = x^2", true, 3, 2, "9.00", "6.0000"}, // (9.00006 - 9) / 1e-5 = 6.00001
        {"y = x^2", true, 0.5L, 2, "0.25", "1.0000"},
        {"y = x^2", true, 0.5L, 5, "0.25000", "1.0000"},
        {"y = -2x - 1", true, 0.5L, 3, "- 2.000", "- 2.0000"},
        {"y = sqrt(x)", true, -1, 2, "....", "...."},
        {"y = sqrt(x)", true, 0, 2, "0.00", "316.2278"}, // sqrt(1e-5) / 1e-5
        {"y = sqrt(-x)", true, 0, 2, "0.00", "...."}, // undefined at x + h
        {"y = x^2", false, 0, 2, "....", "...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        auto f = Formula(QString::fromLatin1(c.formula));
        const TFormulaValueTexts t = FormulaValuesAt(*f, c.valid, c.x, c.decimals);
        EXPECT_EQ(t.Value.toStdString(), c.value);
        EXPECT_EQ(t.Slope.toStdString(), c.slope);
    }
}

TEST(ValuesAtPoint, ParametersAsTheEvaluationUsesThem)
{
    auto f = Formula(QStringLiteral("y = a x^2 + b"));
    ASSERT_EQ(f->ParameterCount(), 2);
    // In slider mode the constants come from SliderBegin, and they reach the evaluation only
    // through SetParameterConstants, so that call follows the assignments. At x = 2 the result is
    // 2 * 4 - 1.5 = 6.5.
    f->SliderMode = true;
    f->Parameters->Param(0).SliderBegin = 2;
    f->Parameters->Param(1).SliderBegin = -1.5L;
    f->SetParameterConstants();
    // Each entry ends in two spaces, the last one too, and a minus sign is followed by a space.
    EXPECT_EQ(ParameterLine(*f), QStringLiteral("a = 2  b = - 1.5  "));
    EXPECT_EQ(FormulaValuesAt(*f, true, 2, 2).Value, QStringLiteral("6.50"));

    // A family member: the constants hold member 2's values, a = 1 + 2 * 0.5.
    f->SliderMode = false;
    f->Parameters->Param(0).FamilyValue = 1;
    f->Parameters->Param(0).FamilyStep = 0.5L;
    f->Parameters->Param(1).FamilyValue = 0;
    f->Parameters->Param(1).FamilyStep = 0;
    f->SetParameterConstants(2);
    EXPECT_EQ(ParameterLine(*f), QStringLiteral("a = 2  b = 0  "));
    // With a = 2 and b = 0 the value at 3 is 2 * 9 = 18.
    EXPECT_EQ(FormulaValuesAt(*f, true, 3, 1).Value, QStringLiteral("18.0"));
    EXPECT_EQ(ParameterLine(*Formula(QStringLiteral("y = x"))), QString());
}

TEST(ValuesAtPoint, CurveCoordinatesAtT)
{
    tkromme c;
    c.XFormula = Formula(QStringLiteral("cos t"), QStringLiteral("t"));
    c.YFormula = Formula(QStringLiteral("sin t"), QStringLiteral("t"));
    TCurveValueTexts t = CurveValuesAt(c, true, 0, 2);
    EXPECT_EQ(t.X, QStringLiteral("1.00"));
    EXPECT_EQ(t.Y, QStringLiteral("0.00"));
    t = CurveValuesAt(c, true, 3.14159265358979L, 3);
    EXPECT_EQ(t.X, QStringLiteral("- 1.000"));

    // The coordinates are judged separately: cos(-1) = 0.54 is still shown while ln(-1) has no
    // value and gives four stars. An invalid t gives three dots for both instead, although cos 0
    // exists.
    c.YFormula = Formula(QStringLiteral("ln t"), QStringLiteral("t"));
    t = CurveValuesAt(c, true, -1, 2);
    EXPECT_EQ(t.X, QStringLiteral("0.54"));
    EXPECT_EQ(t.Y, QStringLiteral("****"));
    t = CurveValuesAt(c, false, 0, 2);
    EXPECT_EQ(t.X, QStringLiteral("..."));
    EXPECT_EQ(t.Y, QStringLiteral("..."));
    EXPECT_EQ(SlopeHint(QStringLiteral("x")), QStringLiteral("(f( x+h )-f( x )/h met h= 1E-5"));
}
