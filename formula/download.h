#pragma once
// Documents given as web addresses: the address test, a blocking download into
// memory for the document loaders, and a reachability test.
//
// A download blocks the calling (window) thread until it ends: the transfer runs on
// that thread, which runs no events meanwhile, so no user input reaches the windows
// and no timer or other event can re-enter a loader. One transfer handle serves the
// whole run.
#include <QByteArray>
#include <QString>

// True when name, compared in lower case, begins with "http://", "https://",
// "http:\" or "https:\"; only then every "\" in name becomes "/".
bool IsUrl(QString& name);

// The body of url, or false. A status other than 2xx, a transfer that breaks off
// (shorter than its length, a chunked body without its last chunk, a compressed
// body that stops before its end), a TLS error, a timeout or a body above the size
// limit is a failure; body is then empty. An empty 2xx body is a success with an
// empty body. Redirects are followed to http(s) only, never from https to http, at
// most ten.
bool DownloadUrl(const QString& url, QByteArray& body);

// True when IsUrl holds for (a copy of) url and the server answers it with a 2xx
// status; no body is read.
bool UrlExists(const QString& url);

// The part of text after its last "/" or "\", or all of text when it has neither.
void ExtractUrlFileName(const QString& text, QString& name);

// The name the program sends as its agent.
inline constexpr const char* DownloadAgentName = "Plotmiraplus";

struct TDownloadLimits {
    qint64 maxBodyBytes = 64LL * 1024 * 1024;
    int idleTimeoutMs = 20000;  // no byte for this long ends the transfer
    int totalTimeoutMs = 120000; // the whole transfer, redirects included
};
TDownloadLimits DownloadLimits();
void SetDownloadLimits(const TDownloadLimits& limits); // tests make them small
