#pragma once
// "Wijzigen voorschriften en tabellen": the items of a graph document one per row,
// rendered as formulas with a check picture for their visibility. The pupil switches
// items on and off, deletes them or opens one in its definition dialog. Every change
// is made in the document the caller hands in, which is a copy when Cancel must be
// able to undo them.
#include <QPixmap>

#include "plotting/axisdialogs.h"
#include "plotting/listgrid.h"

class QPushButton;
class Tformule;
class tfunctielijst;

class Tselectieform : public TDefinitionDialog {
public:
    explicit Tselectieform(QWidget* parent = nullptr);
    ~Tselectieform() override;

    tfunctielijst* Document = nullptr; // changed in place, never freed here

    void maakdrawgrid();
    void Button2Click(); // Verwijderen
    void DrawGrid1DblClick(); // Wijzigen
    // A click at x (grid coordinates) on row `row`: on the check picture it switches
    // the item's visibility. True when it did.
    bool ToggleAt(int x, int row);
    // The width of the check picture.
    int CheckWidth() const { return checked_.width(); }

    TDrawGrid* DrawGrid1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button2 = nullptr; // Verwijderen
    QPushButton* Button3 = nullptr; // Wijzigen
    QPushButton* BitBtn1 = nullptr; // Annuleren
    QPushButton* BitBtn2 = nullptr; // OK
    Tformule* Formule1 = nullptr;   // hidden: renders the formulas
    Tformule* formule2 = nullptr;

protected:
    void FormActivate() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void DrawCell(int col, int row, const QRect& rect, int state, QPainter& p);
    void RenderItem(int index, TColor colour);
    void EditFormula(int index);
    void EditTableItem(int index);
    void EditCurveItem(int index);
    QString HorzName() const;
    QString VertName() const;

    QPixmap checked_, unchecked_;
};
