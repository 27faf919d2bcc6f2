#include "accountstore.h"

#include "clock.h"

#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

namespace {
AccountStore::ProbeResult probeResultFor(const CredentialError &error)
{
    using ProbeResult = AccountStore::ProbeResult;
    switch (error.kind) {
    case CredentialError::Kind::notFound: return ProbeResult::notSignedIn();
    case CredentialError::Kind::denied:
        return ProbeResult::failed(
            QStringLiteral("Keychain access was denied. Try again and choose “Allow” when macOS asks."));
    case CredentialError::Kind::malformed:
        return ProbeResult::failed(QStringLiteral("The saved login couldn't be read."));
    }
    Q_UNREACHABLE();
}
}

QCoro::Task<AccountStore::ProbeResult> AccountStore::probe(QString path)
{
    // Futures and tasks are named before they are awaited: GCC 12 destroys
    // temporaries of a co_await expression twice.
    QFuture<Result<OAuthCredential, CredentialError>> reading
        = QtConcurrent::run(readCredential, std::optional<QString>(path));
    const auto login = co_await reading;
    if (!login)
        co_return probeResultFor(login.error());
    const OAuthCredential &credential = login.value();
    if (credential.expiresAt && *credential.expiresAt <= Clock::now())
        co_return ProbeResult::failed(QStringLiteral("This login has expired. Open Claude Code for it once."));
    QCoro::Task<Result<QByteArray, UsageError>> fetching
        = UsageClient::shared().fetch(UsageClient::profileURL(), credential.accessToken);
    const auto body = co_await fetching;
    if (!body)
        co_return ProbeResult::failed(QStringLiteral("Couldn't reach Anthropic to check the account."));
    const AccountProfile profile = co_await QtConcurrent::run(parseProfile, body.value());
    co_return ProbeResult::signedIn(profile.email, credential.planLabel());
}
