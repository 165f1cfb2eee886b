#pragma once
// The rich-text editor window: menus, three tool bars, the ruler and the editor,
// with its own file commands. It writes the layer's own form (".rvf") or RTF.
// The plan overview fills its editor and shows it; the on-top text command keeps
// one for later use.
#include <QDialog>
#include <QStringList>

#include "richtext/stylesheet.h"

class QAction;
class QMenu;
class QMenuBar;
class TEditorBars;
class TRichDocument;
class TRichEditor;
class TrvActionsResource;

class Trichviewform : public QDialog {
    Q_OBJECT
public:
    // arguments: the program's arguments without the program (the first may name a ".rvf" file).
    explicit Trichviewform(QWidget* parent = nullptr, const QStringList& arguments = DefaultArguments());
    ~Trichviewform() override;
    static QStringList DefaultArguments();

    TRichEditor* editor;
    TRichDocument* Document() const { return m_doc; }
    TEditorBars* Bars() const { return m_bars; }
    QMenuBar* MainMenu1;
    TRichStyleSheet RVStyle1;
    static TRichStyleSheet EditorStyleSheet();

    QString FileName() const { return m_fileName; }
    // The save dialog's filter: 0 the own form, 1 RTF.
    int SaveFilterIndex() const { return m_filterIndex; }

    // The file commands; each answers whether it went through.
    bool SaveIfNeeded();
    bool NewClick();
    bool OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    // Loads a file into the editor (the own form or RTF).
    bool OpenFile(const QString& fileName);
    // For a window whose document is no file (the plan's comment, an overview): the
    // caption names it, and a new document there is not marked as unsaved.
    void SetDocumentName(const QString& name);

    QAction *actNew, *actOpen, *actSave, *actSaveAs, *actExit;
    QMenu* Menu(const QString& title) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QString m_documentName;
    void BuildMenus();
    void FirstActivation();
    void SetFileCaption();
    bool WriteFile(const QString& fileName);
    void DocumentFileChanged(TRichEditor* editor, const QString& fileName, bool isNew);
    TrvActionsResource& m_resource;
    TRichDocument* m_doc;
    TEditorBars* m_bars;
    QString m_fileName;
    QStringList m_arguments;
    int m_filterIndex = 0;
    bool m_firstActivation = true;
};
