/*
 * Turns a solved linear programme into RTF lines and then into bytes. maakoplossing writes the
 * objective value, a table of the variables and, on request, a table of the constraints; names
 * pass through RtfEscape and numbers through FixedText. LpReportBytes joins the lines and converts
 * them. Rows and columns count from 1, and constraint data lies in sorted row order, which
 * RowOrder maps back to the printed numbers.
 */
#include "extra/lpreport.h"

#include <algorithm>

#include "formula/numbertext.h"
#include "formula/textcodec.h"

QString RtfEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (u < 128) {
            out += ch;
        } else {
            // A pair of surrogates is one character: one \u per half keeps it whole.
            const QByteArray code = ToWin1252(QString(ch));
            if (!ch.isSurrogate() && code.size() == 1 && code.at(0) != '?')
                out += QStringLiteral("\\'%1").arg(quint8(code.at(0)), 2, 16, QLatin1Char('0'));
            else
                out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

namespace {

// There is no \par at the end, so the two right-aligned tab stops apply to the table paragraphs
// that follow.
const QString TableLine = QStringLiteral(
    "\\pard \\ql \\li0\\ri0\\widctlpar\\tqr\\tx1420\\tqr\\tx2840\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0\\itap0");

// An index outside the vector reads as 0, so a short or empty vector still gives a complete table.
Extended At(const vecr& v, qint32 i)
{
    return i >= 0 && std::size_t(i) < v.size() ? v[std::size_t(i)] : Extended(0);
}

} // namespace

QStringList maakoplossing(TLpModel& model, const TLpSolution& solution, const vecr& reducedCosts, bool minimum,
    bool shadowPrices)
{
    // The sort is stable, so names that differ only in case keep their relative order.
    std::stable_sort(model.VariableNames.begin(), model.VariableNames.end(),
        [](const TLpVariable& a, const TLpVariable& b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });

    // With a Sense of -1, an OptimalValue of -12 and a constant of 3, the objective line shows 15.
    // Dual prices get the same factor; reduced costs are printed as passed in.
    const Extended sense = model.Sense;
    const QChar tab = QLatin1Char('\t');
    QStringList r;
    r << QStringLiteral("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}")
      << QStringLiteral("{\\f2\\froman Times New Roman;}}") << QStringLiteral("{\\colortbl\\red0\\green0\\blue0;}")
      << QStringLiteral("\\deflang1033\\pard\\plain\\f2\\fs20 ");
    r << (minimum ? QStringLiteral("De minimale waarde van de doelfunctie ")
                  : QStringLiteral("De maximale waarde van de doelfunctie "))
            + QStringLiteral(" {\\i %1 } = %2\\par")
                  .arg(RtfEscape(model.ObjectiveName),
                      FixedText(sense * solution.OptimalValue + model.ObjectiveConstant, 2));
    r << QStringLiteral("\\par") << TableLine;
    r << QStringLiteral("Variabele") + tab + QStringLiteral("Waarde") + tab + QStringLiteral("Gereduceerde kosten \\par");
    for (const TLpVariable& v : model.VariableNames)
        r << QLatin1Char(' ') + RtfEscape(v.Name) + tab + FixedText(At(solution.Solution, v.Column), 5)
                + QLatin1Char(' ') + tab + FixedText(At(reducedCosts, v.Column), 5) + QStringLiteral(" \\par");
    r << QStringLiteral("\\par");

    if (shadowPrices) {
        r << QStringLiteral("\\par") << TableLine;
        r << QString(13, QLatin1Char(' ')) + QStringLiteral("   ") + tab + QStringLiteral("Tekorten/Overschotten") + tab
                + tab + QStringLiteral("Schaduwprijzen") + QStringLiteral("\\par");
        const TLpMatrix& a = model.LpMatrix;
        for (qint32 n = 1; n <= a.RowCount; ++n) {
            // Finds the sorted row that carries number n. The last row is taken without a test:
            // with three rows only 1 and 2 are compared, which relies on RowOrder holding every
            // number from 1 to RowCount.
            qint32 row = 1;
            while (row < a.RowCount && model.RowOrder[std::size_t(row)] != n)
                ++row;
            QString text;
            const qint32 relation = model.RowRelation[std::size_t(row)];
            if (relation == lpEqual) {
                text = QStringLiteral("EQUATION    NONE");
            } else {
                // The surplus of an "at least" row is its entry before last; the slack of
                // an "at most" row its last entry (columns the solver filled in). A
                // non-basic column has the value 0.
                const qint32 entry = relation == lpAtLeast ? a.RowEnd[std::size_t(row)] - 1 : a.RowEnd[std::size_t(row)];
                text = FixedText(At(solution.Solution, a.Columns[std::size_t(entry)]), 5);
            }
            // The label uses n but the dual price uses the sorted row; mixing them up would print
            // prices beside the wrong constraints.
            r << QStringLiteral("Beperking %1   ").arg(n, 3) + tab + QStringLiteral("%1   ").arg(text, 21) + tab + tab
                    + QStringLiteral("  %1  \\par").arg(FixedText(sense * At(solution.DualPrices, row), 5));
        }
    }
    r << QStringLiteral("}") << QStringLiteral("}");
    return r;
}

QByteArray LpReportBytes(const QStringList& reportLines)
{
    // Every character outside ASCII has been escaped; the conversion keeps the rest.
    return ToWin1252((reportLines + QStringList{QStringLiteral("}")}).join(QStringLiteral("\r\n")));
}
