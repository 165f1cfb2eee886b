/*
 * Runs one visit to a topic as a fixed sequence of callbacks: ensure the document, then either
 * show its result directly or ask for its definition first. Apart from the two window factories
 * each step may be left empty, and a factory may return null, in which case that window is
 * skipped.
 */
#include "shell/documenttopic.h"

#include <memory>

#include <QDialog>

#include "shell/showedit.h"

namespace {
void Call(const std::function<void()>& step)
{
    if (step)
        step();
}

void RunWindow(const TDocumentTopicSteps& steps, TshoweditForm* window)
{
    if (steps.runWindow)
        steps.runWindow(window);
    else
        window->ShowModal(false);
}
} // namespace

void OpenDocumentTopic(const TDocumentTopicSteps& steps)
{
    // Nothing runs without both factories, not even afterwards.
    if (!steps.resultWindow || !steps.definitionDialog)
        return;
    Call(steps.ensureDocument);
    if (steps.complete && steps.complete()) {
        std::unique_ptr<TshoweditForm> window(steps.resultWindow());
        if (window)
            RunWindow(steps, window.get());
        Call(steps.afterwards);
        return;
    }
    bool ok = false;
    {
        std::unique_ptr<TshoweditForm> behind(steps.resultWindow());
        if (behind) {
            behind->setWindowState(Qt::WindowMaximized);
            behind->show();
        }
        Call(steps.beforeDialog);
        std::unique_ptr<QDialog> dialog(steps.definitionDialog());
        if (dialog)
            ok = (steps.runDialog ? steps.runDialog(dialog.get()) : dialog->exec()) == QDialog::Accepted;
        // The dialog goes before the window behind it, and both are gone before accepted or
        // cancelled runs.
        dialog.reset();
        if (behind)
            behind->close();
    }
    if (ok) {
        Call(steps.accepted);
        std::unique_ptr<TshoweditForm> window(steps.resultWindow());
        if (window)
            RunWindow(steps, window.get());
    } else {
        Call(steps.cancelled);
    }
    Call(steps.afterwards);
}
