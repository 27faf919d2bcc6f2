#pragma once

#include "date.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QTimeZone>

#include <optional>

// The user's calendar as the greeting reads it: the local time zone and the
// days of the week that are workdays. Tests build one for a fixed zone.
struct GreetingCalendar {
    QTimeZone zone;
    QList<Qt::DayOfWeek> workdays;

    // The system time zone and the locale's workdays.
    static GreetingCalendar current();

    QDate localDate(Date date) const;
    bool isWeekend(QDate day) const;
    // The moment a wall-clock time happens on a day: a time skipped by a clock
    // change gives the first moment after the skip, a time that happens twice
    // gives its first occurrence. Nothing for a date or time that is not valid.
    std::optional<Date> moment(QDate day, QTime time) const;
};
