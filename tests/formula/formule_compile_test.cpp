// What a pupil types in the formula editor is a formula the compiler reads.
#include <gtest/gtest.h>

#include <cmath>

#include <QTest>

#include "formula/formule.h"
#include "formula/parser.h"
#include "tests/support/keyscript.h"

namespace {

// A fresh editor plays each script, its text is compiled with x as the variable, and the resulting
// code is evaluated at 2. The last script spells x+1*3-4/8 with numbered codes instead of
// characters, so 2 + 3 - 0.5 = 4.5 also shows that precedence survives the way through the text.
TEST(FormulaEditorCompiles, EveryStructureGivesItsValue)
{
    const Extended pi = 3.14159265358979323846L;
    struct Case {
        const char* script;
        Extended value; // at x = 2
    } cases[] = {
        {"2[C-b]1[down]3", 7.0L / 3},
        {"x[C-b]1[down]3", 2.0L / 3},
        {"[C-b]x[down]4", 0.5L},
        {"x[up]3", 8},
        {"x[#12]", 4},
        {"x[#13]+1", 9},
        {"x[up]2[down]+1", 5},
        {"[C-w]x+2", 2},
        {"[C-w][C-b]x[down]8", 0.5L},
        {"[#3]27[left][left][left]3", 3},
        {"[#5]x-5", 3},
        {"3[#5]x-4", 6},
        {"[C-9]x+1[end][#12]", 9},
        {"[#11]2[right][right][right]8", 3},
        {"[#14]2[right][right][right][right][right][right]8", 3},
        {"2[C-p]", 2 * pi},
        {"[C-b]1[down]x[end]+[C-w]x", 0.5L + std::sqrt(2.0L)},
        {"x[#101]1[#103]3[#102]4[#106]8", 4.5L},
    };
    for (const Case& c : cases) {
        Tformule f;
        f.setKanchange(true);
        Play(f, c.script);
        const QString text = f.FormulaText().value_or(QString());
        TCompileNames names;
        names.Horizontal = "x";
        const TCompileOutput out = CompileFormula(text, names);
        // ASSERT leaves the whole test at the first script that does not compile, because there is
        // no meaningful code to evaluate below. The value checks use EXPECT, so the scripts after
        // a wrong value still run.
        ASSERT_TRUE(out.Ok) << c.script << " gives " << text.toStdString() << ": " << out.Message.toStdString();
        bool defined = true;
        const Extended v = EvaluateCode(out.Code, TEvalDomain(), defined, 2);
        EXPECT_TRUE(defined) << c.script;
        // EXPECT_NEAR works on doubles, hence the narrowing of both Extended values.
        EXPECT_NEAR(static_cast<double>(v), static_cast<double>(c.value), 1e-12) << c.script << " gives " << text.toStdString();
    }
}

} // namespace
