// The graph window and the graph document join the shell here: the window opens for
// its topic code, ".grf" files (and ".grp", ".grx") named at start-up load into the
// current document, and the shell's seam reaches that document. Whatever replaces
// the document first drops the window's references into it.
#include "graphwindow/registration.h"

#include "graphwindow/graphglobals.h"
#include "graphwindow/listwindow.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/valuetables.h"
#include "plotting/functielijst.h"
#include "shell/analysistopic.h"
#include "shell/programstate.h"
#include "shell/registry.h"

namespace {

void LoadGraphDocument(const QString& name, bool isUrl)
{
    ForgetGraphDocumentReferences();
    LoadCurrentGraphDocument(name, isUrl);
}

} // namespace

void RegisterGraphWindow()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTopicWindow(tcGraphs, [](TTopicCode) { OpenGraphWindow(); });
    RegisterListWindow();
    RegisterValueTables();
    RegisterGraphWindowDialogs();
    for (const char* extension : {".grf", ".grp", ".grx"}) {
        const QString ext = QString::fromLatin1(extension);
        if (FindDocumentKind(ext))
            continue;
        TDocumentKind kind;
        kind.acceptsUrl = true;
        kind.loadsMissing = false;
        kind.load = LoadGraphDocument;
        RegisterDocumentKind(ext, std::move(kind));
    }
    // The analysis topics take the active formula as their working formula.
    if (!ActiveGraphFunctionSeam())
        ActiveGraphFunctionSeam() = [] { return ActiveFunction; };
    TGraphDocumentSeam& seam = GraphDocumentSeam();
    if (!seam.exists)
        seam.exists = [] { return CurrentGraphDocument != nullptr; };
    if (!seam.load)
        seam.load = LoadGraphDocument;
    if (!seam.makeNew)
        seam.makeNew = [](bool axisNames) {
            ForgetGraphDocumentReferences();
            MakeNewCurrentGraphDocument(axisNames);
        };
}

namespace {
const bool registered = (RegisterGraphWindow(), true);
} // namespace
