#include "statusbanner.h"

#include "colours.h"
#include "formatters.h"

namespace {

// The platform's blue in the dock's dark appearance.
const QColor systemBlue(10, 132, 255);

BannerAction openClaudeCodeAction(const QString &title, const Account &account, const std::optional<QString> &banner,
                                  const BannerRemedies &remedies)
{
    return {title, [open = remedies.openClaudeCode, account, banner] { open(account, banner); }};
}

}

std::optional<StatusBanner::Info> StatusBanner::info(const Account &account, const AccountRuntime &runtime,
                                                     const BannerRemedies &remedies)
{
    const AccountStatus &status = runtime.status;
    switch (status.kind()) {
    case AccountStatus::Kind::rateLimited:
        if (runtime.snapshot)
            return std::nullopt;
        return Info{QStringLiteral("Usage will show at ") + shortTimeText(status.until()) + QLatin1Char('.'),
                    QStringLiteral("hourglass"), secondaryLabel(), std::nullopt};
    case AccountStatus::Kind::failed:
        return Info{status.message(), QStringLiteral("exclamationmark.triangle.fill"), statusRed(), std::nullopt};
    case AccountStatus::Kind::notSignedIn:
        return Info{QStringLiteral("Not signed in for this profile yet. Sign in once in Claude Code \u2014 use the "
                                   "browser that's logged in to this account."),
                    QStringLiteral("person.crop.circle.badge.questionmark"), systemBlue,
                    openClaudeCodeAction(QStringLiteral("Sign In\u2026"), account,
                                         QStringLiteral("Sign in with the account you want for ") + account.name
                                             + QLatin1Char('.'),
                                         remedies)};
    case AccountStatus::Kind::tokenExpired:
        return Info{QStringLiteral("Login token expired. Open Claude Code for this account once to renew it "
                                   "(Quotaring never refreshes tokens itself)."),
                    QStringLiteral("clock.badge.exclamationmark"), statusOrange(),
                    openClaudeCodeAction(QStringLiteral("Open Claude Code"), account, std::nullopt, remedies)};
    case AccountStatus::Kind::keychainDenied:
        return Info{QStringLiteral("Keychain access was denied. Press Try Again and choose \u201CAllow\u201D when "
                                   "macOS asks."),
                    QStringLiteral("key.fill"), statusOrange(),
                    BannerAction{QStringLiteral("Try Again"),
                                 [refresh = remedies.refreshAccount, account] { refresh(account); }}};
    case AccountStatus::Kind::unauthorized:
        return Info{
            QStringLiteral("Anthropic rejected the saved login. Open Claude Code for this account to renew it."),
            QStringLiteral("lock.trianglebadge.exclamationmark"), statusOrange(),
            openClaudeCodeAction(QStringLiteral("Open Claude Code"), account, std::nullopt, remedies)};
    case AccountStatus::Kind::idle:
    case AccountStatus::Kind::loading:
    case AccountStatus::Kind::ok:
        break;
    }
    return std::nullopt;
}

std::optional<QString> StatusBanner::dataAgeText(const AccountRuntime &runtime, Date now)
{
    if (!runtime.snapshot)
        return std::nullopt;
    return QStringLiteral("Showing data from ") + ageText(runtime.snapshot->fetchedAt, now) + QLatin1Char('.');
}
