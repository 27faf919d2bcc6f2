/*
 * Converts accounts, usage figures and menu choices to JSON and back. The record readers pull
 * their keys through an ObjectReader, which answers a bad value with a placeholder and clears a
 * flag that stays cleared, so a reader takes its keys first and tests ok() once before it hands
 * the record out. Failure climbs: a bad window fails its snapshot, and a bad account fails the
 * list. Writers leave absent optionals out. Key texts must match between a record's writer and its
 * reader, or saved values are lost or refused.
 */
#include "storedjson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace StoredJson {

// A value that is not an object fails at once, yet reading may go on: toObject() then gives an
// empty object, so later reads find no keys instead of crashing.
ObjectReader::ObjectReader(const QJsonValue &value) : m_object(value.toObject()), m_ok(value.isObject()) {}

QString ObjectReader::requiredString(const QString &key)
{
    // A missing key comes back as Undefined, which is no string, so absence and a wrong type fail
    // through the same test.
    const QJsonValue v = m_object.value(key);
    if (!v.isString()) {
        m_ok = false;
        // The empty text only lets the caller carry on; ok() alone tells it from a stored empty
        // string, which is accepted.
        return {};
    }
    return v.toString();
}

double ObjectReader::requiredNumber(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (!v.isDouble()) {
        m_ok = false;
        // Zero is a placeholder here, and also a valid stored number, so the result means nothing
        // until ok() has been tested.
        return 0;
    }
    return v.toDouble();
}

std::optional<QString> ObjectReader::optionalString(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isString()) {
        // Nothing is returned both for an absent key and for a wrong type; only the flag tells
        // them apart. With 5 under the key the record fails, with null it does not.
        m_ok = false;
        return std::nullopt;
    }
    return v.toString();
}

std::optional<double> ObjectReader::optionalNumber(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isDouble()) {
        m_ok = false;
        return std::nullopt;
    }
    return v.toDouble();
}

std::optional<QJsonValue> ObjectReader::optionalObject(const QString &key)
{
    const QJsonValue v = m_object.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isObject()) {
        m_ok = false;
        return std::nullopt;
    }
    // Handed on as a QJsonValue because that is what the fromJson functions given to
    // optionalRecord take.
    return v;
}

namespace {

void putOptional(QJsonObject &object, const QString &key, const std::optional<QString> &value)
{
    // An absent value writes no key at all, which optionalString reads back as absent. An empty
    // string is a value and is written.
    if (value)
        object.insert(key, *value);
}

void putWindow(QJsonObject &object, const QString &key, const std::optional<UsageWindow> &window)
{
    if (window)
        object.insert(key, toJson(*window));
}

// Wraps seconds from the reference date and keeps absence as absence, so a window without a reset
// time does not get one at second zero.
std::optional<Date> toDate(std::optional<double> seconds)
{
    if (!seconds)
        return std::nullopt;
    return Date{*seconds};
}

}

QJsonObject toJson(const Account &account)
{
    QJsonObject o{{QStringLiteral("id"), uuidText(account.id)},
                  {QStringLiteral("name"), account.name},
                  {QStringLiteral("badge"), account.badge}};
    putOptional(o, QStringLiteral("configDir"), account.configDir);
    putOptional(o, QStringLiteral("chromeProfile"), account.chromeProfile);
    return o;
}

QJsonObject toJson(const UsageWindow &window)
{
    QJsonObject o{{QStringLiteral("utilization"), window.utilization}};
    // A reset time of exactly 0 is still written, since the test is for presence and not for the
    // number.
    if (window.resetsAt)
        o.insert(QStringLiteral("resetsAt"), window.resetsAt->sinceReference);
    return o;
}

QJsonObject toJson(const UsageSnapshot &snapshot)
{
    QJsonObject o;
    putWindow(o, QStringLiteral("fiveHour"), snapshot.fiveHour);
    putWindow(o, QStringLiteral("sevenDay"), snapshot.sevenDay);
    putWindow(o, QStringLiteral("sevenDayOpus"), snapshot.sevenDayOpus);
    putWindow(o, QStringLiteral("sevenDaySonnet"), snapshot.sevenDaySonnet);
    // Written without a condition, because snapshotFromJson refuses a snapshot that lacks it; the
    // four windows may be missing.
    o.insert(QStringLiteral("fetchedAt"), snapshot.fetchedAt.sinceReference);
    return o;
}

QJsonObject toJson(const AccountProfile &profile)
{
    QJsonObject o;
    putOptional(o, QStringLiteral("email"), profile.email);
    putOptional(o, QStringLiteral("organization"), profile.organization);
    putOptional(o, QStringLiteral("plan"), profile.plan);
    return o;
}

std::optional<Account> accountFromJson(const QJsonValue &value)
{
    ObjectReader r(value);
    Account account;
    // The id is held as text, since a string of the right JSON type may still not be a UUID;
    // parseUuid decides that below.
    const QString idText = r.requiredString(QStringLiteral("id"));
    account.name = r.requiredString(QStringLiteral("name"));
    account.badge = r.requiredString(QStringLiteral("badge"));
    account.configDir = r.optionalString(QStringLiteral("configDir"));
    account.chromeProfile = r.optionalString(QStringLiteral("chromeProfile"));
    const auto id = parseUuid(idText);
    // Both tests are needed: ok() covers the types of the keys, and the parsed id covers the form
    // of its text.
    if (!r.ok() || !id)
        return std::nullopt;
    account.id = *id;
    return account;
}

std::optional<UsageWindow> windowFromJson(const QJsonValue &value)
{
    ObjectReader r(value);
    UsageWindow window;
    window.utilization = r.requiredNumber(QStringLiteral("utilization"));
    // A wrongly typed resetsAt arrives here as absent, and the ok() test below turns it into a
    // failure of the window.
    window.resetsAt = toDate(r.optionalNumber(QStringLiteral("resetsAt")));
    if (!r.ok())
        return std::nullopt;
    return window;
}

std::optional<UsageSnapshot> snapshotFromJson(const QJsonValue &value)
{
    ObjectReader r(value);
    UsageSnapshot snapshot;
    // An absent or null window stays empty and the snapshot is still good, but a window that is
    // there without a numeric utilization makes optionalRecord clear the flag.
    snapshot.fiveHour = r.optionalRecord(QStringLiteral("fiveHour"), windowFromJson);
    snapshot.sevenDay = r.optionalRecord(QStringLiteral("sevenDay"), windowFromJson);
    snapshot.sevenDayOpus = r.optionalRecord(QStringLiteral("sevenDayOpus"), windowFromJson);
    snapshot.sevenDaySonnet = r.optionalRecord(QStringLiteral("sevenDaySonnet"), windowFromJson);
    snapshot.fetchedAt = Date{r.requiredNumber(QStringLiteral("fetchedAt"))};
    if (!r.ok())
        return std::nullopt;
    return snapshot;
}

std::optional<AccountProfile> profileFromJson(const QJsonValue &value)
{
    ObjectReader r(value);
    AccountProfile profile;
    profile.email = r.optionalString(QStringLiteral("email"));
    profile.organization = r.optionalString(QStringLiteral("organization"));
    profile.plan = r.optionalString(QStringLiteral("plan"));
    // With each key optional, an empty object gives a valid profile with nothing in it; only a
    // wrong type or a value that is no object fails.
    if (!r.ok())
        return std::nullopt;
    return profile;
}

QJsonValue toJson(MenuStyle style)
{
    return MenuChoices::rawValue(style);
}

QJsonValue toJson(MenuMetric metric)
{
    return MenuChoices::rawValue(metric);
}

std::optional<MenuStyle> styleFromJson(const QJsonValue &value)
{
    // The type is tested first, because toString() would turn a number into an empty text and hide
    // the wrong type.
    return value.isString() ? MenuChoices::styleFromRawValue(value.toString()) : std::nullopt;
}

std::optional<MenuMetric> metricFromJson(const QJsonValue &value)
{
    return value.isString() ? MenuChoices::metricFromRawValue(value.toString()) : std::nullopt;
}

QByteArray encodeAccounts(const QList<Account> &accounts)
{
    QJsonArray array;
    for (const Account &account : accounts)
        array.append(toJson(account));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<Account>> decodeAccounts(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // Text that parses but holds an object at its top level is refused as well.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<Account> accounts;
    for (const QJsonValue &element : doc.array()) {
        auto account = accountFromJson(element);
        // Leaving at the first bad account drops those already read, so a caller never takes a
        // shortened list for the whole one.
        if (!account)
            return std::nullopt;
        accounts.append(*account);
    }
    // An empty array gives an empty list, which differs from the missing result of unreadable
    // data.
    return accounts;
}

}
