#include "shell/services.h"

#include "formula/dialogs.h"
#include "formula/helppages.h"

void ShellWarning(const QString& text)
{
    ShowMessageDialog(text, QString(), mtWarning, {mbOK});
}

bool ShellAskYesNo(const QString& text)
{
    return ShowMessageDialog(text, QString(), mtInformation, {mbYes, mbNo}) == mrYes;
}

void ShellShowHelp(int helpContext)
{
    ShowHelpTopic(helpContext);
}

// Stand-ins until the download module of the program base is linked.
bool ShellIsUrl(QString& name)
{
    const QString lower = name.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://"))
        || lower.startsWith(QLatin1String("http:\\\\")) || lower.startsWith(QLatin1String("https:\\\\"))) {
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return true;
    }
    return false;
}

bool ShellUrlExists(const QString&)
{
    return false;
}

bool ShellDownload(const QString&, QByteArray& bytes)
{
    bytes.clear();
    return false;
}
