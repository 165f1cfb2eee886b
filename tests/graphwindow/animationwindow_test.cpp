// The animation, the text boxes and the table, sum and values commands in the graph
// window itself, offscreen; pictures of an animation mid-way and of a fitted trend
// line are saved to look at.
#include <gtest/gtest.h>

#include <deque>

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "graphwindow/animation.h"
#include "graphwindow/fitform.h"
#include "graphwindow/fitgrid.h"
#include "graphwindow/pointvaluesform.h"
#include "graphwindow/sumgraph.h"
#include "graphwindow/sumgraphform.h"
#include "graphwindow/textboxes.h"
#include "tests/graphwindow/window_support.h"
#include "tests/support/pictures.h"

namespace {

// Answers the dialogs run through RunModal, in turn.
struct ModalScript {
    ModalScript()
    {
        previous = SetModalRunner([this](QDialog& d) {
            seen.push_back(d.windowTitle());
            if (answers.empty())
                return int(QDialog::Rejected);
            auto answer = std::move(answers.front());
            answers.pop_front();
            return answer(d);
        });
    }
    ~ModalScript() { SetModalRunner(previous); }
    std::deque<std::function<int(QDialog&)>> answers;
    std::vector<QString> seen;
    TModalRunner previous;
};

std::unique_ptr<tfunctielijst> GrowingDocument()
{
    auto doc = SquareDocument();
    doc->Add(Formula(QStringLiteral("y = x^2/3 - 2"), QStringLiteral("A")));
    doc->Add(Family(QStringLiteral("y = sin(x) + a"), QStringLiteral("B"), QStringLiteral("a"), -1, 1, 3));
    doc->Add(Curve(QStringLiteral("3cos(t)"), QStringLiteral("3sin(t)"), 0, 6.3L));
    return doc;
}

} // namespace

TEST(GraphWindowAnimation, StartPauseWithSpaceAndEnd)
{
    TTestProfile profile;
    TTestWindow w(GrowingDocument());
    const QImage complete = w->CleanImage.copy();
    w->SpeedButton4->click();
    ASSERT_TRUE(AnimationRunning);
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Animation->StepCount(), 1); // the first step comes at once
    EXPECT_EQ(w->Animation->Turtles().size(), 5u); // A, three members of B, the curve
    for (QWidget* b : std::initializer_list<QWidget*>{w->SpeedButton13, w->SpeedButton15, w->SpeedButton3,
             w->SpeedButton5, w->SpeedButton12, w->tracebutton, w->SpeedButton10})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(w->Bestand1->menuAction()->isEnabled());
    EXPECT_FALSE(w->Tabellen1->menuAction()->isEnabled());
    // While it runs the window neither draws nor refreshes.
    EXPECT_FALSE(w->tekenfuncties());

    for (int i = 0; i < 99; ++i)
        w->volgendeanimate();
    EXPECT_NEAR(static_cast<double>(w->Animation->Progress()), 0.5, 1e-12);
    QApplication::processEvents();
    const QImage midway = w->PaintBox1->grab().toImage();
    KeepPicture(midway, QStringLiteral("plotmira_animation_midway.png"));
    // Half the view has grown: the curve's left half and A's right branch are still missing.
    EXPECT_TRUE(ColourNear(midway, w.PixelOf(-3, 1), ColorFromTColor(clBlue)));
    EXPECT_FALSE(ColourNear(midway, w.PixelOf(3, 1), ColorFromTColor(clBlue)));
    EXPECT_TRUE(ColourNear(complete, w.PixelOf(3, 1), ColorFromTColor(clBlue)));
    // A yellow turtle stands on the growing end of A at x = 0.
    EXPECT_TRUE(ColourNear(midway, w.PixelOf(0.08L, -2), QColor(Qt::yellow), 4));

    QTest::keyClick(w.window, Qt::Key_Space);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->Animation->CurrentState(), TGraphAnimation::State::Paused);
    const int paused = w->Animation->StepCount();
    QTest::qWait(120);
    EXPECT_EQ(w->Animation->StepCount(), paused); // no steps while paused
    QTest::keyClick(w.window, Qt::Key_Space);
    EXPECT_TRUE(w->Timer1->isActive());
    // Whatever widget of the window has the focus, the space bar reaches the animation.
    for (QWidget* focus : w.window->findChildren<QWidget*>()) {
        if (focus->window() != w.window || !focus->isVisible() || !focus->isEnabled()
            || focus->focusPolicy() == Qt::NoFocus)
            continue;
        SCOPED_TRACE(focus->metaObject()->className());
        focus->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_FALSE(w->Timer1->isActive());
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_TRUE(w->Timer1->isActive());
    }

    int guard = 0;
    while (AnimationRunning && guard++ < 200)
        w->volgendeanimate();
    EXPECT_FALSE(AnimationRunning);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->SpeedButton4->isChecked());
    EXPECT_EQ(w->Animation->Progress(), 1);
    EXPECT_TRUE(w->SpeedButton13->isEnabled());
    EXPECT_TRUE(w->Bestand1->menuAction()->isEnabled());
    EXPECT_EQ(w->SpeedButton10->isEnabled(), ActiveFunction && ActiveFunction->Visible);
    EXPECT_EQ(w->BackBuffer, w->CleanImage);     // the complete picture is back
    EXPECT_TRUE(w->tekenfuncties());
}

TEST(GraphWindowAnimation, ButtonStopsItAndTheMenuSetsTheDocument)
{
    TTestProfile profile;
    TTestWindow w(GrowingDocument());
    w->Langzaam1->trigger();
    EXPECT_EQ(CurrentGraphDocument->AnimationSpeed, AnimationSlow);
    EXPECT_TRUE(w->Langzaam1->isChecked());
    EXPECT_FALSE(w->Normaal2->isChecked());
    w->Eenfunctie2->trigger();
    EXPECT_TRUE(CurrentGraphDocument->AnimateOneFunction);
    EXPECT_FALSE(w->Tegelijk2->isChecked());

    w->maakactievefunctie(1); // the family
    w->SpeedButton4->click();
    ASSERT_TRUE(AnimationRunning);
    EXPECT_EQ(w->Animation->Turtles().size(), 3u);
    EXPECT_TRUE(w->Animation->OneItem());
    w->SpeedButton4->click(); // raised: stopped
    EXPECT_FALSE(AnimationRunning);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(w->SpeedButton10->isEnabled()); // the active formula is visible
    w->stopanimate(); // nothing more happens when none runs
    EXPECT_FALSE(AnimationRunning);
}

TEST(GraphWindowTextBoxes, PlacedAnchoredZoomedAndSaved)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    dialogs.answerLines({QStringLiteral("Top van de parabool")});
    w->Teksttoevoegen1->trigger();
    ASSERT_TRUE(CurrentGraphDocument->TextBoxes);
    ttextbox& box = *(*CurrentGraphDocument->TextBoxes)[0];
    const QSize size = w->PaintBox1->size();
    EXPECT_EQ(box.AnchorX, size.width() / 3);
    EXPECT_EQ(box.AnchorY, size.height() / 5);
    EXPECT_EQ(w->CleanImage.pixelColor(box.BoxRect.Left, box.AnchorY), QColor(Qt::black)); // its frame

    // Onto the axes, then zoomed in around the centre: the box follows its point.
    w->TextBoxes->OpenMenu(&box, QPoint(box.AnchorX, box.AnchorY), false);
    w->TextBoxes->Opgrafiek1->trigger();
    ASSERT_FALSE(box.Relative);
    const Extended wx = box.WorldX, wy = box.WorldY;
    w->View = {-2.5L, 2.5L, -2.5L, 2.5L};
    w->tekenfuncties();
    EXPECT_EQ(QPoint(box.AnchorX, box.AnchorY), w.PixelOf(wx, wy));

    // Saved and opened again: the same place on the same view.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("tekst.grf"));
    ASSERT_TRUE(CurrentGraphDocument->SaveToFile(file));
    w->OpenDocumentFile(file);
    ASSERT_TRUE(CurrentGraphDocument->TextBoxes);
    const ttextbox& reopened = *(*CurrentGraphDocument->TextBoxes)[0];
    EXPECT_FALSE(reopened.Relative);
    EXPECT_EQ(reopened.WorldX, wx);
    EXPECT_EQ(reopened.Lines, QStringList{QStringLiteral("Top van de parabool")});
    w->View = {-2.5L, 2.5L, -2.5L, 2.5L};
    w->tekenfuncties();
    EXPECT_EQ(QPoint(reopened.AnchorX, reopened.AnchorY), w.PixelOf(wx, wy));

    // A box on the screen keeps its place when the view changes.
    dialogs.answerLines({QStringLiteral("vast")});
    w->Teksttoevoegen1->trigger();
    const ttextbox& fixed = *(*CurrentGraphDocument->TextBoxes)[1];
    const QPoint place(fixed.AnchorX, fixed.AnchorY);
    w->View = {-50, 50, -50, 50};
    w->tekenfuncties();
    EXPECT_EQ(QPoint(fixed.AnchorX, fixed.AnchorY), place);
    KeepPicture(w->CleanImage, QStringLiteral("plotmira_textboxes.png"));
}

TEST(GraphWindowTextBoxes, MadeWithTheRightButtonAndDragged)
{
    TTestProfile profile;
    TTestWindow w(SquareDocument());
    TDialogScript dialogs;
    dialogs.answerLines({QStringLiteral("hier")});
    w->PaintBox1MouseDown(Qt::RightButton, Qt::NoModifier, 300, 200);
    ASSERT_TRUE(CurrentGraphDocument->TextBoxes);
    ttextbox& box = *(*CurrentGraphDocument->TextBoxes)[0];
    EXPECT_EQ(QPoint(box.AnchorX, box.AnchorY), QPoint(300, 200));

    // Dragged by the left button, past the left edge: it stays where it is dropped.
    w->PaintBox1MouseDown(Qt::LeftButton, Qt::NoModifier, 305, 203);
    w->PaintBox1MouseMove(Qt::LeftButton, 200, 250);
    w->PaintBox1MouseMove(Qt::LeftButton, -10, 260);
    w->PaintBox1MouseUp(Qt::LeftButton, -10, 260);
    EXPECT_EQ(QPoint(box.AnchorX, box.AnchorY), QPoint(-15, 257));
    w->tekenfuncties();
    EXPECT_EQ(QPoint(box.AnchorX, box.AnchorY), QPoint(-15, 257));
    EXPECT_EQ(w->View, (TViewBounds{-5, 5, -5, 5})); // the graph itself did not move
    w->PaintBox1MouseMove(Qt::NoButton, 100, 100); // after the release nothing follows
    EXPECT_EQ(box.AnchorX, -15);
}

TEST(GraphWindowCommands, TrendLineSumAndValues)
{
    TTestProfile profile;
    auto doc = SquareDocument();
    doc->Add(Table(QStringLiteral("M"), {{-4, -2.6L}, {-3, -1.2L}, {-2, -1.1L}, {-1, 0.4L}, {0, 0.6L}, {1, 1.9L},
                                            {2, 2.1L}, {3, 3.4L}, {4, 3.7L}}));
    doc->Add(Formula(QStringLiteral("y = 1"), QStringLiteral("E")));
    TTestWindow w(std::move(doc));
    RegisterGraphWindowDialogs(); // the window's test scope emptied the hooks

    ModalScript modal;
    modal.answers.push_back([](QDialog& d) {
        auto& tables = dynamic_cast<Ttabellenform&>(d);
        EXPECT_TRUE(tables.GroupBox1->isHidden());
        tables.BitBtn2->click(); // straight line; the naming dialog comes next
        return tables.result();
    });
    modal.answers.push_back([](QDialog& d) { return dynamic_cast<TNameNewItemForm&>(d).TryAccept() ? 1 : 0; });
    w->Fitten1->trigger();
    ASSERT_EQ(modal.seen.size(), 2u);
    EXPECT_EQ(modal.seen[0], QStringLiteral("Trendlijn(Regressie)"));
    ASSERT_EQ(CurrentGraphDocument->Count(), 3);
    tfunctie* line = CurrentGraphDocument->Function(2);
    EXPECT_EQ(line->Name, QStringLiteral("N")); // after the highest first letter, M
    // a = Σ(x y) / Σ x² = 46.9 / 60 over x -4..4 (mean 0), b = mean y = 7.2 / 9.
    bool defined = false;
    EXPECT_NEAR(static_cast<double>(EvaluateFunction(*line, defined, 2)), 46.9 / 60 * 2 + 0.8, 1e-5); // 7 digits in the formula
    QApplication::processEvents();
    KeepPicture(w->CleanImage, QStringLiteral("plotmira_trendline.png"));
    EXPECT_TRUE(ColourNear(w->CleanImage, w.PixelOf(3, 46.9L / 60 * 3 + 0.8L), ColorFromTColor(FamilyColours[2])));

    // The sum of the fitted line and E.
    modal.seen.clear();
    modal.answers.push_back([](QDialog& d) {
        auto& sum = dynamic_cast<Tsomform&>(d);
        sum.Selection().Toggle(1); // E
        sum.Selection().Toggle(2); // N
        return sum.FormCloseQuery() ? 1 : 0;
    });
    w->Somgrafiek1->trigger();
    ASSERT_EQ(CurrentGraphDocument->Count(), 4);
    tfunctie* sum = CurrentGraphDocument->Function(3);
    EXPECT_EQ(sum->Name, QStringLiteral("Som"));
    EXPECT_NEAR(static_cast<double>(EvaluateFunction(*sum, defined, 2)), 46.9 / 60 * 2 + 0.8 + 1, 1e-5);

    // Values at a point of the active formula, the sum.
    w->maakactievefunctie(3);
    modal.answers.push_back([](QDialog& d) {
        auto& values = dynamic_cast<TshowxForm&>(d);
        values.formule3->InsertText(QStringLiteral("2"));
        values.formule3correct();
        EXPECT_EQ(values.Label5->text(), QStringLiteral("y = 3.36"));
        EXPECT_EQ(values.HELLINGLabel->text(), QStringLiteral("0.7817"));
        return 1;
    });
    w->SpeedButton12->click();
    EXPECT_EQ(modal.seen.back(), QStringLiteral("Bereken uitkomsten"));
}
