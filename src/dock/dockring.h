#pragma once

#include "account.h"
#include "accountruntime.h"

#include <QColor>
#include <QString>

#include <optional>

// The store's live percentages of both windows.
struct RingWindows {
    std::optional<double> session;
    std::optional<double> weekly;
};

// What an account's ring in the dock's strip shows, from the store's values.
struct DockRing {
    QUuid id;
    QString tooltip;           // the account's name
    QString badgeText;         // "?" for an empty badge
    int badgeFontSize = 12;    // smaller for three or more characters
    std::optional<double> value;
    QColor colour;             // gray without a value, else by the usage thresholds
    double progress = 0;       // the arc's share of the circle
    QString percentText;       // an em dash without a value
    bool percentDimmed = false; // no value, or stale data
    bool needsAttention = false;
    // What needs the user's attention, in words; empty when nothing does.
    QString warning;
    // What a screen reader says after the account's name: both windows in
    // words, and why the account needs attention. A description, not the
    // name, so a refresh does not rename the ring.
    QString accessibleDescription;

    friend bool operator==(const DockRing &, const DockRing &) = default;

    // `value` is the store's live percentage for its menu metric, `runtime` its
    // entry for the account (none when it has none).
    static DockRing make(const Account &account, std::optional<double> value, bool stale,
                         const std::optional<AccountRuntime> &runtime, RingWindows windows = {});
};

// Whether the account's state asks the user to look: a login that does not
// work, a failed fetch, or a label e-mail that is not the login's.
bool ringNeedsAttention(const std::optional<AccountRuntime> &runtime);
// What needs the user's attention, as the card's banners say it: a login or
// fetch that fails, a label that names another account.
QString ringWarning(const Account &account, const std::optional<AccountRuntime> &runtime);
// "5-hour window 42%, weekly window 7%.", then the warning.
QString ringDescription(RingWindows windows, bool stale, const QString &warning);
// The arc's share of the circle; a value of 0 or below still shows a short arc.
double ringProgress(std::optional<double> value);
