#include "usageclient.h"

#include "httpsession.h"

#include <ctype.h>
#include <locale.h>
#include <stdlib.h>

#include <algorithm>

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

QList<HttpHeader> requestHeaders(const QString &accessToken)
{
    return {
        {"Authorization", "Bearer " + accessToken.toUtf8()},
        {"anthropic-beta", "oauth-2025-04-20"},
        {"Accept", "application/json"},
        {"User-Agent", "Quotaring/2.0 (Linux)"},
    };
}

Result<QByteArray, UsageError> outcome(const HttpAnswer &answer)
{
    switch (answer.failure) {
    case HttpAnswer::Failure::none: break;
    case HttpAnswer::Failure::transport: return UsageError::network(answer.reason);
    case HttpAnswer::Failure::timedOut: return UsageError::network(QStringLiteral("The request timed out."));
    case HttpAnswer::Failure::tooLarge: return UsageError::decode();
    }
    const int code = answer.status;
    if (code >= 200 && code <= 299)
        return answer.body;
    if (code == 401 || code == 403)
        return UsageError::unauthorized();
    if (code == 429)
        return UsageError::rateLimited(retryAfterSeconds(answer.header("Retry-After")));
    if (code < 100)
        return UsageError::decode();
    return UsageError::http(code);
}

} // namespace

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
    QCoro::Task<HttpAnswer> getting = HttpSession::get(
        url, requestHeaders(accessToken), {m_idleTimeout, m_totalTimeout, maxHeaderSize, maxBodySize});
    const HttpAnswer answer = co_await getting;
    co_return outcome(answer);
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
