/*
 * Keeps the topic documents in global owning pointers, registers which extension fills which
 * pointer, and can free them all in one call. A registered loader writes straight into its global,
 * so a topic later finds either the document there or a null pointer. The exercise list alone has
 * a fallback file, tried just before its window opens.
 */
#include "shell/documents.h"

#include <QDir>
#include <QFileInfo>

#include "plotting/topicdocs.h"
#include "plotting/zoeklijst.h"
#include "shell/programstate.h"
#include "shell/registry.h"

std::unique_ptr<tzoeklijst> ExerciseList;
std::unique_ptr<tdvobject> CurrentDiffEqDocument;
std::unique_ptr<tsecdvobject> CurrentSecondOrderDocument;
std::unique_ptr<tlindvobject> CurrentDiffEqSystemDocument;
std::unique_ptr<txyobject> CurrentTwoVariableDocument;

namespace {
// A document named at start replaces what was there; a file that cannot be read
// gives the document's defaults.
template <typename T>
TDocumentKind KindOf(std::unique_ptr<T>& document)
{
    // The lambda keeps a reference to the pointer, so KindOf may only be given one that outlives
    // the registration, such as these globals.
    return {true, false, [&document](const QString& name, bool isUrl) {
                document = isUrl ? T::CreateFromURL(name) : T::CreateFromFile(name);
            }};
}
} // namespace

void RegisterProgramDocumentKinds()
{
    RegisterDocumentKind(QStringLiteral(".src"), KindOf(ExerciseList));
    RegisterDocumentKind(QStringLiteral(".dvg"), KindOf(CurrentDiffEqDocument));
    RegisterDocumentKind(QStringLiteral(".2de"), KindOf(CurrentSecondOrderDocument));
    RegisterDocumentKind(QStringLiteral(".sde"), KindOf(CurrentDiffEqSystemDocument));
    RegisterDocumentKind(QStringLiteral(".xy"), KindOf(CurrentTwoVariableDocument));
}

void ReleaseProgramDocuments()
{
    ExerciseList.reset();
    CurrentDiffEqDocument.reset();
    CurrentSecondOrderDocument.reset();
    CurrentDiffEqSystemDocument.reset();
    CurrentTwoVariableDocument.reset();
}

void PrepareExerciseList(const QString& programFolder)
{
    if (!ExerciseList || ExerciseList->aantalfuncties() == 0) {
        const QString name = QStringLiteral("formule.src");
        QString found;
        if (QFileInfo(name).isFile())
            found = name;
        else if (QFileInfo(QDir(programFolder).filePath(name)).isFile())
            found = QDir(programFolder).filePath(name);
        if (!found.isEmpty()) {
            ExerciseListFileName = found;
            ExerciseList = tzoeklijst::CreateFromFile(found);
        }
    }
    // Applies to a list from the start arguments too, not just to one read above.
    if (ExerciseList && ExerciseList->Count() == 0)
        ExerciseList.reset();
}
