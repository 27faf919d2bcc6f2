#pragma once

#include "account.h"
#include "projectinfo.h"

#include <QList>
#include <QString>

#include <optional>

// The rules of one row of the projects list, over plain values: which account
// the folder's workspace settings name, the account picker and the open menu.
namespace ProjectRow {

// The account of the default profile: the first without a profile folder.
std::optional<Account> defaultAccount(const QList<Account> &accounts);

// The picker's tag: the id text of the folder's account, "other" for a profile
// folder no account uses, the empty text for the default profile without an account.
QString selection(const QList<Account> &accounts, const ProjectInfo &project);

// The account whose id text is the selection; none for "other" and the empty text.
std::optional<Account> currentAccount(const QList<Account> &accounts, const QString &selection);

// The picker's label: the current account's badge, else "Other" or "Default".
QString pickerLabel(const std::optional<Account> &current, const QString &selection);

struct PickerItem {
    QString title;
    QString tag;
    bool checked = false;

    friend bool operator==(const PickerItem &, const PickerItem &) = default;
};

// "Default profile" while no account uses it, then every account.
QList<PickerItem> pickerItems(const QList<Account> &accounts, const QString &selection);

// What choosing the tag assigns: nothing for the checked tag or "other",
// otherwise the account with that id text (none: the default profile).
std::optional<std::optional<Account>> assignment(const QList<Account> &accounts, const QString &selection,
                                                 const QString &tag);

enum class MenuAction { openInEditor, openClaudeCode, showInFinder, removeFromList };

struct MenuItem {
    QString title;
    std::optional<MenuAction> action; // none: a divider

    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

// The open menu; `editorName` is the first installed editor's, none without one.
QList<MenuItem> menuItems(const ProjectInfo &project, const std::optional<Account> &current,
                          const std::optional<QString> &editorName);

// The path as shown: the home folder, or a path inside it, starts with "~".
QString shownPath(const QString &path, const QString &home);

}
