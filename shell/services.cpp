/*
 * Passes the shell's messages, help requests and web address checks on to the program base, fixing
 * icon and buttons for each box.
 */
#include "shell/services.h"

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/helppages.h"

void ShellWarning(const QString& text)
{
    ShowMessageDialog(text, QString(), mtWarning, {mbOK});
}

void ShellError(const QString& text)
{
    ShowMessageDialog(text, QString(), mtError, {mbOK});
}

bool ShellAskYesNo(const QString& text)
{
    // Any result other than Yes counts as No.
    return ShowMessageDialog(text, QString(), mtInformation, {mbYes, mbNo}) == mrYes;
}

void ShellShowHelp(int helpContext)
{
    ShowHelpTopic(helpContext);
}

bool ShellIsUrl(QString& name)
{
    return IsUrl(name);
}

bool ShellUrlExists(const QString& url)
{
    return UrlExists(url);
}
