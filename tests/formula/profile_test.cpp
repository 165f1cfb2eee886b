#include <gtest/gtest.h>

#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/profile.h"

namespace {

struct SeparatorScope {
    explicit SeparatorScope(QChar c) : old(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorScope() { SetDecimalSeparator(old); }
    QChar old;
};

// Changes the values of the profile sections so that no two keys hold the same
// change and texts and numbers differ from any default: integers, decimals and
// texts get the line number in, every other Boolean flips. The fixed note and its
// continuation lines are dropped.
QByteArray ChangeEveryValue(const QByteArray& ini, bool change = true)
{
    QStringList out;
    int index = 0;
    for (const QString& line : QString::fromLatin1(ini).split(QStringLiteral("\r\n"))) {
        const int eq = line.indexOf('=');
        if (line.startsWith('[') || line.isEmpty()) {
            out << line;
            continue;
        }
        if (eq < 0 || line.startsWith(QLatin1String("set_assen")))
            continue;
        ++index;
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1);
        bool isInt = false, isNumber = false;
        const int n = value.toInt(&isInt);
        const double d = value.toDouble(&isNumber);
        if (!change)
            ;
        else if (value == "0" || value == "1")
            value = (index % 2 == 1) == (value == "0") ? "1" : "0";
        else if (isInt)
            value = QString::number(n + 7 + index);
        else if (isNumber)
            value = QString::number(d + 1 + index);
        else
            value += "#" + QString::number(index);
        out << key + '=' + value;
    }
    return out.join(QStringLiteral("\r\n")).toLatin1();
}

QByteArray WithoutNote(const QByteArray& ini)
{
    return ChangeEveryValue(ini, false);
}

TEST(Profile, BuiltInAndReadDefaults)
{
    const tinstelobject builtIn;
    const tinstelobject read = tinstelobject::CreateFromIni(TIniFile::FromBytes("[PLOTMIRA_0]\r\n[AXIS_0]\r\n"), 0);
    struct Case {
        const char* what;
        QString builtIn, read;
    } cases[] = {
        {"naam", builtIn.naam, read.naam},
        {"zoek", builtIn.zoek, read.zoek},
        {"bestand", builtIn.bestand, read.bestand},
        {"vbx4_arab", builtIn.vbx_arab[3], read.vbx_arab[3]},
        {"vby4_arab", builtIn.vby_arab[3], read.vby_arab[3]},
        {"vby5", builtIn.vby[4], read.vby[4]},
        {"hellingsgetal", builtIn.hellingsgetal, read.hellingsgetal},
        {"set_groei_van", builtIn.set_groei_van, read.set_groei_van},
    };
    const QString expected[][2] = {{"<Naam>", ""}, {"", "formule.src"}, {"begin.grf", "begin.grf"},
        {"Number", "number"}, {"cost", "costs"}, {"gewicht", "gewicht"},
        {QStringLiteral("Richtingscoëfficiënt"), QStringLiteral("Richtingscoëfficiënt")}, {"-0.5", "-0.5"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].builtIn, expected[i][0]) << cases[i].what;
        EXPECT_EQ(cases[i].read, expected[i][1]) << cases[i].what;
    }
    EXPECT_TRUE(builtIn.lantaarnpaal);
    EXPECT_FALSE(read.lantaarnpaal);
    EXPECT_EQ(read.aantalpogingen, 30);
    EXPECT_EQ(read.Lijn, 2);
    EXPECT_EQ(read.set_constant_groei, 2.0);
    EXPECT_EQ(read.set_toename_groei, 1.2);
    // The line topic's default points are (2, 2) and (3, 3).
    EXPECT_EQ((std::array{read.lijn_x1, read.lijn_y1, read.lijn_x2, read.lijn_y2}), (std::array{2, 2, 3, 3}));
}

TEST(Profile, EnglishUnitsFollowDutchUnitsUnlessGiven)
{
    const tinstelobject p = tinstelobject::CreateFromIni(
        TIniFile::FromBytes("[AXIS_2]\r\neenheidx=cm\r\neenheidy=kg\r\neenheidy_arab=pound\r\n"), 2);
    EXPECT_EQ(p.eenheidx_arab, "cm");
    EXPECT_EQ(p.eenheidy_arab, "pound");
}

// Every key written is read back under the same name: a profile whose every value
// differs from the defaults survives a write and a read unchanged, also when the
// file spells its keys and sections in another case.
TEST(Profile, EveryKeyRoundTrips)
{
    SeparatorScope dot('.');
    TIniFile first;
    tinstelobject().SaveToIni(first, 3);
    const QByteArray changed = ChangeEveryValue(first.ToBytes());
    const tinstelobject p = tinstelobject::CreateFromIni(TIniFile::FromBytes(changed), 3);

    TIniFile second;
    p.SaveToIni(second, 3);
    EXPECT_EQ(WithoutNote(second.ToBytes()), changed);

    QStringList lines = QString::fromLatin1(changed).split("\r\n");
    for (QString& line : lines) {
        const int eq = line.indexOf('=');
        line = line.startsWith('[') ? line.toLower() : eq > 0 ? line.left(eq).toUpper() + line.mid(eq) : line;
    }
    const tinstelobject q = tinstelobject::CreateFromIni(TIniFile::FromBytes(lines.join("\r\n").toLatin1()), 3);
    EXPECT_TRUE(q == p);
    EXPECT_FALSE(p == tinstelobject::CreateFromIni(TIniFile(), 3));

    const tinstelobject copy = p;
    EXPECT_TRUE(copy == p);
}

TEST(Profile, SectionsAndNote)
{
    TIniFile ini;
    tinstelobject profile;
    profile.naam = "Klas 2\r\n[ALGEMEEN]";
    profile.SaveToIni(ini, 1);
    EXPECT_EQ(ini.ReadSections(), (QStringList{"PLOTMIRA_1", "AXIS_1"}));
    // The note's lines follow its key in the file; readers see its first (empty) line.
    EXPECT_TRUE(ini.ToBytes().contains("set_assen=\r\nHier kunnen een of meer voorkeuzenamen gewijzigd worden.\r\n"));
    EXPECT_EQ(ini.ReadString("PLOTMIRA_1", "set_assen", "-"), "");
    EXPECT_TRUE(ProfileNoteText().startsWith("\r\nHier kunnen een of meer voorkeuzenamen gewijzigd worden.\r\n"));
    EXPECT_TRUE(ProfileNoteText().endsWith("\r\nEr kunnen geen buttons worden toegevoegd."));
    // A line break in a field cannot start a section of its own.
    const TIniFile back = TIniFile::FromBytes(ini.ToBytes());
    EXPECT_FALSE(back.SectionExists("ALGEMEEN"));
    EXPECT_EQ(tinstelobject::CreateFromIni(back, 1).naam, "Klas 2  [ALGEMEEN]");
}

TEST(Profile, GrowthNumbersReadWithEitherSeparator)
{
    struct Case {
        QChar system;
        const char* stored;
        double expected;
    } cases[] = {
        {'.', "1,5", 1.5}, {'.', "1.5", 1.5}, {',', "1,5", 1.5}, {',', "1.5", 1.5},
        {'.', "abc", 1.2}, {'.', "", 1.2}, {',', "-0,25", -0.25},
    };
    for (const Case& c : cases) {
        SeparatorScope sep(c.system);
        const TIniFile ini = TIniFile::FromBytes(QByteArray("[PLOTMIRA_0]\r\nset_toename_groei=") + c.stored + "\r\n");
        EXPECT_EQ(tinstelobject::CreateFromIni(ini, 0).set_toename_groei, c.expected) << c.stored;
    }

    // Written on a system with a decimal comma, read on one with a point.
    tinstelobject p;
    p.set_toename_groei = 1.5;
    p.set_constant_groei = 0.1 + 0.2; // needs more than fifteen digits
    TIniFile ini;
    {
        SeparatorScope comma(',');
        p.SaveToIni(ini, 0);
    }
    EXPECT_EQ(ini.ReadString("PLOTMIRA_0", "set_toename_groei", ""), "1,5");
    SeparatorScope dot('.');
    const tinstelobject back = tinstelobject::CreateFromIni(ini, 0);
    EXPECT_EQ(back.set_toename_groei, 1.5);
    EXPECT_EQ(back.set_constant_groei, 0.1 + 0.2);
}

} // namespace
