/*
 * Runs the modal definition dialogs for one item of a graph document and writes the outcome back
 * only after OK. A formula is edited as a copy that takes the old object's place in the document,
 * so pointers to the old object have to be moved over, while tables and curves keep their address.
 * After the item itself, dependent state is brought up to date: shared slider parameters, the
 * function-name table through which formulas call each other, and the axis bounds left empty.
 */
#include "plotting/itemedit.h"

#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/funtab.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/tableinput.h"

// Entries are matched on the address of F, not on its name, so an entry still carrying the old
// name is found after a rename.
void EnterFunctionName(tfunctie& F, bool addWhenMissing)
{
    TNameTable& names = FunctionNameTable();
    std::vector<int> mine;
    for (int i = 0; i < names.Count(); ++i) {
        const TFunDesc* e = names.Entry(i);
        if (e->Callback && e->CallbackData == &F)
            mine.push_back(i);
    }
    // Remembered before duplicates are withdrawn: with two entries, mine ends up empty but had
    // stays true, so one entry is made again even when addWhenMissing is false.
    const bool had = !mine.empty();
    if (mine.size() > 1) {
        // Duplicates are withdrawn (formulas compiled against them get undefined
        // values, never freed memory) and one entry is made again.
        UnregisterFunction(&F);
        mine.clear();
    }
    if (mine.size() == 1) {
        // Table names are stored trimmed and between square brackets, so " f " becomes "[f]".
        names.Entry(mine.front())->Name = '[' + FormulaBytes(F.Name.trimmed()) + ']';
        return;
    }
    // The rule of the document's registration: a family cannot be called.
    if ((had || addWhenMissing) && (F.ParameterCount() == 0 || F.SliderMode))
        names.Invoegen(TFunDesc::CreateCallback(F.Name, &F, &CallUserFunction, 1, DefinedFunctionCode));
}

bool EditTable(tfunctie& F, QWidget* Owner, tfunctielijst& Doc)
{
    Ttabelinform form(Owner);
    form.IsNew = false;
    form.Table = &F;
    // While other formulas refer to the table its name is locked, since their text calls it by
    // that name.
    form.Edit1->setEnabled(!F.Referenced);
    form.vultabel(&Doc);
    if (form.ShowModal() != mrOk)
        return false;
    // A renamed table is called by its new name.
    EnterFunctionName(F, false);
    return true;
}

bool EditFunction(tfunctie*& F, QWidget* Owner, tfunctielijst& Doc, const TParamList* CallerParameters, bool Named,
    bool EquationAllowed, bool EquationRequired, bool BareExpression, bool AllowEmpty, const QString& Caption,
    tfunctie** traced)
{
    if (F && IsTableFunction(*F)) {
        if (!EditTable(*F, Owner, Doc))
            return false;
        if (Named)
            EnterFunctionName(*F, true);
        return true;
    }

    Tdefform3 form(Owner);
    form.Label2->setText(QStringLiteral("Voorschrift "));
    form.IsNew = F == nullptr;
    form.Document = &Doc;
    form.CallerParameters = CallerParameters;
    form.EquationRequired = EquationRequired;
    form.EquationAllowed = EquationAllowed;
    form.BareExpression = BareExpression;
    form.AllowEmpty = AllowEmpty;
    if (F)
        form.ParametersAllowed = F->ParameterCount() > 0;
    form.prepare();
    if (Named) {
        // A new formula is offered the document's next free name.
        form.Edit1->setText(F ? F->Name : Doc.NextFunctionName().left(tfunctie::MaxNameLength));
        // Formulas that call F do so by name, so the name and the two choices beside it are fixed
        // while F is referenced; a new formula has no callers yet.
        const bool renamable = !F || !F->Referenced;
        form.Edit1->setEnabled(renamable);
        form.RadioButton1->setEnabled(renamable);
        form.RadioButton2->setEnabled(renamable);
    } else {
        form.Edit1->hide();
        form.Label4->hide();
        if (!Caption.isEmpty())
            form.Label2->setText(Caption);
    }
    form.Label2->adjustSize();
    if (F)
        form.SpinEdit1->setValue(F->GraphCount);
    // Axes made here stay in Doc even when the dialog is cancelled; the dialog itself gets a copy.
    if (!Doc.Axes)
        Doc.Axes = t_assen::Create();
    form.Axes = t_assen::CreateCopy(*Doc.Axes);
    if (F) {
        form.Formule1->SetFunction(tfunctie::CreateCopy(*F));
    } else {
        form.Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(form.Axes->VertName, BareExpression)));
    }

    if (form.ShowModal() != mrOk)
        return false;

    const int index = F ? Doc.IndexOf(F) : -1;
    // Must be settled before the document frees F and before F is reassigned, because afterwards
    // the comparison would no longer tell whether the old object was traced.
    const bool wasTraced = traced && F && *traced == F;
    if (form.Formule1->IsEmpty()) {
        if (index >= 0)
            Doc.Delete(index); // frees F and withdraws its name
        F = nullptr;
        if (wasTraced)
            *traced = nullptr;
    } else {
        std::unique_ptr<tfunctie> edited = tfunctie::CreateCopy(form.EditedFunction());
        edited->Correct = form.EditedFunction().Correct;
        tfunctie* fresh = edited.get();
        if (index < 0) {
            Doc.Add(std::move(edited));
        } else {
            if (Named)
                fresh->SetName(form.Edit1->text());
            // Deleting first keeps the position: with items 0 to 4 and index 4, four items remain
            // and inserting at 4 puts the copy last again.
            Doc.Delete(index);
            Doc.Insert(index, std::move(edited));
            Doc.SyncParameters(*fresh);
            // Deleting the old object withdrew its name entry, so names are entered again and the
            // formulas recompiled to call the new object.
            if (Named)
                Doc.RegisterFunctionNames();
        }
        F = fresh;
        if (wasTraced)
            *traced = fresh;
    }
    Doc.ComputeAutoRange(false, nullptr, 0);
    if (Named && F)
        EnterFunctionName(*F, true);
    return true;
}

bool EditCurve(tkromme& Curve, QWidget* Owner, tfunctielijst& Doc)
{
    TtweefunForm form(Owner);
    form.IsNew = false;
    form.AllowEmpty = false;
    form.setWindowTitle(QStringLiteral("Bewerken voorschriften kromme"));
    if (!Doc.Axes)
        Doc.Axes = t_assen::Create();
    form.Axes = t_assen::CreateCopy(*Doc.Axes);
    form.LoadCurve(Curve);
    form.prepareform();
    if (form.ShowModal() != mrOk)
        return false;
    // The curve is filled in place, so references the caller holds to it stay valid.
    form.StoreCurve(Curve);
    Doc.ComputeAutoRange(false, nullptr, 0);
    return true;
}
