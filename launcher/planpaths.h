#pragma once
// The one path layer of the launcher. Plans made on Windows store drive letters and "\"
// and compare names without regard to case; local files on Linux use "/" and compare
// exactly. The rules are picked from the base path a name is taken against.
#include <optional>

#include <QString>

enum class TPathRules { Windows, Linux };

// Windows rules for a base with a drive letter, a "\" or a network prefix; Linux otherwise.
TPathRules PathRulesOf(const QString& basePath);
QChar PathSeparator(TPathRules rules);

// A leading "/" or a drive letter with ":" (a name with some other colon is not absolute).
bool IsAbsolutePath(const QString& name);

bool SameFileName(const QString& a, const QString& b, TPathRules rules = TPathRules::Windows);
// The drive letter with its colon or the "\\server\share" prefix; empty on Linux.
QString GetFileDrive(const QString& fileName, TPathRules rules);
// The folder part (up to and including the last separator or ":") without its drive.
QString GetFolderWithoutDrive(const QString& fileName, TPathRules rules = TPathRules::Windows);
// The text up to the next separator, the cursor moving behind it; the rest of the text
// when none is left (the cursor becomes none); none from a cursor that is none.
std::optional<QString> NextPathPart(std::optional<QString>& cursor, QChar separator = QLatin1Char('\\'));
// name relative to the folder of baseFile; unchanged when it is on another drive, is a
// web address or is not absolute under the base's rules.
QString MakeRelativePath(const QString& baseFile, const QString& name);
// The file-name part: after the last "\", "/" or ":".
QString FileNamePart(const QString& name);
// The folder part of a name including its last separator; empty for a bare name.
QString FolderPart(const QString& name);
