/*
 * Drives a parabola window with real mouse and button events and compares its texts, points and
 * pixels with values worked out by hand. The curve is fixed by its vertex, Point1, and a second
 * point, Point2. ParabolaAxes and the decimal separator live outside the window, so the fixture
 * sets or clears both around each test. A test that wants other axes fills ParabolaAxes before
 * Open, because the window creates its own when it finds none.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "../support/windowsize.h"
#include "../support/topicprint.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/axes.h"
#include "plotting/plotview.h"
#include "topics/kwadraat.h"
#include "topics/topicaxes.h"
#include "shell/topicform.h"

namespace {

class ParabolaWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
        ParabolaAxes.reset();
    }
    void TearDown() override
    {
        // A window is a local of its test body and is destroyed before TearDown runs, so it never
        // outlives the axes released here.
        ParabolaAxes.reset();
        SetDecimalSeparator(savedSeparator_);
    }
    std::unique_ptr<Tkwadraatform> Open() { return OpenAt800x600<Tkwadraatform>(); }
    // Turns grid coordinates into a paint box pixel with the mapping of this moment. Once the view
    // has moved, the same x and y give another pixel.
    static QPoint At(const Tkwadraatform& w, int x, int y)
    {
        return QPoint(RoundToPixel(w.Mapping.XScale * x + w.Mapping.XOffset),
            RoundToPixel(w.Mapping.YScale * y + w.Mapping.YOffset));
    }
    // An absent text becomes "?", which no test expects, and runs of spaces shrink to one.
    static std::string Text(const Tformule* f) { return f->FormulaText().value_or("?").simplified().toStdString(); }
    static void Drag(Tkwadraatform& w, QPoint from, QPoint to)
    {
        QTest::mousePress(w.PaintBox1, Qt::LeftButton, {}, At(w, from.x(), from.y()));
        QTest::mouseMove(w.PaintBox1, At(w, to.x(), to.y()));
        QTest::mouseRelease(w.PaintBox1, Qt::LeftButton, {}, At(w, to.x(), to.y()));
    }
    TProfileScope scope;
    QChar savedSeparator_;
};

TEST_F(ParabolaWindow, FirstOpeningAndTheDisplays)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), CaptionPrefix + "Parabool");
    EXPECT_EQ(w->Point1, QPoint(0, 0));
    EXPECT_EQ(w->Point2, QPoint(1, 1));
    EXPECT_FALSE(w->Formule1->isVisible());
    EXPECT_FALSE(w->Panel4->isVisible());
    ASSERT_NE(ParabolaAxes, nullptr);
    EXPECT_TRUE(ParabolaAxes->UserTicks);
    w->RadioButton3->click();
    w->RadioButton5->click();
    EXPECT_TRUE(w->Formule1->isVisible());
    EXPECT_FALSE(w->Formule2->isVisible()); // B = 0: both forms coincide
    EXPECT_EQ(w->Label1->text(), "Een nulpunt");
    EXPECT_TRUE(w->Formule3->isVisible());
    EXPECT_FALSE(w->Formule4->isVisible());
    EXPECT_EQ(Text(w->Formule3), "x = 0");
    EXPECT_FALSE(w->Label3->isVisible());
    KeepPicture(w->grab(), "parabola-first.png");

    // The vertex to (1, -4), then the second point to (3, 0).
    Drag(*w, {0, 0}, {1, -4});
    // The vertex moved by (1, -4), so the second point goes from (1, 1) to (2, -3) and the shape
    // is kept.
    EXPECT_EQ(w->Point2, QPoint(2, -3)); // carried along
    Drag(*w, {2, -3}, {3, 0});
    EXPECT_EQ(w->Point2, QPoint(3, 0));
    EXPECT_TRUE(w->Formule2->isVisible());
    EXPECT_EQ(w->Label1->text(), "Twee nulpunten");
    EXPECT_TRUE(w->Formule4->isVisible());
    // Vertex (1, -4) and point (3, 0) give y = (x - 1)^2 - 4, which is zero at -1 and 3.
    EXPECT_EQ(w->Label3->text(), "x = - 1,00  en  x = 3,00");
    EXPECT_TRUE(w->Label2->isVisible());
    KeepPicture(w->grab(), "parabola-two-zeros.png");

    // Straight above the vertex, then level with it.
    Drag(*w, {3, 0}, {1, 2});
    // With equal x there is no parabola, so the vertical line takes the first display and the
    // zeros are hidden.
    EXPECT_EQ(Text(w->Formule1), "x = 1");
    EXPECT_FALSE(w->Formule2->isVisible());
    EXPECT_FALSE(w->Label1->isVisible());
    Drag(*w, {1, 2}, {4, -4});
    EXPECT_EQ(Text(w->Formule1), "y = -4");
    Drag(*w, {4, -4}, {1, -4}); // on the vertex: nothing
    EXPECT_FALSE(w->Formule1->isVisible());
}

TEST_F(ParabolaWindow, PreviewsAndMovingTheAxes)
{
    auto w = Open();
    w->RadioButton3->click();
    QTest::mousePress(w->PaintBox1, Qt::LeftButton, {}, At(*w, 1, 1));
    QTest::mouseMove(w->PaintBox1, At(*w, 2, 3));
    EXPECT_TRUE(w->PaintBox1->HasOverlay());
    QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, {}, At(*w, 2, 3));
    EXPECT_FALSE(w->PaintBox1->HasOverlay());
    EXPECT_EQ(w->Point2, QPoint(2, 3));

    const QImage before = w->PaintBox1->Picture(false);
    const QPoint vertexPixel = w->Pixel1, secondPixel = w->Pixel2;
    w->RadioButton2->click(); // "Assen"
    QTest::mousePress(w->PaintBox1, Qt::LeftButton, {}, At(*w, 0, 0));
    QTest::mouseMove(w->PaintBox1, At(*w, 2, 1));
    EXPECT_TRUE(w->PaintBox1->HasOverlay()); // the yellow cross
    QTest::mouseRelease(w->PaintBox1, Qt::LeftButton, {}, At(*w, 2, 1));
    // Dragging the origin to (2, 1) shifts the bounds the other way: XMin is -5 - 2 = -7 and YMax
    // is 5 - 1 = 4. The points also lose (2, 1), which keeps them on their old pixels.
    EXPECT_EQ(w->View.XMin, -7);
    EXPECT_EQ(w->View.YMax, 4);
    EXPECT_EQ(w->Point1, QPoint(-2, -1));
    EXPECT_EQ(w->Point2, QPoint(0, 2));
    EXPECT_EQ(w->Pixel1, vertexPixel);
    EXPECT_EQ(w->Pixel2, secondPixel);
    EXPECT_EQ(ParabolaAxes->XMin, -5); // only the window's view moved
    EXPECT_NE(w->PaintBox1->Picture(false), before);
    // From vertex (-2, -1) to (0, 2): 3 up over 2 across gives 3/4 for the square, then 3 and 2
    // follow from expanding.
    EXPECT_EQ(Text(w->Formule1), "y = ((3 ) / ( 4)) x ^(2) + 3 x + 2");

    w->Vierkantbutton->click();
    EXPECT_EQ(w->View.XMin, -7);
    EXPECT_EQ(w->View.XMax, 3);
    // Unlike the drag, this button also writes the view to the shared axes.
    EXPECT_EQ(ParabolaAxes->XMin, -7);
}

TEST_F(ParabolaWindow, AHugeViewNeverOverflows)
{
    ParabolaAxes = NewParabolaAxes();
    ParabolaAxes->XMin = ParabolaAxes->YMin = -100000;
    ParabolaAxes->XMax = ParabolaAxes->YMax = 100000;
    ParabolaAxes->UserTicks = false;
    auto w = Open();
    w->RadioButton3->click();
    w->RadioButton5->click();
    w->Point1 = QPoint(-100000, 100000);
    w->Point2 = QPoint(99999, -100000);
    w->tekenf();
    // Here the leading coefficient is -200000 / 199999^2. That fraction cannot be reduced and its
    // denominator, 39999600001, needs more than 32 bits, hence the dots. The zeros, -100000 plus
    // and minus 199999 / sqrt(2), are still shown.
    EXPECT_EQ(Text(w->Formule1), "....");
    EXPECT_EQ(w->Label1->text(), "Twee nulpunten");
    EXPECT_EQ(w->Label3->text(), "x = - 241420,65  en  x = 41420,65");
}

} // namespace

// "Printer" prints the picture alone, not the window around it.
TEST_F(ParabolaWindow, PrinterPrintsThePicture)
{
    auto w = Open();
    QImage printed;
    const auto previous = PicturePrinter();
    PicturePrinter() = [&printed](const QImage& image) { printed = image; };
    w->PrintWindow();
    // The lambda refers to the local image, so the old printer goes back before that image
    // disappears.
    PicturePrinter() = previous;
    EXPECT_FALSE(printed.isNull());
    EXPECT_EQ(printed, w->PaintBox1->Picture(false));
    EXPECT_NE(printed.size(), w->size()) << "not the window around it";
    ExpectPrintedAsPlaced(FollowPrintout(printed)); // and so on paper
}
