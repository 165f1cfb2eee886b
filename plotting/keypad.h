#pragma once
// The keypad beside a formula editor on the definition dialogs. A key with a
// non-zero tag sends that number as a command to its editor; a key with tag 0 types
// its caption. Keys that stand for a structure (fraction, power, roots, bars,
// brackets, log base, clear) show a small picture of it.
#include <functional>
#include <vector>

#include <QFrame>
#include <QString>
#include <QToolButton>

class QGridLayout;
class Tformule;

class TKeyButton : public QToolButton {
public:
    explicit TKeyButton(QWidget* parent = nullptr) : QToolButton(parent) {}
    int Tag = 0;
    QString Caption; // what a key with tag 0 types
};

// One key of a layout: its name, what it shows or types, its command and its cell.
struct TKeyDef {
    const char* Name;
    QString Caption; // empty: a picture of the command
    int Tag;
    int Row;
    int Col;
    QString Hint = QString();
};

class TKeypad : public QFrame {
public:
    explicit TKeypad(QWidget* parent = nullptr);

    Tformule* Target = nullptr;
    // The editor takes the focus after a key (the define-formula dialog); the curve
    // dialog leaves the focus where it is.
    bool FocusEditor = true;
    // Runs after a key has been sent to the editor.
    std::function<void(TKeyButton&)> AfterPress;

    TKeyButton* AddKey(const TKeyDef& def);
    void AddKeys(const std::vector<TKeyDef>& defs);
    TKeyButton* Key(const QString& name) const; // null when there is no such key
    const std::vector<TKeyButton*>& Keys() const { return keys_; }

    // What a click on `key` does: its command or its caption to the editor.
    void Press(TKeyButton& key);

    // Caption of a key with tag 0 (the variable keys change with the axes).
    void SetCaption(TKeyButton& key, const QString& caption);

private:
    QGridLayout* grid_;
    std::vector<TKeyButton*> keys_;
};

// The picture drawn on a key of command `tag` (empty for commands without one).
QIcon KeypadIcon(int tag);
