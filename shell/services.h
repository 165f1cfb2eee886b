#pragma once
// The few services of the program base that the shell calls, in one place.
#include <QString>

// Warning box with the single button OK.
void ShellWarning(const QString& text);
// Error box with the single button OK.
void ShellError(const QString& text);
// Information box with Yes and No; true for Yes.
bool ShellAskYesNo(const QString& text);
void ShellShowHelp(int helpContext);
// True for a web address; then every "\" in name becomes "/".
bool ShellIsUrl(QString& name);
bool ShellUrlExists(const QString& url);
