#pragma once
// The editing actions of the rich-text editors: each has a caption, a shortcut,
// an icon, an enabled test and an execute step on the focused editor of its
// list. Table actions work on the table at the caret; multi-cell actions walk
// the selected cells (or the caret's) in one undo step. Menus and tool buttons
// bind to the actions; the context menu is put together from a list by the
// actions' class names, so an entry shows only when the list holds its action.
#include <functional>
#include <vector>

#include <QAction>
#include <QColor>
#include <QPointer>

#include "richtext/questioncells.h"

class QMenu;
class QTextTable;
class TRichActionList;
class TRichEditor;

class TRichAction : public QAction {
    Q_OBJECT
public:
    explicit TRichAction(const QString& className, const QString& caption = QString(), QObject* parent = nullptr);
    // The name the context menu and the editor windows look the action up by.
    QString ClassName() const { return m_className; }

    virtual bool IsEnabledFor(TRichEditor& editor);
    virtual void ExecuteOn(TRichEditor& editor) = 0;
    // Enabled from the test on the editor (disabled without one).
    void UpdateFor(TRichEditor* editor);
    // Runs on the list's focused editor (what triggering the action does).
    void Execute();
    TRichActionList* List() const { return m_list; }

private:
    friend class TRichActionList;
    QString m_className;
    TRichActionList* m_list = nullptr;
};

// An action given by its two steps.
class TRichFuncAction : public TRichAction {
    Q_OBJECT
public:
    using TRun = std::function<void(TRichEditor&)>;
    using TTest = std::function<bool(TRichEditor&)>;
    TRichFuncAction(const QString& className, const QString& caption, TRun run, TTest enabled = {},
        QObject* parent = nullptr);
    bool IsEnabledFor(TRichEditor& editor) override;
    void ExecuteOn(TRichEditor& editor) override;
    // A list that opens its own dialog replaces the plain step.
    void SetRun(TRun run) { m_run = std::move(run); }
    void SetEnabledTest(TTest enabled) { m_enabled = std::move(enabled); }

private:
    TRun m_run;
    TTest m_enabled;
};

// An action on the table at the caret.
class TRichTableAction : public TRichAction {
    Q_OBJECT
public:
    using TRichAction::TRichAction;
    // True when the document changed (the table is then laid out again).
    virtual bool ExecuteOnTable(TRichEditor& editor, QTextTable* table) = 0;
    virtual bool IsEnabledForTable(TRichEditor& editor, QTextTable* table);
    bool IsEnabledFor(TRichEditor& editor) override;
    void ExecuteOn(TRichEditor& editor) override;
};

// An action applied to every selected cell, or the caret's, in one undo step.
class TRichMultiCellAction : public TRichTableAction {
    Q_OBJECT
public:
    using TRichTableAction::TRichTableAction;
    static constexpr int PurposeExecute = 2;
    // False stops the walk.
    virtual bool ApplyToCell(QTextTable* table, bool first, int purpose, int column, int row) = 0;
    bool ExecuteOnTable(TRichEditor& editor, QTextTable* table) override;
    bool IsEnabledForTable(TRichEditor& editor, QTextTable* table) override; // a cell selection
protected:
    virtual void AfterCells(QTextTable*) {}
};

// The cell-kind actions: the cells take the kind, keep their three flags, and the
// table then holds one radio choice.
class TRichCellKindAction : public TRichMultiCellAction {
    Q_OBJECT
public:
    TRichCellKindAction(const QString& className, const QString& caption, trvcelloptions kind, QObject* parent = nullptr);
    bool ApplyToCell(QTextTable* table, bool first, int purpose, int column, int row) override;
    trvcelloptions Kind() const { return m_kind; }

protected:
    void AfterCells(QTextTable* table) override;

private:
    trvcelloptions m_kind;
};

class TrvActionsTableCellRadio : public TRichCellKindAction {
    Q_OBJECT
public:
    explicit TrvActionsTableCellRadio(QObject* parent = nullptr);
};
class TrvActionsTableCellCheck : public TRichCellKindAction {
    Q_OBJECT
public:
    explicit TrvActionsTableCellCheck(QObject* parent = nullptr);
};
class TrvActionsTableCellDefault : public TRichCellKindAction {
    Q_OBJECT
public:
    explicit TrvActionsTableCellDefault(QObject* parent = nullptr);
};
// Ranked choices are made by hand only: the action is never enabled.
class TrvActionsTableCellMultimc : public TRichCellKindAction {
    Q_OBJECT
public:
    explicit TrvActionsTableCellMultimc(QObject* parent = nullptr);
    bool IsEnabledForTable(TRichEditor&, QTextTable*) override { return false; }
};
// Inert: enabled with a cell selection, changes nothing.
class TrvActionTableCellChecked : public TRichTableAction {
    Q_OBJECT
public:
    explicit TrvActionTableCellChecked(QObject* parent = nullptr);
    bool ExecuteOnTable(TRichEditor&, QTextTable*) override { return false; }
    bool IsEnabledForTable(TRichEditor& editor, QTextTable* table) override;
};
// Edits the table's hint text as it stands.
class TrvActionTableHintTable : public TRichTableAction {
    Q_OBJECT
public:
    explicit TrvActionTableHintTable(QObject* parent = nullptr);
    bool IsEnabledFor(TRichEditor&) override { return true; }
    bool ExecuteOnTable(TRichEditor& editor, QTextTable* table) override;
};

// An action that asks for a colour: the picker's show and hide are signalled so
// that the tool button that opened it can stay pressed meanwhile.
class TRichColorAction : public TRichAction {
    Q_OBJECT
public:
    using TApply = std::function<void(TRichEditor&, const QColor&)>;
    TRichColorAction(const QString& className, const QString& caption, TApply apply, QObject* parent = nullptr);
    void ExecuteOn(TRichEditor& editor) override;
    // The control the picker opens beside (a tool button), or none.
    void SetCaller(QWidget* caller) { m_caller = caller; }
    QWidget* Caller() const { return m_caller; }
    QColor StartColour() const { return m_start; }
    void SetStartColour(const QColor& colour) { m_start = colour; }
    // How a colour is picked; tests replace it. An invalid colour: cancelled.
    static std::function<QColor(const QColor& start, QWidget* caller)> PickColour;

signals:
    void PickerShown();
    void PickerHidden();

private:
    TApply m_apply;
    QPointer<QWidget> m_caller;
    QColor m_start;
};

// Saving the editor's document; every change of the document's file is signalled.
class TRichSaveAction : public TRichAction {
    Q_OBJECT
public:
    explicit TRichSaveAction(QObject* parent = nullptr);
    void ExecuteOn(TRichEditor& editor) override;
    // Writes the document to fileName (RTF for a name ending in ".rtf", else the
    // own form), atomically; false when it could not be written (nothing
    // changes then). On success the editor is not modified any more.
    // A document its reader would refuse (over 128 MB) is not written: failure then
    // holds the message that says so.
    bool SaveTo(TRichEditor& editor, const QString& fileName, QString* failure = nullptr);
    // The file name a document was last opened or saved under (empty: new).
    static QString FileNameOf(const TRichEditor& editor);
    void SetFileName(TRichEditor& editor, const QString& fileName);
    // Asks for a file name to save under (empty: cancelled); tests replace it.
    static std::function<QString(TRichEditor&)> AskFileName;

signals:
    void DocumentFileChanged(TRichEditor* editor, const QString& fileName, bool isNew);
};

class TRichActionList : public QObject {
    Q_OBJECT
public:
    explicit TRichActionList(QObject* parent = nullptr);
    // The list owns the action.
    TRichAction* Add(TRichAction* action);
    TRichAction* Find(const QString& className) const;
    template <class T>
    T* FindAs(const QString& className) const { return qobject_cast<T*>(Find(className)); }
    const std::vector<TRichAction*>& Actions() const { return m_actions; }

    // The editors whose actions these are; the one focused last is current.
    void Attach(TRichEditor* editor);
    void SetEditor(TRichEditor* editor);
    TRichEditor* Editor() const { return m_editor; }
    // The enabled state of every action for the current editor.
    void UpdateActions();

private:
    void ScheduleUpdate();
    std::vector<TRichAction*> m_actions;
    QPointer<TRichEditor> m_editor;
    bool m_updatePending = false;
};

// The context menu of an editor from the actions of list, for the item at the caret.
void BuildContextMenu(QMenu& menu, TRichActionList& list, TRichEditor& editor);
// The item-properties and table-properties actions open this dialog; set by the
// dialog's unit (itemproperties.h) so that the list needs no dialog code.
extern std::function<void(TRichEditor&)> OpenItemProperties;

// The editing actions of the layer with their Dutch captions and shortcuts, and
// the question-cell actions "Multiple choice", "Vink vraag", "Normale cel" and the
// inert checked action (the ranked-choice and table-name actions are not added).
void AddEditingActions(TRichActionList& list);
