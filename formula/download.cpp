#include "formula/download.h"

#include <future>
#include <memory>
#include <mutex>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

struct TFetchResult {
    bool ok = false;
    QByteArray body;
};

std::mutex g_limitsMutex;
TDownloadLimits g_limits;

// One transfer, living on the network thread. The first outcome settles it; the
// abort that follows a decision only tidies up.
class TFetchJob : public QObject {
public:
    TFetchJob(QNetworkAccessManager* manager, const QUrl& url, bool wantBody, const TDownloadLimits& limits,
        std::shared_ptr<std::promise<TFetchResult>> promise)
        : m_wantBody(wantBody), m_limits(limits), m_promise(std::move(promise))
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(DownloadAgentName));
        request.setTransferTimeout(m_limits.idleTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(10);
        m_reply = manager->get(request);
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &TFetchJob::onHeaders);
        connect(m_reply, &QNetworkReply::readyRead, this, &TFetchJob::onData);
        connect(m_reply, &QNetworkReply::finished, this, &TFetchJob::onFinished);
        // TLS errors are never ignored: the reply then fails on its own.
        m_total.setSingleShot(true);
        connect(&m_total, &QTimer::timeout, this, [this] { settle(false); });
        m_total.start(m_limits.totalTimeoutMs);
    }

private:
    int status() const
    {
        const QVariant v = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return v.isValid() ? v.toInt() : 0;
    }

    void onHeaders()
    {
        const int code = status();
        if (code == 0 || (code >= 300 && code < 400))
            return; // no status yet, or a redirect being followed
        if (code < 200 || code >= 300)
            return settle(false);
        if (!m_wantBody)
            return settle(true);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBodyBytes)
            settle(false);
    }

    void onData()
    {
        if (m_done || !m_reply->isOpen())
            return;
        const qint64 room = m_limits.maxBodyBytes - m_body.size();
        // Read at most one byte past the limit, so an oversized body never lands in memory.
        m_body += m_reply->read(room + 1);
        if (m_body.size() > m_limits.maxBodyBytes)
            settle(false);
    }

    void onFinished()
    {
        if (m_done)
            return;
        onData();
        if (m_done)
            return;
        const int code = status();
        bool ok = m_reply->error() == QNetworkReply::NoError && code >= 200 && code < 300;
        // The network layer may report a connection closed in the middle of the
        // body as a normal end; a body shorter than its announced length is a
        // broken transfer.
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (ok && m_wantBody && length.isValid() && length.toLongLong() != m_body.size())
            ok = false;
        settle(ok);
    }

    void settle(bool ok)
    {
        if (m_done)
            return;
        m_done = true;
        m_total.stop();
        TFetchResult result;
        result.ok = ok;
        if (ok && m_wantBody)
            result.body = std::move(m_body);
        m_promise->set_value(std::move(result));
        // Deleting the reply (a child of the job) ends a transfer still running.
        disconnect(m_reply, nullptr, this, nullptr);
        deleteLater();
    }

    bool m_wantBody;
    TDownloadLimits m_limits;
    std::shared_ptr<std::promise<TFetchResult>> m_promise;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
    QTimer m_total;
    bool m_done = false;
};

// The network session of the run: a thread with one access manager, started on
// first use and stopped when the application object goes.
class TNetworkSession {
public:
    TNetworkSession()
    {
        m_thread.setObjectName(QStringLiteral("downloads"));
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
        m_thread.start();
    }

    ~TNetworkSession()
    {
        m_thread.quit();
        m_thread.wait();
    }

    TFetchResult fetch(const QUrl& url, bool wantBody, const TDownloadLimits& limits)
    {
        auto promise = std::make_shared<std::promise<TFetchResult>>();
        std::future<TFetchResult> future = promise->get_future();
        QObject* context = m_context;
        const bool queued = QMetaObject::invokeMethod(
            m_context,
            [this, context, url, wantBody, limits, promise] {
                if (!m_manager) {
                    QNetworkProxyFactory::setUseSystemConfiguration(true);
                    m_manager = new QNetworkAccessManager(context);
                }
                new TFetchJob(m_manager, url, wantBody, limits, promise);
            },
            Qt::QueuedConnection);
        if (!queued)
            return {};
        // The job's own total timer settles it; the extra margin only guards
        // against a network thread that no longer runs.
        if (future.wait_for(std::chrono::milliseconds(limits.totalTimeoutMs) + std::chrono::seconds(10))
            != std::future_status::ready)
            return {};
        return future.get();
    }

private:
    QThread m_thread;
    QObject* m_context = nullptr;
    QNetworkAccessManager* m_manager = nullptr; // lives on m_thread, child of m_context
};

std::mutex g_sessionMutex;
TNetworkSession* g_session = nullptr;

void StopSession()
{
    std::lock_guard lock(g_sessionMutex);
    delete g_session;
    g_session = nullptr;
}

TNetworkSession* Session()
{
    std::lock_guard lock(g_sessionMutex);
    if (!g_session && QCoreApplication::instance()) {
        g_session = new TNetworkSession;
        qAddPostRoutine(StopSession);
    }
    return g_session;
}

bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

TFetchResult Fetch(const QString& address, bool wantBody)
{
    QString name = address;
    if (!IsUrl(name))
        return {};
    const QUrl url(name);
    if (!IsWebAddress(url))
        return {};
    TNetworkSession* session = Session();
    if (!session)
        return {};
    return session->fetch(url, wantBody, DownloadLimits());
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
    TFetchResult result = Fetch(url, true);
    body = result.ok ? std::move(result.body) : QByteArray();
    return result.ok;
}

bool UrlExists(const QString& url)
{
    return Fetch(url, false).ok;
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
