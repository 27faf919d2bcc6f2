#pragma once

#include "accountruntime.h"
#include "date.h"

#include <QString>

#include <optional>

// The last line of an account card: whether usage is being fetched, how old
// it is and how often it is fetched.
namespace RefreshFooter {

// The reading's time; without one, the end of the last full refresh (if any).
std::optional<Date> updatedAt(const std::optional<AccountRuntime> &runtime, std::optional<Date> lastRefresh);

// The end of a rate limit that still holds at `now`.
std::optional<Date> rateLimitedUntil(const std::optional<AccountRuntime> &runtime, Date now);

// "Updating…", "Not updated yet" or "Updated 3 min ago", measured at `now`.
QString statusText(bool isRefreshing, std::optional<Date> updatedAt, Date now);

// "· every 1 min", or "· limited, every 3 min" while a rate limit holds.
QString intervalText(std::optional<Date> rateLimitedUntil, int intervalMinutes);

}
