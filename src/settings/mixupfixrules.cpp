#include "mixupfixrules.h"

#include "colours.h"
#include "paths.h"

#include <QUuid>

MixupFix MixupFix::begin(const Account &account, const AccountStore &store)
{
    const AccountRuntime runtime = store.runtime(account.id);
    MixupFix fix;
    fix.account = account;
    fix.realEmail = runtime.profile ? runtime.profile->email : std::nullopt;
    fix.labelEmail = runtime.labelEmail;
    fix.target = freeProfileFolder(account, store.accounts());
    return fix;
}

bool MixupFix::isSolved() const
{
    if (!probe || probe->kind != ProbeResult::Kind::signedIn)
        return false;
    if (!realEmail)
        return true;
    return probe->email && probe->email->toLower() == realEmail->toLower();
}

MixupFix::StepState MixupFix::stepState(int step) const
{
    switch (step) {
    case 1: return isSolved() ? StepState::done : StepState::active;
    case 2: return moved ? StepState::done : isSolved() ? StepState::active : StepState::pending;
    default: return moved ? StepState::active : StepState::pending;
    }
}

QString MixupFix::real() const
{
    return realEmail.value_or(QStringLiteral("your account"));
}

QString MixupFix::label() const
{
    return labelEmail.value_or(QStringLiteral("another account"));
}

QString MixupFix::introExplanation() const
{
    return QStringLiteral("The Claude desktop app writes %1 back into this profile whenever it runs, so changing the "
                          "label won't stick. Giving %2 its own profile fixes it for good.")
        .arg(label(), account.name);
}

QString MixupFix::stepTitle(int step) const
{
    switch (step) {
    case 1: return QStringLiteral("Sign in to %1 on its own profile").arg(real());
    case 2: return QStringLiteral("Move “%1” to that profile").arg(account.name);
    default: return QStringLiteral("Optional: give the default profile back to %1").arg(label());
    }
}

MixupFix::StatusLine MixupFix::signInStatus() const
{
    if (!probe)
        return {{}, {}, QStringLiteral("Checking…")};
    switch (probe->kind) {
    case ProbeResult::Kind::notSignedIn: return {{}, {}, QStringLiteral("Waiting for you to sign in…")};
    case ProbeResult::Kind::failed:
        return {QStringLiteral("exclamationmark.triangle.fill"), statusOrange(), probe->message};
    case ProbeResult::Kind::signedIn: break;
    }
    const QString email = probe->email.value_or(QStringLiteral("?"));
    if (isSolved()) {
        QString text = QStringLiteral("Signed in as ") + email;
        if (probe->plan)
            text += QStringLiteral(" · ") + *probe->plan;
        return {QStringLiteral("checkmark.circle.fill"), statusGreen(), text};
    }
    return {QStringLiteral("xmark.circle.fill"), statusRed(),
            QStringLiteral("Signed in as %1, not %2. Sign in again and pick %2 in the browser.").arg(email, real())};
}

QString MixupFix::signInTitle() const
{
    const bool signedIn = probe && probe->kind == ProbeResult::Kind::signedIn;
    return signedIn ? QStringLiteral("Sign In Again…") : QStringLiteral("Open Sign-In…");
}

QString MixupFix::signInHint() const
{
    return QStringLiteral("A terminal opens with Claude Code. Follow its sign-in (or type /login), choose your Claude "
                          "subscription, and check the browser shows %1 before you approve.")
        .arg(real());
}

QString MixupFix::moveExplanation() const
{
    return QStringLiteral("Keeps the card, its color and badge — only the profile folder changes. Projects set to %1 "
                          "in Cursor follow along after a window reload.")
        .arg(account.name);
}

QString MixupFix::moveTitle() const
{
    return QStringLiteral("Move ") + account.name;
}

QString MixupFix::movedText() const
{
    return QStringLiteral("Done. The card now reads %1, so the warning is gone.").arg(homeAbbreviated(target));
}

QString MixupFix::defaultProfileExplanation() const
{
    return QStringLiteral("Projects with no account chosen still use ~/.claude. Sign it in as %1 too, so its login "
                          "matches the desktop app and /status is right there. Those projects then use %1's limits.")
        .arg(label());
}

QString MixupFix::signInDefaultTitle() const
{
    return QStringLiteral("Sign In Default as %1…").arg(label());
}

Account MixupFix::signInAccount() const
{
    return {QUuid::createUuid(), account.name, account.badge, target, std::nullopt};
}

QString MixupFix::signInBanner() const
{
    return QStringLiteral("Sign in as %1 (type /login if it doesn't ask). Quotaring notices automatically once "
                          "you're done.")
        .arg(real());
}

Account MixupFix::defaultProfileAccount()
{
    return {QUuid::createUuid(), QStringLiteral("Default profile"), QString(), std::nullopt, std::nullopt};
}

QString MixupFix::defaultProfileBanner() const
{
    return QStringLiteral("Type /login and sign in as %1. This default profile belongs to the Claude desktop app.")
        .arg(label());
}

Account MixupFix::movedAccount() const
{
    Account moved = account;
    moved.configDir = target;
    if (moved.name == QStringLiteral("Claude (default)"))
        moved.name = QStringLiteral("Personal");
    return moved;
}

QString freeProfileFolder(const Account &account, const QList<Account> &accounts)
{
    const auto taken = [&](const QString &candidate) {
        return std::any_of(accounts.cbegin(), accounts.cend(), [&](const Account &other) {
            return other.id != account.id && other.configDir && sameProfileFolder(*other.configDir, candidate);
        });
    };
    QString candidate = normalizedPath(QStringLiteral("~/.claude-personal"));
    for (int n = 2; taken(candidate); ++n)
        candidate = normalizedPath(QStringLiteral("~/.claude-personal-") + QString::number(n));
    return candidate;
}
