/*
 * Puts tool bars and a ruler above a text editor and ties them to shared editing actions.
 * Construction only completes the style sheet; the bars appear at the first activation, and hiding
 * buttons by screen width has an effect only after that.
 */
#include "launcher/pageeditor.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "launcher/editorbars.h"
#include "launcher/editortools.h"
#include "launcher/rvactions.h"
#include "richtext/richdocument.h"
#include "richtext/richeditor.h"

void LocalizeEditorActions(TrvActionsResource& resource)
{
    // The ending is tested first because the actions are shared: setting up a second editor would
    // otherwise add the suffix again. A missing action is skipped.
    auto suffix = [](QAction* action, const QString& s) {
        if (action && !action->text().endsWith(s))
            action->setText(action->text() + s);
    };
    suffix(resource.Action(QStringLiteral("TrvActionFonts")), QStringLiteral(" (Standard)"));
    suffix(resource.Action(QStringLiteral("TrvActionFontEx")), QStringLiteral(" (Advanced)"));
}

TPageEditor::TPageEditor(TRichEditor* editor, QVBoxLayout* column, QWidget* parent)
    : QObject(parent), m_editor(editor), m_column(column), m_parent(parent)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    RVStyle1.ParaStyles << TRichParaStyle{QStringLiteral("Centered"), centred};
}

void TPageEditor::rvfactiveren(TrvActionsResource& resource, const QColor& itemsColor)
{
    // Existing bars mark the set-up as done, so a later call changes nothing, not even the default
    // colour.
    if (m_bars)
        return;
    TEditorBarsOptions options;
    options.shortIndentHint = true;
    // The bars hook the colour pickers and make their buttons the pickers' callers.
    m_bars = new TEditorBars(m_editor, resource, m_parent, options);
    resource.DefaultColor = itemsColor;
    LocalizeEditorActions(resource);
    int at = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{m_bars->ToolBar1, m_bars->ToolBar2, m_bars->ToolBar3, m_bars->RVRuler1})
        m_column->insertWidget(at++, w);
    for (QToolBar* bar : {m_bars->ToolBar1, m_bars->ToolBar2, m_bars->ToolBar3})
        bar->setStyleSheet(QString()); // flat, as the window's other bars
    // Comes after the default colour, which new documents take, and before the font boxes are
    // refreshed.
    resource.NewDocument(*m_editor);
    m_bars->Fonts->CurTextStyleChanged();
}

void TPageEditor::HideButtonsForScreenWidth(int screenWidth)
{
    if (m_bars)
        m_bars->HideButtonsForScreenWidth(screenWidth);
}
