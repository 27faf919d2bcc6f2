#include "greetingcalendar.h"

#include <QLocale>

#include <climits>

namespace {

// The zone TZ names: a zone name, or a path to a zone file under a
// "zoneinfo" folder, either after an optional ":" (as the C library takes it).
QString zoneNameFromTz(QString tz)
{
    if (tz.startsWith(QLatin1Char(':')))
        tz.remove(0, 1);
    const QString folder = QStringLiteral("/zoneinfo/");
    const qsizetype inFolder = tz.lastIndexOf(folder);
    if (tz.startsWith(QLatin1Char('/')) && inFolder >= 0)
        return tz.mid(inFolder + folder.size());
    return tz;
}

}

GreetingCalendar GreetingCalendar::current()
{
    const QString tz = qEnvironmentVariable("TZ");
    const QString name = tz.isEmpty() ? QString() : zoneNameFromTz(tz);
    QTimeZone zone = QTimeZone::systemTimeZone();
    if (!name.isEmpty() && !name.startsWith(QLatin1Char('/')))
        zone = QTimeZone(name.toUtf8());
    return {zone.isValid() ? zone : QTimeZone(), QLocale().weekdays()};
}

QDateTime GreetingCalendar::localTime(Date date) const
{
    const QDateTime moment = date.toDateTime();
    return zone.isValid() ? moment.toTimeZone(zone) : moment.toLocalTime();
}

QDate GreetingCalendar::localDate(Date date) const
{
    return localTime(date).date();
}

bool GreetingCalendar::isWeekend(QDate day) const
{
    return !workdays.contains(Qt::DayOfWeek(day.dayOfWeek()));
}

int GreetingCalendar::offsetFromUtc(const QDateTime &moment) const
{
    return zone.isValid() ? zone.offsetFromUtc(moment) : moment.toLocalTime().offsetFromUtc();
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
    int smallestOffset = INT_MAX;
    for (const int days : {-1, 0, 1}) {
        const int offset = offsetFromUtc(wall.addDays(days));
        largestOffset = std::max(largestOffset, offset);
        smallestOffset = std::min(smallestOffset, offset);
        const QDateTime candidate = wall.addSecs(-offset);
        if (offsetFromUtc(candidate) == offset && (!first || candidate < *first))
            first = candidate;
    }
    if (first)
        return Date::fromDateTime(*first);

    // No offset reaches the reading: the clock jumped over it, between the
    // reading under the larger offset and under the smaller one. The jump,
    // the first moment with the later offset, is found by halving.
    QDateTime before = wall.addSecs(-largestOffset);
    QDateTime after = wall.addSecs(-smallestOffset);
    const int later = offsetFromUtc(after);
    if (offsetFromUtc(before) == later)
        return std::nullopt;
    while (before.secsTo(after) > 1) {
        const QDateTime middle = before.addSecs(before.secsTo(after) / 2);
        (offsetFromUtc(middle) == later ? after : before) = middle;
    }
    return Date::fromDateTime(after);
}

QString GreetingCalendar::zoneId() const
{
    return zone.isValid() ? QString::fromUtf8(zone.id()) : zoneNameFromTz(qEnvironmentVariable("TZ"));
}

QString GreetingCalendar::abbreviation(Date date) const
{
    const QString abbreviation =
        zone.isValid() ? zone.abbreviation(date.toDateTime()) : localTime(date).timeZoneAbbreviation();
    return abbreviation.isEmpty() ? zoneId() : abbreviation;
}
