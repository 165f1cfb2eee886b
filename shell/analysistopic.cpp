#include "shell/analysistopic.h"

#include <map>

#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/tableinput.h"
#include "shell/registry.h"
#include "shell/showedit.h"

namespace {
std::map<TTopicCode, TAnalysisWindowFactory>& Factories()
{
    static std::map<TTopicCode, TAnalysisWindowFactory> factories;
    return factories;
}

QString ProfileText(QString tinstelobject::*field, int maxLength = -1)
{
    if (!CurrentProfile)
        return QString();
    const QString& s = CurrentProfile->*field;
    return maxLength < 0 ? s : s.left(maxLength);
}

// A formula that may be analysed: without parameters, or, where the topic takes
// them, with slider parameters.
bool Analysable(const tfunctie& f, const TAnalysisTraits& traits)
{
    return f.ParameterCount() == 0 || (traits.takesSliders && f.SliderMode);
}

void DropWorkingDocument()
{
    WorkingFunction = nullptr;
    WorkingFunctionList.reset();
}

void DropWorkingTable()
{
    if (!WorkingFunction || !IsTableFunction(*WorkingFunction))
        return;
    const int index = WorkingFunctionList->IndexOf(WorkingFunction);
    WorkingFunction = nullptr;
    if (index >= 0)
        WorkingFunctionList->Delete(index);
}

TshoweditForm* FormOf(TAnalysisWindow* w)
{
    return dynamic_cast<TshoweditForm*>(w);
}

// The end of an analysis window: it and its assignment window leave the screen, and
// it is freed.
struct TEndWindow {
    void operator()(TAnalysisWindow* w) const
    {
        if (TshoweditForm* form = FormOf(w))
            form->Retire();
        delete w;
    }
};
using TOwnedWindow = std::unique_ptr<TAnalysisWindow, TEndWindow>;

TOwnedWindow CreateWindow(int code)
{
    const auto it = Factories().find(code);
    if (it == Factories().end() || !it->second)
        return nullptr;
    TOwnedWindow w(it->second());
    if (w && !FormOf(w.get()))
        w.reset();
    return w;
}

// The formula dialog for a missing working formula; false (and no working document)
// on Cancel.
bool AskWorkingFormula(bool showParameters, bool slidersOnly)
{
    Tdefform3 dialog;
    dialog.ParametersAllowed = false;
    dialog.AnalysisMode = true; // no name field
    dialog.WorkingDocument = &AnalysisWorkingDocument();
    dialog.Axes = t_assen::CreateCopy(*WorkingFunctionList->Axes);
    dialog.Document = WorkingFunctionList.get();
    dialog.CallerParameters = nullptr;
    dialog.Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(dialog.Axes->VertName, false)));
    PlaceStartCursor(*dialog.Formule1);
    dialog.prepare();
    dialog.parameterbutton->setVisible(showParameters);
    if (slidersOnly) {
        dialog.RadioButton1->setEnabled(false);
        dialog.RadioButton2->setChecked(true);
    }
    if (dialog.ShowModal() != mrOk) {
        DropWorkingDocument();
        return false;
    }
    ReplaceWorkingFormula(tfunctie::CreateCopy(dialog.EditedFunction()));
    return true;
}

// The axis names when the working axes lack one; false (and no working document)
// on Cancel.
bool AskAxisNames()
{
    t_assen& axes = *WorkingFunctionList->Axes;
    if (!axes.HorzName.isEmpty() && !axes.VertName.isEmpty())
        return true;
    std::unique_ptr<t_assen> edited;
    if (axes.HorzName.isEmpty())
        edited = t_assen::CreateFromBounds(QString(), QString(), ProfileText(&tinstelobject::from),
            ProfileText(&tinstelobject::to));
    else
        edited = t_assen::CreateCopy(axes);
    TasnaamForm dialog;
    dialog.Axes = edited.get();
    dialog.WorkList = &AnalysisWorkingDocument();
    if (dialog.ShowModal() != mrOk) {
        DropWorkingDocument();
        return false;
    }
    AnalysisStep = NoValue;
    WorkingFunctionList->Axes = t_assen::CreateCopy(*edited);
    return true;
}
} // namespace

void RegisterAnalysisWindow(TTopicCode code, TAnalysisWindowFactory factory)
{
    if (factory)
        Factories()[code] = std::move(factory);
    else
        Factories().erase(code);
}

bool AnalysisWindowRegistered(TTopicCode code)
{
    return Factories().count(code) > 0;
}

TWorkingDocument& AnalysisWorkingDocument()
{
    return TheWorkingDocument;
}

std::function<tfunctie*()>& ActiveGraphFunctionSeam()
{
    static std::function<tfunctie*()> seam;
    return seam;
}

tfunctie* ReplaceWorkingFormula(std::unique_ptr<tfunctie> formula, const QString& name)
{
    if (!WorkingFunctionList)
        WorkingFunctionList = tfunctielijst::Create();
    if (WorkingFunction) {
        const int old = WorkingFunctionList->IndexOf(WorkingFunction);
        WorkingFunction = nullptr;
        if (old >= 0)
            WorkingFunctionList->Delete(old);
    }
    WorkingDerivative.reset();
    WorkingPrimitive.reset();
    if (!formula)
        return nullptr;
    formula->SetName(name);
    tfunctie* f = formula.get();
    WorkingFunctionList->Insert(0, std::move(formula));
    WorkingFunction = f;
    WorkingFunctionList->ComputeAutoRange(true, f, AnalysisStep);
    return f;
}

bool PrepareWorkingFunctionList(bool rebuild, const TAnalysisTraits& traits)
{
    if (WorkingFunction && WorkingFunction->HasSliderParameters() && !traits.keepsSliderFormula)
        rebuild = true;
    if (rebuild) {
        DropWorkingDocument();
        WorkingDerivative.reset();
        WorkingPrimitive.reset();
        AnalysisStep = NoValue;
    }
    if (WorkingFunctionList && WorkingFunctionList->Axes && !WorkingFunctionList->Axes->HorzName.isEmpty())
        return true;
    if (!WorkingFunctionList)
        WorkingFunctionList = tfunctielijst::Create();
    tfunctielijst* graph = CurrentGraphDocument.get();
    if (graph && graph->Axes && !graph->Axes->HorzName.isEmpty()) {
        WorkingFunctionList->Axes = t_assen::CreateCopy(*graph->Axes);
    } else {
        if (!WorkingFunctionList->Axes)
            WorkingFunctionList->Axes = t_assen::Create();
        t_assen& axes = *WorkingFunctionList->Axes;
        axes.HorzName = ProfileText(&tinstelobject::xaxis);
        axes.VertName = ProfileText(&tinstelobject::yaxis);
        axes.HorzUnit = ProfileText(&tinstelobject::eenheidx, 30);
        axes.VertUnit = ProfileText(&tinstelobject::eenheidy, 30);
    }
    if (graph && graph->Count() > 0 && !WorkingFunction) {
        const tfunctie* chosen = nullptr;
        const tfunctie* active = ActiveGraphFunctionSeam() ? ActiveGraphFunctionSeam()() : nullptr;
        if (active && Analysable(*active, traits)) {
            chosen = active;
        } else {
            for (int i = 0; i < graph->Count() && !chosen; ++i)
                if (const tfunctie* f = graph->Function(i); f && Analysable(*f, traits))
                    chosen = f;
        }
        if (chosen)
            WorkingFunction = WorkingFunctionList->Add(tfunctie::CreateCopy(*chosen));
    }
    AnalysisSourceDocument = graph;
    return true;
}

void OpenAnalysisTopic(int code, bool fromGraphWindow)
{
    if (code == tcSlopes)
        code = tcSlopesAlt;
    if (!fromGraphWindow)
        AnalysisSourceDocument = nullptr;
    TOwnedWindow w = CreateWindow(code);
    if (!w)
        return;
    TWorkingDocument& doc = AnalysisWorkingDocument();
    w->Doc = &doc;
    const TAnalysisTraits traits = w->Traits;
    PrepareWorkingFunctionList(fromGraphWindow, traits);
    bool shownBehind = false;
    const auto showBehind = [&] {
        if (shownBehind)
            return;
        shownBehind = true;
        w->PrepareBehind();
        if (traits.maximisedBehind)
            FormOf(w.get())->showMaximized();
        else
            FormOf(w.get())->show();
    };
    if (!WorkingFunction) {
        showBehind();
        if (!AskAxisNames())
            return;
    }
    if (!traits.takesTables)
        DropWorkingTable();
    if (traits.asksFormula && !WorkingFunction) {
        showBehind();
        if (!AskWorkingFormula(traits.asksSliderFormula, traits.asksSliderFormula))
            return;
    }
    // The window shown behind the dialogs makes way for a fresh one.
    if (shownBehind) {
        w.reset();
        w = CreateWindow(code);
        if (!w)
            return;
        w->Doc = &doc;
    }
    w->Open();
    FormOf(w.get())->ShowModal(false);
}

bool RunWorkingFormulaDialog(Tdefform3& dialog)
{
    if (!WorkingFunctionList)
        return false;
    dialog.AnalysisMode = true;
    dialog.WorkingDocument = &AnalysisWorkingDocument();
    dialog.Axes = t_assen::CreateCopy(*WorkingFunctionList->Axes);
    dialog.Document = WorkingFunctionList.get();
    const bool fresh = !WorkingFunction || IsTableFunction(*WorkingFunction);
    dialog.IsNew = fresh;
    if (fresh) {
        dialog.Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(WorkingFunctionList->Axes->VertName, false)));
        PlaceStartCursor(*dialog.Formule1);
        dialog.Edit1->setText(WorkingFunctionList->NextFunctionName());
    } else {
        dialog.Formule1->SetFunction(tfunctie::CreateCopy(*WorkingFunction));
        dialog.Edit1->setText(WorkingFunction->Name);
    }
    dialog.prepare();
    if (dialog.ShowModal() != mrOk)
        return false;
    ReplaceWorkingFormula(tfunctie::CreateCopy(dialog.EditedFunction()), dialog.Edit1->text().left(20));
    return true;
}

bool RunWorkingTableDialog(QWidget* parent)
{
    if (!WorkingFunctionList)
        return false;
    Ttabelinform dialog(parent);
    const bool editTable = WorkingFunction && IsTableFunction(*WorkingFunction);
    dialog.IsNew = !editTable;
    std::unique_ptr<tfunctie> fresh;
    if (editTable) {
        dialog.Table = WorkingFunction;
    } else {
        fresh = tfunctie::CreateEmpty();
        dialog.Table = fresh.get();
        dialog.Edit1->setText(WorkingFunctionList->NextFunctionName());
    }
    dialog.vultabel(WorkingFunctionList.get());
    if (dialog.ShowModal() != mrOk)
        return false;
    if (!editTable) {
        // The dialog has appended the new table to the document.
        for (int i = WorkingFunctionList->Count() - 1; i >= 0; --i)
            if (tfunctie* f = WorkingFunctionList->Function(i); f && IsTableFunction(*f)) {
                WorkingFunction = f;
                break;
            }
    }
    return true;
}
