/*
 * Drives the assignment window from a topic window's editor button, with texts and a lesson put
 * together in memory. The fixture fills the global CurrentAssignment first, then a topic window is
 * opened, and a click on its button brings up the editor that the checks read. Answers go in
 * through the widgets and table cells of the page, and the results are read back from the lesson's
 * totals and from the page itself. CurrentAssignment and ShowWindowInfo outlive a test, so the
 * fixture resets them before and after, and the topic windows are destroyed before the assignment
 * is released.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "lessonbuilder.h"
#include "richtext/richviewer.h"
#include "shell/assignment.h"
#include "shell/assignmentwindow.h"
#include "shell/showedit.h"
#include "tests/support/pictures.h"

namespace {

// The smallest topic window that can open an editor. The button is a child of the window, so Qt
// deletes it along with the window, and it must exist before SetEditorButton gets it.
class TTopicWindow : public TshoweditForm {
public:
    TTopicWindow()
    {
        editorbutton = new QToolButton(this);
        editorbutton->setText("Opdracht");
        setCentralWidget(new QWidget);
        SetEditorButton(editorbutton);
    }
    QToolButton* editorbutton;
};

// A missing fixture file is reported as a failure here, but the test runs on with an empty array,
// because a function that returns a value cannot use ASSERT_TRUE.
QByteArray RtfFixture()
{
    QFile file(QStringLiteral(PLOTMIRA_TEST_DATA "/rtf/opdracht_tabel.rtf"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

class AssignmentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallAssignment();
        ReleaseAssignment();
        ShowWindowInfo = false;
    }
    void TearDown() override
    {
        // The windows go first, while the assignment they show still exists. Tests that change to
        // another assignment halfway keep the same order.
        windows.clear();
        ReleaseAssignment();
        ShowWindowInfo = false;
    }
    // Puts a new assignment in the global, which destroys the one before it, so call this only
    // when no open window still shows the old one. Tests may change the assignment further until
    // they call Open.
    topdracht& Assignment(bool firstText, bool secondText, std::optional<TQuestionSpec> lesson)
    {
        CurrentAssignment = std::make_unique<topdracht>();
        if (firstText) {
            CurrentAssignment->FirstText = std::make_unique<trtf>();
            CurrentAssignment->FirstText->Bytes = RtfFixture();
        }
        if (secondText) {
            CurrentAssignment->SecondText = std::make_unique<trtf>();
            CurrentAssignment->SecondText->Bytes = Page("De tweede tekst.");
            SecondTextIsRvf = true;
        }
        if (lesson) {
            CurrentAssignment->Lesson = std::make_unique<tles>();
            EXPECT_EQ(CurrentAssignment->Lesson->LoadFromBytes(LessonBytes(*lesson)), tles::TLoadResult::Ok);
        }
        // Left, top, right and bottom, with the last two just outside the window: 900 - 500 gives
        // a width of 400 and 460 - 100 a height of 360.
        CurrentAssignment->Bounds = {500, 100, 900, 460};
        return *CurrentAssignment;
    }
    // The fixture keeps ownership, and the pointer stays good until windows.clear(), also when the
    // vector grows, since only the unique_ptrs move then.
    TTopicWindow* Open()
    {
        windows.push_back(std::make_unique<TTopicWindow>());
        TTopicWindow* w = windows.back().get();
        // A maximised state would win over the geometry set on the next line.
        w->setWindowState(Qt::WindowNoState);
        w->setGeometry(0, 0, 480, 360);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Gives null both when no editor was made yet and when it is of another type, so callers test
    // the result before using it.
    Teditorform* EditorOf(TTopicWindow* w) { return qobject_cast<Teditorform*>(w->Editor); }
    // Opens a topic window and the assignment window beside it, on the lesson page.
    Teditorform* OpenLesson()
    {
        TTopicWindow* w = Open();
        w->editorbutton->click();
        Teditorform* e = EditorOf(w);
        EXPECT_TRUE(e && e->isVisible());
        if (e) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(e));
            // Laid out by hand, so that the controls have their places before a test clicks on the
            // page or compares positions.
            e->opdracht1->LayoutControls();
        }
        return e;
    }
    // Collects the widgets of type W, or of a type derived from it, in the order in which the page
    // lists its controls. The list is a snapshot: fetch it again after moving to another question
    // or after a check.
    template <class W>
    QList<W*> Controls(Teditorform* e)
    {
        QList<W*> out;
        for (const auto& ref : e->PageDocument()->Controls())
            if (auto* w = dynamic_cast<W*>(ref.widget))
                out << w;
        return out;
    }
    // Finds the cell in the laid-out table and clicks 10 pixels from its left edge at half its
    // height, turned from document into viewport coordinates. The page must hold a table. A row or
    // column that does not exist gives no click and no failure, so the caller has to check the
    // effect.
    void ClickStrip(Teditorform* e, int row, int column)
    {
        QTextTable* table = e->PageDocument()->Tables().first();
        for (const TCellGeometry& g : LayoutCellGeometry(table))
            if (g.row == row && g.column == column)
                QTest::mouseClick(e->opdracht1->viewport(), Qt::LeftButton, {},
                    e->opdracht1->ToViewport(QPointF(g.rect.left() + 10, g.rect.center().y())));
    }
    std::vector<std::unique_ptr<TTopicWindow>> windows;
};

// Follows one assignment over two topic windows: the place and the shown state belong to the
// assignment and must survive both hiding the editor and closing the topic window.
TEST_F(AssignmentWindow, ShownBesideTheTopicWindowAndHiddenByTheEditorButton)
{
    Assignment(true, false, SampleLesson());
    TTopicWindow* first = Open();
    ASSERT_TRUE(first->editorbutton->isVisible());
    EXPECT_EQ(first->Editor, nullptr) << "not shown before the pupil asks";

    first->editorbutton->click();
    Teditorform* editor = EditorOf(first);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(CurrentAssignment->EditorShown);
    EXPECT_EQ(editor->geometry(), QRect(500, 100, 400, 360));
    EXPECT_EQ(editor->windowTitle(), "Opdracht");
    ASSERT_EQ(editor->TabSet1->count(), 2);
    EXPECT_EQ(editor->TabSet1->tabText(0), "Tekst");
    EXPECT_EQ(editor->TabSet1->tabText(1), "Antwoord");
    EXPECT_EQ(editor->Notebook1->currentIndex(), 0);
    KeepPicture(editor->grab(), QStringLiteral("assignment_text_tab.png"));

    // The RTF text with its table is shown.
    ASSERT_EQ(editor->FirstDocument()->Tables().size(), 1);
    EXPECT_TRUE(editor->FirstDocument()->toPlainText().startsWith("Opdracht 3: lijnen"));

    // The geometry is read back below instead of assumed, because move() places the window frame
    // while geometry() leaves the frame out.
    editor->move(300, 150);
    first->editorbutton->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(CurrentAssignment->EditorShown);
    const QRect moved = editor->geometry();
    // QRect::right() is left + width - 1, so 1 is added to get the outer edge that Bounds stores.
    // With left 300 and width 400, right() is 699 and the stored edge 700.
    EXPECT_EQ(CurrentAssignment->Bounds, TEdgeRect({moved.left(), moved.top(), moved.right() + 1, moved.bottom() + 1}));

    first->editorbutton->click();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->geometry(), moved);
    // Closed while the editor is showing, so the next topic window is expected to bring it up
    // without a click.
    first->close();

    // The next topic window opens with the assignment window where the pupil left it.
    TTopicWindow* second = Open();
    Teditorform* again = EditorOf(second);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isVisible());
    EXPECT_TRUE(second->editorbutton->isChecked());
    EXPECT_EQ(again->geometry(), moved);
}

// Runs three assignments in turn: a single text, two texts with a lesson, and a lesson alone. The
// notebook page is fixed by the kind of content and not by the tab's position: the lesson is page
// 2 even when there are no texts before it.
TEST_F(AssignmentWindow, TabsAndNavigatorFollowWhatTheAssignmentHolds)
{
    Assignment(true, false, std::nullopt);
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->TabSet1->isVisible()) << "one text: no tabs";
    EXPECT_EQ(e->Notebook1->currentIndex(), 0);
    windows.clear();
    ReleaseAssignment();

    Assignment(true, true, SampleLesson());
    e = OpenLesson();
    ASSERT_EQ(e->TabSet1->count(), 3);
    EXPECT_EQ(e->TabSet1->tabText(0), "Tekst 1");
    EXPECT_EQ(e->TabSet1->tabText(1), "Tekst 2");
    // Changing the tab from code goes the same way as a click by the pupil, so the page number and
    // the title must follow.
    e->TabSet1->setCurrentIndex(2);
    EXPECT_EQ(CurrentAssignment->Page, 2);
    EXPECT_EQ(e->windowTitle(), "Vraag 1") << "the question's title while the lesson shows";
    EXPECT_TRUE(e->Panel3->isVisible());
    windows.clear();
    ReleaseAssignment();

    TQuestionSpec one = SampleLesson();
    // Keeps only the first child and then drops what lies below it, which leaves one question to
    // show.
    one.children.resize(1);
    one.children[0].children.clear();
    Assignment(false, false, one);
    e = OpenLesson();
    EXPECT_EQ(e->Notebook1->currentIndex(), 2) << "without texts the lesson shows";
    EXPECT_FALSE(e->Panel3->isVisible()) << "one question: no navigator";
}

TEST_F(AssignmentWindow, CheckingCountsEveryKindOfAnswerAndOpnieuwTakesItBack)
{
    Assignment(false, false, SampleLesson());
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e && e->Question);
    EXPECT_TRUE(e->LMDShapeButton2->isEnabled());
    QList<QLineEdit*> edits = Controls<QLineEdit>(e);
    QList<QComboBox*> combos = Controls<QComboBox>(e);
    ASSERT_EQ(edits.size(), 1);
    ASSERT_EQ(combos.size(), 1);
    EXPECT_TRUE(edits[0]->text().isEmpty()) << "the accepted answers are not shown";
    EXPECT_EQ(combos[0]->currentIndex(), -1);
    QTextTable* table = e->PageDocument()->Tables().first();
    EXPECT_FALSE(TRVTableCellData(table, 0, 1).rvselected()) << "the key is not the pupil's choice";

    // The extra spaces and the capital are meant: the answer still counts as right in the total of
    // 3 below, and the text must come back exactly as typed.
    edits[0]->setText(" De  Helft");
    combos[0]->setCurrentIndex(1);
    ClickStrip(e, 0, 1);         // the right radio cell
    ClickStrip(e, 1, 1);         // a tick cell that is not in the key: wrong
    ASSERT_TRUE(TRVTableCellData(table, 1, 1).rvselected());
    KeepPicture(e->grab(), QStringLiteral("assignment_answered.png"));

    // Stands ready before the click to catch a message. No answer is queued, since a completely
    // filled page should not ask anything.
    TDialogScript dialogs;
    e->LMDShapeButton2->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "everything was filled";
    const tles& les = *CurrentAssignment->Lesson;
    // Edit, combo box and the radio group right; both tick cells wrong.
    EXPECT_EQ(les.RightTotal, 3);
    // The radio group counts once but the tick cells count one by one: cell (1, 1) was ticked
    // wrongly and cell (1, 0) was wrongly left empty.
    EXPECT_EQ(les.WrongTotal, 2);
    EXPECT_EQ(e->LMDSimpleLabel1->text(), "3");
    EXPECT_EQ(e->LMDSimpleLabel2->text(), "2");
    EXPECT_EQ(e->LMDShapeButton2->text(), "Opnieuw");
    // Fetched anew after the check, so the test does not depend on the page keeping the same
    // widgets.
    edits = Controls<QLineEdit>(e);
    ASSERT_EQ(edits.size(), 1);
    EXPECT_FALSE(edits[0]->isEnabled());
    EXPECT_EQ(ControlColor(edits[0]), QColor(Qt::green));
    EXPECT_EQ(edits[0]->text(), " De  Helft");
    table = e->PageDocument()->Tables().first();
    EXPECT_TRUE(TRVTableCellData(table, 1, 1).RVcontrolled());
    e->opdracht1->repaint();
    KeepPicture(e->grab(), QStringLiteral("assignment_checked.png"));

    // A checked page refuses presses on its cells.
    ClickStrip(e, 1, 0);
    EXPECT_FALSE(TRVTableCellData(e->PageDocument()->Tables().first(), 1, 0).rvselected());

    // The same button now undoes the check: totals back to zero, controls enabled again and the
    // typed answer gone.
    e->LMDShapeButton2->click(); // "Opnieuw"
    EXPECT_EQ(les.RightTotal, 0);
    EXPECT_EQ(les.WrongTotal, 0);
    EXPECT_EQ(e->LMDShapeButton2->text(), "Check");
    edits = Controls<QLineEdit>(e);
    EXPECT_TRUE(edits[0]->isEnabled());
    EXPECT_TRUE(edits[0]->text().isEmpty());
    EXPECT_FALSE(TRVTableCellData(e->PageDocument()->Tables().first(), 1, 1).RVcontrolled());
}

TEST_F(AssignmentWindow, AnUnfinishedPageIsCheckedOnlyWhenThePupilSaysSo)
{
    Assignment(false, false, SampleLesson());
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e);
    const tles& les = *CurrentAssignment->Lesson;
    {
        // The inner block ends this script before the next one is made, so the "no" and the "yes"
        // cannot get mixed up.
        TDialogScript dialogs;
        dialogs.answer(mrNo);
        e->LMDShapeButton2->click();
        EXPECT_EQ(dialogs.messages(), QStringList{"Niet alles is ingevuld\rDoorgaan met controle?"});
        EXPECT_FALSE(e->Question->Checked);
        EXPECT_EQ(les.WrongTotal, 0);
        EXPECT_EQ(e->LMDShapeButton2->text(), "Check");
    }
    TDialogScript dialogs;
    dialogs.answer(mrYes);
    e->LMDShapeButton2->click();
    EXPECT_TRUE(e->Question->Checked);
    EXPECT_EQ(les.RightTotal, 1) << "the unticked tick cell that is not in the key";
    // The empty edit, the unset combo box, the radio group without a choice and the unticked cell
    // that is in the key. With the one right this makes 5, the same number as 3 + 2 on the filled
    // page.
    EXPECT_EQ(les.WrongTotal, 4);
}

// Walks through the questions "A", "Vraag 1b" and "B" and back, to see that a typed but unchecked
// answer and a checked one are both kept.
TEST_F(AssignmentWindow, MovingBetweenQuestionsKeepsTheWorkAndTheChecks)
{
    Assignment(false, false, SampleLesson());
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e);
    Controls<QLineEdit>(e)[0]->setText("een half");
    e->SpeedButton4Click();
    EXPECT_EQ(e->Question->Name, "Vraag 1b");
    EXPECT_EQ(e->windowTitle(), "Vraag 1b") << "a question without a title shows its name";
    e->SpeedButton4Click();
    EXPECT_EQ(e->Question->Name, "B");
    // The separator is a global setting. With the comma in force "0,50" is read as a number and
    // counts as right; the point is put back right after the check, so later steps and tests are
    // not affected.
    SetDecimalSeparator(QLatin1Char(','));
    Controls<QLineEdit>(e)[0]->setText("0,50");
    e->LMDShapeButton2->click();
    EXPECT_EQ(CurrentAssignment->Lesson->RightTotal, 1);
    SetDecimalSeparator(QLatin1Char('.'));

    e->PaintBox1MouseDown(10 + e->RowStep * 0); // the first circle
    EXPECT_EQ(e->Question->Name, "A");
    EXPECT_EQ(Controls<QLineEdit>(e)[0]->text(), "een half") << "the typed answer stayed";
    // Hidden and shown again: still there.
    e->hide();
    e->show();
    EXPECT_EQ(Controls<QLineEdit>(e)[0]->text(), "een half");

    e->SpeedButton4Click();
    e->SpeedButton4Click();
    QLineEdit* checked = Controls<QLineEdit>(e)[0];
    EXPECT_FALSE(checked->isEnabled()) << "a checked question comes back coloured and disabled";
    EXPECT_EQ(ControlColor(checked), QColor(Qt::green));
    EXPECT_EQ(e->LMDShapeButton2->text(), "Opnieuw");
    e->SpeedButton4Click(); // beyond the last: nothing
    EXPECT_EQ(e->Question->Name, "B");
    // Far past the last circle, so the press must leave the question as it is.
    e->PaintBox1MouseDown(10000);
    EXPECT_EQ(e->Question->Name, "B");
}

TEST_F(AssignmentWindow, LabelsAreDraggedOntoTheBlanks)
{
    Assignment(false, false, SampleLesson());
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e);
    e->SpeedButton4Click(); // "Vraag 1b"
    // Moving to another question brings a new page, which has to be laid out before the positions
    // of its labels can be compared.
    e->opdracht1->LayoutControls();
    const QList<QLabel*> labels = Controls<QLabel>(e);
    ASSERT_EQ(labels.size(), 5) << "two blanks and a pool of three";
    EXPECT_TRUE(labels[0]->text().isEmpty());
    EXPECT_TRUE(labels[1]->text().isEmpty());
    QStringList pool;
    for (int i = 2; i < 5; ++i)
        pool << labels[i]->text();
    // Sorted because the test makes no claim about the order of the pool.
    pool.sort();
    EXPECT_EQ(pool, QStringList({"breuk", "noemer", "teller"}));
    // The pool stands below a line after the text.
    EXPECT_GT(labels[2]->y(), labels[0]->y());
    KeepPicture(e->grab(), QStringLiteral("assignment_labels.png"));

    // Looks a label up by its text, for the same reason. The cast gives both returns one type,
    // which the lambda needs to deduce its result.
    auto poolLabel = [&](const QString& text) {
        for (int i = 2; i < 5; ++i)
            if (labels[i]->text() == text)
                return labels[i];
        return static_cast<QLabel*>(nullptr);
    };
    // The blank is the first argument and the dragged label the second; the blank takes over the
    // label's text.
    e->ondragdrop(labels[0], poolLabel("teller"));
    EXPECT_EQ(labels[0]->text(), "teller");
    e->ondragdrop(labels[1], poolLabel("noemer"));
    TDialogScript dialogs;
    e->LMDShapeButton2->click();
    EXPECT_EQ(CurrentAssignment->Lesson->RightTotal, 2);
    EXPECT_EQ(CurrentAssignment->Lesson->WrongTotal, 0);
    KeepPicture(e->grab(), QStringLiteral("assignment_labels_checked.png"));
}

TEST_F(AssignmentWindow, CaptionShowsTheWindowPlaceWithToonInfo)
{
    EXPECT_EQ(Teditorform::GeometryCaption(QRect(0, 50, 200, 300), QSize(800, 600)), " L0 T8 W25 H50");
    EXPECT_EQ(Teditorform::GeometryCaption(QRect(4, 3, 2, 9), QSize(800, 600)), " L0 T0 W0 H2") << "halves to even";
    ShowWindowInfo = true;
    Assignment(true, false, std::nullopt);
    Teditorform* e = OpenLesson();
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->windowTitle().startsWith("Opdracht L")) << e->windowTitle().toStdString();
    EXPECT_TRUE(e->Timer1->isActive());
}

TEST_F(AssignmentWindow, AShortTextShortensTheWindowTheFirstTimeOnly)
{
    Assignment(true, false, std::nullopt);
    // Replaces the longer fixture text before the window opens. With less than 100 pixels of text
    // the window must come out below 140, far less than the 360 that Bounds asks for.
    CurrentAssignment->FirstText->Bytes = "{\\rtf1 Korte opdracht.}";
    FitEditorToText = true;
    TTopicWindow* w = Open();
    w->editorbutton->click();
    Teditorform* e = EditorOf(w);
    ASSERT_TRUE(e);
    const int textHeight = e->Richedit1->DocumentHeight();
    EXPECT_LT(textHeight, 100);
    EXPECT_EQ(e->height(), textHeight + 40);
    EXPECT_FALSE(FitEditorToText);
    // After the first fit the height belongs to the pupil: hiding and showing again with two
    // clicks must keep 300 and not fit the text once more.
    e->resize(e->width(), 300);
    w->editorbutton->click();
    w->editorbutton->click();
    EXPECT_EQ(e->height(), 300);
}

} // namespace
