#pragma once
// The dialogs the graph window's item commands open, as the window needs them: each
// takes what the window prepares and gives back what the user confirmed. The
// definition dialogs of the document layer fill them in; tests put their own
// answers in. An empty entry is a dialog that is cancelled.
#include <functional>
#include <memory>

#include <QString>

#include "formula/extended.h"

class QWidget;
class t_assen;
class tfunctie;
class tfunctielijst;
class tkromme;

// "Nieuw voorschrift": a new formula for `Document`.
struct TNewFormulaRequest {
    QWidget* Owner = nullptr;
    tfunctielijst* Document = nullptr;
    bool SliderMode = false;
    std::unique_ptr<tfunctie> Start; // the editor's formula to begin with (the "yis" prefix)
    QString Name;                    // the proposed name
};
struct TNewFormulaResult {
    std::unique_ptr<tfunctie> Function; // the typed formula, named; null: cancelled
    int FamilyCount = 1;                // the dialog's family count
};

// "Nieuwe tabel": the dialog adds the table to the document itself.
struct TNewTableResult {
    tfunctie* Table = nullptr; // the item added; null: cancelled
    Extended Low = 0, High = 0; // the x range of its rows (widened as for the axes)
};

// "Nieuwe kromme": the curve as the dialog made it, and the dialog's axes (it may
// have asked for their names). A null curve: cancelled.
struct TNewCurveResult {
    std::unique_ptr<tkromme> Curve;
    std::unique_ptr<t_assen> Axes;
};

// The axes dialogs: the edited copy when accepted (the caller takes it).
struct TAxesDialogResult {
    bool Accepted = false;
    bool NamesChanged = false;
    std::unique_ptr<t_assen> Axes;
};

struct TGraphItemDialogs {
    std::function<TNewFormulaResult(TNewFormulaRequest&)> NewFormula;
    std::function<TNewTableResult(QWidget* owner, tfunctielijst& document)> NewTable;
    std::function<TNewCurveResult(QWidget* owner, const t_assen& axes)> NewCurve;
    // Edit one item in place (the formula may be replaced by its edited copy, or set
    // to null when it was emptied and removed); true on OK.
    std::function<bool(QWidget* owner, tfunctielijst& document, tfunctie*& function, bool equationRequired)>
        EditFunction;
    std::function<bool(QWidget* owner, tfunctielijst& document, tfunctie& table)> EditTable;
    std::function<bool(QWidget* owner, tfunctielijst& document, tkromme& curve)> EditCurve;
    // "Wijzigen formules en tabellen" on a copy of the document; true on OK.
    std::function<bool(QWidget* owner, tfunctielijst& copy)> SelectAndEdit;
    std::function<TAxesDialogResult(QWidget* owner, const t_assen& axes)> EditAxes;
    // Accepted only when a name changed; a change of the units alone is put into
    // `axes` itself.
    std::function<TAxesDialogResult(QWidget* owner, t_assen& axes)> EditAxisNames;
    // The dialogs of the later commands: sums and differences, conversions and fits,
    // values at a point. They work on what the window hands them.
    std::function<bool(QWidget* owner, tfunctielijst& copy, bool difference)> SumGraph;
    std::function<void(QWidget* owner, bool fit)> ConvertOrFit;
    std::function<void(QWidget* owner, int decimals)> ValuesAtPoint;
};

// The dialogs in use: the definition dialogs of the document layer unless replaced.
TGraphItemDialogs& GraphItemDialogs();
TGraphItemDialogs DefaultGraphItemDialogs();
