#pragma once
// The sets of an item's path fields and what is done to them in bulk: made relative
// to the plan file, rewritten (prefix, folders, case, separators) and set read-only.
// Each per-item operation treats this item only; callers walk the tree and add up.
#include <span>

#include <QString>

#include "launcher/plan.h"

using TPathField = QString tstarter::*;

// The documents that bulk rewriting treats, in order (17 fields).
std::span<const TPathField> DocumentFields();
// The groups made relative: documents (18), ini files (2), the program (1).
std::span<const TPathField> RelativeDocumentFields();
std::span<const TPathField> RelativeIniFields();
// Every file whose read-only attribute a plan sets (20 fields).
std::span<const TPathField> ReadOnlyFields();

// A name that is not absolute (or a web address) stays; any other is made relative to
// the plan's FullPath.
QString MakeItemPathRelative(const tstartplanning& plan, const QString& name);
void MakePathsRelative(tstarter& item, const tstartplanning& plan, bool documents, bool iniFiles,
    bool extraProgram);

void PrefixPaths(tstarter& item, const QString& prefix, int& count);
void RemovePathPrefix(tstarter& item, const QString& prefix, int& count);
void StripFolders(tstarter& item, int& count);
void LowerCasePaths(tstarter& item, int& count);
void UseSlashes(tstarter& item, int& count);
void UseBackslashes(tstarter& item, int& count);

// Sets (on: every write permission taken away) or clears (the owner may write again) the
// read-only state of the file name gives, taken against folder. Web addresses and
// network paths are left alone; a missing file changes nothing. False when a present
// file could not be changed.
bool SetFileReadOnly(bool readOnly, const QString& name, const QString& folder);
// The read-only set of the item and every item below it, against the plan's folder.
void SetFilesReadOnly(tstarter& item, bool readOnly, const QString& folder);
void SetFilesReadOnly(tstartplanning& plan, bool readOnly);
