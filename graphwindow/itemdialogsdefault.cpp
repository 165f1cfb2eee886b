// The item dialogs of the graph window as the document layer's definition dialogs
// give them.
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "formula/formule.h"
#include "formula/functie.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/itemdialogs.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/itemedit.h"
#include "plotting/kromme.h"
#include "plotting/selection.h"
#include "plotting/tableinput.h"

namespace {

TNewFormulaResult NewFormula(TNewFormulaRequest& request)
{
    // The result starts with a null function and a family count of 1, so each early return already
    // says "cancelled".
    TNewFormulaResult result;
    tfunctielijst& document = *request.Document;
    Tdefform3 form(request.Owner);
    form.IsNew = true;
    form.Document = &document;
    form.ParametersAllowed = true;
    form.prepare();
    // The form works on its own copy of the axes. That copy is not handed back, so nothing done to
    // it here reaches the document.
    form.Axes = t_assen::CreateCopy(*document.Axes);
    // The profile only chooses the mode the dialog opens in; the pupil may switch.
    request.Start->SliderMode = request.SliderMode;
    // The formula moves into the editor, so request.Start is null from here on. Anything the
    // dialog needs from it has to be set before this line.
    form.Formule1->SetFunction(std::move(request.Start));
    PlaceStartCursor(*form.Formule1);
    form.Edit1->setText(request.Name);
    if (form.ShowModal() != mrOk)
        return result;
    // The form dies when this function returns, so the caller gets a copy of the edited formula,
    // with the name as it stands in the edit field at OK.
    result.Function = tfunctie::CreateCopy(form.EditedFunction());
    result.Function->SetName(form.Edit1->text());
    result.FamilyCount = form.SpinEdit1->value();
    return result;
}

// Hands the dialog an empty placeholder table and sees from the pointer afterwards whether a real
// one took its place.
TNewTableResult NewTable(QWidget* owner, tfunctielijst& document)
{
    TNewTableResult result;
    Ttabelinform form(owner);
    form.IsNew = true;
    std::unique_ptr<tfunctie> empty = tfunctie::CreateEmpty();
    form.Table = empty.get();
    form.vultabel(&document);
    // A table counts as new only after OK, when form.Table no longer points at the placeholder and
    // there is at least one row. The x range below is taken from those rows, so it needs them.
    if (form.ShowModal() != mrOk || !form.Table || form.Table == empty.get() || !form.Rows || form.Rows->Count() == 0)
        return result;
    result.Table = form.Table;
    result.Low = TableXRangeLow(*form.Rows);
    result.High = TableXRangeHigh(*form.Rows);
    return result;
}

TNewCurveResult NewCurve(QWidget* owner, const t_assen& axes)
{
    TNewCurveResult result;
    TtweefunForm form(owner);
    form.IsNew = true;
    // The dialog gets a copy because the caller's axes are const. After OK the copy goes back with
    // the curve, and after a cancel it is dropped with the form.
    form.Axes = t_assen::CreateCopy(axes);
    form.RadioButton2->setChecked(true); // "Schuifparameter"
    form.prepareform();
    if (form.ShowModal() != mrOk)
        return result;
    result.Curve = tkromme::Create();
    form.StoreCurve(*result.Curve);
    result.Axes = std::move(form.Axes);
    return result;
}

// The form edits the copy directly, also before OK. On false the caller has to throw the copy
// away.
bool SelectAndEdit(QWidget* owner, tfunctielijst& copy)
{
    Tselectieform form(owner);
    form.setWindowTitle(QStringLiteral("Wijzigen formules en tabellen"));
    form.Document = &copy;
    form.maakdrawgrid();
    return form.ShowModal() == mrOk;
}

TAxesDialogResult Axes(QWidget* owner, const t_assen& axes)
{
    TAxesDialogResult result;
    EditAxes(nullptr, true, true, axes, result.Axes, result.Accepted, result.NamesChanged, owner);
    return result;
}

TAxesDialogResult AxisNames(QWidget* owner, t_assen& axes)
{
    TAxesDialogResult result;
    bool changedNow = false, changed = false;
    const bool ok = EditAxisNames(nullptr, true, axes, result.Axes, changedNow, changed, owner);
    // OK alone is not enough: there must also be a changed name and a returned axes object. An OK
    // without a changed name gives Accepted = false.
    result.Accepted = ok && changedNow && result.Axes;
    result.NamesChanged = result.Accepted;
    // Keeps the rule that Axes is set only together with Accepted.
    if (!result.Accepted)
        result.Axes.reset();
    return result;
}

} // namespace

// SumGraph, ConvertOrFit and ValuesAtPoint stay empty here. Calling an empty std::function throws,
// so a caller tests an entry before using it.
TGraphItemDialogs DefaultGraphItemDialogs()
{
    TGraphItemDialogs d;
    d.NewFormula = NewFormula;
    d.NewTable = NewTable;
    d.NewCurve = NewCurve;
    // Named, an equation allowed, a bare expression and an empty formula not: the
    // formulas of a graph are "y = ..." and have a name.
    d.EditFunction = [](QWidget* owner, tfunctielijst& document, tfunctie*& f, bool equationRequired) {
        return EditFunction(f, owner, document, nullptr, true, true, equationRequired, false, false, QString(),
            &TracedFunction);
    };
    d.EditTable = [](QWidget* owner, tfunctielijst& document, tfunctie& table) {
        return EditTable(table, owner, document);
    };
    d.EditCurve = [](QWidget* owner, tfunctielijst& document, tkromme& curve) {
        return EditCurve(curve, owner, document);
    };
    d.SelectAndEdit = SelectAndEdit;
    d.EditAxes = Axes;
    d.EditAxisNames = AxisNames;
    return d;
}
