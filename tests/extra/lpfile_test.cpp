/*
 * Checks how a linear programming model is written to bytes and read back, from memory, from disk,
 * through the start argument and over HTTP. A file is a 14-byte magic, the objective, the counted
 * lists of constraints and explanation, and a final byte for minimum or maximum. Content that is
 * refused gives a null document and one message, and the loaders then leave the global
 * CurrentLpModel alone. That global outlives a test, so the tests that set it reset it at their
 * end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "extra/lpfile.h"
#include "formula/dialogs.h"
#include "plotting/loadmessages.h"
#include "shell/registry.h"
#include "tests/support/httpserver.h"

namespace {

// The smallest file: 14 bytes of magic, three empty 4-byte fields (objective, constraints,
// explanation) and the choice byte, 27 bytes in all. Other tests cut and patch it at these
// offsets.
const QByteArray EmptyFile = QByteArray::fromHex("0A000000094C5020666F72205158000000000000000000000000") + '\x01';

// Each entry is awkward on purpose: a constraint with a trailing comment, an empty line between
// two others, an accented letter, and a line break inside one explanation entry, which must come
// back as two entries and not three.
std::unique_ptr<t_lp> sample(bool minimise)
{
    auto d = t_lp::Create();
    d->Minimise = minimise;
    d->Objective = QStringLiteral("Winst = 3x + 2y");
    d->Constraints = {QStringLiteral("x + y <= 4 //tijd"), QString(), QStringLiteral("x <= 3 {prijs \u00e9\u00e9n}")};
    d->Explanation = {QStringLiteral("Een bakker\r\nbakt brood."), QStringLiteral("Hoeveel?")};
    return d;
}

// Returns void because ASSERT_TRUE can only leave a void function; a failure ends this helper but
// not the test that called it. The file is closed on return, so the caller can read it at once.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(LpFile, WrittenForm)
{
    EXPECT_EQ(t_lp::Create()->ToBytes(), EmptyFile);

    auto d = t_lp::Create();
    d->Objective = QString(300, 'x');
    const QByteArray bytes = d->ToBytes();
    // The 300 characters are cut to 255. The field length counts the length byte too: 1 + 255 =
    // 256, stored low byte first as 00 01 00 00, and then the length byte FF.
    EXPECT_EQ(bytes.mid(14, 5), QByteArray::fromHex("00010000FF"));
    EXPECT_EQ(bytes.size(), 14 + 5 + 255 + 8 + 1);
    TDialogScript dialogs;
    EXPECT_EQ(t_lp::CreateFromBytes(bytes)->Objective, QString(255, 'x'));
}

TEST(LpFile, RoundTripIsByteExact)
{
    TDialogScript dialogs;
    for (bool minimise : {true, false}) {
        const auto d = sample(minimise);
        const QByteArray bytes = d->ToBytes();
        // Comparing the fields finds what reading loses; writing the result again also proves that
        // the bytes themselves do not change.
        const auto back = t_lp::CreateFromBytes(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Minimise, minimise);
        EXPECT_EQ(back->Objective, d->Objective);
        EXPECT_EQ(back->Constraints, d->Constraints);
        EXPECT_EQ(back->Explanation, d->Explanation);
        EXPECT_EQ(back->ToBytes(), bytes);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Files of the older form end after the explanation list: Maximum, as does any other
// value of the choice byte.
// The diet problem saved and read back keeps its whole explanation.
TEST(LpFile, DefaultModelSurvivesSaving)
{
    TDialogScript dialogs;
    const auto d = t_lp::CreateDefault();
    EXPECT_TRUE(d->Minimise);
    const auto back = t_lp::CreateFromBytes(d->ToBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Objective, "Totale kosten = 0,70 rijst+0,50 soja");
    EXPECT_EQ(back->Constraints, d->Constraints);
    // Joined before comparing, so that it makes no difference whether a line break lies inside an
    // entry or between two entries.
    const QString text = back->Explanation.join(QStringLiteral("\r\n"));
    EXPECT_TRUE(text.startsWith("De regering van een arm land"));
    EXPECT_TRUE(text.contains("vitamine B2.\r\nMen beschikt over de volgende gegevens:\r\nEen kop rijst"));
    EXPECT_TRUE(text.endsWith("0,9 vitamine B2 per dag bedraagt.\r\nGeef een advies aan de regering van dit land over "
                              "de gewenste samenstelling van het menu."));
    EXPECT_TRUE(back->Minimise);
}

TEST(LpFile, MissingOrOtherChoiceReadsAsMaximum)
{
    TDialogScript dialogs;
    const QByteArray older = EmptyFile.left(26);
    ASSERT_EQ(older.size(), 26);
    // The last case is a filled model saved as Minimum: without its choice byte it still reads as
    // Maximum.
    for (const QByteArray& bytes : {older, older + '\x00', older + '\x02', sample(true)->ToBytes().chopped(1)}) {
        const auto d = t_lp::CreateFromBytes(bytes);
        ASSERT_TRUE(d);
        EXPECT_FALSE(d->Minimise);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Reading is all or nothing: a file cut anywhere before its choice byte is damaged,
// one that does not start with the magic is not an LP file.
TEST(LpFile, DamagedOrForeignFilesGiveNoDocument)
{
    const QByteArray whole = sample(true)->ToBytes();
    // The loop ends before size - 1 because a file that lacks only the choice byte is valid. Up to
    // 13 bytes the magic is incomplete and the file counts as foreign; from 14 on it counts as
    // damaged. The script is new in each round, so exactly one message per length can be checked.
    for (qsizetype length = 0; length < whole.size() - 1; ++length) {
        TDialogScript dialogs;
        EXPECT_EQ(t_lp::CreateFromBytes(whole.left(length)), nullptr) << length;
        ASSERT_EQ(dialogs.shown().size(), 1) << length;
        EXPECT_EQ(dialogs.last().text, length < 14 ? "Dit is geen LP bestand" : "Dit bestand is beschadigd\rKan bestand niet laden.")
            << length;
        EXPECT_EQ(dialogs.last().type, mtWarning);
    }
    QByteArray other = whole;
    other[9] = 'x';
    QByteArray hugeCount = EmptyFile;
    // Bytes 18 to 21 of the empty file are the constraint count, here set to 2147483647 with
    // almost no data behind it.
    hugeCount.replace(18, 4, QByteArray::fromHex("FFFFFF7F"));
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {other, "Dit is geen LP bestand"},
        {QByteArray::fromHex("00000000") + whole.mid(14), "Dit is geen LP bestand"},
        {QByteArray::fromHex("FFFFFF7F") + whole.mid(4), "Dit is geen LP bestand"},
        {hugeCount, "Dit bestand is beschadigd\rKan bestand niet laden."},
    };
    for (const auto& c : cases) {
        TDialogScript dialogs;
        EXPECT_EQ(t_lp::CreateFromBytes(c.bytes), nullptr);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
}

// Counts and lengths are checked against what they can be: bytes 20..39 inverted turn the
// constraint count 3 into -4, which is damage, and the current model stays.
TEST(LpFile, InvertedCountIsDamageAndTheModelStays)
{
    QTemporaryDir dir;
    auto d = t_lp::Create();
    d->Objective = QStringLiteral("x+y");
    d->Constraints = {QStringLiteral("x <= 4"), QStringLiteral("y <= 3"), QStringLiteral("x + y >= 1")};
    d->Explanation = {QStringLiteral("Een som.")};
    QByteArray bytes = d->ToBytes();
    // Pins the offset the inversion relies on: 14 bytes of magic, a 4-byte length, 1 length byte
    // and the 3 characters of "x+y" put the count at 22. The objective's lengths lie before byte
    // 20, so it is the count that fails.
    ASSERT_EQ(bytes.mid(22, 4), QByteArray::fromHex("03000000"));
    for (int i = 20; i < 40; ++i)
        bytes[i] = char(~bytes[i]);
    const QString path = dir.filePath(QStringLiteral("kapot.lp"));
    writeFile(path, bytes);
    CurrentLpModel = sample(false);
    const QByteArray before = CurrentLpModel->ToBytes();
    TDialogScript dialogs;
    LoadLpStartDocument(path, false);
    EXPECT_EQ(dialogs.messages(), QStringList{"Dit bestand is beschadigd\rKan bestand niet laden."});
    ASSERT_TRUE(CurrentLpModel);
    EXPECT_EQ(CurrentLpModel->ToBytes(), before);
    CurrentLpModel.reset();
}

TEST(LpFile, FilesAndTheStartArgument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bakker.lp"));
    auto d = sample(true);
    ASSERT_TRUE(d->SaveToFile(path));
    EXPECT_EQ(d->Path, path);
    EXPECT_EQ(d->Name, "bakker.lp");
    // The folder does not exist, so saving fails, and the document keeps the path of its last good
    // save.
    EXPECT_FALSE(d->SaveToFile(dir.filePath(QStringLiteral("geen/map/x.lp"))));
    EXPECT_EQ(d->Path, path);

    const auto back = t_lp::CreateFromFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Path, path);
    EXPECT_EQ(back->Name, "bakker.lp");
    EXPECT_EQ(back->ToBytes(), d->ToBytes());

    const TDocumentKind* kind = FindDocumentKind(QStringLiteral(".LP"));
    ASSERT_TRUE(kind);
    EXPECT_TRUE(kind->acceptsUrl);
    EXPECT_FALSE(kind->loadsMissing);
    // Cleared first, so that the model found afterwards can only come from the load.
    CurrentLpModel.reset();
    kind->load(path, false);
    ASSERT_TRUE(CurrentLpModel);
    EXPECT_EQ(CurrentLpModel->Objective, d->Objective);

    // A file that cannot be read leaves the current model, with one message.
    const QString damaged = dir.filePath(QStringLiteral("kapot.lp"));
    // Twenty bytes end inside the objective, just after its first character.
    writeFile(damaged, d->ToBytes().left(20));
    const QString missing = dir.filePath(QStringLiteral("weg.lp"));
    for (const QString& name : {damaged, missing}) {
        TDialogScript dialogs;
        kind->load(name, false);
        ASSERT_TRUE(CurrentLpModel);
        EXPECT_EQ(CurrentLpModel->Path, path);
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    {
        TDialogScript dialogs;
        EXPECT_EQ(t_lp::CreateFromFile(missing), nullptr);
        EXPECT_EQ(dialogs.messages(), QStringList{"Het bestand " + missing + " kan niet worden gelezen."});
    }
    CurrentLpModel.reset();
}

TEST(LpFile, FromTheWeb)
{
    const QByteArray body = sample(true)->ToBytes();
    // The handler holds body by reference, so body is declared before the server and outlives it.
    // The second answer succeeds as a download but is no model, which separates refused content
    // from the failed download of the 404.
    THttpTestServer server([&](QTcpSocket* s, const QByteArray& path) {
        if (path == "/model.lp")
            THttpTestServer::send(s, "200 OK", "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
        else if (path == "/kapot.lp")
            THttpTestServer::send(s, "200 OK", "", "geen model");
        else
            THttpTestServer::send(s, "404 Not Found", "", "weg");
    });
    TDialogScript dialogs;
    const auto d = t_lp::CreateFromUrl(server.url("/model.lp"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Path, server.url("/model.lp"));
    EXPECT_TRUE(d->Name.isEmpty());
    EXPECT_TRUE(d->Minimise);
    EXPECT_EQ(d->Constraints, sample(true)->Constraints);

    // A failed download: an empty document with empty lists, no message.
    const auto failed = t_lp::CreateFromUrl(server.url("/weg.lp"));
    // Unlike refused content, which gives null, a failed download gives a usable document, set to
    // Maximum and without a path.
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->Minimise);
    EXPECT_TRUE(failed->Objective.isEmpty() && failed->Constraints.isEmpty() && failed->Explanation.isEmpty());
    EXPECT_TRUE(failed->Path.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A page that is no LP file: the message, and the current model stays.
    CurrentLpModel = sample(false);
    LoadLpStartDocument(server.url("/kapot.lp"), true);
    ASSERT_TRUE(CurrentLpModel);
    EXPECT_FALSE(CurrentLpModel->Minimise);
    EXPECT_EQ(dialogs.messages(), QStringList{"Dit is geen LP bestand"});
    CurrentLpModel.reset();
}
