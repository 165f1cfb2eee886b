#pragma once
// Zip archives of lesson plans: the writer of the package a teacher hands out, and the
// careful reader of the update package a plan fetches from the web. An archive from
// the web is outside input: every entry is checked before a byte is unpacked, and the
// unpacked files never leave the target folder.
#include <functional>
#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One file to pack: the name it gets in the archive ("/" between folders) and the
// file on disk it is read from.
struct TZipSource {
    QString name;
    QString path;
};

// Writes a new archive under a temporary name beside it and renames it into place, so
// an archive of the same name stays whole until the new one is complete. Of two
// sources with one name the first is packed; a source that is not a readable file is
// passed over. The number of entries packed, or -1 when no archive could be written
// (the old archive is then left as it was).
int WriteZipArchive(const QString& archivePath, const QList<TZipSource>& sources);

// The rename of the moves into place (from, to) -> success; tests put in one that fails
// half-way. Returns the one it replaces; an empty one restores rename(2).
using TZipRename = std::function<bool(const QString& from, const QString& to)>;
TZipRename SetZipRenameForTests(TZipRename rename);

struct TZipLimits {
    int maxEntries = 2000;
    qint64 maxEntryBytes = 64LL * 1024 * 1024;
    qint64 maxTotalBytes = 256LL * 1024 * 1024;
};

struct TZipEntryInfo {
    QString name; // as stored, "\" read as "/"; a folder ends in "/"
    qint64 size = 0;
    QDateTime modified;
    bool isFolder() const { return name.endsWith(QLatin1Char('/')); }
};

// An archive held in memory whose entries have all passed the checks: within the
// limits, plain files or folders (no links, devices or encrypted entries), relative
// names without a ".." step and without a drive, each name once.
class TZipPackage {
public:
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;
    ~TZipPackage();

    // Null when the bytes are no archive, hold no entry or any entry fails a check.
    static std::unique_ptr<TZipPackage> Open(const QByteArray& bytes, const TZipLimits& limits = {});

    const QList<TZipEntryInfo>& Entries() const { return entries_; }
    // The whole content of entry i; false when it cannot be read, is damaged or holds
    // more than its declared size.
    bool Read(int i, QByteArray& data) const;

    // Unpacks every entry into a new temporary folder beside folder, then moves the
    // files into folder (subfolders made as needed, files replaced). All or nothing:
    // false, with folder as it was, when any step fails, the moves included. A folder
    // link that leads outside folder refuses the package.
    bool UnpackInto(const QString& folder) const;

private:
    TZipPackage() = default;
    struct zip* zip_ = nullptr;
    QByteArray bytes_; // libzip reads from these while the archive is open
    QList<TZipEntryInfo> entries_;
    QList<quint64> indexes_;
};
