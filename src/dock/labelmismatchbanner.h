#pragma once

#include "accountruntime.h"
#include "bannerremedies.h"

#include <QString>

// The warning that Claude Code's /status names another account than the
// login's, with its one fix.
struct LabelMismatchBanner {
    static QString title();
    // "Says <label e-mail> · really <profile e-mail>", "?" for either one missing.
    static QString detail(const AccountRuntime &runtime);
    // Signing in again for an account with its own folder; the mix-up fix for the default profile.
    static BannerAction action(const Account &account, const AccountRuntime &runtime, const BannerRemedies &remedies);
};
