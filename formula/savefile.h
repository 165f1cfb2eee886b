#pragma once
// Writing a whole file atomically: a temporary file renamed into place. On any
// failure (no folder, no rights, a full disk) the old file is left whole and false
// is returned; success is never reported for a cut-off file.
#include <QByteArray>
#include <QString>

bool SaveBytesAtomically(const QString& fileName, const QByteArray& bytes);
