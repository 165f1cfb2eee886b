// The overview command: its dialog's choices, the document with the sorted file list
// at its end, and a picture of the window that shows it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTextBlock>
#include <QTextCursor>

#include "launcher/overview.h"
#include "richtext/richdocument.h"
#include "richtext/richstorage.h"
#include "richtext/richviewer.h"
#include "richtext/stylesheet.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/pictures.h"

namespace {

// The texts of the blocks in document order, empty ones included, so a test can check positions as
// well as contents.
QStringList Paragraphs(const TRichDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// Saves the text the way a plan item stores its page, so the overview has to load it like a real
// one.
QByteArray Page(const QString& text)
{
    TRichDocument doc;
    QTextCursor(&doc).insertText(text);
    return SaveRichDocument(doc);
}

// The folder is declared before the plan because the plan's initialiser uses its path; the plan is
// also destroyed first.
struct TOverviewFixture {
    QTemporaryDir dir;
    std::unique_ptr<tstartplanning> plan = NewPlan(dir.path(), QStringLiteral("les.brv"));
    TOverviewFixture()
    {
        tstarter* top = AddItem(*plan->Root, QStringLiteral("Hoofdstuk 1"), pkGraphing);
        // The files are entered as zon, a and Boek and must come out as Boek, a, zon: capitals
        // sort before small letters.
        top->GraphingFile = QStringLiteral("zon.grf");
        top->GraphingIniFile = QStringLiteral("a.ini");
        top->Page = std::make_unique<tRVF>(tRVF{Page(QStringLiteral("Lees eerst de uitleg."))});
        top->HasPage = 1;
        // A nested item, so its title and file are found only if the overview also goes down into
        // children.
        AddItem(*top, QStringLiteral("Opgave 1"), pkExtraProgram)->ExtraProgramFile = QStringLiteral("Boek.pdf");
    }
};

TEST(Overview, ItemsThenTheSortedFilesInTextStyleOne)
{
    TOverviewFixture f;
    TRichStyleSheet sheet;
    // Switching the pages off removes the page text but leaves the titles and the file list.
    for (const bool pages : {true, false}) {
        TRichDocument doc;
        TOverviewOptions options;
        options.withPages = pages;
        BuildPlanOverview(*f.plan, options, doc, sheet);
        QStringList texts = Paragraphs(doc);
        // The list must be the very end of the document, with nothing after zon.grf.
        EXPECT_EQ(texts.mid(texts.size() - 3),
            (QStringList{QStringLiteral("Boek.pdf"), QStringLiteral("a.ini"), QStringLiteral("zon.grf")}));
        EXPECT_EQ(texts.contains(QStringLiteral("Lees eerst de uitleg.")), pages);
        EXPECT_TRUE(texts.contains(QStringLiteral("Opgave 1")));
        const QTextBlock last = doc.lastBlock();
        EXPECT_EQ(last.begin().fragment().charFormat().font().family(), sheet.TextFormat(1).font().family());
        EXPECT_EQ(last.begin().fragment().charFormat().foreground(), sheet.TextFormat(1).foreground());
    }
}

TEST(Overview, TheCommandTakesTheDialogsChoicesAndCancelShowsNothing)
{
    TOverviewFixture f;
    TPlanToolsHost host;
    int shown = 0;
    QStringList texts;
    // Stands in for the window. The command hands over a function that fills the document, and the
    // paragraphs are copied out because that document ends with this call.
    const TOverviewViewer viewer = [&](const TOverviewFill& fill) {
        ++shown;
        TRichStyleSheet sheet;
        TRichDocument doc;
        fill(doc, sheet);
        texts = Paragraphs(doc);
        // Declared after the document it points to, so it is destroyed before it.
        TRichViewer view;
        view.SetRichDocument(&doc);
        view.resize(640, 420);
        KeepPicture(view.grab(), QStringLiteral("overview.png"));
    };
    {
        // The inner block ends this cancelling handler before the accepting one is made.
        TToolDialogs cancel([](QDialog*) { return int(QDialog::Rejected); });
        RunOverviewCommand(*f.plan, host, viewer);
    }
    EXPECT_EQ(shown, 0);
    TToolDialogs ok([](QDialog* d) {
        auto* form = static_cast<Toverzichtform*>(d);
        EXPECT_TRUE(form->CheckBox1->isChecked());
        EXPECT_TRUE(form->CheckBox3->isChecked());
        EXPECT_FALSE(form->CheckBox4->isChecked());
        KeepPicture(form->grab(), QStringLiteral("overviewform.png"));
        // Switching this box off must remove the page text from the result, which shows that the
        // choice reaches the builder.
        form->CheckBox1->setChecked(false);
        return int(QDialog::Accepted);
    });
    RunOverviewCommand(*f.plan, host, viewer);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("Lees eerst de uitleg.")));
    // The first item's title opens the document, with no heading above it.
    EXPECT_EQ(texts.first(), QStringLiteral("Hoofdstuk 1"));
}

} // namespace
