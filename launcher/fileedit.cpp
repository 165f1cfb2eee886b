/*
 * Turns "name|pattern" filter strings into Qt filters and runs the file dialogs that use them.
 * Opening and saving share one helper that differs in accept mode and file mode, and an empty
 * string is its answer when nothing was chosen. The edit field holds the file name in its line
 * edit alone, so a typed, a set and a browsed name all reach fileNameChanged by the same route.
 */
#include "launcher/fileedit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "formula/filenamedialog.h"

namespace {
// "*.brv" -> "*.[bB][rR][vV]"; "*.*" (every file) -> "*".
QString AnyCasePattern(const QString& pattern)
{
    // Taken first because "*.*" read as a pattern would ask for a dot, and names without an
    // extension would drop out.
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (QChar c : pattern) {
        // Digits, dots and stars have one case and pass through unchanged: "*.mp3" gives
        // "*.[mM][pP]3".
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}
QString RunLauncherFileDialog(QWidget* parent, const QString& caption, const QString& start, const QString& filter,
    bool save)
{
    TFileNameDialog dialog(parent, caption);
    PrepareFileDialog(dialog, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir()) {
            dialog.setDirectory(start);
        } else {
            // A bare name has "." as its path; the dialog then keeps its own folder and just gets
            // the name filled in.
            if (info.path() != QLatin1String("."))
                dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog, const QString& filter)
{
    // Set before the other properties, as Qt expects of this option.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(ToQtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
}

QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return RunLauncherFileDialog(parent, caption, start, filter, false);
}

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter)
{
    return RunLauncherFileDialog(parent, caption, start, filter, true);
}

QString ToQtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Names and patterns come in pairs; a last name without patterns is dropped, so "A|*.x|B"
    // gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString any = AnyCasePattern(p.trimmed());
            // "*.BRV;*.brv" gives the same any-case pattern twice, and it is kept once.
            if (!any.isEmpty() && !patterns.contains(any))
                patterns << any;
        }
        filters << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

FileEdit::FileEdit(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    button_->setToolTip(QStringLiteral("Bladeren"));
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    setFocusProxy(edit_);
    // The filter sees the edit's events before the edit does, which lets a double click open the
    // dialog.
    edit_->installEventFilter(this);
    connect(button_, &QToolButton::clicked, this, &FileEdit::browse);
    connect(edit_, &QLineEdit::textChanged, this, &FileEdit::fileNameChanged);
}

QString FileEdit::fileName() const
{
    return edit_->text();
}

void FileEdit::setFileName(const QString& name)
{
    edit_->setText(name);
}

void FileEdit::browse()
{
    const QString qtFilter = ToQtFileFilter(filter_);
    QString chosen;
    // The chooser gets the full name and the converted filter. AskOpenFileName gets filter_ as it
    // is, since it converts the filter itself; converting twice would find no "|" and give an
    // empty filter.
    if (chooser_) {
        chosen = chooser_(fileName(), qtFilter);
    } else {
        const QFileInfo start(fileName());
        chosen = AskOpenFileName(this, QStringLiteral("Openen"), fileName().isEmpty() ? QString() : start.absolutePath(),
            filter_);
    }
    if (!chosen.isEmpty())
        setFileName(chosen);
}

bool FileEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::MouseButtonDblClick) {
        browse();
        // Stops the event here, so the edit does not also select a word.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
