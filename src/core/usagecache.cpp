#include "accountstore.h"

#include "clock.h"
#include "ownfiles.h"
#include "paths.h"
#include "storedjson.h"

#include <QFile>
#include <QJsonDocument>
#include <QMap>

namespace {
const QString cacheName = QStringLiteral("usage-cache.json");

// What the cache keeps of one account's live state.
struct CachedAccount {
    std::optional<UsageSnapshot> snapshot;
    std::optional<AccountProfile> profile;
    std::optional<QString> profileToken;
    std::optional<QString> labelEmail;
    std::optional<Date> retryAfter;
    std::optional<double> pace;
};

QJsonObject toJson(const CachedAccount &cached)
{
    QJsonObject o;
    if (cached.snapshot)
        o.insert(QStringLiteral("snapshot"), StoredJson::toJson(*cached.snapshot));
    if (cached.profile)
        o.insert(QStringLiteral("profile"), StoredJson::toJson(*cached.profile));
    if (cached.profileToken)
        o.insert(QStringLiteral("profileToken"), *cached.profileToken);
    if (cached.labelEmail)
        o.insert(QStringLiteral("labelEmail"), *cached.labelEmail);
    if (cached.retryAfter)
        o.insert(QStringLiteral("retryAfter"), cached.retryAfter->sinceReference);
    if (cached.pace)
        o.insert(QStringLiteral("pace"), *cached.pace);
    return o;
}

std::optional<CachedAccount> cachedAccountFromJson(const QJsonValue &value)
{
    StoredJson::ObjectReader r(value);
    CachedAccount cached;
    cached.snapshot = r.optionalRecord(QStringLiteral("snapshot"), StoredJson::snapshotFromJson);
    cached.profile = r.optionalRecord(QStringLiteral("profile"), StoredJson::profileFromJson);
    cached.profileToken = r.optionalString(QStringLiteral("profileToken"));
    cached.labelEmail = r.optionalString(QStringLiteral("labelEmail"));
    if (const auto retryAfter = r.optionalNumber(QStringLiteral("retryAfter")))
        cached.retryAfter = Date{*retryAfter};
    cached.pace = r.optionalNumber(QStringLiteral("pace"));
    if (!r.ok())
        return std::nullopt;
    return cached;
}

// The whole file, or nothing when any member breaks the rules.
std::optional<QMap<QString, CachedAccount>> decodeCache(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    QMap<QString, CachedAccount> members;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto cached = cachedAccountFromJson(it.value());
        if (!cached)
            return std::nullopt;
        members.insert(it.key(), *cached);
    }
    return members;
}

CachedAccount cachedOf(const AccountRuntime &runtime)
{
    CachedAccount cached{runtime.snapshot, runtime.profile, runtime.profileToken, runtime.labelEmail, std::nullopt,
                         runtime.pace};
    if (runtime.status == AccountStatus::Kind::rateLimited)
        cached.retryAfter = runtime.status.until();
    return cached;
}

// The cache's members, one per account with a snapshot.
QByteArray encodeCache(const QList<AccountFilePart> &parts)
{
    QJsonObject members;
    for (const AccountFilePart &part : parts) {
        if (part.runtime && part.runtime->snapshot)
            members.insert(uuidText(part.account.id), toJson(cachedOf(*part.runtime)));
    }
    return QJsonDocument(members).toJson(QJsonDocument::Compact);
}

AccountRuntime restored(const CachedAccount &cached, int refreshMinutes, Date now)
{
    AccountRuntime runtime;
    runtime.snapshot = cached.snapshot;
    // A reading from the future (the clock was set back, or the file came from
    // another machine) would hold off refreshes until then.
    runtime.snapshot->fetchedAt = std::min(runtime.snapshot->fetchedAt, now);
    runtime.profile = cached.profile;
    runtime.profileToken = cached.profileToken;
    runtime.labelEmail = cached.labelEmail;
    runtime.status = AccountStatus::Kind::ok;
    if (cached.pace)
        runtime.pace = std::min(*cached.pace, AccountStore::rateLimitPace);
    runtime.nextAllowedFetch =
        runtime.snapshot->fetchedAt.addSeconds(std::max(runtime.pace.value_or(0), refreshMinutes * 60.0));
    if (cached.retryAfter && *cached.retryAfter > now) {
        runtime.status = AccountStatus::rateLimited(*cached.retryAfter);
        runtime.pace = AccountStore::rateLimitPace;
    }
    return runtime;
}
}

void AccountStore::loadUsageCache()
{
    QFile file(appSupportPath() + QLatin1Char('/') + cacheName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto members = decodeCache(file.readAll());
    if (!members)
        return;
    const Date now = Clock::now();
    for (const Account &account : m_accounts) {
        const auto it = members->constFind(uuidText(account.id));
        if (it == members->constEnd() || !it->snapshot)
            continue;
        setRuntimeEntry(account.id, restored(*it, m_refreshMinutes, now));
    }
}

void AccountStore::saveUsageCache()
{
    // Built on the writer's thread.
    OwnFiles::replaceLatest(cacheName, [parts = m_fileParts] { return encodeCache(parts->inOrder()); });
}
