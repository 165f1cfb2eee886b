#pragma once
// The three tool bars, the font boxes and the ruler of a launcher editor, bound
// to the shared editing actions: the editor window and the main window's page
// editor both build theirs here.
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QComboBox;
class QFontComboBox;
class QToolBar;
class QToolButton;
class QWidget;
class TFontBoxes;
#include "richtext/richeditor.h"
class TRichRuler;
class TrvActionsResource;

struct TEditorBarsOptions {
    // The window's own file commands for the first three buttons (none: the shared actions).
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    // The page editor's decrease-indent button has a short hint only.
    bool shortIndentHint = false;
};

class TEditorBars : public QObject {
    Q_OBJECT
public:
    TEditorBars(TRichEditor* editor, TrvActionsResource& resource, QWidget* parent, const TEditorBarsOptions& options = {});

    QToolBar* ToolBar1; // "Main"
    QToolBar* ToolBar2; // "Formatting"
    QToolBar* ToolBar3; // "Formatting": the font boxes and character styles
    QComboBox* cmbFontSize;
    QFontComboBox* cmbFont;
    TRichRuler* RVRuler1;
    TFontBoxes* Fonts;

    TRichEditor* Editor() const { return m_editor; }
    // The button of an action (by its class name) or of an own file command.
    QToolButton* Button(const QString& className) const;
    QToolButton* Button(QAction* action) const;
    // The sixteen buttons a screen exactly 800 pixels wide has no room for: the six
    // cell borders, the eight row, column, merge and split buttons, strikeout and overline.
    QList<QToolButton*> NarrowScreenButtons() const;
    void HideButtonsForScreenWidth(int screenWidth);

    // The colour actions open their pickers beside this editor's buttons, which
    // stay pressed while a picker is shown.
    void HookColourPickers();
    // The tool hints of the bars, set on the shared actions.
    void SetHints();
    // The style buttons and the alignment group follow the caret.
    void UpdateStyleButtons();

private:
    struct TButton {
        QString className;
        QToolButton* button;
        QAction* holder; // the bar's entry of the button
    };
    std::vector<TButton> m_buttons;
    QPointer<TRichEditor> m_editor;
    TrvActionsResource& m_resource;
    TEditorBarsOptions m_options;
};

// The page editor's and the editor window's hints: "short|long" per action.
struct TToolHint {
    const char* className;
    const char* hint;
};
extern const TToolHint EditorToolHints[];
extern const int EditorToolHintCount;
