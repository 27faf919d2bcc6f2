#include "emptyaccountsview.h"

#include "paths.h"

namespace EmptyAccountsView {

namespace {

Account newAccount(const QString &name, const QString &badge, const QString &folder)
{
    return Account{QUuid::createUuid(), name, badge, normalizedPath(folder), std::nullopt};
}

}

Account personalAccount()
{
    return newAccount(QStringLiteral("Personal"), QStringLiteral("P"), QStringLiteral("~/.claude-personal"));
}

Account workAccount()
{
    return newAccount(QStringLiteral("Work"), QStringLiteral("W"), QStringLiteral("~/.claude-work"));
}

}
