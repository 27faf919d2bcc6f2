#pragma once

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <QtGlobal>

// A point in time as a double count of seconds since 2001-01-01 00:00:00 UTC,
// the form in which the stored files keep dates.
struct Date {
    static constexpr qint64 referenceUnixSeconds = 978307200;

    double sinceReference = 0;

    static Date fromUnixSeconds(double unixSeconds) { return {unixSeconds - referenceUnixSeconds}; }
    static Date fromDateTime(const QDateTime &dt)
    {
        return fromUnixSeconds(double(dt.toMSecsSinceEpoch()) / 1000.0);
    }

    double unixSeconds() const { return sinceReference + referenceUnixSeconds; }
    QDateTime toDateTime() const
    {
        // Dates come from outside documents too; keep absurd ones inside what QDateTime holds.
        constexpr double limit = 8.64e15; // milliseconds in ±100 million days
        const double ms = std::clamp(unixSeconds() * 1000.0, -limit, limit);
        return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(ms)), Qt::UTC);
    }

    Date addSeconds(double seconds) const { return {sinceReference + seconds}; }
    // Seconds from `other` to this date.
    double secondsSince(Date other) const { return sinceReference - other.sinceReference; }

    friend bool operator==(Date a, Date b) { return a.sinceReference == b.sinceReference; }
    friend auto operator<=>(Date a, Date b) { return a.sinceReference <=> b.sinceReference; }
};
