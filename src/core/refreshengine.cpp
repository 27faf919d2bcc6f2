#include "accountstore.h"

#include "background.h"
#include "clock.h"
#include "labelemail.h"

#include <QPointer>

#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr double skipMargin = 10;
constexpr double staleRefreshGuard = 60;
constexpr double shortestRateLimit = 60;
constexpr double rateLimitWithoutRetryAfter = 300;
constexpr int profileAttemptsPerLogin = 3;

QCoro::Task<Result<UsageSnapshot, UsageError>> fetchUsage(QString accessToken)
{
    // Tasks are named before they are awaited: GCC 12 destroys temporaries of
    // a co_await expression twice.
    QCoro::Task<Result<QByteArray, UsageError>> fetching
        = UsageClient::shared().fetch(UsageClient::usageURL(), accessToken);
    const auto body = co_await fetching;
    if (!body)
        co_return body.error();
    auto parsing = inBackground([document = body.value()] { return parseUsageDocument(document); });
    co_return co_await parsing;
}

// A successful reading: the profile is forgotten when the login changed,
// asked for again while its e-mail is unknown (a few times per login), and
// its plan always follows the current login.
QCoro::Task<AccountRuntime> withUsage(AccountRuntime copy, UsageSnapshot snapshot, OAuthCredential login,
                                      int refreshMinutes)
{
    copy.snapshot = snapshot;
    copy.status = AccountStatus::Kind::ok;
    copy.nextAllowedFetch = Clock::now().addSeconds(std::max(copy.pace.value_or(0), refreshMinutes * 60.0));
    const QString fingerprint = login.tokenFingerprint();
    if (copy.profileToken != fingerprint) {
        copy.profileToken = fingerprint;
        copy.profileAttempts = 0;
        copy.profile.reset();
    }
    AccountProfile profile = copy.profile.value_or(AccountProfile{});
    if (!profile.email && copy.profileAttempts < profileAttemptsPerLogin) {
        ++copy.profileAttempts;
        QCoro::Task<Result<QByteArray, UsageError>> fetching
            = UsageClient::shared().fetch(UsageClient::profileURL(), login.accessToken);
        const auto body = co_await fetching;
        if (body) {
            auto parsing = inBackground([document = body.value()] { return parseProfile(document); });
            profile = co_await parsing;
        }
    }
    profile.plan = login.planLabel();
    copy.profile = profile;
    co_return copy;
}

void applyUsageFailure(AccountRuntime &copy, const UsageError &error, int refreshMinutes)
{
    switch (error.kind) {
    case UsageError::Kind::rateLimited: {
        const Date now = Clock::now();
        // An infinite or NaN Retry-After is no usable value.
        const double retryAfter = error.retryAfter && std::isfinite(*error.retryAfter)
                                      ? *error.retryAfter
                                      : rateLimitWithoutRetryAfter;
        copy.status = AccountStatus::rateLimited(now.addSeconds(std::max(shortestRateLimit, retryAfter)));
        copy.pace = AccountStore::rateLimitPace;
        copy.nextAllowedFetch = now.addSeconds(std::max(refreshMinutes * 60.0, AccountStore::rateLimitPace));
        return;
    }
    case UsageError::Kind::http:
        copy.status = AccountStatus::failed(QStringLiteral("Anthropic returned HTTP %1.").arg(error.statusCode));
        return;
    case UsageError::Kind::network: copy.status = AccountStatus::failed(error.message); return;
    case UsageError::Kind::unauthorized: copy.status = AccountStatus::Kind::unauthorized; return;
    case UsageError::Kind::decode:
        copy.status = AccountStatus::failed(QStringLiteral("Unexpected response from Anthropic."));
        return;
    }
}
}

AccountStatus statusForCredentialError(const CredentialError &error)
{
    switch (error.kind) {
    case CredentialError::Kind::notFound: return AccountStatus::Kind::notSignedIn;
    case CredentialError::Kind::malformed:
        return AccountStatus::failed(QStringLiteral("Claude Code's saved login couldn't be read."));
    case CredentialError::Kind::denied: return AccountStatus::Kind::keychainDenied;
    }
    Q_UNREACHABLE();
}

QCoro::Task<> AccountStore::refresh(bool force)
{
    if (m_isRefreshing)
        co_return;
    QPointer<AccountStore> self(this);
    setIsRefreshing(true);
    std::vector<QCoro::Task<>> children;
    for (const Account &account : QList<Account>(m_accounts))
        children.push_back(refreshAccount(account, force));
    for (auto &child : children)
        co_await child;
    if (!self)
        co_return;
    setLastRefresh(Clock::now());
    setIsRefreshing(false);
}

QCoro::Task<> AccountStore::refreshIfStale()
{
    if (m_lastRefresh && Clock::now().secondsSince(*m_lastRefresh) < staleRefreshGuard)
        co_return;
    co_await refresh(false);
}

QCoro::Task<> AccountStore::refreshAccount(Account account, bool force)
{
    QPointer<AccountStore> self(this);
    // A full refresh begins every account in one turn; each goes on from the queue.
    QueuedTurn queued;
    co_await queued;
    if (!self)
        co_return;
    AccountRuntime copy = runtime(account.id);
    if (!force && copy.nextAllowedFetch && *copy.nextAllowedFetch > Clock::now().addSeconds(skipMargin))
        co_return;

    // Both files of the profile folder in one trip to the pool: each trip
    // wakes a thread and comes back through the queue.
    auto reading = inBackground([folder = account.configDir] {
        return std::pair(readLabelEmail(folder), readCredential(folder));
    });
    auto files = co_await reading;
    copy.labelEmail = std::move(files.first);
    const auto &login = files.second;
    // A removed or re-pointed account gets no entry back from an old run.
    if (!self || !isCurrent(account))
        co_return;
    copy.status = AccountStatus::Kind::loading;
    setRuntimeEntry(account.id, copy);

    if (!login) {
        copy.status = statusForCredentialError(login.error());
    } else if (login.value().expiresAt && *login.value().expiresAt <= Clock::now()) {
        copy.status = AccountStatus::Kind::tokenExpired;
    } else {
        QCoro::Task<Result<UsageSnapshot, UsageError>> fetching = fetchUsage(login.value().accessToken);
        const auto usage = co_await fetching;
        if (!self)
            co_return;
        if (usage) {
            QCoro::Task<AccountRuntime> updating = withUsage(copy, usage.value(), login.value(), m_refreshMinutes);
            copy = co_await updating;
        } else {
            applyUsageFailure(copy, usage.error(), m_refreshMinutes);
        }
        if (!self)
            co_return;
    }
    if (isCurrent(account))
        storeRuntime(copy, account.id);
}

void AccountStore::storeRuntime(const AccountRuntime &runtime, const QUuid &id)
{
    if (!hasAccount(id))
        return;
    setRuntimeEntry(id, runtime);
    const auto kind = runtime.status.kind();
    if (kind != AccountStatus::Kind::loading)
        writeAccountsExport();
    if (kind == AccountStatus::Kind::ok || kind == AccountStatus::Kind::rateLimited)
        saveUsageCache();
}
