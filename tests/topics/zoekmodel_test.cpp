/*
 * Checks the rules behind the find-the-formula window without opening it, feeding plain values to
 * the functions and comparing the results. An attempt is judged by CountMisses, which compares it
 * with the hidden formula at 100 places in the view; AttemptCorrect turns that count into a
 * verdict and TZoekGame keeps the score. The other tests cover the scrolled view, the moving
 * banner, the hint table, the checks on an exercise's fields and the editing and storing of
 * categories. Formulas have to be compiled before they can be evaluated, which the helper F takes
 * care of.
 */
#include <gtest/gtest.h>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"
#include "samplecases.h"
#include "topics/zoekmodel.h"

namespace {

// The axis names tell the compiler which letter is the variable, so the formulas in these tests
// must be written in x and y.
std::unique_ptr<tfunctie> F(const QString& text)
{
    auto f = tfunctie::CreateFromText(text);
    t_assen axes;
    axes.HorzName = "x";
    axes.VertName = "y";
    CompileFunction(*f, axes, false);
    return f;
}

TTickList Ticks(std::initializer_list<double> values)
{
    TTickList t;
    for (double v : values) {
        tstreep s;
        s.Value = v;
        t.push_back(s);
    }
    return t;
}

// For tests that compare number texts; the separator is program-wide and is therefore put back
// afterwards.
class DecimalComma : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = DecimalSeparator();
        SetDecimalSeparator(',');
    }
    void TearDown() override { SetDecimalSeparator(saved_); }
    QChar saved_;
};

} // namespace

TEST(ZoekCheck, MissesAgainstTheHiddenFormula)
{
    const TZoekView view{0, 10, -5, 5}; // tolerance 0,1; samples at 0,1 .. 10
    auto hidden = F("y = x");
    EXPECT_EQ(CountMisses(*hidden, *F("y = x"), view), 0);
    // Beyond the tolerance only at 9,9 and 10: 2 samples, still correct.
    const int two = CountMisses(*hidden, *F("y = x + (x/9.86)^1000"), view);
    EXPECT_EQ(two, 2);
    EXPECT_TRUE(AttemptCorrect(two));
    const int three = CountMisses(*hidden, *F("y = x + (x/9.76)^1000"), view);
    EXPECT_EQ(three, 3);
    EXPECT_FALSE(AttemptCorrect(three));
    // A difference only at XMin is never sampled.
    EXPECT_EQ(CountMisses(*hidden, *F("y = x + 1/(1 + 1000000x^2)"), view), 0);
}

TEST(ZoekCheck, UndefinedPointsAgreeOnlyWhenBothAreUndefined)
{
    const TZoekView view{-10, 10, -5, 5};
    auto hidden = F("y = sqrt(x)");
    // Both are undefined from -9.8 to -0.2, and such places count as equal.
    EXPECT_EQ(CountMisses(*hidden, *F("y = sqrt(x)"), view), 0);
    // x = -9,8 .. 0 (50 samples at or left of 0; 0 itself is defined for both).
    EXPECT_EQ(CountMisses(*hidden, *F("y = sqrt(abs(x))"), view), 49);
}

// With no tolerance every place where the two differ in any bit counts: the hundred
// places evaluated at once give the count one evaluation per place gives.
TEST(ZoekCheck, MissesEqualOneEvaluationPerPlace)
{
    // Bottom and top are equal, so the height, and with it the tolerance, is zero.
    const TZoekView view{-1, 2, 1, 1};
    auto hidden = CompiledFormula("sin(x)*x^2+3x-1/(x+2)");
    for (const TSampleCase& c : SampleCases()) {
        auto attempt = SampleFormula(c);
        int expect = 0;
        for (int j = 1; j <= 100; ++j) {
            // Multiplying before dividing matters here: another order could round x differently,
            // and with no tolerance a single bit would change the count.
            const Extended x = view.XMin + j * (view.XMax - view.XMin) / 100;
            bool d1 = false, d2 = false;
            const Extended y1 = EvaluateFunction(*hidden, d1, x), y2 = EvaluateFunction(*attempt, d2, x);
            // An undefined value is replaced by NoValue, so two undefined places differ by 0.
            // Writing it as not <= 0 also counts a difference that is not a number, which > 0
            // would miss.
            expect += !(std::fabs((d2 ? y2 : NoValue) - (d1 ? y1 : NoValue)) <= 0);
        }
        EXPECT_EQ(CountMisses(*hidden, *attempt, view), expect) << c.text;
        EXPECT_EQ(CountMisses(*attempt, *attempt, view), 0) << c.text;
    }
}

TEST(ZoekCheck, ScrollBarsMoveTheView)
{
    const TZoekView start{-4, 4, -3, 3};
    // A unit is 1.5% of the view's size: 10 units of width 8 shift x by 1.2, and 100 units of
    // height 6 shift y by 9. A positive vertical position moves the view down.
    const TZoekView v = ScrolledView(start, 10, 0);
    EXPECT_NEAR(static_cast<double>(v.XMin), -2.8, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.XMax), 5.2, 1e-12);
    const TZoekView down = ScrolledView(start, 0, 100);
    EXPECT_NEAR(static_cast<double>(down.YMin), -12, 1e-12);
    EXPECT_NEAR(static_cast<double>(down.YMax), -6, 1e-12);
    // The check samples the moved view: a difference right of 4,5 is seen only there.
    auto hidden = F("y = x");
    auto attempt = F("y = x + (x/4.5)^1000");
    EXPECT_EQ(CountMisses(*hidden, *attempt, start), 0);
    // The view now ends at 5.2 with samples 0.08 apart. The nine from 4.56 to 5.2 exceed the
    // tolerance of 0.06; at 4.48 the extra term is about 0.01.
    EXPECT_EQ(CountMisses(*hidden, *attempt, v), 9);
}

TEST(ZoekGame, AttemptLimitAndDoneFlags)
{
    auto listed = tzoekfunctie::Create();
    auto working = tzoekfunctie::Create();
    TZoekGame game;
    game.SetAttemptLimit(30);
    game.StartExercise();
    // A new exercise counts as finished until an attempt has been made.
    EXPECT_TRUE(game.Finished); // "Volgende" before any attempt asks nothing
    // Twenty-nine wrong attempts stay below the limit of 30. RecordAttempt returns whether the
    // exercise is now finished.
    for (int i = 1; i < 30; ++i) {
        EXPECT_FALSE(game.RecordAttempt(false, listed.get(), *working, 0, 1));
        EXPECT_EQ(game.Banner, bsWrong);
    }
    EXPECT_FALSE(listed->Done);
    game.Banner = bsPlaying; // "Nieuwe Poging"
    // The thirtieth attempt finishes the exercise although it is wrong, and marks both the listed
    // exercise and the working copy as done.
    EXPECT_TRUE(game.RecordAttempt(false, listed.get(), *working, 0, 1));
    EXPECT_TRUE(listed->Done);
    EXPECT_TRUE(working->Done);
    EXPECT_EQ(game.Banner, bsPlaying); // the banner keeps its state
    EXPECT_EQ(game.Scores.size(), 30u);
    EXPECT_FALSE(game.Scores.back().Found);

    // A formula set by a pupil has no limit.
    TZoekGame set;
    set.SetAttemptLimit(1);
    auto w2 = tzoekfunctie::Create();
    set.StartExercise();
    // There is no listed exercise to mark, so null is passed. The limit of 1 would have finished
    // the exercise here; with this kind a correct attempt does so.
    EXPECT_FALSE(set.RecordAttempt(false, nullptr, *w2, tscore::KindSetByPupil, 1));
    EXPECT_FALSE(set.RecordAttempt(false, nullptr, *w2, tscore::KindSetByPupil, 1));
    EXPECT_TRUE(set.RecordAttempt(true, nullptr, *w2, tscore::KindSetByPupil, 1));
    EXPECT_EQ(set.Banner, bsCorrect);
    EXPECT_TRUE(set.Scores.back().Found);
    EXPECT_EQ(set.Scores.back().Kind, -1);

    TZoekGame low;
    low.SetAttemptLimit(0);
    // A limit below one is raised to one, so an exercise allows at least one attempt.
    EXPECT_EQ(low.AttemptLimit(), 1);
}

TEST(ZoekGame, SkipAddsARedLine)
{
    auto working = tzoekfunctie::Create();
    TZoekGame game;
    game.StartExercise();
    game.RecordAttempt(false, nullptr, *working, 2, 4);
    EXPECT_FALSE(game.Finished); // "Volgende" now asks
    // The skip is added behind the attempt, which stays in the list.
    game.RecordSkip(4);
    ASSERT_EQ(game.Scores.size(), 2u);
    EXPECT_EQ(game.Scores[1].Kind, tscore::KindSkipped);
    EXPECT_FALSE(game.Scores[1].Found);
}

TEST(ZoekBanner, BouncesInsideItsBox)
{
    TBannerMotion m;
    m.X = 99;
    m.Y = 18;
    // Past the right or bottom edge the banner is put exactly against it, at 120 - 20 = 100 and 20
    // - 5 = 15, and the direction on that axis turns round.
    m.Step(120, 20, 20, 5); // X 97 + 20 > 120, Y 19 + 5 > 20
    EXPECT_EQ(m.X, 100);
    EXPECT_EQ(m.DX, -2);
    EXPECT_EQ(m.Y, 15);
    EXPECT_EQ(m.DY, -1);
    // X goes from 1 to -1 and Y from 0 to -1. Both are set back to 0 and both directions become
    // positive.
    TBannerMotion a{1, 0, -2, -1};
    a.Step(120, 20, 20, 5);
    EXPECT_EQ(a.X, 0);
    EXPECT_EQ(a.DX, 2);
    EXPECT_EQ(a.Y, 0);
    EXPECT_EQ(a.DY, 1);
}

TEST(ZoekHintTable, StartFromTicks)
{
    struct Case {
        TTickList ticks;
        double start, step;
    };
    // The first tick becomes the start. The step is not simply the distance between ticks: 0.5, 1
    // and -2, 0, 2 both give 1. A single tick also gives step 1, and without ticks the start is
    // the -4 passed in.
    const Case cases[] = {
        {Ticks({0, 1, 2}), 0, 1},
        {Ticks({0.25, 0.5, 0.75}), 0.25, 0.25},
        {Ticks({5, 10}), 5, 5},
        {Ticks({0.5, 1}), 0.5, 1},
        {Ticks({-2, 0, 2}), -2, 1},
        {Ticks({3}), 3, 1},
        {Ticks({}), -4, 1},
    };
    for (const Case& c : cases) {
        TValueTableStart t;
        // NoValue marks the start as not chosen yet, the state in which the ticks supply it.
        t.Start = t.Step = NoValue;
        HintTableStartFromTicks(c.ticks, -4, t);
        EXPECT_DOUBLE_EQ(static_cast<double>(t.Start), c.start);
        EXPECT_DOUBLE_EQ(static_cast<double>(t.Step), c.step);
    }
}

TEST(ZoekHintTable, ZoomWithTheMouse)
{
    TValueTableStart t;
    t.Start = 0;
    t.Step = 1;
    // Row 3 shows x = 2, two steps below the first data row. Keeping it there with step 0.1 gives
    // the start 2 - 0.2 = 1.8, and zooming out again returns to 0.
    ASSERT_TRUE(HintTableZoom(t, 3, false));
    EXPECT_NEAR(static_cast<double>(t.Start), 1.8, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.Step), 0.1, 1e-15);
    ASSERT_TRUE(HintTableZoom(t, 3, true));
    EXPECT_NEAR(static_cast<double>(t.Start), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.Step), 1, 1e-15);

    // Ten times 1e-12 would be 1e-11, but zooming out raises the step to at least 1e-9. Zooming in
    // from 1e-11 and out from 1e10 are refused.
    t.Step = 1e-12L;
    ASSERT_TRUE(HintTableZoom(t, 1, true));
    EXPECT_NEAR(static_cast<double>(t.Step), 1e-9, 1e-21);
    t.Step = 1e-11L;
    EXPECT_FALSE(HintTableZoom(t, 1, false));
    t.Step = 1e10L;
    EXPECT_FALSE(HintTableZoom(t, 1, true));
}

TEST_F(DecimalComma, HintTableTextsAndDecimals)
{
    auto f = F("y = sqrt(x)");
    // A tiny rounding remainder around zero must show as a plain 0, without a minus sign.
    EXPECT_EQ(HintXText(-1e-16L), "0");
    EXPECT_EQ(HintValueText(*f, -1), "****");
    EXPECT_EQ(HintValueText(*f, 4), FormatFixed(3, 2));

    TValueTableStart t;
    t.Start = -1;
    t.Step = 0.001L;
    const THintTableLayout l = HintTableLayout(*F("y = x"), t);
    // With step 0.001, fewer than three decimals would make neighbouring rows look the same.
    EXPECT_GE(l.Decimals, 3);
    EXPECT_TRUE(l.AnyDefined);
    TValueTableStart neg;
    neg.Start = -20;
    neg.Step = 1;
    // The table starts at -20 and stays below zero over its rows, where the root has no value.
    EXPECT_FALSE(HintTableLayout(*f, neg).AnyDefined);

    TAxesMapping m;
    m.XScale = 10;
    m.XOffset = 100;
    // The scale is negative because pixel rows count downwards.
    m.YScale = -10;
    m.YOffset = 50;
    QPoint p;
    TValueTableStart s;
    s.Start = 0;
    s.Step = 1;
    ASSERT_TRUE(HintMarkPixel(*f, s, 4, m, p));
    // Index 4 is x = 4 with value 2, so the pixel is 100 + 10 * 4 = 140 across and 50 - 10 * 2 =
    // 30 down.
    EXPECT_EQ(p, QPoint(140, 30));
    s.Start = -10;
    // Now index 4 is x = -6, where the root is undefined, so there is no point to mark.
    EXPECT_FALSE(HintMarkPixel(*f, s, 4, m, p));
}

TEST(ZoekDialogChecks, FirstFailingCheckInOrder)
{
    // Fields that pass all checks; a test spoils what it needs, so a message can be traced to that
    // change.
    auto good = [] {
        TExerciseFields f;
        f.FormulaOk = f.BeginOk = f.EndOk = f.BottomOk = f.TopOk = true;
        f.Begin = -4;
        f.End = 4;
        f.Bottom = -3;
        f.Top = 3;
        return f;
    };
    EXPECT_TRUE(CheckExerciseFields(good()).Ok());

    TExerciseFields f = good();
    f.FormulaOk = false;
    f.BeginOk = false;
    // The begin is wrong too, but the formula is checked first and one message is reported.
    EXPECT_EQ(CheckExerciseFields(f).Message, "Geen correct voorschrift");
    EXPECT_EQ(CheckExerciseFields(f).Focus, TExerciseField::Formula);

    struct Case {
        double begin, end, bottom, top;
        bool bottomBlank, topBlank;
        const char* message;
    };
    // A domain in the right order but only 1e-11 wide is too small, while a reversed one gets its
    // own message. Equal bottom and top are refused, and blank range fields are allowed.
    const Case cases[] = {
        {1, 1.00000000001, -3, 3, false, false, "Kies groter domein of bereik"},
        {2, 1, -3, 3, false, false, "Kies linkerkant domein < rechterkant"},
        {-4, 4, 3, 3, false, false, "Kies onderkant bereik<bovenkant"},
        {-4, 4, -3, 3, true, true, ""},
        {-4, 4, 0, 3, false, true, ""},
        // The kept top of a blank field is 3: a bottom above it is refused.
        {-4, 4, 5, 3, false, true, "Kies onderkant bereik<bovenkant"},
    };
    for (const Case& c : cases) {
        TExerciseFields e = good();
        e.Begin = c.begin;
        e.End = c.end;
        e.Bottom = c.bottom;
        e.Top = c.top;
        e.BottomBlank = c.bottomBlank;
        e.TopBlank = c.topBlank;
        // A blank field does not hold a valid number, so its Ok flag is false. The blank flag has
        // to take precedence for the blank cases to pass.
        e.BottomOk = !c.bottomBlank;
        e.TopOk = !c.topBlank;
        EXPECT_EQ(CheckExerciseFields(e).Message, QString::fromLatin1(c.message)) << c.begin << " " << c.bottom;
    }

    TExerciseFields top = good();
    // Not blank but still invalid: this is an error, and the focus goes to the top field.
    top.TopOk = false;
    EXPECT_EQ(CheckExerciseFields(top).Focus, TExerciseField::Top);
    EXPECT_STREQ(ExercisePreset(4).End, "7");
    EXPECT_STREQ(ExercisePreset(4).Bottom, "-1.5");
}

TEST(ZoekEditor, CategoryOperations)
{
    TExerciseEditorModel m;
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Categories[0].Name, "Rubriek 1");
    EXPECT_FALSE(m.Changed);

    m.Insert("Parabool");
    m.Insert("");
    EXPECT_TRUE(m.Changed);
    // Cleared so that the refused moves below can show that they leave the flag alone: the first
    // category cannot go up and the last, index 2, cannot go down.
    m.Changed = false;
    EXPECT_FALSE(m.MoveUp(0));
    EXPECT_FALSE(m.MoveDown(2));
    EXPECT_FALSE(m.Changed);
    EXPECT_TRUE(m.MoveUp(1));
    EXPECT_EQ(m.Categories[0].Name, "Parabool");
    m.Changed = false;
    m.Rename(0, m.Categories[0].Name); // a cancelled question still counts
    EXPECT_TRUE(m.Changed);
    EXPECT_TRUE(m.Delete(2));
    EXPECT_EQ(m.Count(), 2);

    // The category has no exercises yet, so the template starts with the default axes. With
    // exercises present it takes over their axes, as the XMin of -1 shows further down.
    auto tpl = TExerciseEditorModel::NewExerciseTemplate(m.Categories[0].Exercises);
    EXPECT_EQ(tpl->Axes->HorzName, "x");
    EXPECT_EQ(tpl->Axes->VertName, "y");
    EXPECT_DOUBLE_EQ(static_cast<double>(tpl->Axes->XMin), -4);
    EXPECT_DOUBLE_EQ(static_cast<double>(tpl->Axes->YMax), 3);
    tpl->Formula = F("y = x^2");
    tpl->Axes->XMin = -1;
    m.Categories[0].Exercises.push_back(std::move(tpl));
    auto next = TExerciseEditorModel::NewExerciseTemplate(m.Categories[0].Exercises);
    EXPECT_DOUBLE_EQ(static_cast<double>(next->Axes->XMin), -1);

    // Built, stored as bytes, read again: equal; the working copy is independent.
    auto built = m.Build();
    // Emptying the model after Build shows that the built list holds its own exercises: one is
    // still there after reading back.
    m.Categories[0].Exercises.clear();
    bool ok = false;
    auto again = tzoeklijst::CreateFromBytes(built->ToBytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(again->Count(), 2);
    EXPECT_EQ(again->Name(0), "Parabool");
    ASSERT_EQ(again->Exercises(0).size(), 1u);
    EXPECT_EQ(again->ToBytes(), built->ToBytes());
    TExerciseEditorModel loaded;
    loaded.LoadFrom(*again);
    // Loading is not an edit, so the flag stays false; the equal bytes show that nothing was lost
    // on the way in and out.
    EXPECT_FALSE(loaded.Changed);
    EXPECT_EQ(loaded.Build()->ToBytes(), built->ToBytes());
    // With false as the last argument the exercises are replaced, here by none, without marking
    // the list as changed.
    loaded.ReplaceExercises(0, {}, false);
    EXPECT_FALSE(loaded.Changed);
    EXPECT_TRUE(loaded.Categories[0].Exercises.empty());
}
