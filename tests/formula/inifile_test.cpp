/*
 * Checks that TIniFile reads, edits and writes ini text by fixed rules, and that a failed save
 * leaves the old file as it was. Text enters through FromBytes or a path, is changed by the write
 * and delete calls, and leaves through ToBytes or Save, so several tests compare exact bytes.
 * Lines that are not keys are carried along, which lets a file survive reading and writing
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/savefile.h"
#include "tests/support/filesizelimit.h"

#include "formula/inifile.h"

namespace {

TEST(IniFile, WindowsRules)
{
    TIniFile ini = TIniFile::FromBytes("; note\r\n[Algemeen]\r\n Wachtwoord = a=b \r\naantal=3\r\naantal=9\r\n"
                                       "hex=$1F\r\nbool=0\r\n[PLOTMIRA_0]\r\nnaam=Klas 3\r\n");
    // Only the first = splits the line, so the second one belongs to the value; names match
    // whatever their case.
    EXPECT_EQ(ini.ReadString("ALGEMEEN", "wachtwoord", "-"), "a=b");
    EXPECT_EQ(ini.ReadInteger("algemeen", "AANTAL", 0), 3); // first occurrence wins
    // The $ marks hexadecimal: 1F is 1*16 + 15 = 31.
    EXPECT_EQ(ini.ReadInteger("algemeen", "hex", 0), 31);
    // The text a=b is no number, so the caller's default comes back.
    EXPECT_EQ(ini.ReadInteger("algemeen", "wachtwoord", -1), -1);
    EXPECT_FALSE(ini.ReadBool("algemeen", "bool", true));
    EXPECT_TRUE(ini.ReadBool("algemeen", "missing", true));
    EXPECT_EQ(ini.ReadString("plotmira_0", "naam", ""), "Klas 3");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Algemeen", "PLOTMIRA_0"}));
    EXPECT_EQ(ini.ReadSection("ALGEMEEN"), (QStringList{"Wachtwoord", "aantal", "hex", "bool"}));
}

// Only spaces and tabs are trimmed: a no-break space (the stored form of "_" in a
// complemented password) and other characters at the ends stay in the value.
TEST(IniFile, OnlySpacesAndTabsAreTrimmed)
{
    TIniFile ini = TIniFile::FromBytes("[S]\r\n\t nbsp =\xA0x\xA0\r\nvt= \x0B\x0Cv\x0C \t\r\nkey\xA0=1\r\n");
    EXPECT_EQ(ini.ReadString("S", "nbsp", ""), QString::fromUtf8("\u00A0x\u00A0"));
    EXPECT_EQ(ini.ReadString("S", "vt", ""), "\x0B\x0Cv\x0C");
    EXPECT_EQ(ini.ReadString("S", QString::fromUtf8("key\u00A0"), ""), "1");
    // The no-break space is part of the stored name, so plain "key" finds nothing and gives the
    // default.
    EXPECT_EQ(ini.ReadString("S", "key", "-"), "-");
    TIniFile written;
    written.WriteString("S", "k", QString::fromUtf8("\u00A0a\u00A0"));
    EXPECT_EQ(TIniFile::FromBytes(written.ToBytes()).ReadString("S", "k", ""), QString::fromUtf8("\u00A0a\u00A0"));
}

TEST(IniFile, WritesInOrderWithoutQuoting)
{
    TIniFile ini;
    ini.WriteString("B", "z", "\"quoted\" ; text");
    ini.WriteInteger("A", "n", -5);
    ini.WriteBool("B", "flag", true);
    // Matches section B and key z despite the case: the value is replaced in place, and the first
    // spelling and position stay.
    ini.WriteString("b", "Z", "new");
    EXPECT_EQ(ini.ToBytes(), QByteArray("[B]\r\nz=new\r\nflag=1\r\n\r\n[A]\r\nn=-5\r\n"));
    ini.DeleteKey("B", "FLAG");
    ini.EraseSection("a");
    EXPECT_EQ(ini.ToBytes(), QByteArray("[B]\r\nz=new\r\n"));
    const TIniFile back = TIniFile::FromBytes(ini.ToBytes());
    EXPECT_EQ(back.ToBytes(), ini.ToBytes());
}

TEST(IniFile, MultiLineValuesAndRawLinesRoundTrip)
{
    TIniFile ini;
    ini.WriteString("P", "a", "1");
    ini.WriteString("P", "note", "\r\nEerste regel.\r\nTweede regel.");
    ini.WriteString("P", "b", "2");
    const QByteArray bytes = ini.ToBytes();
    EXPECT_EQ(bytes, QByteArray("[P]\r\na=1\r\nnote=\r\nEerste regel.\r\nTweede regel.\r\nb=2\r\n"));
    TIniFile back = TIniFile::FromBytes(bytes);
    EXPECT_EQ(back.ReadString("P", "note", "-"), "");   // readers see the first line only
    // The two text lines contain no = and so are not listed as keys, yet ToBytes writes them back
    // after note.
    EXPECT_EQ(back.ReadSection("P"), (QStringList{"a", "note", "b"}));
    EXPECT_EQ(back.ToBytes(), bytes);
    // Writing the same note again replaces its lines instead of adding to them.
    back.WriteString("P", "note", "\r\nEerste regel.\r\nTweede regel.");
    EXPECT_EQ(back.ToBytes(), bytes);
    const QByteArray commented("[S]\r\n; opmerking\r\nk=v\r\nlos\r\n");
    EXPECT_EQ(TIniFile::FromBytes(commented).ToBytes(), commented);
}

TEST(IniFile, SaveIsAtomic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plotmira.ini");
    TIniFile ini(path);
    EXPECT_FALSE(ini.Loaded());
    ini.WriteString("S", "k", QString::fromUtf8("é"));
    ASSERT_TRUE(ini.Save());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The é is stored as the single byte E9, not as the two bytes of UTF-8.
    EXPECT_EQ(f.readAll(), QByteArray("[S]\r\nk=\xE9\r\n"));
    f.close();
    EXPECT_EQ(TIniFile(path).ReadString("s", "K", ""), QString::fromUtf8("é"));

    // A folder that cannot be written: the save fails and reports it.
    EXPECT_FALSE(ini.SaveAs(dir.filePath("missing/sub/x.ini")));
    EXPECT_FALSE(TIniFile().Save());
}

TEST(SaveFile, AShortWriteIsAFailureAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("oud.ini");
    ASSERT_TRUE(SaveBytesAtomically(path, "oude inhoud"));
    TIniFile ini(path);
    ini.WriteString("S", "k", QString(5000, 'x'));
    // Starts as true, so only a failing Save can make the check below pass.
    bool saved = true;
    {
        // Lives only in this block, so its destructor has run before the old file is read back.
        TFileSizeLimit full;
        saved = ini.Save();
    }
    EXPECT_FALSE(saved);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "oude inhoud");
    EXPECT_FALSE(SaveBytesAtomically(QString(), "x"));
}

} // namespace
