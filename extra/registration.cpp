#include "extra/registration.h"

#include "extra/recurobject.h"
#include "shell/registry.h"

void RegisterSequenceDocumentKind()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TDocumentKind kind;
    // The command line names a ".disc" file by its path only.
    kind.acceptsUrl = false;
    kind.loadsMissing = false;
    kind.load = [](const QString& name, bool) {
        // A file that cannot be read keeps what was there (unset at start-up).
        if (auto doc = trecurobject::CreateFromFile(name))
            CurrentSequenceDocument = std::move(doc);
    };
    RegisterDocumentKind(QStringLiteral(".disc"), std::move(kind));
}

namespace {
const bool registered = (RegisterSequenceDocumentKind(), true);
} // namespace
