/*
 * Turns a file request into a Qt file dialog, runs it modally and hands back the choice as a
 * reply. An installed answerer gets the request instead, and then no dialog is built. The
 * request's filter text becomes a list of Qt name filters, and the place of the chosen one in that
 * list gives the filter number in the reply.
 */
#include "plotting/filechooser.h"

#include <QFileDialog>

#include "formula/filenamedialog.h"
#include <QFileInfo>

namespace {
TFileDialogAnswerer& Answerer()
{
    static TFileDialogAnswerer answerer;
    return answerer;
}
} // namespace

TFileDialogAnswerer SetFileDialogAnswerer(TFileDialogAnswerer answerer)
{
    // The old answerer is moved out before the new one goes in, so a caller can put it back later.
    TFileDialogAnswerer previous = std::move(Answerer());
    Answerer() = std::move(answerer);
    return previous;
}

QString WithDefaultExtension(const QString& fileName, const QString& extension)
{
    // Any dot in the last part counts: with "grf", "a.b/graph" becomes "a.b/graph.grf", but
    // "graph.v2" stays as it is.
    if (fileName.isEmpty() || QFileInfo(fileName).fileName().contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

QStringList QtFileFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Captions and patterns come in pairs; a last caption without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

TFileDialogReply RunFileDialog(const TFileDialogRequest& request, QWidget* parent)
{
    if (Answerer())
        return Answerer()(request);
    TFileNameDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The labels read as the filters name them; the patterns do their work unseen.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = QtFileFilters(request.Filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.DefaultExtension);
    if (!request.InitialFolder.isEmpty())
        dialog.setDirectory(request.InitialFolder);
    if (request.Kind == TFileDialogKind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }
    if (!request.FileName.isEmpty()) {
        const QFileInfo info(request.FileName);
        // A bare name has the path "."; a folder in the name counts only without an InitialFolder.
        if (info.path() != QStringLiteral(".") && request.InitialFolder.isEmpty())
            dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
    TFileDialogReply reply;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return reply;
    reply.Accepted = true;
    reply.FileName = dialog.selectedFiles().first();
    // A filter not found gives -1 + 1 = 0, which is raised to 1 below.
    reply.FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (reply.FilterIndex < 1)
        reply.FilterIndex = 1;
    return reply;
}
