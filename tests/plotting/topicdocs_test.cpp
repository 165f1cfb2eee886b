/*
 * Checks the documents for first order equations, second order equations, systems and functions of
 * two variables: defaults, exact file bytes, reading, copying and behaviour on damage. Expected
 * files are put together by hand from small byte helpers, so a field moved in the layout shows up
 * as a difference. Axes, formulas and curves are added through their own SaveToStream, so their
 * inner format is not judged here. The reading functions return a usable document even on failure
 * and report success through a flag. The last test evaluates the built-in formulas and shares
 * global variable values with the evaluator.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "formula/stream.h"
#include "plotting/topicdocs.h"
#include "tests/plotting/documentserver.h"

namespace {

QString text(const tfunctie* f)
{
    return f ? f->GetFormulaText().value_or(QString()).simplified() : QStringLiteral("<none>");
}

QByteArray le32(qint32 v)
{
    QByteArray b;
    TStreamWriter(&b).writeInt32(v);
    return b;
}

// An Extended takes ten bytes in the stream, which the offsets computed in later tests rely on.
QByteArray ext(Extended v)
{
    QByteArray b;
    TStreamWriter(&b).writeExtended(v);
    return b;
}

QByteArray shortString(const QString& s)
{
    QByteArray b;
    TStreamWriter w(&b);
    WriteShortString(w, s);
    return b;
}

QByteArray record(tfunctie& f)
{
    QByteArray b;
    TStreamWriter w(&b);
    f.SaveToStream(w);
    return b;
}

QByteArray record(t_assen& a)
{
    QByteArray b;
    TStreamWriter w(&b);
    a.SaveToStream(w);
    return b;
}

// Saves a copy, so the curve passed in can stay const.
QByteArray curveRecord(const tkromme& c)
{
    QByteArray b;
    TStreamWriter w(&b);
    tkromme::CreateCopy(c)->SaveToStream(w);
    return b;
}

// A curve with both formulas, both bounds with their texts, a colour and a width, used where a
// document needs an extra curve. The bound 6.25 is exact in binary, so it can be compared without
// a tolerance after reading.
std::unique_ptr<tkromme> circle()
{
    auto c = std::make_unique<tkromme>();
    c->XFormula = tfunctie::CreateFromText("cos(t)");
    c->YFormula = tfunctie::CreateFromText("sin(t)");
    c->TMin = 0;
    c->TMinText = "0";
    c->TMax = 6.25L;
    c->TMaxText = "6.25";
    c->OwnColour = clRed;
    c->LineWidth = 3;
    return c;
}

// Every prefix of a good file is damaged: it must give the defaults, never a crash.
template <class T>
void expectTruncationsFail(const QByteArray& good)
{
    // Runs from the empty file up to one byte short of the whole, so each proper prefix is tried
    // and the good file itself is not.
    for (int cut = 0; cut < good.size(); ++cut) {
        // Starts as true, so the reader has to clear it actively for the check to pass.
        bool ok = true;
        const auto doc = T::CreateFromBytes(good.left(cut), &ok);
        ASSERT_FALSE(ok) << cut;
        ASSERT_FALSE(doc->Complete) << cut;
    }
}

// --- first order -----------------------------------------------------------------

TEST(FirstOrderDocument, Defaults)
{
    const auto d = tdvobject::Create();
    EXPECT_EQ(d->Axes->YMin, -4);
    EXPECT_EQ(d->Axes->YMax, 4);
    EXPECT_EQ(d->Axes->XMin, -5);
    EXPECT_EQ(d->Axes->XMax, 5);
    EXPECT_EQ(d->Axes->HorzName, "t");
    EXPECT_EQ(d->Axes->ThirdName, "y");
    EXPECT_EQ(d->Axes->VertName, "");
    EXPECT_EQ(text(d->Formula.get()), "");
    EXPECT_FALSE(d->ExtraFunction);
    EXPECT_FALSE(d->ExtraCurve);
    // Create leaves the formula empty and the document incomplete; CreateDefault below supplies ty
    // and marks it complete.
    EXPECT_FALSE(d->Complete);
    EXPECT_EQ(d->Step, 0.1L);
    EXPECT_EQ(d->Method, 1);
    EXPECT_EQ(d->BestXOrY, 1);
    // NoValue means that no start point has been chosen yet.
    EXPECT_EQ(d->StartX, NoValue);
    EXPECT_TRUE(d->ArrowMode);
    EXPECT_TRUE(d->Fresh);
    EXPECT_FALSE(d->DirectionField);
    EXPECT_FALSE(d->Reversed);

    const auto def = tdvobject::CreateDefault();
    EXPECT_EQ(text(def->Formula.get()), "ty");
    EXPECT_TRUE(def->Complete);

    // The random direction field follows the current profile.
    tinstelobject profile;
    // The profile is a local object, so the global pointer must be put back before this test ends;
    // otherwise later code would follow a pointer to a destroyed profile.
    profile.random_dv = true;
    tinstelobject* saved = CurrentProfile;
    CurrentProfile = &profile;
    EXPECT_TRUE(tdvobject::Create()->RandomField);
    CurrentProfile = saved;
}

TEST(FirstOrderDocument, ByteLayoutAndRoundTrip)
{
    auto d = tdvobject::Create();
    d->Formula = tfunctie::CreateFromText("y-t");
    d->ExtraCurve = circle();
    // The values set here differ from the defaults, so a field that is skipped in writing or
    // reading is noticed.
    d->Step = 0.05L;
    d->Method = 2;
    d->BestXOrY = 0;
    d->RandomField = true;
    d->StartX = 1.5L;
    d->StartY = -2;
    d->ArrowMode = false;
    d->Fresh = false;
    d->DirectionField = true;
    d->Reversed = true;
    const QByteArray bytes = d->ToBytes();

    // The order is version, axes, formula, a presence byte for each extra followed by its record
    // if there is one, step, method, BestXOrY, the random flag and the start point. The last four
    // bytes are ArrowMode, Fresh, DirectionField and Reversed, here 0, 0, 1 and 1.
    const QByteArray expected = le32(30) + record(*d->Axes) + record(*d->Formula) + QByteArray(1, 0)
        + QByteArray(1, 1) + curveRecord(*d->ExtraCurve) + ext(0.05L) + le32(2) + le32(0) + QByteArray(1, 1) + ext(1.5L) + ext(-2)
        + QByteArray::fromHex("00" "00" "01" "01");
    EXPECT_EQ(bytes, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("veld.dvg");
    ASSERT_TRUE(d->SaveToFile(path));
    EXPECT_EQ(d->FileName, ""); // this document keeps its name when saved
    bool ok = false;
    const auto back = tdvobject::CreateFromFile(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back->Complete);
    // The name comes from the path it was read from, without the directory.
    EXPECT_EQ(back->FileName, "veld.dvg");
    EXPECT_EQ(text(back->Formula.get()), "y-t");
    EXPECT_FALSE(back->ExtraFunction);
    ASSERT_TRUE(back->ExtraCurve);
    EXPECT_EQ(text(back->ExtraCurve->XFormula.get()), "cos(t)");
    EXPECT_EQ(text(back->ExtraCurve->YFormula.get()), "sin(t)");
    EXPECT_EQ(back->ExtraCurve->TMax, 6.25L);
    EXPECT_EQ(back->ExtraCurve->TMaxText, "6.25");
    EXPECT_EQ(back->ExtraCurve->OwnColour, clRed);
    EXPECT_EQ(back->ExtraCurve->LineWidth, 3);
    EXPECT_EQ(back->StartX, 1.5L);
    EXPECT_EQ(back->StartY, -2);
    EXPECT_FALSE(back->ArrowMode);
    EXPECT_FALSE(back->Fresh);
    EXPECT_TRUE(back->DirectionField);
    EXPECT_TRUE(back->Reversed);
    EXPECT_TRUE(back->RandomField);
    EXPECT_EQ(back->ToBytes(), bytes);

    // Without extras: two presence bytes 0 and nothing after them.
    auto plain = tdvobject::Create();
    const QByteArray p = plain->ToBytes();
    // Skips the four bytes of the version and the two records, which leads to the presence bytes.
    const int after = 4 + record(*plain->Axes).size() + record(*plain->Formula).size();
    EXPECT_EQ(p.mid(after, 2), QByteArray(2, 0));
    EXPECT_EQ(p.mid(after + 2, 10), ext(0.1L));
}

TEST(FirstOrderDocument, OlderVersionsLackTheLaterFields)
{
    auto d = tdvobject::Create();
    d->Formula = tfunctie::CreateFromText("y");
    // The part that versions 28 and 29 share, without the version number. Both extras are absent,
    // and method 0 differs from the default 1, so it must have come from the file.
    const QByteArray head = record(*d->Axes) + record(*d->Formula) + QByteArray(2, 0) + ext(0.2L) + le32(0) + le32(1);

    bool ok = false;
    // Version 28 ends after BestXOrY. Everything later keeps its default, and the shorter file
    // still counts as complete.
    const auto v28 = tdvobject::CreateFromBytes(le32(28) + head, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(v28->Complete);
    EXPECT_EQ(v28->Step, 0.2L);
    EXPECT_EQ(v28->Method, 0);
    EXPECT_FALSE(v28->RandomField);
    EXPECT_EQ(v28->StartX, NoValue);
    EXPECT_EQ(v28->StartY, NoValue);
    EXPECT_TRUE(v28->ArrowMode);
    EXPECT_TRUE(v28->Fresh);
    EXPECT_FALSE(v28->DirectionField);
    EXPECT_FALSE(v28->Reversed);

    // Version 29 adds one byte for the random field; the start point and the four flags are still
    // missing.
    const auto v29 = tdvobject::CreateFromBytes(le32(29) + head + QByteArray(1, 1), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(v29->RandomField);
    EXPECT_TRUE(v29->Fresh);
}

TEST(FirstOrderDocument, CopyIsDeep)
{
    auto d = tdvobject::CreateDefault();
    // Both extras are filled, because a new default document has none and the copy would have
    // nothing to duplicate.
    d->ExtraFunction = tfunctie::CreateFromText("x^2");
    d->ExtraCurve = circle();
    d->FileName = "a.dvg";
    // True by default, so false in the copy shows that it was taken over.
    d->Fresh = false;
    const auto c = tdvobject::CreateCopy(*d);
    // Separate objects mean that editing the copy cannot change the source. The comparison of
    // bytes at the end covers the remaining stored fields.
    EXPECT_NE(c->Formula.get(), d->Formula.get());
    EXPECT_NE(c->ExtraCurve.get(), d->ExtraCurve.get());
    EXPECT_EQ(text(c->ExtraFunction.get()), "x^2");
    EXPECT_EQ(c->FileName, "a.dvg");
    EXPECT_TRUE(c->Complete);
    EXPECT_FALSE(c->Fresh);
    EXPECT_EQ(c->ToBytes(), d->ToBytes());
}

// --- second order ----------------------------------------------------------------

TEST(SecondOrderAndSystemDocuments, CopiesAreDeepAndWriteTheSameBytes)
{
    auto d = tsecdvobject::Create();
    d->ExtraFunction = tfunctie::CreateFromText("x^2");
    d->ExtraCurve = circle();
    d->FileName = "a.2de";
    d->Complete = true;
    d->Method = 0;
    // Only the text changes; the number stays 1. The two are stored separately, and the copy must
    // keep both as they are.
    d->DY0Text = "2";
    const auto c = tsecdvobject::CreateCopy(*d);
    EXPECT_NE(c->ExtraCurve.get(), d->ExtraCurve.get());
    EXPECT_NE(c->Formula.get(), d->Formula.get());
    EXPECT_EQ(c->FileName, "a.2de");
    EXPECT_TRUE(c->Complete);
    EXPECT_EQ(c->ToBytes(), d->ToBytes());

    auto s = tlindvobject::Create();
    s->TToText = "9";
    s->TTo = 9;
    s->Method = 1;
    s->FileName = "b.sde";
    const auto t = tlindvobject::CreateCopy(*s);
    // Different pointers show that the copy owns its formula instead of sharing it.
    EXPECT_NE(t->FormulaX.get(), s->FormulaX.get());
    EXPECT_EQ(t->FileName, "b.sde");
    EXPECT_EQ(t->ToBytes(), s->ToBytes());
}

TEST(SecondOrderDocument, DefaultsAndRoundTrip)
{
    auto d = tsecdvobject::Create();
    EXPECT_EQ(d->Axes->HorzName, "x");
    EXPECT_EQ(d->Axes->ThirdName, "y");
    EXPECT_EQ(d->Axes->FourthName, "y'");
    EXPECT_EQ(text(d->Formula.get()), "y'x");
    EXPECT_EQ(d->Method, 2);
    EXPECT_EQ(d->X0, 0);
    EXPECT_EQ(d->Y0, 0);
    EXPECT_EQ(d->DY0, 1);
    EXPECT_EQ(d->DY0Text, "1");
    EXPECT_TRUE(d->Forward);
    EXPECT_FALSE(d->Complete);

    d->Y0 = 2;
    d->Y0Text = "2";
    d->DY0 = -1;
    d->DY0Text = "-1";
    d->Forward = false;
    d->ExtraFunction = tfunctie::CreateFromText("sin(x)");
    d->ExtraCurve = circle();
    const QByteArray bytes = d->ToBytes();
    // Here the order is version, axes, formula, step, the direction flag, method and BestXOrY,
    // then the three start values, their texts and the step text. The extras close the file,
    // unlike in the first order layout, where they follow the formula directly.
    const QByteArray expected = le32(30) + record(*d->Axes) + record(*d->Formula) + ext(0.1L) + QByteArray(1, 0)
        + le32(2) + le32(1) + ext(0) + ext(2) + ext(-1) + shortString("0") + shortString("2") + shortString("-1")
        + shortString("0.1") + QByteArray(1, 1) + record(*d->ExtraFunction) + QByteArray(1, 1)
        + curveRecord(*d->ExtraCurve);
    EXPECT_EQ(bytes, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("veer.2de");
    ASSERT_TRUE(d->SaveToFile(path));
    // Saving sets the name here, whereas the first order document keeps its old one.
    EXPECT_EQ(d->FileName, "veer.2de");
    bool ok = false;
    const auto back = tsecdvobject::CreateFromFile(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back->Complete);
    EXPECT_EQ(back->X0, 0);
    EXPECT_EQ(back->Y0, 2);
    EXPECT_EQ(back->DY0, -1);
    EXPECT_EQ(back->Y0Text, "2");
    EXPECT_EQ(back->DY0Text, "-1");
    EXPECT_FALSE(back->Forward);
    EXPECT_EQ(text(back->ExtraFunction.get()), "sin(x)");
    ASSERT_TRUE(back->ExtraCurve);
    EXPECT_EQ(back->ExtraCurve->TMinText, "0");
    EXPECT_EQ(back->ToBytes(), bytes);

    // With both extras present, the cuts also fall inside their records.
    expectTruncationsFail<tsecdvobject>(bytes);
}

// --- systems ---------------------------------------------------------------------

TEST(SystemDocument, DefaultsAndRoundTrip)
{
    auto d = tlindvobject::Create();
    EXPECT_EQ(d->Axes->HorzName, "x");
    EXPECT_EQ(d->Axes->VertName, "y");
    EXPECT_EQ(d->Axes->ThirdName, "y");
    EXPECT_EQ(d->Axes->FourthName, "t");
    EXPECT_EQ(d->Axes->XMin, -2);
    EXPECT_EQ(d->Axes->YMax, 2);
    EXPECT_EQ(text(d->FormulaX.get()), "y");
    EXPECT_EQ(text(d->FormulaY.get()), "-x");
    EXPECT_EQ(d->TStart, 0); // start point (t, x, y) = (0, 1, 0)
    EXPECT_EQ(d->XStart, 1);
    EXPECT_EQ(d->YStart, 0);
    EXPECT_EQ(d->XStartText, "1");
    EXPECT_EQ(d->TTo, 7);
    EXPECT_EQ(d->Method, 2);

    d->FormulaY = tfunctie::CreateFromText("-x-0.1y");
    d->XStart = 0.5L;
    // The text 1/2 is stored beside the value 0.5, so the window can show again what was typed.
    d->XStartText = "1/2";
    d->TTo = 20;
    d->TToText = "20";
    d->Step = 0.01L;
    d->StepText = "0.01";
    const QByteArray bytes = d->ToBytes();
    // After the version come the axes, both formulas, the step, the direction flag and the method.
    // Then follow five numbers in the order TStart, XStart, YStart, TFrom, TTo, their texts in the
    // same order, and the step text.
    const QByteArray expected = le32(30) + record(*d->Axes) + record(*d->FormulaX) + record(*d->FormulaY)
        + ext(0.01L) + QByteArray(1, 1) + le32(2) + ext(0) + ext(0.5L) + ext(0) + ext(0) + ext(20)
        + shortString("0") + shortString("1/2") + shortString("0") + shortString("0") + shortString("20")
        + shortString("0.01");
    EXPECT_EQ(bytes, expected);

    bool ok = false;
    const auto back = tlindvobject::CreateFromBytes(bytes, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back->Complete);
    EXPECT_EQ(text(back->FormulaY.get()), "-x-0.1y");
    EXPECT_EQ(back->XStartText, "1/2");
    EXPECT_EQ(back->ToBytes(), bytes);
    expectTruncationsFail<tlindvobject>(bytes);
}

// --- two variables ---------------------------------------------------------------

TEST(TwoVariableDocument, Defaults)
{
    const auto d = txyobject::Create();
    EXPECT_EQ(d->XFrom, -2);
    EXPECT_EQ(d->ZTo, 8);
    EXPECT_EQ(d->Theta, 60);
    EXPECT_EQ(d->ThetaText, "60");
    EXPECT_EQ(d->XSteps, 10);
    EXPECT_EQ(d->YSteps, 20);
    EXPECT_EQ(d->LevelCount, 8);
    EXPECT_EQ(d->GridSize, 50);
    // No first level has been chosen, which shows as NoValue together with an empty text.
    EXPECT_EQ(d->FirstLevel, NoValue);
    EXPECT_EQ(d->FirstLevelText, "");
    EXPECT_TRUE(d->XConstant);
    EXPECT_FALSE(d->ShowAxes);
    EXPECT_TRUE(d->Filled);
    EXPECT_EQ(d->Axes->HorzName, "x");
    EXPECT_EQ(d->Axes->VertName, "z");
    EXPECT_EQ(d->Axes->ThirdName, "y");
    // x, a power holding 2, " + y", a power holding 2.
    const teditnode* root = d->Formula->Tree.get();
    ASSERT_EQ(root->Count(), 4);
    EXPECT_EQ(root->Child(0)->Text, "x");
    EXPECT_EQ(root->Child(1)->Kind, enPower);
    EXPECT_EQ(root->Child(1)->First()->Text, "2");
    EXPECT_EQ(root->Child(2)->Text, " + y");
    EXPECT_EQ(root->Child(3)->Kind, enPower);
    // Spaces are removed because the tree holds the plus sign with spaces around it.
    EXPECT_EQ(text(d->Formula.get()).remove(' '), "x^(2)+y^(2)");
}

TEST(TwoVariableDocument, ByteLayoutAndRoundTrip)
{
    auto d = txyobject::Create();
    d->Phi = 45;
    d->PhiText = "45";
    d->XSteps = 30;
    d->FirstLevel = 1;
    d->FirstLevelText = "1";
    d->ShowAxes = true;
    d->Formula = tfunctie::CreateFromText("sin(x*y)");
    d->Axes->HorzName = "p"; // not stored: the file holds no axes

    // The file opens with the version, eight numbers and their eight texts, x, y and z ranges
    // first, then Phi before Theta. The formula follows, then four counts, the first level and the
    // level step with their texts, and four flag bytes for XConstant, YConstant, ShowAxes and
    // Filled.
    QByteArray expected = le32(30);
    for (Extended v : {-2.0L, 2.0L, -2.0L, 2.0L, 0.0L, 8.0L, 45.0L, 60.0L})
        expected += ext(v);
    for (const char* t : {"-2", "2", "-2", "2", "0", "8", "45", "60"})
        expected += shortString(t);
    expected += record(*d->Formula) + le32(30) + le32(20) + le32(8) + le32(50) + ext(1) + ext(NoValue)
        + shortString("1") + shortString("") + QByteArray::fromHex("01" "01" "01" "01");
    const QByteArray bytes = d->ToBytes();
    EXPECT_EQ(bytes, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("zadel.xy");
    ASSERT_TRUE(d->SaveToFile(path));
    // Path keeps the whole path and FileName its last part; both are set by a successful save.
    EXPECT_EQ(d->Path, path);
    EXPECT_EQ(d->FileName, "zadel.xy");
    bool ok = false;
    const auto back = txyobject::CreateFromFile(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(back->Complete);
    EXPECT_EQ(back->Path, path);
    EXPECT_EQ(back->Phi, 45);
    EXPECT_EQ(back->PhiText, "45");
    EXPECT_EQ(back->XSteps, 30);
    EXPECT_TRUE(back->ShowAxes);
    EXPECT_EQ(text(back->Formula.get()), "sin(x*y)");
    // The changed name p is gone after reading, because the axes get their standard names again.
    EXPECT_EQ(back->Axes->HorzName, "x");
    EXPECT_EQ(back->Axes->VertName, "z");
    EXPECT_EQ(back->Axes->ThirdName, "y");
    EXPECT_EQ(back->ToBytes(), bytes);

    const auto copy = txyobject::CreateCopy(*back);
    EXPECT_EQ(copy->Path, path);
    EXPECT_TRUE(copy->Complete);
    EXPECT_NE(copy->Formula.get(), back->Formula.get());
    EXPECT_EQ(copy->ToBytes(), bytes);

    expectTruncationsFail<txyobject>(bytes);
}

TEST(TwoVariableDocument, CountsAreBroughtIntoTheirRange)
{
    auto d = txyobject::Create();
    const QByteArray good = d->ToBytes();
    // Finds the counts from the end of the file: four counts of 4 bytes, two numbers of 10, two
    // empty texts of 4 and four flags make 48 bytes. This holds only while both level texts are
    // empty, as they are in a new document.
    const int counts = good.size() - (4 * 4 + 2 * 10 + 2 * 4 + 4);
    // Puts four other counts in a good file, 16 bytes for 16, so nothing after them moves.
    auto withCounts = [&](qint32 xs, qint32 ys, qint32 levels, qint32 grid) {
        QByteArray b = good;
        b.replace(counts, 16, le32(xs) + le32(ys) + le32(levels) + le32(grid));
        return b;
    };
    // Both step counts are kept within 2 to 100, the levels within 2 to 200 and the grid within 2
    // to 50. For example -7, 1000, 201, 51 becomes 2, 100, 200, 50.
    struct Case {
        qint32 in[4];
        qint32 out[4];
    } cases[] = {
        {{10, 20, 8, 50}, {10, 20, 8, 50}},
        {{0, 1, 0, 1}, {2, 2, 2, 2}},
        {{-7, 1000, 201, 51}, {2, 100, 200, 50}},
        {{2147483647, -2147483647 - 1, 2, 2}, {100, 2, 2, 2}},
        // Each end: the last value kept and the first one brought back.
        {{2, 2, 2, 2}, {2, 2, 2, 2}},
        {{100, 100, 200, 50}, {100, 100, 200, 50}},
        {{1, 101, 1, 51}, {2, 100, 2, 50}},
        {{101, 1, 201, 1}, {100, 2, 200, 2}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const auto back = txyobject::CreateFromBytes(withCounts(c.in[0], c.in[1], c.in[2], c.in[3]), &ok);
        // A count outside its range is adjusted, not treated as damage, so reading still succeeds.
        ASSERT_TRUE(ok);
        EXPECT_EQ(back->XSteps, c.out[0]);
        EXPECT_EQ(back->YSteps, c.out[1]);
        EXPECT_EQ(back->LevelCount, c.out[2]);
        EXPECT_EQ(back->GridSize, c.out[3]);
    }
}

// The ".2de", ".sde" and ".xy" layouts written field by field with a value of its own in
// every field (the flags once as given and once inverted), so that any two fields read
// in each other's place fail.
TEST(TopicDocuments, EveryFieldIsReadFromItsOwnPlace)
{
    for (bool flip : {false, true}) {
        SCOPED_TRACE(flip ? "flags inverted" : "flags as given");
        auto axes = t_assen::Create();
        auto formula = tfunctie::CreateFromText("y'-x");
        auto extra = tfunctie::CreateFromText("cos(x)");
        auto formulaY = tfunctie::CreateFromText("x-y");
        // The two bytes are each other's opposite and swap in the second round, so a flag that is
        // ignored and left at its default fails in one of the rounds.
        const QByteArray flag(1, flip ? 1 : 0), other(1, flip ? 0 : 1);
        bool ok = false;

        // Method and BestXOrY are always 0 and 1 or the reverse, so swapping these neighbours is
        // noticed. The fractions are exact in binary, which allows comparison without a tolerance.
        const QByteArray second = le32(30) + record(*axes) + record(*formula) + ext(0.125L) + flag + le32(flip ? 0 : 1)
            + le32(flip ? 1 : 0) + ext(1.5L) + ext(-2.5L) + ext(3.25L) + shortString("3/2") + shortString("-5/2")
            + shortString("13/4") + shortString("1/8") + QByteArray(1, 1) + record(*extra) + QByteArray(1, 0);
        const auto s = tsecdvobject::CreateFromBytes(second, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(text(s->Formula.get()), "y'-x");
        EXPECT_EQ(s->Step, 0.125L);
        EXPECT_EQ(s->Forward, flip);
        EXPECT_EQ(s->Method, flip ? 0 : 1);
        EXPECT_EQ(s->BestXOrY, flip ? 1 : 0);
        EXPECT_EQ(std::vector<Extended>({s->X0, s->Y0, s->DY0}), std::vector<Extended>({1.5L, -2.5L, 3.25L}));
        EXPECT_EQ(QStringList({s->X0Text, s->Y0Text, s->DY0Text, s->StepText}),
            QStringList({"3/2", "-5/2", "13/4", "1/8"}));
        EXPECT_EQ(text(s->ExtraFunction.get()), "cos(x)");
        EXPECT_FALSE(s->ExtraCurve);

        // The texts are words rather than numbers, so they can come back right only if they are
        // stored as plain text and not derived from the values.
        const QByteArray system = le32(30) + record(*axes) + record(*formula) + record(*formulaY) + ext(0.03125L)
            + flag + le32(flip ? 0 : 1) + ext(1) + ext(2) + ext(3) + ext(-4) + ext(9) + shortString("een")
            + shortString("twee") + shortString("drie") + shortString("-vier") + shortString("negen")
            + shortString("1/32");
        const auto l = tlindvobject::CreateFromBytes(system, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(text(l->FormulaX.get()), "y'-x");
        EXPECT_EQ(text(l->FormulaY.get()), "x-y");
        EXPECT_EQ(l->Step, 0.03125L);
        EXPECT_EQ(l->Forward, flip);
        EXPECT_EQ(l->Method, flip ? 0 : 1);
        EXPECT_EQ(std::vector<Extended>({l->TStart, l->XStart, l->YStart, l->TFrom, l->TTo}),
            std::vector<Extended>({1, 2, 3, -4, 9}));
        EXPECT_EQ(QStringList({l->TStartText, l->XStartText, l->YStartText, l->TFromText, l->TToText, l->StepText}),
            QStringList({"een", "twee", "drie", "-vier", "negen", "1/32"}));

        QByteArray xy = le32(30);
        for (Extended v : {-1, 2, -3, 4, -5, 6, 30, 45})
            xy += ext(v);
        for (const char* t : {"-1", "2", "-3", "4", "-5", "6", "30", "45"})
            xy += shortString(t);
        auto z = tfunctie::CreateFromText("x*y");
        // The counts 11 to 14 lie inside all the allowed ranges, so reading does not adjust them
        // and each keeps its own value.
        xy += record(*z) + le32(11) + le32(12) + le32(13) + le32(14) + ext(0.5L) + ext(0.75L) + shortString("1/2")
            + shortString("3/4") + other + flag + other + flag;
        const auto x = txyobject::CreateFromBytes(xy, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(std::vector<Extended>({x->XFrom, x->XTo, x->YFrom, x->YTo, x->ZFrom, x->ZTo, x->Phi, x->Theta}),
            std::vector<Extended>({-1, 2, -3, 4, -5, 6, 30, 45}));
        EXPECT_EQ(QStringList({x->XFromText, x->XToText, x->YFromText, x->YToText, x->ZFromText, x->ZToText,
                      x->PhiText, x->ThetaText}),
            QStringList({"-1", "2", "-3", "4", "-5", "6", "30", "45"}));
        EXPECT_EQ(text(x->Formula.get()), "x*y");
        EXPECT_EQ(QList<qint32>({x->XSteps, x->YSteps, x->LevelCount, x->GridSize}), QList<qint32>({11, 12, 13, 14}));
        EXPECT_EQ(x->FirstLevel, 0.5L);
        EXPECT_EQ(x->LevelStep, 0.75L);
        EXPECT_EQ(x->FirstLevelText, "1/2");
        EXPECT_EQ(x->LevelStepText, "3/4");
        EXPECT_EQ(QList<bool>({x->XConstant, x->YConstant, x->ShowAxes, x->Filled}),
            QList<bool>({!flip, flip, !flip, flip}));
    }
}

// --- shared behaviour ------------------------------------------------------------

TEST(TopicDocuments, DamagedFilesGiveDefaultsAndKeepTheOpenDocument)
{
    auto dv = tdvobject::Create();
    // With both extras filled, the truncations also cut through the function and curve records.
    dv->ExtraFunction = tfunctie::CreateFromText("t");
    dv->ExtraCurve = circle();
    expectTruncationsFail<tdvobject>(dv->ToBytes());

    // A method outside the three is not taken from the file.
    auto sec = tsecdvobject::Create();
    QByteArray bytes = sec->ToBytes();
    // The method follows the version (4 bytes), both records, the step (10 bytes) and the
    // direction flag (1 byte), hence the 11.
    const int method = 4 + record(*sec->Axes).size() + record(*sec->Formula).size() + 11;
    bytes.replace(method, 4, le32(9));
    bool ok = false;
    // The default 2 stands in for the 9, and the file still counts as good.
    EXPECT_EQ(tsecdvobject::CreateFromBytes(bytes, &ok)->Method, 2);
    EXPECT_TRUE(ok);

    // Reading a damaged body into an open document leaves it as it was.
    auto open = tlindvobject::Create();
    // Differs from the default 1, so a document reset to defaults would be noticed.
    open->XStart = 3;
    open->FileName = "open.sde";
    const QByteArray before = open->ToBytes();
    // With just the last byte missing, nearly all fields can be read before the error comes. The
    // document must therefore not take over any of them until the whole body has been read.
    TStreamReader damaged(before.left(before.size() - 1));
    EXPECT_THROW(open->LoadFromStream(damaged), StreamError);
    EXPECT_EQ(open->ToBytes(), before);
    EXPECT_EQ(open->FileName, "open.sde");
    EXPECT_FALSE(open->Complete);

    // A file that is not there.
    QTemporaryDir dir;
    // Set back to true, so that the missing file itself has to clear it.
    ok = true;
    const auto missing = txyobject::CreateFromFile(dir.filePath("weg.xy"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(missing->Complete);
    EXPECT_EQ(missing->Path, "");
}

TEST(TopicDocuments, FailedSaveIsReportedAndKeepsTheName)
{
    QTemporaryDir dir;
    // The directories in between do not exist, so the file cannot be created.
    const QString nowhere = dir.filePath("geen/map/x");
    auto xy = txyobject::Create();
    EXPECT_FALSE(xy->SaveToFile(nowhere + ".xy"));
    // A failed save must not leave a path behind, or the document would seem to belong to a file
    // that was never written.
    EXPECT_EQ(xy->Path, "");
    auto sec = tsecdvobject::Create();
    EXPECT_FALSE(sec->SaveToFile(nowhere + ".2de"));
    EXPECT_EQ(sec->FileName, "");
    EXPECT_FALSE(tlindvobject::Create()->SaveToFile(nowhere + ".sde"));
    EXPECT_FALSE(tdvobject::Create()->SaveToFile(nowhere + ".dvg"));
}

TEST(TopicDocuments, ReadFromAWebAddress)
{
    TDocumentServer server;
    auto dv = tdvobject::Create();
    dv->Formula = tfunctie::CreateFromText("y*(1-y)");
    server.put("/logistisch.dvg", dv->ToBytes());
    // Cut after 40 bytes, so the transfer succeeds but the contents are damaged.
    server.put("/kapot.dvg", dv->ToBytes().left(40));
    auto xy = txyobject::Create();
    // Differs from the default 8, which tells a document that was read from a fallback.
    xy->LevelCount = 12;
    server.put("/niveau.xy", xy->ToBytes());

    bool ok = false;
    const auto read = tdvobject::CreateFromURL(server.url("/logistisch.dvg"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(read->Complete);
    // A document from the web gets no file name, since it does not belong to a local file.
    EXPECT_EQ(read->FileName, "");
    EXPECT_EQ(text(read->Formula.get()), "y*(1-y)");
    const auto damaged = tdvobject::CreateFromURL(server.url("/kapot.dvg"), &ok);
    EXPECT_FALSE(ok);
    // On failure the first order document falls back to the default with ty, not to the empty
    // formula of Create.
    EXPECT_EQ(text(damaged->Formula.get()), "ty");
    const auto levels = txyobject::CreateFromURL(server.url("/niveau.xy"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(levels->LevelCount, 12);
    EXPECT_EQ(levels->Path, "");
}

TEST(TopicDocuments, UnreachableAddressGivesDefaults)
{
    // The test relies on nothing answering at this local port, so the connection fails without an
    // outside network.
    const QString url = "http://127.0.0.1:9/document";
    bool ok = true;
    const auto dv = tdvobject::CreateFromURL(url, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dv->Complete); // the complete default with the formula ty
    EXPECT_EQ(text(dv->Formula.get()), "ty");
    // The other kinds fall back to their ordinary new document, which is not marked complete,
    // unlike the first order one.
    EXPECT_FALSE(tsecdvobject::CreateFromURL(url)->Complete);
    EXPECT_EQ(text(tlindvobject::CreateFromURL(url)->FormulaX.get()), "y");
    EXPECT_EQ(txyobject::CreateFromURL(url)->GridSize, 50);
}

} // namespace

#include "formula/functie.h"
#include "formula/interpreter.h"
#include "plotting/zoeklijst.h"

namespace {

// The built-in formulas of new documents are compiled, so their windows can draw them at once.
TEST(BuiltInFormulas, AreCompiledWithTheirAxesNames)
{
    // Starts as false, so the evaluation itself has to report that the result is defined.
    bool defined = false;
    // The evaluator takes the second letter, y, from this global, while t is passed as an
    // argument: 2 times 3 gives 6.
    ThirdVariableValue = 3;
    const auto dv = tdvobject::CreateDefault();
    EXPECT_NEAR(static_cast<double>(EvaluateFunction(*dv->Formula, defined, 2)), 6.0, 1e-12); // t·y
    EXPECT_TRUE(defined);

    // Here y' is read from the fourth variable and x is the argument, so 2 times 5 gives 10.
    FourthVariableValue = 5;
    const auto sec = tsecdvobject::Create();
    EXPECT_NEAR(static_cast<double>(EvaluateFunction(*sec->Formula, defined, 2)), 10.0, 1e-12); // y'·x
    EXPECT_TRUE(defined);

    const auto exercises = tzoeklijst::CreateDefault(nullptr);
    // Stops the test on a wrong number, so the loops below cannot pass merely because the list is
    // empty.
    ASSERT_EQ(exercises->aantalfuncties(), 19);
    for (int c = 0; c < exercises->Count(); ++c)
        for (const auto& e : exercises->Exercises(c))
            EXPECT_TRUE(e->Formula->Compiled.HasCode()) << exercises->Name(c).toStdString();
    // Puts the shared values back to 0, so that later tests do not calculate with the 3 and 5 set
    // here.
    ThirdVariableValue = FourthVariableValue = 0;
}

} // namespace
