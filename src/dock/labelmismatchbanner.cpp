#include "labelmismatchbanner.h"

namespace {

QString realEmail(const AccountRuntime &runtime)
{
    const std::optional<QString> email = runtime.profile ? runtime.profile->email : std::nullopt;
    return email.value_or(QStringLiteral("?"));
}

}

QString LabelMismatchBanner::title()
{
    return QStringLiteral("/status shows the wrong account");
}

QString LabelMismatchBanner::detail(const AccountRuntime &runtime)
{
    return QStringLiteral("Says ") + runtime.labelEmail.value_or(QStringLiteral("?"))
        + QStringLiteral(" \u00B7 really ") + realEmail(runtime);
}

BannerAction LabelMismatchBanner::action(const Account &account, const AccountRuntime &runtime,
                                         const BannerRemedies &remedies)
{
    if (!account.configDir)
        return {QStringLiteral("Fix\u2026"), [fix = remedies.fixMixup, account] { fix(account); }};
    const QString banner =
        QStringLiteral("Type /login and sign in as ") + realEmail(runtime) + QStringLiteral(" to fix the label.");
    return {QStringLiteral("Sign In Again\u2026"),
            [open = remedies.openClaudeCode, account, banner] { open(account, banner); }};
}
