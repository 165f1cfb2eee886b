#pragma once
// The dialog of "&Somgrafiek" and "&Verschilgrafiek": the formulas and tables of a
// copy of the document with a check box each; OK, enabled while exactly two are
// ticked, adds their sum or difference to the graph document.
#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>

class QPushButton;
class QWidget;
class TFormulaRowGrid;
class TSumSelection;
class Tformule;
class tfunctie;
class tfunctielijst;

class Tsomform : public QDialog {
public:
    // `copy`: the document copy the window made (its formulas eligible, unticked);
    // `target`: the document the new formula joins.
    Tsomform(tfunctielijst& copy, tfunctielijst& target, bool difference, QWidget* parent = nullptr);
    ~Tsomform() override;

    void maakdrawgrid();
    // A press at `at` in row `row` (row coordinates): inside the check box it ticks.
    void DrawGrid1MouseDown(int row, QPoint at, const QRect& rect);
    // The close query of OK: makes and adds the formula; always accepts.
    bool FormCloseQuery();
    tfunctie* Added() const { return added_; }

    TSumSelection& Selection() { return *selection_; }
    TFormulaRowGrid* DrawGrid1 = nullptr;
    Tformule* Formule1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Annuleren"
    QPushButton* BitBtn2 = nullptr; // OK

    static constexpr int CheckBoxSize = 13;

private:
    void Ticked();

    std::unique_ptr<TSumSelection> selection_;
    tfunctielijst& target_;
    std::vector<QImage> rows_;
    QImage checked_, unchecked_;
    tfunctie* added_ = nullptr;
};

// The window's command after it made the copy: true when a formula was added to
// the current graph document.
bool ShowSumGraphDialog(QWidget* owner, tfunctielijst& copy, bool difference);
