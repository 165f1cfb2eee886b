/*
 * Builds lesson files in memory, loads them and checks the question tree, the refusal of newer or
 * damaged files, and the marking of answers. The bytes come from the lesson builder, which writes
 * the same layout the reader expects, so a test can bend one field and watch the result. Loading
 * through a document kind ends in the global assignment, which is released between loads. The
 * decimal separator is global as well and is put back to a point by the tests that change it.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/globals.h"
#include "lessonbuilder.h"
#include "shell/assignment.h"
#include "shell/lesson.h"
#include "shell/registry.h"
#include "tests/plotting/documentserver.h"

namespace {

// The root is not part of Questions, so its name does not appear in this list.
QStringList Names(const tles& les)
{
    QStringList out;
    for (const tquestion* q : les.Questions)
        out << q->Name;
    return out;
}

TEST(Lesson, ReadsTheQuestionTreeWithTitlesPagesAndLabels)
{
    // The sample is changed only in the fields under test: the root loses its title, B gets an
    // empty extra list and a new question C gets none.
    TQuestionSpec root = SampleLesson();
    root.title = QString();
    root.children[1].extraCount = 1; // m = 1: an empty list
    TQuestionSpec extra;
    extra.name = QStringLiteral("C");
    extra.extraCount = 0; // m = 0: none
    root.children.push_back(extra);
    tles les;
    TDialogScript dialogs;
    ASSERT_EQ(les.LoadFromBytes(LessonBytes(root)), tles::TLoadResult::Ok);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(LoadedFileVersion, 11);
    EXPECT_EQ(Names(les), QStringList({"A", "Vraag 1b", "B", "C"})) << "depth first, children in file order";
    EXPECT_EQ(les.Root->Name, "Startvraag");
    EXPECT_EQ(les.Root->Title, "Les breuken") << "an empty root title takes the stored name first";
    const tquestion& a = *les.Questions[0];
    EXPECT_EQ(a.Title, "Vraag 1");
    EXPECT_EQ(les.Questions[1]->Title, "Vraag 1b") << "an empty title shows the name";
    EXPECT_EQ(les.Questions[1]->ExtraLabels, QStringList{"breuk"}) << "m = 2 holds one text";
    EXPECT_EQ(les.Questions[2]->ExtraLabels, QStringList()) << "m = 1: an empty list";
    EXPECT_FALSE(les.Questions[3]->ExtraLabels.has_value()) << "m = 0: none";
    EXPECT_EQ(a.PageColour, 0x00C0FFFF);
    EXPECT_TRUE(a.Checkable);
    // The working page starts out equal to the loaded one.
    EXPECT_EQ(a.WorkingRvf.Bytes, a.LoadedRvf.Bytes);
    EXPECT_TRUE(IsRichFormBytes(a.LoadedRvf.Bytes));
    for (const tquestion* q : les.Questions)
        EXPECT_TRUE(q->FirstShow);
}

TEST(Lesson, VersionsAboveElevenAreRefusedAndTenLacksTheLastByte)
{
    const TQuestionSpec root = SampleLesson();
    struct TCase {
        qint32 written, read;
        tles::TLoadResult result;
        int questions;
    } cases[] = {
        {11, 11, tles::TLoadResult::Ok, 3},
        {10, 10, tles::TLoadResult::Ok, 3},
        {10, 11, tles::TLoadResult::Damaged, 0}, // a version 11 file must hold the byte
        {12, 12, tles::TLoadResult::NewerVersion, 0},
    };
    for (const TCase& c : cases) {
        QByteArray bytes = LessonBytes(root, c.written);
        // The version is the first number in the file and its low byte comes first, so replacing
        // one byte changes it. Writing as 10 and patching to 11 gives a file that claims version
        // 11 but ends one byte early.
        bytes[0] = char(c.read);
        TDialogScript dialogs;
        tles les;
        EXPECT_EQ(les.LoadFromBytes(bytes), c.result) << c.written << " " << c.read;
        EXPECT_EQ(int(les.Questions.size()), c.questions);
        if (c.result == tles::TLoadResult::NewerVersion) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, "Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");
            EXPECT_EQ(dialogs.last().title, "Waarschuwing");
        }
    }
}

TEST(Lesson, TheWarningShowsItsTwoLines)
{
    QString shown;
    // The answerer looks inside the real dialog for its message label, since the request's own
    // text would not show how the line break is displayed.
    const TDialogAnswerer previous = SetDialogAnswerer([&](const TDialogRequest& request) {
        if (auto* label = request.dialog ? request.dialog->findChild<QLabel*>("message") : nullptr)
            shown = label->text();
        return TDialogReply{mrOk, {}, {}};
    });
    tles les;
    les.LoadFromBytes(LessonBytes(SampleLesson(), 12));
    // The answerer refers to a local variable, so the previous one must be back before this test
    // ends.
    SetDialogAnswerer(previous);
    // The message text separates its lines with a carriage return, and the label must hold a line
    // feed instead.
    EXPECT_EQ(shown, "Dit bestand is aangemaakt met latere versie van Plotmira\nKan bestand niet laden.");
}

TEST(Lesson, DamagedLessonsGiveNoQuestionsAndAWarning)
{
    const QByteArray good = LessonBytes(SampleLesson());
    // Cuts the file at each length from 0 to 64 and then in steps of 13 (77, 90 and so on). The
    // full length is excluded by the loop condition, as that file would load.
    for (qsizetype n = 0; n < good.size(); n += (n < 64 ? 1 : 13)) {
        TDialogScript dialogs;
        tles les;
        ASSERT_NE(les.LoadFromBytes(good.left(n)), tles::TLoadResult::Ok) << n;
        ASSERT_TRUE(les.Questions.empty());
        ASSERT_EQ(dialogs.messages(), QStringList{"Dit bestand is beschadigd\rKan bestand niet laden."}) << n;
    }
    // Counts that cannot be true, and questions nested beyond the limit.
    auto withChildCount = [](qint32 count) {
        QByteArray out;
        TStreamWriter w(&out);
        w.writeInt32(11);
        TQuestionSpec q;
        q.name = "x";
        QByteArray record;
        TStreamWriter rw(&record);
        WriteQuestion(rw, q);
        // A question without children ends in two 32-bit numbers, the child count and a zero.
        // Dropping those 8 bytes lets the test write a count of its own.
        record.chop(8);
        w.writeBytes(record);
        w.writeInt32(count);
        w.writeInt32(0);
        return out;
    };
    TQuestionSpec deep;
    TQuestionSpec* level = &deep;
    // Adds MaxLessonDepth + 2 levels below the root; with a limit of 3 that would be 5. The
    // pointer stays valid because each vector gets just one element and is not touched again.
    for (int i = 0; i <= MaxLessonDepth + 1; ++i) {
        level->children.push_back(TQuestionSpec());
        level = &level->children.back();
    }
    const QByteArray cases[] = {withChildCount(0x7FFFFFFF), withChildCount(-1), LessonBytes(deep)};
    for (const QByteArray& bytes : cases) {
        TDialogScript dialogs;
        tles les;
        EXPECT_EQ(les.LoadFromBytes(bytes), tles::TLoadResult::Damaged);
        EXPECT_TRUE(les.Questions.empty());
    }
}

TEST(Lesson, LoadedFromAFileAndFromAWebAddress)
{
    InstallAssignment();
    const QByteArray bytes = LessonBytes(SampleLesson());
    QTemporaryDir dir;
    const QString path = dir.filePath("breuken.les");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out the buffered bytes before the loader reads the file.
    file.close();

    const TDocumentKind* kind = FindDocumentKind(".les");
    ASSERT_TRUE(kind);
    // Released before each load, so the lesson checked afterwards cannot be a leftover from an
    // earlier one.
    ReleaseAssignment();
    kind->load(path, false);
    ASSERT_TRUE(CurrentAssignment && CurrentAssignment->Lesson);
    EXPECT_EQ(Names(*CurrentAssignment->Lesson), QStringList({"A", "Vraag 1b", "B"}));
    EXPECT_TRUE(CurrentAssignment->EditorShown) << "a lesson file opens the window by itself";

    TDocumentServer server;
    server.put("/les/breuken.les", bytes);
    ReleaseAssignment();
    kind->load(server.url("/les/breuken.les"), true);
    ASSERT_TRUE(CurrentAssignment && CurrentAssignment->Lesson);
    EXPECT_EQ(Names(*CurrentAssignment->Lesson), QStringList({"A", "Vraag 1b", "B"}));
    EXPECT_FALSE(CurrentAssignment->EditorShown) << "a lesson from the web opens from its button";

    // A failed download: an empty lesson, no message.
    TDialogScript dialogs;
    ReleaseAssignment();
    // Nothing was put on the server under this path.
    kind->load(server.url("/les/bestaatniet.les"), true);
    ASSERT_TRUE(CurrentAssignment && CurrentAssignment->Lesson);
    EXPECT_TRUE(CurrentAssignment->Lesson->Questions.empty());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Texts: a first and a second, and a third replaces the second.
    server.put("/t1.rtf", "{\\rtf1 een}");
    server.put("/t2.rvf", Page("twee"));
    ReleaseAssignment();
    FindDocumentKind(".rtf")->load(server.url("/t1.rtf"), true);
    FindDocumentKind(".rvf")->load(server.url("/t2.rvf"), true);
    // The same page is loaded again as the third text; two texts remain and the first one is
    // untouched.
    FindDocumentKind(".rvf")->load(server.url("/t2.rvf"), true);
    ASSERT_TRUE(CurrentAssignment->FirstText && CurrentAssignment->SecondText);
    EXPECT_EQ(CurrentAssignment->FirstText->Bytes, "{\\rtf1 een}");
    EXPECT_FALSE(FirstTextIsRvf);
    EXPECT_TRUE(SecondTextIsRvf);
    EXPECT_TRUE(CurrentAssignment->EditorShown);
    ReleaseAssignment();
}

TEST(Lesson, AnswerNumbersAreReadOnEitherSeparator)
{
    struct TCase {
        const char* text;
        bool ok;
        Extended value;
    } cases[] = {
        {"3,5", true, 3.5L}, {"3.5", true, 3.5L}, {"7-", true, -7}, {"1 000", true, 1000}, {"2,", true, 2},
        {"2.", true, 2}, {"abc", false, NoValue}, {"", false, NoValue}, {"1/2", false, NoValue}, {" 0,50 ", true, 0.5L},
    };
    // Both separators must be accepted whatever the program's own setting is, so the whole table
    // runs once under each.
    for (QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        SetDecimalSeparator(separator);
        for (const TCase& c : cases) {
            // Starts at 0, so a refused text must really have set NoValue to pass the check below.
            Extended v = 0;
            EXPECT_EQ(ParseAnswerNumber(c.text, v), c.ok) << c.text << " " << separator.toLatin1();
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    SetDecimalSeparator(QLatin1Char('.'));
}

TEST(Lesson, CheckingEachKindOfAnswerField)
{
    SetDecimalSeparator(QLatin1Char(','));
    QLineEdit edit;
    TMyComboBox combo;
    combo.addItems({"a", "b", "c"});
    QLabel label;
    struct TCase {
        const char* what;
        QString accepted;
        int mode;
        QString typed;
        bool right, answered;
    } cases[] = {
        {"mode 0 is exact", "Een half", 0, "een half", false, true},
        {"mode 0 trims the ends", "x", 0, "  x\t", true, true},
        {"mode 1 ignores blanks", "een half", 1, "eenhalf", true, true},
        {"mode 2 ignores letter case", "Een Half", 2, "EEN half", true, true},
        {"mode 3 ignores both", "een half\nde helft", 3, " DE  HELFT", true, true},
        {"mode 3 still wants the letters", "een half", 3, "eenhal", false, true},
        {"mode 4 compares numbers", "0.5\n1/2", 4, "0,50", true, true},
        {"mode 4 reads no fractions", "0.5\n1/2", 4, "1/2", false, true},
        {"mode 4: an empty answer is wrong but answered", "0.5", 4, "", false, true},
        {"an empty text is not answered", "x", 0, "  ", false, false},
        {"a hint that is no number is mode 0", "A", AnswerMode("drie"), "a", false, true},
    };
    for (const TCase& c : cases) {
        tquestion q;
        auto a = std::make_unique<tantwoord>();
        a->Kind = TAnswerKind::Edit;
        a->Mode = c.mode;
        // Accepted answers are prepared with the mode they are checked with, so both sides get the
        // same treatment. The mode 3 case accepts either line: \" DE  HELFT\" matches \"de helft\"
        // once blanks and letter case are ignored.
        a->Accepted = PrepareAcceptedAnswers(c.accepted, c.mode);
        // The answer points at a control owned by this test, which is declared earlier and so
        // outlives the question.
        a->Control = &edit;
        q.Answers.push_back(std::move(a));
        edit.setText(c.typed);
        CheckQuestionAnswers(q);
        EXPECT_EQ(q.Answers[0]->Right, c.right) << c.what;
        EXPECT_EQ(q.AllAnswered, c.answered) << c.what;
        // Each question has one answer, so it counts as right or wrong even when it was left
        // empty: an unanswered field adds to the wrong count.
        EXPECT_EQ(q.RightCount + q.WrongCount, 1) << c.what;
    }

    tquestion q;
    auto comboAnswer = std::make_unique<tantwoord>();
    comboAnswer->Kind = TAnswerKind::Combo;
    // The expected choice is an index from zero, so 2 stands for \"c\" and matches the
    // setCurrentIndex(2) below.
    comboAnswer->Expected = 2;
    comboAnswer->Control = &combo;
    auto labelAnswer = std::make_unique<tantwoord>();
    labelAnswer->Kind = TAnswerKind::Label;
    labelAnswer->CorrectText = "teller";
    labelAnswer->Control = &label;
    q.Answers.push_back(std::move(comboAnswer));
    q.Answers.push_back(std::move(labelAnswer));
    combo.setCurrentIndex(-1);
    CheckQuestionAnswers(q);
    EXPECT_FALSE(q.AllAnswered) << "nothing chosen, nothing placed";
    EXPECT_EQ(q.WrongCount, 2);
    // The first check left two wrong answers; the counters go back to zero so the second check is
    // judged by itself.
    q.RightCount = q.WrongCount = 0;
    combo.setCurrentIndex(2);
    label.setText("teller");
    CheckQuestionAnswers(q);
    EXPECT_TRUE(q.AllAnswered);
    EXPECT_EQ(q.RightCount, 2);
    // Checking also records the text that was in the label at that moment.
    EXPECT_EQ(q.Answers[1]->CurrentText, "teller");
    SetDecimalSeparator(QLatin1Char('.'));

    // Blanks around the mode number do not matter, and an empty hint means mode 0.
    EXPECT_EQ(AnswerMode(" 5 "), 5);
    EXPECT_EQ(AnswerMode(""), 0);
    // Mode 1 takes the blanks out of the accepted texts too, the carriage return does not stay
    // behind, and the closing line break adds no empty answer.
    EXPECT_EQ(PrepareAcceptedAnswers("a b\r\nc d\n", 1), QStringList({"ab", "cd"}));
    EXPECT_EQ(PrepareAcceptedAnswers("", 0), QStringList());
}

} // namespace
