/*
 * Checks the finance model's compound interest, annuity, bond and chart layout functions against
 * fixed results. Most cases call one model function with plain numbers or number texts, then
 * compare a text rounded to a set number of decimals, so a mismatch shows up as readable digits.
 * Formula cases instead inspect the edit tree or the text a formula object gives back. The cases
 * share one piece of state, the program-wide decimal separator, which both the model and the
 * expected texts depend on. A case that relies on a separator sets it through a scope object
 * before its first model call, so the cases can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// Sets the program-wide decimal separator for the lifetime of the object and puts the previous one
// back on destruction. Because the restore sits in the destructor, it also happens when a failing
// ASSERT returns early from a test, so one failure does not change the texts that later tests see.
// Scopes may nest, since each holds the value it found.
class SeparatorScope {
public:
    explicit SeparatorScope(QChar c) : saved_(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(saved_); }

private:
    QChar saved_;
};

// Gives v as text with d decimals in the current separator, so the caller needs a SeparatorScope
// that matches its expected text: 129.5 with d = 2 reads "129.50" under a dot.
QString Fixed(Extended v, int d) { return DecimalsText(v, d); }

// The yearly rate is split over the periods: 10 % in 4 periods over 5 years gives 1000 * 1.025^20
// = 1638.616, while one period a year gives 1000 * 1.1^5 = 1610.510. The same expected text is
// held against two separate routes, the formula's ResultText and the last step of the staircase,
// so the two cannot drift apart unnoticed.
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
        // back() on an empty list is undefined, so this has to be an ASSERT that leaves the test,
        // not an EXPECT that carries on.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(Fixed(steps.back().After, 3).toStdString(), c.result);
    }
}

// Long compounding: every digit shown is the value's. Expected texts from the exact value
// in 90-digit decimal arithmetic; a formula's value above 1e10 is no value ("...").
TEST(FinanceTerms, LongCompoundingKeepsItsDigits)
{
    SeparatorScope dot('.');
    struct TCase {
        int capital;
        int percent;
        int periods;
        int years;
        const char* result;
    };
    // The rows cross four capitals' worth of growth with both sides of the 1e10 limit. For
    // example, 1000 at 8 % in 365 periods over 200 years reaches 8870545319.728 and is still
    // written out, while 10 % over the same time passes the limit and must read "...". Large
    // results carry up to 13 significant digits, so a small relative error in the growth factor,
    // magnified by up to 73000 periods, would show in the last decimals.
    const TCase sweep[] = {
        {1000, 2, 12, 30, "1821.209"}, {1000, 2, 52, 30, "1821.909"}, {1000, 2, 365, 30, "1822.089"},
        {1000, 2, 12, 50, "2716.020"}, {1000, 2, 52, 50, "2717.759"}, {1000, 2, 365, 50, "2718.207"},
        {1000, 2, 12, 100, "7376.765"}, {1000, 2, 52, 100, "7386.215"}, {1000, 2, 365, 100, "7388.651"},
        {1000, 2, 12, 200, "54416.660"}, {1000, 2, 52, 200, "54556.178"}, {1000, 2, 365, 200, "54592.167"},
        {1000, 5, 12, 30, "4467.744"}, {1000, 5, 52, 30, "4478.460"}, {1000, 5, 365, 30, "4481.229"},
        {1000, 5, 12, 50, "12119.383"}, {1000, 5, 52, 50, "12167.870"}, {1000, 5, 365, 50, "12180.408"},
        {1000, 5, 12, 100, "146879.449"}, {1000, 5, 52, 100, "148057.053"}, {1000, 5, 365, 100, "148362.346"},
        {1000, 5, 12, 200, "21573572.663"}, {1000, 5, 52, 200, "21920890.984"}, {1000, 5, 365, 200, "22011385.717"},
        {1000, 8, 12, 30, "10935.730"}, {1000, 8, 52, 30, "11002.865"}, {1000, 8, 365, 30, "11020.278"},
        {1000, 8, 12, 50, "53878.183"}, {1000, 8, 52, 50, "54430.585"}, {1000, 8, 365, 50, "54574.225"},
        {1000, 8, 12, 100, "2902858.623"}, {1000, 8, 52, 100, "2962688.637"}, {1000, 8, 365, 100, "2978346.071"},
        {1000, 8, 12, 200, "8426588182.995"}, {1000, 8, 52, 200, "8777523957.291"}, {1000, 8, 365, 200, "8870545319.728"},
        {1000, 10, 12, 30, "19837.399"}, {1000, 10, 52, 30, "20027.755"}, {1000, 10, 365, 30, "20077.286"},
        {1000, 10, 12, 50, "145369.923"}, {1000, 10, 52, 50, "147702.256"}, {1000, 10, 365, 50, "148311.560"},
        {1000, 10, 12, 100, "21132414.600"}, {1000, 10, 52, 100, "21815956.379"}, {1000, 10, 365, 100, "21996318.714"},
        {1000, 10, 12, 200, "..."}, {1000, 10, 52, 200, "..."}, {1000, 10, 365, 200, "..."},
        {100000, 2, 12, 30, "182120.898"}, {100000, 2, 52, 30, "182190.862"}, {100000, 2, 365, 30, "182208.885"},
        {100000, 2, 12, 50, "271602.005"}, {100000, 2, 52, 50, "271775.927"}, {100000, 2, 365, 50, "271820.736"},
        {100000, 2, 12, 100, "737676.491"}, {100000, 2, 52, 100, "738621.543"}, {100000, 2, 365, 100, "738865.125"},
        {100000, 2, 12, 200, "5441666.048"}, {100000, 2, 52, 200, "5455617.836"}, {100000, 2, 365, 200, "5459216.722"},
        {100000, 5, 12, 30, "446774.431"}, {100000, 5, 52, 30, "447846.032"}, {100000, 5, 365, 30, "448122.869"},
        {100000, 5, 12, 50, "1211938.321"}, {100000, 5, 52, 50, "1216786.970"}, {100000, 5, 365, 50, "1218040.829"},
        {100000, 5, 12, 100, "14687944.942"}, {100000, 5, 52, 100, "14805705.314"}, {100000, 5, 365, 100, "14836234.602"},
        {100000, 5, 12, 200, "2157357266.337"}, {100000, 5, 52, 200, "2192089098.421"}, {100000, 5, 365, 200, "2201138571.656"},
        {100000, 8, 12, 30, "1093572.966"}, {100000, 8, 52, 30, "1100286.548"}, {100000, 8, 365, 30, "1102027.794"},
        {100000, 8, 12, 50, "5387818.318"}, {100000, 8, 52, 50, "5443058.549"}, {100000, 8, 365, 50, "5457422.534"},
        {100000, 8, 12, 100, "290285862.263"}, {100000, 8, 52, 100, "296268863.658"}, {100000, 8, 365, 100, "297834607.118"},
        {100000, 8, 12, 200, "..."}, {100000, 8, 52, 200, "..."}, {100000, 8, 365, 200, "..."},
        {100000, 10, 12, 30, "1983739.937"}, {100000, 10, 52, 30, "2002775.532"}, {100000, 10, 365, 30, "2007728.580"},
        {100000, 10, 12, 50, "14536992.330"}, {100000, 10, 52, 50, "14770225.584"}, {100000, 10, 365, 50, "14831155.961"},
        {100000, 10, 12, 100, "2113241460.017"}, {100000, 10, 52, 100, "2181595637.945"}, {100000, 10, 365, 100, "2199631871.358"},
        {100000, 10, 12, 200, "..."}, {100000, 10, 52, 200, "..."}, {100000, 10, 365, 200, "..."},
        {1000000, 2, 12, 30, "1821208.979"}, {1000000, 2, 52, 30, "1821908.622"}, {1000000, 2, 365, 30, "1822088.849"},
        {1000000, 2, 12, 50, "2716020.049"}, {1000000, 2, 52, 50, "2717759.266"}, {1000000, 2, 365, 50, "2718207.359"},
        {1000000, 2, 12, 100, "7376764.906"}, {1000000, 2, 52, 100, "7386215.429"}, {1000000, 2, 365, 100, "7388651.245"},
        {1000000, 2, 12, 200, "54416660.477"}, {1000000, 2, 52, 200, "54556178.363"}, {1000000, 2, 365, 200, "54592167.221"},
        {1000000, 5, 12, 30, "4467744.314"}, {1000000, 5, 52, 30, "4478460.317"}, {1000000, 5, 365, 30, "4481228.689"},
        {1000000, 5, 12, 50, "12119383.211"}, {1000000, 5, 52, 50, "12167869.704"}, {1000000, 5, 365, 50, "12180408.286"},
        {1000000, 5, 12, 100, "146879449.425"}, {1000000, 5, 52, 100, "148057053.139"}, {1000000, 5, 365, 100, "148362346.020"},
        {1000000, 5, 12, 200, "..."}, {1000000, 5, 52, 200, "..."}, {1000000, 5, 365, 200, "..."},
        {1000000, 8, 12, 30, "10935729.658"}, {1000000, 8, 52, 30, "11002865.484"}, {1000000, 8, 365, 30, "11020277.939"},
        {1000000, 8, 12, 50, "53878183.179"}, {1000000, 8, 52, 50, "54430585.488"}, {1000000, 8, 365, 50, "54574225.337"},
        {1000000, 8, 12, 100, "2902858622.633"}, {1000000, 8, 52, 100, "2962688636.575"}, {1000000, 8, 365, 100, "2978346071.182"},
        {1000000, 8, 12, 200, "..."}, {1000000, 8, 52, 200, "..."}, {1000000, 8, 365, 200, "..."},
        {1000000, 10, 12, 30, "19837399.373"}, {1000000, 10, 52, 30, "20027755.320"}, {1000000, 10, 365, 30, "20077285.796"},
        {1000000, 10, 12, 50, "145369923.300"}, {1000000, 10, 52, 50, "147702255.837"}, {1000000, 10, 365, 50, "148311559.609"},
        {1000000, 10, 12, 100, "..."}, {1000000, 10, 52, 100, "..."}, {1000000, 10, 365, 100, "..."},
        {1000000, 10, 12, 200, "..."}, {1000000, 10, 52, 200, "..."}, {1000000, 10, 365, 200, "..."},
    };
    for (const TCase& c : sweep) {
        ttermijn term(c.periods, QStringLiteral("t"), true);
        term.BuildFormula(QString::number(c.percent), QString::number(c.capital), c.years, clBlue, true);
        // Names the row in a failure message, since the loop gives the same source line for all
        // rows.
        const std::string where = std::to_string(c.capital) + ", " + std::to_string(c.percent) + " %, "
            + std::to_string(c.years) + " years, " + std::to_string(c.periods) + " per year";
        EXPECT_EQ(term.ResultText.toStdString(), c.result) << where;
    }
    // Daily terms built with the constructor's last argument false must give equally exact digits.
    // The percent is a text here so that a fraction such as 1.5 can be passed; that row compounds
    // 365 * 1000 = 365000 times and still stays below 1e10.
    const struct {
        const char* percent;
        int capital, years;
        const char* result;
    } daily[] = {{"10", 1000000, 30, "20077285.796"}, {"1.5", 1000, 1000, "3268009981.481"}};
    for (const auto& c : daily) {
        ttermijn day(365, QStringLiteral("Dag"), false);
        day.BuildFormula(QString::fromLatin1(c.percent), QString::number(c.capital), c.years, clBlue, true);
        EXPECT_EQ(day.ResultText.toStdString(), c.result) << c.percent << " %, " << c.years << " years";
    }
}

TEST(FinanceTerms, ResultTextFollowsSeparatorAndRefusesBadFormulas)
{
    {
        SeparatorScope comma(',');
        // One term object is used for both builds on purpose: a fresh object could not show
        // whether a failed build leaves the earlier "1610,510" standing.
        ttermijn term(1, QStringLiteral("Jaar"), true);
        term.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
        EXPECT_EQ(term.ResultText.toStdString(), "1610,510");
        // A formula without a value replaces the old number instead of keeping it.
        term.BuildFormula(QStringLiteral("10/0"), QStringLiteral("1000"), 5, clBlue, true);
        EXPECT_EQ(term.ResultText.toStdString(), "...");
    }
}

// With one period a year the rate needs no division by the period count and the exponent is just
// the number of years. The test reads this from the shape of the formula tree, comparing a yearly
// term with a quarterly one built from the same rate, capital and years.
TEST(FinanceTerms, YearlyTermHasNoPeriodFraction)
{
    ttermijn year(1, QStringLiteral("Jaar"), true);
    year.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
    ttermijn quarter(4, QStringLiteral("Kwartaal"), true);
    quarter.BuildFormula(QStringLiteral("10"), QStringLiteral("1000"), 5, clBlue, true);
    const auto fractions = [](const teditnode* root) {
        int n = 0;
        // Visits the node itself and then its children, depth first. It is a std::function because
        // a lambda held in an auto variable cannot refer to itself by name, and it captures by
        // reference so that all levels of the recursion add to the same n.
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
    // The quarterly formula has one fraction more than the yearly one, for the division by 4.
    EXPECT_EQ(fractions(quarter.Formula->Tree.get()), 2);
    // Both spellings of the exponent are accepted, with and without brackets. If the formula
    // yields no text, value_or gives an empty string and the check fails instead of dereferencing
    // an empty optional.
    const QString yearText = year.Formula->GetFormulaText().value_or(QString());
    EXPECT_TRUE(yearText.contains(QStringLiteral("^(5)")) || yearText.contains(QStringLiteral("^5"))) << yearText.toStdString();
}

// The last argument false asks for right-to-left order, in which number texts are stored with
// their characters reversed. The test collects the text nodes of the tree in visiting order and
// looks for the reversed strings.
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
    // The whole product is mirrored as one string, so "12 * 15" becomes "51 * 21": the operands
    // trade places and each has its digits turned round.
    EXPECT_TRUE(t.contains(QStringLiteral("51 * 21"))) << t.join('|').toStdString();

    // Unlike the term formula above, CapitalFormula mirrors its capital as well: 250 becomes 052
    // and 1.07 becomes 70.1, while the leading "K = " and the brackets keep their order.
    auto k = CapitalFormula(QStringLiteral("K"), QStringLiteral("t"), QStringLiteral("250"), QStringLiteral("1.07"),
        false);
    EXPECT_EQ(texts(k->Tree.get()).first().toStdString(), "K = 052 * (70.1)");
}

// The left margin of the x range widens in steps as the number of years grows, while the right
// edge stays half a year past the last one. Changing a step or a margin in the model means
// changing the numbers here.
TEST(FinanceTerms, ViewRanges)
{
    struct TCase {
        int years;
        double xMin;
    };
    // 7 and 8, and 15 and 16, lie on either side of a step, so an off-by-one in those comparisons
    // fails here.
    for (const TCase& c : {TCase{5, -0.5}, TCase{7, -0.5}, TCase{8, -0.9}, TCase{15, -0.9}, TCase{16, -1.9},
             TCase{26, -2.9}}) {
        Extended xMin = 0, xMax = 0;
        TermsXRange(c.years, xMin, xMax);
        EXPECT_DOUBLE_EQ(double(xMin), c.xMin) << c.years;
        EXPECT_DOUBLE_EQ(double(xMax), c.years + 0.5) << c.years;
    }
    Extended yMin = 0, yMax = 0;
    // The top before the margin matches continuous growth: 1000 * e^(0.10 * 10.5) = 2857.65. The
    // span above the capital is 1857.65, and a tenth of it goes on both ends, giving 1000 - 185.8
    // = 814.2 and 2857.65 + 185.8 = 3043.4.
    TermsYRange(1000, 10, 10.5, yMin, yMax);
    EXPECT_NEAR(double(yMin), 814.2, 0.05);
    EXPECT_NEAR(double(yMax), 3043.4, 0.05);
    // Below 0.1 % the top is 1.05 K + 0.02, with 10 % of the span added.
    TermsYRange(1000, 0.05, 10.5, yMin, yMax);
    // 1000 * 1.05 + 0.02. The span is 50.02, so the range runs from 994.998 to 1055.022; at such a
    // low rate the growth alone would leave almost no height.
    const double top = 1050.02;
    EXPECT_NEAR(double(yMax), top + (top - 1000) * 0.1, 1e-9);
    EXPECT_NEAR(double(yMin), 1000 - (top - 1000) * 0.1, 1e-9);
}

TEST(FinanceInterest, FormulasReadAsCompoundGrowthAndPresentValue)
{
    SeparatorScope comma(',');
    // CapitalTextWithPi turns the typed p into the pi character, and the check below finds it
    // again in the finished formula's text. GrowthFactorText writes 1 + 7/100 with the current
    // separator, hence "1,07" under the comma.
    auto k = CapitalFormula(QStringLiteral("K"), QStringLiteral("t"), CapitalTextWithPi(QStringLiteral("2p")),
        GrowthFactorText(7), true);
    const QString text = k->GetFormulaText().value_or(QString());
    EXPECT_TRUE(text.contains(PiChar)) << text.toStdString();
    EXPECT_EQ(GrowthFactorText(7).toStdString(), "1,07");
    auto cw = PresentValueFormula(QStringLiteral("t"), QStringLiteral("1000"), GrowthFactorText(5), true);
    const QString cwText = cw->GetFormulaText().value_or(QString());
    EXPECT_TRUE(cwText.startsWith(QStringLiteral("CW = 1000 * "))) << cwText.toStdString();
}

// A loan of 1000 over 10 years at 5 %. The level payment is 1000 * 0.05 / (1 - 1.05^-10) = 129.50.
// Year 1 owes 50.00 interest, which leaves 79.50 as repayment and 920.50 as debt, and its payment
// is worth 129.50 / 1.05 = 123.34 today. Years is indexed by year number with year 0 as the
// starting state, so 10 years need 11 entries.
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
    // Discounted at the loan's own rate, all payments together are worth exactly the amount
    // borrowed, which checks the payment and the discounting at once.
    EXPECT_EQ(Fixed(a.Years[10].SumPresentValues, 2).toStdString(), "1000.00");
    // Year 0 pays nothing and owes everything.
    EXPECT_EQ(a.Years[0].Interest + a.Years[0].Repayment + a.Years[0].PresentValue, 0);
    EXPECT_EQ(a.Years[0].Balance, 1000);
    EXPECT_EQ(a.Years[0].BalancePresentValue, 1000);
    EXPECT_NEAR(double(a.Years[10].Balance), 0, 1e-9);

    // At 0 % the closed form for the payment becomes 0 / 0, so this rate needs its own path: equal
    // parts of 1000 / 10, and present values equal to the payments.
    const TAnnuity free = ComputeAnnuity(1000, 10, 0);
    for (int e = 1; e <= 10; ++e) {
        EXPECT_EQ(Fixed(free.Years[std::size_t(e)].Repayment, 2).toStdString(), "100.00") << e;
        EXPECT_EQ(Fixed(free.Years[std::size_t(e)].PresentValue, 2).toStdString(), "100.00") << e;
    }
    // Years beyond the cap are not computed.
    EXPECT_EQ(ComputeAnnuity(1000, 100000, 5).Years.size(), std::size_t(MaxFinanceYears) + 1);
}

// Over long terms almost the whole early payment is interest. At 10 % over 450 years the payment
// is 100 and the first repayment about 2.4e-17, far less than double precision can resolve next to
// 100, so taking it as payment minus interest would lose it. These cases require the tiny
// repayments to survive and the debt still to end at zero.
TEST(FinanceAnnuity, LongLoansArePaidOff)
{
    SeparatorScope dot('.');
    // Expected values from the closed form in 200-digit decimal arithmetic.
    struct TCase {
        int years;
        Extended percent;
        const char* annuity;
        const char* debtBeforeLast;
        const char* repaymentBeforeLast;
        const char* lastRepayment;
        double firstRepayment;
    };
    // The last columns follow from discounting the payment backwards. For 10 % the debt before the
    // last year is 100 / 1.1 = 90.91, which is also the last repayment, and the repayment one year
    // earlier is 100 / 1.21 = 82.64.
    const TCase cases[] = {
        {450, 10, "100.00", "90.91", "82.64", "90.91", 2.362064e-17},
        {800, 5, "50.00", "47.62", "45.35", "47.62", 5.591531e-16},
        {60, 100, "1000.00", "500.00", "250.00", "500.00", 8.673617e-16},
        {1000, 1, "10.00", "9.90", "9.80", "9.90", 4.771412e-4},
    };
    for (const TCase& c : cases) {
        const TAnnuity a = ComputeAnnuity(1000, c.years, c.percent);
        const auto& y = a.Years;
        ASSERT_EQ(y.size(), std::size_t(c.years) + 1);
        EXPECT_EQ(Fixed(a.Annuity, 2).toStdString(), c.annuity) << c.years;
        EXPECT_EQ(Fixed(y[std::size_t(c.years) - 1].Balance, 2).toStdString(), c.debtBeforeLast) << c.years;
        EXPECT_EQ(Fixed(y[std::size_t(c.years) - 1].Repayment, 2).toStdString(), c.repaymentBeforeLast) << c.years;
        EXPECT_EQ(Fixed(y[std::size_t(c.years)].Repayment, 2).toStdString(), c.lastRepayment) << c.years;
        // Compared exactly, without a tolerance: the final balance has to be a true zero, not a
        // rounding remainder.
        EXPECT_EQ(y[std::size_t(c.years)].Balance, 0) << c.years;
        EXPECT_EQ(Fixed(y[std::size_t(c.years)].SumRepayments, 2).toStdString(), "1000.00") << c.years;
        // Compared as a ratio, because with an absolute tolerance a result of 0 would pass for
        // 2.4e-17.
        EXPECT_NEAR(double(y[1].Repayment) / c.firstRepayment, 1, 1e-4) << c.years;
        for (std::size_t k = 1; k < y.size(); ++k) {
            // ASSERT stops at the first bad year, which keeps a broken schedule from reporting up
            // to a thousand failures.
            ASSERT_GT(y[k].Repayment, 0) << c.years << " year " << k;
            // Equal balances are allowed here although the repayment must be above zero: a
            // repayment of about 1e-17 can be too small to change a stored balance of 1000.
            ASSERT_LE(y[k].Balance, y[k - 1].Balance) << c.years << " year " << k;
        }
    }
}

// A bond of 1000 over 10 years with a 7 % coupon, valued at a 5 % market rate. Ten coupons of 70
// are worth 540.52 and the final 1000 is worth 613.91, together 1154.43. Volatility is the
// duration divided by the market factor: 7.705 / 1.05 = 7.338.
TEST(FinanceBond, PriceDurationVolatility)
{
    SeparatorScope dot('.');
    const TBond b = ComputeBond(1000, 10, 7, 5);
    EXPECT_EQ(Fixed(b.Price, 2).toStdString(), "1154.43");
    // Duration and Volatility are optional, so both are checked before the lines below dereference
    // them.
    ASSERT_TRUE(b.Duration && b.Volatility);
    EXPECT_EQ(Fixed(*b.Duration, 3).toStdString(), "7.705");
    EXPECT_EQ(Fixed(*b.Volatility, 3).toStdString(), "7.338");

    // With coupon and market rate equal, the price comes back to the face value.
    EXPECT_NEAR(double(ComputeBond(1000, 10, 6, 6).Price), 1000, 1e-9);
    // At a market rate of 0 nothing is discounted, so the price is the plain sum 1000 + 10 * 70 =
    // 1700 and each present value equals its payment exactly.
    const TBond free = ComputeBond(1000, 10, 7, 0);
    EXPECT_EQ(Fixed(free.Price, 2).toStdString(), "1700.00");
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(free.Years[std::size_t(k)].PresentValue, free.Years[std::size_t(k)].Payment);
    // With a single year the coupon and the face value arrive in one payment of 1070, so the
    // average waiting time is exactly one year.
    const TBond one = ComputeBond(1000, 1, 7, 5);
    EXPECT_EQ(Fixed(one.Years[1].Payment, 2).toStdString(), "1070.00");
    EXPECT_EQ(Fixed(*one.Duration, 3).toStdString(), "1.000");
    // Nothing paid: no duration instead of a division by zero.
    EXPECT_FALSE(ComputeBond(0, 10, 7, 5).Duration);
}

// Covers the text helpers for numbers placed under ticks and the height of a number line. The font
// metrics need a running Qt GUI application object.
TEST(FinanceLayout, NumbersUnderTicksAndChartTops)
{
    SeparatorScope comma(',');
    EXPECT_EQ(IntegerPartText(QStringLiteral("1234,56")).toStdString(), "1234");
    EXPECT_EQ(IntegerPartText(QStringLiteral("1234")).toStdString(), "1234");
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    const QFontMetrics fm(font);
    // Widths are measured with the same metrics that FittingDecimals receives, so the expected
    // counts hold even if Qt substitutes another font for the one asked for.
    const double wide = fm.horizontalAdvance(QStringLiteral("12345,67"));
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, wide), 2);
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, fm.horizontalAdvance(QStringLiteral("12345,7"))), 1);
    // 5 pixels cannot hold even the integer part; the answer then bottoms out at 0 decimals.
    EXPECT_EQ(FittingDecimals(fm, 12345.67L, 5), 0);
    // A capital of 0 still gives a number line with height.
    EXPECT_EQ(ChartTop(0), 1);
    EXPECT_GT(ChartTop(129.5L), 129.5L);
}

// LabelTop first picks a row for the box within the height limit, and PlaceLabelBox then takes
// that top and chooses the side of the point. The limits used are 500 across and 400 down, with a
// box 80 wide.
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
    // The box's foot lies 2h - h/3 below its top, in integer division 30 - 5 = 25 for h = 15, so
    // the top may be at most 375.
    EXPECT_LE(top + 2 * h - h / 3, 400);
    EXPECT_EQ(LabelPointY(5000, 400), 400);
}

} // namespace
