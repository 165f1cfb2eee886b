#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <map>

#include "../support/fakedesktop.h"
#include "../support/profilescope.h"
#include "tests/plotting/defdialogs_support.h"
#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "shell/analysistopic.h"
#include "shell/programstate.h"
#include "shell/resources.h"
#include "shell/topicform.h"

namespace {

// ---- the frame ----

class TFramedWindow : public TTopicForm {
public:
    TFramedWindow() : TTopicForm(8)
    {
        auto* picture = new QLabel(this);
        picture->setAutoFillBackground(true);
        picture->setStyleSheet("background: rgb(10, 200, 30)");
        setCentralWidget(picture);
        // Added during construction, thus before PrepareFrame; the order test counts on this
        // button ending up between the printer and the editor button.
        Own = AddToolButton("Vierkant", "Vierkant", [this] { ++ownClicks; });
    }
    QToolButton* Own;
    int ownClicks = 0;
};

// Asks the toolbar action rather than the button: a child widget is not visible until its window
// is shown, whereas the action already tells what PrepareFrame decided. A button that is not on
// the first toolbar counts as not shown.
bool Shown(const TTopicForm& w, QToolButton* b)
{
    for (QAction* a : w.ToolBar->actions())
        if (w.ToolBar->widgetForAction(a) == b)
            return a->isVisible();
    return false;
}

TEST(TopicFrame, ToolbarFollowsProfileDockingAndAssignment)
{
    TProfileScope scope;
    struct TCase {
        bool printen, dock, assignment;
    };
    // The two cases are opposites, so each switch is seen both on and off. With {true, false,
    // false} the printer and menu buttons show and the editor button does not; with {false, true,
    // true} it is the other way round.
    for (const TCase c : {TCase{true, false, false}, TCase{false, true, true}}) {
        scope.profile.printen = c.printen;
        DockTopicForms = c.dock;
        AssignmentSeam() = {};
        if (c.assignment)
            AssignmentSeam().exists = [] { return true; };
        TFramedWindow w;
        w.PrepareFrame();
        EXPECT_EQ(Shown(w, w.BitBtnPrinter), c.printen);
        EXPECT_EQ(Shown(w, w.BitBtnMenu), !c.dock);
        EXPECT_EQ(Shown(w, w.editorbutton), c.assignment);
        EXPECT_TRUE(Shown(w, w.BitBtnHelp));
        // The window's own buttons stand between the printer and the editor button.
        const auto& actions = w.ToolBar->actions();
        // Hidden actions keep their place in the list, so the order is checked in both cases. An
        // own or editor button that is missing stays at -1 and fails a comparison below.
        int printer = -1, own = -1, editor = -1;
        for (int i = 0; i < actions.size(); ++i) {
            QWidget* b = w.ToolBar->widgetForAction(actions[i]);
            printer = b == w.BitBtnPrinter ? i : printer;
            own = b == w.Own ? i : own;
            editor = b == w.editorbutton ? i : editor;
        }
        EXPECT_LT(printer, own);
        EXPECT_LT(own, editor);
    }
    // Both are globals and would otherwise carry the docked assignment case into later tests.
    DockTopicForms = false;
    AssignmentSeam() = {};
}

TEST(TopicFrame, ButtonsHelpClipboardPrintAndMenu)
{
    TProfileScope scope;
    TFakeDesktop desktop;
    TFramedWindow w;
    w.resize(400, 300);
    w.PrepareFrame();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.BitBtnHelp->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened[0].toString().endsWith("index.html?lijn.htm"));

    w.BitBtnClipboard->click();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    // The clipboard gets the central widget alone, whereas the print further down has the size of
    // the whole window.
    EXPECT_EQ(copied.size(), w.centralWidget()->size());
    EXPECT_EQ(copied.pixelColor(copied.width() / 2, copied.height() / 2), QColor(10, 200, 30));

    QImage printed;
    // The replacement writes to a local image, so the saved printer has to be back before this
    // test returns.
    const auto saved = PicturePrinter();
    PicturePrinter() = [&](const QImage& p) { printed = p; };
    w.BitBtnPrinter->click();
    PicturePrinter() = saved;
    ASSERT_EQ(printed.size(), w.size());
    EXPECT_EQ(printed.pixelColor(0, 0), QColor(Qt::black)); // the frame
    EXPECT_EQ(printed.pixelColor(printed.width() - 1, printed.height() - 1), QColor(Qt::black));

    w.Own->click();
    EXPECT_EQ(w.ownClicks, 1);
    w.BitBtnMenu->click();
    EXPECT_FALSE(w.isVisible());
}

// ---- the analysis opener ----

// A stand-in analysis window: it writes down what the opener does with it and what
// working formula it is opened on, and closes itself once shown modally.
struct TStandIn : TshoweditForm, TAnalysisWindow {
    // Static because the opener makes and destroys the windows itself: by the time a test reads
    // the log, no instance is left to ask.
    static inline QStringList log;
    static inline int alive = 0;
    TStandIn(TWorkingDocument& doc, TAnalysisTraits traits) : TAnalysisWindow(doc, traits)
    {
        ++alive;
        log << "create";
    }
    ~TStandIn() override
    {
        --alive;
        // A window destroyed while still visible logs a different word, which makes the comparison
        // with a plain "end" fail.
        log << (isVisible() ? "end, still shown" : "end");
    }
    void PrepareBehind() override { log << "behind"; }
    void Open() override
    {
        // Gives for example "open y = x^2", "open -" without a working formula, or "open ?" when
        // the tree yields no text.
        log << "open " + (Doc->Function ? GetFormulaText(Doc->Function->Tree.get()).value_or("?") : "-");
    }
    void showEvent(QShowEvent* event) override
    {
        TshoweditForm::showEvent(event);
        // Modality tells the two uses apart: the window behind the definition dialog logs "shown"
        // and stays until the opener ends it, the real one logs "modal" and closes itself.
        if (windowModality() == Qt::ApplicationModal) {
            log << "modal";
            // The close waits for the event loop, so that showing is finished first; with this as
            // context the call lapses if the window is gone by then.
            QTimer::singleShot(0, this, [this] { close(); });
        } else {
            log << "shown";
        }
    }
};

// The traits of the topics, as the windows give them.
const std::map<int, TAnalysisTraits> TopicTraits = {
    {tcIncrease, {.asksFormula = false, .takesSliders = true, .keepsSliderFormula = true}},
    {tcSlopesAlt, {}},
    {tcAreas, {.takesTables = false, .maximisedBehind = true}},
    {tcWebGraphs, {.takesTables = false, .takesSliders = true, .asksSliderFormula = true}},
    {tcTaylor, {.takesTables = false}},
};

class AnalysisOpener : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.profile.xaxis = "x";
        scope.profile.yaxis = "y";
        for (const auto& [code, traits] : TopicTraits)
            RegisterAnalysisWindow(TTopicCode(code), [traits](TWorkingDocument& doc) { return new TStandIn(doc, traits); });
        TStandIn::log.clear();
        // Function is a plain pointer into List, so it is cleared before the list that owns the
        // formula goes.
        Work.Function = nullptr;
        Work.List.reset();
        ReplaceCurrentGraphDocument(tfunctielijst::Create());
        CurrentGraphDocument->Axes->HorzName = "x";
        CurrentGraphDocument->Axes->VertName = "y";
        // Reads the member at each call, so a test can change the active formula later on. It
        // captures the fixture and must therefore be removed in TearDown.
        ActiveGraphFunctionSeam() = [this] { return active; };
    }
    void TearDown() override
    {
        for (const auto& [code, traits] : TopicTraits)
            RegisterAnalysisWindow(TTopicCode(code), nullptr);
        ActiveGraphFunctionSeam() = nullptr;
        Work.Function = nullptr;
        Work.List.reset();
        ReplaceCurrentGraphDocument(nullptr);
        // No test deletes a window, so zero means that the opener destroyed every one it had made.
        EXPECT_EQ(TStandIn::alive, 0);
    }
    // The graph document owns the formula; the returned pointer holds until that document is
    // replaced.
    tfunctie* AddGraphFormula(const QString& text)
    {
        return CurrentGraphDocument->Add(tfunctie::CreateFromText(text));
    }
    TProfileScope scope;
    // The document the shell keeps for the topics between visits.
    TWorkingDocument& Work = AnalysisWorkingDocument();
    tfunctie* active = nullptr;
};

TEST_F(AnalysisOpener, CancelDropsTheWorkingDocumentAndASecondVisitReusesIt)
{
    {
        TDefinitionDialogScript run;
        run.cancel();
        TresourcesForm::OpenTopic(tcSlopes); // from the menu, the graph document empty
    }
    // On cancel the window prepared behind the dialog is ended without ever reaching "open".
    EXPECT_EQ(TStandIn::log.join(","), QStringList({"create", "behind", "shown", "end"}).join(","));
    EXPECT_EQ(Work.List, nullptr);

    TStandIn::log.clear();
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) { EnterFormula(d, "y = x^2"); });
        OpenAnalysisTopic(tcSlopes, false);
    }
    // Two windows come by: one stands behind the dialog and ends, then a new one opens on the
    // formula just entered.
    EXPECT_EQ(TStandIn::log.join(","),
        QStringList({"create", "behind", "shown", "end", "create", "open y = x^2", "modal", "end"}).join(","));
    ASSERT_NE(Work.Function, nullptr);
    EXPECT_EQ(Work.List->IndexOf(Work.Function), 0);
    EXPECT_EQ(Work.Function->Name, "f");

    // The second visit asks nothing.
    TStandIn::log.clear();
    tfunctie* kept = Work.Function;
    OpenAnalysisTopic(tcSlopesAlt, false);
    EXPECT_EQ(TStandIn::log.join(","), QStringList({"create", "open y = x^2", "modal", "end"}).join(","));
    // Compares pointers, so an equal copy of the formula would not pass.
    EXPECT_EQ(Work.Function, kept);
}

TEST_F(AnalysisOpener, AreasDropATableAndTheGraphWindowRebuilds)
{
    // A table as the working formula: the areas topic drops it and asks for a formula.
    Work.List = tfunctielijst::Create();
    Work.List->Axes->HorzName = "x";
    Work.List->Axes->VertName = "y";
    // Starts from an empty text and gets its table node by hand, which spares the test a real
    // table.
    auto table = tfunctie::CreateFromText("");
    table->Tree = std::make_unique<teditnode>(enTable, QStringLiteral("tabeltype"));
    Work.Function = Work.List->Add(std::move(table));
    {
        TDefinitionDialogScript run;
        run.then([](TDefinitionDialog& d) { EnterFormula(d, "y = 2x"); });
        OpenAnalysisTopic(tcAreas, false);
    }
    ASSERT_NE(Work.Function, nullptr);
    EXPECT_FALSE(IsTableFunction(*Work.Function));
    // One formula left means the new one took the place of the table instead of joining it.
    EXPECT_EQ(Work.List->Count(), 1);
    EXPECT_EQ(TStandIn::log.join(","),
        QStringList({"create", "behind", "shown", "end", "create", "open y = 2x", "modal", "end"}).join(","));

    // From the graph window: the working document is rebuilt from the active formula,
    // a family formula skipped in favour of the next plain one.
    AddGraphFormula("y = x + 1");
    // The second formula is the active one, so "open y = x - 5" shows that the opener does not
    // just take the first in the list.
    active = AddGraphFormula("y = x - 5");
    TStandIn::log.clear();
    OpenAnalysisTopic(tcAreas, true);
    EXPECT_EQ(Work.Source, CurrentGraphDocument.get());
    EXPECT_EQ(TStandIn::log.join(","), QStringList({"create", "open y = x - 5", "modal", "end"}).join(","));

    // The increase diagram takes a formula with slider parameters, and keeps it.
    active = nullptr;
    tfunctie* family = AddGraphFormula("y = a x");
    family->SliderMode = true;
    active = family;
    TStandIn::log.clear();
    OpenAnalysisTopic(tcIncrease, true);
    // No "behind" or "shown" in the log: the slider formula went straight to the window, with no
    // dialog in between.
    EXPECT_EQ(TStandIn::log.join(","), QStringList({"create", "open y = a x", "modal", "end"}).join(","));
}

TEST_F(AnalysisOpener, ReplacingTheWorkingFormulaFreesDerivativeAndPrimitive)
{
    Work.List = tfunctielijst::Create();
    Work.Function = Work.List->Add(tfunctie::CreateFromText("y = 1"));
    // Both belong to y = 1. Kept beside y = 3x they would be wrong, since its derivative is 3 and
    // not 0.
    Work.Derivative = tfunctie::CreateFromText("y = 0");
    Work.Primitive = tfunctie::CreateFromText("y = x");
    tfunctie* f = ReplaceWorkingFormula(Work, tfunctie::CreateFromText("y = 3x"), "een heel lange naam van dertig tekens");
    EXPECT_EQ(Work.Function, f);
    EXPECT_EQ(Work.List->Count(), 1);
    EXPECT_EQ(Work.List->IndexOf(f), 0);
    // The name passed in has 37 characters, of which 20 remain.
    EXPECT_EQ(f->Name.size(), 20);
    EXPECT_EQ(Work.Derivative, nullptr);
    EXPECT_EQ(Work.Primitive, nullptr);
}

} // namespace

TEST(TopicFrame, NarrowWindowPutsButtonsOnASecondRowAndHidesNone)
{
    TFramedWindow w;
    // More than one row holds at 800 pixels, less than two.
    for (int i = 0; i < 8; ++i)
        w.AddToolButton(QStringLiteral("Knop nummer %1").arg(i), QString(), [] {});
    w.PrepareFrame();
    w.resize(800, 600);
    w.show();
    // Lets the pending resize and layout events run before the rows are inspected.
    QApplication::processEvents();
    // Without a filled second row the loop below would say nothing about wrapping.
    ASSERT_FALSE(w.ToolBar2->actions().isEmpty());
    // A QToolBar that is too narrow hides the widget but leaves its action visible, so a visible
    // action with an invisible button is exactly a button that fell off. Separators are skipped
    // because the cast in the message holds for tool buttons only.
    for (QToolBar* bar : {w.ToolBar, w.ToolBar2})
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator()) {
                EXPECT_TRUE(bar->widgetForAction(a)->isVisible())
                    << (bar == w.ToolBar ? "first row: " : "second row: ")
                    << static_cast<QToolButton*>(bar->widgetForAction(a))->text().toStdString();
            }
}
