/*
 * Writes accounts.json, a summary of the accounts with their profile and usage figures.
 * writeAccountsExport() takes the time and a shared pointer to the file parts; the lambda it hands
 * to OwnFiles later reads the parts and encodes them. Unknown values become JSON null, so each
 * account object has the same keys.
 */
#include "accountstore.h"

#include "clock.h"
#include "ownfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Internet date-time in UTC with whole seconds and "Z".
QString isoText(Date date)
{
    return date.toDateTime().toString(Qt::ISODate);
}

QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// The member pointer picks the window, so one function serves both the session and the weekly
// figure; a missing snapshot and a missing window both give null.
QJsonValue utilizationOrNull(const std::optional<UsageSnapshot> &snapshot,
                             std::optional<UsageWindow> UsageSnapshot::*window)
{
    if (!snapshot || !((*snapshot).*window))
        return QJsonValue(QJsonValue::Null);
    return ((*snapshot).*window)->utilization;
}

QJsonObject summaryOf(const Account &account, const AccountRuntime &runtime)
{
    const std::optional<AccountProfile> &profile = runtime.profile;
    const std::optional<UsageSnapshot> &snapshot = runtime.snapshot;
    return {
        {QStringLiteral("id"), uuidText(account.id)},
        {QStringLiteral("name"), account.name},
        {QStringLiteral("badge"), account.badge},
        {QStringLiteral("configDir"), orNull(account.configDir)},
        {QStringLiteral("email"), orNull(profile ? profile->email : std::nullopt)},
        {QStringLiteral("plan"), orNull(profile ? profile->plan : std::nullopt)},
        {QStringLiteral("session"), utilizationOrNull(snapshot, &UsageSnapshot::fiveHour)},
        {QStringLiteral("weekly"), utilizationOrNull(snapshot, &UsageSnapshot::sevenDay)},
        {QStringLiteral("fetchedAt"), orNull(snapshot ? std::optional(isoText(snapshot->fetchedAt)) : std::nullopt)},
    };
}

QByteArray encodeSummary(const QList<AccountFilePart> &parts, Date now)
{
    QJsonArray summaries;
    // An account without a runtime entry is still listed, with null for its profile and usage
    // values.
    for (const AccountFilePart &part : parts)
        summaries.append(summaryOf(part.account, part.runtime.value_or(AccountRuntime{})));
    const QJsonObject summary{
        {QStringLiteral("version"), 1},
        {QStringLiteral("updatedAt"), isoText(now)},
        {QStringLiteral("accounts"), summaries},
    };
    return QJsonDocument(summary).toJson(QJsonDocument::Indented);
}
}

void AccountStore::writeAccountsExport()
{
    // Built on the writer's thread.
    OwnFiles::replaceLatest(QStringLiteral("accounts.json"), [parts = m_fileParts, now = Clock::now()] {
        // The parts are read when the lambda runs, so changes made since the request are included,
        // while updatedAt keeps the time of the request.
        return encodeSummary(parts->inOrder(), now);
    });
}
