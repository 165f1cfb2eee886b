/*
 * Looks at the raw typed text before QFileDialog::accept can parse it.
 */
#include "formula/filenamedialog.h"

#include <QLineEdit>

#include "formula/dialogs.h"

void TFileNameDialog::accept()
{
    // Looked up by its object name; when no such child exists the check is skipped.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (acceptMode() == AcceptSave && edit && edit->text().contains(QLatin1Char('"'))) {
        ShowMessageDialog(QuotedFileNameMessage, QString(), mtWarning, {mbOK});
        return;
    }
    QFileDialog::accept();
}
