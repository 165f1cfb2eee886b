/*
 * Keeps the launcher's settings in one global record, moves them to and from an ini file, and
 * looks for program files on disk. Text from the file goes into the Setting strings, and
 * ComputePaths derives the Path strings from those, so a changed Setting has no effect on its Path
 * until ComputePaths runs. Loading and saving both end with that step. The disk search carries one
 * state through its root folders and stops at the first find, which FindMissingPrograms stores as
 * a setting.
 */
#include "launcher/guidesettings.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "formula/dialogs.h"
#include "formula/inifile.h"
#include "launcher/plan.h"

// The Path members stay empty until ComputePaths has run, so load the settings before using them.
TGuideSettings Guide;

namespace {
// Empty means the folder of the executable; a folder set here is absolute and ends in "/".
QString g_launcherFolder;
// Empty means that ProgramSearchRoots builds the list anew at each call.
QStringList g_searchRoots;

// Callers append a file name directly, so the slash has to be there exactly once.
QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool IsDriveOrNetworkPath(const QString& path)
{
    // Both "C:\x" and "C:x" count as drive paths. The second test looks for two backslashes at the
    // start.
    return (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()) ||
           path.startsWith(QLatin1String("\\\\"));
}

QString StripExe(const QString& name)
{
    return name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// True when entry is name, in any case, with or without ".exe".
bool NameMatches(const QString& entry, const QString& name)
{
    return StripExe(entry).compare(StripExe(name), Qt::CaseInsensitive) == 0;
}

// Ties an ini key to a member of TGuideSettings, so that reading and writing can loop over a
// table.
struct TKeyedSetting {
    const char* key;
    QString TGuideSettings::*setting;
};

// The order matters: WriteTo picks rows by index, 0 to 4 before the switches and 5 to 7 after
// them. A row added or moved here means changing those loops as well.
const TKeyedSetting kProgramKeys[] = {
    {"QX", &TGuideSettings::GraphingProgramSetting},
    {"LADRIX", &TGuideSettings::StatisticsProgramSetting},
    {"MINDMAP", &TGuideSettings::MindMapProgramSetting},
    {"KAART", &TGuideSettings::MapProgramSetting},
    {"VRAGEN", &TGuideSettings::LessonsPlayerSetting},
    {"RVF", &TGuideSettings::EditorProgramSetting},
    {"MAKEKAVENDO", &TGuideSettings::QuestionsMakerSetting},
    {"POLL", &TGuideSettings::SurveyProgramSetting},
};

// Read and written as a whole, so a row can be added here without touching the loops.
const TKeyedSetting kExtraKeys[] = {
    {"MAAKWOORD", &TGuideSettings::AuthoringWord},
    {"MATH4ALL", &TGuideSettings::Math4AllBase},
    {"ALGEBRAKIT", &TGuideSettings::AlgebrakitBase},
    {"MATHUNITED", &TGuideSettings::MathunitedBase},
    {"UPDATEADRES", &TGuideSettings::DefaultUpdateAddress},
};
} // namespace

void TGuideSettings::ReadFrom(const TIniFile& ini)
{
    // Defaults come from a fresh object and not from the current values: on a second read, a key
    // that is gone from the file falls back to its built-in default.
    const TGuideSettings defaults;
    const QString section = QLatin1String(GuideSection);
    for (const auto& k : kProgramKeys)
        this->*k.setting = ini.ReadString(section, QLatin1String(k.key), defaults.*k.setting);
    for (const auto& k : kExtraKeys)
        this->*k.setting = ini.ReadString(section, QLatin1String(k.key), defaults.*k.setting);
    ShowLauncherMenu = ini.ReadBool(section, QStringLiteral("menubrivanto"), true);
    ShowInfoFile = ini.ReadBool(section, QStringLiteral("TOONINFO"), false);
    SavePathsRelative = ini.ReadBool(section, QStringLiteral("BEWAARRELATIEF"), false);
}

void TGuideSettings::WriteTo(TIniFile& ini) const
{
    const QString section = QLatin1String(GuideSection);
    auto program = [&](int i) { ini.WriteString(section, QLatin1String(kProgramKeys[i].key), this->*kProgramKeys[i].setting); };
    for (int i = 0; i < 5; ++i) // QX .. VRAGEN
        program(i);
    ini.WriteBool(section, QStringLiteral("MENUBRIVANTO"), ShowLauncherMenu);
    ini.WriteBool(section, QStringLiteral("TOONINFO"), ShowInfoFile);
    ini.WriteBool(section, QStringLiteral("BEWAARRELATIEF"), SavePathsRelative);
    for (int i = 5; i < 8; ++i) // RVF, MAKEKAVENDO, POLL
        program(i);
    for (const auto& k : kExtraKeys)
        ini.WriteString(section, QLatin1String(k.key), this->*k.setting);
}

void TGuideSettings::ComputePaths()
{
    const QString folder = LauncherFolder();
    GraphingProgramPath = ExpandProgramPath(GraphingProgramSetting, folder);
    EditorProgramPath = ExpandProgramPath(EditorProgramSetting, folder);
    QuestionsMakerPath = ExpandProgramPath(QuestionsMakerSetting, folder);
    StatisticsProgramPath = ExpandProgramPath(StatisticsProgramSetting, folder);
    MindMapProgramPath = ExpandProgramPath(MindMapProgramSetting, folder);
    MapProgramPath = ExpandProgramPath(MapProgramSetting, folder);
    LessonsPlayerPath = ExpandProgramPath(LessonsPlayerSetting, folder);
    SurveyProgramPath = ExpandProgramPath(SurveyProgramSetting, folder);
}

QString LauncherFolder()
{
    if (g_launcherFolder.isEmpty())
        return WithSlash(QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath());
    return g_launcherFolder;
}

void SetLauncherFolder(const QString& folder)
{
    // Made absolute at once, so a later change of the working directory does not move the folder.
    // An empty folder brings back the executable's own.
    g_launcherFolder = folder.isEmpty() ? QString() : WithSlash(QFileInfo(folder).absoluteFilePath());
}

QString GetGuideIniPath()
{
    return LauncherFolder() + QStringLiteral("guide.INI");
}

void LoadGuideSettings()
{
    const TIniFile ini(GetGuideIniPath());
    Guide.ReadFrom(ini);
    Guide.ComputePaths();
}

bool SaveGuideSettings()
{
    TIniFile ini(GetGuideIniPath()); // other sections and keys are kept
    Guide.WriteTo(ini);
    const bool ok = ini.Save();
    Guide.ComputePaths();
    if (!ok)
        ShowMessageDialog(QStringLiteral("Saving does not work. The file guide"), QString(), mtCustom, {mbOK});
    return ok;
}

QString ExpandLocalPath(const QString& name, const QString& folder)
{
    if (name.isEmpty() || IsDriveOrNetworkPath(name))
        return name;
    QString local = name;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Resolves ".." as well: "..\tools\x.exe" against "/opt/app/" gives "/opt/tools/x.exe". A name
    // that already starts with "/" ignores folder.
    return QDir::cleanPath(QDir(folder).absoluteFilePath(local));
}

QString ExpandProgramPath(const QString& setting, const QString& folder)
{
    if (setting.isEmpty() || IsDriveOrNetworkPath(setting))
        return setting;
    const QString path = ExpandLocalPath(setting, folder);
    const QFileInfo info(path);
    // An exact name wins before the looser comparison is tried.
    if (info.isFile())
        return path;
    const QDir dir = info.absoluteDir();
    // Sorted, so that the same file is picked each time when several names match.
    QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (NameMatches(entry, info.fileName()))
            return dir.absoluteFilePath(entry);
    // With no match the path is returned all the same; callers test it with isFile to learn that
    // the program is missing.
    return path;
}

double ToDateTimeValue(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    // Whole days plus the part of the day that has passed: 1 January 1900 at 12:00 gives 2.5.
    return double(local.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay()) +
           local.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime FromDateTimeValue(double value)
{
    // Rounds down, also below zero, so the rest is a time of day from 0 up: -0.25 becomes day -1
    // and 0.75 day, which is 29 December 1899 at 18:00.
    const qint64 days = qint64(std::floor(value));
    const qint64 ms = qint64(std::llround((value - days) * 86400000.0));
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0)).addMSecs(ms);
}

void SearchFolderTree(const QString& folder, TSearchState& state)
{
    if (state.found)
        return;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!NameMatches(f.fileName(), state.name))
            continue;
        // Only the first match counts.
        if (ToDateTimeValue(f.lastModified()) > state.minDate) {
            state.result = f.absoluteFilePath();
            state.found = true;
        }
        // Also reached when the match is too old: the search then goes on in the subfolders, not
        // with another spelling in this folder.
        break;
    }
    if (state.found)
        return;
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& sub : folders) {
        // A link can lead back to a parent folder, and following it could make the recursion go
        // round in circles.
        if (sub.isSymLink() || sub.isHidden() || (sub.permissions() & QFileDevice::WriteOther))
            continue;
        SearchFolderTree(sub.absoluteFilePath(), state);
        if (state.found)
            return;
    }
}

QStringList ProgramSearchRoots()
{
    if (!g_searchRoots.isEmpty())
        return g_searchRoots;
    QStringList roots = {LauncherFolder(), QDir::homePath(), QStringLiteral("/opt"), QStringLiteral("/usr/local"),
        QStringLiteral("/usr")};
    QStringList mounts;
    // Asking for a "/dev/" device leaves out network shares and virtual file systems such as proc.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && v.device().startsWith("/dev/"))
            mounts << v.rootPath();
    // Makes the search order independent of the order in which the system lists its mounts.
    mounts.sort();
    for (const QString& m : mounts)
        if (!roots.contains(m))
            roots << m;
    return roots;
}

void SetProgramSearchRoots(const QStringList& roots)
{
    g_searchRoots = roots;
}

QString FindProgramOnFixedDrives(const QString& name, double minDate)
{
    TSearchState state;
    state.name = name;
    state.minDate = minDate;
    for (const QString& root : ProgramSearchRoots()) {
        // A root that does not exist on this machine is passed over.
        if (!QFileInfo(root).isDir())
            continue;
        SearchFolderTree(root, state);
        if (state.found)
            return state.result;
    }
    return QString();
}

void FindMissingPrograms(const tstartplanning& plan, const TProgramFinder& finder)
{
    // Without a finder the disks are searched, with the default earliest date.
    const TProgramFinder find = finder ? finder : [](const QString& name) { return FindProgramOnFixedDrives(name); };
    bool usesStatistics = false, usesGraphing = false, above2000 = false;
    plan.GetProgramUse(usesStatistics, usesGraphing, above2000);
    // Tests the computed path, so ComputePaths must have run before. Saving the found name then
    // recomputes that path.
    if (usesStatistics && !QFileInfo(Guide.StatisticsProgramPath).isFile()) {
        const QString found = find(QStringLiteral("LADRIX.EXE"));
        if (!found.isEmpty()) {
            Guide.StatisticsProgramSetting = found;
            SaveGuideSettings();
        }
    }
    if (usesGraphing && !QFileInfo(Guide.GraphingProgramPath).isFile()) {
        QString found = find(QStringLiteral("PLOTMIRAPLUS.EXE"));
        // The plain program is a second choice, tried only when the plan does not report
        // above2000.
        if (found.isEmpty() && !above2000)
            found = find(QStringLiteral("PLOTMIRA"));
        if (!found.isEmpty()) {
            Guide.GraphingProgramSetting = found;
            SaveGuideSettings();
        }
    }
}

void RemoveStatisticsKey()
{
    ShowMessageDialog(QStringLiteral("Error opening key   LADRIX"), QString(), mtCustom, {mbOK});
}
