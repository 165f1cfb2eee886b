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
// The working document of the topics, which the shell keeps between visits.
TWorkingDocument& Work()
{
    return AnalysisWorkingDocument();
}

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
    Work().Function = nullptr;
    Work().List.reset();
}

void DropWorkingTable()
{
    if (!Work().Function || !IsTableFunction(*Work().Function))
        return;
    const int index = Work().List->IndexOf(Work().Function);
    Work().Function = nullptr;
    if (index >= 0)
        Work().List->Delete(index);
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
    dialog.Axes = t_assen::CreateCopy(*Work().List->Axes);
    dialog.Document = Work().List.get();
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
    t_assen& axes = *Work().List->Axes;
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
    Work().Step = NoValue;
    Work().List->Axes = t_assen::CreateCopy(*edited);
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
    if (!Work().List)
        Work().List = tfunctielijst::Create();
    if (Work().Function) {
        const int old = Work().List->IndexOf(Work().Function);
        Work().Function = nullptr;
        if (old >= 0)
            Work().List->Delete(old);
    }
    Work().Derivative.reset();
    Work().Primitive.reset();
    if (!formula)
        return nullptr;
    formula->SetName(name);
    tfunctie* f = formula.get();
    Work().List->Insert(0, std::move(formula));
    Work().Function = f;
    Work().List->ComputeAutoRange(true, f, Work().Step);
    return f;
}

bool PrepareWorkingFunctionList(bool rebuild, const TAnalysisTraits& traits)
{
    if (Work().Function && Work().Function->HasSliderParameters() && !traits.keepsSliderFormula)
        rebuild = true;
    if (rebuild) {
        DropWorkingDocument();
        Work().Derivative.reset();
        Work().Primitive.reset();
        Work().Step = NoValue;
    }
    if (Work().List && Work().List->Axes && !Work().List->Axes->HorzName.isEmpty())
        return true;
    if (!Work().List)
        Work().List = tfunctielijst::Create();
    tfunctielijst* graph = CurrentGraphDocument.get();
    if (graph && graph->Axes && !graph->Axes->HorzName.isEmpty()) {
        Work().List->Axes = t_assen::CreateCopy(*graph->Axes);
    } else {
        if (!Work().List->Axes)
            Work().List->Axes = t_assen::Create();
        t_assen& axes = *Work().List->Axes;
        axes.HorzName = ProfileText(&tinstelobject::xaxis);
        axes.VertName = ProfileText(&tinstelobject::yaxis);
        axes.HorzUnit = ProfileText(&tinstelobject::eenheidx, 30);
        axes.VertUnit = ProfileText(&tinstelobject::eenheidy, 30);
    }
    if (graph && graph->Count() > 0 && !Work().Function) {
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
            Work().Function = Work().List->Add(tfunctie::CreateCopy(*chosen));
    }
    Work().Source = graph;
    return true;
}

void OpenAnalysisTopic(int code, bool fromGraphWindow)
{
    if (code == tcSlopes)
        code = tcSlopesAlt;
    if (!fromGraphWindow)
        Work().Source = nullptr;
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
    if (!Work().Function) {
        showBehind();
        if (!AskAxisNames())
            return;
    }
    if (!traits.takesTables)
        DropWorkingTable();
    if (traits.asksFormula && !Work().Function) {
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
    if (!Work().List)
        return false;
    dialog.AnalysisMode = true;
    dialog.WorkingDocument = &AnalysisWorkingDocument();
    dialog.Axes = t_assen::CreateCopy(*Work().List->Axes);
    dialog.Document = Work().List.get();
    const bool fresh = !Work().Function || IsTableFunction(*Work().Function);
    dialog.IsNew = fresh;
    if (fresh) {
        dialog.Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(Work().List->Axes->VertName, false)));
        PlaceStartCursor(*dialog.Formule1);
        dialog.Edit1->setText(Work().List->NextFunctionName());
    } else {
        dialog.Formule1->SetFunction(tfunctie::CreateCopy(*Work().Function));
        dialog.Edit1->setText(Work().Function->Name);
    }
    dialog.prepare();
    if (dialog.ShowModal() != mrOk)
        return false;
    ReplaceWorkingFormula(tfunctie::CreateCopy(dialog.EditedFunction()), dialog.Edit1->text().left(20));
    return true;
}

bool RunWorkingTableDialog(QWidget* parent)
{
    if (!Work().List)
        return false;
    Ttabelinform dialog(parent);
    const bool editTable = Work().Function && IsTableFunction(*Work().Function);
    dialog.IsNew = !editTable;
    std::unique_ptr<tfunctie> fresh;
    if (editTable) {
        dialog.Table = Work().Function;
    } else {
        fresh = tfunctie::CreateEmpty();
        dialog.Table = fresh.get();
        dialog.Edit1->setText(Work().List->NextFunctionName());
    }
    dialog.vultabel(Work().List.get());
    if (dialog.ShowModal() != mrOk)
        return false;
    if (!editTable) {
        // The dialog has appended the new table to the document.
        for (int i = Work().List->Count() - 1; i >= 0; --i)
            if (tfunctie* f = Work().List->Function(i); f && IsTableFunction(*f)) {
                Work().Function = f;
                break;
            }
    }
    return true;
}
