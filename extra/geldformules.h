#pragma once
// The small "Formules" window beside the compounding-terms tab: every term with its
// periods, its result and its formula as the formula editor typesets it. It stays on
// top while the tab is shown; the finance window closes it before a tab switch.
#include <memory>
#include <vector>

#include <QWidget>

#include "extra/geldmodel.h"

class TDrawGrid;
class Tformule;

class Tgeldformulesform : public QWidget {
    Q_OBJECT
public:
    // `terms` and `years` belong to the finance window, which outlives this window.
    Tgeldformulesform(std::vector<std::unique_ptr<ttermijn>>& terms, const int& years, QWidget* owner);
    ~Tgeldformulesform() override;

    void prepareform(const QString& interestText, const QString& capitalText);
    void doeberekening();

    TDrawGrid* DrawGrid1 = nullptr;
    Tformule* formule3 = nullptr; // hidden: renders the formulas

    // The typeset formula of term i, as the grid shows it.
    QImage FormulaPicture(int i);

private:
    void DrawCell(int col, int row, const QRect& rect, QPainter& p);

    std::vector<std::unique_ptr<ttermijn>>& terms_;
    const int& years_;
    QString interestText_, capitalText_;
    bool stale_ = true;
};
