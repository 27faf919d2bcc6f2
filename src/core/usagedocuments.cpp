#include "clock.h"
#include "usageclient.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

// An internet date-time: "2025-01-02T03:04:05Z" or "...05+02:00", with or
// without a fraction of up to nine digits (read to the millisecond).
// The expression is built per call: nothing is shared between threads.
std::optional<Date> readInternetDateTime(const QString &text, bool withFraction)
{
    const QRegularExpression form(QStringLiteral(
        "^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})%1(Z|([+-])([0-9]{2}):([0-9]{2}))$")
                                      .arg(withFraction ? QStringLiteral("\\.([0-9]{1,9})") : QStringLiteral("()")));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&](int group) { return match.capturedView(group).toInt(); };

    const int milliseconds = match.capturedView(7).left(3).toString().leftJustified(3, u'0').toInt();
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), milliseconds);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offsetSeconds = 0;
    if (match.captured(8) != u"Z") {
        const QTime offset(number(10), number(11));
        if (!offset.isValid())
            return std::nullopt;
        offsetSeconds = (match.captured(9) == u"-" ? -1 : 1) * offset.msecsSinceStartOfDay() / 1000;
    }
    return Date::fromDateTime(QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds));
}

std::optional<QString> stringValue(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<UsageWindow> parseWindow(const QString &key, const QJsonObject &document)
{
    const QJsonValue value = document.value(key);
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject window = value.toObject();

    const QJsonValue utilization = window.value(QStringLiteral("utilization"));
    UsageWindow result;
    if (utilization.isDouble())
        result.utilization = utilization.toDouble();
    else if (utilization.isBool())
        result.utilization = utilization.toBool() ? 1 : 0;
    else
        return std::nullopt;

    result.resetsAt = parseResetDate(stringValue(window, QStringLiteral("resets_at")));
    return result;
}

std::optional<Date> parseResetDate(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    if (const auto date = readInternetDateTime(*text, true))
        return date;
    if (const auto date = readInternetDateTime(*text, false))
        return date;

    const QRegularExpression fraction(QStringLiteral("\\.\\d+"), QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = fraction.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    return readInternetDateTime(QString(*text).remove(match.capturedStart(), match.capturedLength()), false);
}

AccountProfile parseProfile(const QByteArray &body)
{
    const QJsonObject document = QJsonDocument::fromJson(body).object();
    const QJsonObject account = document.value(QStringLiteral("account")).toObject();
    const QJsonObject organization = document.value(QStringLiteral("organization")).toObject();

    AccountProfile profile;
    profile.email = stringValue(account, QStringLiteral("email_address"));
    if (!profile.email)
        profile.email = stringValue(account, QStringLiteral("email"));
    profile.organization = stringValue(organization, QStringLiteral("name"));
    return profile;
}

Result<UsageSnapshot, UsageError> parseUsageDocument(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return UsageError::decode();
    const QJsonObject object = document.object();

    UsageSnapshot snapshot;
    snapshot.fiveHour = parseWindow(QStringLiteral("five_hour"), object);
    snapshot.sevenDay = parseWindow(QStringLiteral("seven_day"), object);
    snapshot.sevenDayOpus = parseWindow(QStringLiteral("seven_day_opus"), object);
    snapshot.sevenDaySonnet = parseWindow(QStringLiteral("seven_day_sonnet"), object);
    snapshot.fetchedAt = Clock::now();
    return snapshot;
}
