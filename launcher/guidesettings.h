#pragma once
// The launcher's settings file "guide.INI" beside its executable: where the programs
// that plan items start are, three switches, and a few further keys. Also the search
// for a program on the local disks when a setting names no file.
#include <functional>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class TIniFile;

struct TGuideSettings {
    // As written in the file: a bare name, a relative or an absolute path.
    QString GraphingProgramSetting = QStringLiteral("PLOTMIRAPLUS.EXE");
    QString EditorProgramSetting = QStringLiteral("Dremlow.exe");
    QString QuestionsMakerSetting = QStringLiteral("Tiskora.exe");
    QString StatisticsProgramSetting = QStringLiteral("LADRIX.EXE");
    QString MindMapProgramSetting = QStringLiteral("HALBRUN.exe");
    QString MapProgramSetting = QStringLiteral("TORMISH");
    QString LessonsPlayerSetting = QStringLiteral("Vaskine.exe");
    QString SurveyProgramSetting = QStringLiteral("FENNOW.exe");

    // The settings made absolute against the launcher folder; command lines use these.
    QString GraphingProgramPath, EditorProgramPath, QuestionsMakerPath, StatisticsProgramPath;
    QString MindMapProgramPath, MapProgramPath, LessonsPlayerPath, SurveyProgramPath;

    bool ShowLauncherMenu = true;
    bool ShowInfoFile = false;
    bool SavePathsRelative = false;

    QString AuthoringWord = QStringLiteral("MARPEL");
    QString Math4AllBase, AlgebrakitBase, MathunitedBase;
    QString DefaultUpdateAddress; // given to plans from before the update address

    void ReadFrom(const TIniFile& ini);
    void WriteTo(TIniFile& ini) const;
    void ComputePaths(); // every path from its setting
};

extern TGuideSettings Guide;

inline constexpr const char* GuideSection = "BRIVANTO";

// The folder of the launcher's executable, with a trailing "/". Tests set their own.
QString LauncherFolder();
void SetLauncherFolder(const QString& folder);
QString GetGuideIniPath();

// Reads the settings (defaults for a missing file or key) and computes the paths.
void LoadGuideSettings();
// Writes them atomically and recomputes the paths; on failure a message and false,
// the file unchanged and the settings in memory kept.
bool SaveGuideSettings();

// A local path made absolute against folder, "\" read as "/"; drive-letter and
// network paths stay as typed, an empty name stays empty.
QString ExpandLocalPath(const QString& name, const QString& folder);

// A setting made absolute against folder. "\" becomes "/"; drive-letter and network
// paths stay as typed. A name that is no file is looked for in its folder without
// ".exe" and in any case, so "PLOTMIRAPLUS.EXE" finds "plotmiraplus".
QString ExpandProgramPath(const QString& setting, const QString& folder);

// Date-time values as the settings compare them: days since 30 December 1899, local time.
double ToDateTimeValue(const QDateTime& time);
QDateTime FromDateTimeValue(double value);
inline constexpr double EarliestProgramDate = 37900.0; // 6 October 2003: older copies are passed over

struct TSearchState {
    QString name;
    double minDate = EarliestProgramDate;
    QString result;
    bool found = false;
};

// Searches folder and its subfolders (its own files before its subfolders, names in
// sorted order) for a file called name (any case, with or without ".exe") modified
// strictly after the earliest date. Hidden, world-writable and linked folders are not entered.
void SearchFolderTree(const QString& folder, TSearchState& state);

// The roots searched, in order: the launcher folder, the home folder, /opt, /usr/local,
// /usr, then the local disk mounts. Tests set their own (an empty list restores them).
QStringList ProgramSearchRoots();
void SetProgramSearchRoots(const QStringList& roots);

// The first find over the roots, or empty.
QString FindProgramOnFixedDrives(const QString& name, double minDate = EarliestProgramDate);

class tstartplanning;
using TProgramFinder = std::function<QString(const QString& name)>;
// After a plan is opened: looks for the statistics and the graphing program when the
// plan needs them and they are missing, and saves what is found.
void FindMissingPrograms(const tstartplanning& plan, const TProgramFinder& find = {});

// There is no registry here: the statistics program's key is never found.
void RemoveStatisticsKey();
