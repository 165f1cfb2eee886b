// The complex topic's window driven as the mouse does: trace, zoom rectangles and
// their 10-pixel rule, "Schoon", "Assen vierkant" and the pictures it hands out.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "extra/complex.h"
#include "extra/complexform.h"
#include "extra/complexobject.h"
#include "formula/functie.h"
#include "plotting/plotview.h"

namespace {

struct ComplexWindow : ::testing::Test {
    void SetUp() override
    {
        CurrentComplexDocument = tcomplexobject::CreateDefault();
        window = std::make_unique<Tcomplexform>();
        window->resize(900, 600);
        window->show();
        window->prepareform();
    }
    void TearDown() override
    {
        window.reset();
        CurrentComplexDocument.reset();
    }
    TComplexUnitName unit;
    std::unique_ptr<Tcomplexform> window;
};

} // namespace

TEST_F(ComplexWindow, TraceAtAnUndefinedPointShowsDotsAndNoImageCross)
{
    CurrentComplexDocument->Formula = tfunctie::CreateFromText(QStringLiteral("1/z"));
    CurrentComplexDocument->CompileFormula();
    window->tekenpunten(0, 0);
    EXPECT_EQ(window->Label7->text(), "...");
    EXPECT_EQ(window->Label8->text(), "...");
    EXPECT_FALSE(window->WCrossShown());
    window->tekenpunten(0, 2);
    EXPECT_TRUE(window->WCrossShown());
    EXPECT_EQ(window->Label7->text(), "0");
}

TEST_F(ComplexWindow, ZoomNeedsMoreThanTenPixelsAndAConfirmingClickInside)
{
    window->SpeedButton4->click(); // "Handmatig zoomen"
    window->ZPress({100, 100});
    window->ZRelease({160, 108}); // 8 pixels high
    EXPECT_FALSE(window->ZoomArmed());
    window->ZPress({100, 100});
    window->ZRelease({160, 160});
    ASSERT_TRUE(window->ZoomArmed());
    const TViewBounds before = window->Picture.ZView;
    window->ZPress({300, 300}); // outside: cancelled
    EXPECT_FALSE(window->ZoomArmed());
    EXPECT_EQ(window->Picture.ZView.XMin, before.XMin);
    window->ZPress({100, 100});
    window->ZRelease({160, 160});
    window->ZPress({130, 130});
    EXPECT_GT(window->Picture.ZView.XMin, before.XMin);
    EXPECT_LT(window->Picture.ZView.XMax, before.XMax);
    window->Origineel();
    EXPECT_EQ(window->Picture.ZView.XMin, before.XMin);
}

TEST_F(ComplexWindow, SchoonLeavesTheAxesAndSquareKeepsAZeroBottom)
{
    const QImage axesOnly = window->Picture.WImage;
    window->Rooster();
    window->ZPress({50, 50});
    window->ZRelease({120, 90}); // a line
    EXPECT_EQ(window->Picture.Figures.size(), 2u);
    window->Schoon();
    EXPECT_TRUE(window->Picture.Figures.empty());
    EXPECT_EQ(window->Picture.WImage, axesOnly);
    window->Picture.ZView.YMin = 0;
    window->maakvierkant();
    EXPECT_EQ(window->Picture.ZView.YMin, 0);
    const QImage both = window->ClipboardPicture();
    EXPECT_EQ(both.width(), window->PaintBox1->width() + window->PaintBox2->width());
}
