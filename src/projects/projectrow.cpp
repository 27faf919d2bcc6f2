#include "projectrow.h"

#include "paths.h"

#include <algorithm>

namespace ProjectRow {

namespace {

const QString otherTag = QStringLiteral("other");

template <typename Test>
std::optional<Account> firstAccount(const QList<Account> &accounts, Test test)
{
    const auto found = std::find_if(accounts.begin(), accounts.end(), test);
    return found == accounts.end() ? std::nullopt : std::optional(*found);
}

std::optional<Account> accountWithIdText(const QList<Account> &accounts, const QString &tag)
{
    return firstAccount(accounts, [&](const Account &account) { return canonicallyEqual(uuidText(account.id), tag); });
}

}

std::optional<Account> defaultAccount(const QList<Account> &accounts)
{
    return firstAccount(accounts, [](const Account &account) { return !account.configDir; });
}

QString selection(const QList<Account> &accounts, const ProjectInfo &project)
{
    if (project.configDir) {
        const std::optional<Account> named = firstAccount(
            accounts, [&](const Account &account) { return canonicallyEqual(account.configDir, project.configDir); });
        return named ? uuidText(named->id) : otherTag;
    }
    const std::optional<Account> fallback = defaultAccount(accounts);
    return fallback ? uuidText(fallback->id) : QString();
}

std::optional<Account> currentAccount(const QList<Account> &accounts, const QString &selection)
{
    return accountWithIdText(accounts, selection);
}

QString pickerLabel(const std::optional<Account> &current, const QString &selection)
{
    if (current)
        return current->badge;
    return canonicallyEqual(selection, otherTag) ? QStringLiteral("Other") : QStringLiteral("Default");
}

QList<PickerItem> pickerItems(const QList<Account> &accounts, const QString &selection)
{
    QList<PickerItem> items;
    if (!defaultAccount(accounts))
        items.append({QStringLiteral("Default profile"), QString(), selection.isEmpty()});
    for (const Account &account : accounts) {
        const QString tag = uuidText(account.id);
        items.append({account.badge + QStringLiteral(" \u00B7 ") + account.name, tag, canonicallyEqual(tag, selection)});
    }
    return items;
}

std::optional<std::optional<Account>> assignment(const QList<Account> &accounts, const QString &selection,
                                                 const QString &tag)
{
    if (canonicallyEqual(tag, selection) || canonicallyEqual(tag, otherTag))
        return std::nullopt;
    return std::optional(accountWithIdText(accounts, tag));
}

QList<MenuItem> menuItems(const ProjectInfo &project, const std::optional<Account> &current,
                          const std::optional<QString> &editorName)
{
    QList<MenuItem> items{{QStringLiteral("Open in ") + editorName.value_or(QStringLiteral("File Manager")),
                           MenuAction::openInEditor}};
    if (current)
        items.append({QStringLiteral("Open Claude Code in Terminal (") + current->name + QLatin1Char(')'),
                      MenuAction::openClaudeCode});
    items.append({QStringLiteral("Show in File Manager"), MenuAction::showInFinder});
    if (project.pinned) {
        items.append({QString(), std::nullopt});
        items.append({QStringLiteral("Remove from List"), MenuAction::removeFromList});
    }
    return items;
}

QString shownPath(const QString &path, const QString &home)
{
    return homeAbbreviated(path, home);
}

}
