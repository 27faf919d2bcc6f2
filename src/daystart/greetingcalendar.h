#pragma once

#include "date.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

// The user's calendar as the greeting reads it: the local time zone and the
// days of the week that are workdays. Tests build one for a fixed zone.
struct GreetingCalendar {
    // Not valid when Qt does not know the local zone: the C library's local
    // time then keeps the clock, as it does for every other program.
    QTimeZone zone;
    QList<Qt::DayOfWeek> workdays;

    // The local time zone and the locale's workdays. TZ in path form
    // ("/usr/share/zoneinfo/Asia/Tokyo", ":Asia/Tokyo") names its zone.
    static GreetingCalendar current();

    QDateTime localTime(Date date) const;
    QDate localDate(Date date) const;
    bool isWeekend(QDate day) const;
    // The moment a wall-clock time happens on a day: a time skipped by a clock
    // change gives the first moment after the skip, a time that happens twice
    // gives its first occurrence. Nothing for a date or time that is not valid.
    std::optional<Date> moment(QDate day, QTime time) const;

    // The zone's identifier ("Asia/Tokyo"); without a zone, the name TZ gives.
    QString zoneId() const;
    // The zone's abbreviation at that moment; its identifier when it has none.
    QString abbreviation(Date date) const;

private:
    int offsetFromUtc(const QDateTime &moment) const;
};
