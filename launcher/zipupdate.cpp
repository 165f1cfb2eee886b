/*
 * Runs a plan's web update from the address to the reloaded plan. RunPlanUpdate drives it: pending
 * edits are stored, FetchPlanUpdate downloads and checks the package and unpacks it over the
 * plan's folder, ReloadUpdatedPlan reads the plan from disk, and a hook swaps it in. The disk is
 * written only after the package has opened and its plan file has been read, so those checks must
 * stay ahead of the first write. RunUpdateAddress edits the address the download starts from.
 */
#include "launcher/zipupdate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/savefile.h"
#include "launcher/commandline.h"
#include "launcher/plan.h"
#include "launcher/planpaths.h"
#include "launcher/plantools.h"
#include "launcher/zipfiles.h"

namespace {

QString WithZipExtension(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Only the last dot of the file name counts, so dots in folder names are left alone:
    // "les.v2.abc" gives "les.v2.zip". A name that merely starts with a dot is kept whole: ".abc"
    // gives ".abc.zip".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    return path.left(path.size() - name.size()) + base + QStringLiteral(".zip");
}

class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The plan file a package brings must read, or the reload after the unpack would find
// a plan it cannot open where the good one stood.
bool PlanOfPackageReads(const TZipPackage& package, const QString& planName)
{
    const QList<TZipEntryInfo>& entries = package.Entries();
    for (int i = 0; i < entries.size(); ++i) {
        // A package may leave the plan file out: the loop then finds nothing and the check passes.
        if (entries[i].name != planName)
            continue;
        QByteArray bytes;
        return package.Read(i, bytes) && tstartplanning::IsReadable(bytes);
    }
    return true;
}

} // namespace

QString UpdatePackageAddress(const QString& updateAddress, const QString& planFileName)
{
    QString base = updateAddress;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString upper = base.toUpper();
    if (!upper.contains(QLatin1String("HTTP://")) && !upper.contains(QLatin1String("HTTPS://")))
        base.prepend(QStringLiteral("http://"));
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return (base + WithZipExtension(FileNamePart(planFileName))).toLower();
}

TUpdateResult FetchPlanUpdate(const tstartplanning& plan)
{
    // A plan from the web has no folder of its own to be updated in.
    if (plan.FromUrl || plan.FullPath.isEmpty() || IsHttpAddress(plan.FullPath))
        return TUpdateResult::NoUpdate;
    QByteArray body;
    if (!DownloadUrl(UpdatePackageAddress(plan.UpdateAddress, plan.FileName), body))
        return TUpdateResult::NoUpdate;
    const auto package = TZipPackage::Open(body);
    if (!package || !PlanOfPackageReads(*package, FileNamePart(plan.FullPath)))
        return TUpdateResult::Refused;
    // The package is kept beside the plan; a refused unpack puts back what stood there.
    const QString local = WithZipExtension(plan.FullPath);
    // Read before the save below replaces it, and closed again, since an open file can block its
    // replacement on Windows.
    QFile old(local);
    const bool hadOld = old.exists();
    const QByteArray oldBytes = hadOld && old.open(QIODevice::ReadOnly) ? old.readAll() : QByteArray();
    old.close();
    // A failed write also counts as NoUpdate: nothing has been unpacked at this point.
    if (!SaveBytesAtomically(local, body))
        return TUpdateResult::NoUpdate;
    if (!package->UnpackInto(QFileInfo(plan.FullPath).absolutePath())) {
        if (hadOld)
            SaveBytesAtomically(local, oldBytes);
        else
            QFile::remove(local);
        return TUpdateResult::Refused;
    }
    return TUpdateResult::Updated;
}

std::unique_ptr<tstartplanning> ReloadUpdatedPlan(const tstartplanning& plan)
{
    auto fresh = tstartplanning::CreateFromFile(plan.FullPath);
    if (!fresh || fresh->FullPath.isEmpty())
        return nullptr;
    // FileName and PreviousPlan are carried over by hand, since the new object was built from the
    // file path alone.
    fresh->FileName = plan.FileName;
    fresh->PreviousPlan = plan.PreviousPlan;
    fresh->Modified = 1;
    return fresh;
}

void RunPlanUpdate(tstartplanning& plan, TPlanToolsHost& host, const TUpdateHooks& hooks)
{
    // Comes first, so that the question about unsaved changes also covers the item still being
    // edited.
    if (host.storeEditedItem)
        host.storeEditedItem();
    if (hooks.keepOrSaveModified && !hooks.keepOrSaveModified())
        return;
    TUpdateResult result;
    {
        // The block ends the wait cursor before a message box opens.
        TWaitCursor wait;
        result = FetchPlanUpdate(plan);
    }
    if (result == TUpdateResult::NoUpdate) {
        ShowMessageDialog(QStringLiteral("No update yet available from the website. Please try later"), QString(),
            mtInformation, {mbOK});
        return;
    }
    if (result == TUpdateResult::Refused) {
        ShowMessageDialog(QStringLiteral("Het update pakket kan niet worden uitgepakt; er is niets veranderd."),
            QString(), mtWarning, {mbOK});
        return;
    }
    auto fresh = ReloadUpdatedPlan(plan); // its reader has told what went wrong
    // The old plan object stays in use here, although the files on disk are already the new ones.
    if (!fresh)
        return;
    if (hooks.replacePlan)
        hooks.replacePlan(std::move(fresh)); // plan is gone from here on
    ShowMessageDialog(QStringLiteral("Nieuwe kavendo geladen."), QString(), mtInformation, {mbOK});
}

void RunUpdateAddress(tstartplanning& plan, const QString& caption)
{
    QString value = plan.UpdateAddress;
    if (!InputQueryDialog(caption, QStringLiteral("www adres (Bijv: http://www.voorbeeld.nl/update)"), value))
        return;
    // Compared before the assignment; confirming the same text leaves Modified alone.
    if (value != plan.UpdateAddress)
        plan.Modified = 1;
    plan.UpdateAddress = value;
}
