#pragma once
// The analysis topics (increase diagram 1004, slopes 1008 and 2001, areas 2002, web
// graphs 2003, Taylor 2004) open on a working document (TWorkingDocument): a copy
// of the graph document's axes and one formula. The
// opener builds that document, asks for axis names and a formula when there is
// nothing to analyse, and shows the window. The windows live in a higher layer and
// register themselves here:
//
//   class Tkoordeform : public TTopicForm, public TAnalysisWindow { ... };   // traits in its constructor
//   static TAnalysisRegistration reg(tcSlopesAlt, [](TWorkingDocument& doc) { return new Tkoordeform(doc); });
#include <functional>
#include <memory>

#include <QString>

#include "shell/topiccodes.h"

class tfunctie;
struct TWorkingDocument;

// The working document the analysis topics share; the shell owns it and keeps it
// between visits, so what a topic leaves in it is there on the next visit. The opener
// hands it to the window, and the window to its dialogs.
TWorkingDocument& AnalysisWorkingDocument();

// What sets one analysis topic apart in the opener.
struct TAnalysisTraits {
    bool asksFormula = true;        // asks for a formula when the working document has none
    bool takesTables = true;        // a table may be the working formula (else it is dropped)
    bool takesSliders = false;      // a formula with slider parameters may be analysed
    bool keepsSliderFormula = false; // such a formula stays in the working document between visits
    bool asksSliderFormula = false; // its formula dialog offers slider parameters only
    bool maximisedBehind = false;   // shown maximised behind the first-visit dialogs
};

// An analysis window: a topic window (TshoweditForm) that is also this. The opener
// owns it: it shows it behind the first-visit dialogs, opens a fresh one on the
// complete working document, runs it modally and ends it (and its assignment window)
// when the topic ends.
class TAnalysisWindow {
public:
    TAnalysisWindow(TWorkingDocument& doc, TAnalysisTraits traits) : Traits(traits), Doc(&doc) {}
    virtual ~TAnalysisWindow() = default;
    const TAnalysisTraits Traits;
    // The working document the window works on, handed over by whoever made the
    // window. Not owned.
    TWorkingDocument* Doc;
    // Readies the window to stand, empty, behind the dialogs that complete the document.
    virtual void PrepareBehind() {}
    // Fills the window from the complete working document (Doc) before it is shown.
    virtual void Open() = 0;
};

using TAnalysisWindowFactory = std::function<TAnalysisWindow*(TWorkingDocument&)>;
void RegisterAnalysisWindow(TTopicCode code, TAnalysisWindowFactory factory);
bool AnalysisWindowRegistered(TTopicCode code);
struct TAnalysisRegistration {
    TAnalysisRegistration(TTopicCode code, TAnalysisWindowFactory factory)
    {
        RegisterAnalysisWindow(code, std::move(factory));
    }
};

// The formula that is active in the graph window; the graph window fills it. Empty
// (or answering null) when there is none.
std::function<tfunctie*()>& ActiveGraphFunctionSeam();

// Opens the analysis window of the code on the working document and returns when it
// has closed. The graph window passes fromGraphWindow, which rebuilds the working
// document from the graph document.
void OpenAnalysisTopic(int code, bool fromGraphWindow);

// The one way a window replaces the working formula: `formula` becomes item 0 of
// the working document's list under `name` (at most 20 characters) in place of the old
// working formula, the automatic ranges follow it, and the derivative and primitive
// typed for the old one are freed. Answers the new working formula.
tfunctie* ReplaceWorkingFormula(TWorkingDocument& doc, std::unique_ptr<tfunctie> formula, const QString& name = QStringLiteral("f"));

class Tdefform3;
class QWidget;

// "Assen" of an analysis window: the bounds dialog with its names button on the
// working axes, in work-list mode (a change of names drops the working formulas).
// OK puts the edited axes in place; true then.
bool EditWorkingAxes(TWorkingDocument& doc, QWidget* owner);

// The formula dialog of the analysis windows, set up by the caller (parameters,
// hidden fields) and then filled here: a copy of the working axes, the working
// document, and the working formula with its name, or a fresh formula with the
// document's next free name when there is none or it is a table. Runs it; OK
// replaces the working formula. True on OK.
bool RunWorkingFormulaDialog(TWorkingDocument& doc, Tdefform3& dialog);

// The table dialog of the analysis windows: edits the working table in place, or
// makes a new table that becomes the working formula. True on OK.
bool RunWorkingTableDialog(TWorkingDocument& doc, QWidget* parent);
