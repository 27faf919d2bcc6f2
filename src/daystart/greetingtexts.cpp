#include "greetingtexts.h"

#include "formatters.h"
#include "greetingschedule.h"

#include <QLocale>

namespace {

// One part of a typed time: empty is missing (nullopt), digits within the
// limit their value, anything else not a time (false).
bool readPart(const QString &digits, int limit, std::optional<int> &value)
{
    const QString trimmed = digits.trimmed();
    if (trimmed.isEmpty()) {
        value.reset();
        return true;
    }
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    if (!ok || number < 0 || number >= limit)
        return false;
    value = number;
    return true;
}

}

namespace GreetingTexts {

QString cityName(const QString &zoneId)
{
    const QStringList pieces = zoneId.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return zoneId;
    return QString(pieces.last()).replace(QLatin1Char('_'), QLatin1Char(' '));
}

Date sendTimeValue(qint64 minutes, Date now, const GreetingCalendar &calendar)
{
    return GreetingSchedule::fireTime(calendar.localDate(now), minutes, calendar).value_or(now);
}

qint64 pickedMinutes(std::optional<int> hour, std::optional<int> minute)
{
    return qint64(hour.value_or(7)) * 60 + minute.value_or(0);
}

QString fieldText(Date sendTime, const GreetingCalendar &calendar)
{
    return calendar.localTime(sendTime).toString(QStringLiteral("HH:mm"));
}

std::optional<qint64> minutesFromField(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    std::optional<int> hour;
    std::optional<int> minute;
    if (parts.size() != 2 || !readPart(parts[0], 24, hour) || !readPart(parts[1], 60, minute))
        return std::nullopt;
    return pickedMinutes(hour, minute);
}

QString helloPreview(Date sendTime, Date resetEstimate)
{
    return shortTimeText(sendTime) + QStringLiteral(" hello  \u2192  fresh session \u2248 ") + shortTimeText(resetEstimate);
}

std::optional<QString> lastRunLine(std::optional<Date> lastRun, const std::optional<QString> &lastResult, Date now)
{
    if (!lastRun || !lastResult)
        return std::nullopt;
    return ageText(*lastRun, now) + QStringLiteral(": ") + *lastResult;
}

QString footnote(Date sendTime)
{
    return QStringLiteral("Each hello is one short Haiku reply, and accounts with a session already running are "
                          "skipped. If your computer was off or asleep at ")
        + shortTimeText(sendTime) + QStringLiteral(", it goes out when it wakes (up to 3 hours late).");
}

bool wakeNeedsUpdate(const std::optional<QString> &wakeSpec, const QString &wakeSpecText)
{
    return wakeSpec && *wakeSpec != wakeSpecText;
}

QString wakeExplanation(bool installed, std::optional<Date> wakeTime)
{
    if (!installed)
        return QStringLiteral("Sends it even when your computer is asleep: the system wakes it 2 minutes before. Asks "
                              "for your administrator password once.");
    return QStringLiteral("Your computer wakes at ") + (wakeTime ? shortTimeText(*wakeTime) : QStringLiteral("\u2013"))
        + QStringLiteral(" and stays awake until the hello is sent, then sleeps again. Keep the lid open (the screen "
                         "can be off), or keep it plugged in.");
}

bool showsAccounts(qsizetype accountCount)
{
    return accountCount >= 2;
}

bool showsStopWaking(bool enabled, const std::optional<QString> &wakeSpec)
{
    return !enabled && wakeSpec;
}

QString locationExplanation(const QString &city, const QString &abbreviation)
{
    return city + QStringLiteral(" \u00B7 ") + abbreviation
        + QStringLiteral(", from your computer's time zone. Shown under each account, so reset times are easy to read. No "
                         "location access needed.");
}

bool showsStrip(bool showLocation, bool enabled)
{
    return showLocation || enabled;
}

QString stripLocationTitle(const QString &city, Date now, const QString &abbreviation)
{
    return city + QStringLiteral(" \u00B7 ") + shortTimeText(now) + QLatin1Char(' ') + abbreviation;
}

QString compactHelloText(Date next, Date now, const GreetingCalendar &calendar)
{
    const QDate day = calendar.localDate(next);
    const QDate today = calendar.localDate(now);
    QString prefix;
    if (day == today.addDays(1))
        prefix = QStringLiteral("Tmrw ");
    else if (day != today)
        prefix = QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat) + QLatin1Char(' ');
    return prefix + shortTimeText(next) + QStringLiteral(" \u2192 ")
        + shortTimeText(GreetingSchedule::resetEstimate(next, calendar));
}

QString helloTooltip(Date resetEstimate)
{
    return QStringLiteral("Morning hello \u2192 session resets \u2248 ") + shortTimeText(resetEstimate);
}

bool stripFitsInRow(double locationWidth, double helloWidth, double spacing, double available)
{
    return locationWidth + spacing + helloWidth <= available;
}

}
