/*
 * Drives the increase diagram window through its widgets and handlers and checks the model, the
 * painted pixels and the printed picture that result. The fixture builds a function list with one
 * formula, gives it to the window and returns that window shown and prepared. From there a test
 * changes a field, button or slider, in places calling the handler directly, and reads w.Model or
 * the image in PaintBox1->Screen. The decimal separator and ManyDecimals are program-wide state,
 * so the fixture resets both after a test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/topicprint.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/autorepeat.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "topics/toename.h"

namespace {

class IncreaseWindow : public ::testing::Test {
protected:
    // The tests type numbers with a decimal comma, such as "0,0001" and "-3,5", so the separator
    // must be set before Open converts a limit.
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.toename = true;
        scope.profile.lantaarnpaal = false;
        scope.profile.diktegrafiek = 1;
    }
    // The window goes first, while Work and the profile in scope still exist. ManyDecimals is set
    // by the table test and would otherwise carry over into the next one.
    void TearDown() override
    {
        window.reset();
        ManyDecimals = false;
        SetDecimalSeparator(saved_);
    }
    // Limits, begin and step arrive as texts, as a user would type them; the y axis is fixed at -6
    // to 10. The function must be parsed and in the list before the window is built on Work, and
    // the increase fields must be filled before the window is shown and painted.
    TToenameform& Open(const QString& formula, const QString& lo, const QString& hi, const QString& begin,
        const QString& step = "1")
    {
        Work.List = tfunctielijst::Create();
        auto& axes = *Work.List->Axes;
        axes.HorzName = "x";
        axes.VertName = "y";
        axes.XMinText = lo;
        axes.XMaxText = hi;
        axes.YMinText = "-6";
        axes.YMaxText = "10";
        Extended v = 0;
        QString m;
        // The axes hold a limit both as text and as number, and the two have to agree: "-3,5" is
        // kept as typed and converted to -3.5.
        TextToValue(lo, v, m);
        axes.XMin = v;
        TextToValue(hi, v, m);
        axes.XMax = v;
        axes.YMin = -6;
        axes.YMax = 10;
        auto f = tfunctie::CreateFromText(formula);
        f->SetName("f");
        ParseFormula(*f, "x", "", "", "y", true, false, true, false);
        Work.Function = Work.List->Add(std::move(f));
        Work.List->RegisterFunctionNames();
        window = std::make_unique<TToenameform>(Work);
        window->resize(800, 600);
        window->prepform();
        window->SetIncreaseFields("x", "y", step, begin);
        // The window gets a copy to work on while Work.Function stays in the list; SliderRedraws
        // checks that a slider value reaches the one in the list.
        window->SetWorkingFormula(tfunctie::CreateCopy(*Work.Function));
        window->vulschuiven();
        window->show();
        QApplication::processEvents();
        window->PREPAREFORM();
        QApplication::processEvents();
        return *window;
    }
    // Counts the pixels of a colour in the picture.
    static int Count(const QImage& img, QColor c)
    {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    }
    TProfileScope scope;
    // The document the opener would hand the window.
    TWorkingDocument Work;
    std::unique_ptr<TToenameform> window;
    QChar saved_;
};

// From -3 with step 1, x^2 runs 9, 4, 1, 0, 1, 4, 9. The increases are -5, -3, -1, 1, 3, 5, so
// falling and rising bars both occur and both colours must be present.
TEST_F(IncreaseWindow, StylesAndTheIncreaseChoice)
{
    auto& w = Open("x^2", "-3", "3", "-3");
    EXPECT_EQ(w.Model.Begin, -3);
    EXPECT_EQ(w.Model.Dx, 1);
    EXPECT_EQ(w.windowTitle(), CaptionPrefix + "Toenamediagram");
    const QColor red(Qt::red), lime(0, 255, 0);
    EXPECT_GT(Count(w.PaintBox1->Screen, red), 100);
    EXPECT_GT(Count(w.PaintBox1->Screen, lime), 100);
    KeepPicture(w.grab(), "increase-bars.png");
    w.RadioButton2->setChecked(true);
    EXPECT_EQ(w.Model.Style, TIncreaseStyle::Arrows);
    KeepPicture(w.grab(), "increase-arrows.png");
    w.RadioButton3->setChecked(true);
    EXPECT_EQ(w.Model.Style, TIncreaseStyle::Staircase);
    KeepPicture(w.grab(), "increase-staircase.png");

    // The average increase has no staircase style. Choosing it while the staircase is active must
    // move the choice to arrows, or the model would keep a style whose button is disabled.
    w.RadioButton5->setChecked(true);
    EXPECT_TRUE(w.RadioButton2->isChecked());
    EXPECT_FALSE(w.RadioButton3->isEnabled());
    EXPECT_EQ(w.Model.Style, TIncreaseStyle::Arrows);
    EXPECT_TRUE(w.GroupBox5->title().startsWith("Gemiddelde Toename "));
    w.RadioButton4->setChecked(true);
    EXPECT_TRUE(w.RadioButton3->isEnabled());
}

TEST_F(IncreaseWindow, StepField)
{
    auto& w = Open("x^2", "-3", "3", "-3");
    w.numberedit1->setFocus();
    w.numberedit1->selectAll();
    // A minus sign is stopped at the keyboard, so a negative step cannot be typed.
    QTest::keyClicks(w.numberedit1, "-");
    EXPECT_FALSE(w.numberedit1->text().contains('-'));
    // setText bypasses the keyboard, so Evaluate has to read the new text before the change
    // handler uses the value. The lower bound is exclusive: 0.0001 leaves Dx at 1, while 0.00011
    // is accepted.
    w.numberedit1->setText("0,0001");
    w.numberedit1->Evaluate();
    w.numberedit1Change();
    EXPECT_EQ(w.Model.Dx, 1);
    w.numberedit1->setText("0,00011");
    w.numberedit1->Evaluate();
    w.numberedit1Change();
    EXPECT_EQ(w.Model.Dx, 0.00011L);
}

TEST_F(IncreaseWindow, TableAndItsButtons)
{
    auto& w = Open("x^2", "-3,5", "3", "-3");
    EXPECT_EQ(w.DrawGrid1->LeftCol(), 0); // the x column is shown
    // After this click the first data row starts at Begin, -3, although the x axis starts at -3.5.
    w.SpeedButton10Click();
    EXPECT_EQ(w.Model.RowX(w.TableStart, 1), -3);
    // Press starts with a long pause of 200 ms and the first tick shortens it to 20 ms. Tick is
    // called by hand, so the test does not wait; press and tick together move the table one step,
    // from -3 to -2.
    w.Timer2->Press(1);
    EXPECT_EQ(w.Timer2->Timer->interval(), 200);
    w.Timer2->Tick();
    EXPECT_EQ(w.Timer2->Timer->interval(), 20);
    EXPECT_EQ(w.Model.RowX(w.TableStart, 1), -2);
    w.Timer2->Release();
    EXPECT_FALSE(w.Timer2->Timer->isActive());
    // The flag is read while drawing, so the table has to be redrawn before TableDecimals reflects
    // it.
    ManyDecimals = true;
    w.tekenf();
    EXPECT_GE(w.TableDecimals, 4);
    KeepPicture(w.DrawGrid1->grab(), "increase-table.png");
}

TEST_F(IncreaseWindow, SliderRedraws)
{
    // The letter a is a free parameter, which is what makes the slider frame appear.
    auto& w = Open("a*x^2", "-3", "3", "-3");
    ASSERT_FALSE(w.TFrame11->isHidden());
    // This copy keeps the old pixels: QImage shares its data until one side is painted on.
    const QImage before = w.PaintBox1->Screen;
    w.TFrame11->Edit1->setText("3");
    QApplication::processEvents();
    EXPECT_EQ(w.TFrame11->Model().Value, 3);
    EXPECT_EQ(Work.Function->Parameters->Param(0).SliderBegin, 3);
    EXPECT_NE(w.PaintBox1->Screen, before);
}

TEST_F(IncreaseWindow, FarBeginWithSmallStepDrawsAtOnce)
{
    // From -1000000 to the left edge at -3 lie 999997000 steps of 0.001. Walking through them
    // would exceed the limit, so drawing has to skip to the visible part. The time includes the
    // whole of Open.
    const auto t0 = std::chrono::steady_clock::now();
    auto& w = Open("x", "-3", "3", "-1000000", "0,001");
    EXPECT_EQ(w.Model.Dx, 0.001L);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(3));
}

} // namespace

TEST_F(IncreaseWindow, PanelSplitterLimitsAndTableColumnsByMouse)
{
    auto& w = Open("x^2", "-3,5", "3", "-3");
    const int screenWidth = w.screen()->geometry().width();
    EXPECT_EQ(w.PaintBox1->minimumWidth(), screenWidth / 10);
    // On a screen 1000 wide the panel may grow to 800; the lower bound of 204 keeps the maximum
    // from falling below the starting width on a small screen.
    EXPECT_EQ(w.Panel1->maximumWidth(), std::max(204, screenWidth * 8 / 10));
    EXPECT_EQ(w.Panel1->width(), 204);

    // Dragging the border of the x column in the header widens it.
    QWidget* vp = w.DrawGrid1->viewport();
    const QRect header = w.DrawGrid1->CellRect(0, 0);
    const QPoint border(header.left() + header.width(), header.center().y());
    QTest::mousePress(vp, Qt::LeftButton, {}, border);
    // Built by hand so that the event reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(border + QPoint(30, 0)), vp->mapToGlobal(QPointF(border + QPoint(30, 0))),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(w.DrawGrid1->ColWidth(0), 64 + 30);
    // A press inside a data cell sizes nothing.
    QTest::mouseClick(vp, Qt::LeftButton, {}, w.DrawGrid1->CellRect(1, 2).center());
    EXPECT_EQ(w.DrawGrid1->ColWidth(1), 70);

    // Scrolled until the increase column is leftmost, the table goes back.
    w.DrawGrid1->SetColWidth(1, 400);
    w.DrawGrid1->horizontalScrollBar()->setValue(2);
    ASSERT_EQ(w.DrawGrid1->LeftCol(), 2);
    w.DrawGrid1->grab(); // paints
    EXPECT_EQ(w.DrawGrid1->LeftCol(), 1);
}

// "Printer" prints the picture alone (no toolbar or side panel), placed and coloured as
// the preview says.
TEST_F(IncreaseWindow, PrinterPrintsThePictureAlone)
{
    auto& w = Open("x^2", "-3", "3", "-3");
    const TPrintout out = PrintTopicWindow(w);
    EXPECT_EQ(out.picture.size(), w.PaintBox1->size());
    // Images of different formats do not compare equal, so the expected picture is converted to
    // the printed one's format first.
    EXPECT_EQ(out.picture, w.PaintBox1->Picture(false).convertToFormat(out.picture.format()));
    ExpectPrintedAsPlaced(out);
    EXPECT_GT(PixelsOf(out.page, QColor(0, 255, 0)), 0) << "the lime bars";
}
