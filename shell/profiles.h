#pragma once
// The settings profiles as the shell uses them: the list loaded at start, the
// current profile, and its switches and texts by their ini keys. All access of the
// shell to the profile list passes here.
#include <QString>

// A built-in default profile becomes current (used while the start arguments load,
// so that a loader falling back to profile values always finds one).
void UseBuiltInProfile();
// The profile list from a web address, an existing file or the built-in default;
// an empty list gets one default profile; profile 0 becomes current with its
// left-to-right switch on.
void LoadStartProfiles(const QString& settingsFileName, bool isUrl);
void ReleaseProfiles();

int ProfileCount();
QString ProfileName(int index);
bool SelectProfile(int index); // false for an index outside the list

// Switches and texts of the current profile by their ini key ("menu_lijn", "bestand").
bool ProfileSwitch(const QString& key);
QString ProfileText(const QString& key);

// DataFolder and the line topic's start points from the current profile.
void InitDataFolderFromProfile(const QString& programFolder);

// Saves the profile list into the settings file. Where that cannot be written (the
// program's folder is often read-only) a Dutch error is shown, the file is left as
// it was, the list in memory stays and false is returned.
bool SaveProfileSettings();
