/*
 * Opens topic windows one after another and checks that showing, hiding and moving the assignment
 * editor carries over from one window to the next. The fixture answers the assignment seam from
 * its own members, which outlive the windows, so what one window stores there is what the next one
 * reads. A last test checks the about box's texts and that pressing its button frees it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "shell/aboutbox.h"
#include "shell/programstate.h"
#include "shell/showedit.h"

namespace {

// A topic window as the later layers make them: a button that the window's
// prepare step hands to the base form.
class TTopicWindow : public TshoweditForm {
public:
    TTopicWindow()
    {
        editorbutton = new QToolButton(this);
        prepareform();
    }
    void prepareform() { SetEditorButton(editorbutton); }
    QToolButton* editorbutton;
};

class TopicWindowBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The entries are, in order: is there an assignment, read and write the shown flag, read
        // and write the edges, make the editor, and one left empty. They capture the fixture, so
        // TearDown has to clear the seam before the members go.
        AssignmentSeam() = {[this] { return present; }, [this] { return shown; }, [this](bool s) { shown = s; },
            [this] { return bounds; }, [this](const TEdgeRect& r) { bounds = r; },
            [this](TshoweditForm* owner) {
                ++created;
                // The form owns the label, and Qt::Tool makes it a window of its own, so its
                // geometry is in screen coordinates and can be compared with the stored edges.
                auto* editor = new QLabel(QStringLiteral("opdracht"), owner, Qt::Tool);
                editor->setObjectName("editor");
                return editor;
            },
            {}};
    }
    void TearDown() override { AssignmentSeam() = {}; }
    std::unique_ptr<TTopicWindow> Open()
    {
        auto window = std::make_unique<TTopicWindow>();
        window->setWindowState(Qt::WindowNoState);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    bool present = true, shown = false;
    // Edges, not a size: 500 to 800 by 100 to 400 is the 300 by 300 window expected later.
    TEdgeRect bounds{500, 100, 800, 400};
    int created = 0;
};

TEST_F(TopicWindowBase, WithoutAssignmentTheButtonIsHidden)
{
    present = false;
    auto window = Open();
    EXPECT_FALSE(window->editorbutton->isVisible());
    // click() needs an enabled button, not a visible one, so hiding alone would not stop an editor
    // from appearing.
    window->editorbutton->click();
    EXPECT_EQ(window->Editor, nullptr);
}

TEST_F(TopicWindowBase, ButtonShowsTheAssignmentWhereItWasLeft)
{
    auto window = Open();
    EXPECT_TRUE(window->editorbutton->isVisible());
    EXPECT_EQ(window->Editor, nullptr) << "no editor until the pupil asks for it";
    window->editorbutton->click();
    ASSERT_NE(window->Editor, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window->Editor->isVisible());
    EXPECT_EQ(window->Editor->geometry(), QRect(500, 100, 300, 300));
    bounds = {40, 50, 240, 350}; // the pupil moved it
    window->close();
    EXPECT_EQ(window->Editor, nullptr);
    EXPECT_TRUE(shown) << "the next topic window shows it again";

    auto next = Open();
    ASSERT_NE(next->Editor, nullptr);
    EXPECT_TRUE(next->editorbutton->isChecked());
    EXPECT_EQ(next->Editor->geometry(), QRect(40, 50, 200, 300));

    next->editorbutton->click(); // hide it
    EXPECT_FALSE(shown);
    EXPECT_FALSE(next->Editor->isVisible());
    next->close();
    auto third = Open();
    EXPECT_EQ(third->Editor, nullptr) << "hidden before closing: the next window starts without it";
    EXPECT_EQ(created, 2);
}

TEST_F(TopicWindowBase, MinimisingClosesTheAssignmentButKeepsTheChoice)
{
    shown = true;
    auto window = Open();
    ASSERT_NE(window->Editor, nullptr);
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(window->Editor, nullptr);
    EXPECT_FALSE(window->editorbutton->isChecked());
    EXPECT_TRUE(shown);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(window->Editor, nullptr) << "restoring does not reopen it";
}

TEST(AboutBox, TextsAndItFreesItself)
{
    QPointer<TAboutBox> box = new TAboutBox;
    EXPECT_EQ(box->windowTitle(), "Info");
    EXPECT_EQ(box->ProductName->text(), "Plotmira voor Windows");
    EXPECT_EQ(box->Version->text(), "Versie 4");
    EXPECT_EQ(box->OKButton->text(), "&Sluiten");
    EXPECT_NE(box->findChild<QLabel*>(), nullptr);
    bool resolution = false;
    for (QLabel* label : box->findChildren<QLabel*>())
        resolution = resolution || label->text() == "  Resolutie 1024 * 768 ";
    EXPECT_TRUE(resolution);
    box->show();
    box->OKButton->click();
    // No event loop runs here, so the deferred delete has to be delivered by hand before the
    // QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
}

} // namespace
