#pragma once

#include "account.h"
#include "accountstore.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The mix-up fix as plain values: the account on the default profile gets a
// profile folder of its own once that folder's login is the account's.
struct MixupFix {
    using ProbeResult = AccountStore::ProbeResult;
    enum class StepState { done, active, pending };

    // One status line: a coloured symbol, or a spinner when `symbol` is empty.
    struct StatusLine {
        QString symbol;
        QColor color;
        QString text;
    };

    Account account;
    std::optional<QString> realEmail;
    std::optional<QString> labelEmail;
    QString target;
    std::optional<ProbeResult> probe; // absent while a check runs
    int probeRun = 0;
    bool moved = false;

    // The wizard as the dock builds it for this account.
    static MixupFix begin(const Account &account, const AccountStore &store);

    bool isSolved() const;
    StepState stepState(int step) const;

    // R and L: the two addresses, or what stands for them when unknown.
    QString real() const;
    QString label() const;

    QString introExplanation() const;
    QString stepTitle(int step) const;
    StatusLine signInStatus() const;
    QString signInTitle() const;
    QString signInHint() const;
    QString moveExplanation() const;
    QString moveTitle() const;
    QString movedText() const;
    QString defaultProfileExplanation() const;
    QString signInDefaultTitle() const;

    // What the buttons hand to the launcher: accounts that are never stored, with their banners.
    Account signInAccount() const;
    QString signInBanner() const;
    static Account defaultProfileAccount();
    QString defaultProfileBanner() const;

    // The account switched to `target`; the default profile's discovered name becomes "Personal".
    Account movedAccount() const;
};

// The profile folder proposed for the account: the first of ~/.claude-personal,
// ~/.claude-personal-2, … that no other account uses. The disk is not consulted.
QString freeProfileFolder(const Account &account, const QList<Account> &accounts);
