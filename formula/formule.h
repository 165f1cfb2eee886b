#pragma once
// The two-dimensional formula editor control placed on the input forms and topic
// windows. It shows the edit tree of a formula typeset on an off-screen bitmap and
// lets the pupil edit it with keys, keypad commands and the mouse. Measuring,
// layout and editing live in formulelayout.h and formuleedit.h; this is the widget.
#include <functional>
#include <memory>

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "formula/editnode.h"
#include "formula/formulelayout.h"
#include "formula/formuleedit.h"
#include "formula/functie.h"
#include "formula/painting.h"

class Tformule : public QWidget, private TEditTreeHolder {
public:
    explicit Tformule(QWidget* parent = nullptr);
    ~Tformule() override;

    // Events of the host.
    std::function<void(Tformule&)> Oncorrect;        // at every paint; the host sets Correct
    std::function<void(Tformule&)> onchangemeasures; // the bitmap changed size
    // After an edit by key, keypad command, typed text or undo that changed the formula
    // (not after SetFunction).
    std::function<void(Tformule&)> OnChange;
    std::function<void(Tformule&)> OnPaint;
    std::function<void(Tformule&, QMouseEvent*)> onmousedown;
    std::function<void(Tformule&)> ondblclick;
    // Runs before the control handles a key (not for the Ctrl shortcuts).
    std::function<void(Tformule&, QKeyEvent*)> OnKeyDown;

    // Published properties.
    bool border = false;
    TColor bordercolor = clBlack;
    bool kanchange() const { return editor_.kanchange; }
    void setKanchange(bool on);
    bool canchange() const { return kanchange(); }
    void setCanchange(bool on) { setKanchange(on); }
    TColor Color = clWhite; // the control colour
    // Position of the control in its parent; in right-to-left mode the control keeps
    // its right edge when the formula grows.
    int Links() const { return x(); }
    int Boven() const { return y(); }
    void SetLinks(int left) { move(left, y()); }
    void SetBoven(int top) { move(x(), top); }
    bool RightToLeft = false;

    // Fields the hosts read and set.
    bool Correct = true;
    QString HorzName, VertName; // header column of a table function
    bool ShowNameLabel = false; // RenderBitmap puts the function's name in front

    // The function shown and edited; the control owns it.
    tfunctie& EditedFunction() const { return *function_; }
    // Frees the function shown so far, takes `f`, lays out and repaints.
    void SetFunction(std::unique_ptr<tfunctie> f);
    // Shows a copy of `source` with a text node `text` in front of it.
    void SetCopyWithPrefix(const tfunctie& source, const QString& text);
    teditnode* GetRoot() const { return function_->Tree.get(); }
    void SetTree(std::unique_ptr<teditnode> root); // a new tree for the shown function
    void SetSubstitutedTree(const QString& xName, const QString& xSymbol, const teditnode& source,
        const QString& yIndex, const QString& ySymbol, const QString& yName, const QString& xIndex);
    bool IsEmpty() const; // the shown function's formula text is blank
    std::optional<QString> FormulaText() const { return GetFormulaText(GetRoot()); }

    // Editing.
    void ExecuteCommand(int command);
    void InsertText(const QString& text);
    void Undo();

    // Layout and pictures.
    void MeasureFont();
    void UpdateLayout();
    int GetFormulaWidth() const;
    int GetFormulaHeight() const;
    void RenderBitmap(TColor labelColour, int index);
    const QImage& Bitmap() const { return bitmap_; }
    const TFormulaMetrics& Metrics() const { return *metrics_; }
    int LineHeight() const { return metrics_->LineHeight; }
    int BlankWidth() const { return metrics_->BlankWidth; }
    int HorizontalGap() const { return metrics_->HorizontalGap; }
    int VerticalGap() const { return metrics_->VerticalGap; }
    bool SelectionActive() const { return selectionActive_; }
    bool CursorShown() const { return cursorShown_; }

    TFormulaEditor& Editor() { return editor_; }
    QSize sizeHint() const override { return bitmap_.size(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // TEditTreeHolder
    teditnode* Root() override { return GetRoot(); }
    void ReplaceRoot(std::unique_ptr<teditnode> root) override;
    void ClearFormula() override;

    void AfterEdit();
    void RenderFrameAndTree();
    void Blink();
    QString LabelText(int index) const;

    std::unique_ptr<tfunctie> function_;
    TFormulaEditor editor_;
    std::unique_ptr<TFormulaMetrics> metrics_;
    QImage bitmap_;
    QTimer blinkTimer_;
    bool cursorShown_ = false;
    bool selectionActive_ = false;
    bool dragging_ = false;
    QPoint dragStart_;
    QPoint lastMouse_{-1, -1};
};
