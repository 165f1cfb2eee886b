#include "shell/profiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QMap>

#include "formula/globals.h"
#include "formula/inifile.h"

// A minimal profile list until the profile record and its list are linked: names
// and switches read from the settings file with their read defaults.
namespace {
struct TStubProfile {
    QMap<QString, QString> values; // lower-case key -> value
};

QList<TStubProfile> g_profiles;
TStubProfile g_builtIn;
int g_current = -1;

const QStringList kOffByDefault = {"lantaarnpaal", "yverplicht", "specialefuncties", "toonzoek",
    "random_dv", "left_to_right"};

TStubProfile BuiltInProfile()
{
    TStubProfile p;
    p.values["naam"] = QStringLiteral("<Naam>");
    p.values["bestand"] = QStringLiteral("begin.grf");
    p.values["lantaarnpaal"] = QStringLiteral("1");
    return p;
}

TStubProfile ReadProfile(const TIniFile& ini, int n)
{
    TStubProfile p;
    const QString ps = QStringLiteral("PLOTMIRA_%1").arg(n), as = QStringLiteral("AXIS_%1").arg(n);
    for (const QString& section : {ps, as})
        for (const QString& key : ini.ReadSection(section))
            p.values[key.toLower()] = ini.ReadString(section, key, QString());
    if (!p.values.contains("zoek"))
        p.values["zoek"] = QStringLiteral("formule.src");
    if (!p.values.contains("bestand"))
        p.values["bestand"] = QStringLiteral("begin.grf");
    return p;
}

const TStubProfile* Current()
{
    if (g_current >= 0 && g_current < g_profiles.size())
        return &g_profiles[g_current];
    if (g_current == -2)
        return &g_builtIn;
    return nullptr;
}
} // namespace

void UseBuiltInProfile()
{
    g_builtIn = BuiltInProfile();
    g_current = -2;
}

void LoadStartProfiles(const QString& settingsFileName, bool isUrl)
{
    g_profiles.clear();
    if (!isUrl) {
        TIniFile ini(settingsFileName);
        const int n = ini.ReadInteger("ALGEMEEN", "aantal", 0);
        for (int j = 0; j < n && j < 1000; ++j)
            g_profiles.append(ReadProfile(ini, j));
    }
    if (g_profiles.isEmpty())
        g_profiles.append(BuiltInProfile());
    g_current = 0;
    g_profiles[0].values["left_to_right"] = QStringLiteral("1");
}

void ReleaseProfiles()
{
    g_profiles.clear();
    g_current = -1;
}

int ProfileCount()
{
    return int(g_profiles.size());
}

QString ProfileName(int index)
{
    return index >= 0 && index < g_profiles.size() ? g_profiles[index].values.value("naam") : QString();
}

bool SelectProfile(int index)
{
    if (index < 0 || index >= g_profiles.size())
        return false;
    g_current = index;
    return true;
}

bool ProfileSwitch(const QString& key)
{
    const TStubProfile* p = Current();
    const QString k = key.toLower();
    const bool def = !kOffByDefault.contains(k);
    if (!p || !p->values.contains(k))
        return def;
    bool ok = false;
    const int v = p->values.value(k).toInt(&ok);
    return ok ? v != 0 : def;
}

QString ProfileText(const QString& key)
{
    const TStubProfile* p = Current();
    return p ? p->values.value(key.toLower()) : QString();
}

void InitDataFolderFromProfile()
{
    DataFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    if (!DocumentFolder.isEmpty())
        DataFolder = DocumentFolder;
}
