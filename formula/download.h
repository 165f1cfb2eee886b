#pragma once
// Documents given as web addresses: the address test, a blocking download into
// memory for the document loaders, and a reachability test.
//
// A download blocks the calling (window) thread until it ends: the transfer runs on
// a network thread of this module while the window thread waits without running
// its event loop, so no user input reaches the windows and no timer or other event
// can re-enter a loader meanwhile. One network session serves the whole run.
#include <QByteArray>
#include <QString>

// True when name, compared in lower case, begins with "http://", "https://",
// "http:\" or "https:\"; only then every "\" in name becomes "/".
bool IsUrl(QString& name);

// The body of url, or false. A status other than 2xx, a transfer that breaks off,
// a TLS error, a timeout or a body above the size limit is a failure; body is then
// empty. An empty 2xx body is a success with an empty body.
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
