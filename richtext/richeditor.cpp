/*
 * Makes an editable widget of the viewer. Copying, pasting and dropping go through the conversion
 * functions of the layer: a selection becomes MIME data there, and incoming data either changes
 * the document and moves the caret or ends in a message and PasteRefused. A watcher on the caret
 * keeps text typed behind a link out of that link. Both the constructor and SetRichDocument switch
 * editing on.
 */
#include "richtext/richeditor.h"

#include <QMimeData>

#include "formula/dialogs.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"

TRichEditor::TRichEditor(QWidget* parent)
    : TRichViewer(parent)
{
    SetEditing(true);
    SetLinksNeedControlKey(true);
    setAcceptDrops(true);
    // The typing format is worked out again whenever the caret moves, also by keys that
    // leave it where it was (End at the end): both signals are watched.
    const auto leaveLink = [this] {
        // The work is done on a copy of the cursor. The format is set only when it changed,
        // because setting it can raise currentCharFormatChanged and so call this function again.
        QTextCursor c = textCursor();
        const QTextCharFormat before = c.charFormat();
        RichEdit::LeaveLinkAtItsEnd(c);
        if (c.charFormat() != before)
            setCurrentCharFormat(c.charFormat());
    };
    connect(this, &QTextEdit::cursorPositionChanged, this, leaveLink);
    connect(this, &QTextEdit::currentCharFormatChanged, this, leaveLink);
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
    // Undo steps can bring deleted objects back, so the stacks go first and the unused objects
    // after them.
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
    // textCursor() returns a copy, so the caret moves only when it is set back below.
    QTextCursor cursor = textCursor();
    const TPasteResult result = PasteMime(*RichDocument(), cursor, *source);
    if (result == TPasteResult::Refused || result == TPasteResult::TooLarge) {
        ShowMessageDialog(result == TPasteResult::TooLarge ? TooLargeToInsertMessage : CannotInsertMessage, QString(),
            mtWarning, {mbOK});
        emit PasteRefused();
        return;
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}
