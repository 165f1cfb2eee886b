#include "launcher/zipfiles.h"

#include <cstdio>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

namespace {

constexpr qint64 kChunk = 64 * 1024;

// A name safe to unpack below a folder: relative, no drive, no ".." step, no control
// characters. Returns the cleaned name (a folder keeps its "/"), or empty when refused.
QString SafeEntryName(QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return {};
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    const bool folder = name.endsWith(QLatin1Char('/'));
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (part == QLatin1String(".."))
            return {};
    QString clean = QDir::cleanPath(name);
    if (clean.isEmpty() || clean == QLatin1String("."))
        return {};
    return folder ? clean + QLatin1Char('/') : clean;
}

// A Unix file type other than a plain file or folder (links, devices, pipes, sockets).
bool IsSpecialFile(zip_t* za, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0)
        return true;
    if (opsys != ZIP_OPSYS_UNIX)
        return false;
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

TZipRename& RenameFunction()
{
    static TZipRename rename;
    return rename;
}

// rename(2) does not follow a link in its last step: a link standing where a file goes
// is itself replaced, never the file it points to.
bool RenameOver(const QString& from, const QString& to)
{
    if (const TZipRename& hook = RenameFunction())
        return hook(from, to);
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool IsLink(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Exists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// No part of the way to path below root may be a file where a folder is needed, nor
// path itself be a folder where a file goes (or the other way round); and a folder on
// the way that is a link must stay inside root, so that nothing lands outside it.
bool TargetFits(const QString& root, const QString& name, bool folder)
{
    const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = root;
    for (int i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        const bool last = i == parts.size() - 1;
        if (!Exists(path))
            return true;
        if (IsLink(path) && (!last || folder)) {
            const QString to = QFileInfo(path).canonicalFilePath(); // empty for a dangling link
            if (to.isEmpty() || !(to == root || to.startsWith(root + QLatin1Char('/'))))
                return false;
        }
        const QFileInfo info(path);
        if (!last || folder) {
            if (!info.isDir())
                return false;
        } else if (info.isDir()) {
            return false;
        }
    }
    return true;
}

// The moves into place, written down so that a failure puts everything back.
class TMoveJournal {
public:
    explicit TMoveJournal(QString asideFolder) : aside_(std::move(asideFolder)) {}
    ~TMoveJournal()
    {
        if (!done_)
            rollBack();
    }
    void commit() { done_ = true; }

    // The folders of name below root, made one step at a time (mkdir follows no link).
    bool makeFolders(const QString& root, const QString& name)
    {
        QString path = root;
        for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            path += QLatin1Char('/') + part;
            if (Exists(path))
                continue;
            if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0)
                return false;
            steps_.append({TStep::MadeFolder, path, {}});
        }
        return true;
    }
    // The new file from its place in the scratch folder to target; an old file there
    // is moved aside first.
    bool place(const QString& from, const QString& target)
    {
        if (Exists(target)) {
            const QString aside = aside_ + QLatin1Char('/') + QString::number(steps_.size());
            if (!RenameOver(target, aside))
                return false;
            steps_.append({TStep::MovedAside, target, aside});
        }
        if (!RenameOver(from, target))
            return false;
        steps_.append({TStep::Placed, target, from});
        return true;
    }

private:
    struct TStep {
        enum { MadeFolder, MovedAside, Placed } kind;
        QString path, other;
    };
    void rollBack()
    {
        for (qsizetype i = steps_.size() - 1; i >= 0; --i) {
            const TStep& s = steps_[i];
            switch (s.kind) {
            case TStep::Placed:
                RenameOver(s.path, s.other);
                break;
            case TStep::MovedAside:
                RenameOver(s.other, s.path);
                break;
            case TStep::MadeFolder:
                ::rmdir(QFile::encodeName(s.path).constData());
                break;
            }
        }
    }
    QString aside_;
    QList<TStep> steps_;
    bool done_ = false;
};

} // namespace

TZipRename SetZipRenameForTests(TZipRename rename)
{
    return std::exchange(RenameFunction(), std::move(rename));
}

int WriteZipArchive(const QString& archivePath, const QList<TZipSource>& sources)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za)
        return -1;
    QSet<QString> names;
    int count = 0;
    for (const TZipSource& s : sources) {
        const QFileInfo info(s.path);
        if (s.name.isEmpty() || names.contains(s.name) || !info.isFile() || !info.isReadable())
            continue;
        zip_source_t* source = zip_source_file(za, QFile::encodeName(info.absoluteFilePath()).constData(), 0, 0);
        if (!source) {
            zip_discard(za);
            return -1;
        }
        const zip_int64_t index = zip_file_add(za, s.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(za);
            return -1;
        }
        zip_file_set_mtime(za, zip_uint64_t(index), time_t(info.lastModified().toSecsSinceEpoch()), 0);
        names.insert(s.name);
        ++count;
    }
    if (count == 0) { // an empty archive would only replace a good one with nothing
        zip_discard(za);
        return 0;
    }
    if (zip_close(za) != 0) {
        zip_discard(za);
        return -1;
    }
    return count;
}

TZipPackage::~TZipPackage()
{
    if (zip_)
        zip_discard(zip_);
}

std::unique_ptr<TZipPackage> TZipPackage::Open(const QByteArray& bytes, const TZipLimits& limits)
{
    std::unique_ptr<TZipPackage> package(new TZipPackage);
    package->bytes_ = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package->bytes_.constData(),
        zip_uint64_t(package->bytes_.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    package->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    if (!package->zip_) {
        zip_source_free(source);
        return nullptr;
    }
    zip_t* za = package->zip_;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count <= 0 || count > limits.maxEntries) // an empty archive brings nothing
        return nullptr;
    qint64 total = 0;
    QSet<QString> names;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return nullptr;
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return nullptr;
        if (IsSpecialFile(za, i))
            return nullptr;
        TZipEntryInfo entry;
        entry.name = SafeEntryName(QString::fromUtf8(st.name));
        if (entry.name.isEmpty() || names.contains(entry.name))
            return nullptr;
        names.insert(entry.name);
        if (st.size > zip_uint64_t(limits.maxEntryBytes))
            return nullptr;
        entry.size = qint64(st.size);
        if (entry.isFolder() && entry.size != 0)
            return nullptr;
        total += entry.size;
        if (total > limits.maxTotalBytes)
            return nullptr;
        if (st.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        package->entries_ << entry;
        package->indexes_ << i;
    }
    return package;
}

bool TZipPackage::Read(int i, QByteArray& data) const
{
    data.clear();
    if (i < 0 || i >= entries_.size())
        return false;
    zip_file_t* file = zip_fopen_index(zip_, indexes_[i], 0);
    if (!file)
        return false;
    const qint64 size = entries_[i].size;
    data.reserve(size);
    QByteArray chunk(kChunk, '\0');
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) { // a damaged entry or a wrong checksum
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (data.size() + n > size) { // more than it declared: the limits would not hold
            ok = false;
            break;
        }
        data.append(chunk.constData(), qsizetype(n));
    }
    zip_fclose(file);
    ok = ok && data.size() == size;
    if (!ok)
        data.clear();
    return ok;
}

bool TZipPackage::UnpackInto(const QString& folder) const
{
    // The real folder, so that a link on an entry's way can be compared with it.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    for (const TZipEntryInfo& e : entries_)
        if (!TargetFits(root, e.name, e.isFolder()))
            return false;
    QTemporaryDir scratch(root + QStringLiteral("/.kavendo-update-XXXXXX"));
    if (!scratch.isValid())
        return false;
    const QDir temp(scratch.path());
    for (int i = 0; i < entries_.size(); ++i) {
        const TZipEntryInfo& e = entries_[i];
        if (e.isFolder()) {
            if (!temp.mkpath(e.name))
                return false;
            continue;
        }
        const QString path = temp.filePath(e.name);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QByteArray data;
        if (!Read(i, data))
            return false;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size())
            return false;
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
        if (e.modified.isValid())
            out.setFileTime(e.modified, QFileDevice::FileModificationTime);
        if (!out.flush())
            return false;
    }
    // Everything is unpacked beside the plan on the same disk: each move is a rename,
    // and the old files wait in the scratch folder until every new one is in place.
    QTemporaryDir aside(root + QStringLiteral("/.kavendo-old-XXXXXX"));
    if (!aside.isValid())
        return false;
    TMoveJournal journal(aside.path());
    for (const TZipEntryInfo& e : entries_) {
        if (e.isFolder()) {
            if (!journal.makeFolders(root, e.name))
                return false;
            continue;
        }
        const qsizetype slash = e.name.lastIndexOf(QLatin1Char('/'));
        if (slash > 0 && !journal.makeFolders(root, e.name.left(slash)))
            return false;
        if (!journal.place(temp.filePath(e.name), root + QLatin1Char('/') + e.name))
            return false;
    }
    journal.commit();
    return true;
}
