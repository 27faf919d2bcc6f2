#pragma once

#include "date.h"
#include "greetingcalendar.h"

#include <QString>

#include <optional>

// The texts the greeting's views show, and which of their rows show, as plain
// rules over the settings, the calendar and "now".
namespace GreetingTexts {

// The last piece of a time zone identifier, "_" shown as a space:
// "America/New_York" gives "New York"; an identifier without pieces stays.
QString cityName(const QString &zoneId);

// Today at the send time, by the greeting's calendar rules; `now` when the
// calendar gives none.
Date sendTimeValue(qint64 minutes, Date now, const GreetingCalendar &calendar);
// The send time a picked hour and minute stand for (no hour counts as 7, no minute as 0).
qint64 pickedMinutes(std::optional<int> hour, std::optional<int> minute);
// The time field's text, "HH:mm" of a send time on the calendar's clock.
QString fieldText(Date sendTime, const GreetingCalendar &calendar);
// A typed "HH:mm" as minutes after midnight: an empty hour or minute counts as
// missing, text out of range as nothing.
std::optional<qint64> minutesFromField(const QString &text);

// "07:00 hello  →  fresh session ≈ 12:00".
QString helloPreview(Date sendTime, Date resetEstimate);
// The age of the last run and its results line; nothing unless both exist.
std::optional<QString> lastRunLine(std::optional<Date> lastRun, const std::optional<QString> &lastResult, Date now);
QString footnote(Date sendTime);

// Whether the installed wake is for another time than the current settings.
bool wakeNeedsUpdate(const std::optional<QString> &wakeSpec, const QString &wakeSpecText);
QString wakeExplanation(bool installed, std::optional<Date> wakeTime);
// The chips for choosing accounts show only when there is a choice.
bool showsAccounts(qsizetype accountCount);
// With the greeting off, the installed wake is offered for removal.
bool showsStopWaking(bool enabled, const std::optional<QString> &wakeSpec);

QString locationExplanation(const QString &city, const QString &abbreviation);

// The day strip under each account card.
bool showsStrip(bool showLocation, bool enabled);
QString stripLocationTitle(const QString &city, Date now, const QString &abbreviation);
// "07:00 → 12:00" on the day of `now`, "Tmrw 07:00 → 12:00" the next day,
// else after the locale's short weekday name.
QString compactHelloText(Date next, Date now, const GreetingCalendar &calendar);
QString helloTooltip(Date resetEstimate);
// The strip's labels side by side when both fit the width, else stacked.
bool stripFitsInRow(double locationWidth, double helloWidth, double spacing, double available);

}
