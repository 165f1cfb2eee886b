#pragma once
// The base of every topic window: it shows the current assignment's window beside
// the topic window, switched on and off with the window's own editor button, at the
// place the assignment keeps, and closes it before the window closes or is
// minimised so that the next topic window shows it again where the pupil left it.
#include <QMainWindow>

class QAbstractButton;

class TshoweditForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TshoweditForm(QWidget* parent = nullptr);
    ~TshoweditForm() override;

    QWidget* Editor = nullptr;               // the assignment window, owned, made on first demand
    QAbstractButton* EditorButton = nullptr; // the topic window's own checkable button

    // What a derived window does when it prepares itself: the button becomes the
    // editor button, visible exactly when there is an assignment.
    void SetEditorButton(QAbstractButton* button);

    void editorbuttonclick();
    void showeditor();
    void verdwijneditor();

    // Shows the window maximised and modal and returns when it has closed. With
    // freeOnClose the window deletes itself when it closes.
    void ShowModal(bool freeOnClose = true);
    // Ends a window that is not (or no longer) shown modally: it and its assignment
    // window leave the screen at once (a deferred delete may wait for the end of a
    // modal loop), and the window is freed when control is back in the event loop.
    void Retire();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void FormShow();
    // Closes and frees the assignment window, keeping whether it was shown.
    void FormClose();

private:
    bool retired_ = false;
};
