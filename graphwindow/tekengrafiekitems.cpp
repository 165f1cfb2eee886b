// The graph window's commands on the items of the document, its axes, and the
// dialogs and topic windows opened on it.
#include <QAction>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/profile.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/itemdialogs.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/tekengrafiek.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "shell/aboutbox.h"
#include "shell/analysistopic.h"
#include "shell/registry.h"
#include "shell/resources.h"
#include "shell/topiccodes.h"

namespace {

// Gives the current profile, or one with default values when none is loaded. The reference should
// be used at once and not kept, because CurrentProfile can change.
const tinstelobject& Profile()
{
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// True for a formula whose parameters give a family of graphs; in slider mode the parameters do
// not count as such.
bool HasFamilyParameters(const tfunctie& f)
{
    return f.ParameterCount() > 0 && !f.SliderMode;
}

} // namespace

// The one set of dialog callbacks that the commands here share, handed out by reference so that
// entries can be replaced. An entry may be empty, which is why the commands test it before
// calling.
TGraphItemDialogs& GraphItemDialogs()
{
    static TGraphItemDialogs dialogs = DefaultGraphItemDialogs();
    return dialogs;
}

// ---- new items ----

void Ttekengrafiekform::SpeedButton3Click()
{
    tracesuit();
    NieuweFormule1Click();
}

void Ttekengrafiekform::NieuweFormule1Click()
{
    tracesuit();
    if (!CurrentGraphDocument)
        return;
    if (nieuweformule(*CurrentGraphDocument, Profile().parameter == 1)) {
        updatelijst(true);
        updategrafieken(true);
        zetbuttons();
    }
}

// Lets the dialog make a formula and adds it to the document as the active item. Returns false,
// with the document unchanged by this method, when there is no dialog, no axes or no resulting
// function. The caller refreshes the window after true.
bool Ttekengrafiekform::nieuweformule(tfunctielijst& document, bool sliderMode)
{
    const auto& dialog = GraphItemDialogs().NewFormula;
    if (!dialog || !document.Axes)
        return false;
    const QString vertical = document.Axes->VertName;
    QString start;
    // The profile decides how the input starts. For a vertical axis named y, 0 gives "y = ", 1
    // gives " = y" and any other value gives a single space.
    switch (Profile().yis) {
    case 0: start = vertical + QStringLiteral(" = "); break;
    case 1: start = QStringLiteral(" = ") + vertical; break;
    default: start = QStringLiteral(" "); break;
    }
    TNewFormulaRequest request;
    request.Owner = this;
    request.Document = &document;
    request.SliderMode = sliderMode;
    request.Start = tfunctie::CreateFromText(start);
    request.Name = document.NextFunctionName().left(tfunctie::MaxNameLength);
    TNewFormulaResult result = dialog(request);
    if (!result.Function)
        return false;
    // A formula without parameters has one graph, whatever count the dialog returned. With
    // parameters the count is kept between 1 and MaxGraphCount, so 0 becomes 1.
    result.Function->GraphCount = result.Function->ParameterCount() > 0
        ? std::clamp(result.FamilyCount, 1, tfunctie::MaxGraphCount)
        : 1;
    // The document now owns the function; the returned pointer is used for the rest, since
    // result.Function is empty after the move.
    tfunctie* added = document.Add(std::move(result.Function));
    document.SyncParameters(*added);
    ActiveFunction = added;
    ActiveCurve = nullptr;
    ActiveItemIndex = document.IndexOf(added);
    document.ComputeAutoRange();
    // Enters every formula without family parameters in the name table, this one too.
    document.RegisterFunctionNames();
    return true;
}

void Ttekengrafiekform::SpeedButton14Click()
{
    tracesuit();
    tfunctielijst* doc = CurrentGraphDocument.get();
    const auto& dialog = GraphItemDialogs().NewTable;
    if (!doc || !dialog)
        return;
    const TNewTableResult result = dialog(this, *doc);
    // The dialog adds the table to the document itself and returns a plain pointer. One that is
    // not found in the document is ignored.
    if (!result.Table || doc->IndexOf(result.Table) < 0)
        return;
    ApplyTableRange(result.Low, result.High, result.Table);
    doc->RegisterFunctionNames();
    doc->ComputeAutoRange();
    updatelijst(true);
    updategrafieken(true);
}

void Ttekengrafiekform::SpeedButton8Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || !doc->Axes)
        return;
    // An axis named t rules out curves, in either letter case. The test comes before tracesuit, so
    // a refusal leaves the trace as it was.
    if (doc->Axes->HorzName.toUpper() == QStringLiteral("T") || doc->Axes->VertName.toUpper() == QStringLiteral("T")) {
        ShowMessageDialog(QStringLiteral("Bij krommen is t-as niet toegestaan"), QString(), mtWarning, {mbOK});
        return;
    }
    tracesuit();
    const auto& dialog = GraphItemDialogs().NewCurve;
    if (!dialog)
        return;
    TNewCurveResult result = dialog(this, *doc->Axes);
    // A curve needs both its formulas; with one missing, nothing is changed, not even the axes.
    if (!result.Curve || !result.Curve->XFormula || !result.Curve->YFormula)
        return;
    // New axes go in before the curve is added, because ReplaceAxes enters the function names
    // again for the changed variable names.
    if (result.Axes)
        ReplaceAxes(std::move(result.Axes));
    std::unique_ptr<tkromme> curve = std::move(result.Curve);
    curve->GraphCount = std::clamp<int>(curve->GraphCount, 1, tfunctie::MaxGraphCount);
    curve->OwnColour = tfunctie::AutomaticColour; // coloured by its place, as formulas are
    curve->Visible = true;
    curve->CollectParameters();
    tkromme* added = doc->Add(std::move(curve));
    maakactievefunctie(doc->IndexOf(added));
    doc->ComputeAutoRange();
    updatelijst(true);
    updategrafieken(true);
    zetbuttons();
}

// ---- changing items ----

void Ttekengrafiekform::Wijzigen1Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || doc->Count() == 0)
        return;
    tracesuit();
    const TGraphItemDialogs& dialogs = GraphItemDialogs();
    if (doc->Count() == 1) {
        // Taken before the dialog opens, because afterwards the item it refers to may no longer
        // exist.
        const TItemReferences references = RememberItemReferences(*doc);
        bool accepted = false;
        // The order of the tests decides the dialog: a curve is tried first, and a table is also a
        // tfunctie, so it must be recognised before the general case.
        if (tkromme* curve = doc->Curve(0)) {
            accepted = dialogs.EditCurve && dialogs.EditCurve(this, *doc, *curve);
        } else if (tfunctie* f = doc->Function(0); f && IsTableFunction(*f)) {
            accepted = dialogs.EditTable && dialogs.EditTable(this, *doc, *f);
        } else if (f) {
            accepted = dialogs.EditFunction && dialogs.EditFunction(this, *doc, f, Profile().yverplicht);
        }
        if (!accepted)
            return;
        // The edit may have replaced the item by its edited copy, or removed it.
        IncreaseDiagramFunction = nullptr;
        // Cleared before maakactievefunctie runs, so that no pointer to a replaced item is still
        // in use there.
        ActiveFunction = nullptr;
        ActiveCurve = nullptr;
        maakactievefunctie(RestoreItemReferences(*doc, references));
    } else {
        if (!dialogs.SelectAndEdit)
            return;
        std::unique_ptr<tfunctielijst> copy = tfunctielijst::CreateCopy(*doc);
        if (!dialogs.SelectAndEdit(this, *copy)) {
            doc->RebuildFunctionNames(); // the copy's names leave the table with it
            return;
        }
        // The references are read from the old document before SetDocument replaces it. From then
        // on doc no longer stands for the current document, so the lines below go through
        // CurrentGraphDocument.
        const TItemReferences references = RememberItemReferences(*doc);
        SetDocument(std::move(copy));
        maakactievefunctie(RestoreItemReferences(*CurrentGraphDocument, references));
        CurrentGraphDocument->RebuildFunctionNames();
    }
    zetbuttons();
    updategrafieken(true);
    updatelijst(false);
}

// Offers a copy holding just the single-graph formulas and tables, all set invisible, as the
// choice for the sum graph. Curves and families are left out. The copy is destroyed before the
// names are entered again, so the name table ends up with those of the real document.
void Ttekengrafiekform::Somgrafiek1Click(int tag)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    tracesuit();
    std::unique_ptr<tfunctielijst> copy = tfunctielijst::CreateCopy(*doc);
    // Runs backwards because deleting an item shifts the ones after it; the indexes still to come
    // stay right.
    for (int i = copy->Count() - 1; i >= 0; --i) {
        tfunctie* f = copy->Function(i);
        if (!f || HasFamilyParameters(*f))
            copy->Delete(i);
        else
            f->Visible = false;
    }
    if (copy->Count() <= 1) {
        ShowMessageDialog(QStringLiteral("Minimaal twee voorschriften of tabellen nodig "), QString(), mtWarning, {mbOK});
        doc->RebuildFunctionNames();
        return;
    }
    const auto& dialog = GraphItemDialogs().SumGraph;
    const bool accepted = dialog && dialog(this, *copy, tag == 1);
    copy.reset();
    if (!accepted) {
        doc->RebuildFunctionNames();
        return;
    }
    doc->ComputeAutoRange();
    zetbuttons();
    updategrafieken(true);
    updatelijst(false);
    doc->RegisterFunctionNames();
}

void Ttekengrafiekform::Omzetten1Click(int tag)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    const auto& dialog = GraphItemDialogs().ConvertOrFit;
    if (!doc || !dialog)
        return;
    tracesuit();
    dialog(this, tag != 1);
    // Read again, since the dialog may have replaced or removed the current document while it was
    // open.
    doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    doc->RebuildFunctionNames();
    zetbuttons();
    updategrafieken(true);
    updatelijst(false);
}

void Ttekengrafiekform::SpeedButton12Click()
{
    tracesuit();
    const tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || doc->Count() == 0) {
        ShowMessageDialog(QStringLiteral("Er is geen voorschrift."), QString(), mtWarning, {mbOK});
        return;
    }
    // Two decimals, or five with ManyDecimals. While grafPanel is visible the trace setting counts
    // instead: TraceDecimals 3 gives 3, or 6 with ManyDecimals.
    int decimals = ManyDecimals ? 5 : 2;
    if (grafPanel->isVisible())
        decimals = TraceDecimals + (ManyDecimals ? 3 : 0);
    if (const auto& dialog = GraphItemDialogs().ValuesAtPoint)
        dialog(this, decimals);
}

// ---- axes ----

void Ttekengrafiekform::RemoveCurvesAndFormulas()
{
    tfunctielijst& doc = *CurrentGraphDocument;
    ForgetGraphDocumentReferences();
    TraceFunction = LastTraceFunction = nullptr;
    for (int i = doc.Count() - 1; i >= 0; --i) {
        const tfunctie* f = doc.Function(i);
        if (!f || !IsTableFunction(*f))
            doc.Delete(i);
    }
    doc.RebuildFunctionNames(); // the removed names leave the name table
    maakactievefunctie(-2);
}

void Ttekengrafiekform::ReplaceAxes(std::unique_ptr<t_assen> axes)
{
    if (!axes || !CurrentGraphDocument)
        return;
    // The old axes are destroyed here, so a reference to them taken earlier must not be used after
    // this call.
    CurrentGraphDocument->Axes = std::move(axes);
    // Formulas are compiled against the axes' variable names.
    CurrentGraphDocument->RegisterFunctionNames();
}

void Ttekengrafiekform::SpeedButton5Click()
{
    tracesuit();
    tfunctielijst* doc = CurrentGraphDocument.get();
    const auto& dialog = GraphItemDialogs().EditAxes;
    if (!doc || !doc->Axes || !dialog)
        return;
    TAxesDialogResult result = dialog(this, *doc->Axes);
    if (!result.Accepted || !result.Axes)
        return;
    // Formulas written with the old variable names would not fit the new axes, so they go before
    // the axes are replaced. When just the limits or the look changed, they stay.
    if (result.NamesChanged)
        RemoveCurvesAndFormulas();
    ReplaceAxes(std::move(result.Axes));
    doc->ComputeAutoRange();
    SpeedButton10->setChecked(false);
    updatelijst(true);
    updategrafieken(true);
    IncreaseDiagramFunction = nullptr;
}

void Ttekengrafiekform::Namenassen1Click()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    const auto& dialog = GraphItemDialogs().EditAxisNames;
    if (!doc || !doc->Axes || !dialog)
        return;
    TAxesDialogResult result = dialog(this, *doc->Axes);
    if (!result.Accepted || !result.Axes)
        return;
    // Here acceptance alone removes the curves and formulas; NamesChanged is not consulted.
    RemoveCurvesAndFormulas();
    ReplaceAxes(std::move(result.Axes));
    updatelijst(SpeedButton6->isChecked());
    IncreaseDiagramFunction = nullptr;
    SpeedButton10->setChecked(false);
    updategrafieken(true);
}

// ---- topics, help, about ----

void Ttekengrafiekform::OpenAnalysisFromWindow(int code, bool hideList)
{
    // The topic window opens modally over this one; a floating list window would
    // stand in front of it.
    const bool listFloating = hideList && ListWindow && ListWindow->isWindow() && ListWindow->isVisible();
    if (listFloating)
        ListWindow->hide();
    // A topic with a registered analysis window opens there, working from this graph document; the
    // others go to the resources window.
    if (AnalysisWindowRegistered(TopicOfCode(code)))
        OpenAnalysisTopic(code, true); // the working document is rebuilt from this graph document
    else
        TresourcesForm::OpenTopic(code);
    // ListWindow is tested again because it may have been closed while the topic was open. A list
    // that was hidden beforehand stays hidden.
    if (listFloating && ListWindow)
        ListWindow->show();
}

void Ttekengrafiekform::Toename1Click()
{
    OpenAnalysisFromWindow(tcIncrease, true);
}

void Ttekengrafiekform::Helling1Click()
{
    OpenAnalysisFromWindow(tcSlopes, false);
}

void Ttekengrafiekform::Integreren1Click()
{
    OpenAnalysisFromWindow(tcAreas, false);
}

void Ttekengrafiekform::BitBtn1Click()
{
    ShowHelpTopic(1);
}

void Ttekengrafiekform::Info1Click()
{
    // The box is a child of this window. Should the window be destroyed while the box is open, the
    // guarded pointer becomes null and the delete does nothing.
    QPointer<TAboutBox> box = new TAboutBox(this);
    box->exec();
    delete box.data();
}
