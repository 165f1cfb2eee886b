/*
 * Wires the main window's actions and its test button to the tool commands, which run on the plan
 * that is current when the user triggers them. One binding object per window holds what the
 * commands share: the hooks back into the window and the dialog kept between runs. The handlers
 * read CurrentPlan as they run, not at connect time, so replacing the plan needs no new wiring.
 * ConnectPlanTools is meant to run once per window, since a second call would connect every
 * handler twice.
 */
#include "launcher/plantoolsmenu.h"

#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTreeView>

#include "launcher/checkresults.h"
#include "launcher/overview.h"
#include "launcher/plantools.h"
#include "launcher/richviewform.h"
#include "launcher/shortcut.h"
#include "launcher/starterform.h"
#include "launcher/zipform.h"
#include "launcher/zipupdate.h"
#include "richtext/richdocument.h"

namespace {

// What the tools keep between commands: their hooks and the "Relatieve paden" dialog.
class TPlanToolsBinding : public QObject {
public:
    // Being a child of the form, the binding lives as long as the window, so the handlers can hold
    // a plain pointer to it.
    explicit TPlanToolsBinding(TstarterForm& form) : QObject(&form), form_(form)
    {
        host.parent = &form;
        host.storeEditedItem = [this] { form_.afsluitenstarter(); };
        host.showSelectedItem = [this] { form_.toonstarter(); };
        host.savePlan = [this] { return form_.BewaarClick(); };
        hooks.keepOrSaveModified = [this] { return form_.ConfirmDropPlan(); };
        hooks.replacePlan = [this](std::unique_ptr<tstartplanning> plan) { form_.ShowUpdatedPlan(std::move(plan)); };
    }

    TPlanToolsHost host;
    TUpdateHooks hooks;
    std::unique_ptr<TForm6> relative;

private:
    TstarterForm& form_;
};

} // namespace

void ConnectPlanTools(TstarterForm& form)
{
    auto* b = new TPlanToolsBinding(form);
    // The form is the context object of each connection, so Qt drops the handlers when the window
    // goes.
    const auto on = [&form](QAction* action, auto run) { QObject::connect(action, &QAction::triggered, &form, run); };
    const auto test = [b] { RunPlanTest(*CurrentPlan, TPlanTestCaller::Command, b->host); };
    QObject::connect(form.TestFilesButton, &QPushButton::clicked, &form, test);
    on(form.TestFilesAction, test);
    on(form.PlayerTestAction, test);
    on(form.RelativePathsAction, [b, &form] {
        // Made at first use and then reused, which is how its check boxes keep their state.
        if (!b->relative)
            b->relative = std::make_unique<TForm6>(&form);
        RunRelativePaths(*CurrentPlan, *b->relative, b->host);
    });
    on(form.AdaptPathsAction, [b] { RunAdaptPaths(*CurrentPlan, b->host); });
    on(form.ReadOnlyAction, [b] {
        // RunSetReadOnly gets no host, so the edited fields must go into their item here, before
        // the walk reads its file names.
        b->host.storeEditedItem();
        RunSetReadOnly(*CurrentPlan, true);
    });
    on(form.NotReadOnlyAction, [b] {
        b->host.storeEditedItem();
        RunSetReadOnly(*CurrentPlan, false);
    });
    on(form.ZipAction, [b] { RunZipCommand(*CurrentPlan, b->host); });
    // The overview shows in the rich-text editor window, written with its style sheet.
    const TOverviewViewer editorWindow = [&form](const TOverviewFill& fill) {
        // The window lives on the stack: it is filled first, shown modally, and gone when the
        // dialog runner returns.
        Trichviewform window(&form, {});
        window.SetDocumentName(QStringLiteral("Overzicht"));
        fill(*window.Document(), window.RVStyle1);
        RunToolDialog(&window);
    };
    // The viewer is captured by value because the local one ends with this function, long before
    // an action fires.
    for (QAction* a : {form.OverviewAction, form.PlayerOverviewAction})
        on(a, [b, editorWindow] { RunOverviewCommand(*CurrentPlan, b->host, editorWindow); });
    for (QAction* a : {form.UpdateAction, form.PlayerUpdateAction})
        on(a, [b] { RunPlanUpdate(*CurrentPlan, b->host, b->hooks); });
    on(form.UpdateAddressAction, [&form] { RunUpdateAddress(*CurrentPlan, form.UpdateAddressAction->text()); });
    for (QAction* a : {form.ShortcutAction, form.PlayerShortcutAction})
        on(a, [b] {
            b->host.storeEditedItem();
            RunMakeShortcut(*CurrentPlan, QCoreApplication::applicationFilePath(), TDesktopFolders::FromEnvironment());
        });
}
