#pragma once

#include "date.h"

#include <optional>

// One usage limit of the service.
struct UsageWindow {
    double utilization = 0; // percent as reported; neither rounded nor clamped
    std::optional<Date> resetsAt;

    friend bool operator==(const UsageWindow &, const UsageWindow &) = default;
};

// One successful reading of the usage document.
struct UsageSnapshot {
    std::optional<UsageWindow> fiveHour;
    std::optional<UsageWindow> sevenDay;
    std::optional<UsageWindow> sevenDayOpus;
    std::optional<UsageWindow> sevenDaySonnet;
    Date fetchedAt;

    friend bool operator==(const UsageSnapshot &, const UsageSnapshot &) = default;
};
