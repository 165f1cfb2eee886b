#include "shell/topicform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/profile.h"
#include "plotting/printpreview.h"
#include "shell/programstate.h"

std::function<void(const QImage&)>& PicturePrinter()
{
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
}

QToolButton* TTopicForm::AddToolButton(const QString& caption, const QString& hint, std::function<void()> click,
    bool checkable)
{
    QToolButton* b = NewToolButton(ToolBar, caption, hint);
    b->setCheckable(checkable);
    if (click)
        connect(b, &QToolButton::clicked, this, [click = std::move(click)] { click(); });
    ToolBar->insertWidget(ownButtonsEnd_, b);
    return b;
}

void TTopicForm::AddToolSeparator()
{
    ToolBar->insertSeparator(ownButtonsEnd_);
}

void TTopicForm::PrepareFrame()
{
    SetEditorButton(editorbutton);
    // QToolBar hides widgets through their actions.
    const auto show = [this](QWidget* w, bool visible) {
        for (QAction* a : ToolBar->actions())
            if (ToolBar->widgetForAction(a) == w)
                a->setVisible(visible);
    };
    show(editorbutton, AssignmentExists());
    show(BitBtnPrinter, CurrentProfile && CurrentProfile->printen);
    show(BitBtnMenu, !DockTopicForms);
}

QImage TTopicForm::ClipboardPicture() const
{
    QWidget* w = centralWidget();
    return w ? w->grab().toImage() : QImage();
}

QImage TTopicForm::PrintPicture() const
{
    QImage picture = const_cast<TTopicForm*>(this)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&picture);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, picture.width() - 1, picture.height() - 1);
    return picture;
}

void TTopicForm::CopyToClipboard()
{
    const QImage picture = ClipboardPicture();
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
}

void TTopicForm::PrintWindow()
{
    if (PicturePrinter())
        PicturePrinter()(PrintPicture());
}

void TTopicForm::ShowHelp()
{
    ShowHelpTopic(HelpContext);
}
