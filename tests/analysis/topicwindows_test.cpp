// The analysis topics opened as the menu opens them, with the real windows: what the
// pupil sees on the screen while the dialogs and the window are up, and after.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QEventLoop>
#include <QTimer>

#include "../support/profilescope.h"
#include "../support/wholecontrols.h"
#include "tests/plotting/defdialogs_support.h"
#include "analysis/numeriek.h"
#include "analysis/taylor.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/plotview.h"
#include "shell/analysistopic.h"
#include "shell/programstate.h"
#include "topics/koorden.h"
#include "topics/opp.h"
#include "topics/toename.h"

namespace {

int VisibleTopLevelWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++n;
    return n;
}

// Runs `step` inside an event loop, as the menu's loop runs the opener: a window freed
// with a deferred delete stays until that loop ends.
void FromTheMenu(const std::function<void()>& step)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        step();
        loop.quit();
    });
    loop.exec();
}

// Waits for the modal topic window, hands it to `look` and closes it.
void WhenTheWindowIsUp(std::function<void(TshoweditForm&)> look)
{
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, look] {
        auto* w = qobject_cast<TshoweditForm*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        look(*w);
        w->close();
    });
    poll->start();
}

class AnalysisTopicWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.profile.xaxis = "x";
        scope.profile.yaxis = "y";
        scope.profile.left_to_right = true;
        scope.profile.diktegrafiek = 1;
        Work.Function = nullptr;
        Work.List.reset();
        ReplaceCurrentGraphDocument(nullptr);
        // The classes' own registrations are in their files; these make sure the
        // windows are linked in.
        RegisterAnalysisWindow(tcSlopesAlt, [](TWorkingDocument& doc) { return new Tkoordeform(doc); });
        RegisterAnalysisWindow(tcAreas, [](TWorkingDocument& doc) { return new Toppervlakteform(doc); });
        RegisterAnalysisWindow(tcIncrease, [](TWorkingDocument& doc) { return new TToenameform(doc); });
        RegisterAnalysisWindow(tcWebGraphs, [](TWorkingDocument& doc) { return new Tnumeriekform(doc); });
        RegisterAnalysisWindow(tcTaylor, [](TWorkingDocument& doc) { return new Ttaylorform(doc); });
    }
    void TearDown() override
    {
        AssignmentSeam() = {};
        Work.Function = nullptr;
        Work.Derivative.reset();
        Work.Primitive.reset();
        Work.List.reset();
        Work.Step = NoValue;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An assignment whose window is shown beside every topic window.
    void WithALesson()
    {
        TAssignmentSeam& a = AssignmentSeam();
        a.exists = [] { return true; };
        a.editorShown = [this] { return editorShown; };
        a.setEditorShown = [this](bool shown) { editorShown = shown; };
        a.createEditor = [](TshoweditForm* owner) {
            auto* w = new QWidget(owner, Qt::Window);
            w->setWindowTitle("Opdracht");
            return w;
        };
    }
    TProfileScope scope;
    // The document the shell keeps for the topics between visits.
    TWorkingDocument& Work = AnalysisWorkingDocument();
    bool editorShown = true;
};

TEST_F(AnalysisTopicWindows, AFirstVisitLeavesNoStaleWindowWithOrWithoutALesson)
{
    for (const bool lesson : {false, true}) {
        for (const int code : {tcSlopes, tcAreas, tcIncrease, tcWebGraphs, tcTaylor}) {
            SCOPED_TRACE(testing::Message() << "code " << code << (lesson ? " beside a lesson" : ""));
            Work.Function = nullptr;
            Work.List.reset();
            if (lesson)
                WithALesson();
            const int own = lesson ? 2 : 1; // the topic window and its assignment window
            int whileAsked = -1, whileShown = -1;
            FromTheMenu([&] {
                TDefinitionDialogScript run;
                run.then([&](TDefinitionDialog& d) {
                    whileAsked = VisibleTopLevelWindows(); // the dialog over the window behind it
                    EnterFormula(d, "y = x^2");
                });
                WhenTheWindowIsUp([&](TshoweditForm&) {
                    QApplication::processEvents();
                    whileShown = VisibleTopLevelWindows();
                });
                OpenAnalysisTopic(code, false);
            });
            if (code != tcIncrease) { // the increase diagram opens without a formula
                EXPECT_EQ(whileAsked, own + 1);
            }
            EXPECT_EQ(whileShown, own);
            EXPECT_EQ(VisibleTopLevelWindows(), 0);
            AssignmentSeam() = {};
        }
    }
}

TEST_F(AnalysisTopicWindows, SlopesStartAtTheMiddleTickOfThePlotAsShown)
{
    // A fresh start: the formula asked first, then the window, also on a second visit.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        QString x0, dx;
        FromTheMenu([&] {
            TDefinitionDialogScript run;
            run.then([&](TDefinitionDialog& d) { EnterFormula(d, "y = x^2"); });
            WhenTheWindowIsUp([&](TshoweditForm& w) {
                QApplication::processEvents();
                auto& slopes = dynamic_cast<Tkoordeform&>(w);
                x0 = slopes.numberedit1->text();
                dx = slopes.numberedit2->text();
            });
            OpenAnalysisTopic(tcSlopes, false);
        });
        EXPECT_EQ(x0, "1");
        EXPECT_EQ(dx, "1");
    }
}

TEST_F(AnalysisTopicWindows, TheIncreaseDiagramDrawsItsFirstPictureAtTheSizeShown)
{
    QSize plot, base;
    Extended clickedStart = NoValue, xmin = 0, xmax = 0;
    FromTheMenu([&] {
        WhenTheWindowIsUp([&](TshoweditForm& w) {
            QApplication::processEvents();
            auto& increase = dynamic_cast<TToenameform&>(w);
            plot = increase.PaintBox1->size();
            base = increase.PaintBox1->Base.size();
            QTest::mouseClick(increase.PaintBox1, Qt::LeftButton, {}, QPoint(plot.width() / 2, plot.height() / 2));
            clickedStart = increase.TableStart;
            xmin = increase.View.XMin;
            xmax = increase.View.XMax;
        });
        OpenAnalysisTopic(tcIncrease, false);
    });
    EXPECT_GT(plot.width(), 200);
    EXPECT_EQ(base, plot);
    // A click in the middle of the plot starts the table in the middle of the view.
    const Extended centre = (xmin + xmax) / 2;
    EXPECT_LT(std::fabs(double(clickedStart - centre)), double(xmax - xmin) / 4);
}

TEST_F(AnalysisTopicWindows, TheIncreaseDiagramFromTheGraphWindowTakesItsAxesAndFormula)
{
    ReplaceCurrentGraphDocument(tfunctielijst::Create());
    auto& axes = *CurrentGraphDocument->Axes;
    axes.HorzName = "t";
    axes.VertName = "h";
    axes.XMinText = "-3";
    axes.XMin = -3;
    CurrentGraphDocument->Add(tfunctie::CreateFromText("h = t + 1"));
    QString step, start, caption, formula;
    FromTheMenu([&] {
        WhenTheWindowIsUp([&](TshoweditForm& w) {
            auto& increase = dynamic_cast<TToenameform&>(w);
            step = increase.numberedit1->text();
            start = increase.numberedit2->text();
            caption = increase.GroupBox1->title();
            formula = GetFormulaText(increase.Formule1->EditedFunction().Tree.get()).value_or("?");
        });
        OpenAnalysisTopic(tcIncrease, true);
    });
    ReplaceCurrentGraphDocument(nullptr);
    EXPECT_EQ(step, "1");
    EXPECT_EQ(start, "-3");
    EXPECT_EQ(caption, "Voorschrift ");
    EXPECT_EQ(formula, "h = t + 1");
    EXPECT_EQ(VisibleTopLevelWindows(), 0);
}

TEST_F(AnalysisTopicWindows, EveryWindowAndItsFormulaDialogShowTheirControlsWholeAt800x600)
{
    // Each window, then its "voorschrift" button, with slider parameters offered folded
    // away (web graphs, increase diagram) or not at all: no control half hidden.
    const std::vector<std::pair<int, std::function<QAbstractButton*(TshoweditForm&)>>> windows = {
        {tcSlopes, [](TshoweditForm& w) { return dynamic_cast<Tkoordeform&>(w).formulebutton; }},
        {tcAreas, [](TshoweditForm& w) { return dynamic_cast<Toppervlakteform&>(w).formulebutton; }},
        {tcIncrease, [](TshoweditForm& w) { return dynamic_cast<TToenameform&>(w).SpeedButton3; }},
        {tcWebGraphs, [](TshoweditForm& w) { return dynamic_cast<Tnumeriekform&>(w).formulebutton; }},
        {tcTaylor, [](TshoweditForm& w) { return dynamic_cast<Ttaylorform&>(w).formulebutton; }},
    };
    for (const auto& [code, button] : windows) {
        SCOPED_TRACE(code);
        Work.Function = nullptr;
        Work.List.reset();
        bool looked = false;
        FromTheMenu([&] {
            TDefinitionDialogScript run;
            if (code != tcIncrease)
                run.then([&](TDefinitionDialog& d) { EnterFormula(d, "y = x^2"); });
            run.then([&](TDefinitionDialog& d) {
                QApplication::processEvents();
                ExpectControlsWhole(d);
                looked = true;
                d.ClickCancel();
            });
            WhenTheWindowIsUp([&](TshoweditForm& w) {
                w.setWindowState(Qt::WindowNoState);
                w.resize(800, 600);
                QApplication::processEvents();
                ExpectControlsWhole(w);
                button(w)->click();
            });
            OpenAnalysisTopic(code, false);
        });
        EXPECT_TRUE(looked);
    }
}

} // namespace
