#pragma once
// "Aanpassen font en achtergrond": one font and one background colour for the pages
// and on-top documents of a plan, and on request of the plans its items open.
#include <functional>

#include <QColor>
#include <QDialog>
#include <QPushButton>

class QBoxLayout;
class QCheckBox;
class QComboBox;

// The button row of the design dialogs under layout: help at the left, "OK" (the
// default, accepts) and "Annuleren" (rejects) at the right.
void AddDesignButtons(QDialog* dialog, QBoxLayout* layout, const QString& helpCaption, QPushButton*& help,
    QPushButton*& ok, QPushButton*& cancel);

// A colour box: shows and holds one colour; a click asks for another.
class TColourBox : public QPushButton {
    Q_OBJECT
public:
    explicit TColourBox(QWidget* parent);
    QColor Colour;
    void SetColour(const QColor& colour);
    std::function<bool(QColor&)> askColour;
};

class Taanpassenform : public QDialog {
    Q_OBJECT
public:
    explicit Taanpassenform(QWidget* parent = nullptr);

    // The chosen font name: the selected row or the typed text; "None" is none (empty).
    QString ReadDocumentFontName() const;

    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4;
    QComboBox* ComboBox1;
    TColourBox *RVColorCombo1, *cmbColor;
    QPushButton *HelpButton, *OkButton, *CancelButton;
};
