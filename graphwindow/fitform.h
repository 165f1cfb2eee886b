#pragma once
// The dialog of the menu "&Tabellen" that converts a table of the graph document
// or fits a trend line through it, and the two small dialogs that name the new
// table or formula before it joins the document.
#include <memory>
#include <vector>

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFormulaRowGrid;
class Tformule;
class tfunctie;
class tfunctielijst;

// "Nieuwe tabel" / "Nieuwe functie": the item shown, its name typed; OK refuses a
// name another formula item of the document bears.
class TNameNewItemForm : public QDialog {
public:
    // `table`: the table dialog ("Naam tabel"), else the fitted formula ("Naam functie").
    TNameNewItemForm(bool table, const tfunctie& item, const tfunctielijst& document, QWidget* parent = nullptr);
    ~TNameNewItemForm() override;

    // The close query of OK: false (with the warning, the focus on the name) when the
    // name is blank or taken; otherwise the dialog is accepted.
    bool TryAccept();
    QString ChosenName() const;

    Tformule* formule1 = nullptr;
    QLabel* Label1 = nullptr; // "Gefitte functie" (fits only)
    QLabel* Label2 = nullptr; // "Naam tabel" / "Naam functie"
    QLineEdit* Edit1 = nullptr;
    QPushButton *CancelBtn = nullptr, *HelpBtn = nullptr, *OKBtn = nullptr;

private:
    const tfunctielijst& document_;
};
using Tnieuwetabelform = TNameNewItemForm;
using Tnieuwefunctieform = TNameNewItemForm;

namespace FitFormMessage {
inline const QString NoName = QStringLiteral("Geef een naam");
}

class Ttabellenform : public QDialog {
public:
    // The tables of `document` fill the list (references only).
    Ttabellenform(tfunctielijst& document, QWidget* parent = nullptr);
    ~Ttabellenform() override;

    // "Omzetten": only the conversion group, caption "Tabellen omzetten";
    // "Regressie": only the fit group, caption "Trendlijn(Regressie)".
    void ShowFitGroup(bool fit);
    void maakdrawgrid();
    // The buttons' handlers by their tags.
    void Button4Click(int tag); // conversions 1..5
    void Button3Click(int tag); // fits 1..4

    std::vector<tfunctie*> Tables;
    TFormulaRowGrid* DrawGrid1 = nullptr;
    Tformule* Formule1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Annuleren"
    QGroupBox* GroupBox1 = nullptr; // "Omzetten tabel"
    QGroupBox* GroupBox2 = nullptr; // "Voorschriften"
    QPushButton *Button4 = nullptr, *Button7 = nullptr, *Button1 = nullptr, *Button8 = nullptr, *Button2 = nullptr;
    QPushButton *BitBtn2 = nullptr, *BitBtn4 = nullptr, *BitBtn3 = nullptr, *BitBtn5 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    tfunctie* SelectedTable() const;
    // Shows the naming dialog for a new item; on OK it joins the document and the
    // dialog closes. False on Cancel (the item is freed).
    bool OfferNewItem(std::unique_ptr<tfunctie> item, bool table);

    tfunctielijst& document_;
    std::vector<QImage> rows_;
};

// The command of the menu: the dialog on the current graph document, modal.
void ShowTablesDialog(QWidget* owner, bool fit);
