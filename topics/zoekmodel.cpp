/*
 * Compares formulas by sampling, keeps the state of a game, computes the hint table's numbers and
 * edits a working copy of an exercise list, without drawing anything itself. In play, the count
 * from CountMisses decides the verdict passed to RecordAttempt, which updates the done flags, the
 * score lines and the banner state together. The hint functions share one TValueTableStart: first
 * set from the axis ticks, changed by zooming, then read for layout and marks. The editor model
 * copies exercises on the way in and out, so its edits never touch the list it was loaded from.
 */
#include "topics/zoekmodel.h"

#include <cmath>

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "topics/samplebatch.h"

TZoekView ScrolledView(const TZoekView& start, int horzPos, int vertPos)
{
    // Shifts are taken from the starting view, not the current one, so repeated scrolling does not
    // add up. With a width of 10 and horzPos 100, dx = 3 * 100 * 10 / 200 = 15.
    TZoekView v = start;
    const Extended dx = 3 * horzPos * (start.XMax - start.XMin) / 200;
    const Extended dy = 3 * vertPos * (start.YMax - start.YMin) / 200;
    v.XMin = start.XMin + dx;
    v.XMax = start.XMax + dx;
    v.YMin = start.YMin - dy;
    v.YMax = start.YMax - dy;
    return v;
}

int CountMisses(const tfunctie& hidden, const tfunctie& attempt, const TZoekView& view)
{
    // One percent of the visible height: 0.06 for the default view of -3..3.
    const Extended tolerance = (view.YMax - view.YMin) / 100;
    TSampleBatch h, a; // the hundred places, for each formula at once
    for (int j = 1; j <= 100; ++j) {
        const Extended x = view.XMin + j * (view.XMax - view.XMin) / 100;
        h.Add(x);
        a.Add(x);
    }
    h.Evaluate(hidden);
    a.Evaluate(attempt);
    int misses = 0;
    for (int i = 0; i < h.Size(); ++i) {
        // An undefined point counts as NoValue whatever the evaluator left behind.
        const Extended y1 = h.Defined(i) ? h.Y(i) : NoValue;
        const Extended y2 = a.Defined(i) ? a.Y(i) : NoValue;
        // Written as a negated <= so that a NaN difference counts as a miss; a plain > would let
        // it pass as agreement.
        if (!(std::fabs(y2 - y1) <= tolerance))
            ++misses;
    }
    return misses;
}

// Leaves AttemptCount alone; Reset is what brings it back to 0.
void TZoekGame::StartExercise()
{
    Banner = bsPlaying;
    Finished = true;
}

// Scores stay, so the lines of earlier exercises remain in the table.
void TZoekGame::Reset()
{
    AttemptCount = 0;
    Banner = bsIdle;
}

bool TZoekGame::RecordAttempt(bool correct, tzoekfunctie* listed, tzoekfunctie& working, int kind, int number)
{
    if (correct) {
        if (listed)
            listed->Done = true;
        working.Done = true;
        Banner = bsCorrect;
    } else {
        ++AttemptCount;
        // With a limit of 3, the third wrong attempt ends a listed exercise. Without a listed one,
        // wrong attempts alone never set Done.
        if (AttemptCount >= attemptLimit_ && listed) {
            listed->Done = true;
            working.Done = true;
        }
    }
    Scores.push_back(tscore{kind, correct, number});
    // Follows the working copy's flag, not this verdict: an exercise that was already done counts
    // as finished even after a wrong attempt.
    Finished = working.Done;
    if (!Finished)
        Banner = bsWrong;
    return Finished;
}

void TZoekGame::RecordSkip(int number)
{
    Scores.push_back(tscore{tscore::KindSkipped, false, number});
}

void TBannerMotion::Step(int width, int height, int textWidth, int textHeight)
{
    X += DX;
    Y += DY;
    if (X < 0) {
        DX = -DX;
        X = 0;
    }
    // Clamping along with the turn keeps the text inside: width 100, text 40, X 59 and DX 2 give
    // 61, which becomes 60 with DX -2. Text wider than the box ends each step at the negative X
    // that aligns its right edge.
    if (X + textWidth > width) {
        DX = -DX;
        X = width - textWidth;
    }
    if (Y < 0) {
        Y = 0;
        DY = -DY;
    }
    if (Y + textHeight > height) {
        Y = height - textHeight;
        DY = -DY;
    }
}

void HintTableStartFromTicks(const TTickList& ticks, Extended xMin, TValueTableStart& t)
{
    if (ticks.size() < 2) {
        t.Start = ticks.empty() ? xMin : ticks.front().Value;
        t.Step = 1;
        return;
    }
    t.Start = ticks[0].Value;
    t.Step = ticks[1].Value - ticks[0].Value;
    // Ticks at -4 and -2 give Step 2, replaced by 1, while Start stays -4; eleven rows then run
    // from -4 to 6.
    if (t.Step > 0.3L && t.Step < 5)
        t.Step = 1;
}

bool HintTableZoom(TValueTableStart& t, int row, bool out)
{
    if (!out) {
        if (!FinerTableStep(t, row))
            return false;
    } else {
        // A local receives the new step, so a refused zoom out leaves the table start unchanged.
        Extended coarser = 0;
        if (!CoarserTableStep(t.Step, coarser))
            return false;
        t.Step = coarser;
        // Needs the new Step. The old start, rounded to a multiple of it, lands on row - 1: with
        // Start 23, a new step of 10 and row 3, Start becomes 20 - 20 = 0 and row 2 shows 20.
        t.Start = std::round(t.Start / t.Step) * t.Step - (row - 1) * t.Step;
    }
    SetValueTableDecimals(t);
    return true;
}

THintTableLayout HintTableLayout(const tfunctie& f, const TValueTableStart& t, int rowsMinusOne)
{
    THintTableLayout l;
    l.Decimals = std::max(DecimalExponentUnbounded(t.Step), 2);
    for (int i = 0; i <= rowsMinusOne; ++i) {
        bool defined = false;
        const Extended y = EvaluateFunction(f, defined, t.Start + i * t.Step);
        if (defined) {
            l.AnyDefined = true;
            l.Largest = std::max(l.Largest, y);
            l.Smallest = std::min(l.Smallest, y);
        }
        // The range grows row by row and Decimals never shrinks. The inequality test keeps a
        // constant function from asking for the exponent of a zero spread.
        if (l.AnyDefined && l.Largest != l.Smallest)
            l.Decimals = std::max(l.Decimals, DecimalExponentUnbounded(l.Largest - l.Smallest) + 2);
        else
            l.Decimals = std::max(l.Decimals, 1);
    }
    return l;
}

QString HintXText(Extended x)
{
    // Start + Row Step can leave a tiny rounding residue where x should be zero.
    if (std::fabs(x) < 1e-15L)
        return QStringLiteral("0");
    return FormatFixed(3, x);
}

QString HintValueText(const tfunctie& f, Extended x)
{
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    return defined ? FormatFixed(3, y) : QStringLiteral("****");
}

// On false, pixel keeps its old value. The point is not clipped, so it can lie outside the visible
// graph.
bool HintMarkPixel(const tfunctie& f, const TValueTableStart& t, int row, const TAxesMapping& m, QPoint& pixel)
{
    const Extended x = t.Start + row * t.Step;
    bool defined = false;
    const Extended y = EvaluateFunction(f, defined, x);
    if (!defined)
        return false;
    pixel = QPoint(static_cast<int>(std::lround(m.XScale * x + m.XOffset)),
        static_cast<int>(std::lround(m.YScale * y + m.YOffset)));
    return true;
}

// The first failing check decides message and focus. Parse flags come before comparisons, because
// the numbers mean little while their text is invalid.
TExerciseCheck CheckExerciseFields(const TExerciseFields& f)
{
    using F = TExerciseField;
    if (!f.FormulaOk)
        return {QStringLiteral("Geen correct voorschrift"), F::Formula};
    if (!f.BeginOk)
        return {QStringLiteral("Begin horizontale as niet correct"), F::Begin};
    if (!f.EndOk)
        return {QStringLiteral("Eind horizontale as niet correct"), F::End};
    if (!f.BottomBlank && !f.BottomOk)
        return {QStringLiteral("Onderkant verticale as niet correct"), F::Bottom};
    if (!f.TopBlank && !f.TopOk)
        return {QStringLiteral("Bovenkant verticale as niet correct"), F::Top};
    if (std::fabs(f.Begin - f.End) < 1e-10L)
        return {QStringLiteral("Kies groter domein of bereik"), F::None};
    // Nearly equal ends were caught above, so only a reversed domain gets here: 5 to 2 fails now,
    // 2 to 2 failed there.
    if (f.End < f.Begin + 1e-10L)
        return {QStringLiteral("Kies linkerkant domein < rechterkant"), F::None};
    // The stored values, typed or kept: a blank field must not leave YMin >= YMax.
    if (f.Bottom > f.Top - 1e-10L)
        return {QStringLiteral("Kies onderkant bereik<bovenkant"), F::None};
    return {};
}

const TAxesPreset& ExercisePreset(int tag)
{
    static const TAxesPreset presets[5] = {
        {"-0.5", "5", "-0.5", "5"},
        {"-1", "10", "-1", "10"},
        {"-5", "5", "-5", "5"},
        {"-10", "10", "-10", "10"},
        {"-0.5", "7", "-1.5", "1.5"},
    };
    // A tag outside 0..4 falls back to the first preset.
    return presets[tag < 0 || tag > 4 ? 0 : tag];
}

// Dereferences every entry, so the source may hold no null pointers.
tzoeklijst::TExercises CopyExercises(const tzoeklijst::TExercises& source)
{
    tzoeklijst::TExercises copy;
    copy.reserve(source.size());
    for (const auto& e : source)
        copy.push_back(tzoekfunctie::CreateCopy(*e));
    return copy;
}

// Does not touch Changed, unlike LoadFrom, which clears it.
void TExerciseEditorModel::Clear()
{
    Categories.clear();
    Categories.push_back(Category{QStringLiteral("Rubriek 1"), {}});
}

void TExerciseEditorModel::LoadFrom(const tzoeklijst& list)
{
    Categories.clear();
    for (int i = 0; i < list.Count(); ++i)
        Categories.push_back(Category{list.Name(i), CopyExercises(list.Exercises(i))});
    Changed = false;
}

// Leaves Changed as it is; resetting it after a save is up to the caller.
std::unique_ptr<tzoeklijst> TExerciseEditorModel::Build() const
{
    auto list = std::make_unique<tzoeklijst>();
    for (const Category& c : Categories)
        list->Exercises(list->AddCategory(c.Name)) = CopyExercises(c.Exercises);
    return list;
}

void TExerciseEditorModel::Insert(const QString& name)
{
    Categories.push_back(Category{name, {}});
    Changed = true;
}

void TExerciseEditorModel::Rename(int index, const QString& name)
{
    if (index < 0 || index >= Count())
        return;
    Changed = true;
    Categories[static_cast<size_t>(index)].Name = name;
}

bool TExerciseEditorModel::Delete(int index)
{
    if (index < 0 || index >= Count())
        return false;
    Changed = true;
    Categories.erase(Categories.begin() + index);
    return true;
}

bool TExerciseEditorModel::MoveUp(int index)
{
    if (index <= 0 || index >= Count())
        return false;
    // Swaps whole categories, so the exercises travel with their name.
    std::swap(Categories[static_cast<size_t>(index)], Categories[static_cast<size_t>(index - 1)]);
    Changed = true;
    return true;
}

bool TExerciseEditorModel::MoveDown(int index)
{
    if (index < 0 || index >= Count() - 1)
        return false;
    std::swap(Categories[static_cast<size_t>(index)], Categories[static_cast<size_t>(index + 1)]);
    Changed = true;
    return true;
}

void TExerciseEditorModel::ReplaceExercises(int index, const tzoeklijst::TExercises& exercises, bool dialogChanged)
{
    if (index < 0 || index >= Count())
        return;
    Categories[static_cast<size_t>(index)].Exercises = CopyExercises(exercises);
    // Only ever raises the flag: an unchanged dialog must not hide earlier edits.
    if (dialogChanged)
        Changed = true;
}

std::unique_ptr<tzoekfunctie> TExerciseEditorModel::NewExerciseTemplate(const tzoeklijst::TExercises& exercises)
{
    if (!exercises.empty())
        return tzoekfunctie::CreateCopy(*exercises.back());
    auto e = tzoekfunctie::Create();
    e->Axes->HorzName = QStringLiteral("x");
    e->Axes->VertName = QStringLiteral("y");
    return e;
}
