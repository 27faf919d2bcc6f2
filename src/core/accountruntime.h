/*
 * Holds what is known of one account between fetches, as a value that is compared whole; a
 * default-made one is idle, with no usage or profile.
 */
#pragma once

#include "accountprofile.h"
#include "accountstatus.h"
#include "usage.h"

#include <optional>

// The live state of one account, kept by the store per account id.
struct AccountRuntime {
    std::optional<UsageSnapshot> snapshot;
    std::optional<AccountProfile> profile;
    AccountStatus status;
    std::optional<Date> nextAllowedFetch;
    std::optional<double> pace; // seconds; 180 after an HTTP 429
    int profileAttempts = 0;
    std::optional<QString> profileToken;
    std::optional<QString> labelEmail;

    friend bool operator==(const AccountRuntime &a, const AccountRuntime &b)
    {
        // Texts compare canonically, the other fields by their own operator==. A new field must be
        // added here too, or records that differ only in it count as equal.
        return a.snapshot == b.snapshot && a.profile == b.profile && a.status == b.status
            && a.nextAllowedFetch == b.nextAllowedFetch && a.pace == b.pace
            && a.profileAttempts == b.profileAttempts
            && canonicallyEqual(a.profileToken, b.profileToken)
            && canonicallyEqual(a.labelEmail, b.labelEmail);
    }
};
