#pragma once
// A small HTTP server on 127.0.0.1 for tests. It runs on its own thread, because a
// download blocks the thread that asks for it. Each request is read up to the end
// of its headers and handed with its path to the responder, on the server's thread.
#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <functional>
#include <utility>

#include <zlib.h>

class THttpTestServer {
public:
    using TResponder = std::function<void(QTcpSocket* socket, const QByteArray& path)>;

    explicit THttpTestServer(TResponder responder)
        : responder_(std::move(responder))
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
    ~THttpTestServer()
    {
        QMetaObject::invokeMethod(server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    THttpTestServer(const THttpTestServer&) = delete;
    THttpTestServer& operator=(const THttpTestServer&) = delete;

    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(port_).arg(path); }
    int requests() const { return requests_.loadRelaxed(); }
    QByteArray lastAgent() const
    {
        QMutexLocker lock(&mutex_);
        return agent_;
    }

    // Writes a whole answer and closes the connection, at once or after a pause
    // (a body shorter than its Content-Length then reads as cut off).
    static void send(QTcpSocket* s, const QByteArray& status, const QByteArray& headers, const QByteArray& body,
        int closeAfterMs = 0)
    {
        s->write("HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body);
        if (closeAfterMs > 0) {
            s->flush();
            QTimer::singleShot(closeAfterMs, s, [s] { s->disconnectFromHost(); });
        } else
            s->disconnectFromHost();
    }

    // A body in the chunked transfer form: chunks of chunkSize bytes and the closing
    // empty chunk.
    static QByteArray chunked(const QByteArray& body, int chunkSize)
    {
        QByteArray out;
        for (qsizetype at = 0; at < body.size(); at += chunkSize) {
            const QByteArray part = body.mid(at, chunkSize);
            out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
        }
        return out + "0\r\n\r\n";
    }

    // A body compressed in the gzip form.
    static QByteArray gzip(const QByteArray& body)
    {
        z_stream z{};
        deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        QByteArray out(int(deflateBound(&z, uLong(body.size()))) + 32, '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
        z.avail_in = uInt(body.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(qsizetype(z.total_out));
        deflateEnd(&z);
        return out;
    }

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
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            requests_.fetchAndAddRelaxed(1);
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:")) {
                    QMutexLocker lock(&mutex_);
                    agent_ = line.mid(11).trimmed();
                }
            responder_(s, lines.value(0).split(' ').value(1));
        });
    }

    TResponder responder_;
    QThread thread_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    QAtomicInt requests_;
    mutable QMutex mutex_;
    QByteArray agent_;
};
