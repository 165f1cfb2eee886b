/*
 * Keeps one assignment window, built through the assignment hooks, in step with the editor button
 * and with the topic window's own show, minimise and close events. A click stores the shown flag
 * in the assignment and then opens or hides the window; showeditor does nothing unless that flag
 * is already set. FormClose destroys the window and writes its last visibility back, which is what
 * lets a later FormShow open it again.
 */
#include "shell/showedit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include "shell/programstate.h"

TshoweditForm::TshoweditForm(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("showeditForm"));
    setWindowTitle(QStringLiteral("showeditForm"));
    resize(659, 417);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setWindowState(Qt::WindowMaximized);
}

TshoweditForm::~TshoweditForm()
{
    delete Editor;
}

void TshoweditForm::SetEditorButton(QAbstractButton* button)
{
    EditorButton = button;
    if (!button)
        return;
    button->setCheckable(true);
    // A repeated call with the same button adds no second connection.
    connect(button, &QAbstractButton::clicked, this, &TshoweditForm::editorbuttonclick, Qt::UniqueConnection);
    button->setVisible(AssignmentExists());
}

void TshoweditForm::editorbuttonclick()
{
    TAssignmentSeam& assignment = AssignmentSeam();
    if (!AssignmentExists())
        return;
    if (EditorButton && EditorButton->isChecked()) {
        if (assignment.setEditorShown)
            assignment.setEditorShown(true);
        showeditor();
    } else if (Editor) {
        Editor->hide();
        if (assignment.setEditorShown)
            assignment.setEditorShown(false);
    }
}

void TshoweditForm::showeditor()
{
    TAssignmentSeam& assignment = AssignmentSeam();
    if (!AssignmentExists() || !assignment.editorShown || !assignment.editorShown())
        return;
    if (!Editor) {
        if (!assignment.createEditor)
            return;
        Editor = assignment.createEditor(this);
        if (!Editor)
            return;
    }
    if (assignment.bounds) {
        const TEdgeRect b = assignment.bounds();
        // The bounds are edges, while setGeometry wants a size: left 100 and right 500 give a
        // width of 400.
        Editor->setGeometry(b.left, b.top, b.right - b.left, b.bottom - b.top);
    }
    Editor->show();
    if (assignment.fitEditor)
        assignment.fitEditor(Editor);
    if (EditorButton)
        EditorButton->setChecked(assignment.editorShown());
}

void TshoweditForm::FormShow()
{
    if (!EditorButton)
        return;
    if (!AssignmentExists()) {
        EditorButton->hide();
        return;
    }
    const TAssignmentSeam& assignment = AssignmentSeam();
    if (assignment.editorShown && assignment.editorShown()) {
        // setChecked does not emit clicked, so the handler is called by hand; with the button
        // checked it takes the showing branch.
        EditorButton->setChecked(true);
        editorbuttonclick();
    }
}

void TshoweditForm::FormClose()
{
    if (!Editor)
        return;
    // Read before close, which hides the window; stored at the end, since closing clears the flag.
    const bool visible = Editor->isVisible();
    Editor->close(); // the assignment window concludes its question and clears EditorShown
    delete Editor;
    Editor = nullptr;
    TAssignmentSeam& assignment = AssignmentSeam();
    if (assignment.setEditorShown && AssignmentExists())
        assignment.setEditorShown(visible);
}

void TshoweditForm::verdwijneditor()
{
    if (AssignmentExists())
        FormClose();
}

void TshoweditForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and do not reopen the assignment window.
    if (!event->spontaneous())
        FormShow();
}

void TshoweditForm::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        FormClose();
}

void TshoweditForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        verdwijneditor();
        // No clicked signal follows from this, so the shown flag that FormClose has just stored
        // survives the unchecking.
        if (EditorButton)
            EditorButton->setChecked(false);
    }
}

void TshoweditForm::ShowModal(bool freeOnClose)
{
    setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
    setWindowModality(Qt::ApplicationModal);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    // The loop can end on the hide or on the destruction of the window, so afterwards the window
    // may or may not exist; the guarded pointer tells which.
    QPointer<TshoweditForm> self(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A window kept after closing ends the loop when it hides.
    struct THideWatcher : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide && !e->spontaneous()) // minimising hides spontaneously
                loop->quit();
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    installEventFilter(&watcher);
    showMaximized();
    loop.exec(QEventLoop::DialogExec);
    if (self)
        self->removeEventFilter(&watcher);
}

void TshoweditForm::Retire()
{
    if (retired_)
        return;
    retired_ = true;
    // Goes before hide, so that the visibility is recorded while this window is still on screen.
    FormClose();
    hide();
    deleteLater();
}
