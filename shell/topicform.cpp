/*
 * Builds the toolbar that the topic windows share and keeps it within the window's width. A
 * derived window adds its buttons first and then calls PrepareFrame, which sets what is visible
 * and divides the buttons over one or two rows. Every regrouping first brings all actions back to
 * the first row, so their order survives. Copying and printing take their pictures from virtual
 * methods that a window can override.
 */
#include "shell/topicform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/profile.h"
#include "plotting/printpreview.h"
#include "shell/programstate.h"

std::function<void(const QImage&)>& PicturePrinter()
{
    // Set up at the first call only; the returned reference lets a caller put another function in
    // its place, which PrintWindow then uses.
    static std::function<void(const QImage&)> printer = [](const QImage& picture) { PrintBitmap(picture); };
    return printer;
}

namespace {
QToolButton* NewToolButton(QToolBar* bar, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(bar);
    b->setText(caption);
    b->setToolTip(hint);
    b->setObjectName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus); // the keys belong to the picture and the run
    return b;
}
} // namespace

TTopicForm::TTopicForm(int helpContext, QWidget* parent) : TshoweditForm(parent), HelpContext(helpContext)
{
    ToolBar = new QToolBar(this);
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);

    BitBtnClipboard = NewToolButton(ToolBar, QStringLiteral("Klembord"), QStringLiteral("Kopiëren naar klembord"));
    connect(BitBtnClipboard, &QToolButton::clicked, this, &TTopicForm::CopyToClipboard);
    ToolBar->addWidget(BitBtnClipboard);
    BitBtnPrinter = NewToolButton(ToolBar, QStringLiteral("Printer"), QStringLiteral("Afdrukken"));
    connect(BitBtnPrinter, &QToolButton::clicked, this, &TTopicForm::PrintWindow);
    ToolBar->addWidget(BitBtnPrinter);
    // This separator marks the end of the window's own buttons: AddToolButton and AddToolSeparator
    // insert in front of it, so later additions keep the order of the calls.
    ownButtonsEnd_ = ToolBar->addSeparator();

    editorbutton = NewToolButton(ToolBar, QStringLiteral("Opdracht"), QStringLiteral("Opdracht tonen of verbergen"));
    editorbutton->setCheckable(true);
    ToolBar->addWidget(editorbutton);
    BitBtnHelp = NewToolButton(ToolBar, QStringLiteral("Help"), QStringLiteral("Help"));
    connect(BitBtnHelp, &QToolButton::clicked, this, &TTopicForm::ShowHelp);
    ToolBar->addWidget(BitBtnHelp);
    BitBtnMenu = NewToolButton(ToolBar, QStringLiteral("Hoofdmenu"), QStringLiteral("Terug naar het hoofdmenu"));
    connect(BitBtnMenu, &QToolButton::clicked, this, &QWidget::close);
    ToolBar->addWidget(BitBtnMenu);

    addToolBarBreak(Qt::TopToolBarArea);
    ToolBar2 = new QToolBar(this);
    ToolBar2->setMovable(false);
    ToolBar2->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar2);
    ToolBar2->hide();
}

QAction* TTopicForm::ToolAction(const QWidget* button) const
{
    // Both rows are searched because FitToolbar may have moved the button to the second one.
    for (QToolBar* bar : {ToolBar, ToolBar2})
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == button)
                return a;
    return nullptr;
}

void TTopicForm::GatherToolbar()
{
    // The second row holds the tail of the buttons: back to the end of the first row.
    const QList<QAction*> tail = ToolBar2->actions();
    // Appending in the existing order restores the full row, since the second row holds exactly
    // what followed the split. The list is a copy, so removing actions does not disturb the loop.
    for (QAction* a : tail) {
        ToolBar2->removeAction(a);
        ToolBar->addAction(a);
    }
    ToolBar2->hide();
}

void TTopicForm::FitToolbar()
{
    // Measuring needs all buttons on one row; otherwise those moved earlier would stay below after
    // the window became wider.
    GatherToolbar();
    QStyle* st = ToolBar->style();
    const int spacing = st->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, ToolBar);
    const int margins = 2 * (st->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, ToolBar)
                            + st->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, ToolBar));
    const int separator = st->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, ToolBar);
    const int available = width() - margins;
    const QList<QAction*> actions = ToolBar->actions();
    // x is where the next button would begin. With 290 available, buttons of 100 and spacing 4,
    // the third would run from 208 to 308, so split becomes 2 and two buttons stay on the first
    // row.
    int x = 0, split = -1;
    for (int i = 0; i < actions.size(); ++i) {
        QAction* a = actions[i];
        // Hidden buttons take no room, but those after the split still move along, which keeps the
        // order intact.
        if (!a->isVisible())
            continue;
        QWidget* w = ToolBar->widgetForAction(a);
        const int extent = a->isSeparator() || !w ? separator : w->sizeHint().width();
        if (x + extent > available) {
            split = i;
            break;
        }
        x += extent + spacing;
    }
    // Everything fits, and GatherToolbar has already hidden the second row.
    if (split < 0)
        return;
    for (int i = split; i < actions.size(); ++i) {
        ToolBar->removeAction(actions[i]);
        ToolBar2->addAction(actions[i]);
    }
    ToolBar2->show();
}

void TTopicForm::resizeEvent(QResizeEvent* event)
{
    TshoweditForm::resizeEvent(event);
    // Only the width decides the split, so a change of height alone, such as a second row may
    // cause, does not start the work again.
    if (event->oldSize().width() != event->size().width())
        FitToolbar();
}

QToolButton* TTopicForm::AddToolButton(const QString& caption, const QString& hint, std::function<void()> click,
    bool checkable)
{
    // The marker separator may be on the second row, and inserting before it works only when it is
    // on ToolBar. The buttons stay on one row until FitToolbar runs again.
    GatherToolbar();
    QToolButton* b = NewToolButton(ToolBar, caption, hint);
    b->setCheckable(checkable);
    // An empty click makes no connection; the caller can then connect the returned button itself.
    if (click)
        connect(b, &QToolButton::clicked, this, [click = std::move(click)] { click(); });
    ToolBar->insertWidget(ownButtonsEnd_, b);
    return b;
}

void TTopicForm::AddToolSeparator()
{
    GatherToolbar();
    ToolBar->insertSeparator(ownButtonsEnd_);
}

void TTopicForm::PrepareFrame()
{
    SetEditorButton(editorbutton);
    // Visibility is settled before FitToolbar measures, because hidden buttons are not counted.
    // Without a current profile the printer button stays hidden.
    ShowToolButton(editorbutton, AssignmentExists());
    ShowToolButton(BitBtnPrinter, CurrentProfile && CurrentProfile->printen);
    ShowToolButton(BitBtnMenu, !DockTopicForms);
    FitToolbar();
}

void TTopicForm::ShowToolButton(QWidget* button, bool visible)
{
    if (QAction* a = ToolAction(button))
        a->setVisible(visible);
    else if (button)
        button->setVisible(visible);
}

QImage TTopicForm::ClipboardPicture() const
{
    QWidget* w = centralWidget();
    return w ? w->grab().toImage() : QImage();
}

QImage TTopicForm::Framed(QImage picture)
{
    if (picture.isNull())
        return picture;
    // The picture is a by-value parameter, so the caller's image keeps its pixels. RGB32 has no
    // transparency.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen draws on the right and bottom coordinates too, hence the minus 1: for 200 by
    // 100 the last column is 199 and the last row 99.
    p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return picture;
}

QImage TTopicForm::PrintPicture() const
{
    // grab() is not const because it renders the widget, while this method has to be const for its
    // overrides.
    return Framed(const_cast<TTopicForm*>(this)->grab().toImage());
}

void TTopicForm::CopyToClipboard()
{
    const QImage picture = ClipboardPicture();
    // A window without a picture leaves the clipboard's present contents alone.
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

void TTopicForm::PrintWindow()
{
    // An empty printer function makes the button do nothing instead of throwing.
    if (PicturePrinter())
        PicturePrinter()(PrintPicture());
}

void TTopicForm::ShowHelp()
{
    ShowHelpTopic(HelpContext);
}
