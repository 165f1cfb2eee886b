/*
 * Tests the exercise list tzoeklijst, named categories that hold tzoekfunctie exercises, from its
 * built-in content through its byte format to loading from bytes, a file or a web address. The
 * built-in list of 19 exercises is the shared reference: several tests turn it into bytes, then
 * alter, cut, store or serve them and read the result back. The CreateFrom functions return a list
 * even on failure and report success through ok, so tests check both. loadrest works the other
 * way: it adds to an existing list and throws StreamError on damage.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/zoeklijst.h"
#include "tests/plotting/documentserver.h"

namespace {

// A formula without text gives an empty string, so a blank exercise can be compared like the
// others.
QString text(const tfunctie& f)
{
    return f.GetFormulaText().value_or(QString()).trimmed();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE needs a void function and leaves only this helper. The file is closed when f
    // goes out of scope, so the bytes are on disk before the caller reads them.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Gives the four bytes of an integer as the format stores them, lowest byte first: le32(31) is 1f
// 00 00 00.
QByteArray le32(qint32 v)
{
    QByteArray b;
    TStreamWriter(&b).writeInt32(v);
    return b;
}

TEST(ExerciseList, BuiltInList)
{
    const auto list = tzoeklijst::CreateDefault(nullptr);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Name(0), "Rechte");
    EXPECT_EQ(list->Name(1), "Parabool");
    // 12 lines and 7 parabolas. The repeated y=x^2/4-4 counts twice, so duplicates must stay in
    // the list.
    EXPECT_EQ(list->aantalfuncties(), 19);
    const QStringList lines = {"y=2x", "y=-x", "y=3*x", "y=2*x+1", "y=-x+2", "y=2-x/2", "y=x+3", "y=x",
        "y=2*x+4", "y=4-x", "y=x-2", "y=4"};
    const QStringList parabolas = {
        "y=x^2-4", "y=2x^2", "y=x^2/4-4", "y=x^2/4-4", "y=x^2/2", "y=-1-x^2/4", "y=x^2-3"};
    const QStringList* expected[] = {&lines, &parabolas};
    for (int c = 0; c < 2; ++c) {
        const auto& exercises = list->Exercises(c);
        // Stops here on a wrong count, because the loop below uses the same index in both lists.
        ASSERT_EQ(static_cast<int>(exercises.size()), expected[c]->size());
        for (size_t i = 0; i < exercises.size(); ++i) {
            const tzoekfunctie& e = *exercises[i];
            EXPECT_EQ(text(*e.Formula), expected[c]->at(static_cast<int>(i)));
            EXPECT_EQ(e.Axes->YMin, -6);
            EXPECT_EQ(e.Axes->YMax, 6);
            EXPECT_EQ(e.Axes->XMin, -4);
            EXPECT_EQ(e.Axes->XMax, 4);
            EXPECT_EQ(e.Axes->HorzName, "x");
            EXPECT_EQ(e.Axes->VertName, "y");
            EXPECT_FALSE(e.Done);
        }
    }
}

TEST(ExerciseList, SingleExercises)
{
    const auto blank = tzoekfunctie::Create();
    EXPECT_EQ(text(*blank->Formula), "");
    EXPECT_EQ(blank->Axes->YMin, -3);
    EXPECT_EQ(blank->Axes->YMax, 3);
    EXPECT_EQ(blank->Axes->XMin, -4);
    EXPECT_EQ(blank->Axes->XMax, 4);
    EXPECT_EQ(blank->Axes->HorzName, "");
    EXPECT_EQ(blank->Axes->VertName, "");

    // The bounds are passed as text with the y pair before the x pair, so "9" ends up in YMax.
    auto made = tzoekfunctie::CreateFromFormula("y=x^2", "-1", "9", "-3", "3", nullptr);
    made->Done = true;
    const auto copy = tzoekfunctie::CreateCopy(*made);
    // A copy starts as not done, even from a finished exercise, and owns a separate formula
    // object.
    EXPECT_FALSE(copy->Done);
    EXPECT_EQ(text(*copy->Formula), "y=x^2");
    EXPECT_EQ(copy->Axes->YMax, 9);
    EXPECT_EQ(copy->Axes->HorzName, "x");
    EXPECT_NE(copy->Formula.get(), made->Formula.get());
}

TEST(ExerciseList, ByteLayout)
{
    tzoeklijst empty;
    // The smallest file: version 30 (hex 1e) in four bytes, one zero byte, then a four-byte
    // category count.
    EXPECT_EQ(empty.ToBytes(), QByteArray::fromHex("1e000000" "00" "00000000"));

    // A category without exercises: its name and a zero count.
    tzoeklijst one;
    one.AddCategory("Rechte");
    const QByteArray header = QByteArray::fromHex("1e000000" "00" "01000000");
    // The name is stored as a four-byte size, a length byte and the characters. For "Rechte" the
    // length is 6 and the size 7, since it includes the length byte.
    const QByteArray name = QByteArray::fromHex("07000000" "06") + "Rechte";
    EXPECT_EQ(one.ToBytes(), header + name + le32(0));

    // With one exercise: its function record, then its axes record.
    auto exercise = tzoekfunctie::CreateFromFormula("y=2x", "-6", "6", "-4", "4", nullptr);
    // The expected records are written before the exercise is moved into the list, because the
    // pointer is empty after the move.
    QByteArray records;
    TStreamWriter w(&records);
    exercise->Formula->SaveToStream(w);
    exercise->Axes->SaveToStream(w);
    one.Exercises(0).push_back(std::move(exercise));
    EXPECT_EQ(one.ToBytes(), header + name + le32(1) + records);

    bool ok = false;
    const auto back = tzoeklijst::CreateFromBytes(one.ToBytes(), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(back->Count(), 1);
    EXPECT_EQ(back->Name(0), "Rechte");
    ASSERT_EQ(back->Exercises(0).size(), 1u);
    EXPECT_EQ(back->ToBytes(), one.ToBytes());
}

TEST(ExerciseList, StoreAndReadBack)
{
    QTemporaryDir dir;
    auto list = tzoeklijst::CreateDefault(nullptr);
    // Done is not part of the stored data: the exercise reads back as not done, and both lists
    // still give equal bytes.
    list->Exercises(0)[3]->Done = true;
    list->AddCategory(QString::fromUtf8("Leeg é"));
    const QString path = dir.filePath("formule.src");
    ASSERT_TRUE(list->store(path));

    bool ok = false;
    const auto back = tzoeklijst::CreateFromFile(path, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Name(2), QString::fromUtf8("Leeg é"));
    EXPECT_TRUE(back->Exercises(2).empty());
    EXPECT_EQ(back->aantalfuncties(), 19);
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < list->Exercises(c).size(); ++i) {
            const tzoekfunctie& a = *list->Exercises(c)[i];
            const tzoekfunctie& b = *back->Exercises(c)[i];
            EXPECT_EQ(text(*b.Formula), text(*a.Formula));
            EXPECT_EQ(b.Axes->YMinText, a.Axes->YMinText);
            EXPECT_EQ(b.Axes->XMax, a.Axes->XMax);
            EXPECT_FALSE(b.Done);
        }
    EXPECT_EQ(back->ToBytes(), list->ToBytes());

    // The folder does not exist and store does not create it, so it returns false.
    EXPECT_FALSE(list->store(dir.filePath("geen/map/x.src")));
}

TEST(ExerciseList, FileNameDecidesWhetherItIsRead)
{
    QTemporaryDir dir;
    const QByteArray bytes = tzoeklijst::CreateDefault(nullptr)->ToBytes();
    struct Case {
        const char* name;
        // The name must contain ".src" in upper or lower case, not necessarily at the end:
        // "c.src.bak" is read, "SRC" without a dot is not. A name that does not match gives an
        // empty list with ok true, so it is no error.
        int categories;
    } cases[] = {{"a.SRC", 2}, {"b.Src", 2}, {"c.src.bak", 2}, {"d.srh", 0}, {"e.txt", 0}, {"SRC", 0}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        writeFile(path, bytes);
        bool ok = false;
        EXPECT_EQ(tzoeklijst::CreateFromFile(path, &ok)->Count(), c.categories) << c.name;
        EXPECT_TRUE(ok) << c.name;
    }
    // Starts as true, so the check below shows that the missing file itself set it to false.
    bool ok = true;
    EXPECT_EQ(tzoeklijst::CreateFromFile(dir.filePath("weg.src"), &ok)->Count(), 0);
    EXPECT_FALSE(ok);
}

TEST(ExerciseList, VersionsAndCounts)
{
    // A newer version is read with the same layout.
    QByteArray newer = tzoeklijst::CreateDefault(nullptr)->ToBytes();
    newer.replace(0, 4, le32(31));
    bool ok = false;
    EXPECT_EQ(tzoeklijst::CreateFromBytes(newer, &ok)->aantalfuncties(), 19);
    EXPECT_TRUE(ok);
    EXPECT_EQ(LoadedFileVersion, 31);

    // Counts are signed: f6ffffff is -10 and ffffff7f is 2147483647. In the rows with one
    // category, the zero after the category count is an empty name and the last four bytes are the
    // exercise count.
    struct Case {
        QByteArray bytes;
        bool ok;
    } cases[] = {
        {QByteArray::fromHex("1e000000" "00" "00000000"), true},         // no categories
        {QByteArray::fromHex("1e000000" "00" "f6ffffff"), true},         // a negative count: none
        {QByteArray::fromHex("1e000000" "00" "ffffff7f"), false},        // more than the file can hold
        {QByteArray::fromHex("1e000000" "00" "01000000" "00000000" "ffffff7f"), false},
        {QByteArray::fromHex("1e000000" "00" "01000000" "00000000" "ffffffff"), true}, // empty category
        {QByteArray::fromHex("1e000000" "00"), false},
        {QByteArray(), false},
    };
    for (const Case& c : cases) {
        const auto list = tzoeklijst::CreateFromBytes(c.bytes, &ok);
        EXPECT_EQ(ok, c.ok) << c.bytes.toHex().toStdString();
        // Counts exercises and not categories, because the row with an empty category loads with
        // one category.
        EXPECT_EQ(list->aantalfuncties(), 0);
    }
}

TEST(ExerciseList, DamagedFilesGiveAnEmptyListAndLoadrestIsAllOrNothing)
{
    const QByteArray good = tzoeklijst::CreateDefault(nullptr)->ToBytes();
    // Tries each length up to 200 bytes and every seventh after that. The full length is left out,
    // so each cut must fail.
    for (int cut = 0; cut < good.size(); cut += (cut < 200 ? 1 : 7)) {
        bool ok = true;
        const auto list = tzoeklijst::CreateFromBytes(good.left(cut), &ok);
        EXPECT_FALSE(ok) << cut;
        EXPECT_EQ(list->Count(), 0) << cut;
    }

    tzoeklijst list;
    list.AddCategory("Eigen");
    // Only the last three bytes are gone, so "Rechte" is still complete in the stream. It must not
    // be added either: the count stays 1.
    TStreamReader damaged(good.left(good.size() - 3));
    EXPECT_THROW(list.loadrest(damaged), StreamError);
    EXPECT_EQ(list.Count(), 1);
    TStreamReader whole(good);
    // loadrest reads a whole file including its header and appends: 1 + 2 = 3 categories, with
    // "Eigen" still first.
    list.loadrest(whole);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Name(0), "Eigen");
    EXPECT_EQ(list.Name(2), "Parabool");
}

TEST(ExerciseList, ReadFromAWebAddress)
{
    TDocumentServer server;
    const QByteArray bytes = tzoeklijst::CreateDefault(nullptr)->ToBytes();
    server.put("/formule.src", bytes);
    // This half arrives without a transfer error, so the failure has to come from reading its
    // content.
    server.put("/kapot.src", bytes.left(bytes.size() / 2));
    bool ok = false;
    EXPECT_EQ(tzoeklijst::CreateFromURL(server.url("/formule.src"), &ok)->aantalfuncties(), 19);
    EXPECT_TRUE(ok);
    EXPECT_EQ(tzoeklijst::CreateFromURL(server.url("/kapot.src"), &ok)->Count(), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tzoeklijst::CreateFromURL(server.url("/weg.src"), &ok)->Count(), 0);
    EXPECT_FALSE(ok);
}

TEST(ExerciseList, UnreachableAddressGivesAnEmptyList)
{
    bool ok = true;
    EXPECT_EQ(tzoeklijst::CreateFromURL("http://127.0.0.1:9/formule.src", &ok)->Count(), 0);
    EXPECT_FALSE(ok);
}

} // namespace
