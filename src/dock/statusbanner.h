#pragma once

#include "accountruntime.h"
#include "bannerremedies.h"
#include "date.h"

#include <QColor>
#include <QString>

#include <optional>

// The warning an account's fetch state stands for: one sentence with a
// symbol, a colour and at most one remedy.
struct StatusBanner {
    struct Info {
        QString text;
        QString icon; // a symbol name
        QColor color;
        std::optional<BannerAction> action;
    };

    // Nothing for the quiet states, and for a rate limit while figures are shown.
    static std::optional<Info> info(const Account &account, const AccountRuntime &runtime,
                                    const BannerRemedies &remedies);

    // How old the figures under the banner are; nothing without a reading.
    static std::optional<QString> dataAgeText(const AccountRuntime &runtime, Date now);
};
