/*
 * Runs the flow that opens a document topic with fake steps in place of real windows and dialogs.
 * The steps share the fixture's document, its copy and an event log, so a test sees both what was
 * opened and what happened to the data. An undefined document leads to the dialog first, and a
 * defined one goes straight to the result window.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDialog>

#include "shell/documenttopic.h"
#include "shell/showedit.h"

namespace {

struct TFakeDocument {
    bool defined = false;
    QString formula = "start";
};

// A topic like the first-order equations: a copy is taken before the dialog and
// restores the document on Cancel.
class DocumentTopic : public ::testing::Test {
protected:
    TDocumentTopicSteps Steps()
    {
        TDocumentTopicSteps steps;
        // Creates the document only when there is none, so a second visit meets the state the
        // first one left.
        steps.ensureDocument = [this] {
            if (!document)
                document = std::make_unique<TFakeDocument>();
        };
        steps.complete = [this] { return document->defined; };
        steps.resultWindow = [this] {
            auto* window = new TshoweditForm;
            ++windows;
            return window;
        };
        steps.definitionDialog = [this] { return new QDialog; };
        steps.beforeDialog = [this] { copy = std::make_unique<TFakeDocument>(*document); };
        // Moving the copy back discards the dialog's edits and leaves the copy empty.
        steps.cancelled = [this] { document = std::move(copy); };
        steps.accepted = [this] { copy.reset(); };
        steps.runWindow = [this](TshoweditForm*) { events << "window"; };
        steps.runDialog = [this](QDialog*) {
            events << "dialog";
            document->formula = "bewerkt"; // the dialog edits the document itself
            // Only an accepted dialog defines the document, and that is what the complete step
            // reports on the next visit.
            document->defined = answer == QDialog::Accepted;
            return answer;
        };
        return steps;
    }
    std::unique_ptr<TFakeDocument> document, copy;
    QStringList events;
    int windows = 0;
    int answer = QDialog::Rejected;
};

TEST_F(DocumentTopic, CancelKeepsTheDocumentAndAsksAgainNextTime)
{
    OpenDocumentTopic(Steps());
    EXPECT_EQ(events, QStringList{"dialog"});
    EXPECT_EQ(windows, 1) << "only the window behind the dialog";
    ASSERT_TRUE(document);
    EXPECT_EQ(document->formula, "start");
    EXPECT_FALSE(document->defined);

    events.clear();
    OpenDocumentTopic(Steps());
    EXPECT_EQ(events, QStringList{"dialog"});
}

TEST_F(DocumentTopic, OkOpensAFreshResultWindowAndLaterVisitsGoStraightThere)
{
    answer = QDialog::Accepted;
    OpenDocumentTopic(Steps());
    EXPECT_EQ(events, (QStringList{"dialog", "window"}));
    // One window stood behind the dialog and one was made after OK, which gives 2; the next visit
    // adds a third.
    EXPECT_EQ(windows, 2);
    EXPECT_EQ(document->formula, "bewerkt");
    EXPECT_FALSE(copy);

    events.clear();
    OpenDocumentTopic(Steps());
    EXPECT_EQ(events, QStringList{"window"});
    EXPECT_EQ(windows, 3);
}

} // namespace
