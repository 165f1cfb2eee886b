/*
 * Opens an analysis window, found by topic code in a table of factories, on one shared working
 * document. The window's traits steer how that document is filled from the graph document or the
 * profile, after which dialogs ask for what is still lacking and the window runs modally. The
 * document's Function is a plain pointer to an item that its List owns, so the two have to be
 * dropped or replaced in step. The remaining functions let an open window change the axes, the
 * formula or the table of the same document.
 */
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
    // A local static exists from the first call on, so registrations made by static objects in
    // other source files work whatever the order of initialisation.
    static std::map<TTopicCode, TAnalysisWindowFactory> factories;
    return factories;
}

QString ProfileText(QString tinstelobject::*field, int maxLength = -1)
{
    // Without a profile the text is empty, which for an axis name means that AskAxisNames will ask
    // for it. A negative maxLength means no limit.
    if (!CurrentProfile)
        return QString();
    const QString& s = CurrentProfile->*field;
    return maxLength < 0 ? s : s.left(maxLength);
}

// A formula that may be analysed: without parameters, or, where the topic takes
// them, with slider parameters.
bool Analysable(const tfunctie& f, const TAnalysisTraits& traits)
{
    // A formula with no parameters passes for every topic. One with two parameters passes only
    // when the topic takes sliders and the formula is in slider mode.
    return f.ParameterCount() == 0 || (traits.takesSliders && f.SliderMode);
}

void DropWorkingDocument(TWorkingDocument& doc)
{
    // The pointer goes first, since freeing the list frees the formula it points to.
    doc.Function = nullptr;
    doc.List.reset();
}

void DropWorkingTable(TWorkingDocument& doc)
{
    if (doc.Function && IsTableFunction(*doc.Function))
        doc.DropFunction();
}

TshoweditForm* FormOf(TAnalysisWindow* w)
{
    // TAnalysisWindow and TshoweditForm are separate bases of one window, so this is a cast across
    // the object that only dynamic_cast can make. It gives null when the window is no
    // TshoweditForm.
    return dynamic_cast<TshoweditForm*>(w);
}

// The end of an analysis window: it and its assignment window leave the screen, and
// it is freed.
struct TEndWindow {
    void operator()(TAnalysisWindow* w) const
    {
        // Retire needs a living form, so it comes before the delete. The virtual destructor of
        // TAnalysisWindow lets the delete free the whole window.
        if (TshoweditForm* form = FormOf(w))
            form->Retire();
        delete w;
    }
};
using TOwnedWindow = std::unique_ptr<TAnalysisWindow, TEndWindow>;

TOwnedWindow CreateWindow(int code, TWorkingDocument& doc)
{
    const auto it = Factories().find(code);
    if (it == Factories().end() || !it->second)
        return nullptr;
    TOwnedWindow w(it->second(doc));
    // A window that isn't a form is refused here, so callers may use the result of FormOf without
    // testing it.
    if (w && !FormOf(w.get()))
        w.reset();
    return w;
}

// The formula dialog on the working document (no name field): its axes, its list,
// and a fresh formula or a copy of the working one.
void FillWorkingFormulaDialog(TWorkingDocument& doc, Tdefform3& dialog, bool fresh)
{
    dialog.AnalysisMode = true;
    dialog.WorkingDocument = &doc;
    // The dialog gets its own copy of the axes, so edits that end in Cancel don't touch the
    // working document. The formula below is copied for the same reason.
    dialog.Axes = t_assen::CreateCopy(*doc.List->Axes);
    dialog.Document = doc.List.get();
    if (fresh) {
        dialog.Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(doc.List->Axes->VertName, false)));
        PlaceStartCursor(*dialog.Formule1);
    } else {
        dialog.Formule1->SetFunction(tfunctie::CreateCopy(*doc.Function));
    }
}

// The formula dialog for a missing working formula; false (and no working document)
// on Cancel.
bool AskWorkingFormula(TWorkingDocument& doc, bool showParameters, bool slidersOnly)
{
    Tdefform3 dialog;
    dialog.ParametersAllowed = false;
    dialog.CallerParameters = nullptr;
    FillWorkingFormulaDialog(doc, dialog, true);
    dialog.prepare();
    dialog.parameterbutton->setVisible(showParameters);
    // With sliders only, the first choice is disabled and the second one selected, after prepare
    // so that these settings have the last word.
    if (slidersOnly) {
        dialog.RadioButton1->setEnabled(false);
        dialog.RadioButton2->setChecked(true);
    }
    if (dialog.ShowModal() != mrOk) {
        DropWorkingDocument(doc);
        return false;
    }
    // The edited function belongs to the dialog, which ends with this function, so the document
    // receives a copy. No name is passed, so it is called "f".
    ReplaceWorkingFormula(doc, tfunctie::CreateCopy(dialog.EditedFunction()));
    return true;
}

// The axis names when the working axes lack one; false (and no working document)
// on Cancel.
bool AskAxisNames(TWorkingDocument& doc)
{
    t_assen& axes = *doc.List->Axes;
    if (!axes.HorzName.isEmpty() && !axes.VertName.isEmpty())
        return true;
    std::unique_ptr<t_assen> edited;
    // Without a horizontal name the dialog starts from new axes with both names empty and the
    // bounds of the profile. If only the vertical name is missing, the working axes are copied and
    // keep their bounds.
    if (axes.HorzName.isEmpty())
        edited = t_assen::CreateFromBounds(QString(), QString(), ProfileText(&tinstelobject::from),
            ProfileText(&tinstelobject::to));
    else
        edited = t_assen::CreateCopy(axes);
    TasnaamForm dialog;
    dialog.Axes = edited.get();
    dialog.WorkList = &doc;
    if (dialog.ShowModal() != mrOk) {
        DropWorkingDocument(doc);
        return false;
    }
    // The step belonged to the old axes and would otherwise be passed on to ComputeAutoRange with
    // the next formula.
    doc.Step = NoValue;
    doc.List->Axes = t_assen::CreateCopy(*edited);
    return true;
}
// Builds the working document for a topic of these traits (see OpenAnalysisTopic).
void PrepareWorkingFunctionList(TWorkingDocument& doc, bool rebuild, const TAnalysisTraits& traits)
{
    // A slider formula left by an earlier topic forces a full rebuild, axes included, unless this
    // topic keeps such formulas.
    if (doc.Function && doc.Function->HasSliderParameters() && !traits.keepsSliderFormula)
        rebuild = true;
    if (rebuild) {
        DropWorkingDocument(doc);
        doc.Derivative.reset();
        doc.Primitive.reset();
        doc.Step = NoValue;
    }
    // A document with a horizontal axis name counts as built and is kept as the last topic left
    // it. After a rebuild List is null, so this return isn't taken.
    if (doc.List && doc.List->Axes && !doc.List->Axes->HorzName.isEmpty())
        return;
    if (!doc.List)
        doc.List = tfunctielijst::Create();
    tfunctielijst* graph = CurrentGraphDocument.get();
    // Axes of the graph document take precedence, but only when they have a horizontal name.
    // Otherwise names and units come from the profile, the units cut to 30 characters.
    if (graph && graph->Axes && !graph->Axes->HorzName.isEmpty()) {
        doc.List->Axes = t_assen::CreateCopy(*graph->Axes);
    } else {
        if (!doc.List->Axes)
            doc.List->Axes = t_assen::Create();
        t_assen& axes = *doc.List->Axes;
        axes.HorzName = ProfileText(&tinstelobject::xaxis);
        axes.VertName = ProfileText(&tinstelobject::yaxis);
        axes.HorzUnit = ProfileText(&tinstelobject::eenheidx, 30);
        axes.VertUnit = ProfileText(&tinstelobject::eenheidy, 30);
    }
    if (graph && graph->Count() > 0 && !doc.Function) {
        const tfunctie* chosen = nullptr;
        const tfunctie* active = ActiveGraphFunctionSeam() ? ActiveGraphFunctionSeam()() : nullptr;
        // The active formula of the graph window is preferred. If it can't be analysed, the first
        // one in the list that can is taken; if none can, Function stays null and the opener may
        // ask for one.
        if (active && Analysable(*active, traits)) {
            chosen = active;
        } else {
            for (int i = 0; i < graph->Count() && !chosen; ++i)
                if (const tfunctie* f = graph->Function(i); f && Analysable(*f, traits))
                    chosen = f;
        }
        if (chosen)
            doc.Function = doc.List->Add(tfunctie::CreateCopy(*chosen));
    }
    doc.Source = graph;
}

} // namespace

void RegisterAnalysisWindow(TTopicCode code, TAnalysisWindowFactory factory)
{
    // An empty factory removes the registration, so AnalysisWindowRegistered doesn't report a code
    // that has nothing to call.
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
    static TWorkingDocument work;
    return work;
}

std::function<tfunctie*()>& ActiveGraphFunctionSeam()
{
    static std::function<tfunctie*()> seam;
    return seam;
}

tfunctie* ReplaceWorkingFormula(TWorkingDocument& doc, std::unique_ptr<tfunctie> formula, const QString& name)
{
    if (!doc.List)
        doc.List = tfunctielijst::Create();
    // The old formula and what was derived from it go even when the new one is null; the answer is
    // then null and the document has no formula.
    doc.DropFunction();
    doc.Derivative.reset();
    doc.Primitive.reset();
    if (!formula)
        return nullptr;
    formula->SetName(name);
    // The plain pointer is taken before the move, which leaves the unique_ptr empty. The formula
    // has to be in the list before its ranges are computed there.
    tfunctie* f = formula.get();
    doc.List->Insert(0, std::move(formula));
    doc.Function = f;
    doc.List->ComputeAutoRange(true, f, doc.Step);
    return f;
}


void OpenAnalysisTopic(int code, bool fromGraphWindow)
{
    // Both slopes codes open the same window, so one registration under tcSlopesAlt serves them.
    if (code == tcSlopes)
        code = tcSlopesAlt;
    TWorkingDocument& doc = AnalysisWorkingDocument();
    if (!fromGraphWindow)
        doc.Source = nullptr;
    TOwnedWindow w = CreateWindow(code, doc);
    if (!w)
        return;
    // A copy, because the window it comes from may be replaced further down while the traits are
    // still needed.
    const TAnalysisTraits traits = w->Traits;
    PrepareWorkingFunctionList(doc, fromGraphWindow, traits);
    // Both dialogs below may need the window behind them; the flag makes sure it is prepared and
    // shown once, and later tells that it has to be replaced.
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
    if (!doc.Function) {
        showBehind();
        if (!AskAxisNames(doc))
            return;
    }
    // This comes before the question for a formula: a dropped table leaves Function null, so a
    // topic that needs a formula then asks for one.
    if (!traits.takesTables)
        DropWorkingTable(doc);
    if (traits.asksFormula && !doc.Function) {
        showBehind();
        if (!AskWorkingFormula(doc, traits.asksSliderFormula, traits.asksSliderFormula))
            return;
    }
    // The window shown behind the dialogs makes way for a fresh one.
    if (shownBehind) {
        // The old window is ended before the new one is made. The document isn't owned by either
        // and keeps the answers given in the dialogs.
        w.reset();
        w = CreateWindow(code, doc);
        if (!w)
            return;
    }
    w->Open();
    FormOf(w.get())->ShowModal(false);
}

bool EditWorkingAxes(TWorkingDocument& doc, QWidget* owner)
{
    if (!doc.List)
        return false;
    std::unique_ptr<t_assen> edited;
    bool accepted = false, namesChanged = false;
    EditAxes(&doc, false, true, *doc.List->Axes, edited, accepted, namesChanged, owner);
    // The outcome is judged by edited alone; the two flags are there because EditAxes asks for
    // them.
    if (!edited)
        return false;
    doc.List->Axes = std::move(edited);
    doc.List->RegisterFunctionNames();
    return true;
}

bool RunWorkingFormulaDialog(TWorkingDocument& doc, Tdefform3& dialog)
{
    if (!doc.List)
        return false;
    // A table can't be edited as a formula, so it counts as no formula: the dialog starts afresh,
    // and OK puts the new formula in the table's place.
    const bool fresh = !doc.Function || IsTableFunction(*doc.Function);
    dialog.IsNew = fresh;
    FillWorkingFormulaDialog(doc, dialog, fresh);
    dialog.Edit1->setText(fresh ? doc.List->NextFunctionName() : doc.Function->Name);
    dialog.prepare();
    if (dialog.ShowModal() != mrOk)
        return false;
    ReplaceWorkingFormula(doc, tfunctie::CreateCopy(dialog.EditedFunction()), dialog.Edit1->text().left(20));
    return true;
}

bool RunWorkingTableDialog(TWorkingDocument& doc, QWidget* parent)
{
    if (!doc.List)
        return false;
    Ttabelinform dialog(parent);
    const bool editTable = doc.Function && IsTableFunction(*doc.Function);
    dialog.IsNew = !editTable;
    std::unique_ptr<tfunctie> fresh;
    if (editTable) {
        dialog.Table = doc.Function;
    } else {
        fresh = tfunctie::CreateEmpty();
        dialog.Table = fresh.get();
        dialog.Edit1->setText(doc.List->NextFunctionName());
    }
    dialog.vultabel(doc.List.get());
    if (dialog.ShowModal() != mrOk)
        return false;
    if (!editTable) {
        // The dialog has appended the new table to the document.
        for (int i = doc.List->Count() - 1; i >= 0; --i)
            if (tfunctie* f = doc.List->Function(i); f && IsTableFunction(*f)) {
                doc.Function = f;
                break;
            }
    }
    return true;
}
