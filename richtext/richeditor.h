#pragma once
// The rich-text editor: the viewer in editing mode with undo, and clipboard and
// drag and drop in the layer's forms (richclipboard.h). Every operation of
// richedit.h run through EditCursor is one undo step. A picture or control that
// is deleted stays with the document while undo may bring it back; ClearUndo
// lets them go.
#include "richtext/richviewer.h"

class TRichEditor : public TRichViewer {
    Q_OBJECT
public:
    explicit TRichEditor(QWidget* parent = nullptr);

    void SetRichDocument(TRichDocument* doc);
    // Empties undo and redo, and drops the pictures and controls no text shows.
    void ClearUndo();

signals:
    // Data that cannot be shown was pasted or dropped (the message has been shown).
    void PasteRefused();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
