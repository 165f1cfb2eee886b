// The complex topic's window driven as the mouse does: trace, zoom rectangles and
// their 10-pixel rule, "Schoon", "Assen vierkant" and the pictures it hands out.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "extra/complexdialog.h"
#include "formula/formule.h"
#include "formula/funtab.h"
#include "formula/globals.h"
#include "plotting/axisdialogs.h"
#include "shell/topicform.h"
#include "tests/support/pictures.h"
#include "tests/support/profilescope.h"
#include "tests/support/topicprint.h"

#include "extra/complex.h"
#include "extra/complexform.h"
#include "extra/complexobject.h"
#include "formula/functie.h"
#include "plotting/plotview.h"

namespace {

// Operates the topic's real window through the handlers behind the mouse and the buttons. ZPress,
// ZMove and ZRelease take pixel positions in the z-plane, and the chosen tool decides whether a
// drag becomes a zoom rectangle, an ellipse, a stroke or a line. The results are read from
// window->Picture, from the labels and from the images the window hands out. The document is made
// before the window and released after it, while the unit name lives as long as the fixture. One
// test does without the fixture and follows whole visits through OpenComplexTopic.
struct ComplexWindow : ::testing::Test {
    void SetUp() override
    {
        CurrentComplexDocument = tcomplexobject::CreateDefault();
        window = std::make_unique<Tcomplexform>();
        // The pixel positions used in the tests are meant for a window of this size.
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
    // Assigning Formula only swaps the object; it has to be compiled before the trace can evaluate
    // it.
    CurrentComplexDocument->CompileFormula();
    window->tekenpunten(0, 0);
    EXPECT_EQ(window->Label7->text(), "...");
    EXPECT_EQ(window->Label8->text(), "...");
    EXPECT_FALSE(window->WCrossShown());
    // 1/(2i) = -0.5i, so the image exists and its real part, shown in Label7, is 0.
    window->tekenpunten(0, 2);
    EXPECT_TRUE(window->WCrossShown());
    EXPECT_EQ(window->Label7->text(), "0");
}

TEST_F(ComplexWindow, ZoomNeedsMoreThanTenPixelsAndAConfirmingClickInside)
{
    window->SpeedButton4->click(); // "Handmatig zoomen"
    window->ZPress({100, 100});
    // The 60 pixels of width do not help: one side of ten pixels or fewer is enough to drop the
    // rectangle.
    window->ZRelease({160, 108}); // 8 pixels high
    EXPECT_FALSE(window->ZoomArmed());
    window->ZPress({100, 100});
    window->ZRelease({160, 160});
    ASSERT_TRUE(window->ZoomArmed());
    // A copy by value, so it still holds the old bounds after the view has changed.
    const TViewBounds before = window->Picture.ZView;
    window->ZPress({300, 300}); // outside: cancelled
    EXPECT_FALSE(window->ZoomArmed());
    EXPECT_EQ(window->Picture.ZView.XMin, before.XMin);
    window->ZPress({100, 100});
    window->ZRelease({160, 160});
    // This point lies inside the armed rectangle from 100 to 160, so the press itself carries out
    // the zoom and both horizontal bounds move inwards.
    window->ZPress({130, 130});
    EXPECT_GT(window->Picture.ZView.XMin, before.XMin);
    EXPECT_LT(window->Picture.ZView.XMax, before.XMax);
    // Goes back to the bounds from before the zoom, not to a wider view around the present one.
    window->Origineel();
    EXPECT_EQ(window->Picture.ZView.XMin, before.XMin);
}

TEST_F(ComplexWindow, SchoonLeavesTheAxesAndSquareKeepsAZeroBottom)
{
    // A QImage shares its pixels until one side is painted on, so this copy keeps the bare axes
    // while figures are drawn on the original.
    const QImage axesOnly = window->Picture.WImage;
    window->Rooster();
    // No tool was chosen in this test, so the drag uses the one the window starts with. The grid
    // counts as a single figure however many lines it has, which makes two with this line.
    window->ZPress({50, 50});
    window->ZRelease({120, 90}); // a line
    EXPECT_EQ(window->Picture.Figures.size(), 2u);
    window->Schoon();
    EXPECT_TRUE(window->Picture.Figures.empty());
    EXPECT_EQ(window->Picture.WImage, axesOnly);
    // A bottom of exactly 0 has to stay put when the axes are made square; stretching the range
    // around its middle would push it away from 0.
    window->Picture.ZView.YMin = 0;
    window->maakvierkant();
    EXPECT_EQ(window->Picture.ZView.YMin, 0);
    const QImage both = window->ClipboardPicture();
    // The planes are placed side by side without a gap, so the widths simply add up.
    EXPECT_EQ(both.width(), window->PaintBox1->width() + window->PaintBox2->width());
}

TEST_F(ComplexWindow, EllipseAndFollowToolsByMouseAndEscClearsEveryMark)
{
    window->SpeedButton10->click(); // "Cirkel"
    // Read before the drag, so the test checks one step of the counter and does not depend on its
    // starting value.
    const int colour = window->Picture.ColourCounter;
    window->ZPress({60, 60});
    // A move with the button down only changes the ellipse in progress; a single figure exists
    // after the release.
    window->ZMove({100, 90}, true);
    window->ZRelease({140, 120});
    ASSERT_EQ(window->Picture.Figures.size(), 1u);
    EXPECT_EQ(window->Picture.Figures[0].Kind, tactie::Ellipse);
    EXPECT_EQ(window->Picture.ColourCounter, colour + 1);

    window->SpeedButton7->click(); // "Volgen": a stroke of segments, one colour
    window->ZPress({50, 50});
    // Each move with the button down adds one segment. With the ellipse as figure 0, these two
    // become figures 1 and 2, and the release adds nothing.
    window->ZMove({60, 55}, true);
    window->ZMove({70, 65}, true);
    window->ZMove({80, 60}, false); // the button is up: no segment
    window->ZRelease({80, 60});
    ASSERT_EQ(window->Picture.Figures.size(), 3u);
    EXPECT_EQ(window->Picture.Figures[1].Kind, tactie::Segment);
    EXPECT_EQ(window->Picture.Figures[1].Colour, window->Picture.Figures[2].Colour);
    EXPECT_EQ(window->Picture.ColourCounter, colour + 1) << "a stroke does not advance the colour";

    window->SpeedButton4->click();
    window->ZPress({100, 100});
    window->ZRelease({160, 160});
    ASSERT_TRUE(window->ZoomArmed());
    // Sent as a real key event to the window, so the path from keyboard to handler is covered too.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->ZoomArmed());
    const TViewBounds view = window->Picture.ZView;
    // This point lies inside the former rectangle. Had Esc left it armed, the press would have
    // zoomed and XMin would differ.
    window->ZPress({130, 130}); // starts a drag, no zoom
    EXPECT_EQ(window->Picture.ZView.XMin, view.XMin);
}

TEST_F(ComplexWindow, TypedTracePointUsesTheDecimalSeparatorOfTheSettings)
{
    const QChar saved = DecimalSeparator();
    // Each setText below is handled at once, so the comma needs to be in force only during those
    // two calls and the saved separator can return before the checks.
    SetDecimalSeparator(QLatin1Char(','));
    window->Edit1->setText(QStringLiteral("0,5"));
    window->Edit2->setText(QStringLiteral("1,5"));
    SetDecimalSeparator(saved);
    EXPECT_TRUE(window->WCrossShown());
    EXPECT_NE(window->Label7->text(), "...");
    window->Edit2->setText(QStringLiteral("abc")); // ignored, no message
    EXPECT_TRUE(window->WCrossShown());
    // A number with junk after it is no number either: the point stays where it was.
    const QString u = window->Label7->text(), v = window->Label8->text();
    // These texts begin like a number but do not end as one. A parser that stops at the first bad
    // character would take 2 from "2abc" and move the point.
    for (const char* junk : {"2abc", "21/01e4000-3", "2,5,", "1e"}) {
        window->Edit2->setText(QString::fromLatin1(junk));
        EXPECT_EQ(window->Label7->text(), u) << junk;
        EXPECT_EQ(window->Label8->text(), v) << junk;
    }
}

TEST_F(ComplexWindow, FunctionButtonOkCancelAndMainMenu)
{
    window->Rooster();
    ASSERT_FALSE(window->Picture.Figures.empty());
    {
        // The script stands in for the pupil and has to be set up before FunctionClick opens the
        // dialog; each visit gets its own in a separate block.
        TDefinitionDialogScript script;
        script.then([](TDefinitionDialog& d) {
            // The dialog edits the document itself.
            CurrentComplexDocument->Formula = tfunctie::CreateFromText(QStringLiteral("z^3"));
            d.ClickCancel();
        });
        window->FunctionClick();
    }
    EXPECT_EQ(CurrentComplexDocument->Formula->GetFormulaText(), tcomplexobject::CreateDefault()->Formula->GetFormulaText()) << "Cancel puts the copy back";
    EXPECT_FALSE(window->Picture.Figures.empty()) << "Cancel keeps the figures";
    {
        TDefinitionDialogScript script;
        // OK is pressed without changing anything, and even then the figures go.
        script.ok();
        window->FunctionClick();
    }
    EXPECT_TRUE(window->Picture.Figures.empty()) << "OK starts afresh";
    EXPECT_TRUE(window->isVisible());
    {
        TDefinitionDialogScript script;
        // The script hands over the general dialog type, while MainMenuClick belongs to the
        // complex dialog, hence the cast.
        script.then([](TDefinitionDialog& d) { static_cast<Tdefcomplexform&>(d).MainMenuClick(); });
        window->FunctionClick();
    }
    EXPECT_FALSE(window->isVisible()) << "\"Hoofdmenu\" closes the window";
}

// "Uitvoer" prints both planes framed in black, the "f(z) = ..." box in the w-plane's top
// left corner (on the clipboard too), the purple grid in its own colour.
TEST_F(ComplexWindow, UitvoerPrintsBothPlanesWithTheFormulaFramedInBlack)
{
    EXPECT_EQ(window->BitBtnPrinter->text(), QStringLiteral("Uitvoer"));
    window->Rooster();
    const TPrintout out = PrintTopicWindow(*window);
    const QImage& printed = out.picture;
    const QImage both = window->ClipboardPicture();
    ASSERT_EQ(printed.size(), both.size());
    EXPECT_EQ(printed.pixel(0, 0), qRgb(0, 0, 0));
    // The corner and a point halfway down the right edge are both black, so the frame runs around
    // the whole picture and not just the first plane.
    EXPECT_EQ(printed.pixel(printed.width() - 1, printed.height() / 2), qRgb(0, 0, 0));
    // A quarter along and a third down lies well inside the left plane, where the printout has to
    // equal the clipboard picture.
    EXPECT_EQ(printed.pixel(both.width() / 4, both.height() / 3), both.pixel(both.width() / 4, both.height() / 3));
    // The formula box: where it stands over the w-plane, the picture shows what it shows.
    const QRect box = window->Formule1->geometry().translated(
        window->PaintBox1->width() - window->PaintBox2->geometry().left(), -window->PaintBox2->geometry().top());
    // The box has been moved into the joint picture, where the w-plane starts at the width of
    // PaintBox1. Without a minimum width the comparison below could pass on almost no pixels.
    ASSERT_GT(box.width(), 20);
    // Images of different formats do not compare as equal, so both sides are brought to RGB32
    // first.
    const QImage shown = window->Formule1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QImage* picture : {&printed, &both}) {
        // (the printout's top row is its frame)
        const QRect inside(0, 1, box.width(), box.height() - 1);
        const QImage part = picture->copy(box).convertToFormat(QImage::Format_RGB32).copy(inside);
        EXPECT_EQ(part, shown.copy(inside)) << (picture == &printed ? "printed" : "clipboard");
    }
    ExpectPrintedAsPlaced(out);
    EXPECT_GT(PixelsOf(out.page, QColor(128, 0, 128)), 0) << "the grid's purple";
    KeepPicture(out.page, QStringLiteral("complex_print_page.png"));
}

namespace {
bool UnitIsAName()
{
    TFunDesc* entry = nullptr;
    return FunctionNames->Find(QStringLiteral("i"), entry) && entry && entry->Code == ComplexUnitCode;
}
} // namespace

// Does without the fixture, which holds a TComplexUnitName of its own and would make the name
// known before the opener runs.
TEST(ComplexTopic, OpenerRegistersTheUnitOnlyWhileTheTopicRuns)
{
    // Without a document the opener begins with the definition dialog; with one it goes straight
    // to the window.
    CurrentComplexDocument.reset();
    ASSERT_FALSE(UnitIsAName());
    bool unitDuringDialog = false;
    {
        // First visit, "Hoofdmenu": the copy comes back and no window follows.
        TDefinitionDialogScript script;
        script.then([&](TDefinitionDialog& d) {
            // Noted while the dialog is open, because the name is gone again by the time
            // OpenComplexTopic returns.
            unitDuringDialog = UnitIsAName();
            static_cast<Tdefcomplexform&>(d).MainMenuClick();
        });
        OpenComplexTopic();
        EXPECT_EQ(script.captions().size(), 1);
    }
    EXPECT_TRUE(unitDuringDialog);
    EXPECT_FALSE(UnitIsAName());
    ASSERT_TRUE(CurrentComplexDocument);
    EXPECT_EQ(CurrentComplexDocument->Formula->GetFormulaText(), tcomplexobject::CreateDefault()->Formula->GetFormulaText());

    // With a document: the window runs at once; closing it ends the topic.
    bool windowShown = false, unitDuringWindow = false;
    // OpenComplexTopic does not return until its window closes, so the visit is queued beforehand
    // and runs from the event loop of that modal window. Closing the window there is what lets the
    // call below end.
    QTimer::singleShot(0, [&] {
        if (auto* w = dynamic_cast<Tcomplexform*>(QApplication::activeModalWidget())) {
            windowShown = true;
            unitDuringWindow = UnitIsAName();
            w->close();
        }
    });
    OpenComplexTopic();
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(unitDuringWindow);
    EXPECT_FALSE(UnitIsAName());
    // Leaves no document in the global for the tests that follow.
    CurrentComplexDocument.reset();
}

TEST_F(ComplexWindow, RightToLeftProfileMirrorsThePrefixAndPlacesTheFormulaRight)
{
    // A missing text becomes an empty string, so the prefix check fails with a message.
    const auto shown = [&] { return window->Formule1->FormulaText().value_or(QString()); };
    EXPECT_TRUE(shown().startsWith("f(z) = ")) << shown().toStdString();
    const int leftX = window->Formule1->x();
    TProfileScope scope;
    scope.profile.left_to_right = false;
    // The window was prepared under the left-to-right profile, so it is prepared again to take
    // over the new direction.
    window->prepareform();
    // Lets pending layout work finish before the position of the formula is read.
    QApplication::processEvents();
    EXPECT_TRUE(shown().startsWith("f)z(= ")) << shown().toStdString();
    EXPECT_GT(window->Formule1->x(), leftX);
    window->Rooster();
    KeepPicture(window->grab(), QStringLiteral("complex-right-to-left.png"));
}
