/*
 * Turns the bytes of a text file into a table function in steps that a caller runs in turn: split
 * into lines, read as rows, sort if wanted, then build. The functions share nothing but the rows
 * handed along, and a line that does not read drops out without a message. The builder keeps the
 * rows in the order given, so a caller that needs ascending x sorts first.
 */
#include "graphwindow/texttable.h"

#include <algorithm>

#include <QFileInfo>

#include "formula/bytecode.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/numbertext.h"
#include "formula/textcodec.h"

namespace {

bool IsNumberChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

} // namespace

QStringList TableLinesFromBytes(const QByteArray& bytes)
{
    QString text = FromWin1252(bytes);
    // The pair must go first: with the single "\r" replaced earlier, "\r\n" would become two line
    // ends and add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line end leaves one empty string after the split, and so do empty bytes. Only that
    // one goes; blank lines before it stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TImportRows vertaalnaartabel(const QStringList& lines, Extended& minX, Extended& maxX)
{
    minX = NoValue;
    maxX = -NoValue;
    TImportRows rows;
    for (const QString& line : lines) {
        const int length = static_cast<int>(line.size());
        // Positions count from 1 as the format is described; a position past the end
        // matches nothing.
        auto at = [&](int p) { return p >= 1 && p <= length ? line.at(p - 1) : QChar(); };
        int p = 1;
        while (at(p) == QLatin1Char(' ') && p < length)
            ++p;
        while (IsNumberChar(at(p)) && p < length)
            ++p;
        // In "12,5 3" the scan stops on the blank at p = 5 of 6, giving "12,5" and "3". A scan
        // that reaches the last character leaves no room for a y, so "1,2" is skipped whole.
        if (p >= length)
            continue;
        const QString xText = line.left(p - 1);
        Extended x = 0, y = 0;
        QString message;
        if (!TextToValue(xText, x, message))
            continue;
        const QString yText = line.mid(p);
        if (!TextToValue(yText, y, message))
            continue;
        rows.push_back({x, y, xText, yText});
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    return rows;
}

void SortTableRows(TImportRows& rows)
{
    std::sort(rows.begin(), rows.end(), [](const TImportRow& a, const TImportRow& b) { return a.X < b.X; });
}

std::unique_ptr<tfunctie> MakeTableFunction(const TImportRows& rows)
{
    std::unique_ptr<tfunctie> f = tfunctie::CreateEmpty();
    auto root = std::make_unique<teditnode>(enList, QStringLiteral("tabellijst"));
    teditnode* table = teditnode::CreateNode(enTable, QStringLiteral("tabeltype"), root.get(), true);
    for (const TImportRow& row : rows) {
        teditnode* point = teditnode::CreateNode(enTablePoint, QString(), table, true);
        point->XValue = row.X;
        point->YValue = row.Y;
        point->XText = row.XText;
        point->YText = row.YText;
    }
    f->Tree = std::move(root);
    const int n = static_cast<int>(rows.size());
    f->Compiled.Clear();
    f->Compiled.Code = TCompiledCode::TableFunctionCode();
    // Slot 0 stays 0 and the values start at 1: two rows fill slots 1 to 4, NoValue goes in slot
    // 5, and ConstantCount is 5 for a size of 6.
    f->Compiled.Constants.assign(static_cast<std::size_t>(2 * n + 2), 0);
    for (int i = 0; i < n; ++i) {
        f->Compiled.Constants.Set(static_cast<std::size_t>(2 * i + 1), rows[static_cast<std::size_t>(i)].X);
        f->Compiled.Constants.Set(static_cast<std::size_t>(2 * i + 2), rows[static_cast<std::size_t>(i)].Y);
    }
    f->Compiled.Constants.Set(static_cast<std::size_t>(2 * n + 1), NoValue);
    f->Compiled.ConstantCount = 2 * n + 1;
    f->PlotStyle = 0;
    f->Correct = true;
    f->Empty = false;
    return f;
}

QString TableNameFromFile(const QString& fileName)
{
    // The folder goes first, so a dot in a folder name cuts nothing: "a.b/run.2.txt" gives "run".
    QString name = QFileInfo(fileName).fileName();
    const int dot = static_cast<int>(name.indexOf(QLatin1Char('.')));
    // A name without a dot is kept whole: a table needs a name to be listed and called.
    if (dot >= 0)
        name = name.left(dot);
    return name.left(tfunctie::MaxNameLength);
}
