#include "formula/download.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include <QUrl>

#include <curl/curl.h>
#include <zlib.h>

namespace {

std::mutex g_limitsMutex;
TDownloadLimits g_limits;

using TClock = std::chrono::steady_clock;

// Inflates a gzip or zlib body as it arrives. The transfer library is not asked to
// do this: it takes the end of the connection as the end of a compressed body, so a
// cut-off one would pass as whole. Here only a stream that reached its end counts.
class TInflater {
public:
    ~TInflater()
    {
        if (m_open)
            inflateEnd(&m_z);
    }

    bool Start()
    {
        m_z = z_stream{};
        // 15 + 32: the largest window, with a gzip or a zlib header detected.
        m_open = inflateInit2(&m_z, 15 + 32) == Z_OK;
        return m_open;
    }

    // Feeds bytes; out(data, size) takes each piece of output and may refuse it.
    template <class TOut>
    bool Feed(const char* data, size_t size, TOut&& out)
    {
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        m_z.avail_in = uInt(size);
        unsigned char buffer[16384];
        do {
            if (m_ended) {
                if (m_z.avail_in == 0)
                    break; // the end filled the last piece of output exactly
                // More after the end: the next member of a gzip body.
                if (inflateReset(&m_z) != Z_OK)
                    return false;
                m_ended = false;
            }
            m_z.next_out = buffer;
            m_z.avail_out = sizeof buffer;
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return false;
            if (!out(reinterpret_cast<const char*>(buffer), sizeof buffer - m_z.avail_out))
                return false;
            if (rc == Z_STREAM_END)
                m_ended = true;
            else if (rc == Z_BUF_ERROR && m_z.avail_out == sizeof buffer)
                break; // needs more input
        } while (m_z.avail_in > 0 || m_z.avail_out == 0);
        return true;
    }

    bool Complete() const { return m_ended; }

private:
    z_stream m_z{};
    bool m_open = false;
    bool m_ended = false;
};

bool Is2xx(long code)
{
    return code >= 200 && code < 300;
}

bool IsRedirect(long code)
{
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

constexpr qint64 MaxRedirectBodyBytes = 64 * 1024;

// One request of a fetch: what the body callback keeps and decides.
struct TRequest {
    CURL* curl = nullptr;
    bool wantBody = true;
    qint64 maxBodyBytes = 0;
    QByteArray body;
    enum { Undecided, Plain, Compressed } coding = Undecided;
    TInflater inflater;
    qint64 redirectBytes = 0;
    bool stoppedOnPurpose = false; // the callback ended a transfer it had no use for
    bool failed = false;           // too big, an unknown coding or a damaged stream

    bool Append(const char* data, size_t size)
    {
        if (body.size() + qint64(size) > maxBodyBytes)
            return false;
        body.append(data, qsizetype(size));
        return true;
    }

    bool DecideCoding()
    {
        curl_header* header = nullptr;
        if (curl_easy_header(curl, "Content-Encoding", 0, CURLH_HEADER, -1, &header) != CURLHE_OK || !header) {
            coding = Plain;
            return true;
        }
        const QByteArray value = QByteArray(header->value).trimmed().toLower();
        if (value.isEmpty() || value == "identity") {
            coding = Plain;
            return true;
        }
        if (value == "gzip" || value == "x-gzip" || value == "deflate") {
            coding = Compressed;
            return inflater.Start();
        }
        return false; // a coding the program never asked for
    }

    size_t Take(const char* data, size_t size)
    {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        if (IsRedirect(code)) {
            // Read to its end, or the next address is not known; a small one only.
            redirectBytes += qint64(size);
            if (redirectBytes <= MaxRedirectBodyBytes)
                return size;
            failed = true;
            return 0;
        }
        if (!Is2xx(code) || !wantBody) {
            // A refusal is judged by its status; a reachability test has all it
            // needs once a 2xx answer has begun.
            stoppedOnPurpose = true;
            return 0;
        }
        bool ok = coding != Undecided || DecideCoding();
        if (ok)
            ok = coding == Plain ? Append(data, size)
                                 : inflater.Feed(data, size, [this](const char* d, size_t n) { return Append(d, n); });
        if (!ok) {
            failed = true;
            return 0;
        }
        return size;
    }

    static size_t Write(char* data, size_t one, size_t count, void* self)
    {
        return static_cast<TRequest*>(self)->Take(data, one * count);
    }
};

// The one transfer handle of the run (it keeps the connections for reuse). All
// fetches take turns on it.
struct TSession {
    std::mutex mutex;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{nullptr, &curl_easy_cleanup};
};

TSession& Session()
{
    static TSession session;
    return session;
}

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

constexpr int MaxRedirects = 10;

bool Fetch(const QString& address, bool wantBody, QByteArray* body)
{
    QString name = address;
    if (!IsUrl(name))
        return false;
    QUrl url(name);
    if (!IsWebAddress(url))
        return false;
    const TDownloadLimits limits = DownloadLimits();
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(limits.totalTimeoutMs);

    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    TSession& session = Session();
    std::lock_guard lock(session.mutex);
    if (!session.handle)
        session.handle.reset(curl_easy_init());
    CURL* curl = session.handle.get();
    if (!curl)
        return false;

    for (int redirects = 0;; ++redirects) {
        const long remainingMs
            = long(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
        if (remainingMs <= 0)
            return false;
        const QByteArray encoded = url.toEncoded();
        TRequest request;
        request.curl = curl;
        request.wantBody = wantBody;
        request.maxBodyBytes = limits.maxBodyBytes;

        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, encoded.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L); // followed below, with the program's rules
        curl_easy_setopt(curl, CURLOPT_USERAGENT, DownloadAgentName);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remainingMs);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(limits.idleTimeoutMs, remainingMs));
        // No byte for the idle time ends the transfer (whole seconds here).
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max<long>(1, (limits.idleTimeoutMs + 999) / 1000));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TRequest::Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
        // Certificates are checked (the library's default) and never ignored.

        const CURLcode result = curl_easy_perform(curl);
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        // A transfer that ends early (a short body, a chunked body without its last
        // chunk) is an error of the library; a compressed one must reach its end.
        const bool ended = !request.failed
            && (result == CURLE_OK || (result == CURLE_WRITE_ERROR && request.stoppedOnPurpose));
        if (!ended)
            return false;
        if (Is2xx(code)) {
            if (!wantBody)
                return true;
            if (request.coding == TRequest::Compressed && !request.inflater.Complete())
                return false;
            *body = std::move(request.body);
            return true;
        }
        if (!IsRedirect(code) || redirects >= MaxRedirects)
            return false;
        char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            return false;
        const QUrl next = QUrl::fromEncoded(QByteArray(location));
        // Only to web addresses, and never from a secure one to a plain one.
        if (!IsWebAddress(next)
            || (url.scheme().toLower() == QLatin1String("https") && next.scheme().toLower() != QLatin1String("https")))
            return false;
        url = next;
    }
}

} // namespace

bool IsUrl(QString& name)
{
    static const char* const prefixes[] = {"http://", "https://", "http:\\", "https:\\"};
    const QString lower = name.toLower();
    for (const char* p : prefixes) {
        if (lower.startsWith(QLatin1String(p))) {
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return true;
        }
    }
    return false;
}

bool DownloadUrl(const QString& url, QByteArray& body)
{
    QByteArray fetched;
    const bool ok = Fetch(url, true, &fetched);
    body = ok ? std::move(fetched) : QByteArray();
    return ok;
}

bool UrlExists(const QString& url)
{
    return Fetch(url, false, nullptr);
}

void ExtractUrlFileName(const QString& text, QString& name)
{
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    name = text.mid(slash + 1);
}

TDownloadLimits DownloadLimits()
{
    std::lock_guard lock(g_limitsMutex);
    return g_limits;
}

void SetDownloadLimits(const TDownloadLimits& limits)
{
    std::lock_guard lock(g_limitsMutex);
    g_limits = limits;
}
