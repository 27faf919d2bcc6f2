#pragma once

#include "greetingrunner.h"

#include <chrono>

// The greeting's fixed intervals and delays, in one place so that tests can
// shorten them.
struct DayStartTimings {
    std::chrono::milliseconds checkInterval{60000};
    // From a wake to the due check.
    std::chrono::milliseconds wakeDelay{20000};
    // After the greeting time, before the stay-awake checks.
    std::chrono::milliseconds stayAwakeMargin{5000};
    // After that check, before the stay-awake ends.
    std::chrono::milliseconds stayAwakeHold{240000};
    // From a run's last account to the store refresh.
    std::chrono::milliseconds refreshPause{3000};
    std::chrono::milliseconds claudeTimeLimit{greetingTimeLimit};
};
