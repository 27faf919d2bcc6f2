#pragma once

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>

// The usage service as the app meets it in use: HTTPS negotiating HTTP/2 on a
// loopback port, with a certificate made for this run and trusted by this
// process and its children, so the app's own network code runs unchanged. Every request
// is answered after `delay`. Needs openssl and Debian's python3-h2.
class H2UsageService
{
public:
    ~H2UsageService();

    // Makes the certificate, trusts it and starts the server; prints why and
    // returns false when any of that fails.
    bool start(std::chrono::milliseconds delay);
    // "https://127.0.0.1:<port>", the value for QUOTARING_API_BASE_URL.
    QUrl baseUrl() const { return m_baseUrl; }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    QUrl m_baseUrl;
};
