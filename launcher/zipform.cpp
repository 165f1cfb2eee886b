/*
 * Runs the zip command of a plan: test it, ask for consent, save it, let the author tick files and
 * pack the ticked ones beside the plan file. RunZipCommand drives the steps and can stop at each
 * of them before anything is packed. The dialog only lists and ticks; its rows are sorted by name
 * but carry the index into the collected list, and that index is what links a tick back to its
 * file.
 */
#include "launcher/zipform.h"

#include <algorithm>
#include <numeric>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "launcher/commandline.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/planpaths.h"
#include "launcher/plantools.h"

namespace {
constexpr int kEntryRole = Qt::UserRole;
}

// Only the last extension is replaced, and only the file name is lowered, not the folder:
// "Les.V2.abc" becomes "les.v2.zip". A name such as ".abc" has an empty base name, so the whole
// name is kept and gives ".abc.zip".
QString ZipArchiveName(const QString& planFullPath)
{
    const QFileInfo info(planFullPath);
    const QString name = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.path()).filePath(name.toLower() + QStringLiteral(".zip"));
}

// Judges the text of RelativeFolder alone, without looking at the disk. A parent step, a doubled
// slash or backslash, or a colon, as in a drive or a web address, counts as outside. An empty
// folder counts as inside, and so does one with a single leading slash, which is why ZipEntryName
// also asks IsAbsolutePath.
bool LiesInPlanFolder(const tbestand& entry)
{
    const QString& f = entry.RelativeFolder;
    return !f.contains(QLatin1String("..")) && !f.contains(QLatin1String("//"))
        && !f.contains(QLatin1String("\\\\")) && !f.contains(QLatin1Char(':'));
}

// A file from outside the plan folder goes to the top of the archive under its bare name:
// "../shared/" with "a.png" gives "a.png". Two such files with the same ShortName get one entry
// name, and WriteZipArchive packs the first.
QString ZipEntryName(const tbestand& entry)
{
    if (!LiesInPlanFolder(entry) || IsAbsolutePath(entry.RelativeFolder))
        return entry.ShortName;
    QString folder = entry.RelativeFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // No separator is added, so RelativeFolder has to end in its own: "img\" with "a.png" gives
    // "img/a.png".
    return folder + entry.ShortName;
}

Tmaakzipform::Tmaakzipform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zip bestand maken"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels(
        {QStringLiteral("Bestand"), QStringLiteral("Pad"), QStringLiteral("Datum"), QStringLiteral("Omvang")});
    const int widths[] = {164, 163, 80, 70};
    for (int i = 0; i < 4; ++i)
        ListView1->setColumnWidth(i, widths[i]);
    ListView1->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(ListView1, 1);
    auto* buttons = new QHBoxLayout;
    Annuleren = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    ZipBtn = new QPushButton(QStringLiteral("Zip"), this);
    ZipBtn->setDefault(true);
    buttons->addWidget(Annuleren);
    buttons->addWidget(HelpBtn);
    buttons->addStretch(1);
    buttons->addWidget(ZipBtn);
    layout->addLayout(buttons);
    // The buttons only close the dialog with a result; the packing is done by RunZipCommand
    // afterwards.
    connect(Annuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(ZipBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(540, 360);
}

void Tmaakzipform::Fill(const QList<tbestand>& entries, const QString& archiveName)
{
    Label1->setText(QStringLiteral("Het Zip bestand %1 zal worden aangemaakt.").arg(archiveName));
    ListView1->clear();
    // Sorts indexes instead of the entries, which stay in collected order. Short names "Plan",
    // "b", "A" give the order 2, 1, 0, and equal names keep the order in which they were
    // collected.
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return QString::compare(entries[a].ShortName, entries[b].ShortName, Qt::CaseInsensitive) < 0;
    });
    const QLocale dutch(QLocale::Dutch, QLocale::Netherlands);
    for (int i : order) {
        const tbestand& e = entries[i];
        auto* row = new QTreeWidgetItem(ListView1,
            {e.ShortName, e.RelativeFolder, dutch.toString(e.FileDate.date(), QLocale::ShortFormat),
                QString::number(e.FileSize)});
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        row->setData(0, kEntryRole, i);
        // Files outside the plan folder start unticked, but the author can still tick them.
        row->setCheckState(0, LiesInPlanFolder(e) ? Qt::Checked : Qt::Unchecked);
    }
}

// Returns positions in the list given to Fill, so they hold only as long as that list is
// unchanged.
QList<int> Tmaakzipform::CheckedEntries() const
{
    QList<int> checked;
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(r);
        if (row->checkState(0) == Qt::Checked)
            checked << row->data(0, kEntryRole).toInt();
    }
    std::sort(checked.begin(), checked.end()); // packed as collected: the plan file first
    return checked;
}

void RunZipCommand(tstartplanning& plan, TPlanToolsHost& host)
{
    // A true result ends the command before anything is asked or saved.
    if (RunPlanTest(plan, TPlanTestCaller::Zip, host))
        return;
    if (ShowMessageDialog(QStringLiteral("De paden van de bestanden worden relatief gemaakt\r"
                                         "en kavendo wordt op schijf bewaard. Doorgaan?"),
            QString(), mtInformation, {mbOK, mbCancel})
        != mrOk)
        return;
    // A stale plan file is never packed: without a good save there is no archive.
    if (!host.savePlan || !host.savePlan() || plan.FullPath.isEmpty() || plan.FromUrl)
        return;
    // Collecting and naming come after the save, so both work from the plan and the path as they
    // stand once it is saved.
    const QList<tbestand> entries = CollectFiles(plan);
    const QString archive = ZipArchiveName(plan.FullPath);
    Tmaakzipform dialog(host.parent);
    dialog.Fill(entries, archive);
    if (RunToolDialog(&dialog) != QDialog::Accepted)
        return;
    const QString folder = ItemContextOf(&plan).folder;
    QList<TZipSource> sources;
    for (int i : dialog.CheckedEntries()) // entry 0 is the plan file itself
        sources << TZipSource{ZipEntryName(entries[i]), i == 0 ? plan.FullPath : ExpandLocalPath(entries[i].Key, folder)};
    // The count can be lower than the number of ticks, because unreadable files and repeated names
    // are passed over. With nothing packed it is 0, no archive is written and an existing one
    // stays; the closing message then reports 0.
    const int count = WriteZipArchive(archive, sources);
    if (count < 0) {
        ShowMessageDialog(QStringLiteral("Het zip bestand %1 kan niet worden gemaakt.").arg(archive), QString(),
            mtError, {mbOK});
        return;
    }
    ShowMessageDialog(QStringLiteral("Aantal gezipte bestanden %1").arg(count), QString(), mtInformation, {mbOK});
}
