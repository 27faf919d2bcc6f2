#include "usageclient.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <qcoro/qcoronetworkreply.h>

#include <ctype.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>

namespace {

QUrl endpoint(const QString &path)
{
    QString base = qEnvironmentVariable("QUOTARING_API_BASE_URL");
    if (base.isEmpty())
        base = QStringLiteral("https://") + usageServiceHost;
    return QUrl(base + path);
}

// A token with a control character could end the Authorization field and add
// fields of its own; no valid token has one, so such a token is never sent.
bool isSendable(const QString &accessToken)
{
    return std::none_of(accessToken.begin(), accessToken.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

QNetworkRequest makeRequest(const QUrl &url, const QString &accessToken)
{
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    request.setRawHeader("anthropic-beta", "oauth-2025-04-20");
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", "Quotaring/2.0 (Linux)");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

// Aborts a reply that stays silent for `idle`, runs longer than `total` or
// brings more than `maxBody` bytes (the body is held in memory until it ends).
// It is the reply's child, so it lives exactly as long as the reply.
class TransferLimits : public QObject
{
public:
    TransferLimits(QNetworkReply *reply, std::chrono::milliseconds idle, std::chrono::milliseconds total,
                   qint64 maxBody)
        : QObject(reply)
    {
        for (auto [timer, interval] : {std::pair{&m_idle, idle}, std::pair{&m_total, total}}) {
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            timer->setInterval(interval);
            connect(timer, &QTimer::timeout, this, [this, reply] {
                m_expired = true;
                reply->abort();
            });
            timer->start();
        }
        const auto restartIdle = [this] { m_idle.start(); };
        connect(reply, &QNetworkReply::metaDataChanged, this, restartIdle);
        connect(reply, &QNetworkReply::readyRead, this, restartIdle);
        connect(reply, &QNetworkReply::readyRead, this, [this, reply, maxBody] {
            if (reply->bytesAvailable() > maxBody) {
                m_tooLarge = true;
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_idle.stop();
            m_total.stop();
        });
    }

    bool expired() const { return m_expired; }
    bool tooLarge() const { return m_tooLarge; }

private:
    QTimer m_idle;
    QTimer m_total;
    bool m_expired = false;
    bool m_tooLarge = false;
};

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Qt reports an answered 4xx or 5xx status as one of these errors as well;
// any other error means the transfer itself failed.
bool isStatusError(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::ProtocolInvalidOperationError
        || error == QNetworkReply::ProxyAuthenticationRequiredError
        || (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

Result<QByteArray, UsageError> outcome(QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = status.isValid() && status.toInt() >= 400 && isStatusError(reply.error());
    if (reply.error() != QNetworkReply::NoError && !answered)
        return UsageError::network(reply.errorString());
    if (!status.isValid())
        return UsageError::decode();

    const int code = status.toInt();
    if (code >= 200 && code <= 299)
        return reply.readAll();
    if (code == 401 || code == 403)
        return UsageError::unauthorized();
    if (code == 429)
        return UsageError::rateLimited(retryAfterSeconds(reply.rawHeader("Retry-After")));
    return UsageError::http(code);
}

} // namespace

UsageClient::UsageClient()
    : m_session(new QNetworkAccessManager(QCoreApplication::instance()))
{
    // No cache is set, so every request goes to the network; a redirect
    // answer is returned as it is.
    m_session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

UsageClient &UsageClient::shared()
{
    static UsageClient client;
    return client;
}

QUrl UsageClient::usageURL()
{
    return endpoint(QStringLiteral("/api/oauth/usage"));
}

QUrl UsageClient::profileURL()
{
    return endpoint(QStringLiteral("/api/oauth/profile"));
}

void UsageClient::setTimeouts(std::chrono::milliseconds idle, std::chrono::milliseconds total)
{
    m_idleTimeout = idle;
    m_totalTimeout = total;
}

QCoro::Task<Result<QByteArray, UsageError>> UsageClient::fetch(const QUrl &url, const QString &accessToken)
{
    if (!isSendable(accessToken))
        co_return UsageError::unauthorized();
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(m_session->get(makeRequest(url, accessToken)));
    const auto *limits = new TransferLimits(reply.get(), m_idleTimeout, m_totalTimeout, maxBodySize);
    co_await reply.get();
    if (limits->expired())
        co_return UsageError::network(QStringLiteral("The request timed out."));
    if (limits->tooLarge())
        co_return UsageError::decode();
    co_return outcome(*reply);
}

std::optional<double> retryAfterSeconds(const QByteArray &field)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // strtod would skip leading white space; the field must start with the number.
    if (field.isEmpty() || field.front() == '\0' || isspace_l(static_cast<unsigned char>(field.front()), cLocale))
        return std::nullopt;
    const char *begin = field.constData();
    char *end = nullptr;
    const double seconds = strtod_l(begin, &end, cLocale);
    if (end == begin || end != begin + field.size())
        return std::nullopt;
    return seconds;
}
