// The launcher's settings read from arbitrary bytes: no crash, and the settings written
// and read again are the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>

#include "formula/inifile.h"
#include "launcher/guidesettings.h"

namespace {
// Compares the settings field by field; a setting added to TGuideSettings is checked by the round
// trip only once it is listed here too.
bool Same(const TGuideSettings& a, const TGuideSettings& b)
{
    return a.GraphingProgramSetting == b.GraphingProgramSetting && a.EditorProgramSetting == b.EditorProgramSetting &&
           a.QuestionsMakerSetting == b.QuestionsMakerSetting &&
           a.StatisticsProgramSetting == b.StatisticsProgramSetting &&
           a.MindMapProgramSetting == b.MindMapProgramSetting && a.MapProgramSetting == b.MapProgramSetting &&
           a.LessonsPlayerSetting == b.LessonsPlayerSetting && a.SurveyProgramSetting == b.SurveyProgramSetting &&
           a.ShowLauncherMenu == b.ShowLauncherMenu && a.ShowInfoFile == b.ShowInfoFile &&
           a.SavePathsRelative == b.SavePathsRelative && a.AuthoringWord == b.AuthoringWord &&
           a.Math4AllBase == b.Math4AllBase && a.AlgebrakitBase == b.AlgebrakitBase &&
           a.MathunitedBase == b.MathunitedBase && a.DefaultUpdateAddress == b.DefaultUpdateAddress;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        // QCoreApplication keeps a reference to argc and uses argv for as long as it exists, so
        // these are static and the application is never deleted.
        static int argc = 1;
        static char name[] = "guideini_fuzz";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
        // Paths are expanded against a folder with nothing in it.
        const QString empty = QDir::tempPath() + "/guideini_fuzz_empty";
        QDir().mkpath(empty);
        // Set once, before the first ComputePaths, so that each run expands its paths against the
        // same folder.
        SetLauncherFolder(empty);
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TGuideSettings settings;
    settings.ReadFrom(TIniFile::FromBytes(bytes));
    // Runs before the write, so any setting it changes must also survive being written and read.
    settings.ComputePaths();
    TIniFile written;
    settings.WriteTo(written);
    TGuideSettings again;
    // Goes through the serialised bytes, not the TIniFile in memory, so quoting or line-format
    // losses show up. ComputePaths is not called on this copy, so Same can compare only fields
    // that do not depend on it.
    again.ReadFrom(TIniFile::FromBytes(written.ToBytes()));
    if (!Same(settings, again)) {
        std::fprintf(stderr, "settings written and read again differ\n");
        std::abort();
    }
    return 0;
}
