#pragma once
// The list window "Lijst": every item of the graph document as its rendered formula
// (a curve as its two formulas), with a check box that shows or hides its graph and
// a check mark in the graph's colour. Selecting a row makes the item active; below
// the list an optional value table shows the active item alone, and the selected
// cell is marked in red on the graph. Items are edited, recoloured, given a line
// width and deleted from here.
#include <functional>
#include <optional>

#include <QColor>
#include <QPointer>

#include "graphwindow/listwindowtable.h"
#include "graphwindow/sidewindows.h"
#include "plotting/valuetable.h"

class QLabel;
class QMenu;
class QToolButton;
class TAutoRepeat;
class TTableGrid;
class Tformule;
class Ttekengrafiekform;

class Tlijstform : public TGraphListWindow {
    Q_OBJECT
public:
    explicit Tlijstform(Ttekengrafiekform* owner);
    ~Tlijstform() override;

    // TGraphListWindow
    void opversen() override;
    bool TableShown() const override;
    void ShowTable(bool shown) override;
    Extended TableStart() const override;
    Extended TableStep() const override;
    void SetTableStartStep(Extended start, Extended step) override;
    int SelectedRow() const override;
    void SetSelectedRow(int row) override;
    // A hidden table is not computed (and leaves the document's table start alone).
    void RefillTable() override
    {
        if (TableShown())
            preparetabel();
    }
    void TakeItemSettings(bool curve) override;

    void preparetabel();
    void bepaalstartwaarden();
    void maakactievefunctie(int index);
    void toonpuntopgrafiek(int row, int column);
    // The red point on the graph follows the table's selected cell of the active
    // item; without a selected cell (or with the table hidden) there is none.
    void markTableCell();
    void waardentabel();

    // Commands.
    void DeleteActive();       // the Delete key, "Verwijder actieve", "Verwijderen"
    void SpeedButton8Click();  // "Verwijder alles"
    void EditActive();         // double click, "Bewerken"
    void Kleur1Click();
    void Lijndiktegrafiek1Click();
    void SpeedButton5Click();  // "Tabel"
    void SpeedButton10Click(); // "Origineel"
    void StepTable(int steps);
    // A press on the list: the check box strip toggles the graph, the right button
    // (or Ctrl with the left) opens the menu. True when the press was handled.
    bool ListPressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int x);
    // The height of each item's row.
    int RowHeight(int row) const;
    // The colour dialog; tests put an answer in (nullopt: cancelled).
    static void SetColourChooser(std::function<std::optional<QColor>(const QColor&)> chooser);

    // Components.
    QWidget* Panel4 = nullptr;
    QLabel* Label1 = nullptr;
    Tformule* formule1 = nullptr;
    Tformule* formule2 = nullptr;
    QToolButton* SpeedButton4 = nullptr; // "Verwijder actieve"
    QToolButton* SpeedButton8 = nullptr; // "Verwijder alles"
    QToolButton* SpeedButton5 = nullptr; // "Tabel"
    TTableGrid* DrawGrid1 = nullptr;     // the items
    QWidget* Panel3 = nullptr;           // the table tools and the table
    QToolButton* SpeedButton9 = nullptr;  // "Startwaarden"
    QToolButton* SpeedButton10 = nullptr; // "Origineel"
    QToolButton* SpeedButton7 = nullptr;  // step back
    QToolButton* SpeedButton11 = nullptr; // step forward
    TTableGrid* DrawGrid2 = nullptr;      // the value table
    TAutoRepeat* Repeat = nullptr;
    QMenu* PopupMenu1 = nullptr;

    TListTableState Starts;
    TValueTable Table;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();
    void drawItem(QPainter& p, const QRect& r, int row, bool selected);
    void drawTableCell(QPainter& p, const QRect& r, int row, int column, bool selected);
    bool tablePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int column);
    bool tableKey(int key, int row, int column);
    void forgetItem(const void* item);
    void afterDeleting(bool resetView);
    tfunctielijst* document() const;

    QPointer<Ttekengrafiekform> owner_;
    bool mayEdit_ = false; // the last press fell outside the check box
    bool closing_ = false;
    int checkBoxWidth_ = 16;
};

// Fills the graph window's factory for its list window.
void RegisterListWindow();
