#pragma once
// The way of a topic that owns a document (differential equations, functions of
// two variables): while the document is not complete, the result window is shown
// behind the definition dialog; after OK a fresh result window opens modally.
// The document stays in its global for the next visit.
#include <functional>

class QDialog;
class TshoweditForm;

struct TDocumentTopicSteps {
    std::function<void()> ensureDocument;          // create the document when it is missing
    std::function<bool()> complete;                // the document has been defined
    std::function<TshoweditForm*()> resultWindow;  // a new result window, prepared
    std::function<QDialog*()> definitionDialog;    // a new definition dialog, prepared
    std::function<void()> beforeDialog;            // for example: keep a copy of the document
    std::function<void()> accepted;                // after OK, before the new result window
    std::function<void()> cancelled;               // after Cancel
    std::function<void()> afterwards;              // at the end, in every case
    // How the windows are run; tests answer them. Defaults: the modal shows.
    std::function<void(TshoweditForm*)> runWindow; // returns when the window has closed
    std::function<int(QDialog*)> runDialog;        // the dialog's result
};

void OpenDocumentTopic(const TDocumentTopicSteps& steps);
