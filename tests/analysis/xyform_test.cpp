// The two-variable window offscreen: sliders and options over a kept grid, the
// panels and their buttons, "voorschrift" with Cancel, OK and "Hoofdmenu", a click in
// the 3-D view traced in both views, the level view's zoom, rubber rectangle and
// read-out, the counts held, and the topic's way in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>

#include "analysis/defxy2.h"
#include "analysis/xyform.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "../support/pictures.h"
#include "xy_support.h"

namespace {

// Counts exact matches only: a pixel blended with its neighbours, as at a smoothed edge, does not
// count. The tests therefore compare with 0 or a low bound and not with a precise number.
int CountColour(const QImage& image, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == c;
    return n;
}

// The window works on the global CurrentTwoVariableDocument, so the fixture sets that document
// before it makes the window and removes the window before the document. Tests may replace the
// document meanwhile, but must then invalidate the grids the window keeps.
class SurfaceWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The separator is a global setting. The read-out is expected with a comma, and TearDown
        // puts the point back for the tests that follow.
        SetDecimalSeparator(QLatin1Char(','));
        CurrentTwoVariableDocument = SurfaceDocument(QStringLiteral("x^2+y^2"));
        window = std::make_unique<Txyform>();
        window->resize(1000, 700);
        window->prepareform();
        window->show();
        window->SpeedButton2->click(); // both views
    }
    void TearDown() override
    {
        window.reset();
        CurrentTwoVariableDocument.reset();
        SetDecimalSeparator(QLatin1Char('.'));
    }
    std::unique_ptr<Txyform> window;
};

// The number of computations is noted first and compared after turning and switching options,
// which shows that these redraws reuse the grid values and do not evaluate the formula again.
TEST_F(SurfaceWindow, SlidersAndOptionsRedrawFromTheKeptValues)
{
    EXPECT_EQ(window->LMDTrackBar1->value(), 30);
    EXPECT_EQ(window->LMDTrackBar2->value(), 60);
    // Turning from 30 to -30 degrees makes the row order start at the other end: row 0 first, then
    // row 20, the last one of 20 steps.
    EXPECT_EQ(window->SurfaceStats.RowOrder.front(), 0);
    const int computed = window->Surface.Computations;
    window->LMDTrackBar1->setValue(-30);
    EXPECT_EQ(CurrentTwoVariableDocument->Phi, -30);
    EXPECT_EQ(window->SurfaceStats.RowOrder.front(), 20);
    window->LMDTrackBar2->setValue(120);
    window->speedxconst->click();
    window->speedyconst->click();
    EXPECT_FALSE(CurrentTwoVariableDocument->XConstant);
    // With both sets of lines switched off the triangles remain, so the surface is still drawn.
    EXPECT_EQ(window->SurfaceStats.Lines, 0);
    EXPECT_GT(window->SurfaceStats.Triangles, 0);
    EXPECT_EQ(window->Surface.Computations, computed);

    // 150 steps (a file's, or set otherwise) draw with 100.
    CurrentTwoVariableDocument->XSteps = 150;
    window->tekenxy();
    EXPECT_EQ(window->Surface.Nx, 100);
    // Two triangles for each cell: 100 steps in x by 20 in y give 4000.
    EXPECT_EQ(window->SurfaceStats.Triangles, 2 * 100 * 20);
}

TEST_F(SurfaceWindow, PanelsShareTheWidthAndEnableTheirButtons)
{
    const QList<int> sizes = window->Splitter2->sizes();
    // Two pixels of difference are allowed for a width that does not divide evenly.
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 2);
    EXPECT_TRUE(window->speedgevuld->isEnabled());
    EXPECT_TRUE(window->inzoomButton->isEnabled());
    // With the 3-D view hidden its own buttons go grey, but tracing still works in the level view
    // and stays enabled. The clipboard picture is then as large as the level picture alone.
    window->SpeedButton1->click(); // hide the 3-D view
    EXPECT_FALSE(window->Panel1->isVisible());
    EXPECT_FALSE(window->speedgevuld->isEnabled());
    EXPECT_FALSE(window->speedxconst->isEnabled());
    EXPECT_TRUE(window->tracebutton->isEnabled());
    EXPECT_EQ(window->ClipboardPicture().size(), window->PaintBox3->Base.size());
}

// RunDefinition stands in for running the dialog: it works the controls and returns the modal
// result, so no event loop waits for a user. The three runs are Cancel, OK and "Hoofdmenu".
TEST_F(SurfaceWindow, CancelInTheDefinitionRestoresEveryFieldOkRenewsTheViews)
{
    // The whole document as bytes, so that one comparison covers every field that is written.
    const QByteArray before = CurrentTwoVariableDocument->ToBytes();
    window->RunDefinition = [](Tdefxy2form& d) {
        d.spinphi->setValue(-80); // written at once
        // The spin box has changed the document and this replaces it, so Cancel has to bring back
        // the contents from before the dialog opened.
        d.Nieuw1Click();          // a new document
        return int(mrCancel);
    };
    window->formulebuttonClick();
    EXPECT_EQ(CurrentTwoVariableDocument->ToBytes(), before);
    EXPECT_TRUE(CurrentTwoVariableDocument->Complete);

    // Zooming in first takes the view away from the box. The range of -2 to 4 below can then only
    // come from OK setting the view anew.
    window->Zoom(false);
    const int levelGrids = window->LevelGrid.Computations;
    window->RunDefinition = [](Tdefxy2form& d) {
        d.numberedit2->setText(QStringLiteral("4"));
        // If the dialog refuses the input this returns Cancel, and the check on XTo fails instead
        // of the test hanging.
        return d.ClickOk() ? int(mrOk) : int(mrCancel);
    };
    window->formulebuttonClick();
    EXPECT_EQ(CurrentTwoVariableDocument->XTo, 4);
    EXPECT_EQ(window->View.XMax, 4);
    EXPECT_EQ(window->View.XMin, -2);
    EXPECT_GT(window->LevelGrid.Computations, levelGrids);
    EXPECT_EQ(window->Surface.Box.XTo, 4);

    window->RunDefinition = [](Tdefxy2form& d) {
        d.Hoofdmenu1Click();
        return d.ModalResult();
    };
    window->formulebuttonClick();
    // "Hoofdmenu" in the dialog closes the topic window too, not only the dialog.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SurfaceWindow, AClickInTheSurfaceTracesThePointInBothViews)
{
    window->tracebutton->click();
    const TSurfaceProjection& v = window->Projection;
    // The point is taken at height 0, because a click is traced back to the ground plane and not
    // to the surface above it.
    const QPoint at = v.Pixel(1, -0.5, 0);
    window->SurfacePress(at);
    const auto ground = v.PointOnGround(at.x(), at.y());
    ASSERT_TRUE(ground);
    const QPoint back = v.Pixel(ground->x(), ground->y(), 0);
    // A pixel is a whole number, so the way back to the ground and forth again may differ by one.
    EXPECT_LE(std::abs(back.x() - at.x()), 1);
    EXPECT_LE(std::abs(back.y() - at.y()), 1);
    EXPECT_TRUE(window->SurfaceMarks);
    EXPECT_GT(CountColour(window->PaintBox1->Screen, QColor(Qt::red)), 20);
    // The marks are on Screen only. Base keeps the clean picture, from which the view can be
    // restored when the marks go.
    EXPECT_EQ(CountColour(window->PaintBox1->Base, QColor(Qt::red)), 0);
    // Only the beginning is compared: the click comes from a rounded pixel, so the later decimals
    // need not be those of (1, -0.5).
    EXPECT_TRUE(window->ReadoutText.startsWith(QStringLiteral("(1,0")));
    EXPECT_GT(CountColour(window->PaintBox3->Screen, QColor(Qt::yellow)), 100);

    // Read-out of x*y at (1, -0.5), with either separator.
    CurrentTwoVariableDocument = SurfaceDocument(QStringLiteral("x*y"));
    // The kept grid still belongs to x^2+y^2. Without this the levels would be drawn from the old
    // values.
    window->LevelGrid.Invalidate();
    window->levels();
    // The point is given directly here, free of pixel rounding, so the whole text can be compared:
    // 1 * -0.5 = -0.5.
    window->tekenpositielevel(1, -0.5L);
    EXPECT_EQ(window->ReadoutText, QStringLiteral("(1,00; - 0,50; - 0,50)"));
    SetDecimalSeparator(QLatin1Char('.'));
    // The text is formed when the position is drawn, so a changed separator shows only after
    // another call.
    window->tekenpositielevel(1, -0.5L);
    EXPECT_EQ(window->ReadoutText, QStringLiteral("(1.00; - 0.50; - 0.50)"));
    KeepPicture(window->grab(), QStringLiteral("xyform-trace.png"));

    // Releasing the trace button removes the marks.
    window->tracebutton->click();
    EXPECT_FALSE(window->SurfaceMarks);
    EXPECT_EQ(CountColour(window->PaintBox3->Screen, QColor(Qt::yellow)), 0);

    // Seen edge-on, a click picks nothing.
    window->tracebutton->click();
    // At 90 the ground plane is seen as a line, and a pixel no longer belongs to one point on it.
    window->LMDTrackBar2->setValue(90);
    window->SurfacePress(QPoint(50, 50));
    EXPECT_FALSE(window->SurfaceMarks);
}

TEST_F(SurfaceWindow, LevelViewZoomsKeepsLargeRectanglesAndRefuses)
{
    // A rubber rectangle of 10 pixels is not kept, one of 11 is, and a click inside zooms.
    window->LevelPress(QPoint(100, 100));
    // The rectangle is 10 wide and 30 high: one side that is too short is enough to drop it.
    window->LevelMove(QPoint(110, 130));
    window->LevelRelease(QPoint(110, 130));
    EXPECT_FALSE(window->ZoomRect.Active);
    EXPECT_FALSE(window->PaintBox3->HasOverlay());
    window->LevelPress(QPoint(100, 100));
    window->LevelMove(QPoint(200, 180));
    EXPECT_TRUE(window->PaintBox3->HasOverlay());
    window->LevelRelease(QPoint(200, 180));
    EXPECT_TRUE(window->ZoomRect.Active);
    // Worked out before the click, which changes the view and clears the rectangle.
    const TViewBounds expected = WorldRectangle(window->ZoomRect, window->LevelMapping);
    window->LevelPress(QPoint(150, 150));
    EXPECT_NEAR(double(window->View.XMin), double(expected.XMin), 1e-12);
    EXPECT_NEAR(double(window->View.YMax), double(expected.YMax), 1e-12);
    EXPECT_FALSE(window->ZoomRect.Active);

    window->origineel();
    EXPECT_EQ(window->View.XMin, -2);
    EXPECT_EQ(window->View.YMax, 2);

    TDialogScript script;
    // One answer for each of the two refusals that follow; their texts are compared below in the
    // order in which they appeared.
    script.answer(mrOk).answer(mrOk);
    // Units this small make the next zoom in fail as too small. The y unit is negative because
    // pixel rows run downwards while y runs upwards.
    window->LevelMapping.XUnitsPerPixel = 1e-13L;
    window->LevelMapping.YUnitsPerPixel = -1e-13L;
    window->Zoom(false);
    window->View = TViewBounds{-2e9L, 2e9L, -2e9L, 2e9L};
    window->levels();
    window->Zoom(true); // would reach +-4e9 each side: 8e9 in all
    // A refused zoom leaves the view as it was.
    EXPECT_EQ(window->View.XMax, 2e9L);
    EXPECT_EQ(script.messages(),
        (QStringList{QStringLiteral("Gebied te klein. Kan niet zoomen"), QStringLiteral("Gebied te groot. Kan niet zoomen")}));

    // Equal units keep the x range and centre the y range.
    window->origineel();
    window->maakvierkant();
    EXPECT_EQ(window->View.XMin, -2);
    // The ends add up to 0 when the y range is centred on 0, whatever its height has become.
    EXPECT_NEAR(double(window->View.YMin + window->View.YMax), 0, 1e-12);
}

TEST_F(SurfaceWindow, LevelViewDrawsTheDocumentsLevelsWithAHeldGridCount)
{
    EXPECT_EQ(window->LevelStats.Levels, 8);
    EXPECT_GT(CountColour(window->PaintBox3->Base, QColor(0, 255, 0)), 0);
    EXPECT_GT(CountColour(window->PaintBox3->Base, QColor(0, 0, 255)), 0);
    EXPECT_EQ(StepDecimals, 2);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("raster.xy"));
    CurrentTwoVariableDocument->GridSize = 70;
    ASSERT_TRUE(CurrentTwoVariableDocument->SaveToFile(path));
    CurrentTwoVariableDocument = txyobject::CreateFromFile(path);
    CurrentTwoVariableDocument->GridSize = 70; // held again where it is used
    // The grid count alone does not renew a grid that is kept, so it is invalidated before
    // drawing. The 70 asked for must come out as 50.
    window->LevelGrid.Invalidate();
    window->levels();
    EXPECT_EQ(window->LevelGrid.N, 50);
}

TEST_F(SurfaceWindow, PictureOfBothViewsWithATrace)
{
    window->speedassen->click();
    window->tracebutton->click();
    window->SurfacePress(window->Projection.Pixel(1, -0.5, 0));
    EXPECT_TRUE(window->SurfaceMarks);
    KeepPicture(window->grab(), QStringLiteral("xyform.png"));
    window->resize(800, 600);
    // Lets the layout settle at the new size before the picture is taken.
    QCoreApplication::processEvents();
    KeepPicture(window->grab(), QStringLiteral("xyform-800.png"));
    Tdefxy2form dialog;
    dialog.show();
    KeepPicture(dialog.grab(), QStringLiteral("defxy2.png"));
}

// Starts without a document and without the fixture, since the topic itself has to make both the
// document and the window. The callback takes the place of showing the window and counts how often
// that happens.
TEST(SurfaceTopic, DefinedFirstThenTheWindowAndCancelKeepsTheDocument)
{
    CurrentTwoVariableDocument.reset();
    int windows = 0;
    {
        // Each script lives in its own block, so its answers are gone before the next way in.
        TDefinitionDialogScript dialogs;
        dialogs.cancel();
        OpenTwoVariableTopic([&](TshoweditForm*) { ++windows; });
        EXPECT_EQ(dialogs.captions(), QStringList{QStringLiteral("Functies van twee variabelen")});
    }
    EXPECT_EQ(windows, 0);
    // Cancel opens no window, yet the document made for the dialog stays, marked as not complete,
    // so the next visit asks for the definition again.
    ASSERT_TRUE(CurrentTwoVariableDocument);
    EXPECT_FALSE(CurrentTwoVariableDocument->Complete);

    {
        TDefinitionDialogScript dialogs;
        dialogs.ok();
        OpenTwoVariableTopic([&](TshoweditForm* w) {
            ++windows;
            auto* form = dynamic_cast<Txyform*>(w);
            // This leaves only the callback when it fails; the test itself goes on after the topic
            // returns.
            ASSERT_TRUE(form);
            EXPECT_EQ(form->LMDTrackBar1->value(), 30);
            EXPECT_GT(form->SurfaceStats.Triangles, 0);
        });
    }
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(CurrentTwoVariableDocument->Complete);
    // A complete document opens the window at once.
    OpenTwoVariableTopic([&](TshoweditForm*) { ++windows; });
    EXPECT_EQ(windows, 2);
    // The document is global, so it is cleared for the tests that run afterwards.
    CurrentTwoVariableDocument.reset();
}

} // namespace
