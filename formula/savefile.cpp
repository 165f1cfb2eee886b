#include "formula/savefile.h"

#include <QSaveFile>

bool SaveBytesAtomically(const QString& fileName, const QByteArray& bytes)
{
    if (fileName.isEmpty())
        return false;
    QSaveFile file(fileName);
    // Unbuffered, so that a short write shows in what write() answers: through the
    // buffer it is lost and the commit would keep a cut-off file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
