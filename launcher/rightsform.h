#pragma once
// The rights of a plan: which parts of it the authoring mode may change. The dialog
// edits the plan's flags; the two window commands switch the authoring controls to
// the flags or free them all again.
#include <array>
#include <vector>

#include <QDialog>

class QCheckBox;
class TstarterForm;

class Trechtenform : public QDialog {
    Q_OBJECT
public:
    explicit Trechtenform(QWidget* owner = nullptr);

    // Every box from its right of the current plan.
    void prepareform();
    // On OK every box is written back into its right; otherwise nothing changes.
    void FormClose();

    struct TBox {
        QCheckBox* box;
        int right; // 1-based, as the rights are counted
    };
    const std::vector<TBox>& Boxes() const { return boxes_; }
    QCheckBox* BoxOfRight(int right) const;

private:
    std::vector<TBox> boxes_;
};

// Enables each governed control by its right; the page editor and the item tree are
// read-only where their rights are off.
void toonrechten(TstarterForm& form);
// Enables every governed control and makes the page editor and the tree editable.
void rechtenuit(TstarterForm& form);

// "Beperking mogelijkheden": the dialog, and on OK the rights applied.
void Beperkingwijzigmogelijkheden1Click(TstarterForm& form);
// "Beperkingen actief" (a check entry, toggled by its trigger): checked applies the
// rights, unchecked lifts them.
void Beperkingenactief1Click(TstarterForm& form);

void ConnectRights(TstarterForm& form);
