// Sequence definitions: left sides, faulty and start-value lines, the term
// computation (also of sequences that call each other), the term cap, parameters and
// the automatic vertical range.
#include <gtest/gtest.h>

#include "extra/recurobject.h"
#include "formula/funtab.h"
#include "formula/interpreter.h"
#include "plotting/compilefun.h"

namespace {

// Fills a document but doesn't parse it, so a test can still set ParametersAllowed, the axes or an
// extra function first. Until ParseLines has run there are no flags or terms to read.
std::unique_ptr<trecurobject> Document(const QStringList& lines, int indexMinimum)
{
    auto doc = trecurobject::Create();
    for (const QString& line : lines)
        doc->Add(tfunctie::CreateFromText(line));
    doc->IndexMinimum = indexMinimum;
    return doc;
}

// Runs the steps in the order they depend on each other: the lines are parsed, the active
// parameter values collected, the first terms computed, then the rest. The count is an exclusive
// bound: with 100, the term at index 99 exists and the one at 100 doesn't. When StartTerms
// refuses, nothing is extended.
void Compute(trecurobject& doc, int count = 100)
{
    doc.ParseLines(TParamList(), TDisplayMemory());
    doc.CollectActiveParameters();
    if (doc.StartTerms())
        doc.ExtendTerms(count);
}

// Finds the sequence by its display name and then translates the display position into the
// sequence number, since the two orders can differ. An unknown name and an index without a term
// both give NoValue. SequenceTerm takes no document, so a test reads its terms before it computes
// another document.
Extended Term(const trecurobject& doc, const QString& name, int index)
{
    for (int d = 0; d < doc.SequenceCount(); ++d)
        if (doc.DisplayRecords[std::size_t(d)]->DisplayName == name) {
            const auto v = SequenceTerm(doc.SequenceOfDisplay(d), index);
            return v ? *v : NoValue;
        }
    return NoValue;
}

std::vector<bool> Correct(const trecurobject& doc)
{
    std::vector<bool> flags;
    for (const auto& p : doc.ParsedLines)
        flags.push_back(p->IsCorrect);
    return flags;
}

} // namespace

TEST(ParseLeftSide, FormsOfTheLeftSide)
{
    struct Case {
        const char* left;
        bool ok;
        const char* name;
        int index;
    };
    // The lowest index is 3 here and names are matched in either case. So "u(Nmin+1)" gives 3+1 =
    // 4 and "u(2*nmin-1)" gives 2*3-1 = 5, while "u(Nmin-4)" comes to -1 and is refused, like
    // "u(-1)". Only the plain "n" stands for GeneralIndex; "n-1" is no valid left side.
    const Case cases[] = {
        {"u(n)", true, "u", GeneralIndex},
        {" uu ( N ) ", true, "uu", GeneralIndex},
        {"u(Nmin)", true, "u", 3},
        {"u(NMIN)", true, "u", 3},
        {"u(7)", true, "u", 7},
        {"u(Nmin+1)", true, "u", 4},
        {"u(2*nmin-1)", true, "u", 5},
        {"u(n-1)", false, "", 0},
        {"u(-1)", false, "", 0},
        {"u(1.5)", false, "", 0},
        {"u(Nmin-4)", false, "", 0},
        {"u", false, "", 0},
        {"u(n", false, "", 0},
        {"(n)", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        QString name;
        int index = GeneralIndex;
        ASSERT_EQ(ParseLeftSide(c.left, "n", name, "nmin", 3, index), c.ok);
        if (c.ok) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(index, c.index);
        }
    }
    // The index expression must not leave the compile's variables in the name table.
    TFunDesc* entry = nullptr;
    QString name;
    int index = 0;
    ASSERT_TRUE(ParseLeftSide("u(nmin+1)", "n", name, "nmin", 1, index));
    EXPECT_LT(FunctionNameTable().IndexOfKey("nmin"), 0);
    // The name "n" itself may be in the table; what must not stay behind is an entry that still
    // carries HorizontalCode.
    EXPECT_FALSE(FunctionNameTable().Find(QStringLiteral("n"), entry) && entry->Code == HorizontalCode);
}

TEST(Recurrence, TermsOfTheExamples)
{
    {
        auto doc = trecurobject::CreateDefault();
        EXPECT_EQ(doc->LineCount(), 2);
        EXPECT_TRUE(doc->ParsedLines.empty());
        Compute(*doc);
        // Each value is 0.3 times the one before plus 4: 0.3*4+4 = 5.2, 0.3*5.2+4 = 5.56 and
        // 0.3*5.56+4 = 5.668.
        const Extended expected[] = {4, 5.2L, 5.56L, 5.668L};
        for (int i = 1; i <= 4; ++i)
            EXPECT_NEAR(double(Term(*doc, "u", i)), double(expected[i - 1]), 1e-12) << i;
        EXPECT_EQ(doc->ComputedUpTo, 100);
        EXPECT_TRUE(doc->ComputationComplete);
        EXPECT_NE(Term(*doc, "u", 99), NoValue);
        EXPECT_EQ(Term(*doc, "u", 100), NoValue);
        // Index 0 lies before the first term, which is at 1, and reads as NoValue just like an
        // index past the end.
        EXPECT_EQ(Term(*doc, "u", 0), NoValue);
    }
    {
        auto doc = Document({"u(n)=u(n-1)+u(n-2)", "u(0)=1", "u(1)=1"}, 0);
        doc->ParseLines(TParamList(), TDisplayMemory());
        // StartTerms alone already goes past the two start values: term 2 = 1+1 can be read before
        // any ExtendTerms.
        EXPECT_TRUE(doc->StartTerms());
        EXPECT_EQ(doc->ComputedUpTo, 2);
        EXPECT_EQ(Term(*doc, "u", 2), 2);
        doc->ExtendTerms(11);
        // The terms run 1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, so index 10 holds 89; the bound of
        // 11 is just enough to reach it.
        EXPECT_EQ(Term(*doc, "u", 10), 89);
    }
    {
        auto doc = Document({"u(n)=(-1)^n"}, 0);
        // This line refers to no earlier term, so it needs no start value.
        Compute(*doc, 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Term(*doc, "u", i), i % 2 ? -1 : 1) << i;
    }
    {
        // v before u at each index, and the order that worked is kept.
        auto doc = Document({"u(n)=v(n)+1", "v(n)=u(n-1)", "u(Nmin)=0", "v(Nmin)=0"}, 1);
        // u(n) needs v at the same index, so v has to be computed first although u is defined
        // first. From u(1) = 0 follow v(2) = 0, u(2) = 1, v(3) = 1 and u(3) = 2, in general u(n) =
        // n-1, hence 18 at index 19.
        Compute(*doc, 20);
        EXPECT_EQ(Term(*doc, "u", 2), 1);
        EXPECT_EQ(Term(*doc, "v", 2), 0);
        EXPECT_EQ(Term(*doc, "u", 3), 2);
        EXPECT_EQ(Term(*doc, "u", 19), 18);
        EXPECT_TRUE(doc->ComputationComplete);
    }
    {
        // The first line that yields a term at an index wins.
        auto doc = Document({"u(Nmin+1)=3", "u(n)=u(n-1)+1", "u(Nmin)=4"}, 1);
        Compute(*doc);
        EXPECT_EQ(Term(*doc, "u", 1), 4);
        // At index 2 the recurrence would give 4+1 = 5, but the start value stands on an earlier
        // line and gives 3. The recurrence then goes on from that 3, which makes u(3) = 4.
        EXPECT_EQ(Term(*doc, "u", 2), 3);
        EXPECT_EQ(Term(*doc, "u", 3), 4);
    }
    {
        // Comments in braces are read away.
        auto doc = Document({"u(n)=u(n-1){plus one}+1", "u(Nmin)=0"}, 0);
        Compute(*doc, 4);
        EXPECT_EQ(Term(*doc, "u", 3), 3);
    }
}

TEST(Recurrence, FaultyLinesAreFlaggedAndTakeNoPart)
{
    struct Case {
        QStringList lines;
        std::vector<bool> correct;
    };
    // One flag is expected per line, in line order, and blank lines and comment lines count as
    // incorrect too. In the first case "u(2)=n" fails because a start value may not depend on n,
    // whereas two start values at different indices may stand together.
    const Case cases[] = {
        {{"u(n-1)=5", "sin(n)=2", "u(n)", "u(n)=u(n-1)+1", "u(Nmin+1)=3", "u(NMIN)=4", "u(2)=n"},
            {false, false, false, true, true, true, false}},
        {{"", "// groei", "u(n)=u(n-1)+1", "n(n)=1"}, {false, false, true, false}},
        // A second recurrence line of a name, and start values of a name without one.
        {{"u(n)=1", "u(n)=2", "v(0)=3"}, {true, false, false}},
        // A parameter is faulty while parameters are not allowed.
        {{"u(n)=a*u(n-1)", "u(Nmin)=1"}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        auto doc = Document(c.lines, 0);
        // Parsing alone sets the flags; no terms are computed here.
        doc->ParseLines(TParamList(), TDisplayMemory());
        EXPECT_EQ(Correct(*doc), c.correct);
    }
    // The start-value line of a name without recurrence takes no number or table.
    auto doc = Document({"v(0)=3", "u(n)=1"}, 0);
    Compute(*doc, 5);
    // The faulty v line comes first, yet u still gets number 0 and the only table.
    ASSERT_EQ(doc->SequenceCount(), 1);
    EXPECT_EQ(SequenceTables.size(), 1u);
    EXPECT_EQ(doc->SequenceOfDisplay(0), 0);
    EXPECT_EQ(Term(*doc, "u", 4), 1);
}

TEST(Recurrence, NumbersFollowTheNameTableAndStopAt36)
{
    // Start values of v before u's recurrence: v gets number 0, u number 1; each
    // display record still reads its own table.
    auto doc = Document({"v(Nmin)=10", "u(n)=u(n-1)+v(n-1)", "v(n)=v(n-1)", "u(Nmin)=0"}, 0);
    Compute(*doc, 5);
    // v stays 10, so u grows by 10 at each step from 0 and u(4) = 40. Reading the tables by
    // display position instead of sequence number would swap the two results.
    ASSERT_EQ(doc->SequenceCount(), 2);
    EXPECT_EQ(doc->DisplayRecords[0]->DisplayName, "u");
    EXPECT_EQ(doc->SequenceOfDisplay(0), 1);
    EXPECT_EQ(doc->DisplayOfSequence(0)->DisplayName, "v");
    EXPECT_EQ(Term(*doc, "u", 4), 40);
    EXPECT_EQ(Term(*doc, "v", 4), 10);
    ASSERT_GE(FunctionNameTable().IndexOfKey("u"), 0);
    EXPECT_EQ(FunctionNameTable().Entry(FunctionNameTable().IndexOfKey("u"))->Code, FirstSequenceCode + 1);

    // 37 names: the 37th is faulty, no code reaches 100.
    QStringList lines;
    // Names run from "aa" (0) through "az" (25) and "ba" (26) to "bk" (36), and each sequence is
    // constant at its own number. "bj" is 26+9 = 35, the last one accepted, so its term must be
    // 35.
    for (int i = 0; i < 37; ++i)
        lines << QStringLiteral("%1%2(n)=%3").arg(QChar('a' + i / 26)).arg(QChar('a' + i % 26)).arg(i);
    auto many = Document(lines, 0);
    Compute(*many, 3);
    EXPECT_EQ(many->SequenceCount(), MaxSequenceCount);
    EXPECT_FALSE(many->ParsedLines.back()->IsCorrect);
    for (int i = 0; i < FunctionNameTable().Count(); ++i)
        if (FunctionNameTable().Entry(i)->IsSequence)
            EXPECT_LT(FunctionNameTable().Entry(i)->Code, 100);
    EXPECT_EQ(Term(*many, "bj", 2), 35);
}

TEST(Recurrence, TermsStopAtTheCapAndStopAtAnUndefinedTerm)
{
    auto doc = Document({"u(n)=u(n-1)+1", "u(Nmin)=0"}, 0);
    Compute(*doc);
    // A request far beyond the cap is cut down to it instead of failing. Since u(n) = n, the last
    // term equals its own index, which shows that no step was skipped on the way.
    doc->ExtendTerms(2000000000);
    EXPECT_EQ(doc->ComputedUpTo, MaxTermIndex + 1);
    EXPECT_EQ(Term(*doc, "u", MaxTermIndex), MaxTermIndex);
    EXPECT_FALSE(SequenceTerm(0, MaxTermIndex + 1).has_value());
    doc->ExtendTerms(2000000000); // nothing more
    EXPECT_EQ(doc->ComputedUpTo, MaxTermIndex + 1);

    // 1/(n-3) is undefined at 3: the terms before stay, the computation is incomplete.
    auto gap = Document({"u(n)=1/(n-3)"}, 0);
    Compute(*gap);
    EXPECT_FALSE(gap->ComputationComplete);
    EXPECT_EQ(gap->ComputedUpTo, 2); // the index before the undefined term
    // The terms at 0, 1 and 2 are -1/3, -1/2 and -1; the division by zero comes at 3.
    EXPECT_NEAR(double(Term(*gap, "u", 2)), -1, 1e-15);
    EXPECT_EQ(Term(*gap, "u", 3), NoValue);
}

TEST(Recurrence, ParametersComeFromTheMemoryAndTheActiveValues)
{
    auto doc = Document({"u(n)=a*u(n-1)", "u(Nmin)=1"}, 0);
    doc->ParametersAllowed = true;
    TParamList memory;
    tparam a;
    // Two different values, so that the result tells which one was used: 2 to the power 4 is 16 in
    // slider mode, 3 to the power 4 is 81 in family mode.
    a.SliderBegin = 2;
    a.FamilyValue = 3;
    memory.Add("a", a);
    doc->ParseLines(memory, TDisplayMemory());
    ASSERT_EQ(doc->Parameters.Count(), 1);
    EXPECT_EQ(doc->Parameters.Param(0).SliderBegin, 2);
    doc->CollectActiveParameters();
    EXPECT_TRUE(doc->HasActiveParameters);
    ASSERT_TRUE(doc->StartTerms());
    doc->ExtendTerms(5);
    EXPECT_EQ(Term(*doc, "u", 4), 16);

    // Family mode: no active parameters, the "Waarde" counts.
    doc->SliderMode = false;
    doc->CollectActiveParameters();
    EXPECT_FALSE(doc->HasActiveParameters);
    // The terms have to be started again after the active parameters change, because the tables
    // still hold those computed with a = 2.
    ASSERT_TRUE(doc->StartTerms());
    doc->ExtendTerms(5);
    EXPECT_EQ(Term(*doc, "u", 4), 81);

    // Without memory a new parameter gets the defaults (-5, 5, begin 1).
    doc->ParseLines(TParamList(), TDisplayMemory());
    EXPECT_EQ(doc->Parameters.Param(0), tparam());
}

TEST(Recurrence, DisplayRecordsKeepTheirLookAcrossParsesAndCopies)
{
    auto doc = Document({"u(n)=1", "v(n)=2", "w(n)=3"}, 0);
    doc->ParseLines(TParamList(), TDisplayMemory());
    ASSERT_EQ(doc->SequenceCount(), 3);
    // A new record gets its look from its position: the first is blue with marker 0, the third has
    // marker 2. Line numbers count from 0.
    EXPECT_EQ(doc->DisplayRecords[0]->DisplayColour, clBlue);
    EXPECT_EQ(doc->DisplayRecords[0]->MarkerStyle, 0);
    EXPECT_EQ(doc->DisplayRecords[1]->DisplayColour, clTeal);
    EXPECT_EQ(doc->DisplayRecords[2]->MarkerStyle, 2);
    EXPECT_EQ(doc->DisplayRecords[2]->LineNumber, 2);
    doc->DisplayRecords[1]->DisplayColour = clRed;

    // A copy takes over the lines and the display records but not the parse results, so it must be
    // parsed before use. The looks survive that parse only through the memory filled from the
    // copied records.
    auto copy = trecurobject::CreateCopy(*doc);
    EXPECT_TRUE(copy->ParsedLines.empty());
    EXPECT_TRUE(copy->ActiveParameters.IsEmpty());
    TDisplayMemory memory;
    for (const auto& r : copy->DisplayRecords)
        memory.Put(*r);
    copy->ParseLines(TParamList(), memory);
    ASSERT_EQ(copy->SequenceCount(), 3);
    EXPECT_EQ(copy->DisplayRecords[1]->DisplayColour, clRed);
}

TEST(Recurrence, AutomaticVerticalRange)
{
    struct Case {
        const char* line;
        Extended xMin, xMax;
        const char* yMaxText;
        Extended low, high;
    };
    // The margin is a tenth of the span, taken below first and then above over the widened span:
    // 0-1 = -1, then 10+0.1*11 = 11.1. A single value gets 1 on both sides. With the upper bound
    // fixed at 2, below the only value 5, the lower bound becomes 2-1 = 1.
    const Case cases[] = {
        {"u(n)=10*n", 0, 1, "", -1, 11.1L},   // terms 0 and 10
        {"u(n)=4", 0, 1, "", 3, 5},           // one value
        {"u(n)=1", 50, 60, "", 50, 60},       // nothing in view: the horizontal range
        {"u(n)=5", 0, 1, "2", 1, 2},          // a fixed upper bound below every term
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto doc = Document({c.line}, 0);
        doc->Axes->XMin = c.xMin;
        doc->Axes->XMax = c.xMax;
        doc->Axes->YMaxText = c.yMaxText;
        // A non-empty text marks the bound as fixed, so the number must agree with it.
        if (*c.yMaxText)
            doc->Axes->YMax = QString(c.yMaxText).toDouble();
        Compute(*doc, 2);
        doc->ComputeAutoYRange();
        EXPECT_NEAR(double(doc->Axes->YMin), double(c.low), 1e-12);
        EXPECT_NEAR(double(doc->Axes->YMax), double(c.high), 1e-12);
        // The computed bound isn't written back as text, so it stays automatic the next time.
        EXPECT_TRUE(doc->Axes->YMinText.isEmpty());
    }

    // With f(x) the range also covers it, and the program's graph document stays.
    ReplaceCurrentGraphDocument(tfunctielijst::Create());
    CurrentGraphDocument->Add(tfunctie::CreateFromText("x+1"));
    // The graph document is global, so its bytes are kept to show that covering f(x) leaves it
    // unchanged.
    const QByteArray before = CurrentGraphDocument->ToBytes();
    auto doc = Document({"u(n)=0"}, 0);
    doc->Axes->XMin = 0;
    doc->Axes->XMax = 10;
    doc->ExtraFunction = tfunctie::CreateFromText("3n");
    CompileFunction(*doc->ExtraFunction, *doc->Axes, false);
    Compute(*doc, 11);
    doc->ComputeAutoYRange();
    EXPECT_LT(doc->Axes->YMin, 0);
    // The terms are all 0; only 3n, which reaches 30 at the right edge, can push the range this
    // high.
    EXPECT_GE(doc->Axes->YMax, 30);
    EXPECT_EQ(CurrentGraphDocument->ToBytes(), before);
    ReplaceCurrentGraphDocument(nullptr);
}
