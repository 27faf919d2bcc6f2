#include "refreshfooter.h"

#include "formatters.h"

namespace RefreshFooter {

std::optional<Date> updatedAt(const std::optional<AccountRuntime> &runtime, std::optional<Date> lastRefresh)
{
    if (runtime && runtime->snapshot)
        return runtime->snapshot->fetchedAt;
    return lastRefresh;
}

std::optional<Date> rateLimitedUntil(const std::optional<AccountRuntime> &runtime, Date now)
{
    if (!runtime || runtime->status.kind() != AccountStatus::Kind::rateLimited)
        return std::nullopt;
    const Date until = runtime->status.until();
    return until > now ? std::optional(until) : std::nullopt;
}

QString statusText(bool isRefreshing, std::optional<Date> updatedAt, Date now)
{
    if (isRefreshing)
        return QStringLiteral("Updating\u2026");
    if (!updatedAt)
        return QStringLiteral("Not updated yet");
    return QStringLiteral("Updated ") + ageText(*updatedAt, now);
}

QString intervalText(std::optional<Date> rateLimitedUntil, int intervalMinutes)
{
    return QStringLiteral("\u00B7 ") + (rateLimitedUntil ? QStringLiteral("limited, ") : QString())
        + QStringLiteral("every ") + QString::number(intervalMinutes) + QStringLiteral(" min");
}

}
