#include "formatters.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QDateTime localTime(Date date)
{
    return date.toDateTime().toLocalTime();
}

// The locale's short time form, hour in its own convention and minutes; some
// locales (the C locale among them) add seconds, which are dropped.
QString hourMinuteFormat(const QLocale &locale)
{
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApP']*s+(?:[.,]z+)?"));
    return locale.timeFormat(QLocale::ShortFormat).remove(seconds);
}

// The whole seconds of a difference, the fraction dropped toward zero.
qint64 wholeSeconds(double seconds)
{
    // Differences of real dates always fit; the clamp keeps others defined.
    constexpr double limit = double(std::numeric_limits<qint32>::max()) * 1000.0;
    if (std::isnan(seconds))
        return 0;
    return qint64(std::trunc(std::clamp(seconds, -limit, limit)));
}

}

QString shortTimeText(Date date)
{
    const QLocale locale;
    return locale.toString(localTime(date), hourMinuteFormat(locale));
}

QString ageText(Date date, Date now)
{
    const qint64 s = wholeSeconds(now.secondsSince(date));
    if (s < 60)
        return QStringLiteral("just now");
    if (s < 3600)
        return QStringLiteral("%1 min ago").arg(s / 60);
    if (s < 86400)
        return QStringLiteral("%1 h ago").arg(s / 3600);
    return QStringLiteral("%1 d ago").arg(s / 86400);
}

QString wholePercentText(double value)
{
    // Adding 0.0 turns a rounded -0 into 0.
    return QString::number(std::round(value) + 0.0, 'f', 0) + QLatin1Char('%');
}

QString percentText(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("\u2014");
    return wholePercentText(*value);
}

QString durationText(qint64 seconds)
{
    if (seconds >= 86400)
        return QStringLiteral("%1d %2h").arg(seconds / 86400).arg(seconds % 86400 / 3600);
    if (seconds >= 3600)
        return QStringLiteral("%1h %2m").arg(seconds / 3600).arg(seconds % 3600 / 60);
    return QStringLiteral("%1m").arg(seconds < 120 ? 1 : seconds / 60);
}

QString resetText(Date resetsAt, Date now)
{
    const qint64 c = wholeSeconds(resetsAt.secondsSince(now));
    if (c < 1)
        return QStringLiteral("Resetting now");
    if (c < 3600)
        return QStringLiteral("Resets in %1 min").arg(c >= 120 ? c / 60 : 1);
    if (c < 86400)
        return QStringLiteral("Resets in ") + durationText(c);
    const QLocale locale;
    return QStringLiteral("Resets ")
        + locale.toString(localTime(resetsAt), QStringLiteral("ddd ") + hourMinuteFormat(locale));
}
