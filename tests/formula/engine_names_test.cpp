// The function-name table: its fixed rows, lookup rules and run-time registrations.
#include <gtest/gtest.h>

#include "formula/funtab.h"
#include "formula/globals.h"

namespace {

// Checks the global name table that turns formula text into function and variable entries. Lookup
// takes the first entry that matches the start of the text, so the order of the rows is part of
// the behaviour and is tested along with their contents. Tests add and remove entries in the
// shared table, so the fixture rebuilds it before and after each one, and a count of 48 shows that
// additions are gone. Row numbers in the tests start at 1, while Entry and IndexOf start at 0.
class NameTable : public ::testing::Test {
protected:
    void SetUp() override { BuildFunctionNames(); }
    void TearDown() override { BuildFunctionNames(); }
    TNameTable& names() { return *FunctionNames; }

    // The 1-based row of the entry found for `text`, 0 when none.
    int rowOf(const char* text)
    {
        TFunDesc* e = nullptr;
        if (!names().Find(text, e))
            return 0;
        return names().IndexOf(e) + 1;
    }
};

// Stands in for a compiled function. It ignores the function pointer, so it can be registered with
// nullptr, and it has to set the flag itself.
Extended Twice(bool& defined, tfunctie*, Extended x)
{
    defined = true;
    return 2 * x;
}

TEST_F(NameTable, BuiltInRowsInOrder)
{
    // Fatal, because the loop below reaches up to row 48.
    ASSERT_EQ(names().Count(), 48);
    struct Row { int index; const char* name; int code; int args; bool bracket; const char* t1; const char* t2; };
    // An argument count of -1 marks a list of free length, as in min(f1;f2;..).
    const Row rows[] = {
        {1, "bgsin", 156, 1, false, "arcsin(  )", "bgsin( )"},
        {10, "\x1E", 180, 0, false, "", ""},
        {11, "min", 133, -1, true, "min(f1;f2;..)", "min(  ;  ;  )"},
        {22, "_abs", 137, 1, true, "abs(  )", ""},
        {32, "\x88", 163, 0, false, "", ""},
        {33, "\xFB", 151, 1, false, "", ""},
        {34, "if", 169, 3, true, "if(   ;    ;   )", "if(   ;   ;   )"},
        {35, "if\xAF", 159, 2, false, "", ""},
        {40, "absoluut", 203, 1, false, "", ""},
        {43, "grad", 178, 3, false, "grad(f;x;stap)", "grad(   ;   ;  )"},
        {44, "area", 179, 4, false, "area(f;l;r;stap)", "area(  ;  ;  ;  )"},
        {47, "norm", 188, 3, true, "norm(x;m;s)", "norm(  ;  ;   )"},
        {48, "cnorm", 189, 1, true, "", ""},
    };
    for (const Row& r : rows) {
        const TFunDesc* e = names().Entry(r.index - 1);
        SCOPED_TRACE(r.index);
        EXPECT_EQ(e->Name, QByteArray(r.name));
        EXPECT_EQ(e->Code, r.code);
        EXPECT_EQ(e->ArgCount, r.args);
        EXPECT_EQ(e->NeedsBracket, r.bracket);
        EXPECT_EQ(e->Template, QString::fromLatin1(r.t1));
        EXPECT_EQ(e->Template2, QString::fromLatin1(r.t2));
        EXPECT_EQ(e->Callback, nullptr);
        EXPECT_FALSE(e->IsSequence);
    }
}

TEST_F(NameTable, FirstMatchWithBracketRule)
{
    // Longer names stand before their own beginnings: "sinh" is row 5 and "sin" row 16, "rational"
    // 41 and "rat" 42. An entry that needs a bracket is skipped when none follows, so
    // "absoluut(x)" passes "abs" at row 21 and reaches row 40, and "max 3" finds nothing. Blanks
    // before the bracket are allowed, as in "max  (3;4)".
    const struct { const char* text; int row; } cases[] = {
        {"sinh(x)", 5}, {"sin(x)", 16}, {"sqrt(x)", 27}, {"sqr(x)", 28}, {"rat(x)", 42},
        {"rational(", 41}, {"cosec(x)", 17}, {"cos(x)", 18}, {"coth x", 8}, {"cot x", 20},
        {"abs (x)", 21}, {"absoluut(x)", 40}, {"max 3", 0}, {"max  (3;4)", 12},
        {"SIN(x)", 16}, {"Sqrt x", 27}, {"if(", 34}, {"if\xAF(1;2)", 35}, {"if x", 0},
        {"\x1E", 10}, {"xyz", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowOf(c.text), c.row) << c.text;
}

TEST_F(NameTable, VariablePlacement)
{
    names().Toevoegendomein("t", HorizontalCode);
    // Standing behind "tan" keeps a variable t from matching the first letter of that name.
    EXPECT_EQ(names().Entry(19)->Name, QByteArray("t")); // directly after "tan" (row 19)
    EXPECT_EQ(rowOf("tan(t)"), 19);
    EXPECT_EQ(names().Entry(rowOf("t)") - 1)->Code, HorizontalCode);

    names().Toevoegendomein("x", ThirdCode);
    // A name under ThirdCode goes to the very front instead, so it wins over any built-in name
    // starting with the same letter and moves the other rows down by one.
    EXPECT_EQ(names().Entry(0)->Name, QByteArray("x"));
    TFunDesc* e = nullptr;
    ASSERT_TRUE(names().Find("xsin(x)", e));
    EXPECT_EQ(e->Code, ThirdCode);

    // A second name under one code replaces the first.
    names().Toevoegendomein("u", HorizontalCode);
    EXPECT_EQ(names().GetDomein(), "u");
    // The old name is gone, not shadowed. The x under ThirdCode is a separate entry.
    EXPECT_EQ(rowOf("t"), 0);
    names().Toevoegendomein("", HorizontalCode); // nothing
    EXPECT_EQ(names().GetDomein(), "u");
    names().verwijderdomein(HorizontalCode);
    names().verwijderdomein(ThirdCode);
    // "Domein" is what comes back when no name is registered under HorizontalCode.
    EXPECT_EQ(names().GetDomein(), "Domein");
    EXPECT_EQ(names().Count(), 48);
}

TEST_F(NameTable, DefinedFunctions)
{
    // The name is trimmed and stored in square brackets, and the entry goes after the built-in
    // rows.
    names().Invoegen(TFunDesc::CreateCallback(" f ", nullptr, &Twice, 1, DefinedFunctionCode));
    ASSERT_EQ(names().Count(), 49);
    TFunDesc* e = names().Entry(48);
    EXPECT_EQ(e->Name, QByteArray("[f]"));
    EXPECT_FALSE(e->NeedsBracket);

    TFunDesc* found = nullptr;
    // FindFunctie takes the bare name and wants all of it to match, so "ff" below does not find f.
    EXPECT_TRUE(names().FindFunctie("f", found));
    EXPECT_EQ(found, e);
    int advance = 0;
    EXPECT_TRUE(names().Find("[ f ](x)", found, &advance));
    EXPECT_EQ(found, e);
    // The advance counts characters of the source text, blanks included, not the length of the
    // stored name: "[ f ]" is 5, "[F]" is 3.
    EXPECT_EQ(advance, 5); // past the closing bracket
    EXPECT_TRUE(names().Find("[F](x)", found, &advance));
    EXPECT_EQ(advance, 3);
    EXPECT_FALSE(names().Find("[g]", found));
    EXPECT_FALSE(names().FindFunctie("ff", found));

    bool defined = false;
    EXPECT_EQ(CallFunDesc(e, defined, 4), 8);
    EXPECT_TRUE(defined);
    // Set to true beforehand, so the check proves that the failing call clears the flag.
    defined = true;
    EXPECT_EQ(CallFunDesc(names().Entry(0), defined, 4), NoValue); // no callback
    EXPECT_FALSE(defined);
    defined = true;
    EXPECT_EQ(CallFunDesc(nullptr, defined, 4), NoValue);
    EXPECT_FALSE(defined);

    names().VerwijderFunctie("g"); // absent: nothing
    EXPECT_EQ(names().Count(), 49);
    names().VerwijderFunctie("f");
    EXPECT_EQ(names().Count(), 48);
    EXPECT_FALSE(names().FindFunctie("f", found));
}

TEST_F(NameTable, CompareAndKeys)
{
    EXPECT_EQ(names().Compare("sin", "SIN"), 0);
    // Ordering the longer name first is what a first-match search needs.
    EXPECT_GT(names().Compare("sin", "sinh"), 0); // the longer orders first
    EXPECT_LT(names().Compare("sinh", "sin"), 0);
    EXPECT_LT(names().Compare("abc", "abd"), 0);
    EXPECT_EQ(names().KeyOf(names().Entry(4)), QByteArray("sinh"));
    EXPECT_EQ(names().IndexOfKey("COSH"), 5);
    // Keys ignore case but must match completely; even a trailing blank makes a difference.
    EXPECT_EQ(names().IndexOfKey("cosh "), -1);

    // The last argument makes the bracket compulsory, so "u(3)" is found at the front row and "u
    // 3" is not found at all.
    auto* seq = TFunDesc::Create("u", FirstSequenceCode, 1, true);
    seq->IsSequence = true;
    names().Insert(0, seq);
    EXPECT_EQ(rowOf("u(3)"), 1);
    EXPECT_EQ(rowOf("u 3"), 0);
    EXPECT_EQ(names().RemoveIf([](const TFunDesc& d) { return d.IsSequence; }), 1);
    EXPECT_EQ(names().Count(), 48);
}

TEST(NameTableStartUp, InitBuildsTheTable)
{
    // The extra name makes the count differ from 48, so the check below fails if the existing
    // table is merely kept.
    FunctionNames->Toevoegendomein("q", HorizontalCode);
    InitProgramGlobals();
    ASSERT_NE(FunctionNames, nullptr);
    EXPECT_EQ(FunctionNames->Count(), 48);
}

} // namespace
