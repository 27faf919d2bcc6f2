#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>

// The usage service as the app meets it in use: HTTPS negotiating HTTP/2 on a
// loopback port (tests/fixtures/h2usageserver.py), with a certificate made for
// this run and trusted by this process and its children, so the app's own
// network code runs unchanged. Every request is answered after `delay` until
// a test chooses otherwise. Needs openssl and Debian's python3-h2.
class H2UsageService : public QObject
{
public:
    // One request as the server received it.
    struct Request {
        int connection; // counted from 1 in the order the connections came
        QByteArray path;
        QByteArray authorization;
        bool operator==(const Request &) const = default;
    };

    // How later requests are met.
    enum class Behaviour { answer, silent, close };

    ~H2UsageService() override;

    // Makes the certificate, trusts it and starts the server; prints why and
    // returns false when any of that fails.
    bool start(std::chrono::milliseconds delay);
    // "https://127.0.0.1:<port>", the value for QUOTARING_API_BASE_URL.
    QUrl baseUrl() const { return m_baseUrl; }
    QUrl url(const QString &path) const { return QUrl(m_baseUrl.toString() + path); }
    // The certificate, which SSL_CERT_FILE names from start() on.
    QString certificateFile() const;

    // In effect for the requests that arrive after it returns true.
    bool setBehaviour(Behaviour behaviour);

    // What arrived so far (wait for more with QTRY_*).
    QList<Request> requests() const { return m_requests; }
    // The connections that closed, by their numbers.
    QList<int> closedConnections() const { return m_closed; }

private:
    void readLog();

    QTemporaryDir m_dir;
    QProcess m_server;
    QUrl m_baseUrl;
    QList<Request> m_requests;
    QList<int> m_closed;
    QByteArray m_acknowledged;
};
