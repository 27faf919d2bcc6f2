#include "settingsview.h"

#include "paths.h"
#include "usageclient.h"

namespace SettingsView {

Account newAccount()
{
    return Account{QUuid::createUuid(), QString(), QString(), normalizedPath(QStringLiteral("~/.claude-new")),
                   std::nullopt};
}

std::optional<QUrl> supportURL(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString footnote()
{
    return QStringLiteral("Read-only: each refresh reads Claude Code's own Keychain login for that profile and "
                          "sends it only to ")
        + usageServiceHost + QStringLiteral(". Quotaring never stores, refreshes or overwrites tokens.");
}

QString loginFailureNote(const QString &reason)
{
    return QStringLiteral("Couldn't change login item: ") + reason;
}

}
