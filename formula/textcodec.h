#pragma once
// Text in files is Windows-1252: the one conversion to and from QString.
#include <QByteArray>
#include <QString>

QByteArray ToWin1252(const QString& text);       // characters without a code become '?'
QString FromWin1252(const QByteArray& bytes);
QString FromWin1252(const char* bytes, qsizetype length);

// Leading and trailing blanks and control characters (everything up to ' ') off, the
// trim of typed lines and of texts read from files.
QString TrimControls(const QString& text);
