#pragma once
// The launcher's one set of rich-text editing actions, shared by the page editor
// of the main window and the editor window: made once at start-up and kept. It
// owns the action list with the Dutch captions, categories and shortcuts, the
// printer settings of both editors, and the dialogs the actions open.
#include <functional>
#include <memory>

#include <QColor>
#include <QObject>
#include <QString>

#include "launcher/editordialogs.h"
#include "richtext/richactions.h"

class QPrinter;
#include "richtext/richeditor.h"

// Asking for a file name to open or save; tests replace the chooser.
struct TEditorFileRequest {
    bool save = false;
    QString caption;
    QStringList filters;       // "Name (*.ext)", in order
    int filterIndex = 0;       // the filter offered first, from 0
    QString fileName;          // the name the dialog starts with
    QString defaultSuffix;     // without the dot
};
struct TEditorFileReply {
    QString fileName; // empty: cancelled
    int filterIndex = 0;
};
extern std::function<TEditorFileReply(const TEditorFileRequest&)> EditorFileChooser;
TEditorFileReply ChooseEditorFile(const TEditorFileRequest& request);

// The extended font action: the dialog of every font field, or, without it, only
// a name or only a size (the font boxes).
class TrvActionFontEx : public TRichAction {
    Q_OBJECT
public:
    explicit TrvActionFontEx(QObject* parent = nullptr);
    void ExecuteOn(TRichEditor& editor) override;
    void ApplyFontName(TRichEditor& editor, const QString& family);
    void ApplyFontSize(TRichEditor& editor, qreal points);
};

class TrvActionsResource : public QObject {
    Q_OBJECT
public:
    explicit TrvActionsResource(QObject* parent = nullptr);
    ~TrvActionsResource() override;

    // The program's one module: made by the main at start-up (second, after the
    // main window), or on first use.
    static TrvActionsResource& Instance();
    static void SetInstance(TrvActionsResource* resource);

    TRichActionList& ActionList1() { return m_list; }
    TRichAction* Action(const QString& className) const { return m_list.Find(className); }
    template <class T>
    T* ActionAs(const QString& className) const { return m_list.FindAs<T>(className); }
    // The category an action is kept under ("RVE File", "RVE Edit", ...).
    QString Category(const QString& className) const;

    // The background colour new documents get (the plan's page colour).
    QColor DefaultColor;
    // The control panel's defaults.
    inline static const QString DialogFontName = QStringLiteral("Tahoma");
    inline static const QString RvfFilter = QStringLiteral("RichView Files (*.rvf)|*.rvf");
    inline static const QString DefaultExt = QStringLiteral("rvf");
    inline static const QString DefaultFileName = QStringLiteral("Untitled.rvf");

    // The printer of the editors (20 mm margins on each side).
    QPrinter& Printer();
    // The title print jobs get (the document's file name without folder).
    void SetPrintTitle(const QString& title);
    QString PrintTitle() const { return m_printTitle; }
    // Prints the editor's document; with the dialog first when asked. False when
    // cancelled or when nothing could be printed.
    bool PrintDocument(TRichEditor& editor, bool withDialog);
    // The print preview of the editor's document (through RunEditorDialog).
    void PreviewDocument(TRichEditor& editor);

    // Empties the editor: a new document in the default colour, not modified.
    void NewDocument(TRichEditor& editor);
    // Loads a file (the layer's own form or RTF) into the editor; false with a
    // message when it cannot be read, and the editor keeps its document.
    bool LoadFile(TRichEditor& editor, const QString& fileName);
    // Asks to save a modified document; false when the user cancels or saving
    // failed.
    bool CanCloseDocument(TRichEditor& editor);

    // The find dialog's last values (find next goes on with them).
    TFindValues LastFind;

private:
    void AddOwnActions();
    void ApplyTable();
    TRichActionList m_list;
    // Where a print into a file is proposed to go: beside the document, a name no file has.
    static QString PdfProposal(const TRichEditor& editor);
    std::unique_ptr<QPrinter> m_printer;
    QString m_printTitle;
    std::map<QString, QString> m_categories;
};

// The launcher's rich-text documents may hold edit boxes: registers their class.
void RegisterLauncherControlClasses();
