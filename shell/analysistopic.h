#pragma once
// The analysis topics (increase diagram 1004, slopes 1008 and 2001, areas 2002, web
// graphs 2003, Taylor 2004) open on a working document: a copy of the graph
// document's axes and one formula (WorkingFunctionList, WorkingFunction). The
// opener builds that document, asks for axis names and a formula when there is
// nothing to analyse, and shows the window. The windows live in a higher layer and
// register themselves here:
//
//   class Tkoordeform : public TTopicForm, public TAnalysisWindow { ... };
//   static TAnalysisRegistration reg(tcSlopesAlt, [] { return new Tkoordeform(); });
#include <functional>
#include <memory>

#include <QString>

#include "shell/topiccodes.h"

class tfunctie;

// What the opener does with an analysis window. Each call is a step of the window's
// own preparation; a window implements those its topic uses.
class TAnalysisWindow {
public:
    virtual ~TAnalysisWindow() = default;
    virtual void prepform() {}
    virtual void prepareform() {}
    virtual void PREPAREFORM() {}    // the increase diagram's preparation
    virtual void preparebuttons() {} // the slopes window's buttons
    virtual void vulschuiven() {}    // fills the parameter sliders
    // Its formula control takes this copy of the working formula.
    virtual void SetWorkingFormula(std::unique_ptr<tfunctie> formula) {}
    // The increase diagram's fields: the variable names of its formula control, the
    // step field and the start field, and the caption of its formula group.
    virtual void SetIncreaseFields(const QString& horzName, const QString& vertName, const QString& stepText,
        const QString& startText) {}
    virtual void SetFormulaCaption(const QString& caption) {}
    // Shown without waiting, behind the dialogs that come next.
    virtual void ShowBehind(bool maximised) = 0;
    // Shown modally; returns when the window has closed and freed itself.
    virtual void ShowModal() = 0;
    // Frees a window that is not (or no longer) shown modally.
    virtual void Release() = 0;
};

using TAnalysisWindowFactory = std::function<TAnalysisWindow*()>;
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

// Builds the working document (see OpenAnalysisTopic). Always true.
bool PrepareWorkingFunctionList(bool rebuild, int code);

// The one way a window replaces the working formula: `formula` becomes item 0 of
// WorkingFunctionList under `name` (at most 20 characters) in place of the old
// working formula, the automatic ranges follow it, and the derivative and primitive
// typed for the old one are freed. Answers the new WorkingFunction.
tfunctie* ReplaceWorkingFormula(std::unique_ptr<tfunctie> formula, const QString& name = QStringLiteral("f"));

class Tdefform3;
class QWidget;

// The formula dialog of the analysis windows, set up by the caller (parameters,
// hidden fields) and then filled here: a copy of the working axes, the working
// document, and the working formula with its name, or a fresh formula with the
// document's next free name when there is none or it is a table. Runs it; OK
// replaces the working formula. True on OK.
bool RunWorkingFormulaDialog(Tdefform3& dialog);

// The table dialog of the analysis windows: edits the working table in place, or
// makes a new table that becomes the working formula. True on OK.
bool RunWorkingTableDialog(QWidget* parent);
