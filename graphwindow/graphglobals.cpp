/*
 * Holds the references to the active and traced items and carries them over when the document is
 * replaced. The order is RememberItemReferences on the old document, ForgetGraphDocumentReferences
 * before its items go, then RestoreItemReferences on the new one. Restoring leaves the active item
 * unset and only returns its index, which the caller has to activate.
 */
#include "graphwindow/graphglobals.h"

#include "plotting/functielijst.h"

tfunctie* ActiveFunction = nullptr;
tkromme* ActiveCurve = nullptr;
int ActiveItemIndex = -1;
tkromme* CurveToTrace = nullptr;
bool AnimationRunning = false;
bool ListRelayoutPending = false;
tfunctie* IncreaseDiagramFunction = nullptr;
tfunctie* TracedFunction = nullptr;
int TracedMember = 0;
QString LastGraphFileFolder;

void ForgetGraphDocumentReferences()
{
    ActiveFunction = nullptr;
    ActiveCurve = nullptr;
    ActiveItemIndex = -1;
    CurveToTrace = nullptr;
    IncreaseDiagramFunction = nullptr;
    TracedFunction = nullptr;
    TracedMember = 0;
}

// Positions stay -1 for references that are null. An active formula goes before an active curve if
// both are set.
TItemReferences RememberItemReferences(const tfunctielijst& document)
{
    TItemReferences r;
    if (ActiveFunction)
        r.Active = document.IndexOf(ActiveFunction);
    else if (ActiveCurve)
        r.Active = document.IndexOf(ActiveCurve);
    if (TracedFunction) {
        r.Traced = document.IndexOf(TracedFunction);
        r.TracedMember = TracedMember;
        r.TracedName = TracedFunction->Name;
    }
    if (CurveToTrace)
        r.CurveToTrace = document.IndexOf(CurveToTrace);
    return r;
}

int RestoreItemReferences(const tfunctielijst& document, const TItemReferences& references)
{
    const int count = document.Count();
    auto inRange = [count](int i) { return i >= 0 && i < count; };
    TracedFunction = nullptr;
    TracedMember = 0;
    if (references.Traced >= 0) {
        // The name guards against shifted places: if the traced formula moved from place 2 to 3,
        // the test at 2 fails and the search by name finds it.
        if (inRange(references.Traced) && document.IsFunction(references.Traced)
            && document.Function(references.Traced)->Name == references.TracedName) {
            TracedFunction = document.Function(references.Traced);
        } else {
            for (int i = 0; i < count && !TracedFunction; ++i)
                if (document.IsFunction(i) && document.Function(i)->Name == references.TracedName)
                    TracedFunction = document.Function(i);
        }
        if (TracedFunction)
            TracedMember = references.TracedMember;
    }
    CurveToTrace = nullptr;
    if (inRange(references.CurveToTrace) && document.IsCurve(references.CurveToTrace))
        CurveToTrace = document.Curve(references.CurveToTrace);
    // A remembered -1, nothing active, fails the range test as well and gives -2.
    return inRange(references.Active) ? references.Active : -2;
}
