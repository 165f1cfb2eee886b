/*
 * Stores small formulas as named functions, registers them against x/y axes and evaluates the
 * compiled result, so that calls between functions, parameters and refusals can be checked by
 * value. The fixture owns the axes and the functions; registration fills the global FunctionNames
 * table, which the tests then count entries in. A formula must be added before Register is called,
 * because only the functions held at that moment are passed on. The last two tests need no
 * document and check parsing and constant evaluation on single functions.
 */
#include <gtest/gtest.h>

#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "formula/parser.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"

namespace {

// A document's functions: named formulas in order, registered against x/y axes.
class Document : public ::testing::Test {
protected:
    void SetUp() override
    {
        axes = t_assen::Create();
        axes->HorzName = "x";
        axes->VertName = "y";
    }
    // Runs before the fixture's members are destroyed, so the global table is emptied while the
    // functions are still alive.
    void TearDown() override { UnregisterAllFunctions(); }

    // The returned reference stays valid when later additions make the vector grow, since the
    // vector moves only the owning pointers. It ends when the element is erased or the vector
    // cleared.
    tfunctie& Add(const QString& name, const QString& text)
    {
        functions.push_back(tfunctie::CreateFromText(text));
        functions.back()->SetName(name);
        return *functions.back();
    }
    void Register()
    {
        std::vector<tfunctie*> list;
        for (auto& f : functions)
            list.push_back(f.get());
        RegisterFunctionNames(list, *axes);
    }
    static int EntriesNamed(const char* key)
    {
        int n = 0;
        for (int i = 0; i < FunctionNames->Count(); ++i)
            n += FunctionNames->Entry(i)->Name == key;
        return n;
    }
    static Extended At(const tfunctie& f, Extended x, bool& defined) { return EvaluateFunction(f, defined, x); }

    std::unique_ptr<t_assen> axes;
    std::vector<std::unique_ptr<tfunctie>> functions;
};

TEST_F(Document, FunctionsCallEachOtherInEitherOrder)
{
    for (bool callerFirst : {false, true}) {
        SCOPED_TRACE(callerFirst);
        functions.clear();
        if (callerFirst)
            Add("g", "[f](x)+1");
        tfunctie& f = Add("f", "2x");
        if (!callerFirst)
            Add("g", "[f](x)+1");
        // g was added first or second depending on the round, so its index is 0 or 1.
        tfunctie& g = *functions[callerFirst ? 0 : 1];
        Register();
        bool defined = false;
        // f(1) = 2 and g adds 1, giving 3; below, g(2) = 4 + 1 = 5.
        EXPECT_EQ(At(g, 1, defined), 3);
        EXPECT_TRUE(defined);
        EXPECT_TRUE(f.Referenced);
        EXPECT_FALSE(g.Referenced);
        // Registering again leaves exactly one entry per function.
        Register();
        EXPECT_EQ(EntriesNamed("[f]"), 1);
        EXPECT_EQ(EntriesNamed("[g]"), 1);
        EXPECT_EQ(At(g, 2, defined), 5);
    }
}

TEST_F(Document, FamiliesAreNotCallableSlidersAre)
{
    tfunctie& f = Add("f", "a*x");
    ASSERT_TRUE(ParseFormula(f, "x", "", "", "y", true, false, true, false));
    ASSERT_EQ(f.ParameterCount(), 1);
    // The two values differ on purpose: with a = 4 the call at 2 gives 8, while the family value
    // -1 would give -2.
    f.Parameters->Param(0).SliderBegin = 4;
    f.Parameters->Param(0).FamilyValue = -1;
    tfunctie& g = Add("g", "[f](x)");

    f.SliderMode = false;
    Register();
    EXPECT_EQ(EntriesNamed("[f]"), 0);
    EXPECT_FALSE(g.Compiled.HasCode()); // the call names no function

    f.SliderMode = true;
    Register();
    EXPECT_EQ(EntriesNamed("[f]"), 1);
    bool defined = false;
    EXPECT_EQ(At(g, 2, defined), 8); // the slider's value
    EXPECT_EQ(At(f, 2, defined), 8);
}

TEST_F(Document, CircularCallsAreUndefined)
{
    tfunctie& f = Add("f", "[g](x)+1");
    tfunctie& g = Add("g", "[f](x)*2");
    tfunctie& h = Add("h", "[h](x)");
    Register();
    ASSERT_TRUE(f.Compiled.HasCode());
    ASSERT_TRUE(h.Compiled.HasCode());
    bool defined = true;
    // f and g call each other and h calls itself. All can be compiled, so the circle only shows
    // when a function is evaluated.
    EXPECT_EQ(At(f, 1, defined), NoValue);
    EXPECT_FALSE(defined);
    // Set back to true before each call, so that a false afterwards must come from the evaluation.
    defined = true;
    At(g, 1, defined);
    EXPECT_FALSE(defined);
    defined = true;
    At(h, 1, defined);
    EXPECT_FALSE(defined);
}

TEST_F(Document, CodeOfAnOlderRegistrationIsUndefinedNotDangling)
{
    Add("f", "2x");
    tfunctie& g = Add("g", "[f](x)+1");
    Register();
    auto kept = tfunctie::CreateCopy(g); // a window's copy, compiled against the old entries
    functions.erase(functions.begin());  // f deleted from the document
    Register();
    bool defined = true;
    At(*kept, 1, defined);
    EXPECT_FALSE(defined);
    EXPECT_EQ(EntriesNamed("[f]"), 0);
}

TEST_F(Document, CompileUsesTheAxesNamesAndAFailureLeavesNoCode)
{
    axes->HorzName = "t";
    axes->ThirdName = "p";
    tfunctie& f = Add("f", "t^2+p");
    CompileFunction(f, *axes, false);
    ASSERT_TRUE(f.Compiled.HasCode());
    // The third variable is a global read during evaluation: 3^2 + 10 = 19. It is put back to 0 at
    // the end for the tests that follow.
    ThirdVariableValue = 10;
    bool defined = false;
    EXPECT_EQ(At(f, 3, defined), 19);

    axes->HorzName = "x";
    CompileFunction(f, *axes, false); // t is now a parameter
    EXPECT_TRUE(f.Compiled.HasCode());
    tfunctie& bad = Add("bad", "2+*x");
    CompileFunction(bad, *axes, false);
    EXPECT_FALSE(bad.Compiled.HasCode());
    EXPECT_TRUE(bad.Compiled.Constants.empty());
    tfunctie& eq = Add("eq", "x^2");
    CompileFunction(eq, *axes, true); // an equation was required
    EXPECT_FALSE(eq.Compiled.HasCode());
    ThirdVariableValue = 0;
}

TEST(ParseFormula, EmptyTextsAndParameters)
{
    auto f = tfunctie::CreateFromText("  ");
    EXPECT_TRUE(ParseFormula(*f, "x", "", "", "y", true, false, true, true));
    ASSERT_NE(f->Parameters, nullptr);
    EXPECT_EQ(f->ParameterCount(), 0);
    EXPECT_TRUE(f->Empty);
    EXPECT_TRUE(f->Correct);
    // The same blank function is parsed again with only the last argument changed: true accepts an
    // empty text, false refuses it and clears Correct.
    EXPECT_FALSE(ParseFormula(*f, "x", "", "", "y", true, false, true, false));
    EXPECT_FALSE(f->Correct);

    auto g = tfunctie::CreateFromText("b*x+a");
    ASSERT_TRUE(ParseFormula(*g, "x", "", "", "y", true, false, true, false));
    ASSERT_EQ(g->ParameterCount(), 2);
    // The parameters come out in alphabetical order, not in the order of the text b*x+a.
    EXPECT_EQ(g->Parameters->Name(0), "a");
    EXPECT_EQ(g->Parameters->Name(1), "b");
    EXPECT_EQ(g->Parameters->Param(0), tparam());
    EXPECT_FALSE(g->Compiled.HasCode()); // only checked
    // With the sixth argument false, a formula that has parameters is refused.
    EXPECT_FALSE(ParseFormula(*g, "x", "", "", "y", false, false, true, false));
    EXPECT_FALSE(g->Correct);

    auto e = tfunctie::CreateFromText("y=x^2");
    EXPECT_TRUE(ParseFormula(*e, "x", "", "", "y", true, true, true, false));
    EXPECT_FALSE(ParseFormula(*e, "x", "", "", "y", true, false, false, false));
}

TEST(EvaluateConstantFormula, ValuesAndRefusals)
{
    const struct {
        const char* text;
        bool ok;
        Extended value;
    } cases[] = {{"2+3", true, 5}, {"a+1", false, 0}, {"", false, 0}, {"1/0", false, NoValue}, {"x", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = tfunctie::CreateFromText(c.text);
        // A start value that no case expects, so the 0 for the empty text proves that v was
        // written. For the other refusals v is not compared.
        Extended v = -7;
        EXPECT_EQ(EvaluateConstantFormula(*f, v), c.ok);
        EXPECT_EQ(f->Correct, c.ok);
        if (c.ok || QString(c.text).isEmpty()) {
            EXPECT_EQ(v, c.value);
        }
        if (c.ok) {
            EXPECT_EQ(f->Value, 5);
        }
    }
}

} // namespace
