#pragma once
// Clipboard and drag-and-drop data of the rich-text editors. A selection is
// offered in the layer's own form (everything kept: question values and hints,
// pictures, controls), as RTF (rtfwriter.h; no question values) and as text.
// Pasting and dropping take, in this order, the own form, RTF, URLs (a picture
// file as a picture, an own-form or RTF file as its document, anything else on
// the web as a link), pictures and text. Data that cannot be shown (metafiles,
// other files) is refused and nothing changes.
#include <memory>

#include <QString>

class QMimeData;
class QTextCursor;
class QTextDocumentFragment;
class TRichDocument;

inline constexpr char RichMimeType[] = "application/x-plotmira-richtext";
inline const QString CannotInsertMessage = QStringLiteral("Dit soort gegevens kan niet worden ingevoegd.");
// A paste or insert beyond what a document may hold (TPasteResult::TooLarge).
inline const QString TooLargeToInsertMessage = QStringLiteral(
    "Dit is te veel om in te voegen: een document kan niet meer dan 128 MB bewaren, en een keer plakken of "
    "inlezen brengt hoogstens 50000 alinea's.");

// The selection as a document of its own, with its pictures and copies of its controls.
std::unique_ptr<TRichDocument> SelectionDocument(const TRichDocument& doc, const QTextCursor& cursor);
// The clipboard form of the selection (null without a selection).
QMimeData* MimeForSelection(const TRichDocument& doc, const QTextCursor& cursor);

enum class TPasteResult {
    Inserted,
    Nothing,  // nothing to insert (no data)
    Refused,  // a kind of data that cannot be shown: CannotInsertMessage
    TooLarge, // more than a document may hold: TooLargeToInsertMessage; nothing changed
};
bool CanPasteMime(const QMimeData& data);
// Replaces the selection with the data, in one undo step.
TPasteResult PasteMime(TRichDocument& doc, QTextCursor& cursor, const QMimeData& data);
// A document file's bytes (own form or RTF), or a picture file's.
TPasteResult InsertFileBytes(TRichDocument& doc, QTextCursor& cursor, const QByteArray& bytes);
// The whole of source at the cursor of target: pictures are added under names of
// target (renamed where a name is taken by another picture), controls copied.
void InsertDocument(TRichDocument& target, QTextCursor& cursor, const TRichDocument& source);
