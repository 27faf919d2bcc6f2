#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <utility>

using HttpHeader = std::pair<QByteArray, QByteArray>;

// How much one answer may take before its transfer is stopped.
struct HttpLimits {
    std::chrono::milliseconds idle;  // without any byte arriving
    std::chrono::milliseconds total; // from the request on, however much arrives
    qint64 headerBytes;              // every header line of the answer together
    qint64 bodyBytes;
};

// One GET's answer, or why there is none.
struct HttpAnswer {
    enum class Failure { none, transport, timedOut, tooLarge };
    Failure failure = Failure::none;
    QString reason; // transport: a sentence for the user
    int status = 0;
    QList<HttpHeader> headers; // of the final answer; a value is the text after "Name: " up to the line end
    QByteArray body;

    // The first field of that name, in any case; empty when there is none.
    QByteArray header(const QByteArray &name) const;
};

// GET requests made by libcurl on the main thread's event loop, HTTP/1.1 or,
// over TLS, HTTP/2 with the requests to one server sharing a connection.
// Qt's network access cannot stop a transfer that is still reading headers
// (its thread keeps reading after an abort), so a server that never ends its
// headers would take memory and CPU without bound and hold up every other
// answer. Here each transfer is removed the moment it passes a limit or a
// time-out, and a time-out closes its connection, shared or not; no transfer
// waits for another.
// A request goes out once: libcurl's own resending on a fresh connection is
// stopped. No cookies, no cache, no redirects followed; the proxy that
// https_proxy, http_proxy, all_proxy and no_proxy name (as libcurl reads them);
// HTTPS trusts the system's certificates (SSL_CERT_FILE and SSL_CERT_DIR as
// OpenSSL reads them).
namespace HttpSession {

QCoro::Task<HttpAnswer> get(QUrl url, QList<HttpHeader> headers, HttpLimits limits);

// Ends every open connection, in use or idle: after the computer slept they
// may lead nowhere (another network, a server that forgot them). Transfers on
// them fail; the next requests connect afresh.
void dropConnections();

}
