#pragma once
// The messages every topic document shows when it cannot be read, one set for all of
// them, so that a pupil sees the same words whichever document failed. A topic
// document holds a graph body: while it reads that body the body's own warnings are
// off (TQuietGraphBody), and the topic document shows exactly one message itself.
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

#include "plotting/functielijst.h"

namespace LoadMessage {
// "Het bestand <naam> kan niet worden gelezen."
QString CannotOpen(const QString& name);
// The graph document's texts serve unchanged for a newer file.
inline const QString& Newer = GraphFileMessage::Newer;
inline const QString Damaged = QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.");
} // namespace LoadMessage

// How reading a topic document ended.
enum class TDocumentLoad {
    Loaded,
    CannotOpen, // the file is missing or cannot be opened
    Newer,      // written by a newer version: refused
    Damaged,    // truncated or impossible contents: nothing taken
};

// Versions count up one at a time from a program's own: a version field far beyond
// it (the first bytes of a text file or a picture given a document's name) marks a file
// that is damaged, not one made by a later version.
inline constexpr int HighestPlausibleVersion = 1000;

// Newer for a version above `own` up to HighestPlausibleVersion, Damaged above that,
// Loaded for the rest (the reader decides about the versions it knows).
TDocumentLoad VersionVerdict(int version, int own);

// The one warning of a failed load (nothing for Loaded); `name` is the file as the
// user chose it.
void ShowLoadMessage(TDocumentLoad result, const QString& name);

// While one lives, tfunctielijst::LoadFromStream shows no warning. Nests.
class TQuietGraphBody {
public:
    TQuietGraphBody();
    ~TQuietGraphBody();
    TQuietGraphBody(const TQuietGraphBody&) = delete;
    TQuietGraphBody& operator=(const TQuietGraphBody&) = delete;

    static bool Active();
};

// Reads a topic document from a file through its CreateFromBytes, names it after the
// file and shows the one message of a failed load.
template <class Document>
std::unique_ptr<Document> LoadDocumentFile(const QString& path, TDocumentLoad* result)
{
    QFile file(path);
    TDocumentLoad outcome = TDocumentLoad::CannotOpen;
    std::unique_ptr<Document> doc;
    if (file.open(QIODevice::ReadOnly)) {
        doc = Document::CreateFromBytes(file.readAll(), &outcome);
        if (doc) {
            doc->FilePath = path;
            doc->FileName = QFileInfo(path).fileName();
        }
    }
    ShowLoadMessage(outcome, QFileInfo(path).fileName());
    if (result)
        *result = outcome;
    return doc;
}
