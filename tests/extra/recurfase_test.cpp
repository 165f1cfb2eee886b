// The phase diagram of two sequences: its bounds, the marks and joining lines, the
// animation with its intervals, Space and Esc, zooming and dragging, and its life beside
// the sequences window.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "extra/recurfase.h"
#include "extra/recurform.h"
#include "sequence_support.h"
#include "extra/recurpicture.h"
#include "formula/dialogs.h"
#include "formula/numberedit.h"
#include "plotting/axisdialogs.h"
#include "plotting/plotview.h"
#include "tests/support/pictures.h"
#include "tests/support/ontopmessage.h"

namespace {

// Applies the mapping's scale and offset on each axis and then rounds, so a test can ask for the
// pixel where a term or a point of a line should be drawn. It must be given the mapping of the
// latest drawing, because zooming changes it.
QPoint PixelOf(const TAxesMapping& m, Extended x, Extended y)
{
    return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
}

// Builds a sequences window on a given document and opens its phase diagram through the menu
// action, as a user would. The document is a global, so it is put in place before the window is
// made, and TearDown destroys the window before the document.
struct PhaseDiagram : ::testing::Test {
    void open(std::unique_ptr<trecurobject> doc)
    {
        CurrentSequenceDocument = std::move(doc);
        owner = std::make_unique<Trecurform>();
        owner->prepform();
        owner->prepareform();
        owner->resize(900, 650);
        owner->show();
        QApplication::processEvents();
        owner->tekenenscherm();
        owner->DrawPhaseAction->trigger();
        phase = owner->PhaseWindow;
        // A fatal assertion here leaves only open(), not the calling test, so a test continues
        // with a null phase if the diagram did not appear.
        ASSERT_TRUE(phase);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        owner.reset();
        CurrentSequenceDocument.reset();
    }
    const QImage& picture() const { return phase->PaintBox1->Base; }
    std::unique_ptr<Trecurform> owner;
    // Not owned here: the pointer dangles once the diagram is closed, so later checks must go
    // through owner->PhaseWindow.
    TrecurfaseForm* phase = nullptr;
};

// u and v run 1..5 along the diagonal and stop there (undefined from n = 6).
const QStringList FivePoints = {"u(n)=u(n-1)+1+0/(6-n)", "u(Nmin)=1", "v(n)=v(n-1)+1", "v(Nmin)=1"};

} // namespace

TEST(PhaseAnimation, TheIntervalFollowsTheLastIndex)
{
    // Up to 1000 the expected values fit 10000 / last index with a ceiling of 500: 10000 / 98 =
    // 102.04 gives 102. From 1001 to 10000 they fit 20000 / last index: 20000 / 1001 = 19.98 gives
    // 20. Beyond that it is 1, and zero or a negative index gives 0, meaning no animation.
    const struct {
        int finalIndex, interval;
    } cases[] = {{98, 102}, {20, 500}, {1, 500}, {1000, 10}, {1001, 20}, {2000, 10}, {10000, 2}, {10001, 1},
        {20000, 1}, {0, 0}, {-3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PhaseAnimationInterval(c.finalIndex), c.interval) << c.finalIndex;
}

TEST_F(PhaseDiagram, AConstantSequenceGetsHalfAUnitEitherSideAndTheOtherTheTenPercentMargins)
{
    // The 0/(6-n) adds nothing until n = 6, where the division by zero leaves the term undefined,
    // so v ends at 5.
    open(SequenceDocument({"u(n)=u(n-1)", "u(Nmin)=3", "v(n)=v(n-1)+1+0/(6-n)", "v(Nmin)=1"}));
    EXPECT_EQ(phase->PhaseAxes->XMin, 2.5L);
    EXPECT_EQ(phase->PhaseAxes->XMax, 3.5L);
    // v runs 1..5: 0.6 below, then 11 % of the span above.
    EXPECT_NEAR(double(phase->PhaseAxes->YMin), 0.6, 1e-12);
    // The upper margin is a tenth of the span already widened below: 0.1 * (5 - 0.6) = 0.44.
    EXPECT_NEAR(double(phase->PhaseAxes->YMax), 5.44, 1e-12);
    EXPECT_EQ(phase->PhaseAxes->HorzName, "u");
    EXPECT_EQ(phase->PhaseAxes->YMinText, "0.6");
    EXPECT_EQ(phase->windowTitle(), "Fase diagram");
}

TEST_F(PhaseDiagram, WithJoiningOffOnlyTheMarksAreRed)
{
    // Counts red pixels outside the 3 by 3 block around each of the five terms. What remains can
    // only come from joining lines.
    auto redOutsideMarks = [this] {
        int n = 0;
        const QImage& image = picture();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != QColor(Qt::red))
                    continue;
                bool onMark = false;
                for (int i = 1; i <= 5; ++i) {
                    const QPoint c = PixelOf(phase->Mapping, i, i);
                    onMark = onMark || (std::abs(x - c.x()) <= 1 && std::abs(y - c.y()) <= 1);
                }
                n += onMark ? 0 : 1;
            }
        return n;
    };
    open(SequenceDocument(FivePoints));
    ASSERT_EQ(phase->FinalIndex, 4); // terms 1..5: the last segment is 4 -> 5
    EXPECT_EQ(picture().pixelColor(PixelOf(phase->Mapping, 5, 5) + QPoint(1, 0)), QColor(Qt::red));
    // The last joining line ends at this very point, yet the centre stays white: the inside of the
    // mark covers the line.
    EXPECT_EQ(picture().pixelColor(PixelOf(phase->Mapping, 5, 5)), QColor(Qt::white));
    EXPECT_GT(redOutsideMarks(), 0);

    KeepPicture(phase->grab(), "fase-verbonden.png");
    // The menu belongs to the sequences window, but the setting is kept in the document and the
    // open diagram is redrawn with it at once.
    owner->PhaseConnectAction->trigger(); // "Punten verbinden" off
    EXPECT_FALSE(CurrentSequenceDocument->PhaseConnectPoints);
    KeepPicture(phase->grab(), "fase-punten.png");
    EXPECT_EQ(redOutsideMarks(), 0);
    // Diagonal neighbours are red too, so the mark is a square ring and not a cross.
    EXPECT_EQ(picture().pixelColor(PixelOf(phase->Mapping, 3, 3) + QPoint(-1, 1)), QColor(Qt::red));
}

TEST_F(PhaseDiagram, AnimationStepsPausesWithSpaceAndEscDrawsTheWholeDiagram)
{
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=1", "v(n)=v(n-1)*0.9", "v(Nmin)=5"}));
    // A separate copy, since picture() refers to the image that each later redraw replaces.
    const QImage whole = picture().copy();
    KeepPicture(phase->grab(), "fase-diagram.png");
    const int last = phase->FinalIndex;
    ASSERT_EQ(last, 98); // terms 1..99 as the dialog leaves them
    phase->SpeedButton5->click();
    EXPECT_TRUE(phase->AnimationRunning());
    EXPECT_EQ(phase->TimerInterval(), 102);
    EXPECT_FALSE(phase->asbutton->isEnabled());
    // The first animated picture already reaches index 2, which is why it is compared with the
    // whole diagram right after the start.
    EXPECT_EQ(phase->CurrentIndex, 2);
    EXPECT_NE(picture(), whole);

    // Stepped by hand, so the test need not wait for the timer.
    phase->volgendestap();
    EXPECT_EQ(phase->CurrentIndex, 3);
    phase->KeyPressed(Qt::Key_Space);
    EXPECT_FALSE(phase->AnimationRunning());
    phase->KeyPressed(Qt::Key_Space);
    EXPECT_TRUE(phase->AnimationRunning());
    // Pressed on whatever widget has the focus, the keys reach the window.
    QWidget* focus = QApplication::focusWidget() && QApplication::focusWidget()->window() == phase
        ? QApplication::focusWidget()
        : phase;
    // The last visible child that accepts focus wins over the choice above. This is the hard case,
    // because a focused button normally takes Space as a click on itself. Comparing window()
    // leaves out children that are windows of their own.
    for (QWidget* w : phase->findChildren<QWidget*>())
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus && w->window() == phase)
            focus = w;
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_FALSE(phase->AnimationRunning());
    QTest::keyClick(focus, Qt::Key_Space);
    EXPECT_TRUE(phase->AnimationRunning());
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_FALSE(phase->AnimationRunning());
    EXPECT_FALSE(phase->SpeedButton5->isChecked());
    EXPECT_TRUE(phase->asbutton->isEnabled());
    // Esc does not freeze the animation where it was: the full picture has to return, pixel for
    // pixel.
    EXPECT_EQ(picture(), whole);

    // Run to the end: it stops by itself, and Space then does nothing.
    phase->SpeedButton5->click();
    // Ends only because the step that reaches the last index stops the animation.
    while (phase->AnimationRunning())
        phase->volgendestap();
    EXPECT_EQ(phase->CurrentIndex, last);
    EXPECT_FALSE(phase->SpeedButton5->isChecked());
    phase->KeyPressed(Qt::Key_Space);
    EXPECT_FALSE(phase->AnimationRunning());
    EXPECT_EQ(picture(), whole);
}

TEST_F(PhaseDiagram, FewerThanThreeTermsStartNoAnimation)
{
    // u is undefined from n = 2, so a single point remains and the last index is 0.
    open(SequenceDocument({"u(n)=u(n-1)+0/(2-n)", "u(Nmin)=1", "v(n)=v(n-1)", "v(Nmin)=2"}));
    EXPECT_EQ(phase->FinalIndex, 0);
    phase->SpeedButton5->click();
    EXPECT_FALSE(phase->AnimationRunning());
    // The click itself checks the button, so the refusal has to uncheck it again.
    EXPECT_FALSE(phase->SpeedButton5->isChecked());
    EXPECT_TRUE(phase->asbutton->isEnabled());
}

TEST_F(PhaseDiagram, ZoomingOutOfTheMiddleDoublesBothRangesAndDragMovesTheView)
{
    // Terms on both sides of 0, so that the axes cross inside the picture.
    open(SequenceDocument({"u(n)=-u(n-1)", "u(Nmin)=1", "v(n)=-u(n-1)*0.5", "v(Nmin)=-1"}));
    const TViewBounds before = phase->View;
    phase->Zoom(true);
    // Units per pixel after zooming out, hence the larger ones. The tolerance of two pixels allows
    // for bounds that are rounded to pixels.
    const Extended px = std::fabs(phase->Mapping.XUnitsPerPixel), py = std::fabs(phase->Mapping.YUnitsPerPixel);
    EXPECT_NEAR(double(phase->View.XMax - phase->View.XMin), double(2 * (before.XMax - before.XMin)), double(2 * px));
    EXPECT_NEAR(double(phase->View.YMax - phase->View.YMin), double(2 * (before.YMax - before.YMin)), double(2 * py));
    EXPECT_NEAR(double(phase->View.XMin + phase->View.XMax), double(before.XMin + before.XMax), double(2 * px));

    // A band too small to count, then a refused zoom leaves the view.
    phase->Mouse.Press({50, 50}, false, Qt::LeftButton, {});
    // The band is 70 pixels high but only 8 wide: being too small in one direction is enough to
    // drop it.
    phase->Mouse.Move({58, 120}, true);
    EXPECT_FALSE(phase->Mouse.Band.Active);
    phase->Mouse.Release({58, 120});

    // "Slepen grafiek": the view follows the mouse; "Origineel" returns to the axes.
    phase->sleepbutton->click();
    const TViewBounds zoomed = phase->View;
    const Extended unit = phase->Mapping.XUnitsPerPixel;
    phase->Mouse.Press({100, 100}, true, Qt::LeftButton, {});
    phase->Mouse.Move({140, 100}, true);
    phase->Mouse.Release({140, 100});
    // Moving the mouse 40 pixels to the right pulls the graph along, so the left bound goes down
    // by 40 units per pixel. The vertical bound must stay exactly equal.
    EXPECT_NEAR(double(phase->View.XMin), double(zoomed.XMin - 40 * unit), 1e-12);
    EXPECT_EQ(phase->View.YMin, zoomed.YMin);
    phase->SpeedButton3->click();
    // Zooming and dragging change only View; PhaseAxes keeps the bounds to return to.
    EXPECT_EQ(phase->View.XMin, phase->PhaseAxes->XMin);
    EXPECT_EQ(phase->View.YMax, phase->PhaseAxes->YMax);
}

TEST_F(PhaseDiagram, AClosedDiagramIsForgottenAndTheMenuMakesANewOne)
{
    open(SequenceDocument(FivePoints));
    phase->close();
    // No event loop runs in the test, so a deletion that was postponed has to be carried out
    // explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(owner->PhaseWindow);
    owner->tekenenscherm(); // a redraw with no diagram to refresh
    owner->DrawPhaseAction->trigger();
    ASSERT_TRUE(owner->PhaseWindow);
    EXPECT_TRUE(owner->PhaseWindow->isVisible());

    // The sequences window's closing releases it.
    QPointer<TrecurfaseForm> second = owner->PhaseWindow.data();
    owner->close();
    // The QPointer becomes null when the diagram is destroyed. No postponed deletions are flushed
    // here, so it must be gone by the time close() returns.
    EXPECT_FALSE(second);
}

TEST_F(PhaseDiagram, ItsOwnAxesDialogHidesTheWindowMeanwhileAndOkTakesTheBounds)
{
    open(SequenceDocument(FivePoints));
    const QString namesBefore = phase->PhaseAxes->HorzName;
    {
        TDefinitionDialogScript run;
        bool hidden = false;
        // Runs while the dialog is open, which is the only moment to see whether the diagram is
        // hidden. The result is kept in a variable and checked after the click returns.
        run.then([&](TDefinitionDialog& d) {
            hidden = !phase->isVisible();
            auto& f = dynamic_cast<TasgetalForm&>(d);
            EXPECT_TRUE(f.Button1->isHidden()); // no "Namen assen"
            f.numberedit2->SetExpressionText("-10");
            f.numberedit3->SetExpressionText("10");
            f.ClickOk();
        });
        phase->asbutton->click();
        EXPECT_TRUE(hidden);
        EXPECT_EQ(run.captions(), QStringList{"Assen instellen"});
    }
    EXPECT_TRUE(phase->isVisible());
    EXPECT_EQ(phase->View.XMin, -10);
    EXPECT_EQ(phase->View.XMax, 10);
    EXPECT_EQ(phase->PhaseAxes->HorzName, namesBefore);
    // Cancel keeps what there is.
    {
        // A new script in its own scope, so the first one is gone before this one answers the
        // second dialog.
        TDefinitionDialogScript run;
        run.cancel();
        phase->asbutton->click();
    }
    EXPECT_EQ(phase->View.XMin, -10);
}

// Zooming in until the area is too small: the message opens above the diagram.
TEST_F(PhaseDiagram, TheTooSmallMessageOpensAboveTheDiagram)
{
    open(SequenceDocument(FivePoints));
    CheckMessageAbove(*phase, *phase, [&](const bool& answered) {
        // Stops as soon as the message has been answered; the limit of 400 keeps the loop finite
        // if none appears.
        for (int i = 0; i < 400 && !answered; ++i)
            phase->Zoom(false);
    });
}
