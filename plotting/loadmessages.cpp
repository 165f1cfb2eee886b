/*
 * Turns the outcome of reading a topic document into at most one warning, sorts version numbers
 * into loadable, newer and damaged, and keeps the count behind TQuietGraphBody.
 */
#include "plotting/loadmessages.h"

#include "formula/dialogs.h"

namespace {
// A count rather than a flag: with two nested objects, destroying the inner one leaves 1, so
// Active() still holds.
int quietDepth = 0;
} // namespace

QString LoadMessage::CannotOpen(const QString& name)
{
    return QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(name);
}

TDocumentLoad VersionVerdict(int version, int own)
{
    // Tested first because such a version also exceeds `own`: with own 3, 1000 gives Newer and
    // 1001 Damaged.
    if (version > HighestPlausibleVersion)
        return TDocumentLoad::Damaged;
    return version > own ? TDocumentLoad::Newer : TDocumentLoad::Loaded;
}

void ShowLoadMessage(TDocumentLoad result, const QString& name)
{
    QString text;
    switch (result) {
    case TDocumentLoad::Loaded:
        return;
    case TDocumentLoad::CannotOpen:
        text = LoadMessage::CannotOpen(name);
        break;
    case TDocumentLoad::Newer:
        text = LoadMessage::Newer;
        break;
    case TDocumentLoad::Damaged:
        text = LoadMessage::Damaged;
        break;
    }
    ShowMessageDialog(text, QString(), mtWarning, {mbOK});
}

TQuietGraphBody::TQuietGraphBody() { ++quietDepth; }
TQuietGraphBody::~TQuietGraphBody() { --quietDepth; }
bool TQuietGraphBody::Active() { return quietDepth > 0; }
