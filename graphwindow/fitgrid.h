#pragma once
// Pieces shared by the small dialogs of the graph window's table, fit, sum and
// values commands: a one-column grid whose rows are pictures of formulas, the
// picture of an item as its formula control renders it, and the seam through which
// tests answer these dialogs instead of running them modally.
#include <functional>

#include <QAbstractScrollArea>
#include <QImage>

#include "formula/painting.h"

class QDialog;
class Tformule;
class tfunctie;

// Runs a dialog modally and returns its result (QDialog::Accepted or Rejected). Tests
// install a runner that plays the user's part and returns what the dialog ended with.
using TModalRunner = std::function<int(QDialog& dialog)>;
TModalRunner SetModalRunner(TModalRunner runner); // returns the previous one
int RunModal(QDialog& dialog);

// The picture of `f` with `prefix` in front, rendered by `control` on `background`
// (the control keeps the copy it renders).
QImage RenderItem(Tformule& control, const tfunctie& f, const QString& prefix, TColor background);

// A grid of one column on a grey ground: row r is as high as RowHeight(r) and painted
// by DrawRow; a press on a row selects it and is passed on.
class TFormulaRowGrid : public QAbstractScrollArea {
public:
    explicit TFormulaRowGrid(QWidget* parent = nullptr);

    std::function<int()> RowCount;
    std::function<int(int row)> RowHeight;
    std::function<void(QPainter& painter, int row, const QRect& rect, bool selected)> DrawRow;
    std::function<void(int row, QPoint atInRow, const QRect& rect)> RowPressed;

    int CurrentRow() const { return current_; }
    void SetCurrentRow(int row);
    // The rectangle of a row in viewport coordinates.
    QRect RowRect(int row) const;
    // Recomputes the scroll range after the rows changed, and repaints.
    void Refill();
    // Presses the row at a viewport point, as the mouse does.
    void PressAt(QPoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int Count() const { return RowCount ? RowCount() : 0; }
    int Height(int row) const { return RowHeight ? RowHeight(row) : 20; }
    int current_ = 0;
};
