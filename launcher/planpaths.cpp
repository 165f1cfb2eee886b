/*
 * Takes path strings apart into drive, folders and file name and builds relative names from the
 * pieces, working on the text alone without looking at the disk. The base path decides between
 * Windows and Linux rules, and that choice is passed on to the helpers that cut off drives and
 * compare names. MakeRelativePath brings them together: it skips the leading folders both paths
 * share, climbs out of what remains of the base and walks down to the target.
 */
#include "launcher/planpaths.h"

#include <QStringList>

#include "launcher/commandline.h"

namespace {

bool HasDriveLetter(const QString& name)
{
    // QChar::isLetter also accepts letters outside ASCII, so the limit of 128 keeps a name such as
    // "é:x" from counting as a drive.
    return name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter() &&
           name.at(0).unicode() < 128;
}

qsizetype LastSeparator(const QString& name, bool withColon)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || (withColon && c == QLatin1Char(':')))
            at = i;
    }
    // Without a separator this is -1; callers add 1 and so get an empty folder part and the whole
    // text as file name.
    return at;
}

} // namespace

TPathRules PathRulesOf(const QString& basePath)
{
    if (HasDriveLetter(basePath) || basePath.contains(QLatin1Char('\\')))
        return TPathRules::Windows;
    return TPathRules::Linux;
}

QChar PathSeparator(TPathRules rules)
{
    return rules == TPathRules::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

bool IsAbsolutePath(const QString& name)
{
    return name.startsWith(QLatin1Char('/')) || HasDriveLetter(name);
}

bool SameFileName(const QString& a, const QString& b, TPathRules rules)
{
    return a.compare(b, rules == TPathRules::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

QString GetFileDrive(const QString& fileName, TPathRules rules)
{
    if (rules == TPathRules::Linux)
        return QString();
    if (HasDriveLetter(fileName))
        return fileName.left(2);
    if (fileName.startsWith(QLatin1String("\\\\"))) {
        // Server and share: up to (not including) the separator after the share.
        const qsizetype server = fileName.indexOf(QLatin1Char('\\'), 2);
        if (server < 0)
            return fileName;
        const qsizetype share = fileName.indexOf(QLatin1Char('\\'), server + 1);
        return share < 0 ? fileName : fileName.left(share);
    }
    return QString();
}

QString GetFolderWithoutDrive(const QString& fileName, TPathRules rules)
{
    const qsizetype last = rules == TPathRules::Windows ? LastSeparator(fileName, true)
                                                        : fileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = fileName.left(last + 1);
    // For "C:\docs\a.txt" the folder is "C:\docs\" and the result "\docs\". The drive is measured
    // on the folder, so the cut cannot run past its end.
    return folder.mid(GetFileDrive(folder, rules).size());
}

std::optional<QString> NextPathPart(std::optional<QString>& cursor, QChar separator)
{
    if (!cursor)
        return std::nullopt;
    const qsizetype at = cursor->indexOf(separator);
    // An empty rest is still handed out once: "a\b\" gives "a", "b" and an empty part before the
    // cursor becomes none.
    if (at < 0) {
        QString rest = *cursor;
        cursor.reset();
        return rest;
    }
    QString part = cursor->left(at);
    *cursor = cursor->mid(at + 1);
    return part;
}

QString MakeRelativePath(const QString& baseFile, const QString& name)
{
    const TPathRules rules = PathRulesOf(baseFile);
    if (name.isEmpty() || IsHttpAddress(name))
        return name;
    if (rules == TPathRules::Linux && !name.startsWith(QLatin1Char('/')))
        return name;
    const QString driveB = GetFileDrive(baseFile, rules), driveT = GetFileDrive(name, rules);
    // A relative name has no drive, so against a base on C: it differs here and comes back
    // unchanged.
    if (!SameFileName(driveB, driveT, rules))
        return name;
    if (rules == TPathRules::Windows && driveT.isEmpty())
        return name; // no drive on a Windows base: not a path this plan can take apart
    const QChar sep = PathSeparator(rules);
    // Windows names may also hold "/"; they are compared as "\".
    QString folderB = GetFolderWithoutDrive(baseFile, rules);
    QString folderT = GetFolderWithoutDrive(name, rules);
    const QString fileT = name.mid(driveT.size() + folderT.size());
    if (rules == TPathRules::Windows) {
        folderB.replace(QLatin1Char('/'), sep);
        folderT.replace(QLatin1Char('/'), sep);
    }
    QStringList partsB, partsT;
    for (std::optional<QString> c = folderB; auto p = NextPathPart(c, sep);)
        if (!p->isEmpty())
            partsB << *p;
    for (std::optional<QString> c = folderT; auto p = NextPathPart(c, sep);)
        if (!p->isEmpty())
            partsT << *p;
    // Base "C:\plans\a.x" and name "C:\docs\b.txt" share no folder: one ".." leaves plans and the
    // result is "..\docs\b.txt". In the same folder only the file name is left.
    qsizetype same = 0;
    while (same < partsB.size() && same < partsT.size() && SameFileName(partsB[same], partsT[same], rules))
        ++same;
    QString result;
    for (qsizetype i = same; i < partsB.size(); ++i)
        result += QLatin1String("..") + sep;
    for (qsizetype i = same; i < partsT.size(); ++i)
        result += partsT[i] + sep;
    return result + fileT;
}

QString FileNamePart(const QString& name)
{
    return name.mid(LastSeparator(name, true) + 1);
}

QString FolderPart(const QString& name)
{
    return name.left(LastSeparator(name, true) + 1);
}
