#pragma once
// A test HTTP server that serves fixed documents by path (404 for any other path).
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include "tests/support/httpserver.h"

class TDocumentServer {
public:
    void put(const QString& path, const QByteArray& body)
    {
        QMutexLocker lock(&mutex_);
        documents_.insert(path.toLatin1(), body);
    }
    QString url(const QString& path) const { return server_.url(path); }

private:
    void respond(QTcpSocket* s, const QByteArray& path)
    {
        QByteArray body;
        bool found = false;
        {
            QMutexLocker lock(&mutex_);
            found = documents_.contains(path);
            body = documents_.value(path);
        }
        THttpTestServer::send(s, found ? "200 OK" : "404 Not Found",
            "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body);
    }

    QMutex mutex_;
    QHash<QByteArray, QByteArray> documents_;
    // Last, so that it stops before the documents it serves go away.
    THttpTestServer server_{[this](QTcpSocket* s, const QByteArray& path) { respond(s, path); }};
};
