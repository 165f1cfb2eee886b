#include "richtext/richeditor.h"

#include <QMimeData>

#include "formula/dialogs.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"

TRichEditor::TRichEditor(QWidget* parent)
    : TRichViewer(parent)
{
    SetEditing(true);
    SetLinksNeedControlKey(true);
    setAcceptDrops(true);
}

void TRichEditor::SetRichDocument(TRichDocument* doc)
{
    TRichViewer::SetRichDocument(doc);
    SetEditing(true);
    setUndoRedoEnabled(true);
}

void TRichEditor::ClearUndo()
{
    TRichDocument* doc = RichDocument();
    if (!doc)
        return;
    doc->clearUndoRedoStacks();
    doc->DropUnusedControls();
    doc->DropUnusedImages();
}

QMimeData* TRichEditor::createMimeDataFromSelection() const
{
    if (!RichDocument())
        return TRichViewer::createMimeDataFromSelection();
    QMimeData* data = MimeForSelection(*RichDocument(), textCursor());
    return data ? data : new QMimeData;
}

bool TRichEditor::canInsertFromMimeData(const QMimeData* source) const
{
    return source && !isReadOnly() && CanPasteMime(*source);
}

void TRichEditor::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly() || !RichDocument())
        return;
    QTextCursor cursor = textCursor();
    const TPasteResult result = PasteMime(*RichDocument(), cursor, *source);
    if (result == TPasteResult::Refused) {
        ShowMessageDialog(CannotInsertMessage, QString(), mtWarning, {mbOK});
        emit PasteRefused();
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}
