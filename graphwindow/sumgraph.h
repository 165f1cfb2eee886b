#pragma once
// Sum and difference graphs: which two items of a document copy are ticked, and
// which comes first; the formula y = [A] + [B] or y = [A] - [B] that calls them;
// the free name it gets (Som, SomA, SomB, ... or Verschil, VerschilA, ...).
#include <memory>
#include <vector>

#include <QString>

class tfunctie;
class tfunctielijst;

// The ticks are the visible flags of the copy's items.
class TSumSelection {
public:
    TSumSelection(tfunctielijst& copy, bool difference);

    // Ticks or unticks row `row` (an item index of the copy); other rows do nothing.
    void Toggle(int row);
    bool Ticked(int row) const;
    int TickedCount() const { return static_cast<int>(order_.size()); }
    bool OkEnabled() const { return TickedCount() == 2; }
    // The minuend of a difference: the earliest ticked item still ticked (-1: none).
    int FirstItem() const { return order_.empty() ? -1 : order_.front(); }
    // The second ticked item (-1 while fewer than two).
    int SecondItem() const { return order_.size() < 2 ? -1 : order_[1]; }
    QString Caption() const;
    bool Difference() const { return difference_; }
    tfunctielijst& Copy() const { return copy_; }

    // vertName = [first] + [second] (or -); empty unless exactly two are ticked.
    QString FormulaText(const QString& vertName) const;

private:
    tfunctielijst& copy_;
    bool difference_;
    std::vector<int> order_; // ticked rows in the order they were ticked
};

// "Som" or "Verschil", followed by "A", "B", ... while a formula item of `document`
// bears the name (without regard to case).
QString SumGraphName(const tfunctielijst& document, bool difference);

// The new formula of the selection, named and compiled against `document`'s axes;
// null unless exactly two items are ticked. The names it calls must be entered in
// the name table (they are: the window registers the document's names first).
std::unique_ptr<tfunctie> MakeSumGraph(const TSumSelection& selection, const tfunctielijst& document,
    bool equationRequired);
