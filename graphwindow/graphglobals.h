#pragma once
// State of the graph window that lives as long as the program: the active item of
// the graph document and the items the trace follows. They point into
// CurrentGraphDocument; whoever replaces or empties that document clears them first
// (ForgetGraphDocumentReferences), so none of them ever points into a freed document.
#include <array>

#include <QString>

#include "formula/painting.h"

class tfunctie;
class tkromme;
class tfunctielijst;

extern tfunctie* ActiveFunction;   // the active formula item, or null
extern tkromme* ActiveCurve;       // the active curve item, or null
extern int ActiveItemIndex;        // -1 for none
extern tkromme* CurveToTrace;      // the last curve made active
extern bool AnimationRunning;      // drawing and refreshing pause while it is set
extern bool ListRelayoutPending;   // the list window was just undocked
extern tfunctie* IncreaseDiagramFunction; // the increase diagram's formula at the last drawing
extern tfunctie* TracedFunction;   // the formula the one-function trace follows
extern int TracedMember;
// The folder of the last graph file opened or saved: where "Opslaan als" starts
// for a document that has no file yet.
extern QString LastGraphFileFolder;

// The colours of graphs and family members, entries 0 to 14.
inline constexpr std::array<TColor, 15> FamilyColours = {clBlue, clTeal, clGreen, clBlack, clGray, clFuchsia,
    clNavy, clMaroon, clLime, clOlive, clPurple, clSilver, clAqua, clYellow, clRed};

// Clears every pointer above that points into a document item.
void ForgetGraphDocumentReferences();

// The same references, remembered by position, so they can be found again in a
// document that replaces this one with the same items (an edited copy).
struct TItemReferences {
    int Active = -1;
    int Traced = -1;
    int TracedMember = 0;
    QString TracedName;
    int CurveToTrace = -1;
};
TItemReferences RememberItemReferences(const tfunctielijst& document);
// Re-selects the traced function and the curve to trace in `document`: the item of
// the same kind at the same place (for the traced function only when it has the same
// name, else the first formula of that name); what cannot be found is cleared. Returns the index to
// make active: the remembered one when it still names an item, else -2 (the first
// visible item).
int RestoreItemReferences(const tfunctielijst& document, const TItemReferences& references);
