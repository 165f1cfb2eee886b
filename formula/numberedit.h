#pragma once
// The number field of the input forms: a one-line edit that takes a number or a
// small constant expression (2/3, 2p for two pi), turns red on a wrong text, and
// steps its value with the arrow keys or its spin buttons.
//
// Windows read `value` only when `correct` is set, and react to OnChange, which is
// raised after every evaluation caused by a change of the text and after every step.
#include <QLineEdit>

#include "formula/extended.h"

class QToolButton;

// The field's own number text: seven significant places, no trailing zeros, and
// "- " (minus and a blank) before a negative number.
QString FormatNumber(Extended x);

class tnumberedit : public QLineEdit {
    Q_OBJECT
public:
    explicit tnumberedit(QWidget* parent = nullptr);

    Extended value = 0;   // the value of the last evaluation
    bool correct = true;  // the text was a number or a constant expression
    // While set, text changes neither evaluate nor raise OnChange.
    bool automatic = false;
    bool AutoSelect = true; // entering the field selects its text

    bool kanleeg() const { return m_kanleeg; }
    void setKanleeg(bool on); // an empty text counts as correct; re-evaluates
    bool kans = false;        // probability mode: steps depend on the value
    bool tospin() const { return m_tospin; }
    void setTospin(bool on); // shows the spin buttons
    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool on); // typing, cutting and pasting allowed

    // The step of the arrow keys and spin buttons: the fixed Increment when it is
    // not 0, 1 for an expression, else a power of ten chosen by the caret.
    Extended GetIncrement();
    void SetIncrement(Extended step) { m_increment = step; }
    Extended Increment() { return GetIncrement(); }

    void Evaluate();
    void SetNumberText(Extended x);
    void SetExpressionText(const QString& text);
    // Neither evaluates nor raises OnChange.
    void SetFixedValue(int digits, Extended x);
    void AssignValue(Extended x);
    bool IsBlank() const;
    bool IsPlainNumber() const { return m_plainNumber; }

    void StepUp();
    void StepDown();

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void onTextChanged();
    void step(int direction);
    void setTextSilently(const QString& text);
    void setColourFor(bool ok);
    void placeSpin();
    int fieldHeight() const;
    bool editingAllowed() const { return m_editorEnabled && !isReadOnly(); }

    bool m_kanleeg = false;
    bool m_tospin = false;
    bool m_editorEnabled = true;
    bool m_plainNumber = true;
    Extended m_increment = 0;
    int m_caretOffset = 0;
    int m_changeCount = 0; // OnChange signals raised, to raise one per step
    QWidget* m_spin = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
