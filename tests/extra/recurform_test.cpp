// The "Rijen" window offscreen: markers and lines on the picture, the list's check
// boxes, the table's rows and lazy terms, the sliders, zooming, files, f(x), the phase
// menu, recolouring and the topic's opener.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>

#include "extra/defrecurform.h"
#include "extra/recurfase.h"
#include "extra/recurform.h"
#include "sequence_support.h"
#include "extra/recurpicture.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/interpreter.h"
#include "formula/painting.h"
#include "plotting/axisdialogs.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "formula/formule.h"
#include "formula/numberedit.h"
#include "plotting/filechooser.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "shell/registry.h"
#include "shell/topiccodes.h"
#include "tests/support/pictures.h"
#include "tests/support/topicprint.h"

namespace {

// Pixels of `colour` in a rectangle of the picture.
int CountColour(const QImage& image, const QColor& colour, QRect area = QRect())
{
    // A default rectangle stands for the whole picture.
    if (area.isNull())
        area = image.rect();
    // Clipping keeps pixelColor inside the image when a strip around a marker runs over the edge.
    // With no overlap the rectangle is empty and the count is 0.
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

// The topic as the menu opens it.
void OpenTopicWindow(TTopicCode code)
{
    const TTopicOpener* opener = FindTopicOpener(code);
    // Leaves only this helper when no opener is registered for the code; the calling test goes on.
    ASSERT_TRUE(opener);
    (*opener)(code);
}

// Takes fractional positions as well, so tests can look halfway between two indices.
QPoint PixelOf(const TAxesMapping& m, Extended x, Extended y)
{
    return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
}

// Opens a sequences window on a given document, without a phase diagram. The document, its term
// tables and the file name are shared globals, so TearDown clears the document and the name to let
// the next test start afresh, after the window that uses them is gone.
struct SequencesWindow : ::testing::Test {
    // May be called more than once in a test: each call replaces both the document and the window.
    // The final redraw comes after the resize and the pending events, so that the picture has its
    // definite size when pixels are read.
    void open(std::unique_ptr<trecurobject> doc)
    {
        CurrentSequenceDocument = std::move(doc);
        window = std::make_unique<Trecurform>();
        window->prepform();
        window->prepareform();
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
        window->tekenenscherm();
    }
    void TearDown() override
    {
        window.reset();
        CurrentSequenceDocument.reset();
        // A name left behind would make the next test's save go to that file instead of asking for
        // one.
        SequenceFileName.clear();
    }
    trecurobject& doc() { return *CurrentSequenceDocument; }
    const QImage& picture() const { return window->PaintBox1->Base; }
    // The argument is a position in the list of display records, which is not necessarily the
    // sequence's own number; SequenceOfDisplay translates between them.
    QColor colourOf(int record) { return ColorFromTColor(doc().DisplayRecords[std::size_t(record)]->DisplayColour); }
    std::unique_ptr<Trecurform> window;
};

} // namespace

TEST(SequencePicture, DotSizeFollowsTheHorizontalSpan)
{
    // The size depends on the width of the view, and a width of exactly 10, 20, 100 or 400 already
    // belongs to the smaller size: 0..19 gives 4, 0..20 gives 3. Size 0 means a single pixel.
    const struct {
        Extended from, to;
        int size;
    } cases[] = {{0, 9, 5}, {0, 10, 4}, {0, 19, 4}, {0, 20, 3}, {-5, 25, 3}, {0, 50, 2}, {0, 99, 2}, {0, 100, 1},
        {0, 399, 1}, {0, 400, 0}, {0, 500, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SequenceDotSize(c.from, c.to), c.size) << c.from << ".." << c.to;
}

TEST_F(SequencesWindow, MarkersAreCirclesOfHalfSizeThreeAtSpanThirtyAndSinglePixelsAtFiveHundred)
{
    open(SequenceDocument({"u(n)=u(n-1)", "u(Nmin)=5"}));
    // The sequence is constant, so a joining line would run along the very row that is counted
    // below.
    doc().DisplayRecords[0]->ConnectPoints = false;
    doc().DisplayRecords[0]->MarkerStyle = 0; // a square shows its half-size exactly
    window->ViewBounds = {-5, 25, -10, 10};
    window->tekenenscherm();
    const QColor u = colourOf(0);
    const QPoint at = PixelOf(window->Drawing.Mapping, 10, 5);
    // A strip one pixel high, 10 pixels to each side of the centre. The marker itself covers
    // offsets -3 to 3, and neighbouring markers stay out as long as the indices are more than 13
    // pixels apart.
    EXPECT_EQ(CountColour(picture(), u, QRect(at.x() - 10, at.y(), 21, 1)), 7); // 2 * 3 + 1 across
    KeepPicture(picture(), "rijen-markers.png");

    // Span 500 gives size 0. The pixel at index 250 is coloured only if the terms have been
    // computed that far for this wider view.
    window->ViewBounds = {0, 500, -10, 10};
    window->tekenenscherm();
    const QPoint single = PixelOf(window->Drawing.Mapping, 250, 5);
    EXPECT_EQ(picture().pixelColor(single), u);
    // The neighbours are other indices' pixels at most: nothing above or below.
    EXPECT_NE(picture().pixelColor(single + QPoint(0, -1)), u);
    EXPECT_NE(picture().pixelColor(single + QPoint(0, 1)), u);
}

TEST_F(SequencesWindow, AnUndefinedTermBreaksTheJoiningLineAndAnEarlyStopStillDrawsTheLastTerm)
{
    // Undefined from n = 10 on: the extension stops early, u(9) is the last term.
    open(SequenceDocument({"u(n)=u(n-1)+0/(10-n)", "u(Nmin)=5"}));
    // An undefined term ends the computation before the requested number of terms, and the
    // document remembers that it did not finish.
    ASSERT_FALSE(doc().ComputationComplete);
    ASSERT_TRUE(SequenceTerm(0, 9));
    EXPECT_FALSE(SequenceTerm(0, 10));
    // A reference, so after the redraw below it gives the mapping then in use.
    const TAxesMapping& m = window->Drawing.Mapping;
    const QColor u = colourOf(0);
    EXPECT_EQ(picture().pixelColor(PixelOf(m, 9, 5)), u);

    // A hole in the table at index 5: no line from 4 to 6 across it.
    SequenceTables[0].Values[5] = NoValue;
    // The hole is written straight into the table, so this works only because a redraw uses the
    // stored terms and does not compute them anew.
    window->tekenenscherm();
    auto between = [&](Extended a) { return PixelOf(m, a, 5); };
    // Halfway between indices no marker reaches, so the colour can only come from a joining line.
    // One missing term removes two segments, 4 to 5 and 5 to 6, while 3 to 4 and 6 to 7 stay.
    EXPECT_EQ(picture().pixelColor(between(3.5)), u);
    EXPECT_NE(picture().pixelColor(between(4.5)), u);
    EXPECT_NE(picture().pixelColor(between(5.5)), u);
    EXPECT_EQ(picture().pixelColor(between(6.5)), u);
}

TEST_F(SequencesWindow, ClearingACheckBoxDropsTheSequenceFromPictureAndTableButNotFromTheList)
{
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=1", "v(n)=v(n-1)-1", "v(Nmin)=1"}));
    const QColor u = colourOf(0);
    ASSERT_GT(CountColour(picture(), u), 0);
    // One column for the index and one for each sequence shown.
    EXPECT_EQ(window->DrawGrid1->ColCount(), 3);

    // The press on the first row's check box, as the mouse gives it.
    QDateTime now = QDateTime::currentDateTime();
    // The window asks this function for the time, so the test decides how much of it passes
    // between the press and the double clicks.
    window->Clock = [&] { return now; };
    const QRect row = window->DrawGrid2->CellRect(0, 0);
    // Five pixels from the left edge of the row is on the check box; a press further to the right
    // would not toggle it.
    window->ListPress(QPoint(row.left() + 5, row.center().y()), Qt::LeftButton);
    EXPECT_FALSE(doc().DisplayRecords[0]->ShowGraph);
    EXPECT_EQ(CountColour(picture(), u), 0);
    EXPECT_EQ(window->DrawGrid1->ColCount(), 2);
    // Holds the list positions of the sequences in the table: with u hidden, only position 1 is
    // left.
    EXPECT_EQ(window->VisibleColumns, std::vector<int>{1});
    EXPECT_EQ(window->DrawGrid2->RowCount(), 2);
    KeepPicture(window->grab(), "rijen-unchecked.png");

    // A double click on the box is no wish to edit; one a second later opens the dialog.
    TDefinitionDialogScript script;
    // Half a second after the press on the box the double click still counts as part of it and
    // opens nothing. The next 500 ms make a full second, and then it does open the dialog.
    now = now.addMSecs(500);
    window->ListDoubleClick();
    EXPECT_TRUE(script.captions().isEmpty());
    now = now.addMSecs(500);
    window->ListDoubleClick();
    EXPECT_EQ(script.captions(), QStringList{"Rijen"});
}

TEST_F(SequencesWindow, TableRowsStartAtTheIndexMinimumAndScrollingComputesTheirTerms)
{
    // The last argument is the index minimum. Row 0 is the heading, so row 1 is the first term,
    // u(5) = 4.
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=4"}, 5));
    EXPECT_EQ(TableRowIndex(doc(), 1), 5);
    EXPECT_EQ(TermCellText(doc(), 0, TableRowIndex(doc(), 1)), "4");

    // Index minimum 1: row 150 in view computes the terms 100 beyond it.
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=4"}, 1));
    const int before = doc().ComputedUpTo;
    // Makes sure that index 249 is not there yet, otherwise scrolling would prove nothing.
    ASSERT_LT(before, 249);
    // Value 0 has row 1 at the top, so 149 brings row 150 there.
    window->DrawGrid1->verticalScrollBar()->setValue(149);
    EXPECT_GE(doc().ComputedUpTo, 249);
    // With u(1) = 4 and steps of 1, u(n) = n + 3, so u(150) = 153.
    EXPECT_EQ(TermCellText(doc(), 0, 150), "153");

    // A table that ends earlier ends its cells there.
    open(SequenceDocument({"u(n)=u(n-1)+0/(10-n)", "u(Nmin)=5"}));
    EXPECT_EQ(TermCellText(doc(), 0, 9), "5");
    // An undefined term gives an empty cell and not an error text.
    EXPECT_EQ(TermCellText(doc(), 0, 10), "");
}

TEST_F(SequencesWindow, SlidersShowTheParametersFromTheLowestUpAndIgnoreValuesOutsideTheirRange)
{
    open(SequenceDocument({"u(n)=a*u(n-1)+b", "u(Nmin)=1"}, 1, true));
    ASSERT_TRUE(doc().HasActiveParameters);
    EXPECT_FALSE(window->Frames[0]->isHidden());
    // The frames are filled from the last parameter back: b comes in the first frame and a in the
    // second.
    EXPECT_EQ(window->Frames[0]->Label1->text(), "b");
    EXPECT_EQ(window->Frames[1]->Label1->text(), "a");
    EXPECT_TRUE(window->Frames[2]->isHidden());

    // Here 1 * 1 + 1 = 2, kept as a value because the table is overwritten when a parameter
    // changes.
    const Extended u2 = *SequenceTerm(0, 2); // a = b = 1
    const QImage shown = picture().copy();
    // 100 is a readable number but outside the range, so neither the terms nor the picture may
    // change. The next text, 3, lies inside it and works through at once.
    window->Frames[0]->Edit1->setText(QStringLiteral("100")); // b's range is -5..5
    EXPECT_EQ(*SequenceTerm(0, 2), u2);
    EXPECT_EQ(picture(), shown);
    window->Frames[0]->Edit1->setText(QStringLiteral("3"));
    EXPECT_EQ(*SequenceTerm(0, 2), 4); // 1 * 1 + 3
    EXPECT_NE(picture(), shown);
}

TEST_F(SequencesWindow, MoreThanThreeParametersLetTheComboBoxChooseWhatTheSliderMoves)
{
    open(SequenceDocument({"u(n)=a*u(n-1)+b+c+d", "u(Nmin)=1"}, 1, true));
    // With four parameters a single frame remains, and its box lists them all.
    ASSERT_EQ(window->Frames[0]->ComboBox1->count(), 4);
    EXPECT_TRUE(window->Frames[1]->isHidden());
    // Set before the choice, because the frame takes over the range when the parameter is picked.
    // Without it, 10 could lie outside the range and be ignored.
    doc().ActiveParameters.Find("c")->SliderTo = 20;
    window->Frames[0]->ComboBox1->setCurrentIndex(2);
    // Qt sends activated only when a user chooses an item, not for setCurrentIndex, so the test
    // has to emit it.
    emit window->Frames[0]->ComboBox1->activated(2);
    EXPECT_EQ(window->FrameParameter[0], "c");
    EXPECT_EQ(window->Frames[0]->Model().Max, 20);
    window->Frames[0]->Edit1->setText(QStringLiteral("10"));
    // Moving the slider writes the value back to the parameter itself, so it stays when another
    // one is chosen.
    EXPECT_EQ(doc().ActiveParameters.Find("c")->SliderBegin, 10);
    // u(2) = a * u(1) + b + c + d, with c at 10 and the others at 1, which makes 13.
    EXPECT_EQ(*SequenceTerm(0, 2), 1 + 1 + 10 + 1);
}

// The default view -5..25: zooming in puts the origin out of sight, so the axes take a
// label margin there; zooming out must still bring the view back within a pixel.
TEST_F(SequencesWindow, ZoomInThenOutWithoutABandGivesThePreviousView)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    window->ViewBounds = {-5, 25, -10, 10};
    window->tekenenscherm();
    const TViewBounds before = window->ViewBounds;
    // Keeps the middle half of the view: -5..25 becomes 2.5..17.5, so x = 0 falls outside.
    window->Zoom(false);
    window->Zoom(true);
    // Measured after zooming out again, when the view has its old width, so the tolerance is one
    // pixel of the original picture.
    const Extended px = std::fabs(window->Drawing.Mapping.XUnitsPerPixel);
    const Extended py = std::fabs(window->Drawing.Mapping.YUnitsPerPixel);
    EXPECT_NEAR(double(window->ViewBounds.XMin), -5, double(px));
    EXPECT_NEAR(double(window->ViewBounds.XMax), 25, double(px));
    EXPECT_NEAR(double(window->ViewBounds.YMin), double(before.YMin), double(py));
    EXPECT_NEAR(double(window->ViewBounds.YMax), double(before.YMax), double(py));
}

TEST_F(SequencesWindow, ZoomingWithoutABandUsesTheMiddleHalfAndBandsOfTenPixelsOrLessDoNotCount)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    // Both axes stay inside both views, so that no labels take a margin of the picture.
    window->ViewBounds = {-15, 15, -10, 10};
    window->tekenenscherm();
    const TViewBounds before = window->ViewBounds;
    window->Zoom(false);
    // The middle half of -15..15 is -7.5..7.5, a width of 15, and 0 is still inside.
    EXPECT_NEAR(double(window->ViewBounds.XMax - window->ViewBounds.XMin), 15, 0.2);
    window->Zoom(true);
    const Extended px = std::fabs(window->Drawing.Mapping.XUnitsPerPixel);
    const Extended py = std::fabs(window->Drawing.Mapping.YUnitsPerPixel);
    EXPECT_NEAR(double(window->ViewBounds.XMin), double(before.XMin), double(px));
    EXPECT_NEAR(double(window->ViewBounds.XMax), double(before.XMax), double(px));
    EXPECT_NEAR(double(window->ViewBounds.YMin), double(before.YMin), double(py));
    EXPECT_NEAR(double(window->ViewBounds.YMax), double(before.YMax), double(py));

    // An 8-pixel band: "Inzoomen" takes the middle half all the same.
    window->PressAt({100, 100}, Qt::LeftButton);
    // 100 pixels high but only 8 wide, which is not enough for a band.
    window->MoveTo({108, 200}, Qt::LeftButton);
    window->ReleaseAt({108, 200});
    EXPECT_FALSE(window->Mouse.Band.Active);
    window->Zoom(false);
    EXPECT_NEAR(double(window->ViewBounds.XMax - window->ViewBounds.XMin), 15, 0.2);

    // A real band, and a press inside it zooms in to it.
    window->tekenenscherm();
    // A copy and not a reference: the press that zooms replaces the window's mapping, while the
    // expected bounds follow from the old one.
    const TAxesMapping m = window->Drawing.Mapping;
    window->PressAt({100, 100}, Qt::LeftButton);
    window->MoveTo({300, 250}, Qt::LeftButton);
    window->ReleaseAt({300, 250});
    ASSERT_TRUE(window->Mouse.Band.Active);
    // The press alone zooms; no release is needed. The point lies inside the band of 100..300 by
    // 100..250.
    window->PressAt({200, 200}, Qt::LeftButton);
    // Converts the band's edges from pixels to units. The narrow tolerance shows that the edges
    // are taken over without any rounding.
    EXPECT_NEAR(double(window->ViewBounds.XMin), double(100 * m.XUnitsPerPixel + m.XAtLeftEdge), 1e-9);
    EXPECT_NEAR(double(window->ViewBounds.XMax), double(300 * m.XUnitsPerPixel + m.XAtLeftEdge), 1e-9);
}

TEST_F(SequencesWindow, ClipboardAndPrinterTakeThePictureAlone)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    window->BitBtnClipboard->click();
    // The clipboard may hand the image back in another pixel format, and images in different
    // formats do not compare as equal.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(picture().format()), picture());
    QImage printed;
    // Copies the current printer function to put it back afterwards. The replacement refers to a
    // local image and must not outlive this test.
    auto kept = PicturePrinter();
    PicturePrinter() = [&](const QImage& image) { printed = image; };
    window->PrintAction->trigger();
    PicturePrinter() = kept;
    EXPECT_EQ(printed, picture());
    ExpectPrintedAsPlaced(FollowPrintout(printed)); // and so on paper
}

TEST_F(SequencesWindow, ZoomsBeyondTheLimitsAreRefusedAndTheViewStays)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    // The views themselves can still be drawn; it is the next zoom that goes too far. Zooming in
    // would halve a width of 1.5e-10 to 7.5e-11, and zooming out would double 8e9 to 1.6e10.
    const struct {
        TViewBounds view;
        bool out;
        const char* message;
    } cases[] = {{{0, 1.5e-10L, 0, 1.5e-10L}, false, "Gebied te klein. Kan niet zoomen"},
        {{-4e9L, 4e9L, -10, 10}, true, "Gebied te groot. Kan niet zoomen"}};
    for (const auto& c : cases) {
        window->ViewBounds = c.view;
        window->tekenenscherm();
        // Made anew for each case, so that exactly one message is counted.
        TDialogScript dialogs;
        window->Zoom(c.out);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().type, mtWarning);
        // Compared exactly: a refused zoom may not even round the bounds.
        EXPECT_EQ(window->ViewBounds.XMin, c.view.XMin);
        EXPECT_EQ(window->ViewBounds.XMax, c.view.XMax);
    }
}

TEST_F(SequencesWindow, ThePhaseMenuOffersTwoSequencesAndOneGivesOnlyTheDisabledEntry)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    // With a single sequence there is nothing to choose, so the lists of names and the joining
    // entry are left out altogether.
    ASSERT_EQ(window->PhaseMenu->actions().size(), 1);
    EXPECT_EQ(window->PhaseMenu->actions()[0]->text(), "Fase diagram tekenen");
    EXPECT_FALSE(window->DrawPhaseAction->isEnabled());

    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4", "v(n)=u(n-1)", "v(Nmin)=0"}));
    QStringList captions;
    // Separators have no text, so a dash stands for them and the grouping is checked along with
    // the captions.
    for (QAction* a : window->PhaseMenu->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"Fase diagram tekenen", "-", "Horizontaal", "u", "v", "-", "Vertikaal", "u", "v",
                            "-", "Punten verbinden"}));
    EXPECT_TRUE(window->DrawPhaseAction->isEnabled());
    // Nothing has been chosen in the menu: the first sequence is horizontal and the second
    // vertical by default.
    window->DrawPhaseAction->trigger();
    ASSERT_TRUE(window->PhaseWindow);
    EXPECT_EQ(window->PhaseWindow->PhaseAxes->HorzName, "u");
    EXPECT_EQ(window->PhaseWindow->PhaseAxes->VertName, "v");
    // The diagram holds the sequence's number, not its position in the list.
    EXPECT_EQ(window->PhaseWindow->HorizontalSequence, doc().SequenceOfDisplay(0));
}

TEST_F(SequencesWindow, SavingReportsOnlyAVerifiedSaveAndOpeningSwapsOnlyOnSuccess)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    QTemporaryDir dir;
    TDialogScript dialogs;
    // Answers each file dialog from here on with a name without an extension; the save adds .disc
    // to it. The previous answerer is put back at the end, because these functions refer to local
    // variables.
    TFileDialogAnswerer previous = SetFileDialogAnswerer([&](const TFileDialogRequest&) {
        return TFileDialogReply{true, dir.filePath("rij")};
    });
    // A new document asks for a name first; the message names the file saved.
    window->SaveClick();
    const QString saved = dir.filePath("rij.disc");
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(dialogs.last().text, "Het bestand " + saved + " is op schijf bewaard");

    // A folder that cannot be written: the error, no success, no file.
    QDir(dir.path()).mkdir("dicht");
    // The folder can be read and entered but not written to, so creating the file in it fails.
    QFile::setPermissions(dir.filePath("dicht"), QFile::ReadOwner | QFile::ExeOwner);
    QString blocked = dir.filePath("dicht/rij.disc");
    if (QFileInfo(dir.filePath("dicht")).isWritable())
        blocked = QStringLiteral("/proc/rij.disc"); // as root every folder of ours is writable
    // With a name already set, saving does not ask for one and goes directly to this path.
    SequenceFileName = blocked;
    const int before = int(dialogs.shown().size());
    window->SaveClick();
    // Exactly one message, the error, so no report of success can have come before it.
    ASSERT_EQ(int(dialogs.shown().size()), before + 1);
    EXPECT_FALSE(dialogs.last().text.contains("is op schijf bewaard"));
    EXPECT_FALSE(QFile::exists(blocked));

    // Opening a damaged file keeps the document and the path; a good one replaces it.
    QFile bad(dir.filePath("kapot.disc"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no sequences here");
    bad.close();
    // Only the address matters: it tells whether the document was replaced and is never used to
    // reach it.
    const trecurobject* kept = CurrentSequenceDocument.get();
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return TFileDialogReply{true, bad.fileName()}; });
    window->OpenClick();
    EXPECT_EQ(CurrentSequenceDocument.get(), kept);
    // The path stays as well, so a later save still belongs to the document that is on screen.
    EXPECT_EQ(SequenceFileName, blocked);
    SetFileDialogAnswerer([&](const TFileDialogRequest&) { return TFileDialogReply{true, saved}; });
    window->OpenClick();
    EXPECT_NE(CurrentSequenceDocument.get(), kept);
    EXPECT_EQ(SequenceFileName, saved);
    EXPECT_EQ(doc().LineText(0), "u(n)=0.3*u(n-1)+4");
    // The title shows the file name without its folder.
    EXPECT_TRUE(window->windowTitle().endsWith("Rijen | rij.disc"));
    SetFileDialogAnswerer(previous);
}

TEST_F(SequencesWindow, FxAndTheCurveAreTypedInTheirDialogsDrawnBehindAndEmptiedAway)
{
    open(SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"}));
    window->ViewBounds = {-5, 25, -10, 10};
    TDefinitionDialogScript run;
    // Each handler is queued before the click that opens its dialog, since the click does not
    // return until the dialog is closed.
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<Tdefform3&>(d);
        form.Formule1->InsertText(QStringLiteral("x/2"));
        EXPECT_TRUE(form.ClickOk());
    });
    window->functiebutton->click();
    ASSERT_TRUE(doc().ExtraFunction);
    EXPECT_TRUE(window->RemoveFunctionAction->isEnabled());
    // At x = 17 the line x/2 is at 8.5. The sequence tends to 4 / 0.7, about 5.71, so its markers
    // do not cover this pixel.
    EXPECT_EQ(picture().pixelColor(PixelOf(window->Drawing.Mapping, 17, 8.5)), QColor(Qt::black));

    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<TtweefunForm&>(d);
        EXPECT_EQ(form.windowTitle(), "Kromme");
        form.formule1->InsertText(QStringLiteral("t"));
        // The curve is the point (t, -5) for t from 0 to 20, a horizontal line that passes through
        // (17, -5), far below the sequence.
        form.formule2->InsertText(QStringLiteral("-5"));
        form.numberedit1->SetExpressionText(QStringLiteral("0"));
        form.numberedit2->SetExpressionText(QStringLiteral("20"));
        EXPECT_TRUE(form.ClickOk());
    });
    window->krommebutton->click();
    ASSERT_TRUE(doc().Curve);
    EXPECT_EQ(picture().pixelColor(PixelOf(window->Drawing.Mapping, 17, -5)), ColorFromTColor(clGreen));

    // Emptied formulas take f(x) and the curve away.
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<Tdefform3&>(d);
        // A function made from empty text empties the field; OK accepts it and then removes f(x)
        // from the document.
        form.Formule1->SetFunction(tfunctie::CreateFromText(QString()));
        EXPECT_TRUE(form.ClickOk());
    });
    window->functiebutton->click();
    EXPECT_FALSE(doc().ExtraFunction);
    run.then([](TDefinitionDialog& d) {
        auto& form = dynamic_cast<TtweefunForm&>(d);
        form.formule1->SetFunction(tfunctie::CreateFromText(QString()));
        form.formule2->SetFunction(tfunctie::CreateFromText(QString()));
        EXPECT_TRUE(form.ClickOk());
    });
    window->krommebutton->click();
    EXPECT_FALSE(doc().Curve);
    EXPECT_NE(picture().pixelColor(PixelOf(window->Drawing.Mapping, 17, -5)), ColorFromTColor(clGreen));
    // All four queued handlers have been used, so every dialog really opened and its checks were
    // carried out.
    EXPECT_EQ(run.pending(), 0);
}

TEST_F(SequencesWindow, RemovingFxWithTheOnlySliderParameterHidesTheSliders)
{
    auto d = SequenceDocument({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"});
    d->ExtraFunction = tfunctie::CreateFromText(QStringLiteral("a*x"));
    auto& f = *d->ExtraFunction;
    // The function is made outside its dialog, so its parameter is listed by hand. The document
    // has to collect its active parameters after that, or it would not know about a.
    f.Parameters = std::make_unique<TParamList>();
    f.Parameters->Add(QStringLiteral("a"));
    d->CollectActiveParameters();
    open(std::move(d));
    ASSERT_FALSE(window->Frames[0]->isHidden());
    EXPECT_EQ(window->Frames[0]->Label1->text(), "a");
    EXPECT_TRUE(window->RemoveFunctionAction->isEnabled());
    // The sequence uses no parameter itself, so without f(x) none is left. The parameters have to
    // be collected again for the slider to disappear.
    window->RemoveFunctionAction->trigger();
    EXPECT_FALSE(doc().ExtraFunction);
    EXPECT_TRUE(window->Frames[0]->isHidden());
    EXPECT_FALSE(window->RemoveFunctionAction->isEnabled());
}

TEST_F(SequencesWindow, ThePopupOfTheSecondRowRecoloursAndJoinsTheSecondSequence)
{
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=1", "v(n)=v(n-1)-1", "v(Nmin)=1"}));
    const QRect second = window->DrawGrid2->CellRect(0, 1);
    // A right press anywhere on the row selects it for the menu; the check box plays no part here.
    window->ListPress(second.center(), Qt::RightButton);
    EXPECT_EQ(window->PopupSequence, 1);
    EXPECT_TRUE(window->ConnectAction->isChecked());
    // The menu is still open without blocking the test. Its actions are triggered directly below,
    // so it can be hidden.
    window->PopupMenu->hide();

    // Takes the place of the colour dialog: it sets the colour and returns true, as if the user
    // had accepted one.
    window->ChooseColour = [](TColor& c) {
        c = clRed;
        return true;
    };
    window->ColourAction->trigger();
    EXPECT_EQ(doc().DisplayRecords[1]->DisplayColour, clRed);
    EXPECT_NE(doc().DisplayRecords[0]->DisplayColour, clRed);
    EXPECT_GT(CountColour(picture(), Qt::red), 0);

    window->NoConnectAction->trigger();
    EXPECT_FALSE(doc().DisplayRecords[1]->ConnectPoints);
    // Both actions apply to PopupSequence only, so the first sequence keeps its colour and its
    // joining lines.
    EXPECT_TRUE(doc().DisplayRecords[0]->ConnectPoints);
}

TEST_F(SequencesWindow, TheDefinitionDialogReleasesThePhaseWindowAndCancelKeepsTheTerms)
{
    open(SequenceDocument({"u(n)=u(n-1)+1", "u(Nmin)=1", "v(n)=v(n-1)-1", "v(Nmin)=1"}));
    window->PhaseDiagramClick();
    ASSERT_TRUE(window->PhaseWindow);
    // Read through the diagram's own sequence number while it still exists; v(5) = 1 - 4 = -3.
    const Extended v5 = *SequenceTerm(window->PhaseWindow->VerticalSequence, 5);
    TDefinitionDialogScript script;
    // The pupil presses OK on a copy without a correct line (refused), then cancels: the
    // refusal computed the copy, the window's terms must be its own again.
    script.then([](TDefinitionDialog& d) {
        auto& dialog = static_cast<Tdefrecurform&>(d);
        // The document has four lines, two rules and two starting values. After each deletion the
        // next line moves up, so the same cell is chosen every time.
        for (int i = 0; i < 4; ++i) {
            dialog.DrawGrid2->SetCurrentCell(1, 0);
            dialog.DeleteLine();
        }
        // Answers the warning that the refused OK brings up; otherwise it would wait for a user.
        TDialogScript warnings;
        dialog.ClickOk();
        dialog.ClickCancel();
    });
    window->DefinitionClick();
    EXPECT_FALSE(window->PhaseWindow);
    EXPECT_EQ(doc().SequenceCount(), 2);
    // The diagram is gone by now, so the number comes from the list: position 1 is the same v. The
    // term tables are global, so cancelling has to fill them from the window's own document again.
    EXPECT_EQ(*SequenceTerm(doc().SequenceOfDisplay(1), 5), v5);
    EXPECT_GT(CountColour(picture(), colourOf(1)), 0);
}

TEST(SequencesTopic, AFirstVisitShowsTheDialogOverTheWindowAndCancelLeavesNoDocument)
{
    // Without a document the opener treats the visit as the first one. These are plain tests
    // without a fixture, so the globals are set and cleared by hand.
    CurrentSequenceDocument.reset();
    bool behindSeen = false;
    TDefinitionDialogScript script;
    script.then([&](TDefinitionDialog&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Trecurform*>(w); window && window->isVisible()) {
                behindSeen = true;
                EXPECT_EQ(window->ViewBounds.XMin, -5);
                EXPECT_EQ(window->ViewBounds.XMax, 30);
                EXPECT_EQ(window->ViewBounds.YMin, -10);
                EXPECT_EQ(window->ViewBounds.YMax, 10);
            }
    });
    OpenTopicWindow(tcSequences);
    // The checks on the view sit inside a loop and a condition, so without this flag they could be
    // skipped unnoticed.
    EXPECT_TRUE(behindSeen);
    EXPECT_FALSE(CurrentSequenceDocument);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<Trecurform*>(w) && w->isVisible());

    // OK: the window opens on the computed document, with its own view.
    TDefinitionDialogScript accept;
    accept.ok();
    Trecurform* shown = nullptr;
    int rows = 0;
    // Runs in place of showing the window to a user. The number of rows is read here because the
    // window need not exist any more when the opener returns; afterwards only the pointer's being
    // set is checked.
    SequencesWindowRunner() = [&](Trecurform* w) {
        shown = w;
        rows = w->DrawGrid2->RowCount();
    };
    OpenTopicWindow(tcSequences);
    // Removed straight away, because the function refers to variables of this test.
    SequencesWindowRunner() = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_EQ(rows, 1);
    ASSERT_TRUE(CurrentSequenceDocument);
    EXPECT_EQ(CurrentSequenceDocument->SequenceCount(), 1);
    // The terms are computed when OK is pressed, well beyond the first view's right bound of 30.
    EXPECT_GE(CurrentSequenceDocument->ComputedUpTo, 100);
    CurrentSequenceDocument.reset();
}
