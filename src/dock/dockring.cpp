#include "dockring.h"

#include "colours.h"
#include "firstcharacter.h"
#include "formatters.h"

#include <algorithm>

namespace {
const QColor &gray()
{
    static const QColor colour = srgb(0.56, 0.56, 0.58);
    return colour;
}
}

bool ringNeedsAttention(const std::optional<AccountRuntime> &runtime)
{
    if (!runtime)
        return false;
    const std::optional<QString> realEmail = runtime->profile ? runtime->profile->email : std::nullopt;
    if (realEmail && runtime->labelEmail && realEmail->toLower() != runtime->labelEmail->toLower())
        return true;
    switch (runtime->status.kind()) {
    case AccountStatus::Kind::failed:
    case AccountStatus::Kind::notSignedIn:
    case AccountStatus::Kind::tokenExpired:
    case AccountStatus::Kind::keychainDenied:
    case AccountStatus::Kind::unauthorized:
        return true;
    case AccountStatus::Kind::rateLimited:
    case AccountStatus::Kind::idle:
    case AccountStatus::Kind::loading:
    case AccountStatus::Kind::ok:
        return false;
    }
    return false;
}

double ringProgress(std::optional<double> value)
{
    if (!value)
        return 0;
    return std::max(0.015, std::min(1.0, *value / 100));
}

DockRing DockRing::make(const Account &account, std::optional<double> value, bool stale,
                        const std::optional<AccountRuntime> &runtime)
{
    DockRing ring;
    ring.id = account.id;
    ring.tooltip = account.name;
    ring.badgeText = account.badge.isEmpty() ? QStringLiteral("?") : account.badge;
    ring.badgeFontSize = characterCount(account.badge) >= 3 ? 10 : 12;
    ring.value = value;
    ring.colour = value ? usageColor(*value) : gray();
    ring.progress = ringProgress(value);
    ring.percentText = ::percentText(value);
    ring.percentDimmed = !value || stale;
    ring.needsAttention = ringNeedsAttention(runtime);
    ring.accessibleName = account.name;
    if (value)
        ring.accessibleName += QStringLiteral(", ") + ring.percentText;
    if (ring.needsAttention)
        ring.accessibleName += QStringLiteral(", needs attention");
    return ring;
}
