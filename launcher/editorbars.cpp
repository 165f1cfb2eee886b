/*
 * Builds the three tool bars, the ruler and the font boxes around one rich text editor, and keeps
 * the buttons in step with the text at the cursor. The actions come from a resource handed in by
 * the caller, while each window has its own buttons, so a button can be hidden here alone. Class
 * names such as "TrvActionNew" tie the tables, the actions and the buttons together. The
 * constructor makes the buttons first, because the colour pickers are then hooked to them. Later,
 * editor signals and triggered actions queue a refresh of the check marks. The owner may replace
 * the new, open and save actions through the options.
 */
#include "launcher/editorbars.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "launcher/editortools.h"
#include "launcher/rvactions.h"
#include "richtext/richedit.h"
#include "richtext/richeditor.h"

// Each entry is looked up by class name, so the order has no effect. The text before the first '|'
// becomes the tool tip and the rest the status tip; an entry without '|' gets no status tip.
const TToolHint EditorToolHints[] = {
    {"TrvActionNew", "Nieuw|Opent een nieuw blanco document"},
    {"TrvActionOpen", "Open|Opent een document van schijf"},
    {"TrvActionSave", "Opslaan|Opslaan van document op schijf"},
    {"TrvActionPrintPreview", "Afdrukvoorbeeld|Toont document zoals het wordt afgedrukt"},
    {"TrvActionQuickPrint", "Afdrukken|Afdrukken van het document"},
    {"TrvActionFind", "Zoek|Zoekt opgegeven tekst in het document"},
    {"TrvActionCut", "Knip|Knippen van selectie en plaatst dit op het klembord"},
    {"TrvActionCopy", "Kopieer|Kopieeren van selectie en plaatst dit op het klembord"},
    {"TrvActionPaste", "Plakken|Plakt de inhoud van het klembord"},
    {"TrvActionUndo", "Ongedaan maken|Maakt de laatste actie ongedaan"},
    {"TrvActionRedo", "Opnieuw uitvoeren|Voert de laatste actie opnieuw uit"},
    {"TrvActionInsertPicture", "Invoegen illustratie|Invoegen van illustratie van schijf"},
    {"TrvActionTableCellLeftBorder", "Rand links|Toont of verbergt linkerrand van cel"},
    {"TrvActionTableCellRightBorder", "Rand rechts|Toont of verbergt rechterrand van cel"},
    {"TrvActionTableCellTopBorder", "Rand boven|Toont of verbergt bovenrand van cel"},
    {"TrvActionTableCellBottomBorder", "Rand Onder"},
    {"TrvActionTableCellAllBorders", "Alle randen|Toont of verbergt alle randen van een cel"},
    {"TrvActionTableCellNoBorders", "Geen randen|Verbergt alle celranden"},
    {"TrvActionParaColor", "Paragraaf Achtergrond Kleur|Instellen van paragraaf achtergrond kleur"},
    {"TrvActionAlignLeft", "Links uitlijnen|Links uitlijnen van tekst"},
    {"TrvActionAlignCenter", "Centreren|Centreert de tekst"},
    {"TrvActionAlignRight", "Rechts uitlijnen|Rechts uitlijnen van tekst"},
    {"TrvActionAlignJustify", "Uitvullen|Uitvullen van de tekst"},
    {"TrvActionParaBullets", "Opsommingstekens|Voegt toe of verwijderd opsommingstekens"},
    {"TrvActionParaNumbering", "Nummering|Voegt toe of verwijderd opsommingstekens"},
    {"TrvActionIndentInc", "Inspringen vergroten|Vergroot inspringen in paragraaf"},
    {"TrvActionIndentDec", "Inspringen verkleinen|Verkleint inspringen in paragraaf"},
    {"TrvActionInsertTable", "Invoegen tabel|Invoegen nieuwe tabel"},
    {"TrvActionTableInsertColLeft", "Invoegen kolom links|Invoegen van kolom links van geselecteerde cel"},
    {"TrvActionTableInsertColRight", "Invoegen kolom rechts|Invoegen van kolom rechts van geselecteerde cel"},
    {"TrvActionTableInsertRowsAbove", "Invoegen rij boven|Invoegen van rij boven geselecteerde cel"},
    {"TrvActionTableInsertRowsBelow", "Invoegen rij onder|Invoegen van rij onder geselecteerde cel"},
    {"TrvActionTableDeleteRows", "Verwijder rijen|Verwijder rij met geselecteerde cellen"},
    {"TrvActionTableDeleteCols", "Verwijder kolommen|Verwijder kolommen met geselecteerde cellen"},
    {"TrvActionTableDeleteTable", "Verwijder tabel|Verwijdert geselecteerde tabel"},
    {"TrvActionTableMergeCells", "Samenvoegen van cellen|Voegt geselecteerde cellen samen"},
    {"TrvActionTableSplitCells", "Splitsen van cellen|Splitst de geselecteerde cel"},
    {"TrvActionFontBold", "Vet|Verandert de style van geselecteerde tekst naar vet"},
    {"TrvActionFontItalic", "Schuin|Verandert de style van geselecteerde tekst naar schuin"},
    {"TrvActionFontUnderline", "Onderstrepen|Verandert de stijl van geselecteerde tekst naar onderstreept"},
    {"TrvActionFontStrikeout", "Doorhalen|Verandert de style van geselecteerde tekst naar doorhalen"},
    {"TrvActionFontOverline", "Bovenstreep|Plaatst een lijn boven geselecteerde tekst"},
    {"TrvActionFontGrowOnePoint", "Vergroot letterype met 1 punt|Vergroot lettertype van tekst met 1 punt"},
    {"TrvActionFontShrinkOnePoint", "Verklein letterype met 1 punt|Verkleint lettertype van tekst met 1 punt"},
    {"TrvActionFontColor", "Tekst kleur|Past kleur aan van geselecteerde text"},
    {"TrvActionFontBackColor", "Tekst achtergrond kleur|Past achtergrond kleur aan van geselecteerde text"},
    {"TrvActionInsertHyperlink", "Invoegen Hyperlink|Invoegen van een hypertekst link"},
};
// Goes with the array because other units cannot take sizeof of an array declared without its
// length.
const int EditorToolHintCount = int(sizeof(EditorToolHints) / sizeof(EditorToolHints[0]));

namespace {

// The order in these bar tables is the order of the buttons. A name for which no action is found
// is left out of the bar.
const char* const kBar1[] = {"TrvActionNew", "TrvActionOpen", "TrvActionSave", "TrvActionPrintPreview",
    "TrvActionQuickPrint", "TrvActionFind", "TrvActionCut", "TrvActionCopy", "TrvActionPaste", "TrvActionUndo",
    "TrvActionRedo", "TrvActionInsertPicture", "TrvActionBackground", "TrvActionTableCellLeftBorder",
    "TrvActionTableCellRightBorder", "TrvActionTableCellTopBorder", "TrvActionTableCellBottomBorder",
    "TrvActionTableCellAllBorders", "TrvActionTableCellNoBorders"};
const char* const kBar2[] = {"TrvActionParaColor", "TrvActionAlignLeft", "TrvActionAlignCenter", "TrvActionAlignRight",
    "TrvActionAlignJustify", "TrvActionParaBullets", "TrvActionParaNumbering", "TrvActionIndentInc",
    "TrvActionIndentDec", "TrvActionInsertTable", "TrvActionTableInsertColLeft", "TrvActionTableInsertColRight",
    "TrvActionTableInsertRowsAbove", "TrvActionTableInsertRowsBelow", "TrvActionTableDeleteRows",
    "TrvActionTableDeleteCols", "TrvActionTableDeleteTable", "TrvActionTableMergeCells", "TrvActionTableSplitCells"};
// These come after the font size and font name boxes, which the constructor puts on the bar first.
const char* const kBar3[] = {"TrvActionFontBold", "TrvActionFontItalic", "TrvActionFontUnderline",
    "TrvActionFontStrikeout", "TrvActionFontOverline", "TrvActionFontGrowOnePoint", "TrvActionFontShrinkOnePoint",
    "TrvActionFontColor", "TrvActionFontBackColor", "TrvActionInsertHyperlink"};
// Buttons that give way on a narrow screen. They come from all three bars and are matched by class
// name.
const char* const kNarrow[] = {"TrvActionTableCellLeftBorder", "TrvActionTableCellRightBorder",
    "TrvActionTableCellTopBorder", "TrvActionTableCellBottomBorder", "TrvActionTableCellAllBorders",
    "TrvActionTableCellNoBorders", "TrvActionTableInsertColLeft", "TrvActionTableInsertColRight",
    "TrvActionTableInsertRowsAbove", "TrvActionTableInsertRowsBelow", "TrvActionTableDeleteRows",
    "TrvActionTableDeleteCols", "TrvActionTableMergeCells", "TrvActionTableSplitCells", "TrvActionFontStrikeout",
    "TrvActionFontOverline"};
// Actions that open a colour picker. "TrvActionColor" is on none of the bars above, so it gets no
// button as caller.
const char* const kColourActions[] = {"TrvActionColor", "TrvActionParaColor", "TrvActionFontColor", "TrvActionFontBackColor"};
// The order must match the styles array in UpdateStyleButtons, which pairs the two by index.
const char* const kStyleActions[] = {"TrvActionFontBold", "TrvActionFontItalic", "TrvActionFontUnderline",
    "TrvActionFontStrikeout", "TrvActionFontOverline"};
// Paired by index with the aligns array in UpdateStyleButtons, so both must change together.
const char* const kAlignActions[] = {"TrvActionAlignLeft", "TrvActionAlignCenter", "TrvActionAlignRight", "TrvActionAlignJustify"};

// Splits at the first '|'. For "Vet|Verandert ..." bar is 3: the first three characters, "Vet",
// become the tool tip, and the text from index 4 the status tip.
void SetHint(QAction* action, const QString& hint)
{
    const int bar = int(hint.indexOf('|'));
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? QString() : hint.mid(bar + 1));
}

} // namespace

// The bars, ruler and timers refer to the editor, so it must be there before this object. The bars
// and the ruler are made as children of parent, not of this object.
TEditorBars::TEditorBars(TRichEditor* editor, TrvActionsResource& resource, QWidget* parent, const TEditorBarsOptions& options)
    : QObject(parent), m_editor(editor), m_resource(resource), m_options(options)
{
    auto makeBar = [&](const QString& name, const QString& title) {
        auto* bar = new QToolBar(title, parent);
        bar->setObjectName(name);
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return bar;
    };
    ToolBar1 = makeBar(QStringLiteral("ToolBar1"), QStringLiteral("Main"));
    ToolBar2 = makeBar(QStringLiteral("ToolBar2"), QStringLiteral("Formatting"));
    ToolBar3 = makeBar(QStringLiteral("ToolBar3"), QStringLiteral("Formatting"));
    // Takes each table as an array and not as a pointer, so the loop knows its length. Buttons are
    // added in table order and recorded in m_buttons for the later lookups.
    auto addActions = [&](QToolBar* bar, const auto& names) {
        for (const char* name : names) {
            QAction* a = resource.Action(QLatin1String(name));
            const QString n = QLatin1String(name);
            // The owner's action takes the place of the shared one, but n keeps the class name.
            // The button is therefore still named and found by that name, whichever action it
            // runs.
            if (n == "TrvActionNew" && options.newAction)
                a = options.newAction;
            else if (n == "TrvActionOpen" && options.openAction)
                a = options.openAction;
            else if (n == "TrvActionSave" && options.saveAction)
                a = options.saveAction;
            if (!a)
                continue;
            // A button of its own per bar, so that this window can hide it
            // without hiding the shared action elsewhere.
            auto* b = new QToolButton(bar);
            b->setDefaultAction(a);
            b->setAutoRaise(true);
            b->setIconSize(bar->iconSize());
            // Clicking a button must not take the keyboard focus from the editor, or typing would
            // stop after each click.
            b->setFocusPolicy(Qt::NoFocus);
            // Drops the nine letters of "TrvAction": "TrvActionNew" gives "btnNew".
            b->setObjectName(QStringLiteral("btn") + n.mid(9));
            // addWidget returns the action that stands for the button in the bar. It is kept
            // because a tool bar shows and hides a widget through that action, not through the
            // widget's own visibility.
            m_buttons.push_back({n, b, bar->addWidget(b)});
        }
    };
    addActions(ToolBar1, kBar1);
    addActions(ToolBar2, kBar2);
    // The boxes are made and added between the second and third sets of buttons, which puts them
    // at the left of ToolBar3.
    cmbFontSize = new QComboBox(ToolBar3);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    cmbFontSize->setMinimumContentsLength(3);
    cmbFont = new QFontComboBox(ToolBar3);
    cmbFont->setObjectName(QStringLiteral("cmbFont"));
    cmbFont->setMinimumContentsLength(14);
    ToolBar3->addWidget(cmbFontSize);
    ToolBar3->addWidget(cmbFont);
    addActions(ToolBar3, kBar3);
    // setChecked has no effect on an action that is not checkable, so this is needed before the
    // first refresh. The results are used without a test: the resource must have all five style
    // and four alignment actions.
    for (const char* name : kStyleActions)
        resource.Action(QLatin1String(name))->setCheckable(true);
    for (const char* name : kAlignActions)
        resource.Action(QLatin1String(name))->setCheckable(true);

    RVRuler1 = new TRichRuler(parent);
    RVRuler1->setObjectName(QStringLiteral("RVRuler1"));
    RVRuler1->SetEditor(editor);
    // The font boxes need their combo boxes, the editor and the font action in place before
    // CurTextStyleChanged is called at the end of this constructor.
    Fonts = new TFontBoxes(cmbFont, cmbFontSize, this);
    Fonts->SetEditor(editor);
    Fonts->SetFontAction(resource.ActionAs<TrvActionFontEx>(QStringLiteral("TrvActionFontEx")));

    resource.ActionList1().Attach(editor);
    // After the action ran, so that a toggled button shows the document's state.
    auto later = [this] { QTimer::singleShot(0, this, &TEditorBars::UpdateStyleButtons); };
    // One keystroke can raise several of these signals and so queue several refreshes. That does
    // no harm, as each only reads the state again. With this object as the timer's context, a
    // refresh still waiting is dropped when the object is destroyed.
    connect(editor, &QTextEdit::cursorPositionChanged, this, later);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, later);
    connect(editor, &QTextEdit::textChanged, this, later);
    // A click flips a checkable action's mark by itself, even when the text does not change. The
    // alignment buttons show it best: clicking the one already down would leave it up without this
    // refresh.
    for (const char* name : kStyleActions)
        connect(resource.Action(QLatin1String(name)), &QAction::triggered, this, later);
    for (const char* name : kAlignActions)
        connect(resource.Action(QLatin1String(name)), &QAction::triggered, this, later);
    // Comes after the bars are filled, since it looks up each action's button in m_buttons.
    HookColourPickers();
    SetHints();
    // Brings the font boxes in line with the editor at once, without waiting for the cursor to
    // move.
    Fonts->CurTextStyleChanged();
}

// Finds this window's own button for an action that may have buttons in other windows too. Gives
// null when the action is not on these bars.
QToolButton* TEditorBars::Button(QAction* action) const
{
    for (const TButton& b : m_buttons)
        if (b.button->defaultAction() == action)
            return b.button;
    return nullptr;
}

// A replaced action must be looked up through the options: the button runs the owner's action, so
// a search for the resource's "TrvActionNew" would not find it. A name the resource does not know
// gives null.
QToolButton* TEditorBars::Button(const QString& className) const
{
    if (className == QLatin1String("TrvActionNew") && m_options.newAction)
        return Button(m_options.newAction);
    if (className == QLatin1String("TrvActionOpen") && m_options.openAction)
        return Button(m_options.openAction);
    if (className == QLatin1String("TrvActionSave") && m_options.saveAction)
        return Button(m_options.saveAction);
    QAction* a = m_resource.Action(className);
    return a ? Button(a) : nullptr;
}

// In the order of kNarrow and not of the bars; names without a button are left out, so the list
// can be shorter than the table.
QList<QToolButton*> TEditorBars::NarrowScreenButtons() const
{
    QList<QToolButton*> buttons;
    for (const char* name : kNarrow)
        if (QToolButton* b = Button(QLatin1String(name)))
            buttons << b;
    return buttons;
}

// Only a width of exactly 800 hides the buttons; 1024 shows them, also when an earlier call hid
// them. The bar's own action for each button is switched, so the shared editor action stays
// visible and usable elsewhere.
void TEditorBars::HideButtonsForScreenWidth(int screenWidth)
{
    for (const char* name : kNarrow)
        for (const TButton& b : m_buttons)
            if (b.className == QLatin1String(name))
                b.holder->setVisible(screenWidth != 800);
}

void TEditorBars::HookColourPickers()
{
    for (const char* name : kColourActions) {
        auto* a = m_resource.ActionAs<TRichColorAction>(QLatin1String(name));
        // A missing colour action is skipped, so the others still get their handlers.
        if (!a)
            continue;
        // The document background colour has no button of its own.
        if (QToolButton* b = Button(a))
            a->SetCaller(b);
        // The button that opened the picker stays pressed while it is shown.
        connect(a, &TRichColorAction::PickerShown, this, [this, a] {
            // The action may be shared, so this handler also hears pickers opened from another
            // window. Caller tells which widget opened it, and only when that is this window's
            // button for the action is it pressed; a caller that is no tool button is ignored.
            if (auto* b = qobject_cast<QToolButton*>(a->Caller()); b && Button(a) == b)
                b->setDown(true);
        });
        // The same test as when showing, so that only the button pressed by this window is let up
        // again.
        connect(a, &TRichColorAction::PickerHidden, this, [this, a] {
            if (auto* b = qobject_cast<QToolButton*>(a->Caller()); b && Button(a) == b)
                b->setDown(false);
        });
    }
}

// The texts are set on the actions, and the buttons take them over from their default action. With
// a shared resource the last window made therefore decides the texts for all windows that use it.
void TEditorBars::SetHints()
{
    for (int i = 0; i < EditorToolHintCount; ++i) {
        const QString name = QLatin1String(EditorToolHints[i].className);
        QString hint = QString::fromUtf8(EditorToolHints[i].hint);
        // This short text has no '|', so the status tip becomes empty while the tool tip stays the
        // same.
        if (m_options.shortIndentHint && name == QLatin1String("TrvActionIndentDec"))
            hint = QStringLiteral("Inspringen verkleinen");
        QAction* a = m_resource.Action(name);
        // The hint goes to the owner's replacement instead of the shared action, whose texts are
        // then left alone by this window.
        if (name == QLatin1String("TrvActionNew") && m_options.newAction)
            a = m_options.newAction;
        else if (name == QLatin1String("TrvActionOpen") && m_options.openAction)
            a = m_options.openAction;
        else if (name == QLatin1String("TrvActionSave") && m_options.saveAction)
            a = m_options.saveAction;
        // Entries for actions that the resource does not have are passed over.
        if (a)
            SetHint(a, hint);
    }
}

// Reads the state at the cursor and puts it into the check marks, never the other way round.
// setChecked does not raise triggered, so this neither runs the actions nor queues another
// refresh.
void TEditorBars::UpdateStyleButtons()
{
    if (!m_editor)
        return;
    const QTextCursor c = m_editor->textCursor();
    // Same order as kStyleActions: index 0 is bold in both, index 4 overline.
    const RichEdit::TCharStyle styles[] = {RichEdit::TCharStyle::Bold, RichEdit::TCharStyle::Italic,
        RichEdit::TCharStyle::Underline, RichEdit::TCharStyle::StrikeOut, RichEdit::TCharStyle::Overline};
    for (int i = 0; i < 5; ++i)
        m_resource.Action(QLatin1String(kStyleActions[i]))->setChecked(RichEdit::HasCharStyle(c, styles[i]));
    // Keeps only the horizontal part, so right alignment combined with a vertical flag still
    // compares equal to Qt::AlignRight.
    Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    bool any = false;
    for (Qt::Alignment x : aligns)
        any = any || a == x;
    // A value that equals none of the four is shown as left, so there is always one match below.
    if (!any)
        a = Qt::AlignLeft;
    // The four values differ, so one action is set on and the other three off: for centred text a
    // equals aligns[1], and "TrvActionAlignCenter" gets the mark.
    for (int i = 0; i < 4; ++i)
        m_resource.Action(QLatin1String(kAlignActions[i]))->setChecked(a == aligns[i]);
}
