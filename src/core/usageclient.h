#pragma once

#include "accountprofile.h"
#include "result.h"
#include "usage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class QNetworkAccessManager;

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

// The shared client of the usage service: one session for every request.
class UsageClient
{
public:
    static UsageClient &shared();

    // "https://" + usageServiceHost + path, or QUOTARING_API_BASE_URL + path when set.
    static QUrl usageURL();
    static QUrl profileURL();

    // The response body of a GET with the access token, or why it failed.
    QCoro::Task<Result<QByteArray, UsageError>> fetch(const QUrl &url, const QString &accessToken);

private:
    UsageClient();
    QNetworkAccessManager *m_session = nullptr;
};

std::optional<UsageWindow> parseWindow(const QString &key, const QJsonObject &document);
std::optional<Date> parseResetDate(const std::optional<QString> &text);
AccountProfile parseProfile(const QByteArray &body);
// The usage document: a JSON object, read into a snapshot fetched now.
Result<UsageSnapshot, UsageError> parseUsageDocument(const QByteArray &body);
