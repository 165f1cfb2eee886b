/*
 * Rewrites the path fields of plan items in bulk and sets the read-only state of the files they
 * name. Tables of member pointers say which fields an operation treats, so each operation is one
 * loop over a table instead of a list of assignments. The rewriting functions share one loop that
 * skips empty fields, and add to the caller's count without resetting it. They treat a single
 * item, whereas the read-only functions walk down the children themselves.
 */
#include "launcher/planfields.h"

#include <array>
#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "launcher/commandline.h"
#include "launcher/planpaths.h"

namespace {

using S = tstarter;

// Leaves out ExtraProgramFile, AssociationFile and MediaFile, which the next table does have. The
// array size must match the list: a size too large would leave null member pointers, and using one
// is undefined.
constexpr std::array<TPathField, 17> Documents = {&S::StatisticsFile, &S::StatisticsIniFile, &S::GraphingFile,
    &S::GraphingIniFile, &S::StatisticsOnTopFile1, &S::StatisticsOnTopFile2, &S::GraphingOnTopFile1,
    &S::GraphingOnTopFile2, &S::MindMapOnTopFile, &S::MapOnTopFile, &S::LessonsOnTopFile,
    &S::StatisticsLessonsFile, &S::GraphingLessonsFile, &S::MindMapFile, &S::MapFile, &S::LessonsFile,
    &S::PlanFile};

// The 17 fields above without the two ini files, plus the extra program's, association and media
// files: 17 - 2 + 3 = 18.
constexpr std::array<TPathField, 18> RelativeDocuments = {&S::StatisticsFile, &S::GraphingFile,
    &S::GraphingOnTopFile1, &S::GraphingOnTopFile2, &S::GraphingLessonsFile, &S::StatisticsLessonsFile,
    &S::StatisticsOnTopFile1, &S::StatisticsOnTopFile2, &S::ExtraProgramFile, &S::AssociationFile,
    &S::MediaFile, &S::PlanFile, &S::MindMapFile, &S::MindMapOnTopFile, &S::LessonsFile,
    &S::LessonsOnTopFile, &S::MapFile, &S::MapOnTopFile};

constexpr std::array<TPathField, 2> RelativeIni = {&S::StatisticsIniFile, &S::GraphingIniFile};

// The 18 relative documents and the two ini files together. ExtraProgram, the program itself, is
// in none of the tables.
constexpr std::array<TPathField, 20> ReadOnly = {&S::StatisticsFile, &S::GraphingFile, &S::ExtraProgramFile,
    &S::AssociationFile, &S::StatisticsIniFile, &S::GraphingIniFile, &S::MediaFile, &S::PlanFile,
    &S::StatisticsOnTopFile1, &S::StatisticsOnTopFile2, &S::MindMapOnTopFile, &S::MapOnTopFile,
    &S::LessonsOnTopFile, &S::MapFile, &S::LessonsFile, &S::GraphingOnTopFile1, &S::GraphingOnTopFile2,
    &S::GraphingLessonsFile, &S::StatisticsLessonsFile, &S::MindMapFile};

// Applies change to every non-empty document field; it returns whether to count the field.
void RewriteDocuments(tstarter& item, int& count, const std::function<bool(QString&)>& change)
{
    for (TPathField f : Documents) {
        QString& value = item.*f;
        // Skipping empty values keeps an unused field unused; a prefix would otherwise turn it
        // into a path.
        if (!value.isEmpty() && change(value))
            ++count;
    }
}

} // namespace

// The spans point into constant arrays that live as long as the program, so callers may keep them.
std::span<const TPathField> DocumentFields() { return Documents; }
std::span<const TPathField> RelativeDocumentFields() { return RelativeDocuments; }
std::span<const TPathField> RelativeIniFields() { return RelativeIni; }
std::span<const TPathField> ReadOnlyFields() { return ReadOnly; }

QString MakeItemPathRelative(const tstartplanning& plan, const QString& name)
{
    if (!IsAbsolutePath(name) || IsHttpAddress(name))
        return name;
    return MakeRelativePath(plan.FullPath, name);
}

void MakePathsRelative(tstarter& item, const tstartplanning& plan, bool documents, bool iniFiles,
    bool extraProgram)
{
    // The three flags choose their groups independently, and nothing is counted here.
    const auto apply = [&](std::span<const TPathField> fields) {
        for (TPathField f : fields)
            item.*f = MakeItemPathRelative(plan, item.*f);
    };
    if (documents)
        apply(RelativeDocuments);
    if (iniFiles)
        apply(RelativeIni);
    if (extraProgram)
        item.ExtraProgram = MakeItemPathRelative(plan, item.ExtraProgram);
}

// Absolute names get the prefix as well, and a second call adds it a second time. The count grows
// by the number of filled fields.
void PrefixPaths(tstarter& item, const QString& prefix, int& count)
{
    RewriteDocuments(item, count, [&](QString& v) {
        v = prefix + v;
        return true;
    });
}

// Takes the prefix off once: with "les/", "les/a.txt" becomes "a.txt", while "Les/a.txt" stays
// because case counts. A value equal to the prefix ends up empty.
void RemovePathPrefix(tstarter& item, const QString& prefix, int& count)
{
    RewriteDocuments(item, count, [&](QString& v) {
        // Every text starts with the empty text, so without the first test an empty prefix would
        // count all filled fields as changed.
        if (prefix.isEmpty() || !v.startsWith(prefix, Qt::CaseSensitive))
            return false;
        v.remove(0, prefix.size());
        return true;
    });
}

// Counts only values that really lost a folder, unlike PrefixPaths.
void StripFolders(tstarter& item, int& count)
{
    RewriteDocuments(item, count, [](QString& v) {
        const QString bare = FileNamePart(v);
        const bool changed = bare != v;
        v = bare;
        return changed;
    });
}

void LowerCasePaths(tstarter& item, int& count)
{
    RewriteDocuments(item, count, [](QString& v) {
        const QString lower = v.toLower();
        const bool changed = lower != v;
        v = lower;
        return changed;
    });
}

// Counts every filled field, whether or not it held a backslash; UseBackslashes counts the same
// way.
void UseSlashes(tstarter& item, int& count)
{
    RewriteDocuments(item, count, [](QString& v) {
        v.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return true;
    });
}

void UseBackslashes(tstarter& item, int& count)
{
    RewriteDocuments(item, count, [](QString& v) {
        v.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return true;
    });
}

bool SetFileReadOnly(bool readOnly, const QString& name, const QString& folder)
{
    if (name.isEmpty() || name.toUpper().startsWith(QLatin1String("WWW.")) ||
        name.contains(QLatin1String("//")) || name.contains(QLatin1String("\\\\")))
        return true;
    QString local = name;
    // A relative name with backslashes would be a single odd file name on systems that separate
    // folders with slashes. Absolute Windows paths are left as they are.
    if (PathRulesOf(name) == TPathRules::Windows && !IsAbsolutePath(name))
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QFileInfo ignores the folder when the name is absolute; with an empty folder, relative names
    // are looked up in the current directory.
    const QFileInfo info(QDir(folder.isEmpty() ? QDir::currentPath() : folder), local);
    if (!info.isFile())
        return true;
    QFile::Permissions p = QFile::permissions(info.absoluteFilePath());
    // The two directions are not exact opposites: a file everyone could write to is writable only
    // for its owner after being set and cleared.
    if (readOnly)
        p &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
    else
        p |= QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(info.absoluteFilePath(), p);
}

// The result for each file is dropped, so one file that can't be changed doesn't stop the rest of
// the tree.
void SetFilesReadOnly(tstarter& item, bool readOnly, const QString& folder)
{
    for (TPathField f : ReadOnly)
        SetFileReadOnly(readOnly, item.*f, folder);
    for (tstarter* child : item.Children)
        SetFilesReadOnly(*child, readOnly, folder);
}

void SetFilesReadOnly(tstartplanning& plan, bool readOnly)
{
    if (plan.Root)
        SetFilesReadOnly(*plan.Root, readOnly, plan.Folder);
}
