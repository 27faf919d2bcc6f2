/*
 * Fixes the strings under which the greeting's settings, wake schedule and run records are stored.
 * Changing a string leaves a value saved under the old one unread.
 */
#pragma once

#include <QString>

// The greeting's user-defaults keys.
namespace DayStartKeys {
inline const QString enabled = QStringLiteral("dayStart.enabled");
inline const QString minutes = QStringLiteral("dayStart.minutes");
inline const QString weekdaysOnly = QStringLiteral("dayStart.weekdaysOnly");
inline const QString message = QStringLiteral("dayStart.message");
inline const QString accounts = QStringLiteral("dayStart.accounts");
// Has no "dayStart." prefix, unlike its neighbours.
inline const QString showLocation = QStringLiteral("showLocation");
// Removed, not stored empty, when the wake is turned off.
inline const QString wakeSpec = QStringLiteral("dayStart.wakeSpec");
inline const QString lastRun = QStringLiteral("dayStart.lastRun");
inline const QString lastResult = QStringLiteral("dayStart.lastResult");
inline const QString lastFiredDay = QStringLiteral("dayStart.lastFiredDay");
}
