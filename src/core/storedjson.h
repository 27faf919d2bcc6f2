#pragma once

#include "account.h"
#include "accountprofile.h"
#include "menuchoices.h"
#include "usage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

#include <optional>

// The stored JSON form of the value records: keys are the field names, dates
// are seconds since 2001-01-01 UTC. A missing or wrongly typed required key, or
// a wrongly typed optional one, fails the record; null reads as absent.
namespace StoredJson {

QJsonObject toJson(const Account &account);
QJsonObject toJson(const UsageWindow &window);
QJsonObject toJson(const UsageSnapshot &snapshot);
QJsonObject toJson(const AccountProfile &profile);

std::optional<Account> accountFromJson(const QJsonValue &value);
std::optional<UsageWindow> windowFromJson(const QJsonValue &value);
std::optional<UsageSnapshot> snapshotFromJson(const QJsonValue &value);
std::optional<AccountProfile> profileFromJson(const QJsonValue &value);

QJsonValue toJson(MenuStyle style);
QJsonValue toJson(MenuMetric metric);
std::optional<MenuStyle> styleFromJson(const QJsonValue &value);
std::optional<MenuMetric> metricFromJson(const QJsonValue &value);

// The account list as a compact JSON array, and back; any bad element fails the list.
QByteArray encodeAccounts(const QList<Account> &accounts);
std::optional<QList<Account>> decodeAccounts(const QByteArray &data);

// Reads keys of one object, remembering whether any read broke the rules.
class ObjectReader
{
public:
    explicit ObjectReader(const QJsonValue &value);

    bool ok() const { return m_ok; }

    QString requiredString(const QString &key);
    double requiredNumber(const QString &key);
    std::optional<QString> optionalString(const QString &key);
    std::optional<double> optionalNumber(const QString &key);
    // The nested object under key when present and not null; fails on another type.
    std::optional<QJsonValue> optionalObject(const QString &key);
    // The nested record under key when present and not null; a nested record
    // that breaks its own rules fails this one too.
    template<typename Record>
    std::optional<Record> optionalRecord(const QString &key, std::optional<Record> (*fromJson)(const QJsonValue &))
    {
        const auto value = optionalObject(key);
        if (!value)
            return std::nullopt;
        auto record = fromJson(*value);
        if (!record)
            m_ok = false;
        return record;
    }

private:
    QJsonObject m_object;
    bool m_ok = true;
};

}
