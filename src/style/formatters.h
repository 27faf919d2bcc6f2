#pragma once

#include "date.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The short English texts that the views show for times, ages, durations and
// percentages. Dates follow the user's locale at the moment of the call.

// The local time as hour and minutes in the locale's 12- or 24-hour form.
QString shortTimeText(Date date);

// How long ago `date` was, measured at `now`: "just now", "5 min ago", "2 h ago", "3 d ago".
QString ageText(Date date, Date now);

// A whole percentage rounded half away from zero, "43%"; absent gives "—".
QString percentText(std::optional<double> value);

// Digits of a percentage rounded half away from zero, followed by "%".
QString wholePercentText(double value);

// "2d 5h", "3h 7m" or "12m" (at least "1m").
QString durationText(qint64 seconds);

// The countdown to a window's reset, measured at `now`.
QString resetText(Date resetsAt, Date now);
