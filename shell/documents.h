#pragma once
// The documents of the program that live as long as it runs, one owner each: the
// exercise list of the find-the-formula topic and the documents of the
// differential-equation and two-variable topics. Start-up loads them from the
// arguments; the topics keep them between visits.
#include <memory>

#include <QString>

class tzoeklijst;
class tdvobject;
class tsecdvobject;
class tlindvobject;
class txyobject;

extern std::unique_ptr<tzoeklijst> ExerciseList;
extern std::unique_ptr<tdvobject> CurrentDiffEqDocument;          // ".dvg"
extern std::unique_ptr<tsecdvobject> CurrentSecondOrderDocument;  // ".2de"
extern std::unique_ptr<tlindvobject> CurrentDiffEqSystemDocument; // ".sde"
extern std::unique_ptr<txyobject> CurrentTwoVariableDocument;     // ".xy"

// The document kinds of these documents for the start arguments (".src", ".dvg",
// ".2de", ".sde", ".xy").
void RegisterProgramDocumentKinds();
void ReleaseProgramDocuments();

// Before the find-the-formula window opens: a missing or empty exercise list is
// read from "formule.src" in the current folder, else in the program's folder; a
// list without categories is dropped (the window then builds the built-in one).
void PrepareExerciseList(const QString& programFolder);
