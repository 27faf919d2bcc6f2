#pragma once

#include "date.h"
#include "greetingcalendar.h"

#include <QString>

#include <optional>

// The settings the calendar rules of the greeting read.
struct GreetingRules {
    bool enabled = false;
    qint64 minutes = 420; // after local midnight
    bool weekdaysOnly = true;
    std::optional<QString> lastFiredDay; // day key of the last day the due check greeted
};

// When the morning greeting goes out: plain calendar rules, so that any "now"
// and any time zone can be tried.
namespace GreetingSchedule {

// A day's greeting is still started this long after its time.
constexpr double catchUpSeconds = 10800;
// A session starts with the greeting and resets this long after its hour.
constexpr double resetOffsetSeconds = 18000;
// Days looked at for the next greeting, today included.
constexpr int scanDays = 8;
// A greeting closer than this after a wake keeps the computer awake.
constexpr double stayAwakeLimitSeconds = 600;

// The greeting time on a local day; nothing when minutes give no time of day.
std::optional<Date> fireTime(QDate day, qint64 minutes, const GreetingCalendar &calendar);
// Year, month and day without leading zeros: "2026-3-5".
QString dayKey(Date date, const GreetingCalendar &calendar);
// Whether the due check at `now` starts today's greeting.
bool isDue(const GreetingRules &rules, Date now, const GreetingCalendar &calendar);
// The next moment the due check will greet, looking at today and the next seven days.
std::optional<Date> nextGreeting(const GreetingRules &rules, Date now, const GreetingCalendar &calendar);
// When the session a greeting starts is expected to reset: five hours after
// the start of the greeting's hour.
Date resetEstimate(Date fire, const GreetingCalendar &calendar);
// Whether a wake at `now` should keep the computer awake for the greeting at `next`.
bool keepsAwake(std::optional<Date> next, Date now);

}
