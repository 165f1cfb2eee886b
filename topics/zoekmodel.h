#pragma once
// The find-the-formula exercise without a window: the check of an attempt against
// the hidden formula, the attempt limit and done flags, the score lines, the moving
// banner, the scroll-bar view, the hint table's numbers, the checks of the exercise
// dialog and the category operations of the exercise file editor. The windows hold
// the widgets and call these.
#include <memory>
#include <vector>

#include <QPoint>
#include <QString>

#include "formula/extended.h"
#include "plotting/axes.h"
#include "plotting/valuetable.h"
#include "plotting/zoeklijst.h"

class tfunctie;

// The part of the plane shown.
struct TZoekView {
    Extended XMin = -5, XMax = 5, YMin = -3, YMax = 3;
};

// The view moved by the scroll bars (positions -100..100) from the starting view:
// 3P/200 of the width or height, the vertical bar moving the view down for P > 0.
TZoekView ScrolledView(const TZoekView& start, int horzPos, int vertPos);

// Samples x = XMin + j (XMax - XMin) / 100 for j = 1..100 and counts the points where
// the attempt differs from the hidden formula by more than (YMax - YMin) / 100. An
// undefined value counts as NoValue, so two undefined values agree.
int CountMisses(const tfunctie& hidden, const tfunctie& attempt, const TZoekView& view);
inline bool AttemptCorrect(int misses) { return misses < 3; }

// One line of the score table.
class tscore {
public:
    static constexpr int KindSetByPupil = -1;
    static constexpr int KindSkipped = -2;
    int Kind = 0;      // category index in the combo box, or one of the kinds above
    bool Found = false;
    int Number = 0;    // exercise number, or the set count for a formula set by a pupil
};

// The banner states.
enum TBannerState : int { bsIdle = 0, bsPlaying = 1, bsCorrect = 2, bsWrong = 3 };

// Attempts at one exercise and the scores of the window.
class TZoekGame {
public:
    // "aantalpogingen" below 1 counts as 1.
    void SetAttemptLimit(int limit) { attemptLimit_ = limit < 1 ? 1 : limit; }
    int AttemptLimit() const { return attemptLimit_; }

    // An exercise starts: no attempt yet, "Volgende" needs no question.
    void StartExercise();
    // Back to choosing (startnieuweopgave).
    void Reset();
    // Records a checked attempt. Listed is the exercise inside the list (nil when a
    // pupil set it); both done flags are set when found or when the attempts are used
    // up (only for a listed exercise). Returns the new Finished.
    bool RecordAttempt(bool correct, tzoekfunctie* listed, tzoekfunctie& working, int kind, int number);
    // "Volgende" before the exercise was done: a red skip line.
    void RecordSkip(int number);

    int AttemptCount = 0; // wrong attempts at this exercise
    bool Finished = false;
    TBannerState Banner = bsIdle;
    std::vector<tscore> Scores;

private:
    int attemptLimit_ = 30;
};

// The text of the banner bouncing inside its box.
struct TBannerMotion {
    int X = 0, Y = 0, DX = 2, DY = 1;
    void Step(int width, int height, int textWidth, int textHeight);
};

// ---- hint table ----

// Start at the first tick, Step the distance of the first two ticks, made 1 when it
// lies strictly between 0.3 and 5. Fewer than two ticks: the first tick (else XMin), 1.
void HintTableStartFromTicks(const TTickList& ticks, Extended xMin, TValueTableStart& t);
// Left click on row (1..10) zooms in, right click out; false when the step is at its bound.
bool HintTableZoom(TValueTableStart& t, int row, bool out);
// The decimals the columns are sized for and the value range over the 11 rows.
struct THintTableLayout {
    int Decimals = 2;
    bool AnyDefined = false;
    Extended Largest = -NoValue, Smallest = NoValue;
};
THintTableLayout HintTableLayout(const tfunctie& f, const TValueTableStart& t, int rowsMinusOne = 10);
QString HintXText(Extended x);
QString HintValueText(const tfunctie& f, Extended x);
// The pixel of row's point (x = Start + Row Step) on the graph; false where f is undefined.
bool HintMarkPixel(const tfunctie& f, const TValueTableStart& t, int row, const TAxesMapping& m, QPoint& pixel);

// ---- the exercise dialog's checks ----

enum class TExerciseField { None, Formula, Begin, End, Bottom, Top };
struct TExerciseFields {
    bool FormulaOk = false;
    bool BeginOk = false, EndOk = false;
    Extended Begin = 0, End = 0;
    bool BottomBlank = false, BottomOk = false;
    bool TopBlank = false, TopOk = false;
    Extended Bottom = 0, Top = 0; // the values that will be stored (kept ones for blank fields)
};
struct TExerciseCheck {
    QString Message; // empty: all checks pass
    TExerciseField Focus = TExerciseField::None;
    bool Ok() const { return Message.isEmpty(); }
};
TExerciseCheck CheckExerciseFields(const TExerciseFields& f);

// The texts of the five preset buttons: begin, end, bottom, top.
struct TAxesPreset {
    const char* Begin;
    const char* End;
    const char* Bottom;
    const char* Top;
};
const TAxesPreset& ExercisePreset(int tag);

// ---- the editor's working copy ----

class TExerciseEditorModel {
public:
    struct Category {
        QString Name;
        tzoeklijst::TExercises Exercises;
    };

    TExerciseEditorModel() { Clear(); }
    // listboxleegmaken: one empty category "Rubriek 1".
    void Clear();
    // zetitems: copies of the list's categories (none for an empty list).
    void LoadFrom(const tzoeklijst& list);
    // zetlistboxom: a new list of copies.
    std::unique_ptr<tzoeklijst> Build() const;

    int Count() const { return static_cast<int>(Categories.size()); }
    void Insert(const QString& name);
    void Rename(int index, const QString& name); // Changed even without a new name
    bool Delete(int index);
    bool MoveUp(int index);
    bool MoveDown(int index);
    // The category dialog's exercises replace the category's.
    void ReplaceExercises(int index, const tzoeklijst::TExercises& exercises, bool dialogChanged);
    // The template "Invoegen" starts from: the last exercise's copy, or x -4..4, y -3..3 named x, y.
    static std::unique_ptr<tzoekfunctie> NewExerciseTemplate(const tzoeklijst::TExercises& exercises);

    std::vector<Category> Categories;
    bool Changed = false;
};

tzoeklijst::TExercises CopyExercises(const tzoeklijst::TExercises& source);
