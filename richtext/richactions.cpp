/*
 * Defines the editor's commands as actions and the list that ties them to whichever editor is
 * current. Attached editors report focus and cursor changes to the list, which then asks every
 * action whether it is enabled. A triggered action goes through Execute, which finds the editor
 * through the list, checks again, runs and updates the list. AddEditingActions fills the list from
 * a table of lambdas, and menus find actions by class name, so these names must match exactly.
 * Dialogs are reached through replaceable function variables, several of which are tested for
 * being empty before use.
 */
#include "richtext/richactions.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>

#include "formula/dialogs.h"
#include "formula/fontchoice.h"
#include "formula/savefile.h"
#include "richtext/itemproperties.h"
#include "richtext/richclipboard.h"
#include "richtext/richdocument.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"
#include "richtext/richstorage.h"
#include "richtext/rtfwriter.h"

// A variable and not a direct call, so that another handler can be put in its place. The two
// property actions below both go through it and do nothing when it is empty.
std::function<void(TRichEditor&)> OpenItemProperties = ShowItemProperties;

// TRichAction ---------------------------------------------------------------------

TRichAction::TRichAction(const QString& className, const QString& caption, QObject* parent)
    : QAction(caption, parent), m_className(className)
{
    // Every way of triggering, by menu, shortcut or button, ends in Execute, so the checks there
    // hold for all of them.
    connect(this, &QAction::triggered, this, &TRichAction::Execute);
}

bool TRichAction::IsEnabledFor(TRichEditor& editor)
{
    return !editor.isReadOnly();
}

// Without a current editor the action is disabled.
void TRichAction::UpdateFor(TRichEditor* editor)
{
    setEnabled(editor && IsEnabledFor(*editor));
}

void TRichAction::Execute()
{
    // An action that was not added to a list has no editor to work on and does nothing.
    TRichEditor* editor = m_list ? m_list->Editor() : nullptr;
    // The enabled state is worked out again here, because the shown state is updated with a delay
    // and may lag behind the cursor. The document check lets the actions dereference RichDocument
    // without testing it themselves.
    if (!editor || !editor->RichDocument() || !IsEnabledFor(*editor))
        return;
    ExecuteOn(*editor);
    // The list is tested again, since the action has just run code that may include a dialog with
    // its own event loop. The update is immediate, so Undo, for instance, is right as soon as the
    // command ends.
    if (m_list)
        m_list->UpdateActions();
}

TRichFuncAction::TRichFuncAction(const QString& className, const QString& caption, TRun run, TTest enabled,
    QObject* parent)
    : TRichAction(className, caption, parent), m_run(std::move(run)), m_enabled(std::move(enabled))
{
}

bool TRichFuncAction::IsEnabledFor(TRichEditor& editor)
{
    // An empty test adds no condition, so the action is then available in any editor that can be
    // written to.
    return TRichAction::IsEnabledFor(editor) && (!m_enabled || m_enabled(editor));
}

void TRichFuncAction::ExecuteOn(TRichEditor& editor)
{
    if (m_run)
        m_run(editor);
}

// Table actions ------------------------------------------------------------------------

bool TRichTableAction::IsEnabledForTable(TRichEditor&, QTextTable*)
{
    return true;
}

bool TRichTableAction::IsEnabledFor(TRichEditor& editor)
{
    // currentTable gives the innermost table around the cursor, so in nested tables the actions
    // work on the inner one.
    QTextTable* table = editor.textCursor().currentTable();
    return TRichAction::IsEnabledFor(editor) && table && IsEnabledForTable(editor, table);
}

void TRichTableAction::ExecuteOn(TRichEditor& editor)
{
    QTextTable* table = editor.textCursor().currentTable();
    // The return value of ExecuteOnTable only says whether the viewport must be repainted; false
    // does not mean failure.
    if (table && ExecuteOnTable(editor, table))
        editor.viewport()->update();
}

bool TRichMultiCellAction::IsEnabledForTable(TRichEditor& editor, QTextTable* table)
{
    const RichEdit::TCellRange range = RichEdit::SelectedCells(editor.textCursor());
    // The selected range must belong to the same table as the cursor, otherwise the action could
    // be offered for one table and change another.
    return range.IsValid() && range.table == table;
}

bool TRichMultiCellAction::ExecuteOnTable(TRichEditor& editor, QTextTable* table)
{
    QTextCursor cursor = editor.textCursor();
    // An edit block spans the whole document, so the cell changes made through table objects, and
    // not through this cursor, also fall in the same undo step.
    cursor.beginEditBlock(); // one undo step for the walk and what follows it
    RichEdit::ForEachSelectedCell(cursor, [&](QTextTable* t, int row, int column, bool first) {
        // ApplyToCell takes the column before the row, the reverse of the order in which the walk
        // supplies them. An override that swaps them still compiles and changes the wrong cell.
        return ApplyToCell(t, first, PurposeExecute, column, row);
    });
    // Runs after the walk but before the block ends, so a correction that needs the final state of
    // all cells is undone together with them.
    AfterCells(table);
    cursor.endEditBlock();
    return true;
}

TRichCellKindAction::TRichCellKindAction(
    const QString& className, const QString& caption, trvcelloptions kind, QObject* parent)
    : TRichMultiCellAction(className, caption, parent), m_kind(kind)
{
}

bool TRichCellKindAction::ApplyToCell(QTextTable* table, bool, int, int column, int row)
{
    TRVTableCellData(table, row, column).SetCellOptions(m_kind);
    return true;
}

void TRichCellKindAction::AfterCells(QTextTable* table)
{
    // The walk can leave radio cells without a selection, or with several. Turning two ordinary
    // cells into radio cells selects the first; turning the selected radio cell into an ordinary
    // one passes the selection to the first that is left.
    TRVTableItemInfo(table).EnsureOneRadioSelected();
}

TrvActionsTableCellRadio::TrvActionsTableCellRadio(QObject* parent)
    : TRichCellKindAction(QStringLiteral("TrvActionsTableCellRadio"), QStringLiteral("Eigenschappen cel"), rvcRadio, parent)
{
}

TrvActionsTableCellCheck::TrvActionsTableCellCheck(QObject* parent)
    : TRichCellKindAction(QStringLiteral("TrvActionsTableCellCheck"), QStringLiteral("Vink vraag"), rvcCheck, parent)
{
}

TrvActionsTableCellDefault::TrvActionsTableCellDefault(QObject* parent)
    : TRichCellKindAction(QStringLiteral("TrvActionsTableCellDefault"), QStringLiteral("Normale cel"), rvcCDefault, parent)
{
}

TrvActionsTableCellMultimc::TrvActionsTableCellMultimc(QObject* parent)
    : TRichCellKindAction(QStringLiteral("TrvActionsTableCellMultimc"), QStringLiteral("Ranked choices"), rvcmulti, parent)
{
}

TrvActionTableCellChecked::TrvActionTableCellChecked(QObject* parent)
    : TRichTableAction(QStringLiteral("TrvActionTableCellChecked"), QString(), parent)
{
}

bool TrvActionTableCellChecked::IsEnabledForTable(TRichEditor& editor, QTextTable* table)
{
    const RichEdit::TCellRange range = RichEdit::SelectedCells(editor.textCursor());
    return range.IsValid() && range.table == table;
}

TrvActionTableHintTable::TrvActionTableHintTable(QObject* parent)
    : TRichTableAction(QStringLiteral("TrvActionTableHintTable"), QStringLiteral("Naam in ladrix"), parent)
{
}

bool TrvActionTableHintTable::ExecuteOnTable(TRichEditor&, QTextTable* table)
{
    TRVTableItemInfo info(table);
    QString hint = info.Hint();
    if (InputQueryDialog(QStringLiteral("Naam item"), QStringLiteral("Naam in ladrix"), hint))
        info.SetHint(hint);
    // The hint is stored in the table format and changes nothing in the cells, so no repaint is
    // asked for. An empty text accepted in the dialog removes the hint.
    return false;
}

// Colour and save actions ---------------------------------------------------------------

std::function<QColor(const QColor&, QWidget*)> TRichColorAction::PickColour = [](const QColor& start, QWidget* caller) {
    // The dialog opens on white when no start colour is known, and returns an invalid colour when
    // it is cancelled.
    return QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), caller);
};

TRichColorAction::TRichColorAction(const QString& className, const QString& caption, TApply apply, QObject* parent)
    : TRichAction(className, caption, parent), m_apply(std::move(apply))
{
}

void TRichColorAction::ExecuteOn(TRichEditor& editor)
{
    emit PickerShown();
    // The dialog belongs to the caller widget if one is set and still exists, otherwise to the
    // editor. An empty hook counts as a cancelled dialog.
    const QColor colour = PickColour ? PickColour(m_start, m_caller ? m_caller.data() : &editor) : QColor();
    // Sent before the colour is looked at, so each PickerShown is followed by its PickerHidden
    // after a cancel too.
    emit PickerHidden();
    if (!colour.isValid())
        return;
    // The chosen colour becomes the start of the next pick. A cancel has returned above and keeps
    // the earlier one.
    m_start = colour;
    m_apply(editor, colour);
}

std::function<QString(TRichEditor&)> TRichSaveAction::AskFileName = [](TRichEditor& editor) {
    return QFileDialog::getSaveFileName(&editor, QString(), QString(),
        QStringLiteral("RichView Format Files (*.rvf);;Richview Format(*.rtf)"));
};

TRichSaveAction::TRichSaveAction(QObject* parent)
    : TRichAction(QStringLiteral("TrvActionSave"), QStringLiteral("Opslaan"), parent)
{
    setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
}

QString TRichSaveAction::FileNameOf(const TRichEditor& editor)
{
    // The name is kept as a dynamic property of the editor itself, so each editor has its own and
    // one save action can serve them all. An editor without the property gives an empty name.
    return editor.property("richFileName").toString();
}

void TRichSaveAction::SetFileName(TRichEditor& editor, const QString& fileName)
{
    editor.setProperty("richFileName", fileName);
    // The last argument tells listeners that the document has no file name.
    emit DocumentFileChanged(&editor, fileName, fileName.isEmpty());
}

// Returns false without filling failure for a missing document, an empty name or a failed write;
// only the size limit gives a message of its own. ExecuteOn relies on this and shows a general
// text when the string is empty.
bool TRichSaveAction::SaveTo(TRichEditor& editor, const QString& fileName, QString* failure)
{
    TRichDocument* doc = editor.RichDocument();
    if (!doc || fileName.isEmpty())
        return false;
    // The ending alone chooses the format: "les.RTF" is written as RTF, while any other ending, or
    // none, gives the format of SaveRichDocument. The filter picked in the dialog plays no part.
    const bool rtf = fileName.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
    const QByteArray bytes = rtf ? WriteRtf(*doc) : SaveRichDocument(*doc);
    // What the reader would refuse is not saved: the old file stays.
    if (bytes.size() > TRichLimits::MaxDocumentBytes) {
        if (failure)
            *failure = TooLargeToSaveMessage;
        return false;
    }
    if (!SaveBytesAtomically(fileName, bytes))
        return false;
    // Reached only after the bytes are on disk, so a failed save leaves the document marked as
    // modified.
    doc->setModified(false);
    // DocumentFileChanged is thus sent for a new name, not on each repeated save under the same
    // one.
    if (FileNameOf(editor) != fileName)
        SetFileName(editor, fileName);
    return true;
}

void TRichSaveAction::ExecuteOn(TRichEditor& editor)
{
    QString name = FileNameOf(editor);
    if (name.isEmpty() && AskFileName)
        name = AskFileName(editor);
    // An empty name here means the dialog was cancelled, which ends the command without a message.
    if (name.isEmpty())
        return;
    QString failure;
    if (!SaveTo(editor, name, &failure))
        ShowMessageDialog(failure.isEmpty()
                ? QStringLiteral("Het bestand %1 kan niet worden opgeslagen.").arg(QFileInfo(name).fileName())
                : failure,
            QString(), mtError, {mbOK});
}

// The list -------------------------------------------------------------------------------

namespace {
// Follows the focus and the context menu of an attached editor.
class TEditorWatch : public QObject {
public:
    // The editor is the parent and deletes the watch with itself, so the plain editor pointer
    // holds. The list may go earlier, hence the QPointer that the filter tests first.
    TEditorWatch(TRichActionList* list, TRichEditor* editor) : QObject(editor), m_list(list), m_editor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_list)
            return false; // the list went before the editor
        // The same object filters the editor and its viewport, so each test also looks at which of
        // the two received the event. Focus arrives at the editor, the context menu at the
        // viewport.
        if (event->type() == QEvent::FocusIn && watched == m_editor)
            m_list->SetEditor(m_editor);
        if (event->type() == QEvent::ContextMenu && watched == m_editor->viewport()) {
            auto* e = static_cast<QContextMenuEvent*>(event);
            m_list->SetEditor(m_editor);
            QMenu menu(m_editor);
            BuildContextMenu(menu, *m_list, *m_editor);
            menu.exec(e->globalPos());
            // Swallows the event, otherwise the text edit would open its own standard menu after
            // this one.
            return true;
        }
        return false;
    }

private:
    QPointer<TRichActionList> m_list;
    TRichEditor* m_editor;
};
} // namespace

TRichActionList::TRichActionList(QObject* parent)
    : QObject(parent)
{
}

// Takes ownership: the list becomes the parent and deletes the action. The action learns its list
// and its enabled state at once, so it can be added before or after an editor is attached.
TRichAction* TRichActionList::Add(TRichAction* action)
{
    action->setParent(this);
    action->m_list = this;
    m_actions.push_back(action);
    action->UpdateFor(m_editor);
    return action;
}

// Returns the first action with the name, or null. With two actions of one name the later one
// cannot be found this way.
TRichAction* TRichActionList::Find(const QString& className) const
{
    for (TRichAction* a : m_actions)
        if (a->ClassName() == className)
            return a;
    return nullptr;
}

// Expects one call per editor: a second would install a second watch. The connections name the
// list as receiver and end when either side is deleted.
void TRichActionList::Attach(TRichEditor* editor)
{
    auto* watch = new TEditorWatch(this, editor);
    editor->installEventFilter(watch);
    editor->viewport()->installEventFilter(watch);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TRichActionList::ScheduleUpdate);
    connect(editor, &QTextEdit::selectionChanged, this, &TRichActionList::ScheduleUpdate);
    connect(editor, &QTextEdit::textChanged, this, &TRichActionList::ScheduleUpdate);
    // The first attached editor becomes current right away, so the actions work before any editor
    // has had the focus. Later ones take over through their focus event.
    if (!m_editor)
        SetEditor(editor);
}

void TRichActionList::SetEditor(TRichEditor* editor)
{
    m_editor = editor;
    UpdateActions();
}

// Gathers a burst of signals into one update. Typing a letter can report both a text and a cursor
// change, but the second finds the flag set and only one update runs when control returns to the
// event loop.
void TRichActionList::ScheduleUpdate()
{
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so that a signal sent during it can schedule another one.
        // With the list as context object, the timer call is dropped if the list is deleted first.
        m_updatePending = false;
        UpdateActions();
    });
}

void TRichActionList::UpdateActions()
{
    for (TRichAction* a : m_actions)
        a->UpdateFor(m_editor);
}

// The context menu ---------------------------------------------------------------------------

void BuildContextMenu(QMenu& menu, TRichActionList& list, TRichEditor& editor)
{
    // The menu shows the shared actions themselves, so their enabled state has to be brought in
    // line with this editor before they are displayed.
    list.SetEditor(&editor);
    auto add = [&](const char* className) {
        if (TRichAction* a = list.Find(QLatin1String(className)))
            menu.addAction(a);
    };
    add("TrvActionCut");
    add("TrvActionCopy");
    add("TrvActionPaste");
    menu.addSeparator();
    add("TrvActionFonts");
    add("TrvActionParagraph");
    add("TrvActionParaList");

    const QTextCursor cursor = editor.textCursor();
    QTextCursor at = cursor;
    if (at.hasSelection())
        at.setPosition(at.selectionStart() + 1);
    const QTextCharFormat item = at.charFormat();
    const bool picture = item.isImageFormat() || item.objectType() == RichControlObject;
    // A horizontal line is a property of the block, not a character, so the cursor's block is
    // asked for it.
    const bool line = cursor.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    if (picture || line) {
        menu.addSeparator();
        add("TrvActionItemProperties");
    }
    if (QTextTable* table = cursor.currentTable()) {
        menu.addSeparator();
        add("TrvActionsTableCellRadio");
        add("TrvActionsTableCellCheck");
        add("TrvActionsTableCellMultimc");
        add("TrvActionsTableCellDefault");
        add("TrvActionTableSelectCell");
        add("TrvActionTableHintTable");
        menu.addSeparator();
        const RichEdit::TCellRange range = RichEdit::SelectedCells(cursor);
        // A caret in a cell counts as a selection of that cell, its content edited in place.
        const bool editingInPlace = !cursor.hasComplexSelection();
        if (range.IsValid()) {
            add("TrvActionTableInsertRowsAbove");
            add("TrvActionTableInsertRowsBelow");
            menu.addSeparator();
            add("TrvActionTableInsertColLeft");
            add("TrvActionTableInsertColRight");
            // Deleting columns is offered only when the selection spans the full height, and
            // deleting rows only when it spans the full width. In a table of 3 rows and 2 columns,
            // one whole column gives 3 rows and so offers the columns; the whole table offers
            // both.
            if (range.rows == table->rows())
                add("TrvActionTableDeleteCols");
            if (range.columns == table->columns())
                add("TrvActionTableDeleteRows");
            menu.addSeparator();
            if (!editingInPlace)
                add("TrvActionFillColor");
        } else {
            add("TrvActionFillColor");
        }
        // Just one of the two is shown, so a selection that cannot be merged offers splitting,
        // which its own test may still disable.
        add(RichEdit::CanMergeCells(cursor) ? "TrvActionTableMergeCells" : "TrvActionTableSplitCells");
        add("TrvActionTableProperties");
    }
    menu.addSeparator();
    add("TrvActionInsertHyperlink");
}

// The editing actions -----------------------------------------------------------------------------

namespace {
using RichEdit::TCharStyle;

QTextCursor CursorOf(TRichEditor& e)
{
    return e.textCursor();
}

// Runs op on the editor's cursor and gives the cursor back to the editor.
TRichFuncAction::TRun OnCursor(std::function<void(QTextCursor&)> op)
{
    return [op](TRichEditor& e) {
        // textCursor returns a copy, so moving or selecting with it does not show in the editor
        // until setTextCursor hands it back. Without that step the select commands would have no
        // visible effect.
        QTextCursor c = CursorOf(e);
        op(c);
        e.setTextCursor(c);
    };
}

TRichFuncAction::TRun OnDocument(std::function<void(TRichDocument&, QTextCursor&)> op)
{
    return [op](TRichEditor& e) {
        QTextCursor c = CursorOf(e);
        // RichDocument is not tested here, because Execute has already turned away an editor
        // without one.
        op(*e.RichDocument(), c);
        e.setTextCursor(c);
    };
}

bool InTable(TRichEditor& e)
{
    return e.textCursor().currentTable() != nullptr;
}

std::function<QString(const QString&, const QString&)> ChooseFile = [](const QString& caption, const QString& filter) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, QString(), filter);
};

void InsertChosenFile(TRichEditor& e, const QString& caption, const QString& filter)
{
    const QString name = ChooseFile(caption, filter);
    if (name.isEmpty())
        return;
    QFile file(name);
    // The size is looked at before the file is opened, so an oversized file is never read into
    // memory. A file that cannot be opened gives the same message.
    if (file.size() > TRichLimits::MaxDocumentBytes || !file.open(QIODevice::ReadOnly)) {
        ShowMessageDialog(CannotInsertMessage, QString(), mtWarning, {mbOK});
        return;
    }
    QTextCursor c = e.textCursor();
    const TPasteResult result = InsertFileBytes(*e.RichDocument(), c, file.readAll());
    // Both failures leave the editor's own cursor where it was. For the other results the cursor
    // moved by the insertion is given back.
    if (result == TPasteResult::Refused || result == TPasteResult::TooLarge)
        ShowMessageDialog(result == TPasteResult::TooLarge ? TooLargeToInsertMessage : CannotInsertMessage, QString(),
            mtWarning, {mbOK});
    else
        e.setTextCursor(c);
}

// Shared by Find and Find Next in every editor, so a text searched in one can be continued in
// another. It lasts until the program ends.
QString g_lastFind;
} // namespace

// Meant to be called once per list: a repeated call would add every action again, with the same
// shortcuts.
void AddEditingActions(TRichActionList& list)
{
    // An empty shortcut text means no shortcut, and an empty enabled function means no condition
    // beyond a writable editor.
    struct TSpec {
        const char* className;
        const char* caption;
        const char* shortcut;
        TRichFuncAction::TRun run;
        TRichFuncAction::TTest enabled;
    };
    const auto always = TRichFuncAction::TTest();
    const auto table = TRichFuncAction::TTest(InTable);
    // The helpers from here to select turn one argument into a ready function. They capture it by
    // value, since the functions run long after this one has returned.
    auto style = [](TCharStyle s) { return OnCursor([s](QTextCursor& c) { RichEdit::ToggleCharStyle(c, s); }); };
    auto align = [](Qt::Alignment a) { return OnCursor([a](QTextCursor& c) { RichEdit::SetAlignment(c, a); }); };
    auto spacing = [](int p) { return OnCursor([p](QTextCursor& c) { RichEdit::SetLineSpacing(c, p); }); };
    auto vAlign = [](QTextCharFormat::VerticalAlignment a) {
        return OnCursor([a](QTextCursor& c) { RichEdit::SetCellVAlign(c, a); });
    };
    auto border = [](int sides) { return OnCursor([sides](QTextCursor& c) { RichEdit::ToggleCellBorders(c, sides); }); };
    auto select = [](RichEdit::TTableSelect w) { return OnCursor([w](QTextCursor& c) { RichEdit::SelectInTable(c, w); }); };
    const std::vector<TSpec> specs = {
        {"TrvActionCut", "Knip", "Ctrl+X", [](TRichEditor& e) { e.cut(); },
            [](TRichEditor& e) { return e.textCursor().hasSelection(); }},
        {"TrvActionCopy", "Kopieer", "Ctrl+C", [](TRichEditor& e) { e.copy(); },
            [](TRichEditor& e) { return e.textCursor().hasSelection(); }},
        {"TrvActionPaste", "Plakken", "Ctrl+V", [](TRichEditor& e) { e.paste(); }, always},
        {"TrvActionSelectAll", "Selecteer Alles", "Ctrl+A", [](TRichEditor& e) { e.selectAll(); }, always},
        {"TrvActionUndo", "Ongedaan maken", "Ctrl+Z", [](TRichEditor& e) { e.undo(); },
            [](TRichEditor& e) { return e.document()->isUndoAvailable(); }},
        {"TrvActionRedo", "Opnieuw uitvoeren", "Ctrl+Y", [](TRichEditor& e) { e.redo(); },
            [](TRichEditor& e) { return e.document()->isRedoAvailable(); }},
        {"TrvActionFind", "Zoek...", "Ctrl+F",
            [](TRichEditor& e) {
                QString text = g_lastFind;
                // A cancelled dialog or an empty text leaves the previous search text in place for
                // Find Next.
                if (!InputQueryDialog(QStringLiteral("Zoek"), QStringLiteral("Zoek naar:"), text) || text.isEmpty())
                    return;
                // Stored before searching, so Find Next can repeat a text that was not found this
                // time. Execute updates the actions afterwards, which enables Find Next after the
                // first search.
                g_lastFind = text;
                QTextCursor c = e.textCursor();
                // The search works on a copy of the cursor, so when nothing is found the selection
                // in the editor stays as it was.
                if (RichEdit::FindText(c, text))
                    e.setTextCursor(c);
            },
            always},
        {"TrvActionFindNext", "Zoek Volgende", "F3",
            [](TRichEditor& e) {
                QTextCursor c = e.textCursor();
                if (RichEdit::FindText(c, g_lastFind))
                    e.setTextCursor(c);
            },
            [](TRichEditor&) { return !g_lastFind.isEmpty(); }},
        {"TrvActionCharCase", "Character Case", "Shift+F3", [](TRichEditor&) {}, always},
        {"TrvActionIndentInc", "Inspringen vergroten", "", OnCursor([](QTextCursor& c) { RichEdit::ChangeIndent(c, true); }), always},
        {"TrvActionIndentDec", "Inspringen verkleinen", "", OnCursor([](QTextCursor& c) { RichEdit::ChangeIndent(c, false); }), always},
        {"TrvActionWordWrap", "Afbreken woorden", "",
            [](TRichEditor& e) {
                e.setLineWrapMode(e.lineWrapMode() == QTextEdit::NoWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
            },
            always},
        {"TrvActionAlignLeft", "Links uitlijnen", "", align(Qt::AlignLeft), always},
        {"TrvActionAlignRight", "Rechts uitlijnen", "", align(Qt::AlignRight), always},
        {"TrvActionAlignCenter", "Centreren", "", align(Qt::AlignHCenter), always},
        {"TrvActionAlignJustify", "Uitvullen", "", align(Qt::AlignJustify), always},
        {"TrvActionLineSpacing100", "Enkele regelruimte", "", spacing(100), always},
        {"TrvActionLineSpacing150", "1.5 Regelruimte", "", spacing(150), always},
        {"TrvActionLineSpacing200", "Dubbele regelruimte", "", spacing(200), always},
        {"TrvActionParaBorder", "Paragraaf Randen en achtergrond...", "",
            OnCursor([](QTextCursor& c) {
                // Only the cursor's own block decides the direction of the switch: with a border
                // there, width 0 is passed, otherwise width 1 on all sides. In a mixed selection
                // all paragraphs so follow that one.
                const bool has = c.blockFormat().hasProperty(RichProp::BlockBorderWidth);
                RichEdit::SetParagraphBorder(c, has ? 0 : 1, Qt::black, RichProp::BorderAll);
            }),
            always},
        {"TrvActionFonts", "Lettertype...", "",
            [](TRichEditor& e) {
                // Only what the user changed is applied: a confirmed dialog leaves the
                // text's own font, whatever stand-in the dialog showed for it.
                const QFont stored = e.currentFont();
                QFont font = stored;
                if (!AskFontDialog(font, &e))
                    return;
                QTextCursor c = e.textCursor();
                // Family and size are compared separately. Changing only the size of a selection
                // with several font families therefore leaves each family as it is.
                if (font.family() != stored.family())
                    RichEdit::SetFontName(c, font.family());
                if (font.pointSizeF() != stored.pointSizeF())
                    RichEdit::SetFontSize(c, font.pointSizeF());
                e.setTextCursor(c);
            },
            always},
        {"TrvActionFontBold", "Vet", "Ctrl+B", style(TCharStyle::Bold), always},
        {"TrvActionFontItalic", "Schuin", "Ctrl+I", style(TCharStyle::Italic), always},
        {"TrvActionFontUnderline", "Onderstreept", "Ctrl+U", style(TCharStyle::Underline), always},
        {"TrvActionFontStrikeout", "Doorhalen", "", style(TCharStyle::StrikeOut), always},
        {"TrvActionFontAllCaps", "Alleen Hoofdletters", "", style(TCharStyle::AllCaps), always},
        {"TrvActionFontOverline", "Bovenstreep", "", style(TCharStyle::Overline), always},
        {"TrvActionFontGrow", "Vergroot lettertype", "", OnCursor([](QTextCursor& c) { RichEdit::GrowFont(c, true); }), always},
        {"TrvActionFontShrink", "Verklein lettertype", "", OnCursor([](QTextCursor& c) { RichEdit::GrowFont(c, false); }), always},
        {"TrvActionFontGrowOnePoint", "Vergroot letterype met 1 punt", "",
            OnCursor([](QTextCursor& c) { RichEdit::GrowFontOnePoint(c, true); }), always},
        {"TrvActionFontShrinkOnePoint", "Verklein letterype met 1 punt", "",
            OnCursor([](QTextCursor& c) { RichEdit::GrowFontOnePoint(c, false); }), always},
        {"TrvActionInsertTable", "Invoegen Tabel...", "", OnCursor([](QTextCursor& c) { RichEdit::InsertTable(c, 2, 2); }), always},
        {"TrvActionTableInsertRowsAbove", "Invoegen rij Boven", "", OnCursor([](QTextCursor& c) { RichEdit::InsertRows(c, false); }), table},
        {"TrvActionTableInsertRowsBelow", "Invoegen rij Onder", "", OnCursor([](QTextCursor& c) {
             // As many rows as the selection has.
             RichEdit::InsertRows(c, true, std::max(1, RichEdit::SelectedCells(c).rows));
         }),
            table},
        {"TrvActionTableInsertColLeft", "Invoegen kolom Links", "", OnCursor([](QTextCursor& c) { RichEdit::InsertColumns(c, false); }), table},
        {"TrvActionTableInsertColRight", "Invoegen kolom Rechts", "", OnCursor([](QTextCursor& c) { RichEdit::InsertColumns(c, true); }), table},
        {"TrvActionTableDeleteRows", "Verwijder Rijen", "", OnCursor([](QTextCursor& c) { RichEdit::DeleteRows(c); }), table},
        {"TrvActionTableDeleteCols", "Verwijder Kolommen", "", OnCursor([](QTextCursor& c) { RichEdit::DeleteColumns(c); }), table},
        {"TrvActionTableDeleteTable", "Verwijder tabel", "", OnCursor([](QTextCursor& c) { RichEdit::DeleteTable(c); }), table},
        {"TrvActionTableMergeCells", "Cellen Samenvoegen", "", OnCursor([](QTextCursor& c) { RichEdit::MergeCells(c); }),
            [](TRichEditor& e) { return RichEdit::CanMergeCells(e.textCursor()); }},
        {"TrvActionTableSplitCells", "Cellen Splitsen...", "", OnCursor([](QTextCursor& c) { RichEdit::SplitCell(c); }),
            [](TRichEditor& e) { return RichEdit::CanSplitCell(e.textCursor()); }},
        {"TrvActionTableSelectTable", "Selecteer tabel", "Alt+5", select(RichEdit::TTableSelect::Table), table},
        {"TrvActionTableSelectRows", "Selecteer rijen", "", select(RichEdit::TTableSelect::Rows), table},
        {"TrvActionTableSelectCols", "Selecteer kolommen", "", select(RichEdit::TTableSelect::Columns), table},
        {"TrvActionTableSelectCell", "Selecteer cel", "", select(RichEdit::TTableSelect::Cell), table},
        {"TrvActionTableCellVAlignTop", "Celuitlijning boven", "", vAlign(QTextCharFormat::AlignTop), table},
        {"TrvActionTableCellVAlignMiddle", "Celuitlijning Midden", "", vAlign(QTextCharFormat::AlignMiddle), table},
        {"TrvActionTableCellVAlignBottom", "Celuitlijning  Onder", "", vAlign(QTextCharFormat::AlignBottom), table},
        {"TrvActionTableCellVAlignDefault", "Standaard verticale celuitlijning", "", vAlign(QTextCharFormat::AlignNormal), table},
        {"TrvActionTableProperties", "Tabel Bewerken...", "",
            [](TRichEditor& e) {
                if (OpenItemProperties)
                    OpenItemProperties(e);
            },
            table},
        {"TrvActionTableGrid", "Toon tabel lijnen", "", [](TRichEditor& e) { e.SetShowGridLines(!e.ShowGridLines()); }, always},
        {"TrvActionTableCellLeftBorder", "Rand Links", "", border(RichProp::BorderLeft), table},
        {"TrvActionTableCellRightBorder", "Rand Rechts", "", border(RichProp::BorderRight), table},
        {"TrvActionTableCellTopBorder", "Rand Boven", "", border(RichProp::BorderTop), table},
        {"TrvActionTableCellBottomBorder", "Rand Onder", "", border(RichProp::BorderBottom), table},
        {"TrvActionTableCellAllBorders", "Alle randen", "", OnCursor([](QTextCursor& c) { RichEdit::SetCellBorders(c, RichProp::BorderAll, true); }), table},
        {"TrvActionTableCellNoBorders", "Geen randen", "", OnCursor([](QTextCursor& c) { RichEdit::SetCellBorders(c, RichProp::BorderAll, false); }), table},
        {"TrvActionTableNoGrids", "Geen randen tabel en geen randen cellen", "",
            OnCursor([](QTextCursor& c) {
                // Not null here, since the action is enabled only inside a table and Execute
                // checks that again just before running.
                QTextTable* t = c.currentTable();
                // Joins the table border and the cell borders into one undo step.
                c.beginEditBlock();
                QTextTableFormat f = t->format();
                f.setBorder(0);
                t->setFormat(f);
                // The borders are changed through the cursor's selection, so it is widened to the
                // whole table first. OnCursor gives this cursor back, which leaves the table
                // selected in the editor.
                RichEdit::SelectInTable(c, RichEdit::TTableSelect::Table);
                RichEdit::SetCellBorders(c, RichProp::BorderAll, false);
                c.endEditBlock();
            }),
            table},
        {"TrvActionInsertPageBreak", "Invoegen Pagina einde", "Ctrl+Return", OnCursor([](QTextCursor& c) { RichEdit::InsertPageBreak(c); }), always},
        {"TrvActionRemovePageBreak", "Verwijder pagina einde", "", OnCursor([](QTextCursor& c) { RichEdit::RemovePageBreak(c); }),
            [](TRichEditor& e) { return RichEdit::HasPageBreak(e.textCursor()); }},
        {"TrvActionItemProperties", "Object Eigenschappen...", "Alt+Return",
            [](TRichEditor& e) {
                if (OpenItemProperties)
                    OpenItemProperties(e);
            },
            always},
        {"TrvActionInsertFile", "Invoegen Bestand...", "",
            [](TRichEditor& e) { InsertChosenFile(e, QStringLiteral("Invoegen Bestand"), QString()); }, always},
        {"TrvActionInsertPicture", "Illustratie...", "",
            [](TRichEditor& e) {
                InsertChosenFile(e, QStringLiteral("Illustratie"), QStringLiteral("Illustraties (*.bmp *.png *.jpg *.jpeg *.gif)"));
            },
            always},
        {"TrvActionInsertHLine", "Horizontale Lijn", "", OnDocument([](TRichDocument& d, QTextCursor& c) { RichEdit::InsertLine(d, c); }), always},
        {"TrvActionInsertHyperlink", "Hypertekst Link...", "",
            [](TRichEditor& e) {
                QTextCursor c = e.textCursor();
                // The dialog starts with the link at the cursor, so an existing address can be
                // edited instead of typed again.
                QString target = RichEdit::LinkAt(c);
                if (!InputQueryDialog(QStringLiteral("Hypertekst Link"), QStringLiteral("Adres:"), target))
                    return;
                // Spaces around a pasted address are removed. An address that was emptied in the
                // dialog is passed on as an empty target.
                RichEdit::InsertLink(c, target.trimmed());
                e.setTextCursor(c);
            },
            always},
        {"TrvActionParaBullets", "Opsommingstekens", "", OnCursor([](QTextCursor& c) { RichEdit::ToggleList(c, QTextListFormat::ListDisc); }), always},
        {"TrvActionParaNumbering", "Nummering", "", OnCursor([](QTextCursor& c) { RichEdit::ToggleList(c, QTextListFormat::ListDecimal); }), always},
        {"TrvActionTextRTL", "Right to Left Text", "", OnCursor([](QTextCursor& c) { RichEdit::SetTextDirection(c, Qt::RightToLeft); }),
            [](TRichEditor& e) { return e.textCursor().hasSelection(); }},
        {"TrvActionTextLTR", "Left to Right Text", "", OnCursor([](QTextCursor& c) { RichEdit::SetTextDirection(c, Qt::LeftToRight); }),
            [](TRichEditor& e) { return e.textCursor().hasSelection(); }},
        {"TrvActionParaRTL", "Right to Left", "", OnCursor([](QTextCursor& c) { RichEdit::SetParagraphDirection(c, Qt::RightToLeft); }), always},
        {"TrvActionParaLTR", "Left to Right", "", OnCursor([](QTextCursor& c) { RichEdit::SetParagraphDirection(c, Qt::LeftToRight); }), always},
    };
    for (const TSpec& s : specs) {
        auto* a = new TRichFuncAction(QLatin1String(s.className), QString::fromUtf8(s.caption), s.run, s.enabled);
        // Tests the first character: for "" this is the closing zero, so no empty key sequence is
        // set.
        if (*s.shortcut)
            a->setShortcut(QKeySequence(QLatin1String(s.shortcut)));
        // The action is made without a parent; Add makes the list its owner.
        list.Add(a);
    }

    auto colour = [&](const char* className, const char* caption, TRichColorAction::TApply apply) {
        list.Add(new TRichColorAction(QLatin1String(className), QString::fromUtf8(caption), std::move(apply)));
    };
    // Adapts an operation on a cursor to the form a colour action needs and hands the cursor back,
    // as OnCursor does for actions without a colour.
    auto onCursorColour = [](std::function<void(QTextCursor&, const QColor&)> op) {
        return [op](TRichEditor& e, const QColor& c) {
            QTextCursor cursor = e.textCursor();
            op(cursor, c);
            e.setTextCursor(cursor);
        };
    };
    colour("TrvActionParaColor", "Paragraaf Achtergrond Kleur...", onCursorColour(RichEdit::SetParagraphColour));
    colour("TrvActionFontColor", "Tekst Kleur...", onCursorColour(RichEdit::SetTextColour));
    colour("TrvActionFontBackColor", "Tekst Achtergrond kleur...", onCursorColour(RichEdit::SetTextBackColour));
    // The page colour belongs to the editor as a whole, so no cursor is involved.
    colour("TrvActionColor", "Achtergrond kleur ...", [](TRichEditor& e, const QColor& c) { e.SetPageColour(c); });
    // Has to follow the line that adds the action, because the result is used without a null test.
    // The picker for the page then opens on the window colour of the palette instead of white.
    list.FindAs<TRichColorAction>(QStringLiteral("TrvActionColor"))
        ->SetStartColour(QApplication::palette().color(QPalette::Window));
    colour("TrvActionFillColor", "Vul kleur...", onCursorColour([](QTextCursor& cursor, const QColor& c) {
        // One command serves both places: inside a table it fills the cells, elsewhere the
        // background of the paragraph.
        if (cursor.currentTable())
            RichEdit::SetCellColour(cursor, c);
        else
            RichEdit::SetParagraphColour(cursor, c);
    }));
    list.Add(new TRichSaveAction);

    // The question-cell actions with the captions of the editors' list; their
    // icons are the marks the cells show.
    auto markIcon = [](trvcelloptions kind) {
        QPixmap pixmap(16, 16);
        // A new pixmap has undefined contents, so it is filled before the mark is drawn. Its 16 by
        // 16 size matches the mark, which starts at the origin.
        pixmap.fill(Qt::white);
        QPainter painter(&pixmap);
        DrawQuestionMark(painter, QPointF(0, 0), kind, true);
        return QIcon(pixmap);
    };
    auto* radio = new TrvActionsTableCellRadio;
    // Replaces the caption set by the constructor. The class name stays the same, so the context
    // menu still finds the action.
    radio->setText(QStringLiteral("Multiple choice"));
    radio->setIcon(markIcon(rvcRadio));
    list.Add(radio);
    // Add returns the action it was given, so the icon can be set in the same statement.
    list.Add(new TrvActionsTableCellCheck)->setIcon(markIcon(rvcCheck));
    list.Add(new TrvActionsTableCellDefault);
    list.Add(new TrvActionTableCellChecked);
}
