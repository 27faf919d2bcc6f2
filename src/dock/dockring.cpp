/*
 * Derives what an account's ring shows and says from the store's values. DockRing::make fills the
 * ring in one pass: the arc and colour from the percentage, the attention mark and warning from
 * the runtime, and the spoken description from both windows and that warning. The helpers are pure
 * functions of their arguments, so equal input gives rings that compare equal.
 */
#include "dockring.h"

#include "colours.h"
#include "firstcharacter.h"
#include "formatters.h"
#include "labelmismatchbanner.h"
#include "statusbanner.h"

#include <QStringList>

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
    // Case is ignored, and a mismatch needs both addresses: while either is unknown, the label is
    // not questioned.
    if (realEmail && runtime->labelEmail && realEmail->toLower() != runtime->labelEmail->toLower())
        return true;
    // With no default case, compilers that check enum switches can point out a new kind that is
    // not sorted here.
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

QString ringWarning(const Account &account, const std::optional<AccountRuntime> &runtime)
{
    if (!runtime)
        return {};
    QStringList parts;
    if (const auto banner = StatusBanner::info(account, *runtime, {}))
        parts.append(banner->text);
    const std::optional<QString> realEmail = runtime->profile ? runtime->profile->email : std::nullopt;
    // The same test as in ringNeedsAttention; change both together, or a ring could be marked
    // without the words that explain it.
    if (realEmail && runtime->labelEmail && realEmail->toLower() != runtime->labelEmail->toLower())
        parts.append(LabelMismatchBanner::title() + QLatin1Char('.'));
    return parts.join(QLatin1Char(' '));
}

QString ringDescription(RingWindows windows, bool stale, const QString &warning)
{
    // One known window is enough for the full sentence; percentText also words the missing one.
    QString text = windows.session || windows.weekly
        ? QStringLiteral("5-hour window %1, weekly window %2.").arg(percentText(windows.session), percentText(windows.weekly))
        : QStringLiteral("No usage yet.");
    // Without any figure there is nothing to call out of date, so staleness goes unsaid.
    if (stale && (windows.session || windows.weekly))
        text += QStringLiteral(" Figures are not current.");
    if (!warning.isEmpty())
        text += QLatin1Char(' ') + warning;
    return text;
}

double ringProgress(std::optional<double> value)
{
    if (!value)
        return 0;
    // Percent becomes a share between 0.015 and 1: 42 gives 0.42, 0 gives 0.015 and 130 gives 1.
    // No value returned 0 above, so it draws differently from a real zero.
    return std::max(0.015, std::min(1.0, *value / 100));
}

DockRing DockRing::make(const Account &account, std::optional<double> value, bool stale,
                        const std::optional<AccountRuntime> &runtime, RingWindows windows)
{
    DockRing ring;
    ring.id = account.id;
    ring.tooltip = account.name;
    ring.badgeText = account.badge.isEmpty() ? QStringLiteral("?") : account.badge;
    // Measured on the account's own badge, not on the "?" put in for an empty one.
    ring.badgeFontSize = characterCount(account.badge) >= 3 ? 10 : 12;
    ring.value = value;
    ring.colour = value ? usageColor(*value) : gray();
    ring.progress = ringProgress(value);
    // The leading :: is needed: inside this member function the plain name finds the field
    // percentText, not the function.
    ring.percentText = ::percentText(value);
    ring.percentDimmed = !value || stale;
    ring.needsAttention = ringNeedsAttention(runtime);
    ring.warning = ringWarning(account, runtime);
    // Reads ring.warning, so it has to come after the line that sets it.
    ring.accessibleDescription = ringDescription(windows, stale, ring.warning);
    return ring;
}
