#pragma once
// A small HTTP server on 127.0.0.1 that serves fixed documents by path (404 for
// any other path). It runs on its own thread, because a download blocks the
// thread that asks for it.
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class TDocumentServer {
public:
    TDocumentServer()
    {
        thread_.start();
        server_ = new QTcpServer;
        server_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            server_,
            [this] {
                QObject::connect(server_, &QTcpServer::newConnection, server_, [this] {
                    while (QTcpSocket* s = server_->nextPendingConnection())
                        serve(s);
                });
                server_->listen(QHostAddress::LocalHost, 0);
                port_ = server_->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~TDocumentServer()
    {
        QMetaObject::invokeMethod(server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    void put(const QString& path, const QByteArray& body)
    {
        QMutexLocker lock(&mutex_);
        documents_.insert(path.toLatin1(), body);
    }
    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }

private:
    void serve(QTcpSocket* s)
    {
        auto* buffer = new QByteArray;
        QObject::connect(s, &QTcpSocket::disconnected, s, [s, buffer] {
            delete buffer;
            s->deleteLater();
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray path = buffer->left(end).split('\n').value(0).split(' ').value(1);
            buffer->clear();
            QByteArray body;
            bool found = false;
            {
                QMutexLocker lock(&mutex_);
                found = documents_.contains(path);
                body = documents_.value(path);
            }
            const QByteArray status = found ? "200 OK" : "404 Not Found";
            s->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
        });
    }

    QThread thread_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    QMutex mutex_;
    QHash<QByteArray, QByteArray> documents_;
};
