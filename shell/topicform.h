#pragma once
// The frame every topic window builds on: the base form with the common toolbar.
//
//   class TlijnForm : public TTopicForm {
//       TlijnForm() : TTopicForm(8) { ...; AddToolButton("Vierkant", ...); }   // help context 8
//       QImage ClipboardPicture() const override { return View->Picture(false); }
//       void prepareform() { PrepareFrame(); ... }
//   };
//
// The toolbar holds, left to right: "Klembord", "Printer", the window's own buttons
// (AddToolButton), the assignment editor button, "Help" and "Hoofdmenu". PrepareFrame
// shows the editor button only with an assignment, "Printer" only with the profile
// switch "printen", and "Hoofdmenu" only while DockTopicForms is off. When the buttons
// do not fit the window's width, the ones that do not fit continue on a second row
// (ToolBar2), so that none hides behind the toolbar's overflow menu.
#include <functional>

#include <QImage>

#include "shell/showedit.h"

class QToolBar;
class QToolButton;
class QAction;

class TTopicForm : public TshoweditForm {
    Q_OBJECT
public:
    explicit TTopicForm(int helpContext, QWidget* parent = nullptr);

    const int HelpContext;
    QToolBar* ToolBar = nullptr;
    QToolBar* ToolBar2 = nullptr; // the second row, empty and hidden while one row holds all
    QToolButton* BitBtnClipboard = nullptr; // "Klembord"
    QToolButton* BitBtnPrinter = nullptr;   // "Printer"
    QToolButton* editorbutton = nullptr;    // the assignment editor toggle
    QToolButton* BitBtnHelp = nullptr;      // "Help"
    QToolButton* BitBtnMenu = nullptr;      // "Hoofdmenu"

    // A button of the window, placed before the editor button. With a group > 0 the
    // button is checkable; buttons of one group may all be up (they are not exclusive).
    QToolButton* AddToolButton(const QString& caption, const QString& hint, std::function<void()> click,
        bool checkable = false);
    // A separator before the editor button.
    void AddToolSeparator();

    // The frame's part of a window's preparation.
    void PrepareFrame();
    // The toolbar action of one of its buttons, on either row (null when absent).
    QAction* ToolAction(const QWidget* button) const;
    // Shows or hides a toolbar button (QToolBar hides widgets through their actions).
    void ShowToolButton(QWidget* button, bool visible);
    // Puts the buttons on one row, or on two when one is too narrow.
    void FitToolbar();

    // The picture "Klembord" copies: by default the central widget as shown.
    virtual QImage ClipboardPicture() const;
    // The picture "Printer" prints: by default the whole window with a black frame
    // (the line window's printout); a window whose printout is its picture alone
    // gives that.
    virtual QImage PrintPicture() const;
    // picture with a black frame along its edges.
    static QImage Framed(QImage picture);

    void CopyToClipboard();
    void PrintWindow();
    void ShowHelp();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void GatherToolbar();
    QAction* ownButtonsEnd_ = nullptr;
};

// Prints a picture; PrintBitmap unless a test puts something else here.
std::function<void(const QImage&)>& PicturePrinter();
