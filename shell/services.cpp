#include "shell/services.h"

#include <QMessageBox>

// Stand-ins until the dialog and download modules of the program base are linked.
void ShellWarning(const QString& text)
{
    QMessageBox::warning(nullptr, QStringLiteral("Waarschuwing"), text);
}

bool ShellAskYesNo(const QString& text)
{
    return QMessageBox::question(nullptr, QStringLiteral("Informatie"), text) == QMessageBox::Yes;
}

void ShellShowHelp(int)
{
}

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
