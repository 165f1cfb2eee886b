#pragma once
// Pictures of windows and drawings, kept for a person to look at. They are written only
// when PLOTMIRA_PICTURES names a folder (made when missing); a normal run writes nothing.
#include <QDir>
#include <QString>

inline QString PictureFolder()
{
    const QByteArray dir = qgetenv("PLOTMIRA_PICTURES");
    if (dir.isEmpty())
        return QString();
    const QString folder = QString::fromLocal8Bit(dir);
    QDir().mkpath(folder);
    return folder;
}

// `picture` is a QImage or a QPixmap; `name` a file name such as "window.png".
template <typename Picture>
void KeepPicture(const Picture& picture, const QString& name)
{
    const QString folder = PictureFolder();
    if (!folder.isEmpty())
        picture.save(QDir(folder).filePath(name));
}
