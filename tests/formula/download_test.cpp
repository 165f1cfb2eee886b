#include <gtest/gtest.h>

#include <QAtomicInt>
#include <QCoreApplication>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include "formula/download.h"

namespace {

const char DocumentBytes[] = "PLOT\x00\x1e\xff body\r\nline 2";
const QByteArray Document(DocumentBytes, sizeof DocumentBytes - 1);

// A small HTTP server on 127.0.0.1. It runs on its own thread, because a download
// blocks the thread that asks for it.
class TestServer {
public:
    TestServer()
    {
        m_thread.start();
        m_server = new QTcpServer;
        m_server->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_server,
            [this] {
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                    while (QTcpSocket* s = m_server->nextPendingConnection())
                        serve(s);
                });
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~TestServer()
    {
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString url(const QString& path) const { return QString("http://127.0.0.1:%1%2").arg(m_port).arg(path); }
    int requests() const { return m_requests.loadRelaxed(); }
    QByteArray lastAgent() const
    {
        QMutexLocker lock(&m_mutex);
        return m_agent;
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
            m_requests.fetchAndAddRelaxed(1);
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:")) {
                    QMutexLocker lock(&m_mutex);
                    m_agent = line.mid(11).trimmed();
                }
            respond(s, lines.value(0).split(' ').value(1));
        });
    }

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

    void respond(QTcpSocket* s, const QByteArray& path)
    {
        if (path == "/body")
            send(s, "200 OK", "Content-Length: " + QByteArray::number(Document.size()) + "\r\n", Document);
        else if (path == "/empty")
            send(s, "200 OK", "Content-Length: 0\r\n", "");
        else if (path == "/missing")
            send(s, "404 Not Found", "Content-Length: 9\r\n", "not found");
        else if (path == "/error")
            send(s, "500 Internal Server Error", "Content-Length: 4\r\n", "oops");
        else if (path == "/cut")
            send(s, "200 OK", "Content-Length: 1000\r\n", QByteArray(100, 'x'), 50);
        else if (path == "/big")
            send(s, "200 OK", "Content-Length: 2000\r\n", QByteArray(2000, 'b'));
        else if (path == "/bigchunked") {
            QByteArray body;
            for (int i = 0; i < 20; ++i)
                body += "64\r\n" + QByteArray(100, 'c') + "\r\n";
            send(s, "200 OK", "Transfer-Encoding: chunked\r\n", body + "0\r\n\r\n");
        } else if (path == "/limit")
            send(s, "200 OK", "Content-Length: 1000\r\n", QByteArray(1000, 'l'));
        else if (path == "/redirect")
            send(s, "302 Found", "Location: /body\r\nContent-Length: 0\r\n", "");
        else if (path == "/silent")
            ; // never answers
        else if (path == "/slow")
            QTimer::singleShot(200, s, [s] { send(s, "200 OK", "Content-Length: 2\r\n", "ok"); });
        else
            send(s, "404 Not Found", "Content-Length: 0\r\n", "");
    }

    QThread m_thread;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    QAtomicInt m_requests;
    mutable QMutex m_mutex;
    QByteArray m_agent;
};

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = DownloadLimits();
        SetDownloadLimits({1000, 2000, 5000});
    }
    void TearDown() override { SetDownloadLimits(m_saved); }
    TestServer server;
    TDownloadLimits m_saved;
};

TEST(IsUrl, SchemesInAnyCaseAndBackslashesOnlyForAddresses)
{
    const struct {
        const char* in;
        bool url;
        const char* out;
    } cases[] = {
        {"HTTP://www.school.nl\\lessen\\les1.grf", true, "HTTP://www.school.nl/lessen/les1.grf"},
        {"https:\\\\server\\a.dvg", true, "https://server/a.dvg"},
        {"Https://x.nl/a", true, "Https://x.nl/a"},
        {"C:\\lessen\\http\\les1.grf", false, "C:\\lessen\\http\\les1.grf"},
        {"httpx://a\\b", false, "httpx://a\\b"},
        {"ftp://host\\a", false, "ftp://host\\a"},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        QString name = c.in;
        EXPECT_EQ(IsUrl(name), c.url) << c.in;
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(ExtractUrlFileName, AfterTheLastSlashOfEitherKind)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://host/map\\sub/les.grf", "les.grf"},
        {"C:\\map/sub\\les.grf", "les.grf"},
        {"les.grf", "les.grf"},
        {"http://host/map/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        QString name = "vorige";
        ExtractUrlFileName(c.in, name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST_F(Download, BodyEmptyBodyAndRedirect)
{
    QByteArray body = "stale";
    ASSERT_TRUE(DownloadUrl(server.url("/body"), body));
    EXPECT_EQ(body, Document);
    ASSERT_TRUE(DownloadUrl(server.url("/empty"), body));
    EXPECT_TRUE(body.isEmpty());
    ASSERT_TRUE(DownloadUrl(server.url("/redirect"), body));
    EXPECT_EQ(body, Document);
    // The size limit itself is allowed.
    ASSERT_TRUE(DownloadUrl(server.url("/limit"), body));
    EXPECT_EQ(body.size(), 1000);
}

TEST_F(Download, FailuresGiveFalseAndNoBytes)
{
    quint16 closedPort;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString cases[] = {
        server.url("/missing"),
        server.url("/error"),
        server.url("/cut"),
        server.url("/big"),
        server.url("/bigchunked"),
        server.url("/silent"),
        QString("http://127.0.0.1:%1/body").arg(closedPort),
        "C:\\lessen\\les1.grf",
        "http:///nohost",
    };
    for (const QString& url : cases) {
        QByteArray body = "stale";
        EXPECT_FALSE(DownloadUrl(url, body)) << url.toStdString();
        EXPECT_TRUE(body.isEmpty()) << url.toStdString();
    }
}

TEST_F(Download, BackslashAddressesAreFetched)
{
    QString url = server.url("/body");
    url.replace("/body", "\\body");
    QByteArray body;
    EXPECT_TRUE(DownloadUrl(url, body));
    EXPECT_EQ(body, Document);
}

TEST_F(Download, FixedAgentNameAndOneSessionForTheRun)
{
    QByteArray body;
    ASSERT_TRUE(DownloadUrl(server.url("/body"), body));
    const QByteArray agent = server.lastAgent();
    EXPECT_EQ(agent, QByteArray(DownloadAgentName));
    ASSERT_TRUE(DownloadUrl(server.url("/empty"), body));
    EXPECT_EQ(server.lastAgent(), agent);
}

TEST_F(Download, UrlExistsNeedsA2xxAnswer)
{
    EXPECT_TRUE(UrlExists(server.url("/body")));
    EXPECT_TRUE(UrlExists(server.url("/empty")));
    EXPECT_TRUE(UrlExists(server.url("/redirect")));
    EXPECT_TRUE(UrlExists(server.url("/big"))); // reachable; its size does not matter here
    EXPECT_FALSE(UrlExists(server.url("/missing")));
    EXPECT_FALSE(UrlExists(server.url("/silent")));
    EXPECT_FALSE(UrlExists("C:\\lessen\\les1.grf"));
}

// While a download blocks, the window thread runs no events: no timer, no input,
// nothing that could re-enter a loader.
TEST_F(Download, BlocksTheWindowThreadWithoutRunningItsEvents)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QByteArray body;
    ASSERT_TRUE(DownloadUrl(server.url("/slow"), body));
    EXPECT_EQ(body, "ok");
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

} // namespace
