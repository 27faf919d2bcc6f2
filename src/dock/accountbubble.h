#pragma once

#include "account.h"
#include "accountruntime.h"
#include "usage.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of the account card, over plain values, so that the view only
// lays out what they decide.
namespace AccountBubble {

// The line under the account's name: e-mail and organisation, or the profile folder.
QString subtitle(const Account &account, const AccountRuntime &runtime);

// Whether Claude Code's /status names another account than the one the login belongs to.
bool showsLabelMismatch(const AccountRuntime &runtime);

// One usage row of the card.
struct Section {
    QString title;
    std::optional<UsageWindow> window;
    std::optional<Date> staleSince; // the reading's time while it is stale

    friend bool operator==(const Section &, const Section &) = default;
};

// The usage rows of the last reading, in order; none without a reading.
QList<Section> usageSections(const AccountRuntime &runtime, bool isStale);

// Whether the card waits for its first reading (rather than explaining a failure).
bool showsLoadingRow(const AccountRuntime &runtime);

}
