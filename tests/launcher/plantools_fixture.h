#pragma once
// Small plans in a temporary folder for the tests of the author's tools, with the
// launcher settings and the tools' dialog runner held for the test's scope.
#include <functional>
#include <memory>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "launcher/plantools.h"

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline tstarter* AddItem(tstarter& parent, const QString& name, qint32 kind)
{
    auto* item = new tstarter;
    item->Name = name;
    item->Kind = kind;
    parent.Children << item;
    return item;
}

// A plan named name in folder, without items, as if it had been opened from there.
inline std::unique_ptr<tstartplanning> NewPlan(const QString& folder, const QString& name)
{
    auto plan = std::make_unique<tstartplanning>();
    qDeleteAll(plan->Root->Children);
    plan->Root->Children.clear();
    plan->FullPath = QDir(folder).filePath(name);
    plan->Folder = folder + QLatin1Char('/');
    plan->FileName = name;
    return plan;
}

// The launcher settings of a fresh program folder, restored afterwards.
class TGuideScope {
public:
    TGuideScope() : saved_(Guide)
    {
        Guide = TGuideSettings();
        SetLauncherFolder(folder.path());
    }
    ~TGuideScope()
    {
        Guide = saved_;
        SetLauncherFolder(QString());
    }
    QTemporaryDir folder;

private:
    TGuideSettings saved_;
};

// Answers the tools' dialogs for the scope: the handler fills a dialog and returns
// its result; every dialog met is counted.
class TToolDialogs {
public:
    explicit TToolDialogs(std::function<int(QDialog*)> handler = {})
        : handler_(std::move(handler)),
          previous_(SetToolDialogRunner([this](QDialog* d) {
              ++count;
              return handler_ ? handler_(d) : int(QDialog::Rejected);
          }))
    {
    }
    ~TToolDialogs() { SetToolDialogRunner(previous_); }
    int count = 0;

private:
    std::function<int(QDialog*)> handler_;
    TToolDialogRunner previous_;
};

// Every entry below folder, hidden ones included, links not followed: a file as its
// bytes, a folder as "/", a link as "-> " and where it points. Two snapshots that are
// equal mean nothing in the folder changed.
inline QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> snapshot;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            snapshot[name] = "-> " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            snapshot[name] = "/";
        else
            snapshot[name] = ReadFile(info.filePath());
    }
    return snapshot;
}
