// The system window offscreen and its panes: the oblique mapping, the markers where
// dx/dt vanishes and with the direction off, the pale-yellow quadrant and floor, drop
// lines, runs that end past the t range or go back past 0, refused starts, typed starts,
// a resize in the middle of a run, and one rebuild for a resize of the window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>

#include "analysis/deflindv.h"
#include "analysis/dvform.h"
#include "analysis/lindvform.h"
#include "analysis/lindvpanes.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/numberedit.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "tests/support/pictures.h"
#include "tests/support/topicprint.h"
#include "tests/support/runkeys.h"

namespace {

// The comparison is exact on the whole 32-bit value, alpha included, so a pixel blended at an
// antialiased edge does not count. The scan stops at the first hit, and an empty image gives
// false.
bool Holds(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

TEST(SystemPanes, UnitRangesFillTheObliquePane)
{
    auto d = tlindvobject::Create();
    d->Axes->XMin = d->Axes->YMin = d->TFrom = 0;
    d->Axes->XMax = d->Axes->YMax = d->TTo = 1;
    // With each range one unit long, 600 pixels cover 1.433 units, about 418.7 pixels each, and
    // 400 pixels cover 1.25 units, 320 each. The vertical scale is negative because pixel rows
    // count downwards, so the origin lands at the bottom left, (0, 400).
    const TAxesMapping m = ObliqueMapping(*d, 600, 400);
    EXPECT_NEAR(double(m.XScale), 600 / 1.433, 1e-9);
    EXPECT_NEAR(double(m.YScale), -400 / 1.25, 1e-9);
    EXPECT_NEAR(double(m.XOffset), 0, 1e-9);
    EXPECT_NEAR(double(m.YOffset), 400, 1e-9);
}

TEST(SystemPanes, MarkersStandUpWhereDxVanishesAndTurnWithTheDirection)
{
    auto d = tlindvobject::Create();
    TSystemMarkers m;
    m.Phase.Forward = true;
    // The arguments after the document are a defined flag and a value for dx/dt, then the same
    // pair for dy/dt. With dx/dt = 0 the quotient dy/dx does not exist, so the phase marker gets a
    // steep finite slope of 10000 with the sign of dy/dt.
    PlaceSystemMarkers(m, *d, true, 0, true, 2);
    EXPECT_EQ(m.Phase.Slope, 10000);
    EXPECT_TRUE(m.Phase.Forward);
    // The flag is set by hand to the other value, to show that a vanishing dx/dt leaves the phase
    // marker's earlier direction alone in both cases.
    m.Phase.Forward = false;
    PlaceSystemMarkers(m, *d, true, 0, true, -2);
    EXPECT_EQ(m.Phase.Slope, -10000);
    EXPECT_FALSE(m.Phase.Forward);

    PlaceSystemMarkers(m, *d, true, 0.5L, true, 1);
    EXPECT_TRUE(m.XT.Forward && m.YT.Forward && m.Oblique.Forward);
    d->Forward = false;
    PlaceSystemMarkers(m, *d, true, 0.5L, true, 1);
    EXPECT_FALSE(m.XT.Forward);
    EXPECT_FALSE(m.YT.Forward);
    EXPECT_EQ(m.XT.Slope, 0.5L); // the curve's own slope, drawn backwards
    EXPECT_FALSE(m.Oblique.Forward);
    // Only the y-t marker can do without dx/dt; the three others need it and disappear when it is
    // undefined.
    PlaceSystemMarkers(m, *d, false, 0, true, 1);
    EXPECT_FALSE(m.Phase.Visible || m.XT.Visible || m.Oblique.Visible);
    EXPECT_TRUE(m.YT.Visible);
}

class SystemWindow : public testing::Test {
protected:
    void SetUp() override { open(); }
    // Also called by tests that need a fresh document and window halfway. The document is replaced
    // before the new window is built, and prepareform runs after the resize and show. Single-step
    // mode is switched on last, so that a run advances by clicks on doorgaanbutton instead of by
    // itself.
    void open()
    {
        CurrentDiffEqSystemDocument = tlindvobject::Create();
        CurrentDiffEqSystemDocument->Complete = true;
        window = std::make_unique<Tlindvform>();
        window->resize(900, 650);
        window->show();
        window->prepareform();
        window->SpeedButton0->click(); // "Stap"
    }
    void TearDown() override { window.reset(); }
    tlindvobject& doc() { return *CurrentDiffEqSystemDocument; }
    // The cap keeps a run that never stops from hanging the test. Reaching it raises no failure
    // here, so callers check Running() themselves afterwards.
    void runToTheEnd(int most = 1000)
    {
        window->StartClick();
        for (int i = 0; i < most && window->RunControl->Running(); ++i)
            window->doorgaanbutton->click();
    }
    std::unique_ptr<Tlindvform> window;
};

TEST_F(SystemWindow, TheDefaultRunEndsOnItsFirstStepPastSeven)
{
    runToTheEnd();
    ASSERT_FALSE(window->RunControl->Running());
    ASSERT_EQ(window->Solutions.size(), 1u);
    // The number of steps is taken from the record, not written out: seventy additions of 0.1 come
    // so close to 7 that rounding decides whether one more step is needed.
    const int n = window->Solutions[0].steps;
    TSystemPoint s{0, 1, 0};
    const TSystemFunction fg = SystemFormulas(*doc().FormulaX, *doc().FormulaY);
    // Repeating the run with the same method and step gives the same rounding. After n - 1 steps t
    // must still be within 7 and the nth must pass it, which pins down the step on which the run
    // ended.
    for (int i = 0; i < n - 1; ++i)
        ASSERT_TRUE(SystemStep(fg, 2, 0.1L, s));
    EXPECT_LE(s.t, 7);
    ASSERT_TRUE(SystemStep(fg, 2, 0.1L, s));
    EXPECT_GT(s.t, 7);
    EXPECT_NEAR(double(s.x), std::cos(double(s.t)), 1e-5); // a circle: x = cos t
    // Stop puts the start back and keeps the direction.
    EXPECT_EQ(doc().TStart, 0);
    EXPECT_EQ(doc().XStart, 1);
    EXPECT_TRUE(doc().Forward);
    EXPECT_TRUE(window->Startbutton->isEnabled());
    EXPECT_TRUE(window->Splitter->isEnabled());
    QCoreApplication::processEvents(); // the panel lays its displays out again
    // "Klembord" and "Printer" take the four panes as shown, without the panel.
    const QImage panes = window->ClipboardPicture();
    EXPECT_EQ(panes.size(), window->Splitter->size());
    EXPECT_TRUE(Holds(panes, qRgb(255, 0, 0)));
    EXPECT_EQ(window->PrintPicture().size(), panes.size());
    const TPrintout out = FollowPrintout(window->PrintPicture());
    ExpectPrintedAsPlaced(out);
    EXPECT_GT(PixelsOf(out.page, QColor(255, 0, 0)), 0);
    KeepPicture(window->grab(), QStringLiteral("lindvform_default.png"));
}

TEST_F(SystemWindow, WithTheDirectionOffItRunsPastZero)
{
    window->SpeedButton22->click();
    EXPECT_FALSE(doc().Forward);
    window->StartClick();
    EXPECT_FALSE(window->Splitter->isEnabled());
    for (int i = 0; i < 20; ++i)
        window->doorgaanbutton->click();
    EXPECT_TRUE(window->RunControl->Running());
    // Twenty clicks of 0.1 bring t to about -2; the bound of -1.5 leaves room for a few steps more
    // or less.
    EXPECT_LT(doc().TStart, -1.5L);
    window->Stopbutton->click();
}

TEST_F(SystemWindow, TheStepKeepsItsSignAndTheDirectionTurnsIt)
{
    struct TCase {
        Extended step;
        bool forward;
        double towards; // the sign of t after a few steps
    };
    // The way t moves is the sign of the step times the direction: -0.1 with the direction off
    // goes up, just as 0.1 with it on does.
    for (const TCase c : {TCase{-0.1L, true, -1}, TCase{-0.1L, false, 1}, TCase{0.1L, false, -1}, TCase{0.1L, true, 1}}) {
        SCOPED_TRACE(testing::Message() << double(c.step) << (c.forward ? " forward" : " backward"));
        open();
        doc().Step = c.step;
        doc().Forward = c.forward;
        // The document was changed behind the window's back, so the window has to take it in again
        // before the run starts.
        window->prepareform();
        window->StartClick();
        for (int i = 0; i < 5; ++i)
            window->doorgaanbutton->click();
        ASSERT_TRUE(window->RunControl->Running());
        // Multiplying by the expected sign lets one pair of bounds serve both ways. Five clicks
        // give about 0.5, and the bounds admit four to six steps.
        EXPECT_GT(c.towards * double(doc().TStart), 0.35);
        EXPECT_LT(c.towards * double(doc().TStart), 0.65);
        window->Stopbutton->click();
    }
}

TEST_F(SystemWindow, AStartWhereFIsUndefinedIsRefused)
{
    doc().FormulaX = tfunctie::CreateFromText(QStringLiteral("1/x"));
    doc().XStart = 0;
    window->prepareform();
    // The script has to exist before the click, because it answers the message and records its
    // text.
    TDialogScript script;
    window->StartClick();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Neem een ander begin punt")});
    EXPECT_TRUE(window->Startbutton->isEnabled());
    EXPECT_TRUE(window->Solutions.empty());
}

TEST_F(SystemWindow, TypingXMovesAllFourMarkersAndDropLinesStayTillARedraw)
{
    const QPoint before[4] = {{window->Markers.Phase.PixelX, window->Markers.Phase.PixelY},
        {window->Markers.XT.PixelX, window->Markers.XT.PixelY}, {window->Markers.YT.PixelX, window->Markers.YT.PixelY},
        {window->Markers.Oblique.PixelX, window->Markers.Oblique.PixelY}};
    const Extended ytSlope = window->Markers.YT.Slope;
    // Taken while the start is still (0, 1, 0), since the edit below moves the marker away from
    // this floor point.
    const QPoint oldFloor = ObliquePixel(window->ObliqueMap, 0, 1, 0);
    window->tnumberedit1->setText(QStringLiteral("0.5"));
    // Qt emits textEdited only for typing by the user, not for setText, so the signal is sent by
    // hand.
    emit window->tnumberedit1->textEdited(QStringLiteral("0.5"));
    EXPECT_EQ(doc().XStart, 0.5L);
    EXPECT_EQ(doc().XStartText, QStringLiteral("0.5")); // a save keeps what the field shows
    const QPoint after[4] = {{window->Markers.Phase.PixelX, window->Markers.Phase.PixelY},
        {window->Markers.XT.PixelX, window->Markers.XT.PixelY}, {window->Markers.YT.PixelX, window->Markers.YT.PixelY},
        {window->Markers.Oblique.PixelX, window->Markers.Oblique.PixelY}};
    for (int i : {0, 1, 3})
        EXPECT_NE(before[i], after[i]) << i;
    // The y-t marker stands at (t, y), which x does not move; it turns with y' = -x.
    EXPECT_EQ(before[2], after[2]);
    EXPECT_EQ(ytSlope, -1);
    EXPECT_EQ(window->Markers.YT.Slope, -0.5L);
    // The drop lines are painted into the pane's base picture, so moving the marker does not wipe
    // them; only rebuilding that picture does.
    EXPECT_EQ(window->PaintBox1->Base.pixel(oldFloor), ShadowMaroon);
    window->rebuildscherm();
    EXPECT_NE(window->PaintBox1->Base.pixel(oldFloor), ShadowMaroon);
}

TEST_F(SystemWindow, PaleYellowOnlyWhereTAndXReachAboveZero)
{
    // The default ranges must show the colour first, otherwise its absence below would prove
    // nothing.
    EXPECT_TRUE(Holds(window->PaintBox2->Base, PaleYellow));
    EXPECT_TRUE(Holds(window->PaintBox1->Base, PaleYellow));
    struct Case {
        Extended tTo, xMax;
    } cases[] = {{0, 2}, {7, 0}};
    for (const Case& c : cases) {
        doc().TTo = c.tTo;
        doc().TFrom = -3;
        doc().Axes->XMax = c.xMax;
        doc().Axes->XMin = -2;
        window->prepareform();
        EXPECT_FALSE(Holds(window->PaintBox2->Base, PaleYellow)) << double(c.tTo);
        EXPECT_FALSE(Holds(window->PaintBox1->Base, PaleYellow)) << double(c.tTo);
    }
}

TEST_F(SystemWindow, AResizeMidRunKeepsTheRecordsCount)
{
    window->StartClick();
    for (int i = 0; i < 4; ++i)
        window->doorgaanbutton->click();
    const int steps = window->Solutions[0].steps;
    const Extended t = doc().TStart;
    window->resize(700, 500);
    // Called directly, so the test need not wait for the event loop to deliver the resize. The
    // rebuild replays the record into the new pictures and must leave the record and the current
    // point untouched.
    window->rebuildscherm();
    EXPECT_TRUE(window->RunControl->Running());
    EXPECT_EQ(window->Solutions[0].steps, steps);
    EXPECT_EQ(window->ReplayedSteps, steps);
    EXPECT_EQ(doc().TStart, t);
    window->doorgaanbutton->click();
    // The run goes on from where it was: the next click adds one step to the same record.
    EXPECT_EQ(window->Solutions[0].steps, steps + 1);
    window->Stopbutton->click();
}

TEST_F(SystemWindow, AResizeOfTheWindowRebuildsOnce)
{
    runToTheEnd();
    const int steps = window->Solutions[0].steps;
    // Events still pending from showing the window and from the run are handled first, so that a
    // late rebuild is not counted against the resize below.
    QCoreApplication::processEvents();
    struct Case {
        QSize size;
    } cases[] = {{{1100, 760}}, {{800, 600}}};
    for (const Case& c : cases) {
        const int before = window->Rebuilds;
        window->resize(c.size);
        QCoreApplication::processEvents();
        // Four panes change size together, yet the counter may rise by one only; a rebuild for
        // each pane would replay the whole solution four times.
        EXPECT_EQ(window->Rebuilds, before + 1) << c.size.width();
        for (TPlotView* v : {window->PaintBox1, window->PaintBox2, window->PaintBox3, window->PaintBox4})
            EXPECT_EQ(v->Base.size(), v->size()) << c.size.width();
        EXPECT_EQ(window->ReplayedSteps, steps);
    }
}

TEST_F(SystemWindow, CancelledDefinitionRestoresTheDocument)
{
    const QByteArray before = doc().ToBytes();
    TDefinitionDialogScript run;
    // The script is queued before definedv opens the dialog. It edits a field and then cancels,
    // and comparing the serialised bytes covers the whole document, not just that field.
    run.then([](TDefinitionDialog& d) {
        static_cast<Tdeflindvform&>(d).TTo->setText(QStringLiteral("20"));
        d.ClickCancel();
    });
    window->definedv();
    EXPECT_EQ(doc().ToBytes(), before);
}

} // namespace

// x' = sqrt(0.25 - t) is undefined past t = 0.25: the run ends there, long before its
// end time, with the Part's warning, once.
TEST_F(SystemWindow, ARunThatReachesAnUndefinedValueEndsWithOneWarning)
{
    doc().FormulaX = tfunctie::CreateFromText(QStringLiteral("sqrt(0.25-t)"));
    window->prepareform();
    TDialogScript script;
    script.answer(mrOk);
    runToTheEnd(100);
    EXPECT_FALSE(window->RunControl->Running());
    EXPECT_EQ(script.messages(), QStringList{"Afgeleide bestaat niet"});
    ASSERT_EQ(window->Solutions.size(), 1u);
    // From t = 0 in steps of 0.1 the slope exists at 0, 0.1 and 0.2 but not at 0.3, so the third
    // step cannot be completed.
    EXPECT_LE(window->Solutions[0].steps, 4);
}

TEST_F(SystemWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    // The start is passed as a callable, so the shared check can begin a run itself.
    CheckRunKeys(*window, *window->RunControl, [&] { window->StartClick(); });
}
