#pragma once
// The page editor of the main window's authoring page: the tool bars, the ruler
// and the font boxes over the window's editor, bound to the shared editing
// actions, with the Dutch hints.
#include <QColor>
#include <QObject>

#include "richtext/stylesheet.h"

class QVBoxLayout;
class QWidget;
class TEditorBars;
class TRichEditor;
class TrvActionsResource;

class TPageEditor : public QObject {
    Q_OBJECT
public:
    // The bars and the ruler go into column above the editor.
    TPageEditor(TRichEditor* editor, QVBoxLayout* column, QWidget* parent);

    // Sets the editor up (once, at the first activation, after the actions
    // exist): the colour pickers' hooks and callers, the default colour of new
    // documents, the font actions' suffixes, an empty document, the font boxes.
    void rvfactiveren(TrvActionsResource& resource, const QColor& itemsColor);
    // A screen exactly 800 pixels wide has no room for sixteen of the buttons.
    void HideButtonsForScreenWidth(int screenWidth);
    TEditorBars* Bars() const { return m_bars; }
    // The page's style sheet: the six text styles and the paragraph styles
    // "Paragraph Style" and "Centered".
    TRichStyleSheet RVStyle1;

private:
    TRichEditor* m_editor;
    QVBoxLayout* m_column;
    QWidget* m_parent;
    TEditorBars* m_bars = nullptr;
};

// The two font actions' captions get their suffixes " (Standard)" and
// " (Advanced)", once, however many editors are set up.
void LocalizeEditorActions(TrvActionsResource& resource);
