/*
 * Drives the finance window through its own edits, buttons and tabs, and checks the label texts,
 * the pixels of the drawn graphs and the dialogs. The fixture fixes the decimal separator and the
 * profile, Open gives a shown and prepared window of 800 by 600, and Show changes the tab. A test
 * then changes an input, lets pending events run where a redraw is needed, and reads the result.
 * Graph positions are computed with the window's own mapping, so they have to be taken after the
 * drawing they refer to. Some windows are also kept as pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/topicprint.h"
#include "extra/geld.h"
#include "extra/geldcharts.h"
#include "extra/geldformules.h"
#include "extra/geldmodel.h"
#include "extra/lifechart.h"
#include "extra/lifetable.h"
#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/painting.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "../support/ontopmessage.h"

namespace {

class FinanceWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The separator is a program-wide setting. It is saved here and put back in TearDown,
        // because the expected texts such as "129,50" need a comma while other tests may need the
        // old one.
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.printen = true;
    }
    void TearDown() override { SetDecimalSeparator(savedSeparator_); }

    // Builds the window in the order the tests depend on: shown, exposed, sized, and only then
    // PREPAREFORM, with events run afterwards so that layout and drawing are done. The caller owns
    // the window, so it closes at the end of the test.
    std::unique_ptr<Tgeldform> Open()
    {
        auto w = std::make_unique<Tgeldform>();
        // State and size are set both before and after showing, so that a maximised state taken on
        // at show doesn't change the pixel positions.
        w->setWindowState(Qt::WindowNoState);
        w->resize(800, 600);
        w->show();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method must
        // return the window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->setWindowState(Qt::WindowNoState);
        w->resize(800, 600);
        QCoreApplication::processEvents();
        w->PREPAREFORM();
        QCoreApplication::processEvents();
        return w;
    }
    // Scale times value plus offset, rounded by the same RoundToPixel that is used for drawing.
    // The result holds only for the mapping given, so take it again after the view has changed.
    static QPoint Pixel(const TAxesMapping& m, Extended x, Extended y)
    {
        return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
    }
    // Evaluates the capital function the window has at this moment, so the value follows every
    // edit. The `defined` flag is not passed on; use it for a t where the function has a value.
    static Extended K(Tgeldform& w, Extended t)
    {
        bool defined = false;
        return EvaluateFunction(*w.CapitalFunction(), defined, t);
    }
    void Show(Tgeldform& w, int tab)
    {
        w.PageControl1->setCurrentIndex(tab);
        // Runs the pending layout and paint events, so that sizes and mappings of the new tab are
        // valid when a test reads them.
        QCoreApplication::processEvents();
    }

    TProfileScope scope;
    QChar savedSeparator_;
};

TEST_F(FinanceWindow, InterestDotsAreGreenAboveOnePercent)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle().toStdString(), (CaptionPrefix + QStringLiteral("Financiële algebra")).toStdString());
    w->SpeedButton1->click();
    struct TCase {
        const char* percent;
        QColor colour;
    };
    // The border itself belongs to red: 0 and 1 percent give red dots, 1,25 gives green.
    for (const TCase& c : {TCase{"0", Qt::red}, TCase{"1", Qt::red}, TCase{"1,25", QColor(0, 128, 0)}}) {
        w->numberedit2->SetExpressionText(QString::fromLatin1(c.percent));
        QCoreApplication::processEvents();
        // The height is worked out anew for each percentage, because another rate moves the dot at
        // t = 2.
        const QPoint dot = Pixel(w->Mapping, 2, K(*w, 2));
        EXPECT_EQ(w->PaintBox1->Base.pixelColor(dot), c.colour) << c.percent;
    }
    KeepPicture(w->grab(), QStringLiteral("finance_interest.png"));
}

TEST_F(FinanceWindow, CapitalWithPiAndStaircaseFromZero)
{
    auto w = Open();
    // A typed p stands for pi: the formula must show the pi sign and the value at 0 is 2 *
    // 3.14159... = 6.283185.
    w->numberedit1->SetExpressionText(QStringLiteral("2p"));
    const QString shown = w->formule1->FormulaText().value_or(QString());
    EXPECT_TRUE(shown.contains(PiChar)) << shown.toStdString();
    EXPECT_NEAR(double(K(*w, 0)), 6.283185, 1e-6);

    // Back to a capital the view shows.
    w->numberedit1->SetExpressionText(QStringLiteral("1"));
    w->SpeedButton6->click();
    w->SpeedButton1->click();
    QCoreApplication::processEvents();
    const t_assen& axes = *w->InterestDocument->Axes;
    EXPECT_EQ(axes.XMin, -1);
    const QColor green(0, 128, 0);
    EXPECT_EQ(w->PaintBox1->Base.pixelColor(Pixel(w->Mapping, 0, K(*w, 0))), green);
    // Left of 0 there is neither graph nor staircase.
    const QPoint before = Pixel(w->Mapping, -1, K(*w, 0));
    // The point at -1 is taken at the height of K(0), where a staircase begun too early would run.
    EXPECT_NE(w->PaintBox1->Base.pixelColor(before), green);
    KeepPicture(w->grab(), QStringLiteral("finance_interest_staircase.png"));
}

TEST_F(FinanceWindow, TraceLabelFlipsNearTheRightEdgeAndStaysBelowTheTop)
{
    auto w = Open();
    w->tracebutton->click();
    const int width = w->PaintBox1->width();
    // Counts the columns from `from` up to but not including `to` that hold at least one yellow
    // pixel. The break makes a column count once, so the number is a width and not an area; both
    // bounds are kept inside the image.
    const auto yellowColumns = [&](int from, int to) {
        int n = 0;
        const QImage& s = w->PaintBox1->Screen;
        for (int x = std::max(0, from); x < std::min(to, s.width()); ++x)
            for (int y = 0; y < s.height(); ++y)
                if (s.pixelColor(x, y) == QColor(Qt::yellow)) {
                    ++n;
                    break;
                }
        return n;
    };
    // Five pixels from the right edge there is no room for the label on the right. It must lie to
    // the left of the trace line, with no yellow column beyond it.
    const int nearRight = width - 5;
    w->zettrace(nearRight);
    EXPECT_GT(yellowColumns(0, nearRight), 20);
    EXPECT_EQ(yellowColumns(nearRight + 1, width), 0);
    // Far up the graph: the box is held at the top row.
    w->numberedit1->SetExpressionText(QStringLiteral("1000"));
    w->zettrace(width / 2);
    bool topRowYellow = false;
    for (int x = width / 2; x < width; ++x)
        topRowYellow |= w->PaintBox1->Screen.pixelColor(x, 1) == QColor(Qt::yellow);
    EXPECT_TRUE(topRowYellow);
}

TEST_F(FinanceWindow, TermsGridViewAndYears)
{
    auto w = Open();
    Show(*w, Tgeldform::tabTerms);
    const t_assen& axes = *w->TermsDocument->Axes;
    // 1000 * 1.1^10 = 2593,742.
    EXPECT_EQ(w->TermList[0]->ResultText.toStdString(), "2593,742");
    EXPECT_NEAR(double(axes.XMin), -0.9, 1e-12);
    EXPECT_NEAR(double(axes.XMax), 10.5, 1e-12);
    EXPECT_NEAR(double(axes.YMin), 814.2, 0.05);
    EXPECT_NEAR(double(axes.YMax), 3043.4, 0.05);

    w->LMDSpinEdit13->setValue(5);
    // Five years of 10 percent on 1000: 1.1^5 gives 1610,510, four periods a year give 1.025^20 or
    // 1638,616, and twelve give 1645,309.
    EXPECT_EQ(w->TermList[0]->ResultText.toStdString(), "1610,510");
    EXPECT_EQ(w->TermList[1]->ResultText.toStdString(), "1638,616");
    EXPECT_EQ(w->TermList[2]->ResultText.toStdString(), "1645,309");
    EXPECT_NEAR(double(axes.XMin), -0.5, 1e-12);
    // No years: nothing changes.
    w->LMDSpinEdit13->setValue(0);
    EXPECT_EQ(w->TermYears, 5);
    EXPECT_NEAR(double(axes.XMax), 5.5, 1e-12);
    w->LMDSpinEdit13->setValue(8);
    EXPECT_NEAR(double(axes.XMin), -0.9, 1e-12);

    // A click on a term's check mark shows its staircase.
    QCoreApplication::processEvents();
    KeepPicture(w->grab(), QStringLiteral("finance_terms.png"));
    // Row 3 belongs to TermList[2], as the rows lie one beyond the list index. The cell must be
    // visible, since a click at the centre of an empty rectangle would miss it.
    const QRect cell = w->DrawGrid1->CellRect(0, 3);
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_FALSE(w->TermList[2]->Shown);
    QTest::mouseClick(w->DrawGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_TRUE(w->TermList[2]->Shown);
    // The custom term follows its spin edit.
    w->LMDSpinEdit14->setValue(3);
    EXPECT_EQ(w->CustomTerm()->PeriodsPerYear, 3);
}

TEST_F(FinanceWindow, TermsBandZoomAndFormulasWindow)
{
    auto w = Open();
    Show(*w, Tgeldform::tabTerms);
    TPlotView* view = w->PaintBox6;
    const QPoint a(view->width() / 4, view->height() / 4), b(view->width() / 2, view->height() / 2);
    // A copy and not a reference: the zoom changes the window's mapping, while the expected limits
    // follow from the mapping under which the band was drawn.
    const TAxesMapping before = w->TermsMapping;
    QTest::mousePress(view, Qt::LeftButton, {}, a);
    QTest::mouseMove(view, b);
    // Sent by hand so that the event surely carries the pressed left button, without which a move
    // is not a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, b);
    // Releasing the button only leaves the band waiting. The zoom itself comes with a click inside
    // it, here halfway between the two corners.
    EXPECT_TRUE(w->ZoomWaiting);
    QTest::mouseClick(view, Qt::LeftButton, {}, (a + b) / 2);
    const t_assen& axes = *w->TermsDocument->Axes;
    // Pixel times units per pixel plus the value at the edge. The corner a is the upper left one,
    // so its x gives XMin and its y gives YMax.
    EXPECT_NEAR(double(axes.XMin), double(a.x() * before.XUnitsPerPixel + before.XAtLeftEdge), 1e-9);
    EXPECT_NEAR(double(axes.YMax), double(a.y() * before.YUnitsPerPixel + before.YAtTopEdge), 1e-9);

    w->BitBtn6->click();
    ASSERT_TRUE(w->FormulasWindow);
    EXPECT_TRUE(w->FormulasWindow->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->FormulasWindow->FormulaPicture(1).isNull());
    // Each term's formula is drawn in the term's colour: its darkest pixels are that
    // colour, and no pixel is black.
    for (int i = 0; i < 6; ++i) {
        // Converted to one format without transparency, so that the colours can be compared
        // exactly.
        const QImage picture = w->FormulasWindow->FormulaPicture(i).convertToFormat(QImage::Format_RGB32);
        const QColor colour = ColorFromTColor(TermColour(i));
        int inColour = 0, black = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                inColour += c == colour;
                black += c == QColor(Qt::black);
            }
        EXPECT_GT(inColour, 10) << i;
        // The check for black pixels has no meaning for a term whose own colour is black, so that
        // one is left out.
        if (colour != QColor(Qt::black)) {
            EXPECT_EQ(black, 0) << i;
        }
    }
    KeepPicture(w->FormulasWindow->grab(), QStringLiteral("finance_formulas.png"));
    Show(*w, Tgeldform::tabAnnuity);
    // Leaving the tab closes the formulas window, and the pointer must become null with it.
    EXPECT_FALSE(w->FormulasWindow);
}

TEST_F(FinanceWindow, TermsZoomRefusesABandTooLarge)
{
    auto w = Open();
    Show(*w, Tgeldform::tabTerms);
    // A capital this size puts the view's top far beyond the limit of a zoom.
    w->tnumberedit12->SetExpressionText(QStringLiteral("9000000000"));
    ASSERT_TRUE(w->tnumberedit12->correct);
    const t_assen& axes = *w->TermsDocument->Axes;
    // The value is copied because `axes` refers to the live axes; compared through the reference
    // alone, a change would go unnoticed.
    const Extended top = axes.YMax;
    TPlotView* view = w->PaintBox6;
    // The band covers nearly the whole view, so the refused area is about as large as the view
    // itself.
    const QPoint a(5, 5), b(view->width() - 5, view->height() - 5);
    QTest::mousePress(view, Qt::LeftButton, {}, a);
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, {}, b);
    ASSERT_TRUE(w->ZoomWaiting);
    TDialogScript dialogs;
    // The answer is set before the click, because the dialog opens within that click and needs a
    // reply for the call to return.
    dialogs.answer(mrOk);
    QTest::mouseClick(view, Qt::LeftButton, {}, (a + b) / 2);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text.toStdString(), "Gebied te groot. Kan niet zoomen");
    EXPECT_EQ(dialogs.last().type, mtWarning);
    EXPECT_EQ(axes.YMax, top);
}

TEST_F(FinanceWindow, AnnuityFiguresAndBars)
{
    auto w = Open();
    Show(*w, Tgeldform::tabAnnuity);
    EXPECT_EQ(w->Label8->text().toStdString(), "129,50");
    w->checkrestschuld->setChecked(true);
    w->Checkgetallen->setChecked(true);
    w->Checkrente->setChecked(true);
    QCoreApplication::processEvents();
    w->tekenannuiteit();
    const int h = w->LineHeight;
    const QImage& pay = w->PaintBox5->Base;
    const QImage& debt = w->PaintBox2->Base;
    ASSERT_FALSE(debt.isNull());
    // The layout the charts used: the number line's x is the widest row title or label.
    const auto column = [&](const QImage& img, int lineX, int e) { return YearColumn(lineX, img.width(), h, 10, e); };
    // Finds the first column that is black at two heights 20 pixels apart, just above the base of
    // the chart. Asking for both keeps a stroke of a letter from being taken for the upright line.
    // Once found, the loop condition ends the search.
    int lineX = 0;
    for (int x = 0; x < pay.width() && !lineX; ++x)
        if (pay.pixelColor(x, pay.height() - 7 * h - 5) == QColor(Qt::black)
            && pay.pixelColor(x, pay.height() - 7 * h - 25) == QColor(Qt::black))
            lineX = x;
    ASSERT_GT(lineX, 0);
    // The payments chart has seven text rows below its base and the debt chart four, hence the
    // different multiples of the line height. Three pixels higher lies inside a bar.
    const int aboveBase = pay.height() - 7 * h - 3;
    // Nothing is paid in year 0, so that column stays white, while the debt chart does have a bar
    // there.
    EXPECT_EQ(pay.pixelColor(column(pay, lineX, 0), aboveBase), QColor(Qt::white));
    EXPECT_EQ(pay.pixelColor(column(pay, lineX, 1), aboveBase), ColorFromTColor(AnnuityRepaymentColour));
    EXPECT_EQ(debt.pixelColor(column(debt, lineX, 0), debt.height() - 4 * h - 3), ColorFromTColor(AnnuityDebtColour));
    KeepPicture(w->grab(), QStringLiteral("finance_annuity.png"));

    // A capital of 0 still draws.
    w->tnumberedit1->SetExpressionText(QStringLiteral("0"));
    EXPECT_EQ(w->Label8->text().toStdString(), "0,00");
}

TEST_F(FinanceWindow, BondPriceDurationVolatility)
{
    auto w = Open();
    Show(*w, Tgeldform::tabBond);
    EXPECT_EQ(w->Label14->text().toStdString(), "1154,43");
    w->CheckBox2->setChecked(true);
    w->Checkcw3->setChecked(true);
    w->Checkgetallen3->setChecked(true);
    EXPECT_TRUE(w->Label54->isVisible());
    // The two figures belong together: 7,705 divided by 1,05 gives 7,338, so a change in one must
    // show in the other.
    EXPECT_EQ(w->Label54->text().toStdString(), "7,705");
    EXPECT_EQ(w->Label59->text().toStdString(), "7,338");
    QCoreApplication::processEvents();
    KeepPicture(w->grab(), QStringLiteral("finance_bond.png"));
    // Without interest the price is the plain sum of all payments, 1000 + 10 * 70 = 1700. At 7
    // percent the interest equals the coupon and the price is exactly 1000.
    w->tnumberedit5->SetExpressionText(QStringLiteral("0"));
    EXPECT_EQ(w->Label14->text().toStdString(), "1700,00");
    w->tnumberedit5->SetExpressionText(QStringLiteral("7"));
    EXPECT_EQ(w->Label14->text().toStdString(), "1000,00");
    // With a single payment left the duration is exactly that one year.
    w->LMDSpinEdit2->setValue(1);
    EXPECT_EQ(w->Label54->text().toStdString(), "1,000");
}

TEST_F(FinanceWindow, BondControlsStayPutWhenFiguresChange)
{
    auto w = Open();
    Show(*w, Tgeldform::tabBond);
    // Positions are taken relative to the window and together with the sizes, so a shift caused by
    // any parent layout shows up as well.
    const auto places = [&] {
        QList<QRect> r;
        for (QWidget* c : {static_cast<QWidget*>(w->Checkgetallen3), static_cast<QWidget*>(w->Checkcw3),
                 static_cast<QWidget*>(w->CheckBox2), static_cast<QWidget*>(w->Label14)})
            r << QRect(c->mapTo(w.get(), QPoint(0, 0)), c->size());
        return r;
    };
    const QList<QRect> before = places();
    w->CheckBox2->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), before);
    // A much longer amount makes the price text wider, which must not push the controls beside it.
    w->tnumberedit3->SetExpressionText(QStringLiteral("99999999999"));
    QCoreApplication::processEvents();
    EXPECT_EQ(places(), before);
}

TEST_F(FinanceWindow, ToolbarFollowsTheTabAndPicturesArePageControl)
{
    auto w = Open();
    EXPECT_TRUE(w->SpeedButton5->isEnabled());
    Show(*w, Tgeldform::tabBond);
    EXPECT_FALSE(w->SpeedButton5->isEnabled());
    EXPECT_FALSE(w->SpeedButton6->isEnabled());
    EXPECT_FALSE(w->tracebutton->isEnabled());
    Show(*w, Tgeldform::tabSurvival);
    EXPECT_TRUE(w->tracebutton->isEnabled());
    QImage printed;
    // PicturePrinter is a shared hook. The replacement holds a reference to the local `printed`,
    // so the old one has to be put back before this test ends.
    const auto saved = PicturePrinter();
    PicturePrinter() = [&](const QImage& picture) { printed = picture; };
    w->PrintWindow();
    PicturePrinter() = saved;
    // Only the page control is printed, without the toolbar around it.
    EXPECT_EQ(printed.size(), w->PageControl1->size());
    ExpectPrintedAsPlaced(FollowPrintout(printed)); // and so on paper
}

TEST_F(FinanceWindow, LifeInsuranceValues)
{
    auto w = Open();
    Show(*w, Tgeldform::tabLifeInsurance);
    // The labels stand in pairs, his value first and hers second. The loops below rely on this
    // order.
    const std::vector<QLabel*> all = {w->Label33, w->Label34, w->Label37, w->Label38, w->Label41, w->Label42,
        w->Label52, w->Label53, w->Label45, w->Label46, w->Label67, w->Label68};
    for (QLabel* l : all)
        EXPECT_EQ(l->text().toStdString(), "0,00");
    EXPECT_TRUE(w->LifeNote->isVisible());
    w->tnumberedit6->SetExpressionText(QStringLiteral("1000"));
    EXPECT_EQ(w->Label33->text().toStdString(), "1000,00");
    EXPECT_EQ(w->Label34->text().toStdString(), "1000,00");
    w->LMDSpinEdit3->setValue(50);
    // Ten years of 4 percent on the amount: 1000 * 1.04^10 = 1480,24. No other amount is filled in
    // yet, so the last label shows the same figure.
    EXPECT_EQ(w->Label33->text().toStdString(), "1480,24");
    EXPECT_EQ(w->Label68->text().toStdString(), "1480,24");
    w->LMDSpinEdit3->setValue(40);
    w->tnumberedit6->SetExpressionText(QStringLiteral("0"));

    // Paid only at the contract age, valued then: worth the amount for both.
    w->tnumberedit7->SetExpressionText(QStringLiteral("250"));
    w->LMDSpinEdit6->setValue(40);
    w->tnumberedit9->SetExpressionText(QStringLiteral("300"));
    w->LMDSpinEdit7->setValue(40);
    for (QLabel* l : {w->Label37, w->Label38})
        EXPECT_EQ(l->text().toStdString(), "250,00");
    for (QLabel* l : {w->Label41, w->Label42})
        EXPECT_EQ(l->text().toStdString(), "300,00");
    // An end age below the start age gives nothing.
    w->LMDSpinEdit6->setValue(30);
    EXPECT_EQ(w->Label37->text().toStdString(), "0,00");
    w->LMDSpinEdit6->setValue(60);
    w->LMDSpinEdit7->setValue(70);

    // Each kind of payment gets an amount other than 0; a label left at 0,00 could not change with
    // the choice below.
    w->tnumberedit6->SetExpressionText(QStringLiteral("100"));
    w->tnumberedit11->SetExpressionText(QStringLiteral("50"));
    w->tnumberedit10->SetExpressionText(QStringLiteral("5000"));
    QStringList before;
    for (QLabel* l : all)
        before << l->text();
    w->ComboBox1->setCurrentIndex(1);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The first pair holds the single amount, which depends on interest alone and so keeps its
        // text. All the later ones must change with the other choice.
        if (i < 2)
            EXPECT_EQ(all[i]->text(), before[int(i)]) << i;
        else
            EXPECT_NE(all[i]->text(), before[int(i)]) << i;
    }
    QCoreApplication::processEvents();
    KeepPicture(w->grab(), QStringLiteral("finance_life.png"));

    // No man alive at 109: his values show dots, hers numbers.
    w->ComboBox1->setCurrentIndex(0);
    // The choice is set back to the first before the age goes up, because the outcome at 109
    // depends on it.
    w->LMDSpinEdit4->setValue(109);
    for (QLabel* l : {w->Label37, w->Label41, w->Label52, w->Label45, w->Label67})
        EXPECT_EQ(l->text().toStdString(), "...");
    EXPECT_NE(w->Label68->text().toStdString(), "...");
}

TEST_F(FinanceWindow, LifeInsuranceInterestRefusesMinusAndShowsNoValueAsDots)
{
    auto w = Open();
    Show(*w, Tgeldform::tabLifeInsurance);
    // The old text is selected first, so the typed characters replace it. The minus is refused and
    // only the 3 remains.
    w->tnumberedit8->setFocus();
    w->tnumberedit8->selectAll();
    QTest::keyClicks(w->tnumberedit8, QStringLiteral("-3"));
    EXPECT_EQ(w->tnumberedit8->text().toStdString(), "3");

    // At -100 % (typed as an expression) the discount factor is 1/0: no value, no "NAN".
    w->tnumberedit7->SetExpressionText(QStringLiteral("250"));
    w->LMDSpinEdit6->setValue(60);
    w->tnumberedit11->SetExpressionText(QStringLiteral("50"));
    w->LMDSpinEdit10->setValue(65);
    w->tnumberedit8->SetExpressionText(QStringLiteral("0-100"));
    for (QLabel* l : {w->Label37, w->Label38, w->Label52, w->Label53, w->Label67, w->Label68}) {
        EXPECT_EQ(l->text().toStdString(), "...") << l->objectName().toStdString();
    }
    for (QLabel* l : {w->Label33, w->Label37, w->Label41, w->Label52, w->Label45, w->Label67})
        EXPECT_FALSE(l->text().contains(QStringLiteral("NAN"))) << l->objectName().toStdString();
}

TEST_F(FinanceWindow, SurvivalGraphsSelectionAndTrace)
{
    auto w = Open();
    Show(*w, Tgeldform::tabSurvival);
    // A reference, so Px and Py keep following the window when the graph is drawn again.
    const TSurvivalMapping& m = w->SurvivalMap;
    EXPECT_EQ(w->SelectedCurve, 0);
    // Lays out the labels with the window's own font, mapping and sizes, which gives the texts and
    // boxes without having to read them from pixels.
    const auto labels = LaySurvivalLabels(w->PaintBox4->fontMetrics(), w->SurvivalChoice(), 0, m.Px(65), m,
        w->LineHeight, w->PaintBox4->width(), w->PaintBox4->height(), w->SurvivalLimit);
    ASSERT_TRUE(labels && labels->Men && labels->Women);
    EXPECT_EQ(labels->Men->Text.toStdString(), "Man (65 ; 76,73%)");
    // The tops lie at least two text lines less four pixels apart, whatever the distance between
    // the curves at this age.
    EXPECT_GE(std::abs(labels->Men->Box.Box.top() - labels->Women->Box.Box.top()), 2 * w->LineHeight - 4);
    w->tracebutton->click();
    w->zettraceleven(m.Px(65));
    EXPECT_TRUE(w->TraceShown);
    KeepPicture(w->grab(), QStringLiteral("finance_survival.png"));

    // Both sexes off: no curve to trace.
    w->CheckMannen->setChecked(false);
    w->CheckVrouwen->setChecked(false);
    EXPECT_EQ(w->SelectedCurve, -1);
    w->CheckMannen->setChecked(true);
    w->CheckVrouwen->setChecked(true);

    // A click near the red deaths curve makes the trace follow it.
    w->LMDCheckBox[scDeaths]->setChecked(true);
    const int age = 80;
    // One pixel above the curve, so the test also covers that a click need not hit it exactly.
    const QPoint nearDeaths(m.Px(age), m.Py(*SurvivalValue(scDeaths, 1, age, 65)) - 1);
    QTest::mouseClick(w->PaintBox4, Qt::LeftButton, {}, nearDeaths);
    EXPECT_EQ(w->SelectedCurve, scDeaths);
    w->LMDCheckBox[scDeaths]->setChecked(false);
    // Hiding the followed curve leaves nothing selected; the trace doesn't jump to one of the
    // other visible curves.
    EXPECT_EQ(w->SelectedCurve, -1);
}

TEST_F(FinanceWindow, SurvivalMarginalCurveAndAgeAxis)
{
    auto w = Open();
    Show(*w, Tgeldform::tabSurvival);
    w->LMDCheckBox[scMarginal]->setChecked(true);
    const TSurvivalMapping& m = w->SurvivalMap;
    const QImage& img = w->PaintBox4->Base;
    const QColor fuchsia = ColorFromTColor(clFuchsia);
    const int base = int(m.Base);
    // The curve starts at the marginal age 65 with 100 percent, joined to the base by an upright
    // line.
    EXPECT_EQ(img.pixelColor(m.Px(65), m.Py(100)), fuchsia);
    EXPECT_EQ(img.pixelColor(m.Px(65), base - 5), fuchsia); // the vertical line from the base
    int leftOf = 0;
    // Looks at the columns before the start, leaving one free beside the line itself. None may
    // hold the curve's colour.
    for (int x = 0; x < m.Px(65) - 1; ++x)
        for (int y = 0; y < base; ++y)
            leftOf += img.pixelColor(x, y) == fuchsia;
    EXPECT_EQ(leftOf, 0);
    EXPECT_NE(w->Label64->text().toStdString(), "...");
    KeepPicture(w->grab(), QStringLiteral("finance_survival_marginal.png"));

    // Long ticks every 10 years, medium every 5, short otherwise.
    struct TCase {
        int age, length;
    };
    // The pixel at the given length is black and the next one is not, which fixes the length
    // exactly. Age 10 is also a multiple of 5, and the longer tick must win.
    for (const TCase& c : {TCase{10, 10}, TCase{5, 5}, TCase{3, 2}}) {
        const int x = m.Px(c.age);
        EXPECT_EQ(img.pixelColor(x, base + c.length), QColor(Qt::black)) << c.age;
        EXPECT_NE(img.pixelColor(x, base + c.length + 1), QColor(Qt::black)) << c.age;
    }

    // A marginal age far beyond the table is held within it.
    w->LMDSpinEdit12->setValue(200);
    // 200 is brought down to 116, the highest age used. No figure can be given there, so the label
    // shows dots.
    EXPECT_EQ(w->MarginalAge, 116);
    EXPECT_EQ(w->Label64->text().toStdString(), "...");
}

} // namespace

// "Formules" opens over the graph, clear of the tabs and the fields, and a message
// of the finance window opens above it.
TEST_F(FinanceWindow, FormulasWindowBesideTheFieldsAndMessagesAboveIt)
{
    auto w = Open();
    Show(*w, Tgeldform::tabTerms);
    w->BitBtn6->click();
    ASSERT_TRUE(w->FormulasWindow);
    QWidget& f = *w->FormulasWindow;
    // Brought to screen coordinates, because geometry() of a separate window is given in those
    // too.
    const QRect graph(w->PaintBox6->mapToGlobal(QPoint(0, 0)), w->PaintBox6->size());
    EXPECT_TRUE(graph.contains(f.geometry())) << "formulas at " << f.x() << "," << f.y();
    // The function passed in opens the message; the check itself needs the formulas window and the
    // finance window to compare against.
    CheckMessageAbove(f, *w, [](const bool&) {
        ShowMessageDialog(QStringLiteral("Fout bij laden"), QString(), mtWarning, {mbOK});
    });
}
