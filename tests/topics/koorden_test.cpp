/*
 * Tests the slopes window, Tkoordeform. Its first page draws ten chords from a point P to a point
 * Q that comes closer; its second page builds a slope graph point by point. The fixture makes a
 * document in Work, and the window works on that same object, so tests look there for a new
 * formula, derivative or table. Dialogs are answered by scripts that must exist before the click
 * that opens them. Runs are set to "Stap" and pushed on with Resume, which keeps the tests
 * independent of the timer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "../support/pictures.h"
#include "../support/profilescope.h"
#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/listgrid.h"
#include "plotting/plotview.h"
#include "plotting/tableinput.h"
#include "topics/difzoom.h"
#include "topics/getalin.h"
#include "topics/koorden.h"
#include "tests/support/runkeys.h"
#include "tests/support/ontopmessage.h"

namespace {

// Holds the document and the window on it. The window uses Work while it lives, so Work is
// declared first and the window is destroyed first.
class SlopesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSeparator_ = DecimalSeparator();
        SetDecimalSeparator(',');
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
    }
    void TearDown() override
    {
        // The window is closed while the comma is still in force and Work still exists; only then
        // is the separator put back.
        window.reset();
        SetDecimalSeparator(savedSeparator_);
    }
    void Document(const QString& formula, const QString& lo = "-5", const QString& hi = "5")
    {
        Work.List = tfunctielijst::Create();
        auto& axes = *Work.List->Axes;
        axes.HorzName = "x";
        axes.VertName = "y";
        // The axes keep the typed text and the value of each bound separately, so both are filled
        // here, the value parsed from the same text. The horizontal and vertical axis get equal
        // bounds.
        axes.XMinText = axes.YMinText = lo;
        axes.XMaxText = axes.YMaxText = hi;
        Extended v = 0;
        QString m;
        TextToValue(lo, v, m);
        axes.XMin = axes.YMin = v;
        TextToValue(hi, v, m);
        axes.XMax = axes.YMax = v;
        auto f = tfunctie::CreateFromText(formula);
        f->SetName("f");
        // The list takes over the function and Work.Function merely points into it. The name is
        // set before the functions are registered by name.
        Work.Function = Work.List->Add(std::move(f));
        Work.List->RegisterFunctionNames();
    }
    Tkoordeform& Open(const QString& formula, const QString& lo = "-5", const QString& hi = "5")
    {
        Document(formula, lo, hi);
        window = std::make_unique<Tkoordeform>(Work);
        // Any other state, such as maximised, would overrule the size set on the next line.
        window->setWindowState(Qt::WindowNoState);
        window->resize(800, 600);
        window->show();
        // Events are handled before prepform and prepareform, so that both meet a window that is
        // shown and laid out at its real size.
        QApplication::processEvents();
        window->prepform();
        window->prepareform();
        QApplication::processEvents();
        return *window;
    }
    // Runs the current page's run to its end one step at a time.
    static void RunByStep(Tkoordeform& w)
    {
        w.SpeedButton0->click(); // "Stap"
        w.Startbutton->click();
        for (int guard = 0; w.Run.Running() && guard < 5000; ++guard)
            w.Run.Resume();
    }

    TProfileScope scope;
    // The document the opener would hand the window.
    TWorkingDocument Work;
    std::unique_ptr<Tkoordeform> window;
    QChar savedSeparator_;
};

TEST_F(SlopesWindow, StartPointAndTenChords)
{
    EXPECT_TRUE(AnalysisWindowRegistered(tcSlopesAlt)); // 2001 opens it through 1008
    Tkoordeform& w = Open("x^2");
    EXPECT_EQ(w.HelpContext, 360);
    EXPECT_EQ(w.windowTitle(), CaptionPrefix + "Hellingen");
    EXPECT_EQ(w.numberedit1->text(), "1"); // the origin tick gives way to its neighbour
    EXPECT_EQ(w.numberedit2->text(), "1");
    EXPECT_EQ(w.Label4->text(), "1");
    EXPECT_TRUE(w.DrawGrid1->isHidden());
    RunByStep(w);
    EXPECT_FALSE(w.Run.Running());
    EXPECT_TRUE(w.Startbutton->isEnabled());
    EXPECT_TRUE(w.numberedit1->isEnabled());
    // A heading and ten chords. The table stays hidden until a run has filled it.
    EXPECT_EQ(w.DrawGrid1->RowCount(), 11);
    EXPECT_FALSE(w.DrawGrid1->isHidden());
    // The chords start at x = 1 with dx = 1 and dx shrinks by 0,1 each time. Row 1 is (4 - 1) / 1
    // = 3, and row 10, with dx = 0,1, has Dy = 1,21 - 1 = 0,21.
    EXPECT_NEAR(double(w.Chords.Row(1).Slope), 3, 1e-15);
    EXPECT_NEAR(double(w.Chords.Row(10).Dy), 0.21, 1e-15);
    KeepPicture(w.grab(), "slopes-chords.png");

    // A negative step puts Q left of P.
    w.SpeedButton4->click();
    EXPECT_EQ(w.numberedit2->value, -1);
    w.SpeedButton0->click();
    w.Startbutton->click();
    // Checked without a Resume: the click on Start has drawn the first chord already, with Q one
    // to the left of P.
    EXPECT_LT(w.Chords.LastQx, w.X0);
    w.Run.Stop();
}

TEST_F(SlopesWindow, ZeroStepWarnsAndTheSpinButtonsLeaveZero)
{
    Tkoordeform& w = Open("x^2");
    struct Case { const char* text; bool runs; };
    // Zero is judged with a small margin: 1E-31 counts as zero and 1E-29 doesn't. The script is
    // made anew for each text, so the number of dialogs belongs to that text alone.
    for (const Case c : {Case{"0", false}, {"1E-31", false}, {"1E-29", true}}) {
        TDialogScript dialogs;
        w.numberedit2->SetExpressionText(c.text);
        w.SpeedButton0->click();
        w.Startbutton->click();
        EXPECT_EQ(w.Run.Running(), c.runs) << c.text;
        EXPECT_EQ(dialogs.shown().size(), c.runs ? 0 : 1) << c.text;
        if (!c.runs) {
            EXPECT_EQ(dialogs.last().text, "Kies getal ongelijk 0");
        }
        w.Run.Stop();
    }
    // From 0 both buttons lead to 0,1, also the one that counts down, so a spin button can't leave
    // the forbidden step in place.
    for (QToolButton* spin : {w.SpinButton1Down, w.SpinButton1Up}) {
        w.numberedit2->SetExpressionText("0");
        spin->click();
        EXPECT_EQ(w.numberedit2->text(), "0,1");
    }
}

TEST_F(SlopesWindow, PromptForAnUndefinedStartValue)
{
    Tkoordeform& w = Open("1/x");
    w.numberedit1->SetExpressionText("0");
    EXPECT_EQ(w.Label4->text(), "...");
    int asked = 0;
    {
        TDefinitionDialogScript dialogs;
        // Runs when the dialog opens, inside the click on Start. The checks on the dialog have to
        // be made here, because it is gone when that click returns.
        dialogs.then([&](TDefinitionDialog& d) {
            ++asked;
            auto& g = dynamic_cast<Tgetalform&>(d);
            EXPECT_EQ(g.windowTitle(), "Probleem!!!");
            EXPECT_EQ(g.Label1->text(), "Het programma kan f(0) niet berekenen.");
            EXPECT_EQ(g.Label3->text(), "f(0)=");
            struct Case { const char* text; bool ok; };
            // A comma and a point are both accepted as the decimal sign; OK stays off while the
            // text is not a number or is empty.
            for (const Case c : {Case{"abc", false}, {"2,5", true}, {"2.5", true}, {"", false}}) {
                g.Edit1->setText(c.text);
                EXPECT_EQ(g.BitBtn1->isEnabled(), c.ok) << c.text;
            }
            g.Edit1->setText("2");
            g.ClickOk();
        });
        RunByStep(w);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.Label4->text(), "2");
    for (int r = 1; r <= 10; ++r)
        EXPECT_NEAR(double(w.Chords.Row(r).Dy), 1 / ((11 - r) / 10.0) - 2, 1e-12) << r;
    {
        // The answer is kept for this start point, so the run goes ahead with the value typed
        // before.
        TDefinitionDialogScript dialogs; // a second Start does not ask
        RunByStep(w);
        EXPECT_EQ(dialogs.captions().size(), 0);
    }
    // A click on the plot asks again (here at a place where f is undefined again).
    const QPoint origin(RoundToPixel(w.Mapping.XOffset), 50);
    // Choosing a point with the mouse drops the kept answer, even though the start value then
    // becomes 0 again.
    w.PaintBox1MouseDown(origin);
    w.numberedit1->SetExpressionText("0");
    {
        TDefinitionDialogScript dialogs;
        dialogs.cancel();
        w.Startbutton->click();
        EXPECT_EQ(dialogs.captions().size(), 1);
        EXPECT_FALSE(w.Run.Running()); // Cancel: no run
    }
}

TEST_F(SlopesWindow, TheChordTableShowsItsWidestValuesWhole)
{
    // 1/x from 0 with f(0) answered 1e4000: every Dy and slope is of the order 1e4000.
    Tkoordeform& w = Open("1/x");
    w.numberedit1->SetExpressionText("0");
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& g = dynamic_cast<Tgetalform&>(d);
            // Far beyond the range of a double, which ends near 1.8e308; it exists only because
            // Extended reaches further.
            g.Edit1->setText("1e4000");
            g.ClickOk();
        });
        RunByStep(w);
    }
    ASSERT_EQ(w.Chords.RowCount(), 10);
    const QFontMetrics fm(w.DrawGrid1->font());
    for (int row = 1; row <= 10; ++row)
        for (int col = 0; col < 3; ++col) {
            const QString text = w.ChordCellText(col, row);
            EXPECT_LE(fm.horizontalAdvance(text), w.DrawGrid1->ColWidth(col)) << row << "," << col << " " << text.toStdString();
            if (col > 0) {
                // Dy is about -1e4000, and dividing by dx = 0,1 gives -1e4001. The text "E400" is
                // found in both exponents.
                EXPECT_TRUE(text.startsWith("- ") && text.contains("E400")) << text.toStdString();
            }
        }
    EXPECT_EQ(w.ChordCellText(0, 1), "1");
}

TEST_F(SlopesWindow, SlopeGraphPage)
{
    Tkoordeform& w = Open("x^2");
    w.PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(w.inzoombutton->isEnabled());
    EXPECT_TRUE(w.afgeleidebutton->isEnabled());
    {
        TDialogScript dialogs;
        // Zero is refused on this page as well, with a message of its own and without starting a
        // run.
        w.tnumberedit1->SetExpressionText("0");
        w.Startbutton->click();
        EXPECT_FALSE(w.Run.Running());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "Kies h <> 0");
    }
    for (const Extended h : {0.1L, -0.1L}) {
        w.tnumberedit1->SetExpressionText(h > 0 ? "0,1" : "-0,1");
        w.SpeedButton0->click();
        w.Startbutton->click();
        ASSERT_TRUE(w.Run.Running());
        EXPECT_FALSE(w.PageControl1->isTabEnabled(0)); // the page stays during a run
        EXPECT_FALSE(w.formulebutton->isEnabled());
        EXPECT_FALSE(w.afgeleidebutton->isEnabled());
        // 700 of the 1500 steps bring the run to about x = -0,33, so it is surely still going when
        // the overlay is checked.
        for (int i = 0; i < 700; ++i)
            w.Run.Resume();
        // The step's construction lines: shown by the next paint, gone at a repaint.
        EXPECT_TRUE(w.PaintBox1->HasOverlay());
        w.PaintBox1->repaint();
        EXPECT_TRUE(w.PaintBox1->HasOverlay());
        w.PaintBox1->repaint();
        EXPECT_FALSE(w.PaintBox1->HasOverlay());
        w.Run.Resume();
        EXPECT_TRUE(w.PaintBox1->HasOverlay());
        if (h > 0)
            KeepPicture(w.grab(), "slopes-graph-midrun.png");
        for (int guard = 0; w.Run.Running() && guard < 5000; ++guard)
            w.Run.Resume();
        EXPECT_FALSE(w.PaintBox1->HasOverlay()); // the lines end with the run
        // The step follows from the view and not from h: a width of 10 divided into 1500.
        EXPECT_NEAR(double(w.SlopeGraph.XStep), 10.0 / 1500, 1e-12);
        for (const tpointobject& p : w.SlopeGraph.Points)
            ASSERT_NEAR(double(p.slope), double(2 * p.x + h), 1e-9);
        EXPECT_GE(w.SlopeGraph.CurrentX, 5 - 1e-9);
        EXPECT_TRUE(w.PageControl1->isTabEnabled(0));
        // What the run switched off must be available again after it, and Stop the other way
        // round. The loop passes here twice, so a control left disabled would show up for either
        // sign of h.
        for (QWidget* b : std::initializer_list<QWidget*>{w.Startbutton, w.formulebutton, w.tnumberedit1,
                 w.SpinButton2Up, w.SpeedButton9, w.SpeedButton8, w.afgeleidebutton, w.Veegbutton})
            EXPECT_TRUE(b->isEnabled());
        EXPECT_FALSE(w.Stopbutton->isEnabled());
    }
}

TEST_F(SlopesWindow, SquareRootFromTheLeftOfItsDomain)
{
    Tkoordeform& w = Open("sqrt(x)", "-2", "2");
    w.PageControl1->setCurrentIndex(1);
    RunByStep(w);
    ASSERT_FALSE(w.SlopeGraph.Points.empty());
    // Left of 0 the root is undefined and no point is added, yet the run goes on until it reaches
    // the domain. The table does keep a row for such an x, filled with asterisks.
    for (const tpointobject& p : w.SlopeGraph.Points)
        EXPECT_GE(p.x, 0);
    ASSERT_GE(w.SlopeGraph.Rows.size(), 2u);
    EXPECT_EQ(w.SlopeGraph.Rows[0].ytext, "****");
    EXPECT_EQ(w.SlopeGraph.Rows[0].slopetext, "****");
}

TEST_F(SlopesWindow, KeysActOnlyOnARun)
{
    Tkoordeform& w = Open("x^2");
    const TRunSpeed before = w.Run.Speed();
    for (const char* key : {"1", "3", ".", ",", " "}) {
        // Apart from the space bar the events carry no known key code, so the text of the key is
        // what the window has to go by. They are sent straight to the window, whatever has the
        // focus.
        QKeyEvent e(QEvent::KeyPress, key[0] == ' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(&w, &e);
        EXPECT_EQ(w.Run.Speed(), before) << key;
        EXPECT_FALSE(w.Run.Running());
    }
    // No events are processed after Start, so the timer gets no turn and the run is still there
    // for both keys.
    w.SpeedButton1->click(); // "Normaal": the run waits for the timer
    w.Startbutton->click();
    QKeyEvent fast(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
    QApplication::sendEvent(&w, &fast);
    EXPECT_EQ(w.Run.Speed(), TRunSpeed::Fast);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_FALSE(w.Run.Running());
}

TEST_F(SlopesWindow, EmptyDerivativeRemovesThePurpleGraph)
{
    Tkoordeform& w = Open("x^2");
    w.PageControl1->setCurrentIndex(1);
    // Copied out of the block, because the script and its list of captions end with it.
    QStringList captions;
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& def = dynamic_cast<Tdefform3&>(d);
            def.Formule1->SetFunction(tfunctie::CreateFromText("2x"));
            def.ClickOk();
        });
        w.afgeleidebutton->click();
        captions = dialogs.captions();
    }
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions[0], "Afgeleide");
    ASSERT_TRUE(Work.Derivative);
    EXPECT_FALSE(w.formule2->isHidden());
    const QColor purple(128, 0, 128);
    const auto purpleShown = [&] {
        // Looks for the exact colour in Base, the image without the passing construction lines, so
        // only the graph itself can supply it.
        const QImage& img = w.PaintBox1->Base;
        for (int y = 0; y < img.height(); y += 1)
            for (int x = 0; x < img.width(); x += 1)
                if (img.pixelColor(x, y) == purple)
                    return true;
        return false;
    };
    EXPECT_TRUE(purpleShown());
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& def = dynamic_cast<Tdefform3&>(d);
            // An empty formula confirmed with OK means that the derivative is to be removed; it is
            // not treated as an error.
            def.SpeedButton1Click(); // the clear key empties the formula
            EXPECT_TRUE(def.Formule1->IsEmpty());
            def.ClickOk();
        });
        w.afgeleidebutton->click();
    }
    EXPECT_FALSE(Work.Derivative);
    EXPECT_TRUE(w.formule2->isHidden());
    EXPECT_FALSE(purpleShown());
}

TEST_F(SlopesWindow, ZoomWindow)
{
    Tkoordeform& w = Open("x/10");
    {
        TDialogScript dialogs;
        // The same limit as for a run: a step this small has no chord to zoom in on, so the button
        // must spring back and no window may open.
        w.numberedit2->SetExpressionText("1E-31");
        w.inzoombutton->click();
        EXPECT_FALSE(w.Zoom);
        EXPECT_FALSE(w.inzoombutton->isChecked());
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, "Kies getal ongelijk 0");
    }
    w.numberedit2->SetExpressionText("1");
    w.inzoombutton->click();
    ASSERT_TRUE(w.Zoom);
    TdifinzoomForm& z = *w.Zoom;
    EXPECT_EQ(z.windowTitle(), "Zoom scherm");
    EXPECT_TRUE(z.windowFlags() & Qt::WindowStaysOnTopHint);
    QApplication::processEvents();
    // The chord from x = 1 to 2 with a tenth of its width on either side. With step -1 it lies
    // between 0 and 1, and after that run the view is -0,1 to 1,1.
    EXPECT_NEAR(double(z.View.XMin), 0.9, 1e-12);
    EXPECT_NEAR(double(z.View.XMax), 2.1, 1e-12);
    RunByStep(w);
    // NoValue would mean that no chord of the run has reached the zoom window.
    EXPECT_NE(z.ChordX0, NoValue);
    KeepPicture(z.grab(), "slopes-zoom.png");
    w.numberedit2->SetExpressionText("-1");
    RunByStep(w);
    EXPECT_NEAR(double(z.View.XMin), -0.1, 1e-12);
    EXPECT_NEAR(double(z.View.XMax), 1.1, 1e-12);

    // It stands at the bottom of the screen, frame and all.
    const QRect avail = z.screen()->availableGeometry();
    EXPECT_EQ(z.frameGeometry().bottom(), avail.bottom());
    EXPECT_TRUE(avail.contains(z.frameGeometry()));

    // Moved above the slopes plot it goes back.
    z.move(z.x(), z.MinTop - 40);
    QApplication::processEvents();
    EXPECT_GE(z.geometry().top(), z.MinTop);

    // Closing it releases the button; the page change closes it too.
    z.close();
    QApplication::processEvents();
    EXPECT_FALSE(w.Zoom);
    EXPECT_FALSE(w.inzoombutton->isChecked());
    w.inzoombutton->click();
    ASSERT_TRUE(w.Zoom);
    w.PageControl1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(w.Zoom);
}

} // namespace

namespace {

TEST_F(SlopesWindow, NewFormulaReplacesTheWorkingFormulaAndClearsTheSlopeGraph)
{
    Tkoordeform& w = Open("x^2");
    // Set directly instead of through the dialog, because only its removal matters here.
    Work.Derivative = tfunctie::CreateFromText("2x");
    w.PageControl1->setCurrentIndex(1);
    RunByStep(w);
    ASSERT_FALSE(w.SlopeGraph.Points.empty());
    {
        TDefinitionDialogScript dialogs;
        dialogs.then([](TDefinitionDialog& d) {
            auto& def = dynamic_cast<Tdefform3&>(d);
            def.Formule1->SetFunction(tfunctie::CreateFromText("y = x^3"));
            def.ClickOk();
        });
        w.formulebutton->click();
    }
    ASSERT_NE(Work.Function, nullptr);
    EXPECT_EQ(Work.List->IndexOf(Work.Function), 0);
    EXPECT_FALSE(Work.Derivative); // typed for the old formula
    EXPECT_TRUE(w.SlopeGraph.Points.empty());
    Extended y = 0;
    ASSERT_TRUE(SlopeValue(Work.Function, 2, y));
    // 2^3 = 8, where the old formula would still give 4.
    EXPECT_EQ(y, 8);
}


// Red pixels of the screen image: P's line and, while a chord is drawn, its legs and
// the secant across the plot.
int RedPixels(const Tkoordeform& w)
{
    // Counts on Screen and not on Base, because chord lines are laid over the finished graph. Only
    // pure red counts, not blended shades.
    const QImage& img = w.PaintBox1->Screen;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == QColor(Qt::red);
    return n;
}

TEST_F(SlopesWindow, TheLastChordIsGoneAtTheNextRedrawAfterTheRun)
{
    Tkoordeform& w = Open("x^2");
    // P's own line is red as well, so the counts below are compared with this starting value and
    // not with zero.
    const int pointOnly = RedPixels(w);
    RunByStep(w);
    EXPECT_GT(RedPixels(w), pointOnly + 100); // the tenth chord stays on screen
    // Going to the other page and back forces the redraw that removes the chord of a finished run.
    w.PageControl1->setCurrentIndex(1);
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(RedPixels(w), pointOnly);

    // Stopped halfway, the chord is still there at a redraw.
    w.SpeedButton0->click();
    w.Startbutton->click();
    w.Run.Resume();
    w.Run.Stop();
    w.PageControl1->setCurrentIndex(1);
    w.PageControl1->setCurrentIndex(0);
    // A stopped run isn't finished, so its chord belongs to the picture and is drawn again.
    EXPECT_GT(RedPixels(w), pointOnly + 100);
}

TEST_F(SlopesWindow, TableCommandMakesATableTheWorkingFormulaAndEditsItInPlace)
{
    Tkoordeform& w = Open("x^2");
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            auto& t = dynamic_cast<Ttabelinform&>(d);
            EXPECT_TRUE(t.IsNew); // the working formula is no table
            t.ListGrid1->setFocus();
            // x runs 1, 2, 3 by itself; the pupil types the y values.
            for (const char* y : {"1", "3", "7"}) {
                QTest::keyClick(t.ListGrid1, Qt::Key_Return);
                QTest::keyClicks(t.ListGrid1, QString::fromLatin1(y));
                QTest::keyClick(t.ListGrid1, Qt::Key_Return);
            }
            EXPECT_TRUE(t.ClickOk());
        });
        w.SpeedButton14->click();
    }
    ASSERT_NE(Work.Function, nullptr);
    ASSERT_TRUE(IsTableFunction(*Work.Function));
    // The table is added beside x^2 and becomes the working formula; the old one stays in the
    // list.
    EXPECT_EQ(Work.List->Count(), 2);
    tfunctie* table = Work.Function;
    // The chords now run on the table: from (1, 1) to (2, 3).
    RunByStep(w);
    // Start point 1 and step 1 still hold, so the first slope is (3 - 1) / (2 - 1) = 2.
    EXPECT_NEAR(double(w.Chords.Row(1).Slope), 2, 1e-15);

    // A second "tabel" edits the same table; Cancel leaves it.
    {
        TDefinitionDialogScript run;
        // The handlers are used in order, one for each dialog, so the first click confirms and the
        // second cancels.
        run.then([table](TDefinitionDialog& d) {
            auto& t = dynamic_cast<Ttabelinform&>(d);
            EXPECT_FALSE(t.IsNew);
            EXPECT_EQ(t.Table, table);
            // Records count from 0, so this is the row with x = 2.
            t.Rows->Rec(1)->Y = 4;
            EXPECT_TRUE(t.ClickOk());
        });
        run.then([](TDefinitionDialog& d) {
            // The dialog edits rows of its own: 99 must be gone after Cancel, and the table must
            // still give 4 at x = 2.
            dynamic_cast<Ttabelinform&>(d).Rows->Rec(1)->Y = 99;
            d.ClickCancel();
        });
        w.SpeedButton14->click();
        w.SpeedButton14->click();
    }
    EXPECT_EQ(Work.Function, table);
    EXPECT_EQ(Work.List->Count(), 2);
    Extended y = 0;
    ASSERT_TRUE(SlopeValue(Work.Function, 2, y));
    EXPECT_EQ(y, 4);
}

TEST_F(SlopesWindow, AxesCommandChangesTheViewAndTheSlopeTable)
{
    Tkoordeform& w = Open("x^2");
    w.SpeedButton0->click();
    w.Startbutton->click();
    EXPECT_FALSE(w.SpeedButton8->isEnabled()); // not during a run
    w.Run.Stop();
    ASSERT_TRUE(w.SpeedButton8->isEnabled());
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) {
            auto& bounds = dynamic_cast<TasgetalForm&>(d);
            bounds.numberedit2->SetExpressionText("-10");
            bounds.numberedit3->SetExpressionText("10");
            bounds.ClickOk();
        });
        run.then([](TDefinitionDialog& d) {
            dynamic_cast<TasgetalForm&>(d).numberedit3->SetExpressionText("50");
            d.ClickCancel();
        });
        w.SpeedButton8->click();
        // The second handler is still waiting at this point, so the first click opened exactly one
        // dialog.
        EXPECT_EQ(run.captions().size(), 1);
        EXPECT_EQ(w.View.XMin, -10);
        EXPECT_EQ(w.View.XMax, 10);
        const int ticks = int(Work.List->Axes->HorzTicks.size());
        ASSERT_GT(ticks, 0);
        // The slope table has one row for each tick of the horizontal axis and a heading, so a new
        // view has to resize it.
        EXPECT_EQ(w.DrawGrid2->RowCount(), ticks + 1);
        w.SpeedButton8->click();
    }
    EXPECT_EQ(w.View.XMax, 10);
    EXPECT_EQ(Work.Function, Work.List->Function(0)); // the formula survives
}


TEST_F(SlopesWindow, EveryToolbarButtonIsShownAt800By600)
{
    Tkoordeform& w = Open("x^2");
    QApplication::processEvents();
    KeepPicture(w.grab(), "slopes-800.png");
    for (QToolButton* b : w.findChildren<QToolButton*>()) {
        // A toolbar that is too narrow can hide a button while its action stays visible. Comparing
        // the two finds such a button; buttons without an action are not on the toolbar and are
        // skipped.
        QAction* a = w.ToolAction(b);
        if (!a || !a->isVisible())
            continue;
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        // Translated to window coordinates, because a button's own position is relative to its
        // parent.
        const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w.rect().contains(r)) << b->text().toStdString();
    }
    // Checked by name as well, since the loop would silently pass over a button without an action.
    EXPECT_TRUE(w.ToolAction(w.Veegbutton) && w.Veegbutton->isVisible());
    EXPECT_TRUE(w.BitBtnMenu->isVisible());
}

} // namespace

TEST_F(SlopesWindow, RunKeysReachTheRunWhateverHasTheFocus)
{
    auto& w = Open("x^2");
    // Both pages share the one run controller, but each starts a different run, so the keys are
    // checked on both.
    for (int page : {0, 1}) {
        SCOPED_TRACE(page == 0 ? "chords" : "slope graph");
        w.PageControl1->setCurrentIndex(page);
        CheckRunKeys(w, w.Run, [&] { w.Startbutton->click(); });
    }
}

TEST_F(SlopesWindow, MessagesOpenAboveTheZoomWindow)
{
    auto& w = Open("x^2", "0", "2");
    w.numberedit2->SetExpressionText("1");
    w.inzoombutton->click();
    ASSERT_TRUE(w.Zoom);
    QApplication::processEvents();
    // The zoom window stays on top of ordinary windows. A message that opened beneath it would be
    // hidden while it waits for an answer.
    CheckMessageAbove(*w.Zoom, w, [](const bool&) {
        ShowMessageDialog(QStringLiteral("Kies getal ongelijk 0"), QString(), mtWarning, {mbOK});
    });
}
