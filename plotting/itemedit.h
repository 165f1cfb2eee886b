#pragma once
// Changing one item of a graph document through its definition dialog: a formula,
// a table of points or a parametric curve. The dialogs work on copies; only OK writes
// back, and the document's function names and empty bounds are kept up to date.
#include <QString>

class QWidget;
class TParamList;
class tfunctie;
class tfunctielijst;
class tkromme;

// The formula F (an item of Doc, or null for a new one) in the define-formula dialog.
// On OK the edited copy replaces F in Doc (F then points to it; the old object is
// freed), or is appended when F is null or not an item of Doc (a function that is not
// an item stays with its owner); an emptied formula removes F from Doc and sets F to
// null. A table goes to the table dialog. `traced` (when given) is the caller's
// reference to the traced function: it follows F to its edited copy, or is cleared
// when F goes. True on OK.
bool EditFunction(tfunctie*& F, QWidget* Owner, tfunctielijst& Doc, const TParamList* CallerParameters, bool Named,
    bool EquationAllowed, bool EquationRequired, bool BareExpression, bool AllowEmpty, const QString& Caption,
    tfunctie** traced = nullptr);

// The table function F (an item of Doc) in the table dialog; changed in place on OK.
bool EditTable(tfunctie& F, QWidget* Owner, tfunctielijst& Doc);

// The curve (an item of Doc) in the curve dialog; its fields are replaced on OK.
bool EditCurve(tkromme& Curve, QWidget* Owner, tfunctielijst& Doc);

// Makes the function-name table hold exactly one entry for F under its current name
// (when F has no parameters or slider parameters): an existing entry is renamed in place, so
// formulas that call F keep calling it; a missing one is added when `addWhenMissing`.
void EnterFunctionName(tfunctie& F, bool addWhenMissing);
