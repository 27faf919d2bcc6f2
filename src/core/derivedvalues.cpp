/*
 * Derives an account's percentage, staleness and real refresh interval from its runtime entry and
 * the refresh setting, changing neither. Without a snapshot there is no percentage, and the
 * account does not count as stale.
 */
#include "accountstore.h"

#include "clock.h"

#include <cmath>

namespace {
constexpr double shortestStaleAge = 180;

// The stored percentage while the window has not reset yet.
std::optional<double> liveUtilization(const std::optional<UsageWindow> &window, Date now)
{
    // A window without a reset time stays live; one that resets exactly now is already over.
    if (!window || (window->resetsAt && *window->resetsAt <= now))
        return std::nullopt;
    return window->utilization;
}
}

std::optional<double> AccountStore::menuValue(const QUuid &id, MenuMetric metric) const
{
    const auto it = m_runtime.constFind(id);
    if (it == m_runtime.constEnd() || !it->snapshot)
        return std::nullopt;
    const Date now = Clock::now();
    const auto session = liveUtilization(it->snapshot->fiveHour, now);
    const auto weekly = liveUtilization(it->snapshot->sevenDay, now);
    switch (metric) {
    case MenuMetric::session: return session;
    case MenuMetric::weekly: return weekly;
    case MenuMetric::highest:
        if (session && weekly)
            return std::max(*session, *weekly);
        // With one window live, that one is the highest; with neither, the result is empty.
        return session ? session : weekly;
    }
    Q_UNREACHABLE();
}

bool AccountStore::isStale(const QUuid &id) const
{
    const auto it = m_runtime.constFind(id);
    if (it == m_runtime.constEnd() || !it->snapshot)
        return false;
    const double age = Clock::now().secondsSince(it->snapshot->fetchedAt);
    const double interval = m_refreshMinutes * 60.0;
    const double pace = it->pace.value_or(0);
    // All in seconds: a 5-minute interval without a pace gives 900, and a pace of 900 raises that
    // to 1800.
    const double threshold = std::max({shortestStaleAge, 3 * interval, 2 * std::max(pace, interval)});
    return age >= threshold;
}

int AccountStore::effectiveIntervalMinutes(const QUuid &id) const
{
    const double pace = runtime(id).pace.value_or(0);
    // Rounded up, so a pace of 301 seconds with a 5-minute setting gives 6.
    return int(std::ceil(std::max(pace, m_refreshMinutes * 60.0) / 60.0));
}
