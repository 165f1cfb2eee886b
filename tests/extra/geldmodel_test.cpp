#include <gtest/gtest.h>

#include <functional>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "extra/geldmodel.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"

namespace {

class SeparatorScope {
public:
    explicit SeparatorScope(QChar c) : saved_(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }

private:
    QChar saved_;
};

QString Fixed(Extended v, int d) { return DecimalsText(v, d); }

TEST(FinanceTerms, CompoundedCapitalPerTerm)
{
    SeparatorScope dot('.');
    struct TCase {
        int periods;
        int years;
        const char* result;
    };
    const TCase cases[] = {
        {1, 5, "1610.510"},
        {4, 5, "1638.616"},
        {12, 5, "1645.309"},
        {1, 10, "2593.742"},
    };
    for (const TCase& c : cases) {
        ttermijn term(c.periods, QStringLiteral("t"), true);
        term.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), c.years, clBlue, true);
        EXPECT_EQ(term.ResultText.toStdString(), c.result) << c.periods << " per year, " << c.years << " years";
        // The staircase ends on the same number.
        const auto steps = TermSteps(1000, 10, c.periods, c.years, -1, 1e9);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(Fixed(steps.back().After, 3).toStdString(), c.result);
    }
}

TEST(FinanceTerms, ResultTextFollowsSeparatorAndRefusesBadFormulas)
{
    {
        SeparatorScope comma(',');
        ttermijn term(1, QStringLiteral("Jaar"), true);
        term.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
        EXPECT_EQ(term.ResultText.toStdString(), "1610,510");
        // A formula without a value replaces the old number instead of keeping it.
        term.BuildFormula(QStringLiteral("10/0"), QStringLiteral("1000"), 5, clBlue, true);
        EXPECT_EQ(term.ResultText.toStdString(), "...");
    }
}

TEST(FinanceTerms, YearlyTermHasNoPeriodFraction)
{
    ttermijn year(1, QStringLiteral("Jaar"), true);
    year.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
    ttermijn quarter(4, QStringLiteral("Kwartaal"), true);
    quarter.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
    const auto fractions = [](const teditnode* root) {
        int n = 0;
        std::function<void(const teditnode*)> walk = [&](const teditnode* node) {
            if (node->Kind == enFraction)
                ++n;
            for (int i = 0; i < node->Count(); ++i)
                walk(node->Child(i));
        };
        walk(root);
        return n;
    };
    EXPECT_EQ(fractions(year.Formula->Tree.get()), 1);
    EXPECT_EQ(fractions(quarter.Formula->Tree.get()), 2);
    const QString yearText = year.Formula->GetFormulaText().value_or(QString());
    EXPECT_TRUE(yearText.contains(QStringLiteral("^(5)")) || yearText.contains(QStringLiteral("^5"))) << yearText.toStdString();
}

TEST(FinanceTerms, RightToLeftReversesTheNumberTextsButNotTheCapital)
{
    SeparatorScope dot('.');
    const auto texts = [](const teditnode* root) {
        QStringList out;
        std::function<void(const teditnode*)> walk = [&](const teditnode* node) {
            if (node->Kind == enText)
                out << node->Text;
            for (int i = 0; i < node->Count(); ++i)
                walk(node->Child(i));
        };
        walk(root);
        return out;
    };
    ttermijn term(12, QStringLiteral("Maand"), true);
    term.BuildFormula(QStringLiteral("2.5"), QStringLiteral("1000"), 15, clGreen, false);
    const QStringList t = texts(term.Formula->Tree.get());
    EXPECT_TRUE(t.contains(QStringLiteral("1000"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("21"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("5.2"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("51 * 21"))) << t.join('|').toStdString();

    auto k = CapitalFormula(QStringLiteral("K"), QStringLiteral("t"), QStringLiteral("250"), QStringLiteral("1.07"),
        false);
    EXPECT_EQ(texts(k->Tree.get()).first().toStdString(), "K = 052 * (70.1)");
}

TEST(FinanceTerms, ViewRanges)
{
    struct TCase {
        int years;
        double xMin;
    };
    for (const TCase& c : {TCase{5, -0.5}, TCase{7, -0.5}, TCase{8, -0.9}, TCase{15, -0.9}, TCase{16, -1.9},
             TCase{26, -2.9}}) {
        Extended xMin = 0, xMax = 0;
        TermsXRange(c.years, xMin, xMax);
        EXPECT_DOUBLE_EQ(double(xMin), c.xMin) << c.years;
        EXPECT_DOUBLE_EQ(double(xMax), c.years + 0.5) << c.years;
    }
    Extended yMin = 0, yMax = 0;
    TermsYRange(1000, 10, 10.5, yMin, yMax);
    EXPECT_NEAR(double(yMin), 814.2, 0.05);
    EXPECT_NEAR(double(yMax), 3043.4, 0.05);
    // Below 0.1 % the top is 1.05 K + 0.02, with 10 % of the span added.
    TermsYRange(1000, 0.05, 10.5, yMin, yMax);
    const double top = 1050.02;
    EXPECT_NEAR(double(yMax), top + (top - 1000) * 0.1, 1e-9);
    EXPECT_NEAR(double(yMin), 1000 - (top - 1000) * 0.1, 1e-9);
}

TEST(FinanceInterest, FormulasReadAsCompoundGrowthAndPresentValue)
{
    SeparatorScope comma(',');
    auto k = CapitalFormula(QStringLiteral("K"), QStringLiteral("t"), CapitalTextWithPi(QStringLiteral("2p")),
        GrowthFactorText(7), true);
    const QString text = k->GetFormulaText().value_or(QString());
    EXPECT_TRUE(text.contains(PiChar)) << text.toStdString();
    EXPECT_EQ(GrowthFactorText(7).toStdString(), "1,07");
    auto cw = PresentValueFormula(QStringLiteral("t"), QStringLiteral("1000"), GrowthFactorText(5), true);
    const QString cwText = cw->GetFormulaText().value_or(QString());
    EXPECT_TRUE(cwText.startsWith(QStringLiteral("CW = 1000 * "))) << cwText.toStdString();
}

TEST(FinanceAnnuity, ScheduleOfTheWorkedLoan)
{
    SeparatorScope dot('.');
    const TAnnuity a = ComputeAnnuity(1000, 10, 5);
    EXPECT_EQ(Fixed(a.Annuity, 2).toStdString(), "129.50");
    ASSERT_EQ(a.Years.size(), 11u);
    EXPECT_EQ(Fixed(a.Years[1].Interest, 2).toStdString(), "50.00");
    EXPECT_EQ(Fixed(a.Years[1].Repayment, 2).toStdString(), "79.50");
    EXPECT_EQ(Fixed(a.Years[1].Balance, 2).toStdString(), "920.50");
    EXPECT_EQ(Fixed(a.Years[1].PresentValue, 2).toStdString(), "123.34");
    EXPECT_EQ(Fixed(a.Years[10].SumRepayments, 2).toStdString(), "1000.00");
    EXPECT_EQ(Fixed(a.Years[10].SumPresentValues, 2).toStdString(), "1000.00");
    // Year 0 pays nothing and owes everything.
    EXPECT_EQ(a.Years[0].Interest + a.Years[0].Repayment + a.Years[0].PresentValue, 0);
    EXPECT_EQ(a.Years[0].Balance, 1000);
    EXPECT_EQ(a.Years[0].BalancePresentValue, 1000);
    EXPECT_NEAR(double(a.Years[10].Balance), 0, 1e-9);

    const TAnnuity free = ComputeAnnuity(1000, 10, 0);
    for (int e = 1; e <= 10; ++e) {
        EXPECT_EQ(Fixed(free.Years[std::size_t(e)].Repayment, 2).toStdString(), "100.00") << e;
        EXPECT_EQ(Fixed(free.Years[std::size_t(e)].PresentValue, 2).toStdString(), "100.00") << e;
    }
    // Years beyond the cap are not computed.
    EXPECT_EQ(ComputeAnnuity(1000, 100000, 5).Years.size(), std::size_t(MaxFinanceYears) + 1);
}

TEST(FinanceBond, PriceDurationVolatility)
{
    SeparatorScope dot('.');
    const TBond b = ComputeBond(1000, 10, 7, 5);
    EXPECT_EQ(Fixed(b.Price, 2).toStdString(), "1154.43");
    ASSERT_TRUE(b.Duration && b.Volatility);
    EXPECT_EQ(Fixed(*b.Duration, 3).toStdString(), "7.705");
    EXPECT_EQ(Fixed(*b.Volatility, 3).toStdString(), "7.338");

    EXPECT_NEAR(double(ComputeBond(1000, 10, 6, 6).Price), 1000, 1e-9);
    const TBond free = ComputeBond(1000, 10, 7, 0);
    EXPECT_EQ(Fixed(free.Price, 2).toStdString(), "1700.00");
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(free.Years[std::size_t(k)].PresentValue, free.Years[std::size_t(k)].Payment);
    const TBond one = ComputeBond(1000, 1, 7, 5);
    EXPECT_EQ(Fixed(one.Years[1].Payment, 2).toStdString(), "1070.00");
    EXPECT_EQ(Fixed(*one.Duration, 3).toStdString(), "1.000");
    // Nothing paid: no duration instead of a division by zero.
    EXPECT_FALSE(ComputeBond(0, 10, 7, 5).Duration);
}

TEST(FinanceLayout, NumbersUnderTicksAndChartTops)
{
    SeparatorScope comma(',');
    EXPECT_EQ(IntegerPartText(QStringLiteral("1234,56")).toStdString(), "1234");
    EXPECT_EQ(IntegerPartText(QStringLiteral("1234")).toStdString(), "1234");
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    const double wide = fm.horizontalAdvance(QStringLiteral("12345,67"));
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, wide), 2);
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, fm.horizontalAdvance(QStringLiteral("12345,7"))), 1);
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, 5), 0);
    // A capital of 0 still gives a number line with height.
    EXPECT_EQ(ChartTop(0), 1);
    EXPECT_GT(ChartTop(129.5L), 129.5L);
}

TEST(FinanceLayout, LabelBoxFlipsAndStaysInside)
{
    const int h = 15;
    // Room on the right: the box stands right of the point.
    TLabelBox right = PlaceLabelBox(100, 50, LabelTop(50, h, 400), 80, h, 500);
    EXPECT_FALSE(right.Left);
    EXPECT_GT(right.Box.left(), 100);
    // Near the right edge it stands left of the point.
    TLabelBox left = PlaceLabelBox(460, 50, LabelTop(50, h, 400), 80, h, 500);
    EXPECT_TRUE(left.Left);
    EXPECT_LT(left.Box.right(), 460);
    EXPECT_LE(left.Box.right(), 500);
    // A point above the picture: the top is held at 0 and the point at row 0.
    EXPECT_EQ(LabelTop(-5000, h, 400), 0);
    EXPECT_EQ(LabelPointY(-5000, 400), 0);
    // A point below the limit: the box's foot stays within it.
    const int top = LabelTop(5000, h, 400);
    EXPECT_LE(top + 2 * h - h / 3, 400);
    EXPECT_EQ(LabelPointY(5000, 400), 400);
}

} // namespace
