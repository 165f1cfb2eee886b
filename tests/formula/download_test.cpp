/*
 * Runs the download functions against a local HTTP server and compares the returned flag and bytes
 * with what was sent. A test asks for a path, Respond chooses the answer by that path, and
 * DownloadUrl or UrlExists must judge it. The Download fixture sets small limits first, so that
 * short bodies can exceed them, and puts the old ones back afterwards, because the limits are
 * shared by the whole process. A download runs no events on the calling thread, so the server's
 * sockets have to be served from another one. Two tests need no server, as they only take
 * addresses apart.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTimer>

#include "formula/download.h"
#include "tests/support/httpserver.h"

namespace {

// Holds a zero byte, a control byte, a byte above 127 and a line end, so a text conversion or a
// stop at the zero on the way would show. Its size is taken with sizeof, less the closing zero. A
// plain C string conversion would keep just the four letters before the first zero.
const char DocumentBytes[] = "PLOT\x00\x1e\xff body\r\nline 2";
const QByteArray Document(DocumentBytes, sizeof DocumentBytes - 1);

// A body of several chunks that compresses well.
QByteArray LongDocument()
{
    // Ten lines of 9 bytes and fifty of 10 make 590 bytes. That is below the fixture's size limit
    // of 1000, and in chunks of 100 it gives five full chunks and a last one of 90.
    QByteArray body;
    for (int i = 0; i < 60; ++i)
        body += "regel " + QByteArray::number(i) + "\r\n";
    return body;
}
const QByteArray Long = LongDocument();
// Long has to stand above this constant and the next: within one source file such constants are
// initialised from top to bottom, and both are computed from it.
const QByteArray LongChunked = THttpTestServer::chunked(Long, 100);
const QByteArray LongGzip = THttpTestServer::gzip(Long);
const QByteArray Gzip = "Content-Encoding: gzip\r\n";
const QByteArray Chunked = "Transfer-Encoding: chunked\r\n";
// size bytes that do not repeat soon, so they compress little.
QByteArray Varied(int size)
{
    QByteArray out(size, '\0');
    // The product stays within int for the sizes used here: 100000 * 7919 is about 792 million.
    // Bytes 0, 1 and 2 become 0, 138 and 25. The term i / 251 raises the next run of 251 bytes by
    // one, so byte 251 is 1 and not 0 again.
    for (int i = 0; i < size; ++i)
        out[i] = char((i * 7919 + i / 251) % 251);
    return out;
}
// Where the first chunk (100 bytes, "64" in its head) ends.
constexpr int FirstChunkEnd = 4 + 100 + 2;

// The answers of the test server, one path a case. "?later" closes a cut-off answer
// a little after its last byte instead of at once.
void Respond(QTcpSocket* s, const QByteArray& target)
{
    // The delayed answer of /slow copies this pointer into its lambda, since it runs after Respond
    // has returned. It also names the socket as the timer's context, so a socket destroyed within
    // those 200 ms takes the pending answer with it.
    const auto send = &THttpTestServer::send;
    // The query is cut off before the comparisons, so a path with "?later" reaches the same case
    // as the bare one. Without a question mark, split returns the whole target as its first part.
    const QByteArray path = target.split('?').first();
    const int closeMs = target.endsWith("?later") ? 30 : 0;
    if (path == "/chunked")
        send(s, "200 OK", Chunked, LongChunked, 0);
    else if (path == "/chunked-cut-inside")
        send(s, "200 OK", Chunked, LongChunked.left(FirstChunkEnd + 4 + 50), closeMs);
    else if (path == "/chunked-cut-between")
        send(s, "200 OK", Chunked, LongChunked.left(FirstChunkEnd), closeMs);
    else if (path == "/gzip")
        send(s, "200 OK", Gzip + "Content-Length: " + QByteArray::number(LongGzip.size()) + "\r\n", LongGzip, 0);
    else if (path == "/gzip-cut") // no length: the connection's end ends the body
        send(s, "200 OK", Gzip, LongGzip.left(LongGzip.size() / 2), closeMs);
    else if (path == "/gzip-members") // two gzip members one after the other
        send(s, "200 OK", Gzip, THttpTestServer::gzip(Long.left(300)) + THttpTestServer::gzip(Long.mid(300)), 0);
    else if (path == "/gzip-members-cut") // the first member whole, the second not
        send(s, "200 OK", Gzip, THttpTestServer::gzip(Long.left(300)) + THttpTestServer::gzip(Long.mid(300)).left(20),
            closeMs);
    else if (path == "/gzip-chunked")
        send(s, "200 OK", Gzip + Chunked, THttpTestServer::chunked(LongGzip, 40), 0);
    else if (path == "/gzip-chunked-cut") // every chunk whole, the compressed stream not
        send(s, "200 OK", Gzip + Chunked, THttpTestServer::chunked(LongGzip.left(LongGzip.size() / 2), 40), closeMs);
    else if (path == "/gzipbig") { // small on the wire, above the limit once inflated
        // The announced length is that of the packed bytes, so it gives no hint of the 5000 that
        // come out. The limit has to be checked against the inflated size to refuse this body.
        const QByteArray packed = THttpTestServer::gzip(QByteArray(5000, 'z'));
        send(s, "200 OK", Gzip + "Content-Length: " + QByteArray::number(packed.size()) + "\r\n", packed, 0);
    } else if (path == "/gzipdamaged")
        send(s, "200 OK", Gzip + "Content-Length: 12\r\n", "geen gzip!!!", 0);
    else if (path == "/brotli")
        send(s, "200 OK", "Content-Encoding: br\r\nContent-Length: 4\r\n", "abcd", 0);
    else if (path == "/tofile")
        send(s, "302 Found", "Location: file:///etc/passwd\r\nContent-Length: 0\r\n", "", 0);
    else if (path.startsWith("/gzipsize/")) {
        // The number after the ten characters of "/gzipsize/" is the size before packing. The test
        // builds the same bytes with Varied to compare.
        const QByteArray packed = THttpTestServer::gzip(Varied(path.mid(10).toInt()));
        send(s, "200 OK", Gzip + "Content-Length: " + QByteArray::number(packed.size()) + "\r\n", packed, 0);
    } else if (path.startsWith("/hops/")) { // /hops/n redirects n times before the body
        // The count travels in the address itself: /hops/2 leads to /hops/1 and then to /hops/0,
        // which carries the body. So /hops/10 takes ten redirects and eleven requests.
        const int n = path.mid(6).toInt();
        if (n == 0)
            send(s, "200 OK", "Content-Length: " + QByteArray::number(Document.size()) + "\r\n", Document, 0);
        else
            send(s, "301 Moved Permanently", "Location: /hops/" + QByteArray::number(n - 1) + "\r\nContent-Length: 5\r\n",
                "moved", 0);
    } else if (path == "/body")
        send(s, "200 OK", "Content-Length: " + QByteArray::number(Document.size()) + "\r\n", Document, 0);
    else if (path == "/empty")
        send(s, "200 OK", "Content-Length: 0\r\n", "", 0);
    else if (path == "/missing")
        send(s, "404 Not Found", "Content-Length: 9\r\n", "not found", 0);
    else if (path == "/error")
        send(s, "500 Internal Server Error", "Content-Length: 4\r\n", "oops", 0);
    else if (path == "/cut")
        send(s, "200 OK", "Content-Length: 1000\r\n", QByteArray(100, 'x'), 50);
    else if (path == "/big")
        send(s, "200 OK", "Content-Length: 2000\r\n", QByteArray(2000, 'b'), 0);
    else if (path == "/bigchunked") {
        // Twenty chunks of 100 bytes make 2000 without a length in the head. Unlike /big, the
        // excess shows only while the body comes in.
        QByteArray body;
        for (int i = 0; i < 20; ++i)
            body += "64\r\n" + QByteArray(100, 'c') + "\r\n";
        send(s, "200 OK", "Transfer-Encoding: chunked\r\n", body + "0\r\n\r\n", 0);
    } else if (path == "/limit")
        send(s, "200 OK", "Content-Length: 1000\r\n", QByteArray(1000, 'l'), 0);
    else if (path == "/redirect")
        send(s, "302 Found", "Location: /body\r\nContent-Length: 0\r\n", "", 0);
    else if (path == "/silent")
        ; // never answers
    else if (path == "/slow")
        QTimer::singleShot(200, s, [s, send] { send(s, "200 OK", "Content-Length: 2\r\n", "ok", 0); });
    else
        send(s, "404 Not Found", "Content-Length: 0\r\n", "", 0);
}

class Download : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Read before the new limits are set, otherwise TearDown would restore the test's own
        // values.
        m_saved = DownloadLimits();
        // The first value is the size limit in bytes: /limit, with exactly 1000, is accepted and
        // /big, with 2000, is refused.
        SetDownloadLimits({1000, 2000, 5000});
    }
    void TearDown() override { SetDownloadLimits(m_saved); }
    THttpTestServer server{Respond};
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
        // A fresh modifiable string per case, because IsUrl turns the backslashes round in its
        // argument. For a name that is no address the string must come back unchanged, as a
        // Windows path needs its backslashes.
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
        // Filled beforehand, so the cases that end in a slash or are empty prove that the result
        // is overwritten with an empty name and not left as it was.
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
    // The body still holds the document of the previous call, so an empty answer must clear it as
    // well as succeed.
    ASSERT_TRUE(DownloadUrl(server.url("/empty"), body));
    EXPECT_TRUE(body.isEmpty());
    ASSERT_TRUE(DownloadUrl(server.url("/redirect"), body));
    EXPECT_EQ(body, Document);
    ASSERT_TRUE(DownloadUrl(server.url("/hops/10"), body)) << "ten redirects are followed";
    EXPECT_EQ(body, Document);
    // The size limit itself is allowed.
    ASSERT_TRUE(DownloadUrl(server.url("/limit"), body));
    EXPECT_EQ(body.size(), 1000);
}

TEST_F(Download, FailuresGiveFalseAndNoBytes)
{
    quint16 closedPort;
    {
        // Port 0 lets the system choose a free port. The probe is destroyed at the end of this
        // block, which closes the port again, so the later connection finds nobody listening.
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
        server.url("/gzipbig"),
        server.url("/gzipdamaged"),
        server.url("/brotli"),
        server.url("/tofile"),
        server.url("/hops/11"),
        QString("http://127.0.0.1:%1/body").arg(closedPort),
        "C:\\lessen\\les1.grf",
        "http:///nohost",
    };
    for (const QString& url : cases) {
        // Starts non-empty to show that a failure also wipes the caller's old bytes. For /cut this
        // includes the 100 bytes that did arrive.
        QByteArray body = "stale";
        EXPECT_FALSE(DownloadUrl(url, body)) << url.toStdString();
        EXPECT_TRUE(body.isEmpty()) << url.toStdString();
    }
}

// Chunked and compressed bodies, whole and cut off: every cut one fails and every
// whole one succeeds, each ten times in a row, closed at once and a little later.
TEST_F(Download, CutTransfersFailInEveryFormAndWholeOnesSucceed)
{
    const struct {
        const char* path;
        bool whole;
    } cases[] = {
        {"/chunked", true},
        {"/chunked-cut-inside", false},
        {"/chunked-cut-between", false},
        {"/gzip", true},
        {"/gzip-cut", false},
        {"/gzip-members", true},
        {"/gzip-members-cut", false},
        {"/gzip-chunked", true},
        {"/gzip-chunked-cut", false},
    };
    for (int round = 0; round < 10; ++round)
        for (const auto& c : cases) {
            // Odd rounds add "?later", so a case runs five times with each form. The delay of 30
            // ms affects the cut answers; whole ones are sent with 0 either way.
            const QString url = server.url(c.path) + (round % 2 ? "?later" : "");
            QByteArray body = "stale";
            EXPECT_EQ(DownloadUrl(url, body), c.whole) << url.toStdString();
            // For /gzip-members-cut the first 300 bytes inflate completely, yet they must not be
            // handed over, because the second member is broken off.
            EXPECT_EQ(body, c.whole ? Long : QByteArray()) << url.toStdString();
        }
}

// A compressed body is whole however its inflated size falls against the pieces it
// is inflated in.
TEST_F(Download, CompressedBodiesOfEverySizeAreWhole)
{
    // The fixture's limit of 1000 bytes would refuse the larger sizes below. TearDown puts the
    // saved limits back.
    SetDownloadLimits({1 << 20, 2000, 5000});
    // The sizes lie just below, on and just above 16384, and on twice that, where the end of the
    // data can coincide with a full piece of output.
    for (const int size : {1, 16383, 16384, 16385, 32768, 100000}) {
        QByteArray body;
        EXPECT_TRUE(DownloadUrl(server.url("/gzipsize/" + QString::number(size)), body)) << size;
        EXPECT_EQ(body, Varied(size)) << size;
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
    EXPECT_FALSE(UrlExists(server.url("/tofile")));
    EXPECT_TRUE(UrlExists(server.url("/hops/10")));
    EXPECT_FALSE(UrlExists(server.url("/hops/11")));
    EXPECT_FALSE(UrlExists("C:\\lessen\\les1.grf"));
}

// While a download blocks, the window thread runs no events: no timer, no input,
// nothing that could re-enter a loader.
TEST_F(Download, BlocksTheWindowThreadWithoutRunningItsEvents)
{
    bool fired = false;
    // A zero timer is due at the first turn of this thread's event loop, so the 200 ms of /slow
    // leave ample time for it to fire if the download ran one.
    QTimer::singleShot(0, [&] { fired = true; });
    QByteArray body;
    ASSERT_TRUE(DownloadUrl(server.url("/slow"), body));
    EXPECT_EQ(body, "ok");
    EXPECT_FALSE(fired);
    // Shows that the timer was alive and merely waiting. Without this step, the check above would
    // also pass for a timer that could not fire.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

} // namespace
