#pragma once
// Pictures of windows and drawings, kept for a person to look at. They are written only
// when PLOTMIRA_PICTURES names a folder (made when missing); a normal run writes nothing.
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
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

// The file bytes of a plain picture of one colour in the given format ("BMP", "JPG", ...).
inline QByteArray PictureFileBytes(int width, int height, const char* format, QColor colour = QColor(200, 40, 40))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
