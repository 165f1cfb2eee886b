// The author's tools reached from the main window's menus and button.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "formula/dialogs.h"
#include "launcher/overview.h"
#include "launcher/richviewform.h"
#include "launcher/starterform.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"
#include "tests/launcher/plantools_fixture.h"
#include "tests/support/pictures.h"

namespace {

// Fires the tool commands of the main window through their menu actions and one button, and judges
// each by the messages and tool dialogs it brings up. A TGuideScope comes first, then the form,
// and the commands work on the global CurrentPlan. TDialogScript and TToolDialogs stand in for the
// user: they record what opens and settle it, so they have to exist before an action is triggered.
TEST(PlanToolsMenu, EveryEntryRunsItsCommandOnTheShownPlan)
{
    TGuideScope guide;
    TstarterForm form;
    ASSERT_TRUE(CurrentPlan);
    const QString none = QStringLiteral("Geen fouten gevonden");
    const QString unsaved = QStringLiteral("Bewaar het bestand eerst op schijf");
    const QString noUpdate = QStringLiteral("No update yet available from the website. Please try later");
    const struct {
        QAction* action;
        QStringList messages;
        int toolDialogs;
    } cases[] = {
        {form.TestFilesAction, {none}, 0},
        {form.PlayerTestAction, {none}, 0},
        {form.RelativePathsAction, {unsaved}, 0},
        {form.AdaptPathsAction, {}, 1},
        {form.ReadOnlyAction, {QStringLiteral("Klaar")}, 0},
        {form.NotReadOnlyAction, {QStringLiteral("Klaar")}, 0},
        {form.ZipAction,
            {QStringLiteral("De paden van de bestanden worden relatief gemaakt\ren kavendo wordt op schijf bewaard. "
                            "Doorgaan?")},
            0},
        {form.OverviewAction, {}, 1},
        {form.PlayerOverviewAction, {}, 1},
        {form.UpdateAction, {noUpdate}, 0},
        {form.PlayerUpdateAction, {noUpdate}, 0},
        {form.ShortcutAction, {unsaved}, 0},
        {form.PlayerShortcutAction, {unsaved}, 0},
        {form.UpdateAddressAction, {QStringLiteral("www adres (Bijv: http://www.voorbeeld.nl/update)")}, 0},
    };
    for (const auto& c : cases) {
        // Both recorders are made anew for each row, so a row is judged by its own messages and
        // dialogs alone. The form and the plan are shared by the rows, so whatever one command
        // leaves behind is there for the next.
        TDialogScript dialogs;
        dialogs.answer(mrCancel); // the zip command's question
        TToolDialogs tools;
        c.action->trigger();
        EXPECT_EQ(dialogs.messages(), c.messages) << c.action->text().toStdString();
        EXPECT_EQ(tools.count, c.toolDialogs) << c.action->text().toStdString();
    }
    TDialogScript dialogs;
    form.TestFilesButton->click();
    EXPECT_EQ(dialogs.messages(), QStringList{none});
    EXPECT_FALSE(CurrentPlan->Modified);
}

TEST(PlanToolsMenu, TheOverviewShowsInTheEditorWindow)
{
    TGuideScope guide;
    TstarterForm form;
    // qDeleteAll frees the items but leaves their pointers in the list, so clear has to follow
    // before anything walks it.
    qDeleteAll(CurrentPlan->Root->Children);
    CurrentPlan->Root->Children.clear();
    AddItem(*CurrentPlan->Root, QStringLiteral("Hoofdstuk 1"), pkGraphing)->GraphingFile = QStringLiteral("zon.grf");
    AddItem(*CurrentPlan->Root, QStringLiteral("Hoofdstuk 2"), pkNone);
    QString text;
    // Accepting the Toverzichtform lets the command go on to the editor window, which makes the
    // count 2. The text is copied while that window is open, because the checks run after trigger
    // has returned.
    TToolDialogs tools([&](QDialog* d) {
        if (qobject_cast<Trichviewform*>(d)) {
            auto* window = static_cast<Trichviewform*>(d);
            EXPECT_EQ(window->windowTitle(), "Overzicht - RVF texteditor");
            text = window->Document()->toPlainText();
            window->resize(800, 600);
            KeepPicture(window->grab(), QStringLiteral("overviewwindow.png"));
            return int(QDialog::Rejected);
        }
        return int(dynamic_cast<Toverzichtform*>(d) ? QDialog::Accepted : QDialog::Rejected);
    });
    form.OverviewAction->trigger();
    EXPECT_EQ(tools.count, 2);
    EXPECT_EQ(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("Hoofdstuk 1"), QStringLiteral("Hoofdstuk 2"), QStringLiteral("zon.grf")}));
}

} // namespace
