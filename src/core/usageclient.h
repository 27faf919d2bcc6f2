#pragma once

#include "accountprofile.h"
#include "result.h"
#include "usage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// The usage service's host; the footnote of the settings names it too.
inline const QString usageServiceHost = QStringLiteral("api.anthropic.com");

// Why a request to the usage service, or its usage document, failed.
struct UsageError {
    enum class Kind { rateLimited, http, network, unauthorized, decode };
    Kind kind = Kind::decode;
    std::optional<double> retryAfter; // rateLimited
    int statusCode = 0;               // http
    QString message;                  // network

    static UsageError rateLimited(std::optional<double> seconds) { return {Kind::rateLimited, seconds, 0, {}}; }
    static UsageError http(int code) { return {Kind::http, std::nullopt, code, {}}; }
    static UsageError network(const QString &message) { return {Kind::network, std::nullopt, 0, message}; }
    static UsageError unauthorized() { return {Kind::unauthorized, std::nullopt, 0, {}}; }
    static UsageError decode() { return {Kind::decode, std::nullopt, 0, {}}; }
};

// The shared client of the usage service: every request goes through the one
// HTTP session (HttpSession), on the main thread without blocking it.
// It stores and sends no cookies, keeps no cache and follows no redirect.
class UsageClient
{
public:
    static constexpr std::chrono::milliseconds defaultIdleTimeout{15'000};
    static constexpr std::chrono::milliseconds defaultTotalTimeout{30'000};
    // The real answers are about 1 KB; a larger body, or more header lines
    // than this, ends the request and counts as undecodable.
    static constexpr qint64 maxBodySize = 1024 * 1024;
    static constexpr qint64 maxHeaderSize = 64 * 1024;

    static UsageClient &shared();

    // "https://" + usageServiceHost + path, or QUOTARING_API_BASE_URL + path when
    // that is set (for example "http://127.0.0.1:8080"); read at every call.
    static QUrl usageURL();
    static QUrl profileURL();

    // The response body of a GET with the access token, or why it failed.
    // The arguments are copied before the first suspension.
    QCoro::Task<Result<QByteArray, UsageError>> fetch(const QUrl &url, const QString &accessToken);

    // A request fails with `network` after `idle` without any data arriving,
    // and after `total` in all, however much arrives.
    void setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total);

private:
    UsageClient() = default;
    std::chrono::milliseconds m_idleTimeout = defaultIdleTimeout;
    std::chrono::milliseconds m_totalTimeout = defaultTotalTimeout;
};

// A Retry-After field as seconds, read like C's strtod in the C locale; the whole
// field must be the number (no white space around it), so its date form gives nothing.
std::optional<double> retryAfterSeconds(const QByteArray &field);

std::optional<UsageWindow> parseWindow(const QString &key, const QJsonObject &document);
std::optional<Date> parseResetDate(const std::optional<QString> &text);
AccountProfile parseProfile(const QByteArray &body);
// The usage document: a JSON object, read into a snapshot fetched now.
Result<UsageSnapshot, UsageError> parseUsageDocument(const QByteArray &body);
