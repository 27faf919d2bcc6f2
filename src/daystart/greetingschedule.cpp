#include "greetingschedule.h"

namespace GreetingSchedule {

std::optional<Date> fireTime(QDate day, qint64 minutes, const GreetingCalendar &calendar)
{
    const qint64 hour = minutes / 60;
    const qint64 minute = minutes % 60;
    if (hour < 0 || hour > 23 || minute < 0)
        return std::nullopt;
    return calendar.moment(day, QTime(int(hour), int(minute)));
}

QString dayKey(Date date, const GreetingCalendar &calendar)
{
    const QDate day = calendar.localDate(date);
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

bool isDue(const GreetingRules &rules, Date now, const GreetingCalendar &calendar)
{
    if (!rules.enabled)
        return false;
    const QDate today = calendar.localDate(now);
    if (rules.weekdaysOnly && calendar.isWeekend(today))
        return false;
    const std::optional<Date> fire = fireTime(today, rules.minutes, calendar);
    if (!fire || now < *fire || now >= fire->addSeconds(catchUpSeconds))
        return false;
    return rules.lastFiredDay != dayKey(now, calendar);
}

std::optional<Date> nextGreeting(const GreetingRules &rules, Date now, const GreetingCalendar &calendar)
{
    if (!rules.enabled)
        return std::nullopt;
    const QDate today = calendar.localDate(now);
    for (int u = 0; u < scanDays; ++u) {
        const QDate day = today.addDays(u);
        if (rules.weekdaysOnly && calendar.isWeekend(day))
            continue;
        const std::optional<Date> fire = fireTime(day, rules.minutes, calendar);
        if (!fire)
            continue;
        if (u > 0)
            return fire;
        if (*fire <= now || rules.lastFiredDay == dayKey(now, calendar))
            continue;
        return fire;
    }
    return std::nullopt;
}

Date resetEstimate(Date fire, const GreetingCalendar &calendar)
{
    const QDateTime local = calendar.localTime(fire);
    const std::optional<Date> hourStart = calendar.moment(local.date(), QTime(local.time().hour(), 0));
    return hourStart.value_or(fire).addSeconds(resetOffsetSeconds);
}

bool keepsAwake(std::optional<Date> next, Date now)
{
    return next && next->secondsSince(now) < stayAwakeLimitSeconds;
}

}
