/*
 * Saves tinstellijst, a list of settings profiles guarded by one password, to ini files in a
 * temporary folder and reads it back from file, bytes or web address. The tests look at both ends:
 * the keys and raw bytes that reach the disk, and the list rebuilt from them. The number of
 * password rounds is a global that the fixture lowers before a test and restores after it, so
 * digests made meanwhile carry the low count. The last test stands outside the fixture, checks how
 * the data folder is chosen, and puts back the globals it borrows.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPasswordDigestor>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/textcodec.h"
#include "plotting/profilelist.h"
#include "tests/plotting/documentserver.h"

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so callers first
// assert that the save succeeded.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT needs a void function and leaves only this helper when it fails, not the calling
// test. Without the Text flag the bytes, \r\n included, reach the disk as given.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// GoogleTest builds a new fixture object for each test, so each gets an empty folder of its own,
// removed again when the object is destroyed.
class ProfileListTest : public ::testing::Test {
protected:
    void SetUp() override { SetPasswordRounds(MinPasswordRounds); } // keeps the digests quick
    void TearDown() override { SetPasswordRounds(DefaultPasswordRounds); }
    QTemporaryDir dir;
};

TEST_F(ProfileListTest, RoundTripWritesEveryKeyAndReadsTheSameProfiles)
{
    tinstellijst list;
    // A new list already holds one profile, so Items(0) can be filled at once and AddDefault
    // supplies index 1.
    list.Items(0)->naam = "Klas 3";
    list.Items(0)->lijn_y2 = 7;
    tinstelobject* second = list.AddDefault();
    second->naam = "Klas 4";
    second->xaxis = "tijd";
    second->set_toename_groei = 1.5;
    second->menu_lp = false;
    list.SetPassword("geheim");

    const QString path = dir.filePath("plotmira.ini");
    ASSERT_TRUE(list.SaveToFile(path));
    const TIniFile ini(path);
    const QString stored = ini.ReadString("ALGEMEEN", "wachtwoord", "");
    EXPECT_TRUE(stored.startsWith(PasswordDigestMark)) << stored.toStdString();
    EXPECT_FALSE(readFile(path).contains("geheim"));
    // The fallback -1 can't be mistaken for a real count, so a key that was not written fails
    // here.
    EXPECT_EQ(ini.ReadInteger("ALGEMEEN", "aantal", -1), 2);
    EXPECT_EQ(ini.ReadString("PLOTMIRA_0", "naam", ""), "Klas 3");
    EXPECT_EQ(ini.ReadString("PLOTMIRA_1", "naam", ""), "Klas 4");
    EXPECT_EQ(ini.ReadString("AXIS_1", "xaxis", ""), "tijd");
    // A false flag is written out as "0"; a key left out would give the empty fallback instead.
    EXPECT_EQ(ini.ReadString("PLOTMIRA_1", "menu_lp", ""), "0");
    EXPECT_EQ(ini.ReadSections().first(), "ALGEMEEN");

    const auto back = tinstellijst::CreateFromFile(path);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_TRUE(*back->Items(0) == *list.Items(0));
    EXPECT_TRUE(*back->Items(1) == *list.Items(1));
    // The digest travels as text and isn't computed anew on reading. A new one would get another
    // salt, and the byte comparison further down would fail.
    EXPECT_EQ(back->StoredPassword(), list.StoredPassword());
    EXPECT_TRUE(back->CheckPassword("geheim"));
    EXPECT_FALSE(back->CheckPassword("Geheim"));
    EXPECT_FALSE(back->CheckPassword(""));

    // Read and saved again, the file is the same to the byte (the multi-line note too).
    const QString again = dir.filePath("again.ini");
    ASSERT_TRUE(back->SaveToFile(again));
    EXPECT_EQ(readFile(again), readFile(path));
}

TEST_F(ProfileListTest, ComplementedPasswordOfOlderFilesIsAcceptedAndRewrittenAsDigest)
{
    const QString path = dir.filePath("oud.ini");
    // Older files hold the password with its bits inverted: a, b, c are 0x61, 0x62, 0x63 and
    // become 0x9E, 0x9D, 0x9C.
    writeFile(path, "[ALGEMEEN]\r\nwachtwoord=\x9E\x9D\x9C\r\naantal=1\r\n[PLOTMIRA_0]\r\nnaam=Oud\r\n");
    const auto list = tinstellijst::CreateFromFile(path);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0)->naam, "Oud");
    EXPECT_TRUE(list->HasPassword());
    EXPECT_TRUE(list->CheckPassword("abc"));
    EXPECT_FALSE(list->CheckPassword("ABC"));
    EXPECT_FALSE(list->CheckPassword("abcd"));
    // By now the list holds a digest in place of the inverted text, so the save below has no old
    // form left to write.
    EXPECT_TRUE(IsPasswordDigest(list->StoredPassword()));

    ASSERT_TRUE(list->SaveToFile(path));
    const QByteArray saved = readFile(path);
    EXPECT_FALSE(saved.contains("\x9E\x9D\x9C"));
    EXPECT_TRUE(saved.contains(("wachtwoord=" + PasswordDigestMark).toLatin1()));
    EXPECT_TRUE(tinstellijst::CreateFromFile(path)->CheckPassword("abc"));

    // A "_" complements to a no-break space, which the ini layer keeps at the ends.
    for (const char* legacy : {"_x_", "_", " y"}) {
        SCOPED_TRACE(legacy);
        writeFile(path, "[ALGEMEEN]\r\nwachtwoord=" + ToWin1252(ComplementPasswordText(legacy)) + "\r\naantal=1\r\n");
        const auto old = tinstellijst::CreateFromFile(path);
        EXPECT_TRUE(old->CheckPassword(legacy));
        EXPECT_FALSE(old->CheckPassword("x"));
    }

    EXPECT_EQ(ToWin1252(ComplementPasswordText("abc")), QByteArray("\x9E\x9D\x9C"));
    // Inverting twice gives the text back, also for characters outside ASCII.
    EXPECT_EQ(ComplementPasswordText(ComplementPasswordText(QString::fromUtf8("wé€"))), QString::fromUtf8("wé€"));
}

TEST_F(ProfileListTest, EmptyPasswordMeansNone)
{
    tinstellijst list;
    EXPECT_FALSE(list.HasPassword());
    EXPECT_TRUE(list.CheckPassword(""));
    // Without a password any text passes, so a true CheckPassword doesn't show that one is set;
    // HasPassword tells the two apart.
    EXPECT_TRUE(list.CheckPassword("wat dan ook"));
    list.SetPassword("x");
    EXPECT_TRUE(list.HasPassword());
    list.SetPassword("");
    EXPECT_FALSE(list.HasPassword());

    const QString path = dir.filePath("leeg.ini");
    ASSERT_TRUE(list.SaveToFile(path));
    // The key is written even without a password, with nothing after the "=", and it stands before
    // the profile count.
    EXPECT_TRUE(readFile(path).startsWith("[ALGEMEEN]\r\nwachtwoord=\r\naantal=1\r\n"));
    EXPECT_FALSE(tinstellijst::CreateFromFile(path)->HasPassword());
}

TEST_F(ProfileListTest, DamagedDigestsNeverPass)
{
    const QString good = HashTeacherPassword("abc");
    ASSERT_TRUE(VerifyTeacherPassword(good, "abc"));
    // After the mark come count, salt and key, parted by "$". The mark is cut off first so that
    // its own characters can't shift the indexes.
    const QStringList parts = good.mid(PasswordDigestMark.size()).split('$');
    const QString salt = parts[1], key = parts[2];
    // The entries cover missing, empty, surplus and unreadable fields as well as bad counts. The
    // last one keeps the length right: a 32-byte key ends in a base64 group for its final two
    // bytes, and "AAA=" turns those into zeros.
    const QString cases[] = {
        PasswordDigestMark,
        PasswordDigestMark + "10000$" + salt,
        PasswordDigestMark + "0$" + salt + "$" + key,
        PasswordDigestMark + "-5$" + salt + "$" + key,
        PasswordDigestMark + "999999999$" + salt + "$" + key, // would hang the check
        PasswordDigestMark + "10000$" + salt + "$" + key.left(10),
        PasswordDigestMark + "10000$!!$" + key,
        PasswordDigestMark + "10000$$" + key,
        PasswordDigestMark + "10000$" + salt + "$" + key + "$x",
        good.left(good.size() - 4) + "AAA=",
    };
    for (const QString& stored : cases) {
        EXPECT_FALSE(VerifyTeacherPassword(stored, "abc")) << stored.toStdString();
        // A damaged digest must not count as "no password", which would let the empty text
        // through.
        EXPECT_FALSE(VerifyTeacherPassword(stored, "")) << stored.toStdString();
    }
    // A digest whose count lies outside the accepted range is refused even when its
    // key is right; new digests keep to the same range.
    const QByteArray weakKey = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, "abc",
        QByteArray::fromBase64(salt.toLatin1()), MinPasswordRounds - 1, 32);
    EXPECT_FALSE(VerifyTeacherPassword(
        PasswordDigestMark + QString::number(MinPasswordRounds - 1) + "$" + salt + "$" + weakKey.toBase64(), "abc"));
    EXPECT_FALSE(VerifyTeacherPassword(
        PasswordDigestMark + QString::number(MaxPasswordRounds + 1) + "$" + salt + "$" + key, "abc"));
    // Requests outside the range are moved to its nearest end: 1 becomes MinPasswordRounds, twice
    // the maximum becomes MaxPasswordRounds.
    for (const auto& [asked, kept] : {std::pair{1, MinPasswordRounds}, {MaxPasswordRounds * 2, MaxPasswordRounds}}) {
        SetPasswordRounds(asked);
        EXPECT_EQ(PasswordRounds(), kept);
    }
    // The loop ended at the maximum, which would make the next digest slow.
    SetPasswordRounds(MinPasswordRounds);

    // Two digests of one password differ by their salt and both verify.
    const QString again = HashTeacherPassword("abc");
    EXPECT_NE(again, good);
    EXPECT_TRUE(VerifyTeacherPassword(again, "abc"));
}

TEST_F(ProfileListTest, ProfileCountFromTheFile)
{
    // `general` is the whole ini text. A null firstName marks a list without profiles, where
    // Items(0) must not be touched; here that is the negative count, which unlike 0 doesn't fall
    // back to the built-in profile.
    struct Case {
        const char* general;
        int count;
        const char* firstName;
    } cases[] = {
        {"", 1, "<Naam>"},                  // no section at all: the built-in profile
        {"[ALGEMEEN]\r\naantal=0\r\n", 1, "<Naam>"},
        {"[ALGEMEEN]\r\naantal=twee\r\n", 1, "<Naam>"},
        {"[ALGEMEEN]\r\naantal=2\r\n", 2, ""}, // profiles without sections: read defaults
        {"[ALGEMEEN]\r\naantal=-3\r\n", 0, nullptr},
        {"[ALGEMEEN]\r\naantal=2000000000\r\n", 1, "<Naam>"}, // damaged: not two billion profiles
    };
    for (const Case& c : cases) {
        const auto list = tinstellijst::CreateFromBytes(c.general);
        ASSERT_EQ(list->Count(), c.count) << c.general;
        if (c.firstName) {
            EXPECT_EQ(list->Items(0)->naam, c.firstName) << c.general;
        }
    }
    // A counted profile without a section still gets these file names, although its name is read
    // as empty.
    const auto defaults = tinstellijst::CreateFromBytes("[ALGEMEEN]\r\naantal=1\r\n");
    EXPECT_EQ(defaults->Items(0)->zoek, "formule.src");
    EXPECT_EQ(defaults->Items(0)->bestand, "begin.grf");

    // A file that doesn't exist acts like empty input and gives the built-in profile, while
    // CreateEmpty gives none.
    const auto missing = tinstellijst::CreateFromFile(dir.filePath("bestaat-niet.ini"));
    ASSERT_EQ(missing->Count(), 1);
    EXPECT_EQ(missing->Items(0)->naam, "<Naam>");
    EXPECT_EQ(tinstellijst::CreateEmpty()->Count(), 0);
}

TEST_F(ProfileListTest, FewerProfilesOverALargerFileLeaveTheRestUnread)
{
    const QString path = dir.filePath("drie.ini");
    tinstellijst three;
    three.AddDefault()->naam = "B";
    three.AddDefault()->naam = "C";
    ASSERT_TRUE(three.SaveToFile(path));

    // The copy holds the built-in profile, B and C; deleting index 2 drops C.
    tinstellijst two(three);
    two.Delete(2);
    ASSERT_TRUE(two.SaveToFile(path));
    const TIniFile ini(path);
    // Saving over a larger file leaves the surplus section in place. The stored count of 2 decides
    // how many are read, so C doesn't come back.
    EXPECT_TRUE(ini.SectionExists("PLOTMIRA_2"));
    EXPECT_EQ(ini.ReadString("PLOTMIRA_2", "naam", ""), "C");
    const auto back = tinstellijst::CreateFromFile(path);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->Items(1)->naam, "B");
}

TEST_F(ProfileListTest, FailedSaveIsReportedAndKeepsTheFile)
{
    tinstellijst list;
    QString error;
    // The folders in this path don't exist, and saving doesn't create them.
    const QString nowhere = dir.filePath("geen/map/x.ini");
    EXPECT_FALSE(list.SaveToFile(nowhere, &error));
    EXPECT_EQ(error, "Unable to write to " + nowhere);

    // A folder where the file should be: nothing can be read or written there.
    const QString blocked = dir.filePath("bezet.ini");
    ASSERT_TRUE(QDir().mkdir(blocked));
    EXPECT_FALSE(list.SaveToFile(blocked, &error));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(ProfileListTest, ReadFromAWebAddress)
{
    TDocumentServer server;
    server.put("/klas.ini", "[ALGEMEEN]\r\nwachtwoord=\x9E\x9D\x9C\r\naantal=2\r\n[PLOTMIRA_1]\r\nnaam=Web\r\n");
    const auto list = tinstellijst::CreateFromURL(server.url("/klas.ini"));
    // Profile 0 has no section but still counts, so the named one keeps index 1.
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(1)->naam, "Web");
    EXPECT_TRUE(list->CheckPassword("abc"));

    // A failed download: no profile and no password (start-up adds the default).
    const auto failed = tinstellijst::CreateFromURL(server.url("/weg.ini"));
    EXPECT_EQ(failed->Count(), 0);
    EXPECT_FALSE(failed->HasPassword());
}

TEST_F(ProfileListTest, CopyIsDeep)
{
    tinstellijst source;
    source.SetPassword("abc");
    source.AddDefault()->naam = "Tweede";
    tinstellijst copy(source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_NE(copy.Items(1), source.Items(1));
    EXPECT_TRUE(*copy.Items(1) == *source.Items(1));
    copy.Items(1)->naam = "Anders";
    copy.SetPassword("");
    EXPECT_EQ(source.Items(1)->naam, "Tweede");
    EXPECT_TRUE(source.CheckPassword("abc"));
    // This shows that the source still has a password: had clearing the copy's cleared it too, "x"
    // would pass.
    EXPECT_FALSE(source.CheckPassword("x"));
    EXPECT_EQ(source.IndexOf(source.Items(1)), 1);
    EXPECT_EQ(source.IndexOf(copy.Items(1)), -1);
}

TEST(StartupHelpers, InitDataFolder)
{
    QTemporaryDir program;
    const QString before = QDir::currentPath();
    tinstelobject profile;
    // `profile` lives on the stack, so the global must point back to the old one before this test
    // returns.
    tinstelobject* saved = CurrentProfile;
    CurrentProfile = &profile;
    profile.lijn_x1 = 1;
    profile.lijn_y1 = 5;
    profile.lijn_x2 = 6;
    profile.lijn_y2 = -2;

    // The profile's own folder wins over the document's, and the program folder is the last
    // resort. A relative folder is resolved against the program folder and cleaned: from /tmp/p,
    // "../samen" gives /tmp/samen.
    struct Case {
        QString folder, documentFolder, expected;
    } cases[] = {
        {"", "", program.path()},
        {"", "/data/les", "/data/les"},
        {"eigen", "/data/les", program.filePath("eigen")},
        {"/srv/klas", "", "/srv/klas"},
        {"../samen", "", QDir::cleanPath(program.filePath("../samen"))},
    };
    for (const Case& c : cases) {
        profile.plekbestand = c.folder;
        DocumentFolder = c.documentFolder;
        InitDataFolder(program.path());
        EXPECT_EQ(DataFolder, c.expected) << c.folder.toStdString();
    }
    EXPECT_EQ(LinePoint1, QPoint(1, 5)); // first point: lijn_x1, lijn_y1
    EXPECT_EQ(LinePoint2, QPoint(6, -2));

    CurrentProfile = saved;
    DocumentFolder.clear();
    // The working folder is restored before `program` goes out of scope and its directory is
    // removed.
    QDir::setCurrent(before);
}

} // namespace
