/*
 * Compares the RTF report of a solved model with the expected text, line by line. The report
 * helper translates a model, solves it and passes the results to maakoplossing, whose lines the
 * tests read by index; LpReportBytes then turns them into the bytes of a document. Number
 * formatting depends on the global decimal separator, so a test sets it through SeparatorScope
 * before it makes a report. The last test loads the bytes with the RTF reader to see that special
 * characters in names survive.
 */
#include <gtest/gtest.h>

#include "extra/lpfile.h"
#include "extra/lpreport.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "richtext/richdocument.h"
#include "richtext/rtfreader.h"

namespace {

struct Report {
    TLpModel model;
    TLpSolution s;
    // Starts as the objective's coefficients; SolveLp replaces them in place by the reduced costs
    // that maakoplossing prints.
    vecr reduced;
    QStringList lines;
};

std::unique_ptr<Report> report(const QString& objective, const QStringList& constraints, bool minimum, bool prices)
{
    TDialogScript dialogs;
    auto r = std::make_unique<Report>();
    EXPECT_TRUE(r->model.vertaalmodel(objective, constraints, minimum));
    r->reduced = r->model.ObjectiveCoefficients;
    SolveLp(r->model.VariableCount(), r->model.LpMatrix.RowCount, r->model.RowRelation, r->model.LpMatrix, r->reduced,
        r->s);
    EXPECT_TRUE(r->s.Optimal);
    r->lines = maakoplossing(r->model, r->s, r->reduced, minimum, prices);
    return r;
}

// The old separator is read by the member initialiser, which runs before the constructor body
// changes it. The destructor puts it back even when a failed ASSERT leaves the test early, so
// later tests aren't affected.
struct SeparatorScope {
    QChar old = DecimalSeparator();
    explicit SeparatorScope(QChar c) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(old); }
};

} // namespace

// The diet problem's report, written out by hand from the layout the report has.
TEST(LpReport, DefaultModelGivesTheWholeReport)
{
    SeparatorScope dot(QLatin1Char('.'));
    const auto doc = t_lp::CreateDefault();
    const auto r = report(doc->Objective, doc->Constraints, true, true);
    // Both tables start with this paragraph setup, with right-aligned tab stops at 1420 and 2840.
    const QString pard = QStringLiteral(
        "\\pard \\ql \\li0\\ri0\\widctlpar\\tqr\\tx1420\\tqr\\tx2840\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0");
    // The optimum 37/15 is shown with two decimals, the variables with five. The third constraint
    // has 0.1 * 2/3 + 0.3 * 4 = 1.26667, a surplus of 0.36667 over 0.9, and so its price is 0; the
    // two binding ones have a surplus of 0 and a positive price.
    const QStringList expected = {
        QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"),
        QStringLiteral("{\\f2\\froman Times New Roman;}}"),
        QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}"),
        QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20 "),
        QStringLiteral("De minimale waarde van de doelfunctie  {\\i Totale kosten  } = 2.47\\par"),
        QStringLiteral("\\par"),
        pard,
        QStringLiteral("Variabele\tWaarde\tGereduceerde kosten \\par"),
        QStringLiteral(" rijst\t0.66667 \t0.00000 \\par"),
        QStringLiteral(" soja\t4.00000 \t0.00000 \\par"),
        QStringLiteral("\\par"),
        QStringLiteral("\\par"),
        pard,
        QStringLiteral("                \tTekorten/Overschotten\t\tSchaduwprijzen\\par"),
        QStringLiteral("Beperking   1   \t              0.00000   \t\t  0.00013  \\par"),
        QStringLiteral("Beperking   2   \t              0.00000   \t\t  0.01778  \\par"),
        QStringLiteral("Beperking   3   \t              0.36667   \t\t  0.00000  \\par"),
        QStringLiteral("}"),
        QStringLiteral("}"),
    };
    EXPECT_EQ(r->lines, expected);
    // The list ends with two lone braces, the bytes with three: LpReportBytes adds the last one
    // and separates lines by CR LF.
    EXPECT_TRUE(LpReportBytes(r->lines).endsWith("}\r\n}\r\n}"));
}

TEST(LpReport, SeparatorSwitchAndRowKinds)
{
    {
        // The inner scope ends before the next one starts, so the comma holds for this block only.
        // Without prices the whole second table is left out, its heading included.
        SeparatorScope comma(QLatin1Char(','));
        const auto doc = t_lp::CreateDefault();
        const auto r = report(doc->Objective, doc->Constraints, true, false);
        const QString text = r->lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("{\\i Totale kosten  } = 2,47\\par")));
        EXPECT_TRUE(text.contains(QStringLiteral(" rijst\t0,66667 \t")));
        EXPECT_FALSE(text.contains(QStringLiteral("Schaduwprijzen")));
        EXPECT_FALSE(text.contains(QStringLiteral("Beperking")));
    }
    SeparatorScope dot(QLatin1Char('.'));
    // Maximum; the rows in the order typed though the solver sorts them; an equal row
    // has no slack, each "at most" row reports its own.
    const auto r = report(QStringLiteral("w = 3x + 2y + z"), {QStringLiteral("x + y <= 4"), QStringLiteral("z = 1"),
        QStringLiteral("x <= 10"), QStringLiteral("y >= 1")}, false, true);
    // Fixed positions: four header lines put the result at 4 and the variables from 8; with three
    // variables the constraints start at 15. The optimum is x = 3, y = 1, z = 1, so w = 9 + 2 + 1
    // = 12, and "x <= 10" keeps a slack of 7.
    const QStringList& l = r->lines;
    EXPECT_EQ(l[4].toStdString(), "De maximale waarde van de doelfunctie  {\\i w  } = 12.00\\par");
    // Sorted by name, values in their own columns.
    EXPECT_EQ(l[8], QStringLiteral(" x\t3.00000 \t0.00000 \\par"));
    EXPECT_EQ(l[9], QStringLiteral(" y\t1.00000 \t0.00000 \\par"));
    EXPECT_EQ(l[10], QStringLiteral(" z\t1.00000 \t0.00000 \\par"));
    EXPECT_TRUE(l[15].startsWith(QStringLiteral("Beperking   1   \t              0.00000   \t\t")));
    EXPECT_TRUE(l[16].startsWith(QStringLiteral("Beperking   2   \t     EQUATION    NONE   \t\t")));
    EXPECT_TRUE(l[17].startsWith(QStringLiteral("Beperking   3   \t              7.00000   \t\t")));
    EXPECT_TRUE(l[18].startsWith(QStringLiteral("Beperking   4   \t              0.00000   \t\t")));
    // Maximum reports the prices of the maximum: 3 per unit of the first row.
    EXPECT_EQ(l[15], QStringLiteral("Beperking   1   \t              0.00000   \t\t  3.00000  \\par"));
}

TEST(LpReport, NamesAreEscapedAndReadBack)
{
    SeparatorScope dot(QLatin1Char('.'));
    EXPECT_EQ(RtfEscape(QStringLiteral("a{b\\c}")), QStringLiteral("a\\{b\\\\c\\}"));
    // Characters of code page 1252 become a hex byte, so the euro sign gives 80; others become
    // their decimal code with "?" as the fallback for readers without Unicode.
    EXPECT_EQ(RtfEscape(QString::fromUtf8("é€")), QStringLiteral("\\'e9\\'80"));
    EXPECT_EQ(RtfEscape(QString::fromUtf8("ā")), QStringLiteral("\\u257?"));

    // The brace and backslash in the name are RTF syntax: unescaped, they would open a group or
    // start a control word, and the text read back would differ.
    const auto r = report(QStringLiteral("a{b\\c = x + prijs_\u00e9"), {QStringLiteral("x + prijs_\u00e9 >= 2")}, true, true);
    const QByteArray bytes = LpReportBytes(r->lines);
    TRichDocument doc;
    ASSERT_TRUE(LoadRtfDocument(doc, bytes));
    const QString plain = doc.toPlainText();
    // Three spaces: one ends the name itself, one stands before the closing brace of the italic
    // group and one before the equals sign.
    EXPECT_TRUE(plain.contains(QStringLiteral("a{b\\c   = 2.00"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral(" prijs_\u00e9\t"))) << plain.toStdString();
}
