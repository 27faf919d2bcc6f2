#pragma once

#include "account.h"

#include <QString>

#include <functional>
#include <optional>

// What the banners' buttons do. The card hands in the launcher, the store and
// the navigation; tests hand in recorders.
struct BannerRemedies {
    std::function<void(const Account &, const std::optional<QString> &banner)> openClaudeCode;
    std::function<void(const Account &)> refreshAccount; // forced
    std::function<void(const Account &)> fixMixup; // opens the mix-up fix for the account
};

// A banner's one button.
struct BannerAction {
    QString title;
    std::function<void()> run;
};
