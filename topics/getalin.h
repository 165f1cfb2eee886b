#pragma once
// "Probleem!!!": asks the pupil for f(x0) when the slopes window cannot compute it,
// so that a chord run can still start. OK is enabled only while the text is a number.
#include "formula/extended.h"
#include "plotting/axisdialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tgetalform : public TDefinitionDialog {
public:
    explicit Tgetalform(QWidget* parent = nullptr);
    // The texts for the place `xText` (as typed in the x0 field).
    void AskFor(const QString& xText);

    QLabel* Label1 = nullptr; // "Het programma kan f(..) niet berekenen."
    QLabel* Label2 = nullptr; // "Definiëer het:"
    QLabel* Label3 = nullptr; // "f(..)="
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // "Annuleren"
    Extended Value = 0;             // the parsed value

    void Edit1Change();

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
};
