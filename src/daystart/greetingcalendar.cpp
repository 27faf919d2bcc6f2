#include "greetingcalendar.h"

#include <QLocale>

#include <climits>

GreetingCalendar GreetingCalendar::current()
{
    return {QTimeZone::systemTimeZone(), QLocale().weekdays()};
}

QDate GreetingCalendar::localDate(Date date) const
{
    return date.toDateTime().toTimeZone(zone).date();
}

bool GreetingCalendar::isWeekend(QDate day) const
{
    return !workdays.contains(Qt::DayOfWeek(day.dayOfWeek()));
}

std::optional<Date> GreetingCalendar::moment(QDate day, QTime time) const
{
    // The wall-clock reading as if it were UTC; the real moment lies one of the
    // zone's offsets before it.
    const QDateTime wall(day, time, Qt::UTC);
    if (!wall.isValid())
        return std::nullopt;

    std::optional<QDateTime> first;
    int largestOffset = INT_MIN;
    for (const int days : {-1, 0, 1}) {
        const int offset = zone.offsetFromUtc(wall.addDays(days));
        largestOffset = std::max(largestOffset, offset);
        const QDateTime candidate = wall.addSecs(-offset);
        if (zone.offsetFromUtc(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return Date::fromDateTime(*first);

    // No offset reaches the reading: the clock jumped over it, and the jump is
    // the first moment after it.
    const QTimeZone::OffsetData jump = zone.nextTransition(wall.addSecs(-largestOffset));
    if (!jump.atUtc.isValid())
        return std::nullopt;
    return Date::fromDateTime(jump.atUtc);
}
