/*
 * Tests the straight-line window from the outside: toolbar, dragging, displays, axes dialog and
 * printing. The window keeps its line in Model, while LinePoint1, LinePoint2 and LineAxes hold
 * what survives from one window to the next. The fixture therefore resets these before each test,
 * and a test that needs another start changes them before it calls Open. Mouse events go in
 * through the paint box, and results are read back from the model, the displays and the picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "../support/fakedesktop.h"
#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/topicprint.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/plotview.h"
#include "plotting/profilelist.h"
#include "shell/programstate.h"
#include "shell/teacher.h"
#include "topics/lijn.h"
#include "topics/topicaxes.h"

namespace {

// Asks the toolbar action that carries the button, not the button itself, whether it is visible. A
// button that is not on the toolbar at all also counts as not shown.
bool Shown(const TTopicForm& w, QToolButton* b)
{
    for (QAction* a : w.ToolBar->actions())
        if (w.ToolBar->widgetForAction(a) == b)
            return a->isVisible();
    return false;
}

class LineWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.printen = true;
        scope.profile.diktegrafiek = 1;
        scope.profile.startgetal = "Startgetal";
        scope.profile.hellingsgetal = "Hellingsgetal";
        LineAxes.reset();
        // Closing a window writes its points here, so without this reset a test would start with
        // the line left by the one before.
        LinePoint1 = QPoint(3, 3);
        LinePoint2 = QPoint(4, 4);
    }
    void TearDown() override
    {
        LineAxes.reset();
        SetDecimalSeparator(savedSeparator_);
    }
    // The window state is cleared first so that the requested size applies, and prepareform runs
    // only once the window is sized and exposed. The check inside is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value. The caller owns the window.
    std::unique_ptr<TlijnForm> Open(QSize size = {800, 600})
    {
        auto w = std::make_unique<TlijnForm>();
        w->setWindowState(Qt::WindowNoState);
        w->resize(size);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->prepareform();
        return w;
    }
    // Uses the mapping as it is now, so call it again after a change of axes or size instead of
    // keeping the pixel.
    static QPoint At(const TlijnForm& w, int x, int y)
    {
        return QPoint(RoundToPixel(w.Mapping.XScale * x + w.Mapping.XOffset),
            RoundToPixel(w.Mapping.YScale * y + w.Mapping.YOffset));
    }
    TProfileScope scope;
    QChar savedSeparator_;
};

TEST_F(LineWindow, FirstOpeningFromAnEmptyProfile)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), CaptionPrefix + "Rechte");
    ASSERT_NE(LineAxes, nullptr);
    EXPECT_EQ(LineAxes->XMin, -5);
    EXPECT_EQ(LineAxes->YMax, 5);
    EXPECT_EQ(LineAxes->HorzName, "x");
    EXPECT_EQ(w->Model.Point1(), QPoint(3, 3));
    EXPECT_TRUE(w->RadioButton1->isChecked());
    for (const auto& d : w->Displays)
        EXPECT_FALSE(d.Formula->isVisible());
    // The text is already filled in while the display is still hidden. Points (3, 3) and (4, 4)
    // give slope 1 and start number 0, and neither is written out.
    EXPECT_EQ(w->Displays[0].Formula->FormulaText().value_or("?").simplified(), "y = x");
    EXPECT_TRUE(Shown(*w, w->BitBtnPrinter));
    EXPECT_TRUE(Shown(*w, w->BitBtnMenu));
    EXPECT_FALSE(Shown(*w, w->editorbutton));
}

TEST_F(LineWindow, ToolbarHelpClipboardAndDocking)
{
    scope.profile.printen = false;
    // These switches are set before Open because the toolbar is checked right after opening.
    DockTopicForms = true;
    AssignmentSeam().exists = [] { return true; };
    TFakeDesktop desktop;
    auto w = Open();
    EXPECT_FALSE(Shown(*w, w->BitBtnPrinter));
    EXPECT_FALSE(Shown(*w, w->BitBtnMenu));
    EXPECT_TRUE(Shown(*w, w->editorbutton));
    // Both are put back before the ASSERT below, which could leave the test early and pass them on
    // to later tests.
    DockTopicForms = false;
    AssignmentSeam() = {};

    w->BitBtnHelp->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].toString().endsWith("index.html?lijn.htm"));
    w->BitBtnClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->image(), w->PaintBox1->Picture(false));
}

TEST_F(LineWindow, DraggingAPointAndTheWholeLine)
{
    auto w = Open();
    QWidget* box = w->PaintBox1;
    // Point 2 from (4, 4) to (2, -1).
    QTest::mousePress(box, Qt::LeftButton, {}, At(*w, 4, 4));
    QTest::mouseMove(box, At(*w, 3, 1));
    EXPECT_TRUE(w->PaintBox1->HasOverlay()); // the green drag line
    QTest::mouseMove(box, At(*w, 2, -1));
    QTest::mouseRelease(box, Qt::LeftButton, {}, At(*w, 2, -1));
    EXPECT_FALSE(w->PaintBox1->HasOverlay());
    // Point 2 went left of point 1: the points are swapped.
    EXPECT_EQ(w->Model.Point1(), QPoint(2, -1));
    EXPECT_EQ(w->Model.Point2(), QPoint(3, 3));
    // From (2, -1) to (3, 3) the line rises 4 over a step of 1.
    EXPECT_EQ(w->Displays[2].Formula->FormulaText().value_or("?").simplified(), "4");

    // The whole line by point 1 with Shift; beyond the view the line stays.
    QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier, At(*w, 2, -1));
    QTest::mouseMove(box, At(*w, 3, 0));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ShiftModifier, At(*w, 3, 0));
    // The shift is (1, 1), so the other point goes from (3, 3) to (4, 4) and the slope stays the
    // same.
    EXPECT_EQ(w->Model.Point1(), QPoint(3, 0));
    EXPECT_EQ(w->Model.Point2(), QPoint(4, 4));
    QTest::mousePress(box, Qt::LeftButton, Qt::ControlModifier, At(*w, 3, 0));
    QTest::mouseRelease(box, Qt::LeftButton, Qt::ControlModifier, At(*w, 4, 2));
    EXPECT_EQ(w->Model.Point1(), QPoint(3, 0)); // point 2 would reach (5, 6)

    // Closing keeps the points for the next visit.
    w->close();
    EXPECT_EQ(LinePoint1, QPoint(3, 0));
    EXPECT_EQ(LinePoint2, QPoint(4, 4));
    // The new window takes its line from the stored points, not from the fixture's starting
    // values.
    auto again = Open();
    EXPECT_EQ(again->Model.Point1(), QPoint(3, 0));
}

TEST_F(LineWindow, TrianglesDecimalsAndSquareScales)
{
    LinePoint1 = QPoint(-2, -1);
    LinePoint2 = QPoint(1, 1);
    auto w = Open();
    for (auto& d : w->Displays)
        d.On->click();
    w->RadioButton2->click();
    // The slope is 2/3. The decimals are cut off and not rounded, and the dots say that more
    // follow.
    EXPECT_EQ(w->Displays[2].Formula->FormulaText().value_or("?").simplified(), "0,66...");
    const QImage plain = w->PaintBox1->Picture(false);
    w->SpeedButton1->click();
    const QImage rise = w->PaintBox1->Picture(false);
    EXPECT_NE(rise, plain);
    QApplication::processEvents();
    KeepPicture(w->grab(), "line-window-rise.png");
    w->SpeedButton1->click();
    w->SpeedButton2->click();
    w->RadioButton1->click();
    EXPECT_NE(w->PaintBox1->Picture(false), plain);
    QApplication::processEvents();
    KeepPicture(w->grab(), "line-window-slope-number.png");

    // All four displays at 800 x 600 with fractions everywhere.
    w->Model.SetPoints({-3, 2}, {4, -3});
    w->createformula();
    w->tekenfunctie();
    w->resize(800, 600);
    QApplication::processEvents();
    const QWidget* last = w->Displays[3].Group;
    // The lower edge of the last group, measured in window coordinates, must still lie inside the
    // 600 pixels.
    EXPECT_LE(last->mapTo(w.get(), QPoint(0, last->height())).y(), 600);
    KeepPicture(w->grab(), "line-window-800x600.png");

    // The width is taken before the click, so the check also requires that the button keeps the
    // horizontal range and adapts the vertical one.
    const Extended width = w->View.XMax - w->View.XMin;
    w->Vierkantbutton->click();
    const Extended perPixelX = width / w->PaintBox1->width();
    const Extended perPixelY = (w->View.YMax - w->View.YMin) / w->PaintBox1->height();
    EXPECT_NEAR(double(perPixelY / perPixelX), double(ScreenAspectRatio()), 1e-9);
    EXPECT_EQ(LineAxes->YMax, w->View.YMax);
}

TEST_F(LineWindow, AxesDialogReplacesTheAxes)
{
    auto w = Open();
    // Kept only to compare identity: cancelling must leave the very same axes object in place. It
    // is never dereferenced.
    t_assen* before = LineAxes.get();
    {
        TDefinitionDialogScript run;
        run.cancel();
        w->SpeedButton5->click();
    }
    EXPECT_EQ(LineAxes.get(), before);
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            // Casting to a reference throws if another dialog opens, so the script cannot quietly
            // fill in the wrong one.
            auto& f = dynamic_cast<TasgetalForm&>(d);
            f.numberedit2->SetExpressionText("-10");
            f.numberedit3->SetExpressionText("10");
            f.ClickOk();
        });
        w->SpeedButton5->click();
    }
    EXPECT_EQ(LineAxes->XMin, -10);
    EXPECT_EQ(w->View.XMin, -10);
    EXPECT_EQ(w->View.XMax, 10);
    // The drawing follows: x = 8 now lies inside the picture.
    EXPECT_LT(At(*w, 8, 0).x(), w->PaintBox1->width());
}

TEST_F(LineWindow, HugeAxesShowDotsAndTheTeacherReleasesTheAxes)
{
    LineAxes = t_assen::CreateFromBounds("-1e12", "1e12", "-1e12", "1e12");
    LineAxes->HorzName = "x";
    LineAxes->VertName = "y";
    LinePoint1 = QPoint(1, 1000000000);
    LinePoint2 = QPoint(1000000000, -999999999);
    {
        auto w = Open();
        // The bounds of 1e12 contain both points, so opening does not pull them inward.
        EXPECT_EQ(w->Model.Point2(), QPoint(1000000000, -999999999));
        EXPECT_EQ(w->Displays[1].Formula->FormulaText().value_or("?"), "....");
    }
    ParabolaAxes = t_assen::Create();
    GrowthAxes = t_assen::Create();
    // Calling an empty function would throw, so the test stops here if none is installed.
    ASSERT_TRUE(TeacherMenuSeam().releaseTopicAxes);
    TeacherMenuSeam().releaseTopicAxes();
    EXPECT_EQ(LineAxes, nullptr);
    EXPECT_EQ(ParabolaAxes, nullptr);
    EXPECT_EQ(GrowthAxes, nullptr);
}

} // namespace

// The line window prints itself whole, framed in black, as its picture for the preview.
TEST_F(LineWindow, PrinterPrintsTheFramedWindow)
{
    auto w = Open();
    const TPrintout out = PrintTopicWindow(*w);
    EXPECT_EQ(out.picture.size(), w->size());
    // The corner pixel belongs to the frame, and the size check shows that the frame adds nothing
    // to the window's size.
    EXPECT_EQ(out.picture.pixelColor(0, 0), QColor(Qt::black));
    ExpectPrintedAsPlaced(out);
}
