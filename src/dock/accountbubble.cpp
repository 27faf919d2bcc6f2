#include "accountbubble.h"

#include "paths.h"

#include <QStringList>

namespace AccountBubble {

QString subtitle(const Account &account, const AccountRuntime &runtime)
{
    QStringList parts;
    const std::optional<QString> email = runtime.profile ? runtime.profile->email : std::nullopt;
    const std::optional<QString> organization = runtime.profile ? runtime.profile->organization : std::nullopt;
    if (email)
        parts.append(*email);
    if (organization && !organization->isEmpty() && (!email || !organization->toLower().contains(email->toLower())))
        parts.append(*organization);
    if (parts.isEmpty())
        parts.append(shownProfileFolder(account.configDir));
    return parts.join(QStringLiteral(" \u00B7 "));
}

bool showsLabelMismatch(const AccountRuntime &runtime)
{
    const std::optional<QString> email = runtime.profile ? runtime.profile->email : std::nullopt;
    return email && runtime.labelEmail && email->toLower() != runtime.labelEmail->toLower();
}

QList<Section> usageSections(const AccountRuntime &runtime, bool isStale)
{
    if (!runtime.snapshot)
        return {};
    const UsageSnapshot &snapshot = *runtime.snapshot;
    const std::optional<Date> staleSince = isStale ? std::optional(snapshot.fetchedAt) : std::nullopt;
    QList<Section> sections{
        {QStringLiteral("Current session"), snapshot.fiveHour, staleSince},
        {QStringLiteral("All models"), snapshot.sevenDay, staleSince},
    };
    if (snapshot.sevenDayOpus)
        sections.append({QStringLiteral("Opus"), snapshot.sevenDayOpus, staleSince});
    if (snapshot.sevenDaySonnet)
        sections.append({QStringLiteral("Sonnet"), snapshot.sevenDaySonnet, staleSince});
    return sections;
}

bool showsLoadingRow(const AccountRuntime &runtime)
{
    return !runtime.snapshot
        && (runtime.status == AccountStatus::Kind::loading || runtime.status == AccountStatus::Kind::idle);
}

}
