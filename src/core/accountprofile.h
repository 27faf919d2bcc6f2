#pragma once

#include "text.h"

#include <optional>

// Who a login belongs to; the plan comes from the login itself.
struct AccountProfile {
    std::optional<QString> email;
    std::optional<QString> organization;
    std::optional<QString> plan;

    friend bool operator==(const AccountProfile &a, const AccountProfile &b)
    {
        return canonicallyEqual(a.email, b.email) && canonicallyEqual(a.organization, b.organization)
            && canonicallyEqual(a.plan, b.plan);
    }
};
