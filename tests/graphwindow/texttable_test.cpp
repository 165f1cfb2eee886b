/*
 * Checks the path from raw bytes to a usable table function: bytes are split into lines, lines
 * with two numbers become rows, and sorted rows become a function that can be evaluated. The
 * smallest and largest x come back through reference arguments. The name of a table is cut from
 * its file name.
 */
#include <gtest/gtest.h>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "graphwindow/texttable.h"

TEST(TextTable, LinesWithTwoNumbersBecomeRows)
{
    Extended minX = 0, maxX = 0;
    const TImportRows rows = vertaalnaartabel(
        {QStringLiteral("1 2"), QStringLiteral("twee woorden"), QStringLiteral("1,5;2,5"), QStringLiteral("7"),
            QStringLiteral("  -3.25 40"), QString(), QStringLiteral("5 "), QStringLiteral("6 x")},
        minX, maxX);
    // Of the eight lines, "1 2", "1,5;2,5" and "  -3.25 40" give a row; "5 " lacks a second number
    // and "6 x" has a letter in its place.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].X, 1);
    EXPECT_EQ(rows[0].Y, 2);
    EXPECT_EQ(rows[1].X, 1.5L);
    EXPECT_EQ(rows[1].Y, 2.5L);
    EXPECT_EQ(rows[1].XText, QStringLiteral("1,5"));
    EXPECT_EQ(rows[1].YText, QStringLiteral("2,5"));
    // Leading blanks stay part of the x text.
    EXPECT_EQ(rows[2].XText, QStringLiteral("  -3.25"));
    EXPECT_EQ(rows[2].Y, 40);
    EXPECT_EQ(minX, -3.25L);
    EXPECT_EQ(maxX, 1.5L);
}

TEST(TextTable, NoRowsLeaveTheBoundsOpen)
{
    Extended minX = 0, maxX = 0;
    EXPECT_TRUE(vertaalnaartabel({QStringLiteral("a b"), QStringLiteral("3")}, minX, maxX).empty());
    // With no row to narrow them the bounds come back inverted, NoValue as minimum and -NoValue as
    // maximum, and the zeros passed in are overwritten.
    EXPECT_EQ(minX, NoValue);
    EXPECT_EQ(maxX, -NoValue);
}

TEST(TextTable, TableFunctionLooksUpItsRows)
{
    TImportRows rows = {{3, 30, QStringLiteral("3"), QStringLiteral("30")},
        {1, 10, QStringLiteral("1"), QStringLiteral("10")}, {2, 20, QStringLiteral("2"), QStringLiteral("20")}};
    SortTableRows(rows);
    ASSERT_EQ(rows[0].X, 1);
    ASSERT_EQ(rows[2].X, 3);
    const auto f = MakeTableFunction(rows);
    ASSERT_TRUE(IsTableFunction(*f));
    // Three rows of two numbers take 2 * 3 = 6 constants; the seventh slot holds NoValue.
    EXPECT_EQ(f->Compiled.ConstantCount, 7);
    EXPECT_EQ(f->Compiled.Constant(7), NoValue);
    const teditnode* table = f->Tree->First();
    ASSERT_EQ(table->Kind, enTable);
    ASSERT_EQ(table->Count(), 3);
    EXPECT_EQ(table->Child(1)->XText, QStringLiteral("2"));
    EXPECT_EQ(table->Child(1)->YValue, 20);
    bool defined = false;
    EXPECT_EQ(EvaluateFunction(*f, defined, 2), 20);
    EXPECT_TRUE(defined);
}

TEST(TextTable, NameFromTheFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/data/metingen.txt", "metingen"},
        {"/data/proef.1.txt", "proef"},          // cut before the first dot
        {"/data.map/zonder", "zonder"},          // a name without a dot is kept whole
        {"/d/abcdefghijklmnopqrstuvwxyz.txt", "abcdefghijklmnopqrst"}, // at most 20 characters
    };
    for (const auto& [file, name] : cases)
        EXPECT_EQ(TableNameFromFile(QString::fromLatin1(file)), QString::fromLatin1(name)) << file;
}

TEST(TextTable, LineEndsOfEverySort)
{
    // CR LF counts as one line end, so no empty line follows "1 2"; byte B0 becomes the degree
    // sign.
    const QStringList lines = TableLinesFromBytes(QByteArray("1 2\r\n3 4\r5 6\n7 \xB0\n"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("1 2"), QStringLiteral("3 4"), QStringLiteral("5 6"),
                         QStringLiteral("7 \u00B0")}));
}
