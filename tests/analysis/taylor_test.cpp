// The Taylor window offscreen: the run from degree 0 to the end of the series, the
// derivatives table, the point field and the colours of the polynomials.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "analysis/taylor.h"
#include "analysis/taylormodel.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/axisdialogs.h"
#include "plotting/compilefun.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "tests/support/runkeys.h"

namespace {

// Runs the Taylor window on a document built in memory and checks degrees, table texts, pixels and
// enabled controls. Open sets the axes, compiles the function against them and gives the window a
// copy to work on; the series is ready before Start. A start draws degree 0, and each click on
// doorgaanbutton adds one degree until the series ends. Degree is -1 when no polynomial is drawn.
// Stopping keeps the polynomials; a new point, a new formula or the wipe button removes them.
class TaylorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        // Expected texts and typed values such as 0,5 use the comma; TearDown puts the old global
        // separator back.
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
    }
    void TearDown() override
    {
        window.reset();
        SetDecimalSeparator(saved_);
    }
    // The middle of the x bounds becomes the point of the series: -5 to 5 gives 0, and 0 to 2
    // gives 1.
    Ttaylorform& Open(const QString& formula, Extended xLo, Extended xHi, Extended yLo = -3, Extended yHi = 3)
    {
        Work.List = tfunctielijst::Create();
        auto& axes = *Work.List->Axes;
        axes.HorzName = "x";
        axes.VertName = "y";
        axes.XMinText = FormatValueBrief(-1, xLo);
        axes.XMaxText = FormatValueBrief(-1, xHi);
        axes.YMinText = FormatValueBrief(-1, yLo);
        axes.YMaxText = FormatValueBrief(-1, yHi);
        axes.XMin = xLo;
        axes.XMax = xHi;
        axes.YMin = yLo;
        axes.YMax = yHi;
        auto f = tfunctie::CreateFromText(formula);
        CompileFunction(*f, axes, false);
        f->SetName("f");
        Work.Function = Work.List->Add(std::move(f));
        Work.List->RegisterFunctionNames();
        window = std::make_unique<Ttaylorform>(Work);
        window->resize(800, 600);
        window->prepform();
        window->SetWorkingFormula(tfunctie::CreateCopy(*Work.Function));
        window->prepareform();
        window->show();
        QApplication::processEvents();
        return *window;
    }
    static QString Cell(const Ttaylorform& w, int row)
    {
        // Row 1 is the function value and row 2 the first derivative. The room of 1000 and the
        // absent measuring function leave the text unshortened.
        return TaylorDerivativeText(w.Series, row, 1000, nullptr);
    }
    TProfileScope scope;
    // The document the opener would hand the window.
    TWorkingDocument Work;
    std::unique_ptr<Ttaylorform> window;
    QChar saved_;
};

TEST_F(TaylorWindow, RunsOneDegreeAStepToTheEndOfTheSeries)
{
    struct Case {
        const char* formula;
        Extended lo, hi;
        int lastDegree;
        std::vector<const char*> rows;
    };
    // At 0, sin and its derivatives go 0, 1, 0, -1; at 1, those of ln go 0, 1, -1, 2, -6, 24. Zero
    // terms count as degrees too, so the run of sin steps through them up to 32.
    const Case cases[] = {
        {"sin(x)", -5, 5, 32, {"0", "1", "0", "- 1", "0", "1"}},
        {"ln(x)", 0, 2, 31, {"0", "1", "- 1", "2", "- 6", "24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        auto& w = Open(c.formula, c.lo, c.hi);
        EXPECT_EQ(w.X0, (c.lo + c.hi) / 2);
        EXPECT_TRUE(w.SpeedButton0->isChecked());
        for (std::size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(Cell(w, int(r) + 1), c.rows[r]) << "row " << r + 1;
        ASSERT_TRUE(w.Startbutton->isEnabled());
        w.StartbuttonClick();
        EXPECT_EQ(w.Degree, 0);
        EXPECT_EQ(w.doorgaanbutton->toolTip(), "volgende");
        EXPECT_FALSE(w.formulebutton->isEnabled());
        EXPECT_FALSE(w.numberedit1->isEnabled());
        w.doorgaanbutton->click();
        EXPECT_EQ(w.Degree, 1);
        EXPECT_EQ(w.DrawGrid1->RowCount(), 3);
        for (int guard = 0; guard < 100 && w.Run.Running(); ++guard)
            w.doorgaanbutton->click();
        EXPECT_FALSE(w.Run.Running());
        EXPECT_EQ(w.Degree, c.lastDegree);
        EXPECT_TRUE(w.Startbutton->isEnabled());
        EXPECT_TRUE(w.numberedit1->isEnabled());
        EXPECT_FALSE(w.Stopbutton->isEnabled());
    }
}

TEST_F(TaylorWindow, NoSeriesAtThePointDisablesStart)
{
    // 1/x has no value at 0, the middle of the axes, so there is no series; the table keeps its
    // heading and one blank row.
    auto& w = Open("1/x", -5, 5);
    EXPECT_EQ(w.X0, 0);
    EXPECT_TRUE(w.Series.empty());
    EXPECT_FALSE(w.Startbutton->isEnabled());
    EXPECT_EQ(w.DrawGrid1->RowCount(), 2);
    EXPECT_EQ(Cell(w, 1), "");

    // Another point gives a series; a field without a number keeps the point.
    w.numberedit1->setText("1");
    EXPECT_EQ(w.X0, 1);
    EXPECT_TRUE(w.Startbutton->isEnabled());
    w.numberedit1->setText("abc");
    EXPECT_EQ(w.X0, 1);
    EXPECT_TRUE(w.Startbutton->isEnabled());
}

TEST_F(TaylorWindow, ChangingThePointWipesThePolynomials)
{
    auto& w = Open("exp(x)", -1, 1, -1, 3);
    w.StartbuttonClick();
    w.doorgaanbutton->click();
    // Ends the run but leaves the polynomials. It has to come first, as the field for the point is
    // disabled during a run.
    w.afsluitenoplossen();
    EXPECT_EQ(w.Degree, 1);
    w.numberedit1->setText("0,5");
    EXPECT_EQ(w.Degree, -1);
    EXPECT_EQ(w.X0, 0.5L);
    // The first term of the series is the function value at the point, here e to the power 0.5.
    EXPECT_NEAR(double(w.Series[0]), std::exp(0.5), 1e-15);
    EXPECT_EQ(w.DrawGrid1->RowCount(), 2);
}

TEST_F(TaylorWindow, NewestDegreeLimeAndThickTheOthersBlack)
{
    auto& w = Open("exp(x)", -1, 1, -1, 3);
    w.StartbuttonClick();
    w.doorgaanbutton->click(); // degrees 0 (y = 1) and 1 (y = 1 + x)
    // A reference, not a copy: the last check reads the same picture after it has been wiped.
    const QImage& img = w.PaintBox1->Screen;
    auto at = [&](Extended x, Extended y) {
        return img.pixelColor(RoundToPixel(w.Mapping.XScale * x + w.Mapping.XOffset),
            RoundToPixel(w.Mapping.YScale * y + w.Mapping.YOffset));
    };
    // At x = -0.5 degree 0 lies at y = 1 and degree 1 at 1 - 0.5 = 0.5, while exp itself is at
    // about 0.61, so the three can be told apart.
    EXPECT_EQ(at(-0.5L, 1), QColor(Qt::black));
    EXPECT_EQ(at(-0.5L, 0.5L), QColor(0, 255, 0));
    // Two pixels thick: the row under the line is lime as well.
    const int x = RoundToPixel(w.Mapping.XScale * -0.5L + w.Mapping.XOffset);
    const int y = RoundToPixel(w.Mapping.YScale * 0.5L + w.Mapping.YOffset);
    // The second pixel may fall on either side of the rounded position, so one lime neighbour is
    // enough.
    EXPECT_TRUE(img.pixelColor(x, y - 1) == QColor(0, 255, 0) || img.pixelColor(x, y + 1) == QColor(0, 255, 0));
    KeepPicture(w.grab(), "taylor-window.png");

    // "Schoon" wipes them.
    w.afsluitenoplossen();
    w.VeegbuttonClick();
    EXPECT_EQ(at(-0.5L, 0.5L), QColor(Qt::white));
}

TEST_F(TaylorWindow, KeysActOnTheRunAndEscapeStopsIt)
{
    auto& w = Open("sin(x)", -5, 5);
    w.StartbuttonClick();
    w.activateWindow();
    // The key goes to the paint box, not to a button; the start gave degree 0 and Space adds one.
    QTest::keyClick(w.PaintBox1, Qt::Key_Space);
    EXPECT_EQ(w.Degree, 1);
    QTest::keyClick(w.PaintBox1, '3');
    EXPECT_EQ(w.Run.Speed(), TRunSpeed::Fast);
    QTest::keyClick(w.PaintBox1, Qt::Key_Escape);
    EXPECT_FALSE(w.Run.Running());
    EXPECT_TRUE(w.Startbutton->isEnabled());
}

TEST_F(TaylorWindow, PointLabelForRightToLeftReading)
{
    auto& w = Open("x", -5, 5);
    EXPECT_EQ(w.Label1->text(), "x =");
    EXPECT_LT(w.Label1->x(), w.numberedit1->x());
    scope.profile.left_to_right = false;
    // The profile was changed outside the window, so the window has to be told to draw and place
    // its parts again.
    w.tekenf();
    QApplication::processEvents();
    QString reversed;
    ReverseText("x =", reversed);
    EXPECT_EQ(w.Label1->text(), reversed);
    EXPECT_GT(w.Label1->x(), w.numberedit1->x());
}

TEST_F(TaylorWindow, NewFormulaReplacesTheWorkingOne)
{
    auto& w = Open("1/x", -5, 5);
    ASSERT_FALSE(w.Startbutton->isEnabled());
    // Starts as true, so the check below fails if the dialog step never runs.
    bool parametersOffered = true;
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([&](TDefinitionDialog& d) {
            auto& def = dynamic_cast<Tdefform3&>(d);
            parametersOffered = !def.parameterbutton->isHidden();
            def.Formule1->SetFunction(tfunctie::CreateFromText("y = cos(x)"));
            def.ClickOk();
        });
        w.formulebutton->click();
        EXPECT_EQ(dialogs.pending(), 0);
    }
    EXPECT_FALSE(parametersOffered);
    ASSERT_TRUE(Work.Function);
    EXPECT_EQ(Work.List->Function(0), Work.Function);
    EXPECT_EQ(w.Degree, -1);
    // 33 terms are the degrees 0 to 32; the first is cos(0) = 1.
    ASSERT_EQ(w.Series.size(), 33u);
    EXPECT_EQ(w.Series[0], 1);
    EXPECT_TRUE(w.Startbutton->isEnabled());
    EXPECT_EQ(w.formule2->FormulaText(), Work.Function->GetFormulaText());
}

TEST(TaylorModel, WideTextsTurnFixedAndThenShorterNeverCut)
{
    const taylorpolynoom s{123456.789L, 0};
    // Ten units for each character: a room of 60 holds six characters and one of 50 holds five.
    // The first check has its own measure, in which only a text with a decimal separator fits in
    // 55.
    const auto tenEach = [](const QString& t) { return int(t.size()) * 10; };
    // Wider than the cell as FormatValue writes it: the fixed form when that fits.
    EXPECT_EQ(TaylorDerivativeText(s, 1, 55, [](const QString& t) { return t.contains('.') || t.contains(',') ? 50 : 60; }),
        QString::asprintf("%7.2f", 123456.789).replace('.', DecimalSeparator()));
    // Neither fits: fewer decimals, then the exponent form.
    EXPECT_EQ(TaylorDerivativeText(s, 1, 60, tenEach), "123457");
    // The six characters of 123457 are too wide now, so the value goes to two digits and an
    // exponent, five characters in all.
    EXPECT_EQ(TaylorDerivativeText(s, 1, 50, tenEach), "1" + QString(DecimalSeparator()) + "2E5");
    // Two terms give rows 1 and 2; past the end the text is empty.
    EXPECT_EQ(TaylorDerivativeText(s, 3, 20, nullptr), "");
}

TEST_F(TaylorWindow, EveryCoefficientFitsItsCell)
{
    // 1/(1-x) at 0: the derivatives k!; ln(1+x): (k-1)! with alternating signs.
    for (const char* formula : {"1/(1-x)", "ln(1+x)"}) {
        SCOPED_TRACE(formula);
        auto& w = Open(formula, -1, 1);
        ASSERT_GE(w.Series.size(), 25u);
        const QFontMetrics fm(w.DrawGrid1->font());
        const int room = w.DrawGrid1->ColWidth(1) - 10;
        // Row 25 holds the derivative of order 24; for 1/(1-x) that is 24!, about 6.2E23, or 24
        // digits when written out.
        for (int row = 1; row <= 25; ++row) {
            const QString text = TaylorDerivativeText(
                w.Series, row, room, [&fm](const QString& t) { return fm.horizontalAdvance(t); });
            EXPECT_LE(fm.horizontalAdvance(text), room) << "row " << row << ": " << text.toStdString();
            Extended back = 0;
            QString message;
            ASSERT_TRUE(TextToValue(text, back, message)) << text.toStdString();
            const Extended exact = TaylorDerivative(w.Series, row - 1);
            // The first row of ln(1+x) is ln(1) = 0, which would make the ratio a division by
            // zero.
            if (exact != 0) {
                EXPECT_EQ(back < 0, exact < 0) << "row " << row;
                EXPECT_NEAR(double(back / exact), 1.0, 1e-3) << "row " << row << ": " << text.toStdString();
            }
        }
    }
}

} // namespace

TEST_F(TaylorWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    auto& w = Open("exp(x)", -1, 1, -1, 3);
    // exp has a series at 0, so Start is enabled and the run can begin.
    CheckRunKeys(w, w.Run, [&] { w.StartbuttonClick(); });
}
