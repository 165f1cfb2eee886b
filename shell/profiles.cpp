/*
 * Keeps the shell's profile list and the pointer to the profile in use. CurrentProfile owns
 * nothing: it points either to the built-in profile held here or into ProfileList, so it has to be
 * set anew whenever its owner is replaced or freed. UseBuiltInProfile comes first at start, then
 * LoadStartProfiles, and ReleaseProfiles ends both. Switches and texts are read by key through two
 * tables of member pointers.
 */
#include "shell/profiles.h"

#include <memory>

#include <QFileInfo>
#include <QHash>

#include "formula/globals.h"
#include "formula/profile.h"
#include "plotting/profilelist.h"
#include "shell/services.h"

namespace {
// The default profile that is current while the start arguments load; kept until
// the end so that nothing that took it during loading is left dangling.
std::unique_ptr<tinstelobject> g_builtIn;

using TSwitch = bool tinstelobject::*;
// Maps an ini key to the profile field that holds it. ProfileSwitch lowers the case of its key
// before searching, so the keys here must be lower case: "Menu_Lijn" finds "menu_lijn". A switch
// the shell wants to ask for needs a line in this table.
const QHash<QString, TSwitch>& Switches()
{
    static const QHash<QString, TSwitch> switches = {
        {"calculus", &tinstelobject::calculus}, {"profielen", &tinstelobject::profielen},
        {"stoppen", &tinstelobject::stoppen}, {"menu_lijn", &tinstelobject::menu_lijn},
        {"menu_kwadraat", &tinstelobject::menu_kwadraat}, {"menu_toename", &tinstelobject::menu_toename},
        {"menu_helling", &tinstelobject::menu_helling}, {"menu_gonio", &tinstelobject::menu_gonio},
        {"menu_groei", &tinstelobject::menu_groei}, {"menu_integreren", &tinstelobject::menu_integreren},
        {"menu_xy", &tinstelobject::menu_xy}, {"menu_taylor", &tinstelobject::menu_taylor},
        {"menu_dv", &tinstelobject::menu_dv}, {"menu_lindv", &tinstelobject::menu_lindv},
        {"menu_secdv", &tinstelobject::menu_secdv}, {"menu_web", &tinstelobject::menu_web},
        {"menu_finance", &tinstelobject::menu_finance}, {"menu_complex", &tinstelobject::menu_complex},
        {"menu_plus", &tinstelobject::menu_plus}, {"menu_discreet", &tinstelobject::menu_discreet},
        {"menu_lp", &tinstelobject::menu_lp}, {"left_to_right", &tinstelobject::left_to_right},
    };
    return switches;
}

using TText = QString tinstelobject::*;
// The same arrangement for text fields, read by ProfileText.
const QHash<QString, TText>& Texts()
{
    static const QHash<QString, TText> texts = {
        {"naam", &tinstelobject::naam}, {"bestand", &tinstelobject::bestand}, {"zoek", &tinstelobject::zoek},
        {"xaxis", &tinstelobject::xaxis}, {"yaxis", &tinstelobject::yaxis},
        {"eenheidx", &tinstelobject::eenheidx}, {"eenheidy", &tinstelobject::eenheidy},
        {"from", &tinstelobject::from}, {"to", &tinstelobject::to},
    };
    return texts;
}
} // namespace

void UseBuiltInProfile()
{
    // Made once; a second call makes the same object current again.
    if (!g_builtIn)
        g_builtIn = std::make_unique<tinstelobject>();
    CurrentProfile = g_builtIn.get();
}

void LoadStartProfiles(const QString& settingsFileName, bool isUrl)
{
    std::unique_ptr<tinstellijst> list;
    if (isUrl)
        list = tinstellijst::CreateFromURL(settingsFileName); // empty when the download fails
    else if (QFileInfo(settingsFileName).isFile())
        list = tinstellijst::CreateFromFile(settingsFileName);
    else
        list = std::make_unique<tinstellijst>();
    // Covers a loader that returns no list at all; the next test covers a list without profiles.
    // Items(0) below needs at least one.
    if (!list)
        list = std::make_unique<tinstellijst>();
    if (list->Count() == 0)
        list->AddDefault();
    // This frees the former list, so CurrentProfile is moved to the new one directly after it.
    ProfileList = std::move(list);
    CurrentProfile = ProfileList->Items(0);
    CurrentProfile->left_to_right = true;
}

void ReleaseProfiles()
{
    // Cleared first, because it may point into either of the two owners freed below.
    CurrentProfile = nullptr;
    ProfileList.reset();
    g_builtIn.reset();
}

int ProfileCount()
{
    return ProfileList ? ProfileList->Count() : 0;
}

QString ProfileName(int index)
{
    // Without a list ProfileCount() is 0, so no index passes and ProfileList is not dereferenced.
    return index >= 0 && index < ProfileCount() ? ProfileList->Items(index)->naam : QString();
}

bool SelectProfile(int index)
{
    if (index < 0 || index >= ProfileCount())
        return false;
    CurrentProfile = ProfileList->Items(index);
    return true;
}

bool ProfileSwitch(const QString& key)
{
    const auto it = Switches().constFind(key.toLower());
    // Stops a debug build on an unknown key; a release build goes on and answers false.
    Q_ASSERT(it != Switches().constEnd());
    if (it == Switches().constEnd())
        return false;
    // With no current profile, the values of a freshly made one answer.
    const tinstelobject defaults;
    const tinstelobject* profile = CurrentProfile ? CurrentProfile : &defaults;
    return profile->*(it.value());
}

QString ProfileText(const QString& key)
{
    const auto it = Texts().constFind(key.toLower());
    Q_ASSERT(it != Texts().constEnd());
    // Unlike a switch, a text has no fallback to a default profile: without a current one it is
    // empty.
    if (it == Texts().constEnd() || !CurrentProfile)
        return QString();
    return CurrentProfile->*(it.value());
}

void InitDataFolderFromProfile(const QString& programFolder)
{
    InitDataFolder(programFolder);
}

bool SaveProfileSettings()
{
    // No list means nothing to write, and no message is shown.
    if (!ProfileList)
        return false;
    if (ProfileList->SaveToFile(SettingsFileName))
        return true;
    ShellError(QStringLiteral("De instellingen kunnen niet worden opgeslagen in %1.\n"
                              "Er is niets veranderd in dit bestand; de instellingen blijven bewaard "
                              "zolang het programma loopt.")
            .arg(SettingsFileName));
    return false;
}
